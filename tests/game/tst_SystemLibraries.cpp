/*
 * Checks that the lookup returns the absolute path of the first regular file with the wanted name,
 * in the order of the folders given, or an empty string, and that LD_LIBRARY_PATH entries lead the
 * search list.
 */
#include "game/SystemLibraries.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class SystemLibrariesTest : public QObject {
    Q_OBJECT

private slots:
    void findsTheFirstFolderHoldingTheLibrary()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QDir(dir.path()).mkpath("first");
        QDir(dir.path()).mkpath("second/libglfw.so.3");  // a folder of that name is no library
        QDir(dir.path()).mkpath("third");
        QFile library(dir.filePath("third/libglfw.so.3"));
        QVERIFY(library.open(QIODevice::WriteOnly));
        library.close();
        const QStringList folders { dir.filePath("first"), dir.filePath("second"), dir.filePath("third") };
        QCOMPARE(SystemLibraries::find("libglfw.so.3", folders), QFileInfo(library).absoluteFilePath());
        QCOMPARE(SystemLibraries::find("libopenal.so.1", folders), QString());
    }

    void theLinkerPathComesFirst()
    {
        // The variable belongs to the whole process, so it is put back before the checks: a
        // failing QCOMPARE returns at once and would skip the restoring. A null value means it was
        // unset.
        const auto previous = qgetenv("LD_LIBRARY_PATH");
        qputenv("LD_LIBRARY_PATH", "/opt/a:/opt/b");
        const auto folders = SystemLibraries::searchFolders();
        if (previous.isNull())
            qunsetenv("LD_LIBRARY_PATH");
        else
            qputenv("LD_LIBRARY_PATH", previous);
        QCOMPARE(folders.mid(0, 2), QStringList({ "/opt/a", "/opt/b" }));
        QVERIFY(folders.contains("/usr/lib/x86_64-linux-gnu"));
    }
};

QTEST_GUILESS_MAIN(SystemLibrariesTest)
#include "tst_SystemLibraries.moc"
