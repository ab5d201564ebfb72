/*
 * Keeps a set of left-out relative paths and shows it as check boxes over a file system model. A
 * click arrives in setData, changes the set in setFilterState and is announced by
 * notifyCheckStates, after which data works out the states from the set again. Paths of rows and
 * files pass through relPath before they are looked up, so the tree and filterFile compare the
 * same form. The model spans the disk, so filterAcceptsRow narrows the rows to the root, its
 * ancestors and its contents.
 */
#include "FileIgnoreProxy.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLoggingCategory>
#include <QStack>

#include "core/FileSystem.h"
#include "core/StringUtils.h"

namespace {

Q_LOGGING_CATEGORY(ignoreProxyLog, "launcher.export")

// The first component and what follows the first "/" (empty for a single component).
std::pair<QString, QString> splitPath(const QString &path)
{
    const qsizetype slash = path.indexOf(u'/');
    if (slash < 0)
        return {path, QString()};
    return {path.left(slash), path.mid(slash + 1)};
}

}  // namespace

// Goes down one component per call and makes missing folder nodes on the way. Only the last node
// is marked as an entry: "a/b" makes a plain node "a" with the entry "b" below it. The tree owns
// the returned node, so the pointer holds only until that node is replaced or removed.
FileIgnoreProxy::PathTree *FileIgnoreProxy::PathTree::insert(const QString &path)
{
    const auto [first, rest] = splitPath(path);
    if (path.contains(u'/')) {
        auto &child = children[first];
        if (!child)
            child = std::make_shared<PathTree>();
        return child->insert(rest);
    }
    auto entry = std::make_shared<PathTree>();
    entry->isEntry = true;
    children[first] = entry;
    return entry.get();
}

// Takes out the entry at the path or, when the node there merely leads to entries, everything
// below it. None means that no such node existed and nothing changed; Emptied tells the caller one
// level up to erase its child. With "a/b" and "a/c" blocked, removing "a/b" erases "b" and returns
// Kept because "c" remains; removing "a/c" next erases "c" and then "a" too.
FileIgnoreProxy::PathTree::Removal FileIgnoreProxy::PathTree::remove(const QString &path)
{
    if (path.isEmpty()) {
        // Finer entries below an entry survive its removal, so the node itself may have to stay.
        if (isEntry) {
            isEntry = false;
            return children.isEmpty() ? Removal::Emptied : Removal::Kept;
        }
        children.clear();
        return Removal::Emptied;
    }
    const auto [first, rest] = splitPath(path);
    const auto child = children.find(first);
    if (child == children.end())
        return Removal::None;
    const Removal removal = (*child)->remove(rest);
    if (removal != Removal::Emptied)
        return removal;
    // An emptied node left behind would still count in hasNode and show its row as partly checked.
    children.erase(child);
    return !isEntry && children.isEmpty() ? Removal::Emptied : Removal::Kept;
}

// A null text means that no entry covers the path, an empty one that this node itself is the
// entry, so the two must stay distinct on the way up. With "a/b" blocked, the path "a/b/c" gets ""
// from node "b", "b" from node "a" and "a/b" from the root.
QString FileIgnoreProxy::PathTree::coveringEntry(const QString &path) const
{
    if (isEntry)
        return QStringLiteral("");
    const auto [first, rest] = splitPath(path);
    const auto child = children.constFind(first);
    if (child == children.constEnd())
        return QString();
    const QString below = (*child)->coveringEntry(rest);
    if (below.isNull())
        return QString();
    return below.isEmpty() ? first : first + u'/' + below;
}

// Stops at the first entry on the way down, so finer entries below it don't matter. With "a/b"
// blocked, "a" is not covered: its node is no entry, and the empty rest of the path finds no
// child.
bool FileIgnoreProxy::PathTree::isCovered(const QString &path) const
{
    const PathTree *node = this;
    QString rest = path;
    while (!node->isEntry) {
        const auto [first, remainder] = splitPath(rest);
        const auto child = node->children.constFind(first);
        if (child == node->children.constEnd())
            return false;
        node = child->get();
        rest = remainder;
    }
    return true;
}

