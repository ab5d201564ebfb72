#pragma once

#include "core/Task.h"
#include "ui/pageframework/BasePageProvider.h"

#include <QDialog>
#include <QStringList>

class BaseInstance;
class PageContainer;
class QDialogButtonBox;

namespace Meta {
class VersionList;
}

namespace Java {

// The major versions of a runtime package as the major-version selector shows them
// ("java17" reads "Java 17"), in list order.
QStringList getRecommendedJavaVersionsFromVersionList(const std::shared_ptr<Meta::VersionList> &list);

// Lets the user pick a vendor, a major version and a runtime, and installs that runtime into
// the launcher's Java folder.
class InstallDialog final : public QDialog, public BasePageProvider {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InstallDialog)

public:
    // `instance` may be null (global settings); its game version narrows the major versions.
    explicit InstallDialog(const QString &uid = QString(), BaseInstance *instance = nullptr, QWidget *parent = nullptr);

    QList<BasePage *> getPages() override;
    QString dialogTitle() override;

    void setSuggestedMajors(const QStringList &majors);
    PageContainer *pageContainer() const { return container; }
    QDialogButtonBox *buttons() const { return buttonBox; }

public slots:
    void done(int result) override;
    void validate(BasePage *selected);

private:
    PageContainer *container = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
    // The load of the game vendor's runtime list, kept alive until it ends.
    Task::Ptr m_recommendedLoad;
};

}  // namespace Java
