/*
 * Qt Test suite that drives a servers page with mouse and key events and compares what it shows
 * with the servers.dat underneath. A typical test writes a file, opens the page in a host window,
 * acts through the toolbar and editors, closes the page and reads the file back. The helpers share
 * one page pointer, so they work only between openPage() and closePage(). Environment, join
 * recorder and instance are built anew around each test function and data row, so no list carries
 * over from one to the next.
 */
#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include "JoinRecorder.h"
#include "PageHost.h"
#include "core/INISettingsObject.h"
#include "game/GameTestSupport.h"
#include "game/InstanceTestSupport.h"
#include "instances/MinecraftTarget.h"
#include "support/ZipFixture.h"
#include "support/ui/BuiltInIconTheme.h"
#include "support/ui/ModalAnswerer.h"
#include "support/ui/UiShots.h"
#include "ui/pages/instance/ServersPage.h"
#include "ui/widgets/WideBar.h"
#include "worlds/FakeStatusServer.h"
#include "worlds/LevelDatFixture.h"
#include "worlds/MinecraftServers.h"

using namespace nbt;

// The servers page over a real servers.dat built in the test, with the status of its servers
// asked of local game servers (every address is on 127.0.0.1, since each opening pings them
// all); driven with clicks and keys.
namespace {

const QString shotsArea = QStringLiteral("instance-window");

// The name of each server in the file, in order; empty when the file cannot be read.
QStringList namesOnDisk(const QString &path)
{
    QStringList names;
    const auto root = MinecraftServers::read(path);
    // A readable file without a "servers" key gives the same empty list as an unreadable one, so
    // an empty result alone does not tell the two apart.
    if (!root || !root->has_key("servers"))
        return names;
    for (const auto &server : root->at("servers").get_as<tag_list>())
        names << QString::fromStdString(static_cast<const std::string &>(server.at("name")));
    return names;
}

}  // namespace

// Qt Test runs the private slots as tests, with init() and cleanup() around each one, and feeds a
// slot the rows of the slot named like it plus "_data". The helpers stay in the plain private
// section so that they are not run as tests.
class ServersPageTest : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object, unlike the members below, which init() and openPage()
    // rebuild.
    BuiltInIconTheme m_icons;
    std::unique_ptr<GameTestEnvironment> m_env;
    std::unique_ptr<JoinRecorder> m_launches;
    std::unique_ptr<MinecraftInstance> m_instance;
    // Not owned: the page goes together with m_host. It is null while no page is open, and the
    // finders below dereference it unchecked.
    ServersPage *m_page = nullptr;
    std::unique_ptr<PageHost> m_host;

    QString serversFile() const { return m_instance->gameRoot() + "/servers.dat"; }
    void writeServers(const tag_list &servers)
    {
        // The list is copied into a root compound under "servers", the same key namesOnDisk()
        // looks up, so the caller's list stays usable.
        QVERIFY(MinecraftServers::write(serversFile(), tag_compound{{"servers", tag_list(servers)}}));
    }
    void openPage()
    {
        m_page = new ServersPage(m_instance.get());
        m_host = std::make_unique<PageHost>(m_page);
        m_host->container.show();
        m_host->container.activateWindow();
        // Keyboard focus exists only in an active window, and the tests that type or check
        // hasFocus() depend on it.
        QVERIFY(QTest::qWaitForWindowActive(&m_host->container));
    }
    // The window closes: the page goes, writing what was edited.
    void closePage()
    {
        // Resetting an empty pointer does nothing, so a test may close the page itself and
        // cleanup() can still call this again.
        m_host.reset();
        m_page = nullptr;
    }
    QTreeView *view() const { return m_page->findChild<QTreeView *>("serversView"); }
    QLineEdit *line(const char *name) const { return m_page->findChild<QLineEdit *>(QString::fromLatin1(name)); }
    QComboBox *resources() const { return m_page->findChild<QComboBox *>("resourceComboBox"); }
    QAction *action(const char *name) const { return m_page->findChild<QAction *>(QString::fromLatin1(name)); }
    // Finds the toolbar button by the text of its action, because the tests click real buttons
    // rather than trigger actions. Hidden buttons are skipped, and the result is null when no
    // visible one bears the text.
    QToolButton *button(const char *name) const
    {
        for (auto *each : m_page->findChild<WideBar *>("toolBar")->findChildren<QToolButton *>()) {
            if (each->isVisible() && each->text() == action(name)->text())
                return each;
        }
        return nullptr;
    }
    void press(const char *name)
    {
        // The check returns from the helper before the click, so a missing or disabled button is
        // reported under its action name instead of being dereferenced. Calling press() therefore
        // also asserts that the action is enabled.
        QVERIFY2(button(name) && button(name)->isEnabled(), name);
        QTest::mouseClick(button(name), Qt::LeftButton);
    }
    QString shown(int row, int column) const { return view()->model()->index(row, column).data().toString(); }
    void clickRow(int row)
    {
        const QModelIndex index = view()->model()->index(row, 0);
        // visualRect() is in viewport coordinates, so the click goes to the viewport and not to
        // the view, whose header would shift the position.
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, view()->visualRect(index).center());
        QCOMPARE(view()->currentIndex().row(), row);
    }

