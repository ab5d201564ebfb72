#pragma once

#include <QModelIndex>
#include <QString>
#include <QWidget>

#include "modplatform/atlauncher/ATLPackIndex.h"
#include "ui/newinstance/ModpackProviderBasePage.h"

class NewInstanceDialog;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QTextBrowser;
class QTreeView;
class QVBoxLayout;

namespace Atl {
class FilterModel;
class ListModel;
}  // namespace Atl

// The new instance page of ATLauncher packs: the whole pack list searched and sorted locally,
// the chosen pack's description and versions; each choice is handed to the dialog as an install.
class AtlPage final : public QWidget, public ModpackProviderBasePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AtlPage)
public:
    // `dialog` hosts the page and outlives it.
    explicit AtlPage(NewInstanceDialog *dialog, QWidget *parent = nullptr);
    ~AtlPage() override;

    PageInfo info() const override;
    bool shouldDisplay() const override { return true; }
    void retranslate() override;

    void setSearchTerm(QString term) override;
    QString getSerachTerm() const override;

private slots:
    void triggerSearch();
    void onSortingSelectionChanged(QString sort);
    void onSelectionChanged(QModelIndex first, QModelIndex second);
    void onVersionSelectionChanged(QString version);

protected:
    void openedImpl() override;

private:
    void suggestCurrent();

    NewInstanceDialog *m_dialog = nullptr;
    Atl::ListModel *m_listModel = nullptr;
    Atl::FilterModel *m_filterModel = nullptr;
    ATLauncher::IndexedPack m_selected;
    QString m_selectedVersion;
    bool m_initialized = false;

    QVBoxLayout *m_verticalLayout = nullptr;
    QLabel *m_warningLabel = nullptr;
    QLineEdit *m_searchEdit = nullptr;
    QHBoxLayout *m_horizontalLayout = nullptr;
    QTreeView *m_packView = nullptr;
    QTextBrowser *m_packDescription = nullptr;
    QHBoxLayout *m_horizontalLayout2 = nullptr;
    QComboBox *m_sortByBox = nullptr;
    QLabel *m_versionLabel = nullptr;
    QComboBox *m_versionSelectionBox = nullptr;
};
