/*
 * Checks the order in which the sort proxy presents instances and what it hands out as name and
 * icon. Each test writes instance folders into a temporary directory, loads them into a real list,
 * sets the sort mode in the global settings and reads the rows back through a proxy. The proxy
 * takes its mode from the settings object it shares with the test. Folders must be written before
 * the list loads, and groups are assigned after it. The proxy is local to each test, so it is gone
 * before cleanup() drops the list beneath it.
 */
#include <QAbstractItemModelTester>
#include <QIcon>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "core/GlobalSettingKeys.h"
#include "instances/InstanceList.h"
#include "instances/TestInstanceFixtures.h"
#include "ui/dialogs/IconLibraryFixture.h"
#include "ui/instanceview/InstanceProxyModel.h"

// The order in which the instance views show the instances, over a real instance list.
class InstanceProxyModelTest : public QObject {
    Q_OBJECT

    std::unique_ptr<IconLibraryFixture> m_library;
    // The instance folders and the settings file both live in here, so it has to outlast the list
    // and the settings.
    std::unique_ptr<QTemporaryDir> m_dir;
    SettingsObjectPtr m_global;
    std::unique_ptr<InstanceList> m_instances;

    QString instDir() const { return m_dir->filePath(QStringLiteral("instances")); }

    // Reads the names through the plain model interface from the top row down, so it sees just
    // what a view would.
    static QStringList namesInOrder(const QAbstractItemModel &model)
    {
        QStringList names;
        for (int row = 0; row < model.rowCount(); ++row)
            names << model.index(row, 0).data(Qt::DisplayRole).toString();
        return names;
    }

private slots:
    void initTestCase()
    {
        // Standard paths then point to test locations, which keeps the user's own settings and
        // data out of the run.
        QStandardPaths::setTestModeEnabled(true);
        InstanceList::setGameInstanceFactory(&TestInstances::makeGameLike);
    }

    void init()
    {
        m_library = std::make_unique<IconLibraryFixture>();
        m_dir = std::make_unique<QTemporaryDir>();
        // The temporary directory starts empty, so the folder the list will read has to be made
        // first.
        QDir().mkpath(instDir());
        m_global = TestInstances::makeGlobalSettings(m_dir->filePath(QStringLiteral("global.cfg")));
        // The mode must be registered before the tests set it and the proxy reads it.
        m_global->registerSetting(GlobalSettingKeys::InstSortMode);
    }

    // Objects go in the reverse order of their making: the list uses the settings, and both use
    // files in the directory.
    void cleanup()
    {
        m_instances.reset();
        m_global.reset();
        m_dir.reset();
        m_library.reset();
    }

