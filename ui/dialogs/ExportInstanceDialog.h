#pragma once

#include <QDialog>
#include <QModelIndex>
#include <QPointer>

#include "ui/widgets/FastFileIconProvider.h"

class BaseInstance;
class FileIgnoreProxy;
class IconList;
struct KVLIcon;
class QDialogButtonBox;
class QFileSystemModel;
class QTreeView;

// The application's icon list; null without an application.
const IconList *applicationIcons();

// Writes the instance's own icon into its folder, so that an archive of the folder carries it:
// the icon file itself, or a picture held only in memory as "<key>.png". A built-in icon, an
// unknown key and a key that is no plain file name write nothing.
void SaveIcon(BaseInstance *instance, const IconList *icons = applicationIcons());
// The same with the icon entry of the instance's key at hand; null writes nothing.
void SaveIcon(BaseInstance *instance, const KVLIcon *entry);

// Exports one instance folder as a zip. The player unchecks what stays out; the choice is kept
// in the instance's ignore file for the next export.
class ExportInstanceDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExportInstanceDialog)

public:
    // `icons` is where the instance's icon is looked up (the application's by default).
    explicit ExportInstanceDialog(BaseInstance *instance, QWidget *parent = nullptr, const IconList *icons = applicationIcons());
    ~ExportInstanceDialog() override;

    void done(int result) override;
    QString ignoreFileName() const;

private slots:
    void rowsInserted(const QModelIndex &parent, int first, int last);

private:
    void doExport();

    QTreeView *m_treeView = nullptr;
    QDialogButtonBox *m_buttonBox = nullptr;
    QPointer<BaseInstance> m_instance;
    const IconList *m_icons;
    FastFileIconProvider m_iconProvider;
    QFileSystemModel *m_model = nullptr;
    FileIgnoreProxy *m_proxy = nullptr;
};
