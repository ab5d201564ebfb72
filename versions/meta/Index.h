#pragma once

#include "BaseEntity.h"
#include "VersionList.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>

namespace Meta {

// The root of the meta-data client: the packages the server offers, one row per version list.
class Index : public QAbstractListModel, public BaseEntity {
    Q_OBJECT
public:
    explicit Index(QObject *parent = nullptr);
    explicit Index(const QList<VersionList::Ptr> &lists, QObject *parent = nullptr);

    enum { UidRole = Qt::UserRole, NameRole, VersionListPointerRole };

    QVariant data(const QModelIndex &index, int role) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    QString localFilename() const override { return QStringLiteral("index.json"); }
    void parse(const QJsonObject &obj) override;

    bool hasUid(const QString &uid) const;
    // Never null: an unknown uid gets a new, empty list (announced as an inserted row).
    VersionList::Ptr get(const QString &uid);
    // Never null.
    Version::Ptr get(const QString &uid, const QString &version);

    Task::Ptr loadVersion(const QString &uid, const QString &version, Net::Mode mode = Net::Mode::Online,
                          bool force = false);
    // Loads online in a nested event loop and returns the version, loaded or not. Never null.
    Version::Ptr getLoadedVersion(const QString &uid, const QString &version);

    QList<VersionList::Ptr> lists() const { return m_lists; }
    void merge(const std::shared_ptr<Index> &other);

private:
    void connectVersionList(int row, const VersionList::Ptr &list);

    QList<VersionList::Ptr> m_lists;
    QHash<QString, VersionList::Ptr> m_uids;
};

// Reads a package index and merges it into `index`. Throws.
void parseIndex(const QJsonObject &obj, Index *index);

}  // namespace Meta
