/*
 * Checks how ModFolderModel and Mod handle dependencies, enabling, deletion, columns and icons,
 * using one-line text files in place of real mods. A factory installed in initTestCase makes the
 * models parse through TextModParseTask, so the tests state ids, versions and dependencies
 * directly. A test writes its files into its own numbered folder, calls load() to scan and parse
 * them, then looks rows up by id. Results are checked both through the model and by the file names
 * on disk, where a disabled mod ends in ".disabled".
 */
#include <QDir>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "ContentFixture.h"
#include "content/ModFolderModel.h"
#include "content/PixmapCache.h"
#include "support/TestFiles.h"
#include "support/TrashInTempDir.h"

using namespace content_fixture;

namespace {

// Stands in for the metadata readers: a "mod" file holds "id;version;dependency,dependency".
class TextModParseTask : public Task {
public:
    // The result object is shared with whoever started the task. It must be filled before
    // emitSucceeded(), since success is the sign that it can be read.
    TextModParseTask(QFileInfo file, QSharedPointer<ModDetails> result) : m_file(std::move(file)), m_result(result) {}

protected:
    void executeTask() override
    {
        // For example, "x;1.0;y,minecraft" gives id "x", name "X", version "1.0" and the
        // dependencies "y" and "minecraft".
        const QStringList parts = QString::fromUtf8(TestFiles::read(m_file.absoluteFilePath())).split(';');
        // Text without a semicolon, such as "garbage", splits into one part and fails the task. So
        // does an empty file.
        if (parts.size() < 2)
            return emitFailed("not a mod");
        m_result->mod_id = parts[0];
        m_result->name = parts[0].toUpper();
        m_result->version = parts[1];
        m_result->authors = {"Author of " + parts[0]};
        // "lib;2.0;" has an empty third part. Splitting that would give a list with one empty
        // name, not an empty list, so it is skipped.
        if (parts.size() > 2 && !parts[2].isEmpty())
            m_result->dependencies = parts[2].split(',');
        emitSucceeded();
    }

private:
    QFileInfo m_file;
    QSharedPointer<ModDetails> m_result;
};

// Finds the row by position in allMods(), which relies on model rows having the same order. The
// index is in column 0, so callers move to other columns with siblingAtColumn. An unknown id gives
// an invalid index.
QModelIndex rowOf(const ModFolderModel &model, const QString &id)
{
    const auto mods = model.allMods();
    for (int row = 0; row < mods.size(); ++row) {
        if (mods[row]->mod_id() == id)
            return model.index(row, 0);
    }
    return {};
}

// Looks for the exact name: "x.jar" is found only once "x.jar.disabled" has been renamed.
bool enabledOnDisk(const QDir &dir, const QString &file)
{
    return QFileInfo::exists(dir.filePath(file));
}

}  // namespace

class ModFolderModelTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;
    // Raised by init() before each test and each data row, so files from one case never show up in
    // the next.
    int m_case = 0;
    QDir m_dir;
    std::unique_ptr<TrashInTempDir> m_trash;

    // Loads the folder and waits until every mod is parsed and the graph is built.
    bool load(ModFolderModel &model)
    {
        // The spy has to exist before update() is called, or a signal sent early would be missed.
        // Parsing can go on after updateFinished, hence the second wait.
        QSignalSpy updated(&model, &ResourceFolderModel::updateFinished);
        if (!model.update() || !updated.wait(30000))
            return false;
        return QTest::qWaitFor([&] { return !model.hasPendingParseTasks(); }, 30000);
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        m_trash = std::make_unique<TrashInTempDir>();
        // The factory is static and so applies to every model made later in this program;
        // cleanupTestCase() takes it away again.
        ModFolderModel::setParseTaskFactory(
            [](int, ResourceType, const QFileInfo &file, QSharedPointer<ModDetails> result) -> Task * {
                return new TextModParseTask(file, result);
            });
    }
    void cleanupTestCase() { ModFolderModel::setParseTaskFactory({}); }
    void init() { m_dir = QDir(m_tmp.filePath(QString::number(++m_case) + "/mods")); }

    void enablingCarriesOverToRequiredMods_data()
    {
        QTest::addColumn<ModFolderModel::RelatedChangesAnswer>("answer");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("enabledAfter");
        QTest::newRow("yes") << ModFolderModel::RelatedChangesAnswer::Yes << true << QStringList{"x.jar", "y.jar", "z.jar"};
        // "No" still enables the mod that was asked for and counts as success, leaving the related
        // mods alone. "Cancel" changes nothing and returns false.
        QTest::newRow("no") << ModFolderModel::RelatedChangesAnswer::No << true << QStringList{"x.jar"};
        QTest::newRow("cancel") << ModFolderModel::RelatedChangesAnswer::Cancel << false << QStringList{};
    }
    void enablingCarriesOverToRequiredMods()
    {
        QFETCH(ModFolderModel::RelatedChangesAnswer, answer);
        ModFolderModel model(m_dir, nullptr, false, true);
        QVERIFY(TestFiles::write(m_dir.filePath("x.jar.disabled"), "x;1.0;y,minecraft"));
        QVERIFY(TestFiles::write(m_dir.filePath("y.jar.disabled"), "y;1.0;z"));
        QVERIFY(TestFiles::write(m_dir.filePath("z.jar.disabled"), "z;1.0;x"));  // a cycle ends too
        QVERIFY(load(model));
        QCOMPARE(model.allMods().size(), 3);
        // The list holds display names, so "y" appears as "Y". "minecraft" is left out because no
        // mod in the folder has that id.
        QCOMPARE(model.requiresList("x"), QStringList{"Y"});
        // Column 12 counts the mods that require this one. Just x names y, hence 1.
        QCOMPARE(model.data(rowOf(model, "y").siblingAtColumn(12)).toInt(), 1);

        // Enabling x pulls in y, and y pulls in z. z points back to x, which is not counted again,
        // leaving 2. A toggle has no single direction to carry over and gives an empty list.
        QCOMPARE(model.getAffectedMods({rowOf(model, "x")}, EnableAction::ENABLE).size(), 2);
        QVERIFY(model.getAffectedMods({rowOf(model, "x")}, EnableAction::TOGGLE).isEmpty());

        QList<int> asked;
        model.setRelatedChangesQuestion([&](int toEnable, int toDisable) {
            asked << toEnable << toDisable;
            return answer;
        });
        QFETCH(bool, result);
        QFETCH(QStringList, enabledAfter);
        QCOMPARE(model.setResourceEnabled({rowOf(model, "x")}, EnableAction::ENABLE), result);
        // The counts are appended on each call, so this also proves that the question was asked
        // exactly once.
        QCOMPARE(asked, (QList<int>{2, 0}));
        for (const QString file : {"x.jar", "y.jar", "z.jar"})
            QCOMPARE(enabledOnDisk(m_dir, file), enabledAfter.contains(file));
    }

    void disablingCountsOnlyEnabledDependents()
    {
        ModFolderModel model(m_dir, nullptr, false, true);
        QVERIFY(TestFiles::write(m_dir.filePath("lib.jar"), "lib;2.0;"));
        QVERIFY(TestFiles::write(m_dir.filePath("user.jar"), "user;1.0;lib"));
        // This dependent is already disabled, so it must not be counted when lib is switched off.
        // That leaves user as the one mod in the question below.
        QVERIFY(TestFiles::write(m_dir.filePath("off.jar.disabled"), "off;1.0;lib"));
        QVERIFY(load(model));
        QList<int> asked;
        model.setRelatedChangesQuestion([&](int toEnable, int toDisable) {
            asked << toEnable << toDisable;
            return ModFolderModel::RelatedChangesAnswer::Yes;
        });
        QVERIFY(model.setResourceEnabled({rowOf(model, "lib")}, EnableAction::DISABLE));
        QCOMPARE(asked, (QList<int>{0, 1}));
        QVERIFY(enabledOnDisk(m_dir, "lib.jar.disabled"));
        // The answer "Yes" disables the dependent along with lib, so both files are renamed.
        QVERIFY(enabledOnDisk(m_dir, "user.jar.disabled"));
    }

    void deletingAModLowersTheCountsAtOnce()
    {
        ModFolderModel model(m_dir, nullptr, false, true);
        QVERIFY(TestFiles::write(m_dir.filePath("lib.jar"), "lib;2.0;"));
        QVERIFY(TestFiles::write(m_dir.filePath("a.jar"), "a;1.0;lib"));
        QVERIFY(TestFiles::write(m_dir.filePath("b.jar"), "b;1.0;lib"));
        QVERIFY(load(model));
        const QModelIndex lib = rowOf(model, "lib");
        QCOMPARE(model.data(lib.siblingAtColumn(12)).toInt(), 2);
        QVERIFY(model.deleteResources({rowOf(model, "a")}));
        // The count drops from 2 to 1 without another load(). The row of lib is looked up afresh
        // because removing a row can shift the others and outdate an earlier index.
        QCOMPARE(model.data(rowOf(model, "lib").siblingAtColumn(12)).toInt(), 1);
    }

    void columnsShowTheModsOwnData()
    {
        ModFolderModel model(m_dir, nullptr, false, true);
        QVERIFY(TestFiles::write(m_dir.filePath("new.jar"), "new;1.10;"));
        QVERIFY(TestFiles::write(m_dir.filePath("old.jar"), "old;1.9;"));
        QVERIFY(TestFiles::write(m_dir.filePath("broken.jar"), "garbage"));
        QVERIFY(load(model));
        QCOMPARE(model.columnCount(), 13);
        QCOMPARE(model.allMods().size(), 2);  // the unreadable one leaves until the next scan
        const QModelIndex newer = rowOf(model, "new");
        const QModelIndex older = rowOf(model, "old");
        QCOMPARE(model.data(newer.siblingAtColumn(3)).toString(), QStringLiteral("1.10"));
        QCOMPARE(model.data(newer.siblingAtColumn(2)).toString(), QStringLiteral("NEW"));
        // The text format has no field for this column or for column 10, so both show the values
        // used when a mod does not state them.
        QCOMPARE(model.data(newer.siblingAtColumn(7)).toString(), QStringLiteral("both"));
        QCOMPARE(model.data(newer.siblingAtColumn(10)).toString(), QStringLiteral("unknown"));
        QCOMPARE(model.data(newer.siblingAtColumn(0), Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
        QCOMPARE(model.headerData(11, Qt::Horizontal).toString(), QStringLiteral("Requires"));

        const Mod *newMod = model.allMods()[newer.row()];
        const Mod *oldMod = model.allMods()[older.row()];
        // Versions compare by number, part by part: 10 is greater than 9. As plain text "1.10"
        // would sort before "1.9".
        QVERIFY(newMod->compare(*oldMod, SortType::VERSION) > 0);
        // The filter text occurs in the author and not in the name or id, so a match shows that
        // authors are searched too.
        QVERIFY(newMod->applyFilter(QRegularExpression("Author of new")));
        QVERIFY(!oldMod->applyFilter(QRegularExpression("Author of new")));
    }

    void aPlainFileShowsAsFile()
    {
        Mod::setIconReader({});
        QVERIFY(TestFiles::write(m_dir.filePath("notes.txt")));
        Mod mod{QFileInfo(m_dir.filePath("notes.txt"))};
        // Nothing has parsed this file, so both the name and the id fall back to the file name,
        // yet the mod is not valid.
        QCOMPARE(mod.name(), QStringLiteral("notes.txt"));
        QCOMPARE(mod.mod_id(), QStringLiteral("notes.txt"));
        QVERIFY(!mod.valid());
        QVERIFY(mod.mcVersions().isEmpty());
    }

    void iconsAreCachedAndReadOncePerParse()
    {
        PixmapCache cache;
        QVERIFY(TestFiles::write(m_dir.filePath("icon.jar")));
        Mod mod{QFileInfo(m_dir.filePath("icon.jar"))};
        int reads = 0;
        // Stands in for reading an icon from the mod file. It counts its calls, which tells a
        // cached icon from one that was read again.
        Mod::setIconReader([&](const Mod &which) {
            ++reads;
            QImage image(128, 64, QImage::Format_ARGB32);
            image.fill(Qt::red);
            which.setIcon(image);
            return true;
        });
        // With no icon file in the details the reader is not called, which is why the count below
        // is 1 and not 2.
        QVERIFY(mod.icon({32, 32}).isNull());  // no icon file named yet
        ModDetails details;
        details.mod_id = "icon";
        details.icon_file = "icon.png";
        mod.finishResolvingWithDetails(std::move(details));
        // An empty size asks for the icon as it was stored, 128 by 64, without scaling.
        QCOMPARE(mod.icon({}).size(), QSize(128, 64));
        QCOMPARE(reads, 1);
        QCOMPARE(mod.icon({}).size(), QSize(128, 64));
        QCOMPARE(reads, 1);

        // Emptying Qt's pixmap cache forces the mod to notice the loss, log it and read the icon a
        // second time.
        QPixmapCache::clear();
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("Had it's icon evicted from the cache"));
        QVERIFY(!mod.icon({16, 16}).isNull());
        QCOMPARE(reads, 2);
        // setIconReader is static and the lambda refers to a local counter, so a reader left in
        // place would outlive what it points to.
        Mod::setIconReader({});
    }
};

QTEST_MAIN(ModFolderModelTest)
#include "tst_ModFolderModel.moc"
