// Linked into every test executable (tests/CMakeLists.txt, th_add_qtest): a warning of the
// category launcher.settings, which SettingsObject gives when code reads, writes or resets an id
// that nobody registered, fails the test function that caused it. QTest::ignoreMessage still
// expects such a warning where a test means to cause one.
//
// QTest installs its own message handler when it starts running the test functions and passes
// messages to no one else, so a handler installed at start never hears of them. Instead, this
// handler puts itself in front of QTest's whenever a logging category comes into use during a
// test function (and the settings category comes into use with its first warning), and arms
// QTest::failOnWarning for each settings warning before QTest sees it: QTest then swallows the
// warning a test expects and fails on any other. A handler of the test's own that was in front
// before that stays in front; the warning it passes on is printed, and CTest fails the test on
// that line (TH_SETTINGS_WARNING_OUTPUT in tests/CMakeLists.txt).
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

namespace {

constexpr char settingsCategory[] = "launcher.settings";

QtMessageHandler qtestHandler = nullptr;
QtMessageHandler handlerBeforeTests = nullptr;
QLoggingCategory::CategoryFilter previousFilter = nullptr;

bool isSettingsWarning(QtMsgType type, const QMessageLogContext &context)
{
    return type == QtWarningMsg && context.category && std::strcmp(context.category, settingsCategory) == 0;
}

// QTest's handler is the one that lives in the QtTest library.
bool isQTestHandler(QtMessageHandler handler)
{
    Dl_info info{};
    return handler && dladdr(reinterpret_cast<void *>(handler), &info) && info.dli_fname &&
           std::strstr(info.dli_fname, "libQt6Test");
}

void duringTests(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (isSettingsWarning(type, context) && QTest::currentTestFunction())
        QTest::failOnWarning(QRegularExpression(QStringLiteral("\\A%1\\z").arg(QRegularExpression::escape(message))));
    if (qtestHandler)
        qtestHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// Before and after the test functions there is no test to fail: the process ends instead.
void outsideTests(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    handlerBeforeTests(type, context, message);
    if (isSettingsWarning(type, context)) {
        std::fputs("A setting nobody registered was used outside the test functions.\n", stderr);
        std::abort();
    }
}

void keepInFrontOfQTest()
{
    if (!QTest::currentTestFunction())
        return;
    const QtMessageHandler current = qInstallMessageHandler(duringTests);
    if (current == duringTests)
        return;
    if (isQTestHandler(current)) {
        qtestHandler = current;
        return;
    }
    // A handler of the test's own (one that records messages) stays in front.
    qInstallMessageHandler(current);
}

void categoryFilter(QLoggingCategory *category)
{
    if (previousFilter)
        previousFilter(category);
    keepInFrontOfQTest();
}

void install()
{
    handlerBeforeTests = qInstallMessageHandler(outsideTests);
    previousFilter = QLoggingCategory::installFilter(categoryFilter);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(install)
