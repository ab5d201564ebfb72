/*
 * Types and clicks in the Java settings widget and compares what ends up in the settings. Built
 * with null the widget edits the global settings, built with an instance it edits that instance's.
 * It reads the settings when built, so tests store their starting values first. saveSettings()
 * writes the controls back, while an edit of an instance's path clears AutomaticJava at once. The
 * tests of Detect and Test wait for Java processes, hence their long timeouts.
 */
#include <QTextBlock>
#include <QTextDocument>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "core/GlobalSettingKeys.h"
#include "core/INIFile.h"
#include "game/MinecraftSettingKeys.h"
#include "instances/InstanceSettingKeys.h"
#include "java/JavaUtils.h"
#include "java/MemoryThresholds.h"
#include "core/Rainbow.h"
#include "support/SystemJava.h"
#include "support/ui/GroupBoxClicks.h"
#include "support/ui/InstanceSettingsInput.h"
#include "support/ui/JavaPickers.h"
#include "support/ui/ModalAnswerer.h"
#include "support/ui/SettingsPagesFixture.h"
#include "support/ui/UiShots.h"
#include "support/ui/WhenModal.h"
#include "ui/dialogs/VersionSelectDialog.h"
#include "ui/settings/JavaSettingsWidget.h"

namespace Global = GlobalSettingKeys;
namespace Instance = InstanceSettingKeys;
namespace Game = MinecraftSettingKeys;

namespace {

using InstanceSettingsInput::find;

// Replaces the number by typing, as a user would; without selecting first, the digits would be
// added to the old value.
void typeNumber(QSpinBox *box, int value)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QString::number(value));
}

}  // namespace

// The Java settings in both modes over the real settings, with the machine's Java for Detect
// and Test, and a memory figure of the test's choosing for the notices.
class JavaSettingsWidgetTest : public QObject {
    Q_OBJECT

    std::unique_ptr<SettingsPagesFixture> m_env;
    // Made from m_env, so cleanup() releases it first.
    std::unique_ptr<MinecraftInstance> m_instance;

private slots:
    void init()
    {
        m_env = std::make_unique<SettingsPagesFixture>();
        m_instance = m_env->makeInstance();
        // Sets the jar used to check a Java and the folder of managed runtimes, where
        // detect32Bit() puts its own.
        JavaUtils::setStandaloneLocations(QStringLiteral(TH_JARS_DIR "/JavaCheck.jar"), m_env->path(QStringLiteral("java")));
        // Takes the place of the machine's real memory, so the rows of memoryNotice_data() give
        // the same notices everywhere.
        MemoryThresholds::setTotalRamSource([] { return quint64(16384); });
    }
    void cleanup()
    {
        // The source is global, so the test's figure is taken out again after each row.
        MemoryThresholds::setTotalRamSource({});
        m_instance.reset();
        m_env.reset();
    }

    void heapPairs_data()
    {
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("storedMin");
        QTest::addColumn<int>("storedMax");
        QTest::newRow("in order") << 1024 << 2048 << 1024 << 2048;
        QTest::newRow("reversed") << 2048 << 1024 << 1024 << 2048;
        QTest::newRow("equal") << 1536 << 1536 << 1536 << 1536;
    }
    // A pair typed in reverse order is stored the right way round; a stored reversed pair
    // loads the right way round too.
    void heapPairs()
    {
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(int, storedMin);
        QFETCH(int, storedMax);
        // Stored the wrong way round on purpose: 4096 and 1024 must open as 1024 and 4096 in the
        // boxes.
        m_env->global().set(Global::MinMemAlloc, 4096);
        m_env->global().set(Global::MaxMemAlloc, 1024);
        JavaSettingsWidget widget(nullptr);
        QCOMPARE(find<QSpinBox>(&widget, "minMemSpinBox")->value(), 1024);
        QCOMPARE(find<QSpinBox>(&widget, "maxMemSpinBox")->value(), 4096);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        typeNumber(find<QSpinBox>(&widget, "minMemSpinBox"), min);
        typeNumber(find<QSpinBox>(&widget, "maxMemSpinBox"), max);
        // The boxes may stand in reverse order until now; only the stored pair has to be in order.
        // Typing 2048 and then 1024 stores 1024 as the minimum and 2048 as the maximum.
        widget.saveSettings();
        QCOMPARE(m_env->global().get(Global::MinMemAlloc), storedMin);
        QCOMPARE(m_env->global().get(Global::MaxMemAlloc), storedMax);
    }

