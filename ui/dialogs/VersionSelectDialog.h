#pragma once

#include "versions/BaseVersionList.h"

#include <QDialog>

class QDialogButtonBox;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class VersionSelectWidget;

// A modal window around one version picker, with Refresh, OK and Cancel; callers read the
// chosen version after exec.
class VersionSelectDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VersionSelectDialog)

public:
    // `vlist` is not owned and must outlive the dialog. Cancel, Escape and the window's close
    // button always reject: a caller that needs a version reads selectedVersion either way.
    explicit VersionSelectDialog(BaseVersionList *vlist, const QString &title, QWidget *parent = nullptr);
    ~VersionSelectDialog() override;

    // Opens the dialog, starts loading the list and runs the dialog's own loop.
    int exec() override;
    // Null when none is selected, also after an accepted run.
    BaseVersion::Ptr selectedVersion() const;

    void setCurrentVersion(const QString &version);
    void setEmptyString(const QString &emptyString);
    void setEmptyErrorString(const QString &emptyErrorString);
    void setExactFilter(BaseVersionList::ModelRoles role, const QString &filter);
    void setExactIfPresentFilter(BaseVersionList::ModelRoles role, const QString &filter);
    void setFuzzyFilter(BaseVersionList::ModelRoles role, const QString &filter);
    // Applied by the next exec.
    void setResizeOn(int column);
    void selectRecommended();
    VersionSelectWidget *versionSelectWidget() const { return m_versionWidget; }

private slots:
    void on_refreshButton_clicked();

private:
    void retranslate();

    QString m_currentVersion;
    VersionSelectWidget *m_versionWidget = nullptr;
    QVBoxLayout *m_verticalLayout = nullptr;
    QHBoxLayout *m_horizontalLayout = nullptr;
    QPushButton *m_refreshButton = nullptr;
    QDialogButtonBox *m_buttonBox = nullptr;
    BaseVersionList *m_vlist = nullptr;
    int m_resizeOnColumn = -1;
};
