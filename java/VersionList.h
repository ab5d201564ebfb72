#pragma once

#include "versions/BaseVersionList.h"
#include "versions/meta/Version.h"

namespace Java {

// The downloadable runtimes of one meta-data version that fit this system, newest first.
class VersionList final : public BaseVersionList {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VersionList)

public:
    explicit VersionList(Meta::Version::Ptr m_version, QObject *parent = nullptr);

    Task::Ptr getLoadTask(bool forceReload = false) override;
    bool isLoaded() override;
    // `i` must be a valid row.
    BaseVersion::Ptr at(int i) const override;
    int count() const override;
    void sortVersions() override;

    QVariant data(const QModelIndex &index, int role) const override;
    RoleList providesRoles() const override;

    // The platform key the runtimes are matched against; the running system's by default.
    static QString platformKey();

protected slots:
    void updateListData(QList<BaseVersion::Ptr>) override {}

private:
    Meta::Version::Ptr m_version;
    QList<BaseVersion::Ptr> m_vlist;
};

// Newest first: true when the right entry is less than the left one. Both must be runtimes.
bool sortJavas(BaseVersion::Ptr left, BaseVersion::Ptr right);

}  // namespace Java
