#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QWidget>

#include <cstdio>

#include "app/CommandLine.h"
#include "core/BuildConfig.h"

int main(int argc, char *argv[])
{
    // Help and version are answered before the window system is touched, so they work
    // without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine cli = CommandLine::parse(arguments);
    switch (cli.action) {
    case CommandLine::Action::ShowHelp:
        std::fputs(qPrintable(cli.helpText), stdout);
        return 0;
    case CommandLine::Action::ShowVersion:
        std::printf("%s %s\n", qPrintable(BuildConfig.applicationName), qPrintable(BuildConfig.printableVersionString()));
        return 0;
    case CommandLine::Action::Error:
        std::fprintf(stderr, "%s\n\n%s", qPrintable(cli.errorText), qPrintable(cli.helpText));
        return 1;
    case CommandLine::Action::Run:
        break;
    }

    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(BuildConfig.applicationName);
    QCoreApplication::setApplicationName(BuildConfig.applicationName);
    QCoreApplication::setApplicationVersion(BuildConfig.printableVersionString());
    QGuiApplication::setApplicationDisplayName(BuildConfig.productDisplayName);

    if (!cli.dataDir.isEmpty()) {
        QDir dir(cli.dataDir);
        if (!dir.mkpath(QStringLiteral(".")) || !QDir::setCurrent(dir.absolutePath())) {
            QMessageBox::critical(nullptr, BuildConfig.productDisplayName,
                                  QCoreApplication::translate("main", "The data folder %1 cannot be created or opened.").arg(dir.absolutePath()));
            return 1;
        }
    }

    QWidget window;
    window.setWindowTitle(BuildConfig.productDisplayName);
    window.resize(960, 600);
    window.show();
    return app.exec();
}
