/*
 * Supplies logos for the rows of a model: a logo already fetched comes from m_logos, otherwise the
 * placeholder is returned while a download runs. A logo is tracked under the name fileKey derives;
 * requestLogo puts it in m_loading, and fetched or failed moves it on to m_logos or m_failed.
 * Success repaints the rows that show the logo and serves the single callback getLogo may have
 * left waiting. The methods taking a key and an address derive the name themselves, while the
 * private steps expect it ready-made.
 */
#include "PackLogoCache.h"

#include <QAbstractItemModel>
#include <QFileInfo>
#include <QImageReader>
#include <QLoggingCategory>

#include "core/ApplicationServices.h"
#include "net/ApiDownload.h"
#include "net/Download.h"
#include "net/HttpMetaCache.h"
#include "net/NetJob.h"
#include "net/SecureAddress.h"
#include "ui/icons/IconUtils.h"
#include "ui/newinstance/PackIconName.h"

namespace {

Q_LOGGING_CATEGORY(packLogoLogC, "launcher.ui.packlogos")

QString entryPath(const QString &key)
{
    return QStringLiteral("logos/%1").arg(key);
}

}  // namespace

// The model is also the QObject parent, so the cache is deleted with it.
PackLogoCache::PackLogoCache(QAbstractItemModel *model, Settings settings, LogoOfRow logoOfRow)
    : QObject(model), m_model(model), m_settings(std::move(settings)), m_logoOfRow(std::move(logoOfRow))
{
}

PackLogoCache::~PackLogoCache()
{
    // The model goes, and its views with it: nobody waits for these any more.
    const auto jobs = m_loading;
    m_loading.clear();
    for (const auto &job : jobs) {
        // Cut off before the abort; otherwise the aborted signal would run failed() on an object
        // being destroyed.
        job->disconnect(this);
        job->abort();
    }
}

// A safe key is its own name: "abc" stays "abc". The key "my logo.JPG" has a blank, so it becomes
// the SHA-1 of the address plus ".jpg"; with a suffix that is no icon type, or none, it ends in
// ".png".
QString PackLogoCache::fileKey(const QString &key, const QUrl &url)
{
    QString suffix = QFileInfo(key).suffix().toLower();
    if (!IconUtils::isIconSuffix(suffix))
        suffix = QStringLiteral("png");
    return PackIconName::safeOr(key, QString(), url.toString(QUrl::FullyEncoded), u'.' + suffix);
}

QIcon PackLogoCache::placeholder() const
{
    return QIcon::fromTheme(m_settings.placeholder);
}

// Returns without waiting for the download. Repeated calls are harmless, because requestLogo skips
// a name it already knows.
QIcon PackLogoCache::decoration(const QString &key, const QUrl &url)
{
    const auto loaded = m_logos.constFind(fileKey(key, url));
    if (loaded != m_logos.constEnd())
        return *loaded;
    requestLogo(key, url);
    return placeholder();
}

bool PackLogoCache::isLoaded(const QString &key, const QUrl &url) const
{
    return m_logos.contains(fileKey(key, url));
}

bool PackLogoCache::isLoading(const QString &key, const QUrl &url) const
{
    return m_loading.contains(fileKey(key, url));
}

bool PackLogoCache::hasFailed(const QString &key, const QUrl &url) const
{
    return m_failed.contains(fileKey(key, url));
}

void PackLogoCache::requestLogo(const QString &key, const QUrl &url)
{
    // Nothing to fetch, which is not a failure: the name is not recorded and no signal is sent.
    if (key.isEmpty() || m_settings.keysWithoutLogo.contains(key) || url.isEmpty())
        return;
    const QString name = fileKey(key, url);
    if (m_logos.contains(name) || m_loading.contains(name) || m_failed.contains(name))
        return;
    // The address comes from the platform's server: never in the clear, never another scheme.
    if (!url.isValid() || !SecureAddress::isHttpsOrLoopback(url)) {
        qCWarning(packLogoLogC) << "Refusing the logo address of" << name << "- it is not https:" << url.scheme();
        // Recorded so that the next repaint does not try, and warn, again. logoFailed is not
        // emitted on this path.
        m_failed.append(name);
        return;
    }
    ApplicationServices *application = ApplicationServices::instance();
    HttpMetaCache *metacache = application ? application->metacache() : nullptr;
    // Not recorded as failed, so a later call tries again.
    if (!metacache)
        return;

    MetaEntry::Ptr entry = metacache->resolveEntry(m_settings.cacheBase, entryPath(name));
    shared_qobject_ptr<NetJob> job(new NetJob(m_settings.jobName.arg(name), application->network()));
    job->setAskRetry(false);
    job->addNetAction(m_settings.apiHeaders ? Net::ApiDownload::makeCached(url, entry) : Net::Download::makeCached(url, entry));
    const QString path = entry->getFullPath();
    connect(job.get(), &NetJob::succeeded, this, [this, name, path] { fetched(name, path); });
    connect(job.get(), &NetJob::failed, this, [this, name](const QString &reason) {
        qCDebug(packLogoLogC) << "Logo" << name << "failed:" << reason;
        failed(name);
    });
    connect(job.get(), &NetJob::aborted, this, [this, name] { failed(name); });
    // Listed before the start, because a job can finish inside start(). Inserted afterwards, it
    // would stay in m_loading for good, since fetched or failed would already have run.
    m_loading.insert(name, job);
    job->start();
}