const FileIgnoreProxy::PathTree *FileIgnoreProxy::PathTree::findNode(const QString &path) const
{
    // The path is used up, so this is the node asked for; an empty path given to the whole set
    // yields its root, not null.
    if (path.isEmpty())
        return this;
    const auto [first, rest] = splitPath(path);
    const auto child = children.constFind(first);
    return child == children.constEnd() ? nullptr : (*child)->findNode(rest);
}

QStringList FileIgnoreProxy::PathTree::allEntries() const
{
    QStringList entries;
    for (auto it = children.constBegin(); it != children.constEnd(); ++it) {
        for (const QString &below : it.value()->allEntries())
            entries << it.key() + u'/' + below;
        if (it.value()->isEntry)
            entries << it.key();
    }
    return entries;
}

FileIgnoreProxy::FileIgnoreProxy(QString rootPath, QObject *parent)
    : QSortFilterProxyModel(parent), root(std::move(rootPath)), cleanRoot(QDir::cleanPath(QFileInfo(root).absoluteFilePath()))
{}

QString FileIgnoreProxy::relPath(const QString &path) const
{
    // The export asks for every file of the folder: a clean path below the root needs no QDir.
    const qsizetype prefix = cleanRoot.size() + 1;
    // With the root "/p/pack" the prefix is 8: "/p/pack/mods/x" has "/" at index 7 and gives
    // "mods/x", while "/p/packs/x" has "s" there and is left to QDir. Paths with "/.", which may
    // hold "." or ".." components, also go to QDir, as do doubled or trailing slashes.
    if (path.size() > prefix && path.startsWith(cleanRoot) && path.at(prefix - 1) == u'/' && !path.contains(QStringLiteral("/.")) &&
        !path.contains(QStringLiteral("//")) && !path.endsWith(u'/'))
        return path.mid(prefix);
    return QDir(root).relativeFilePath(path);
}

QFileSystemModel *FileIgnoreProxy::fileSystemModel() const
{
    return qobject_cast<QFileSystemModel *>(sourceModel());
}

QString FileIgnoreProxy::relPathOf(const QModelIndex &proxyIndex) const
{
    const QFileSystemModel *model = fileSystemModel();
    return model ? relPath(model->filePath(mapToSource(proxyIndex))) : QString();
}

Qt::ItemFlags FileIgnoreProxy::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const QModelIndex source = mapToSource(index);
    Qt::ItemFlags result = sourceModel()->flags(source);
    // The box sits in the name column alone, matching the column tests in data and setData.
    if (index.column() == 0) {
        result |= Qt::ItemIsUserCheckable;
        if (sourceModel()->hasChildren(source))
            result |= Qt::ItemIsAutoTristate;
    }
    return result;
}

QVariant FileIgnoreProxy::data(const QModelIndex &index, int role) const
{
    // The covered test comes first because a blocked folder may have finer entries below it and
    // must still show as unchecked. A node that is not covered leads down to a blocked entry. With
    // "a/b" blocked, "a" is partly checked, "a/b/c" unchecked and "d" checked.
    if (index.isValid() && index.column() == 0 && role == Qt::CheckStateRole) {
        const QString path = relPathOf(index);
        if (blocked.isCovered(path))
            return Qt::Unchecked;
        if (blocked.hasNode(path))
            return Qt::PartiallyChecked;
        return Qt::Checked;
    }
    const QModelIndex source = mapToSource(index);
    if (index.isValid() && index.column() == 1 && role == Qt::DisplayRole) {
        // The file system model writes "1 bytes", and its larger units in the system's language
        // rather than the interface's; sizes are written here in the interface language.
        if (const QFileSystemModel *model = fileSystemModel()) {
            const QFileInfo file = model->fileInfo(source);
            if (file.isFile() && file.size() < 1024) {
                // The limit of 1024 above keeps this cast lossless.
                const int bytes = int(file.size());
                // English picks its form by the count; a translation's numerus forms pick theirs
                // from either text.
                return bytes == 1 ? tr("%Ln byte", "file size", bytes) : tr("%Ln bytes", "file size", bytes);
            }
            // The file system model writes larger sizes in the system's locale with Qt's own unit
            // names; the window speaks the interface language.
            if (file.isFile())
                return StringUtils::humanReadableFileSize(double(file.size()), false, 2);
        }
    }
    return source.isValid() ? sourceModel()->data(source, role) : QVariant();
}

