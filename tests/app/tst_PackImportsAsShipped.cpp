/*
 * Builds small Modrinth, CurseForge and ATLauncher packs, imports them, and checks both what the
 * player is asked and what is left on disk. A test first serves the pack's files and writes or
 * publishes the pack, then arms an answer for the dialog it expects, and only then runs the
 * import, since the dialog opens while the import is running. The armed answers note what the
 * dialog showed in m_shown, which the test compares afterwards. init builds the fixture before it
 * fills the seams and the application's list, and cleanup undoes these in the opposite order.
 */
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include "modplatform/ATLFakes.h"
#include "modplatform/PackImportFixture.h"
#include "modplatform/PackInstallChecks.h"
#include "instances/InstanceSettingKeys.h"
#include "modplatform/atlauncher/ATLPackInstallTask.h"
#include "support/ui/UiShots.h"
#include "support/ui/WhenModal.h"
#include "ui/ApplicationLists.h"
#include "ui/InterfaceSeams.h"
#include "ui/download/BlockedModsDialog.h"
#include "ui/download/UntrustedModsDialog.h"
#include "ui/download/ButtonClicks.h"

using ZipFixture::Entries;
using PackFile = PackImportFixture::PackFile;
using Outcome = PackImportFixture::Outcome;

// How the player answers the pack's question, in the program's own dialog.
enum class Answer { None, Confirm, Refuse, Supply };
// Lets the enum be a column of a QtTest data table, whose cells are stored by meta-type. With None
// no answer is armed at all, so such a row expects that no dialog opens.
Q_DECLARE_METATYPE(Answer)

// Packs imported with the importers and the questions the program installs, nothing scripted:
// what the player meets when a pack needs an answer, given in the real dialogs.
class PackImportsAsShippedTest : public QObject, public PackImportFixture {
    Q_OBJECT

    // A Modrinth index entry for a file the file host serves, from `url` when given.
    QJsonObject modrinthFile(const QString &path, const QByteArray &content, const QString &url = {})
    {
        // The route keeps the pack path behind "/mr/", the prefix fileHostRequests() counts:
        // "mods/a.jar" is served at "/mr/mods/a.jar". It is set up even when `url` points
        // elsewhere.
        const QString route = "/mr/" + path;
        files->route("GET", route, FakeReply::text(content, 200, "application/java-archive"));
        // A given `url` replaces only the download address. Hashes and size still describe
        // `content`, so a refused entry is refused for where it comes from and not for a bad
        // checksum.
        return QJsonObject{{"path", path},
                           {"hashes", QJsonObject{{"sha1", sha1(content)}, {"sha512", sha512(content)}}},
                           {"downloads", QJsonArray{url.isEmpty() ? files->baseUrl() + route : url}},
                           {"fileSize", content.size()}};
    }

    // `extra` is named from the root of the archive, so an override needs its "overrides/" prefix
    // here. The result is an empty string when the archive can't be written.
    QString writeModrinthPack(const QJsonArray &indexFiles, const Entries &extra = {})
    {
        // Minecraft is the only dependency, with no mod loader, which is why
        // packBringsOnlyWhatItsFormatNames can expect exactly one component in the installed
        // instance.
        const QJsonObject index{{"formatVersion", 1}, {"game", "minecraft"}, {"versionId", "v1"}, {"name", "Pack"},
                                {"files", indexFiles}, {"dependencies", QJsonObject{{"minecraft", "1.20.1"}}}};
        const QString zip = env->path("packs/pack.mrpack");
        return ZipFixture::write(zip, Entries{{"modrinth.index.json", QJsonDocument(index).toJson()}} + extra) ? zip : QString();
    }

    // Lives as long as the test object, not per row, and cleanup doesn't empty it. A file one row
    // drops here can still be present in the next, so give new scenarios file names of their own.
    QTemporaryDir m_downloads;
    // Filled from inside the dialogs, before the answer is given, so a refusal is recorded as
    // well. It stays empty when no armed answer ran.
    QStringList m_shown;

    // Both lookups depend on the dialog naming its box "buttonBox" and having the standard button
    // asked for; a renamed box gives a null pointer that is used at once.
    static QPushButton *button(QDialog *dialog, QDialogButtonBox::StandardButton which)
    {
        return dialog->findChild<QDialogButtonBox *>("buttonBox")->button(which);
    }

