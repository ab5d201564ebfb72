/*
 * Keeps a list of skins in step with three sources: the PNG files of a folder, the records in
 * index.json and the skin in the account's profile. update() merges them into a new list and swaps
 * it in; it runs at the start, on a signal for the folder and before watching starts. Installing a
 * skin only copies a file and leaves the new row to the next update(), while renaming, deleting
 * and updateSkin() change the rows at once and write the index with save(). A pointer from skin()
 * must not be kept across an update().
 */
#include "SkinList.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QJsonArray>
#include <QLoggingCategory>
#include <QMimeData>
#include <QSet>
#include <QUrl>

#include <algorithm>

#include "core/Exception.h"
#include "core/FileSystem.h"
#include "core/Json.h"
#include "core/PackPaths.h"

Q_LOGGING_CATEGORY(skinListLogC, "launcher.skins.list")

namespace {

// Case is ignored, so "slim" and "SLIM" both match; the callers treat any other text, also an
// empty one, as classic.
bool isSlimVariant(const QString &variant)
{
    return variant.toUpper() == QLatin1String("SLIM");
}

}  // namespace

QString getUniqueFile(const QString &folder, const QString &file)
{
    const QString first = FS::PathCombine(folder, file);
    if (!QFileInfo::exists(first))
        return first;
    const QFileInfo info(file);
    // The complete base name keeps inner dots: a taken "a.b.png" leads to "a.b1.png", then
    // "a.b2.png".
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix();
    for (int n = 1; n <= 256; ++n) {
        const QString candidate = FS::PathCombine(folder, QStringLiteral("%1%2.%3").arg(base).arg(n).arg(suffix));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
    return {};
}

SkinList::SkinList(QObject *parent, QString path, MinecraftAccount::Ptr account)
    : QAbstractListModel(parent), m_watcher(new QFileSystemWatcher(this)), m_account(std::move(account))
{
    m_folder.setFilter(QDir::Readable | QDir::NoDotAndDotDot | QDir::Files | QDir::Dirs);
    m_folder.setSorting(QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &SkinList::directoryChanged);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &SkinList::fileChanged);
    // m_folderSet is still false, so this call treats the folder as new, reads it and starts the
    // watch.
    directoryChanged(path);
}

SkinList::~SkinList()
{
    // skin() hands out pointers whose setters do not save; changes made through them reach the
    // index here.
    save();
}

void SkinList::startWatching()
{
    if (m_watching)
        return;
    update();
    const QString path = m_folder.absolutePath();
    m_watching = m_watcher->addPath(path);
    if (m_watching)
        qCDebug(skinListLogC) << "Started watching" << path;
    else
        qCDebug(skinListLogC) << "Failed to start watching" << path;
}

void SkinList::stopWatching()
{
    save();
    if (!m_watching)
        return;
    const QString path = m_folder.absolutePath();
    m_watching = !m_watcher->removePath(path);
    if (!m_watching)
        qCDebug(skinListLogC) << "Stopped watching" << path;
    else
        qCDebug(skinListLogC) << "Failed to stop watching" << path;
}

void SkinList::directoryChanged(const QString &path)
{
    const QFileInfo info(path);
    // A folder removed from outside is made again; if that fails, the old list stays.
    if (!info.isDir() && !FS::ensureFolderPathExists(info.absoluteFilePath()))
        return;
    // A default QDir means the current directory, so without the flag a skins folder at that very
    // path would count as already taken over.
    if (!m_folderSet || info.absoluteFilePath() != m_folder.absolutePath()) {
        m_folderSet = true;
        m_folder.setPath(path);
        m_folder.refresh();
        if (m_watching)
            stopWatching();
        startWatching();
    }
    update();
}

// Reloads one image in place, so the row stays where it is. A file that is gone is left to
// update(), which drops its record.
void SkinList::fileChanged(const QString &path)
{
    qCDebug(skinListLogC) << "Checking" << path;
    const QFileInfo info(path);
    if (!info.exists())
        return;
    for (int i = 0; i < m_skins.size(); ++i) {
        if (m_skins[i].getPath() == info.absoluteFilePath()) {
            m_skins[i].refresh();
            emit dataChanged(index(i), index(i));
            return;
        }
    }
}

