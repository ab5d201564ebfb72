#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include "ui/pageframework/GenericPageProvider.h"
#include "core/Config.h"
#include "net/NetTestSupport.h"
#include "support/ui/LinkRecorder.h"
#include "support/ui/RussianTexts.h"
#include "support/ui/UiShots.h"
#include "ui/pageframework/PageDialog.h"
#include "ui/pageframework/PageContainer.h"
#include "core/GlobalSettingKeys.h"

// The paged dialog's close rules, over pages whose answers the test chooses.
namespace {

// The ids in `applied` stand in the order the pages took their values. A test fills `refusing`
// before it closes the dialog, and `created` counts page constructions over all dialogs of one
// test.
struct PageLog {
    QStringList applied;
    QStringList refusing;
    int created = 0;
};
// Must point at a live log before the first page is constructed, because the page constructor
// writes through it unchecked.
PageLog *g_log = nullptr;

// The base of the three pages, which differ only by id. Its constructor passes no parent to
// QLabel, so a fresh page belongs to nobody until some code takes it over.
class TestPage : public QLabel, public BasePage {
public:
    TestPage(QString id) : m_id(std::move(id))
    {
        ++g_log->created;
        setText(QStringLiteral("Options of %1").arg(m_id));
        RussianTexts::allowNames({text()});
    }
    PageInfo info() const override
    {
        // The id serves as the display name too. Only the Java page fills the last field, its help
        // page, which gives the Help button one page that has help and two that have none.
        return {m_id, m_id, QIcon(), m_id == u"java-settings" ? QStringLiteral("Java-settings") : QString()};
    }
    bool apply() override
    {
        // The refusal is tested before the log is written, so a refusing page never shows up in
        // `applied`.
        if (g_log->refusing.contains(m_id))
            return false;
        g_log->applied << m_id;
        return true;
    }

private:
    QString m_id;
};
// The widget argument is accepted for the provider's sake and dropped; the page starts without a
// parent.
struct GeneralPage final : TestPage {
    explicit GeneralPage(QWidget *) : TestPage(QStringLiteral("launcher-settings")) {}
};
struct JavaPage final : TestPage {
    explicit JavaPage(QWidget *) : TestPage(QStringLiteral("java-settings")) {}
};
struct ProxyPage final : TestPage {
    explicit ProxyPage(QWidget *) : TestPage(QStringLiteral("proxy-settings")) {}
};

enum class Close { Ok, Cancel, Window };

// Searches the dialog's children at any depth for the button box. The result is null when there is
// no box or the box lacks that button.
QPushButton *boxButton(PageDialog &dialog, QDialogButtonBox::StandardButton which)
{
    auto *box = dialog.findChild<QDialogButtonBox *>();
    return box ? box->button(which) : nullptr;
}

}  // namespace

class PageDialogTest : public QObject {
    Q_OBJECT

