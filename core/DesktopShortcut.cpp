/*
 * Creates a launchable shortcut, either as an application bundle with a bash start script or as a
 * freedesktop desktop entry. createShortcut settles the destination and then calls the one builder
 * that the platform selects at compile time. Both builders append their own extension, refuse to
 * touch something already there, and quote the target and its arguments for whoever will read the
 * command. Failures that end the work are logged and come back as an empty string.
 */
#include "DesktopShortcut.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "FileSystem.h"

namespace {

void addExecutePermissions(QFile &file)
{
    // Adds to the bits already there instead of setting a fixed mode, so a file with 0644 becomes
    // 0755 and one with 0600 becomes 0711.
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther);
}

bool openForWriting(QFile &file)
{
    // Truncates whatever is there, so it suits only files inside a bundle directory that was just
    // created. createDesktopEntry opens its file itself for that reason.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return true;
    qWarning() << "Failed to open file" << file.fileName() << "for writing:" << file.errorString();
    return false;
}

// --- macOS: a small application bundle that runs a start script ---

QString createBundle(const QString &destination, const QString &target, const QStringList &args, const QString &name,
                     const QString &icon)
{
    const QString application = destination + ".app/";
    if (QFileInfo::exists(application)) {
        qWarning() << "Application already exists!";
        return {};
    }
    if (!QDir().mkpath(application)) {
        qWarning() << "Couldn't create application";
        return {};
    }
    const QDir bundle(application);
    const QString contents = FS::PathCombine(bundle.path(), "/Contents/");
    const QString resources = FS::PathCombine(contents, "/Resources/");
    const QString executables = FS::PathCombine(contents, "/MacOS/");
    if (!bundle.mkpath(contents) || !bundle.mkpath(resources) || !bundle.mkpath(executables)) {
        qWarning() << "Couldn't create directories within application";
        return {};
    }

    QFile info(FS::PathCombine(contents, "/Info.plist"));
    if (!openForWriting(info))
        return {};
    // Moves the icon file instead of copying it. Its new name and that of the script, Run.command,
    // are repeated in the property list below and have to match it.
    QFile(icon).rename(FS::PathCombine(resources, "/Icon.icns"));

    QFile script(FS::PathCombine(executables, "/Run.command"));
    if (!openForWriting(script))
        return {};
    // Within single quotes bash treats no character as special, but a single quote cannot appear
    // there. The replacement closes the quotes, adds an escaped quote and opens them again, so
    // it's is written 'it'\''s'.
    const QString quote = QStringLiteral("'");
    const QString escapedQuote = QStringLiteral("'\\''");
    QString command = FS::quoteArgs({target}, quote, escapedQuote);
    if (!args.isEmpty())
        command += u' ' + FS::quoteArgs(args, quote, escapedQuote);
    script.write(("#!/bin/bash\n" + command + "\n").toUtf8());
    script.flush();
    script.close();
    addExecutePermissions(script);

    // The name is the only variable part and is escaped because the list is XML: a name like A & B
    // would otherwise make it malformed.
    const QString plist = QStringLiteral(
                              "<?xml version=\"1.0\" encoding=\"UTF-8\"?> \n"
                              "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
                              "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"><plist version=\"1.0\">\n"
                              "<dict>\n"
                              "    <key>CFBundleExecutable</key>\n"
                              "    <string>Run.command</string>\n"
                              "    <key>CFBundleIconFile</key>\n"
                              "    <string>Icon.icns</string>\n"
                              "    <key>CFBundleName</key>\n"
                              "    <string>%1</string>\n"
                              "    <key>CFBundlePackageType</key>\n"
                              "    <string>APPL</string>\n"
                              "    <key>CFBundleShortVersionString</key>\n"
                              "    <string>1.0</string>\n"
                              "    <key>CFBundleVersion</key>\n"
                              "    <string>1.0</string>\n"
                              "</dict>\n"
                              "</plist>")
                              .arg(name.toHtmlEscaped());
    info.write(plist.toUtf8());
    info.close();
    return bundle.path();
}

