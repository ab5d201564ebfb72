#pragma once

#include <QModelIndex>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCharFormat>

class QAbstractItemModel;

// Shows the rows of a list model as the lines of a text view, each in the view's font with the
// weight, style and colours the model gives it, and keeps following the newest line while the
// reader stays at the bottom. Rows the model drops (a full log ring drops its oldest) leave the
// view too.
class LogView final : public QPlainTextEdit {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LogView)

public:
    explicit LogView(QWidget *parent = nullptr);
    ~LogView() override;

    // The model may be null (nothing to show); it is not owned.
    virtual void setModel(QAbstractItemModel *model);
    // May be null.
    QAbstractItemModel *model() const { return m_model; }

public slots:
    void setWordWrap(bool wrapping);
    void setColorLines(bool colorLines);
    void findNext(const QString &what, bool reverse);
    void scrollToBottom();
    void repopulate();
    void rowsInserted(const QModelIndex &parent, int first, int last);
    void rowsAboutToBeInserted(const QModelIndex &parent, int first, int last);
    void rowsRemoved(const QModelIndex &parent, int first, int last);
    void modelDestroyed(QObject *model);

private:
    QPointer<QAbstractItemModel> m_model;
    QList<QMetaObject::Connection> m_modelConnections;
    QTextCharFormat m_defaultFormat;
    bool m_followBottom = false;
    bool m_scrollPending = false;
    bool m_colorLines = true;
};
