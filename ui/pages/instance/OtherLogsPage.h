#pragma once

#include <QFileSystemWatcher>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>

#include "launch/MessageLevel.h"
#include "ui/pageframework/BasePage.h"

class BaseInstance;
class LogFormatProxyModel;
class LogModel;

// Browses the log files on disk: lists those of its folders (following files made and removed
// outside while the page is open), reads the chosen one, plain or gzip, into a log model with a
// level per line, and deletes, copies and uploads. With an instance it lists the game's crash
// reports, logs and game folder; without one (the launcher's log window) the launcher's logs
// folder, after a first entry that follows the launcher's own live log.
class OtherLogsPage final : public QWidget, public BasePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OtherLogsPage)

public:
    // Files larger than this are not read.
    static constexpr qint64 maxFileSize = 12 * 1024 * 1024;

    // `instance` may be null: the launcher's logs.
    OtherLogsPage(QString id, QString displayName, QString helpPage, BaseInstance *instance = nullptr, QWidget *parent = nullptr);
    ~OtherLogsPage() override;

    PageInfo info() const override;
    void retranslate() override;

    // The log files offered, relative to the base folder: each folder's newest first, the
    // folders in order.
    QStringList getPaths() const;
    void reload();
    void setControlsEnabled(bool enabled);
    void modelStateToUI();
    void UIToModelState();

public slots:
    void populateSelectLogBox();
    void on_selectLogBox_currentIndexChanged(int index);
    void on_btnReload_clicked();
    void on_btnPaste_clicked();
    void on_btnCopy_clicked();
    void on_btnDelete_clicked();
    void on_btnClean_clicked();
    void on_btnBottom_clicked();
    void on_trackLogCheckbox_clicked(bool checked);
    void on_wrapCheckbox_clicked(bool checked);
    void on_colorCheckbox_clicked(bool checked);
    void on_findButton_clicked();
    void findActivated();
    void findNextActivated();
    void findPreviousActivated();

protected:
    void openedImpl() override;
    void closedImpl() override;

private:
    struct Form;
    bool launcherMode() const { return m_launcherMode; }
    // Appends one line of a file; true when the model is full and reading should stop.
    bool handleLine(QString line);
    void showMessage(const QString &text);
    void attachView();

    const QString m_id;
    const QString m_displayName;
    const QString m_helpPage;
    std::unique_ptr<Form> m_ui;
    QPointer<BaseInstance> m_instance;
    // Fixed at construction: an instance that goes later leaves the page as it was made.
    const bool m_launcherMode;
    QString m_basePath;
    QStringList m_logSearchPaths;
    QString m_currentFile;
    // The file whose opening failed last, so that Reload can try it again.
    QString m_failedFile;
    QFileSystemWatcher m_watcher;
    LogFormatProxyModel *m_proxy = nullptr;
    // Not owned: a child of the page, or the application's live log.
    QPointer<LogModel> m_model;
    // The launcher's file shown last; replaced with the next file.
    std::unique_ptr<LogModel> m_fileModel;
    MessageLevel m_previousLevel;
};
