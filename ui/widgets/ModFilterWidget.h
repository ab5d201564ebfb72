#pragma once

#include <QIdentityProxyModel>
#include <QAbstractProxyModel>
#include <QTabWidget>

#include <memory>
#include <vector>

#include "core/Version.h"
#include "modindex/ModIndex.h"

class MinecraftInstance;
class QCheckBox;
class VersionProxyModel;

namespace Meta {
class VersionList;
}

// A version list's rows by their version id alone: the id is both the text and the user data.
class VersionBasicModel final : public QIdentityProxyModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VersionBasicModel)

public:
    explicit VersionBasicModel(QObject *parent = nullptr) : QIdentityProxyModel(parent) {}
    ~VersionBasicModel() override = default;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};

// One row "All Versions" (user data "all") before the rows of its source, in one column.
class AllVersionProxyModel final : public QAbstractProxyModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AllVersionProxyModel)

public:
    explicit AllVersionProxyModel(QObject *parent = nullptr) : QAbstractProxyModel(parent) {}
    ~AllVersionProxyModel() override = default;

    void setSourceModel(QAbstractItemModel *sourceModel) override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QList<QPersistentModelIndex> m_layoutSources;
    QModelIndexList m_layoutProxies;
};

// The side panel that narrows a search on a mod platform. The choices live in one shared
// record that the owner's search models read; the widget says when it changed.
class ModFilterWidget final : public QTabWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModFilterWidget)

public:
    struct Filter {
        // Empty: any.
        std::vector<Version> versions;
        // Empty: any.
        std::vector<ModPlatform::IndexedVersionType> releases;
        // 0: any.
        ModPlatform::ModLoaderTypes loaders;
        ModPlatform::Side side = ModPlatform::NoSide;
        bool hideInstalled = false;
        // In the order they were checked.
        QStringList categoryIds;
        bool openSource = false;

        // True without wanted versions, or when one of them is among the given ones (exact text).
        bool matchesAnyVersion(const QStringList &gameVersions) const;
    };

    // Hidden until the owner shows it. The instance may be null.
    static std::unique_ptr<ModFilterWidget> create(MinecraftInstance *instance, bool extended);
    ~ModFilterWidget() override;

    // Always the same record; reading it clears hasChanged.
    std::shared_ptr<Filter> getFilter();
    // Whether the record changed since getFilter was last called.
    bool hasChanged() const { return changedSinceRead; }

signals:
    void filterChanged();

public slots:
    void setCategories(const QList<ModPlatform::Category> &categories);

private slots:
    void onVersionFilterChanged(int);
    void onVersionFilterTextChanged(const QString &version);
    void onLoadersFilterChanged();
    void onSideFilterChanged();
    void onHideInstalledFilterChanged();
    void onShowAllVersionsChanged();
    void onOpenSourceFilterChanged();
    void onReleaseFilterChanged();
    void onShowMoreClicked();

private:
    ModFilterWidget(MinecraftInstance *instance, bool extended);
    void loadVersionList();
    void prepareBasicFilter();
    // A change of the record: it stays unread until the next getFilter, whatever comes after.
    void noteChange(bool changed);
    // Stores the value; a different one is a change, announced at once.
    template <typename T>
    void setField(T &field, T value);
    // The loader boxes with their bits, in the order of the form.
    QList<std::pair<QCheckBox *, ModPlatform::ModLoaderType>> loaderBoxes() const;

    struct Form;
    std::unique_ptr<Form> m_ui;
    MinecraftInstance *m_instance = nullptr;
    std::shared_ptr<Filter> m_filter;
    bool changedSinceRead = false;
    std::shared_ptr<Meta::VersionList> m_versionList;
    VersionProxyModel *m_versionsProxy = nullptr;
    QList<ModPlatform::Category> m_categories;
};
