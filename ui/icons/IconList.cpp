/*
 * Keeps the instance icons from two sources, built-in pictures and the files of a watched folder
 * tree, as one Qt list model. Each row has its own key; a file and a built-in with the same key
 * share the row as variants. Watcher notices and full scans lead to fileAppeared() and fileGone(),
 * which maintain the records of files by folder and by key; settle() then sorts in the rows added
 * meanwhile. m_nameIndex maps keys to rows and must be rebuilt whenever rows move. Installing and
 * deleting touch only the disk: the watcher's notices bring the rows up to date.
 */
#include "IconList.h"

#include "core/StringUtils.h"

#include <QFile>
#include <QImageReader>
#include <QLoggingCategory>
#include <QMimeData>
#include <QPixmap>
#include <QSet>
#include <QUrl>

#include <algorithm>

#include "IconUtils.h"
#include "core/FileSystem.h"
#include "core/GlobalSettingKeys.h"
#include "core/Setting.h"

namespace {

Q_LOGGING_CATEGORY(iconsLogC, "launcher.icons")

// The first bytes by which Qt's own readers of the common formats know their files.
struct Signature {
    QLatin1StringView suffix;
    QByteArrayView head;
    // The name under which Qt lists the reader. It can differ from the suffix: jpg goes with the
    // reader named jpeg.
    QByteArrayView format;
};
// Some formats take two rows, JPEG for its two suffixes and GIF for its two beginnings. One row
// that matches in full is enough.
constexpr Signature signatures[] = {
    {QLatin1StringView("png"), QByteArrayView("\x89PNG\r\n\x1a\n"), QByteArrayView("png")},
    {QLatin1StringView("jpg"), QByteArrayView("\xff\xd8"), QByteArrayView("jpeg")},
    {QLatin1StringView("jpeg"), QByteArrayView("\xff\xd8"), QByteArrayView("jpeg")},
    {QLatin1StringView("gif"), QByteArrayView("GIF87a"), QByteArrayView("gif")},
    {QLatin1StringView("gif"), QByteArrayView("GIF89a"), QByteArrayView("gif")},
};

bool readerFor(QByteArrayView format)
{
    // Asked for once and kept, as the answer involves the image plugins. The check is needed
    // because matching bytes do not prove that a reader for the format is installed.
    static const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    return formats.contains(format);
}

// Whether Qt reads the file as an image, from its first bytes: the picture itself is read when
// it is first shown. A file whose suffix and first bytes agree on a common format is taken
// without asking the image plugins, which costs more than reading the bytes; any other file
// goes to them, so a picture under a foreign suffix still counts.
bool isPicture(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    // Eight bytes are as long as the longest head in the table, the one for PNG. A shorter file
    // gives a shorter view, which fails to match a longer head.
    char bytes[8];
    const qint64 got = file.read(bytes, sizeof bytes);
    if (got <= 0)
        return false;  // no reader takes an empty file, as a file being written still is
    const QByteArrayView head(bytes, got);
    // Without a dot, -1 + 1 gives 0: the whole path counts as the suffix and matches no row.
    const QStringView suffix = QStringView(path).mid(path.lastIndexOf(u'.') + 1);
    for (const Signature &signature : signatures) {
        if (suffix.compare(signature.suffix, Qt::CaseInsensitive) == 0 && head.startsWith(signature.head) && readerFor(signature.format))
            return true;
    }
    file.close();
    return QImageReader(path).canRead();
}

// The name without its last suffix, whatever folder it lies in.
QString keyOf(QStringView path)
{
    // "pets/my.cat.png" gives "my.cat", and a name without a dot is the key as it stands.
    // completeBaseName() cuts the built-in names at the same dot, so a user's grass.png lands on
    // the row of the built-in grass.
    const QStringView name = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return (dot < 0 ? name : name.left(dot)).toString();
}

bool hidden(QStringView name)
{
    return name.startsWith(u'.');
}

}  // namespace

