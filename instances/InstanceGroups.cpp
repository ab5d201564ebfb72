/*
 * Keeps the group of each instance in memory and turns it into the JSON file and back. m_groupOf
 * is the record that save() writes from; m_counts is derived from it and has to be changed along
 * with it, which is why setters go through increaseCount() and decreaseCount(). load() and save()
 * are tied together by m_fileRejected: a load that gives up leaves it set, and canSave() then
 * holds back writing while that file exists. Nothing here saves by itself; the caller calls save()
 * after a change.
 */
#include "InstanceGroups.h"

#include <QDebug>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "core/FileSystem.h"

InstanceGroups::InstanceGroups(const QString &folder) : m_folder(folder) {}

void InstanceGroups::setFolder(const QString &folder)
{
    m_folder = folder;
    // Both flags speak of the file in the old folder, so they start afresh with the new one.
    m_loaded = false;
    m_fileRejected = false;
}

QString InstanceGroups::filePath() const
{
    return m_folder + QStringLiteral("/instgroups.json");
}

void InstanceGroups::setKnownInstances(const QSet<QString> &ids)
{
    m_known = ids;
    // Opens the way for canSave(). An empty set counts as known too: a folder without instances is
    // a valid answer.
    m_instancesKnown = true;
}

void InstanceGroups::addKnownInstance(const QString &id)
{
    // Leaves m_instancesKnown alone on purpose: one id is not the full list, and a save at that
    // point would drop the members not known yet.
    m_known.insert(id);
}

QString InstanceGroups::groupOf(const QString &id) const
{
    return m_groupOf.value(id);
}

bool InstanceGroups::setGroup(const QString &id, const QString &name)
{
    auto it = m_groupOf.find(id);
    if (it != m_groupOf.end()) {
        if (*it == name)
            return false;
        // Moving the last member of "A" to "B" takes the count of "A" to 0, which forgets "A" and
        // its collapsed state, and raises "B" by one. An empty name keeps the entry with an empty
        // value, which save() skips.
        if (!it->isEmpty())
            decreaseCount(*it);
        *it = name;
    } else {
        m_groupOf.insert(id, name);
    }
    increaseCount(name);
    return true;
}

void InstanceGroups::addInstance(const QString &id, const QString &name)
{
    m_groupOf[id] = name;
    increaseCount(name);
}

void InstanceGroups::removeInstance(const QString &id)
{
    // The group has to be read before the entry goes, or there would be nothing left to count
    // down. An unknown id gives an empty name, which decreaseCount() ignores.
    const QString group = m_groupOf.value(id);
    m_groupOf.remove(id);
    decreaseCount(group);
}

QList<QString> InstanceGroups::groups() const
{
    return m_counts.keys();
}

QList<int> InstanceGroups::deleteGroup(const QString &name, const QStringList &listed)
{
    // The count goes as a whole rather than member by member, so `listed` should hold every
    // member: an id missing from it keeps its entry, and save() would write the group again.
    m_counts.remove(name);
    m_collapsed.remove(name);
    qDebug() << "Delete group" << name;
    QList<int> changed;
    for (int i = 0; i < listed.size(); ++i) {
        const QString &id = listed[i];
        if (groupOf(id) != name)
            continue;
        m_groupOf.remove(id);
        qDebug() << "Remove" << id << "from group" << name;
        changed.append(i);
    }
    return changed;
}

QList<int> InstanceGroups::renameGroup(const QString &src, const QString &dst, const QStringList &listed)
{
    m_counts.remove(src);
    // A collapsed source makes the target collapsed, also when the target existed and was
    // expanded; an expanded source leaves the target's state as it is.
    if (m_collapsed.remove(src))
        m_collapsed.insert(dst);
    qDebug() << "Rename group" << src << "to" << dst;
    QList<int> changed;
    for (int i = 0; i < listed.size(); ++i) {
        const QString &id = listed[i];
        if (groupOf(id) != src)
            continue;
        m_groupOf[id] = dst;
        // Merging adds up: 2 listed members moved into a group of 3 make 5. With an empty target
        // they become ungrouped, which is not counted.
        if (!dst.isEmpty())
            m_counts[dst]++;
        qDebug() << "Set" << id << "group to" << dst;
        changed.append(i);
    }
    return changed;
}

void InstanceGroups::setCollapsed(const QString &name, bool collapsed)
{
    qDebug() << "Group" << name << (collapsed ? "collapsed" : "expanded");
    if (collapsed)
        m_collapsed.insert(name);
    else
        m_collapsed.remove(name);
}

void InstanceGroups::increaseCount(const QString &group)
{
    if (group.isEmpty())
        return;
    m_counts[group]++;
}

void InstanceGroups::decreaseCount(const QString &group)
{
    if (group.isEmpty())
        return;
    // operator[] makes a missing count 0, so one step down gives -1; the test for <= 0 clears that
    // away as well. Dropping the collapsed mark lets a later group of the same name start
    // expanded.
    if (--m_counts[group] <= 0) {
        m_counts.remove(group);
        m_collapsed.remove(group);
    }
}

