#include "LogView.h"

#include <QFontDatabase>
#include <QScrollBar>

#include "launch/LogModel.h"

LogView::LogView(QWidget *parent) : QListView(parent)
{
    setObjectName(QStringLiteral("logView"));
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true);
    setWordWrap(false);
    // A scroll that leaves the end stops the following until the reader comes back to it.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) { m_followEnd = value >= verticalScrollBar()->maximum(); });
}

LogView::~LogView() = default;

void LogView::setLogModel(LogModel *model)
{
    if (QAbstractItemModel *old = this->model())
        disconnect(old, nullptr, this, nullptr);
    setModel(model);
    if (!model)
        return;
    connect(model, &QAbstractItemModel::rowsInserted, this, &LogView::rowsAdded);
    connect(model, &QAbstractItemModel::modelReset, this, &LogView::rowsAdded);
    m_followEnd = true;
    scrollToBottom();
}

void LogView::rowsAdded()
{
    if (m_followEnd)
        scrollToBottom();
}
