#pragma once

#include <QSaveFile>
#include <QString>

// The atomic save file behind every whole-file write. While it exists, its target's prefix is
// registered as a save path, so folder scans skip the temporary companion file.
class PSaveFile : public QSaveFile {
public:
    explicit PSaveFile(const QString &path);
    ~PSaveFile() override;

private:
    QString m_prefix;
};
