#pragma once

#include "versions/ProblemProvider.h"
#include "versions/VersionFile.h"
#include "versions/meta/Require.h"
#include "versions/meta/Version.h"
#include "versions/meta/VersionList.h"

#include "core/QObjectPtr.h"

#include "modindex/ModPlatform.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <variant>

class PackProfile;
class LaunchProfile;
class QDebug;

struct UpdateActionChangeVersion {
    QString targetVersion;
};
struct UpdateActionLatestRecommendedCompatible {
    QString parentUid;
    QString parentName;
    QString parentVersion;
};
struct UpdateActionRemove {};
struct UpdateActionImportantChanged {
    QString oldVersion;
};

// One entry of an instance's component list: the chosen uid and version, the user's flags, a
// cache of its version file's facts, and the version file once bound (a meta-data version or a
// local patch). The list owns it through a shared_qobject_ptr.
class Component : public QObject, public ProblemProvider {
    Q_OBJECT
public:
    using UpdateAction = std::variant<std::monostate, UpdateActionChangeVersion, UpdateActionLatestRecommendedCompatible,
                                      UpdateActionRemove, UpdateActionImportantChanged>;

    struct ModloaderEntry {
        ModPlatform::ModLoaderType type;
        QStringList knownConflictingComponents;
    };
    static const QMap<QString, ModloaderEntry> KNOWN_MODLOADERS;

    // A uid becomes a file name in patches/ and a folder in meta/; anything else is refused.
    static bool isValidUid(const QString &uid);

    Component(PackProfile *parent, const QString &uid);
    // A custom component made from a version file the caller has just written.
    Component(PackProfile *parent, const QString &uid, const VersionFilePtr &file);
    ~Component() override = default;

    void applyTo(LaunchProfile *profile);

    bool isEnabled() const;
    bool setEnabled(bool state);
    bool canBeDisabled() const;
    bool isMoveable() const { return true; }
    bool isCustomizable() const;
    bool isRevertible() const;
    bool isRemovable() const;
    bool isCustom() const;
    bool isVersionChangeable(bool wait = true);
    bool isKnownModloader() const;
    QStringList knownConflictingComponents() const;

    void setOrder(int order);
    int getOrder() const;

    QString getID() const { return m_uid; }
    QString getName() const;
    QString getVersion() const { return m_cachedVersion; }
    // May be null.
    Meta::Version::Ptr getMeta() const { return m_metaVersion; }
    QDateTime getReleaseDateTime() const;
    QString getFilename() const;
    // May be null.
    VersionFilePtr getVersionFile() const;
    // Null when the meta-data index does not know the uid.
    std::shared_ptr<Meta::VersionList> getVersionList() const;

    void setImportant(bool state);

    QList<ProblemEntry> getProblems() const override;
    ProblemSeverity getProblemSeverity() const override;
    void addComponentProblem(ProblemSeverity severity, const QString &description);
    void resetComponentProblems();

    void setVersion(const QString &version);
    bool customize();
    bool revert();
    void updateCachedData();
    void waitLoadMeta();

    void setUpdateAction(const UpdateAction &action) { m_updateAction = action; }
    UpdateAction getUpdateAction() const { return m_updateAction; }
    void clearUpdateAction() { m_updateAction = std::monostate {}; }

signals:
    void dataChanged();

public:
    // The components file and the resolver read and write these directly.
    PackProfile *m_parent = nullptr;
    QString m_uid;
    QString m_version;
    bool m_dependencyOnly = false;
    bool m_important = false;
    bool m_disabled = false;
    QString m_cachedName;
    QString m_cachedVersion;
    Meta::RequireSet m_cachedRequires;
    Meta::RequireSet m_cachedConflicts;
    bool m_cachedVolatile = false;
    bool m_orderOverride = false;
    int m_order = 0;
    Meta::Version::Ptr m_metaVersion;
    VersionFilePtr m_file;
    bool m_loaded = false;

private:
    QList<ProblemEntry> m_componentProblems;
    ProblemSeverity m_componentProblemSeverity = ProblemSeverity::None;
    UpdateAction m_updateAction;
};

using ComponentPtr = shared_qobject_ptr<Component>;

QDebug operator<<(QDebug debug, const Component &component);
