/*
 * Runs the real wizard pages through synthesised clicks and typing, then compares the stored
 * settings, the dialog result and the widget geometry with what is expected. init() gives each
 * test row a new fixture, translation model and theme manager, and cleanup() takes them down in
 * dependency order. Each test builds its SetupWizard as a local, so the wizard is gone before
 * cleanup() runs. A page is tried both as the last one and with another after it where storing on
 * Finish and on Next must agree. A slot ending in _data supplies the rows for the slot of the same
 * name.
 */
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTranslator>
#include <QTreeView>

#include "WizardFixture.h"
#include "core/Config.h"
#include "core/GlobalSettingKeys.h"
#include "support/ui/BuiltInIconTheme.h"
#include "support/ui/GroupBoxClicks.h"
#include "support/ui/ModalAnswerer.h"
#include "support/ui/UiShots.h"
#include "ui/pages/global/PageInput.h"
#include "ui/setupwizard/AutoJavaWizardPage.h"
#include "ui/setupwizard/JavaWizardPage.h"
#include "ui/setupwizard/LanguageWizardPage.h"
#include "ui/setupwizard/LoginWizardPage.h"
#include "ui/setupwizard/PasteWizardPage.h"
#include "ui/setupwizard/SetupWizard.h"
#include "ui/setupwizard/ThemeWizardPage.h"
#include "ui/themes/ThemeManager.h"
#include "ui/themes/ThemeTestSupport.h"
#include "ui/translations/TranslationsTestSupport.h"
#include "ui/settings/JavaWizardWidget.h"

namespace Key = GlobalSettingKeys;
using JavaStatus = JavaWizardWidget::JavaStatus;

// The setup wizard over the launcher's settings in a temporary data folder, with the
// translation service as a local fake: the button row per page, Refresh, what each page stores
// on Next and on Finish, the Java page holding the user back, and a change of language.
class SetupWizardTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TranslationsFixture> m_translations;
    // Holds raw pointers to the translation network and cache, the model and the theme manager, so
    // it must be reset before them.
    std::unique_ptr<WizardFixture> m_env;
    std::unique_ptr<TranslationsModel> m_model;
    std::unique_ptr<BuiltInIconTheme> m_icons;
    std::unique_ptr<ThemeManager> m_themes;
    // Taken before the icon theme and the theme manager are created and released after both are
    // gone.
    std::unique_ptr<AppLookSnapshot> m_look;

    // Finds a child by object name and type. A miss returns null and logs the name, which tells
    // the reader of a failed run which widget was absent.
    template <typename T>
    static T *part(QWidget *widget, const char *name)
    {
        auto *child = widget->findChild<T *>(QLatin1String(name));
        if (!child)
            qWarning() << "no" << name;
        return child;
    }
    static QAbstractButton *button(SetupWizard &wizard, QWizard::WizardButton which) { return wizard.button(which); }
    // Clicks through mouse events rather than calling next() or back(), so the button's own wiring
    // is tested too.
    static void press(SetupWizard &wizard, QWizard::WizardButton which) { QTest::mouseClick(wizard.button(which), Qt::LeftButton); }
    // Returns false if the window system does not expose the window within Qt's default wait;
    // callers wrap it in QVERIFY because geometry and clicks need a shown window.
    static bool open(SetupWizard &wizard)
    {
        wizard.show();
        return QTest::qWaitForWindowExposed(&wizard);
    }
    // Counts the index fetches the fake service has recorded. The tests read it to prove a fetch
    // did or did not happen, and the route in init() uses it to size its reply.
    int indexRequests() const { return int(m_translations->service.requests("GET", QStringLiteral("/i18n/index_v2.json")).size()); }
    // Leaves the page forward: Finish on the last page, Next elsewhere.
    static void goOn(SetupWizard &wizard)
    {
        press(wizard, wizard.currentPage()->isFinalPage() ? QWizard::FinishButton : QWizard::NextButton);
    }
    // A stand-in "java" that answers the launcher's probe as a working 64-bit runtime.
    QString standInJava() const
    {
        const QString path = m_env->path(QStringLiteral("jdk/bin/java"));
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        // An empty path tells the caller that the script could not be written.
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write("#!/bin/sh\necho os.arch=amd64\necho java.version=17.0.9\necho java.vendor=Test\n");
        // Closed before use so that the text is on disk and no write handle remains; Linux can
        // refuse to execute a file that is still open for writing.
        file.close();
        // Without the owner's execute bit the probe could not start the script.
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        return path;
    }
    // The Java page switched to a manual choice, once the detected list and the check of the
    // runtime it preselects have settled, with a path that names no Java.
    static bool manualJava(JavaWizardWidget *widget, JavaInstallList *list)
    {
        // Automatic detection starts out on; this click turns it off and so opens the manual
        // choice.
        clickIndicator(widget->findChild<QCheckBox *>(QStringLiteral("autodetectJavaCheckBox")));
        // Both conditions are needed: the list may be loaded while the check of the preselected
        // runtime is still running, and a late result would overwrite the status that the typed
        // path produces.
        const auto settled = [&] {
            const JavaStatus status = widget->javaStatus();
            return list->isLoaded() && status != JavaStatus::InProgress;
        };
        // Gives up after 60 seconds, which leaves room for detection and for real Java processes
        // to start.
        if (!QTest::qWaitFor(settled, 60000))
            return false;
        auto *path = widget->findChild<QLineEdit *>(QStringLiteral("javaPathTextBox"));
        // Selecting everything first makes the typed text replace the preselected path instead of
        // adding to it.
        path->selectAll();
        QTest::keyClicks(path, QStringLiteral("/bin/sh"));
        // Read straight after typing, with no wait. True means that the widget holds a path
        // without a usable Java, the state the two manual tests start from.
        return widget->javaStatus() == JavaStatus::NoResult;
    }