private slots:
    void init()
    {
        m_env = std::make_unique<GameTestEnvironment>();
        // The settings are registered before the instance is built on them.
        GameInstanceTests::registerGameSettings(*m_env->settings());
        m_launches = std::make_unique<JoinRecorder>(m_env.get());
        const QString root = m_env->path("instances/inst");
        QDir().mkpath(root + "/minecraft");
        m_instance = std::make_unique<MinecraftInstance>(m_env->settings(), std::make_unique<INISettingsObject>(root + "/instance.cfg"), root);
    }
    void cleanup()
    {
        // Tears down in the reverse order of init(): the page holds a raw pointer to the instance,
        // and the instance and the recorder were both made from the environment.
        closePage();
        m_instance.reset();
        m_launches.reset();
        m_env.reset();
    }

    // The file's servers with their icons and resource choices; the online column shows "..."
    // until each ping ends, then the count, or "No answer" for a server that cannot be reached.
    void showsTheFileAndTheStatus()
    {
        FakeStatusServer busy;
        busy.replyPieces = {reply(R"({"players":{"online":12}})")};
        quint16 closedPort;
        {
            // The server lives only inside this block. Its port was valid a moment ago and has no
            // listener afterwards, which makes a local address that cannot be reached.
            FakeStatusServer closed;
            closedPort = closed.port();
        }
        // The three entries cover the three states of "acceptTextures": 5 stands for any non-zero
        // value, 0 is an explicit no, and the last entry has no key at all.
        writeServers(tag_list{
            tag_compound{{"name", "Torvella Varno"}, {"ip", QStringLiteral("127.0.0.1:%1").arg(busy.port()).toStdString()},
                         {"icon", ZipFixture::png(64, 64, Qt::darkGreen).toBase64().toStdString()}, {"acceptTextures", static_cast<signed char>(5)}},
            tag_compound{{"name", "Gone"}, {"ip", QStringLiteral("127.0.0.1:%1").arg(closedPort).toStdString()},
                         {"acceptTextures", static_cast<signed char>(0)}},
            tag_compound{{"name", "Plain"}, {"ip", "127.0.0.1:1"}},
        });
        openPage();
        // Rechecks the model's consistency whenever it signals a change, so the ping results
        // arriving below are covered too. Violations are reported as test failures.
        QAbstractItemModelTester tester(view()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(view()->model()->rowCount(), 3);
        QCOMPARE(shown(0, 0), QStringLiteral("Torvella Varno"));
        QCOMPARE(view()->model()->headerData(2, Qt::Horizontal).toString(), QCoreApplication::translate("ServersModel", "Online"));
        // Pings finish on their own time, so the cell is polled while events are processed, for up
        // to 20 seconds. Column 2 is the one whose header was just compared.
        QTRY_COMPARE_WITH_TIMEOUT(shown(0, 2), QStringLiteral("12"), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(shown(1, 2), QCoreApplication::translate("ServersModel", "No answer"), 20000);
        // The icon went into the file as base64 PNG text. Comparing one pixel from the middle of
        // the 64 by 64 image shows that it was decoded and not replaced by a default icon.
        QCOMPARE(view()->model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>().pixmap(64).toImage().pixelColor(32, 32),
                 QColor(Qt::darkGreen));

        // Nothing is current: the editors and the row actions wait for a server.
        for (QWidget *editor : {static_cast<QWidget *>(line("nameLine")), static_cast<QWidget *>(line("addressLine")),
                                static_cast<QWidget *>(resources())})
            QVERIFY(!editor->isEnabled());
        for (const char *name : {"actionRemove", "actionMove_Up", "actionMove_Down", "actionJoin"})
            QVERIFY2(!action(name)->isEnabled(), name);
        QVERIFY(action("actionAdd")->isEnabled());

        // Ordered by the rows of the file, not by the entries of the box: 5 reads as always, 0 as
        // never and a missing key as ask. In the box itself, ask is index 0, always 1 and never 2.
        const QStringList choices{ServersPage::tr("Always download"), ServersPage::tr("Never download"), ServersPage::tr("Ask to download")};
        for (int row = 0; row < 3; ++row) {
            clickRow(row);
            QCOMPARE(resources()->currentText(), choices.at(row));
        }
        // The loop ended on row 2, so this click also shows that the line editors follow the
        // current row back.
        clickRow(0);
        QCOMPARE(line("nameLine")->text(), QStringLiteral("Torvella Varno"));
        QCOMPARE(line("addressLine")->text(), QStringLiteral("127.0.0.1:%1").arg(busy.port()));
        QVERIFY(UiShots::save(&m_host->container, shotsArea, "servers"));
    }

    void addPlacesTheNewServer_data()
    {
        QTest::addColumn<int>("servers");
        QTest::addColumn<int>("selected");  // -1: none
        // In each data row this equals selected + 1: with -1 the new server lands at 0, and with
        // row 1 of two selected it lands at 2, the end.
        QTest::addColumn<int>("newRow");
        QTest::newRow("empty list") << 0 << -1 << 0;
        QTest::newRow("nothing selected: at the top") << 2 << -1 << 0;
        QTest::newRow("after the selected one") << 3 << 0 << 1;
        QTest::newRow("last selected: appended") << 2 << 1 << 2;
    }
    void addPlacesTheNewServer()
    {
        QFETCH(int, servers);
        QFETCH(int, selected);
        QFETCH(int, newRow);
        tag_list list;
        for (int i = 0; i < servers; ++i)
            list.push_back(tag_compound{{"name", QStringLiteral("s%1").arg(i).toStdString()}, {"ip", "127.0.0.1:1"}});
        // With no servers no file is written, so the "empty list" row also covers a servers.dat
        // that does not exist yet.
        if (servers)
            writeServers(list);
        openPage();
        if (selected >= 0)
            clickRow(selected);
        press("actionAdd");
        QCOMPARE(view()->model()->rowCount(), servers + 1);
        QCOMPARE(shown(newRow, 0), QObject::tr("Minecraft Server"));
        QCOMPARE(view()->currentIndex().row(), newRow);
        QCOMPARE(line("nameLine")->text(), QObject::tr("Minecraft Server"));
        QVERIFY(line("nameLine")->isEnabled());
        closePage();
        // value() gives an empty string when the index is out of range, so a server that was not
        // written fails the comparison instead of stopping the run.
        QCOMPARE(namesOnDisk(serversFile()).value(newRow), QObject::tr("Minecraft Server"));
    }

    // Typing writes nothing at once; the window's close writes the edits, each choice of the
    // resources box as the game reads it.
    void editsAreWrittenOnClose_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<int>("stored");  // -1: no "acceptTextures" key
        QTest::newRow("ask") << 0 << -1;
        QTest::newRow("always") << 1 << 1;
        QTest::newRow("never") << 2 << 0;
    }
    void editsAreWrittenOnClose()
    {
        QFETCH(int, choice);
        QFETCH(int, stored);
        // The starting value differs from the expected one in each data row. Ask starts from 1, so
        // the key has to be removed; always starts from 5, which already shows as always but has
        // to be stored as 1; never goes from 5 to 0.
        writeServers(tag_list{tag_compound{{"name", "Old"}, {"ip", "127.0.0.1"}, {"acceptTextures", static_cast<signed char>(choice == 0 ? 1 : 5)}}});
        openPage();
        clickRow(0);
        QTest::mouseClick(line("nameLine"), Qt::LeftButton);
        // Selects the old name so that the typed text replaces it.
        QTest::keyClick(line("nameLine"), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(line("nameLine"), "  New name ");
        QTest::keyClick(line("nameLine"), Qt::Key_Tab);
        QVERIFY(line("addressLine")->hasFocus());
        QTest::keyClick(line("addressLine"), Qt::Key_End);
        QTest::keyClicks(line("addressLine"), ":25566");
        resources()->setFocus();
        // Home goes to index 0 whatever was shown before, so pressing Down as many times as choice
        // says lands on exactly that index.
        QTest::keyClick(resources(), Qt::Key_Home);
        for (int i = 0; i < choice; ++i)
            QTest::keyClick(resources(), Qt::Key_Down);
        QCOMPARE(resources()->currentIndex(), choice);
        // The list shows the name with its spaces as typed; they are trimmed only in what is
        // written, as the check for "New name" after closing shows.
        QCOMPARE(shown(0, 0), QStringLiteral("  New name "));
        QCOMPARE(namesOnDisk(serversFile()), QStringList{"Old"});
        closePage();

        const auto root = MinecraftServers::read(serversFile());
        QVERIFY(root);
        const auto &server = root->at("servers").get_as<tag_list>().at(0).get_as<tag_compound>();
        QCOMPARE(static_cast<const std::string &>(server.at("name")), std::string("New name"));
        QCOMPARE(static_cast<const std::string &>(server.at("ip")), std::string("127.0.0.1:25566"));
        if (stored < 0)
            QVERIFY(!server.has_key("acceptTextures"));
        else
            QCOMPARE(int(static_cast<signed char>(server.at("acceptTextures"))), stored);
    }

    void removeAsksFirst()
    {
        writeServers(tag_list{tag_compound{{"name", "Keep"}, {"ip", "127.0.0.1:1"}}, tag_compound{{"name", "Drop"}, {"ip", "127.0.0.1:1"}}});
        openPage();
        clickRow(1);
        {
            // The answerer has to exist before the click, because the question comes up and is
            // answered while press() is still running. The block ends its life before the next
            // one, with the other answer, is made.
            ModalAnswerer answerer({QMessageBox::No});
            press("actionRemove");
            QCOMPARE(answerer.titles, QStringList{ServersPage::tr("Confirm Removal")});
            QCOMPARE(answerer.texts.value(0), ServersPage::tr("You are about to remove \"%1\".\n"
                                                              "This is permanent and the server will be gone from your list forever (A LONG TIME).\n\n"
                                                              "Are you sure?")
                                                  .arg(QStringLiteral("Drop")));
        }
        QCOMPARE(view()->model()->rowCount(), 2);
        {
            ModalAnswerer answerer({QMessageBox::Yes});
            press("actionRemove");
        }
        QCOMPARE(view()->model()->rowCount(), 1);
        closePage();
        QCOMPARE(namesOnDisk(serversFile()), QStringList{"Keep"});
    }

    // The selection follows a moved server; the ends do not move and write nothing.
    void moveUpAndDown()
    {
        writeServers(tag_list{tag_compound{{"name", "A"}, {"ip", "127.0.0.1:1"}}, tag_compound{{"name", "B"}, {"ip", "127.0.0.1:1"}},
                              tag_compound{{"name", "C"}, {"ip", "127.0.0.1:1"}}});
        // The bytes are read before the page opens, and the file is closed again when the lambda
        // returns.
        const QByteArray original = [this] {
            QFile file(serversFile());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        openPage();
        clickRow(0);
        // The move actions stay enabled at the ends, since press() insists on it, so the move
        // itself has to do nothing there.
        press("actionMove_Up");
        QCOMPARE(view()->currentIndex().row(), 0);
        clickRow(2);
        press("actionMove_Down");
        QCOMPARE(shown(2, 0), QStringLiteral("C"));
        closePage();
        QFile file(serversFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Compares whole bytes rather than names, so a rewrite that kept the order but changed the
        // encoding would show as well.
        QCOMPARE(file.readAll(), original);

        openPage();
        clickRow(0);
        press("actionMove_Down");
        QCOMPARE(view()->currentIndex().row(), 1);
        QCOMPARE(line("nameLine")->text(), QStringLiteral("A"));
        // Starting from B, A, C, moving down gives B, C, A and moving up gives B, A, C again. A
        // stays current throughout, or the second press would move another server.
        press("actionMove_Down");
        press("actionMove_Up");
        QCOMPARE(line("nameLine")->text(), QStringLiteral("A"));
        QCOMPARE(view()->currentIndex().row(), 1);
        closePage();
        QCOMPARE(namesOnDisk(serversFile()), (QStringList{"B", "A", "C"}));
    }

    // While the game runs nothing is edited and the game's own changes show; an edit made just
    // before the start is written at once.
    void runningGameLocksTheList()
    {
        writeServers(tag_list{tag_compound{{"name", "A"}, {"ip", "127.0.0.1:1"}}});
        openPage();
        clickRow(0);
        line("nameLine")->selectAll();
        QTest::keyClicks(line("nameLine"), "Before start");
        m_instance->setRunning(true);
        // Compared without waiting: the pending edit has to be in the file by the time
        // setRunning() returns.
        QCOMPARE(namesOnDisk(serversFile()), QStringList{"Before start"});
        for (QWidget *editor : {static_cast<QWidget *>(line("nameLine")), static_cast<QWidget *>(line("addressLine")),
                                static_cast<QWidget *>(resources())})
            QVERIFY(!editor->isEnabled());
        for (const char *name : {"actionAdd", "actionRemove", "actionMove_Up", "actionMove_Down", "actionJoin"})
            QVERIFY2(!action(name)->isEnabled(), name);
        // Refresh changes nothing in the list, so it stays available while the editing actions are
        // locked.
        QVERIFY(action("actionRefresh")->isEnabled());
        QVERIFY(UiShots::save(&m_host->container, shotsArea, "servers-running"));

        // The game rewrites the file; the open page follows.
        writeServers(tag_list{tag_compound{{"name", "Before start"}, {"ip", "127.0.0.1:1"}}, tag_compound{{"name", "Added in game"}, {"ip", "127.0.0.1:1"}}});
        // The page notices the changed file some time later, so the row count is polled for up to
        // 10 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(view()->model()->rowCount(), 2, 10000);
        QCOMPARE(shown(1, 0), QStringLiteral("Added in game"));

        m_instance->setRunning(false);
        QVERIFY(action("actionAdd")->isEnabled());
        // Unlocking keeps the rows that came from the game, rather than going back to the single
        // server the page opened with.
        QCOMPARE(view()->model()->rowCount(), 2);
    }

    void joinLaunchesOntoTheServer_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::newRow("no port") << "127.0.0.1" << "127.0.0.1" << 25565;
        QTest::newRow("own port") << "127.0.0.1:25566" << "127.0.0.1" << 25566;
    }
    void joinLaunchesOntoTheServer()
    {
        QFETCH(QString, address);
        QFETCH(QString, host);
        QFETCH(int, port);
        writeServers(tag_list{tag_compound{{"name", "S"}, {"ip", address.toStdString()}}});
        openPage();
        clickRow(0);
        press("actionJoin");
        // Exactly one launch is expected from one click. The recorder keeps the instance and the
        // target of each, so both can be compared here.
        QCOMPARE(m_launches->joined.size(), 1);
        QCOMPARE(m_launches->joined.first().first, m_instance.get());
        QCOMPARE(m_launches->joined.first().second.address, host);
        QCOMPARE(int(m_launches->joined.first().second.port), port);
        // The target can also name a world; it has to be empty when joining a server.
        QVERIFY(m_launches->joined.first().second.world.isEmpty());
    }

    // A file the reader rejects is never replaced by the page's edits.
    void unreadableFileIsKept()
    {
        // The length is passed explicitly because the data contains zero bytes, at the first of
        // which a plain C string would end.
        const QByteArray garbage("\x0a\x00\x00\x09\x00\x07servers\x0a\x7f\xff\xff\xff", 17);
        QVERIFY(fixture::writeFile(serversFile(), garbage));
        openPage();
        QCOMPARE(view()->model()->rowCount(), 0);
        // Adding still works on the empty list, so the page has an unsaved edit when it closes.
        // The byte comparison below shows that the edit did not reach the file.
        press("actionAdd");
        closePage();
        QFile file(serversFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), garbage);
    }
};

// Supplies main() with an application object and runs the class. The moc include after it is
// needed because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(ServersPageTest)
#include "tst_ServersPage.moc"
