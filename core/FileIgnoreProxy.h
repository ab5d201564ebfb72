#pragma once

#include <QFileInfo>
#include <QMap>
#include <QSortFilterProxyModel>
#include <QString>
#include <QStringList>

#include <memory>

class QFileSystemModel;

// A folder tree with a check box on every row, over a QFileSystemModel. Unchecked rows form the
// blocked set, which the export dialogs keep in an ignore file and use to leave files out; the
// three ignore containers hide entries that are never offered at all. Check states are derived
// from the blocked set on every request, never stored per row.
class FileIgnoreProxy final : public QSortFilterProxyModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FileIgnoreProxy)

public:
    // Relative "/"-separated paths as a tree of components; an entry covers everything below it.
    class PathTree {
    public:
        enum class Removal { None, Emptied, Kept };

        // A fresh entry replaces whatever was at the path, finer entries below it included.
        PathTree *insert(const QString &path);
        Removal remove(const QString &path);
        // The shortest entry that is the path or one of its ancestors; a null text when none.
        QString coveringEntry(const QString &path) const;
        bool isCovered(const QString &path) const;
        bool hasNode(const QString &path) const { return findNode(path) != nullptr; }
        // Null when no node lies at the path.
        const PathTree *findNode(const QString &path) const;
        // Depth first, in key order, a folder's entries before the folder itself.
        QStringList allEntries() const;
        void clear() { children.clear(); }

        bool isEntry = false;
        QMap<QString, std::shared_ptr<PathTree>> children;
    };

    FileIgnoreProxy(QString root, QObject *parent = nullptr);
    ~FileIgnoreProxy() override = default;

    QString relPath(const QString &path) const;

    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // False when the source is not a file system model.
    bool setFilterState(const QModelIndex &index, Qt::CheckState state);
    // Whether the folder row holds both checked and unchecked entries.
    bool shouldExpand(const QModelIndex &index) const;

    void setBlockedPaths(const QStringList &paths);
    QStringList blockedPaths() const { return blocked.allEntries(); }
    // A file that cannot be read leaves the blocked set as it is.
    void loadBlockedPathsFromFile(const QString &fileName);
    // A failed write is logged and otherwise ignored.
    void saveBlockedPathsToFile(const QString &fileName) const;

    // Hidden from the tree and left out: by name, by ending or by path below the root.
    bool ignoreFile(const QFileInfo &file) const;
    // True for a file the export leaves out: blocked by the user or always ignored.
    bool filterFile(const QFileInfo &file) const;

    // Filled by the owner before the tree is shown; the proxy never changes them.
    QStringList ignoredNames;
    QStringList ignoredSuffixes;
    PathTree ignoredPaths;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool filterAcceptsColumn(int sourceColumn, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    QFileSystemModel *fileSystemModel() const;
    QString relPathOf(const QModelIndex &proxyIndex) const;
    void notifyCheckStates(const QModelIndex &index);

    QString root;
    QString cleanRoot;
    PathTree blocked;
};
