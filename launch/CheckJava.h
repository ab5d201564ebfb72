#pragma once

#include "LaunchStep.h"
#include "core/QObjectPtr.h"
#include "java/JavaChecker.h"

// Makes sure the instance's Java binary exists and knows its version, architecture and vendor,
// from the record kept in the settings or by running the Java checker on it.
class CheckJava final : public LaunchStep {
    Q_OBJECT

public:
    explicit CheckJava(LaunchTask *parent) : LaunchStep(parent) {}

    bool canAbort() const override { return false; }

protected:
    void executeTask() override;

private slots:
    void checkJavaFinished(const JavaChecker::Result &result);

private:
    void printJavaInfo(const QString &version, const QString &architecture, const QString &realArchitecture,
                       const QString &vendor);

    QString m_javaPath;
    QString m_javaSignature;
    JavaChecker::Ptr m_JavaChecker;
};