    PageLog m_log;
    // Renewed by init() for each test, unlike the provider, which keeps its three page kinds for
    // the whole run.
    std::unique_ptr<TestApplication> m_app;
    GenericPageProvider m_provider{QStringLiteral("Pages under test")};

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // Stays valid for the whole run, since init() assigns new contents to the same object
        // instead of replacing it.
        g_log = &m_log;
        // The order of these calls is the page order the tests rely on: launcher, Java, proxy. It
        // decides which page is the fallback and which pages have applied before a refusal.
        m_provider.addPage<GeneralPage>();
        m_provider.addPage<JavaPage>();
        m_provider.addPage<ProxyPage>();
        RussianTexts::allowNames({QStringLiteral("Pages under test"), QStringLiteral("launcher-settings"), QStringLiteral("java-settings"),
                                  QStringLiteral("proxy-settings")});
    }
    void init()
    {
        m_log = {};
        // The old application is destroyed before the next one is built. Assigning straight from
        // make_unique would construct the new one while the old still lived.
        m_app.reset();
        m_app = std::make_unique<TestApplication>();
        // The new settings object needs this key registered, as the tests read and write the
        // geometry through it.
        m_app->settings()->registerSetting(GlobalSettingKeys::PagedGeometry);
    }

    void opensAtTheNamedPage_data()
    {
        QTest::addColumn<QString>("pageId");
        QTest::addColumn<QString>("shown");
        QTest::newRow("java") << "java-settings" << "java-settings";
        QTest::newRow("last") << "proxy-settings" << "proxy-settings";
        QTest::newRow("unknown id shows the first") << "global-settings" << "launcher-settings";
    }
    void opensAtTheNamedPage()
    {
        QFETCH(QString, pageId);
        QFETCH(QString, shown);
        PageDialog dialog(&m_provider, pageId);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Pages under test"));
        // Stops the test here if no page is selected, before the next line follows the pointer.
        QVERIFY(dialog.container()->selectedPage());
        QCOMPARE(dialog.container()->selectedPage()->id(), shown);
        // An id of no page falls back to the first listed one.
        QCOMPARE(dialog.container()->selectPage(QStringLiteral("no-such-page")), true);
        QCOMPARE(dialog.container()->selectedPage()->id(), QStringLiteral("launcher-settings"));
    }

    void closing_data()
    {
        QTest::addColumn<Close>("how");
        QTest::addColumn<QStringList>("refusing");
        QTest::addColumn<QStringList>("applied");
        QTest::addColumn<bool>("closes");
        const QStringList all{"launcher-settings", "java-settings", "proxy-settings"};
        QTest::newRow("ok applies every page in order") << Close::Ok << QStringList() << all << true;
        QTest::newRow("closing the window applies as ok does") << Close::Window << QStringList() << all << true;
        // Pages are asked in order and the first refusal ends the round: the launcher page
        // applies, Java refuses, and the proxy page is not reached, so one id is logged.
        QTest::newRow("a refusing page keeps it open") << Close::Ok << QStringList{"java-settings"} << QStringList{"launcher-settings"} << false;
        QTest::newRow("refused on closing the window") << Close::Window << QStringList{"proxy-settings"}
                                                         << QStringList{"launcher-settings", "java-settings"} << false;
        QTest::newRow("cancel applies nothing") << Close::Cancel << QStringList() << QStringList() << true;
    }
    void closing()
    {
        QFETCH(Close, how);
        QFETCH(QStringList, refusing);
        QFETCH(QStringList, applied);
        QFETCH(bool, closes);
        // Set before the dialog is closed, because the pages look the list up at the moment they
        // apply.
        m_log.refusing = refusing;
        PageDialog dialog(&m_provider, QString());
        QSignalSpy appliedSpy(&dialog, &PageDialog::applied);
        dialog.show();
        // Visibility is the measure of closing further down, so the window has to be really up
        // first.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        switch (how) {
        case Close::Ok:
            dialog.accept();
            break;
        case Close::Cancel:
            dialog.reject();
            break;
        case Close::Window:
            dialog.close();
            break;
        }
        QCOMPARE(m_log.applied, applied);
        QCOMPARE(dialog.isVisible(), !closes);
        // Closing the window counts as accepted here because it applies the pages. For example,
        // Window with no refusals gives one signal and a stored geometry, while Window with the
        // proxy page refusing gives no signal and an empty one.
        const bool accepted = closes && how != Close::Cancel;
        QCOMPARE(appliedSpy.count(), accepted ? 1 : 0);
        // The geometry is kept only when the pages took their values.
        QCOMPARE(m_app->settings()->get(QStringLiteral("PagedGeometry")).toString().isEmpty(), !accepted);
    }

    void geometryComesBack()
    {
        {
            // The inner scope destroys this dialog before the second is made, so the size can only
            // come back through the settings.
            PageDialog dialog(&m_provider, QString());
            dialog.resize(640, 410);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            dialog.accept();
        }
        PageDialog again(&m_provider, QString());
        // Compared without showing the dialog, so the stored size has to be restored during
        // construction.
        QCOMPARE(again.size(), QSize(640, 410));
    }

    // What exec answers for each way of ending the dialog, driven as a person does.
    void execResult_data()
    {
        QTest::addColumn<Close>("how");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("appliedSignals");
        QTest::newRow("ok button") << Close::Ok << int(QDialog::Accepted) << 1;
        QTest::newRow("cancel button") << Close::Cancel << int(QDialog::Rejected) << 0;
        QTest::newRow("closing the window applies yet rejects") << Close::Window << int(QDialog::Rejected) << 1;
    }
    void execResult()
    {
        QFETCH(Close, how);
        QFETCH(int, result);
        QFETCH(int, appliedSignals);
        PageDialog dialog(&m_provider, QStringLiteral("java-settings"));
        QSignalSpy appliedSpy(&dialog, &PageDialog::applied);
        // exec() blocks, so the ending is queued beforehand and runs once its event loop starts.
        // With the dialog as context, the call is dropped if the dialog is gone.
        QTimer::singleShot(0, &dialog, [&dialog, how] {
            switch (how) {
            case Close::Ok:
                QTest::mouseClick(boxButton(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
                break;
            case Close::Cancel:
                QTest::mouseClick(boxButton(dialog, QDialogButtonBox::Cancel), Qt::LeftButton);
                break;
            case Close::Window:
                dialog.close();
                break;
            }
        });
        QCOMPARE(dialog.exec(), result);
        QCOMPARE(appliedSpy.count(), appliedSignals);
        // Either all three pages applied or none did, matching whether the signal was sent.
        QCOMPARE(m_log.applied.size(), appliedSignals ? 3 : 0);
    }

    // Escape is a cancel: nothing applied, nothing stored. Return does not press OK.
    void keysApplyNothing()
    {
        PageDialog dialog(&m_provider, QString());
        QSignalSpy appliedSpy(&dialog, &PageDialog::applied);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClick(&dialog, Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(appliedSpy.count(), 0);
        QVERIFY(m_log.applied.isEmpty());
        QVERIFY(m_app->settings()->get(QStringLiteral("PagedGeometry")).toString().isEmpty());
    }

    // The buttons carry the program's own texts; Help opens the shown page's help page.
    void buttons()
    {
        // Has to exist before the first Help click, so that it catches the link.
        LinkRecorder browser({QStringLiteral("http"), QStringLiteral("https")});
        PageDialog dialog(&m_provider, QStringLiteral("java-settings"));
        dialog.resize(700, 420);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(boxButton(dialog, QDialogButtonBox::Ok)->text(), PageDialog::tr("&OK"));
        QCOMPARE(boxButton(dialog, QDialogButtonBox::Cancel)->text(), PageDialog::tr("&Cancel"));
        QCOMPARE(boxButton(dialog, QDialogButtonBox::Help)->text(), PageDialog::tr("Help"));
        QVERIFY(UiShots::save(&dialog, QStringLiteral("dialogs"), QStringLiteral("PageDialog")));
        QTest::mouseClick(boxButton(dialog, QDialogButtonBox::Help), Qt::LeftButton);
        // The launcher page has no help page: Help there opens nothing.
        dialog.container()->selectPage(QStringLiteral("launcher-settings"));
        QTest::mouseClick(boxButton(dialog, QDialogButtonBox::Help), Qt::LeftButton);
        // One address after two clicks shows both results at once: the Java page opened its help,
        // and the launcher page added nothing.
        QCOMPARE(browser.opened, QList<QUrl>{QUrl(BuildConfig.siteUrl + QStringLiteral("/wiki/help-pages/Java-settings"))});
        QVERIFY(dialog.isVisible());
        QVERIFY(m_log.applied.isEmpty());
    }

    // A bad stored geometry is ignored rather than shrinking the window to nothing.
    void badGeometryKeepsTheDefault()
    {
        // The temporary dialog dies at the end of this statement, and its size is taken before the
        // bad value is stored.
        const QSize defaultSize = PageDialog(&m_provider, QString()).size();
        m_app->settings()->set(QStringLiteral("PagedGeometry"), QStringLiteral("not base64 of anything"));
        PageDialog dialog(&m_provider, QString());
        QCOMPARE(dialog.size(), defaultSize);
    }

    void everyOpeningMakesNewPages()
    {
        const QList<BasePage *> first = m_provider.getPages();
        const QList<BasePage *> second = m_provider.getPages();
        // Two calls times three pages. The count would stay at 3 if the second call handed out the
        // first call's pages.
        QCOMPARE(m_log.created, 6);
        QCOMPARE(first.size(), 3);
        QCOMPARE(first[1]->id(), QStringLiteral("java-settings"));
        for (int i = 0; i < first.size(); ++i)
            QVERIFY(first[i] != second[i]);
        // The pages have no parent and no dialog took them, so the test deletes them. Both lists
        // live until here, which keeps the address comparison above meaningful.
        qDeleteAll(first);
        qDeleteAll(second);
    }
};

// Creates the QApplication before the test object runs, as widgets need one. The moc output is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(PageDialogTest)
#include "tst_PageDialog.moc"
