/*
 * Checks how the launch script for a game is put together, from token expansion through game
 * arguments to the finished text. Most tests run on tables: Qt calls a slot once for each row that
 * the _data function of the same name adds. Where a version is needed, a JSON fixture becomes a
 * LaunchProfile, whose arguments go into LaunchScript::Input and on to build(). The tests share no
 * state, so their order does not matter.
 */
#include "versions/LaunchProfile.h"
#include "game/LaunchScript.h"
#include "versions/OneSixVersionFormat.h"

#include "instances/MinecraftTarget.h"

#include <QFile>
#include <QJsonDocument>
#include <QTest>

namespace {

// qFatal ends the whole run, so a missing fixture cannot pass as empty text further on.
// TH_TESTS_DIR has to be a string literal, because it is joined to the path at compile time.
QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(TH_TESTS_DIR "/game/data/launchscript/") + name);
    if (!file.open(QFile::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// The runtime context is fixed to 64-bit Linux, so what the version file applies to the profile
// does not depend on the machine running the tests.
LaunchProfile profileFrom(const QString &name)
{
    LaunchProfile profile;
    auto file = OneSixVersionFormat::versionFileFromJson(QJsonDocument::fromJson(fixture(name)), name, false);
    file->applyTo(&profile, RuntimeContext { "64", "amd64", "linux" });
    return profile;
}

using Tokens = QMap<QString, QString>;

}  // namespace

class LaunchScriptTest : public QObject {
    Q_OBJECT

private slots:
    void expandTokens_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two tokens among literals") << "a${x}b${y}c" << "aXbYc";
        // A closed token without a value vanishes and leaves its neighbours joined: "a" and "b"
        // become "ab".
        QTest::newRow("unknown token") << "a${nope}b" << "ab";
        // Without a closing brace there is no token, so the text stays as it is.
        QTest::newRow("unclosed") << "a${x" << "a${x";
        // The first closing brace ends the token; the second is a plain character.
        QTest::newRow("extra brace") << "${x}}" << "X}";
        QTest::newRow("no tokens") << "plain" << "plain";
        QTest::newRow("adjacent") << "${x}${y}" << "XY";
    }
    void expandTokens()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(LaunchScript::expandTokens(text, Tokens { { "x", "X" }, { "y", "Y" } }), expected);
    }

    void gameArgumentsCarryTheJoinTarget_data()
    {
        QTest::addColumn<QString>("fixtureName");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("asWorld");
        QTest::addColumn<QStringList>("tail");
        // The target names no port, so 25565 is filled in: "h" becomes "h:25565".
        QTest::newRow("quick play server") << "modern.json" << "h" << false << QStringList { "--quickPlayMultiplayer", "h:25565" };
        QTest::newRow("server without quick play") << "legacy.json" << "h:25566" << false
                                                   << QStringList { "--server", "h", "--port", "25566" };
        // A world target adds nothing here, so the tweaker pair is still the end of the list.
        QTest::newRow("world without quick play") << "legacy.json" << "W" << true
                                                  << QStringList { "--tweakClass", "net.minecraft.launchwrapper.AlphaVanillaTweaker" };
    }
    void gameArgumentsCarryTheJoinTarget()
    {
        QFETCH(QString, fixtureName);
        QFETCH(QString, target);
        QFETCH(bool, asWorld);
        QFETCH(QStringList, tail);
        const auto profile = profileFrom(fixtureName);
        const auto join = MinecraftTarget::parse(target, asWorld);
        const auto args = LaunchScript::gameArguments(profile, {}, &join);
        // Only the end is compared, since the arguments before it come from the fixture and have
        // empty values without tokens.
        QCOMPARE(args.mid(args.size() - tail.size()), tail);
    }

    void missingSessionTokensLeaveEmptyArguments()
    {
        const auto profile = profileFrom("modern.json");
        // No token gives the player name, yet "--username" must keep an empty value after it;
        // otherwise "--version" would be taken for the name.
        const auto args = LaunchScript::gameArguments(profile, Tokens { { "version_name", "V" } }, nullptr);
        // The template has a doubled blank; it gives no empty argument of its own.
        QCOMPARE(args.mid(0, 4), QStringList({ "--username", "", "--version", "V" }));
        // The total includes the empty values, so dropping one anywhere in the list fails here.
        QCOMPARE(args.size(), 18);
    }

    void scriptMatchesTheExpectedFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("modern") << "modern";
        QTest::newRow("legacy") << "legacy";
    }
    void scriptMatchesTheExpectedFile()
    {
        QFETCH(QString, kind);
        const auto profile = profileFrom(kind + ".json");
        LaunchScript::Input input;
        input.launcherBrand = "TorvellaHold";
        input.launcherVersion = "1.0.0";
        input.mainClass = profile.getMainClass();
        input.appletClass = profile.getAppletClass();
        input.traits = QStringList(profile.getTraits().cbegin(), profile.getTraits().cend());
        input.userName = "Player";
        MinecraftTarget target;
        Tokens tokens { { "version_name", profile.getMinecraftVersion() },
                        { "version_type", profile.getMinecraftVersionType() },
                        { "assets_root", "/data/assets" },
                        { "assets_index_name", profile.getMinecraftAssets()->id },
                        { "auth_player_name", "Player" },
                        { "auth_uuid", "0123456789abcdef0123456789abcdef" },
                        { "user_type", "msa" } };
        if (kind == "modern") {
            input.instanceName = "Test";
            input.windowTitle = "TorvellaHold: Test";
            input.windowParams = "854x480";
            input.sessionId = "token:secret-token:0123456789abcdef0123456789abcdef";
            tokens.insert("auth_access_token", "secret-token");
            tokens.insert("game_directory", "/instances/test/minecraft");
            target = MinecraftTarget::parse("play.example.invalid", false);
        } else {
            input.instanceName = "Old";
            input.windowTitle = "TorvellaHold: Old";
            input.windowParams = "maximized";
            input.sessionId = "-";
            input.legacy = true;
            input.onlineFixes = true;
            input.fullscreen = true;  // never for a legacy game
            tokens.insert("auth_session", "-");
            tokens.insert("game_directory", "/instances/old/minecraft");
            target = MinecraftTarget::parse("Old World", true);
        }
        // The input only points at the target, so the target has to live until build() has
        // returned.
        input.target = &target;
        // The join target is left out of the arguments because input.target already carries it
        // into the script.
        input.arguments = LaunchScript::gameArguments(profile, tokens, nullptr);
        const auto script = LaunchScript::build(input);
        // Must come before the script is dereferenced below: build() can return no script at all.
        QVERIFY(script);
        const auto expected = QString::fromUtf8(fixture(kind + ".txt")).split('\n');
        const auto lines = script->split('\n');
        // Going line by line makes a failure show the first pair that differs. The shorter length
        // keeps both indexes in range, and the size check afterwards catches missing or extra
        // lines.
        for (int i = 0; i < std::min(lines.size(), expected.size()); ++i)
            QCOMPARE(lines[i], expected[i]);
        QCOMPARE(lines.size(), expected.size());
    }

    void lineBreaksInValuesGiveNoScript_data()
    {
        QTest::addColumn<QString>("field");
        // The name build() reports is the key used in the script, not the input's field: a bad
        // entry in arguments is reported as "param".
        QTest::addColumn<QString>("key");
        QTest::newRow("instance name") << "name" << "instanceName";
        QTest::newRow("window title") << "title" << "windowTitle";
        QTest::newRow("server address") << "server" << "serverAddress";
        QTest::newRow("world") << "world" << "worldName";
        QTest::newRow("argument") << "argument" << "param";
        QTest::newRow("carriage return") << "cr" << "instanceName";
    }
    void lineBreaksInValuesGiveNoScript()
    {
        QFETCH(QString, field);
        QFETCH(QString, key);
        LaunchScript::Input input;
        // The script holds one entry per line, so this name would end its own line after "Test"
        // and start a second "mainClass" entry. A lone carriage return counts as a line break too.
        input.instanceName = field == "name" ? "Test\nmainClass evil.Main" : field == "cr" ? "Test\rx" : "Test";
        input.windowTitle = field == "title" ? "T\nparam --evil" : "T";
        MinecraftTarget target;
        if (field == "server")
            target.address = "host\nparam x";
        if (field == "world")
            target.world = "w\nx";
        input.target = &target;
        if (field == "argument")
            input.arguments = { "--username", "P\nmainClass x" };
        QString badKey;
        QVERIFY(!LaunchScript::build(input, &badKey));
        QCOMPARE(badKey, key);
    }
};

// Needs only a core application, so the tests run without a display.
QTEST_GUILESS_MAIN(LaunchScriptTest)
#include "tst_LaunchScript.moc"
