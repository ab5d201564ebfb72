#pragma once

#include <QObject>
#include <QPointer>

#include "modplatform/atlauncher/ATLUserInteractionSupport.h"

class QWidget;

// Answers an ATLauncher install's questions with modal dialogs over the page that suggested
// the install. Belongs to the install task that asks (it is made the task's child); the page may
// be gone by the time the task runs, and then the dialogs open over the active window.
class AtlUserInteractionSupportImpl final : public QObject, public ATLauncher::UserInteractionSupport {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AtlUserInteractionSupportImpl)
public:
    explicit AtlUserInteractionSupportImpl(QWidget *parent);

    std::optional<QList<QString>> chooseOptionalMods(const ATLauncher::PackVersion &version,
                                                     QList<ATLauncher::VersionMod> mods) override;
    QString chooseVersion(std::shared_ptr<Meta::VersionList> versions, QString minecraftVersion) override;
    void displayMessage(QString message) override;

private:
    QWidget *dialogParent() const;

    QPointer<QWidget> m_parent;
};