IconList::IconList(const QStringList &builtinPaths, const QString &path, QObject *parent) : QAbstractListModel(parent)
{
    // The built-in icons follow the icon theme; their own pictures stand in until a theme with
    // them is chosen, so a first start without a choice still shows every instance's icon.
    QMap<QString, QStringList> builtins;
    for (const QString &folder : builtinPaths) {
        // Files with the same base name in several folders become one icon with several pictures,
        // in the order of the folders.
        const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
        for (const QFileInfo &file : files)
            builtins[file.completeBaseName()].append(file.filePath());
    }
    for (auto it = builtins.cbegin(); it != builtins.cend(); ++it)
        addThemeIcon(it.key(), it.value());

    m_watcher = new FolderWatcher(this);
    // Connected before the scan below, which is what puts the folders under watch.
    connect(m_watcher, &FolderWatcher::entryChanged, this, &IconList::entryChanged);
    connect(m_watcher, &FolderWatcher::folderGone, this, [this](const QString &folder) {
        forget(folder);
        if (folder == m_dir.absolutePath())
            scan();  // made again and watched, as at the start
        settle();
    });
    connect(m_watcher, &FolderWatcher::overflowed, this, &IconList::scan);

    m_dir.setPath(path);
    scan();
    emit iconUpdated(QString());
}

IconList::~IconList() = default;

int IconList::rowCount(const QModelIndex &parent) const
{
    // A list has no children, so a valid parent must report no rows.
    return parent.isValid() ? 0 : int(m_icons.size());
}

QVariant IconList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_icons.size())
        return QVariant();
    const KVLIcon &icon = m_icons.at(index.row());
    switch (role) {
    case Qt::DisplayRole: return icon.name();
    case Qt::DecorationRole: return icon.icon();
    case Qt::UserRole: return icon.key;
    default: return QVariant();
    }
}

Qt::ItemFlags IconList::flags(const QModelIndex &index) const
{
    // Lets a file be dropped on top of an icon too; dropMimeData() pays no attention to the
    // position.
    return QAbstractListModel::flags(index) | Qt::ItemIsDropEnabled;
}

QStringList IconList::mimeTypes() const
{
    return {QStringLiteral("text/uri-list")};
}

Qt::DropActions IconList::supportedDropActions() const
{
    return Qt::CopyAction;
}

bool IconList::dropMimeData(const QMimeData *data, Qt::DropAction action, int, int, const QModelIndex &)
{
    if (action == Qt::IgnoreAction)
        return true;
    if (!data || !(action & supportedDropActions()) || !data->hasUrls())
        return false;
    const QList<QUrl> urls = data->urls();
    for (const QUrl &url : urls) {
        // Links to remote files are passed over, yet the drop still counts as handled. The copies
        // show up as rows through the watcher.
        if (url.isLocalFile())
            installIcon(url.toLocalFile(), QString());
    }
    return true;
}

int IconList::getIconIndex(const QString &key) const
{
    // "default" is another name for "grass", here and for the callers that look icons up through
    // this method. An unknown key gives -1.
    return m_nameIndex.value(key == QLatin1String("default") ? QStringLiteral("grass") : key, -1);
}

// The pointer leads into m_icons, so it is good only until the list next changes. Null means that
// the key is unknown.
const KVLIcon *IconList::icon(const QString &key) const
{
    const int row = getIconIndex(key);
    return row < 0 ? nullptr : &m_icons.at(row);
}

QIcon IconList::getIcon(const QString &key) const
{
    // Falls back from the key to grass, and then to an empty icon, so callers need not check the
    // key first.
    if (const KVLIcon *found = icon(key))
        return found->icon();
    if (const KVLIcon *grass = icon(QStringLiteral("grass")))
        return grass->icon();
    return QIcon();
}

bool IconList::iconFileExists(const QString &key) const
{
    const KVLIcon *found = icon(key);
    return found && found->has(FromFile);
}

QString IconList::iconDirectory(const QString &key) const
{
    // Icon files may lie in subfolders, so the answer comes from the file itself. A key without a
    // file gets the top folder.
    for (const KVLIcon &icon : m_icons) {
        if (icon.key == key && icon.has(FromFile))
            return QFileInfo(icon.variants[FromFile].filePath).dir().path();
    }
    return getDirectory();
}

QString IconList::getDirectory() const
{
    return m_dir.absolutePath();
}

