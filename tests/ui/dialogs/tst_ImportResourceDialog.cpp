/*
 * Opens ImportResourceDialog over an InstanceList read from a temporary folder and checks its
 * texts, the order and pictures of its tiles, and the instance id it leaves behind. The init slot
 * builds a fresh icon library, folder, settings and list for each test, and cleanup takes them
 * down again. Tests that need a blocking exec hand whileModal two callables: one acts as the user,
 * the other runs the dialog. The outcome is then read from exec's return value and from
 * pickedInstanceId.
 */
#include <QAbstractItemModelTester>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include "IconLibraryFixture.h"
#include "instances/InstanceList.h"
#include "instances/TestInstanceFixtures.h"
#include "support/ui/UiShots.h"
#include "ui/dialogs/ImportResourceDialog.h"
#include "ui/instanceview/ListViewDelegate.h"

// The choice of the instance that receives an imported resource file, over an instance list
// of the test's own instance folders.
class ImportResourceDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<IconLibraryFixture> m_library;
    std::unique_ptr<QTemporaryDir> m_dir;
    SettingsObjectPtr m_global;
    std::unique_ptr<InstanceList> m_instances;

    // Usable only after init has created m_dir.
    QString instDir() const { return m_dir->filePath(QStringLiteral("instances")); }

    static QListView *viewOf(ImportResourceDialog &dialog) { return dialog.findChild<QListView *>(QStringLiteral("instanceView")); }
    // The box is found by type alone, so a second button box in the dialog would make this lookup
    // ambiguous.
    static QPushButton *okOf(ImportResourceDialog &dialog)
    {
        return dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
    }

