/*
 * Sets up a game folder's resource packs: unpacks the pinned texture archive, writes the bundled
 * font pack, edits the selection in options.txt and leaves a marker. needsSetup() reads that
 * marker, downloadMissing() builds a job for an absent archive, and enableDefaults() does the
 * work. The job has to finish before enableDefaults(), which fetches nothing and fails when a
 * texture pack is due but no matching archive is there. Folders with an older marker get the font
 * and the selection edit, but no texture pack.
 */
#include "VarnoResourcePacks.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include "VarnoBundleValues.h"
#include "core/Config.h"
#include "core/FileSystem.h"
#include "core/Digest.h"
#include "core/archive/KVLZip.h"
#include "net/ChecksumValidator.h"
#include "net/Download.h"
#include "net/NetJob.h"

Q_LOGGING_CATEGORY(varnoResourcePacksLogC, "launcher.branded.resourcepacks")

namespace VarnoResourcePacks {

// Matched exactly against selection entries, which may be archive or folder names. They are taken
// out of the selection; the packs themselves are not deleted.
const QStringList RetiredPacks{
    QStringLiteral("Invictus_Modded_Universal.zip"),
    QStringLiteral("Soartex Invictus 64x64"),
    QStringLiteral("modern_font_pack_je_hd_jp_v120.zip"),
    QStringLiteral("Modern Font Pack HD"),
};

namespace {

// needsSetup() goes by this name, so changing it makes folders that are already set up go through
// the set-up again.
const QString CurrentMarker = QStringLiteral("config/torvella-resource-packs-v5");
// The marker's content for a set-up that had no texture pack to install: a later build that
// pins one sets the folder up again for it.
const QByteArray FontOnly = "font only\n";
const QByteArray SelectionPrefix = "resourcePacks:";

QString environment(const char *field, const QString &fallback)
{
    const QByteArray name = (BuildConfig.environmentPrefix + QStringLiteral("_VARNO_TEXTURE_PACK_") + QLatin1String(field)).toLatin1();
    // For the field "URL" the variable is the prefix followed by "_VARNO_TEXTURE_PACK_URL". One
    // that is set but empty counts as unset, so it cannot blank out a built-in value.
    const QString value = qEnvironmentVariable(name.constData());
    return value.isEmpty() ? fallback : value;
}

QString packFolder(const QString &gameFolder, const DefaultPack &pack)
{
    return FS::PathCombine(gameFolder, QStringLiteral("resourcepacks"), pack.packFolderName);
}

bool textureInstalled(const QString &gameFolder, const DefaultPack &pack)
{
    // installTexturePack() looks for this file before it renames the staging folder into place, so
    // a half-unpacked archive does not pass for an installed pack.
    return QFileInfo::exists(FS::PathCombine(packFolder(gameFolder, pack), QStringLiteral("pack.mcmeta")));
}

bool hasOlderMarker(const QString &gameFolder)
{
    const QDir folder(gameFolder);
    return QFileInfo::exists(folder.filePath(QStringLiteral("config/torvella-resource-packs-v3")))
        || QFileInfo::exists(folder.filePath(QStringLiteral("config/torvella-resource-packs-v4")));
}

// The size is a quick first test; only an archive with the pinned digest is ever used, so a
// file of the right size but other content is fetched again instead of failing every launch.
bool isPinnedArchive(const QString &path, const DefaultPack &pack)
{
    const QFileInfo info(path);
    // An empty pinned digest refuses any archive, even one of the right size.
    if (!info.isFile() || info.size() != pack.archiveSize || pack.archiveSha256.isEmpty())
        return false;
    return Digest::hashFile(path, QCryptographicHash::Sha256).toHex() == pack.archiveSha256.toLatin1().toLower();
}

// Where the launcher keeps the archive it fetched.
QString launcherArchivePath(const QString &gameFolder, const DefaultPack &pack)
{
    return FS::PathCombine(gameFolder, QStringLiteral("config/torvella-resource-archives"), pack.archiveFileName);
}

// The loose archive in "resourcepacks" when it is the pinned one, else the launcher's own when
// that is; empty when neither is. Each candidate is hashed once.
QString pinnedArchive(const QString &gameFolder, const DefaultPack &pack)
{
    const QString loose = FS::PathCombine(gameFolder, QStringLiteral("resourcepacks"), pack.archiveFileName);
    if (isPinnedArchive(loose, pack))
        return loose;
    const QString own = launcherArchivePath(gameFolder, pack);
    return isPinnedArchive(own, pack) ? own : QString();
}

bool downloadPinned(const DefaultPack &pack)
{
    return !pack.downloadUrl.isEmpty() && !pack.archiveSha256.isEmpty();
}

// Whether the set-up takes the texture pack: one is in the folder, at hand or to be fetched.
// A build that pins none leaves textures out altogether.
bool withTexture(const QString &gameFolder, const DefaultPack &pack)
{
    // Ordered by cost: the archives are hashed only when neither the installed folder nor a pinned
    // download has settled the answer.
    return textureInstalled(gameFolder, pack) || downloadPinned(pack) || !pinnedArchive(gameFolder, pack).isEmpty();
}

bool installTexturePack(const QString &gameFolder, const DefaultPack &pack)
{
    if (textureInstalled(gameFolder, pack))
        return true;
    const QString packs = FS::PathCombine(gameFolder, QStringLiteral("resourcepacks"));
    if (!FS::ensureFolderPathExists(packs))
        return false;
    const QString archive = pinnedArchive(gameFolder, pack);
    if (archive.isEmpty()) {
        qCWarning(varnoResourcePacksLogC).noquote() << "The texture pack archive" << launcherArchivePath(gameFolder, pack)
                                                     << "is missing or not the pinned one";
        return false;
    }
    // Created inside "resourcepacks", next to the final folder, so the rename below stays on one
    // file system and the pack appears in one step.
    QTemporaryDir staging(FS::PathCombine(packs, QStringLiteral(".torvella-pack-XXXXXX")));
    if (!staging.isValid())
        return false;
    if (!KVLZip::extractDir(archive, staging.path()) || !QFileInfo::exists(FS::PathCombine(staging.path(), QStringLiteral("pack.mcmeta"))))
        return false;
    // The staging folder is removed by its destructor unless the rename took it away.
    return QDir().rename(staging.path(), packFolder(gameFolder, pack));
}

void ensureFontPack(const QString &gameFolder)
{
    const QByteArray bundled = FS::read(QStringLiteral(":/varno/font/") + QLatin1String(FontPackFileName));
    // The exception ends in the handler of enableDefaults(), which returns false and writes no
    // marker.
    if (bundled.isEmpty())
        throw FS::FileSystemException(QStringLiteral("The bundled font pack is empty"));
    const QString target = FS::PathCombine(gameFolder, QStringLiteral("resourcepacks"), QLatin1String(FontPackFileName));
    // The whole content is compared, so a changed or outdated copy is replaced and an equal one is
    // not touched.
    if (QFileInfo::exists(target) && FS::read(target) == bundled)
        return;
    FS::write(target, bundled);
}

// Edits the selection line of options.txt; false (file untouched) when the line is not a
// JSON array.
bool updateSelection(const QString &gameFolder, const DefaultPack &pack, bool withTexturePack)
{
    const QString optionsPath = FS::PathCombine(gameFolder, QStringLiteral("options.txt"));
    const QByteArray text = QFileInfo::exists(optionsPath) ? FS::read(optionsPath) : QByteArray();
    // One CRLF anywhere makes the new line end in CRLF too. The split at '\n' leaves the '\r' on
    // the other lines, so they are written back as they were.
    const bool crlf = text.contains("\r\n");
    QList<QByteArray> lines = text.split('\n');

    QJsonArray selection;
    qsizetype selectionLine = -1;
    // Runs on after a match: with several selection lines the last one is used and rewritten, and
    // a malformed one anywhere refuses the edit.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].startsWith(SelectionPrefix))
            continue;
        const QJsonDocument parsed = QJsonDocument::fromJson(lines[i].mid(SelectionPrefix.size()).trimmed());
        if (!parsed.isArray()) {
            qCWarning(varnoResourcePacksLogC).noquote() << "Invalid resource pack selection in" << ('"' + optionsPath + '"');
            return false;
        }
        selection = parsed.array();
        selectionLine = i;
    }
    const QJsonArray found = selection;

