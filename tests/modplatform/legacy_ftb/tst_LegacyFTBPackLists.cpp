/*
 * Checks how legacy FTB pack lists are parsed, how they are downloaded, and how private pack codes
 * are stored. The parsing tests hand XML straight to the fetch task and compare the packs and log
 * lines that come out. The download tests go through a local web service whose address reaches the
 * code by an environment variable, so that variable must be set, and Config reloaded, before a
 * fetch starts. Results of a fetch arrive as signals, which spies record while the event loop
 * runs. The tests for stored codes work on files in a temporary folder.
 */
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QStandardPaths>
#include <QTest>

#include "game/ProfileTestSupport.h"
#include "modplatform/LegacyFTBFakes.h"
#include "net/NetTestSupport.h"
#include "support/FakeWebService.h"
#include "support/TestFiles.h"

#include "core/Config.h"
#include "modplatform/legacy_ftb/PackFetchTask.h"
#include "modplatform/legacy_ftb/PrivatePackManager.h"

using LegacyFTB::Modpack;
using LegacyFTB::ModpackList;
using LegacyFTB::PackType;

namespace {

// name|oldVersions joined by ";"|currentVersion|flags ("b" bugged, "x" broken)
QStringList describe(const ModpackList &packs)
{
    QStringList out;
    // The flags come last and stay as an empty part when neither is set, so pack A reads
    // "A|2.0;1.0|3.0|". With both set the part is "bx", bugged before broken.
    for (const Modpack &p : packs)
        out << QStringList{ p.name, p.oldVersions.join(';'), p.currentVersion, QString(p.bugged ? "b" : "") + (p.broken ? "x" : "") }
                   .join('|');
    return out;
}

using LegacyFTBFakes::list;

}  // namespace

// Qt Test calls init() and cleanup() around each test function and each data row, so no row sees
// the environment or the service of the one before.
class LegacyFTBPackListsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<GameTestEnvironment> env;
    std::unique_ptr<FakeWebService> server;

