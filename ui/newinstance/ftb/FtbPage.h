#pragma once

#include <QWidget>

#include <memory>

#include "modplatform/ftb/FTBPackManifest.h"
#include "ui/newinstance/ModpackProviderBasePage.h"

class NewInstanceDialog;
class QModelIndex;

namespace Ftb {
class FilterModel;
class ListModel;
}  // namespace Ftb

// The new instance dialog's page of current FTB packs: the catalogue, searched and sorted, a
// pack's description and its versions, newest first. The chosen pack and version reach the
// dialog as an FTB install task, with the pack's logo as the icon.
class FtbPage final : public QWidget, public ModpackProviderBasePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FtbPage)
public:
    FtbPage(NewInstanceDialog *dialog, QWidget *parent = nullptr);
    ~FtbPage() override;

    PageInfo info() const override;
    void retranslate() override;
    void setSearchTerm(QString term) override;
    QString getSerachTerm() const override;

    bool eventFilter(QObject *watched, QEvent *event) override;

protected:
    void openedImpl() override;
    void closedImpl() override;

private slots:
    void triggerSearch();
    void onSortingSelectionChanged(const QString &sort);
    void onSelectionChanged(const QModelIndex &current, const QModelIndex &previous);
    void onVersionSelectionChanged(const QString &version);

private:
    struct Form;

    void suggestCurrent();

    std::unique_ptr<Form> m_ui;
    NewInstanceDialog *m_dialog = nullptr;
    Ftb::ListModel *m_listModel = nullptr;
    Ftb::FilterModel *m_filterModel = nullptr;
    FTB::Modpack m_selected;
    QString m_selectedVersion;
    bool m_listRequested = false;
};
