/*
 * Holds what was read from a data pack's metadata and turns its format numbers into game versions
 * for display and filtering. The parser in DataPackUtils stores its results through the three
 * setters, which take m_dataLock. Game versions come from lookup(), which asks the virtual
 * mappings(), so a subclass with its own table changes both the text and the filter. The image
 * lives in the shared pixmap cache and may be dropped from it; image() then has DataPackUtils read
 * the file again, and the result comes back through setImage().
 */
#include "DataPack.h"

#include <QDebug>
#include <QMutexLocker>

#include "DataPackUtils.h"
#include "PixmapCache.h"

namespace {

// Compares instead of subtracting: the numbers come from a file and may lie anywhere in the int
// range, so a difference could overflow.
int threeWay(int mine, int theirs)
{
    return mine > theirs ? 1 : (mine < theirs ? -1 : 0);
}

// A zero minor is left out: {88, 0} becomes "88" and {83, 1} becomes "83.1".
QString formatText(DataPack::FormatPair format)
{
    QString text = QString::number(format.first);
    if (format.second != 0)
        text += u'.' + QString::number(format.second);
    return text;
}

// lookup() reports a miss as a pair of default versions, so an empty lower version means that the
// format has no row.
bool found(const std::pair<Version, Version> &range)
{
    return !range.first.toString().isEmpty();
}

}  // namespace

// If a key is listed twice, the later row replaces the earlier one, as QMap::insert() does.
DataPack::Mappings DataPack::buildMappings(std::initializer_list<TableEntry> entries)
{
    Mappings table;
    for (const auto &[key, versions] : entries)
        table.insert(key, {Version(QString::fromLatin1(versions.first)), Version(QString::fromLatin1(versions.second))});
    return table;
}

