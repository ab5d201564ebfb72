#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The commit of a staged update into the installed instance it replaces, atomic for that
// instance: a crash at any point leaves, once recover() has run, the old version whole or the
// new one whole. Every change is a rename on the instance's own file system, listed beforehand
// in a journal kept inside the instance (".instance-commit"), so that what a cut-off commit left
// can be completed or undone. The instance's files that neither version names stay untouched.
namespace InstanceCommit {

// The folder a commit keeps its journal, the new files and the replaced ones in, inside the
// instance folder.
inline constexpr char FolderName[] = ".instance-commit";

// Puts the files staged in `staging` into the instance at `root`, in place of the ones they
// replace, and takes away the files of `filesToRemove` (absolute paths; those outside `root`
// are left alone). The staging folder is used up on success; on failure the instance is as it
// was and the staged files are back in `staging`, unless they could not be put back, in which
// case `staging` is gone so that the commit is not repeated with part of them.
bool commit(const QString &root, const QString &staging, const QStringList &filesToRemove);

// Completes or undoes what a commit into `root` left when it was cut off; does nothing when
// there is none. Safe to repeat after being cut off itself. False when something is left that
// could not be put right; it stays for the next try.
bool recover(const QString &root);

// Called before every change of a file or folder that a commit or a recovery makes. A test
// stops the process there; an empty function removes the observer.
void setStepObserver(std::function<void()> observer);

}  // namespace InstanceCommit
