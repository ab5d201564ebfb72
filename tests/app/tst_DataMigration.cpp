/*
 * Moves small files from an older launcher's folder to a new one, both temporary, and reads the
 * target folder back. The first tests drive DataMigrationTask directly, with the path selection
 * built for a settings file name. The offer test goes one level up: it calls the blocking start-up
 * question while ModalAnswerer clicks the buttons listed in the data row. The last test checks how
 * a long path is cut for display. No test leaves files for another, so their order does not
 * matter.
 */
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <QThread>

#include <optional>

#include "AppTestFiles.h"
#include "support/ui/ModalAnswerer.h"
#include "ui/translations/TranslationsTestSupport.h"
#include "app/DataMigration.h"
#include "app/DataMigrationTask.h"

class DataMigrationTest : public QObject {
    Q_OBJECT

private slots:
    void copiesTheSelection()
    {
        QTemporaryDir source, target;
        // Seven files the selection must take. One is a dot file inside a dot folder, which a
        // directory listing without hidden entries would miss.
        const QStringList taken = {"dravix.cfg", "accounts.json", "instances/Pack/instance.cfg", "instances/Pack/.minecraft/.hidden",
                                   "logs/Dravix-0.log", "mods/a.jar", "icons/x.png"};
        // These must stay behind. Accounts.json differs from a taken name only in case, and
        // ostrevo.cfg is a settings file name other than the one the selection is built for.
        const QStringList left = {"cache/blob", "meta/index.json", "Accounts.json", "metacache", "ostrevo.cfg"};
        // Each file holds its own relative path, so a file copied to the wrong place shows up as
        // wrong content.
        for (const QString &path : taken + left)
            writeFile(source.filePath(path), path.toUtf8());

        DataMigrationTask task(source.path(), target.path(), DataMigration::selection(QStringLiteral("dravix.cfg")));
        QSignalSpy progress(&task, &Task::progress);
        QSignalSpy finished(&task, &Task::finished);
        QThread *const guiThread = QThread::currentThread();
        bool statusOnGuiThread = true;
        // The direct connection runs the lambda in whichever thread emits the signal, so it sees
        // the real thread. A queued one would run on the GUI thread in any case, and the check
        // could not fail.
        connect(&task, &Task::status, this, [&] { statusOnGuiThread = statusOnGuiThread && QThread::currentThread() == guiThread; },
                Qt::DirectConnection);
        task.start();
        // Waits by running the event loop, so signals queued from another thread are delivered
        // meanwhile; a task that hangs fails the test after 30 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(task.isFinished(), 30000);
        QVERIFY2(task.wasSuccessful(), qPrintable(task.failReason()));
        for (const QString &path : taken)
            QCOMPARE(readBytes(target.filePath(path)), path.toUtf8());
        for (const QString &path : left)
            QVERIFY2(!QFileInfo::exists(target.filePath(path)), qPrintable(path));
        // Progress counts up to the number of files the scan found, reported on the GUI thread.
        QCOMPARE(progress.size(), taken.size());
        // With the seven files above, seven signals are expected and the last one carries 7 of 7.
        QCOMPARE(progress.last().at(0).toLongLong(), qint64(taken.size()));
        QCOMPARE(progress.last().at(1).toLongLong(), qint64(taken.size()));
        QVERIFY(statusOnGuiThread);
    }

    // A rule for a folder must not match a plain file of the same name. The source also has no
    // ostrevo.cfg, and the task still succeeds: a selected path that is absent is no failure.
    void fileNamedLikeAFolderRuleIsLeft()
    {
        QTemporaryDir source, target;
        writeFile(source.filePath("instances"), "a file, not the folder");
        writeFile(source.filePath("themes/dark/theme.json"), "{}");
        DataMigrationTask task(source.path(), target.path(), DataMigration::selection(QStringLiteral("ostrevo.cfg")));
        task.start();
        QTRY_VERIFY_WITH_TIMEOUT(task.isFinished(), 30000);
        QVERIFY(task.wasSuccessful());
        QVERIFY(!QFileInfo::exists(target.filePath("instances")));
        QVERIFY(QFileInfo::exists(target.filePath("themes/dark/theme.json")));
    }

    // One conflict makes the whole task fail, yet it does not stop the copy: the conflicting
    // target file keeps its content and the rest is still brought over.
    void existingFilesAreKept()
    {
        QTemporaryDir source, target;
        writeFile(source.filePath("accounts.json"), "old");
        writeFile(source.filePath("instances/A/instance.cfg"), "old instance");
        writeFile(target.filePath("accounts.json"), "new");
        DataMigrationTask task(source.path(), target.path(), DataMigration::selection(QStringLiteral("dravix.cfg")));
        QSignalSpy finished(&task, &Task::finished);
        task.start();
        QTRY_VERIFY_WITH_TIMEOUT(task.isFinished(), 30000);
        QVERIFY(!task.wasSuccessful());
        // The offer rows for a failed copy expect this same reason inside the text of the second
        // box.
        QCOMPARE(task.failReason(), QStringLiteral("Some paths could not be copied!"));
        QCOMPARE(readBytes(target.filePath("accounts.json")), QByteArray("new"));
        // The other files still arrive.
        QCOMPARE(readBytes(target.filePath("instances/A/instance.cfg")), QByteArray("old instance"));
    }