private slots:
    // Test mode sends QStandardPaths to separate test folders, which keeps the settings and data
    // of the person running the tests untouched.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        env = std::make_unique<GameTestEnvironment>();
        server = std::make_unique<FakeWebService>();
        // A failed QVERIFY returns from init() here, so the address of a service that did not
        // start is never published.
        QVERIFY(server->start());
        // The address is asked for only after start(). Config is reloaded afterwards because the
        // variable has just changed.
        qputenv("TORVELLAHOLD_LEGACY_FTB_BASE_URL", (server->baseUrl() + "/").toUtf8());
        Config::reloadOverrides();
    }
    void cleanup()
    {
        // Objects released with deleteLater() would otherwise wait for an event loop that no
        // longer runs. They are deleted now, while the service and the environment they may refer
        // to still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Unsetting the variable and reloading keeps this test's address from leaking into the
        // next one.
        qunsetenv("TORVELLAHOLD_LEGACY_FTB_BASE_URL");
        Config::reloadOverrides();
        server.reset();
        env.reset();
    }

    // Each row gives the XML, the return value, the packs in the form of describe(), and the
    // beginnings of the expected log lines in their order.
    void parse_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<bool>("parsed");
        QTest::addColumn<QStringList>("packs");
        QTest::addColumn<QStringList>("warnings");

        QTest::newRow("versions kept in order")
            << list(R"(<modpack name="A" version="3.0" oldVersions="2.0;1.0"/>)") << true << QStringList{ "A|2.0;1.0|3.0|" }
            << QStringList{};
        // Splitting "1.0;;1.1;" at the semicolons gives four parts, two of them empty. The two
        // real versions stay in order, and the pack is flagged as bugged.
        QTest::newRow("empty parts removed")
            << list(R"(<modpack name="B" version="1.1" oldVersions="1.0;;1.1;"/>)") << true << QStringList{ "B|1.0;1.1|1.1|b" }
            << QStringList{ "Removed some empty versions from \"B\"" };
        // Two repairs are logged here, in this order: the empty version is dropped, then the
        // current version 1.2 takes its place. The list of old versions is therefore not empty in
        // the end.
        QTest::newRow("no oldVersions: the current one")
            << list(R"(<modpack name="C" version="1.2"/>)") << true << QStringList{ "C|1.2|1.2|b" }
            << QStringList{ "Removed some empty versions from \"C\"",
                            "Added current version to oldVersions because oldVersions was empty! (C)" };
        // With no current version to fall back on, the list of old versions stays empty and the
        // pack gets both flags. The parse as a whole still succeeds and keeps the record.
        QTest::newRow("no version at all: broken, still listed")
            << list(R"(<modpack name="D"/>)") << true << QStringList{ "D|||bx" }
            << QStringList{ "Removed some empty versions from \"D\"", "Broken pack: \"D\" => No valid version!" };
        QTest::newRow("nested anywhere")
            << QByteArray(R"(<root><group><modpack name="E" version="1" oldVersions="1"/></group></root>)") << true
            << QStringList{ "E|1|1|" } << QStringList{};
        QTest::newRow("no modpack elements") << QByteArray("<modpacks/>") << true << QStringList{} << QStringList{};
        // The closing tag does not match the open element, so the call returns false and adds no
        // pack. Only the start of the message is given, as the parser's own error text follows it.
        QTest::newRow("not well-formed") << QByteArray("<modpacks><modpack name=\"x\"></modpacks>") << false << QStringList{}
                                         << QStringList{ "Failed to fetch modpack data: " };
    }
    void parse()
    {
        QFETCH(QByteArray, xml);
        QFETCH(bool, parsed);
        QFETCH(QStringList, packs);
        QFETCH(QStringList, warnings);
        LegacyFTB::PackFetchTask fetcher(env->network());
        ModpackList out;
        // The capture has to exist before the parse, since the parse writes the lines that are
        // compared below.
        LogCapture log;
        QCOMPARE(fetcher.parseAndAddPacks(xml, PackType::ThirdParty, out), parsed);
        QCOMPARE(describe(out), packs);
        // The list itself carries no type; each pack takes the one passed to parseAndAddPacks().
        for (const Modpack &p : out)
            QCOMPARE(p.type, PackType::ThirdParty);
        QStringList seen;
        for (const QString &line : log.lines()) {
            // A captured line starts with its logging category and a space. Lines of other
            // categories are skipped, so unrelated output cannot upset the count.
            if (line.startsWith("launcher.modplatform.legacyftb "))
                seen << line.mid(QStringLiteral("launcher.modplatform.legacyftb ").size());
        }
        // Comparing the sizes first also keeps seen[i] in range in the loop below.
        QCOMPARE(seen.size(), warnings.size());
        for (int i = 0; i < warnings.size(); ++i)
            QVERIFY2(seen[i].startsWith(warnings[i]), qPrintable(seen[i]));
    }

    // All attributes reach their fields.
    void parseReadsEveryAttribute()
    {
        LegacyFTB::PackFetchTask fetcher(env->network());
        ModpackList out;
        QVERIFY(fetcher.parseAndAddPacks(list(R"(<modpack name="N" description="D" author="A" version="2" oldVersions="2;1"
            mcVersion="1.6.4" mods="m1, m2" logo="l.png" dir="NDir" url="N.zip"/>)"),
                                         PackType::Public, out));
        QCOMPARE(out.size(), 1);
        const Modpack &p = out.first();
        // The names differ in one place: the "url" attribute ends up in file. The mods text is
        // kept as written, and packCode stays empty because a public list has no code.
        QCOMPARE(QStringList({ p.name, p.description, p.author, p.mcVersion, p.mods, p.logo, p.dir, p.file, p.packCode }),
                 QStringList({ "N", "D", "A", "1.6.4", "m1, m2", "l.png", "NDir", "N.zip", "" }));
        QCOMPARE(p.type, PackType::Public);
    }

    void fetchBothLists_data()
    {
        QTest::addColumn<QByteArray>("publicXml");
        QTest::addColumn<QByteArray>("thirdPartyXml");
        QTest::addColumn<QString>("failure");  // empty: finished
        const QByteArray good = list(R"(<modpack name="P" version="1"/>)");
        const QByteArray third = list(R"(<modpack name="T1" version="1"/><modpack name="T2" version="2"/>)");
        QTest::newRow("both parse") << good << third << "";
        // The third-party list is fine in this row, yet the whole fetch fails, and the message
        // names only the list that could not be read.
        QTest::newRow("public broken") << QByteArray("<x") << third << "Failed to download some pack lists: Public Packs";
        // Further names are joined with a line break and "- ", so the message reads as a list.
        QTest::newRow("both broken") << QByteArray("<x") << QByteArray("<y")
                                     << "Failed to download some pack lists: Public Packs\n- Third Party Packs";
    }
    void fetchBothLists()
    {
        QFETCH(QByteArray, publicXml);
        QFETCH(QByteArray, thirdPartyXml);
        QFETCH(QString, failure);
        // Both replies have status 200 even when the XML is malformed, so a failure in these rows
        // comes from parsing and not from the download.
        server->route("GET", "/static/modpacks.xml", FakeReply::text(publicXml, 200, "text/xml"));
        server->route("GET", "/static/thirdparty.xml", FakeReply::text(thirdPartyXml, 200, "text/xml"));
        LegacyFTB::PackFetchTask fetcher(env->network());
        // The spies are connected before fetch(), so no signal can be missed.
        QSignalSpy finished(&fetcher, &LegacyFTB::PackFetchTask::finished);
        QSignalSpy failed(&fetcher, &LegacyFTB::PackFetchTask::failed);
        fetcher.fetch();
        // The fetch ends with one of the two signals. Waiting for their sum lets the same line
        // serve the rows that finish and those that fail.
        QTRY_VERIFY_WITH_TIMEOUT(finished.size() + failed.size() == 1, 30000);
        QCOMPARE(server->requests("GET", "/static/modpacks.xml").size(), 1);
        QCOMPARE(server->requests("GET", "/static/thirdparty.xml").size(), 1);
        if (failure.isEmpty()) {
            QCOMPARE(failed.size(), 0);
            // The first argument of finished is the public list, the second the third-party one.
            const auto publicPacks = finished.first().at(0).value<ModpackList>();
            const auto thirdParty = finished.first().at(1).value<ModpackList>();
            // The lists in the data give no oldVersions, so the current version is filled in and
            // each pack carries the "b" flag.
            QCOMPARE(describe(publicPacks), QStringList{ "P|1|1|b" });
            QCOMPARE(describe(thirdParty), QStringList({ "T1|1|1|b", "T2|2|2|b" }));
            QCOMPARE(thirdParty.first().type, PackType::ThirdParty);
        } else {
            QCOMPARE(finished.size(), 0);
            QCOMPARE(failed.first().at(0).toString(), failure);
        }
    }

    void fetchFailureGivesTheReason()
    {
        // One failed download is enough to fail the fetch, although the other list arrives and is
        // valid, if empty.
        server->route("GET", "/static/modpacks.xml", FakeReply::statusOnly(500));
        server->route("GET", "/static/thirdparty.xml", FakeReply::text(list("")));
        LegacyFTB::PackFetchTask fetcher(env->network());
        QSignalSpy failed(&fetcher, &LegacyFTB::PackFetchTask::failed);
        QSignalSpy finished(&fetcher, &LegacyFTB::PackFetchTask::finished);
        fetcher.fetch();
        QVERIFY(failed.wait(30000));
        // Only the presence of a reason is checked, not its wording.
        QVERIFY(!failed.first().at(0).toString().isEmpty());
        QCOMPARE(finished.size(), 0);
    }

    // One list per code, each record tagged with its code; a code stays one segment of the address.
    void fetchPrivateLists()
    {
        server->route("GET", "/static/ABC.xml",
                      FakeReply::text(list(R"(<modpack name="Priv1" version="1"/><modpack name="Priv2" version="2"/>)")));
        // Left unescaped, the "?" in this code would start a query and the path would end at "q".
        // The check of the queries at the end of the test covers the same point.
        server->route("GET", "/static/q?x=1.xml", FakeReply::text(list(R"(<modpack name="Odd" version="1"/>)")));
        server->route("GET", "/static/broken.xml", FakeReply::text("<x"));
        LegacyFTB::PackFetchTask fetcher(env->network());
        QSignalSpy found(&fetcher, &LegacyFTB::PackFetchTask::privateFileDownloadFinished);
        QSignalSpy failed(&fetcher, &LegacyFTB::PackFetchTask::privateFileDownloadFailed);
        fetcher.fetchPrivate({ "ABC", "missing", "q?x=1", "broken" });
        // ABC brings two packs and "q?x=1" one, which makes three. The code "missing" has no route
        // and gives the one failure. "broken" is requested as the fourth address but counts
        // towards neither signal.
        QTRY_VERIFY_WITH_TIMEOUT(found.size() == 3 && failed.size() == 1 && server->requests().size() == 4, 30000);
        QStringList seen;
        for (const auto &args : found) {
            const auto pack = args.at(0).value<Modpack>();
            QCOMPARE(pack.type, PackType::Private);
            seen << pack.name + "@" + pack.packCode;
        }
        // The downloads may end in any order, so the packs are sorted before they are compared.
        seen.sort();
        QCOMPARE(seen, QStringList({ "Odd@q?x=1", "Priv1@ABC", "Priv2@ABC" }));
        // The failure signal carries the reason first and the code second.
        QCOMPARE(failed.first().at(1).toString(), QString("missing"));
        QVERIFY(!failed.first().at(0).toString().isEmpty());
        for (const auto &request : server->requests())
            QVERIFY(request.query.isEmpty());
    }

    void privateCodesFile()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("private_packs.txt");
        QVERIFY(TestFiles::write(file, "one\n\ntwo\r\n"));
        {
            LegacyFTB::PrivatePackManager manager(file);
            manager.load();
            QStringList codes = manager.packCodes();
            codes.sort();
            // Lines are split at "\n" alone and the blank one is dropped. A carriage return stays
            // part of the code, so remove() below has to name "two\r".
            QCOMPARE(codes, QStringList({ "one", "two\r" }));
            // Unchanged: nothing is written, even on destruction.
            QVERIFY(TestFiles::write(file, "changed elsewhere"));
            // Different content is put in the file behind the manager's back, so a needless write
            // would show up as lost text.
            manager.save();
            QCOMPARE(TestFiles::read(file), QByteArray("changed elsewhere"));
            QVERIFY(TestFiles::write(file, "one\n\ntwo\r\n"));
            manager.load();
            manager.remove("two\r");
            manager.add("three");
        }
        // There was no save() after the last two changes; leaving the scope destroyed the manager,
        // and that wrote them. The codes are joined without a final line break, and either order
        // is accepted.
        const QByteArray written = TestFiles::read(file);
        QVERIFY2(written == "one\nthree" || written == "three\none", written.constData());

        LegacyFTB::PrivatePackManager missing(dir.filePath("none.txt"));
        LogCapture log;
        // A file that does not exist leaves the list empty and logs a message.
        missing.load();
        QCOMPARE(missing.packCodes(), QStringList());
        QVERIFY(log.contains("Failed to read third party FTB pack codes from"));
    }

    void unwritableCodesFileKeepsTheChange()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("no-such-folder/private_packs.txt");
        // A plain file stands where the parent folder should be, so the folder cannot be created
        // and the first save has to fail.
        QVERIFY(TestFiles::write(dir.filePath("no-such-folder"), "a file where the folder goes"));
        LegacyFTB::PrivatePackManager manager(file);
        manager.add("code");
        LogCapture log;
        manager.save();
        QVERIFY(log.contains("Failed to write third party FTB pack codes to"));
        QVERIFY(QFile::remove(dir.filePath("no-such-folder")));
        QVERIFY(QDir().mkpath(dir.filePath("no-such-folder")));
        // Nothing was added since the failed save, so this write happens only if the failure left
        // the change marked as unsaved.
        manager.save();
        QCOMPARE(TestFiles::read(file), QByteArray("code"));
    }
};

// The guiless main creates a QCoreApplication, which supplies the event loop the network needs
// without a display.
QTEST_GUILESS_MAIN(LegacyFTBPackListsTest)
#include "tst_LegacyFTBPackLists.moc"
