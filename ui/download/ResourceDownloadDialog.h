#pragma once

#include <QDialog>
#include <QList>

#include <memory>

#include "core/QObjectPtr.h"
#include "core/SettingKey.h"
#include "modindex/ModIndex.h"
#include "modindex/Packwiz.h"
#include "ui/download/ResourceModel.h"
#include "ui/pageframework/BasePageProvider.h"

class BaseInstance;
class GetModDependenciesTask;
class PageContainer;
class QDialogButtonBox;
class QVBoxLayout;
class ResourceFolderModel;

namespace ResourceDownload {

class ResourcePage;

// The paged dialog in which the player picks resources of one kind for one instance, one
// provider page per platform. The picks live in the pages' models; the dialog keeps a name
// picked at most once over all pages, checks mods for missing dependencies, shows the review
// and closes. The caller downloads what getTasks returns after an accepted run.
class ResourceDownloadDialog : public QDialog, public BasePageProvider {
    Q_OBJECT

public:
    ~ResourceDownloadDialog() override;

    // The pages' side.
    void addResource(ModPlatform::IndexedPack::Ptr pack, ModPlatform::IndexedVersion &version, const QString &reason);
    void removeResource(const QString &name);
    // False when no page has that id.
    bool selectPage(const QString &pageId);
    // Null while no page is shown.
    ResourcePage *selectedPage() const;
    // Every page's picks, the pages in order.
    QList<DownloadTaskPtr> getTasks() const;
    void setButtonStatus();
    ResourceFolderModel *getBaseModel() const { return m_base_model; }

    // Change-version mode: the dialog opens the project of the installed file on its
    // provider's page and offers its versions; call once, before showing the dialog.
    void setResourceMetadata(const std::shared_ptr<Packwiz::V1::Mod> &meta);

    QString dialogTitle() override;

public slots:
    void accept() override;
    void reject() override;
    void selectedPageChanged(BasePage *previous, BasePage *selected);
    virtual void confirm();

protected:
    // `parent` must not be null: the first size comes from it.
    ResourceDownloadDialog(QWidget *parent, ResourceFolderModel *base_model, bool suppressInitialSearch);

    virtual QString resourcesText() const { return tr("resources"); }
    // Null: the geometry is not kept.
    virtual const SettingKey<QString> *geometrySettingKey() const { return nullptr; }
    // Null when the kind has no dependencies to check.
    virtual shared_qobject_ptr<GetModDependenciesTask> getModDependenciesTask() { return {}; }

    // The steps of the kind dialogs' constructors, in this order.
    void initializeContainer();
    void connectButtons();
    void restoreSavedGeometry();

    // Whether the CurseForge pages are offered: only with the launcher's key.
    static bool curseForgeAvailable();
    // A new page wired to its model and told whether to search when first shown.
    BasePage *makePage(ResourcePage *page);

    ResourceFolderModel *m_base_model = nullptr;
    PageContainer *m_container = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
    QVBoxLayout *m_vertical_layout = nullptr;
    bool m_suppressInitialSearch = false;

private:
    void saveGeometrySetting();
};

}  // namespace ResourceDownload
