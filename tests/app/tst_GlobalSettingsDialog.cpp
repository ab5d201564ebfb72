#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QToolButton>
#include <QDialogButtonBox>
#include <QFile>
#include <QListView>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "RunInApplication.h"
#include "app/Application.h"
#include "core/Config.h"
#include "core/GlobalSettingKeys.h"
#include "core/SettingsObject.h"
#include "support/ui/UiShots.h"
#include "ui/dialogs/ChooseOfflineNameDialog.h"
#include "support/ui/WhenModal.h"
#include "ui/pages/PageContainer.h"
#include "ui/pages/PageDialog.h"
#include "ui/pages/global/PageInput.h"

namespace Key = GlobalSettingKeys;

namespace {

// Counts the saves of the settings file while it lives.
class SaveCounter {
public:
    SaveCounter() : m_previous(qInstallMessageHandler(&SaveCounter::handler)) { s_count = 0; }
    ~SaveCounter() { qInstallMessageHandler(m_previous); }
    int count() const { return s_count; }

private:
    static void handler(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        if (message.startsWith(QLatin1String("Saving INI settings to")) && message.contains(BuildConfig.configFileName))
            ++s_count;
    }
    static inline int s_count = 0;
    QtMessageHandler m_previous;
};

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList pageIds(PageDialog *dialog)
{
    QStringList ids;
    for (BasePage *page : dialog->container()->getPages())
        ids << page->id();
    return ids;
}

}  // namespace

// The global settings dialog as the program opens it: through the application's own page
// provider and ShowGlobalSettings, with the held saves around it.
class GlobalSettingsDialogTest : public QObject {
    Q_OBJECT

    Application *app() { return APPLICATION; }

private slots:
    void pagesInOrder()
    {
        QStringList ids;
        int listed = 0;
        QString shown;
        whenModal<PageDialog>(this, [&](PageDialog *dialog) {
            ids = pageIds(dialog);
            listed = dialog->findChild<QListView *>()->model()->rowCount();
            shown = dialog->container()->selectedPage()->id();
            QVERIFY(UiShots::save(dialog, QStringLiteral("settings"), QStringLiteral("GlobalSettingsDialog")));
            dialog->reject();
        });
        app()->ShowGlobalSettings(nullptr, QStringLiteral("accounts"));
        QCOMPARE(ids, (QStringList{"launcher-settings", "language-settings", "appearance-settings", "minecraft-settings", "java-settings",
                                   "accounts", "apis", "external-tools", "proxy-settings"}));
        QCOMPARE(listed, ids.size());
        QCOMPARE(shown, QStringLiteral("accounts"));
    }

    // Cancel writes nothing; OK writes the file once, with every page's values, and the proxy
    // is the application's at once.
    void cancelAndOk()
    {
        auto settings = app()->settings();
        const int retries = settings->get(Key::NumberOfManualRetries);
        QFile file(QDir::current().filePath(BuildConfig.configFileName));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();

        const auto edit = [](PageDialog *dialog) {
            dialog->container()->selectPage(QStringLiteral("launcher-settings"));
            PageInput::retype(dialog->findChild<QSpinBox *>(QStringLiteral("numberOfManualRetriesSpinBox")), 7);
            dialog->container()->selectPage(QStringLiteral("proxy-settings"));
            PageInput::tick(dialog->findChild<QRadioButton *>(QStringLiteral("proxyHTTPBtn")));
        };
        const auto editAndClose = [&](QDialogButtonBox::StandardButton close) {
            SaveCounter saves;
            whenModal<PageDialog>(this, [&edit, close](PageDialog *dialog) {
                edit(dialog);
                QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(close), Qt::LeftButton);
            });
            app()->ShowGlobalSettings(nullptr, QString());
            return saves.count();
        };
        QCOMPARE(editAndClose(QDialogButtonBox::Cancel), 0);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        file.close();
        QCOMPARE(settings->get(Key::NumberOfManualRetries), retries);

