#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "core/GlobalSettingKeys.h"
#include "support/TestFiles.h"
#include "support/ui/GroupBoxClicks.h"
#include "support/ui/SettingsPagesFixture.h"
#include "support/ui/UiShots.h"
#include "support/ui/WhenModal.h"
#include "ui/pageframework/PageDialog.h"
#include "ui/pages/global/MinecraftPage.h"

namespace Global = GlobalSettingKeys;

// The global Minecraft page in the global settings dialog, over the launcher's real settings:
// it reads them when built and writes only when the dialog is applied.
class MinecraftPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<SettingsPagesFixture> m_env;

    QByteArray settingsFile() const { return TestFiles::read(m_env->path(QStringLiteral("settings.cfg"))); }

    // Opens the dialog the way the application does, edits the page, then presses `button`.
    void editInDialog(QDialogButtonBox::StandardButton button)
    {
        whenModal<PageDialog>(this, [button](PageDialog *dialog) {
            auto *page = dialog->findChild<MinecraftPage *>();
            auto *height = page->findChild<QSpinBox *>(QStringLiteral("windowHeightSpinBox"));
            height->setFocus();
            height->selectAll();
            QTest::keyClicks(height, QStringLiteral("720"));
            clickIndicator(page->findChild<QCheckBox *>(QStringLiteral("showConsoleCheck")));
            QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(button), Qt::LeftButton);
        });
        m_env->showGlobalSettings(nullptr, QStringLiteral("minecraft-settings"));
    }

private slots:
    void init()
    {
        m_env = std::make_unique<SettingsPagesFixture>();
        m_env->pages.addPage<MinecraftPage>();
    }
    void cleanup() { m_env.reset(); }

    void info()
    {
        MinecraftPage page;
        const BasePage &asPage = page;
        QCOMPARE(asPage.id(), QStringLiteral("minecraft-settings"));
        QCOMPARE(asPage.displayName(), QStringLiteral("Minecraft"));
        QCOMPARE(asPage.helpPage(), QStringLiteral("Minecraft-settings"));
    }

    // Cancel writes nothing; OK writes what was edited, in one write of the settings file.
    void writesOnlyOnApply()
    {
        m_env->global().set(Global::CatOpacity, 50);
        const QByteArray before = settingsFile();
        editInDialog(QDialogButtonBox::Cancel);
        QCOMPARE(settingsFile(), before);
        QCOMPARE(m_env->global().get(Global::MinecraftWinHeight), 480);

        editInDialog(QDialogButtonBox::Ok);
        QCOMPARE(m_env->global().get(Global::MinecraftWinHeight), 720);
        QVERIFY(m_env->global().get(Global::ShowConsole));
        const QString file = QString::fromUtf8(settingsFile());
        QVERIFY(file.contains(QStringLiteral("MinecraftWinHeight=720")));
        // Untouched controls wrote nothing.
        QVERIFY(!file.contains(QStringLiteral("MinecraftWinWidth")));
        QVERIFY(!file.contains(QStringLiteral("ShowGameTime")));
    }
};

QTEST_MAIN(MinecraftPageTest)
#include "tst_MinecraftPage.moc"
