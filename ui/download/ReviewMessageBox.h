#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

#include <memory>

class QDialogButtonBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The list shown before resources are downloaded or updated: one ticked row per resource with
// its details under it. The player unticks what is not to be fetched; rows that came in as
// dependencies of other picks are ticked or unticked together with one button.
class ReviewMessageBox : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReviewMessageBox)

public:
    // One row of the list.
    struct res_info {
        QString name;
        QString filename;
        QString provider;
        QStringList required_by;
        QString version_type;
        bool enabled = true;
    };

    // The parent owns the box; `icon_name` is kept for the callers' sake and not shown.
    static ReviewMessageBox *create(QWidget *parent, const QString &title, const QString &icon_name = QString());

    ~ReviewMessageBox() override;

    void appendResource(res_info &&info);
    // The names of the unticked rows, in row order.
    QStringList deselectedResources() const;

    // Sets the title and the two explaining labels for resources of one kind ("mods", ...).
    void retranslateUi(const QString &resources);

protected slots:
    void on_toggleDepsButton_clicked();

protected:
    ReviewMessageBox(QWidget *parent, const QString &title, const QString &icon_name);

    // The widgets, for subclasses that add rows of their own shape to "modTreeWidget" (a tick
    // box in column 0, the raw value of a detail row in its user role for copying).
    struct Form {
        QGridLayout *gridLayout = nullptr;
        QLabel *explainLabel = nullptr;
        QTreeWidget *modTreeWidget = nullptr;
        QHBoxLayout *horizontalLayout = nullptr;
        QPushButton *toggleDepsButton = nullptr;
        QLabel *onlyCheckedLabel = nullptr;
        QDialogButtonBox *buttonBox = nullptr;

        void setupUi(ReviewMessageBox *box);
        void retranslateUi(ReviewMessageBox *box);
    };
    std::unique_ptr<Form> ui;

    // Top-level rows that came in as dependencies; the tree owns them. A subclass that appends
    // such a row adds it here and shows "toggleDepsButton".
    QList<QTreeWidgetItem *> m_deps;
    // What the toggle last gave to every dependency row.
    bool m_deps_checked = true;
};