    // The arguments are one line for the launch; nothing else is trimmed.
    void jvmArgumentsOnOneLine()
    {
        JavaSettingsWidget widget(nullptr);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        auto *args = find<QPlainTextEdit>(&widget, "jvmArgsTextBox");
        args->setFocus();
        QTest::keyClicks(args, QStringLiteral(" -Da=1"));
        QTest::keyClick(args, Qt::Key_Return);
        QTest::keyClicks(args, QStringLiteral("-Db=2"));
        QTest::keyClick(args, Qt::Key_Return);
        QTest::keyClicks(args, QStringLiteral("-Dc=3 "));
        widget.saveSettings();
        // Each Return has become one space, while the space typed at the very start and the one at
        // the end are kept.
        QCOMPARE(m_env->global().get(Global::JvmArgs), QStringLiteral(" -Da=1 -Db=2 -Dc=3 "));
    }

    void memoryNotice_data()
    {
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("colour");  // the notice's hue
        // 16384 is exactly the figure set in init(), so reaching the capacity already brings the
        // red notice.
        QTest::newRow("all of it") << 512 << 16384 << QCoreApplication::translate("JavaSettingsWidget", "Your maximum memory allocation exceeds your system memory capacity.")
                                   << "red";
        // 15000 is about 92 percent of 16384: still below the capacity, but near enough for the
        // warning.
        QTest::newRow("close to it") << 512 << 15000
                                     << QCoreApplication::translate("JavaSettingsWidget", "Your maximum memory allocation is close to your system memory capacity.") << "#f5c211";
        QTest::newRow("below the minimum")
            << 2048 << 1024 << QCoreApplication::translate("JavaSettingsWidget", "Your maximum memory allocation is below the minimum memory allocation.") << "#f5c211";
        // Half of the memory brings no notice, and a maximum equal to the minimum does not count
        // as below it.
        QTest::newRow("fine") << 8192 << 8192 << QString() << QString();
    }
    // The notice follows the spin boxes, in its colour made readable on the window; it never
    // blocks a save.
    void memoryNotice()
    {
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(QString, notice);
        QFETCH(QString, colour);
        JavaSettingsWidget widget(nullptr);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        find<QSpinBox>(&widget, "minMemSpinBox")->setValue(min);
        // The maximum is typed last, so the notice read next is the one that follows typing and
        // not the one from loading.
        typeNumber(find<QSpinBox>(&widget, "maxMemSpinBox"), max);
        auto *label = find<QLabel>(&widget, "labelMaxMemNotice");
        // The label holds rich text; the document gives both its plain words and the colour they
        // are drawn in.
        QTextDocument shown;
        shown.setHtml(label->text());
        QCOMPARE(shown.toPlainText(), notice);
        if (!notice.isEmpty()) {
            const QColor drawn = shown.firstBlock().begin().fragment().charFormat().foreground().color();
            const QColor background = label->palette().color(label->backgroundRole());
            QVERIFY2(Rainbow::contrastRatio(drawn, background) >= 4.5, qPrintable(drawn.name() + " on " + background.name()));
            // Only the hue is compared, in steps of ten degrees, since the shade may be changed
            // for contrast. #f5c211 has hue 46, so a drawn hue from 40 to 49 passes.
            QCOMPARE(drawn.hsvHue() / 10, QColor::fromString(colour).hsvHue() / 10);
        }
        QCOMPARE(label->isHidden(), notice.isEmpty());
        if (QByteArray(QTest::currentDataTag()) == "close to it")
            UiShots::save(&widget, QStringLiteral("settings"), QStringLiteral("JavaSettingsWidget-global"));
        widget.saveSettings();
        // The pair is put in order on saving: for 2048 and 1024 the stored maximum is 2048.
        QCOMPARE(m_env->global().get(Global::MaxMemAlloc), std::max(min, max));
    }

