#pragma once

#include <QString>

class BaseInstance;
class InstanceList;
class QObject;
class SettingsObject;

// Questions and warnings go to the player over `parent` (see UserQuestion).
// Asks (as "InstRenamingMode" says) whether the folder of a renamed instance should follow the
// new name, and renames it. The new folder path on success, else an empty text. Instances that
// link to the renamed one are pointed at the new folder.
QString askToUpdateInstanceDirName(BaseInstance *instance, const QString &oldName, const QString &newName,
                                   QObject *parent, SettingsObject *globalSettings, InstanceList *instances);

// True when an operation on the instance may go on: no other instance links to it, or the user
// agreed to go on anyway.
bool checkLinkedInstances(const QString &id, QObject *parent, const QString &verb, InstanceList *instances);

// Re-points what other instances keep of a linked instance that moved from `oldRoot` (id
// `oldId`) to `newRoot`: their linked ids, their symbolic links into it and their
// allowed_symlinks.txt. Returns how many links were re-pointed.
int relinkMovedInstance(InstanceList *instances, const QString &oldId, const QString &oldRoot, const QString &newRoot);
