#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "AppTestFiles.h"
#include <QThread>

#include "app/DataMigrationTask.h"
#include "core/Filter.h"

namespace {

// The selection the launcher migrates from an older launcher's folder.
PathFilter migrationRules(const QString &oldConfig)
{
    return Filters::any({Filters::equals(oldConfig), Filters::equals(QStringLiteral("quarnlauncher.cfg")),
                         Filters::startsWith(QStringLiteral("logs/")), Filters::equals(QStringLiteral("accounts.json")),
                         Filters::startsWith(QStringLiteral("accounts/")), Filters::startsWith(QStringLiteral("assets/")),
                         Filters::startsWith(QStringLiteral("icons/")), Filters::startsWith(QStringLiteral("instances/")),
                         Filters::startsWith(QStringLiteral("libraries/")), Filters::startsWith(QStringLiteral("mods/")),
                         Filters::startsWith(QStringLiteral("themes/"))});
}

}  // namespace

class DataMigrationTest : public QObject {
    Q_OBJECT

private slots:
    void copiesTheSelection()
    {
        QTemporaryDir source, target;
        const QStringList taken = {"dravix.cfg", "accounts.json", "instances/Pack/instance.cfg", "instances/Pack/.minecraft/.hidden",
                                   "logs/Dravix-0.log", "mods/a.jar", "icons/x.png"};
        const QStringList left = {"cache/blob", "meta/index.json", "Accounts.json", "metacache", "ostrevo.cfg"};
        for (const QString &path : taken + left)
            writeFile(source.filePath(path), path.toUtf8());

        DataMigrationTask task(source.path(), target.path(), migrationRules(QStringLiteral("dravix.cfg")));
        QSignalSpy progress(&task, &Task::progress);
        QSignalSpy finished(&task, &Task::finished);
        QThread *const guiThread = QThread::currentThread();
        bool statusOnGuiThread = true;
        connect(&task, &Task::status, this, [&] { statusOnGuiThread = statusOnGuiThread && QThread::currentThread() == guiThread; },
                Qt::DirectConnection);
        task.start();
        QTRY_VERIFY_WITH_TIMEOUT(task.isFinished(), 30000);
        QVERIFY2(task.wasSuccessful(), qPrintable(task.failReason()));
        for (const QString &path : taken)
            QCOMPARE(readBytes(target.filePath(path)), path.toUtf8());
        for (const QString &path : left)
            QVERIFY2(!QFileInfo::exists(target.filePath(path)), qPrintable(path));
        // Progress counts up to the number of files the scan found, reported on the GUI thread.
        QCOMPARE(progress.size(), taken.size());
        QCOMPARE(progress.last().at(0).toLongLong(), qint64(taken.size()));
        QCOMPARE(progress.last().at(1).toLongLong(), qint64(taken.size()));
        QVERIFY(statusOnGuiThread);
    }

    void fileNamedLikeAFolderRuleIsLeft()
    {
        QTemporaryDir source, target;
        writeFile(source.filePath("instances"), "a file, not the folder");
        writeFile(source.filePath("themes/dark/theme.json"), "{}");
        DataMigrationTask task(source.path(), target.path(), migrationRules(QStringLiteral("ostrevo.cfg")));
        task.start();
        QTRY_VERIFY_WITH_TIMEOUT(task.isFinished(), 30000);
        QVERIFY(task.wasSuccessful());
        QVERIFY(!QFileInfo::exists(target.filePath("instances")));
        QVERIFY(QFileInfo::exists(target.filePath("themes/dark/theme.json")));
    }

    void existingFilesAreKept()
    {
        QTemporaryDir source, target;
        writeFile(source.filePath("accounts.json"), "old");
        writeFile(source.filePath("instances/A/instance.cfg"), "old instance");
        writeFile(target.filePath("accounts.json"), "new");
        DataMigrationTask task(source.path(), target.path(), migrationRules(QStringLiteral("dravix.cfg")));
        QSignalSpy finished(&task, &Task::finished);
        task.start();
        QTRY_VERIFY_WITH_TIMEOUT(task.isFinished(), 30000);
        QVERIFY(!task.wasSuccessful());
        QCOMPARE(task.failReason(), QStringLiteral("Some paths could not be copied!"));
        QCOMPARE(readBytes(target.filePath("accounts.json")), QByteArray("new"));
        // The other files still arrive.
        QCOMPARE(readBytes(target.filePath("instances/A/instance.cfg")), QByteArray("old instance"));
    }

    void shortenedPaths_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("shownLength");
        QTest::newRow("50 shown whole") << 50 << 50;
        QTest::newRow("51 shortened") << 51 << 50;
        QTest::newRow("short") << 5 << 5;
    }
    void shortenedPaths()
    {
        QFETCH(int, length);
        QFETCH(int, shownLength);
        QString path;
        for (int i = 0; i < length; ++i)
            path += QChar(u'a' + i % 26);
        const QString shown = DataMigrationTask::shortenedPath(path);
        QCOMPARE(shown.size(), shownLength);
        if (length > 50) {
            QCOMPARE(shown.left(20), path.left(20));
            QCOMPARE(shown.at(20), QChar(0x2026));
            QCOMPARE(shown.right(29), path.right(29));
        }
    }
};

QTEST_GUILESS_MAIN(DataMigrationTest)
#include "tst_DataMigration.moc"