// The table is built on the first call; later calls return implicitly shared copies, which are
// cheap. Nothing falls back from a minor to its major: {83, 1} gives 25w33a, while {83, 2} has no
// row and gives no versions.
DataPack::Mappings DataPack::mappings() const
{
    // Every data-pack format up to the last snapshot known here; exact keys only.
    static const Mappings table = buildMappings({
        {{4, 0}, {"1.13", "1.14.4"}},
        {{5, 0}, {"1.15", "1.16.1"}},
        {{6, 0}, {"1.16.2", "1.16.5"}},
        {{7, 0}, {"1.17", "1.17.1"}},
        {{8, 0}, {"1.18", "1.18.1"}},
        {{9, 0}, {"1.18.2", "1.18.2"}},
        {{10, 0}, {"1.19", "1.19.3"}},
        {{11, 0}, {"23w03a", "23w05a"}},
        {{12, 0}, {"1.19.4", "1.19.4"}},
        {{13, 0}, {"23w12a", "23w14a"}},
        {{14, 0}, {"23w16a", "23w17a"}},
        {{15, 0}, {"1.20", "1.20.1"}},
        {{16, 0}, {"23w31a", "23w31a"}},
        {{17, 0}, {"23w32a", "23w35a"}},
        {{18, 0}, {"1.20.2", "1.20.2"}},
        {{19, 0}, {"23w40a", "23w40a"}},
        {{20, 0}, {"23w41a", "23w41a"}},
        {{21, 0}, {"23w42a", "23w42a"}},
        {{22, 0}, {"23w43a", "23w43b"}},
        {{23, 0}, {"23w44a", "23w44a"}},
        {{24, 0}, {"23w45a", "23w45a"}},
        {{25, 0}, {"23w46a", "23w46a"}},
        {{26, 0}, {"1.20.3", "1.20.4"}},
        {{27, 0}, {"23w51a", "23w51b"}},
        {{28, 0}, {"24w03a", "24w03b"}},
        {{29, 0}, {"24w04a", "24w04a"}},
        {{30, 0}, {"24w05a", "24w05b"}},
        {{31, 0}, {"24w06a", "24w06a"}},
        {{32, 0}, {"24w07a", "24w07a"}},
        {{33, 0}, {"24w09a", "24w09a"}},
        {{34, 0}, {"24w10a", "24w10a"}},
        {{35, 0}, {"24w11a", "24w11a"}},
        {{36, 0}, {"24w12a", "24w12a"}},
        {{37, 0}, {"24w13a", "24w13a"}},
        {{38, 0}, {"24w14a", "24w14a"}},
        {{39, 0}, {"1.20.5-pre1", "1.20.5-pre1"}},
        {{40, 0}, {"1.20.5-pre2", "1.20.5-pre2"}},
        {{41, 0}, {"1.20.5", "1.20.6"}},
        {{42, 0}, {"24w18a", "24w18a"}},
        {{43, 0}, {"24w19a", "24w19b"}},
        {{44, 0}, {"24w20a", "24w20a"}},
        {{45, 0}, {"24w21a", "24w21b"}},
        {{46, 0}, {"1.21-pre1", "1.21-pre1"}},
        {{47, 0}, {"1.21-pre2", "1.21-pre2"}},
        {{48, 0}, {"1.21", "1.21.1"}},
        {{49, 0}, {"24w33a", "24w33a"}},
        {{50, 0}, {"24w34a", "24w34a"}},
        {{51, 0}, {"24w35a", "24w35a"}},
        {{52, 0}, {"24w36a", "24w36a"}},
        {{53, 0}, {"24w37a", "24w37a"}},
        {{54, 0}, {"24w38a", "24w38a"}},
        {{55, 0}, {"24w39a", "24w39a"}},
        {{56, 0}, {"24w40a", "24w40a"}},
        {{57, 0}, {"1.21.2", "1.21.3"}},
        {{58, 0}, {"24w44a", "24w44a"}},
        {{59, 0}, {"24w45a", "24w45a"}},
        {{60, 0}, {"24w46a", "1.21.4-pre1"}},
        {{61, 0}, {"1.21.4", "1.21.4"}},
        {{62, 0}, {"25w02a", "25w02a"}},
        {{63, 0}, {"25w03a", "25w03a"}},
        {{64, 0}, {"25w04a", "25w04a"}},
        {{65, 0}, {"25w05a", "25w05a"}},
        {{66, 0}, {"25w06a", "25w06a"}},
        {{67, 0}, {"25w07a", "25w07a"}},
        {{68, 0}, {"25w08a", "25w08a"}},
        {{69, 0}, {"25w09a", "25w09b"}},
        {{70, 0}, {"25w10a", "1.21.5-pre1"}},
        {{71, 0}, {"1.21.5", "1.21.5"}},
        {{72, 0}, {"25w15a", "25w15a"}},
        {{73, 0}, {"25w16a", "25w16a"}},
        {{74, 0}, {"25w17a", "25w17a"}},
        {{75, 0}, {"25w18a", "25w18a"}},
        {{76, 0}, {"25w19a", "25w19a"}},
        {{77, 0}, {"25w20a", "25w20a"}},
        {{78, 0}, {"25w21a", "25w21a"}},
        {{79, 0}, {"1.21.6-pre1", "1.21.6-pre2"}},
        {{80, 0}, {"1.21.6", "1.21.6"}},
        {{81, 0}, {"1.21.7", "1.21.8"}},
        {{82, 0}, {"25w31a", "25w31a"}},
        {{83, 0}, {"25w32a", "25w32a"}},
        {{83, 1}, {"25w33a", "25w33a"}},
        {{84, 0}, {"25w34a", "25w34b"}},
        {{85, 0}, {"25w35a", "25w35a"}},
        {{86, 0}, {"25w36a", "25w36b"}},
        {{87, 0}, {"25w37a", "1.21.9-pre1"}},
        {{87, 1}, {"1.21.9-pre1", "1.21.9-pre1"}},
        {{88, 0}, {"1.21.9", "1.21.10"}},
        {{89, 0}, {"25w41a", "25w41a"}},
        {{90, 0}, {"25w42a", "25w42a"}},
        {{91, 0}, {"25w43a", "25w43a"}},
        {{92, 0}, {"25w44a", "25w44a"}},
        {{93, 0}, {"25w45a", "25w45a"}},
        {{93, 1}, {"25w46a", "25w46a"}},
        {{94, 0}, {"1.21.11-pre1", "1.21.11-pre3"}},
        {{94, 1}, {"1.21.11-pre4", "1.21.11"}},
        {{95, 0}, {"26.1-snap1", "26.1-snap1"}},
        {{96, 0}, {"26.1-snap2", "26.1-snap2"}},
        {{97, 0}, {"26.1-snap3", "26.1-snap3"}},
        {{97, 1}, {"26.1-snap4", "26.1-snap4"}},
        {{98, 0}, {"26.1-snap5", "26.1-snap5"}},
        {{99, 0}, {"26.1-snap6", "26.1-snap6"}},
        {{99, 1}, {"26.1-snap7", "26.1-snap7"}},
        {{99, 2}, {"26.1-snap8", "26.1-snap9"}},
        {{99, 3}, {"26.1-snap10", "26.1-snap10"}},
        {{100, 0}, {"26.1-snap11", "26.1-snap11"}},
    });
    return table;
}

