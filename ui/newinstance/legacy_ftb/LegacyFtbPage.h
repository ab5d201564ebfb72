/*
 * Declares a page that keeps three pairs of pack model and filter, for public, third party and
 * private packs, side by side. Each pair has its own selection slot, while m_activeFilter,
 * m_activeList and m_activeDescription can point at one list's objects at a time. Fetch results
 * arrive in the download slots: public and third party packs come together in one call, private
 * packs one per call. The selected pack and version are held by value, apart from the models.
 */
#pragma once

#include <QWidget>

#include <memory>

#include "modplatform/legacy_ftb/PackHelpers.h"
#include "ui/newinstance/ModpackProviderBasePage.h"

class NewInstanceDialog;
class QModelIndex;
class QTextBrowser;
class QTreeView;

namespace LegacyFTB {

class FilterModel;
class ListModel;
class PackFetchTask;
class PrivatePackManager;

// The new instance dialog's page of the legacy FTB packs: the public, third party and private
// lists in three tabs, the private ones fetched by the codes the player adds. The chosen pack
// and version reach the dialog as a legacy FTB install task, with the pack's logo.
class Page final : public QWidget, public ModpackProviderBasePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Page)
public:
    Page(NewInstanceDialog *dialog, QWidget *parent = nullptr);
    // Defined out of line: Form and PrivatePackManager are incomplete types here, and the
    // unique_ptr members need them complete to delete them.
    ~Page() override;

    PageInfo info() const override;
    void retranslate() override;
    void setSearchTerm(QString term) override;
    QString getSerachTerm() const override;

protected:
    void openedImpl() override;

private slots:
    void ftbPackDataDownloadSuccessfully(const LegacyFTB::ModpackList &publicPacks, const LegacyFTB::ModpackList &thirdPartyPacks);
    void ftbPackDataDownloadFailed(const QString &reason);
    void ftbPackDataDownloadAborted();
    void ftbPrivatePackDataDownloadSuccessfully(const LegacyFTB::Modpack &pack);
    // `packCode` tells which private pack failed; the failure of the other lists carries a reason
    // alone.
    void ftbPrivatePackDataDownloadFailed(const QString &reason, const QString &packCode);

    void onSortingSelectionChanged(const QString &label);
    void onVersionSelectionItemChanged(const QString &text);
    void onPublicPackSelectionChanged(const QModelIndex &current, const QModelIndex &previous);
    void onThirdPartyPackSelectionChanged(const QModelIndex &current, const QModelIndex &previous);
    void onPrivatePackSelectionChanged(const QModelIndex &current, const QModelIndex &previous);
    void onTabChanged(int index);
    void onAddPackClicked();
    void onRemovePackClicked();
    void triggerSearch();

private:
    struct Form;

    void onPackSelectionChanged(const Modpack *pack);
    void suggestCurrent();
    void setUpList(QTreeView *list, FilterModel *filter, ListModel *packs);
    void showSelection(const FilterModel *filter, const QModelIndex &current);
    ListModel *modelOfType(PackType type) const;

    std::unique_ptr<Form> m_ui;
    // This pointer and the next two are null until assigned, so a use before that needs a check.
    FilterModel *m_activeFilter = nullptr;
    QTreeView *m_activeList = nullptr;
    QTextBrowser *m_activeDescription = nullptr;
    bool m_listsRequested = false;
    // A copy rather than a pointer into a model, so it stays valid when that model's rows change.
    Modpack m_selectedPack;
    QString m_chosenVersion;
    ListModel *m_publicPacks = nullptr;
    FilterModel *m_publicFilter = nullptr;
    ListModel *m_thirdPartyPacks = nullptr;
    FilterModel *m_thirdPartyFilter = nullptr;
    ListModel *m_privatePacks = nullptr;
    FilterModel *m_privateFilter = nullptr;
    PackFetchTask *m_fetchTask = nullptr;
    std::unique_ptr<PrivatePackManager> m_privateCodes;
    NewInstanceDialog *m_dialog = nullptr;
};

}  // namespace LegacyFTB
