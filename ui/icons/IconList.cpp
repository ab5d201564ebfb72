#include "IconList.h"

#include <QFileSystemWatcher>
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

// Whether Qt reads the file as an image, from its first bytes: the picture itself is read when
// it is first shown.
bool isPicture(const QString &path)
{
    return QImageReader(path).canRead();
}

}  // namespace

IconList::IconList(const QStringList &builtinPaths, const QString &path, QObject *parent) : QAbstractListModel(parent)
{
    // The built-in icons follow the icon theme; their own pictures stand in until a theme with
    // them is chosen, so a first start without a choice still shows every instance's icon.
    QMap<QString, QStringList> builtins;
    for (const QString &folder : builtinPaths) {
        const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
        for (const QFileInfo &file : files)
            builtins[file.completeBaseName()].append(file.filePath());
    }
    for (auto it = builtins.cbegin(); it != builtins.cend(); ++it)
        addThemeIcon(it.key(), it.value());

    m_watcher.reset(new QFileSystemWatcher());
    // Any change below the icons folder rescans all of it; only a new setting moves the folder.
    connect(m_watcher.get(), &QFileSystemWatcher::directoryChanged, this, [this] { directoryChanged(m_dir.path()); });
    connect(m_watcher.get(), &QFileSystemWatcher::fileChanged, this, &IconList::fileChanged);

    m_dir.setPath(path);
    startWatching();
    scan();
    emit iconUpdated(QString());
}

IconList::~IconList() = default;

int IconList::rowCount(const QModelIndex &parent) const
{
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
        if (url.isLocalFile())
            installIcon(url.toLocalFile(), QString());
    }
    return true;
}

int IconList::getIconIndex(const QString &key) const
{
    return m_nameIndex.value(key == QLatin1String("default") ? QStringLiteral("grass") : key, -1);
}

const KVLIcon *IconList::icon(const QString &key) const
{
    const int row = getIconIndex(key);
    return row < 0 ? nullptr : &m_icons.at(row);
}

