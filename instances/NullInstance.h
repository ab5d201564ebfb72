#pragma once

#include "BaseInstance.h"

// Stands in for an instance.cfg of unknown type, and edits the settings file of an instance
// being finished by a copy or an import. It cannot launch, edit or export.
class NullInstance final : public BaseInstance {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NullInstance)
public:
    NullInstance(SettingsObjectPtr globalSettings, std::unique_ptr<SettingsObject> settings, const QString &rootDir);
    ~NullInstance() override;

    void saveNow() override {}
    QString modsRoot() const override { return {}; }
    QSet<QString> traits() const override { return {}; }
    void loadSpecificSettings() override { m_specific_settings_loaded = true; }
    QList<shared_qobject_ptr<Task>> createUpdateTask() override { return {}; }
    LaunchTask *createLaunchTask(std::shared_ptr<AuthSession>, std::shared_ptr<MinecraftTarget>) override
    {
        return nullptr;
    }
    QProcessEnvironment createEnvironment() override { return {}; }
    QProcessEnvironment createLaunchEnvironment() override { return {}; }
    QStringList getLogFileSearchPaths() override { return {}; }
    QString getStatusbarDescription() override;
    QString instanceConfigFolder() const override { return instanceRoot(); }
    QMap<QString, QString> getVariables() override { return {}; }
    QString typeName() const override { return QStringLiteral("Null"); }
    bool canEdit() const override { return false; }
    bool canExport() const override { return false; }
    void populateLaunchMenu(QMenu *) override {}
    QStringList verboseDescription(std::shared_ptr<AuthSession>, std::shared_ptr<MinecraftTarget>) override;
};