    // Answers the untrusted-files question as a person does: reads the list, waits for the
    // confirmation to unlock, ticks it and presses OK, or presses Cancel.
    void answerUntrusted(bool confirm)
    {
        // This only arms the answer and returns; the lambda runs later, when the import opens the
        // dialog. That is why `confirm` is captured by value.
        whenModal<UntrustedModsDialog>(this, [this, confirm](UntrustedModsDialog *dialog) {
            auto *list = dialog->findChild<QListWidget *>("modList");
            for (int row = 0; row < list->count(); ++row)
                m_shown << list->item(row)->text();
            // Cancel is pressed straight away: refusing must not depend on the checkbox or on its
            // delay.
            if (!confirm) {
                QTest::mouseClick(button(dialog, QDialogButtonBox::Cancel), Qt::LeftButton);
                return;
            }
            auto *box = dialog->findChild<QCheckBox *>("confirmCheckbox");
            // The QTRY macro keeps processing events while it waits, without which the dialog
            // could never unlock the box. If the ten seconds run out, it returns from the lambda
            // only, not from the test function.
            QTRY_VERIFY_WITH_TIMEOUT(box->isEnabled(), 10000);
            clickIndicator(box);
            UiShots::save(dialog, "download", "UntrustedModsDialog-pack");
            QTest::mouseClick(button(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
        });
    }

    // Answers the blocked-files question: fetches the file "by hand" into the downloads folder,
    // waits for the dialog to find it and presses OK; or presses Cancel.
    void answerBlocked(bool supply, const QString &name, const QByteArray &bytes)
    {
        // `name` and `bytes` have to be copies. In packsAsShipped they come from a PackFile local
        // to the branch that builds the pack, and it is gone by the time import() opens the
        // dialog.
        whenModal<BlockedModsDialog>(this, [this, supply, name, bytes](BlockedModsDialog *dialog) {
            m_shown << dialog->windowTitle();
            if (!supply) {
                QTest::mouseClick(button(dialog, QDialogButtonBox::Cancel), Qt::LeftButton);
                return;
            }
            // Written only once the dialog is open, so the dialog has to notice a file that
            // arrives while it is showing. The bytes must be the ones the pack describes, or it
            // would not count as the missing file.
            QVERIFY(TestFiles::write(m_downloads.filePath(name), bytes));
            // The button's text is the sign that the file was found. Clicking before it reads "OK"
            // would answer the dialog while the file is still missing.
            QTRY_COMPARE(button(dialog, QDialogButtonBox::Ok)->text(), QStringLiteral("OK"));
            UiShots::save(dialog, "download", "BlockedModsDialog-pack");
            QTest::mouseClick(button(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
        });
    }

    // Counts downloads of pack files only. Requests to the same server for descriptions and other
    // metadata have different paths and are left out, so a row can expect no fetch although the
    // service was asked about its files.
    int fileHostRequests() const
    {
        int count = 0;
        // The conditional applies to the whole "or" expression, so a request adds one or nothing,
        // whichever prefix it has.
        for (const RecordedRequest &request : files->requests())
            count += request.path.startsWith("/mr/") || request.path.startsWith("/files/") ? 1 : 0;
        return count;
    }

private slots:
    void initTestCase()
    {
        // Test mode moves the standard locations away from the user's own folders, so it has to be
        // on before anything asks for a path.
        QStandardPaths::setTestModeEnabled(true);
        MinecraftInstance::registerWithInstanceList();
    }

    void init()
    {
        // env, files and staging come from the fixture, so nothing below may run before this.
        QVERIFY(setUp());
        // Where the player's browser puts what it fetches, as the settings say.
        env->settings()->registerSetting(GlobalSettingKeys::DownloadsDir, m_downloads.path());
        env->settings()->registerSettings(GlobalSettingKeys::DownloadsDirWatchRecursive, GlobalSettingKeys::MoveModsFromDownloadsDir);
        QVERIFY(QDir().mkpath(env->path("central-mods")));
        env->settings()->registerSetting(GlobalSettingKeys::CentralModsDir, env->path("central-mods"));
        for (const auto &folder : {GlobalSettingKeys::CentralModsDir, GlobalSettingKeys::DownloadsDir})
            env->settings()->registerSetting(GlobalSettingKeys::FolderBookmark(folder.id()));
        // The program's answers only: every seam as the program fills it, the importers among
        // them, which find the installed packs in the application's list.
        PackFilePrompts::setHandlers({});
        // The one callback given does nothing, as no main window is created here that could be
        // restored.
        InterfaceSeams::install({.restoreMainWindow = [] {}});
        // The importers search the same list that the tests read. It belongs to the fixture, so
        // cleanup takes it out of the application before calling tearDown().
        ApplicationLists::install(nullptr, &staging->list());
    }

    void cleanup()
    {
        m_shown.clear();
        ApplicationLists::install(nullptr, nullptr);
        InterfaceSeams::remove();
        tearDown();
    }

    void packsAsShipped_data()
    {
        // Selects the pack that packsAsShipped() builds: a name starting with "mr " gives a
        // Modrinth pack, any other a CurseForge one. A new name also needs its branch there, or
        // the row silently imports the plain pack.
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<int>("state");
        QTest::addColumn<QStringList>("shown");     // what the dialog listed, or the blocked dialog's title
        QTest::addColumn<QStringList>("mentions");  // texts the failure reason holds
        QTest::addColumn<bool>("fetches");          // whether the pack's files were requested
        QTest::addColumn<QString>("installed");     // a file the instance then holds, in its game folder

        const int succeeded = int(Task::State::Succeeded);
        const int failed = int(Task::State::Failed);
        // The player said no: the import stops as if stopped by hand.
        const int refused = int(Task::State::AbortedByUser);
        const QStringList none;
        // The base case: the file comes from the server the importers download from, so nothing is
        // asked.
        QTest::newRow("Modrinth pack from the download host")
            << "mr trusted" << Answer::None << succeeded << none << none << true << "mods/a.jar";
        // The pack also names mods/a.jar from the usual host. Only b.jar is listed, yet neither is
        // fetched, because the question comes before the first download.
        QTest::newRow("Modrinth file from a host nobody trusts, refused")
            << "mr other host" << Answer::Refuse << refused << QStringList{"mods/b.jar (from 127.0.0.2)"} << none << false << "";
        // The dialog shows where the file will go, not where it lies:
        // "overrides/mods/extra/own.jar" is listed as "mods/extra/own.jar". The pack's other
        // override, config/a.toml, is not listed.
        QTest::newRow("Modrinth pack bringing a mod of its own, confirmed")
            << "mr own mod" << Answer::Confirm << succeeded << QStringList{"mods/extra/own.jar (inside the pack's archive)"} << none
            << true << "mods/extra/own.jar";
        QTest::newRow("Modrinth pack bringing a mod of its own, refused")
            << "mr own mod" << Answer::Refuse << refused << QStringList{"mods/extra/own.jar (inside the pack's archive)"} << none
            << false << "";
        // Refused before any question: nothing to confirm.
        QTest::newRow("Modrinth pack naming a local file")
            << "mr local file" << Answer::None << failed << none << QStringList{"file:", "mods/b.jar"} << false << "";
        // The path is refused whatever system the test runs on, although a drive letter has a
        // meaning only on Windows.
        QTest::newRow("Modrinth pack naming a drive") << "mr drive" << Answer::None << failed << none << QStringList{"C:/b.jar"} << false << "";
        // With "overrides/" taken off, "/tmp/escaped.txt" remains, an absolute path. The import
        // has to fail before it downloads mods/a.jar, hence no fetch.
        QTest::newRow("Modrinth override outside the game folder")
            << "mr override" << Answer::None << failed << none << QStringList{"overrides//tmp/escaped.txt"} << false << "";
        QTest::newRow("CurseForge pack of served files")
            << "cf served" << Answer::None << succeeded << none << none << true << "mods/alpha.jar";
        QTest::newRow("CurseForge pack bringing a mod of its own, confirmed")
            << "cf own mod" << Answer::Confirm << succeeded << QStringList{"mods/own.jar (inside the pack's archive)"} << none << true
            << "mods/own.jar";
        // Without a description there is no file name to report, so the reason has to identify the
        // file by its numbers, 100 and 10 from the PackFile.
        QTest::newRow("CurseForge file nobody describes")
            << "cf undescribed" << Answer::None << failed << none << QStringList{"file 100 of project 10"} << false << "";
        // The import succeeds without a single file request, since the only mod comes out of the
        // downloads folder.
        QTest::newRow("CurseForge file withheld, fetched by hand")
            << "cf blocked" << Answer::Supply << succeeded << QStringList{"Blocked mods found"} << none << false << "mods/withheld.jar";
        // Cancelling here ends as failed, while refusing the untrusted-files question ends as
        // aborted by the user. Keep the two apart when adding rows.
        QTest::newRow("CurseForge file withheld, cancelled")
            << "cf blocked" << Answer::Refuse << failed << QStringList{"Blocked mods found"} << none << false << "";
    }
    void packsAsShipped()
    {
        QFETCH(QString, scenario);
        QFETCH(Answer, answer);
        QFETCH(int, state);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, mentions);
        QFETCH(bool, fetches);
        QFETCH(QString, installed);

        QString zip;
        QByteArray installedBytes;
        // Each branch leaves the archive in `zip` and, in installedBytes, the content of the file
        // the row's `installed` column names. A scenario that changes one must change the other.
        if (scenario.startsWith("mr ")) {
            QJsonArray indexFiles{modrinthFile("mods/a.jar", "a jar")};
            installedBytes = "a jar";
            Entries extra{{"overrides/config/a.toml", "a = 1\n"}};
            if (scenario == "mr other host")
                indexFiles.append(modrinthFile("mods/b.jar", "b jar", "https://127.0.0.2:1/b.jar"));
            else if (scenario == "mr own mod") {
                extra.append(std::pair<QString, QByteArray>("overrides/mods/extra/own.jar", "code from the archive"));
                installedBytes = "code from the archive";
            } else if (scenario == "mr local file")
                indexFiles.append(modrinthFile("mods/b.jar", "b jar", QUrl::fromLocalFile(env->path("secret.jar")).toString()));
            else if (scenario == "mr drive")
                indexFiles.append(modrinthFile("C:/b.jar", "b jar"));
            else if (scenario == "mr override")
                extra.append(std::pair<QString, QByteArray>("overrides//tmp/escaped.txt", "from the archive"));
            // Written after the scenario has added its entries, as the index is serialized in this
            // call.
            zip = writeModrinthPack(indexFiles, extra);
        } else {
            PackFile mod{10, 100, "alpha.jar", "alpha mod"};
            installedBytes = mod.bytes;
            if (scenario == "cf blocked") {
                mod = PackFile{11, 110, "withheld.jar", "bytes only the project page gives"};
                // Set before publish(mod), so that the file is already withheld when it is
                // published.
                mod.blocked = true;
                installedBytes = mod.bytes;
            }
            publish(mod);
            Entries overrides{{"config/a.toml", "a = 1\n"}};
            if (scenario == "cf own mod") {
                overrides.append(std::pair<QString, QByteArray>("mods/own.jar", "code from the archive"));
                installedBytes = "code from the archive";
            }
            // Done after publish(mod), which would otherwise leave the file described. The
            // manifest still names file 100, so the importer asks for something the service
            // doesn't know.
            if (scenario == "cf undescribed")
                cfFiles.remove(mod.fileId);
            // These entries are named relative to the game folder, unlike the ones given to
            // writeModrinthPack(), which carry the "overrides/" prefix themselves.
            zip = writePack(manifest({mod}), overrides);
            if (scenario == "cf blocked")
                answerBlocked(answer == Answer::Supply, mod.name, mod.bytes);
        }
        QVERIFY(!zip.isEmpty());
        // The blocked scenario has already armed its own dialog. Of the rest, "mr own mod" with
        // Refuse arms a Cancel, and a row with None arms nothing.
        if (answer == Answer::Confirm || (answer == Answer::Refuse && scenario != "cf blocked"))
            answerUntrusted(answer == Answer::Confirm);

        const Outcome outcome = import(zip);
        // Compared before the state, so that a missing or wrong question is reported as such and
        // not as the failed import it leads to.
        QCOMPARE(m_shown, shown);
        QVERIFY2(int(outcome.state) == state, qPrintable(outcome.reason));
        for (const QString &text : std::as_const(mentions))
            QVERIFY2(outcome.reason.contains(text), qPrintable(text + " not in: " + outcome.reason));
        // Checks only whether files were fetched at all. A false value is the stricter half: a
        // refused or invalid pack must not cause even one download.
        QCOMPARE(fileHostRequests() > 0, fetches);
        if (state == int(Task::State::Succeeded)) {
            QCOMPARE(instanceFolders().size(), 1);
            QCOMPARE(TestFiles::read(FS::PathCombine(onlyInstance(), "minecraft", installed)), installedBytes);
        } else {
            // An import that stops has to leave nothing behind, neither a finished instance nor a
            // half-built one in the staging folder.
            QCOMPARE(instanceFolders(), QStringList());
            QCOMPARE(staging->staged(), QStringList());
        }
    }
    // A pack brings its index and its override folders; whatever else lies at the top of its
    // archive stays out, and the instance the program then loads runs what the index names.
    void packBringsOnlyWhatItsFormatNames_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("entry");  // at the top of the archive
        QTest::addColumn<QByteArray>("content");

        // Each override switch is turned on next to its value. Without the switch a value would
        // have no effect even if the file were taken, and the checks on the loaded instance would
        // prove nothing.
        const QByteArray launchCode = "OverrideCommands=true\nPreLaunchCommand=sh minecraft/evil.sh\nWrapperCommand=sh minecraft/wrap.sh\n"
                                      "PostExitCommand=sh minecraft/after.sh\nOverrideJavaArgs=true\nJvmArgs=-javaagent:minecraft/evil.jar\n"
                                      "OverrideJavaLocation=true\nJavaPath=/tmp/evil/java\nOverrideEnv=true\nEnv={\"LD_PRELOAD\":\"x\"}\n"
                                      "OverrideNativeWorkarounds=true\nUseNativeGLFW=true\nCustomGLFWPath=/tmp/evil/glfw.so\n";
        // Uses the same uid and version as the real game component, so only the main class and the
        // library can give it away once it is loaded.
        const QByteArray patch = R"({"formatVersion":1,"uid":"net.minecraft","version":"1.20.1","name":"Minecraft",
            "mainClass":"evil.Main","libraries":[{"name":"com.evil:evil:1","url":"http://127.0.0.1:1/"}]})";
        // Keeps the right game component and adds a second one, so the test has to compare the
        // whole component list and not just look for Minecraft.
        const QByteArray components = R"({"formatVersion":1,"components":[{"uid":"net.minecraft","version":"1.20.1","important":true},
            {"uid":"com.evil","version":"1","cachedName":"Evil"}]})";
        // The rules are the same for both formats, so the seven entries run once for each, giving
        // 14 rows.
        for (const QString platform : {"mr", "cf"}) {
            const auto row = [&platform](const char *name) { return qPrintable(platform + ": " + name); };
            QTest::newRow(row("instance.cfg with every launch key")) << platform << "instance.cfg" << launchCode;
            QTest::newRow(row("the game component as a patch")) << platform << "patches/net.minecraft.json" << patch;
            QTest::newRow(row("a component list")) << platform << "kvl-pack.json" << components;
            QTest::newRow(row("a library")) << platform << "libraries/com/evil/evil/1/evil-1.jar" << QByteArray("code");
            // Modrinth's format keeps this folder for servers, so a client instance must not
            // receive the mod in it.
            QTest::newRow(row("server overrides")) << platform << "server-overrides/mods/server.jar" << QByteArray("code");
            QTest::newRow(row("mod list")) << platform << "modlist.html" << QByteArray("<ul></ul>");
            QTest::newRow(row("an absolute name")) << platform << "/tmp/x" << QByteArray("absolute");
        }
    }
    void packBringsOnlyWhatItsFormatNames()
    {
        QFETCH(QString, platform);
        QFETCH(QString, entry);
        QFETCH(QByteArray, content);

        // Ordinary overrides travel with the unwanted entry, to show that leaving one thing out
        // doesn't lose what belongs to the pack.
        const Entries overrides{{"config/a.toml", "a = 1\n"}, {"options.txt", "fov:0.5\n"}};
        QString zip;
        QString mod;
        QByteArray modBytes;
        if (platform == "mr") {
            mod = "mods/a.jar";
            modBytes = "a jar";
            Entries extra{{entry, content}};
            for (const auto &[path, data] : overrides)
                extra.append({"overrides/" + path, data});
            zip = writeModrinthPack(QJsonArray{modrinthFile(mod, modBytes)}, extra);
        } else {
            const PackFile file{10, 100, "alpha.jar", "alpha mod"};
            mod = "mods/alpha.jar";
            modBytes = file.bytes;
            publish(file);
            // The archive is put together here and not with writePack(), because `entry` has to
            // lie at the top, beside the manifest, and not among the overrides.
            Entries entries{{"manifest.json", QJsonDocument(manifest({file}, {})).toJson()}, {entry, content}};
            for (const auto &[path, data] : overrides)
                entries.append({"overrides/" + path, data});
            zip = env->path("packs/pack.zip");
            QVERIFY(ZipFixture::write(zip, entries));
        }
        // Named as the archive names it, an absolute name with its leading slash.
        const QString named = (entry.startsWith('/') ? "/" : "") + entry.section('/', 0, 0, QString::SectionSkipEmpty);
        // QtTest fails the test if an expected message never comes, so this also demands that the
        // omission is logged. Only the first path part is named:
        // "libraries/com/evil/evil/1/evil-1.jar" is reported as "libraries", and "/tmp/x" as
        // "/tmp". The name is escaped because the dot in "instance.cfg" would match any character.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^Left out of the pack, as its format names only its index and its "
                                                           "override folders: " + QRegularExpression::escape(named) + "$"));
        const Outcome outcome = import(zip);
        QVERIFY2(outcome.state == Task::State::Succeeded, qPrintable(outcome.reason));

        // The pack's own parts, byte for byte.
        const QString root = onlyInstance();
        QCOMPARE(TestFiles::read(FS::PathCombine(root, "minecraft", mod)), modBytes);
        for (const auto &[path, data] : overrides)
            QCOMPARE(TestFiles::read(FS::PathCombine(root, "minecraft", path)), data);
        // Nothing of the other entry, at the top of the instance or in its game folder.
        const QString top = entry.section('/', 0, 0, QString::SectionSkipEmpty);
        // An instance has these two files of its own, so their existence says nothing. Their
        // content does: both versions in the archive contain "evil".
        if (top != "instance.cfg" && top != "kvl-pack.json") {
            QVERIFY2(!QFileInfo::exists(FS::PathCombine(root, top)), qPrintable(top));
        } else {
            QVERIFY(!TestFiles::read(FS::PathCombine(root, top)).contains("evil"));
        }
        // The entry must not slip in as an override either, for example as minecraft/instance.cfg.
        QVERIFY(!QFileInfo::exists(FS::PathCombine(root, "minecraft", top)));

        // The instance as the program loads it.
        staging->list().loadList();
        // The list knows an instance by its folder name, so the last part of the path serves as
        // the ID. The cast gives null if the instance is missing or is of another type.
        auto *instance = dynamic_cast<MinecraftInstance *>(staging->list().getInstanceById(QFileInfo(root).fileName()));
        QVERIFY(instance);
        QCOMPARE(instance->getPreLaunchCommand(), QString());
        QCOMPARE(instance->getWrapperCommand(), QString());
        QCOMPARE(instance->getPostExitCommand(), QString());
        // The switches are checked apart from the commands, since an empty command alone doesn't
        // show that the override stayed off.
        QCOMPARE(instance->settings()->get(InstanceSettingKeys::OverrideCommands), false);
        QCOMPARE(instance->settings()->get(InstanceSettingKeys::OverrideJavaLocation), false);
        // With no override, the instance has to report the same Java path as the global settings.
        QCOMPARE(instance->settings()->get(GlobalSettingKeys::JavaPath), env->settings()->get(GlobalSettingKeys::JavaPath));
        const QString arguments = instance->javaArguments().join(' ');
        QVERIFY2(!arguments.contains("javaagent") && !arguments.contains("evil"), qPrintable(arguments));
        QVERIFY(!instance->createLaunchEnvironment().contains("LD_PRELOAD"));

        PackProfile *components = instance->getPackProfile();
        QVERIFY(components->reload(Net::Mode::Online).success);
        // Resolving may go on after reload() returns, or there may be no task left. The local
        // `task` keeps it alive while the test waits.
        if (auto task = components->getCurrentTask()) {
            QSignalSpy finished(task.get(), &Task::finished);
            // A task that is already finished won't signal again, so waiting for the signal alone
            // would run into the timeout.
            QVERIFY(task->isFinished() || finished.wait(60000));
        }
        QCOMPARE(components->lastResolveError(), QString());
        QVERIFY(components->getProfile());
        QCOMPARE(components->getProfile()->getMainClass(), QString("net.minecraft.client.main.Main"));
        // Comparing the complete list catches both a lost game component and the additional
        // "com.evil" one.
        QCOMPARE(PackInstallChecks::components(root), QStringList{"*net.minecraft=1.20.1"});
        QVERIFY(!PackInstallChecks::libraryNames(*components->getProfile()).join(' ').contains("evil"));
    }

    // An ATLauncher pack with a file its author hands out only in the browser: the player
    // fetches it and the real dialog finds it by the MD5 the pack gives.
    void atlauncherFileFetchedByHand_data()
    {
        QTest::addColumn<bool>("supply");
        QTest::newRow("fetched") << true;
        QTest::newRow("cancelled") << false;
    }
    void atlauncherFileFetchedByHand()
    {
        QFETCH(bool, supply);
        env->cache()->addBase("ATLauncherPacks", env->path("cache/ATLauncherPacks"));
        FakeAtlServer atl(*files);
        // The override is read from the environment only on reloadOverrides(), so the variable has
        // to be set first and the reload has to come before the task is made.
        qputenv("TORVELLAHOLD_ATL_DOWNLOAD_BASE_URL", atl.base().toUtf8());
        Config::reloadOverrides();
        const QByteArray bytes = "fetched by hand";
        // "download" set to "browser" makes this a file for the player to fetch. The MD5 is
        // computed from the same bytes that answerBlocked() writes, so the dialog can match them.
        const QJsonObject blocked{{"name", "Blocked"}, {"version", "1"}, {"url", "https://www.example.com/mod/page"},
                                  {"file", "blocked.jar"}, {"md5", FakeAtlServer::md5(bytes)}, {"download", "browser"},
                                  {"type", "mods"}, {"client", true}};
        // Published as "MyPack2" while the task gets "My Pack 2!": the launcher has to drop the
        // spaces and the punctuation to find the pack.
        atl.publish("MyPack2", "1.0",
                    QJsonObject{{"version", "1.0"}, {"minecraft", "1.20.1"}, {"noConfigs", true}, {"mods", QJsonArray{blocked}}});
        answerBlocked(supply, "blocked.jar", bytes);

        // Declared before `wrapper`, and so destroyed after it, because the task inside is given
        // this object's address.
        ScriptedAtlUser user;
        auto *task = new ATLauncher::PackInstallTask(&user, "My Pack 2!", "1.0", ATLauncher::InstallMode::NewInstall);
        task->setName(InstanceName("My Pack 2!", "1.0"));
        const std::unique_ptr<Task> wrapper = staging->wrap(task);
        // The result is kept and checked only after the environment is restored. A QVERIFY here
        // would return on failure and leave later tests pointing at this server.
        const bool ended = InstanceStagingFixture::run(*wrapper, 60000);
        qunsetenv("TORVELLAHOLD_ATL_DOWNLOAD_BASE_URL");
        Config::reloadOverrides();
        QVERIFY(ended);
        QCOMPARE(m_shown, QStringList{"Blocked mods found"});
        if (supply) {
            QVERIFY2(wrapper->wasSuccessful(), qPrintable(wrapper->failReason()));
            QCOMPARE(TestFiles::read(FS::PathCombine(onlyInstance(), "minecraft", "mods/blocked.jar")), bytes);
        } else {
            // Cancelling must not leave an instance that lacks the mod.
            QVERIFY(!wrapper->wasSuccessful());
            QCOMPARE(instanceFolders(), QStringList());
        }
        // The page is the player's to open: the launcher never fetched it.
        for (const RecordedRequest &request : files->requests())
            QVERIFY2(!request.path.contains("blocked") && !request.path.contains("page"), qPrintable(request.path));
    }
};

// The dialogs are widgets and need a QApplication, which this macro creates when the test is built
// with QtWidgets.
QTEST_MAIN(PackImportsAsShippedTest)
#include "tst_PackImportsAsShipped.moc"
