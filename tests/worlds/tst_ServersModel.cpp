/*
 * Checks the model behind the server list: loading and saving servers.dat, editing and moving
 * rows, following changes on disk and querying the status of servers. Each test works in its own
 * temporary folder and compares what the model shows with what a fresh read of the file returns.
 * Edits mark a save as pending and a timer writes it later; most tests call save_internal to write
 * at once. The status tests use fake servers on the local machine and wait in the event loop for
 * the results.
 */
#include "FakeStatusServer.h"
#include "LevelDatFixture.h"

#include "worlds/MinecraftServers.h"
#include "worlds/ServersModel.h"

#include <QBuffer>
#include <QIcon>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace nbt;
using namespace fixture;

namespace {

// Produces a real, tiny PNG, because the model has to decode the icon for its decoration role. The
// buffer must be open for writing before the image is saved into it.
QByteArray pngBytes()
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QString display(const ServersModel &model, int row, int column)
{
    return model.data(model.index(row, column)).toString();
}

// Reads the file again instead of asking the model, so the checks see what was really written.
std::unique_ptr<tag_compound> stored(const ServersModel &model)
{
    return MinecraftServers::read(model.filePath());
}

QByteArray onDisk(const QString &path)
{
    QFile file(path);
    // A file that can't be opened gives an empty array, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class ServersModelTest : public QObject {
    Q_OBJECT

private slots:
    void startsEmptyAndCreatesTheFile()
    {
        QTemporaryDir dir;
        // The folder game doesn't exist yet. A missing file counts as an empty list that is
        // loaded, and saving has to create what is missing.
        ServersModel model(dir.filePath("game"));
        QVERIFY(!model.isLoaded());
        model.startObserving();
        QVERIFY(model.isLoaded());
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.columnCount(), 3);
        QCOMPARE(model.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Online"));
        QVERIFY(!model.headerData(3, Qt::Horizontal, Qt::DisplayRole).isValid());

        // The result is the row where the new entry landed. -1 appends, 0 inserts at the front,
        // and 99 is past the end and so lands after the two existing rows, at 2.
        QCOMPARE(model.addEntry(-1), 0);
        QCOMPARE(model.addEntry(0), 0);  // before the current first row
        QCOMPARE(model.addEntry(99), 2);
        QCOMPARE(display(model, 0, 0), QString("Minecraft Server"));
        QCOMPARE(display(model, 0, 2), QString("..."));
        QVERIFY(model.isSavePending());
        // The spaces around the address must be gone when it is read back from the file below.
        model.setAddress(0, "  play.example.invalid:25566  ");
        model.save_internal();
        QVERIFY(!model.isSavePending());

        const auto root = stored(model);
        QVERIFY(root);
        const auto &servers = root->at("servers").get_as<tag_list>();
        QCOMPARE(servers.el_type(), tag_type::Compound);
        QCOMPARE(servers.size(), std::size_t(3));
        QCOMPARE(static_cast<const std::string &>(servers.at(0).at("ip")), std::string("play.example.invalid:25566"));
        // Settings at their default are left out of the file: a new entry asks about textures and
        // has no icon, so neither key is written.
        QVERIFY(!servers.at(0).get_as<tag_compound>().has_key("acceptTextures"));
        QVERIFY(!servers.at(0).get_as<tag_compound>().has_key("icon"));

        // Removes row 0 three times, since the rows below move up. The fourth try finds an empty
        // list and reports false.
        for (int i = 0; i < 3; ++i)
            QVERIFY(model.removeEntry(0));
        QVERIFY(!model.removeEntry(0));
        model.save_internal();
        // An emptied list is read back without an element type, not as a list of compounds.
        QCOMPARE(stored(model)->at("servers").get_as<tag_list>().el_type(), tag_type::Null);
    }

    void keepsWhatItDoesNotEdit()
    {
        QTemporaryDir dir;
        const QByteArray icon = pngBytes();
        // Covers the three ways to read acceptTextures: a nonzero byte (5) means Always, a zero
        // byte means Never, and the Int in the third entry has the wrong type and counts as Ask.
        // The keys hidden and gameOwnKey are unknown to the model and must survive a save.
        const tag_compound file{
            {"servers", tag_list{
                            tag_compound{{"name", "With icon"}, {"ip", "a.invalid"}, {"icon", icon.toBase64().toStdString()},
                                         {"acceptTextures", static_cast<signed char>(5)}, {"hidden", static_cast<signed char>(1)}},
                            tag_compound{{"name", "Never"}, {"ip", "b.invalid"}, {"acceptTextures", static_cast<signed char>(0)}},
                            tag_compound{{"name", "Broken icon"}, {"ip", "c.invalid"}, {"icon", "!!!!"}, {"acceptTextures", 1}},
                        }},
            {"gameOwnKey", 7},
        };
        QVERIFY(writeFile(dir.filePath("servers.dat"), nbtBytes(file)));

        ServersModel model(dir.path());
        model.load();
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.entry(0)->acceptTextures, ServerEntry::AcceptTextures::Always);
        QCOMPARE(model.entry(1)->acceptTextures, ServerEntry::AcceptTextures::Never);
        QCOMPARE(model.entry(2)->acceptTextures, ServerEntry::AcceptTextures::Ask);
        QCOMPARE(model.entry(0)->icon, icon);
        QVERIFY(!model.data(model.index(0, 0), Qt::DecorationRole).value<QIcon>().isNull());
        // The user role hands out a pointer to the model's own entry, not a copy. A row past the
        // end gives a null pointer.
        QVERIFY(model.data(model.index(0, 0), Qt::UserRole).value<void *>() == model.entry(0));
        QVERIFY(!model.entry(3));

        // The first entry gets a new texture setting and the second a new name, so the checks
        // below can tell edited keys from untouched ones within the same save.
        model.setName(1, "  Renamed  ");
        model.setAcceptTextures(0, int(ServerEntry::AcceptTextures::Ask));
        model.save_internal();

        const auto root = stored(model);
        QVERIFY(root);
        QCOMPARE(static_cast<int>(root->at("gameOwnKey")), 7);
        const auto &servers = root->at("servers").get_as<tag_list>();
        const auto &first = servers.at(0).get_as<tag_compound>();
        QCOMPARE(static_cast<signed char>(first.at("hidden")), static_cast<signed char>(1));
        // Ask is stored as the absence of the key, so choosing it has to remove the old 5 instead
        // of writing a new number.
        QVERIFY(!first.has_key("acceptTextures"));
        QCOMPARE(QByteArray::fromBase64(QByteArray::fromStdString(static_cast<const std::string &>(first.at("icon")))), icon);
        QCOMPARE(static_cast<const std::string &>(servers.at(1).at("name")), std::string("Renamed"));
        // Renaming the second server must not disturb its Never setting, which is stored as a zero
        // byte.
        QCOMPARE(static_cast<signed char>(servers.at(1).at("acceptTextures")), static_cast<signed char>(0));
    }

