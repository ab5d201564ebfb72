#pragma once

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListView>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "core/Config.h"
#include "core/FileSystem.h"
#include "core/Task.h"
#include "game/GameTestSupport.h"
#include "instances/InstanceList.h"
#include "instances/InstanceTask.h"
#include "instances/TestInstanceFixtures.h"
#include "modplatform/PackInstallChecks.h"
#include "core/GlobalSettingKeys.h"
#include "core/SettingsObject.h"
#include "net/HttpMetaCache.h"
#include "support/FakeWebService.h"
#include "support/InstanceStagingFixture.h"
#include "support/ZipFixture.h"
#include "support/ui/UiShots.h"
#include "ui/InterfaceSeams.h"
#include "ui/dialogs/IconLibraryFixture.h"
#include "ui/dialogs/NewInstanceDialog.h"
#include "ui/pages/PageContainer.h"

// The FTB pages as the program shows them: the page makers and seams that InterfaceSeams
// installs, a real new instance dialog over an instance list and icon library of the test, and
// one fake web service on 127.0.0.1 for every FTB host.
class FtbPagesFixture {
public:
    FtbPagesFixture()
    {
        QStandardPaths::setTestModeEnabled(true);
        server.start();
        m_previous[0] = qgetenv("TORVELLAHOLD_FTB_API_BASE_URL");
        m_previous[1] = qgetenv("TORVELLAHOLD_LEGACY_FTB_BASE_URL");
        qputenv("TORVELLAHOLD_FTB_API_BASE_URL", (server.baseUrl() + "/v1/modpacks/public").toUtf8());
        qputenv("TORVELLAHOLD_LEGACY_FTB_BASE_URL", (server.baseUrl() + "/FTB2/").toUtf8());
        Config::reloadOverrides();
        env.settings()->registerSettings(GlobalSettingKeys::NewInstanceGeometry, GlobalSettingKeys::FTBAppInstancesPath);
        env.cache()->addBase(QStringLiteral("FTBPacks"), env.path(QStringLiteral("cache/FTBPacks")));
        InterfaceSeams::install({.restoreMainWindow = [] {}});
        // The other pages have tests of their own and hosts of their own: the first of them
        // would open with the dialog and ask its host. The FTB pages stay as the program makes them.
        using Page = NewInstanceDialog::Page;
        for (const Page other : {Page::Custom, Page::Import, Page::Atl, Page::Flame, Page::Modrinth, Page::Technic})
            NewInstanceDialog::setPageMaker(other, {});
        global = TestInstances::makeGlobalSettings(env.path("global.cfg"));
        staging = std::make_unique<InstanceStagingFixture>(env.path("instances"), global);
    }
    ~FtbPagesFixture()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        staging.reset();
        InterfaceSeams::remove();
        const char *names[] = {"TORVELLAHOLD_FTB_API_BASE_URL", "TORVELLAHOLD_LEGACY_FTB_BASE_URL"};
        for (int i = 0; i < 2; ++i) {
            if (m_previous[i].isNull())
                qunsetenv(names[i]);
            else
                qputenv(names[i], m_previous[i]);
        }
        Config::reloadOverrides();
    }

    // The dialog opened on the page `id`, shown as the player sees it; the test checks that the
    // page is the one shown.
    std::unique_ptr<NewInstanceDialog> openDialog(const QString &id)
    {
        auto dialog = std::make_unique<NewInstanceDialog>(QString(), QString(), QMap<QString, QString>{}, nullptr,
                                                          &staging->list(), icons.icons.get());
        dialog->resize(1000, 700);
        dialog->show();
        (void)QTest::qWaitForWindowExposed(dialog.get());
        // The player picks the page by its row in the side list.
        QString title;
        for (BasePage *page : dialog->container()->getPages()) {
            if (page->id() == id)
                title = page->displayName();
        }
        // When the row cannot be clicked the dialog stays on its first page, which the tests see.
        if (auto *sideList = dialog->container()->findChild<QListView *>())
            clickRow(sideList, Qt::DisplayRole, title);
        return dialog;
    }

    // A small picture as PNG bytes, for logos and instance pictures.
    static QByteArray png(Qt::GlobalColor colour) { return ZipFixture::png(64, 64, colour); }

    static QPushButton *okButton(NewInstanceDialog &dialog)
    {
        return dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok);
    }

    // Accepts by the OK button and runs what the dialog hands over, as the main window does;
    // the folder of the instance made, or an empty text with the reason in `reason`.
    QString acceptAndInstall(NewInstanceDialog &dialog, QString &reason)
    {
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
        InstanceTask *task = dialog.extractTask();
        if (!task) {
            reason = QStringLiteral("the dialog handed no task over");
            return {};
        }
        std::unique_ptr<Task> wrapper = staging->wrap(task);
        if (!InstanceStagingFixture::run(*wrapper, 60000)) {
            reason = QStringLiteral("the install did not end");
            return {};
        }
        reason = wrapper->failReason();
        return PackInstallChecks::onlyInstance(env.path("instances"));
    }

    GameTestEnvironment env;
    FakeWebService server;
    IconLibraryFixture icons;
    std::shared_ptr<SettingsObject> global;
    std::unique_ptr<InstanceStagingFixture> staging;

private:
    QByteArray m_previous[2];
};
