#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "core/QObjectPtr.h"
#include "java/JavaChecker.h"

// The checks between the user's Java settings and a launch.
namespace JavaCommon {

enum class JvmArgsProblem { None, MemoryOption, VersionOption };

// What is wrong with extra JVM arguments: heap and PermGen sizes have settings of their own,
// and a demanded Java version is refused.
JvmArgsProblem jvmArgsProblem(const QString &jvmargs);
// Shows the warning for a problem and returns false; true when the arguments may be used.
bool checkJVMArgs(const QString &jvmargs, QWidget *parent);

// The outcome boxes of the Java test; shown without waiting.
void javaWasOk(QWidget *parent, const JavaChecker::Result &result);
void javaArgsWereBad(QWidget *parent, const JavaChecker::Result &result);
void javaBinaryWasBad(QWidget *parent, const JavaChecker::Result &result);
void javaCheckNotFound(QWidget *parent);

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
