#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

#include "net/NetJob.h"

class QNetworkAccessManager;

// The server's pack files: the update manifest the branded site publishes, and bringing a game
// folder to the revision it names. Every listed file is fetched by its SHA-256 digest into a
// content-addressed cache in the game folder, checked, and copied into place atomically.
//
// Nothing here keeps state between calls, throws or logs; failures are the return values.
namespace VarnoPackUpdate {

struct Manifest {
    qint32 revision = 0;
    // Build number of the newest launcher for macOS on 64-bit Arm; 0 when the manifest does not say.
    qint32 launcherRevision = 0;
    // Dotted version text; empty when absent.
    QString minimumSystemVersion;
    // Pack path as written in the manifest -> the 32 raw bytes of its SHA-256 digest.
    QMap<QString, QByteArray> files;
    // Pack paths to delete, in manifest order.
    QStringList remove;

    bool operator==(const Manifest &other) const = default;
};

// The revision file in the game folder: "N" once revision N is fully installed, "-N" while an
// update to N has begun and not finished.
inline constexpr char RevisionFileName[] = ".torvella-pack-revision";
// The content-addressed object cache in the game folder, deleted after a successful apply.
inline constexpr char CacheFolderName[] = ".torvella-update-cache";
// Largest manifest accepted, in bytes.
inline constexpr qsizetype MaxManifestSize = 1048576;

// The site's base address + "/updates/"; invalid when the site address may not be used.
QUrl updatesBaseUrl();
// updatesBaseUrl() + "releases.json".
QUrl manifestUrl();
// updatesBaseUrl() + "objects/" + the lower-case hexadecimal digest.
QUrl objectUrl(const QByteArray &sha256);

// A value only when every rule of the format holds. `reason`, when given, receives a short
// English text for the log (never shown to the player).
std::optional<Manifest> parseManifest(const QByteArray &data, QString *reason = nullptr);

// The revision the game folder holds: 0 without a revision file, -1 when the file cannot be used.
int installedRevision(const QString &gameFolder);

// Creates the cache folder and prunes objects the manifest no longer lists. The cache folder's
// path, or an empty string when it cannot be used.
QString prepareCache(const Manifest &manifest, const QString &gameFolder);

// A job, not yet started, that fetches every object that neither the installed file nor the
// cache already holds with the right digest; each digest once, at most six at a time. Null when
// a target path or a cache object is not what it should be (a link, a folder), or when the
// site address may not be used.
NetJob::Ptr download(const Manifest &manifest, const QString &gameFolder, const QString &cacheFolder,
                     QNetworkAccessManager *network);

// Brings the game folder to the manifest's revision from the cache. Runs on a worker thread;
// the caller holds the update lock. True when the folder now holds the manifest's revision.
bool apply(const Manifest &manifest, const QString &gameFolder, const QString &cacheFolder);

}  // namespace VarnoPackUpdate