        QCOMPARE(editAndClose(QDialogButtonBox::Ok), 1);
        QCOMPARE(settings->get(Key::NumberOfManualRetries), 7);
        QCOMPARE(settings->get(Key::ProxyType), QStringLiteral("HTTP"));
        QCOMPARE(app()->network()->proxy().type(), QNetworkProxy::HttpProxy);
        QCOMPARE(app()->network()->proxy().hostName(), QStringLiteral("127.0.0.1"));
        app()->updateProxySettings(QStringLiteral("None"), QString(), 0, QString(), QString());
    }

    // One value on every page, through the widgets; after OK each is where the program keeps it:
    // the settings file, the credentials file, the accounts file.
    void everyPageThroughItsWidgets()
    {
        whenModal<PageDialog>(this, [this](PageDialog *dialog) {
            PageContainer *pages = dialog->container();
            pages->selectPage(QStringLiteral("launcher-settings"));
            PageInput::retype(dialog->findChild<QSpinBox *>(QStringLiteral("timeoutSecondsSpinBox")), 42);
            pages->selectPage(QStringLiteral("language-settings"));
            PageInput::tick(dialog->findChild<QCheckBox *>(QStringLiteral("formatCheckbox")));
            pages->selectPage(QStringLiteral("appearance-settings"));
            PageInput::retype(dialog->findChild<QSpinBox *>(QStringLiteral("fontSizeBox")), 13);
            pages->selectPage(QStringLiteral("accounts"));
            whenModal<ChooseOfflineNameDialog>(this, [](ChooseOfflineNameDialog *names) {
                QTest::keyClicks(names->findChild<QLineEdit *>(QStringLiteral("usernameTextBox")), QStringLiteral("Varno"));
                QTest::mouseClick(names->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
            });
            for (auto *button : dialog->findChildren<QToolButton *>()) {
                if (button->text() == dialog->findChild<QAction *>(QStringLiteral("actionAddOffline"))->text() && button->isVisible()) {
                    QTest::mouseClick(button, Qt::LeftButton);
                    break;
                }
            }
            pages->selectPage(QStringLiteral("apis"));
            PageInput::retype(dialog->findChild<QLineEdit *>(QStringLiteral("userAgentLineEdit")), QStringLiteral("Varno/$LAUNCHER_VER"));
            PageInput::retype(dialog->findChild<QLineEdit *>(QStringLiteral("modrinthToken")), QStringLiteral("mrp_token-of-the-test"));
            pages->selectPage(QStringLiteral("external-tools"));
            PageInput::retype(dialog->findChild<QLineEdit *>(QStringLiteral("mceditPathEdit")), QStringLiteral("tools/mcedit"));
            pages->selectPage(QStringLiteral("proxy-settings"));
            PageInput::tick(dialog->findChild<QRadioButton *>(QStringLiteral("proxySOCKS5Btn")));
            PageInput::retype(dialog->findChild<QLineEdit *>(QStringLiteral("proxyPassEdit")), QStringLiteral("proxy-secret-of-the-test"));
            QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        app()->ShowGlobalSettings(nullptr, QString());

        const QByteArray settingsFile = readAll(QDir::current().filePath(BuildConfig.configFileName));
        for (const QByteArray &line : {QByteArray("RequestTimeout=42"), QByteArray("UseSystemLocale=true"), QByteArray("ConsoleFontSize=13"),
                                       QByteArray("UserAgentOverride=Varno/$LAUNCHER_VER"), QByteArray("MCEditPath=tools/mcedit"),
                                       QByteArray("ProxyType=SOCKS5")})
            QVERIFY2(settingsFile.contains(line), line.constData());
        QVERIFY(!settingsFile.contains("mrp_token-of-the-test"));
        QVERIFY(!settingsFile.contains("proxy-secret-of-the-test"));
        const QByteArray credentials = readAll(QDir::current().filePath(QFileInfo(BuildConfig.configFileName).completeBaseName()
                                                                        + QStringLiteral(".credentials")));
        QVERIFY(credentials.contains("mrp_token-of-the-test"));
        QVERIFY(credentials.contains("proxy-secret-of-the-test"));
        QVERIFY(readAll(QDir::current().filePath(QStringLiteral("accounts.json"))).contains("\"Varno\""));
        QCOMPARE(app()->network()->proxy().type(), QNetworkProxy::Socks5Proxy);
        app()->updateProxySettings(QStringLiteral("None"), QString(), 0, QString(), QString());
    }
};

int main(int argc, char **argv)
{
    return runInApplication<GlobalSettingsDialogTest>(argc, argv);
}

#include "tst_GlobalSettingsDialog.moc"
