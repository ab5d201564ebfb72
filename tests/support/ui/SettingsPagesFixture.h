/*
 * Gives interface tests a private set of launcher services and records how the settings dialog was
 * asked for. The constructor moves the process into a temporary folder, builds settings, cache and
 * accounts there, and only then publishes the object through three global instance pointers; the
 * destructor undoes this in reverse. The Java list and metadata index are built on first request.
 * Because the working directory and the instance pointers belong to the whole process, two of
 * these objects must not overlap.
 */
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QNetworkAccessManager>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

#include "support/LoopbackOnlyNetwork.h"
#include "accounts/AccountList.h"
#include "app/GlobalSettingsRegistry.h"
#include "core/ApplicationServices.h"
#include "core/GameServices.h"
#include "core/INISettingsObject.h"
#include "game/MinecraftInstance.h"
#include "java/JavaInstallList.h"
#include "launch/LogModel.h"
#include "net/HttpMetaCache.h"
#include "support/ui/BuiltInIconTheme.h"
#include "ui/GlobalSettingsEvents.h"
#include "ui/InterfaceServices.h"
#include "ui/pageframework/GenericPageProvider.h"
#include "ui/pageframework/PageDialog.h"
#include "versions/meta/Index.h"

// The settings pages' world in a temporary data folder, made the working directory: the global
// settings with every key the launcher registers, an account list, the detected Java list, the
// meta cache of a launch, the launcher's own icon theme, and the global settings dialog opened the way the application opens
// it (announced, with the settings file held until the dialog closes). Installs itself as the
// application's services for its lifetime.
class SettingsPagesFixture final : public ApplicationServices, public GameServices, public InterfaceServices {
public:
    SettingsPagesFixture()
    {
        // Test mode sends the standard writable locations to separate test folders, so code that
        // asks QStandardPaths does not touch the user's own data.
        QStandardPaths::setTestModeEnabled(true);
        m_previousDir = QDir::currentPath();
        // This has to come before the cache bases are added: they are relative names resolved
        // against the working directory, so "mods/minecraftforge/libs" becomes a folder inside
        // m_dir.
        QDir::setCurrent(m_dir.path());
        m_settings = std::make_shared<INISettingsObject>(m_dir.filePath(QStringLiteral("settings.cfg")));
        GlobalSettingsRegistry::registerAll(*m_settings, m_log);
        m_cache = std::make_unique<HttpMetaCache>(m_dir.filePath(QStringLiteral("metacache")));
        for (const auto &[base, folder] : {std::pair{"meta", "meta"}, {"libraries", "libraries"}, {"fmllibs", "mods/minecraftforge/libs"},
                                           {"asset_indexes", "assets/indexes"}})
            m_cache->addBase(QLatin1String(base), QDir(QLatin1String(folder)).absolutePath());
        m_cache->Load();
        m_accounts = std::make_unique<AccountList>();
        m_accounts->setListFilePath(m_dir.filePath(QStringLiteral("accounts.json")));
        // Published last, so whoever reaches the services through these pointers finds settings,
        // cache and accounts already built.
        ApplicationServices::setInstance(this);
        GameServices::setInstance(this);
        InterfaceServices::setInstance(this);
    }
    ~SettingsPagesFixture() override
    {
        // Withdrawn before anything is destroyed, so the global pointers never lead to a
        // half-dismantled object.
        InterfaceServices::setInstance(nullptr);
        GameServices::setInstance(nullptr);
        ApplicationServices::setInstance(nullptr);
        m_javaList.reset();
        m_accounts.reset();
        m_index.reset();
        // Objects waiting on deleteLater() are destroyed now, while the cache and the settings
        // still exist, instead of in a later event loop after both are gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_cache.reset();
        // The process leaves the folder before m_dir removes it; some platforms refuse to delete a
        // current directory.
        QDir::setCurrent(m_previousDir);
    }