// --- freedesktop: a desktop entry ---

// One Exec argument, quoted so that the desktop takes it literally as one word.
QString quoteExecArgument(QString arg)
{
    // Inside double quotes an Exec line still gives meaning to these four characters, so each gets
    // a backslash. A percent sign starts a field code and is doubled instead. The argument $5 at
    // 10% becomes "\$5 at 10%%", with the quotes included.
    QString quoted;
    for (const QChar c : arg) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted.replace(u'%', QStringLiteral("%%"));
    return u'"' + quoted + u'"';
}

// The escapes of a desktop entry's string values.
QString escapeValue(QString value)
{
    // Backslashes have to be doubled first, or the ones added by the next three lines would be
    // doubled as well. Line breaks must not stay raw, because the format is read line by line and
    // the rest of the value would be taken for a new key.
    value.replace(u'\\', QStringLiteral("\\\\"));
    value.replace(u'\n', QStringLiteral("\\n"));
    value.replace(u'\t', QStringLiteral("\\t"));
    value.replace(u'\r', QStringLiteral("\\r"));
    return value;
}

QString createDesktopEntry(const QString &destination, const QString &target, const QStringList &args, const QString &name,
                           const QString &icon)
{
    const QString path = destination + ".desktop";
    // exists() follows symbolic links and reports false for one whose target is gone, so links are
    // checked for separately.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
        qWarning() << "Application already exists!";
        return {};
    }

    // Each word is quoted by itself before the joining, so spaces within an argument do not split
    // it.
    QStringList exec{quoteExecArgument(target)};
    for (const QString &arg : args)
        exec << quoteExecArgument(arg);

    QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nCategories=Game;ActionGame;\n");
    // Exec needs both layers, in this order, since a reader undoes the string escapes before the
    // quoting. A dollar sign becomes \$ in the first step and \\$ in the second.
    entry += "Exec=" + escapeValue(exec.join(u' ')) + u'\n';
    entry += "Name=" + escapeValue(name) + u'\n';
    // The Icon key takes either an absolute path or the name of a theme icon, so a relative path
    // has to be made absolute. Without an icon the key is left out.
    if (!icon.isEmpty())
        entry += "Icon=" + escapeValue(QFileInfo(icon).absoluteFilePath()) + u'\n';

    QFile file(path);
    // NewOnly: a shortcut that appeared meanwhile is not overwritten either
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Text)) {
        qWarning() << "Failed to open file" << file.fileName() << "for writing:" << file.errorString();
        return {};
    }
    // Flushing makes errors such as a full disk show up here and not unnoticed at closing. The
    // partial file is removed, since it would make the next attempt stop at the check for an
    // existing shortcut.
    if (file.write(entry.toUtf8()) < 0 || !file.flush()) {
        qWarning() << "Failed to write" << file.fileName() << ":" << file.errorString();
        file.remove();
        return {};
    }
    file.close();
    // desktops start only entries marked executable
    addExecutePermissions(file);
    return path;
}

}  // namespace

namespace FS {

QString createShortcut(QString destination, QString target, QStringList args, QString name, QString icon)
{
    // Only the name taken from the title is cleaned. A destination passed in is used as it stands
    // and should carry no extension, because the builders add one.
    if (destination.isEmpty())
        destination = PathCombine(getDesktopDir(), RemoveInvalidFilenameChars(name, QLatin1Char('-')));
    // createDesktopEntry makes no directories itself, so those leading to the destination have to
    // exist before it runs.
    if (!ensureFilePathExists(destination)) {
        qWarning() << "Destination path can't be created!";
        return {};
    }
#if defined(Q_OS_MACOS)
    return createBundle(destination, target, args, name, icon);
#else
    // Both builders are compiled on every platform. Naming the idle one here keeps the compiler
    // from warning about an unused function.
    Q_UNUSED(createBundle)
    return createDesktopEntry(destination, target, args, name, icon);
#endif
}

}  // namespace FS