    // Each row: id, name, group, last launch (ms since the epoch).
    void ordersByGroupThenTheSortMode_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("expected");
        // Comparing character by character would put "Pack 10" before "Pack 2" and the lower-case
        // "pack 1" last; here the numbers count as 1, 2, 10 and case is ignored.
        const QStringList numbered{"p10|Pack 10||0", "p2|Pack 2||0", "p1|pack 1||0"};
        QTest::newRow("numbers by value") << "Name" << numbered << QStringList{"pack 1", "Pack 2", "Pack 10"};
        const QStringList cased{"g|gamma||0", "b|Beta||0", "a|alpha||0"};
        QTest::newRow("case blind") << "Name" << cased << QStringList{"alpha", "Beta", "gamma"};
        // Zed has the last name but no group, so it comes first. Building then precedes Survival,
        // and within Building the names decide.
        const QStringList grouped{"z|Zed||0", "s|Solo|Survival|0", "a|Anvil|Building|0", "c|Crafty|Building|0"};
        QTest::newRow("unnamed group first, then groups in order")
            << "Name" << grouped << QStringList{"Zed", "Anvil", "Crafty", "Solo"};
        // Group names follow the same rule as instance names: alpha, Group 2, Group 10, Zeta. The
        // instance names would give another order, with Ten before Two.
        const QStringList groupCases{"z|Zed|Zeta|0", "t|Ten|Group 10|0", "a|Ann|alpha|0", "w|Two|Group 2|0"};
        QTest::newRow("groups as a person reads them") << "Name" << groupCases << QStringList{"Ann", "Two", "Ten", "Zed"};
        // Grouping outranks the launch time: Aaa was never launched but has no group, so it leads.
        // Within Work the newest comes first: 2000, 1000, then 0 for never.
        const QStringList launched{"old|Old|Work|1000", "never|Never|Work|0", "new|New|Work|2000", "x|Aaa||0"};
        QTest::newRow("last launch, never launched last")
            << "LastLaunch" << launched << QStringList{"Aaa", "New", "Old", "Never"};
        // The mode is matched with its case, so this spelling doesn't select launch order and the
        // Work group falls back to Never, New, Old.
        QTest::newRow("another case is the name order") << "lastlaunch" << launched << QStringList{"Aaa", "Never", "New", "Old"};
        QTest::newRow("unknown mode is the name order") << "Size" << numbered << QStringList{"pack 1", "Pack 2", "Pack 10"};
    }
    void ordersByGroupThenTheSortMode()
    {
        QFETCH(QString, mode);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, expected);
        QHash<QString, QString> groups;
        for (const QString &row : rows) {
            // Empty parts are kept, so "p2|Pack 2||0" still gives four fields and the launch time
            // stays at index 3.
            const QStringList fields = row.split(QLatin1Char('|'));
            QVERIFY(TestInstances::writeInstance(instDir(), fields[0],
                                                 "name=" + fields[1].toUtf8() + "\nlastLaunchTime=" + fields[3].toUtf8() + "\n"));
            // An instance without a group is left out of the map and so is never assigned one.
            if (!fields[2].isEmpty())
                groups.insert(fields[0], fields[2]);
        }
        m_instances = std::make_unique<InstanceList>(m_global, instDir());
        m_instances->loadList();
        // Groups are set on the loaded list by instance id; they are not written to the instance's
        // own file.
        for (auto it = groups.cbegin(); it != groups.cend(); ++it)
            m_instances->setInstanceGroup(it.key(), it.value());
        m_global->set(GlobalSettingKeys::InstSortMode, mode);

        InstanceProxyModel proxy(nullptr, m_library->icons.get(), m_global);
        // The tester is attached before the source model is set, so it also watches the proxy
        // while it is filled and sorted. A broken model rule is reported as a test failure.
        QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        proxy.setSourceModel(m_instances.get());
        proxy.sort(0, Qt::AscendingOrder);
        QCOMPARE(namesInOrder(proxy), expected);
    }

    void aChangedModeTakesEffectAtTheNextSort()
    {
        QVERIFY(TestInstances::writeInstance(instDir(), QStringLiteral("a"), "name=Alpha\nlastLaunchTime=1\n"));
        // Bravo has the later launch, 5 against 1, so the two modes must give opposite orders.
        QVERIFY(TestInstances::writeInstance(instDir(), QStringLiteral("b"), "name=Bravo\nlastLaunchTime=5\n"));
        m_instances = std::make_unique<InstanceList>(m_global, instDir());
        m_instances->loadList();
        m_global->set(GlobalSettingKeys::InstSortMode, QStringLiteral("Name"));
        InstanceProxyModel proxy(nullptr, m_library->icons.get(), m_global);
        proxy.setSourceModel(m_instances.get());
        proxy.sort(0, Qt::AscendingOrder);
        QCOMPARE(namesInOrder(proxy), (QStringList{"Alpha", "Bravo"}));
        m_global->set(GlobalSettingKeys::InstSortMode, QStringLiteral("LastLaunch"));
        // Column and direction are the same as in the first sort, so invalidate() comes first to
        // drop the order already worked out under the old mode.
        proxy.invalidate();
        proxy.sort(0, Qt::AscendingOrder);
        QCOMPARE(namesInOrder(proxy), (QStringList{"Bravo", "Alpha"}));
    }

    void decorationIsTheIconAndTheNameStays()
    {
        // The name holds characters that look like markup, to show that the proxy passes it on
        // unchanged.
        QVERIFY(TestInstances::writeInstance(instDir(), QStringLiteral("a"), "name=Alpha <b>\niconKey=creeper\n"));
        m_instances = std::make_unique<InstanceList>(m_global, instDir());
        m_instances->loadList();
        InstanceProxyModel proxy(nullptr, m_library->icons.get(), m_global);
        proxy.setSourceModel(m_instances.get());
        const QModelIndex index = proxy.index(0, 0);
        QCOMPARE(index.data(Qt::DisplayRole).toString(), QStringLiteral("Alpha <b>"));
        const QVariant decoration = index.data(Qt::DecorationRole);
        // The source model gives the icon key as text, and the proxy turns it into a picture from
        // the icon list it was built with. The last check confirms that the source still returns
        // the key.
        QCOMPARE(decoration.typeId(), QMetaType::QIcon);
        QVERIFY(!decoration.value<QIcon>().isNull());
        QCOMPARE(m_instances->index(0, 0).data(Qt::DecorationRole).toString(), QStringLiteral("creeper"));
    }
};

QTEST_MAIN(InstanceProxyModelTest)
#include "tst_InstanceProxyModel.moc"