bool FileIgnoreProxy::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (index.isValid() && index.column() == 0 && role == Qt::CheckStateRole)
        return setFilterState(index, static_cast<Qt::CheckState>(value.toInt()));
    return sourceModel()->setData(mapToSource(index), value, role);
}

bool FileIgnoreProxy::setFilterState(const QModelIndex &index, Qt::CheckState state)
{
    QFileSystemModel *model = fileSystemModel();
    if (!model)
        return false;
    const QString path = relPath(model->filePath(mapToSource(index)));
    switch (state) {
    case Qt::Unchecked:
        // The row's own entry covers everything below it, so finer entries there are dropped.
        blocked.insert(path)->clear();
        break;
    case Qt::Checked:
    case Qt::PartiallyChecked: {
        // This settles a row that is an entry itself and a folder with entries below it. None
        // leaves two cases: the row was not blocked at all, or the entry of an ancestor covers it
        // and has to be split up.
        if (blocked.remove(path) != PathTree::Removal::None)
            break;
        const QString cover = blocked.coveringEntry(path);
        if (cover.isNull())
            break;
        qCDebug(ignoreProxyLog) << "Blocked by cover" << cover;
        blocked.remove(cover);
        // Everything of the covering folder stays out except the way down to the row, which
        // follows whole path components: the sibling "a/b" is blocked on the way to "a/bc".
        QStack<QModelIndex> folders;
        // With "a" as the cover and "a/b/c" as the row, "a/b" is put on the stack while its
        // siblings, say "a/d", get entries; then "a/b" is walked, "a/b/c" is skipped and its
        // sibling "a/b/f" gets one. The walk uses the source model, so rows that the proxy hides
        // get entries too.
        QModelIndex folder = model->index(FS::PathCombine(root, cover));
        while (folder.isValid()) {
            for (int row = 0; row < model->rowCount(folder); ++row) {
                const QString child = relPath(model->filePath(model->index(row, 0, folder)));
                if (child == path)
                    continue;
                if (path.startsWith(child + u'/'))
                    folders.push(model->index(row, 0, folder));
                else
                    blocked.insert(child);
            }
            folder = folders.isEmpty() ? QModelIndex() : folders.pop();
        }
        break;
    }
    // A value outside the three states changes nothing, so no row is announced either.
    default:
        return true;
    }
    notifyCheckStates(index);
    return true;
}

// One change can alter the state of the row, of its ancestors and of everything below it, so all
// of these are announced. Siblings are not: when a cover is split up they get entries of their own
// and stay unchecked.
void FileIgnoreProxy::notifyCheckStates(const QModelIndex &index)
{
    const QList<int> roles{Qt::CheckStateRole};
    const QModelIndex row = index.sibling(index.row(), 0);
    emit dataChanged(row, row, roles);
    for (QModelIndex ancestor = row.parent(); ancestor.isValid(); ancestor = ancestor.parent())
        emit dataChanged(ancestor, ancestor, roles);
    QStack<QModelIndex> folders;
    QModelIndex folder = row;
    while (folder.isValid()) {
        for (int child = 0; child < rowCount(folder); ++child) {
            const QModelIndex childIndex = this->index(child, 0, folder);
            emit dataChanged(childIndex, childIndex, roles);
            if (rowCount(childIndex) > 0)
                folders.push(childIndex);
        }
        folder = folders.isEmpty() ? QModelIndex() : folders.pop();
    }
}

bool FileIgnoreProxy::shouldExpand(const QModelIndex &index) const
{
    // Without the model relPathOf would give an empty text, which findNode takes for the root of
    // the set.
    if (!fileSystemModel())
        return false;
    // Children of a node lead to blocked entries further down: with "a/b" blocked this is true for
    // "a" and false for "a/b".
    const PathTree *node = blocked.findNode(relPathOf(index));
    return node && !node->children.isEmpty();
}

