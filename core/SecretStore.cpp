#include "SecretStore.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLoggingCategory>

#include <sys/stat.h>

#include "PSaveFile.h"
#include "SharedLibrary.h"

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

// The Secret Service client library with GIO and its company is loaded on the first use of the
// service, not with the program: most starts never touch it (no bus, or the file form), and
// loading it with the program was a good part of the loader's work before the first frame.
struct SecretLibrary {
    decltype(&secret_password_lookup_sync) lookup = nullptr;
    decltype(&secret_password_store_sync) store = nullptr;
    decltype(&secret_password_clear_sync) clear = nullptr;
    decltype(&secret_password_free) free = nullptr;
    decltype(&g_error_free) freeError = nullptr;
    // Why it could not be loaded; empty when it was.
    QString problem;
};

const SecretLibrary &secretLibrary()
{
    static const SecretLibrary library = [] {
        SecretLibrary loaded;
        static const SharedLibrary shared("libsecret-1.so.0");
        if (!shared.loadProblem().isEmpty()) {
            loaded.problem = QStringLiteral("the Secret Service is not supported on this system: %1").arg(shared.loadProblem());
            qCWarning(secretStoreLog) << qPrintable(loaded.problem);
            return loaded;
        }
        const auto take = [&loaded](auto &function, const char *symbol) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(shared.symbol(symbol));
            if (!function && loaded.problem.isEmpty())
                loaded.problem = QStringLiteral("the Secret Service is not supported on this system: %1 lacks %2")
                                     .arg(QLatin1String(shared.soname()), QLatin1String(symbol));
        };
        take(loaded.lookup, "secret_password_lookup_sync");
        take(loaded.store, "secret_password_store_sync");
        take(loaded.clear, "secret_password_clear_sync");
        take(loaded.free, "secret_password_free");
        take(loaded.freeError, "g_error_free");
        if (!loaded.problem.isEmpty())
            qCWarning(secretStoreLog) << qPrintable(loaded.problem);
        return loaded;
    }();
    return library;
}

QString takeError(GError *error)
{
    if (!error)
        return QStringLiteral("unknown error");
    const QString text = QString::fromUtf8(error->message);
    secretLibrary().freeError(error);
    return text;
}

// Asked on a connection of its own, made and dropped here, so that the answer follows the
// environment of this moment and Qt's shared session connection is left alone.
bool busHasSecretService()
{
    static int probes = 0;
    const QString name = QStringLiteral("torvellahold-secret-probe-%1").arg(++probes);
    bool found = false;
    {
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
        if (QDBusConnectionInterface *daemon = bus.isConnected() ? bus.interface() : nullptr) {
            const QString service = QStringLiteral("org.freedesktop.secrets");
            const QDBusReply<bool> owned = daemon->isServiceRegistered(service);
            found = owned.isValid() && owned.value();
            if (!found) {
                const QDBusReply<QStringList> activatable = daemon->activatableServiceNames();
                found = activatable.isValid() && activatable.value().contains(service);
            }
        }
    }
    QDBusConnection::disconnectFromBus(name);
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
    return busHasSecretService() ? Backend::SecretService : Backend::File;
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
    const SecretLibrary &library = secretLibrary();
    if (!library.problem.isEmpty()) {
        m_lastError = library.problem;
        return std::nullopt;
    }
    GError *error = nullptr;
    gchar *secret = library.lookup(schema(), nullptr, &error, "service", m_service.toUtf8().constData(), "account",
                                                m_account.toUtf8().constData(), nullptr);
    if (error) {
        m_lastError = takeError(error);
        return std::nullopt;
    }
    if (!secret)
        return QByteArray();
    QByteArray data(secret);
    library.free(secret);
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
    const SecretLibrary &library = secretLibrary();
    if (!library.problem.isEmpty()) {
        m_lastError = library.problem;
        return false;
    }
    GError *error = nullptr;
    const QByteArray label = (m_account + QStringLiteral(" (") + m_service + QLatin1Char(')')).toUtf8();
    const gboolean stored = library.store(schema(), SECRET_COLLECTION_DEFAULT, label.constData(), secret.constData(),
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
    const SecretLibrary &library = secretLibrary();
    if (!library.problem.isEmpty()) {
        m_lastError = library.problem;
        return false;
    }
    GError *error = nullptr;
    // False without an error just means that nothing was stored.
    library.clear(schema(), nullptr, &error, "service", m_service.toUtf8().constData(), "account",
                               m_account.toUtf8().constData(), nullptr);
    if (error) {
        m_lastError = takeError(error);
        return false;
    }
    return true;
}
