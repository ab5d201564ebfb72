#pragma once

#include <QComboBox>
#include <QIdentityProxyModel>
#include <QStringList>

// Check states over a caller's model that has none: an item is checked exactly when its
// display text is among the checked texts, so items with equal texts share one state.
class CheckComboModel final : public QIdentityProxyModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CheckComboModel)

public:
    explicit CheckComboModel(QObject *parent = nullptr) : QIdentityProxyModel(parent) {}
    ~CheckComboModel() override = default;

    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // A write of the check state flips the item, whatever the value written.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // In the order they were checked.
    QStringList checked() const { return checkedTexts; }

signals:
    void checkStateChanged();

private:
    QStringList checkedTexts;
};

// A combo box whose items carry check boxes; its face shows the checked texts joined by the
// separator, or the default text when none is checked. The popup stays open while items are
// clicked.
class CheckComboBox final : public QComboBox {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CheckComboBox)

public:
    explicit CheckComboBox(QWidget *parent = nullptr);
    ~CheckComboBox() override = default;

    // Meant to be called once, right after construction.
    void setSourceModel(QAbstractItemModel *model);

    QString defaultText() const { return m_defaultText; }
    void setDefaultText(const QString &text);
    QString separator() const { return m_separator; }
    void setSeparator(const QString &separator);

    QStringList checkedItems() const;
    Qt::CheckState itemCheckState(int index) const;
    // Writes through the model, so it flips the item.
    void setItemCheckState(int index, Qt::CheckState state);

    void hidePopup() override;

public slots:
    // Each text names the first item showing it exactly; the write flips that item. Texts of no
    // item are skipped.
    void setCheckedItems(const QStringList &items);

signals:
    void checkedItemsChanged(const QStringList &items);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void toggleCheckState(int index);
    void emitCheckedItemsChanged();

    QString m_defaultText;
    QString m_separator = QStringLiteral(", ");
    // Whether the last mouse press hit an item of the list.
    bool pressedOnItem = false;
};