// The three values change under one lock, so two writers cannot mix their results. Zero, or a
// major of zero, stands for a format the pack did not give.
void DataPack::setPackFormat(int format, FormatPair minFormat, FormatPair maxFormat)
{
    const QMutexLocker locker(&m_dataLock);
    m_packFormat = format;
    m_minFormat = minFormat;
    m_maxFormat = maxFormat;
}

void DataPack::setDescription(const QString &description)
{
    const QMutexLocker locker(&m_dataLock);
    m_description = description;
}

// Const because the reload started by the const image() ends here; only the mutable cache state
// changes.
void DataPack::setImage(const QImage &image) const
{
    const QMutexLocker locker(&m_dataLock);
    m_image.store(image);
}

// Do not take m_dataLock in this method: the reload below reaches setImage(), which locks it, and
// a QMutex locked twice by one thread deadlocks.
QPixmap DataPack::image(QSize size, Qt::AspectRatioMode mode) const
{
    if (QPixmap cached = m_image.find(size, mode); !cached.isNull())
        return cached;
    // Without an entry accepted earlier there is nothing to restore, so a pack with no usable
    // image costs no file access here.
    if (!m_image.wasCached())
        return {};
    qDebug() << "Data Pack" << name() << "Had it's image evicted from the cache. reloading...";
    PixmapCache::markCacheMissByEviction();
    DataPackUtils::processPackPNG(this);
    // This can still be null, for example when the file has gone since the first read.
    return m_image.find(size, mode);
}

// A range needs both ends: a minimum of {83, 0} without a maximum is not enough. The version table
// is not asked, so a format newer than its last row is still valid.
bool DataPack::valid() const
{
    return m_packFormat != 0 || (m_minFormat.first != 0 && m_maxFormat.first != 0);
}

std::pair<Version, Version> DataPack::lookup(FormatPair key) const
{
    if (key.first == 0)
        return {};
    // The local copy keeps the table alive while the iterator into it is used.
    const Mappings table = mappings();
    const auto entry = table.constFind(key);
    return entry == table.constEnd() ? std::pair<Version, Version>{} : entry.value();
}

// A single format wins over a range. With this class's table, 48 gives "48 (1.21 - 1.21.1)" and an
// unlisted 200 gives just "200". A range from {83, 1} to {88, 0} takes the low version of its
// first row and the high version of its last: "[83.1 - 88] (25w33a - 1.21.10)". If either end is
// unlisted, the whole range is unrecognized.
QString DataPack::packFormatStr() const
{
    if (m_packFormat != 0) {
        const auto range = lookup({m_packFormat, 0});
        if (!found(range))
            return QString::number(m_packFormat);
        return QStringLiteral("%1 (%2 - %3)")
            .arg(QString::number(m_packFormat), range.first.toString(), range.second.toString());
    }
    const QString low = lookup(m_minFormat).first.toString();
    const QString high = lookup(m_maxFormat).second.toString();
    if (low.isEmpty() || high.isEmpty())
        return tr("Unrecognized");
    // The range is bracketed so that a minor ("83.1") cannot be read as a game version.
    return QStringLiteral("[%1 - %2]").arg(formatText(m_minFormat), formatText(m_maxFormat))
         + QStringLiteral(" (%1 - %2)").arg(low, high);
}

int DataPack::compare(const Resource &other, SortType type) const
{
    if (type != SortType::PACK_FORMAT)
        return Resource::compare(other, type);
    // A resource of another class has no pack format, so the base decides the order.
    const auto *pack = qobject_cast<const DataPack *>(&other);
    if (!pack)
        return Resource::compare(other, type);
    // Only the single format counts here; a pack that gives just a range compares as 0.
    return threeWay(m_packFormat, pack->m_packFormat);
}

bool DataPack::applyFilter(QRegularExpression filter) const
{
    if (filter.match(m_description).hasMatch())
        return true;
    if (filter.match(QString::number(m_packFormat)).hasMatch())
        return true;
    // Only the ends of each version range are tested, not the versions between them: format 10 can
    // match "1.19.3" here but not "1.19.2". Formats that were not given have a zero major and find
    // no row.
    for (const FormatPair key : {FormatPair{m_packFormat, 0}, m_minFormat, m_maxFormat}) {
        const auto range = lookup(key);
        if (!found(range))
            continue;
        if (filter.match(range.first.toString()).hasMatch() || filter.match(range.second.toString()).hasMatch())
            return true;
    }
    return Resource::applyFilter(filter);
}
