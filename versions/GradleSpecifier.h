#pragma once

#include <QString>

#include <optional>

// A maven coordinate, group:artifact:version[:classifier][@extension].
class GradleSpecifier {
public:
    GradleSpecifier() = default;
    explicit GradleSpecifier(const QString &value);

    bool isValid() const { return m_valid; }
    const QString &invalidValue() const { return m_invalidValue; }
    const QString &groupId() const { return m_groupId; }
    const QString &artifactId() const { return m_artifactId; }
    const QString &version() const { return m_version; }
    const QString &classifier() const { return m_classifier; }
    const std::optional<QString> &extension() const { return m_extension; }
    void setClassifier(const QString &classifier) { m_classifier = classifier; }

    QString toString() const;
    QString getFileName() const;
    // Path below the libraries folder; empty for an invalid coordinate and for one whose parts
    // (or the override) would climb out of that folder.
    QString storagePath(const QString &fileNameOverride = QString()) const;
    bool matchName(const GradleSpecifier &other) const;
    QString groupAndArtifact() const;

private:
    QString m_invalidValue;
    QString m_groupId;
    QString m_artifactId;
    QString m_version;
    QString m_classifier;
    std::optional<QString> m_extension;
    bool m_valid = false;
};
