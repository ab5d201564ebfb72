#pragma once

#include <QMap>
#include <QSet>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <memory>

#include "modindex/ModIndex.h"
#include "ui/download/ResourceModel.h"
#include "ui/pageframework/BasePage.h"
#include "ui/widgets/ProgressWidget.h"

class BaseInstance;
class ProjectDescriptionPage;
class ProjectItemDelegate;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QSplitter;
class QVBoxLayout;
class ResourceFolderModel;

namespace ResourceDownload {

class ResourceDownloadDialog;

// One page of a download dialog: a search field and sort box, the result list with a check box
// per project, the description, the version box and the select button. The player picks one
// version of each wanted project; the page hands each pick to the dialog, which keeps the picks
// of all its pages. The kind pages fill in the search and the links, the provider pages the
// identity and the model. In project mode the page chooses a version of one installed project.
class ResourcePage : public QWidget, public BasePage {
    Q_OBJECT

public:
    ~ResourcePage() override;

    // The meta-cache base of the project images.
    virtual QString metaEntryBase() const = 0;
    virtual QString debugName() const = 0;
    virtual QString resourceKindPlural() const { return tr("resources"); }
    virtual QString resourceKindSingular() const { return tr("resource"); }
    // Only the mod pages offer a filter panel.
    virtual bool filtersAvailable() const = 0;

    void retranslate() override;

    QString getSearchTerm() const;
    void setSearchTerm(const QString &term);
    void setSuppressInitialSearch(bool suppress) { m_suppressInitialSearch = suppress; }

    bool setCurrentPack(ModPlatform::IndexedPack::Ptr pack);
    // Null when no row is current.
    ModPlatform::IndexedPack::Ptr getCurrentPack() const;
    ResourceModel *model() const { return m_model; }

    QList<DownloadTaskPtr> selectedPacks() const { return m_model->selectedPacks(); }
    bool hasSelectedPacks() const { return !selectedPacks().isEmpty(); }

    BaseInstance &m_baseInstance;

public slots:
    virtual void updateUi(const QModelIndex &index);
    virtual void updateSelectionButton();
    virtual void versionListUpdated(const QModelIndex &index);

    void addResourceToDialog(ModPlatform::IndexedPack::Ptr pack, ModPlatform::IndexedVersion &version);
    void removeResourceFromDialog(const QString &packName);
    virtual void removeResourceFromPage(const QString &name);
    void addResourceToPage(ModPlatform::IndexedPack::Ptr pack, ModPlatform::IndexedVersion &version, ResourceFolderModel *packs);
    virtual void addResourceToPage(ModPlatform::IndexedPack::Ptr pack, ModPlatform::IndexedVersion &version,
                                   ResourceFolderModel *packs, const QString &downloadReason);

    virtual void modelReset();
    // Turns the page into a version chooser for one project, for good.
    virtual void openProject(const QVariant &projectId);

    virtual void triggerSearch() = 0;

    void onSelectionChanged(const QModelIndex &current, const QModelIndex &previous);
    void onVersionSelectionChanged(int index);
    void onResourceSelected();
    void onResourceToggle(const QModelIndex &index);

    // A link clicked in the description: another project of the kind opens in the dialog,
    // any other http(s) link on the desktop, nothing else at all.
    virtual void openUrl(const QUrl &url);

protected:
    ResourcePage(ResourceDownloadDialog *parent, BaseInstance &instance);

    void openedImpl() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Anchored patterns over a link's host and path -> id of the page that shows such projects.
    virtual QMap<QString, QString> urlHandlers() const = 0;

    void addSortings();
    // The provider pages' construction: the model is shown, the sort box filled and the
    // controls wired; the page owns the model.
    void installModel(ResourceModel *model);
    // The first steps of every search trigger: no row current (unless kept), nothing shown.
    void clearForSearch(bool keepCurrentIndex);
    // The fetch progress follows the search the model runs now, if any.
    void watchSearch();
    unsigned int currentSortIndex() const;

    // Three link forms of one kind: the Modrinth project path ("mod", ...), the CurseForge
    // site path ("mc-mods", ...), and CurseForge's older project address.
    static QMap<QString, QString> linkPatterns(const QString &modrinthPath, const QString &curseForgePath);
    // A CurseForge redirect (no scheme, "remoteUrl=" and the encoded target in its query)
    // gives its target; any other link comes back unchanged.
    static QUrl unwrapFlameRedirect(const QUrl &url);
    // Runs `then` once the model's running search has finished, or at once when none runs.
    void afterSearch(std::function<void()> then);

    // The widgets the kind and provider pages reach.
    struct Form {
        QVBoxLayout *verticalLayout = nullptr;
        QHBoxLayout *horizontalLayout = nullptr;
        QPushButton *resourceFilterButton = nullptr;
        QLineEdit *searchEdit = nullptr;
        QSplitter *splitter = nullptr;
        QWidget *filterWidget = nullptr;
        QListView *packView = nullptr;
        ProjectDescriptionPage *packDescription = nullptr;
        QGridLayout *gridLayout_4 = nullptr;
        QComboBox *sortByBox = nullptr;
        QLabel *label = nullptr;
        QComboBox *versionSelectionBox = nullptr;
        QPushButton *resourceSelectionButton = nullptr;

        void setupUi(ResourcePage *page);
        void retranslateUi(ResourcePage *page);
    };
    std::unique_ptr<Form> m_ui;

    ResourceDownloadDialog *m_parentDialog = nullptr;
    ResourceModel *m_model = nullptr;

    int m_selectedVersionIndex = -1;
    ProgressWidget m_fetchProgress;
    QTimer m_searchTimer;
    bool m_doNotJumpToMod = false;
    QSet<int> m_enableQueue;
    bool m_suppressInitialSearch = false;

    ProjectItemDelegate *m_delegate = nullptr;
};

}  // namespace ResourceDownload
