#pragma once

#include "core/PathFilter.h"
#include "game/BaseVersionList.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QSortFilterProxyModel;
class QStackedWidget;
class QTreeView;
class VersionTableModel;

// A searchable, filterable list of the versions of one version list, newest first.
class VersionSelectWidget final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VersionSelectWidget)

public:
    explicit VersionSelectWidget(QWidget *parent = nullptr);
    ~VersionSelectWidget() override;

    // Attaches the list (not owned) and loads it when needed or forced; otherwise preselects.
    void initialize(BaseVersionList *vlist, bool forceLoad = false);
    // Needs an attached list.
    void loadList(bool forceLoad = false);
    // Null when nothing is selected.
    BaseVersion::Ptr selectedVersion() const;
    void setCurrentVersion(const QString &version) { m_currentVersion = version; }
    void selectCurrent();
    void selectRecommended();
    void setFilter(BaseVersionList::ModelRoles role, PathFilter filter);
    void setEmptyString(QString emptyString);
    void setEmptyErrorString(QString emptyErrorString);
    void selectSearch();
    QTreeView *view() const { return m_view; }
    // Null before initialize.
    BaseVersionList *versionList() const { return m_vlist; }

signals:
    void selectedVersionChanged(BaseVersion::Ptr version);

private:
    void onTaskSucceeded();
    void onTaskFailed(const QString &reason);
    void showState();
    void preselect();

    QPointer<BaseVersionList> m_vlist;
    VersionTableModel *m_table = nullptr;
    QSortFilterProxyModel *m_proxy = nullptr;
    QLineEdit *m_search = nullptr;
    QTreeView *m_view = nullptr;
    QLabel *m_message = nullptr;
    QStackedWidget *m_stack = nullptr;
    QString m_emptyString;
    QString m_emptyErrorString;
    QString m_currentVersion;
    bool m_failed = false;
    bool m_loading = false;
    Task::Ptr m_loadTask;
};