void IconList::installIcon(const QString &file, const QString &name)
{
    const QFileInfo source(file);
    if (!source.isReadable() || !source.isFile() || !IconUtils::isIconSuffix(source.suffix()))
        return;
    const QString targetName = name.isEmpty() ? source.fileName() : name;
    // Only ever a file directly in the icons folder.
    if (targetName.contains(u'/') || targetName.contains(u'\\') || targetName == QLatin1String(".") || targetName == QLatin1String(".."))
        return;
    // QFile::copy() does not overwrite: a file that already has this name stays as it is.
    QFile::copy(file, FS::PathCombine(getDirectory(), targetName));
}

void IconList::installIcons(const QStringList &files)
{
    for (const QString &file : files)
        installIcon(file, QString());
}

bool IconList::deleteIcon(const QString &key)
{
    const KVLIcon *found = icon(key);
    // A built-in icon has no file of the user's to delete, so it gives false. The row itself
    // changes only when the watcher reports the removal.
    if (!found || !found->has(FromFile))
        return false;
    return FS::deletePath(found->getFilePath());
}

bool IconList::trashIcon(const QString &key)
{
    const KVLIcon *found = icon(key);
    if (!found || !found->has(FromFile))
        return false;
    return FS::trash(found->getFilePath());
}

void IconList::saveIcon(const QString &key, const QString &path, const char *format) const
{
    // An unknown key saves the grass picture, by way of getIcon(). The scaling below ignores the
    // proportions so that the result is exactly 128 by 128: a 64 by 32 picture is stretched.
    QPixmap picture = getIcon(key).pixmap(QSize(128, 128), QIcon::Normal, QIcon::Off);
    // An icon gives no picture larger than its own; the game and the desktop want this size.
    if (!picture.isNull() && picture.size() != QSize(128, 128))
        picture = picture.scaled(128, 128, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    picture.save(path, format);
}

void IconList::directoryChanged(const QString &path)
{
    const QDir wanted(path);
    // Absolute paths are compared, so another spelling of the same folder keeps the rows and only
    // scans again. For a new folder the old files must go while the records still describe them.
    if (wanted.absolutePath() != m_dir.absolutePath()) {
        forgetAll();
        m_dir.setPath(path);
        m_dir.refresh();
    }
    scan();
}

void IconList::fileChanged(const QString &path)
{
    qCDebug(iconsLogC) << "Checking icon" << path;
    if (!QFileInfo::exists(path))
        return;  // the folder's notice brings the removal
    const int row = getIconIndex(keyOf(path));
    if (row < 0)
        return;
    // Read at once, unlike a newly added icon. A file caught half-written may give no sizes, and
    // the row then keeps the picture it had.
    const QIcon picture = IconVariant::readFile(path);
    if (picture.availableSizes(QIcon::Normal, QIcon::Off).isEmpty())
        return;
    KVLIcon &entry = m_icons[row];
    entry.variants[FromFile].icon = picture;
    emit dataChanged(index(row), index(row));
    emit iconUpdated(entry.key);
}

void IconList::SettingChanged(const Setting &setting, QVariant value)
{
    // Changes of other settings may arrive here and are ignored.
    if (setting.id() != GlobalSettingKeys::IconsDir.id())
        return;
    directoryChanged(value.toString());
}

void IconList::scan()
{
    // If the folder can be neither found nor made, the rows and records stay as they are.
    if (!m_dir.exists() && !FS::ensureFolderPathExists(m_dir.absolutePath()))
        return;
    QStringList onDisk;
    QSet<QString> walked;
    addTree(m_dir.absolutePath(), &onDisk, &walked);
    const QSet<QString> present(onDisk.cbegin(), onDisk.cend());

    // Collected first, because fileGone() removes names from the very sets this loop walks
    // through.
    QStringList gone;
    for (auto folder = m_folderFiles.cbegin(); folder != m_folderFiles.cend(); ++folder) {
        for (const QString &name : folder.value()) {
            const QString path = folder.key() + u'/' + name;
            if (!present.contains(path))
                gone.append(path);
        }
    }
    for (const QString &path : std::as_const(gone))
        fileGone(path);
    // A folder of the last walk that this one did not meet is gone with its files.
    for (const QString &folder : m_folderFiles.keys()) {
        if (!walked.contains(folder)) {
            // Removing here does not disturb the loop, since keys() returned a copy.
            m_folderFiles.remove(folder);
            m_watcher->removeFolder(folder);
        }
    }
    // Known files are announced again too. For a file that its row already shows, this ends in
    // fileChanged(), so a scan also picks up changed pictures.
    for (const QString &path : std::as_const(onDisk)) {
        const qsizetype slash = path.lastIndexOf(u'/');
        fileAppeared(path.left(slash), path.mid(slash + 1));
    }
    settle();
}

void IconList::addTree(const QString &top, QStringList *found, QSet<QString> *walked)
{
    // Walks level by level: subfolders join the end of the queue. With found set, the files are
    // only collected for scan() to compare; without it they go straight to fileAppeared().
    QStringList folders{top};
    while (!folders.isEmpty()) {
        const QString folder = folders.takeFirst();
        // Watched before it is read, so that nothing made in between is missed.
        if (!m_watcher->addFolder(folder))
            qCDebug(iconsLogC) << "Failed to watch" << folder;
        // The lookup alone inserts an empty record. Even a folder without files needs one, because
        // entryChanged() ignores folders that have none.
        m_folderFiles[folder];
        if (walked)
            walked->insert(folder);
        const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::AllDirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo &entry : entries) {
            if (entry.isDir())
                folders.append(folder + u'/' + entry.fileName());
            else if (found)
                found->append(folder + u'/' + entry.fileName());
            else
                fileAppeared(folder, entry.fileName());
        }
    }
}

