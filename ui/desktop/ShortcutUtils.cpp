/*
 * Makes shortcuts that start this program for one instance. The three placing functions differ
 * only in how they choose a path; createInstanceShortcut then writes the icon, has the shortcut
 * made and registers it with the instance. It reports its own failures, so its callers return
 * quietly when it fails and add only the message of success.
 */
#include "ShortcutUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>

#include "core/Config.h"
#include "core/DesktopShortcut.h"
#include "core/FileSystem.h"
#include "core/GameServices.h"
#include "instances/BaseInstance.h"

namespace ShortcutUtils {

namespace {

#if defined(Q_OS_MACOS)
// The bundle takes the icon over as its own.
const char *const kIconFile = "Icon.icns";
const char *const kIconFormat = "ICNS";
// Empty here, which leaves the save dialog's filter at "(*)" and skips the step that strips an
// extension.
const QString kShortcutExtension;
#else
// The desktop entry names the icon where it lies, so it stays in the instance folder.
const char *const kIconFile = "Icon.png";
const char *const kIconFormat = "PNG";
const QString kShortcutExtension = QStringLiteral(".desktop");
#endif

QString title()
{
    return QCoreApplication::translate("ShortcutUtils", "Create Shortcut");
}

void showError(const Shortcut &shortcut, const QString &text)
{
    QMessageBox::critical(shortcut.parentWidget, title(), text, QMessageBox::Ok);
}

void showInfo(const Shortcut &shortcut, const QString &text)
{
    QMessageBox::information(shortcut.parentWidget, title(), text, QMessageBox::Ok);
}

// The instance's icon from the icon library ("grass" for a key it does not know), at the size
// the desktop asks of a shortcut icon; without a library, a plain grass-green square.
QPixmap shortcutPixmap(const Shortcut &shortcut)
{
    // A key given with the shortcut wins over the instance's own.
    const QString key = shortcut.iconKey.isEmpty() ? shortcut.instance->iconKey() : shortcut.iconKey;
    const QIcon icon = GameServices::instance() ? GameServices::instance()->instanceIcon(key) : QIcon();
    if (!icon.isNull()) {
        // QIcon does not enlarge its pictures, so a 32x32 icon comes back small and is then scaled
        // 32 times in each direction. A picture that is not square is stretched to fill the
        // square.
        const QPixmap picture = icon.pixmap(QSize(1024, 1024), QIcon::Normal, QIcon::Off);
        // Pixel pictures stay crisp when they are enlarged to the shortcut's size.
        return picture.size() == QSize(1024, 1024) ? picture : picture.scaled(1024, 1024, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    QPixmap grass(1024, 1024);
    grass.fill(QColor(0x5d, 0x9c, 0x3b));
    return grass;
}

// The texts of these functions, under the name lupdate files them.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(ShortcutUtils)
};

}  // namespace

bool createInstanceShortcut(const Shortcut &shortcut, const QString &filePath)
{
    if (!shortcut.instance)
        return false;
    const QString appPath = QCoreApplication::applicationFilePath();
    // macOS runs a freshly downloaded app from a temporary place under this folder. A shortcut to
    // that path would lead nowhere once the place is gone.
    if (appPath.startsWith(QLatin1String("/private/var/"))) {
        showError(shortcut, Texts::tr("The launcher is in the folder it was extracted from, therefore it cannot create shortcuts."));
        return false;
    }

    // The file name is fixed, so each call for the same instance writes over the picture of the
    // call before. The icon has to exist before the shortcut, which is given its path.
    const QString iconPath = FS::PathCombine(shortcut.instance->instanceRoot(), QString::fromLatin1(kIconFile));
    QFile iconFile(iconPath);
    if (!iconFile.open(QFile::WriteOnly)) {
        showError(shortcut, Texts::tr("Failed to create icon for application: %1").arg(iconFile.errorString()));
        return false;
    }
    const bool saved = shortcutPixmap(shortcut).save(&iconFile, kIconFormat);
    // Closing writes out what is still buffered, so the icon is whole when the shortcut is made
    // from it.
    iconFile.close();
    if (!saved) {
        iconFile.remove();
        showError(shortcut, Texts::tr("Failed to create icon for application."));
        return false;
    }

    // The extra arguments follow the instance: with extras a and b the program is started with
    // --launch, the uuid, a, b.
    QStringList args { QStringLiteral("--launch"), shortcut.instance->uuid() };
    args.append(shortcut.extraArguments);
    // The path that comes back is the one to register, since filePath lacks the extension. An
    // empty one means failure, and then nothing is registered.
    const QString made = FS::createShortcut(filePath, appPath, args, shortcut.name, iconPath);
    if (made.isEmpty()) {
        showError(shortcut, Texts::tr("Failed to create %1 shortcut!").arg(shortcut.targetLabel));
        return false;
    }
    shortcut.instance->registerShortcut({ shortcut.name, made, shortcut.target });
    return true;
}

bool createInstanceShortcutOnDesktop(const Shortcut &shortcut)
{
    if (!shortcut.instance)
        return false;
    const QString desktop = FS::getDesktopDir();
    if (desktop.isEmpty()) {
        showError(shortcut, Texts::tr("Couldn't find desktop?!"));
        return false;
    }
    // Only the file name is cleaned; the shortcut itself and its registration keep the name as
    // given.
    const QString path = FS::PathCombine(desktop, FS::RemoveInvalidFilenameChars(shortcut.name, QLatin1Char('-')));
    if (!createInstanceShortcut(shortcut, path))
        return false;
    showInfo(shortcut, Texts::tr("Created a shortcut to this %1 on your desktop!").arg(shortcut.targetLabel));
    return true;
}

bool createInstanceShortcutInApplications(const Shortcut &shortcut)
{
    if (!shortcut.instance)
        return false;
    const QString applications = FS::getApplicationsDir();
    if (applications.isEmpty()) {
        showError(shortcut, Texts::tr("Couldn't find applications folder?!"));
        return false;
    }
    const QString folder = FS::PathCombine(applications, BuildConfig.productDisplayName + QStringLiteral(" Instances"));
    // mkpath also succeeds when the folder exists, so later shortcuts go into the same one.
    if (!QDir().mkpath(folder)) {
        showError(shortcut, Texts::tr("Failed to create instances folder in applications folder!"));
        return false;
    }
    const QString path = FS::PathCombine(folder, FS::RemoveInvalidFilenameChars(shortcut.name, QLatin1Char('-')));
    if (!createInstanceShortcut(shortcut, path))
        return false;
    showInfo(shortcut, Texts::tr("Created a shortcut to this %1 in your applications folder!").arg(shortcut.targetLabel));
    return true;
}

bool createInstanceShortcutInOther(const Shortcut &shortcut)
{
    // Tested before the dialog, so that the user is not asked to place a shortcut that cannot be
    // made.
    if (!shortcut.instance)
        return false;
    const QString proposed =
        FS::PathCombine(FS::getDesktopDir(), FS::RemoveInvalidFilenameChars(shortcut.name, QLatin1Char('-'))) +
        kShortcutExtension;
    QString path = QFileDialog::getSaveFileName(shortcut.parentWidget, title(), proposed,
                                                Texts::tr("Desktop Entries") + QStringLiteral(" (*") + kShortcutExtension + u')');
    // An empty path means the user cancelled, which is no error and gets no message.
    if (path.isEmpty())
        return false;
    // createInstanceShortcut wants the path without extension: "/home/u/Game.desktop" loses its
    // last 8 characters and becomes "/home/u/Game". A name typed without the extension passes
    // unchanged.
    if (!kShortcutExtension.isEmpty() && path.endsWith(kShortcutExtension))
        path.chop(kShortcutExtension.size());
    if (!createInstanceShortcut(shortcut, path))
        return false;
    showInfo(shortcut, Texts::tr("Created a shortcut to this %1!").arg(shortcut.targetLabel));
    return true;
}

}  // namespace ShortcutUtils
