/*
 * Holds one list of packs and answers the view from memory; only logos are fetched, through one
 * PackLogoCache that serves both the decorations and getLogo. Each change to the list is wrapped
 * in the model's begin and end calls, so that the filter and view on top keep up. Every logo
 * request derives its address with logoUrl, so one name leads to one address.
 */
#include "LegacyFtbListModel.h"

#include <QColor>
#include <QIcon>
#include <QLoggingCategory>
#include <QSize>
#include <QUrl>

#include "core/Config.h"
#include "modplatform/modpack/PackAddress.h"
#include "ui/newinstance/PackLogoCache.h"
#include "ui/widgets/ProjectItemDelegate.h"

Q_LOGGING_CATEGORY(legacyFtbListLogC, "launcher.newinstance.legacyftb")

namespace LegacyFTB {

namespace {

// At most 100 characters: cut before the last line break or blank of the first 97.
QString shortened(const QString &description)
{
    if (description.size() <= 100)
        return description;
    const QString head = description.left(97);
    QString text = head;
    const qsizetype lineBreak = head.lastIndexOf(QStringLiteral("<br>"));
    if (lineBreak >= 0)
        text = head.left(lineBreak);
    const qsizetype blank = head.lastIndexOf(u' ');
    // The blank counts only if it comes before the cut already made: with a line break at 60, a
    // last blank at 90 leaves 60 characters and one at 50 leaves 50. Without either, all 97 stay,
    // and the dots make 100.
    if (blank >= 0 && blank < text.size())
        text = text.left(blank);
    return text + QStringLiteral("...");
}

}  // namespace

ListModel::ListModel(QObject *parent) : QAbstractListModel(parent)
{
    m_logos = new PackLogoCache(this, {QStringLiteral("FTBPacks"), QStringLiteral("FTB Icon Download for %1")}, [this](int row) {
        // Reads the list as it is at the time of the call; the row has to be a valid one then.
        const QString &logo = m_modpacks.at(row).logo;
        return PackLogoCache::Logo{logo, logoUrl(logo)};
    });
}

ListModel::~ListModel() = default;

QUrl ListModel::logoUrl(const QString &logo)
{
    // The name comes from the server's list: it stays one segment below "static/".
    return logo.isEmpty() ? QUrl() : QUrl(BuildConfig.legacyFtbBaseUrl + QStringLiteral("static/") + PackAddress::urlSegment(logo));
}

void ListModel::fill(const ModpackList &modpacks)
{
    beginResetModel();
    m_modpacks = modpacks;
    endResetModel();
}

void ListModel::addPack(const Modpack &modpack)
{
    beginResetModel();
    m_modpacks.append(modpack);
    endResetModel();
}

void ListModel::clear()
{
    beginResetModel();
    m_modpacks.clear();
    endResetModel();
}

void ListModel::remove(int row)
{
    // Checked before beginRemoveRows, which must not announce a row that does not exist.
    if (row < 0 || row >= m_modpacks.size()) {
        qCWarning(legacyFtbListLogC) << "Attempt to remove FTB modpacks with invalid row" << row;
        return;
    }
    beginRemoveRows(QModelIndex(), row, row);
    m_modpacks.removeAt(row);
    endRemoveRows();
}

QString ListModel::translatePackType(PackType type)
{
    switch (type) {
    case PackType::Public:
        return tr("Public Modpack");
    case PackType::ThirdParty:
        return tr("Third Party Modpack");
    case PackType::Private:
        return tr("Private Modpack");
    }
    qCWarning(legacyFtbListLogC) << "Unknown FTB modpack type:" << int(type);
    return {};
}

int ListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: without the check for a parent, a tree view would find the whole list
    // again below each pack.
    return parent.isValid() ? 0 : int(m_modpacks.size());
}

int ListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant ListModel::data(const QModelIndex &index, int role) const
{
    const int pos = index.row();
    if (!index.isValid() || pos < 0 || pos >= m_modpacks.size())
        return QStringLiteral("INVALID INDEX %1").arg(pos);
    const Modpack &pack = m_modpacks.at(pos);
    switch (role) {
    case Qt::DisplayRole:
    case ProjectItemDelegate::TitleRole:
        return pack.name;
    case Qt::DecorationRole:
        return m_logos->decoration(pack.logo, logoUrl(pack.logo));
    case Qt::ToolTipRole:
        return shortened(pack.description);
    case Qt::ForegroundRole:
        // Broken is tested first, so a pack that is both broken and bugged gets the red of a
        // broken one.
        if (pack.broken)
            return QColor(255, 0, 50);
        if (pack.bugged)
            return QColor(244, 229, 66);
        return {};
    case Qt::SizeHintRole:
        return QSize(0, 58);
    case Qt::UserRole:
        // The whole pack travels in this role; the page reads it back through its filter model.
        return QVariant::fromValue(pack);
    case ProjectItemDelegate::DescriptionRole:
        return pack.description;
    case ProjectItemDelegate::InstalledRole:
        return false;
    default:
        return {};
    }
}

void ListModel::getLogo(const QString &logo, LogoCallback callback, const QObject *receiver)
{
    m_logos->getLogo(logo, logoUrl(logo), std::move(callback), receiver);
}

void ListModel::dropWaitingLogo()
{
    m_logos->dropWaitingCallback();
}

}  // namespace LegacyFTB
