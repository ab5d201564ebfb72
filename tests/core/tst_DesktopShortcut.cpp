/*
 * Tests the desktop entry files that FS::createShortcut() writes, mostly by parsing them back with
 * the DesktopEntryText helpers. On success the function returns the path of the file it made; on
 * failure it returns an empty string and logs a warning. HOME points to a temporary folder for the
 * whole run, because a shortcut without a destination goes to the user's desktop.
 */
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "core/DesktopShortcut.h"
#include "support/DesktopEntryText.h"

namespace {

using DesktopEntryText::execArguments;
using DesktopEntryText::valueOf;

// An unreadable file gives an empty string, which then fails the caller's comparison.
QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

class DesktopShortcutTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    // Holds the real HOME so that cleanupTestCase() can restore it.
    QByteArray m_previousHome;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        m_previousHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(m_home.path()));
    }
    void cleanupTestCase()
    {
        qputenv("HOME", m_previousHome);
    }

    void argumentsSurviveQuoting_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("none") << QStringList();
        QTest::newRow("plain") << QStringList({"--launch", "Pack"});
        QTest::newRow("space") << QStringList({"--launch", "My Pack"});
        QTest::newRow("quotes") << QStringList({"say \"hi\"", "it's"});
        // In an Exec value the dollar sign, backtick, double quote and backslash need escaping
        // even inside quotes.
        QTest::newRow("shell characters") << QStringList({"$HOME", "`id`", "a;b|c&d", "back\\slash"});
        // A percent sign starts a field code in Exec, so a literal one has to be doubled there and
        // come back single.
        QTest::newRow("field code look-alike") << QStringList({"%f", "100%"});
        // An empty argument must come back as one empty argument and not vanish.
        QTest::newRow("empty argument") << QStringList({""});
    }
    void argumentsSurviveQuoting()
    {
        QFETCH(QStringList, args);
        QTemporaryDir dir;
        // The space makes the program's own path need quoting too. Neither the target nor the
        // shortcuts folder exists beforehand.
        const QString target = dir.filePath("bin/quarn launcher");
        const QString made = FS::createShortcut(dir.filePath("shortcuts/instance"), target, args, "Instance", QString());
        QCOMPARE(made, dir.filePath("shortcuts/instance.desktop"));
        const QString entry = readText(made);
        QVERIFY(entry.startsWith("[Desktop Entry]\n"));
        QCOMPARE(valueOf(entry, "Type"), QString("Application"));
        QCOMPARE(execArguments(valueOf(entry, "Exec")), QStringList{target} + args);
        QVERIFY(QFileInfo(made).permissions() & QFileDevice::ExeOther);
    }

    void nameAndIcon()
    {
        QTemporaryDir dir;
        QFile icon(dir.filePath("icon.png"));
        QVERIFY(icon.open(QIODevice::WriteOnly));
        icon.close();
        const QString made = FS::createShortcut(dir.filePath("s"), "/usr/bin/true", {}, "Tom & <Jerry>\nline", icon.fileName());
        const QString entry = readText(made);
        // The line break is written as a backslash followed by "n", while the markup characters
        // stay as they are.
        QCOMPARE(valueOf(entry, "Name"), QString("Tom & <Jerry>\\nline"));
        QCOMPARE(valueOf(entry, "Icon"), icon.fileName());
        QVERIFY(QFileInfo::exists(icon.fileName()));
        // A raw line break in the name would raise this count to seven and split the entry.
        QCOMPARE(entry.count(u'\n'), 6);
    }

    void emptyDestinationGoesToTheDesktop()
    {
        const QString made = FS::createShortcut(QString(), "/usr/bin/true", {}, "My: Pack?", QString());
        // The file is named after the shortcut, with the colon and the question mark each replaced
        // by a dash and the space kept.
        QCOMPARE(made, QDir(m_home.path()).filePath("Desktop/My- Pack-.desktop"));
        QVERIFY(QFileInfo::exists(made));
    }

    void existingShortcutIsKept()
    {
        QTemporaryDir dir;
        QFile existing(dir.filePath("s.desktop"));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("mine");
        existing.close();
        QTest::ignoreMessage(QtWarningMsg, "Application already exists!");
        // An existing file is neither overwritten nor given another name: the call fails and the
        // content stays.
        QCOMPARE(FS::createShortcut(dir.filePath("s"), "/usr/bin/true", {}, "x", QString()), QString());
        QCOMPARE(readText(existing.fileName()), QString("mine"));
    }

    void unusableDestination()
    {
        QTemporaryDir dir;
        // A plain file stands where a folder is needed, so creating the path fails whatever rights
        // the user has.
        QFile blocker(dir.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QTest::ignoreMessage(QtWarningMsg, "Destination path can't be created!");
        QCOMPARE(FS::createShortcut(dir.filePath("file/inside/s"), "/usr/bin/true", {}, "x", QString()), QString());
    }
};

QTEST_GUILESS_MAIN(DesktopShortcutTest)
#include "tst_DesktopShortcut.moc"
