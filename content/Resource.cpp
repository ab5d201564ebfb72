#include "Resource.h"

#include <QCoreApplication>

#include "ResourceOwner.h"
#include "core/FileSystem.h"
#include "core/FilesystemInfo.h"
#include "core/StringUtils.h"

namespace {

const QString disabledSuffix = QStringLiteral(".disabled");

// A free "<base>.duplicate[N].<suffix>.disabled" beside `path`, so that a file disabled next to
// an existing disabled twin keeps a name that enabling can undo.
QString freeDisabledName(const QFileInfo &file)
{
    const QString folder = file.absolutePath();
    const QString base = file.completeBaseName();
    const QString suffix = file.suffix().isEmpty() ? QString() : QLatin1Char('.') + file.suffix();
    for (int n = 1;; ++n) {
        const QString marker = n == 1 ? QStringLiteral(".duplicate") : QStringLiteral(".duplicate%1").arg(n);
        const QString enabledName = FS::PathCombine(folder, base + marker + suffix);
        const QString disabledName = enabledName + disabledSuffix;
        if (!QFileInfo::exists(enabledName) && !QFileInfo::exists(disabledName))
            return disabledName;
    }
}

}  // namespace

QDebug operator<<(QDebug debug, ResourceType type)
{
    QDebugStateSaver saver(debug);
    switch (type) {
        case ResourceType::ZIPFILE: return debug.noquote() << "ZIPFILE";
        case ResourceType::SINGLEFILE: return debug.noquote() << "SINGLEFILE";
        case ResourceType::FOLDER: return debug.noquote() << "FOLDER";
        case ResourceType::LITEMOD: return debug.noquote() << "LITEMOD";
        default: return debug.noquote() << "UNKNOWN";
    }
}

QDebug operator<<(QDebug debug, ResourceStatus status)
{
    QDebugStateSaver saver(debug);
    switch (status) {
        case ResourceStatus::INSTALLED: return debug.noquote() << "INSTALLED";
        case ResourceStatus::NOT_INSTALLED: return debug.noquote() << "NOT_INSTALLED";
        case ResourceStatus::NO_METADATA: return debug.noquote() << "NO_METADATA";
        default: return debug.noquote() << "UNKNOWN";
    }
}

Resource::Resource(QObject *parent) : QObject(parent) {}

Resource::Resource(const QFileInfo &file) : QObject(nullptr), m_fileInfo(file)
{
    parseFile();
}

void Resource::setFile(const QFileInfo &file)
{
    m_fileInfo = file;
    parseFile();
}

void Resource::parseFile()
{
    m_fileInfo.refresh();
    QString fileName = m_fileInfo.fileName();
    m_internalId = fileName;
    m_type = ResourceType::UNKNOWN;

    if (m_fileInfo.isDir()) {
        const QDir dir(m_fileInfo.filePath());
        m_sizeValue = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size();
        m_sizeText = QStringLiteral("%1 %2").arg(m_sizeValue).arg(m_sizeValue == 1 ? tr("item") : tr("items"));
    } else {
        m_sizeValue = m_fileInfo.size();
        m_sizeText = StringUtils::humanReadableFileSize(double(m_sizeValue), true, 1);
    }
    m_hardLinks = quint64(qMax(0, FS::hardLinkCount(m_fileInfo.absoluteFilePath())));

    if (m_fileInfo.isDir()) {
        m_type = ResourceType::FOLDER;
        m_name = fileName;
    } else if (m_fileInfo.isFile()) {
        if (fileName.endsWith(disabledSuffix)) {
            fileName.chop(disabledSuffix.size());
            m_enabled = false;
        }
        if (fileName.endsWith(QLatin1String(".zip")) || fileName.endsWith(QLatin1String(".jar"))) {
            m_type = ResourceType::ZIPFILE;
            fileName.chop(4);
        } else if (fileName.endsWith(QLatin1String(".nilmod"))) {
            m_type = ResourceType::ZIPFILE;
            fileName.chop(7);
        } else if (fileName.endsWith(QLatin1String(".litemod"))) {
            m_type = ResourceType::LITEMOD;
            fileName.chop(8);
        } else {
            m_type = ResourceType::SINGLEFILE;
        }
        m_name = fileName;
    }
    m_changedTime = m_fileInfo.lastModified();
}

QString Resource::name() const
{
    if (m_metadata)
        return m_metadata->name;
    return m_name;
}

QString Resource::provider() const
{
    if (m_metadata)
        return ModPlatform::ProviderCapabilities::readableName(m_metadata->provider);
    return tr("Unknown");
}

QString Resource::homepage() const
{
    if (m_metadata)
        return ModPlatform::getMetaURL(m_metadata->provider, m_metadata->project_id);
    return {};
}

QStringList Resource::issues() const
{
    QStringList translated;
    translated.reserve(m_issues.size());
    for (const QString &issue : m_issues)
        translated.append(QCoreApplication::translate("Resource", issue.toUtf8().constData()));
    return translated;
}

