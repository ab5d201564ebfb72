#include "LogModel.h"

// The ring is allocated as lines come, not up to its limit at once: a launcher log of a few
// dozen lines need not hold a hundred thousand empty slots from the start.
LogModel::LogModel(QObject *parent) : QAbstractListModel(parent) {}

int LogModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_numLines;
}

QVariant LogModel::data(const QModelIndex &index, int role) const
{
    const int row = index.row();
    if (row < 0 || row >= m_numLines)
        return {};
    const Entry &entry = m_content.at(slotOf(row));
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return entry.line;
    if (role == Qt::UserRole)
        return int(MessageLevel::Enum(entry.level));
    return {};
}

void LogModel::append(MessageLevel level, QString line)
{
    if (m_suspended)
        return;
    const int n = m_numLines;
    const int m = m_maxLines;
    // The slot is worked out from the values on entry: after dropping the oldest line it is the
    // slot that line occupied.
    const int first = m_firstLine;
    if (n == m) {
        if (m_stopOnOverflow)
            return;
        beginRemoveRows(QModelIndex(), 0, 0);
        m_firstLine = (m_firstLine + 1) % m;
        m_numLines--;
        endRemoveRows();
    } else if (n == m - 1 && m_stopOnOverflow) {
        level = MessageLevel::Fatal;
        line = m_overflowMessage;
    }
    const int slot = (first + n) % m;
    // Until the ring is full the lines sit unwrapped at its front, so it only ever grows at its end.
    if (slot >= m_content.size())
        m_content.resize(qMin<qsizetype>(m, qMax<qsizetype>(slot + 1, m_content.size() * 2)));
    beginInsertRows(QModelIndex(), m_numLines, m_numLines);
    m_numLines++;
    m_content[slot] = Entry{level, std::move(line)};
    endInsertRows();
}

void LogModel::suspend(bool suspend)
{
    m_suspended = suspend;
}

void LogModel::clear()
{
    beginResetModel();
    m_firstLine = 0;
    m_numLines = 0;
    endResetModel();
}

QString LogModel::toPlainText() const
{
    QString out;
    out.reserve(qsizetype(m_numLines) * 80);
    for (int row = 0; row < m_numLines; ++row) {
        out += m_content.at(slotOf(row)).line;
        out += QLatin1Char('\n');
    }
    out.squeeze();
    return out;
}

void LogModel::setMaxLines(int maxLines)
{
    // The ring needs at least one slot.
    maxLines = qMax(1, maxLines);
    if (maxLines == m_maxLines)
        return;
    // Lines that neither wrap around the end nor reach past the new size stay where they are.
    if (m_firstLine + m_numLines < m_maxLines && m_firstLine + m_numLines <= maxLines) {
        if (m_content.size() > maxLines)
            m_content.resize(maxLines);
        m_maxLines = maxLines;
        return;
    }
    // Otherwise the newest lines that fit are copied, oldest first, to the front of a new ring.
    const int dropped = qMax(0, m_numLines - maxLines);
    if (dropped > 0)
        beginRemoveRows(QModelIndex(), 0, dropped - 1);
    const int keep = m_numLines - dropped;
    QList<Entry> content(keep);
    for (int i = 0; i < keep; ++i)
        content[i] = m_content.at(slotOf(dropped + i));
    m_content = std::move(content);
    m_maxLines = maxLines;
    m_firstLine = 0;
    m_numLines = keep;
    if (dropped > 0)
        endRemoveRows();
}

MessageLevel LogModel::previousLevel() const
{
    if (m_numLines == 0)
        return MessageLevel::Unknown;
    return m_content.at(slotOf(m_numLines - 1)).level;
}
