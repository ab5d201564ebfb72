/*
 * Registers the launcher's settings over a small settings file written by the test, then compares
 * what the settings object answers with what is left on disk. Most tests go through registry(),
 * which starts each data row from a new file and lets registration do its repairs, and then read
 * the file with a separate QSettings. The console limit is read from the LogModel that
 * registration fills in. The credential test builds a GlobalSettings in a folder of its own
 * instead, because it needs a secret store beside the file.
 */
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "AppTestFiles.h"
#include "app/GlobalSettings.h"
#include "app/GlobalSettingsRegistry.h"
#include "core/GlobalSettingKeys.h"
#include "core/SysInfo.h"
#include "core/INISettingsObject.h"
#include "core/Setting.h"
#include "launch/LogModel.h"

// The global settings registry on a settings file of the test's own: every key with its
// default, the older names that still read, and the stored values that start-up repairs.
class GlobalSettingsTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // The tests that use registry() share this one path, so a file left by one row would be read
    // by the next if registry() did not remove it.
    QString settingsPath() const { return m_dir.filePath(QStringLiteral("quarnlauncher.cfg")); }

    // A registry over the file as it is now; `stored` is written to the file first.
    std::unique_ptr<INISettingsObject> registry(const QByteArray &stored, LogModel &log)
    {
        QFile::remove(settingsPath());
        // A null array leaves no file at all, which is the first start in a fresh folder. An empty
        // array that is not null would create an empty file.
        if (!stored.isNull())
            writeFile(settingsPath(), stored);
        auto settings = std::make_unique<INISettingsObject>(settingsPath());
        // Registration does more than declare the keys: it also repairs stored values and hands
        // the console limit to the log. The tests for both need no further call after this one.
        GlobalSettingsRegistry::registerAll(*settings, log);
        return settings;
    }

    // Reads the file apart from the settings object, so a value held only in memory does not pass
    // as stored. QSettings cannot be copied; the returned object is built directly in the caller's
    // variable.
    QSettings storedFile() const { return QSettings(settingsPath(), QSettings::IniFormat); }