    // Global mode: no downloader button, no group checks; auto-detect off disables and clears
    // auto-download. A stored pair of "off, on" shows auto-download checked but disabled, and
    // an untouched save keeps both.
    void globalSwitches()
    {
        m_env->global().set(Global::AutomaticJavaSwitch, false);
        m_env->global().set(Global::AutomaticJavaDownload, true);
        JavaSettingsWidget widget(nullptr);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        QVERIFY(find<QWidget>(&widget, "javaDownloadBtn")->isHidden());
        QVERIFY(!find<QGroupBox>(&widget, "memoryGroupBox")->isCheckable());
        auto *detect = find<QCheckBox>(&widget, "autodetectJavaCheckBox");
        auto *download = find<QCheckBox>(&widget, "autodownloadJavaCheckBox");
        QVERIFY(!detect->isChecked());
        QVERIFY(download->isChecked());
        QVERIFY(!download->isEnabled());
        // Saved without a click, so the disabled download box must keep its stored "on" and not be
        // written as off.
        widget.saveSettings();
        QVERIFY(!m_env->global().get(Global::AutomaticJavaSwitch));
        QVERIFY(m_env->global().get(Global::AutomaticJavaDownload));
        // The first click turns detection on and frees the download box; the second turns it off
        // again and clears that box. Only a click clears it, as the loaded pair above showed.
        clickIndicator(detect);
        QVERIFY(download->isEnabled());
        clickIndicator(detect);
        QVERIFY(!download->isChecked());
        widget.saveSettings();
        QVERIFY(!m_env->global().get(Global::AutomaticJavaDownload));
    }

    // Instance mode: the global-only boxes are hidden; unchecking Memory resets its four keys.
    // Editing the path clears the instance's AutomaticJava at once; loading never does; a Java
    // the launch picks while the widget is open shows up in it.
    void instanceMode()
    {
        auto s = m_instance->settings();
        // The overrides and values are stored before the widget is built, so the memory group
        // opens checked and can be unchecked below.
        s->set(Game::OverrideMemory, true);
        s->set(Global::MaxMemAlloc, 3000);
        s->set(Global::PermGen, 99);
        s->set(Instance::OverrideJavaLocation, true);
        s->set(Global::JavaPath, QStringLiteral("/opt/java/bin/java"));
        s->set(Instance::AutomaticJava, true);
        JavaSettingsWidget widget(m_instance.get());
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        for (const char *hidden : {"skipWizardCheckBox", "autodetectJavaCheckBox", "autodownloadJavaCheckBox"})
            QVERIFY2(find<QWidget>(&widget, hidden)->isHidden(), hidden);
        // Loading puts text into the path box too, and that must not be taken for an edit.
        QVERIFY(s->get(Instance::AutomaticJava));
        // The memory boxes show their unit in the interface language.
        for (const char *memory : {"minMemSpinBox", "maxMemSpinBox", "permGenSpinBox"})
            QCOMPARE(find<QSpinBox>(&widget, memory)->suffix(), JavaSettingsWidget::tr(" MiB"));
        UiShots::save(&widget, QStringLiteral("settings"), QStringLiteral("JavaSettingsWidget-instance"));

        auto *path = find<QLineEdit>(&widget, "javaPathTextBox");
        path->setFocus();
        // One removed character is edit enough, and the flag goes without a save.
        QTest::keyClick(path, Qt::Key_Backspace);
        QVERIFY(!s->get(Instance::AutomaticJava));

        // Set from outside while the widget is open, as a launch would; the box must take it over
        // in place of the edited text.
        s->set(Global::JavaPath, QStringLiteral("/opt/other/bin/java"));
        QCOMPARE(path->text(), QStringLiteral("/opt/other/bin/java"));

        clickGroupCheck(find<QGroupBox>(&widget, "memoryGroupBox"));
        widget.saveSettings();
        QVERIFY(!s->get(Game::OverrideMemory));
        // Reads the file itself, because get() gives a value whether or not the key is stored.
        INIFile file;
        file.loadFile(m_instance->instanceRoot() + QStringLiteral("/instance.cfg"));
        // MaxMemAlloc and PermGen were set above, so their absence here shows that they were
        // removed.
        for (const auto &key : {Global::MinMemAlloc.id(), Global::MaxMemAlloc.id(), Global::PermGen.id(), Global::LowMemWarning.id()})
            QVERIFY2(!file.contains(key), qPrintable(key));
        QCOMPARE(file.value(Global::JavaPath.id()).toString(), QStringLiteral("/opt/other/bin/java"));
    }

