#pragma once

#include <QSaveFile>
#include <QString>

// The atomic save file behind every whole-file write. While it exists, its target's prefix is
// registered as a save path, so folder scans skip the temporary companion file.
class PSaveFile : public QSaveFile {
public:
    // A save of `path` in progress, for as long as it lives. The first save of a file in this
    // process removes the companions that interrupted saves of it left behind, so that none
    // outlives the next save; a save that another one of the same file overlaps leaves them, as
    // one of them is that save's own.
    class InProgress {
    public:
        explicit InProgress(const QString &path);
        ~InProgress();
        Q_DISABLE_COPY_MOVE(InProgress)

    private:
        QString m_prefix;
    };

    explicit PSaveFile(const QString &path);
    ~PSaveFile() override;

    // Writes out the buffer before the rename: QSaveFile::commit renames the file into place
    // even when flushing its buffer fails, so a small write on a full disk would replace the
    // old file with a cut-off one. False keeps the old file; errorString() says why.
    bool commit();

    // Removes what interrupted saves of `path` left beside it, as the next save of it would, for
    // a file that may not be saved again for long; nothing while a save of it is in progress.
    static void removeInterruptedSaves(const QString &path);

    // Whether `fileName` (a name, no folder) looks like the companion of a save of a file that
    // has an extension ("x.jar.AbCdEf"), as the one an interrupted save leaves behind.
    static bool isCompanionName(const QString &fileName);

private:
    InProgress m_inProgress;
};
