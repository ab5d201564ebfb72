#pragma once

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <memory>

#include "content/ResourceFolderModel.h"
#include "content/ResourceOwner.h"
#include "core/SettingsObject.h"
#include "modindex/Packwiz.h"
#include "support/TestFiles.h"

namespace content_fixture {

// An instance as the folder models see it.
class FakeOwner : public ResourceOwner {
public:
    QString root;
    QString version = QStringLiteral("1.20.1");
    bool running = false;
    std::shared_ptr<SettingsObject> settings;

    QString instanceRoot() const override { return root; }
    std::shared_ptr<SettingsObject> instanceSettings() const override { return settings; }
    QString gameVersion() const override { return version; }
    bool isRunning() const override { return running; }
};

// A valid metadata record for `fileName`, written as "<slug>.pw.toml" into `indexDir`.
inline Packwiz::V1::Mod writeMetadata(const QDir &indexDir, const QString &slug, const QString &fileName,
                                      const QStringList &mcVersions = {})
{
    Packwiz::V1::Mod mod;
    mod.slug = slug;
    mod.name = slug + QStringLiteral(" name");
    mod.filename = fileName;
    mod.project_id = slug + QStringLiteral("-id");
    mod.file_id = QStringLiteral("v1");
    mod.mode = QStringLiteral("url");
    mod.mcVersions = mcVersions;
    Packwiz::V1::updateModIndex(indexDir, mod);
    return mod;
}

// Starts a scan and waits for its end; false when one was running or it never ended.
inline bool scanned(ResourceFolderModel &model)
{
    QSignalSpy finished(&model, &ResourceFolderModel::updateFinished);
    return model.update() && finished.wait(30000);
}

}  // namespace content_fixture
