/*
 * Checks BaseInstance from both sides: a test writes raw INI text to instance.cfg, opens a
 * GameLikeInstance over it, and then compares what the getters return with what the file holds
 * afterwards. Before each test function and each data row, init empties the instance folder and
 * makes new global settings. Every instance gets those same settings, so a value set on m_global
 * is the fallback for keys the instance does not override. NullInstance is covered by a single
 * test that builds it directly.
 */
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "TestInstanceFixtures.h"
#include "support/TestFiles.h"
#include "core/INIFile.h"
#include "core/INISettingsObject.h"
#include "instances/NullInstance.h"

using namespace TestInstances;

class BaseInstanceTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Replaced by init; the instances a test opens share it, so a test can change a global value
    // while an instance is open.
    std::shared_ptr<SettingsObject> m_global;

    QString root() const { return m_dir.filePath(QStringLiteral("inst")); }
    QString cfg() const { return FS::PathCombine(root(), QStringLiteral("instance.cfg")); }

    // Opens an instance over cfg(). Null content, the default, leaves the file as it is. A second
    // call in the same test writes to the same file, so an instance opened earlier should not be
    // relied on after it.
    std::unique_ptr<GameLikeInstance> open(const QByteArray &content = {})
    {
        if (!content.isNull())
            TestFiles::write(cfg(), content);
        return std::make_unique<GameLikeInstance>(m_global, std::make_unique<INISettingsObject>(cfg()), root());
    }

