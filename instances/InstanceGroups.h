#pragma once

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

// The groups file of an instances folder, "instgroups.json": the group of each instance and
// which groups are collapsed (the ungrouped instances under the empty name). It is read once,
// before the first instance loads, and written whole after each change. A file that exists but
// cannot be read is never overwritten, so that the user's groups wait for the file to be
// mended or removed. GUI thread only.
class InstanceGroups final {
public:
    explicit InstanceGroups(const QString &folder = QString());

    // The instances folder moved: the next load() reads the file there; what was read stays
    // until then.
    void setFolder(const QString &folder);
    QString filePath() const;

    bool isLoaded() const { return m_loaded; }
    // Leaves what it has when the file is missing or cannot be read.
    void load();
    // False, with the reason in the log, while the instances of the folder are not known yet or
    // the file there is one that could not be read.
    bool canSave() const;
    // Writes the groups of the known instances, when canSave().
    void save();

    // The instances in the folder; until they are known nothing is written, and then only
    // theirs.
    void setKnownInstances(const QSet<QString> &ids);
    void addKnownInstance(const QString &id);

    // Empty for an instance in no group.
    QString groupOf(const QString &id) const;
    // False when the instance is in that group already.
    bool setGroup(const QString &id, const QString &name);
    // An instance new in the folder, in `name` (empty: in none), whatever was recorded before
    // for its id.
    void addInstance(const QString &id, const QString &name);
    void removeInstance(const QString &id);
    // The groups that have members, by name.
    QList<QString> groups() const;
    // The `listed` instances in the group leave it, or move to `dst`, and the group itself is
    // forgotten. The positions in `listed` of the instances that changed.
    QList<int> deleteGroup(const QString &name, const QStringList &listed);
    QList<int> renameGroup(const QString &src, const QString &dst, const QStringList &listed);

    bool isCollapsed(const QString &name) const { return m_collapsed.contains(name); }
    void setCollapsed(const QString &name, bool collapsed);

    // The member counts behind groups(); a group whose count drops to none is forgotten.
    void increaseCount(const QString &group);
    void decreaseCount(const QString &group);

private:
    QString m_folder;
    QMap<QString, QString> m_groupOf;
    QMap<QString, int> m_counts;
    QSet<QString> m_collapsed;
    QSet<QString> m_known;
    bool m_instancesKnown = false;
    bool m_loaded = false;
    // The file exists but was refused; saving is held back so it is not overwritten.
    bool m_fileRejected = false;
};