QString Resource::getOriginalFileName() const
{
    QString fileName = m_fileInfo.fileName();
    if (!m_enabled)
        fileName.chop(disabledSuffix.size());
    return fileName;
}

bool Resource::isSymLinkUnder(const QString &instPath) const
{
    if (isSymLink())
        return true;
    const QDir instDir(instPath);
    const QString relAbsPath = instDir.relativeFilePath(m_fileInfo.absoluteFilePath());
    const QString relCanonPath = instDir.relativeFilePath(m_fileInfo.canonicalFilePath());
    return relAbsPath != relCanonPath;
}

int Resource::compare(const Resource &other, SortType type) const
{
    switch (type) {
        case SortType::NAME: {
            static const QRegularExpression leadingArticle(QStringLiteral("^(?:the|teh) +"),
                                                           QRegularExpression::CaseInsensitiveOption);
            QString mine = name();
            QString theirs = other.name();
            mine = mine.remove(leadingArticle).trimmed();
            theirs = theirs.remove(leadingArticle).trimmed();
            return QString::compare(mine, theirs, Qt::CaseInsensitive);
        }
        case SortType::DATE:
            if (m_changedTime > other.m_changedTime)
                return 1;
            if (m_changedTime < other.m_changedTime)
                return -1;
            return 0;
        case SortType::PROVIDER:
            return QString::compare(provider(), other.provider(), Qt::CaseInsensitive);
        case SortType::SIZE:
            if (m_type != other.m_type) {
                if (m_type == ResourceType::FOLDER)
                    return -1;
                if (other.m_type == ResourceType::FOLDER)
                    return 1;
            }
            if (m_sizeValue > other.m_sizeValue)
                return 1;
            if (m_sizeValue < other.m_sizeValue)
                return -1;
            return 0;
        default:
            if (m_enabled && !other.m_enabled)
                return 1;
            if (!m_enabled && other.m_enabled)
                return -1;
            return 0;
    }
}

bool Resource::applyFilter(QRegularExpression filter) const
{
    return filter.match(name()).hasMatch();
}

void Resource::setMetadata(QSharedPointer<Packwiz::V1::Mod> &&metadata)
{
    if (m_status == ResourceStatus::NO_METADATA)
        m_status = ResourceStatus::INSTALLED;
    m_metadata = std::move(metadata);
}

void Resource::setMetadata(const Packwiz::V1::Mod &metadata)
{
    setMetadata(QSharedPointer<Packwiz::V1::Mod>::create(metadata));
}

void Resource::updateIssues(const ResourceOwner *owner)
{
    m_issues.clear();
    if (!owner || !m_metadata)
        return;
    const QString gameVersion = owner->gameVersion();
    if (!m_metadata->mcVersions.isEmpty() && !m_metadata->mcVersions.contains(gameVersion))
        m_issues.append(QT_TR_NOOP("Not marked as compatible with the instance's game version."));
}

bool Resource::enable(EnableAction action)
{
    if (m_type == ResourceType::UNKNOWN || m_type == ResourceType::FOLDER)
        return false;
    if (action == EnableAction::TOGGLE)
        action = m_enabled ? EnableAction::DISABLE : EnableAction::ENABLE;
    if ((action == EnableAction::ENABLE && m_enabled) || (action == EnableAction::DISABLE && !m_enabled))
        return false;

    const QString path = m_fileInfo.absoluteFilePath();
    QString newPath;
    if (action == EnableAction::DISABLE) {
        newPath = path + disabledSuffix;
        if (QFileInfo::exists(newPath))
            newPath = freeDisabledName(m_fileInfo);
    } else {
        if (!path.endsWith(disabledSuffix))
            return false;
        newPath = path.chopped(disabledSuffix.size());
    }

    if (!QFile::rename(path, newPath)) {
        qWarning() << "Could not rename" << path << "to" << newPath;
        return false;
    }
    setFile(QFileInfo(newPath));
    m_enabled = action == EnableAction::ENABLE;
    return true;
}

bool Resource::destroy(const QDir &indexDir, bool preserveMetadata, bool attemptTrash)
{
    m_type = ResourceType::UNKNOWN;
    if (!preserveMetadata) {
        qDebug() << QString("Destroying metadata for '%1' on purpose").arg(name());
        destroyMetadata(indexDir);
    }
    if (attemptTrash && FS::trash(m_fileInfo.filePath()))
        return true;
    return FS::deletePath(m_fileInfo.filePath());
}

void Resource::destroyMetadata(const QDir &indexDir)
{
    // Without a record there is nothing of ours to delete: a display name may well be the slug
    // of another project's metadata.
    if (m_metadata)
        Packwiz::V1::deleteModIndex(indexDir, m_metadata->slug);
    m_metadata.reset();
}
