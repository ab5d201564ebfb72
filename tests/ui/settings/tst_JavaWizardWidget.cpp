#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include "core/GlobalSettingKeys.h"
#include "java/JavaUtils.h"
#include "java/MemoryThresholds.h"
#include "support/SystemJava.h"
#include "core/Config.h"
#include "support/ui/GroupBoxClicks.h"
#include "support/ui/LinkRecorder.h"
#include "support/ui/ModalAnswerer.h"
#include "support/ui/SettingsPagesFixture.h"
#include "support/ui/UiShots.h"
#include "game/VersionProxyModel.h"
#include "ui/settings/JavaWizardWidget.h"
#include "ui/widgets/VersionSelectWidget.h"

using Status = JavaWizardWidget::JavaStatus;
using Outcome = JavaWizardWidget::ValidationOutcome;

// The setup wizard's Java step on its own: the checks it runs in the background (the real
// system Java, and a stand-in "java" that claims to be 32-bit), the memory notices and what
// going on asks.
class JavaWizardWidgetTest : public QObject {
    Q_OBJECT

    std::unique_ptr<SettingsPagesFixture> m_env;

    template <typename T>
    static T *find(QWidget *widget, const char *name)
    {
        auto *child = widget->findChild<T *>(QLatin1String(name));
        if (!child)
            qWarning() << "no" << name;
        return child;
    }

    // A stand-in for a 32-bit Java that answers the probe and notes each run.
    QString java32()
    {
        const QString path = m_env->path(QStringLiteral("java32/bin/java"));
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write("#!/bin/sh\necho run >> \"$0.runs\"\necho os.arch=x86\necho java.version=1.8.0_51\necho java.vendor=Test\n");
        file.close();
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        return path;
    }
    static int runs(const QString &java)
    {
        QFile file(java + QStringLiteral(".runs"));
        return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
    }

    // A widget past its initialize, with auto-download off so the manual controls show, once
    // the detected list has loaded and the check of the runtime it preselects has ended, with
    // an empty path field.
    std::unique_ptr<JavaWizardWidget> manualWidget()
    {
        auto widget = std::make_unique<JavaWizardWidget>();
        widget->initialize();
        widget->show();
        if (!QTest::qWaitForWindowExposed(widget.get()))
            return {};
        clickIndicator(find<QCheckBox>(widget.get(), "autodetectJavaCheckBox"));
        JavaInstallList *list = m_env->javaInstallList();
        const auto settled = [&] {
            if (!list->isLoaded())
                return false;
            // A loaded list preselects its first runtime, whose check then runs and ends.
            const Status status = widget->javaStatus();
            return list->count() == 0 || (status != Status::NoResult && status != Status::InProgress);
        };
        if (!QTest::qWaitFor(settled, 60000))
            return {};
        find<QLineEdit>(widget.get(), "javaPathTextBox")->clear();
        return widget;
    }

private slots:
    void init()
    {
        m_env = std::make_unique<SettingsPagesFixture>();
        JavaUtils::setStandaloneLocations(QStringLiteral(TH_JARS_DIR "/JavaCheck.jar"), m_env->path(QStringLiteral("java")));
        MemoryThresholds::setTotalRamSource([] { return quint64(16384); });
        m_env->global().set(GlobalSettingKeys::MinMemAlloc, 512);
        m_env->global().set(GlobalSettingKeys::MaxMemAlloc, 3072);
    }
    void cleanup()
    {
        MemoryThresholds::setTotalRamSource({});
        m_env.reset();
    }

    // With auto-download (checked by initialize) the manual controls hide and going on needs
    // no Java; unchecking auto-detect clears and disables auto-download and shows them again.
    void autoDownloadHidesTheManualControls()
    {
        JavaWizardWidget widget;
        widget.initialize();
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        QCOMPARE(widget.minHeapSize(), 512);
        QCOMPARE(widget.maxHeapSize(), 3072);
        auto *download = find<QCheckBox>(&widget, "autodownloadCheckBox");
        QVERIFY(download->isChecked());
        for (const char *manual : {"javaPathTextBox", "javaBrowseBtn", "javaStatusBtn", "versionWidget", "javaDownloadBtn"})
            QVERIFY2(find<QWidget>(&widget, manual)->isHidden(), manual);
        QCOMPARE(widget.validate(), Outcome::AcceptMemoryOnly);
        // A Java it downloads is 64-bit: 3072 of 16384 MiB needs no notice.
        QCOMPARE(find<QLabel>(&widget, "labelMaxMemIcon")->toolTip(), QString());
        // The memory boxes show their unit in the interface language.
        for (const char *memory : {"minMemSpinBox", "maxMemSpinBox", "permGenSpinBox"})
            QCOMPARE(find<QSpinBox>(&widget, memory)->suffix(), JavaWizardWidget::tr(" MiB"));
        UiShots::save(&widget, QStringLiteral("settings"), QStringLiteral("JavaWizardWidget-automatic"));

        clickIndicator(find<QCheckBox>(&widget, "autodetectJavaCheckBox"));
        QVERIFY(!download->isChecked());
        QVERIFY(!download->isEnabled());
        QVERIFY(!widget.autoDownloadJava());
        QVERIFY(!find<QWidget>(&widget, "javaPathTextBox")->isHidden());
        // Before any check a maximum above 2048 counts as too much for a 32-bit Java.
        QCOMPARE(find<QLabel>(&widget, "labelMaxMemIcon")->toolTip(),
                 QCoreApplication::translate("JavaWizardWidget", "You are exceeding the maximum allocation supported by 32-bit installations of Java."));
    }