    void neverSavesOverAFileItCannotRead_data()
    {
        QTest::addColumn<QByteArray>("content");
        // An empty file is not the same as a missing one: a missing file loads as an empty list,
        // an empty one is unreadable and must not be overwritten.
        QTest::newRow("zero bytes") << QByteArray("");
        QTest::newRow("not NBT") << QByteArray("garbage");
        QTest::newRow("servers not a list") << nbtBytes(tag_compound{{"servers", 1}});
        // The last two rows are valid NBT with a list of compounds, so the model has to check the
        // fields of the entries as well.
        QTest::newRow("entry without ip") << nbtBytes(tag_compound{{"servers", tag_list{tag_compound{{"name", "x"}}}}});
        QTest::newRow("icon not a string") << nbtBytes(tag_compound{{"servers", tag_list{tag_compound{{"name", "x"}, {"ip", "y"}, {"icon", 1}}}}});
    }
    void neverSavesOverAFileItCannotRead()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = dir.filePath("servers.dat");
        QVERIFY(writeFile(path, content));
        ServersModel model(dir.path());
        model.startObserving();
        QVERIFY(!model.isLoaded());
        // The row is still added in memory, but without a successful load it must not schedule a
        // save. The explicit save below has to leave the file alone too, byte for byte.
        QCOMPARE(model.addEntry(0), 0);
        QVERIFY(!model.isSavePending());
        model.save_internal();
        QCOMPARE(onDisk(path), content);
    }

    void refusesSavingOverAFileThatBrokeMeanwhile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("servers.dat");
        QVERIFY(MinecraftServers::ensureListed(path, "A", "a.invalid"));
        ServersModel model(dir.path());
        model.load();
        model.setName(0, "B");
        // The file breaks after a good load, so being loaded isn't enough: saving has to look at
        // the file again. The edit stays pending and is not lost.
        QVERIFY(writeFile(path, "broken"));
        model.save_internal();
        QCOMPARE(onDisk(path), QByteArray("broken"));
        QVERIFY(model.isSavePending());
    }

    void editsAndMoves()
    {
        QTemporaryDir dir;
        ServersModel model(dir.path());
        model.load();
        model.addEntry(-1);
        model.addEntry(-1);
        model.setName(0, "first");
        model.setName(1, "second");
        model.save_internal();

        // Setting the same name again is no change and must not schedule a save. The same goes for
        // moving the first row up or the last one down.
        model.setName(0, "first");
        QVERIFY(!model.isSavePending());
        QVERIFY(!model.moveEntryUp(0));
        QVERIFY(!model.moveEntryDown(1));
        QVERIFY(!model.isSavePending());
        QVERIFY(model.moveEntryDown(0));
        QCOMPARE(display(model, 0, 0), QString("second"));
        QVERIFY(model.moveEntryUp(1));
        QCOMPARE(display(model, 0, 0), QString("first"));
        // Two moves that cancel each other out still count as edits, so a save is pending although
        // the order is the old one.
        QVERIFY(model.isSavePending());

        // The game starts: the pending edit is written at once, and editing stops.
        model.lock();
        QVERIFY(!model.isSavePending());
        QCOMPARE(MinecraftServers::read(model.filePath())->at("servers").get_as<tag_list>().size(), std::size_t(2));
        // While locked, adding returns -1, removing and moving return false, and setting a name
        // does nothing. After unlocking, edits work again.
        QCOMPARE(model.addEntry(0), -1);
        QVERIFY(!model.removeEntry(0));
        QVERIFY(!model.moveEntryDown(0));
        model.setName(0, "locked");
        QCOMPARE(display(model, 0, 0), QString("first"));
        model.unlock();
        model.setName(0, "unlocked");
        QCOMPARE(display(model, 0, 0), QString("unlocked"));
    }

    void savesAfterTheLastEdit()
    {
        QTemporaryDir dir;
        ServersModel model(dir.path());
        model.load();
        model.addEntry(-1);
        for (const QString &name : {"T", "To", "Tor"})
            model.setName(0, name);
        // Nothing may be on disk right after the edits, as the save is delayed. The wait below
        // then lets the timer fire, and the file must hold the last of the three names.
        QVERIFY(!QFileInfo::exists(model.filePath()));
        QTRY_VERIFY_WITH_TIMEOUT(!model.isSavePending(), 20000);
        QCOMPARE(static_cast<const std::string &>(stored(model)->at("servers").at(std::size_t(0)).at("name")), std::string("Tor"));
    }

    void followsTheFileWhileShown()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("servers.dat");
        QVERIFY(MinecraftServers::ensureListed(path, "A", "a.invalid"));
        ServersModel model(dir.path());
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        model.startObserving();
        // The first load resets the model once. The count is checked again at the end, which makes
        // any needless reload visible.
        QCOMPARE(resets.count(), 1);

        // Our own save is no change of the file.
        model.setName(0, "Mine");
        // Has to be written before the other server is added below: ensureListed works on the
        // file, and the reload then replaces the rows with what the file holds.
        model.save_internal();
        QVERIFY(writeFile(dir.filePath("options.txt"), "other file of the game folder"));
        // Someone else adds a server: the list follows.
        QVERIFY(MinecraftServers::ensureListed(path, "Torvella Varno", "play.example.invalid"));
        QTRY_COMPARE_WITH_TIMEOUT(model.rowCount(), 2, 20000);
        // Exactly one more reset: neither the model's own save nor the unrelated options.txt in
        // the same folder may cause a reload.
        QCOMPARE(resets.count(), 2);
        QCOMPARE(display(model, 0, 0), QString("Mine"));
        QCOMPARE(display(model, 1, 0), QString("Torvella Varno"));
        model.stopObserving();
    }

    void queriesStatus()
    {
        FakeStatusServer five;
        five.replyPieces = {reply(R"({"players":{"online":5}})")};
        FakeStatusServer seven;
        seven.replyPieces = {reply(R"({"players":{"online":7}})")};
        quint16 closedPort;
        {
            // The server goes away at the end of this block, so its port is known but refuses
            // connections later.
            FakeStatusServer closed;
            closedPort = closed.port();
        }

        QTemporaryDir dir;
        ServersModel model(dir.path());
        model.load();
        for (int i = 0; i < 3; ++i)
            model.addEntry(-1);
        model.setAddress(0, QString("127.0.0.1:%1").arg(five.port()));
        model.setAddress(1, QString("127.0.0.1:%1").arg(seven.port()));
        model.setAddress(2, QString("127.0.0.1:%1").arg(closedPort));
        model.setName(0, "five");
        model.setName(1, "seven");
        // Three servers but two pings at a time, so one has to wait for its turn and must still
        // get its result.
        model.setConcurrentPings(2);
        model.setPingTimeout(15000);

        model.queryStatus();
        // Results come in through the event loop, which hasn't run yet, so the row still shows the
        // placeholder.
        QCOMPARE(display(model, 0, 2), QString("..."));
        // Rows move before any result arrives; each result still finds its own server.
        QVERIFY(model.moveEntryDown(0));
        QCOMPARE(display(model, 1, 0), QString("five"));
        QTRY_VERIFY_WITH_TIMEOUT(model.entry(0)->statusKnown && model.entry(1)->statusKnown && model.entry(2)->statusKnown, 20000);
        // After the move seven is in row 0 and five in row 1. Results matched by row number
        // instead of by server would show up swapped here.
        QCOMPARE(model.data(model.index(0, 2)).toInt(), 7);
        QCOMPARE(model.data(model.index(1, 2)).toInt(), 5);
        // A refused connection is also a known status: the count stays -1 and the text changes
        // from the dots to No answer.
        QCOMPARE(model.entry(2)->onlinePlayers, -1);
        QCOMPARE(display(model, 2, 2), QString("No answer"));
    }

    void pingsStopWithTheModel()
    {
        // Has no reply pieces, so the ping stays open until the model is deleted.
        FakeStatusServer silent;
        QTemporaryDir dir;
        auto *model = new ServersModel(dir.path());
        model->load();
        model->addEntry(-1);
        model->setAddress(0, QString("127.0.0.1:%1").arg(silent.port()));
        model->setConcurrentPings(1);
        model->queryStatus();
        // Deleting the model earlier could miss the case: the request must have arrived first, so
        // that a connection is really open.
        QTRY_VERIFY_WITH_TIMEOUT(!silent.received.isEmpty(), 20000);
        delete model;
        // The ping and its connection go with the model; nothing may touch it afterwards.
        // Let the queued calls run once; nothing is waited for.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// Unlike the other tests, this one needs a GUI application, because the model creates icons.
QTEST_MAIN(ServersModelTest)
#include "tst_ServersModel.moc"
