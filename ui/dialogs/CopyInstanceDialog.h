#pragma once

#include <QDialog>
#include <QPointer>

#include <memory>

#include "core/FilesystemInfo.h"
#include "instances/InstanceCopyPrefs.h"

class BaseInstance;

// Asks how an instance is to be copied: name, icon, group, what is carried over, and whether
// files are copied, linked or cloned. It only collects the choices; InstanceCopyTask copies.
class CopyInstanceDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CopyInstanceDialog)
public:
    // `original` must not be null. Asks the file system of its folder what it supports.
    explicit CopyInstanceDialog(BaseInstance *original, QWidget *parent = nullptr);
    // As above, for a folder on a file system of `fsType`.
    CopyInstanceDialog(BaseInstance *original, FS::FilesystemType fsType, QWidget *parent = nullptr);
    ~CopyInstanceDialog() override;

    // Trimmed; empty when only blanks were typed.
    QString instName() const;
    // As typed or chosen; empty for no group.
    QString instGroup() const;
    QString iconKey() const;
    const InstanceCopyPrefs &getChosenOptions() const;

private slots:
    void help();
    void on_iconButton_clicked();
    void on_instNameTextBox_textChanged(const QString &text);
    void on_selectAllCheckbox_stateChanged(int state);
    void on_copySavesCheckbox_stateChanged(int state);
    void on_keepPlaytimeCheckbox_stateChanged(int state);
    void on_copyGameOptionsCheckbox_stateChanged(int state);
    void on_copyResPacksCheckbox_stateChanged(int state);
    void on_copyShaderPacksCheckbox_stateChanged(int state);
    void on_copyServersCheckbox_stateChanged(int state);
    void on_copyModsCheckbox_stateChanged(int state);
    void on_copyScreenshotsCheckbox_stateChanged(int state);
    void on_symbolicLinksCheckbox_stateChanged(int state);
    void on_hardLinksCheckbox_stateChanged(int state);
    void on_recursiveLinkCheckbox_stateChanged(int state);
    void on_dontLinkSavesCheckbox_stateChanged(int state);
    void on_useCloneCheckbox_stateChanged(int state);

private:
    void updateLinkOptions();
    void updateUseCloneCheckbox();
    void updateDialogState();
    void checkAllCheckboxes(bool checked);
    void updateSelectAllCheckbox();
    void showIcon();

    struct Form;
    std::unique_ptr<Form> m_ui;
    QString m_selectedIconKey;
    QPointer<BaseInstance> m_original;
    InstanceCopyPrefs m_selectedOptions;
    bool m_cloneSupported = false;
    bool m_linkSupported = false;
};
