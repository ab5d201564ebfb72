/*
 * Tests a Java binary in two runs, chained by the signal of the checker. The arguments are
 * screened before anything is started, then the binary runs bare, and a valid answer starts the
 * second run with the user's settings. Each way out shows its message first and then reports the
 * end.
 */
#include "TestCheck.h"

#include "JavaCommon.h"
#include "java/JavaUtils.h"

namespace JavaCommon {

TestCheck::TestCheck(QWidget *parent, QString path, QString args, int minMem, int maxMem, int permGen)
    : m_parent(parent), m_path(std::move(path)), m_args(std::move(args)), m_minMem(minMem), m_maxMem(maxMem), m_permGen(permGen)
{}

void TestCheck::run()
{
    if (!checkJVMArgs(m_args, m_parent)) {
        emit finished();
        return;
    }
    if (JavaUtils::getJavaCheckPath().isEmpty()) {
        javaCheckNotFound(m_parent);
        emit finished();
        return;
    }
    // Without arguments or sizes, a failure of this run can be blamed on the binary itself.
    startCheck(QString(), 0, 0, 0, &TestCheck::checkFinished);
}

void TestCheck::startCheck(QString args, int minMem, int maxMem, int permGen, void (TestCheck::*then)(const JavaChecker::Result &))
{
    m_checker.reset(new JavaChecker(m_path, std::move(args), minMem, maxMem, permGen, 0));
    connect(m_checker.get(), &JavaChecker::checkFinished, this, then);
    m_checker->start();
}

void TestCheck::checkFinished(const JavaChecker::Result &result)
{
    if (result.validity != JavaChecker::Result::Validity::Valid) {
        javaBinaryWasBad(m_parent, result);
        emit finished();
        return;
    }
    // The heap is tried at its largest from the start; the minimum takes no part in the test.
    startCheck(m_args, m_maxMem, m_maxMem, result.javaVersion.requiresPermGen() ? m_permGen : 0, &TestCheck::checkFinishedWithArgs);
}

void TestCheck::checkFinishedWithArgs(const JavaChecker::Result &result)
{
    // The binary has already passed alone, so a failure here is put down to the arguments.
    if (result.validity == JavaChecker::Result::Validity::Valid)
        javaWasOk(m_parent, result);
    else
        javaArgsWereBad(m_parent, result);
    emit finished();
}

}  // namespace JavaCommon
