/*
 * Looks for the lock, fail and success markers in the data folder at start and tells the player
 * about each one found. The lock and fail markers ask a blocking question, and a refusal makes
 * handleUpdateMarkers() return false, which tells the caller to stop. The success marker opens a
 * box that does not block. Each marker is deleted once dealt with, so it is reported a single
 * time. A QApplication must exist before the call, as message boxes need one.
 */
#include "UpdateMarkers.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QMessageBox>

#include "UpdateLockInfo.h"
#include "core/Config.h"
#include "core/FileSystem.h"

namespace {

// The application object asks these questions at start; their texts are its own.
struct ApplicationText {
    // Gives the free functions here a tr() that looks texts up under the "Application" context;
    // another context name would miss the existing translations.
    Q_DECLARE_TR_FUNCTIONS(Application)
};

QString updateLogText(const QString &logPath)
{
    // A missing or unreadable log must not stop the question, so the details then say that it
    // could not be read.
    try {
        return QString::fromUtf8(FS::read(logPath));
    } catch (const FS::FileSystemException &) {
        return ApplicationText::tr("The updater log could not be read: %1").arg(logPath);
    }
}

void prepare(QMessageBox &box, const QString &logPath)
{
    box.setDetailedText(updateLogText(logPath));
    box.setMinimumWidth(460);
    box.adjustSize();
}

// Ignore or Abort; anything but Ignore (closing the box included) stops the start.
bool askIgnore(const QString &title, const QString &text, const QString &logPath)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ignore | QMessageBox::Abort);
    box.setDefaultButton(QMessageBox::Abort);
    prepare(box, logPath);
    // exec() blocks until the player answers, so the caller can act on the result directly.
    return box.exec() == QMessageBox::Ignore;
}

}  // namespace

bool handleUpdateMarkers(const QString &dataPath)
{
    const QString logPath = FS::PathCombine(dataPath, QStringLiteral("logs"), QStringLiteral("quarn_launcher_update.log"));
    const QString lockPath = FS::PathCombine(dataPath, QStringLiteral(".quarn_launcher_update.lock"));
    const QString failPath = FS::PathCombine(dataPath, QStringLiteral(".quarn_launcher_update.fail"));
    const QString successPath = FS::PathCombine(dataPath, QStringLiteral(".quarn_launcher_update.success"));

    if (QFileInfo::exists(lockPath)) {
        const QString absoluteLock = QFileInfo(lockPath).absoluteFilePath();
        UpdateLockInfo info;
        try {
            info = read_lock_File(absoluteLock);
        } catch (const FS::FileSystemException &) {
            // An unreadable marker is reported like an empty one: the question matters more.
        }
        // The seven values go in through a single arg() call, which fills all the places in one
        // pass. A path that itself contains something like "%2" is therefore left as it is;
        // chained calls would replace it.
        const QString text =
            ApplicationText::tr("This installation has a update lock file present at: %1\n\nTimestamp: %2\nUpdating from version %3 to %4\nTarget install "
               "path: %5\nData Path: %6\nThis likely means that a update attempt failed. Please ensure your installation is in working "
               "order before proceeding.\nCheck the Quarn Launcher updater log at: \n%7\nfor details on the last update attempt.\n\nTo "
               "delete this lock and proceed select \"Ignore\" below.")
                .arg(absoluteLock, info.timestamp.isValid() ? info.timestamp.toString(Qt::ISODate) : QString(), info.from, info.to,
                     info.target, info.data_path, logPath);
        if (!askIgnore(ApplicationText::tr("Update In Progress"), text, logPath)) {
            qDebug() << "Exiting because update lockfile is present";
            return false;
        }
        // Reached only after Ignore. On Abort the marker stays, and the same question comes up at
        // the next start.
        FS::deletePath(lockPath);
    }

    // Checked separately from the lock, so with both markers present the player answers two
    // questions in turn.
    if (QFileInfo::exists(failPath)) {
        const QString text = ApplicationText::tr("An update attempt failed\n\nPlease ensure your installation is in working order before proceeding.\nCheck "
                                "the Quarn Launcher updater log at: \n%1\nfor details on the last update attempt.")
                                 .arg(logPath);
        if (!askIgnore(ApplicationText::tr("Update Failed"), text, logPath)) {
            qDebug() << "Exiting because update lockfile is present";
            return false;
        }
        FS::deletePath(failPath);
    }

    if (QFileInfo::exists(successPath)) {
        const QString text = ApplicationText::tr("Update succeeded\n\nYou are now running %1 .\nCheck the Quarn Launcher updater log at: \n%2\nfor details.")
                                 .arg(BuildConfig.printableVersionString(), logPath);
        // Made on the heap because open() returns at once and the box must outlive this function;
        // WA_DeleteOnClose frees it when the player closes it.
        auto *box = new QMessageBox(QMessageBox::Information, ApplicationText::tr("Update Succeeded"), text, QMessageBox::Ok);
        box->setDefaultButton(QMessageBox::Ok);
        box->setAttribute(Qt::WA_DeleteOnClose);
        prepare(*box, logPath);
        box->open();
        // Removed without waiting for the box to close, since there is no answer to wait for.
        FS::deletePath(successPath);
    }
    return true;
}
