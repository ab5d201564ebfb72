#pragma once

#include <QApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "app/Application.h"
#include "core/Config.h"

// Runs the test object inside the program's application object, which starts up in a data
// folder of its own, as the program does. The branded site and the translation service are a
// closed local port, so the requests of the start fail at once, before a test's fakes exist:
// the test begins once the window's first frame is out and the requests that wait for it have
// gone. The secrets go to the owner-only file. `dataFolder`, when given, is the data folder of an
// earlier start to start again in.
template <typename TestObject>
int runInApplication(int argc, char **argv, const QString &dataFolder = QString())
{
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir data;
    if (!data.isValid())
        return 1;
    const QString folder = dataFolder.isEmpty() ? data.path() : dataFolder;
    const QByteArray nowhere = "http://127.0.0.1:1";
    qputenv("TORVELLAHOLD_SITE_URL", nowhere);
    qputenv("TORVELLAHOLD_TRANSLATIONS_BASE_URL", nowhere + "/");
    qputenv("TORVELLAHOLD_SECRET_STORE", "file");
    Config::reloadOverrides();
    QByteArray program = argv[0];
    QByteArray dirOption = "-d";
    QByteArray dir = QFile::encodeName(folder);
    char *applicationArguments[] = {program.data(), dirOption.data(), dir.data(), nullptr};
    int applicationArgc = 3;
    Application application(applicationArgc, applicationArguments);
    if (application.status() != Application::Initialized)
        return 1;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && !QTest::qWaitForWindowExposed(window))
            return 1;
    }
    // What the first frame queued behind itself.
    QCoreApplication::sendPostedEvents();
    TestObject test;
    return QTest::qExec(&test, argc, argv);
}
