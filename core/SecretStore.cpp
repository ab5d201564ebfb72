#include "SecretStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLoggingCategory>

#include <sys/stat.h>

#include "PSaveFile.h"

// GLib names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

// Paths and reasons only: what the store holds never reaches the log, at any level.
Q_LOGGING_CATEGORY(secretStoreLog, "launcher.secrets")

namespace {

const SecretSchema *schema()
{
    // Found by the two attributes alone, so that a renamed schema still finds old records.
    static const SecretSchema value = {
        "org.torvellavarno.TorvellaHold.Secret",
        SECRET_SCHEMA_DONT_MATCH_NAME,
        {
            {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };
    return &value;
}

QString takeError(GError *error)
{
    if (!error)
        return QStringLiteral("unknown error");
    const QString text = QString::fromUtf8(error->message);
    g_error_free(error);
    return text;
}

bool busHasSecretService(GDBusConnection *bus)
{
    const auto ask = [bus](const char *method, GVariant *arguments) -> GVariant * {
        GError *error = nullptr;
        GVariant *result = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                                       method, arguments, nullptr, G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, &error);
        if (error)
            g_error_free(error);
        return result;
    };
    bool found = false;
    if (GVariant *owned = ask("NameHasOwner", g_variant_new("(s)", "org.freedesktop.secrets"))) {
        gboolean has = FALSE;
        g_variant_get(owned, "(b)", &has);
        found = has;
        g_variant_unref(owned);
    }
    if (!found) {
        if (GVariant *activatable = ask("ListActivatableNames", nullptr)) {
            GVariantIter *names = nullptr;
            g_variant_get(activatable, "(as)", &names);
            const gchar *name = nullptr;
            while (!found && g_variant_iter_next(names, "&s", &name))
                found = g_strcmp0(name, "org.freedesktop.secrets") == 0;
            g_variant_iter_free(names);
            g_variant_unref(activatable);
        }
    }
    return found;
}

// The secrets of the file, from its "credentials" object; empty when the file is missing or
// unreadable.
QJsonObject readFileValues(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        // The contents are secrets: say where, never what.
        qCWarning(secretStoreLog) << "The secret store" << path << "could not be read; its values are ignored.";
        return {};
    }
    return document.object().value(QStringLiteral("credentials")).toObject();
}

}  // namespace

SecretStore::SecretStore(QString service, QString account, Backend backend, QString filePath)
    : m_service(std::move(service)), m_account(std::move(account)), m_backend(backend), m_filePath(std::move(filePath))
{}

SecretStore::Backend SecretStore::systemBackend()
{
    if (qEnvironmentVariable("TORVELLAHOLD_SECRET_STORE") == QLatin1String("file"))
        return Backend::File;
    // Without a known bus GLib would try to launch one; a machine without a session bus has
    // no Secret Service either.
    const QString runtimeBus = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/bus");
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") &&
        (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") || !QFileInfo::exists(runtimeBus)))
        return Backend::File;
    GError *error = nullptr;
    GDBusConnection *bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        if (error)
            g_error_free(error);
        return Backend::File;
    }
    const bool found = busHasSecretService(bus);
    g_object_unref(bus);
    return found ? Backend::SecretService : Backend::File;
}

QString SecretStore::defaultFilePath()
{
    return QDir::current().absoluteFilePath(QStringLiteral("secrets.json"));
}

QString SecretStore::fileKey() const
{
    return m_service.isEmpty() ? m_account : m_service + QLatin1Char('/') + m_account;
}

bool SecretStore::saveFile(const QJsonObject &values)
{
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    PSaveFile file(m_filePath);
    QString problem;
    if (!file.open(QIODevice::WriteOnly)) {
        problem = QStringLiteral("could not be opened for writing: ") + file.errorString();
    } else if (::fchmod(file.handle(), S_IRUSR | S_IWUSR) != 0) {
        // Not a byte goes into a file that others could read.
        problem = QStringLiteral("could not be made private; nothing was written");
        file.cancelWriting();
    } else {
        const QJsonObject root{{QStringLiteral("formatVersion"), 1}, {QStringLiteral("credentials"), values}};
        const QByteArray data = QJsonDocument(root).toJson(QJsonDocument::Indented);
        // The file is small enough to sit in the write buffer, and commit() renames the file
        // into place even when flushing that buffer fails: a full disk would leave a cut-off
        // file. Flushed here, a failure keeps the old file.
        if (file.write(data) != data.size() || !file.flush()) {
            problem = QStringLiteral("could not be written: ") + file.errorString();
            file.cancelWriting();
        } else if (!file.commit()) {
            problem = QStringLiteral("could not be written: ") + file.errorString();
        }
    }
    if (!problem.isEmpty()) {
        qCWarning(secretStoreLog) << "The secret store" << m_filePath << qPrintable(problem);
        m_lastError = QStringLiteral("the file %1 could not be written").arg(m_filePath);
        return false;
    }
    m_fileValues = values;
    m_fileLoaded = true;
    return true;
}

std::optional<QByteArray> SecretStore::read()
{
    m_lastError.clear();
    if (m_backend == Backend::File) {
        if (!m_fileLoaded) {
            m_fileValues = readFileValues(m_filePath);
            m_fileLoaded = true;
        }
        const QJsonValue value = m_fileValues.value(fileKey());
        return value.isString() ? value.toString().toUtf8() : QByteArray();
    }
    GError *error = nullptr;
    gchar *secret = secret_password_lookup_sync(schema(), nullptr, &error, "service", m_service.toUtf8().constData(), "account",
                                                m_account.toUtf8().constData(), nullptr);
    if (error) {
        m_lastError = takeError(error);
        return std::nullopt;
    }
    if (!secret)
        return QByteArray();
    QByteArray data(secret);
    secret_password_free(secret);
    return data;
}

// A change goes into the file as it is now, not as this object last saw it, so that objects
// for the other secrets of the same file do not undo each other's changes.
bool SecretStore::write(const QByteArray &secret)
{
    m_lastError.clear();
    if (m_backend == Backend::File) {
        QJsonObject values = readFileValues(m_filePath);
        values.insert(fileKey(), QString::fromUtf8(secret));
        return saveFile(values);
    }
    GError *error = nullptr;
    const QByteArray label = (m_account + QStringLiteral(" (") + m_service + QLatin1Char(')')).toUtf8();
    const gboolean stored = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.constData(), secret.constData(),
                                                       nullptr, &error, "service", m_service.toUtf8().constData(), "account",
                                                       m_account.toUtf8().constData(), nullptr);
    if (!stored || error) {
        m_lastError = takeError(error);
        return false;
    }
    return true;
}

bool SecretStore::remove()
{
    m_lastError.clear();
    if (m_backend == Backend::File) {
        // A secret this object has seen is deleted even when the file is out of reach now, so
        // that a file that cannot be written is reported instead of taken for an empty one.
        const bool seen = m_fileLoaded && m_fileValues.contains(fileKey());
        QJsonObject values = readFileValues(m_filePath);
        if (!seen && !values.contains(fileKey())) {
            m_fileValues = values;
            m_fileLoaded = true;
            return true;
        }
        values.remove(fileKey());
        return saveFile(values);
    }
    GError *error = nullptr;
    // False without an error just means that nothing was stored.
    secret_password_clear_sync(schema(), nullptr, &error, "service", m_service.toUtf8().constData(), "account",
                               m_account.toUtf8().constData(), nullptr);
    if (error) {
        m_lastError = takeError(error);
        return false;
    }
    return true;
}
