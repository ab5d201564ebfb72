#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

#include "WizardFixture.h"
#include "accounts/AuthFixture.h"
#include "core/GlobalSettingKeys.h"
#include "support/ui/BuiltInIconTheme.h"
#include "support/ui/UiShots.h"
#include "ui/dialogs/MSALoginDialog.h"
#include "ui/setupwizard/AutoJavaWizardPage.h"
#include "ui/setupwizard/JavaWizardPage.h"
#include "ui/setupwizard/LanguageWizardPage.h"
#include "ui/setupwizard/LoginWizardPage.h"
#include "ui/setupwizard/PasteWizardPage.h"
#include "ui/setupwizard/SetupWizard.h"
#include "ui/setupwizard/ThemeWizardPage.h"
#include "ui/themes/ThemeManager.h"
#include "ui/translations/TranslationsModel.h"

namespace Key = GlobalSettingKeys;

namespace {

const QString tokenPath = QStringLiteral("/consumers/oauth2/v2.0/token");
const QByteArray deviceGrant = "urn:ietf:params:oauth:grant-type:device_code";

}  // namespace

// The login page over the launcher's own Microsoft sign-in dialog, every sign-in service a
// fake on 127.0.0.1: an account that comes back becomes the default and moves the wizard on
// (or finishes it on the last page), a cancelled sign-in stays; and the whole wizard run as a
// player runs it, modal, from the first page to Finish.
class LoginWizardPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<WizardFixture> m_env;
    std::unique_ptr<FakeAuthServices> m_services;
    std::unique_ptr<BuiltInIconTheme> m_icons;
    LoopbackOnlyNetwork m_network;
    bool m_phoneDone = false;

    static MSALoginDialog *signInDialog() { return qobject_cast<MSALoginDialog *>(QApplication::activeModalWidget()); }
    template <typename T>
    static T *part(QWidget *widget, const char *name)
    {
        return widget->findChild<T *>(QLatin1String(name));
    }
    // Once the sign-in dialog shows its device code: the player either enters it on the phone
    // or cancels. Notes whether the dialog ran over the wizard, which stayed shown.
    void answerSignIn(SetupWizard *wizard, bool cancel, bool *overWizard)
    {
        QTimer::singleShot(0, this, [=] {
            QTRY_VERIFY_WITH_TIMEOUT(signInDialog(), 10000);
            MSALoginDialog *dialog = signInDialog();
            QTRY_VERIFY_WITH_TIMEOUT(part<QLabel>(dialog, "code")->text() == QLatin1String("ABCD123"), 10000);
            *overWizard = wizard->isVisible() && dialog->parentWidget() == wizard;
            if (cancel)
                QTest::mouseClick(part<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Cancel), Qt::LeftButton);
            else
                m_phoneDone = true;
        });
    }
    void clickSignIn(SetupWizard &wizard, bool cancel)
    {
        bool overWizard = false;
        answerSignIn(&wizard, cancel, &overWizard);
        QTest::mouseClick(part<QPushButton>(wizard.currentPage(), "pushButton"), Qt::LeftButton);
        QVERIFY(overWizard);
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        m_icons = std::make_unique<BuiltInIconTheme>();
    }
    void cleanupTestCase() { m_icons.reset(); }

    void init()
    {
        m_env = std::make_unique<WizardFixture>();
        m_env->msaClientId = QStringLiteral("test-client-id");
        m_env->networkManager = &m_network;
        m_services = std::make_unique<FakeAuthServices>();
        QVERIFY(m_services->start());
        qputenv("TORVELLAHOLD_MSA_REDIRECT", "local");
        m_phoneDone = false;
        m_services->web.route("POST", QStringLiteral("/consumers/oauth2/v2.0/devicecode"),
                              FakeReply::json(QJsonDocument(QJsonObject{{"device_code", "dev-code-secret"},
                                                                        {"user_code", "ABCD123"},
                                                                        {"verification_uri", "https://www.microsoft.com/link"},
                                                                        {"expires_in", 900},
                                                                        {"interval", 1}})
                                                  .toJson()));
        // The device polls are pending until the player has entered the code on the phone.
        m_services->web.route("POST", tokenPath, [this](const RecordedRequest &request) {
            const QUrlQuery form(QString::fromUtf8(request.body));
            if (form.queryItemValue(QStringLiteral("grant_type")).toUtf8() == deviceGrant && !m_phoneDone)
                return FakeReply::json(QByteArray(R"({"error":"authorization_pending"})"), 400);
            return FakeReply::json(QByteArray(R"({"token_type":"bearer","expires_in":3600,"scope":"XboxLive.signin",)"
                                              R"( "access_token":"msa-access-secret","refresh_token":"msa-refresh-secret"})"));
        });
    }
    void cleanup()
    {
        qunsetenv("TORVELLAHOLD_MSA_REDIRECT");
        m_env.reset();
        m_services.reset();
        QVERIFY(m_network.requestedElsewhere().isEmpty());
    }

    // A signed-in account is added and made the default; from the last page the wizard
    // finishes, from an earlier one it moves on.
    void signInGoesOn_data()
    {
        QTest::addColumn<bool>("last");
        QTest::newRow("an earlier page") << false;
        QTest::newRow("the last page") << true;
    }
    void signInGoesOn()
    {
        QFETCH(bool, last);
        SetupWizard wizard;
        wizard.addPage(new LoginWizardPage);
        if (!last)
            wizard.addPage(new PasteWizardPage);
        wizard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        QCOMPARE(part<QPushButton>(&wizard, "pushButton")->text(), QCoreApplication::translate("LoginWizardPage", "Add Microsoft account"));
        if (!last)
            QVERIFY(UiShots::save(&wizard, QStringLiteral("mainwindow"), QStringLiteral("wizard-login")));
        clickSignIn(wizard, false);
        QCOMPARE(m_env->accounts->count(), 1);
        MinecraftAccount::Ptr account = m_env->accounts->defaultAccount();
        QVERIFY(account);
        QCOMPARE(account->profileName(), QStringLiteral("Steve"));
        if (last) {
            QCOMPARE(wizard.result(), int(QDialog::Accepted));
            QVERIFY(!wizard.isVisible());
        }
        else {
            QVERIFY(wizard.isVisible());
            QVERIFY(qobject_cast<PasteWizardPage *>(wizard.currentPage()));
            QCOMPARE(wizard.result(), int(QDialog::Rejected));
        }
    }

    // A cancelled sign-in leaves the wizard on the page, shown, with no account.
    void cancelledSignInStays()
    {
        SetupWizard wizard;
        wizard.addPage(new LoginWizardPage);
        wizard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        clickSignIn(wizard, true);
        QVERIFY(wizard.isVisible());
        QVERIFY(qobject_cast<LoginWizardPage *>(wizard.currentPage()));
        QCOMPARE(m_env->accounts->count(), 0);
        QVERIFY(!m_env->accounts->defaultAccount());
    }

    // The six pages run modally from the first to Finish, by keyboard and mouse: each stores
    // its answer, the sign-in midway keeps the run going, and the run ends accepted.
    void wholeRun()
    {
        ThemeManager themes;
        m_env->themes = &themes;
        TranslationsModel translations(m_env->path(QStringLiteral("translations")));
        translations.selectLanguage(QStringLiteral("en_US"));
        m_env->translationsModel = &translations;
        m_env->global().set(Key::PastebinURL, QStringLiteral("https://paste.example.org"));

        SetupWizard wizard;
        for (QWizardPage *page : std::initializer_list<QWizardPage *>{new LanguageWizardPage, new JavaWizardPage, new AutoJavaWizardPage,
                                                                      new PasteWizardPage, new LoginWizardPage, new ThemeWizardPage})
            wizard.addPage(page);
        QStringList seen;
        bool finished = false;
        bool overWizard = false;
        const auto shot = [&](const QString &name) {
            seen << wizard.currentPage()->metaObject()->className();
            QVERIFY(UiShots::save(&wizard, QStringLiteral("mainwindow"), QStringLiteral("wizard-run-") + name));
        };
        QTimer::singleShot(0, this, [&] {
            QVERIFY(QTest::qWaitForWindowActive(&wizard));
            shot(QStringLiteral("language"));
            // The Next button is the default one: Return goes on.
            QTest::keyClick(wizard.focusWidget(), Qt::Key_Return);
            shot(QStringLiteral("java"));
            QTest::mouseClick(wizard.button(QWizard::NextButton), Qt::LeftButton);
            shot(QStringLiteral("autojava"));
            QTest::keyClick(wizard.focusWidget(), Qt::Key_Return);
            shot(QStringLiteral("paste"));
            QTest::mouseClick(wizard.button(QWizard::NextButton), Qt::LeftButton);
            shot(QStringLiteral("login"));
            answerSignIn(&wizard, false, &overWizard);
            QTest::mouseClick(part<QPushButton>(wizard.currentPage(), "pushButton"), Qt::LeftButton);
            // The rest once the sign-in's own loop has ended, from the wizard's loop.
            QTimer::singleShot(0, this, [&] {
                shot(QStringLiteral("theme"));
                finished = true;
                QTest::mouseClick(wizard.button(QWizard::FinishButton), Qt::LeftButton);
            });
        });
        const int result = wizard.exec();
        QVERIFY(finished);
        QCOMPARE(result, int(QDialog::Accepted));
        QVERIFY(overWizard);
        QCOMPARE(seen, (QStringList{"LanguageWizardPage", "JavaWizardPage", "AutoJavaWizardPage", "PasteWizardPage", "LoginWizardPage",
                                    "ThemeWizardPage"}));
        QCOMPARE(m_env->global().get(Key::Language), QStringLiteral("en_US"));
        QCOMPARE(m_env->global().get(Key::UserAskedAboutAutomaticJavaDownload), true);
        QCOMPARE(m_env->global().get(Key::AutomaticJavaSwitch), true);
        QCOMPARE(m_env->global().get(Key::AutomaticJavaDownload), true);
        QCOMPARE(m_env->global().get(Key::PastebinURL), QString());
        QCOMPARE(m_env->accounts->count(), 1);
        QVERIFY(m_env->accounts->defaultAccount());
        m_env->themes = nullptr;
        m_env->translationsModel = nullptr;
    }
};

QTEST_MAIN(LoginWizardPageTest)
#include "tst_LoginWizardPage.moc"
