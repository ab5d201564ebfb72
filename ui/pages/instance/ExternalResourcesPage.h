#pragma once

#include <QItemSelection>
#include <QMainWindow>
#include <QPointer>

#include <memory>

#include "ResourceDownloadSeams.h"
#include "content/ResourceFolderModel.h"
#include "ui/pageframework/BasePage.h"

class BaseInstance;
class QAction;
class QKeyEvent;
class QMenu;
class QSortFilterProxyModel;
class Resource;
class ResourceColumnLayout;
class Setting;
class SettingsObject;

// The common base of the pages over one content folder of an instance (mods, packs): the
// filtered list of the folder, the information frame under it, the tool bar at the right edge
// with add, remove, enable, disable, homepage and folder actions, the questions before removal,
// the column layout kept per kind, and the counts in the page header. The concrete pages add
// their download, update and version actions, which run through the flows below.
class ExternalResourcesPage : public QMainWindow, public BasePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExternalResourcesPage)

public:
    // `instance` may be null; `model` is not owned and may go away before the page: the page
    // then acts on nothing.
    ExternalResourcesPage(BaseInstance *instance, ResourceFolderModel *model, QWidget *parent = nullptr);
    ~ExternalResourcesPage() override;

    void retranslate() override;
    QMenu *createPopupMenu() override;

    // The file-dialog filter of Add File; "%1" in it stands for the page's title.
    void setFileSelectorFilter(const QString &filter) { m_fileSelectorFilter = filter; }
    // " (%1 installed, %2 selected)" with the folder's resources and the selected rows.
    QString extraHeaderInfoString() const;

    // Null once the model is gone.
    ResourceFolderModel *model() const { return m_model; }
    BaseInstance *instance() const { return m_instance; }

signals:
    // The header text changed; a page that shows this one inside itself passes it on.
    void headerInfoChanged(const QString &extra);

public slots:
    virtual void updateActions();
    virtual void updateFrame(const QModelIndex &current, const QModelIndex &previous);
    void itemActivated(const QModelIndex &index);
    void filterTextChanged(const QString &text);
    virtual void addItem();
    // The Remove action and the Delete key: asks where the rules ask, then removeItems.
    void removeItem();
    // The selection in model rows; false when nothing was removed.
    virtual bool removeItems(const QItemSelection &selection);
    virtual void enableItem();
    virtual void disableItem();
    virtual void viewHomepage();
    virtual void viewFolder();
    virtual void viewConfigs();
    void ShowContextMenu(const QPoint &pos);
    void ShowHeaderContextMenu(const QPoint &pos);

protected:
    void openedImpl() override;
    void closedImpl() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool listFilter(QKeyEvent *event);
    void changeEvent(QEvent *event) override;

    // The texts of one kind of content in the flows below.
    struct KindTexts {
        ResourceDownloadSeams::Kind kind = ResourceDownloadSeams::Kind::Mods;
        QString metadataDisabled;
        QString updateWhileRunning;
        QString updaterAborted;
        QString allSelectedUpToDate;
        QString allUpToDate;
        // With %1 for the count.
        QString removeMetadata;
        QString downloadTaskName;
        QString updateTaskName;
    };
    virtual KindTexts kindTexts() const = 0;
    // Sets the texts the concrete page gives the form's actions; run again on a change of
    // language, after the base texts.
    virtual void applyKindTexts() {}

    // The selection of the view, in model rows.
    QItemSelection sourceSelection() const;
    // The model row of a view index; -1 when it has none.
    int sourceRow(const QModelIndex &viewIndex) const;
    // The resource of a view index; null when it has none or the model is gone.
    Resource *resourceAt(const QModelIndex &viewIndex) const;
    // Null without an application.
    static std::shared_ptr<SettingsObject> globalSettings();
    // Download, update and version change work only for game instances.
    bool isGameInstance() const;
    // Whether the player stopped the metadata use; updates and version changes then refuse.
    bool metadataDisabled() const;
    // Whether an update or version change may go on: a game instance with metadata in use. Says
    // why not where the player switched metadata off.
    bool mayUseMetadata(const KindTexts &texts);

    // The flows of the download and update actions; each checks the instance kind first.
    void downloadResources();
    void changeResourceVersion();
    void updateResources(bool verifyDependencies, const QList<ModPlatform::ModLoaderType> &loaders);
    void deleteResourceMetadata();
    // The tool bar of the pack pages: Download and Check for Updates (with a menu of itself and
    // Reset Update Metadata) before Add File, Change Version after them. The page connects the
    // actions to its own slots.
    void placePackActions();
    // Runs the chosen downloads in a progress dialog with an "Abort" button, reports how they
    // ended, then rescans the folder.
    void runDownloadTasks(const QString &name, const QList<Task::Ptr> &tasks);

    // The form; open to the concrete pages (ExternalResourcesPage_p.h), which place and
    // connect its actions.
    struct Form;
    std::unique_ptr<Form> m_ui;
    QSortFilterProxyModel *m_filterModel = nullptr;

private:
    void showUnavailable();

    BaseInstance *m_instance = nullptr;
    QPointer<ResourceFolderModel> m_model;
    std::unique_ptr<ResourceColumnLayout> m_columns;
    QString m_fileSelectorFilter;
    QString m_viewFilter;
    std::shared_ptr<Setting> m_wideBarSetting;
    // The first entry of a pack page's updates menu: the update action itself.
    QAction *m_packUpdateEntry = nullptr;
};
