#pragma once

#include <QTreeView>

// A tree view of versions that paints a rounded text label over an empty list instead of rows.
class VersionListView final : public QTreeView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VersionListView)

public:
    enum EmptyMode { Initial = 0, EmptyList = 1, LoadError = 2 };

    explicit VersionListView(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;
    void setEmptyString(const QString &emptyString);
    void setEmptyErrorString(const QString &emptyErrorString);
    void setEmptyMode(EmptyMode mode);
    // What the player searches for; over an empty list the label then says that nothing
    // matches it, rather than that there is nothing at all.
    void setSearchText(const QString &search);
    // The error text in LoadError mode; otherwise the no-match text while a search leaves the
    // list empty, else the empty text.
    QString currentEmptyString() const;
    EmptyMode emptyMode() const { return m_emptyMode; }

public slots:
    void reset() override;

protected slots:
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end) override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void paintInfoLabel(QPaintEvent *event) const;

private:
    void updateEmptyViewPort();

    int m_itemCount = 0;
    QString m_emptyText;
    QString m_emptyErrorText;
    QString m_searchText;
    EmptyMode m_emptyMode = Initial;
};
