/*
 * Checks which commands InstanceActionStates::of allows for a selection. Each row puts one real
 * instance into a running or broken state, passes it or a null pointer, and compares the general
 * commands flag and the optional launch and kill states.
 */
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "TestInstanceFixtures.h"
#include "instances/InstanceActionStates.h"

using namespace TestInstances;

// The instance commands the main window offers for its selection.
class InstanceActionStatesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void followTheSelection_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("broken");
        QTest::addColumn<bool>("commands");
        QTest::addColumn<QVariant>("launch");  // invalid: left as it is
        QTest::addColumn<QVariant>("kill");

        // With no instance the launch and kill states are empty, which is different from false.
        QTest::newRow("nothing selected") << false << false << false << false << QVariant() << QVariant();
        QTest::newRow("an idle instance") << true << false << false << true << QVariant(true) << QVariant(false);
        QTest::newRow("a running instance") << true << true << false << true << QVariant(false) << QVariant(true);
        // A broken instance keeps the general commands but can be neither launched nor killed.
        QTest::newRow("a broken instance") << true << false << true << true << QVariant(false) << QVariant(false);
    }
    void followTheSelection()
    {
        QFETCH(bool, selected);
        QFETCH(bool, running);
        QFETCH(bool, broken);
        QFETCH(bool, commands);
        QFETCH(QVariant, launch);
        QFETCH(QVariant, kill);

        // Declared before the instance, so the folder is removed only after the instance is
        // destroyed.
        QTemporaryDir dir;
        QVERIFY(writeInstance(dir.path(), QStringLiteral("one")));
        const QString root = QDir(dir.path()).filePath(QStringLiteral("one"));
        GameLikeInstance instance(makeGlobalSettings(dir.filePath(QStringLiteral("global.cfg"))),
                                  std::make_unique<INISettingsObject>(QDir(root).filePath(QStringLiteral("instance.cfg"))), root);
        instance.setRunning(running);
        instance.setBroken(broken);

        const InstanceActionStates states = InstanceActionStates::of(selected ? &instance : nullptr);
        QCOMPARE(states.instanceCommands, commands);
        // Compared first because reading an empty optional is undefined. QCOMPARE leaves the
        // function on a mismatch, so the value below is read only when there is one.
        QCOMPARE(states.launch.has_value(), launch.isValid());
        if (launch.isValid())
            QCOMPARE(*states.launch, launch.toBool());
        QCOMPARE(states.kill.has_value(), kill.isValid());
        if (kill.isValid())
            QCOMPARE(*states.kill, kill.toBool());
    }
};

// No window is needed, as the states are computed from the instance alone.
QTEST_GUILESS_MAIN(InstanceActionStatesTest)
#include "tst_InstanceActionStates.moc"
