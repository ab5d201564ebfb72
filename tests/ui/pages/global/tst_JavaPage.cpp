#include <QDialogButtonBox>
#include <QFile>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "core/GlobalSettingKeys.h"
#include "java/JavaInstallList.h"
#include "java/JavaUtils.h"
#include "support/SystemJava.h"
#include "support/ui/JavaPickers.h"
#include "support/ui/ModalAnswerer.h"
#include "support/ui/SettingsPagesFixture.h"
#include "support/ui/UiShots.h"
#include "ui/pages/global/JavaPage.h"
#include "ui/widgets/VersionListView.h"
#include "ui/widgets/VersionSelectWidget.h"

// The global Java page: its managed runtimes, scanned in a temporary Java folder whose
// runtimes are links to the machine's Java, removed one folder at a time; and its apply.
class JavaPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<SettingsPagesFixture> m_env;
    QString m_javaFolder;

    // A runtime folder of the Java folder whose bin/java is the machine's Java; `into` is
    // where the folder really lies (the Java folder itself unless it is to be linked in).
    bool addRuntime(const QString &name, const QString &into = QString())
    {
        const QString folder = (into.isEmpty() ? m_javaFolder : into) + QLatin1Char('/') + name;
        if (!QDir().mkpath(folder + QStringLiteral("/bin")) || !QFile::link(systemJava(), folder + QStringLiteral("/bin/java")))
            return false;
        return into.isEmpty() || QFile::link(folder, m_javaFolder + QLatin1Char('/') + name);
    }
    static VersionSelectWidget *list(JavaPage &page) { return page.findChild<VersionSelectWidget *>(QStringLiteral("managedJavaList")); }
    static QPushButton *button(JavaPage &page, const char *name) { return page.findChild<QPushButton *>(QLatin1String(name)); }
    QString runtime(const QString &name) const { return m_javaFolder + QLatin1Char('/') + name + QStringLiteral("/bin/java"); }

private slots:
    void init()
    {
        if (systemJava().isEmpty())
            QSKIP("no Java on this machine");
        m_env = std::make_unique<SettingsPagesFixture>();
        m_javaFolder = m_env->path(QStringLiteral("java"));
        QVERIFY(QDir().mkpath(m_javaFolder));
        JavaUtils::setStandaloneLocations(QStringLiteral(TH_JARS_DIR "/JavaCheck.jar"), m_javaFolder);
    }
    void cleanup() { m_env.reset(); }

    // "jdk" and "jdk-21" share a prefix: removing the runtime in jdk-21 names and deletes
    // jdk-21 alone. No deletes nothing; with nothing selected Remove asks nothing.
    void removeTakesOneFolder()
    {
        QVERIFY(addRuntime(QStringLiteral("jdk")));
        QVERIFY(addRuntime(QStringLiteral("jdk-21")));
        JavaPage page;
        page.resize(559, 659);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentIndex(1);
        QTRY_VERIFY_WITH_TIMEOUT(javaRow(list(page), runtime(QStringLiteral("jdk"))) >= 0
                                     && javaRow(list(page), runtime(QStringLiteral("jdk-21"))) >= 0,
                                 60000);
        UiShots::save(&page, QStringLiteral("settings"), QStringLiteral("JavaPage-installations"));
        list(page)->view()->clearSelection();
        list(page)->view()->setCurrentIndex({});
        {
            ModalAnswerer answers({});
            QTest::mouseClick(button(page, "removeJavaButton"), Qt::LeftButton);
            QVERIFY(answers.titles.isEmpty());
        }

        clickRow(list(page), javaRow(list(page), runtime(QStringLiteral("jdk-21"))));
        {
            ModalAnswerer answers({QMessageBox::No});
            QTest::mouseClick(button(page, "removeJavaButton"), Qt::LeftButton);
            QCOMPARE(answers.titles, QStringList{JavaPage::tr("Confirm Deletion")});
            QVERIFY(QFileInfo::exists(m_javaFolder + QStringLiteral("/jdk-21")));
        }
        ModalAnswerer answers({QMessageBox::Yes});
        QTest::mouseClick(button(page, "removeJavaButton"), Qt::LeftButton);
        QCOMPARE(answers.texts, QStringList{JavaPage::tr("You are about to remove  the Java installation named \"%1\".\nAre you sure?").arg(QStringLiteral("jdk-21"))});
        QVERIFY(!QFileInfo::exists(m_javaFolder + QStringLiteral("/jdk-21")));
        QVERIFY(QFileInfo::exists(runtime(QStringLiteral("jdk"))));
        QTRY_VERIFY_WITH_TIMEOUT(javaRow(list(page), runtime(QStringLiteral("jdk-21"))) < 0, 60000);
        QVERIFY(javaRow(list(page), runtime(QStringLiteral("jdk"))) >= 0);
    }

    // A runtime linked into the Java folder loses the link; what it points to stays.
    void removeKeepsALinkedTarget()
    {
        const QString elsewhere = m_env->path(QStringLiteral("elsewhere"));
        QVERIFY(addRuntime(QStringLiteral("linked"), elsewhere));
        JavaPage page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentIndex(1);
        const QString target = elsewhere + QStringLiteral("/linked/bin/java");
        QTRY_VERIFY_WITH_TIMEOUT(javaRow(list(page), target) >= 0, 60000);
        clickRow(list(page), javaRow(list(page), target));
        ModalAnswerer answers({QMessageBox::Yes});
        QTest::mouseClick(button(page, "removeJavaButton"), Qt::LeftButton);
        QCOMPARE(answers.titles.size(), 1);
        QVERIFY(!QFileInfo(m_javaFolder + QStringLiteral("/linked")).isSymLink());
        QVERIFY(!QFileInfo::exists(m_javaFolder + QStringLiteral("/linked")));
        QVERIFY(QFileInfo(target).isSymLink());
        QVERIFY(QFileInfo::exists(elsewhere + QStringLiteral("/linked/bin")));
    }

    // An empty Java folder says so; Refresh scans again and finds a runtime added since.
    void refreshScansAgain()
    {
        JavaPage page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentIndex(1);
        QTRY_COMPARE_WITH_TIMEOUT(list(page)->view()->accessibleDescription(), JavaPage::tr("No managed Java versions are installed"), 60000);
        UiShots::save(&page, QStringLiteral("settings"), QStringLiteral("JavaPage-empty"));
        QVERIFY(addRuntime(QStringLiteral("jdk-17")));
        QTest::mouseClick(button(page, "refreshJavaButton"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(javaRow(list(page), runtime(QStringLiteral("jdk-17"))) >= 0, 60000);
    }

    // Apply saves the arguments as typed and warns about a heap size among them; it still
    // succeeds.
    void applyWarnsAboutHeapArguments()
    {
        JavaPage page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        UiShots::save(&page, QStringLiteral("settings"), QStringLiteral("JavaPage-general"));
        auto *args = page.findChild<QPlainTextEdit *>(QStringLiteral("jvmArgsTextBox"));
        args->setFocus();
        QTest::keyClicks(args, QStringLiteral("-Xmx2G"));
        ModalAnswerer answers({QMessageBox::Ok});
        QVERIFY(static_cast<BasePage &>(page).apply());
        QCOMPARE(answers.titles.size(), 1);
        QCOMPARE(m_env->global().get(GlobalSettingKeys::JvmArgs), QStringLiteral("-Xmx2G"));
        QCOMPARE(static_cast<BasePage &>(page).id(), QStringLiteral("java-settings"));
    }
};

QTEST_MAIN(JavaPageTest)
#include "tst_JavaPage.moc"