// Replaces the whole set, and as that may touch the state of every row, the model is reset instead
// of announcing single rows. The order of the list counts for what is stored: "a/b" followed by
// "a" leaves only "a", while "a" followed by "a/b" keeps both, though either way the same paths
// are covered.
void FileIgnoreProxy::setBlockedPaths(const QStringList &paths)
{
    beginResetModel();
    blocked.clear();
    for (const QString &path : paths)
        blocked.insert(path);
    endResetModel();
}

void FileIgnoreProxy::loadBlockedPathsFromFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // One path per line, the form saveBlockedPathsToFile writes; blank lines are skipped.
    setBlockedPaths(QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts));
}

void FileIgnoreProxy::saveBlockedPathsToFile(const QString &fileName) const
{
    try {
        FS::write(fileName, blocked.allEntries().join(u'\n').toUtf8());
    } catch (const FS::FileSystemException &e) {
        qCWarning(ignoreProxyLog) << "Could not save the export's ignore file:" << e.cause();
    }
}

// Names and endings are compared with the last component only and with regard to case. An entry in
// ignoredPaths also covers what lies below it: "a" there matches "a/b/c".
bool FileIgnoreProxy::ignoreFile(const QFileInfo &file) const
{
    const QString name = file.fileName();
    if (ignoredNames.contains(name))
        return true;
    for (const QString &suffix : ignoredSuffixes) {
        if (name.endsWith(suffix))
            return true;
    }
    return ignoredPaths.isCovered(relPath(file.absoluteFilePath()));
}

bool FileIgnoreProxy::filterFile(const QFileInfo &file) const
{
    return blocked.isCovered(relPath(file.absoluteFilePath())) || ignoreFile(file);
}

bool FileIgnoreProxy::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QFileSystemModel *model = fileSystemModel();
    if (!model)
        return QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
    const QFileInfo file = model->fileInfo(model->index(sourceRow, 0, sourceParent));
    // The file system model spans the whole disk: only the root, the folders on the way to it
    // and what lies below it are offered, so that nothing walks the rest of the disk.
    const QString path = QDir::cleanPath(file.absoluteFilePath());
    const QString &rootPath = cleanRoot;
    // The added slash makes whole components count, so "/p/packs" is not inside "/p/pack". The
    // disk's root already ends in one, and a second would match no path.
    const auto contains = [](const QString &folder, const QString &inner) {
        return inner == folder || inner.startsWith(folder.endsWith(u'/') ? folder : folder + u'/');
    };
    // A path outside the root stays only when it is an ancestor of the root; without those rows
    // the view could not reach the root.
    if (!contains(rootPath, path))
        return contains(path, rootPath);
    return !ignoreFile(file);
}

bool FileIgnoreProxy::filterAcceptsColumn(int sourceColumn, const QModelIndex &) const
{
    // In a QFileSystemModel these are the type and the modification date. Name and size come
    // before them and keep the numbers 0 and 1, which data, flags and setData rely on.
    return sourceColumn != 2 && sourceColumn != 3;
}

bool FileIgnoreProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const QFileSystemModel *model = fileSystemModel();
    if (!model)
        return QSortFilterProxyModel::lessThan(left, right);
    const QFileInfo leftInfo = model->fileInfo(left);
    const QFileInfo rightInfo = model->fileInfo(right);
    // In descending order the arguments arrive swapped, so true for a file against a folder still
    // puts the folder first.
    const bool ascending = sortOrder() == Qt::AscendingOrder;
    // Folders stay on top in both orders, although the view reverses the comparison.
    if (leftInfo.isDir() != rightInfo.isDir())
        return ascending ? leftInfo.isDir() : rightInfo.isDir();
    switch (sortColumn()) {
    case 0:
        return StringUtils::naturalCompare(leftInfo.fileName(), rightInfo.fileName(), Qt::CaseInsensitive) < 0;
    case 1: {
        // Two folders are compared by name, whatever sizes they report.
        if (leftInfo.size() != rightInfo.size() && !(leftInfo.isDir() && rightInfo.isDir()))
            return leftInfo.size() < rightInfo.size();
        const int names = StringUtils::naturalCompare(leftInfo.fileName(), rightInfo.fileName(), Qt::CaseInsensitive);
        return ascending ? names < 0 : names >= 0;
    }
    default:
        return QSortFilterProxyModel::lessThan(left, right);
    }
}