private slots:
    // Runs once before all tests and redirects the standard paths to test locations, away from the
    // user's own files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        QDir(root()).removeRecursively();
        QDir().mkpath(root());
        // The old file has to go before the new settings object is made over the same path, or
        // values stored by the previous test could reach this one.
        QFile::remove(m_dir.filePath(QStringLiteral("global.cfg")));
        m_global = makeGlobalSettings(m_dir.filePath(QStringLiteral("global.cfg")));
    }

    void constructionRepairsStoredValues()
    {
        // The file has a negative total and no uuid. The total is expected to read as 0, and a
        // uuid to be made up as 32 lowercase hex digits without braces or dashes.
        auto inst = open("totalTimePlayed=-5\nname=Foo\n");
        QCOMPARE(inst->totalTimePlayed(), 0);
        // storedValue reads the file anew, so this shows that the bad value is gone from disk and
        // not just hidden by the getter.
        QVERIFY(!storedValue(cfg(), QStringLiteral("totalTimePlayed")).isValid());
        QCOMPARE(inst->uuid().size(), 32);
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(inst->uuid()).hasMatch());
        QCOMPARE(storedValue(cfg(), QStringLiteral("uuid")).toString(), inst->uuid());
        QCOMPARE(inst->name(), QStringLiteral("Foo"));
        // The id is the name of the instance folder, not the name in the settings.
        QCOMPARE(inst->id(), QStringLiteral("inst"));

        // A uuid already in the file is kept, so the identity of an instance survives reopening.
        auto again = open("uuid=0123456789abcdef0123456789abcdef\n");
        QCOMPARE(again->uuid(), QStringLiteral("0123456789abcdef0123456789abcdef"));
    }

    void playTimeIsRecordedOnlyWhenAsked_data()
    {
        QTest::addColumn<QByteArray>("cfg");
        QTest::addColumn<bool>("globalRecord");
        QTest::addColumn<bool>("recorded");
        QTest::newRow("global on") << QByteArray() << true << true;
        QTest::newRow("global off") << QByteArray() << false << false;
        // The instance's own RecordGameTime counts only while OverrideGameTime is true. Here the
        // gate is open, so its false beats the global true; in the next row the gate is closed,
        // the same false is ignored and the session is recorded.
        QTest::newRow("instance off, gate on") << QByteArray("OverrideGameTime=true\nRecordGameTime=false\n") << true << false;
        QTest::newRow("instance off, gate off") << QByteArray("OverrideGameTime=false\nRecordGameTime=false\n") << true << true;
    }
    void playTimeIsRecordedOnlyWhenAsked()
    {
        QFETCH(QByteArray, cfg);
        QFETCH(bool, globalRecord);
        QFETCH(bool, recorded);
        m_global->set(QStringLiteral("RecordGameTime"), globalRecord);
        // A session of no time at all: a recorded stop shows as lastTimePlayed going to 0.
        auto inst = open(cfg + "lastTimePlayed=77\n");
        inst->setRunning(true);
        inst->setMinecraftRunning(true);
        // The file holds no lastLaunchTime, so a value other than 0 can only come from this start.
        QCOMPARE(inst->lastLaunch() != 0, recorded);
        inst->setRunning(false);
        inst->setMinecraftRunning(false);
        // Without recording, the 77 written above must survive the stop. The method needs this->
        // because the fetched column cfg hides it.
        QCOMPARE(storedValue(this->cfg(), QStringLiteral("lastTimePlayed")).toInt(), recorded ? 0 : 77);
        QCOMPARE(inst->lastTimePlayed(), recorded ? 0 : 77);
    }

    void resetTimePlayedKeepsLastLaunch()
    {
        auto inst = open("totalTimePlayed=100\nlastTimePlayed=90\nlastLaunchTime=1234\n");
        QCOMPARE(inst->totalTimePlayed(), 100);
        QCOMPARE(inst->lastTimePlayed(), 90);
        inst->resetTimePlayed();
        QCOMPARE(inst->totalTimePlayed(), 0);
        QCOMPARE(inst->lastTimePlayed(), 0);
        // Only the two play times are cleared; the launch time stays at 1234.
        QCOMPARE(inst->lastLaunch(), 1234);
    }

    void shortcutsAreReadStrictly_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("count");
        QTest::newRow("not json") << QStringLiteral("nonsense") << 0;
        QTest::newRow("object") << QStringLiteral("{}") << 0;
        QTest::newRow("numbers") << QStringLiteral("[1,2]") << 0;
        // %1 stands for the path of a file that exists. The bad rows below change one thing each
        // against this one: a target of 3 is refused where 2 is accepted, a target given as text
        // or left out is refused, and so is a path with no file behind it.
        QTest::newRow("good") << QStringLiteral("[{\"name\":\"a\",\"filePath\":\"%1\",\"target\":2}]") << 1;
        QTest::newRow("target 3") << QStringLiteral("[{\"name\":\"a\",\"filePath\":\"%1\",\"target\":3}]") << 0;
        QTest::newRow("target text") << QStringLiteral("[{\"name\":\"a\",\"filePath\":\"%1\",\"target\":\"0\"}]") << 0;
        QTest::newRow("target missing") << QStringLiteral("[{\"name\":\"a\",\"filePath\":\"%1\"}]") << 0;
        QTest::newRow("numeric name") << QStringLiteral("[{\"name\":5,\"filePath\":\"%1\",\"target\":0}]") << 0;
        QTest::newRow("gone path") << QStringLiteral("[{\"name\":\"a\",\"filePath\":\"%1.gone\",\"target\":0}]") << 0;
    }
    void shortcutsAreReadStrictly()
    {
        QFETCH(QString, json);
        QFETCH(int, count);
        const QString shortcutFile = m_dir.filePath(QStringLiteral("shortcut.desktop"));
        TestFiles::write(shortcutFile);
        auto inst = open("name=x\n");
        // arg is called only when there is a %1 to fill, as Qt prints a warning for a string
        // without a place marker.
        inst->settings()->set(QStringLiteral("shortcuts"), json.contains(QLatin1String("%1")) ? json.arg(shortcutFile) : json);
        QCOMPARE(inst->shortcuts().size(), count);
    }

    void shortcutsRoundTrip()
    {
        const QString a = m_dir.filePath(QStringLiteral("a.desktop"));
        TestFiles::write(a);
        auto inst = open("name=x\n");
        inst->registerShortcut({QStringLiteral("A"), a, ShortcutTarget::Applications});
        inst->registerShortcut({QStringLiteral("B"), a, ShortcutTarget::Other});
        const auto list = inst->shortcuts();
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[1].name, QStringLiteral("B"));
        QCOMPARE(list[0].target, ShortcutTarget::Applications);
        // The list is stored as JSON without padding. The file path is part of the value, so this
        // check needs a temporary folder whose path has no space.
        QVERIFY(!storedValue(cfg(), QStringLiteral("shortcuts")).toString().contains(QLatin1Char(' ')));
    }

    void linkedInstances()
    {
        auto inst = open("name=x\n");
        inst->addLinkedInstanceId(QStringLiteral("Other"));
        // Adding the same id twice keeps both entries, yet a single removal below takes out both:
        // the stored list is then [] and a second removal returns false.
        inst->addLinkedInstanceId(QStringLiteral("Other"));
        QCOMPARE(inst->getLinkedInstances(), QStringList({QStringLiteral("Other"), QStringLiteral("Other")}));
        QVERIFY(!inst->isLinkedToInstanceId(QStringLiteral("other")));
        QVERIFY(inst->removeLinkedInstanceId(QStringLiteral("Other")));
        QCOMPARE(storedValue(cfg(), QStringLiteral("linkedInstances")).toString(), QStringLiteral("[]"));
        QVERIFY(!inst->removeLinkedInstanceId(QStringLiteral("Other")));
        // Text that is not valid JSON reads as an empty list.
        inst->settings()->set(QStringLiteral("linkedInstances"), QStringLiteral("{broken"));
        QVERIFY(inst->getLinkedInstances().isEmpty());
    }

    void consoleKeysGoToTheGlobalSettings()
    {
        auto inst = open("name=x\n");
        // A console key set through the instance lands in the global settings and leaves no copy
        // in instance.cfg.
        inst->settings()->set(QStringLiteral("ConsoleMaxLines"), 42);
        QCOMPARE(m_global->get(QStringLiteral("ConsoleMaxLines")).toInt(), 42);
        QVERIFY(!storedValue(cfg(), QStringLiteral("ConsoleMaxLines")).isValid());
        QCOMPARE(getConsoleMaxLines(inst->settings().get()), 42);
        m_global->set(QStringLiteral("ConsoleMaxLines"), QStringLiteral("lots"));
        // Must come before the call that warns; the test also fails if the message never appears.
        QTest::ignoreMessage(QtWarningMsg, "ConsoleMaxLines has nonsensical value, defaulting to 100000");
        QCOMPARE(getConsoleMaxLines(inst->settings().get()), 100000);
    }

    void commandsFollowTheirGate()
    {
        m_global->set(QStringLiteral("PreLaunchCommand"), QStringLiteral("global"));
        auto inst = open("PreLaunchCommand=own\n");
        QCOMPARE(inst->getPreLaunchCommand(), QStringLiteral("global"));
        // The same own command as above, now with its gate open, so it wins over the global one.
        auto gated = open("PreLaunchCommand=own\nOverrideLaunchCmd=true\n");
        QCOMPARE(gated->getPreLaunchCommand(), QStringLiteral("own"));
        QCOMPARE(gated->extraArguments(), QStringList());
        // Quotes group words: the text splits into two arguments, and the second keeps its space
        // and loses its quotes.
        gated->settings()->set(QStringLiteral("JvmArgs"), QStringLiteral("-Xmx1G \"-Da=b c\""));
        QCOMPARE(gated->extraArguments(), QStringList({QStringLiteral("-Xmx1G"), QStringLiteral("-Da=b c")}));
    }

    void signalsAndStatus()
    {
        auto inst = open("iconKey=stone\n");
        QSignalSpy props(inst.get(), &BaseInstance::propertiesChanged);
        QSignalSpy status(inst.get(), &BaseInstance::statusChanged);
        inst->setIconKey(QStringLiteral("stone"));
        inst->setNotes(QStringLiteral("n"));
        inst->setCrashed(false);
        inst->setCrashed(true);
        inst->iconUpdated(QStringLiteral("other"));
        inst->iconUpdated(QStringLiteral("stone"));
        // One total for the six calls above, of which three are expected to emit. Adding or
        // dropping a call here can shift the number.
        QCOMPARE(props.count(), 3);
        inst->invalidate();
        // The second call must not emit again, as the status is already Gone.
        inst->invalidate();
        QCOMPARE(status.count(), 1);
        QCOMPARE(inst->currentStatus(), BaseInstance::Status::Gone);
        QVERIFY(inst->syncInstanceDirName(inst->instanceRoot()));
    }

    void nullInstanceIsAPlaceholder()
    {
        TestFiles::write(cfg(), "InstanceType=Weird\n");
        // Built directly because open makes a GameLikeInstance. JvmArgs is absent since that class
        // registers the key itself, and instanceType still gives the type stored in the file while
        // typeName is fixed.
        NullInstance inst(m_global, std::make_unique<INISettingsObject>(cfg()), root());
        QVERIFY(inst.isBroken());
        QVERIFY(!inst.canLaunch());
        QVERIFY(!inst.canEdit());
        QVERIFY(!inst.canExport());
        QCOMPARE(inst.typeName(), QStringLiteral("Null"));
        QVERIFY(!inst.settings()->contains(QStringLiteral("JvmArgs")));
        QCOMPARE(inst.instanceType(), QStringLiteral("Weird"));
    }

    void managedPack()
    {
        auto source = open("name=x\n");
        source->setManagedPack(QStringLiteral("modrinth"), QStringLiteral("id1"), QStringLiteral("Pack"),
                               QStringLiteral("v1"), QStringLiteral("1.0"));
        // The second instance needs a folder and settings file of its own, or the copy would read
        // back the source's values.
        TestFiles::write(m_dir.filePath(QStringLiteral("other/instance.cfg")), "name=y\n");
        GameLikeInstance other(m_global, std::make_unique<INISettingsObject>(m_dir.filePath(QStringLiteral("other/instance.cfg"))),
                               m_dir.filePath(QStringLiteral("other")));
        other.copyManagedPack(*source);
        QVERIFY(other.isManagedPack());
        QCOMPARE(other.getManagedPackName(), QStringLiteral("Pack"));
        // The version name is the last argument of setManagedPack, 1.0, and not the v1 before it.
        QCOMPARE(other.getManagedPackVersionName(), QStringLiteral("1.0"));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc include below is
// required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(BaseInstanceTest)
#include "tst_BaseInstance.moc"
