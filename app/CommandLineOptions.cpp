#include "CommandLineOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

#include "core/Config.h"

CommandLineOptions CommandLineOptions::parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(BuildConfig.productDisplayName);
    const QCommandLineOption dirOption({QStringLiteral("d"), QStringLiteral("dir")},
                                       QStringLiteral("Use a custom path as application root (use '.' for current directory)"),
                                       QStringLiteral("directory"));
    const QCommandLineOption aliveOption(QStringLiteral("alive"), QStringLiteral("Write a small '") + QStringLiteral("live.check") +
                                                                      QStringLiteral("' file after the launcher starts"));
    parser.addOption(dirOption);
    parser.addOption(aliveOption);
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();

    CommandLineOptions result;
    // Parsing may happen before the application object exists, so Qt cannot name the program.
    const QString program = arguments.isEmpty() ? QString() : QFileInfo(arguments.first()).fileName();
    const auto helpText = [&] { return parser.helpText().replace(QStringLiteral("<executable_name>"), program); };
    if (!parser.parse(arguments)) {
        result.action = Action::Error;
        result.errorText = parser.errorText();
        result.helpText = helpText();
        return result;
    }
    result.helpText = helpText();
    if (parser.isSet(helpOption))
        result.action = Action::ShowHelp;
    else if (parser.isSet(versionOption))
        result.action = Action::ShowVersion;
    result.dataDir = parser.value(dirOption);
    result.alive = parser.isSet(aliveOption);
    return result;
}

CommandLineOptions CommandLineOptions::parse(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return parse(arguments);
}

std::optional<int> CommandLineOptions::answerWithoutRunning() const
{
    switch (action) {
    case Action::ShowHelp:
        std::fputs(qPrintable(helpText), stdout);
        return 0;
    case Action::ShowVersion:
        std::printf("%s %s\n", qPrintable(BuildConfig.applicationName), qPrintable(BuildConfig.printableVersionString()));
        return 0;
    case Action::Error:
        std::fprintf(stderr, "%s\n\n%s", qPrintable(errorText), qPrintable(helpText));
        return 1;
    case Action::Run:
        break;
    }
    return std::nullopt;
}
