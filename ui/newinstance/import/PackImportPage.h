#pragma once

#include <QMap>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <memory>

#include "ui/newinstance/ImportPage.h"

class NewInstanceDialog;

// The import page of the new instance dialog (id "import"): a local archive, a web download or
// a "curseforge://" link in one field. It does not look into the archive: it offers the dialog
// an import task that finds out what the archive is when it runs.
class PackImportPage final : public QWidget, public ImportPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PackImportPage)
public:
    // `dialog` is not owned and outlives the page.
    explicit PackImportPage(NewInstanceDialog *dialog, QWidget *parent = nullptr);
    ~PackImportPage() override;

    PageInfo info() const override;
    bool shouldDisplay() const override { return true; }
    void retranslate() override;

    void setUrl(const QString &url) override;
    void setExtraInfo(const QMap<QString, QString> &extraInfo) override;

    // Where the file dialog starts.
    QUrl modpackUrl() const;

public slots:
    // The page's suggestion from the field's text.
    void updateState();
    void on_modpackBtn_clicked();

protected:
    void openedImpl() override;

private:
    struct Form;
    // What the last successful lookup of a "curseforge://" link gave: the same link again makes
    // a fresh task without asking the server again.
    struct CurseForgeLookup {
        QString addonId;
        QString fileId;
        QString name;
        QUrl downloadUrl;
    };

    void lookUpCurseForgeFile(const QString &addonId, const QString &fileId);
    void suggestCurseForgeFile(const CurseForgeLookup &lookup);
    void showError(const QString &text);

    NewInstanceDialog *m_dialog;
    std::unique_ptr<Form> m_ui;
    QMap<QString, QString> m_extraInfo;
    CurseForgeLookup m_lastLookup;
};
