#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "java/JavaChecker.h"

namespace JavaCommon {

// The Java settings' test: the binary alone, then with the user's arguments and memory, with
// the outcome in a box. finished() comes exactly once, whatever the outcome.
class TestCheck : public QObject {
    Q_OBJECT

public:
    TestCheck(QWidget *parent, QString path, QString args, int minMem, int maxMem, int permGen);

    void run();

signals:
    void finished();

private slots:
    void checkFinished(const JavaChecker::Result &result);
    void checkFinishedWithArgs(const JavaChecker::Result &result);

private:
    void startCheck(QString args, int minMem, int maxMem, int permGen, void (TestCheck::*then)(const JavaChecker::Result &));

    JavaChecker::Ptr m_checker;
    QPointer<QWidget> m_parent;
    QString m_path;
    QString m_args;
    int m_minMem = 0;
    int m_maxMem = 0;
    int m_permGen = 64;
};

}  // namespace JavaCommon