bool SkinList::update()
{
    QList<SkinModel> newSkins;
    m_folder.refresh();
    // Becomes true only for a skin the index lacks. Writing index.json can itself signal a change
    // of the watched folder, so saving on every re-read could go round without end.
    bool needsSave = false;

    const QString indexPath = m_folder.absoluteFilePath(QStringLiteral("index.json"));
    if (QFileInfo::exists(indexPath)) {
        try {
            const QJsonDocument document = Json::requireDocument(indexPath, QStringLiteral("SkinList JSON file"));
            const QJsonArray entries = document.object().value("skins").toArray();
            for (const QJsonValue &entry : entries) {
                SkinModel skin(m_folder, entry.toObject());
                // Fails for a record whose PNG is missing or of the wrong size, and for one whose
                // name is not a plain file name.
                if (skin.isValid())
                    newSkins.append(skin);
            }
        } catch (const Exception &e) {
            // The list still fills from the PNG files below, though without the capes and
            // addresses of the unread records.
            qCCritical(skinListLogC) << "Couldn't load skins json:" << e.cause();
        }
    }

    const MinecraftProfile &profile = m_account->accountData().profile;
    if (!profile.skin.url.isEmpty() && !profile.skin.data.isEmpty()) {
        const auto worn = std::find_if(newSkins.begin(), newSkins.end(),
                                       [&](const SkinModel &skin) { return skin.getURL() == profile.skin.url; });
        if (worn != newSkins.end()) {
            // The account overrules the index here, since cape and arm model may have changed
            // elsewhere.
            worn->setCapeId(profile.cape);
            worn->setModel(isSlimVariant(profile.skin.variant) ? SkinModel::SLIM : SkinModel::CLASSIC);
        } else {
            // For a player "Kim" this tries Kim.png; if taken, the last part of the texture
            // address, say 3f2a.png; if that is taken too, getUniqueFile() makes it 3f2a1.png.
            QString name = m_account->accountData().profileName() + QStringLiteral(".png");
            if (QFileInfo::exists(m_folder.absoluteFilePath(name)))
                name = QUrl(profile.skin.url).fileName(QUrl::FullyDecoded) + QStringLiteral(".png");
            const QImage image = QImage::fromData(profile.skin.data, "PNG");
            // Only a usable skin is written: an unusable one would be dropped again by the next
            // re-read and written anew under another name, over and over.
            const bool usable = image.width() == 64 && (image.height() == 64 || image.height() == 32);
            // The stored account never overwrites a skin of the library: a taken name gets a number.
            const QString path = PackPaths::isPlainFileName(name.chopped(4)) && usable
                                     ? getUniqueFile(m_folder.absolutePath(), name)
                                     : QString();
            if (!path.isEmpty() && image.save(path)) {
                // Read back from the file just written, so the record holds the texture as
                // loadSkinImage() prepares it, with a 64x32 one expanded.
                SkinModel skin(path);
                skin.setModel(isSlimVariant(profile.skin.variant) ? SkinModel::SLIM : SkinModel::CLASSIC);
                skin.setCapeId(profile.cape);
                skin.setURL(profile.skin.url);
                newSkins.append(skin);
                needsSave = true;
            }
        }
    }

    // Holds the skin written above too, so the scan does not list that file twice.
    QSet<QString> known;
    for (const SkinModel &skin : std::as_const(newSkins))
        known.insert(skin.name());
    const QFileInfoList entries = m_folder.entryInfoList();
    for (const QFileInfo &entry : entries) {
        // The filter lets folders through, hence the first test. The suffix has to be lower case,
        // as SkinModel appends ".png" to the names it reads from the index.
        if (!entry.isFile() || entry.suffix() != QLatin1String("png"))
            continue;
        // Known by its name first: loading the image is most of the cost of a re-read.
        const QString name = entry.completeBaseName();
        if (known.contains(name))
            continue;
        SkinModel skin(entry.absoluteFilePath());
        // An unusable file stays out of `known`, so the next re-read tries it again, for instance
        // once it is fully written.
        if (skin.isValid()) {
            newSkins.append(skin);
            known.insert(name);
            needsSave = true;
        }
    }

    std::sort(newSkins.begin(), newSkins.end(), [](const SkinModel &a, const SkinModel &b) {
        return a.getPath().localeAwareCompare(b.getPath()) < 0;
    });

    beginResetModel();
    m_skins.swap(newSkins);
    endResetModel();
    // Only after the swap, since save() writes m_skins.
    if (needsSave)
        save();
    return true;
}

void SkinList::save()
{
    QJsonArray entries;
    for (const SkinModel &skin : std::as_const(m_skins))
        entries.append(skin.toJSON());
    try {
        Json::write(QJsonObject{{"skins", entries}}, m_folder.absoluteFilePath(QStringLiteral("index.json")));
    } catch (const Exception &e) {
        qCCritical(skinListLogC) << "Failed to write skin index file :" << e.cause();
    }
}

int SkinList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_skins.size());
}

QVariant SkinList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_skins.size())
        return {};
    const SkinModel &skin = m_skins[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::UserRole:
        return skin.name();
    case Qt::DecorationRole:
        return skin.getPreview().isNull() ? skin.getTexture() : skin.getPreview();
    default:
        return {};
    }
}

