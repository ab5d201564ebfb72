#include "FlameMetadataInstall.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>

#include "FlameAPI.h"
#include "FlameMod.h"
#include "content/ResourceFolderModel.h"
#include "core/Json.h"
#include "core/Task.h"

namespace FlameMetadataInstall {

void installResourceWithFlameMetadata(ResourceFolderModel *model, QString path, ModPlatform::IndexedVersion &vers)
{
    if (!model)
        return;
    if (!vers.addonId.isValid()) {
        model->installResource(path);
        return;
    }

    auto pack = std::make_shared<ModPlatform::IndexedPack>();
    pack->addonId = vers.addonId;
    pack->provider = ModPlatform::ResourceProvider::FLAME;
    const ModPlatform::IndexedVersion version = vers;

    auto [job, response] = FlameAPI().getProject(vers.addonId.toString());
    if (!job) {
        model->installResource(path);
        return;
    }

    // The job keeps itself alive through this handler until it has finished; the handler then
    // lets go of it. The model is the handler's context, so a model gone first ends it.
    auto keepAlive = std::make_shared<Task::Ptr>(job);
    QObject::connect(job.get(), &Task::finished, model, [model, path, pack, version, response = response, keepAlive] {
        const bool succeeded = (*keepAlive)->wasSuccessful();
        keepAlive->reset();
        if (!succeeded) {
            model->installResource(path);
            return;
        }

        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(*response, &error);
        if (error.error != QJsonParseError::NoError) {
            qWarning() << "Error while parsing JSON response for mod info at" << error.offset
                       << "reason:" << error.errorString();
            qDebug() << *response;
            // Nothing can be said about the project: the file goes in without metadata.
            model->installResource(path);
            return;
        }
        try {
            const QJsonObject data = Json::requireIsType<QJsonObject>(Json::requireObject(document), QStringLiteral("data"));
            FlameMod::loadIndexedPack(*pack, data);
        } catch (const Json::JsonException &e) {
            qDebug() << document;
            qWarning() << "Error while reading mod info:" << e.cause();
        }
        model->installResourceWithMetadata(path, *pack, version);
    });
    job->start();
}

}  // namespace FlameMetadataInstall
