/*
 * Decides whether the folder of a renamed instance follows its new name, and repairs what other
 * instances hold of the old path. askToUpdateInstanceDirName() goes through the reasons to leave
 * the folder alone first, then asks the user, then lets checkLinkedInstances() ask about dependent
 * instances, and touches the disk last. relinkMovedInstance() runs after the move, when links into
 * the old folder already point at nothing, and works from the old and new paths it is handed.
 */
#include "InstanceDirUpdate.h"

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "core/FileSystem.h"
#include "core/GlobalSettingKeys.h"
#include "core/SettingsObject.h"
#include "core/UserQuestion.h"
#include "instances/BaseInstance.h"
#include "instances/InstanceList.h"

namespace {

void warn(QObject *parent, const QString &title, const QString &text)
{
    UserQuestion warning;
    warning.parent = parent;
    warning.icon = UserQuestion::Icon::Warning;
    warning.title = title;
    warning.text = text;
    warning.selection = UserQuestion::TextSelection::None;
    warning.safeAnswer.button = UserQuestion::Ok;
    UserQuestion::ask(warning);
}

// Swaps the root at the start of a path; empty when the path does not lie in `oldRoot`. The slash
// in the second test keeps whole folder names together: with the old root /i/a and the new root
// /i/b, /i/a/mods becomes /i/b/mods, while /i/ab is not touched. The comparison is on plain text,
// so the caller cleans the paths first and passes roots without a closing slash.
QString replacePrefix(const QString &path, const QString &oldRoot, const QString &newRoot)
{
    if (path == oldRoot)
        return newRoot;
    if (path.startsWith(oldRoot + QLatin1Char('/')))
        return newRoot + path.mid(oldRoot.size());
    return {};
}

}  // namespace

QString askToUpdateInstanceDirName(BaseInstance *instance, const QString &oldName, const QString &newName,
                                   QObject *parent, SettingsObject *globalSettings, InstanceList *instances)
{
    if (oldName == newName)
        return {};
    const QString renamingMode = globalSettings->get(GlobalSettingKeys::InstRenamingMode);
    // Two modes are singled out here: this one ends without a rename, "AskEverytime" asks further
    // down. With another value the folder is renamed without that question.
    if (renamingMode == QLatin1String("MetadataOnly"))
        return {};

    const QString oldRoot = instance->instanceRoot();
    const QString parentDir = QFileInfo(oldRoot).dir().absolutePath();
    const QString newDirName = FS::DirNameFromString(newName, parentDir);
    if (newDirName.isEmpty())
        return {};
    const QString newRoot = FS::PathCombine(parentDir, newDirName);
    if (oldRoot == newRoot)
        return {};
    // The folder may bear the new name to the letter already, even where DirNameFromString() came
    // up with a different one; then there is nothing to rename.
    if (oldRoot == FS::PathCombine(parentDir, newName))
        return {};

    if (QFileInfo(newRoot).exists()) {
        warn(parent, QObject::tr("Cannot rename instance"),
             QObject::tr("New instance root (%1) already exists. <br />Only the metadata will be renamed.").arg(newRoot));
        return {};
    }
    if (instance->isRunning()) {
        warn(parent, QObject::tr("Cannot rename instance folder"),
             QObject::tr("The instance folder cannot be renamed while the instance is running.\n\nOnly "
                                         "the instance name will be changed. The folder will keep its current name."));
        return {};
    }

    if (renamingMode == QLatin1String("AskEverytime")) {
        UserQuestion question;
        question.parent = parent;
        question.title = QObject::tr("Rename instance folder");
        question.text = QObject::tr("Would you also like to rename the instance folder?\n\nOld name: %1\nNew name: %2")
                            .arg(oldName, newName);
        question.buttons = UserQuestion::Yes | UserQuestion::No;
        question.checkBoxText = QObject::tr("&Remember my choice");
        question.safeAnswer.button = UserQuestion::No;
        const auto answer = UserQuestion::ask(question);
        // The ticked box stores a No as well as a Yes, so this has to come before the return for a
        // No. Either stored value keeps the question from being asked at the next rename.
        if (answer.checked) {
            globalSettings->set(GlobalSettingKeys::InstRenamingMode, answer.button == UserQuestion::Yes
                                                                       ? QStringLiteral("PhysicalDir")
                                                                       : QStringLiteral("MetadataOnly"));
        }
        if (answer.button != UserQuestion::Yes)
            return {};
    }

    if (!checkLinkedInstances(instance->id(), parent, QObject::tr("Renaming"), instances))
        return {};

    // Up to here nothing on disk has changed, so each return above leaves the old folder as it
    // was. `oldRoot` was copied beforehand because relinking still needs the path from before the
    // move.
    if (!instance->syncInstanceDirName(newRoot)) {
        warn(parent, QObject::tr("Cannot rename instance"),
             QObject::tr("An error occurred when performing the following renaming operation: <br/> - "
                                         "Old instance root: %1<br/> - New instance root: %2<br/>Only the metadata is "
                                         "renamed.")
                                 .arg(oldRoot, newRoot));
        return {};
    }
    if (instances)
        relinkMovedInstance(instances, instance->id(), oldRoot, newRoot);
    return newRoot;
}

