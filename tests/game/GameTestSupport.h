#pragma once

#include "core/GameServices.h"
#include "versions/meta/Index.h"

#include "core/ApplicationServices.h"
#include "core/GlobalSettingKeys.h"
#include "core/INISettingsObject.h"
#include "net/HttpMetaCache.h"
#include "support/LoopbackOnlyNetwork.h"

#include <QCoreApplication>
#include <QDir>
#include <QNetworkAccessManager>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// A data folder in a temporary directory, made the working directory, with the meta cache
// bases the application registers and the global settings the game-data code reads. Installs
// itself as the application services for its lifetime and restores the working directory.
class GameTestEnvironment final : public ApplicationServices, public GameServices {
public:
    GameTestEnvironment()
    {
        QStandardPaths::setTestModeEnabled(true);
        m_previousDir = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        m_settings = std::make_shared<INISettingsObject>(m_dir.filePath("settings.cfg"));
        namespace Key = GlobalSettingKeys;
        m_settings->registerSettings(Key::MetaURLOverride, Key::ResourceURLOverride, Key::LegacyFMLLibsURLOverride,
                                     Key::NumberOfConcurrentDownloads, Key::RequestTimeout, Key::NumberOfConcurrentTasks,
                                     Key::ShowModIncompat);
        m_settings->registerSetting(Key::NumberOfManualRetries, 0);
        m_cache = std::make_unique<HttpMetaCache>(m_dir.filePath("metacache"));
        m_cache->addBase("meta", QDir("meta").absolutePath());
        m_cache->addBase("libraries", QDir("libraries").absolutePath());
        m_cache->addBase("fmllibs", QDir("mods/minecraftforge/libs").absolutePath());
        m_cache->addBase("asset_indexes", QDir("assets/indexes").absolutePath());
        m_cache->Load();
        ApplicationServices::setInstance(this);
        GameServices::setInstance(this);
    }
    ~GameTestEnvironment() override
    {
        GameServices::setInstance(nullptr);
        ApplicationServices::setInstance(nullptr);
        m_index.reset();
        // Requests are released through deleteLater and hold replies of the network manager.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_cache.reset();
        QDir::setCurrent(m_previousDir);
    }

    QString path(const QString &relative = QString()) const { return m_dir.filePath(relative); }
    void set(const QString &key, const QVariant &value) { m_settings->set(key, value); }
    HttpMetaCache *cache() const { return m_cache.get(); }
    // A fresh index, as after a restart of the program (the cache stays).
    void restartIndex() { m_index.reset(); }

    std::shared_ptr<SettingsObject> settings() const override { return m_settings; }
    // One manager for the whole test run: requests released through deleteLater still hold
    // their replies, which the manager owns. It lets only requests to this machine through, so
    // an address of a real service that a test's data names (a project page, a texture host)
    // fails at once instead of leaving the machine.
    QNetworkAccessManager *network() const override
    {
        static auto *manager = new LoopbackOnlyNetwork();
        return manager;
    }
    HttpMetaCache *metacache() const override { return m_cache.get(); }
    QString getUserAgent() const override { return QStringLiteral("TorvellaHoldTest/1.0"); }
    QString getFlameAPIKey() const override { return {}; }
    QString getModrinthAPIToken() const override { return {}; }
    QString getMSAClientID() const override { return {}; }
    int capabilities() const override { return capabilityFlags; }
    void updateCapabilities() override {}

    Meta::Index *metadataIndex() override
    {
        if (!m_index)
            m_index = std::make_unique<Meta::Index>();
        return m_index.get();
    }

    // The instance icon library's answer: `iconPicture` for every key, and each key asked noted.
    QIcon instanceIcon(const QString &key) const override
    {
        iconKeysAsked << key;
        return iconPicture;
    }
    QIcon iconPicture;
    mutable QStringList iconKeysAsked;
    // What capabilities() answers (ApplicationServices::Capability values); none by default.
    int capabilityFlags = 0;

private:
    QTemporaryDir m_dir;
    QString m_previousDir;
    std::shared_ptr<SettingsObject> m_settings;
    std::unique_ptr<HttpMetaCache> m_cache;
    std::unique_ptr<Meta::Index> m_index;
};

// Runs a task to its end and returns whether it succeeded.
inline bool runTask(const Task::Ptr &task, int timeoutMs = 30000)
{
    QSignalSpy finished(task.get(), &Task::finished);
    task->start();
    if (!task->isFinished() && !finished.wait(timeoutMs))
        return false;
    return task->wasSuccessful();
}
