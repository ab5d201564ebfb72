/*
 * Exports an instance folder as a zip, leaving out what the player unchecks in a file tree. The
 * constructor sets up the tree through ExportFileTree, and both buttons end in done(), which saves
 * the unchecked paths before anything else. On acceptance doExport() asks for the output file,
 * writes the icon into the folder, collects the files and runs the zip task. The proxy behind the
 * tree also filters the collected files, so one set of choices serves both the view and the
 * archive.
 */
#include "ExportInstanceDialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "ui/ApplicationLists.h"
#include "core/FileIgnoreProxy.h"
#include "core/FileSystem.h"
#include "core/FolderCopy.h"
#include "core/archive/ExportToZipTask.h"
#include "core/archive/KVLZip.h"
#include "instances/BaseInstance.h"
#include "core/PackPaths.h"
#include "ui/messagebox/CustomMessageBox.h"
#include "ui/widgets/ExportFileTree.h"
#include "ui/dialogs/ProgressDialog.h"
#include "ui/icons/IconList.h"

const IconList *applicationIcons()
{
    return ApplicationLists::icons();
}

void SaveIcon(BaseInstance *instance, const IconList *icons)
{
    if (instance && icons)
        SaveIcon(instance, icons->icon(instance->iconKey()));
}

void SaveIcon(BaseInstance *instance, const KVLIcon *entry)
{
    if (!instance)
        return;
    const QString key = instance->iconKey();
    // type() is the index into variants further down, so a value of TypeCount or more has to be
    // turned away here.
    if (!entry || entry->isBuiltIn() || entry->type() >= TypeCount)
        return;
    const QString path = entry->getFilePath();
    if (!path.isEmpty()) {
        // The copy keeps the icon file's own name, not the key. The last pair of parentheses calls
        // the object that FS::copy builds.
        FS::copy(path, FS::PathCombine(instance->instanceRoot(), QFileInfo(path).fileName()))();
        return;
    }
    // The key names the file written into the instance folder: only a plain name may.
    if (!PackPaths::isPlainFileName(key) || FS::RemoveInvalidFilenameChars(key, QLatin1Char('-')) != key)
        return;
    const QIcon icon = entry->variants[entry->type()].icon;
    const QList<QSize> sizes = icon.availableSizes(QIcon::Normal, QIcon::Off);
    if (sizes.isEmpty())
        return;
    QSize largest = sizes.first();
    // Picks the largest area, the first one winning a tie: of 16x16 (256) and 64x32 (2048) the
    // second is kept. The products are 64-bit so that large sizes cannot overflow an int.
    for (const QSize &size : sizes) {
        if (qint64(size.width()) * size.height() > qint64(largest.width()) * largest.height())
            largest = size;
    }
    icon.pixmap(largest, QIcon::Normal, QIcon::Off).save(FS::PathCombine(instance->instanceRoot(), key + QStringLiteral(".png")));
}

ExportInstanceDialog::ExportInstanceDialog(BaseInstance *instance, QWidget *parent, const IconList *icons)
    : QDialog(parent), m_instance(instance), m_icons(icons)
{
    setObjectName(QStringLiteral("ExportInstanceDialog"));
    resize(720, 625);
    setWindowTitle(tr("Export Instance"));
    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_treeView = ExportFileTree::makeView(this, QStringLiteral("treeView"));
    verticalLayout->addWidget(m_treeView);
    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    verticalLayout->addWidget(m_buttonBox);
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // makeProxy() is given the address of m_model, which is null until then, so it has to run
    // before show() uses the model and the proxy.
    m_proxy = ExportFileTree::makeProxy(this, &m_iconProvider, *instance, &m_model);
    ExportFileTree::show(*m_treeView, *m_model, *m_proxy, instance->instanceRoot());
    connect(m_proxy, &QAbstractItemModel::rowsInserted, this, &ExportInstanceDialog::rowsInserted);

    m_buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    m_buttonBox->button(QDialogButtonBox::Ok)->setText(tr("OK"));
}

// This body runs while m_iconProvider still exists. Child objects left to the base class would be
// deleted only after the members, and so after the provider whose address makeProxy() was given.
ExportInstanceDialog::~ExportInstanceDialog()
{
    ExportFileTree::destroy(m_treeView, m_proxy, m_model);
}

