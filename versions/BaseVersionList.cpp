/*
 * Answers the model queries of a version list through at() and count(), which subclasses supply
 * together with loading and sorting. data() fills the roles that the version object itself can
 * answer; other roles come back empty unless a subclass overrides it.
 */
#include "BaseVersionList.h"

BaseVersionList::BaseVersionList(QObject *parent) : QAbstractListModel(parent)
{
    // Versions travel inside QVariants and queued slots under these names.
    static const bool registered = [] {
        // Runs inside the initializer of a static, so only the first list constructed does the
        // registration.
        qRegisterMetaType<BaseVersion::Ptr>("BaseVersion::Ptr");
        qRegisterMetaType<QList<BaseVersion::Ptr>>("QList<BaseVersion::Ptr>");
        return true;
    }();
    Q_UNUSED(registered);
}

BaseVersion::Ptr BaseVersionList::findVersion(const QString &descriptor)
{
    // A linear search in row order: if two versions share a descriptor, the first one is returned.
    for (int i = 0; i < count(); i++) {
        if (at(i)->descriptor() == descriptor)
            return at(i);
    }
    return nullptr;
}

BaseVersion::Ptr BaseVersionList::getRecommended() const
{
    if (count() <= 0)
        return nullptr;
    // The first row counts as recommended, so the result of this default changes with the sorting.
    return at(0);
}

QVariant BaseVersionList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= count())
        return QVariant();
    const BaseVersion::Ptr version = at(index.row());
    switch (role) {
    case VersionPointerRole:
        return QVariant::fromValue(version);
    case VersionRole:
        return version->name();
    case VersionIdRole:
        return version->descriptor();
    case TypeRole:
        return version->typeString();
    case JavaMajorRole: {
        // Turns "java17" into "Java 17". The test is case-sensitive, and a name with another
        // beginning is returned unchanged.
        QString name = version->name();
        if (name.startsWith(QLatin1String("java")))
            name.replace(0, 4, QStringLiteral("Java "));
        return name;
    }
    default:
        return QVariant();
    }
}

BaseVersionList::RoleList BaseVersionList::providesRoles() const
{
    return { VersionPointerRole, VersionRole, VersionIdRole, TypeRole };
}

int BaseVersionList::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a row of this flat list, and rows have no children.
    return parent.isValid() ? 0 : count();
}

int BaseVersionList::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QHash<int, QByteArray> BaseVersionList::roleNames() const
{
    // Starts from the inherited names so that the standard roles stay reachable by name.
    QHash<int, QByteArray> roles = QAbstractListModel::roleNames();
    roles.insert(VersionRole, "version");
    roles.insert(VersionIdRole, "versionId");
    roles.insert(ParentGameVersionRole, "parentGameVersion");
    roles.insert(RecommendedRole, "recommended");
    roles.insert(LatestRole, "latest");
    roles.insert(TypeRole, "type");
    roles.insert(BranchRole, "branch");
    roles.insert(PathRole, "path");
    roles.insert(JavaNameRole, "javaName");
    roles.insert(JavaMajorRole, "javaMajor");
    roles.insert(ArchitectureRole, "architecture");
    return roles;
}
