#pragma once

#include <QByteArray>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "core/ApplicationServices.h"
#include "core/GlobalSettingKeys.h"
#include "core/INISettingsObject.h"
#include "core/Task.h"
#include "net/HttpMetaCache.h"

// The parts of the application object the network layer and the content models ask for, with
// values a test sets. Installed for the lifetime of the object.
class TestApplication final : public ApplicationServices {
public:
    TestApplication()
    {
        namespace Key = GlobalSettingKeys;
        m_settings = std::make_shared<INISettingsObject>(m_dir.filePath("settings.cfg"));
        m_settings->registerSettings(Key::RequestTimeout, Key::NumberOfConcurrentDownloads, Key::NumberOfConcurrentTasks,
                                     Key::ShowModIncompat);
        // Registered with 1 and set to 0 at every start, as the launcher does.
        m_settings->registerSetting(Key::NumberOfManualRetries);
        m_settings->set(Key::NumberOfManualRetries, 0);
        ApplicationServices::setInstance(this);
    }
    ~TestApplication() override { ApplicationServices::setInstance(nullptr); }

    std::shared_ptr<SettingsObject> settings() const override { return m_settings; }
    QNetworkAccessManager *network() const override { return networkManager; }
    HttpMetaCache *metacache() const override { return cache; }
    QString getUserAgent() const override { return userAgent; }
    QString getFlameAPIKey() const override { return flameKey; }
    QString getModrinthAPIToken() const override { return modrinthToken; }
    QString getMSAClientID() const override { return {}; }
    int capabilities() const override { return flameKey.isEmpty() ? 0 : SupportsFlame; }
    void updateCapabilities() override {}

    QNetworkAccessManager *networkManager = nullptr;
    HttpMetaCache *cache = nullptr;
    QString userAgent = QStringLiteral("TorvellaHoldTest/1.0");
    QString flameKey;
    QString modrinthToken;

private:
    QTemporaryDir m_dir;
    std::shared_ptr<INISettingsObject> m_settings;
};

// Every log line written while it lives, for tests that check what reaches the log.
class LogCapture {
public:
    LogCapture()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&LogCapture::handler);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    QStringList lines() const
    {
        QMutexLocker locker(&m_mutex);
        return m_lines;
    }
    bool contains(const QString &text) const
    {
        for (const QString &line : lines()) {
            if (line.contains(text))
                return true;
        }
        return false;
    }

private:
    static void handler(QtMsgType, const QMessageLogContext &context, const QString &message)
    {
        if (!s_current)
            return;
        QMutexLocker locker(&s_current->m_mutex);
        s_current->m_lines.append(QString::fromLatin1(context.category ? context.category : "") + QLatin1Char(' ') + message);
    }

    static inline LogCapture *s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QStringList m_lines;
};

// Starts a task and waits until it has ended; false when it did not end in time.
inline bool runToEnd(Task *task, int timeoutMs = 20000)
{
    QSignalSpy finished(task, &Task::finished);
    task->start();
    if (finished.isEmpty())
        finished.wait(timeoutMs);
    return finished.count() == 1;
}
