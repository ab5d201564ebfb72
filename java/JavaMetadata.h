#pragma once

#include "versions/BaseVersion.h"
#include "java/JavaVersion.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <memory>

namespace Java {

enum class DownloadType { Manifest, Archive, Unknown };

QString downloadTypeToString(DownloadType type);
DownloadType parseDownloadType(const QString &text);

// One downloadable runtime of the meta-data server, as one element of a version's "runtimes".
class Metadata : public BaseVersion {
public:
    using Ptr = std::shared_ptr<Metadata>;

    QString descriptor() const override { return version.toString(); }
    QString name() const override { return m_name; }
    QString typeString() const override { return vendor; }

    bool operator<(BaseVersion &rhs) override;
    bool operator>(BaseVersion &rhs) override;

    bool operator<(const Metadata &rhs) const;
    bool operator==(const Metadata &rhs) const;
    bool operator>(const Metadata &rhs) const;

    QString m_name;
    QString vendor;
    QString url;
    QDateTime releaseTime;
    QString checksumType;
    QString checksumHash;
    DownloadType downloadType = DownloadType::Unknown;
    QString packageType;
    JavaVersion version;
    QString runtimeOS;
};

// Throws Json::JsonException when "checksum" or "version" is there but not an object.
Metadata::Ptr parseJavaMeta(const QJsonObject &in);

}  // namespace Java
