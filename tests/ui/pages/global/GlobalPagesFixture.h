/*
 * Builds a working set of launcher services in a temporary folder and registers itself as the
 * instance behind three service interfaces, so code that looks services up globally finds this
 * object. The constructor prepares files first, then settings, tools and accounts, and registers
 * last; the destructor withdraws the registrations before any member dies. Tests steer the answers
 * by assigning the public fields and read back what was recorded in the lists and counters. Since
 * the instances and the current folder are process-wide, two fixtures must not overlap.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

#include "accounts/AccountList.h"
#include "app/GlobalSettings.h"
#include "app/GlobalSettingsRegistry.h"
#include "app/ServiceOverrides.h"
#include "core/ApplicationServices.h"
#include "core/GameServices.h"
#include "core/GlobalSettingKeys.h"
#include "launch/LogModel.h"
#include "launch/tools/JProfilerFactory.h"
#include "launch/tools/JVisualVMFactory.h"
#include "launch/tools/MCEditTool.h"
#include "ui/InterfaceServices.h"

// What the global settings pages find around them, as the launcher gives it: the real global
// settings (credentials in the owner-only store file) with every key registered, in a data
// folder of the test's own that is the current folder, the account list saving accounts.json,
// the profilers and the world editor. Themes, translations and the network are the test's to
// set. Lives for one test function.
class GlobalPagesFixture final : public ApplicationServices, public GameServices, public InterfaceServices {
public:
    // `settingsFileText` is the settings file as an older run left it; with `brokenStore` the
    // credential store's file cannot be written (a folder stands in its place).
    explicit GlobalPagesFixture(const QByteArray &settingsFileText = {}, bool brokenStore = false) : m_previousDir(QDir::currentPath())
    {
        QStandardPaths::setTestModeEnabled(true);
        // Relative paths now resolve inside the temporary folder. The previous folder was already
        // saved in the initialiser list, before this line.
        QDir::setCurrent(data.path());
        // The text must be on disk before the settings object is constructed over that path. The
        // inner scope closes the file, which flushes it.
        if (!settingsFileText.isEmpty()) {
            QFile file(settingsPath());
            if (file.open(QIODevice::WriteOnly))
                file.write(settingsFileText);
        }
        // A directory under the store's name makes opening it as a file for writing fail. It has
        // to be there before the settings object is given that path.
        if (brokenStore)
            QDir(data.path()).mkpath(QStringLiteral("quarnlauncher.credentials"));
        namespace Key = GlobalSettingKeys;
        // The last list names the three keys whose values belong in the credential store instead
        // of the settings file.
        globalSettings = std::make_shared<GlobalSettings>(
            QStringList{settingsPath()}, data.filePath(QStringLiteral("quarnlauncher.credentials")),
            QStringList{Key::ProxyPass.id(), Key::FlameKeyOverride.id(), Key::ModrinthToken.id()});
        GlobalSettingsRegistry::registerAll(*globalSettings, launcherLog);
        // Runs after registration, so the credential keys are known when values left in an older
        // settings file are moved over.
        globalSettings->moveCredentialsToStore();
        m_profilers.emplace(QStringLiteral("jprofiler"), std::make_shared<JProfilerFactory>());
        m_profilers.emplace(QStringLiteral("jvisualvm"), std::make_shared<JVisualVMFactory>());
        // Each factory adds its own keys to the same settings object the pages will use.
        for (const auto &[id, factory] : m_profilers)
            factory->registerSettings(globalSettings);
        m_mcedit = std::make_unique<MCEditTool>(globalSettings);
        accounts = std::make_unique<AccountList>();
        accounts->setListFilePath(data.filePath(QStringLiteral("accounts.json")), true);
        // Registered only once every member is filled, so a lookup never meets a half-built
        // fixture.
        ApplicationServices::setInstance(this);
        GameServices::setInstance(this);
        InterfaceServices::setInstance(this);
    }
    ~GlobalPagesFixture() override
    {
        // Cleared while all members are still alive, so no global pointer is left to a dying
        // object.
        InterfaceServices::setInstance(nullptr);
        GameServices::setInstance(nullptr);
        ApplicationServices::setInstance(nullptr);
        // Leaves the temporary folder before `data` removes it; some systems refuse to delete a
        // current folder.
        QDir::setCurrent(m_previousDir);
    }
    // The global instances hold this object's address, and a copy's destructor would clear them
    // under the original.
    GlobalPagesFixture(const GlobalPagesFixture &) = delete;
    GlobalPagesFixture &operator=(const GlobalPagesFixture &) = delete;

    QString settingsPath() const { return data.filePath(QStringLiteral("quarnlauncher.cfg")); }
    QByteArray settingsFile() const { return fileBytes(settingsPath()); }
    QByteArray credentialsFile() const { return fileBytes(data.filePath(QStringLiteral("quarnlauncher.credentials"))); }
    // A missing or unreadable file gives an empty array, the same as an empty file, so an empty
    // result alone does not prove that the file exists.
    static QByteArray fileBytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // --- ApplicationServices ---
    std::shared_ptr<SettingsObject> settings() const override { return globalSettings; }
    QNetworkAccessManager *network() const override { return networkManager; }
    HttpMetaCache *metacache() const override { return cache; }
    QString getUserAgent() const override { return QStringLiteral("TorvellaHoldTest/1.0"); }
    // These answers are fixed and do not read the settings, so a key or token stored by a test
    // does not appear here.
    QString getFlameAPIKey() const override { return {}; }
    QString getModrinthAPIToken() const override { return {}; }
    QString getMSAClientID() const override { return {}; }
    int capabilities() const override { return capabilityFlags; }
    // Does nothing, so `capabilityFlags` keeps the value the test assigned.
    void updateCapabilities() override {}

    // --- GameServices ---
    Meta::Index *metadataIndex() override { return nullptr; }
    AccountList *accountList() const override { return accounts.get(); }
    const ProfilerMap &profilers() const override { return m_profilers; }

    // --- InterfaceServices ---
    IconList *icons() const override { return nullptr; }
    // Callers get no log model; `launcherLog` serves only the registration of settings.
    LogModel *logModel() const override { return nullptr; }
    QIcon logo() const override { return {}; }
    ThemeManager *themeManager() const override { return themes; }
    TranslationsModel *translations() const override { return translationsModel; }
    MCEditTool *mcedit() const override { return m_mcedit.get(); }
    void updateProxySettings(const QString &kind, const QString &addr, int port, const QString &user, const QString &password) override
    {
        // Recorded as text in argument order before being applied, so port 8080 is found as "8080"
        // at index 2.
        proxyCalls << QStringList{kind, addr, QString::number(port), user, password};
        ServiceOverrides::applyProxy(kind, addr, port, user, password);
    }
    void announceCatChanged(int index) override { catAnnouncements << index; }
    std::optional<UpdaterPolicy> updaterPolicy() const override { return updater; }
    void setUpdaterPolicy(const UpdaterPolicy &policy) override
    {
        updater = policy;
        // Counts every write, so a test can tell a second write of an equal policy from no write.
        ++updaterWrites;
    }

    // Declared first and therefore destroyed last: the folder outlasts the settings, accounts and
    // tools whose files lie in it.
    QTemporaryDir data;
    LogModel launcherLog;
    std::shared_ptr<GlobalSettings> globalSettings;
    std::unique_ptr<AccountList> accounts;
    int capabilityFlags = 0;
    // This pointer and the next three are borrowed. The test owns the objects and must keep them
    // alive while the fixture can hand them out; until set, callers receive null.
    QNetworkAccessManager *networkManager = nullptr;
    HttpMetaCache *cache = nullptr;
    ThemeManager *themes = nullptr;
    TranslationsModel *translationsModel = nullptr;
    // Empty until a test assigns it or a policy is written through the setter.
    std::optional<UpdaterPolicy> updater;
    int updaterWrites = 0;
    QList<QStringList> proxyCalls;
    QList<int> catAnnouncements;

private:
    QString m_previousDir;
    ProfilerMap m_profilers;
    std::unique_ptr<MCEditTool> m_mcedit;
};