    // Backwards, so that removeAt() does not shift entries still to be visited.
    for (qsizetype i = selection.size() - 1; i >= 0; --i) {
        if (selection[i].isString() && RetiredPacks.contains(selection[i].toString()))
            selection.removeAt(i);
    }
    const QJsonValue texture(pack.packFolderName);
    if (withTexturePack && !selection.contains(texture))
        selection.prepend(texture);
    const QJsonValue font(QString::fromLatin1(FontPackFileName));
    if (!selection.contains(font)) {
        // The font goes right behind the texture pack, or first when that is not selected.
        // ["Soartex Invictus 64x64", "X.zip"] loses its retired entry, gets the texture pack in
        // front and ends as texture pack, font, "X.zip". A font that is already selected keeps its
        // place.
        qsizetype at = 0;
        for (qsizetype i = 0; i < selection.size(); ++i) {
            if (selection[i] == texture)
                at = i + 1;
        }
        selection.insert(at, font);
    }
    // Nothing to change, so options.txt is not rewritten.
    if (selection == found)
        return true;

    QByteArray line = SelectionPrefix + QJsonDocument(selection).toJson(QJsonDocument::Compact);
    if (crlf)
        line += '\r';
    if (selectionLine >= 0) {
        lines[selectionLine] = line;
    } else {
        // Text ending in a newline splits into a last empty entry, which the new line takes over:
        // "a:1\n" becomes "a:1", the selection and an empty entry, whose join restores the final
        // newline. Without that newline an empty entry is added first, so the last setting is not
        // overwritten. A missing file acts like empty text.
        if (!lines.last().isEmpty())
            lines.append(QByteArray());
        lines.last() = line;
        lines.append(QByteArray());
    }
    FS::write(optionsPath, lines.join('\n'));
    return true;
}

}  // namespace