private slots:
    void initTestCase()
    {
        // Has to come before code that asks for standard paths, so that the tests stay out of the
        // user's real folders.
        QStandardPaths::setTestModeEnabled(true);
        InstanceList::setGameInstanceFactory(&TestInstances::makeGameLike);
    }

    void init()
    {
        m_library = std::make_unique<IconLibraryFixture>();
        m_dir = std::make_unique<QTemporaryDir>();
        QDir().mkpath(instDir());
        m_global = TestInstances::makeGlobalSettings(m_dir->filePath(QStringLiteral("global.cfg")));
        // Folder names come back as instance ids, while sorting goes by the name key. By character
        // code, Beta and Zeta would precede the lower-case alpha pack, so this data tells a
        // case-blind order from a plain one.
        QVERIFY(TestInstances::writeInstance(instDir(), QStringLiteral("zeta"), "name=Zeta Survival\niconKey=tnt\n"));
        QVERIFY(TestInstances::writeInstance(instDir(), QStringLiteral("alpha"), "name=alpha pack\niconKey=creeper\n"));
        QVERIFY(TestInstances::writeInstance(instDir(), QStringLiteral("beta"), "name=Beta Skyblock\n"));
        // Aardvark Builds would come first by name; the group set below is what moves it to the
        // end.
        QVERIFY(TestInstances::writeInstance(instDir(), QStringLiteral("built"), "name=Aardvark Builds\niconKey=planks\n"));
        m_instances = std::make_unique<InstanceList>(m_global, instDir());
        m_instances->loadList();
        m_instances->setInstanceGroup(QStringLiteral("built"), QStringLiteral("Building"));
    }

    void cleanup()
    {
        // The list goes first, since it was built from the settings and the folder, then the
        // settings, whose file lies in the folder, then the folder itself.
        m_instances.reset();
        m_global.reset();
        m_dir.reset();
        m_library.reset();
    }

    void namesTheResourceAndTheFile_data()
    {
        QTest::addColumn<ModPlatform::ResourceType>("type");
        QTest::addColumn<QString>("kind");
        QTest::newRow("mod") << ModPlatform::ResourceType::MOD << QObject::tr("mod");
        QTest::newRow("resource pack") << ModPlatform::ResourceType::RESOURCE_PACK << QObject::tr("resource pack");
        QTest::newRow("shader pack") << ModPlatform::ResourceType::SHADER_PACK << QObject::tr("shader pack");
        QTest::newRow("world") << ModPlatform::ResourceType::WORLD_SAVE << QObject::tr("world save");
    }
    void namesTheResourceAndTheFile()
    {
        QFETCH(ModPlatform::ResourceType, type);
        QFETCH(QString, kind);
        // With QLabel's automatic format detection the tags would vanish and sodium would turn
        // bold. The check for plain text below keeps the path shown letter by letter.
        const QString file = QStringLiteral("/home/player/Downloads/<b>sodium</b>-0.5.jar");
        ImportResourceDialog dialog(file, type, nullptr, m_instances.get(), m_library->icons.get());
        QCOMPARE(dialog.windowTitle(), ImportResourceDialog::tr("Choose instance to import to"));
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("label"))->text(),
                 ImportResourceDialog::tr("Choose the instance you would like to import this %1 to.").arg(kind));
        auto *path = dialog.findChild<QLabel *>(QStringLiteral("label_file_path"));
        QCOMPARE(path->text(), ImportResourceDialog::tr("File: %1").arg(file));
        QCOMPARE(path->textFormat(), Qt::PlainText);
        QCOMPARE(okOf(dialog)->text(), ImportResourceDialog::tr("OK"));
        QCOMPARE(dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->text(), ImportResourceDialog::tr("Cancel"));
    }

    void listsTheInstancesAsTiles()
    {
        ImportResourceDialog dialog(QStringLiteral("/tmp/pack.zip"), ModPlatform::ResourceType::RESOURCE_PACK, nullptr, m_instances.get(),
                                    m_library->icons.get());
        QListView *view = viewOf(dialog);
        // Stays attached until the test ends, so it also watches the changes made by the second
        // loadList and reports a broken model as a test failure.
        QAbstractItemModelTester tester(view->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(qobject_cast<ListViewDelegate *>(view->itemDelegate()));
        QStringList order;
        // Reads the ids through the view's own model, so the order compared is the one the user
        // sees.
        for (int row = 0; row < view->model()->rowCount(); ++row)
            order << view->model()->index(row, 0).data(InstanceList::InstanceIDRole).toString();
        // Ungrouped first, then by group; by name inside a group, whatever the case.
        QCOMPARE(order, (QStringList{"alpha", "beta", "zeta", "built"}));
        // The tiles show the pictures of the instances' icon keys.
        const QIcon creeper = rowWith(view, InstanceList::InstanceIDRole, QStringLiteral("alpha")).data(Qt::DecorationRole).value<QIcon>();
        // Checked first because two null icons would give equal empty images in the next
        // comparison.
        QVERIFY(!creeper.isNull());
        QCOMPARE(creeper.pixmap(32).toImage(), m_library->icons->getIcon(QStringLiteral("creeper")).pixmap(32).toImage());

        // A new instance takes its place in the order.
        QVERIFY(TestInstances::writeInstance(instDir(), QStringLiteral("gamma"), "name=Gamma\n"));
        // Reloads the same list while the dialog exists, so the view has to follow without being
        // rebuilt. Gamma belongs between Beta Skyblock and Zeta Survival.
        m_instances->loadList();
        order.clear();
        for (int row = 0; row < view->model()->rowCount(); ++row)
            order << view->model()->index(row, 0).data(InstanceList::InstanceIDRole).toString();
        QCOMPARE(order, (QStringList{"alpha", "beta", "gamma", "zeta", "built"}));
    }

    void picksTheSelectedInstance()
    {
        ImportResourceDialog dialog(QStringLiteral("/tmp/pack.zip"), ModPlatform::ResourceType::RESOURCE_PACK, nullptr, m_instances.get(),
                                    m_library->icons.get());
        // exec blocks until the dialog closes, so the user's steps run from inside it and have to
        // end with an action that closes it.
        const int result = whileModal(
            dialog,
            [&] {
                QListView *view = viewOf(dialog);
                QVERIFY(okOf(dialog)->isEnabled());
                QVERIFY(clickRow(view, InstanceList::InstanceIDRole, QStringLiteral("beta")));
                QCOMPARE(dialog.pickedInstanceId, QStringLiteral("beta"));
                // A click into empty space clears the selection, not the pick.
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->viewport()->rect().bottomRight() - QPoint(3, 3));
                // Shows that the click really missed the tiles; without this the next check would
                // say nothing about a cleared selection.
                QVERIFY(view->selectionModel()->selectedIndexes().isEmpty());
                QCOMPARE(dialog.pickedInstanceId, QStringLiteral("beta"));
                QVERIFY(UiShots::save(&dialog, QStringLiteral("dialogs"), QStringLiteral("ImportResourceDialog")));
                QTest::mouseClick(okOf(dialog), Qt::LeftButton);
            },
            [&] { return dialog.exec(); });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(dialog.pickedInstanceId, QStringLiteral("beta"));
    }

    void doubleClickAcceptsAtOnce()
    {
        ImportResourceDialog dialog(QStringLiteral("/tmp/sodium.jar"), ModPlatform::ResourceType::MOD, nullptr, m_instances.get(),
                                    m_library->icons.get());
        // No click on OK follows: the double click has to set the id and end exec with Accepted by
        // itself.
        const int result = whileModal(
            dialog, [&] { QVERIFY(clickRow(viewOf(dialog), InstanceList::InstanceIDRole, QStringLiteral("built"), true)); },
            [&] { return dialog.exec(); });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(dialog.pickedInstanceId, QStringLiteral("built"));
    }

    void okWithoutAChoiceGivesNoInstance()
    {
        ImportResourceDialog dialog(QStringLiteral("/tmp/sodium.jar"), ModPlatform::ResourceType::MOD, nullptr, m_instances.get(),
                                    m_library->icons.get());
        // OK works without a selection, so Accepted alone does not mean that an instance was
        // chosen. A caller has to look at pickedInstanceId too.
        const int result = whileModal(dialog, [&] { QTest::mouseClick(okOf(dialog), Qt::LeftButton); }, [&] { return dialog.exec(); });
        QCOMPARE(result, int(QDialog::Accepted));
        QVERIFY(dialog.pickedInstanceId.isEmpty());
    }
};

QTEST_MAIN(ImportResourceDialogTest)
#include "tst_ImportResourceDialog.moc"