private slots:
    // Turns Qt's standard configuration and data locations to test ones before the first test,
    // away from the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void defaults_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("expected");
        // The key doubles as the row name, so a failure names the setting. The C++ type of the
        // value matters, because defaults() compares types: 10 is an int, false a bool.
        const auto row = [](const char *key, const QVariant &value) { QTest::newRow(key) << QString::fromLatin1(key) << value; };
        // A valid variant that holds an empty string. A plain QVariant() would have no type and
        // fail the type comparison.
        const QVariant empty = QString();
        row("IconTheme", empty);
        row("ApplicationTheme", empty);
        row("BackgroundCat", QStringLiteral("kitteh"));
        row("LastUsedGroupForNewInstance", empty);
        row("MenuBarInsteadOfToolBar", false);
        row("NumberOfConcurrentTasks", 10);
        row("NumberOfConcurrentDownloads", 6);
        row("NumberOfManualRetries", 1);
        row("RequestTimeout", 60);
        row("ConsoleFontSize", 11);
        row("ConsoleMaxLines", 100000);
        row("ConsoleOverflowStop", true);
        row("InstanceDir", QStringLiteral("instances"));
        row("CentralModsDir", QStringLiteral("mods"));
        row("IconsDir", QStringLiteral("icons"));
        // Asked from Qt at run time, since the folder differs between platforms and users.
        row("DownloadsDir", QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
        row("DownloadsDirWatchRecursive", false);
        row("MoveModsFromDownloadsDir", false);
        row("SkinsDir", QStringLiteral("skins"));
        row("JavaDir", QStringLiteral("java"));
        // Keys that share one default are listed in a loop; each still becomes a row of its own.
        for (const char *bookmark : {"InstanceDirBookmark", "CentralModsDirBookmark", "IconsDirBookmark", "DownloadsDirBookmark",
                                     "SkinsDirBookmark", "JavaDirBookmark"})
            row(bookmark, empty);
        row("JsonEditor", empty);
        // Also the value that any other stored language is turned into; see
        // storedValuesRepaired_data().
        row("Language", QStringLiteral("ru"));
        row("UseSystemLocale", false);
        row("ShowConsole", false);
        row("AutoCloseConsole", false);
        row("ShowConsoleOnError", true);
        row("LogPrePostOutput", true);
        row("LaunchMaximized", false);
        row("VarnoFullscreen", false);
        row("MinecraftWinWidth", 854);
        row("MinecraftWinHeight", 480);
        row("ProxyType", QStringLiteral("None"));
        row("ProxyAddr", QStringLiteral("127.0.0.1"));
        row("ProxyPort", 8080);
        row("ProxyUser", empty);
        row("ProxyPass", empty);
        row("MinMemAlloc", 512);
        // Taken from the same function instead of a fixed number, so the row holds whatever that
        // function gives on the machine running the test.
        row("MaxMemAlloc", SysInfo::defaultMaxJvmMem());
        row("PermGen", 128);
        row("LowMemWarning", true);
        for (const char *java : {"JavaPath", "JavaSignature", "JavaArchitecture", "JavaRealArchitecture", "JavaVersion", "JavaVendor",
                                 "LastHostname", "JvmArgs"})
            row(java, empty);
        row("IgnoreJavaCompatibility", false);
        row("IgnoreJavaWizard", false);
        // This default and the next hold only while no Java path is stored;
        // javaChosenBeforeKeepsManualChoice() covers the other case.
        row("AutomaticJavaSwitch", true);
        row("AutomaticJavaDownload", true);
        row("UserAskedAboutAutomaticJavaDownload", false);
        row("OnlineFixes", false);
        row("UseNativeOpenAL", false);
        row("CustomOpenALPath", empty);
        row("UseNativeGLFW", false);
        row("CustomGLFWPath", empty);
        for (const char *flag : {"EnableFeralGamemode", "EnableMangoHud", "UseDiscreteGpu", "UseZink"})
            row(flag, false);
        row("ShowGameTime", true);
        row("ShowGlobalGameTime", true);
        row("RecordGameTime", true);
        row("ShowGameTimeWithoutDays", false);
        row("ModMetadataDisabled", false);
        row("ModDependenciesDisabled", false);
        row("SkipModpackUpdatePrompt", false);
        row("ShowModIncompat", false);
        row("LastOfflinePlayerName", empty);
        row("WrapperCommand", empty);
        row("PreLaunchCommand", empty);
        row("PostExitCommand", empty);
        row("TheCat", false);
        row("CatOpacity", 100);
        row("CatFit", QStringLiteral("fit"));
        row("StatusBarVisible", true);
        row("ToolbarsLocked", false);
        row("InstSortMode", QStringLiteral("Name"));
        row("InstRenamingMode", QStringLiteral("AskEverytime"));
        row("SelectedInstance", empty);
        for (const char *geometry : {"MainWindowState", "MainWindowGeometry", "ConsoleWindowState", "ConsoleWindowGeometry", "SettingsGeometry",
                                     "PagedGeometry", "NewInstanceGeometry", "UpdateDialogGeometry", "NewsGeometry", "ModDownloadGeometry",
                                     "RPDownloadGeometry", "TPDownloadGeometry", "ShaderDownloadGeometry", "DataPackDownloadGeometry",
                                     "WorldManagementGeometry"})
            row(geometry, empty);
        row("PastebinURL", empty);
        // An int as default, though a stored kind is read back from the file as text, which is why
        // the repair rows expect strings.
        row("PastebinType", 3);
        row("PastebinCustomAPIBase", empty);
        row("MetaURLOverride", empty);
        row("ResourceURLOverride", empty);
        row("LegacyFMLLibsURLOverride", empty);
        row("CloseAfterLaunch", false);
        row("QuitAfterGameStop", false);
        // The text of an empty JSON object, not an empty string.
        row("Env", QStringLiteral("{}"));
        row("MSAClientIDOverride", empty);
        row("FlameKeyOverride", empty);
        row("FallbackMRBlockedMods", true);
        row("ModrinthToken", empty);
        row("UserAgentOverride", empty);
        row("FTBAppInstancesPath", empty);
        row("TechnicClientID", empty);
    }
    void defaults()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, expected);
        LogModel log;
        const auto settings = registry(QByteArray(), log);
        const auto setting = settings->getSetting(key);
        // Stops here for a key that is not registered, before the pointer is used.
        QVERIFY2(setting, qPrintable(key));
        // The types are compared separately because QVariant converts between numeric types when
        // testing equality: a default of 1 would pass for true.
        QCOMPARE(setting->defValue().typeId(), expected.typeId());
        QCOMPARE(setting->defValue(), expected);
        // With no file behind the settings, reading the key must give the default itself.
        QCOMPARE(settings->get(key), expected);
    }

    void consoleFontIsAMonospaceFamily()
    {
        LogModel log;
        const auto settings = registry(QByteArray(), log);
        // The family depends on the fonts of the machine, so the test asks only that some name was
        // found.
        QVERIFY(!settings->get(QStringLiteral("ConsoleFont")).toString().isEmpty());
    }

    // Registering and repairing must not create the file as a side effect. The log still gets its
    // line limit, from the default.
    void freshFolderWritesNothing()
    {
        LogModel log;
        const auto settings = registry(QByteArray(), log);
        QVERIFY(!QFileInfo::exists(settingsPath()));
        QCOMPARE(log.getMaxLines(), 100000);
    }

    // Each row stores a value under the older key, reads it through the current id and then writes
    // a new one. The two values differ, so a write that did nothing is noticed.
    void olderKeysStillRead_data()
    {
        QTest::addColumn<QString>("olderKey");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("written");
        // The marker %DIR% is replaced in the test, because the temporary folder is not known as a
        // constant here.
        QTest::newRow("ModsDir") << "ModsDir" << "CentralModsDir" << "oldmods" << "%DIR%/newmods";
        QTest::newRow("MCWindowMaximize") << "MCWindowMaximize" << "LaunchMaximized" << "true" << "false";
        QTest::newRow("MCWindowWidth") << "MCWindowWidth" << "MinecraftWinWidth" << "1000" << "1200";
        QTest::newRow("MCWindowHeight") << "MCWindowHeight" << "MinecraftWinHeight" << "700" << "720";
        QTest::newRow("ProxyHostName") << "ProxyHostName" << "ProxyAddr" << "proxy.example.invalid" << "other.example.invalid";
        QTest::newRow("ProxyUsername") << "ProxyUsername" << "ProxyUser" << "alice" << "bob";
        QTest::newRow("MinMemoryAlloc") << "MinMemoryAlloc" << "MinMemAlloc" << "1024" << "768";
        QTest::newRow("MaxMemoryAlloc") << "MaxMemoryAlloc" << "MaxMemAlloc" << "2048" << "3072";
        QTest::newRow("PreLaunchCmd") << "PreLaunchCmd" << "PreLaunchCommand" << "echo before" << "echo first";
        QTest::newRow("PostExitCmd") << "PostExitCmd" << "PostExitCommand" << "echo after" << "echo last";
        QTest::newRow("ResourceURL") << "ResourceURL" << "ResourceURLOverride" << "https://assets.example.invalid/" << "https://b.example.invalid/";
    }
    void olderKeysStillRead()
    {
        QFETCH(QString, olderKey);
        QFETCH(QString, id);
        QFETCH(QString, stored);
        QFETCH(QString, written);
        // A folder setting takes only a folder that exists.
        written.replace(QStringLiteral("%DIR%"), m_dir.path());
        // Applies to the ModsDir row only, whose id is CentralModsDir. Just the new folder is
        // created: the stored "oldmods" must be readable although the test makes no such folder.
        if (id.endsWith(QLatin1String("Dir")))
            QVERIFY(QDir().mkpath(written));
        LogModel log;
        // Both places are filled in one call, so a percent sign in the stored value would not be
        // taken for a place to fill. The MCWindowWidth row gives the line "MCWindowWidth=1000".
        const auto settings = registry(QStringLiteral("%1=%2\n").arg(olderKey, stored).toUtf8(), log);
        QCOMPARE(settings->get(id).toString(), stored);
        settings->set(id, written);
        // Opened right after set(), with no save in between, so the change must already be on
        // disk. The value now stands under the current id and the older key is gone, leaving no
        // second copy to disagree with it.
        QSettings file = storedFile();
        QCOMPARE(file.value(id).toString(), written);
        QVERIFY(!file.contains(olderKey));
    }

    void storedValuesRepaired_data()
    {
        // Registration is the only thing done to this content; the row then looks at one key in
        // the file. Expected values are strings, as the INI file holds text.
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("expected");  // invalid: the key has left the file
        QTest::newRow("another language") << QByteArray("Language=en_US\n") << "Language" << QVariant(QStringLiteral("ru"));
        // The comparison is exact: even RU is rewritten to ru.
        QTest::newRow("ru in upper case") << QByteArray("Language=RU\n") << "Language" << QVariant(QStringLiteral("ru"));
        QTest::newRow("empty language") << QByteArray("Language=\n") << "Language" << QVariant(QStringLiteral("ru"));
        // One old address turns into two settings, the kind 0 and the base address, and the old
        // key goes. This row and the next two check one part each on the same input.
        QTest::newRow("old paste address moves: kind")
            << QByteArray("PastebinURL=https://paste.example.invalid/\n") << "PastebinType" << QVariant(QStringLiteral("0"));
        QTest::newRow("old paste address moves: base")
            << QByteArray("PastebinURL=https://paste.example.invalid/\n") << "PastebinCustomAPIBase"
            << QVariant(QStringLiteral("https://paste.example.invalid/"));
        QTest::newRow("old paste address moves: old key gone")
            << QByteArray("PastebinURL=https://paste.example.invalid/\n") << "PastebinURL" << QVariant();
        QTest::newRow("paste kind 7") << QByteArray("PastebinType=7\nPastebinCustomAPIBase=https://x.invalid\n") << "PastebinType" << QVariant();
        // An unusable kind takes the custom base with it, although the base by itself looks like a
        // proper address.
        QTest::newRow("paste kind -1 resets the base")
            << QByteArray("PastebinType=-1\nPastebinCustomAPIBase=https://x.invalid\n") << "PastebinCustomAPIBase" << QVariant();
        // Text that is not a number is dropped like a number out of range, so the default applies
        // again.
        QTest::newRow("paste kind text") << QByteArray("PastebinType=log\n") << "PastebinType" << QVariant();
        QTest::newRow("paste kind 1 kept") << QByteArray("PastebinType=1\n") << "PastebinType" << QVariant(QStringLiteral("1"));
        QTest::newRow("meta over ftp") << QByteArray("MetaURLOverride=ftp://meta.example.invalid/\n") << "MetaURLOverride" << QVariant();
        QTest::newRow("meta bare word") << QByteArray("MetaURLOverride=bareword\n") << "MetaURLOverride" << QVariant();
        // The scheme is matched without regard to case, and the accepted address stays as the user
        // typed it, with no change to lower case.
        QTest::newRow("meta HTTPS kept") << QByteArray("MetaURLOverride=HTTPS://meta.example.invalid/\n") << "MetaURLOverride"
                                         << QVariant(QStringLiteral("HTTPS://meta.example.invalid/"));
        // An address is checked under its older key name as well; otherwise a refused value would
        // still be read through that name.
        QTest::newRow("resources under the older key, javascript")
            << QByteArray("ResourceURL=javascript:alert(1)\n") << "ResourceURL" << QVariant();
        QTest::newRow("legacy forge libraries over file")
            << QByteArray("LegacyFMLLibsURLOverride=file:///etc/\n") << "LegacyFMLLibsURLOverride" << QVariant();
        // Repairs touch only known keys. Anything else in the file must survive a start.
        QTest::newRow("unregistered key kept") << QByteArray("SomethingElse=42\n") << "SomethingElse" << QVariant(QStringLiteral("42"));
    }
    void storedValuesRepaired()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, key);
        QFETCH(QVariant, expected);
        LogModel log;
        const auto settings = registry(stored, log);
        QSettings file = storedFile();
        // The key must be present exactly when the row expects a value; an invalid variant stands
        // for a key that was removed.
        QCOMPARE(file.contains(key), expected.isValid());
        if (expected.isValid())
            QCOMPARE(file.value(key).toString(), expected.toString());
    }

    // A stored Java path turns both automatic defaults from true to false, so a user who picked
    // Java by hand is not switched away from it. Only the defaults change, which leaves an
    // explicitly stored choice in charge.
    void javaChosenBeforeKeepsManualChoice()
    {
        LogModel log;
        const auto settings = registry("JavaPath=/usr/lib/jvm/java-17/bin/java\n", log);
        QCOMPARE(settings->getSetting(QStringLiteral("AutomaticJavaSwitch"))->defValue(), QVariant(false));
        QCOMPARE(settings->getSetting(QStringLiteral("AutomaticJavaDownload"))->defValue(), QVariant(false));
    }

    void consoleLimitsReachTheLauncherLog_data()
    {
        // The limit is read from the log, not from the settings, to show that registration passes
        // it on.
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("maxLines");
        QTest::newRow("default") << QByteArray() << 100000;
        QTest::newRow("stored number") << QByteArray("ConsoleMaxLines=500\n") << 500;
        // A value that is not a number must not end up as a limit of 0.
        QTest::newRow("text gives the default") << QByteArray("ConsoleMaxLines=lots\n") << 100000;
    }
    void consoleLimitsReachTheLauncherLog()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, maxLines);
        LogModel log;
        const auto settings = registry(stored, log);
        QCOMPARE(log.getMaxLines(), maxLines);
    }

    // A credential moves from the file to the secret store only once the store holds it: a
    // refused write keeps the file copy, which may be the only one left.
    void credentialWrites_data()
    {
        QTest::addColumn<bool>("storeWorks");
        QTest::addColumn<QString>("written");
        QTest::newRow("stored") << true << "new-token";
        // Clearing the token must work like any other write: the old value may not linger in the
        // file.
        QTest::newRow("emptied") << true << "";
        QTest::newRow("store refuses") << false << "new-token";
    }
    void credentialWrites()
    {
        QFETCH(bool, storeWorks);
        QFETCH(QString, written);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("quarnlauncher.cfg"));
        const QString store = dir.filePath(QStringLiteral("quarnlauncher.credentials"));
        // An earlier start left the token in the plain file, which is where the move has to begin.
        writeFile(file, "ModrinthToken=old-token\n");
        // A folder at the path of the store makes it impossible to write a file there, which gives
        // a refusing store without a fake.
        if (!storeWorks)
            QVERIFY(QDir().mkpath(store));
        LogModel log;
        // The list in the last argument names the keys that are treated as credentials; here it is
        // the one token.
        GlobalSettings settings({file}, store, {GlobalSettingKeys::ModrinthToken.id()});
        GlobalSettingsRegistry::registerAll(settings, log);
        // Called after registration, as the keys have to be known first.
        settings.moveCredentialsToStore();
        // The old token must be gone from the file if the store took it, and still be there if it
        // did not.
        QCOMPARE(readBytes(file).contains("old-token"), !storeWorks);

        settings.set(GlobalSettingKeys::ModrinthToken, written);
        if (storeWorks) {
            QCOMPARE(settings.get(GlobalSettingKeys::ModrinthToken), written);
            // Both token values contain "token" in lower case, so one search covers the old and
            // the new. The key name ModrinthToken does not match, as the search minds case.
            QVERIFY(!readBytes(file).contains("token"));
        } else {
            // A refused write changes nothing: the settings still answer with the old token and
            // the file keeps it. The new one is not written to the plain file as a fallback.
            QCOMPARE(settings.get(GlobalSettingKeys::ModrinthToken), QStringLiteral("old-token"));
            QVERIFY(readBytes(file).contains("ModrinthToken=old-token"));
        }
    }
};

QTEST_MAIN(GlobalSettingsTest)
#include "tst_GlobalSettings.moc"
