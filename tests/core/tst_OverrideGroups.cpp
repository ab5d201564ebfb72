/*
 * Saves a group of two settings through OverrideGroups::save and checks the gates, the value the
 * instance then answers and what its file holds. Each run starts from a fresh pair of settings
 * objects: the global one registers the values with their defaults, and the instance overrides
 * each behind a gate of its own. The table crosses the gates' earlier state with the check box and
 * the edited mark.
 */
#include <QTemporaryDir>
#include <QTest>

#include "core/INISettingsObject.h"
#include "core/OverrideGroups.h"
#include "core/Setting.h"

// How a group of an instance's settings is saved behind its gates, against a real global and
// instance settings pair.
class OverrideGroupsTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<INISettingsObject> m_global;
    std::unique_ptr<INISettingsObject> m_instance;

    // Loads the file anew, because get() cannot tell a removed value from one hidden behind a gate
    // that is off: both answer with the global 854.
    bool stored(const QString &key) const
    {
        INIFile file;
        file.loadFile(m_dir.filePath(QStringLiteral("instance.cfg")));
        return file.contains(key);
    }

private slots:
    void init()
    {
        // Qt Test calls init before every data row, so a value saved by one row would otherwise
        // reach the next.
        QFile::remove(m_dir.filePath(QStringLiteral("instance.cfg")));
        m_global = std::make_unique<INISettingsObject>(m_dir.filePath(QStringLiteral("global.cfg")));
        m_instance = std::make_unique<INISettingsObject>(m_dir.filePath(QStringLiteral("instance.cfg")));
        auto width = m_global->registerSetting(QStringLiteral("Width"), 854);
        auto height = m_global->registerSetting(QStringLiteral("Height"), 480);
        auto gateA = m_instance->registerSetting(QStringLiteral("GateA"), false);
        auto gateB = m_instance->registerSetting(QStringLiteral("GateB"), false);
        // Width hangs on GateA and Height on GateB, so the two gates can disagree before a save.
        m_instance->registerOverride(width, gateA);
        m_instance->registerOverride(height, gateB);
    }

    void save_data()
    {
        QTest::addColumn<bool>("gateA");
        QTest::addColumn<bool>("gateB");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("gatesAfter");
        QTest::addColumn<bool>("widthStored");
        // An old width 900 is stored behind the gates; the control shows 1000.
        QTest::newRow("switched on: the shown values become the instance's") << false << false << true << false << 1000 << true << true;
        // Width's own gate is on and the width is unedited, yet 1000 is saved: one gate being off
        // is enough for the group to count as newly switched on.
        QTest::newRow("one gate was off") << true << false << true << false << 1000 << true << true;
        // The control shows 1000 but is not marked as edited, so the stored 900 must survive.
        QTest::newRow("on and untouched: nothing changes") << true << true << true << false << 900 << true << true;
        QTest::newRow("on and edited") << true << true << true << true << 1000 << true << true;
        // The reset removes the stored 900, so Width falls back to the global 854.
        QTest::newRow("switched off: reset") << true << false << false << false << 854 << false << false;
        // Width answers 854 here too, but only because the gate is off; the old 900 stays in the
        // file.
        QTest::newRow("off and untouched: nothing changes") << false << false << false << false << 854 << false << true;
    }
    void save()
    {
        QFETCH(bool, gateA);
        QFETCH(bool, gateB);
        QFETCH(bool, checked);
        QFETCH(bool, edited);
        QFETCH(int, width);
        QFETCH(bool, gatesAfter);
        QFETCH(bool, widthStored);
        // The gate is on while 900 is written, so that it becomes the instance's own value. The
        // gate states of the row are set only afterwards.
        m_instance->set(QStringLiteral("GateA"), true);
        m_instance->set(QStringLiteral("Width"), 900);
        m_instance->set(QStringLiteral("GateA"), gateA);
        m_instance->set(QStringLiteral("GateB"), gateB);
        OverrideGroups::save(*m_instance, {QStringLiteral("GateA"), QStringLiteral("GateB")}, checked,
                             {{QStringLiteral("Width"), 1000, edited}, {QStringLiteral("Height"), 480, false}});
        QCOMPARE(m_instance->get(QStringLiteral("GateA")).toBool(), gatesAfter);
        QCOMPARE(m_instance->get(QStringLiteral("GateB")).toBool(), gatesAfter);
        QCOMPARE(m_instance->get(QStringLiteral("Width")).toInt(), width);
        QCOMPARE(stored(QStringLiteral("Width")), widthStored);
    }

    // Without gates only the edited keys are written.
    void withoutGates()
    {
        // Height is given as 500 but not marked as edited, so it keeps its default of 480.
        OverrideGroups::save(*m_global, {}, true, {{QStringLiteral("Width"), 1000, true}, {QStringLiteral("Height"), 500, false}});
        QCOMPARE(m_global->get(QStringLiteral("Width")).toInt(), 1000);
        QCOMPARE(m_global->get(QStringLiteral("Height")).toInt(), 480);
    }
};

QTEST_GUILESS_MAIN(OverrideGroupsTest)
#include "tst_OverrideGroups.moc"
