#pragma once

#include <QString>
#include <QUrl>

#include <functional>

#include "core/SettingsObject.h"

class InstanceCreationTask;
class QObject;

// What an instance import hands to the importer of a CurseForge or Modrinth pack.
struct PackImportRequest {
    QString stagingFolder;
    bool trustedSource = false;
    SettingsObjectPtr globalSettings;
    QObject *parent = nullptr;
    QString projectId;
    QString versionId;
    // The installed instance the import may update; empty for a new one.
    QString originalInstanceId;
};

// What an instance import hands to the Technic processor: the extracted pack lies in the
// staging folder's "minecraft" folder.
struct TechnicImportRequest {
    SettingsObjectPtr globalSettings;
    QString instanceName;
    QString iconKey;
    QString stagingFolder;
};

// The importers of the pack kinds other than our own instance zips. Each platform installs
// its own at start-up; an import of a kind nobody installed fails with a clear message.
class PackImporters {
public:
    // The task is owned by the caller.
    using CreationTaskFactory = std::function<InstanceCreationTask *(const PackImportRequest &request)>;
    // Must end with exactly one of the two callbacks.
    using TechnicProcessor = std::function<void(const TechnicImportRequest &request, std::function<void()> succeeded,
                                                std::function<void(const QString &reason)> failed)>;

    // What the icon library offers to pack imports.
    struct IconStore {
        std::function<bool(const QString &key)> iconFileExists;
        std::function<void(const QString &key)> deleteIcon;
        // Copies the file into the icons folder under `fileName` (key and suffix).
        std::function<bool(const QString &path, const QString &fileName)> installIcon;
    };

    static void setFlameFactory(CreationTaskFactory factory);
    static void setModrinthFactory(CreationTaskFactory factory);
    static void setTechnicProcessor(TechnicProcessor processor);
    static void setIconStore(IconStore store);

    static const CreationTaskFactory &flameFactory();
    static const CreationTaskFactory &modrinthFactory();
    static const TechnicProcessor &technicProcessor();
    static IconStore iconStore();
};
