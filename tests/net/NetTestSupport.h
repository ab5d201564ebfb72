#pragma once

#include <QByteArray>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>

#include <memory>

#include "core/ApplicationServices.h"
#include "core/Task.h"
#include "net/HttpMetaCache.h"

// The parts of the application object the network layer asks for, with values a test sets.
// Installed for the lifetime of the object.
class TestApplication final : public ApplicationServices {
public:
    TestApplication() { ApplicationServices::setInstance(this); }
    ~TestApplication() override { ApplicationServices::setInstance(nullptr); }

    std::shared_ptr<SettingsObject> settings() const override { return {}; }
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