QIcon IconList::getIcon(const QString &key) const
{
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
    QPixmap picture = getIcon(key).pixmap(QSize(128, 128), QIcon::Normal, QIcon::Off);
    // An icon gives no picture larger than its own; the game and the desktop want this size.
    if (!picture.isNull() && picture.size() != QSize(128, 128))
        picture = picture.scaled(128, 128, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    picture.save(path, format);
}

void IconList::directoryChanged(const QString &path)
{
    const QDir wanted(path);
    if (wanted.absolutePath() != m_dir.absolutePath()) {
        m_dir.setPath(path);
        m_dir.refresh();
        if (m_watching)
            stopWatching();
        startWatching();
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
    if (setting.id() != GlobalSettingKeys::IconsDir.id())
        return;
    directoryChanged(value.toString());
}

void IconList::scan()
{
    if (!m_dir.exists() && !FS::ensureFolderPathExists(m_dir.absolutePath()))
        return;

    const QStringList onDisk = getIconFilePaths();
    QHash<QString, qsizetype> walkOrder;
    walkOrder.reserve(onDisk.size());
    for (qsizetype i = 0; i < onDisk.size(); ++i)
        walkOrder.insert(onDisk.at(i), i);

    QSet<QString> known;
    for (const KVLIcon &icon : std::as_const(m_icons)) {
        if (icon.has(FromFile))
            known.insert(icon.variants[FromFile].filePath);
    }

    for (const QString &path : std::as_const(known)) {
        if (!walkOrder.contains(path))
            removeFileVariant(path);
    }

    // The rows in place stay in order: only the ones added below need a place among them.
    const qsizetype sortedRows = m_sorted ? m_icons.size() : 0;
    QStringList toWatch;
    for (const QString &path : onDisk) {
        if (known.contains(path))
            continue;
        const QString key = keyOf(path);
        QString previous;
        if (const int row = m_nameIndex.value(key, -1); row >= 0 && m_icons.at(row).has(FromFile)) {
            // Of two files with one key the later in the walk shows; without this check a rescan
            // would hand the entry back to the earlier one, and the picture would flip.
            previous = m_icons.at(row).variants[FromFile].filePath;
            const auto holder = walkOrder.constFind(previous);
            if (holder != walkOrder.cend() && holder.value() > walkOrder.value(path))
                continue;
        }
        qCDebug(iconsLogC) << "Adding icon" << path;
        if (addIcon(key, formatName(path), path, FromFile)) {
            if (!previous.isEmpty())
                m_watcher->removePath(previous);
            toWatch.append(path);
            emit iconUpdated(key);
        }
    }
    // One call for all: each single addition rebuilds the watcher's own bookkeeping.
    if (!toWatch.isEmpty())
        m_watcher->addPaths(toWatch);
    if (sortedRows < m_icons.size())
        sortIconList(sortedRows);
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
    if (entry.type() == NoIcon) {
        beginRemoveRows(QModelIndex(), row, row);
        m_icons.removeAt(row);
        reindex();
        endRemoveRows();
    } else {
        emit dataChanged(index(row), index(row));
    }
    m_watcher->removePath(path);
    emit iconUpdated(key);
}

QStringList IconList::getIconFilePaths() const
{
    QStringList files;
    QStringList folders{m_dir.absolutePath()};
    while (!folders.isEmpty()) {
        const QDir folder(folders.takeFirst());
        const QFileInfoList entries = folder.entryInfoList(QDir::Files | QDir::AllDirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo &entry : entries) {
            if (entry.isDir())
                folders.append(entry.absoluteFilePath());
            else
                files.append(entry.absoluteFilePath());
        }
    }
    return files;
}

QString IconList::keyOf(const QString &path) const
{
    return QFileInfo(path).completeBaseName();
}

QString IconList::formatName(const QString &path) const
{
    const QFileInfo file(path);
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
    const QIcon picture;
    const int row = m_nameIndex.value(key, -1);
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
    endInsertRows();
    return true;
}

void IconList::sortIconList(qsizetype sortedRows)
{
    qCDebug(iconsLogC) << "Sorting icon list...";
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QStringList keysBefore;
    for (const QModelIndex &index : before)
        keysBefore.append(m_icons.at(index.row()).key);
    const auto byKey = [](const KVLIcon &a, const KVLIcon &b) { return QString::localeAwareCompare(a.key, b.key) < 0; };
    // The same order as a stable sort of all rows, for a fraction of the comparisons.
    const auto firstNew = m_icons.begin() + sortedRows;
    std::stable_sort(firstNew, m_icons.end(), byKey);
    std::inplace_merge(m_icons.begin(), firstNew, m_icons.end(), byKey);
    m_sorted = true;
    reindex();
    QModelIndexList after;
    for (const QString &key : std::as_const(keysBefore))
        after.append(index(m_nameIndex.value(key)));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void IconList::reindex()
{
    m_nameIndex.clear();
    for (int row = 0; row < m_icons.size(); ++row) {
        m_nameIndex.insert(m_icons.at(row).key, row);
        emit iconUpdated(m_icons.at(row).key);
    }
}

void IconList::startWatching()
{
    FS::ensureFolderPathExists(m_dir.absolutePath());
    m_watching = addPathRecursively(m_dir.absolutePath());
    if (m_watching)
        qCDebug(iconsLogC) << "Started watching" << m_dir.absolutePath();
    else
        qCDebug(iconsLogC) << "Failed to start watching" << m_dir.absolutePath();
}

void IconList::stopWatching()
{
    const QStringList files = m_watcher->files();
    if (!files.isEmpty())
        m_watcher->removePaths(files);
    const QStringList folders = m_watcher->directories();
    if (!folders.isEmpty())
        m_watcher->removePaths(folders);
    m_watching = false;
}

bool IconList::addPathRecursively(const QString &path)
{
    const QFileInfo folder(path);
    if (!folder.isDir())
        return false;
    bool added = m_watcher->addPath(path);
    const QFileInfoList children = QDir(path).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo &child : children)
        added = addPathRecursively(child.absoluteFilePath()) || added;
    return added;
}