void IconList::entryChanged(const QString &folder, const QString &name, FolderWatcher::Change change)
{
    if (hidden(name) || !m_folderFiles.contains(folder))
        return;  // the walk skips hidden entries too
    const QString path = folder + u'/' + name;
    const QFileInfo entry(path);
    // The disk is asked again, since a notice can be older than the state it finds: an entry that
    // was added and has vanished since is treated as removed.
    if (change == FolderWatcher::Change::Removed || !entry.exists()) {
        forget(path);
    } else if (entry.isDir()) {
        // A folder already on record has its own watch, so a notice about it needs no second walk.
        if (!m_folderFiles.contains(path)) {
            forget(path);  // a file of that name before
            addTree(path);
        }
    } else if (entry.isFile()) {
        if (m_folderFiles.contains(path))
            forget(path);  // a folder of that name before
        fileAppeared(folder, name);
    }
    settle();
}

void IconList::fileAppeared(const QString &folder, const QString &name)
{
    const QString path = folder + u'/' + name;
    const QString key = keyOf(name);
    // Recorded before anyone knows whether it is a picture. A file still being written thus stays
    // known by its key and can take over in fileGone() later.
    QSet<QString> &names = m_folderFiles[folder];
    if (!names.contains(name)) {
        names.insert(name);
        m_filesByKey[key].append(path);
    }
    QString previous;
    if (const int row = m_nameIndex.value(key, -1); row >= 0 && m_icons.at(row).has(FromFile)) {
        previous = m_icons.at(row).variants[FromFile].filePath;
        // The row already shows this very file, so only its picture may be new.
        if (previous == path) {
            fileChanged(path);
            return;
        }
        // Of two files with one key the later in the walk shows.
        if (walksBefore(path, previous))
            return;
    }
    // A file that is no picture is refused here, and an earlier file of the same key keeps the
    // row.
    if (addIcon(key, formatName(path), path, FromFile)) {
        qCDebug(iconsLogC) << "Added icon" << path;
        emit iconUpdated(key);
    }
}

void IconList::forget(const QString &path)
{
    // The path may be gone from the disk, so the records tell what it was: only folders are keys
    // of m_folderFiles.
    if (!m_folderFiles.contains(path)) {
        fileGone(path);
        return;
    }
    // The slash keeps neighbours apart: forgetting "pets" must not take "pets2" with it.
    const QString below = path + u'/';
    for (const QString &folder : m_folderFiles.keys()) {
        if (folder != path && !folder.startsWith(below))
            continue;
        // Taken out as a separate set, so the loop below does not depend on the map that
        // fileGone() also uses.
        const QSet<QString> names = m_folderFiles.take(folder);
        m_watcher->removeFolder(folder);
        for (const QString &name : names)
            fileGone(folder + u'/' + name);
    }
}