    // A typed path starts a check only when its file name says "java"; the system Java
    // comes out good and going on takes its path.
    void typedPathsAreChecked()
    {
        const QString java = systemJava();
        if (java.isEmpty())
            QSKIP("no Java on this machine");
        auto widget = manualWidget();
        QVERIFY(widget);
        auto *path = find<QLineEdit>(widget.get(), "javaPathTextBox");
        QTest::keyClicks(path, QStringLiteral("/bin/sh"));
        QCOMPARE(widget->javaStatus(), Status::NoResult);
        path->clear();
        QTest::keyClicks(path, QStringLiteral("/nonexistent/program"));
        QCOMPARE(widget->javaStatus(), Status::NoResult);
        path->clear();
        QTest::keyClicks(path, java);
        QCOMPARE(widget->javaStatus(), Status::InProgress);
        QCOMPARE(widget->validate(), Outcome::Reject);
        QTRY_COMPARE_WITH_TIMEOUT(widget->javaStatus(), Status::Good, 60000);
        QCOMPARE(widget->validate(), Outcome::AcceptAll);
        QCOMPARE(widget->javaPath(), java);
        // The status button tells what the check found, without blocking.
        QTest::mouseClick(find<QToolButton>(widget.get(), "javaStatusBtn"), Qt::LeftButton);
        const QList<QMessageBox *> boxes = widget->findChildren<QMessageBox *>();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first()->windowTitle(), QCoreApplication::translate("JavaWizardWidget", "Java test success"));
        QVERIFY(!boxes.first()->isModal());
        // A listed path that its column elides is whole in its tool tip.
        QTreeView *list = find<VersionSelectWidget>(widget.get(), "versionWidget")->view();
        QVERIFY(list->model()->rowCount() > 0);
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QModelIndex cell = list->model()->index(row, VersionProxyModel::PathColumn);
            QCOMPARE(cell.data(Qt::ToolTipRole).toString(), cell.data().toString());
        }
        UiShots::save(widget.get(), QStringLiteral("settings"), QStringLiteral("JavaWizardWidget-manual"));
    }

    void validationWording_data()
    {
        QTest::addColumn<int>("max");
        QTest::addColumn<QString>("title");
        QTest::newRow("at 2048") << 2048 << QCoreApplication::translate("JavaWizardWidget", "No Java version selected");
        QTest::newRow("at 2049") << 2049 << QCoreApplication::translate("JavaWizardWidget", "32-bit Java detected");
    }
    // With no working Java shown and a 32-bit answer last, going on asks; the wording names the
    // 32-bit limit only above it. Yes goes on without the path; No stays; Help opens the
    // "java-wizard" help page and stays.
    void validationWording()
    {
        QFETCH(int, max);
        QFETCH(QString, title);
        const QString java = java32();
        auto widget = manualWidget();
        QVERIFY(widget);
        auto *path = find<QLineEdit>(widget.get(), "javaPathTextBox");
        QTest::keyClicks(path, java);
        QTRY_COMPARE_WITH_TIMEOUT(widget->javaStatus(), Status::Good, 30000);
        // The 32-bit answer stays the last result when the path no longer names a Java.
        path->clear();
        QTest::keyClicks(path, QStringLiteral("/bin/sh"));
        QCOMPARE(widget->javaStatus(), Status::NoResult);
        find<QSpinBox>(widget.get(), "maxMemSpinBox")->setValue(max);
        LinkRecorder links;
        ModalAnswerer answers({QMessageBox::Yes, QMessageBox::No, QMessageBox::Help});
        QCOMPARE(widget->validate(), Outcome::AcceptMemoryOnly);
        QCOMPARE(widget->validate(), Outcome::Reject);
        QVERIFY(links.opened.isEmpty());
        QCOMPARE(widget->validate(), Outcome::Reject);
        QCOMPARE(answers.titles, (QStringList{title, title, title}));
        QCOMPARE(links.opened, QList<QUrl>{QUrl(BuildConfig.helpPageUrlTemplate.arg(QStringLiteral("java-wizard")))});
    }

    // Memory edits are taken up after 500 ms, and then re-check the path with the new sizes.
    void memoryEditsWait()
    {
        const QString java = java32();
        auto widget = manualWidget();
        QVERIFY(widget);
        QTest::keyClicks(find<QLineEdit>(widget.get(), "javaPathTextBox"), java);
        QTRY_COMPARE(runs(java), 1);
        QTRY_VERIFY(widget->javaStatus() != Status::InProgress);
        auto *min = find<QSpinBox>(widget.get(), "minMemSpinBox");
        QElapsedTimer clock;
        clock.start();
        min->setValue(1024);
        QCOMPARE(runs(java), 1);
        QTRY_COMPARE(runs(java), 2);
        QVERIFY2(clock.elapsed() >= 450, qPrintable(QString::number(clock.elapsed())));
        // A change and its undo inside the wait check nothing.
        min->setValue(2048);
        min->setValue(1024);
        find<QSpinBox>(widget.get(), "maxMemSpinBox")->setValue(4096);
        QTRY_COMPARE(runs(java), 3);
    }
};

QTEST_MAIN(JavaWizardWidgetTest)
#include "tst_JavaWizardWidget.moc"