bool SkinList::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_skins.size() || role != Qt::EditRole)
        return false;
    const QString newName = value.toString();
    SkinModel &skin = m_skins[index.row()];
    // Settled before rename(), which refuses a target that exists, as the skin's own file does.
    if (newName == skin.name())
        return true;
    if (!skin.rename(newName))
        return false;
    // Index records find their file by name; under the old name the next re-read would drop the
    // record, and cape and address with it.
    save();
    return true;
}

Qt::ItemFlags SkinList::flags(const QModelIndex &index) const
{
    const Qt::ItemFlags base = QAbstractListModel::flags(index);
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return base | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDropEnabled | Qt::ItemIsEnabled;
}

QStringList SkinList::mimeTypes() const
{
    return {QStringLiteral("text/uri-list")};
}

Qt::DropActions SkinList::supportedDropActions() const
{
    return Qt::CopyAction;
}

bool SkinList::dropMimeData(const QMimeData *data, Qt::DropAction action, int, int, const QModelIndex &)
{
    if (action == Qt::IgnoreAction)
        return true;
    if (!data || !(action & supportedDropActions()))
        return false;
    if (!data->hasUrls())
        return false;
    QList<QString> paths;
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    installSkins(paths);
    return true;
}

void SkinList::installSkins(const QList<QString> &paths)
{
    for (const QString &path : paths)
        installSkin(path);
}

QString SkinList::installSkin(const QString &path, const QString &name)
{
    if (path.isEmpty())
        return tr("Path is empty.");
    const QFileInfo info(path);
    if (!info.exists())
        return tr("File doesn't exist.");
    if (!info.isFile())
        return tr("Not a file.");
    if (!info.isReadable())
        return tr("File is not readable.");
    // Loads the whole image to check its size, so it comes after the cheap tests.
    if (info.suffix() != QLatin1String("png") || !SkinModel(info.absoluteFilePath()).isValid())
        return tr("Skin images must be 64x64 or 64x32 pixel PNG files.");
    // A given name has to end in ".png", or update() would pass the copy over. Installing
    // "hero.png" twice gives hero.png and hero1.png.
    const QString target = getUniqueFile(m_folder.absolutePath(), name.isEmpty() ? info.fileName() : name);
    if (target.isEmpty() || !QFile::copy(path, target))
        return tr("Unable to copy file");
    return {};
}

int SkinList::getSkinIndex(const QString &key) const
{
    for (int i = 0; i < m_skins.size(); ++i) {
        if (m_skins[i].name() == key)
            return i;
    }
    return -1;
}

const SkinModel *SkinList::skin(const QString &key) const
{
    const int row = getSkinIndex(key);
    return row < 0 ? nullptr : &m_skins[row];
}

SkinModel *SkinList::skin(const QString &key)
{
    const int row = getSkinIndex(key);
    return row < 0 ? nullptr : &m_skins[row];
}

bool SkinList::deleteSkin(const QString &key, bool trash)
{
    const int row = getSkinIndex(key);
    if (row < 0)
        return false;
    const QString path = m_skins[row].getPath();
    // The file goes first: if it cannot be removed, row and record stay.
    const bool removed = trash ? FS::trash(path) : QFile::remove(path);
    if (!removed)
        return false;
    beginRemoveRows({}, row, row);
    m_skins.removeAt(row);
    endRemoveRows();
    save();
    return true;
}

int SkinList::getSelectedAccountSkin() const
{
    const QString url = m_account->accountData().profile.skin.url;
    // Skins added from plain files have no address, so an empty one would match the first of them.
    if (m_skins.isEmpty() || url.isEmpty())
        return -1;
    for (int i = 0; i < m_skins.size(); ++i) {
        if (m_skins[i].getURL() == url)
            return i;
    }
    return -1;
}

void SkinList::updateSkin(SkinModel *model)
{
    // Files are compared by path. Only cape, address and model are taken over; the loaded image
    // stays.
    const auto found = std::find_if(m_skins.begin(), m_skins.end(),
                                    [&](const SkinModel &skin) { return skin.getPath() == model->getPath(); });
    if (found != m_skins.end()) {
        found->setCapeId(model->getCapeId());
        found->setURL(model->getURL());
        found->setModel(model->getModel());
        const int row = int(found - m_skins.begin());
        emit dataChanged(index(row), index(row));
    } else {
        // Goes to the end; the next update() sorts it into place.
        const int row = int(m_skins.size());
        beginInsertRows({}, row, row);
        m_skins.append(*model);
        endInsertRows();
    }
    save();
}