bool InstanceGroups::canSave() const
{
    if (!m_instancesKnown) {
        qDebug() << "Group saving prevented because we don't know the full list of instances yet.";
        return false;
    }
    const QString fileName = filePath();
    // The disk is looked at again on each call, so saving resumes once the refused file has been
    // removed.
    if (m_fileRejected && QFileInfo::exists(fileName)) {
        // Writing now would replace the user's file with what little we could read of it.
        qWarning() << "Group saving prevented because the group file" << fileName << "could not be read; it is left as it is.";
        return false;
    }
    return true;
}

void InstanceGroups::save()
{
    if (!canSave())
        return;
    // Turns the map around, from group by instance to instances by group. Groups come out sorted
    // by name, the ids within one in no set order.
    QMap<QString, QSet<QString>> reverseGroups;
    for (auto it = m_groupOf.cbegin(); it != m_groupOf.cend(); ++it) {
        if (it.value().isEmpty())
            continue;
        // Skipped for this file, not forgotten: the entry stays in m_groupOf and is written again
        // once its id is known. A group with no known member is left out, together with its
        // collapsed state.
        if (!m_known.contains(it.key())) {
            qDebug() << "Skipping saving missing instance" << it.key() << "to groups list.";
            continue;
        }
        reverseGroups[it.value()].insert(it.key());
    }
    QJsonObject root;
    root.insert(QStringLiteral("formatVersion"), QStringLiteral("1"));
    QJsonObject groupsArr;
    for (auto it = reverseGroups.cbegin(); it != reverseGroups.cend(); ++it) {
        QJsonObject group;
        group.insert(QStringLiteral("hidden"), m_collapsed.contains(it.key()));
        QJsonArray instances;
        for (const QString &id : it.value())
            instances.append(id);
        group.insert(QStringLiteral("instances"), instances);
        groupsArr.insert(it.key(), group);
    }
    root.insert(QStringLiteral("groups"), groupsArr);
    // Written just when collapsed; load() takes a missing entry as expanded.
    if (m_collapsed.contains(QString()))
        root.insert(QStringLiteral("ungrouped"), QJsonObject{{QStringLiteral("hidden"), true}});
    try {
        FS::write(filePath(), QJsonDocument(root).toJson(QJsonDocument::Indented));
        m_fileRejected = false;
        qDebug() << "Group list saved.";
    } catch (const FS::FileSystemException &e) {
        qCritical() << "Failed to write instance group file :" << e.cause();
    }
}

void InstanceGroups::load()
{
    qDebug() << "Will load group list now.";
    const QString fileName = filePath();
    if (!QFileInfo::exists(fileName)) {
        m_fileRejected = false;
        return;
    }
    // Assumes the worst until the end: each early return below leaves the flag set, so the file it
    // gave up on is not overwritten.
    m_fileRejected = true;

    QByteArray jsonData;
    try {
        jsonData = FS::read(fileName);
    } catch (const FS::FileSystemException &e) {
        qCritical() << "Failed to read instance group file :" << e.cause();
        return;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(jsonData, &error);
    if (error.error != QJsonParseError::NoError) {
        qCritical() << QStringLiteral("Failed to parse instance group file: %1 at offset %2")
                           .arg(error.errorString(), QString::number(error.offset))
                           .toUtf8()
                           .constData();
        return;
    }
    if (!document.isObject()) {
        qWarning() << "Invalid group file. Root entry should be an object.";
        return;
    }
    const QJsonObject rootObj = document.object();
    // Going through QVariant accepts both the text "1", which save() writes, and the number 1. A
    // missing version becomes 0 and is refused like a foreign one.
    if (rootObj.value(QStringLiteral("formatVersion")).toVariant().toInt() != 1)
        return;
    if (!rootObj.value(QStringLiteral("groups")).isObject()) {
        qWarning() << "Invalid group list JSON: 'groups' should be an object.";
        return;
    }

    // Cleared once the outer shape of the file has passed, so a refused file leaves the groups in
    // memory as they were. Below this point a bad group is skipped by itself and the others still
    // load.
    m_groupOf.clear();
    m_counts.clear();
    const QJsonObject groupMapping = rootObj.value(QStringLiteral("groups")).toObject();
    for (auto iter = groupMapping.constBegin(); iter != groupMapping.constEnd(); ++iter) {
        const QString groupName = iter.key();
        if (groupName.isEmpty()) {
            qWarning() << "Redundant empty group found";
            continue;
        }
        if (!iter.value().isObject()) {
            qWarning() << QStringLiteral("Group '%1' in the group list should be an object").arg(groupName).toUtf8().constData();
            continue;
        }
        const QJsonObject groupObj = iter.value().toObject();
        if (!groupObj.value(QStringLiteral("instances")).isArray()) {
            qWarning() << QStringLiteral("Group '%1' in the group list is invalid. It should contain an array called "
                                         "'instances'.")
                              .arg(groupName)
                              .toUtf8()
                              .constData();
            continue;
        }
        if (groupObj.value(QStringLiteral("hidden")).toBool(false))
            m_collapsed.insert(groupName);
        for (const QJsonValue &value : groupObj.value(QStringLiteral("instances")).toArray()) {
            m_groupOf[value.toString()] = groupName;
            increaseCount(groupName);
        }
    }
    const QJsonValue ungrouped = rootObj.value(QStringLiteral("ungrouped"));
    if (ungrouped.isObject() && ungrouped.toObject().value(QStringLiteral("hidden")).toBool(false))
        m_collapsed.insert(QString());

    m_loaded = true;
    m_fileRejected = false;
    qDebug() << "Group list loaded.";
}