void IconList::fileGone(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const auto folder = m_folderFiles.find(path.left(slash));
    if (folder != m_folderFiles.end())
        folder->remove(path.mid(slash + 1));
    const QString key = keyOf(path);
    const auto same = m_filesByKey.find(key);
    // A path that was never recorded, or is already gone, ends here; repeated notices do no harm.
    if (same == m_filesByKey.end() || !same->removeOne(path))
        return;
    // Copied, because the entry may be erased next and the copy is sorted below.
    QStringList others = *same;
    if (others.isEmpty())
        m_filesByKey.erase(same);
    const int row = m_nameIndex.value(key, -1);
    // The lost file was not the one on show, so the row stays untouched.
    if (row < 0 || m_icons.at(row).variants[FromFile].filePath != path)
        return;
    // The key's other files take over, the latest in the walk that holds a picture first.
    std::sort(others.begin(), others.end(), [this](const QString &a, const QString &b) { return walksBefore(b, a); });
    for (const QString &other : std::as_const(others)) {
        if (!isPicture(other))
            continue;
        qCDebug(iconsLogC) << "Replacing icon" << path << "with" << other;
        KVLIcon &entry = m_icons[row];
        // The empty icon leaves reading the picture until it is shown.
        entry.replace(FromFile, QIcon(), other);
        // A row with a built-in keeps that one's name; otherwise the name follows the new file and
        // its subfolder.
        if (!entry.has(BuiltIn))
            entry.displayName = formatName(other);
        emit dataChanged(index(row), index(row));
        emit iconUpdated(key);
        return;
    }
    removeFileVariant(path);
}

void IconList::forgetAll()
{
    // The records go first and the rows are cleared directly, not through fileGone(), so no other
    // file of the old folder takes over a key.
    m_watcher->clear();
    m_folderFiles.clear();
    m_filesByKey.clear();
    // Paths are gathered beforehand because removeFileVariant() may take rows out of m_icons.
    QStringList holders;
    for (const KVLIcon &icon : std::as_const(m_icons)) {
        if (icon.has(FromFile))
            holders.append(icon.variants[FromFile].filePath);
    }
    for (const QString &path : std::as_const(holders))
        removeFileVariant(path);
}

bool IconList::walksBefore(const QString &a, const QString &b) const
{
    // The extra 1 skips the slash after the top folder. Fewer parts come first, as in addTree():
    // "z.png" is before "a/b.png" although a sorts before z. Paths of equal depth are compared
    // part by part, and equal paths give false, as std::sort needs.
    const qsizetype root = m_dir.absolutePath().size() + 1;
    const QList<QStringView> partsA = QStringView(a).mid(root).split(u'/');
    const QList<QStringView> partsB = QStringView(b).mid(root).split(u'/');
    if (partsA.size() != partsB.size())
        return partsA.size() < partsB.size();
    for (qsizetype i = 0; i < partsA.size(); ++i) {
        if (const int order = partsA.at(i).compare(partsB.at(i)); order != 0)
            return order < 0;
    }
    return false;
}

void IconList::removeFileVariant(const QString &path)
{
    qCDebug(iconsLogC) << "Removing icon" << path;
    const QString key = keyOf(path);
    const int row = m_nameIndex.value(key, -1);
    if (row < 0)
        return;
    KVLIcon &entry = m_icons[row];
    entry.remove(FromFile);
    // The row goes only when no variant is left; with a built-in under the same key it stays and
    // shows that again. Rows behind a removed one move up, hence the reindex.
    if (entry.type() == NoIcon) {
        beginRemoveRows(QModelIndex(), row, row);
        m_icons.removeAt(row);
        reindex();
        endRemoveRows();
    } else {
        emit dataChanged(index(row), index(row));
    }
    emit iconUpdated(key);
}

