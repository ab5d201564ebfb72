#pragma once

#include <QAbstractListModel>
#include <QList>

#include "MessageLevel.h"

// The lines of one log in a ring of fixed size, offered to log views as a list model.
class LogModel final : public QAbstractListModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LogModel)

public:
    explicit LogModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    void append(MessageLevel level, QString line);
    void suspend(bool suspend);
    bool suspended() const { return m_suspended; }
    void clear();
    QString toPlainText() const;

    // Keeps the newest lines that fit. The size is at least 1.
    void setMaxLines(int maxLines);
    int getMaxLines() const { return m_maxLines; }
    void setStopOnOverflow(bool stop) { m_stopOnOverflow = stop; }
    void setOverflowMessage(const QString &message) { m_overflowMessage = message; }
    bool isOverFlow() const { return m_numLines >= m_maxLines && m_stopOnOverflow; }
    void setLineWrap(bool state) { m_lineWrap = state; }
    bool wrapLines() const { return m_lineWrap; }
    void setColorLines(bool state) { m_colorLines = state; }
    bool colorLines() const { return m_colorLines; }
    MessageLevel previousLevel() const;

private:
    struct Entry {
        MessageLevel level;
        QString line;
    };
    int slotOf(int row) const { return (m_firstLine + row) % m_maxLines; }

    QList<Entry> m_content;
    int m_maxLines = 1000;
    int m_firstLine = 0;
    int m_numLines = 0;
    bool m_stopOnOverflow = false;
    QString m_overflowMessage = QStringLiteral("OVERFLOW");
    bool m_suspended = false;
    bool m_lineWrap = true;
    bool m_colorLines = true;
};
