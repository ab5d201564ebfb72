#pragma once

#include "core/Task.h"
#include "versions/BaseVersionList.h"
#include "game/VersionProxyModel.h"
#include "ui/widgets/VersionListView.h"

#include <QPointer>
#include <QWidget>

class QLineEdit;
class QProgressBar;
class QVBoxLayout;

// The shared picker of one version out of a version list: the list newest first with a search
// field under it and a thin progress bar while it loads. It preselects the caller's current
// version, or else the recommended one, once.
class VersionSelectWidget : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VersionSelectWidget)

public:
    explicit VersionSelectWidget(QWidget *parent = nullptr);
    ~VersionSelectWidget() override;

    // Attaches the list (not owned); loads it when forced or not loaded yet, else preselects.
    void initialize(BaseVersionList *vlist, bool forceLoad = false);
    // Needs an attached list. A forced reload downloads the list again.
    void loadList(bool forceReload = false);
    // The widget preselects it after loading.
    void setCurrentVersion(const QString &version);
    void setEmptyString(const QString &emptyString);
    void setEmptyErrorString(const QString &emptyErrorString);
    void setEmptyMode(VersionListView::EmptyMode mode);
    void setResizeOn(int column);
    void selectCurrent();
    void selectRecommended();
    void selectSearch();
    VersionListView *view() const { return listView; }
    bool hasVersions() const;
    // Null when no row is current.
    BaseVersion::Ptr selectedVersion() const;
    // Null before initialize.
    BaseVersionList *versionList() const { return versionListPtr; }

    void setFuzzyFilter(BaseVersionList::ModelRoles role, const QString &filter);
    void setExactFilter(BaseVersionList::ModelRoles role, const QString &filter);
    void setExactIfPresentFilter(BaseVersionList::ModelRoles role, const QString &filter);
    void setFilter(BaseVersionList::ModelRoles role, VersionProxyModel::Filter filter);

signals:
    void selectedVersionChanged(BaseVersion::Ptr version);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void onTaskSucceeded();
    void onTaskFailed(const QString &reason);
    void changeProgress(qint64 current, qint64 total);
    void currentRowChanged(const QModelIndex &current, const QModelIndex &previous);

private:
    void searchEdited(const QString &text);
    void preselect();
    // Makes the row current and brings it to the middle of the view.
    void preselectRow(const QModelIndex &index);
    void restoreAfterReset();

    QString currentVersionId;
    QPointer<BaseVersionList> versionListPtr;
    VersionProxyModel *proxy = nullptr;
    int resizeOnColumn = 0;
    Task::Ptr loadTask;
    bool preselectDone = false;
    // The version text chosen before a reset of the list, and whether one was.
    QString keptAcrossReset;
    bool hadSelectionBeforeReset = false;
    bool replacingList = false;

    QVBoxLayout *verticalLayout = nullptr;
    VersionListView *listView = nullptr;
    QLineEdit *search = nullptr;
    QProgressBar *sneakyProgressBar = nullptr;
};
