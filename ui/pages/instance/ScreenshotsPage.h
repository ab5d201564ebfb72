#pragma once

#include <QMainWindow>
#include <QString>

#include <memory>

#include "ui/pageframework/BasePage.h"

class FilterModel;
class QItemSelection;
class ScreenshotsFSModel;
class Setting;

// The PNG images of an instance's screenshots folder as a grid of thumbnails, newest first:
// upload (one image, or several as an album), copy, rename in place, delete to the trash.
class ScreenshotsPage final : public QMainWindow, public BasePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScreenshotsPage)

public:
    explicit ScreenshotsPage(QString path, QWidget *parent = nullptr);
    ~ScreenshotsPage() override;

    PageInfo info() const override;
    // False while an upload runs: the window is neither saved nor closed under it.
    bool apply() override { return !m_uploading; }
    void retranslate() override;

protected:
    void openedImpl() override;
    void closedImpl() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Without the tool bar's own toggle, so the bar cannot be hidden.
    QMenu *createPopupMenu() override;

private slots:
    void on_actionUpload_triggered();
    void on_actionCopy_Image_triggered();
    void on_actionCopy_File_s_triggered();
    void on_actionDelete_triggered();
    void on_actionRename_triggered();
    void on_actionView_Folder_triggered();
    void onItemActivated(const QModelIndex &index);
    void onCurrentSelectionChanged(const QItemSelection &selected);
    void showContextMenu(const QPoint &position);

private:
    struct Form;
    QModelIndexList selectedFiles() const;

    std::unique_ptr<Form> m_ui;
    std::shared_ptr<ScreenshotsFSModel> m_model;
    std::shared_ptr<FilterModel> m_filterModel;
    QString m_folder;
    bool m_valid = false;
    bool m_uploading = false;
    std::shared_ptr<Setting> m_barSetting;
};
