/*
 * Checks how LogFiles::rotate moves the numbered logs of a folder up by one, and how
 * LogFiles::makeFolder sets the rights of the folder itself. Each table row fills a temporary
 * folder, and rotate runs with record installed as Qt's message handler, so that whatever it
 * prints can be counted and read. Afterwards the numbers below LogFiles::Kept are compared for
 * presence, content and permissions.
 */
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include "AppTestFiles.h"
#include "app/LogFiles.h"

// The launcher's own logs: rotation moves what is there, quietly, and reports what it cannot
// move; every log and the folder are the owner's alone.
namespace {

// At file scope because a Qt message handler is a plain function and cannot carry state; the
// rotate test clears it before each row.
QStringList printed;

void record(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Indexed by QtMsgType, where info has the value 4 and so comes after fatal.
    static const char *const names[] = {"debug", "warning", "critical", "fatal", "info"};
    printed << QString::fromLatin1(names[type]) + QStringLiteral(": ") + message;
}

using Contents = QMap<int, QByteArray>;

constexpr QFile::Permissions ownerFile = QFile::ReadOwner | QFile::WriteOwner;

QFile::Permissions permissions(const QString &path)
{
    // On Unix the User flags repeat what the current user may do, which for an own file doubles
    // the Owner flags. Without them the result can be compared with plain owner, group and other
    // rights.
    return QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
}

}  // namespace

class LogFilesTest : public QObject {
    Q_OBJECT

private slots:
    void rotate_data()
    {
        // The numbers of the logs there before, each holding its own number; a folder in the
        // way of one move; what each number holds afterwards; whether a warning is expected.
        QTest::addColumn<QList<int>>("before");
        // -1 puts no folder in the way; any other value is the target number of the move that has
        // to fail.
        QTest::addColumn<int>("folderAt");
        QTest::addColumn<Contents>("after");
        QTest::addColumn<bool>("warns");
        QTest::newRow("first start: nothing to rotate") << QList<int>{} << -1 << Contents{} << false;
        QTest::newRow("second start") << QList<int>{0} << -1 << Contents{{1, "0"}} << false;
        // Gaps are kept, not closed: 0 becomes 1 and 2 becomes 3.
        QTest::newRow("a gap") << QList<int>{0, 2} << -1 << Contents{{1, "0"}, {3, "2"}} << false;
        // Log 3 takes the place of log 4, whose content is lost, and number 0 is free for the new
        // log.
        QTest::newRow("full set drops the oldest")
            << QList<int>{0, 1, 2, 3, 4} << -1 << Contents{{1, "0"}, {2, "1"}, {3, "2"}, {4, "3"}} << false;
        QTest::newRow("target cannot be written") << QList<int>{0} << 1 << Contents{{0, "0"}} << true;
        // Log 2 cannot move to 3 and stays where it is, but 0 still moves to 1: one failed move
        // does not stop the others.
        QTest::newRow("target of one move cannot be written")
            << QList<int>{0, 2} << 3 << Contents{{1, "0"}, {2, "2"}} << true;
    }
    void rotate()
    {
        QFETCH(QList<int>, before);
        QFETCH(int, folderAt);
        QFETCH(Contents, after);
        QFETCH(bool, warns);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        for (int number : before) {
            const QString path = dir.filePath(LogFiles::fileName(number));
            writeFile(path, QByteArray::number(number));
            // Readable by everyone at first, so the owner-only rights found afterwards must come
            // from rotate.
            QFile::setPermissions(path, ownerFile | QFile::ReadGroup | QFile::ReadOther);
        }
        // The folder has something in it, so it can be neither replaced by a rename nor removed as
        // an empty one.
        if (folderAt >= 0)
            QVERIFY(QDir(dir.path()).mkpath(LogFiles::fileName(folderAt) + QStringLiteral("/inside")));

        printed.clear();
        // Installed around rotate alone and taken out before the checks, so that their messages go
        // to the earlier handler again.
        const QtMessageHandler previous = qInstallMessageHandler(record);
        LogFiles::rotate(dir.path());
        qInstallMessageHandler(previous);

        if (warns) {
            QCOMPARE(printed.size(), 1);
            // The failing move starts one number below the folder: with folderAt 3 it is log 2.
            // The comparison covers just the start of the message, up to where the reason follows.
            const QString expected = QStringLiteral("warning: Could not rotate the log %1 to %2: ")
                                         .arg(dir.filePath(LogFiles::fileName(folderAt - 1)), dir.filePath(LogFiles::fileName(folderAt)));
            QVERIFY2(printed.first().startsWith(expected), qPrintable(printed.first()));
        } else {
            QCOMPARE(printed, QStringList());
        }
        for (int number = 0; number < LogFiles::Kept; number++) {
            const QString path = dir.filePath(LogFiles::fileName(number));
            // The folder itself exists under this name, so the test for a file would mislead.
            if (number == folderAt)
                continue;
            QCOMPARE(QFile::exists(path), after.contains(number));
            if (after.contains(number)) {
                QCOMPARE(readBytes(path), after.value(number));
                // This also covers a log that could not be moved, such as 0 in the row where 1 is
                // blocked.
                QCOMPARE(permissions(path), ownerFile);
            }
        }
    }

    void folderIsOwnerOnly()
    {
        QTemporaryDir dir;
        const QString existing = dir.filePath(QStringLiteral("logs"));
        QVERIFY(QDir().mkdir(existing));
        QFile::setPermissions(existing, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
        QVERIFY(LogFiles::makeFolder(existing));
        QCOMPARE(permissions(existing), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        // Neither data nor logs exists yet, so the parent folder has to be made too.
        const QString fresh = dir.filePath(QStringLiteral("data/logs"));
        QVERIFY(LogFiles::makeFolder(fresh));
        QCOMPARE(permissions(fresh), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        const QString file = dir.filePath(QStringLiteral("plain"));
        writeFile(file, "x");
        QVERIFY(!LogFiles::makeFolder(file));
    }
};

QTEST_GUILESS_MAIN(LogFilesTest)
#include "tst_LogFiles.moc"