    // The question at start-up, with the user's answers given by the test.
    void offer_data()
    {
        using Buttons = QList<QMessageBox::StandardButton>;
        QTest::addColumn<QStringList>("oldFiles");
        QTest::addColumn<QStringList>("currentFiles");
        // The buttons to click, in the order the boxes appear. Rows that expect no question leave
        // the list empty.
        QTest::addColumn<Buttons>("answers");
        // The return value of offer(): false lets the search go on to the next older launcher,
        // true ends it.
        QTest::addColumn<bool>("stopLooking");
        // Whether Dravix_nomigrate.txt is in the current folder afterwards; its presence keeps the
        // question from being asked again.
        QTest::addColumn<bool>("marker");
        QTest::addColumn<QStringList>("arrived");  // in the current folder afterwards
        QTest::addColumn<QStringList>("notArrived");
        QTest::addColumn<QStringList>("asked");  // a part of each box's text, in order
        QTest::addColumn<QString>("language");   // of the interface; empty: the texts as written
        // Here cache/blob stands for data outside the selection, which must not arrive even when
        // the move is accepted.
        const QStringList oldData = {"dravix.cfg", "accounts.json", "instances/A/instance.cfg", "cache/blob"};
        // A folder with nothing but a cache does not count as old data, so no box appears and no
        // marker is written.
        QTest::newRow("no old data") << QStringList{"cache/blob"} << QStringList() << Buttons() << false << false << QStringList()
                                     << QStringList{"cache/blob"} << QStringList() << QString();
        // The marker is there because the row itself puts it into the current folder; it silences
        // the question although old data exists.
        QTest::newRow("refused before") << oldData << QStringList{"Dravix_nomigrate.txt"} << Buttons() << false << true << QStringList()
                                        << QStringList{"accounts.json"} << QStringList() << QString();
        QTest::newRow("declined, nothing here yet: the next launcher is asked")
            << oldData << QStringList() << Buttons{QMessageBox::No} << false << true << QStringList() << QStringList{"accounts.json"}
            << QStringList{"It looks like you used Dravix before."} << QString();
        QTest::newRow("declined while data is here")
            << oldData << QStringList{"quarnlauncher.cfg"} << Buttons{QMessageBox::No} << true << true << QStringList()
            << QStringList{"accounts.json"} << QStringList{"Sadly you will need to migrate yourself."} << QString();
        // With data already here the box only informs, so Yes means something else than in the
        // move question: nothing is copied and, with no marker written, the box returns at the
        // next start.
        QTest::newRow("remind me next time") << oldData << QStringList{"quarnlauncher.cfg"} << Buttons{QMessageBox::Yes} << true << false
                                             << QStringList() << QStringList{"accounts.json"}
                                             << QStringList{"Sadly you will need to migrate yourself."} << QString();
        // A successful move also leaves the marker, so the same data is not offered twice.
        QTest::newRow("migrated") << oldData << QStringList() << Buttons{QMessageBox::Yes} << true << true
                                  << QStringList{"dravix.cfg", "accounts.json", "instances/A/instance.cfg"} << QStringList{"cache/blob"}
                                  << QStringList{"Do you want to migrate your data"} << QString();
        // The old folder has no dravix.cfg, the name passed to offer(), but this launcher's own
        // settings name is recognised and copied as well.
        QTest::newRow("old folder with this launcher's settings name")
            << QStringList{"quarnlauncher.cfg", "icons/a.png"} << QStringList() << Buttons{QMessageBox::Yes} << true << true
            << QStringList{"quarnlauncher.cfg", "icons/a.png"} << QStringList() << QStringList{"Do you want to migrate your data"} << QString();
        // The expected part stops before the date, which depends on when the test writes the log
        // file.
        QTest::newRow("old log names the date") << (oldData + QStringList{"Dravix-0.log"}) << QStringList() << Buttons{QMessageBox::No}
                                                << false << true << QStringList() << QStringList() << QStringList{"It looks like you used Dravix on "} << QString();
        // A file that is already here is never overwritten: the copy fails, says so, and asks
        // again at the next start; what was copied stays and the folder keeps working.
        QTest::newRow("failed copy") << oldData << QStringList{"accounts.json"} << Buttons{QMessageBox::Yes, QMessageBox::Ok} << true << false
                                     << QStringList{"instances/A/instance.cfg", "dravix.cfg"} << QStringList()
                                     << QStringList{"Do you want to migrate your data", "Migration failed! Reason: Some paths could not be copied!"} << QString();
        // The question and the failure in the interface's language, as the program selects it.
        QTest::newRow("declined, in Russian") << oldData << QStringList() << Buttons{QMessageBox::No} << false << true << QStringList()
                                              << QStringList{"accounts.json"}
                                              << QStringList{"Похоже, раньше вы пользовались Dravix. Перенести ваши данные"} << "ru";
        QTest::newRow("declined while data is here, in Russian")
            << oldData << QStringList{"quarnlauncher.cfg"} << Buttons{QMessageBox::No} << true << true << QStringList()
            << QStringList{"accounts.json"} << QStringList{"Перенести их придётся вручную."} << "ru";
        // The reason given by the task is translated too, not just the sentence around it.
        QTest::newRow("failed copy, in Russian")
            << oldData << QStringList{"accounts.json"} << Buttons{QMessageBox::Yes, QMessageBox::Ok} << true << false
            << QStringList{"instances/A/instance.cfg", "dravix.cfg"} << QStringList()
            << QStringList{"Перенести ваши данные", "Не удалось перенести данные. Причина: Некоторые файлы не удалось скопировать."} << "ru";
    }

