#pragma once

#include <QWidget>

#include <memory>

#include "ui/pageframework/BasePage.h"

class JavaInstallList;

// The global settings dialog's Java page: the Java settings, and the runtimes the launcher
// downloaded into its Java folder, which can be downloaded, removed and scanned again.
class JavaPage final : public QWidget, public BasePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(JavaPage)

public:
    explicit JavaPage(QWidget *parent = nullptr);
    ~JavaPage() override;

    PageInfo info() const override;
    // Saves the Java settings and warns about JVM arguments that set what has boxes of its own.
    bool apply() override;
    void retranslate() override;

private slots:
    void on_downloadJavaButton_clicked();
    void on_removeJavaButton_clicked();
    void on_refreshJavaButton_clicked();

private:
    struct Form;
    std::unique_ptr<Form> m_ui;
    // A child; null without the Java downloader.
    JavaInstallList *m_managedList = nullptr;
};