bool checkLinkedInstances(const QString &id, QObject *parent, const QString &verb, InstanceList *instances)
{
    // Without a list there is nobody to ask about links, which counts as having none: the
    // operation goes on without a question.
    const auto linkedInstances = instances ? instances->getLinkedInstancesById(id) : QList<QString>();
    if (linkedInstances.isEmpty())
        return true;
    UserQuestion question;
    question.parent = parent;
    question.icon = UserQuestion::Icon::Warning;
    question.title = QObject::tr("There are linked instances");
    // Both texts go into a single arg() call, so a %2 inside an instance id is not taken for a
    // placeholder. The verb opens the last sentence: "Renaming" gives "Renaming it could break the
    // other instance(s)".
    question.text = QObject::tr("The following instance(s) might reference files in this instance:\n\n%1\n\n%2 it could "
                                "break the other instance(s), \n\nDo you wish to proceed?",
                                nullptr, int(linkedInstances.count()))
                        .arg(linkedInstances.join(QLatin1Char('\n')), verb);
    question.buttons = UserQuestion::Yes | UserQuestion::No;
    question.defaultButton = UserQuestion::No;
    question.safeAnswer.button = UserQuestion::No;
    return UserQuestion::ask(question).button == UserQuestion::Yes;
}

int relinkMovedInstance(InstanceList *instances, const QString &oldId, const QString &oldRoot, const QString &newRoot)
{
    // replacePrefix() compares text, and fileName() of a path that ends in a slash is empty, so
    // both roots are cleaned before use. The new id is the last part of the new path: /i/b gives
    // "b".
    const QString oldClean = QDir::cleanPath(oldRoot);
    const QString newClean = QDir::cleanPath(newRoot);
    const QString newId = QFileInfo(newClean).fileName();
    int relinked = 0;
    for (const QString &linkingId : instances->getLinkedInstancesById(oldId)) {
        BaseInstance *linking = instances->getInstanceById(linkingId);
        if (!linking)
            continue;
        QStringList ids = linking->getLinkedInstances();
        // The anchors and the escaping make this match whole ids: renaming "pack" leaves "pack2"
        // alone, and the dot of "1.20" stands for itself.
        ids.replaceInStrings(QRegularExpression(QStringLiteral("^%1$").arg(QRegularExpression::escape(oldId))), newId);
        linking->setLinkedInstances(ids);

        // The links looked for dangle by now, as the folder has moved; QDir::System is what makes
        // Qt list broken links. Linked folders are not descended into, since FollowSymlinks is not
        // set.
        QDirIterator iter(linking->instanceRoot(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                          QDirIterator::Subdirectories);
        while (iter.hasNext()) {
            const QString path = iter.next();
            const QFileInfo info(path);
            if (!info.isSymLink())
                continue;
            const QString target = replacePrefix(QDir::cleanPath(info.symLinkTarget()), oldClean, newClean);
            if (target.isEmpty())
                continue;
            // QFile::link() does not overwrite, so the old link has to go first. Removing a link
            // leaves its target alone.
            if (QFile::remove(path) && QFile::link(target, path))
                ++relinked;
            else
                qWarning() << "Could not point" << path << "at" << target;
        }

        const QString allowList = FS::PathCombine(linking->gameRoot(), QStringLiteral("allowed_symlinks.txt"));
        if (QFileInfo::exists(allowList)) {
            try {
                QStringList lines = QString::fromUtf8(FS::read(allowList)).split(QLatin1Char('\n'));
                for (QString &line : lines) {
                    // Lines that do not lie in the old root stay exactly as they were. The empty
                    // piece after a final line break is kept too, so join() restores that break.
                    const QString moved = replacePrefix(QDir::cleanPath(line), oldClean, newClean);
                    if (!line.isEmpty() && !moved.isEmpty())
                        line = moved;
                }
                FS::write(allowList, lines.join(QLatin1Char('\n')).toUtf8());
            } catch (const FS::FileSystemException &e) {
                qWarning() << "Could not update" << allowList << ":" << e.cause();
            }
        }
    }
    return relinked;
}
