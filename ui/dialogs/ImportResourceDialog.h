#pragma once

#include <QDialog>
#include <QItemSelection>

#include "modindex/ModIndex.h"

class IconList;
class InstanceList;
class QDialogButtonBox;
class QLabel;
class QListView;
class QSortFilterProxyModel;

// Asks which instance a resource file that the player imports should go to; the instances
// are listed as tiles.
class ImportResourceDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImportResourceDialog)
public:
    // `instances` and `icons` null: the application's.
    ImportResourceDialog(QString file_path, ModPlatform::ResourceType type, QWidget *parent = nullptr,
                         InstanceList *instances = nullptr, IconList *icons = nullptr);
    ~ImportResourceDialog() override;

    // The id of the chosen instance after acceptance; empty when none was chosen, which the
    // caller must take as no instance.
    QString pickedInstanceId;

public slots:
    void activated(QModelIndex index);
    void selectionChanged(QItemSelection selected, QItemSelection deselected);

private:
    QString m_filePath;
    ModPlatform::ResourceType m_resourceType;
    QSortFilterProxyModel *m_proxyModel = nullptr;
    QLabel *m_label = nullptr;
    QLabel *m_filePathLabel = nullptr;
    QListView *m_instanceView = nullptr;
    QDialogButtonBox *m_buttonBox = nullptr;
};
