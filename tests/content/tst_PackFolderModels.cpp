/*
 * Runs the folder models for data, resource, texture and shader packs against real files in a
 * temporary directory. The cases write packs, scan the folder, wait where needed for the parse
 * tasks that follow the scan, and then read rows through the ordinary model roles. Waiting matters
 * because the pack format and image come from parsing, which also removes entries that are not
 * packs. Each case and each data row gets a fresh directory from init(), so files from one do not
 * show up in another.
 */
#include <QDir>
#include <QPixmap>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "ContentFixture.h"
#include "content/DataPackFolderModel.h"
#include "content/PixmapCache.h"
#include "content/ResourcePackFolderModel.h"
#include "content/ShaderPackFolderModel.h"
#include "content/TexturePackFolderModel.h"
#include "support/TestFiles.h"
#include "support/ZipFixture.h"

using namespace content_fixture;

namespace {

// Takes the value of the pack key as ready-made JSON and adds no quoting of its own.
QByteArray mcmeta(const QByteArray &pack) { return R"({"pack":)" + pack + "}"; }

// Finds the row by the resource's address in allResources(), so it relies on that list being in
// row order. Rows are looked up by id because the scan order is not something the cases count on.
int rowOf(const ResourceFolderModel &model, const QString &id)
{
    return int(model.allResources().indexOf(model.find(id).get()));
}

// Uses the default display role, so the result can be compared directly with columnNames().
QStringList headers(const QAbstractItemModel &model)
{
    QStringList texts;
    for (int i = 0; i < model.columnCount(); ++i)
        texts << model.headerData(i, Qt::Horizontal).toString();
    return texts;
}

}  // namespace

