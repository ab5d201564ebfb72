#pragma once

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListView>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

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
#include "support/TestFiles.h"
#include "support/ZipFixture.h"
#include "support/ui/UiShots.h"
#include "ui/InterfaceSeams.h"
#include "ui/dialogs/IconLibraryFixture.h"
#include "ui/newinstance/NewInstanceDialog.h"
#include "ui/newinstance/NewInstanceDialogDriver.h"
#include "ui/newinstance/PackServerBases.h"
#include "ui/pageframework/PageContainer.h"

// The FTB pages as the program shows them: the page makers and seams that InterfaceSeams
// installs, a real new instance dialog over an instance list and icon library of the test, and
// one fake web service on 127.0.0.1 for every platform host (PackServerBases).
class FtbPagesFixture {
public:
    FtbPagesFixture()
    {
        QStandardPaths::setTestModeEnabled(true);
        server.start();
        m_bases = std::make_unique<PackServerBases>(server);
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
        m_bases.reset();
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

    // An instance folder of the FTB app: its instance.json, a mod, and folder.jpg or the app's
    // logo file.
    static void writeAppInstance(const QString &folder, const QString &name, int id, const QString &mcVersion, bool folderJpg = true)
    {
        const QJsonObject instance{{"uuid", "u-" + QString::number(id)}, {"id", id},           {"versionId", 1},
                                   {"name", name},                       {"version", "1.0"},   {"mcVersion", mcVersion},
                                   {"totalPlayTime", 5},                 {"modLoader", "forge-47.2.0"}};
        QVERIFY(TestFiles::write(FS::PathCombine(folder, "instance.json"), QJsonDocument(instance).toJson()));
        QVERIFY(TestFiles::write(FS::PathCombine(folder, "mods", "a.jar"), "mod"));
        if (folderJpg)
            QVERIFY(TestFiles::write(FS::PathCombine(folder, "folder.jpg"), png(Qt::blue)));
        else
            QVERIFY(TestFiles::write(FS::PathCombine(folder, ".ftbapp", "logo"), QByteArray(1, '\0') + png(Qt::red)));
    }

    // Accepts by the OK button and runs what the dialog hands over, as the main window does;
    // the folder of the instance made, or an empty text with the reason in `reason`.
    QString acceptAndInstall(NewInstanceDialog &dialog, QString &reason)
    {
        const std::unique_ptr<Task> wrapper = NewInstanceDialogDriver::acceptAndRun(dialog, *staging);
        if (!wrapper) {
            reason = QStringLiteral("the dialog handed no task over, or the install did not end");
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
    std::unique_ptr<PackServerBases> m_bases;
};