    // Detect lists the machine's Java and fills the path with the chosen one.
    void detectListsTheSystemJava()
    {
        const QString java = systemJava();
        if (java.isEmpty())
            QSKIP("no Java on this machine");
        JavaSettingsWidget widget(nullptr);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        // Becomes true only if the callback gets past its wait: a timeout there leaves the
        // callback early, and the check after the click then fails.
        bool listed = false;
        whenModal<VersionSelectDialog>(this, [&](VersionSelectDialog *dialog) {
            VersionSelectWidget *list = dialog->versionSelectWidget();
            QTRY_VERIFY_WITH_TIMEOUT(javaRow(list, java) >= 0, 60000);
            clickRow(list, javaRow(list, java));
            listed = true;
            UiShots::save(dialog, QStringLiteral("settings"), QStringLiteral("JavaSettingsWidget-detect"));
            QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        QTest::mouseClick(find<QPushButton>(&widget, "javaDetectBtn"), Qt::LeftButton);
        QVERIFY(listed);
        const QString chosen = find<QLineEdit>(&widget, "javaPathTextBox")->text();
        // Canonical paths are compared because one Java can be reached through several links.
        QCOMPARE(QFileInfo(chosen).canonicalFilePath(), QFileInfo(java).canonicalFilePath());
        // Nothing is stored before the page is applied.
        QVERIFY(m_env->global().get(Global::JavaPath).isEmpty());
    }

    void detect32Bit_data()
    {
        QTest::addColumn<int>("max");
        QTest::addColumn<bool>("warned");
        // The limit itself is still allowed: 2048 brings no warning, 2049 does.
        QTest::newRow("at the limit") << 2048 << false;
        QTest::newRow("above it") << 2049 << true;
    }
    // Choosing a 32-bit runtime warns when the maximum is above what it can use, and takes
    // the path all the same. The runtime is a stand-in that answers the probe as 32-bit,
    // found in the managed Java folder.
    void detect32Bit()
    {
        QFETCH(int, max);
        QFETCH(bool, warned);
        const QString java = m_env->path(QStringLiteral("java/x86/bin/java"));
        QVERIFY(QDir().mkpath(QFileInfo(java).path()));
        QFile script(java);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script prints the properties the probe reads; os.arch=x86 is what makes it count as
        // 32-bit.
        script.write("#!/bin/sh\necho os.arch=x86\necho java.version=1.8.0_51\necho java.vendor=Test\n");
        script.close();
        // The file is created without the execute permission, and the probe could not start it
        // without that.
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);

        JavaSettingsWidget widget(nullptr);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        // Set before Detect is pressed, because the warning depends on the maximum in the box when
        // the runtime is chosen.
        find<QSpinBox>(&widget, "maxMemSpinBox")->setValue(max);
        QStringList titles;
        whenModal<VersionSelectDialog>(this, [&](VersionSelectDialog *dialog) {
            VersionSelectWidget *list = dialog->versionSelectWidget();
            QTRY_VERIFY_WITH_TIMEOUT(javaRow(list, java) >= 0, 60000);
            clickRow(list, javaRow(list, java));
            // Armed only now, just before the click on Ok that raises the warning, and not at all
            // when none is expected.
            if (warned)
                ModalAnswerer::answerNext(QMessageBox::Ok, false, &titles);
            QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        QTest::mouseClick(find<QPushButton>(&widget, "javaDetectBtn"), Qt::LeftButton);
        QCOMPARE(titles, warned ? QStringList{QCoreApplication::translate("JavaSettingsWidget", "Confirm Selection")} : QStringList());
        // Checked in both rows: the path is taken over after the warning just as without it.
        QCOMPARE(QFileInfo(find<QLineEdit>(&widget, "javaPathTextBox")->text()).canonicalFilePath(), QFileInfo(java).canonicalFilePath());
    }

    // Test runs the check jar on the path shown and says how it went; a second click while
    // it runs starts nothing.
    void testRunsTheCheckJar()
    {
        const QString java = systemJava();
        if (java.isEmpty())
            QSKIP("no Java on this machine");
        JavaSettingsWidget widget(nullptr);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        QTest::keyClicks(find<QLineEdit>(&widget, "javaPathTextBox"), java);
        find<QSpinBox>(&widget, "minMemSpinBox")->setValue(256);
        find<QSpinBox>(&widget, "maxMemSpinBox")->setValue(512);
        auto *test = find<QPushButton>(&widget, "javaTestBtn");
        QTest::mouseClick(test, Qt::LeftButton);
        // Follows at once, while the first check is still running.
        QTest::mouseClick(test, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!widget.findChildren<QMessageBox *>().isEmpty(), 60000);
        const QList<QMessageBox *> boxes = widget.findChildren<QMessageBox *>();
        // A second run would bring a box of its own, so exactly one box shows that the second
        // click started nothing.
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first()->windowTitle(), QCoreApplication::translate("JavaCommon", "Java test success"));
    }
};

QTEST_MAIN(JavaSettingsWidgetTest)
#include "tst_JavaSettingsWidget.moc"
