#pragma once

#include "BaseEntity.h"
#include "Version.h"

#include "versions/BaseVersionList.h"

#include <QHash>
#include <QStringList>

#include <memory>

namespace Meta {

// One package's versions: a list model for the version selectors and a loadable entity.
class VersionList : public BaseVersionList, public BaseEntity, public std::enable_shared_from_this<VersionList> {
    Q_OBJECT
    Q_PROPERTY(QString uid READ uid CONSTANT)
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
public:
    using Ptr = std::shared_ptr<VersionList>;

    explicit VersionList(const QString &uid, QObject *parent = nullptr);

    enum Roles { UidRole = Qt::UserRole + 100, TimeRole, RequiresRole, VersionObjectRole };

    Task::Ptr getLoadTask(bool forceReload = false) override;
    bool isLoaded() override;
    BaseVersion::Ptr at(int i) const override;
    int count() const override;
    void sortVersions() override;
    BaseVersion::Ptr getRecommended() const override;
    QVariant data(const QModelIndex &index, int role) const override;
    RoleList providesRoles() const override;
    QHash<int, QByteArray> roleNames() const override;

    QString localFilename() const override;
    void parse(const QJsonObject &obj) override;

    QString uid() const { return m_uid; }
    QString name() const { return m_name; }
    QString humanReadable() const;
    const QList<Version::Ptr> &versions() const { return m_versions; }

    // Never null: an unknown id gets a new, empty version (announced as an inserted row).
    Version::Ptr getVersion(const QString &version);
    bool hasVersion(QString version) const;

    // May return null.
    Version::Ptr getRecommendedForParent(const QString &uid, const QString &version);
    Version::Ptr getLatestForParent(const QString &uid, const QString &version);

    void setName(const QString &name);
    void setVersions(const QList<Version::Ptr> &versions);
    void merge(const VersionList::Ptr &other);
    void mergeFromIndex(const VersionList::Ptr &other);
    void addExternalRecommends(const QStringList &recommends) { m_externalRecommendsVersions.append(recommends); }
    void clearExternalRecommends() { m_externalRecommendsVersions.clear(); }
    void setProvidedRoles(RoleList roles) { m_provided_roles = std::move(roles); }

    // Runs a nested event loop until a load has finished, unless already loaded. A list held by
    // shared pointers stays alive until its wait is over.
    void waitToLoad();

signals:
    void nameChanged(const QString &name);

protected slots:
    void updateListData(QList<BaseVersion::Ptr>) override {}

private:
    void setupAddedVersion(int row, const Version::Ptr &version);

    QList<Version::Ptr> m_versions;
    QStringList m_externalRecommendsVersions;
    QHash<QString, Version::Ptr> m_lookup;
    QString m_uid;
    QString m_name;
    RoleList m_provided_roles;
    Version::Ptr m_recommended;
};

// Reads a version list and merges it into `list`. Throws.
void parseVersionList(const QJsonObject &obj, VersionList *list);

}  // namespace Meta

Q_DECLARE_METATYPE(Meta::VersionList::Ptr)
