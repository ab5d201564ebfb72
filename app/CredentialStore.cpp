#include "CredentialStore.h"

#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>

#include <sys/stat.h>

CredentialStore::CredentialStore(QString path) : m_path(std::move(path)) {}

void CredentialStore::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        // The contents are secrets: say where, never what.
        qWarning() << "The credential store" << m_path << "could not be read; its values are ignored.";
        return;
    }
    m_values = document.object().value(QStringLiteral("credentials")).toObject();
}

bool CredentialStore::save()
{
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning() << "The credential store" << m_path << "could not be opened for writing:" << file.errorString();
        return false;
    }
    // Owner-only before the first byte is written.
    if (::fchmod(file.handle(), S_IRUSR | S_IWUSR) != 0) {
        qWarning() << "The credential store" << m_path << "could not be made private; nothing was written.";
        file.cancelWriting();
        return false;
    }
    const QJsonObject root{{QStringLiteral("formatVersion"), 1}, {QStringLiteral("credentials"), m_values}};
    file.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
    if (!file.commit()) {
        qWarning() << "The credential store" << m_path << "could not be written:" << file.errorString();
        return false;
    }
    return true;
}

QString CredentialStore::get(const QString &key) const
{
    const_cast<CredentialStore *>(this)->load();
    const QJsonValue value = m_values.value(key);
    return value.isString() ? value.toString() : QString();
}

bool CredentialStore::set(const QString &key, const QString &value)
{
    load();
    const QJsonObject previous = m_values;
    m_values.insert(key, value);
    if (save())
        return true;
    m_values = previous;
    return false;
}

bool CredentialStore::remove(const QString &key)
{
    load();
    if (!m_values.contains(key))
        return true;
    const QJsonObject previous = m_values;
    m_values.remove(key);
    if (save())
        return true;
    m_values = previous;
    return false;
}
