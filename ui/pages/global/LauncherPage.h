#pragma once

#include <QWidget>

#include <memory>
#include <vector>

#include "ui/pageframework/BasePage.h"

// The "General" page of the global settings: instance sorting and renaming, the updater, the
// data folders, the mod and modpack options, the console limits and the task limits. It reads
// the settings once when built and writes, on apply, only what the user changed, so a stored
// value that a control cannot show (a clamped number, an unknown word) survives an OK.
class LauncherPage final : public QWidget, public BasePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LauncherPage)

public:
    explicit LauncherPage(QWidget *parent = nullptr);
    ~LauncherPage() override;

    PageInfo info() const override;
    bool apply() override;
    void retranslate() override;

private slots:
    void on_instDirBrowseBtn_clicked();
    void on_modsDirBrowseBtn_clicked();
    void on_iconsDirBrowseBtn_clicked();
    void on_javaDirBrowseBtn_clicked();
    void on_skinsDirBrowseBtn_clicked();
    void on_downloadsDirBrowseBtn_clicked();
    void on_metadataEnableBtn_clicked();

private:
    struct Form;
    struct Binding;

    void loadSettings();
    void applySettings();
    void bindSettings();
    // Lets the user pick a folder for the text box; `askAboutBang` warns of a "!" in the path.
    void browseFolder(int row, bool askAboutBang);

    std::unique_ptr<Form> m_ui;
    std::vector<Binding> m_bindings;
};
