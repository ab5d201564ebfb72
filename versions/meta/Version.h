#pragma once

#include "BaseEntity.h"
#include "Require.h"

#include "versions/BaseVersion.h"
#include "versions/VersionFile.h"

#include "core/Version.h"

#include <QDateTime>
#include <QJsonObject>
#include <QObject>

#include <memory>

namespace Meta {

// One version of one package: its record in the version list and, once loaded, its version
// file. A version list keeps exactly one object per id and merges new data into it.
class Version : public QObject, public BaseVersion, public BaseEntity {
    Q_OBJECT
public:
    using Ptr = std::shared_ptr<Version>;

    Version(const QString &uid, const QString &version);
    ~Version() override = default;

    QString descriptor() const override { return m_version; }
    QString name() const override;
    QString typeString() const override { return m_type; }

    QString localFilename() const override;
    void parse(const QJsonObject &obj) override;

    QString uid() const { return m_uid; }
    QString version() const { return m_version; }
    QString type() const { return m_type; }
    QDateTime time() const;
    qint64 rawTime() const { return m_time; }
    const RequireSet &requiredSet() const { return m_requires; }
    const RequireSet &conflictsSet() const { return m_conflicts; }
    bool isRecommended() const { return m_recommended; }
    bool providesRecommendations() const { return m_providesRecommendations; }
    bool isVolatile() const { return m_volatile; }
    // Null while the version file is not loaded.
    VersionFilePtr data() const { return m_data; }
    ::Version toComparableVersion() const;

    void setType(const QString &type);
    void setTime(qint64 time);
    void setRequires(const RequireSet &reqs, const RequireSet &conflicts);
    void setRecommended(bool recommended) { m_recommended = recommended; }
    void setVolatile(bool volatileFlag) { m_volatile = volatileFlag; }
    void setProvidesRecommendations() { m_providesRecommendations = true; }
    void setData(const VersionFilePtr &data) { m_data = data; }

    // What a version list (or a version file) says about this version.
    void mergeFromList(const Ptr &other);
    // A freshly parsed version file: the record, then the file itself.
    void merge(const Ptr &other);

signals:
    void typeChanged();
    void timeChanged();
    void requiresChanged();

private:
    QString m_uid;
    QString m_version;
    QString m_type;
    qint64 m_time = 0;
    RequireSet m_requires;
    RequireSet m_conflicts;
    bool m_recommended = false;
    bool m_providesRecommendations = false;
    bool m_volatile = false;
    VersionFilePtr m_data;
};

// Throws Json::JsonException for a malformed record.
Version::Ptr readVersionRecord(const QString &uid, const QJsonObject &obj);
// Reads a version file and merges it into `version`. Throws.
void parseVersion(const QJsonObject &obj, Version *version);

}  // namespace Meta

Q_DECLARE_METATYPE(Meta::Version::Ptr)
