#pragma once

#include <QDialog>
#include <QItemSelection>
#include <QPointer>

class IconList;
class QDialogButtonBox;
class QLineEdit;
class QListView;
class QPushButton;
class QSortFilterProxyModel;

// Picks an instance icon from the icon library, shown as a searchable grid of tiles; icons can
// be added (files or drops), removed and their folder opened. Changes to the library happen
// at once, whether or not the dialog is accepted.
class IconPickerDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IconPickerDialog)
public:
    // `icons` null: the application's icon library.
    explicit IconPickerDialog(QWidget *parent = nullptr, IconList *icons = nullptr);
    ~IconPickerDialog() override;

    // Preselects `selection` and runs the dialog modally; QDialog's result.
    int execWithSelection(QString selection);

    bool eventFilter(QObject *object, QEvent *event) override;

    // The chosen key; read it only after the dialog was accepted.
    QString pickedIconKey;

public slots:
    void addNewIcon();
    void removeSelectedIcon();
    void openFolder();
    void activated(QModelIndex index);
    void selectionChanged(QItemSelection selected, QItemSelection deselected);
    void filterIcons(const QString &text);
    void delayed_scroll(QModelIndex index);

private:
    QPointer<IconList> m_icons;
    QListView *m_iconView = nullptr;
    QDialogButtonBox *m_buttonBox = nullptr;
    QLineEdit *m_searchBar = nullptr;
    QSortFilterProxyModel *m_proxy = nullptr;
    QPushButton *m_removeButton = nullptr;
    bool m_refreshQueued = false;
};