// The directory and case counter are the shared state; the models are local to each case.
class PackFolderModelsTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;
    // Incremented before use, so the directories are 1/packs, 2/packs and so on.
    int m_case = 0;
    QString m_dir;
    std::unique_ptr<PixmapCache> m_cache;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // Held from here until the test object is destroyed; no case calls it directly.
        m_cache = std::make_unique<PixmapCache>();
    }
    // Qt Test calls this before each test function and each data row. Only the path is set here;
    // the directory itself is not created.
    void init() { m_dir = m_tmp.filePath(QString::number(++m_case) + "/packs"); }

    // The three lists of a row run parallel by column, so a new column needs an entry in each of
    // them. Image has no sort key of its own and uses NAME.
    void columnsOfEachKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<bool>>("hideable");
        QTest::addColumn<QList<SortType>>("sortKeys");
        QTest::addColumn<bool>("imageWidthHint");
        QTest::newRow("data packs") << "datapacks" << QStringList{"Enable", "Image", "Name", "Pack Format", "Last Modified"}
                                    << QList<bool>{false, true, false, true, true}
                                    << QList<SortType>{SortType::ENABLED, SortType::NAME, SortType::NAME,
                                                       SortType::PACK_FORMAT, SortType::DATE}
                                    << true;
        QTest::newRow("resource packs")
            << "resourcepacks" << QStringList{"Enable", "Image", "Name", "Pack Format", "Last Modified", "Provider", "Size"}
            << QList<bool>{false, true, false, true, true, true, true}
            << QList<SortType>{SortType::ENABLED, SortType::NAME, SortType::NAME, SortType::PACK_FORMAT,
                               SortType::DATE, SortType::PROVIDER, SortType::SIZE}
            << true;
        // Texture packs have no Pack Format column, which moves Last Modified to index 3, and give
        // no width hint for the image column.
        QTest::newRow("texture packs") << "texturepacks"
                                       << QStringList{"Enable", "Image", "Name", "Last Modified", "Provider", "Size"}
                                       << QList<bool>{false, true, false, true, true, true}
                                       << QList<SortType>{SortType::ENABLED, SortType::NAME, SortType::NAME,
                                                          SortType::DATE, SortType::PROVIDER, SortType::SIZE}
                                       << false;
    }
    void columnsOfEachKind()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, names);
        QFETCH(QList<bool>, hideable);
        QFETCH(QList<SortType>, sortKeys);
        QFETCH(bool, imageWidthHint);
        std::unique_ptr<ResourceFolderModel> model;
        // Any kind other than the first two builds a texture pack model; the id() check below
        // would catch a mistyped row.
        if (kind == "datapacks")
            model = std::make_unique<DataPackFolderModel>(m_dir, nullptr, false, true);
        else if (kind == "resourcepacks")
            model = std::make_unique<ResourcePackFolderModel>(QDir(m_dir), nullptr, false, true);
        else
            model = std::make_unique<TexturePackFolderModel>(QDir(m_dir), nullptr, false, true);

        QCOMPARE(model->id(), kind);
        QCOMPARE(headers(*model), names);
        QCOMPARE(model->columnNames(), names);
        QCOMPARE(model->hideableColumns(), hideable);
        for (int i = 0; i < sortKeys.size(); ++i)
            QCOMPARE(model->columnToSortKey(i), sortKeys[i]);
        // One past the last column must give an invalid value, not a repeated or empty header.
        QVERIFY(!model->headerData(names.size(), Qt::Horizontal).isValid());
        QVERIFY(!model->headerData(1, Qt::Horizontal, Qt::ToolTipRole).isValid());
        QVERIFY(model->headerData(2, Qt::Horizontal, Qt::ToolTipRole).toString().startsWith("The name of the"));
        // Only the width is fixed: the height of 0 leaves the row height to others. Where no hint
        // is expected, the value has to be an invalid QVariant.
        QCOMPARE(model->headerData(1, Qt::Horizontal, Qt::SizeHintRole),
                 imageWidthHint ? QVariant(QSize(64, 0)) : QVariant());
        QVERIFY(!model->headerData(2, Qt::Horizontal, Qt::SizeHintRole).isValid());
    }

    void dataPacksShowTheirFormatAndImage()
    {
        DataPackFolderModel model(m_dir, nullptr, false, true);
        // The picture is deliberately not square, so the scaled height checked below tells how it
        // was fitted.
        QVERIFY(ZipFixture::write(m_dir + "/current.zip",
                                  {{"pack.mcmeta", mcmeta(R"({"pack_format":15,"description":"Current"})")},
                                   {"pack.png", ZipFixture::png(128, 64)}}));
        // A pack can be an unpacked folder as well; this one has metadata without a format number.
        QVERIFY(TestFiles::write(m_dir + "/bare/pack.mcmeta", mcmeta(R"({"description":"no format"})")));
        QVERIFY(TestFiles::write(m_dir + "/notapack/readme.txt"));
        QVERIFY(scanned(model));
        // The scan only lists the entries. Reading the columns before the parse tasks finish would
        // see rows without format or image, and a row that is about to vanish.
        QTRY_VERIFY_WITH_TIMEOUT(!model.hasPendingParseTasks(), 30000);

        // The folder without a pack.mcmeta is not a data pack: its parse drops the row.
        QCOMPARE(model.rowCount(), 2);
        QVERIFY(!model.find("notapack"));

        const int current = rowOf(model, "current.zip");
        // The number is followed by the range of game versions that the data-pack table gives for
        // it.
        QCOMPARE(model.index(current, 3).data().toString(), QStringLiteral("15 (1.20 - 1.20.1)"));
        // The display name drops the .zip suffix, while the id used for the lookup keeps it.
        QCOMPARE(model.index(current, 2).data().toString(), QStringLiteral("current"));
        QCOMPARE(model.index(current, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
        const QPixmap image = model.index(current, 1).data(Qt::DecorationRole).value<QPixmap>();
        QVERIFY(!image.isNull());
        // 128x64 comes out 32 high, so it is scaled to fill the 32x32 cell; fitting it inside the
        // cell would have made it 16 high.
        QCOMPARE(image.height(), 32);
        QCOMPARE(model.index(current, 1).data(Qt::SizeHintRole).toSize(), QSize(32, 32));
        QVERIFY(model.index(current, 4).data().toDateTime().isValid());
        QVERIFY(model.index(current, 3).data(Qt::ToolTipRole).toString().startsWith("The data pack format ID"));
        for (int column : {0, 2, 4})
            QCOMPARE(model.index(current, column).data(Qt::ToolTipRole).toString(), QStringLiteral("current.zip"));
        // The image column answers only the decoration and size roles: it has no tooltip and no
        // text.
        QVERIFY(!model.index(current, 1).data(Qt::ToolTipRole).isValid());
        QVERIFY(!model.index(current, 1).data().isValid());

        const int bare = rowOf(model, "bare");
        // A pack without a format number stays in the model and is labelled, in contrast to a
        // folder without pack.mcmeta.
        QCOMPARE(model.index(bare, 3).data().toString(), QStringLiteral("Unrecognized"));
        QVERIFY(model.index(bare, 1).data(Qt::DecorationRole).value<QPixmap>().isNull());
        // A row past the end gives an invalid index, whose data must be invalid too.
        QVERIFY(!model.index(model.rowCount(), 3).data().isValid());
    }

    // The same archives are read by two models to show that the meaning of a format number depends
    // on the kind of pack.
    void resourcePacksReadTheirOwnTable()
    {
        ResourcePackFolderModel model(QDir(m_dir), nullptr, false, true);
        QVERIFY(ZipFixture::write(m_dir + "/caves.zip", {{"pack.mcmeta", mcmeta(R"({"pack_format":8})")}}));
        QVERIFY(ZipFixture::write(m_dir + "/old.zip", {{"pack.mcmeta", mcmeta(R"({"pack_format":3})")}}));
        // Broken metadata removes the pack, which is why two rows remain out of three files.
        QVERIFY(ZipFixture::write(m_dir + "/broken.zip", {{"pack.mcmeta", "{not json"}}));
        QVERIFY(scanned(model));
        QTRY_VERIFY_WITH_TIMEOUT(!model.hasPendingParseTasks(), 30000);
        QCOMPARE(model.rowCount(), 2);

        const int caves = rowOf(model, "caves.zip");
        QCOMPARE(model.index(caves, 3).data().toString(), QStringLiteral("8 (1.18 - 1.18.2)"));
        QVERIFY(model.index(caves, 3).data(Qt::ToolTipRole).toString().startsWith("The resource pack format ID"));
        // Nothing here writes metadata for the pack, so its provider is not known.
        QCOMPARE(model.index(caves, 5).data().toString(), QStringLiteral("Unknown"));
        QVERIFY(!model.index(caves, 6).data().toString().isEmpty());
        QCOMPARE(model.index(rowOf(model, "old.zip"), 3).data().toString(), QStringLiteral("3 (1.11 - 1.12.2)"));

        // Sorting by the format column orders by the number.
        auto *proxy = model.createFilterProxyModel(this);
        proxy->setSourceModel(&model);
        proxy->sort(3);
        // Sorting by name would put caves first; old comes first because its format is 3 and that
        // of caves is 8.
        QCOMPARE(proxy->index(0, 2).data().toString(), QStringLiteral("old"));
        QCOMPARE(proxy->index(1, 2).data().toString(), QStringLiteral("caves"));
        // The proxy's parent is the test object, which outlives the model, so it is deleted here
        // while its source still exists.
        delete proxy;

        // The same pack read as a data pack uses the data-pack table.
        DataPackFolderModel asData(m_dir, nullptr, false, false);
        QVERIFY(scanned(asData));
        QTRY_VERIFY_WITH_TIMEOUT(!asData.hasPendingParseTasks(), 30000);
        // Format 8 ends at 1.18.1 for data packs but at 1.18.2 for resource packs.
        QCOMPARE(asData.index(rowOf(asData, "caves.zip"), 3).data().toString(), QStringLiteral("8 (1.18 - 1.18.1)"));
        // The data-pack table has no range for 3, so the bare number is shown.
        QCOMPARE(asData.index(rowOf(asData, "old.zip"), 3).data().toString(), QStringLiteral("3"));
    }

    // Shader pack metadata belongs beside the packs. The scan moves it out of the .index
    // subfolder, which is removed afterwards.
    void shaderPackMetadataMovesOutOfTheOldIndex()
    {
        const QDir dir(m_dir);
        QVERIFY(ZipFixture::write(dir.filePath("a.zip"), {{"shaders/final.fsh", "void main() {}"}}));
        QVERIFY(ZipFixture::write(dir.filePath("b.zip"), {{"shaders/final.fsh", "void main() {}"}}));
        // The files are named after the first text, giving alpha.pw.toml, and refer to the pack by
        // its file name.
        writeMetadata(QDir(dir.filePath(".index")), "alpha", "a.zip");
        writeMetadata(QDir(dir.filePath(".index")), "beta", "b.zip");
        // A file that is not metadata: it must not be moved, and must not keep the old folder
        // alive.
        QVERIFY(TestFiles::write(dir.filePath(".index/notes.txt")));

        ShaderPackFolderModel model(dir, nullptr, true, true);
        QCOMPARE(model.columnCount(), 5);
        // The index directory is the pack folder itself, so metadata and packs lie side by side.
        QCOMPARE(model.indexDir().absolutePath(), dir.absolutePath());
        // The old index is still in place until this scan, which performs the move before the new
        // files can be checked.
        QVERIFY(scanned(model));
        QVERIFY(QFileInfo::exists(dir.filePath("alpha.pw.toml")));
        QVERIFY(QFileInfo::exists(dir.filePath("beta.pw.toml")));
        QVERIFY(!QFileInfo::exists(dir.filePath(".index")));
        QVERIFY(!QFileInfo::exists(dir.filePath("notes.txt")));
        // The status and the name below show that the moved metadata was also read in the same
        // scan and matched to its pack.
        QCOMPARE(model.find("a.zip")->status(), ResourceStatus::INSTALLED);
        QCOMPARE(model.find("b.zip")->name(), QStringLiteral("beta name"));

        // Without an old index there is nothing to do, and the scan goes on as before.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("does not exist; nothing to migrate"));
        // The second scan finds the old folder gone. The debug message is expected, and the status
        // must not change.
        QVERIFY(scanned(model));
        QCOMPARE(model.find("a.zip")->status(), ResourceStatus::INSTALLED);
    }
};

// QPixmap needs a GUI application, so the guiless variant would not do here.
QTEST_MAIN(PackFolderModelsTest)
#include "tst_PackFolderModels.moc"
