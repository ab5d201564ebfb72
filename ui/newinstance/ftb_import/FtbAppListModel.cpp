/*
 * Collects importable instances by scanning two folders, the one in the global settings and the
 * app's own, and serves them to views as a one-column list. A scan replaces the whole list inside
 * a model reset, and changing the player's folder stores it before scanning again. The list stays
 * empty until update or setPath runs.
 */
#include "FtbAppListModel.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QSize>

#include "core/ApplicationServices.h"
#include "core/GlobalSettingKeys.h"
#include "core/SettingsObject.h"
#include "ui/widgets/ProjectItemDelegate.h"

namespace FTBImportAPP {

namespace {

std::shared_ptr<SettingsObject> settings()
{
    // Without a running application there are no settings: callers get a null pointer and must
    // check it.
    ApplicationServices *application = ApplicationServices::instance();
    return application ? application->settings() : nullptr;
}

QString userFolder()
{
    const auto global = settings();
    return global ? global->get(GlobalSettingKeys::FTBAppInstancesPath) : QString();
}

}  // namespace

ListModel::ListModel(QObject *parent) : QAbstractListModel(parent), m_instancesPath(getDynamicPath()) {}

ListModel::~ListModel() = default;

void ListModel::update()
{
    beginResetModel();
    m_modpacks.clear();
    // The player's folder goes first, so of two entries with the same path its one is kept and the
    // app's is skipped.
    scan(userFolder());
    scan(m_instancesPath);
    endResetModel();
}

void ListModel::scan(const QString &folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    // Looks one level deep, as no Subdirectories flag is given: each direct subfolder is one
    // candidate instance.
    QDirIterator it(folder, QDir::Dirs | QDir::Readable | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::FollowSymlinks);
    while (it.hasNext()) {
        const QString path = it.next();
        const bool known = std::any_of(m_modpacks.cbegin(), m_modpacks.cend(), [&path](const Modpack &pack) { return pack.path == path; });
        if (known)
            continue;
        Modpack pack = parseDirectory(path);
        // An empty path marks a folder that gave no instance.
        if (!pack.path.isEmpty())
            m_modpacks.append(std::move(pack));
    }
}

void ListModel::setPath(const QString &path)
{
    if (const auto global = settings())
        global->set(GlobalSettingKeys::FTBAppInstancesPath, path);
    update();
}

QString ListModel::getUserPath() const
{
    const QString chosen = userFolder();
    return chosen.isEmpty() ? m_instancesPath : chosen;
}

// A flat list: nothing below a row, or a view would draw every instance again under each one.
int ListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_modpacks.size());
}

int ListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant ListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_modpacks.size())
        return {};
    const Modpack &pack = m_modpacks.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case ProjectItemDelegate::TitleRole:
        return pack.name;
    case Qt::DecorationRole:
        return pack.icon;
    case Qt::ToolTipRole:
    case ProjectItemDelegate::DescriptionRole:
        return tr("Minecraft %1").arg(pack.mcVersion);
    case Qt::SizeHintRole:
        return QSize(0, 58);
    case Qt::UserRole:
        // The page reads the whole pack back from this role when a row is chosen.
        return QVariant::fromValue(pack);
    case ProjectItemDelegate::InstalledRole:
        return false;
    default:
        return {};
    }
}

}  // namespace FTBImportAPP