    void offer()
    {
        using Buttons = QList<QMessageBox::StandardButton>;
        QFETCH(QStringList, oldFiles);
        QFETCH(QStringList, currentFiles);
        QFETCH(Buttons, answers);
        QFETCH(bool, stopLooking);
        QFETCH(bool, marker);
        QFETCH(QStringList, arrived);
        QFETCH(QStringList, notArrived);
        QFETCH(QStringList, asked);
        QFETCH(QString, language);
        // Fixture and model are declared outside the block below so that the language stays
        // selected while the boxes are shown. The model comes second and is therefore destroyed
        // before the fixture that made it.
        std::optional<TranslationsFixture> translations;
        std::unique_ptr<TranslationsModel> model;
        QTemporaryDir noQtTranslations;
        if (!language.isEmpty()) {
            translations.emplace();
            model = translations->makeModel();
            // Points the search for Qt's own translations at an empty folder, so the result does
            // not depend on what the machine has installed.
            model->setQtTranslationsPath(noQtTranslations.path());
            QVERIFY(model->selectLanguage(language));
        }
        QTemporaryDir old, current;
        // The prefixes "old " and "current " tell the two origins apart: in the failed copy,
        // accounts.json must still read "current accounts.json" at the end.
        for (const QString &path : oldFiles)
            writeFile(old.filePath(path), "old " + path.toUtf8());
        for (const QString &path : currentFiles)
            writeFile(current.filePath(path), "current " + path.toUtf8());

        // Must exist before the call below, which blocks in its message boxes. The timer of the
        // answerer fires inside the event loop of each box and clicks from there.
        ModalAnswerer answerer(answers);
        const bool result = DataMigration::offer(current.path(), old.path(), QStringLiteral("Dravix"), QStringLiteral("dravix.cfg"));
        QCOMPARE(result, stopLooking);
        QCOMPARE(QFileInfo::exists(current.filePath("Dravix_nomigrate.txt")), marker);
        // Comparing the counts first catches a box too many or too few, and keeps the index in the
        // loop below within range.
        QCOMPARE(answerer.texts.size(), asked.size());
        for (int i = 0; i < asked.size(); ++i)
            QVERIFY2(answerer.texts.at(i).contains(asked.at(i)), qPrintable(answerer.texts.at(i)));
        for (const QString &path : arrived)
            QVERIFY2(QFileInfo::exists(current.filePath(path)), qPrintable(path));
        // A path that the row itself placed in the current folder is excused, since its presence
        // does not show a copy.
        for (const QString &path : notArrived)
            QVERIFY2(!QFileInfo::exists(current.filePath(path)) || currentFiles.contains(path), qPrintable(path));
        // What was here before is left as it was.
        for (const QString &path : currentFiles)
            QCOMPARE(readBytes(current.filePath(path)), "current " + path.toUtf8());
    }

    // The limit is 50 characters: a path of exactly 50 stays whole, and one more character
    // triggers the cut.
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
        // The letters repeat after z, so neighbouring characters differ and a cut that is off by
        // one is noticed.
        for (int i = 0; i < length; ++i)
            path += QChar(u'a' + i % 26);
        const QString shown = DataMigrationTask::shortenedPath(path);
        QCOMPARE(shown.size(), shownLength);
        // The result is 20 characters from the front, one ellipsis and 29 from the end, 50 in all.
        // For a length of 51 the two characters at 20 and 21, u and v, give way to the ellipsis.
        if (length > 50) {
            QCOMPARE(shown.left(20), path.left(20));
            QCOMPARE(shown.at(20), QChar(0x2026));
            QCOMPARE(shown.right(29), path.right(29));
        }
    }
};

// The message boxes need a QApplication, which this macro creates when the test is built with Qt
// Widgets.
QTEST_MAIN(DataMigrationTest)
#include "tst_DataMigration.moc"