private slots:
    void init()
    {
        // Comes first because the fixture borrows its network and cache, and the model is made
        // from it.
        m_translations = std::make_unique<TranslationsFixture>();
        m_env = std::make_unique<WizardFixture>();
        m_env->networkManager = &m_translations->network;
        m_env->cache = m_translations->cache.get();
        // Every index served names one more language, so each one read shows in the list.
        m_translations->service.route("GET", QStringLiteral("/i18n/index_v2.json"), [this](const RecordedRequest &) {
            QJsonObject languages;
            // With n requests counted the reply names x0 to x(n-1), so every further fetch brings
            // a language the list lacks and rows are inserted. An unchanged index might insert
            // nothing, and the refresh test would have no signal to wait for.
            for (int i = 0; i < indexRequests(); i++)
                languages.insert(QStringLiteral("x%1").arg(i), TranslationsFixture::language(QStringLiteral("x%1.qm").arg(i), "po"));
            return FakeReply::json(TranslationsFixture::index(languages));
        });
        // An index on disk, so the model fetches one only when asked.
        QVERIFY(m_translations->writeFile(QStringLiteral("index_v2.json"), TranslationsFixture::index(QJsonObject{})));
        // Made after the index file is written, so the model finds one at hand and the request
        // count starts at 0.
        m_model = m_translations->makeModel();
        m_model->selectLanguage(QStringLiteral("en_US"));
        m_env->translationsModel = m_model.get();
        m_look = std::make_unique<AppLookSnapshot>();
        m_icons = std::make_unique<BuiltInIconTheme>();
        // Written before the theme manager is constructed. The folder is "ocean" and the display
        // name "Ocean": themePage picks by the second and expects the first to be stored.
        writeFile(QStringLiteral("themes/ocean/theme.json"), R"({"name": "Ocean", "widgets": "Fusion"})");
        m_themes = std::make_unique<ThemeManager>();
        m_env->themes = m_themes.get();
    }
    void cleanup()
    {
        // Puts the language back while the model and the services still exist, so a test that
        // picked Russian does not leave the next one running in it.
        m_model->selectLanguage(QStringLiteral("en_US"));
        // Goes first, while everything its raw pointers name is still alive; its destructor also
        // runs the pending deferred deletions.
        m_env.reset();
        m_themes.reset();
        m_icons.reset();
        m_look.reset();
        // The model came from m_translations and must go before it.
        m_model.reset();
        m_translations.reset();
    }

    // The wizard's frame and its button row: Refresh only on the language and Java pages, on
    // the left; the button texts; no Cancel.
    void frameAndButtonRow()
    {
        SetupWizard wizard;
        wizard.addPage(new LanguageWizardPage);
        wizard.addPage(new JavaWizardPage);
        wizard.addPage(new PasteWizardPage);
        // Measured before the wizard is shown. This is the default size; opening may lower the
        // height, as shortFormsTakeNoBand checks.
        QCOMPARE(wizard.size(), QSize(620, 660));
        QCOMPARE(wizard.minimumSize(), QSize(300, 400));
        QCOMPARE(wizard.objectName(), QStringLiteral("SetupWizard"));
        QCOMPARE(wizard.wizardStyle(), QWizard::ClassicStyle);
        QCOMPARE(wizard.windowTitle(), QCoreApplication::translate("SetupWizard", "%1 Quick Setup").arg(BuildConfig.productDisplayName));
        QVERIFY(open(wizard));
        QCOMPARE(button(wizard, QWizard::NextButton)->text(), QCoreApplication::translate("SetupWizard", "&Next >"));
        QCOMPARE(button(wizard, QWizard::BackButton)->text(), QCoreApplication::translate("SetupWizard", "< &Back"));
        QCOMPARE(button(wizard, QWizard::FinishButton)->text(), QCoreApplication::translate("SetupWizard", "&Finish"));
        QCOMPARE(button(wizard, QWizard::CustomButton1)->text(), QCoreApplication::translate("SetupWizard", "&Refresh"));
        QVERIFY(!button(wizard, QWizard::CancelButton)->isVisible());

        auto *refresh = button(wizard, QWizard::CustomButton1);
        QVERIFY(refresh->isVisible());
        // Compares the right edge of Refresh with the left edge of Back, both in the coordinates
        // of their shared parent, so a changed button order fails here.
        QVERIFY(refresh->geometry().right() < button(wizard, QWizard::BackButton)->geometry().left());
        QCOMPARE(wizard.getCurrentBasePage(), wizard.getBasePage(wizard.currentId()));
        // QWizard numbers added pages from 0, so three pages have the ids 0 to 2 and 42 names
        // none; the lookup must answer null.
        QVERIFY(!wizard.getBasePage(42));
        press(wizard, QWizard::NextButton);
        QCOMPARE(wizard.currentPage()->objectName(), QStringLiteral("javaPage"));
        QVERIFY(refresh->isVisible());
        // Going back checks that Refresh is decided anew for each page shown, not just on the way
        // forward.
        press(wizard, QWizard::BackButton);
        QCOMPARE(wizard.currentPage()->objectName(), QStringLiteral("languagePage"));
        QVERIFY(refresh->isVisible());
        press(wizard, QWizard::NextButton);
        // The second Next leaves the Java page without a question, because automatic download is
        // still selected there.
        press(wizard, QWizard::NextButton);
        QCOMPARE(wizard.currentPage()->objectName(), QStringLiteral("PasteWizardPage"));
        QVERIFY(!refresh->isVisible());
        // Paste was added last, so it is the page that offers Finish.
        QVERIFY(button(wizard, QWizard::FinishButton)->isVisible());
    }

    void shortFormsTakeNoBand_data()
    {
        QTest::addColumn<int>("page");  // 0 paste, 1 login, 2 automatic Java
        // The object name of the form's lowest widget, whose bottom edge is compared with the
        // button row.
        QTest::addColumn<QString>("lastPart");
        QTest::newRow("paste") << 0 << "previousSettingsRadioButton";
        QTest::newRow("login") << 1 << "pushButton";
        QTest::newRow("automatic Java") << 2 << "previousSettingsRadioButton";
    }

    // A wizard of short questions opens only as high as its pages need, within its least
    // size, rather than at the full default height with a band under the answers.
    void shortFormsTakeNoBand()
    {
        QFETCH(int, page);
        QFETCH(QString, lastPart);
        SetupWizard wizard;
        if (page == 0)
            wizard.addPage(new PasteWizardPage);
        else if (page == 1)
            wizard.addPage(new LoginWizardPage);
        else
            wizard.addPage(new AutoJavaWizardPage);
        QVERIFY(open(wizard));
        QCOMPARE(wizard.width(), 620);
        // The content decides the height, but never below the minimum: with a minimum of 400, a
        // size hint of 350 gives 400 and one of 480 gives 480.
        QCOMPARE(wizard.height(), qMax(wizard.minimumHeight(), wizard.sizeHint().height()));
        // Nothing of the form is cut for it.
        auto *last = part<QWidget>(&wizard, lastPart.toLatin1().constData());
        // Both positions are mapped into the wizard's coordinates, since the answer and the button
        // have different parents. The point at y = height() lies just under the widget, so the
        // strict comparison below rules out any overlap with the buttons.
        const int answerBottom = last->mapTo(&wizard, QPoint(0, last->height())).y();
        QVERIFY(answerBottom < button(wizard, QWizard::FinishButton)->mapTo(&wizard, QPoint(0, 0)).y());
    }

    // Each click of Refresh refreshes the page current at that moment, once: the language page
    // fetches the translations index again, the Java page does not.
    void refreshReachesTheCurrentPage()
    {
        SetupWizard wizard;
        wizard.addPage(new LanguageWizardPage);
        wizard.addPage(new JavaWizardPage);
        QVERIFY(open(wizard));
        // A received index is read into the list.
        QSignalSpy received(m_model.get(), &QAbstractItemModel::rowsInserted);
        // Opening the wizard must not fetch by itself; otherwise the later counts would not
        // measure the clicks.
        QCOMPARE(indexRequests(), 0);
        press(wizard, QWizard::CustomButton1);
        QVERIFY(received.wait(10000));
        // Rows can arrive before the download is marked as finished. Waiting for the end keeps the
        // next click from meeting a fetch still under way.
        QTRY_VERIFY_WITH_TIMEOUT(!m_model->indexDownloadRunning(), 10000);
        // Leaves the language page and returns before the second click. If showing a page again
        // hooked it up to Refresh once more, this click would fetch twice and the count would
        // exceed 2.
        press(wizard, QWizard::NextButton);
        press(wizard, QWizard::BackButton);
        press(wizard, QWizard::CustomButton1);
        QVERIFY(received.wait(10000));
        QTRY_VERIFY_WITH_TIMEOUT(!m_model->indexDownloadRunning(), 10000);
        QCOMPARE(indexRequests(), 2);
        press(wizard, QWizard::NextButton);
        // This click falls on the Java page. It is followed at once by Back and a click on the
        // language page, so a wrongly sent fetch would show up in the totals below.
        press(wizard, QWizard::CustomButton1);
        press(wizard, QWizard::BackButton);
        press(wizard, QWizard::CustomButton1);
        // The click on the Java page fetched nothing: only the language page's reached the service.
        QVERIFY(received.wait(10000));
        QTRY_VERIFY_WITH_TIMEOUT(!m_model->indexDownloadRunning(), 10000);
        // Three language page clicks, three insertions and three requests; a fetch from the Java
        // page would have raised the request count to 4.
        QCOMPARE(received.size(), 3);
        QCOMPARE(indexRequests(), 3);
    }

    // The language page stores the row current when the user goes on; going Back stores nothing.
    void languagePageStoresThePick_data()
    {
        QTest::addColumn<QString>("click");
        QTest::addColumn<bool>("finish");
        QTest::addColumn<QString>("stored");
        // An empty click column means that the list is left alone, and the preselected en_US must
        // still be stored.
        QTest::newRow("untouched, next") << QString() << false << QStringLiteral("en_US");
        QTest::newRow("russian, next") << QStringLiteral("ru") << false << QStringLiteral("ru");
        QTest::newRow("russian, finish") << QStringLiteral("ru") << true << QStringLiteral("ru");
    }
    void languagePageStoresThePick()
    {
        QFETCH(QString, click);
        QFETCH(bool, finish);
        QFETCH(QString, stored);
        // The stored language and the model's selection differ on purpose: "de" turning into en_US
        // can only come from going on, not from a value that was right all along.
        m_env->global().set(Key::Language, QStringLiteral("de"));
        m_model->selectLanguage(QStringLiteral("en_US"));
        SetupWizard wizard;
        wizard.addPage(new LanguageWizardPage);
        // A following page gives the language page a Next button; without one it is the last page
        // and shows Finish.
        if (!finish)
            wizard.addPage(new PasteWizardPage);
        QVERIFY(open(wizard));
        auto *list = part<QTreeView>(&wizard, "languageView");
        if (!click.isEmpty()) {
            // Finds the row by the language key under Qt::UserRole, because the visible name is
            // not the key. At most one hit is requested, and a missing language fails on the size
            // check.
            const QModelIndexList rows = list->model()->match(list->model()->index(0, 0), Qt::UserRole, click, 1, Qt::MatchExactly);
            QCOMPARE(rows.size(), 1);
            // Item views receive mouse events on their viewport, and visualRect() is in viewport
            // coordinates, so the click has to go there.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(rows.first()).center());
        }
        // A click on a row alone must not have reached the setting; storing waits for Next or
        // Finish.
        QCOMPARE(m_env->global().get(Key::Language), QStringLiteral("de"));
        if (!finish && click.isEmpty())
            QVERIFY(UiShots::save(&wizard, QStringLiteral("mainwindow"), QStringLiteral("wizard-language")));
        goOn(wizard);
        QCOMPARE(m_env->global().get(Key::Language), stored);
        if (!finish) {
            // The setting is moved away from the pick again, so that a store triggered by
            // returning to the language page would be visible.
            m_env->global().set(Key::Language, QStringLiteral("de"));
            press(wizard, QWizard::BackButton);
            QCOMPARE(m_env->global().get(Key::Language), QStringLiteral("de"));
        }
        else
            QCOMPARE(wizard.result(), int(QDialog::Accepted));
    }

    // Without a language list there is no answer, and the stored language stays.
    void languagePageWithoutAList()
    {
        m_env->global().set(Key::Language, QStringLiteral("de"));
        // Cleared before the page is constructed, so the page never sees a model.
        m_env->translationsModel = nullptr;
        SetupWizard wizard;
        wizard.addPage(new LanguageWizardPage);
        QVERIFY(open(wizard));
        press(wizard, QWizard::FinishButton);
        QCOMPARE(wizard.result(), int(QDialog::Accepted));
        QCOMPARE(m_env->global().get(Key::Language), QStringLiteral("de"));
    }

    // Disable Auto-Download records that the user was asked and leaves both switches alone;
    // Enable turns both on.
    void autoJavaPage_data()
    {
        QTest::addColumn<bool>("disable");
        QTest::addColumn<bool>("switchBefore");
        QTest::addColumn<bool>("downloadBefore");
        QTest::addColumn<bool>("finish");
        QTest::addColumn<bool>("switchAfter");
        QTest::addColumn<bool>("downloadAfter");
        // Each row gives the answer and both switches before, then the way forward and both
        // switches after. Enable ends in true and true whatever came before.
        QTest::newRow("enable, next") << false << false << false << false << true << true;
        QTest::newRow("enable, finish") << false << true << false << true << true << true;
        QTest::newRow("disable, both off") << true << false << false << false << false << false;
        QTest::newRow("disable, switch on") << true << true << false << true << true << false;
        // The answer is Disable, yet the download switch stays true: the page leaves existing
        // values as they are and does not turn them off.
        QTest::newRow("disable, download on") << true << false << true << false << false << true;
    }
    void autoJavaPage()
    {
        QFETCH(bool, disable);
        QFETCH(bool, switchBefore);
        QFETCH(bool, downloadBefore);
        QFETCH(bool, finish);
        QFETCH(bool, switchAfter);
        QFETCH(bool, downloadAfter);
        m_env->global().set(Key::AutomaticJavaSwitch, switchBefore);
        m_env->global().set(Key::AutomaticJavaDownload, downloadBefore);
        // Confirms that the flag starts as false, so the true found after going on was written by
        // the page.
        QCOMPARE(m_env->global().get(Key::UserAskedAboutAutomaticJavaDownload), false);
        SetupWizard wizard;
        wizard.addPage(new AutoJavaWizardPage);
        if (!finish)
            wizard.addPage(new ThemeWizardPage);
        QVERIFY(open(wizard));
        auto *enable = part<QRadioButton>(&wizard, "defaultSettingsRadioButton");
        auto *off = part<QRadioButton>(&wizard, "previousSettingsRadioButton");
        QCOMPARE(enable->text(), QCoreApplication::translate("AutoJavaWizardPage", "Enable Auto-Download"));
        QCOMPARE(off->text(), QCoreApplication::translate("AutoJavaWizardPage", "Disable Auto-Download"));
        QVERIFY(enable->isChecked());
        if (disable) {
            // The two radio buttons exclude each other, so checking this one must uncheck Enable,
            // which is preselected.
            clickIndicator(off);
            QVERIFY(!enable->isChecked());
        }
        if (!disable && !finish)
            QVERIFY(UiShots::save(&wizard, QStringLiteral("mainwindow"), QStringLiteral("wizard-autojava")));
        goOn(wizard);
        QCOMPARE(m_env->global().get(Key::UserAskedAboutAutomaticJavaDownload), true);
        QCOMPARE(m_env->global().get(Key::AutomaticJavaSwitch), switchAfter);
        QCOMPARE(m_env->global().get(Key::AutomaticJavaDownload), downloadAfter);
        if (finish)
            QCOMPARE(wizard.result(), int(QDialog::Accepted));
        else
            QVERIFY(qobject_cast<ThemeWizardPage *>(wizard.currentPage()));
    }

    // The old address always goes; keeping the previous settings picks the first service and
    // carries an address of its own over as the custom base.
    void pastePage_data()
    {
        QTest::addColumn<QString>("oldUrl");
        QTest::addColumn<bool>("keep");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("customBase");
        // The custom base stored beforehand. Rows that expect it back prove that the page did not
        // touch it.
        const QString preset = QStringLiteral("https://custom.example.org");
        QTest::newRow("new default") << "https://paste.example.org" << false << 2 << preset;
        QTest::newRow("keep, first service's own address") << "https://0x0.st" << true << 0 << preset;
        QTest::newRow("keep, another address") << "https://paste.example.org" << true << 0 << "https://paste.example.org";
        QTest::newRow("keep, the first address with a slash") << "https://0x0.st/" << true << 0 << "https://0x0.st/";
    }
    void pastePage()
    {
        QFETCH(QString, oldUrl);
        QFETCH(bool, keep);
        QFETCH(int, type);
        QFETCH(QString, customBase);
        m_env->global().set(Key::PastebinURL, oldUrl);
        // Starts at 2 so that both outcomes can be told apart: 2 still there means the type was
        // left alone, 0 means that keeping the previous settings selected the first service.
        m_env->global().set(Key::PastebinType, 2);
        m_env->global().set(Key::PastebinCustomAPIBase, QStringLiteral("https://custom.example.org"));
        // Both ways forward run on the same settings. Only the old address is put back between
        // them, so the second pass starts with the type and custom base the first one left and
        // must arrive at the same values.
        for (const bool finish : {false, true}) {
            SetupWizard wizard;
            wizard.addPage(new PasteWizardPage);
            if (!finish)
                wizard.addPage(new LoginWizardPage);
            QVERIFY(open(wizard));
            QCOMPARE(part<QLabel>(&wizard, "label")->text(),
                     QCoreApplication::translate("PasteWizardPage", "The default paste service has changed to %1. Please choose what you want to do with your "
                                                                    "settings.")
                         .arg("mclo.gs"));
            if (keep)
                clickIndicator(part<QRadioButton>(&wizard, "previousSettingsRadioButton"));
            else if (!finish)
                QVERIFY(UiShots::save(&wizard, QStringLiteral("mainwindow"), QStringLiteral("wizard-paste")));
            goOn(wizard);
            QCOMPARE(m_env->global().get(Key::PastebinURL), QString());
            QCOMPARE(m_env->global().get(Key::PastebinType), type);
            QCOMPARE(m_env->global().get(Key::PastebinCustomAPIBase), customBase);
            // An empty value would also satisfy the check of the setting above. Looking into the
            // file shows that the key itself is gone and not stored as an empty string.
            QVERIFY(!m_env->settingsFile().contains("PastebinURL="));
            // A second run finds the old address gone and so keeps the custom base it has.
            m_env->global().set(Key::PastebinURL, oldUrl);
        }
    }

    // With auto-download on, going on stores the switches and the memory, never a path, and
    // puts PermGen back to its default.
    void javaPageAutomatic()
    {
        // The minimum stays at 512 and the maximum is retyped below, while 256 for PermGen is
        // chosen to differ from the default of 128 that must return.
        m_env->global().set(Key::MinMemAlloc, 512);
        m_env->global().set(Key::MaxMemAlloc, 3072);
        m_env->global().set(Key::PermGen, 256);
        m_env->global().set(Key::JavaPath, QStringLiteral("/opt/old/java"));
        SetupWizard wizard;
        wizard.addPage(new JavaWizardPage);
        wizard.addPage(new PasteWizardPage);
        QVERIFY(open(wizard));
        QVERIFY(UiShots::save(&wizard, QStringLiteral("mainwindow"), QStringLiteral("wizard-java")));
        // Changes the maximum from 3072 to 4096, well inside the 16384 MiB that the fixture
        // reports as installed memory.
        PageInput::retype(part<QSpinBox>(&wizard, "maxMemSpinBox"), 4096);
        press(wizard, QWizard::NextButton);
        QCOMPARE(wizard.currentPage()->objectName(), QStringLiteral("PasteWizardPage"));
        QCOMPARE(m_env->global().get(Key::AutomaticJavaSwitch), true);
        // Compared with the build's own switch instead of true, since a build without the
        // downloader must store false.
        QCOMPARE(m_env->global().get(Key::AutomaticJavaDownload), BuildConfig.javaDownloaderEnabled);
        QCOMPARE(m_env->global().get(Key::UserAskedAboutAutomaticJavaDownload), true);
        QCOMPARE(m_env->global().get(Key::MinMemAlloc), 512);
        QCOMPARE(m_env->global().get(Key::MaxMemAlloc), 4096);
        QCOMPARE(m_env->global().get(Key::PermGen), 128);
        // The path set at the start survives, because automatic mode never writes one.
        QCOMPARE(m_env->global().get(Key::JavaPath), QStringLiteral("/opt/old/java"));
    }

    // Chosen by hand without a working Java, the page asks: No stays and stores only the
    // switches, Yes goes on with the memory but no path. A working Java is stored with Finish.
    void javaPageManual()
    {
        const QString java = standInJava();
        m_env->global().set(Key::JavaPath, QStringLiteral("/opt/old/java"));
        // Set to true so that the false found after the refused Finish is known to come from the
        // page.
        m_env->global().set(Key::AutomaticJavaSwitch, true);
        SetupWizard wizard;
        wizard.addPage(new JavaWizardPage);
        QVERIFY(open(wizard));
        auto *widget = wizard.findChild<JavaWizardWidget *>();
        QVERIFY(manualJava(widget, m_env->javaInstallList()));
        // Typed before the question appears, so that the memory can be seen to stay unsaved after
        // No and to be saved by the later Finish.
        PageInput::retype(part<QSpinBox>(&wizard, "minMemSpinBox"), 1024);

        {
            // Has to exist before the click, because the message box is modal and the click does
            // not return until it is answered. The block ends its life there, so it does not
            // answer for the second Finish.
            ModalAnswerer answers({QMessageBox::No});
            press(wizard, QWizard::FinishButton);
            QCOMPARE(answers.titles, QStringList{QCoreApplication::translate("JavaWizardWidget", "No Java version selected")});
        }
        QVERIFY(wizard.isVisible());
        // Rejected is also the value a dialog has before it finishes; together with the visible
        // window it shows that Finish was held back.
        QCOMPARE(wizard.result(), int(QDialog::Rejected));
        QCOMPARE(m_env->global().get(Key::AutomaticJavaSwitch), false);
        QCOMPARE(m_env->global().get(Key::AutomaticJavaDownload), false);
        QCOMPARE(m_env->global().get(Key::UserAskedAboutAutomaticJavaDownload), true);
        // The typed 1024 was not stored. Nothing in this test set the key, so 512 is its
        // registered default.
        QCOMPARE(m_env->global().get(Key::MinMemAlloc), 512);

        auto *path = part<QLineEdit>(&wizard, "javaPathTextBox");
        path->selectAll();
        QTest::keyClicks(path, java);
        QTRY_COMPARE_WITH_TIMEOUT(widget->javaStatus(), JavaStatus::Good, 60000);
        // The manual choice brings more rows than the page had when the wizard fitted itself to
        // it: the wizard grows for them rather than squashing the rows over each other.
        const auto squashed = [&wizard] {
            QStringList names;
            // The page's own rows, not the parts Qt builds inside a control.
            for (QWidget *shown : wizard.currentPage()->findChildren<QWidget *>()) {
                // Widgets without a name, or with Qt's internal "qt_" prefix, are laid out by
                // their parent control and may be lower than their own hint.
                if (shown->objectName().isEmpty() || shown->objectName().startsWith(QLatin1String("qt_")))
                    continue;
                // A widget without a minimum hint reports -1 and can never count as squashed.
                if (shown->isVisible() && shown->height() < shown->minimumSizeHint().height())
                    names << QString::fromLatin1(shown->metaObject()->className()) + u' ' + shown->objectName();
            }
            return names;
        };
        // Retried because the wizard grows through layout events that need the event loop; a
        // failure message lists the rows still too low.
        QTRY_VERIFY2(squashed().isEmpty(), qPrintable(squashed().join(QStringLiteral(", "))));
        QVERIFY(UiShots::save(&wizard, QStringLiteral("mainwindow"), QStringLiteral("wizard-java-manual")));
        // The status is now Good, so no question appears and none is prepared for.
        press(wizard, QWizard::FinishButton);
        QCOMPARE(wizard.result(), int(QDialog::Accepted));
        QCOMPARE(m_env->global().get(Key::JavaPath), java);
        QCOMPARE(m_env->global().get(Key::MinMemAlloc), 1024);
    }

    // The Yes branch, taken with Next instead of Finish: the user accepts having no Java and the
    // wizard moves on.
    void javaPageWithoutWorkingJava()
    {
        m_env->global().set(Key::JavaPath, QStringLiteral("/opt/old/java"));
        SetupWizard wizard;
        wizard.addPage(new JavaWizardPage);
        wizard.addPage(new ThemeWizardPage);
        QVERIFY(open(wizard));
        QVERIFY(manualJava(wizard.findChild<JavaWizardWidget *>(), m_env->javaInstallList()));
        PageInput::retype(part<QSpinBox>(&wizard, "maxMemSpinBox"), 2048);
        // Prepared ahead of the click, as the message box blocks inside it.
        ModalAnswerer answers({QMessageBox::Yes});
        press(wizard, QWizard::NextButton);
        // Exactly one question; a second box would mean that the page was validated twice.
        QCOMPARE(answers.titles.size(), 1);
        QVERIFY(qobject_cast<ThemeWizardPage *>(wizard.currentPage()));
        QCOMPARE(m_env->global().get(Key::MaxMemAlloc), 2048);
        // Neither the typed /bin/sh nor an empty path replaced the old one, although the memory
        // above was saved.
        QCOMPARE(m_env->global().get(Key::JavaPath), QStringLiteral("/opt/old/java"));
        QCOMPARE(m_env->global().get(Key::AutomaticJavaSwitch), false);
    }

    // The theme page's widget stores a pick at once; Finish adds nothing.
    void themePage()
    {
        SetupWizard wizard;
        wizard.addPage(new ThemeWizardPage);
        QVERIFY(open(wizard));
        QCOMPARE(wizard.currentPage()->title(), QCoreApplication::translate("ThemeWizardPage", "Appearance"));
        QVERIFY(PageInput::pick(part<QComboBox>(&wizard, "widgetStyleComboBox"), QStringLiteral("Ocean")));
        // Checked before Finish is pressed, which shows that the pick itself did the storing.
        QCOMPARE(m_env->global().get(Key::ApplicationTheme), QStringLiteral("ocean"));
        QVERIFY(UiShots::save(&wizard, QStringLiteral("mainwindow"), QStringLiteral("wizard-theme")));
        // The whole file is compared byte for byte, so any key that Finish wrote or changed would
        // be noticed, not only the theme's.
        const QByteArray before = m_env->settingsFile();
        press(wizard, QWizard::FinishButton);
        QCOMPARE(wizard.result(), int(QDialog::Accepted));
        QCOMPARE(m_env->settingsFile(), before);
    }

    // A change of language renews the buttons, the title and every page, also pages not shown.
    void languageChangeRetranslates()
    {
        // Source and translation are given with & and > escaped as in XML; the button is later
        // compared with the plain text "&Weiter >".
        const QByteArray next = m_translations->qm("SetupWizard", "&amp;Next &gt;", "&amp;Weiter &gt;");
        const QByteArray title = m_translations->qm("ThemeWizardPage", "Appearance", "Aussehen");
        const QByteArray login = m_translations->qm("LoginWizardPage", "Add Microsoft account", "Microsoft-Konto hinzufügen");
        // An empty result means that no translation file was produced, and the test stops here
        // instead of failing later on untranslated texts.
        QVERIFY(!next.isEmpty() && !title.isEmpty() && !login.isEmpty());
        SetupWizard wizard;
        wizard.addPage(new LanguageWizardPage);
        const int loginId = wizard.addPage(new LoginWizardPage);
        const int themeId = wizard.addPage(new ThemeWizardPage);
        QVERIFY(open(wizard));
        QTranslator translators[3];
        const QByteArray *files[3] = {&next, &title, &login};
        for (int i = 0; i < 3; i++) {
            // QTranslator does not copy data loaded from memory. The byte arrays are declared
            // before the translators and so outlive them, which has to stay that way.
            QVERIFY(translators[i].load(reinterpret_cast<const uchar *>(files[i]->constData()), int(files[i]->size())));
            QCoreApplication::installTranslator(&translators[i]);
        }
        // The change reaches the widgets as posted events, so the texts are polled for and not
        // read at once.
        QTRY_COMPARE(button(wizard, QWizard::NextButton)->text(), QStringLiteral("&Weiter >"));
        // The theme and login pages have not been shown yet, so they must renew their texts
        // without being visited.
        QTRY_COMPARE(wizard.page(themeId)->title(), QStringLiteral("Aussehen"));
        QTRY_COMPARE(part<QPushButton>(wizard.page(loginId), "pushButton")->text(), QStringLiteral("Microsoft-Konto hinzufügen"));
        // Removed explicitly to check the way back as well: the button must return to its original
        // text while the wizard is still open.
        for (QTranslator &translator : translators)
            QCoreApplication::removeTranslator(&translator);
        QTRY_COMPARE(button(wizard, QWizard::NextButton)->text(), QCoreApplication::translate("SetupWizard", "&Next >"));
    }
};

// Creates the application object and runs the private slots. The moc output is included below
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(SetupWizardTest)
#include "tst_SetupWizard.moc"
