#pragma once

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QRegularExpression>
#include <QSharedPointer>
#include <QStringList>

#include "core/QObjectPtr.h"
#include "modindex/Packwiz.h"

class ResourceOwner;

// The kind of a resource file.
enum class ResourceType : qint32 {
    UNKNOWN,     // not parsed, not found, or destroyed
    ZIPFILE,     // ".zip", ".jar" or ".nilmod"
    SINGLEFILE,  // any other regular file
    FOLDER,
    LITEMOD,     // ".litemod"
};

// Where a resource stands with regard to its platform metadata file.
enum class ResourceStatus : qint32 {
    INSTALLED,      // file and metadata both present
    NOT_INSTALLED,  // metadata whose file is missing
    NO_METADATA,    // file without metadata
    UNKNOWN,
};

enum class SortType : qint32 {
    NAME,
    DATE,
    VERSION,
    ENABLED,
    PACK_FORMAT,
    PROVIDER,
    SIZE,
    SIDE,
    MC_VERSIONS,
    LOADERS,
    RELEASE_TYPE,
    REQUIRES,
    REQUIRED_BY,
};

enum class EnableAction : qint32 { ENABLE, DISABLE, TOGGLE };

QDebug operator<<(QDebug debug, ResourceType type);
QDebug operator<<(QDebug debug, ResourceStatus status);

// One entry of a content folder, a file or a folder. What it knows comes from the file name and
// file information alone; the kinds read the contents in their parse tasks.
class Resource : public QObject {
    Q_OBJECT
public:
    using Ptr = shared_qobject_ptr<Resource>;

    explicit Resource(QObject *parent = nullptr);
    explicit Resource(const QFileInfo &file);
    ~Resource() override = default;

    void setFile(const QFileInfo &file);
    void parseFile();

    QFileInfo fileInfo() const { return m_fileInfo; }
    QDateTime changedTime() const { return m_changedTime; }
    QString internalId() const { return m_internalId; }
    ResourceType type() const { return m_type; }
    bool enabled() const { return m_enabled; }
    QString sizeText() const { return m_sizeText; }
    qint64 sizeValue() const { return m_sizeValue; }
    ResourceStatus status() const { return m_status; }
    void setStatus(ResourceStatus status) { m_status = status; }
    // Null when the folder's index holds no record for the resource.
    QSharedPointer<const Packwiz::V1::Mod> metadata() const { return m_metadata; }
    QSharedPointer<Packwiz::V1::Mod> metadata() { return m_metadata; }
    bool isSymLink() const { return m_fileInfo.isSymLink(); }

    bool isResolving() const { return m_isResolving; }
    bool isResolved() const { return m_isResolved; }
    bool shouldResolve() const { return !m_isResolving && !m_isResolved; }
    int resolutionTicket() const { return m_resolutionTicket; }
    void setResolving(bool resolving, int ticket)
    {
        m_isResolving = resolving;
        m_resolutionTicket = ticket;
    }

    virtual QString name() const;
    virtual bool valid() const { return m_type != ResourceType::UNKNOWN; }
    QString provider() const;
    virtual QString homepage() const;
    QStringList issues() const;
    QString getOriginalFileName() const;
    bool isSymLinkUnder(const QString &instPath) const;
    bool isMoreThanOneHardLink() const { return m_hardLinks > 1; }

    virtual int compare(const Resource &other, SortType type) const;
    virtual bool applyFilter(QRegularExpression filter) const;

    void setMetadata(QSharedPointer<Packwiz::V1::Mod> &&metadata);
    void setMetadata(const Packwiz::V1::Mod &metadata);
    void updateIssues(const ResourceOwner *owner);

    // True when the file was renamed.
    bool enable(EnableAction action);
    bool destroy(const QDir &indexDir, bool preserveMetadata = false, bool attemptTrash = true);
    void destroyMetadata(const QDir &indexDir);

protected:
    QFileInfo m_fileInfo;
    QDateTime m_changedTime;
    QString m_internalId;
    QString m_name;
    ResourceType m_type = ResourceType::UNKNOWN;
    ResourceStatus m_status = ResourceStatus::UNKNOWN;
    QSharedPointer<Packwiz::V1::Mod> m_metadata;
    bool m_enabled = true;
    QStringList m_issues;
    bool m_isResolving = false;
    bool m_isResolved = false;
    int m_resolutionTicket = 0;
    QString m_sizeText;
    qint64 m_sizeValue = 0;
    quint64 m_hardLinks = 0;
};
