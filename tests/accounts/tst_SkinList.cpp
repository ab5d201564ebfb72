/*
 * Tests SkinList, the model over a folder of skin images and its index.json, on a real temporary
 * folder. The images decide which skins exist, and the index adds what an image cannot hold: cape,
 * address and arm model. Tests put files in place, construct the list, which reads the folder at
 * once, and then compare the rows, the index on disk and the files. Changes made in the folder
 * afterwards reach the model through a watcher, so they are waited for with the event loop
 * running, while changes made through the list's own methods are mostly checked at once.
 */
#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QSaveFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "accounts/SkinFixtures.h"
#include "accounts/skins/SkinList.h"
#include "support/TestFiles.h"
#include "support/TrashInTempDir.h"

using namespace SkinFixtures;

namespace {

// Rows are ordered as the player's language orders them; the tests use one that puts a before B.
void useEnglishCollation()
{
    qputenv("LC_ALL", "en_US.UTF-8");
}
// Runs during static initialisation, before main, so the variable is in place before Qt first asks
// for the locale.
Q_CONSTRUCTOR_FUNCTION(useEnglishCollation)

QStringList names(const SkinList &list)
{
    // The names in row order, so a comparison checks the sorting as well as the content.
    QStringList out;
    for (int row = 0; row < list.rowCount(); ++row)
        out << list.index(row).data(Qt::UserRole).toString();
    return out;
}

// A missing or unreadable index gives an empty array, because each step of the chain falls back to
// an empty value instead of failing.
QJsonArray indexEntries(const QString &folder)
{
    return QJsonDocument::fromJson(TestFiles::read(QDir(folder).filePath("index.json"))).object().value("skins").toArray();
}

QStringList indexNames(const QString &folder)
{
    QStringList out;
    for (const QJsonValue &entry : indexEntries(folder))
        out << entry.toObject().value("name").toString();
    return out;
}

// Makes an account that is not signed in but has a profile with a skin. A cape that is given is
// both worn and listed among the profile's capes; without one the profile has neither.
MinecraftAccount::Ptr accountWithSkin(const QString &name, const QString &url, const QByteArray &data,
                                      const QString &variant = "CLASSIC", const QString &cape = QString())
{
    auto account = MinecraftAccount::createBlankMSA();
    MinecraftProfile &profile = account->accountDataForSignIn()->profile;
    profile.id = "0123456789abcdef0123456789abcdef";
    profile.name = name;
    profile.skin.url = url;
    profile.skin.data = data;
    profile.skin.variant = variant;
    profile.cape = cape;
    if (!cape.isEmpty())
        profile.capes.insert(cape, ProfileCape{cape, "https://skins.example.invalid/cape", "Cape", {}});
    return account;
}

}  // namespace

class SkinListTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Set by init but not created there, so a list made in a test without files starts with no
    // folder.
    QString m_folder;

    QString file(const QString &name) const { return QDir(m_folder).filePath(name); }
    // The colour lets a test recognise later whether a file is still the one it wrote.
    bool addSkin(const QString &name, QRgb colour = 0xff336699) const { return save(blank(64, 64, colour), file(name)); }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_folder = m_dir->filePath("skins");
    }
    void cleanup() { m_dir.reset(); }

    void readsFolderAndWritesIndex()
    {
        QVERIFY(addSkin("B.png"));
        QVERIFY(addSkin("a.png"));
        QVERIFY(addSkin("c.PNG"));
        QVERIFY(save(blank(128, 128, 0xff000000), file("big.png")));
        QVERIFY(TestFiles::write(file("notes.txt")));
        SkinList list(nullptr, m_folder, MinecraftAccount::createBlankMSA());
        // The tester follows the model's signals and reports any breach of the item model rules as
        // a test failure.
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Locale-aware order: a before B. Capital suffixes and unusable images are not skins.
        QCOMPARE(names(list), (QStringList{"a", "B"}));
        QCOMPARE(indexNames(m_folder), (QStringList{"a", "B"}));
        const QJsonObject first = indexEntries(m_folder).at(0).toObject();
        // The whole object is compared, so a missing field or an extra one would show as well. A
        // loose file starts without cape and address and with the classic model.
        QCOMPARE(first, (QJsonObject{{"name", "a"}, {"capeId", ""}, {"url", ""}, {"model", "CLASSIC"}}));
        QCOMPARE(list.index(0).data(Qt::DisplayRole).toString(), QString("a"));
        QCOMPARE(list.index(0).data(Qt::EditRole).toString(), QString("a"));
        QCOMPARE(list.index(0).data(Qt::DecorationRole).value<QImage>().size(), QSize(36, 36));
        QVERIFY(!list.index(0).data(Qt::ToolTipRole).isValid());
    }

    void missingFolderIsMade()
    {
        // Two levels are missing here, so the parent folders have to be made too.
        SkinList list(nullptr, file("deeper/still"), MinecraftAccount::createBlankMSA());
        QVERIFY(QFileInfo(file("deeper/still")).isDir());
        QCOMPARE(list.rowCount(), 0);
    }

    void indexKeepsWhatTheImageCannot()
    {
        QVERIFY(addSkin("one.png"));
        QVERIFY(addSkin("two.png"));
        // Only the first entry has an image of its own name. "gone" has no file, "../one" is a
        // path and not a name, and the last is no object; these three must be dropped without
        // spoiling the good one.
        QJsonArray entries{QJsonObject{{"name", "two"}, {"capeId", "c2"}, {"url", "https://skins.example.invalid/2"}, {"model", "SLIM"}},
                           QJsonObject{{"name", "gone"}, {"capeId", "c3"}},
                           QJsonObject{{"name", "../one"}},
                           "not an object"};
        QVERIFY(TestFiles::write(file("index.json"), QJsonDocument(QJsonObject{{"skins", entries}}).toJson()));
        SkinList list(nullptr, m_folder, MinecraftAccount::createBlankMSA());
        QCOMPARE(names(list), (QStringList{"one", "two"}));
        const SkinModel *two = list.skin("two");
        QVERIFY(two);
        QCOMPARE(two->getModel(), SkinModel::SLIM);
        QCOMPARE(two->getCapeId(), QString("c2"));
        QCOMPARE(two->getURL(), QString("https://skins.example.invalid/2"));
        // "one" came in as a loose file, so the index was written again without the dropped entries.
        QCOMPARE(indexNames(m_folder), (QStringList{"one", "two"}));
        // Row 1 is "two": what was read from the old index has to survive the rewriting.
        QCOMPARE(indexEntries(m_folder).at(1).toObject().value("model").toString(), QString("SLIM"));
    }

    void brokenIndexIsRebuilt_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not JSON") << QByteArray("{ broken");
        // The length is given because the text contains zero bytes; without it the array would end
        // at the first of them.
        QTest::newRow("binary JSON") << QByteArray("qbjs\x01\x00\x00\x00", 8);
    }
    void brokenIndexIsRebuilt()
    {
        QFETCH(QByteArray, content);
        QVERIFY(addSkin("one.png"));
        QVERIFY(TestFiles::write(file("index.json"), content));
        // Has to be announced before the list is made, as the index is read in the constructor.
        // The test fails if the message does not come.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Couldn't load skins json:"));
        SkinList list(nullptr, m_folder, MinecraftAccount::createBlankMSA());
        QCOMPARE(names(list), QStringList{"one"});
        QCOMPARE(indexNames(m_folder), QStringList{"one"});
    }

    // The list writes its own index into the folder it watches; the re-read that causes must
    // find nothing new and write nothing, or the writes would feed themselves.
    void ownIndexWriteWritesNothing()
    {
        QVERIFY(addSkin("one.png"));
        SkinList list(nullptr, m_folder, MinecraftAccount::createBlankMSA());
        // The marker is a key the list itself does not write. If the list wrote the index again,
        // the marker would be lost, so finding it at the end proves that no write took place.
        QJsonObject root{{"skins", indexEntries(m_folder)}, {"marker", true}};
        // Written as the list writes it, through a file renamed into place.
        QSaveFile index(file("index.json"));
        QVERIFY(index.open(QIODevice::WriteOnly));
        index.write(QJsonDocument(root).toJson());
        QVERIFY(index.commit());
        // The event loop does not run between the commit and the wait below, so a spy made only
        // now still sees the reset that the watcher sets off.
        QSignalSpy reset(&list, &QAbstractItemModel::modelReset);
        QVERIFY(reset.wait(10000));
        QCOMPARE(names(list), QStringList{"one"});
        // A second reading, asked for directly, must leave the file alone too.
        QVERIFY(list.update());
        QVERIFY(QJsonDocument::fromJson(TestFiles::read(file("index.json"))).object().contains("marker"));
    }

    void outsideChangesShow()
    {
        QVERIFY(addSkin("one.png"));
        SkinList list(nullptr, m_folder, MinecraftAccount::createBlankMSA());
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);

        // The list finds out through its watcher, so the comparison is repeated for up to ten
        // seconds while events are handled.
        QVERIFY(addSkin("two.png"));
        QTRY_COMPARE_WITH_TIMEOUT(names(list), (QStringList{"one", "two"}), 10000);

        // A rename from outside loses what the index knew of the skin.
        list.skin("two")->setCapeId("c");
        list.save();
        // To the list this is one file gone and another one new, with nothing to connect the two.
        QVERIFY(QFile::rename(file("two.png"), file("three.png")));
        QTRY_COMPARE_WITH_TIMEOUT(names(list), (QStringList{"one", "three"}), 10000);
        QCOMPARE(list.skin("three")->getCapeId(), QString());
        // Waited for separately, since the rows may be right before the index on disk is.
        QTRY_COMPARE_WITH_TIMEOUT(indexNames(m_folder), (QStringList{"one", "three"}), 10000);

        QVERIFY(QFile::remove(file("one.png")));
        QTRY_COMPARE_WITH_TIMEOUT(names(list), QStringList{"three"}, 10000);
    }

    void installChecks_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty path") << "" << "Path is empty.";
        QTest::newRow("missing") << "in/missing.png" << "File doesn't exist.";
        // A folder whose name ends in .png, so the suffix alone cannot be what refuses it.
        QTest::newRow("folder") << "in/folder.png" << "Not a file.";
        QTest::newRow("too big") << "in/big.png" << "Skin images must be 64x64 or 64x32 pixel PNG files.";
        // The file holds a proper PNG of a usable skin, written under a .jpg name; the suffix
        // alone is wrong. The capital suffix below is refused in the same way.
        QTest::newRow("jpg suffix") << "in/skin.jpg" << "Skin images must be 64x64 or 64x32 pixel PNG files.";
        QTest::newRow("capital suffix") << "in/skin.PNG" << "Skin images must be 64x64 or 64x32 pixel PNG files.";
        QTest::newRow("good") << "in/good.png" << "";
    }
    void installChecks()
    {
        QFETCH(QString, source);
        QFETCH(QString, error);
        // Makes the folder "in" on the way, into which the images below are saved.
        QDir(m_dir->path()).mkpath("in/folder.png");
        QVERIFY(save(blank(128, 128, 0xff000000), m_dir->filePath("in/big.png")));
        QVERIFY(save(regionSkin(), m_dir->filePath("in/skin.jpg"), "PNG"));
        QVERIFY(save(regionSkin(), m_dir->filePath("in/skin.PNG")));
        QVERIFY(save(regionSkin(), m_dir->filePath("in/good.png")));
        SkinList list(nullptr, m_folder, MinecraftAccount::createBlankMSA());
        // An empty source has to stay empty; joined with the directory it would become the path of
        // the directory itself.
        const QString path = source.isEmpty() ? QString() : m_dir->filePath(source);
        QCOMPARE(list.installSkin(path), error);
        // The copy must exist when there was no error and must not exist in any other row.
        QCOMPARE(QFile::exists(file("good.png")), error.isEmpty());
        if (error.isEmpty())
            QTRY_COMPARE_WITH_TIMEOUT(names(list), QStringList{"good"}, 10000);
    }

    void installFindsFreeName()
    {
        QVERIFY(addSkin("steve.png", 0xff000001));
        QVERIFY(addSkin("steve1.png", 0xff000002));
        QVERIFY(save(regionSkin(), m_dir->filePath("steve.png")));
        SkinList list(nullptr, m_folder, MinecraftAccount::createBlankMSA());
        // "steve" and "steve1" are taken, so the copy has to become steve2.png.
        QCOMPARE(list.installSkin(m_dir->filePath("steve.png")), QString());
        // This pixel lies in the front of the head, which regionSkin paints in a colour of its
        // own, so it identifies the installed image.
        QCOMPARE(loadSkinImage(file("steve2.png")).pixel(9, 9), headFront);
        QCOMPARE(loadSkinImage(file("steve.png")).pixel(0, 0), 0xff000001u);
        // A name given by the caller is used in place of the source's own.
        QCOMPARE(list.installSkin(m_dir->filePath("steve.png"), "named.png"), QString());
        QVERIFY(QFile::exists(file("named.png")));
    }

    void uniqueFileGivesUpAfter256()
    {
        QDir(m_folder).mkpath(".");
        QCOMPARE(getUniqueFile(m_folder, "steve.png"), file("steve.png"));
        QVERIFY(TestFiles::write(file("steve.png")));
        // Takes steve1 to steve255 in addition to the plain name. That leaves 256 as the last
        // number tried; once it is taken as well, the answer is an empty string and not a path.
        for (int n = 1; n < 256; ++n)
            QVERIFY(TestFiles::write(file(QStringLiteral("steve%1.png").arg(n))));
        QCOMPARE(getUniqueFile(m_folder, "steve.png"), file("steve256.png"));
        QVERIFY(TestFiles::write(file("steve256.png")));
        QCOMPARE(getUniqueFile(m_folder, "steve.png"), QString());
    }

    void dropInstallsLocalFiles()
    {
        QVERIFY(save(regionSkin(), m_dir->filePath("in/dropped.png")));
        SkinList list(nullptr, m_folder, MinecraftAccount::createBlankMSA());
        QMimeData data;
        // One local file and one remote address: the drop is accepted, but only the local file may
        // turn up in the list.
        data.setUrls({QUrl::fromLocalFile(m_dir->filePath("in/dropped.png")), QUrl("https://example.invalid/remote.png")});
        // IgnoreAction is answered with true and does nothing, as the missing file shows.
        QVERIFY(list.dropMimeData(&data, Qt::IgnoreAction, -1, -1, {}));
        QVERIFY(!QFile::exists(file("dropped.png")));
        // Moving is refused, and so is a drop without addresses, even if its text looks like a
        // file name.
        QVERIFY(!list.dropMimeData(&data, Qt::MoveAction, -1, -1, {}));
        QMimeData text;
        text.setText("dropped.png");
        QVERIFY(!list.dropMimeData(&text, Qt::CopyAction, -1, -1, {}));
        QVERIFY(list.dropMimeData(&data, Qt::CopyAction, -1, -1, {}));
        QTRY_COMPARE_WITH_TIMEOUT(names(list), QStringList{"dropped"}, 10000);
        QCOMPARE(list.mimeTypes(), QStringList{"text/uri-list"});
        // The empty index stands for the free area of the view, which takes drops and nothing
        // else.
        QCOMPARE(list.flags({}), Qt::ItemIsDropEnabled);
        QVERIFY(list.flags(list.index(0)).testFlag(Qt::ItemIsEditable));
    }

    void renameThroughTheModel()
    {
        QVERIFY(addSkin("one.png"));
        QVERIFY(addSkin("two.png"));
        SkinList list(nullptr, m_folder, MinecraftAccount::createBlankMSA());
        // The index is removed so that a write would show: giving a skin the name it already has
        // succeeds without touching the disk.
        QFile::remove(file("index.json"));
        QVERIFY(list.setData(list.index(0), "one", Qt::EditRole));
        QVERIFY(!QFile::exists(file("index.json")));
        // The name of another skin is refused, as the renaming would land on its file.
        QVERIFY(!list.setData(list.index(0), "two", Qt::EditRole));
        QVERIFY(!list.setData(list.index(0), "x", Qt::DisplayRole));
        // A name that leads out of the folder is refused, and nothing may appear beside the folder
        // either.
        QVERIFY(!list.setData(list.index(0), "../escaped", Qt::EditRole));
        QVERIFY(!QFile::exists(m_dir->filePath("escaped.png")));
        QVERIFY(list.setData(list.index(0), "first", Qt::EditRole));
        QVERIFY(QFile::exists(file("first.png")));
        QCOMPARE(indexNames(m_folder), (QStringList{"first", "two"}));
    }

    void deleteToTrashOrFile_data()
    {
        QTest::addColumn<bool>("trash");
        QTest::newRow("trash") << true;
        QTest::newRow("remove") << false;
    }
    void deleteToTrashOrFile()
    {
        QFETCH(bool, trash);
        // Made before the deletion, so that trashed files go to a temporary place where they can
        // be listed.
        TrashInTempDir trashFolder;
        QVERIFY(addSkin("one.png"));
        QVERIFY(addSkin("two.png"));
        SkinList list(nullptr, m_folder, MinecraftAccount::createBlankMSA());
        // An unknown name gives false and, as the checks below show, leaves the index and files
        // alone.
        QVERIFY(!list.deleteSkin("three", trash));
        QVERIFY(list.deleteSkin("one", trash));
        // Compared without waiting: the deletion updates the rows and the index itself and does
        // not rely on the watcher.
        QCOMPARE(names(list), QStringList{"two"});
        QCOMPARE(indexNames(m_folder), QStringList{"two"});
        QVERIFY(!QFile::exists(file("one.png")));
        QCOMPARE(trashFolder.trashed(), trash ? QStringList{"one.png"} : QStringList{});
    }

    // The account's current skin is recognised by its address, or written into the folder
    // under a free name.
    void accountSkinMatchedByUrl()
    {
        QVERIFY(addSkin("mine.png"));
        QJsonArray entries{QJsonObject{{"name", "mine"}, {"url", "https://skins.example.invalid/texture/abc"}, {"model", "CLASSIC"}}};
        QVERIFY(TestFiles::write(file("index.json"), QJsonDocument(QJsonObject{{"skins", entries}}).toJson()));
        // The address is that of "mine", while arm model and cape differ from the index. The
        // account's values win, and its lower-case "slim" is understood as well.
        auto account = accountWithSkin("Alex", "https://skins.example.invalid/texture/abc", png(regionSkin()), "slim", "c1");
        SkinList list(nullptr, m_folder, account);
        QCOMPARE(names(list), QStringList{"mine"});
        QCOMPARE(list.getSelectedAccountSkin(), 0);
        QCOMPARE(list.skin("mine")->getModel(), SkinModel::SLIM);
        QCOMPARE(list.skin("mine")->getCapeId(), QString("c1"));
        // A skin that was recognised is not written a second time under the player's name.
        QVERIFY(!QFile::exists(file("Alex.png")));
    }

    void accountSkinWritten_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("written");
        // The names are tried in this order: the player's name, then the last part of the address,
        // "abc", then that part with a number.
        QTest::newRow("free name") << QStringList{} << "Alex";
        QTest::newRow("name taken") << QStringList{"Alex.png"} << "abc";
        QTest::newRow("both taken") << QStringList{"Alex.png", "abc.png"} << "abc1";
    }
    void accountSkinWritten()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, written);
        // The colour marks the files that were there first; the check further down shows that none
        // was overwritten.
        for (const QString &name : present)
            QVERIFY(addSkin(name, 0xff000042));
        auto account = accountWithSkin("Alex", "https://skins.example.invalid/texture/abc", png(regionSkin()), "SLIM", "c1");
        SkinList list(nullptr, m_folder, account);
        const int row = list.getSelectedAccountSkin();
        QVERIFY(row >= 0);
        QCOMPARE(list.index(row).data(Qt::UserRole).toString(), written);
        const SkinModel *skin = list.skin(written);
        QCOMPARE(skin->getModel(), SkinModel::SLIM);
        QCOMPARE(skin->getCapeId(), QString("c1"));
        QCOMPARE(loadSkinImage(file(written + ".png")).pixel(9, 9), headFront);
        for (const QString &name : present)
            QCOMPARE(loadSkinImage(file(name)).pixel(0, 0), 0xff000042u);
        QVERIFY(indexNames(m_folder).contains(written));
        // The next list of the same folder recognises the written skin instead of adding another.
        SkinList again(nullptr, m_folder, account);
        // One more than the files that were there: the address saved in the index is how the
        // second list knows the skin.
        QCOMPARE(again.rowCount(), present.size() + 1);
    }

    void accountSkinNotUsable_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QByteArray>("data");
        // Each row spoils one thing a usable skin needs: the bytes, the address, a readable image
        // or the right size.
        QTest::newRow("no bytes") << "https://skins.example.invalid/texture/abc" << QByteArray();
        QTest::newRow("no url") << "" << png(regionSkin());
        QTest::newRow("not an image") << "https://skins.example.invalid/texture/abc" << QByteArray("nonsense");
        QTest::newRow("wrong size") << "https://skins.example.invalid/texture/abc" << png(blank(32, 32, 0xff000000));
    }
    void accountSkinNotUsable()
    {
        QFETCH(QString, url);
        QFETCH(QByteArray, data);
        SkinList list(nullptr, m_folder, accountWithSkin("Alex", url, data));
        QCOMPARE(list.rowCount(), 0);
        QCOMPARE(list.getSelectedAccountSkin(), -1);
        // Not even an index is written when the folder has no skins.
        QCOMPARE(QDir(m_folder).entryList(QDir::Files), QStringList{});
    }

    void updateSkinMergesOrAppends()
    {
        QVERIFY(addSkin("one.png"));
        SkinList list(nullptr, m_folder, MinecraftAccount::createBlankMSA());
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // A second object for the same file. updateSkin has to carry its values over to the row
        // that exists instead of adding one.
        SkinModel same(file("one.png"));
        same.setModel(SkinModel::SLIM);
        same.setCapeId("c");
        same.setURL("https://skins.example.invalid/1");
        list.updateSkin(&same);
        QCOMPARE(list.rowCount(), 1);
        QCOMPARE(list.skin("one")->getModel(), SkinModel::SLIM);
        // The preview depends on the arm model, so changing the model has to draw it again.
        QCOMPARE(list.skin("one")->getPreview(), renderSkinPreview(list.skin("one")->getTexture(), true));
        QCOMPARE(indexEntries(m_folder).at(0).toObject().value("url").toString(), QString("https://skins.example.invalid/1"));

        QVERIFY(save(regionSkin(), m_dir->filePath("elsewhere.png")));
        SkinModel other(m_dir->filePath("elsewhere.png"));
        list.updateSkin(&other);
        // The new skin goes to the end. Sorted by name, "elsewhere" would come before "one", so
        // updateSkin does not sort.
        QCOMPARE(names(list), (QStringList{"one", "elsewhere"}));
    }
};

// QImage works without a window system, so drawing the previews needs no more than a
// QCoreApplication.
QTEST_GUILESS_MAIN(SkinListTest)
#include "tst_SkinList.moc"
