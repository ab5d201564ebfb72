#include <QApplication>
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
        // The Minecraft and Java pages join between appearance and accounts once they are built.
        QCOMPARE(ids, (QStringList{"launcher-settings", "language-settings", "appearance-settings", "accounts", "apis", "external-tools",
                                   "proxy-settings"}));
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
};

int main(int argc, char **argv)
{
    return runInApplication<GlobalSettingsDialogTest>(argc, argv);
}

#include "tst_GlobalSettingsDialog.moc"
