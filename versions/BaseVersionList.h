/*
 * Sets the contract between version selectors and concrete lists: subclasses hold, load and sort
 * the versions, while the base class serves model queries from at() and count().
 */
#pragma once

#include "BaseVersion.h"

#include "core/Task.h"

#include <QAbstractListModel>
#include <QList>

// The list model every version selector works through.
class BaseVersionList : public QAbstractListModel {
    Q_OBJECT
public:
    // The values count up from Qt::UserRole, so a role inserted in the middle shifts the numbers
    // of those after it.
    enum ModelRoles {
        VersionPointerRole = Qt::UserRole,
        VersionRole,
        VersionIdRole,
        ParentGameVersionRole,
        RecommendedRole,
        LatestRole,
        TypeRole,
        BranchRole,
        PathRole,
        JavaNameRole,
        JavaMajorRole,
        ArchitectureRole,
        SortRole
    };
    using RoleList = QList<int>;

    explicit BaseVersionList(QObject *parent = nullptr);

    virtual Task::Ptr getLoadTask(bool forceReload = false) = 0;
    virtual bool isLoaded() = 0;
    // `index` must be a valid row.
    virtual BaseVersion::Ptr at(int index) const = 0;
    // Has to agree with at(), which is called for indexes from 0 up to one below this number.
    virtual int count() const = 0;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    virtual RoleList providesRoles() const;
    // Null when no version has that descriptor.
    virtual BaseVersion::Ptr findVersion(const QString &descriptor);
    // Null for an empty list.
    virtual BaseVersion::Ptr getRecommended() const;
    virtual void sortVersions() = 0;

protected slots:
    // The argument type is registered by the constructor, so a queued connection can deliver it.
    virtual void updateListData(QList<BaseVersion::Ptr> versions) = 0;
};
