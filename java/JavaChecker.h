#pragma once

#include "core/QObjectPtr.h"
#include "core/Task.h"
#include "java/JavaVersion.h"

#include <QProcess>
#include <QTimer>

// Runs a java executable on the check jar in a child process and reports what it is. Always
// ends as succeeded: whether the runtime works is told by the result's validity.
class JavaChecker final : public Task {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(JavaChecker)

public:
    using QProcessPtr = shared_qobject_ptr<QProcess>;
    using Ptr = shared_qobject_ptr<JavaChecker>;

    struct Result {
        QString path;
        int id = 0;
        QString architecture;  // "64" or "32"
        QString realArchitecture;  // os.arch as printed
        JavaVersion javaVersion;
        QString javaVendor;
        QString standardOutput;
        QString standardError;
        bool is64Bit = false;
        enum class Validity { CheckFailed, BadOutput, Valid } validity = Validity::CheckFailed;
    };

    explicit JavaChecker(QString path, QString args, int minMem = 0, int maxMem = 0, int permGen = 0, int id = 0,
                         QObject *parent = nullptr);

    static constexpr int timeoutMs = 15000;

signals:
    void checkFinished(const JavaChecker::Result &result);

protected:
    void executeTask() override;

private slots:
    void timeout();
    void finished(int exitCode, QProcess::ExitStatus status);
    void error(QProcess::ProcessError err);
    void stdoutReady();
    void stderrReady();

private:
    QProcessPtr process;
    QTimer killTimer;
    QString m_stdout;
    QString m_stderr;

    QString m_path;
    QString m_args;
    int m_minMem = 0;
    int m_maxMem = 0;
    int m_permGen = 64;
    int m_id = 0;
};
