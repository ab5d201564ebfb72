#pragma once

#include <QSaveFile>
#include <QString>

// The atomic save file behind every whole-file write. While it exists, its target's prefix is
// registered as a save path, so folder scans skip the temporary companion file.
class PSaveFile : public QSaveFile {
public:
    explicit PSaveFile(const QString &path);
    ~PSaveFile() override;

    // Writes out the buffer before the rename: QSaveFile::commit renames the file into place
    // even when flushing its buffer fails, so a small write on a full disk would replace the
    // old file with a cut-off one. False keeps the old file; errorString() says why.
    bool commit();

private:
    QString m_prefix;
};
