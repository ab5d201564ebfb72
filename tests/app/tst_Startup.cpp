#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include "AppTestFiles.h"
#include "core/Config.h"

// Start-up is tested on the real program: each case starts quarnlauncher in a private home
// folder, waits for a line of its log, looks at the files it left, and stops it.
namespace {

const QString program = QStringLiteral(TH_BIN_DIR "/quarnlauncher");
constexpr int startCeiling = 30000;

QString readFile(const QString &path)
{
    return QString::fromUtf8(readBytes(path));
}

class Launcher {
public:
    explicit Launcher(const QString &home) : m_home(home)
    {
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("HOME"), home);
        m_environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/run"));
        QDir().mkpath(home + QStringLiteral("/run"));
        QFile::setPermissions(home + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_environment.remove(QStringLiteral("TORVELLAHOLD_DATA_DIR"));
        // The branded window asks the site for the server's status as soon as it opens; here
        // the site is a closed local port.
        m_environment.insert(QStringLiteral("TORVELLAHOLD_SITE_URL"), QStringLiteral("http://127.0.0.1:9"));
        m_environment.insert(QStringLiteral("TORVELLAHOLD_TRANSLATIONS_BASE_URL"), QStringLiteral("http://127.0.0.1:9/"));
        m_environment.remove(QStringLiteral("SNAP"));
        m_environment.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
    }
    ~Launcher() { stop(); }

    QProcessEnvironment &environment() { return m_environment; }
    QProcess &process() { return m_process; }

    void start(const QStringList &arguments, const QString &workingDirectory = QString())
    {
        m_process.setProcessEnvironment(m_environment);
        m_process.setWorkingDirectory(workingDirectory.isEmpty() ? m_home : workingDirectory);
        m_process.start(program, arguments);
    }
    void stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(startCeiling);
        }
    }

private:
    QString m_home;
    QProcessEnvironment m_environment;
    QProcess m_process;
};

QString currentLog(const QString &dataDir)
{
    return readFile(dataDir + QStringLiteral("/logs/TorvellaHold-0.log"));
}

const QString savingSettings = QStringLiteral("Saving INI settings to \"quarnlauncher.cfg\"");

