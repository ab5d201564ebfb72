#pragma once

#include <QPersistentModelIndex>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "core/Task.h"
#include "modindex/ModIndex.h"
#include "modplatform/ResourceAPI.h"
#include "ui/newinstance/ModpackProviderBasePage.h"

class ModFilterWidget;
class NewInstanceDialog;
class PlatformPackListModel;
class ProgressWidget;
class ProjectDescriptionPage;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QSplitter;
class QTimer;
class QUrl;
class QVBoxLayout;

// A new-instance page over one mod platform's modpacks: search by text, sort and filter, a
// result list, the chosen pack's description and a box of its versions. The chosen version is
// handed to the dialog as an import of its file, with the platform's digest of that file and
// the pack's logo as the icon.
//
// Replies are matched to the selection they were asked for: one that comes back for a pack or
// a row that is no longer selected is dropped.
class PlatformPackPage : public QWidget, public ModpackProviderBasePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PlatformPackPage)
public:
    ~PlatformPackPage() override;

    void retranslate() override;
    void setSearchTerm(QString term) override;
    QString getSerachTerm() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Whether a pack file from `url` counts as coming from the platform itself: https from its
    // download host, nothing else.
    static bool isTrustedSource(const QUrl &url, const QString &platformHost);

public slots:
    void triggerSearch();
    void onSelectionChanged(const QModelIndex &current, const QModelIndex &previous);
    void onVersionSelectionChanged(int index);

protected:
    struct Setup {
        PlatformPackListModel *model = nullptr;  // a child of the page
        const ResourceAPI *client = nullptr;      // lives as long as the program
        QStringList sortEntries;
        QString note;               // shown above the search; none when empty
        QString imageCacheBase;     // where the description's images are kept
        bool extendedFilter = false;
        bool placeholderVersion = false;  // "No version is available!" for a pack without versions
        bool suggestVersionName = false;
        QString iconPrefix;
        QString platformHost;  // the download host whose https files are trusted
        // The platform's own project data in the description: the archived notice, the
        // donation links and the Discord link.
        bool projectStatusLines = false;
        const char *loadingVersionsLine = "";  // the debug line written before the versions are asked for
    };

    PlatformPackPage(NewInstanceDialog *dialog, QWidget *parent);
    // Called once by the subclass's constructor.
    void build(Setup setup);

    void openedImpl() override;

    // The job of the platform's modpack categories and their reader.
    virtual ResourceAPI::Request categoriesRequest() const = 0;
    virtual QList<ModPlatform::Category> readCategories(const QByteArray &reply) const = 0;
    // Fetches what the description shows beyond a search hit, then calls updateUi.
    virtual void loadDetails(const ModPlatform::IndexedPack::Ptr &pack, const QPersistentModelIndex &row) = 0;
    // The HTML of the long description, below the rule.
    virtual QString descriptionBody() const = 0;
    // The label of a version; `cached` for versions listed again without a request.
    virtual QString versionText(const ModPlatform::IndexedVersion &version, bool cached) const;
    // The value of a version's entry in the version box.
    virtual QVariant versionValue(const ModPlatform::IndexedVersion &version) const = 0;

    // Whether a reply asked for `pack` at `row` still belongs to the selection.
    bool isCurrent(const ModPlatform::IndexedPack::Ptr &pack, const QPersistentModelIndex &row) const;
    // Stores the completed pack back into its row; `what` names it in the warning of a refusal.
    void storePack(const QPersistentModelIndex &row, const char *warning);
    void showError(const QString &reason);
    void suggestCurrent();
    void updateUi();

    const ModPlatform::IndexedPack::Ptr &selectedPack() const { return m_selectedPack; }
    const ResourceAPI &client() const { return *m_setup.client; }

private:
    void createFilterWidget();
    void loadVersions(const QPersistentModelIndex &row);
    void listVersions(bool cached);
    void addPlaceholderWhenEmpty();
    QString descriptionHtml() const;

    QPointer<NewInstanceDialog> m_dialog;
    Setup m_setup;
    PlatformPackListModel *m_packModel = nullptr;
    ModPlatform::IndexedPack::Ptr m_selectedPack;
    int m_versionIndex = -1;
    QVBoxLayout *m_layout = nullptr;
    QLabel *m_note = nullptr;
    QPushButton *m_filterButton = nullptr;
    QLineEdit *m_searchEdit = nullptr;
    ProgressWidget *m_fetchProgress = nullptr;
    QSplitter *m_splitter = nullptr;
    QListView *m_packView = nullptr;
    ProjectDescriptionPage *m_packDescription = nullptr;
    QComboBox *m_sortByBox = nullptr;
    QLabel *m_versionLabel = nullptr;
    QComboBox *m_versionSelectionBox = nullptr;
    QTimer *m_searchDelay = nullptr;
    QPointer<ModFilterWidget> m_filterPanel;
    Task::Ptr m_categoriesJob;
    Task::Ptr m_versionsJob;
};
