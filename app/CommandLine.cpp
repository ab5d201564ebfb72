#include "CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

CommandLine CommandLine::parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate("CommandLine", "Launcher of the Torvella Varno game server"));
    const QCommandLineOption dirOption({QStringLiteral("d"), QStringLiteral("dir")},
                                       QCoreApplication::translate("CommandLine", "Use a custom path as application data directory (use '.' for current directory)"),
                                       QStringLiteral("directory"));
    const QCommandLineOption aliveOption(QStringLiteral("alive"),
                                         QCoreApplication::translate("CommandLine", "Write a small '%1' file after the launcher has started")
                                             .arg(QStringLiteral("live.check")));
    parser.addOption(dirOption);
    parser.addOption(aliveOption);
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();

    CommandLine result;
    // Parsing happens before the application object exists, so Qt cannot name the program.
    const QString program = arguments.isEmpty() ? QString() : QFileInfo(arguments.first()).fileName();
    const auto helpText = [&] { return parser.helpText().replace(QStringLiteral("<executable_name>"), program); };
    if (!parser.parse(arguments)) {
        result.action = Action::Error;
        result.errorText = parser.errorText();
        result.helpText = helpText();
        return result;
    }
    if (!parser.positionalArguments().isEmpty()) {
        result.action = Action::Error;
        result.errorText = QCoreApplication::translate("CommandLine", "Unexpected argument: %1").arg(parser.positionalArguments().first());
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
