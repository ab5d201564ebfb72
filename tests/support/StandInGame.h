#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>

#include "launch/MessageLevel.h"

class FakeWebService;
class SettingsObject;

// A game version whose "game" is the stand-in (a Java main class that records and prints its
// arguments, prints a few log4j events and plain lines, and exits with a chosen code), served by
// a fake meta-data server on 127.0.0.1 together with its main jar, one small library and a small
// asset index with its objects. An instance whose component list names `version()` for
// "net.minecraft" resolves against it and launches through the real launch pipeline.
//
// Pointing the launcher at it: `useIn` sets the global settings "MetaURLOverride" and
// "ResourceURLOverride"; `exportEnvironment` sets the build configuration's environment
// overrides instead (for a launcher started as its own process, or built from the defaults),
// and puts back what was there when the fixture goes. A test that uses it is registered with
// NEEDS_JARS (th_add_qtest), which builds the stand-in jar and the launch jars first.
class StandInGame final {
public:
    struct Options {
        QString version = QStringLiteral("1.20.1-standin");
        // The game version's "compatibleJavaMajors"; empty lets every Java run it.
        QList<int> javaMajors;
        // The game's argument template.
        QString minecraftArguments = QStringLiteral(
            "--username ${auth_player_name} --version ${version_name} --gameDir ${game_directory} "
            "--assetsDir ${assets_root} --assetIndex ${assets_index_name} --uuid ${auth_uuid} "
            "--accessToken ${auth_access_token} --userType ${user_type}");
    };

    StandInGame();
    explicit StandInGame(Options options);
    ~StandInGame();
    StandInGame(const StandInGame &) = delete;
    StandInGame &operator=(const StandInGame &) = delete;

    // Starts the fake and publishes the files; false (with a warning) when no port could be
    // opened or the stand-in jar has not been built.
    bool start();

    FakeWebService &service();
    QString version() const;
    QString assetIndexId() const;
    // Base addresses for "MetaURLOverride" and "ResourceURLOverride"; both end in "/".
    QString metaUrl() const;
    QString resourceUrl() const;

    // Registers the two keys when `globalSettings` lacks them.
    void useIn(SettingsObject &globalSettings) const;
    void exportEnvironment();

    // Writes the instance's components file with the stand-in's game version as the only component.
    bool writeComponents(const QString &instanceRoot) const;
    // Paths the launcher fetched from the fake, in order ("/v1/index.json", "/files/...", ...).
    QStringList fetchedPaths() const;

    static QString jarPath();    // the built stand-in jar
    static QString mainClass();  // "org.example.standin.Game"

    // The next run in `gameFolder` exits with `code`.
    static bool setExitCode(const QString &gameFolder, int code);
    // The arguments the last run in `gameFolder` received; empty when it never ran.
    static QStringList recordedArguments(const QString &gameFolder);
    // The arguments the game printed, read back from the rows of a launch log.
    static QStringList printedArguments(const QStringList &logRows);
    // The value after `flag` in an argument list; empty when the flag is absent or last.
    static QString argumentAfter(const QStringList &arguments, const QString &flag);
    // What the game prints, each line ending as it stands in the launch log, with the level the
    // launch log must give it.
    static QList<std::pair<QString, MessageLevel::Enum>> classifiedLines();
    // The time the game's log4j events carry (their timestamps are in milliseconds).
    static QDateTime eventTime();
    // A wrapper command that copies everything the launcher writes to the launch jar's standard
    // input into `fileName` (in the game folder), up to and including the release line.
    static QString scriptRecordingWrapper(const QString &fileName);

private:
    struct Published;
    Options m_options;
    std::unique_ptr<FakeWebService> m_service;
    std::unique_ptr<Published> m_published;
    QList<std::pair<QByteArray, QByteArray>> m_previousEnvironment;
};