// Only one callback waits at a time, and a new call replaces it. For a logo at hand, the callback
// runs before this returns.
void PackLogoCache::getLogo(const QString &key, const QUrl &url, Callback callback, const QObject *receiver)
{
    // Whatever waited belongs to an earlier suggestion.
    dropWaitingCallback();
    const QString name = fileKey(key, url);
    if (m_logos.contains(name)) {
        callback(cachedPath(name));
        return;
    }
    requestLogo(key, url);
    // A download answered at once from the cache has already finished.
    if (m_logos.contains(name)) {
        callback(cachedPath(name));
        return;
    }
    // Not loading after the request means the logo failed, was refused or could not be requested;
    // the callback is then dropped without being called.
    if (!m_settings.keepsCallbacks || !m_loading.contains(name))
        return;
    m_waitingKey = name;
    m_waitingCallback = std::move(callback);
    m_waitingReceiver = receiver;
    // Tells a callback that never had a receiver, which always runs, from one whose receiver has
    // gone since, which must not.
    m_waitingHasReceiver = receiver != nullptr;
}

void PackLogoCache::dropWaitingCallback()
{
    m_waitingKey.clear();
    m_waitingCallback = nullptr;
    m_waitingReceiver = nullptr;
    m_waitingHasReceiver = false;
}

QString PackLogoCache::cachedPath(const QString &key) const
{
    ApplicationServices *application = ApplicationServices::instance();
    HttpMetaCache *metacache = application ? application->metacache() : nullptr;
    return metacache ? metacache->resolveEntry(m_settings.cacheBase, entryPath(key))->getFullPath() : QString();
}

void PackLogoCache::fetched(const QString &key, const QString &path)
{
    // Out of m_loading and disconnected first, so a late signal of the same job cannot report the
    // logo a second time.
    if (const auto job = m_loading.take(key))
        job->disconnect(this);
    // A reply that is no picture (an error page served with 200) is a failure as well.
    if (!QImageReader(path).canRead()) {
        qCDebug(packLogoLogC) << "Logo" << key << "is no image";
        failed(key);
        return;
    }
    m_logos.insert(key, QIcon(path));
    notifyRows(key);
    emit logoLoaded(key);

    if (m_waitingKey != key || !m_waitingCallback)
        return;
    // Moved out and the waiting state cleared before the call, since the callback may call getLogo
    // again and leave a new one waiting.
    Callback callback = std::move(m_waitingCallback);
    const bool receiverGone = m_waitingHasReceiver && !m_waitingReceiver;
    dropWaitingCallback();
    if (!receiverGone)
        callback(path);
}

// Ends a job that failed, was aborted or brought no image. The waiting callback is dropped
// uncalled; listeners learn of it through logoFailed.
void PackLogoCache::failed(const QString &key)
{
    if (const auto job = m_loading.take(key))
        job->disconnect(this);
    if (!m_failed.contains(key))
        m_failed.append(key);
    if (m_waitingKey == key)
        dropWaitingCallback();
    emit logoFailed(key);
}

void PackLogoCache::notifyRows(const QString &key)
{
    if (!m_model || !m_logoOfRow)
        return;
    const int rows = m_model->rowCount();
    for (int row = 0; row < rows; ++row) {
        const Logo logo = m_logoOfRow(row);
        // Compares derived names, as the key passed in is one and a row holds the raw key. The
        // scan goes on after a match, because several rows can share a logo.
        if (fileKey(logo.key, logo.url) != key)
            continue;
        const QModelIndex index = m_model->index(row, 0);
        emit m_model->dataChanged(index, index, {Qt::DecorationRole});
    }
}