// Whether the log shows the window's first frame and the settings file written after it. The
// log line comes before the write, so the file itself must show the save as well: a save puts
// the format's version in, which none of the files the tests start from has.
bool settingsWrittenAfterFirstFrame(const QString &dataDir)
{
    const QString log = currentLog(dataDir);
    const qsizetype frame = log.indexOf(QLatin1String("<> First frame shown."));
    return frame >= 0 && log.indexOf(savingSettings, frame) > frame &&
           QSettings(dataDir + QStringLiteral("/quarnlauncher.cfg"), QSettings::IniFormat).contains("ConfigVersion");
}

}  // namespace

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void dataFolderChoice_data()
    {
        QTest::addColumn<QString>("dirOption");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<QString>("expected");  // relative to the home folder
        QTest::addColumn<QString>("adjustedBy");
        QTest::newRow("default is the XDG data folder") << QString() << QString() << ".local/share/TorvellaHold" << "Persistent data path";
        QTest::newRow("empty environment ignored") << QString() << "" << ".local/share/TorvellaHold" << "Persistent data path";
        QTest::newRow("environment") << QString() << "from-env" << "start/from-env" << "System environment";
        QTest::newRow("option wins over environment") << "from-option" << "from-env" << "start/from-option" << "Command line";
        QTest::newRow("dot is the start folder") << "." << QString() << "start" << "Command line";
        QTest::newRow("nested relative option") << "a/../b/c" << QString() << "start/b/c" << "Command line";
    }
    void dataFolderChoice()
    {
        QFETCH(QString, dirOption);
        QFETCH(QString, environment);
        QFETCH(QString, expected);
        QFETCH(QString, adjustedBy);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QDir(home.path()).mkpath(QStringLiteral("start"));
        Launcher launcher(home.path());
        if (!environment.isNull())
            launcher.environment().insert(QStringLiteral("TORVELLAHOLD_DATA_DIR"), environment);
        QStringList arguments{QStringLiteral("--alive")};
        if (!dirOption.isEmpty())
            arguments << QStringLiteral("--dir") << dirOption;
        launcher.start(arguments, home.filePath(QStringLiteral("start")));

        const QString dataDir = QDir::cleanPath(home.filePath(expected));
        QTRY_VERIFY_WITH_TIMEOUT(currentLog(dataDir).contains(QLatin1String("<> Updater started.")), startCeiling);
        const QString log = currentLog(dataDir);
        QVERIFY2(log.contains(QStringLiteral("Work dir after adjustment  : \"%1\"").arg(dataDir)), qPrintable(log));
        QVERIFY(log.contains(QStringLiteral("Adjusted by                : \"%1\"").arg(adjustedBy)));
        QVERIFY(QFileInfo::exists(dataDir + QStringLiteral("/live.check")));
    }

    void secondCopyActivatesFirst()
    {
        QTemporaryDir home;
        const QString data = home.filePath(QStringLiteral("data"));
        Launcher first(home.path());
        first.start({QStringLiteral("--dir"), data, QStringLiteral("--alive")});
        QTRY_VERIFY_WITH_TIMEOUT(currentLog(data).contains(QLatin1String("<> Updater started.")), startCeiling);
        const QString id = readFile(data + QStringLiteral("/live.check"));
        QVERIFY2(QRegularExpression(QStringLiteral("^ql[0-9a-f]{12}$")).match(id).hasMatch(), qPrintable(id));

        Launcher second(home.path());
        second.start({QStringLiteral("--dir"), data});
        QVERIFY(second.process().waitForFinished(startCeiling));
        QCOMPARE(second.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.process().exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(currentLog(data).contains(QLatin1String("Another copy of the launcher asked for the main window.")),
                                 startCeiling);
        // The second copy neither rotated nor wrote the running copy's log.
        QCOMPARE(QDir(data + QStringLiteral("/logs")).entryList(QDir::Files), QStringList{QStringLiteral("TorvellaHold-0.log")});
        QCOMPARE(first.process().state(), QProcess::Running);

        // Another data folder is another launcher: both run.
        Launcher other(home.path());
        const QString otherData = home.filePath(QStringLiteral("other"));
        other.start({QStringLiteral("--dir"), otherData});
        QTRY_VERIFY_WITH_TIMEOUT(currentLog(otherData).contains(QLatin1String("<> Updater started.")), startCeiling);
        QCOMPARE(other.process().state(), QProcess::Running);
    }

    void instancesLoadedAndStagingCleared()
    {
        QTemporaryDir home;
        const QString data = home.filePath(QStringLiteral("data"));
        // A half-made instance of an earlier run, and one real instance.
        writeFile(data + QStringLiteral("/instances/.tmp/abc123/instance.cfg"), "name=Half made\n");
        writeFile(data + QStringLiteral("/instances/Kept/instance.cfg"), "name=Kept\nuuid={0b6e2f1a-47c3-4d8e-a9f2-5c1d3e7b8a60}\n");
        // What first saves of the settings files, killed before their rename, left beside them:
        // the empty companion and its lock. The player's own files of such names stay.
        const QStringList leftovers = {QStringLiteral("/quarnlauncher.cfg.first-QbWmZe"), QStringLiteral("/quarnlauncher.cfg.first-QbWmZe.lock"),
                                       QStringLiteral("/instances/Kept/instance.cfg.first-hTsKaL"),
                                       QStringLiteral("/instances/Kept/instance.cfg.first-hTsKaL.lock")};
        for (const QString &leftover : leftovers)
            writeFile(data + leftover, "");
        writeFile(data + QStringLiteral("/instances/Kept/notes.txt.first-QbWmZe"), "mine");
        Launcher launcher(home.path());
        launcher.start({QStringLiteral("--dir"), data});
        // The settings file's leftovers go with its first write, after the first frame.
        QTRY_VERIFY_WITH_TIMEOUT(settingsWrittenAfterFirstFrame(data), startCeiling);
        const QString log = currentLog(data);
        QVERIFY2(log.indexOf(QLatin1String("<> Instances loaded.")) < log.indexOf(QLatin1String("<> Accounts loaded.")), qPrintable(log));
        QVERIFY(log.contains(QStringLiteral("Instance path              : \"instances\"")));
        QVERIFY(!QFileInfo::exists(data + QStringLiteral("/instances/.tmp")));
        QVERIFY(QFileInfo::exists(data + QStringLiteral("/instances/Kept/instance.cfg")));
        for (const QString &leftover : leftovers)
            QVERIFY2(!QFileInfo::exists(data + leftover), qPrintable(leftover));
        QVERIFY(QFileInfo::exists(data + QStringLiteral("/instances/Kept/notes.txt.first-QbWmZe")));
    }

    void relativeDataFolderKeepsItsMarkers()
    {
        // The markers are found in the data folder itself, not in a "data" folder inside it.
        QTemporaryDir home;
        const QString data = home.filePath(QStringLiteral("start/data"));
        writeFile(data + QStringLiteral("/.quarn_launcher_update.success"), "");
        Launcher launcher(home.path());
        launcher.start({QStringLiteral("--dir"), QStringLiteral("data")}, home.filePath(QStringLiteral("start")));
        QTRY_VERIFY_WITH_TIMEOUT(currentLog(data).contains(QLatin1String("<> Updater started.")), startCeiling);
        QVERIFY(!QFileInfo::exists(data + QStringLiteral("/.quarn_launcher_update.success")));
        QVERIFY(!QFileInfo::exists(data + QStringLiteral("/data")));
    }

    void noLiveCheckWithoutOption()
    {
        QTemporaryDir home;
        Launcher launcher(home.path());
        launcher.start({QStringLiteral("--dir"), QStringLiteral("data")});
        QTRY_VERIFY_WITH_TIMEOUT(currentLog(home.filePath("data")).contains(QLatin1String("<> Updater started.")), startCeiling);
        QVERIFY(!QFileInfo::exists(home.filePath("data/live.check")));
    }

    void firstStartLogs()
    {
        QTemporaryDir home;
        const QString data = home.filePath(QStringLiteral("data"));
        Launcher launcher(home.path());
        launcher.environment().insert(QStringLiteral("QT_FORCE_STDERR_LOGGING"), QStringLiteral("1"));
        launcher.start({QStringLiteral("--dir"), data});
        QTRY_VERIFY_WITH_TIMEOUT(currentLog(data).contains(QLatin1String("<> Updater started.")), startCeiling);
        launcher.stop();
        // Nothing to rotate and no accounts yet: neither is a fault, and neither says one.
        const QString errors = QString::fromLocal8Bit(launcher.process().readAllStandardError());
        const QRegularExpression rotationFault(QStringLiteral(R"((fail|could not)[^\n]*TorvellaHold-\d\.log|TorvellaHold-\d\.log[^\n]*fail)"), QRegularExpression::CaseInsensitiveOption);
        QVERIFY2(!errors.contains(rotationFault) && !errors.contains(QLatin1String("Failed to move file")), qPrintable(errors));
        const QString log = currentLog(data);
        // The test's closed address fails the translation download, sooner or later: that is the
        // network task's report and the translations' note of it, not a first-start fault.
        QStringList faults;
        for (const QString &line : log.split(QLatin1Char('\n'))) {
            if (line.contains(QLatin1String(" Critical: ")) && !line.contains(QLatin1String("[launcher.task"))
                && !line.contains(QLatin1String("Translations Index Download Failed:")))
                faults << line;
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QVERIFY(log.contains(QLatin1String(" Info: No account list file accounts.json yet; starting without accounts.")));
        // A fresh data folder speaks Russian.
        QVERIFY2(log.contains(QLatin1String("Your language is \"ru\"")), qPrintable(log));
        // What the program wrote, for its owner only.
        const auto others = [](const QString &path) { return QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser); };
        QCOMPARE(others(data + QStringLiteral("/logs")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(others(data + QStringLiteral("/logs/TorvellaHold-0.log")), QFile::ReadOwner | QFile::WriteOwner);
    }

    void logRotation()
    {
        QTemporaryDir home;
        const QString data = home.filePath(QStringLiteral("data"));
        // A log of an older version, left directly in the data folder, readable by everyone.
        writeFile(data + QStringLiteral("/TorvellaHold-2.log"), "left over by an older version\n");
        QFile::setPermissions(data + QStringLiteral("/TorvellaHold-2.log"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        for (int run = 0; run < 6; ++run) {
            const QString start = home.filePath(QStringLiteral("run%1").arg(run));
            QDir().mkpath(start);
            Launcher launcher(home.path());
            launcher.start({QStringLiteral("--dir"), data}, start);
            // The previous run's log is there until this run rotates it: wait for this run's.
            QTRY_VERIFY_WITH_TIMEOUT(currentLog(data).contains(start + QLatin1Char('"')) && currentLog(data).contains(QLatin1String("<> Updater started.")),
                                     startCeiling);
            launcher.stop();
            if (run == 0) {
                QCOMPARE(readFile(data + QStringLiteral("/logs/TorvellaHold-3.log")), QStringLiteral("left over by an older version\n"));
                QVERIFY(!QFileInfo::exists(data + QStringLiteral("/TorvellaHold-2.log")));
            }
        }
        const QStringList logs = QDir(data + QStringLiteral("/logs")).entryList(QDir::Files, QDir::Name);
        QCOMPARE(logs, QStringList({"TorvellaHold-0.log", "TorvellaHold-1.log", "TorvellaHold-2.log", "TorvellaHold-3.log", "TorvellaHold-4.log"}));
        // The older version's log was readable by everyone; every log is the owner's alone now.
        for (const QString &name : logs)
            QCOMPARE(QFile::permissions(data + QStringLiteral("/logs/") + name) & ~(QFile::ReadUser | QFile::WriteUser), QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(currentLog(data).contains(home.filePath(QStringLiteral("run5"))));
        QVERIFY(readFile(data + QStringLiteral("/logs/TorvellaHold-1.log")).contains(home.filePath(QStringLiteral("run4"))));
        // The file holds the plain pattern: time, level word, message, function and line.
        const QString firstLine = currentLog(data).section(QLatin1Char('\n'), 0, 0);
        QVERIFY2(QRegularExpression(QStringLiteral(R"(^\s*\d+\.\d{3} Info: .+ \(\S+:\d+\)$)")).match(firstLine).hasMatch(), qPrintable(firstLine));
        QVERIFY(!currentLog(data).contains(QLatin1Char('\x1b')));
    }

    void loggingRules()
    {
        QTemporaryDir home;
        const QString data = home.filePath(QStringLiteral("data"));
        writeFile(data + QStringLiteral("/qtlogging.ini"), "[Rules]\ndefault.debug=false\n");
        Launcher launcher(home.path());
        launcher.start({QStringLiteral("--dir"), data});
        QTRY_VERIFY_WITH_TIMEOUT(currentLog(data).contains(QLatin1String("<> Cache initialized.")), startCeiling);
        const QString log = currentLog(data);
        QVERIFY(log.contains(QLatin1String("Setting log rules:")));
        QVERIFY(log.contains(QLatin1String("\"default.debug=false\"")));
        // The rule covers the default category; named categories ("[launcher.task]") keep theirs.
        QVERIFY2(!log.contains(QRegularExpression(QStringLiteral(" Debug: (?!\\[)"))), qPrintable(log));
    }

    void dataFolderIsAFile()
    {
        QTemporaryDir home;
        writeFile(home.filePath(QStringLiteral("plainfile")), "x");
        Launcher launcher(home.path());
        launcher.start({QStringLiteral("--dir"), home.filePath(QStringLiteral("plainfile"))});
        // The box waits for the user; its text also goes to standard error, in the interface's
        // language, since the settings that could choose another are not read yet.
        QString errors;
        QTRY_VERIFY_WITH_TIMEOUT((errors += QString::fromLocal8Bit(launcher.process().readAllStandardError()))
                                     .contains(QStringLiteral("Не удалось открыть папку данных лаунчера.")),
                                 startCeiling);
        QVERIFY(!QFileInfo::exists(home.filePath(QStringLiteral("plainfile/logs"))));
    }

    // A folder that opens but takes no file, for every user (root among them): the box names the
    // real reason in the interface language, not the first file that then failed to appear.
    void dataFolderCannotBeWritten()
    {
        const QString refusing = QStringLiteral("/sys/kernel");
        QTemporaryFile probe(refusing + QStringLiteral("/probe-XXXXXX"));
        if (!QFileInfo(refusing).isDir() || probe.open())
            QSKIP("no folder on this machine refuses every user");
        QTemporaryDir home;
        Launcher launcher(home.path());
        launcher.start({QStringLiteral("--dir"), refusing});
        QString errors;
        QTRY_VERIFY_WITH_TIMEOUT((errors += QString::fromLocal8Bit(launcher.process().readAllStandardError()))
                                     .contains(QStringLiteral("(%1)").arg(refusing)),
                                 startCeiling);
        QVERIFY2(errors.contains(QStringLiteral("нет прав доступа")), qPrintable(errors));
        QVERIFY2(!errors.contains(QStringLiteral("No such file or directory")), qPrintable(errors));
        QVERIFY2(!errors.contains(QStringLiteral("The launcher")), qPrintable(errors));
    }

    void storedSettingsRepaired()
    {
        QTemporaryDir home;
        const QString data = home.filePath(QStringLiteral("data"));
        writeFile(data + QStringLiteral("/quarnlauncher.cfg"),
                  "Language=en_US\nPastebinType=7\nPastebinCustomAPIBase=https://paste.example.invalid\nMetaURLOverride=ftp://meta.example.invalid\n"
                  "ResourceURLOverride=HTTPS://assets.example.invalid/\nLegacyFMLLibsURLOverride=bareword\nNumberOfManualRetries=3\n"
                  "AutomaticJavaSwitch=false\nProxyPassword=hunter2\nCFKeyOverride=secret-key\nMaxMemoryAlloc=2048\n");
        Launcher launcher(home.path());
        launcher.start({QStringLiteral("--dir"), data});
        // The settings are written after the window's first frame. The repairs may already be
        // in a file saved before it, so the wait is for what only the later save holds: the
        // branded defaults, which are held back until the frame.
        QTRY_VERIFY_WITH_TIMEOUT(settingsWrittenAfterFirstFrame(data), startCeiling);
        QTRY_COMPARE_WITH_TIMEOUT(QSettings(data + QStringLiteral("/quarnlauncher.cfg"), QSettings::IniFormat).value("NumberOfManualRetries").toInt(), 0,
                                  startCeiling);
        launcher.stop();

        QSettings stored(data + QStringLiteral("/quarnlauncher.cfg"), QSettings::IniFormat);
        QCOMPARE(stored.value("Language").toString(), QStringLiteral("ru"));
        QVERIFY(!stored.contains("PastebinType"));
        QVERIFY(!stored.contains("PastebinCustomAPIBase"));
        QVERIFY(!stored.contains("MetaURLOverride"));
        QCOMPARE(stored.value("ResourceURLOverride").toString(), QStringLiteral("HTTPS://assets.example.invalid/"));
        QVERIFY(!stored.contains("LegacyFMLLibsURLOverride"));
        QCOMPARE(stored.value("NumberOfManualRetries").toInt(), 0);
        QCOMPARE(stored.value("AutomaticJavaSwitch").toBool(), true);
        QCOMPARE(stored.value("MaxMemoryAlloc").toInt(), 2048);
        // The secrets left the settings file for the private store, and no log holds them.
        QVERIFY(!stored.contains("ProxyPassword") && !stored.contains("ProxyPass"));
        QVERIFY(!stored.contains("CFKeyOverride") && !stored.contains("FlameKeyOverride"));
        const QString store = data + QStringLiteral("/quarnlauncher.credentials");
        QCOMPARE(QFile::permissions(store) & ~(QFile::ReadUser | QFile::WriteUser), QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(readFile(store).contains(QLatin1String("hunter2")));
        QVERIFY(readFile(store).contains(QLatin1String("secret-key")));
        QVERIFY(!currentLog(data).contains(QLatin1String("hunter2")));
        QVERIFY(!currentLog(data).contains(QLatin1String("secret-key")));
    }

    // A first start writes the settings file once, with the branded defaults, and only after the
    // window's first frame: the durable write waits for the disk, and the frame need not. The
    // window shows the valley (a JPEG) and its own PNG icons, no cat: of the image plugins only
    // the JPEG one is loaded. Reading a PNG the ordinary way loaded every plugin to ask it. What
    // the window does not show is not loaded for it either.
    void firstStartWritesTheSettingsOnce()
    {
        QTemporaryDir home;
        const QString data = home.filePath(QStringLiteral("data"));
        Launcher launcher(home.path());
        // A session bus address where no bus answers: the store asks, and falls back to the file.
        launcher.environment().insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + home.filePath(QStringLiteral("run/no-bus")));
        launcher.start({QStringLiteral("--dir"), data});
        QTRY_VERIFY_WITH_TIMEOUT(settingsWrittenAfterFirstFrame(data), startCeiling);
        const QString maps = QStringLiteral("/proc/%1/maps").arg(launcher.process().processId());
        // the valley is decoded on a worker, at about the first frame
        QTRY_VERIFY_WITH_TIMEOUT(readFile(maps).contains(QLatin1String("imageformats/libqjpeg.so")), startCeiling);
        const QString loaded = readFile(maps);
        for (const char *plugin : {"libqgif.so", "libqico.so", "libqsvg.so", "libqwebp.so", "libqtiff.so"})
            QVERIFY2(!loaded.contains(QLatin1String(plugin)), plugin);
        // Without a session bus the secrets stay in the file: the Secret Service client and GIO,
        // loaded on the service's first use, never come in.
        for (const char *library : {"libsecret-1.so", "libgio-2.0.so"})
            QVERIFY2(!loaded.contains(QLatin1String(library)), library);
        launcher.stop();
        // The window shows no instance icon: the icon list waits for the first one asking.
        QVERIFY2(!currentLog(data).contains(QLatin1String("<> Instance icons initialized.")), qPrintable(currentLog(data)));
        // Nor a console: its font, a match over every font of the system, is found when one asks.
        const QString beforeFrame = currentLog(data).left(currentLog(data).indexOf(QLatin1String("<> First frame shown.")));
        QVERIFY2(!beforeFrame.contains(QLatin1String("Detected default console font")), qPrintable(beforeFrame));
        QCOMPARE(currentLog(data).count(savingSettings), 1);
        QSettings stored(data + QStringLiteral("/quarnlauncher.cfg"), QSettings::IniFormat);
        QCOMPARE(stored.value("NumberOfManualRetries").toInt(), 0);
        // A value equal to its default is left out of the file.
        QCOMPARE(stored.value("AutomaticJavaSwitch", true).toBool(), true);
    }

    void proxyAndUserAgentReachTheRequests()
    {
        // A stand-in HTTP proxy on this machine: it records what the launcher sends and never
        // answers, so the request names the outside host but nothing leaves the machine.
        QTcpServer proxy;
        QVERIFY(proxy.listen(QHostAddress::LocalHost, 0));
        QByteArray received;
        connect(&proxy, &QTcpServer::newConnection, &proxy, [&] {
            while (QTcpSocket *socket = proxy.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [&received, socket] { received += socket->readAll(); });
        });
        QTemporaryDir home;
        const QString data = home.filePath(QStringLiteral("data"));
        writeFile(data + QStringLiteral("/quarnlauncher.cfg"),
                  QStringLiteral("ProxyType=HTTP\nProxyAddr=127.0.0.1\nProxyPort=%1\nProxyUser=alice\nProxyPass=hunter2\n"
                                 "UserAgentOverride=ProxyCheck/$LAUNCHER_VER\n")
                      .arg(proxy.serverPort())
                      .toUtf8());
        Launcher launcher(home.path());
        launcher.environment().insert(QStringLiteral("TORVELLAHOLD_TRANSLATIONS_BASE_URL"), QStringLiteral("http://translations.example.invalid/"));
        launcher.start({QStringLiteral("--dir"), data});
        QTRY_VERIFY_WITH_TIMEOUT(received.contains("GET http://translations.example.invalid/index_v2.json HTTP/1.1\r\n"), startCeiling);
        // The index is asked for once the window's first frame is on the screen, not before.
        QVERIFY2(currentLog(data).contains(QLatin1String("<> First frame shown.")), qPrintable(currentLog(data)));
        QVERIFY2(received.contains("\r\nUser-Agent: ProxyCheck/" + BuildConfig.printableVersionString().toUtf8() + "\r\n"), received.constData());
        // The log names the proxy's host and port only.
        const QString log = currentLog(data);
        QVERIFY2(log.contains(QStringLiteral("HTTP proxy: 127.0.0.1:%1").arg(proxy.serverPort())), qPrintable(log));
        QVERIFY(!log.contains(QLatin1String("hunter2")));
    }

    void olderSettingsFileCopied()
    {
        QTemporaryDir home;
        const QString data = home.filePath(QStringLiteral("data"));
        writeFile(data + QStringLiteral("/ostrevo.cfg"), "ConsoleFontSize=14\n");
        writeFile(data + QStringLiteral("/dravix.cfg"), "ConsoleFontSize=17\n");
        Launcher launcher(home.path());
        launcher.start({QStringLiteral("--dir"), data});
        QTRY_VERIFY_WITH_TIMEOUT(currentLog(data).contains(QLatin1String("<> Updater started.")), startCeiling);
        launcher.stop();
        QCOMPARE(QSettings(data + QStringLiteral("/quarnlauncher.cfg"), QSettings::IniFormat).value("ConsoleFontSize").toInt(), 17);
        QCOMPARE(readFile(data + QStringLiteral("/dravix.cfg")), QStringLiteral("ConsoleFontSize=17\n"));
    }
};

QTEST_GUILESS_MAIN(StartupTest)
#include "tst_Startup.moc"
