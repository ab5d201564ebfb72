#pragma once

#include <QCryptographicHash>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <optional>

#include "core/TaskStepProgress.h"
#include "instances/InstanceTask.h"

class QObject;

// Turns a modpack archive (a local file, or downloaded first) into an instance: it finds the
// kind of pack from the archive's entries, extracts it into the staging folder and hands it to
// the processor of that kind. The archive is outside input throughout.
class InstanceImportTask final : public InstanceTask {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InstanceImportTask)
public:
    enum class ModpackType { Unknown = 0, Ostrevo = 1, Technic = 2, Flame = 3, Modrinth = 4 };

    InstanceImportTask(const QUrl &sourceUrl, bool trustedSource = false, QObject *parent = nullptr,
                       QMap<QString, QString> &&extraInfo = {});
    ~InstanceImportTask() override;

    bool abort() override;
    // The archive must have this digest, which its platform published, before anything of it
    // is read. Without an algorithm, or with a text that is no whole digest of it, the import
    // fails: a published file is never taken unchecked.
    void requireChecksum(std::optional<QCryptographicHash::Algorithm> algorithm, const QString &hex);
    ModpackType modpackType() const { return m_modpackType; }

protected:
    void executeTask() override;

private slots:
    void processZipPack();
    void extractFinished();

private:
    void downloadFromUrl();
    void processOstrevo();
    void processTechnic();
    void processFlame();
    void processModrinth();
    void processPlatformPack(bool flame);
    // False, with the task failed, when a required checksum does not hold.
    bool checkArchive();

    QUrl m_sourceUrl;
    bool m_trustedSource = false;
    bool m_checksumRequired = false;
    std::optional<QCryptographicHash::Algorithm> m_checksumAlgorithm;
    QString m_checksumHex;
    QString m_archivePath;
    shared_qobject_ptr<Task> m_task;
    ModpackType m_modpackType = ModpackType::Unknown;
    QMap<QString, QString> m_extra_info;
    QPointer<QObject> m_parent;
    TaskStepProgress m_extractProgress;
};

// A path inside an archive without a leading "./"; "." becomes empty.
QString cleanPath(const QString &path);
// Finds an icon for `iconKey` (or an icon.png) in `root` and installs it in the icon library.
bool installIcon(const QString &root, const QString &iconKey);
// Makes a pack's text into an icon key that is one safe file name: no separators, no "..".
QString sanitizeIconKey(const QString &text);
