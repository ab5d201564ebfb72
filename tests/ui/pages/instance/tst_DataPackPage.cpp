#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QImage>
#include <QPixmap>
#include <QListView>
#include <QSignalSpy>
#include <QTest>

#include "ContentPageFixture.h"
#include "content/DataPackFolderModel.h"
#include "content/PixmapCache.h"
#include "game/MinecraftSettingKeys.h"
#include "support/ui/ModalAnswerer.h"
#include "support/ui/RussianTexts.h"
#include "support/ui/UiShots.h"
#include "support/ui/WhenModal.h"
#include "ui/dialogs/ProgressDialog.h"
#include "ui/pageframework/PageContainer.h"
#include "ui/pages/instance/DataPackPage.h"
#include "ui/pages/instance/GlobalDataPackPage.h"
#include "ui/pages/instance/ShaderPackPage.h"

using namespace ContentPageTests;

namespace {

// A data pack as they come, with its picture in pack.png.
bool writeDataPack(const QString &path, const QString &description, QColor picture = Qt::darkCyan)
{
    const QJsonObject meta{{"pack", QJsonObject{{"pack_format", 15}, {"description", description}}}};
    return ZipFixture::write(path, {{"pack.mcmeta", QJsonDocument(meta).toJson()},
                                    {"pack.png", ZipFixture::png(64, 64, picture)},
                                    {"data/x/functions/a.mcfunction", "say hi"}});
}

// The picture the list's image column draws in the row of the pack with this name, as the
// pack's pack.png gave it; null while it shows none.
QImage shownPicture(const QTreeView *tree, const QString &name)
{
    const QAbstractItemModel *model = tree->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, 2).data().toString() == name)
            return model->index(row, 1).data(Qt::DecorationRole).value<QPixmap>().toImage();
    }
    return {};
}

// The titles the container lists, in order.
QStringList listed(PageContainer &container)
{
    QStringList titles;
    auto *view = container.findChild<QListView *>();
    for (int row = 0; row < view->model()->rowCount(); ++row)
        titles << view->model()->index(row, 0).data().toString();
    return titles;
}

}  // namespace

// A data pack page over one world's folder (as the worlds page opens it), and the instance's
// shared data pack page coming and going with its settings.
class DataPackPageTest : public QObject {
    Q_OBJECT

