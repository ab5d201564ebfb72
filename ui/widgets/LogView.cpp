#include "LogView.h"

#include <QAbstractItemModel>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

LogView::LogView(QWidget *parent) : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("logView"));
    // Typed text would put lines in the document that no row stands for.
    setReadOnly(true);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_defaultFormat = currentCharFormat();
    // A log is never edited: an undo history would only hold every line twice.
    document()->setUndoRedoEnabled(false);
}

LogView::~LogView() = default;

void LogView::setModel(QAbstractItemModel *model)
{
    for (const auto &connection : std::as_const(m_modelConnections))
        disconnect(connection);
    m_modelConnections.clear();
    m_model = model;
    if (model) {
        m_modelConnections << connect(model, &QAbstractItemModel::modelReset, this, &LogView::repopulate)
                           << connect(model, &QAbstractItemModel::rowsInserted, this, &LogView::rowsInserted)
                           << connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, &LogView::rowsAboutToBeInserted)
                           << connect(model, &QAbstractItemModel::rowsRemoved, this, &LogView::rowsRemoved)
                           << connect(model, &QObject::destroyed, this, &LogView::modelDestroyed);
    }
    repopulate();
}

void LogView::repopulate()
{
    document()->clear();
    if (m_model)
        rowsInserted(QModelIndex(), 0, m_model->rowCount() - 1);
}

void LogView::setColorLines(bool colorLines)
{
    if (m_colorLines == colorLines)
        return;
    m_colorLines = colorLines;
    repopulate();
}

void LogView::setWordWrap(bool wrapping)
{
    if (wrapping) {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setLineWrapMode(QPlainTextEdit::WidgetWidth);
    } else {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setLineWrapMode(QPlainTextEdit::NoWrap);
    }
}

void LogView::rowsAboutToBeInserted(const QModelIndex &, int, int)
{
    // Rows come one by one within a batch: until the pending scroll has run, the distance to
    // the bottom is made by our own lines, not by the reader, and says nothing.
    if (m_followBottom && m_scrollPending)
        return;
    const QScrollBar *bar = verticalScrollBar();
    const int maximum = bar->maximum();
    const int value = bar->value();
    // Once following, a step away from the bottom is still close enough; once stopped, only
    // the very bottom starts it again.
    if (m_followBottom)
        m_followBottom = maximum - value < 2;
    else
        m_followBottom = value == maximum;
}

void LogView::rowsInserted(const QModelIndex &parent, int first, int last)
{
    if (!m_model)
        return;
    // Straight into the document within one edit block: the view lays out and repaints once
    // per batch, and no undo history is kept.
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = m_model->index(row, 0, parent);
        const QString text = index.data(Qt::DisplayRole).toString();
        QTextCharFormat format = m_defaultFormat;
        // The model's font tells how a level stands out; family and size stay the view's (the
        // console font the player chose), so every level's lines share one font and line up.
        if (const QVariant font = index.data(Qt::FontRole); font.isValid()) {
            const QFont levelFont = font.value<QFont>();
            format.setFontWeight(levelFont.weight());
            format.setFontItalic(levelFont.italic());
            format.setFontUnderline(levelFont.underline());
            format.setFontStrikeOut(levelFont.strikeOut());
        }
        if (m_colorLines) {
            if (const QVariant foreground = index.data(Qt::ForegroundRole); foreground.isValid())
                format.setForeground(QBrush(foreground.value<QColor>()));
            if (const QVariant background = index.data(Qt::BackgroundRole); background.isValid())
                format.setBackground(QBrush(background.value<QColor>()));
        }
        cursor.insertText(text, format);
        cursor.insertBlock();
    }
    cursor.endEditBlock();
    if (m_followBottom && !m_scrollPending) {
        m_scrollPending = true;
        QMetaObject::invokeMethod(this, "scrollToBottom", Qt::QueuedConnection);
    }
}

void LogView::scrollToBottom()
{
    m_scrollPending = false;
    verticalScrollBar()->setSliderPosition(verticalScrollBar()->maximum());
}

void LogView::rowsRemoved(const QModelIndex &parent, int first, int last)
{
    // Rows and lines match one to one (every row ends with a block break), so the rows the
    // model dropped are the same lines here; without this a ring log would grow the view for
    // as long as the game writes.
    if (parent.isValid() || last < first)
        return;
    const QTextBlock from = document()->findBlockByNumber(first);
    const QTextBlock to = document()->findBlockByNumber(last + 1);
    if (!from.isValid() || !to.isValid())
        return;
    // The reader's place is kept: the scroll position counts lines, and the lines that leave
    // above it would otherwise pull the text up under the reader.
    int removedLines = 0;
    for (QTextBlock block = from; block.isValid() && block != to; block = block.next())
        removedLines += qMax(1, block.lineCount());
    QScrollBar *bar = verticalScrollBar();
    const int value = bar->value();
    QTextCursor cursor(document());
    cursor.setPosition(from.position());
    cursor.setPosition(to.position(), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    // At the bottom this keeps the distance to the bottom as well, so following goes on.
    bar->setValue(qMax(0, value - removedLines));
}

void LogView::findNext(const QString &what, bool reverse)
{
    if (what.isEmpty())
        return;
    const QTextDocument::FindFlags flags = reverse ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    if (find(what, flags))
        return;
    QTextCursor cursor = textCursor();
    if (reverse ? cursor.atEnd() : cursor.atStart())
        return;
    cursor.movePosition(reverse ? QTextCursor::End : QTextCursor::Start);
    const QTextCursor found = document()->find(what, cursor, flags);
    if (!found.isNull())
        setTextCursor(found);
}

void LogView::modelDestroyed(QObject *model)
{
    if (model == m_model || !m_model)
        setModel(nullptr);
}
