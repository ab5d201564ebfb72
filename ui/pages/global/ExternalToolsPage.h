#pragma once

#include <QWidget>

#include <memory>

#include "ui/pageframework/BasePage.h"

class QLineEdit;

// The "Tools" page of the global settings: the text editor for component files, the world
// editor and the two profilers. Browse and Check run each tool's own check; nothing is stored
// before apply.
class ExternalToolsPage final : public QWidget, public BasePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExternalToolsPage)

public:
    explicit ExternalToolsPage(QWidget *parent = nullptr);
    ~ExternalToolsPage() override;

    PageInfo info() const override;
    bool apply() override;
    void retranslate() override;

private slots:
    void on_jprofilerPathBtn_clicked();
    void on_jprofilerCheckBtn_clicked();
    void on_jvisualvmPathBtn_clicked();
    void on_jvisualvmCheckBtn_clicked();
    void on_mceditPathBtn_clicked();
    void on_mceditCheckBtn_clicked();
    void on_jsonEditorBrowseBtn_clicked();

private:
    struct Form;
    // One tool as the browse and check buttons treat it.
    struct Tool;

    void loadSettings();
    void applySettings();
    Tool jprofilerTool() const;
    Tool jvisualvmTool() const;
    Tool mceditTool() const;
    void browse(const Tool &tool);
    void check(const Tool &tool);

    std::unique_ptr<Form> m_ui;
};
