#include "LogModel.h"

LogModel::LogModel(QObject *parent) : QAbstractListModel(parent)
{
    m_content.resize(m_maxLines);
}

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
    beginInsertRows(QModelIndex(), m_numLines, m_numLines);
    m_numLines++;
    m_content[(m_firstLine + n) % m] = Entry{level, line};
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
    for (int row = 0; row < m_numLines; ++row)
        out += m_content.at(slotOf(row)).line + QLatin1Char('\n');
    return out;
}

void LogModel::setMaxLines(int maxLines)
{
    maxLines = qMax(1, maxLines);
    if (maxLines == m_maxLines)
        return;
    // Keep the newest lines that fit, oldest first, starting again at slot 0.
    beginResetModel();
    const int keep = qMin(m_numLines, maxLines);
    QList<Entry> content(maxLines);
    for (int i = 0; i < keep; ++i)
        content[i] = m_content.at(slotOf(m_numLines - keep + i));
    m_content = std::move(content);
    m_maxLines = maxLines;
    m_firstLine = 0;
    m_numLines = keep;
    endResetModel();
}

MessageLevel LogModel::previousLevel() const
{
    if (m_numLines == 0)
        return MessageLevel::Unknown;
    return m_content.at(slotOf(m_numLines - 1)).level;
}
