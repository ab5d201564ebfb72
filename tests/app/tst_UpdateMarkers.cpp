/*
 * Checks how an update lock file is parsed and how marker files in a data folder are handled. Each
 * table row gives the markers to create, the buttons to answer the modal boxes with, and the
 * expected outcome: whether handling goes on, which boxes asked, and which files remain. The test
 * body writes the markers and a log, sets up the answerer before handleUpdateMarkers can open a
 * box, and then compares. The success box takes no answer, so it is looked for among the top-level
 * widgets instead.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "AppTestFiles.h"
#include "support/ui/ModalAnswerer.h"
#include <QTimer>

#include "app/UpdateLockInfo.h"
#include "app/UpdateMarkers.h"
#include "core/FileSystem.h"


class UpdateMarkersTest : public QObject {
    Q_OBJECT

private slots:
    void lockFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("lock");
        // The repeated from key must end up with its last value, 11.1.1, and Target is split at
        // its first equals sign only, which leaves /opt/a=b whole. The blank line and the one
        // without an equals sign must not stop the keys after them from being read.
        writeFile(path, "Timestamp=2026-11-15T10:20:30\nfrom=11.1.0\nTarget=/opt/a=b\nno equals here\n\nfrom=11.1.1\ndata_path= /data \nother=x");
        const UpdateLockInfo info = read_lock_File(path);
        QCOMPARE(info.timestamp, QDateTime(QDate(2026, 11, 15), QTime(10, 20, 30)));
        QCOMPARE(info.from, QStringLiteral("11.1.1"));
        QCOMPARE(info.target, QStringLiteral("/opt/a=b"));
        // The spaces around the value are kept, so a reader that trims would fail here.
        QCOMPARE(info.data_path, QStringLiteral(" /data "));
        QVERIFY(info.to.isEmpty());
        QVERIFY_THROWS_EXCEPTION(FS::FileSystemException, read_lock_File(dir.filePath("missing")));
    }

    void markers_data()
    {
        QTest::addColumn<QStringList>("markers");
        QTest::addColumn<QList<QMessageBox::StandardButton>>("answers");
        QTest::addColumn<bool>("goesOn");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QStringList>("remaining");
        const QString lock = ".quarn_launcher_update.lock", fail = ".quarn_launcher_update.fail", success = ".quarn_launcher_update.success";
        QTest::newRow("nothing") << QStringList() << QList<QMessageBox::StandardButton>() << true << QStringList() << QStringList();
        QTest::newRow("lock, abort") << QStringList{lock, success} << QList{QMessageBox::Abort} << false << QStringList{"Update In Progress"}
                                     << QStringList{lock, success};
        // Ignoring the lock lets handling go on and clears both files, whereas Abort in the row
        // above leaves both in place.
        QTest::newRow("lock ignored, success") << QStringList{lock, success} << QList{QMessageBox::Ignore} << true
                                               << QStringList{"Update In Progress"} << QStringList();
        QTest::newRow("failure, abort") << QStringList{fail} << QList{QMessageBox::Abort} << false << QStringList{"Update Failed"} << QStringList{fail};
        QTest::newRow("lock and failure ignored") << QStringList{lock, fail} << QList{QMessageBox::Ignore, QMessageBox::Ignore} << true
                                                  << QStringList{"Update In Progress", "Update Failed"} << QStringList();
        QTest::newRow("success only") << QStringList{success} << QList<QMessageBox::StandardButton>() << true << QStringList() << QStringList();
    }
    void markers()
    {
        QFETCH(QStringList, markers);
        QFETCH(QList<QMessageBox::StandardButton>, answers);
        QFETCH(bool, goesOn);
        QFETCH(QStringList, asked);
        QFETCH(QStringList, remaining);
        QTemporaryDir data;
        writeFile(data.filePath("logs/quarn_launcher_update.log"), "updater says hello");
        for (const QString &marker : markers)
            writeFile(data.filePath(marker), marker.contains("lock") ? "from=1\nto=2\n" : "");
        ModalAnswerer answerer(answers);
        QCOMPARE(handleUpdateMarkers(data.path()), goesOn);
        QCOMPARE(answerer.titles, asked);
        // Details that were recorded must carry the log's text; with none recorded, the loop
        // checks nothing.
        for (const QString &detail : answerer.details)
            QCOMPARE(detail, QStringLiteral("updater says hello"));
        // Hidden is needed because the marker names start with a dot. Without Dirs in the filter,
        // the logs folder stays out of the list.
        QStringList left = QDir(data.path()).entryList(QDir::Files | QDir::Hidden);
        left.sort();
        remaining.sort();
        QCOMPARE(left, remaining);
        // The success box does not wait: it is open beside the start window.
        const bool successShown = markers.contains(".quarn_launcher_update.success") && goesOn;
        bool found = false;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->windowTitle() == "Update Succeeded" && box->isVisible()) {
                found = true;
                // Closed here so that a later row does not find this box still visible.
                box->close();
            }
        }
        QCOMPARE(found, successShown);
    }
};

QTEST_MAIN(UpdateMarkersTest)
#include "tst_UpdateMarkers.moc"