QString ExportInstanceDialog::ignoreFileName() const
{
    return ExportFileTree::ignoreFileName(*m_instance);
}

// Both ends of the range count: 3 to 5 means three rows. A row without a valid parent is left
// closed even when the proxy would expand it.
void ExportInstanceDialog::rowsInserted(const QModelIndex &parent, int first, int last)
{
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = m_proxy->index(row, 0, parent);
        if (m_proxy->shouldExpand(index) && index.parent().isValid())
            m_treeView->expand(index);
    }
}

// accept() and reject() both arrive here, so the choices are saved on cancel too. doExport()
// closes through QDialog::done(), because calling this override again with Accepted would start
// another export.
void ExportInstanceDialog::done(int result)
{
    m_proxy->saveBlockedPathsToFile(ignoreFileName());
    if (result == QDialog::Accepted) {
        doExport();
        return;
    }
    QDialog::done(result);
}

void ExportInstanceDialog::doExport()
{
    const QString name = m_instance->name();
    const QString defaultName = FS::RemoveInvalidFilenameChars(name, QLatin1Char('-')) + QStringLiteral(".zip");
    const QString output = QFileDialog::getSaveFileName(this, tr("Export %1").arg(name), FS::PathCombine(QDir::homePath(), defaultName),
                                                        QStringLiteral("Zip (*.zip)"));
    if (output.isEmpty()) {
        QDialog::done(QDialog::Rejected);
        return;
    }

    // Has to come before the files are collected, or an icon written just now could be missing
    // from the list.
    SaveIcon(m_instance, m_icons);

    // A link is followed only while it stays among the instances; one that leads elsewhere (the
    // player's home, a system folder) could carry anything into a shared archive.
    const QString instances = QFileInfo(m_instance->instanceRoot()).absolutePath();
    const QDir root(m_instance->instanceRoot());
    QStringList leftOutLinks;
    // Returning true leaves a file out. The proxy is asked first, so a link the player has already
    // unchecked is not reported as left out. With a root of /data/instances/pack the limit is
    // /data/instances, so a link into a neighbouring instance passes.
    const auto filter = [&](const QFileInfo &file) {
        if (m_proxy->filterFile(file))
            return true;
        if (!PackPaths::liesInside(instances, file.absoluteFilePath())) {
            leftOutLinks << root.relativeFilePath(file.absoluteFilePath());
            return true;
        }
        return false;
    };
    QList<QFileInfo> files;
    if (!KVLZip::collectFileListRecursively(m_instance->instanceRoot(), QString(), &files, filter)) {
        QMessageBox::warning(this, tr("Error"), tr("Unable to export instance"), QMessageBox::Ok);
        QDialog::done(QDialog::Rejected);
        return;
    }

    auto task = makeShared<KVLZip::ExportToZipTask>(output, root, files, QString(), true);
    // The dialog closes right after a failure: the box stands on its own so that it stays.
    QPointer<QWidget> boxParent = parentWidget();
    // The captured QPointer turns null if the parent window is gone by then. Nothing keeps hold of
    // the box, so it deletes itself when closed.
    connect(task.get(), &Task::failed, this, [boxParent](const QString &reason) {
        QMessageBox *box = CustomMessageBox::selectable(boxParent, tr("Error"), reason, QMessageBox::Critical, QMessageBox::Ok);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->show();
    });

    ProgressDialog progress(this);
    progress.setSkipButton(true, tr("Abort"));
    const int result = progress.execWithTask(task);
    // The left-out links are reported only for an export that succeeded. exec() waits for the
    // player, so the dialog is still there as the parent of the message.
    if (result == QDialog::Accepted && !leftOutLinks.isEmpty()) {
        leftOutLinks.sort();
        CustomMessageBox::selectable(this, tr("Links left out"),
                                     tr("These links lead outside the instances folder and were left out of the export:\n%1")
                                         .arg(leftOutLinks.join(QLatin1Char('\n'))),
                                     QMessageBox::Information, QMessageBox::Ok)
            ->exec();
    }
    QDialog::done(result);
}
