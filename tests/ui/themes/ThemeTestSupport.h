#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QIcon>
#include <QMutex>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

#include "core/ApplicationServices.h"
#include "core/GlobalSettingKeys.h"
#include "core/INISettingsObject.h"

// The look settings the theme code reads, in a temporary settings file, served through
// ApplicationServices for the lifetime of the object.
class ThemeSettingsApp final : public ApplicationServices {
public:
    ThemeSettingsApp()
    {
        m_settings = std::make_shared<INISettingsObject>(m_dir.filePath(QStringLiteral("settings.cfg")));
        m_settings->registerSetting(GlobalSettingKeys::IconTheme);
        m_settings->registerSetting(GlobalSettingKeys::ApplicationTheme);
        m_settings->registerSetting(GlobalSettingKeys::BackgroundCat);
        m_settings->registerSetting(GlobalSettingKeys::CatFit);
        m_settings->registerSetting(GlobalSettingKeys::CatOpacity);
        // A download another part of the test started may still be running and asks for it.
        m_settings->registerSetting(GlobalSettingKeys::RequestTimeout);
        ApplicationServices::setInstance(this);
    }
    ~ThemeSettingsApp() override { ApplicationServices::setInstance(nullptr); }

    void set(const QString &id, const QVariant &value) { m_settings->set(id, value); }

    std::shared_ptr<SettingsObject> settings() const override { return m_settings; }
    QNetworkAccessManager *network() const override { return nullptr; }
    HttpMetaCache *metacache() const override { return nullptr; }
    QString getUserAgent() const override { return {}; }
    QString getFlameAPIKey() const override { return {}; }
    QString getModrinthAPIToken() const override { return {}; }
    QString getMSAClientID() const override { return {}; }
    int capabilities() const override { return 0; }
    void updateCapabilities() override {}

private:
    QTemporaryDir m_dir;
    std::shared_ptr<INISettingsObject> m_settings;
};

// A fresh data folder as the current directory, where the theme code finds "themes",
// "iconthemes" and "catpacks"; the previous directory comes back on destruction.
class ScopedDataFolder {
public:
    ScopedDataFolder() : m_previous(QDir::currentPath()) { QDir::setCurrent(m_dir.path()); }
    ~ScopedDataFolder() { QDir::setCurrent(m_previous); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &relative) const { return m_dir.filePath(relative); }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

// What an apply changes in the running application, put back so each test starts alike.
class AppLookSnapshot {
public:
    AppLookSnapshot()
        : m_style(QApplication::style()->name()),
          m_palette(QApplication::palette()),
          m_sheet(qApp->styleSheet()),
          m_iconTheme(QIcon::themeName()),
          m_searchPaths(QDir::searchPaths(QStringLiteral("theme")))
    {
    }
    ~AppLookSnapshot()
    {
        qApp->setStyleSheet(m_sheet);
        QApplication::setStyle(QStyleFactory::create(m_style));
        QApplication::setPalette(m_palette);
        QIcon::setThemeName(m_iconTheme);
        QDir::setSearchPaths(QStringLiteral("theme"), m_searchPaths);
    }

private:
    QString m_style;
    QPalette m_palette;
    QString m_sheet;
    QString m_iconTheme;
    QStringList m_searchPaths;
};

// Every message written while it lives, as "W text" for warnings and "D text" for debug lines,
// so a test can ask for the exact text the player's log gets.
class ThemeLogCapture {
public:
    ThemeLogCapture()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&ThemeLogCapture::handler);
    }
    ~ThemeLogCapture()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    QStringList lines() const
    {
        QMutexLocker locker(&m_mutex);
        return m_lines;
    }
    void clear()
    {
        QMutexLocker locker(&m_mutex);
        m_lines.clear();
    }

private:
    static void handler(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (!s_current)
            return;
        const char *tag = type == QtDebugMsg ? "D " : type == QtWarningMsg ? "W " : "O ";
        QMutexLocker locker(&s_current->m_mutex);
        s_current->m_lines.append(QLatin1String(tag) + message);
    }

    static inline ThemeLogCapture *s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QStringList m_lines;
};

// Writes a file of the test's data folder, with the folders it needs.
inline void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}
