#pragma once

#include <QWidget>

#include <memory>

#include "modplatform/import_ftb/PackHelpers.h"
#include "ui/newinstance/ModpackProviderBasePage.h"

class NewInstanceDialog;
class QModelIndex;
class QTemporaryFile;

namespace FTBImportAPP {

class FilterModel;
class ListModel;

// The new instance dialog's page that copies an instance of the FTB desktop app: the app's
// instances and those of a folder the player picks, searched and sorted. The chosen instance
// reaches the dialog as an import task, with its picture as the icon.
class ImportFTBPage final : public QWidget, public ModpackProviderBasePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImportFTBPage)
public:
    ImportFTBPage(NewInstanceDialog *dialog, QWidget *parent = nullptr);
    ~ImportFTBPage() override;

    PageInfo info() const override;
    void retranslate() override;
    void setSearchTerm(QString term) override;
    QString getSerachTerm() const override;

protected:
    void openedImpl() override;

private slots:
    void onSortingSelectionChanged(const QString &sort);
    void onPublicPackSelectionChanged(const QModelIndex &current, const QModelIndex &previous);
    void triggerSearch();

private:
    struct Form;

    void onPackSelectionChanged(const Modpack *pack);
    void suggestCurrent();
    void browse();
    // The pack's icon as a PNG in this page's one temporary file; empty when it has none.
    QString saveIconToTempFile(const QIcon &icon);

    std::unique_ptr<Form> m_ui;
    NewInstanceDialog *m_dialog = nullptr;
    FilterModel *m_filterModel = nullptr;
    ListModel *m_listModel = nullptr;
    Modpack m_selected;
    bool m_initialized = false;
    // Removed with the page; the dialog copies it into the icon library when it accepts.
    std::unique_ptr<QTemporaryFile> m_iconFile;
};

}  // namespace FTBImportAPP
