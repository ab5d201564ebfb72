#pragma once

#include <QString>
#include <QStringList>

class NetJob;
class QNetworkAccessManager;

// Switches the server's two default resource packs on in a game folder, once: the texture pack
// (fetched from its publisher) and the branded font pack from the bundle, both put into the
// game's selection in options.txt, with retired packs taken out. A marker under "config"
// records that it ran.
namespace VarnoResourcePacks {

struct DefaultPack {
    QString packFolderName;
    QString archiveFileName;
    QString downloadUrl;
    QString archiveSha256;
    qint64 archiveSize = 0;
};

// The texture pack. Its download is pinned when the build is configured; the environment
// (TORVELLAHOLD_VARNO_TEXTURE_PACK_URL, _SHA256 and _SIZE) can point it elsewhere, as the tests
// do with their local host.
DefaultPack defaultPack();

extern const QStringList RetiredPacks;
inline constexpr auto FontPackFileName = "Torvella Varno Font.zip";

// True while the current set-up has not run in the folder, or ran without a texture pack and
// this build pins one.
bool needsSetup(const QString &gameFolder);

// A job, not started and without parent, fetching the texture pack's archive; null when
// nothing needs fetching. The caller owns it.
NetJob *downloadMissing(const QString &gameFolder, QNetworkAccessManager *network);

// Whether the set-up installs the texture pack in the folder: false after an older set-up, and
// when the pack is neither there nor at hand and this build pins no download of it, in which
// case the set-up is the font pack alone.
bool takesTexturePack(const QString &gameFolder);

// The set-up itself: file work only, meant for a worker thread. True when the set-up is
// complete, now or from before.
bool enableDefaults(const QString &gameFolder);

}  // namespace VarnoResourcePacks
