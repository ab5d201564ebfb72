#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the user asked for on the command line. Parsing never exits the process: the caller
// decides what to print and which exit code to use.
struct CommandLineOptions {
    enum class Action { Run, ShowHelp, ShowVersion, Error };

    Action action = Action::Run;
    QString dataDir;     // empty: choose the default data folder
    bool alive = false;  // write live.check once started
    QString helpText;
    QString errorText;

    static CommandLineOptions parse(const QStringList &arguments);
    static CommandLineOptions parse(int argc, char **argv);

    // For help, version and errors: prints the answer and gives the exit code. Nothing for Run.
    std::optional<int> answerWithoutRunning() const;
};