DefaultPack defaultPack()
{
    DefaultPack pack;
    // Serves both as the folder below "resourcepacks" and as the entry in the selection, so the
    // two have to stay the same.
    pack.packFolderName = QStringLiteral("Classic Faithful 32x");
    pack.archiveFileName = QStringLiteral("Classic_Faithful_32x_1.7.10.zip");
    pack.downloadUrl = environment("URL", QStringLiteral(TH_VARNO_TEXTURE_PACK_URL));
    pack.archiveSha256 = environment("SHA256", QStringLiteral(TH_VARNO_TEXTURE_PACK_SHA256)).toLower();
    // Text that is not a number gives 0, and then no archive with content matches.
    pack.archiveSize = environment("SIZE", QStringLiteral("3339357")).toLongLong();
    return pack;
}

bool needsSetup(const QString &gameFolder)
{
    const QString marker = QDir(gameFolder).filePath(CurrentMarker);
    if (!QFileInfo::exists(marker))
        return true;
    try {
        // A marker with other content settles the matter. A font-only one reopens the set-up once
        // a download is pinned; an archive merely dropped into the folder does not.
        return FS::read(marker) == FontOnly && downloadPinned(defaultPack());
    } catch (const FS::FileSystemException &) {
        // A marker that exists but cannot be read counts as set up, so the folder is left alone.
        return false;
    }
}

NetJob *downloadMissing(const QString &gameFolder, QNetworkAccessManager *network)
{
    const DefaultPack pack = defaultPack();
    // Null means there is nothing to fetch and is not an error. The current marker is not looked
    // at here; that question belongs to needsSetup().
    if (hasOlderMarker(gameFolder) || textureInstalled(gameFolder, pack) || !pinnedArchive(gameFolder, pack).isEmpty())
        return nullptr;

    if (!downloadPinned(pack)) {
        // Nothing unchecked is ever extracted, so without a pinned digest there is nothing to fetch.
        qCWarning(varnoResourcePacksLogC) << "This build has no pinned download of the texture pack";
        return nullptr;
    }
    auto *job = new NetJob(pack.packFolderName, network, -1);
    job->setAskRetry(false);
    // Stored under the launcher's own archive folder, where pinnedArchive() looks after
    // "resourcepacks".
    auto download = Net::Download::makeFile(QUrl(pack.downloadUrl), launcherArchivePath(gameFolder, pack));
    download->addValidator(new Net::ChecksumValidator(QCryptographicHash::Sha256, pack.archiveSha256));
    download->setProgress(0, pack.archiveSize);
    job->addNetAction(download);
    return job;
}

bool takesTexturePack(const QString &gameFolder)
{
    // The same test that enableDefaults() makes; the two must change together, or the answer given
    // here no longer fits what the set-up does.
    return !hasOlderMarker(gameFolder) && withTexture(gameFolder, defaultPack());
}

bool enableDefaults(const QString &gameFolder)
{
    if (!needsSetup(gameFolder))
        return true;
    const DefaultPack pack = defaultPack();
    try {
        const bool olderSetUp = hasOlderMarker(gameFolder);
        // Decided once and passed on, so the install, the selection and the marker agree.
        const bool texture = !olderSetUp && withTexture(gameFolder, pack);
        // Comes before the selection edit, so a failed install does not leave options.txt naming a
        // pack that is not there.
        if (texture && !installTexturePack(gameFolder, pack))
            return false;
        ensureFontPack(gameFolder);
        if (!updateSelection(gameFolder, pack, texture))
            return false;
        // Written last: a failure above leaves the marker as it was, and the next call tries
        // again. An older set-up gets the full marker although it took no texture pack, so
        // needsSetup() will not reopen it when a download is pinned.
        FS::write(QDir(gameFolder).filePath(CurrentMarker), texture || olderSetUp ? QByteArray("4\n") : FontOnly);
    } catch (const FS::FileSystemException &e) {
        qCWarning(varnoResourcePacksLogC).noquote() << "Could not enable the Torvella Varno resource packs:" << e.cause();
        return false;
    }
    return true;
}

}  // namespace VarnoResourcePacks
