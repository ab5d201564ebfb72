/*
 * Stands in for the launcher around a setup wizard under test by implementing its three service
 * interfaces in one object. The constructor builds settings and accounts in a temporary folder and
 * then publishes the object through the three setInstance calls. The destructor withdraws it first
 * and only then frees what it served. A test assigns the public raw pointers before it builds a
 * wizard and keeps ownership of what they point to. Those left unset are handed out as null,
 * except the network, which falls back to a loopback one.
 */
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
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
#include "java/JavaInstallList.h"
#include "java/JavaUtils.h"
#include "java/MemoryThresholds.h"
#include "launch/LogModel.h"
#include "ui/InterfaceServices.h"

// What the setup wizard finds around it in the launcher: the global settings with every key
// registered in a data folder of the test's own (the current folder), the account list saving
// accounts.json, the detected Java list (checked with the launcher's check jar), a machine of
// 16 GiB, and the themes, translations and network the test sets. Installs itself as the
// application's services for its lifetime.
class WizardFixture final : public ApplicationServices, public GameServices, public InterfaceServices {
public:
    WizardFixture()
    {
        QStandardPaths::setTestModeEnabled(true);
        m_previousDir = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        m_settings = std::make_shared<INISettingsObject>(m_dir.filePath(QStringLiteral("settings.cfg")));
        GlobalSettingsRegistry::registerAll(*m_settings, m_log);
        accounts = std::make_unique<AccountList>();
        accounts->setListFilePath(m_dir.filePath(QStringLiteral("accounts.json")));
        JavaUtils::setStandaloneLocations(QStringLiteral(TH_JARS_DIR "/JavaCheck.jar"), m_dir.filePath(QStringLiteral("java")));
        MemoryThresholds::setTotalRamSource([] { return quint64(16384); });
        // Published only now, when the settings and the account list exist, so code asking through
        // an instance finds both.
        ApplicationServices::setInstance(this);
        GameServices::setInstance(this);
        InterfaceServices::setInstance(this);
    }
    ~WizardFixture() override
    {
        InterfaceServices::setInstance(nullptr);
        GameServices::setInstance(nullptr);
        ApplicationServices::setInstance(nullptr);
        MemoryThresholds::setTotalRamSource({});
        // Delivers pending deleteLater() calls without an event loop, while the accounts and the
        // Java list still exist. The rounds repeat because a destructor run in one may post
        // further deletions.
        for (int i = 0; i < 5; i++)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_javaList.reset();
        // Freed by hand because this member is declared before m_dir and would otherwise outlive
        // the folder holding accounts.json.
        accounts.reset();
        // Leaves the temporary folder before m_dir removes it, and gives the process back a
        // current folder that exists.
        QDir::setCurrent(m_previousDir);
    }
    WizardFixture(const WizardFixture &) = delete;
    WizardFixture &operator=(const WizardFixture &) = delete;

    QString path(const QString &relative = QString()) const { return m_dir.filePath(relative); }
    SettingsObject &global() const { return *m_settings; }
    QByteArray settingsFile() const
    {
        QFile file(m_dir.filePath(QStringLiteral("settings.cfg")));
        // A file that cannot be opened reads as empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // --- ApplicationServices ---
    std::shared_ptr<SettingsObject> settings() const override { return m_settings; }
    QNetworkAccessManager *network() const override { return networkManager ? networkManager : &m_network; }
    HttpMetaCache *metacache() const override { return cache; }
    QString getUserAgent() const override { return QStringLiteral("TorvellaHoldTest/1.0"); }
    QString getFlameAPIKey() const override { return {}; }
    QString getModrinthAPIToken() const override { return {}; }
    QString getMSAClientID() const override { return msaClientId; }
    // Microsoft sign-in counts as supported exactly when the test has set a client id.
    int capabilities() const override { return msaClientId.isEmpty() ? 0 : SupportsMSA; }
    void updateCapabilities() override {}

    // --- GameServices ---
    Meta::Index *metadataIndex() override { return nullptr; }
    JavaInstallList *javaInstallList() override
    {
        // Created on the first request, so a test that never asks for Java builds no list; later
        // calls return the same object.
        if (!m_javaList)
            m_javaList = std::make_unique<JavaInstallList>();
        return m_javaList.get();
    }
    AccountList *accountList() const override { return accounts.get(); }

    // --- InterfaceServices ---
    IconList *icons() const override { return nullptr; }
    LogModel *logModel() const override { return nullptr; }
    QIcon logo() const override { return {}; }
    ThemeManager *themeManager() const override { return themes; }
    TranslationsModel *translations() const override { return translationsModel; }

    std::unique_ptr<AccountList> accounts;
    QNetworkAccessManager *networkManager = nullptr;
    HttpMetaCache *cache = nullptr;
    ThemeManager *themes = nullptr;
    TranslationsModel *translationsModel = nullptr;
    QString msaClientId;

private:
    // Declared ahead of the settings, so it is destroyed after them.
    QTemporaryDir m_dir;
    QString m_previousDir;
    LogModel m_log;
    // Mutable because network() is const yet returns a non-const pointer.
    mutable LoopbackOnlyNetwork m_network;
    std::shared_ptr<INISettingsObject> m_settings;
    std::unique_ptr<JavaInstallList> m_javaList;
};
