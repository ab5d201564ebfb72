#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include "core/PSaveFile.h"

namespace Net {

// The companion "<target>.XXXXXX" a download is written into before it replaces its target,
// named like the companions of PSaveFile so that folder scans skip it and the next save of
// the target clears one that an interrupted run left behind. A download of a file that is not
// there yet is written into a file without a name where the system has them (Linux), which
// gets the target's name once it is complete. Writes go straight to the file,
// without a second buffer, and on Linux the written data is handed to the disk as it comes
// in, so that making the finished file durable has little left to do. Removed again when it
// is destroyed before it was moved into place.
class StagedFile final : public QFile {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StagedFile)

public:
    explicit StagedFile(const QString &target);
    ~StagedFile() override;

    // Creates a new companion for writing (or the unnamed file), with the permissions the
    // target has (or the ordinary ones for a new file); false with errorString() or
    // systemError() set when that fails.
    bool openCompanion();
    // The same, making the target's folder first when it is missing.
    bool openCompanionMakingFolder();
    // The whole content, given before the companion exists: it is created and written only
    // when the file is committed, on the committing worker.
    void holdContent(QByteArray content) { m_held = std::move(content); }
    // Creates the companion and writes the held content into it, unless it is open already;
    // false with systemError() set when that fails.
    bool writeHeldContent();
    QString target() const { return m_target; }
    // Files opened earlier have smaller numbers, across all staged files of the process.
    quint64 openOrder() const { return m_openOrder; }
    // The errno value of the last open or write that failed or fell short; 0 when none did.
    // Qt reports a short write as a success with fewer bytes and keeps its reason.
    int systemError() const { return m_systemError; }
    // Gives the written file the target's name, replacing what is there; 0 or the errno
    // value of the failure. Afterwards the file is no longer removed.
    int moveIntoPlace();

protected:
    qint64 writeData(const char *data, qint64 length) override;

private:
    QString m_target;
    PSaveFile::InProgress m_inProgress;
    QByteArray m_held;
    quint64 m_openOrder = 0;
    qint64 m_written = 0;
    qint64 m_handedToDisk = 0;
    int m_systemError = 0;
    bool m_moved = false;
    // Open without a name of its own (Linux): it gets the target's name only once complete.
    bool m_unnamed = false;
};

}  // namespace Net