    QString path(const QString &relative = QString()) const { return m_dir.filePath(relative); }
    SettingsObject &global() const { return *m_settings; }

    // A game instance in instances/<name> of the data folder, with its own instance.cfg.
    std::unique_ptr<MinecraftInstance> makeInstance(const QString &name = QStringLiteral("inst")) const
    {
        // The folder is made first so that instance.cfg has a place to be written. The instance
        // shares m_settings as its global settings, so a change made there shows through wherever
        // the instance does not override it.
        const QString root = m_dir.filePath(QStringLiteral("instances/") + name);
        QDir().mkpath(root);
        return std::make_unique<MinecraftInstance>(m_settings, std::make_unique<INISettingsObject>(root + QStringLiteral("/instance.cfg")),
                                                   root);
    }

    // The global dialog's pages, made fresh on every opening.
    GenericPageProvider pages{QCoreApplication::translate("Application", "Settings")};
    GlobalSettingsEvents events;
    int dialogsOpened = 0;

    // --- ApplicationServices ---
    std::shared_ptr<SettingsObject> settings() const override { return m_settings; }
    QNetworkAccessManager *network() const override
    {
        // One manager serves every fixture of the process and is never deleted, so replies still
        // running do not lose it when a fixture ends.
        static auto *manager = new LoopbackOnlyNetwork();
        return manager;
    }
    HttpMetaCache *metacache() const override { return m_cache.get(); }
    QString getUserAgent() const override { return QStringLiteral("TorvellaHoldTest/1.0"); }
    QString getFlameAPIKey() const override { return {}; }
    QString getModrinthAPIToken() const override { return {}; }
    QString getMSAClientID() const override { return {}; }
    int capabilities() const override { return 0; }
    void updateCapabilities() override {}

    // --- GameServices ---
    Meta::Index *metadataIndex() override
    {
        // Built on first use and kept until the destructor, so repeated calls return the same
        // index; callers must not delete it or keep it beyond the fixture.
        if (!m_index)
            m_index = std::make_unique<Meta::Index>();
        return m_index.get();
    }
    JavaInstallList *javaInstallList() override
    {
        if (!m_javaList)
            m_javaList = std::make_unique<JavaInstallList>();
        return m_javaList.get();
    }
    AccountList *accountList() const override { return m_accounts.get(); }

    // --- InterfaceServices ---
    IconList *icons() const override { return nullptr; }
    LogModel *logModel() const override { return nullptr; }
    QIcon logo() const override { return {}; }
    void showGlobalSettings(QWidget *parent, const QString &pageId) override
    {
        // Noted before exec() blocks, so a test's timer can read the count and the page while the
        // dialog is still open.
        ++dialogsOpened;
        lastPageId = pageId;
        emit events.aboutToOpen();
        m_settings->suspendSave();
        {
            // The inner scope destroys the dialog before saving resumes, so settings written while
            // it closes or is torn down still fall within the hold.
            PageDialog dialog(&pages, pageId, parent);
            QObject::connect(&dialog, &PageDialog::applied, &events, &GlobalSettingsEvents::applied);
            dialog.exec();
        }
        m_settings->resumeSave();
    }
    GlobalSettingsEvents *globalSettingsEvents() const override { return const_cast<GlobalSettingsEvents *>(&events); }
    QString lastPageId;

private:
    BuiltInIconTheme m_icons;
    // Declared ahead of the settings, cache and lists: members are destroyed in reverse order, so
    // the folder is removed only after the objects whose files lie in it are gone.
    QTemporaryDir m_dir;
    QString m_previousDir;
    LogModel m_log;
    std::shared_ptr<INISettingsObject> m_settings;
    std::unique_ptr<HttpMetaCache> m_cache;
    std::unique_ptr<Meta::Index> m_index;
    std::unique_ptr<AccountList> m_accounts;
    std::unique_ptr<JavaInstallList> m_javaList;
};