QString IconList::formatName(const QString &path) const
{
    const QFileInfo file(path);
    // "pets/big/cat.png" is shown as "pets » big » cat", a file directly in the icons folder just
    // as "cat".
    const QString folder = m_dir.relativeFilePath(file.absolutePath());
    if (folder == QLatin1String("."))
        return file.completeBaseName();
    QString name = folder + u'/' + file.completeBaseName();
    return name.replace(u'/', QStringLiteral(" » "));
}

void IconList::addThemeIcon(const QString &name, const QStringList &builtInFiles)
{
    const int row = m_nameIndex.value(name, -1);
    if (row >= 0) {
        m_icons[row].replace(BuiltIn, name, builtInFiles);
        emit dataChanged(index(row), index(row));
        return;
    }
    // Appended without counting in m_appended. That is enough because these rows come before the
    // first sort, which takes in the whole list.
    const int last = int(m_icons.size());
    beginInsertRows(QModelIndex(), last, last);
    KVLIcon icon;
    icon.key = name;
    icon.displayName = name;
    icon.replace(BuiltIn, name, builtInFiles);
    m_icons.append(icon);
    m_nameIndex.insert(name, last);
    endInsertRows();
}

bool IconList::addIcon(const QString &key, const QString &name, const QString &path, IconType type)
{
    if (!isPicture(path))
        return false;
    // Left empty on purpose: isPicture() has looked at the file, and the picture itself waits
    // until it is shown.
    const QIcon picture;
    const int row = m_nameIndex.value(key, -1);
    // An existing row keeps its key, position and display name, so it needs no sorting.
    if (row >= 0) {
        m_icons[row].replace(type, picture, path);
        emit dataChanged(index(row), index(row));
        return true;
    }
    const int last = int(m_icons.size());
    beginInsertRows(QModelIndex(), last, last);
    KVLIcon icon;
    icon.key = key;
    icon.displayName = name;
    icon.replace(type, picture, path);
    m_icons.append(icon);
    m_nameIndex.insert(key, last);
    // Tells settle() how many rows at the end are not yet in order.
    ++m_appended;
    endInsertRows();
    return true;
}

void IconList::settle()
{
    // With 40 rows of which 3 were appended, the first 37 are in order and only the rest needs
    // sorting before the merge. Before the first sort nothing counts as ordered, so it is 0. With
    // nothing appended to a sorted list the two sizes are equal and no sort runs.
    const qsizetype sortedRows = m_sorted ? m_icons.size() - m_appended : 0;
    m_appended = 0;
    if (sortedRows < m_icons.size())
        sortIconList(sortedRows);
}

void IconList::sortIconList(qsizetype sortedRows)
{
    qCDebug(iconsLogC) << "Sorting icon list...";
    // Must come before the rows are read or moved, so that views can store their positions as
    // persistent indexes first.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    // Row numbers lose their meaning in the sort but keys do not, so each persistent index is
    // remembered by its key.
    QStringList keysBefore;
    for (const QModelIndex &index : before)
        keysBefore.append(m_icons.at(index.row()).key);
    // As a person reads the names: "alpha" before "Zeta", "icon2" before "icon10".
    const auto byKey = [](const KVLIcon &a, const KVLIcon &b) {
        return StringUtils::naturalCompare(a.key, b.key, Qt::CaseInsensitive) < 0;
    };
    // The same order as a stable sort of all rows, for a fraction of the comparisons.
    const auto firstNew = m_icons.begin() + sortedRows;
    std::stable_sort(firstNew, m_icons.end(), byKey);
    std::inplace_merge(m_icons.begin(), firstNew, m_icons.end(), byKey);
    m_sorted = true;
    reindex();
    // Built in the same order as the old indexes, because changePersistentIndexList() pairs the
    // two lists by position. The new rows come from m_nameIndex, so reindex() has to run before
    // this.
    QModelIndexList after;
    for (const QString &key : std::as_const(keysBefore))
        after.append(index(m_nameIndex.value(key)));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void IconList::reindex()
{
    // Cleared as a whole, so that no key of a removed row stays behind. The signal goes out for
    // each key, including those whose row did not change.
    m_nameIndex.clear();
    for (int row = 0; row < m_icons.size(); ++row) {
        m_nameIndex.insert(m_icons.at(row).key, row);
        emit iconUpdated(m_icons.at(row).key);
    }
}