    // The program's application object keeps the packs' pictures in this cache.
    PixmapCache m_pixmaps;
    std::unique_ptr<Environment> m_env;
        MinecraftInstance *m_instance = nullptr;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // The packs' own descriptions, which the page shows as they are.
        RussianTexts::allowNames({QStringLiteral("More things"), QStringLiteral("Other things")});
    }
    void init()
    {
        m_env = std::make_unique<Environment>();
        QVERIFY(m_env->webStarted);
        m_instance = m_env->makeModdedInstance();
        QVERIFY(m_instance);
    }
    void cleanup()
    {
        m_env->dropInstance();
        m_env.reset();
    }

    // Built by a caller over a world's folder model that the caller owns; updates are looked up
    // for data packs alone, whatever loader the instance has.
    void worldFolderPage()
    {
        const QString folder = m_instance->gameRoot() + "/saves/World/datapacks";
        DataPackFolderModel model(folder, m_instance, true, true);
        QVERIFY(QDir(folder).exists());
        QVERIFY(writeDataPack(folder + "/extra.zip", "More things"));
        QVERIFY(writeDataPack(folder + "/other.zip", "Other things", Qt::darkYellow));
        QVERIFY(settle(model));
        QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

        auto *page = new DataPackPage(m_instance, &model);
        const auto container = showInContainer(page);
        auto *tree = listOf(page);
        QAbstractItemModelTester proxyTester(tree->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(tree->model()->rowCount(), 2);
        QCOMPARE(barButton(page, "actionDownloadItem")->toolTip(), QCoreApplication::translate("DataPackPage", "Download data packs from online mod platforms"));
        // Each row shows its own pack's picture.
        QTRY_COMPARE(shownPicture(tree, "extra").pixelColor(16, 16), QColor(Qt::darkCyan));
        QTRY_COMPARE(shownPicture(tree, "other").pixelColor(16, 16), QColor(Qt::darkYellow));
        selectByName(tree, {"extra"});
        QVERIFY(UiShots::save(container.get(), "instance-window", "world-data-packs-page"));

        StandInDownloads downloads(m_env->web);
        downloads.offer({"fresh.zip"});
        QCOMPARE(taskNameAfter(page, "actionUpdateItem"), QCoreApplication::translate("DataPackPage", "Download Data Packs"));
        QCOMPARE(downloads.checkedLoaders, QList<QList<ModPlatform::ModLoaderType>>{{ModPlatform::DataPack}});
        QCOMPARE(int(downloads.checkedLoaders.first().first()), 64);
        QCOMPARE(downloads.checked, QList<QStringList>{{"extra"}});
        QVERIFY(QFileInfo::exists(folder + "/fresh.zip"));

        // A clean check of the whole folder.
        tree->clearSelection();
        downloads.update.noUpdateFound = true;
        ModalAnswerer answerer({QMessageBox::Ok});
        QTest::mouseClick(barButton(page, "actionUpdateItem"), Qt::LeftButton);
        QCOMPARE(answerer.texts, QStringList{QCoreApplication::translate("DataPackPage", "All data packs are up-to-date! :)")});
    }

    // The shared folder's page is listed while its setting is on, live, over the folder its
    // path names; a change of path while it is shown replaces the page in place.
    void sharedFolderFollowsTheSettings()
    {
        auto *shader = new ShaderPackPage(m_instance, m_instance->shaderPackList());
        auto *shared = new GlobalDataPackPage(m_instance);
        PageContainer container(new FixedPages({shader, shared}), QStringLiteral("shaderpacks"));
        container.resize(1000, 560);
        container.show();
        QVERIFY(QTest::qWaitForWindowExposed(&container));
        QCOMPARE(listed(container), QStringList{QCoreApplication::translate("ShaderPackPage", "Shader Packs")});
        QVERIFY(!shared->innerPage());

        const auto settings = m_instance->settings();
        settings->set(MinecraftSettingKeys::GlobalDataPacksEnabled, true);
        QCOMPARE(listed(container), (QStringList{QCoreApplication::translate("ShaderPackPage", "Shader Packs"), QCoreApplication::translate("DataPackPage", "Data Packs")}));
        QVERIFY(shared->innerPage());
        QCOMPARE(shared->innerPage()->model()->dir().absolutePath(), QDir(m_instance->gameRoot() + "/datapacks").absolutePath());
        QVERIFY(container.selectPage(QStringLiteral("datapacks")));
        QVERIFY(m_instance->dataPackList()->isWatching());
        QVERIFY(writeDataPack(m_instance->gameRoot() + "/datapacks/shared.zip", "Shared"));
        auto *tree = listOf(shared->innerPage());
        QTRY_COMPARE_WITH_TIMEOUT(tree->model()->rowCount(), 1, 20000);
        // Drawn once the pack is read and the columns have caught up with what it shows.
        const auto cut = [tree] {
            QStringList columns;
            for (int column = 0; column < tree->header()->count(); ++column) {
                const QModelIndex cell = tree->model()->index(0, column);
                if (tree->header()->sectionResizeMode(column) == QHeaderView::Interactive && !tree->isColumnHidden(column)
                    && tree->header()->sectionSize(column) < tree->sizeHintForIndex(cell).width())
                    columns << cell.data().toString();
            }
            return columns;
        };
        QTRY_VERIFY_WITH_TIMEOUT(tree->model()->headerData(3, Qt::Horizontal).toString() == QCoreApplication::translate("DataPackFolderModel", "Pack Format")
                                     && tree->model()->index(0, 3).data().toString().startsWith("15"), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(cut(), QStringList(), 20000);
        QTRY_VERIFY(!shownPicture(tree, "shared").isNull());
        QVERIFY(UiShots::save(&container, "instance-window", "global-data-packs-page"));

        // The instance drops the old folder's model on the change before the page hears of it:
        // the page over it goes, and the new one shows the other folder, opened.
        QPointer<DataPackPage> before = shared->innerPage();
        settings->set(MinecraftSettingKeys::GlobalDataPacksPath, QStringLiteral("packs/shared"));
        QVERIFY(!before);
        QTRY_VERIFY(shared->innerPage());
        QCOMPARE(shared->innerPage()->model(), m_instance->dataPackList());
        QCOMPARE(shared->innerPage()->model()->dir().absolutePath(), QDir(m_instance->gameRoot() + "/packs/shared").absolutePath());
        QVERIFY(m_instance->dataPackList()->isWatching());
        QCOMPARE(container.selectedPage(), static_cast<BasePage *>(shared));

        settings->set(MinecraftSettingKeys::GlobalDataPacksEnabled, false);
        QVERIFY(!shared->innerPage());
        QCOMPARE(listed(container), QStringList{QCoreApplication::translate("ShaderPackPage", "Shader Packs")});
        // Hidden, it keeps the wrapped page's name and icon for the window's list.
        QCOMPARE(shared->info().name, QCoreApplication::translate("DataPackPage", "Data Packs"));
        QVERIFY(!shared->info().icon.isNull());
        QCOMPARE(shared->id(), QStringLiteral("datapacks"));
    }
};

QTEST_MAIN(DataPackPageTest)
#include "tst_DataPackPage.moc"
