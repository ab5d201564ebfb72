/*
 * Tests loading, migrating and saving of INIFile, a map of keys to QVariants stored as an INI
 * file. Loading is compared with what QSettings reads, and files of older formats must come out
 * converted to the current version. Saving is tested against killed and competing processes: the
 * program starts itself again through ChildRun, and main then plays the part named in the
 * arguments instead of running the tests. The tests share one temporary folder that is not emptied
 * in between, so they use file names or sub-folders of their own.
 */
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>

#include "core/INIFile.h"
#include "core/PSaveFile.h"
#include "support/ChildRun.h"
#include "support/TestFiles.h"

class INIFileTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    // Plain files of the current version are read without QSettings; every file, plain or not,
    // must load to what QSettings itself reads from it, value type included.
    void loadsWhatQSettingsReads_data()
    {
        QTest::addColumn<QByteArray>("content");
        // 1.3 is the version that needs no migration, so rows built on this head compare the
        // reading alone.
        const QByteArray head = "[General]\nConfigVersion=1.3\n";
        QTest::newRow("plain") << head + "name=Instance 7\niconKey=default\ntotalTimePlayed=42\nuuid=00ff\nmy.key_2=a:b/c(d)\n";
        QTest::newRow("no trailing newline") << head + "name=x";
        QTest::newRow("blank lines") << QByteArray("\n[General]\n\nConfigVersion=1.3\n\nname=x\n\n");
        QTest::newRow("spaces around") << head + "name = spaced \nb=  lead\n";
        // An unquoted comma makes QSettings return a string list; the quoted row below holds the
        // same text and stays one string.
        QTest::newRow("list") << head + "list=a,b\n";
        QTest::newRow("quoted") << head + "q=\"a,b\"\n";
        QTest::newRow("escapes") << head + "notes=line\\nnext\\ttab\n";
        // Percent codes are decoded in keys only, so the first key contains é twice while the
        // value %41 stays as it is.
        QTest::newRow("percent key") << head + "%U00e9t%U00e9=1\nnamed=%41\n";
        // The @ forms are read as typed values, a QSize and a QByteArray, which is why the test
        // compares type ids as well.
        QTest::newRow("variant") << head + "size=@Size(10 20)\nbytes=@ByteArray(AAA)\n";
        QTest::newRow("comment") << head + "; a comment\nname=x ; not a comment?\nhash=a#b\n";
        QTest::newRow("empty value") << head + "notes=\nname=x\n";
        QTest::newRow("other section") << head + "[Other]\nkey=v\n";
        QTest::newRow("no section") << QByteArray("ConfigVersion=1.3\nname=x\n");
        QTest::newRow("twice") << head + "name=first\nname=second\n";
        QTest::newRow("carriage returns") << QByteArray("[General]\r\nConfigVersion=1.3\r\nname=x\r\n");
        QTest::newRow("utf-8") << head + "name=Caf\xc3\xa9\n";
        QTest::newRow("key with space") << head + "my key=v\n";
        // Ends at the version check in the test, so this row proves only that the file loads.
        QTest::newRow("older version") << QByteArray("[General]\nConfigVersion=1.2\nname=x\n");
    }
    void loadsWhatQSettingsReads()
    {
        QFETCH(QByteArray, content);
        // A path of its own for each row: QSettings answers an unchanged-looking path (same
        // size, same time) from what it parsed before, and the reference would be another row's.
        static int row = 0;
        const QString file = path(QStringLiteral("plain-%1.cfg").arg(++row));
        QVERIFY(TestFiles::write(file, content));
        QMap<QString, QVariant> expected;
        {
            // The block ends the QSettings object before INIFile opens the same file.
            QSettings settings(file, QSettings::IniFormat);
            settings.setFallbacksEnabled(false);
            for (const QString &key : settings.allKeys())
                expected.insert(key, settings.value(key));
        }
        INIFile ini;
        QVERIFY(ini.loadFile(file));
        if (expected.value("ConfigVersion") != QVariant(QStringLiteral("1.3")))
            return;  // migrated on load, which the versioned tests cover
        QCOMPARE(ini.keys(), expected.keys());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            // Types are compared first because QVariant treats numbers of different types as equal
            // when their values are.
            QCOMPARE(ini.value(it.key()).typeId(), it.value().typeId());
            QCOMPARE(ini.value(it.key()), it.value());
        }
    }

    void oldFormat()
    {
        INIFile ini;
        QVERIFY(ini.loadFile(QStringLiteral(TH_TESTS_DIR "/core/data/old-format.cfg")));
        QCOMPARE(ini.value("name").toString(), QString("My Pack"));
        QCOMPARE(ini.value("notes").toString(), QString("a#b"));
        QCOMPARE(ini.value("quoted").toString(), QString("a;b"));
        // The quotes are kept here, while the value two lines up has none. The unquote rows in
        // helpers show the same split: "a=b" loses its quotes and "ab" does not.
        QCOMPARE(ini.value("plain").toString(), QString("\"ab\""));
        QCOMPARE(ini.value("escapes").toString(), QString("tab\there\\end"));
        QVERIFY(!ini.contains("noequals"));
        // The version after the load is the current one: migration happens in memory, before any
        // save.
        QCOMPARE(ini.value("ConfigVersion").toString(), QString("1.3"));
    }

    void oldFormatKeepsJsonTextOfListsAndMaps()
    {
        INIFile ini;
        // A QByteArray is taken as the content itself, while a QString is taken as a path, so the
        // argument type decides what is loaded. There is neither a section nor a version here,
        // which makes it the old format.
        QVERIFY(ini.loadFile(QByteArray("Env = {\"A\":\"1\"}\nlinkedInstances = [\"x\"]\n")));
        QCOMPARE(ini.value("Env").toString(), QString("{\"A\":\"1\"}"));
        QCOMPARE(ini.value("linkedInstances").toString(), QString("[\"x\"]"));
    }

    void versionedFiles_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("wideBar");
        QTest::addColumn<QString>("quoted");
        QTest::addColumn<QString>("savedVersion");
        // From 1.1 two steps apply: the two bytes 01 02 become the base64 text "AQI=", and the
        // quotes around a,b are removed.
        QTest::newRow("1.1") << "1.1" << QString::fromLatin1(QByteArray("\x01\x02", 2).toBase64()) << "a,b" << "1.3";
        // From 1.2 only the base64 step is left; the quotes are taken as part of the value.
        QTest::newRow("1.2") << "1.2" << QString::fromLatin1(QByteArray("\x01\x02", 2).toBase64()) << "\"a,b\"" << "1.3";
        // An empty wideBar column tells the test to expect the raw bytes unchanged.
        QTest::newRow("1.3 as it is") << "1.3" << "" << "\"a,b\"" << "1.3";
        // A version above the current one is neither migrated nor lowered on saving.
        QTest::newRow("1.4 as it is") << "1.4" << "" << "\"a,b\"" << "1.4";
    }
    void versionedFiles()
    {
        QFETCH(QString, version);
        QFETCH(QString, wideBar);
        QFETCH(QString, quoted);
        QFETCH(QString, savedVersion);
        const QString file = path("v.cfg");
        // QSettings adds to an existing file, so the one from the row before has to go first.
        QFile::remove(file);
        {
            // The writer puts its values on disk at the latest when it is destroyed, hence the
            // block around it.
            QSettings writer(file, QSettings::IniFormat);
            writer.setValue("ConfigVersion", version);
            writer.setValue("WideBarVisibility_main", QByteArray("\x01\x02", 2));
            writer.setValue("Quoted", QString("\"a,b\""));
            writer.setValue("MainWindowState", QByteArray("AAAA"));
        }
        INIFile ini;
        QVERIFY(ini.loadFile(file));
        if (wideBar.isEmpty())
            QCOMPARE(ini.value("WideBarVisibility_main").toByteArray(), QByteArray("\x01\x02", 2));
        else
            QCOMPARE(ini.value("WideBarVisibility_main").toString(), wideBar);
        QCOMPARE(ini.value("Quoted").toString(), quoted);
        // Saved to another path and read back, so the version checked is the one in the file and
        // not just the one in memory.
        QVERIFY(ini.saveFile(path("out.cfg")));
        INIFile back;
        QVERIFY(back.loadFile(path("out.cfg")));
        QCOMPARE(back.value("ConfigVersion").toString(), savedVersion);
    }

    void saveRoundTripAndVersion()
    {
        INIFile ini;
        ini.set("UI/Mods_Page/Columns", "abc");
        // Holds the characters that mean something in an INI file: line break, equals sign, comma,
        // quotes, semicolon and backslash. Unescaped, any of them could end or split the value.
        ini.set("text", "line one\nline two = with, \"quotes\" ; and \\ backslash");
        ini.set("list", QStringList{"a", "b"});
        QVERIFY(ini.saveFile(path("round.cfg")));
        // ini was never loaded, so saving itself has put the version into the map in memory.
        QCOMPARE(ini.value("ConfigVersion").toString(), QString("1.3"));
        INIFile back;
        QVERIFY(back.loadFile(path("round.cfg")));
        QCOMPARE(back.value("text").toString(), ini.value("text").toString());
        QCOMPARE(back.value("UI/Mods_Page/Columns").toString(), QString("abc"));
        QCOMPARE(back.value("list").toStringList(), (QStringList{"a", "b"}));
        QCOMPARE(back.get("absent", 5).toInt(), 5);

        // Keys no longer in the map disappear from the file.
        back.remove("text");
        // Written over the file it came from: a save stores the map as a whole and does not merge
        // with keys already on disk.
        QVERIFY(back.saveFile(path("round.cfg")));
        INIFile again;
        again.loadFile(path("round.cfg"));
        QVERIFY(!again.contains("text"));
    }

    void loadingMergesAndMissingFileChangesNothing()
    {
        QVERIFY(TestFiles::write(path("one.cfg"), "[General]\nConfigVersion=1.3\nA=1\nB=1\n"));
        QVERIFY(TestFiles::write(path("two.cfg"), "[General]\nConfigVersion=1.3\nB=2\n"));
        INIFile ini;
        QVERIFY(ini.loadFile(path("one.cfg")));
        // The second load adds to the first: B goes from 1 to 2, and A, absent from the second
        // file, stays 1.
        QVERIFY(ini.loadFile(path("two.cfg")));
        QCOMPARE(ini.value("A").toInt(), 1);
        QCOMPARE(ini.value("B").toInt(), 2);
        const INIFile before = ini;
        // From here on any warning fails the test, so a missing file must be reported by the
        // return value without one.
        QTest::failOnWarning(QRegularExpression(".*"));
        QVERIFY(!ini.loadFile(path("missing.cfg")));
        QCOMPARE(ini, before);
    }

    // Refused at every load, not only at the first one of the process (QSettings keeps what it
    // parsed of a path); once repaired, the file loads.
    void malformedFileIsRefusedEveryTime_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("line");
        QTest::newRow("first header never closed") << QByteArray("[General\nConfigVersion=1.3\nName=precious\n") << 1;
        QTest::newRow("a later header never closed")
            << QByteArray("[General]\nConfigVersion=1.3\nJvmArgs=\"-Xmx1G\"\n[Other\nkey=v\n") << 4;
    }
    void malformedFileIsRefusedEveryTime()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, line);
        const QString file = path("malformed.cfg");
        QVERIFY(TestFiles::write(file, content));
        // Each announced message is used up by one occurrence, so this has to run before every
        // load that should fail. A refused load logs two: the general error and the line.
        const auto expectRefusal = [&](const QString &name) {
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("A format error occurred while loading INI file .*" + name));
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Malformed line %1 in .*").arg(line) + name));
        };
        for (int load = 1; load <= 3; ++load) {
            expectRefusal("malformed.cfg");
            INIFile ini;
            // A value set beforehand shows that a refused load changes nothing. In the second row
            // the good lines ahead of the bad one must not get into the map either.
            ini.insert("Kept", 1);
            QVERIFY2(!ini.loadFile(file), qPrintable(QString::number(load)));
            QCOMPARE(ini.keys(), QStringList{"Kept"});
        }
        // Content given directly is reported under this name in place of a path. Its brackets
        // would form a group in the pattern if they were not escaped.
        expectRefusal(QRegularExpression::escape("(in memory)"));
        INIFile fromData;
        QVERIFY(!fromData.loadFile(content));

        // Mended under the same path on purpose, since that is where something remembered from the
        // failed loads would show.
        QVERIFY(TestFiles::write(file, "[General]\nConfigVersion=1.3\nJvmArgs=\"-Xmx2G\"\nName=mended\n"));
        INIFile mended;
        QVERIFY(mended.loadFile(file));
        QCOMPARE(mended.value("Name").toString(), QStringLiteral("mended"));
    }

    // A save killed at its first byte: a first save leaves no file, never an empty one that
    // would load as valid and empty; a later save leaves the old file and an empty lock. The next
    // save neither waits for that lock nor leaves anything of the killed one behind.
    void killedSave_data()
    {
        QTest::addColumn<QByteArray>("before");
        // A null array stands for "no file yet". The test asks isNull() and not isEmpty(), so an
        // empty file would be a different case.
        QTest::newRow("first save") << QByteArray();
        QTest::newRow("later save") << QByteArray("[General]\nConfigVersion=1.3\nName=old\n");
    }
    void killedSave()
    {
        QFETCH(QByteArray, before);
        // Each row gets a folder named after its tag, so the listings below show only what its own
        // saves left.
        const QDir dir(path(QString::fromLatin1(QTest::currentDataTag())));
        QVERIFY(dir.mkpath("."));
        const QString file = dir.filePath("killed.cfg");
        if (!before.isNull())
            QVERIFY(TestFiles::write(file, before));

        QVERIFY(ChildRun::runUntilKilled({QStringLiteral("save"), file}));
        if (before.isNull())
            QVERIFY(!QFile::exists(file));
        else
            QCOMPARE(TestFiles::read(file), before);
        // Makes sure the killed save did leave something behind; otherwise the clean listing at
        // the end would prove nothing.
        QVERIFY(dir.entryList(QDir::Files | QDir::Hidden).size() > 1);

        // Only the later save meets an abandoned lock under the file's own name. A killed first
        // save leaves its lock under the companion's name, so no takeover is logged.
        if (!before.isNull())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Took over the lock .*killed.cfg.lock.* that no running process holds"));
        INIFile ini;
        ini.set("Name", "new");
        QElapsedTimer saving;
        saving.start();
        QVERIFY(ini.saveFile(file));
        QVERIFY2(saving.elapsed() < 10000, "the save waited for a lock that nobody holds");
        INIFile back;
        QVERIFY(back.loadFile(file));
        QCOMPARE(back.value("Name").toString(), QString("new"));
        // Neither the lock nor a temporary file of either save may remain.
        QCOMPARE(dir.entryList(QDir::Files | QDir::Hidden), QStringList{"killed.cfg"});
        // Qt reports the rights of the current user next to those of the owner, so the user bits
        // are masked out. What is left must be exactly read and write for the owner, with nothing
        // for group or others.
        QCOMPARE(QFile::permissions(file) & ~(QFile::ReadUser | QFile::WriteUser), QFile::ReadOwner | QFile::WriteOwner);
    }

    // A save while another living process holds the lock of the file waits for it: it leaves
    // the lock alone, also one its owner has not written yet, and the old file stays until the
    // owner lets go. Only then does the save go through, and nothing of the wait is left.
    void saveWaitsForALivingHolder_data()
    {
        QTest::addColumn<bool>("emptied");
        QTest::newRow("held") << false;
        QTest::newRow("held, not written yet") << true;
    }
    void saveWaitsForALivingHolder()
    {
        QFETCH(bool, emptied);
        const QDir dir(path(QString::fromLatin1(QTest::currentDataTag())));
        QVERIFY(dir.mkpath("."));
        const QString file = dir.filePath("held.cfg");
        const QByteArray before = "[General]\nConfigVersion=1.3\nName=old\n";
        QVERIFY(TestFiles::write(file, before));
        // Starts this program again in its "hold" part. The third argument reaches main as
        // part.value(2) and decides whether the held lock is an empty file.
        const auto holder = ChildRun::start({QStringLiteral("hold"), file + QStringLiteral(".lock"), emptied ? "empty" : ""});
        // The saver may only start after this, or it could get the lock first and have nothing to
        // wait for.
        QVERIFY(ChildRun::waitUntilHeld(*holder));

        // -1 means still running, 0 failed and 1 saved. It is atomic because the saver thread
        // writes it while this one reads it.
        std::atomic<int> saved{-1};
        // The save blocks while the lock is held, so it runs in a thread and leaves this one free
        // to talk to the holder.
        std::unique_ptr<QThread> saver(QThread::create([&] {
            INIFile ini;
            ini.set("Name", "new");
            saved = ini.saveFile(file) ? 1 : 0;
        }));
        saver->start();
        // A failed check returns from the test at once. The guard then lets the holder go and
        // waits for the thread, which uses saved and file by reference and must end before they
        // do. It is declared after holder and saver, so it runs before they are destroyed.
        const auto joinSaver = qScopeGuard([&] {
            holder->closeWriteChannel();
            holder->waitForFinished();
            saver->wait();
        });
        // The holder answers once the save has looked at the lock and begun to wait for it.
        QCOMPARE(ChildRun::nextLine(*holder), QByteArray("kept\n"));
        // The holder's answer shows that the save is waiting by now, so an unfinished save and the
        // old content are due to the lock and not to a thread that has not started.
        QCOMPARE(saved.load(), -1);
        QCOMPARE(TestFiles::read(file), before);

        // Closing its input is the sign for the holder to let go and exit. The order matters: the
        // saver can finish only afterwards.
        holder->closeWriteChannel();
        QVERIFY(holder->waitForFinished(30000));
        QVERIFY(saver->wait(30000));
        QCOMPARE(saved.load(), 1);
        INIFile back;
        QVERIFY(back.loadFile(file));
        QCOMPARE(back.value("Name").toString(), QString("new"));
        QCOMPARE(dir.entryList(QDir::Files | QDir::Hidden), QStringList{"held.cfg"});
    }

    // What a first save killed before its rename leaves (the empty companion and its lock) is
    // cleared for a file that no later save comes to, and nothing of another file's.
    void killedFirstSaveLeftoversCleared()
    {
        const QDir dir(path("leftovers"));
        QVERIFY(dir.mkpath("."));
        const QString file = dir.filePath("instance.cfg");
        // Has the name pattern of a leftover but belongs to other.cfg. It must survive, so the
        // clean-up has to go by the file name in front and not by the pattern alone.
        QVERIFY(TestFiles::write(dir.filePath("other.cfg.first-AbCdEf"), ""));
        QVERIFY(ChildRun::runUntilKilled({QStringLiteral("save"), file}));
        QStringList left = dir.entryList(QDir::Files | QDir::Hidden);
        left.removeAll("other.cfg.first-AbCdEf");
        // Both names begin with "instance.cfg.first-", so this also shows that instance.cfg itself
        // was never created.
        QVERIFY2(left.size() == 2 && left.filter("instance.cfg.first-").size() == 2, qPrintable(left.join(", ")));

        PSaveFile::removeInterruptedSaves(file);
        QCOMPARE(dir.entryList(QDir::Files | QDir::Hidden), QStringList{"other.cfg.first-AbCdEf"});
    }

    void saveToUnwritablePlace()
    {
        INIFile ini;
        ini.set("a", 1);
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("An access error occurred while saving INI file .* \\(is the file read-only\\?\\)"));
        // A regular file stands where the path needs a folder, so the save fails whatever rights
        // the user has; a read-only folder would not stop root.
        QVERIFY(TestFiles::write(path("plainfile"), "not a folder"));
        QVERIFY(!ini.saveFile(path("plainfile/x.cfg")));
        // A failed save keeps the values in memory, so the caller can try again.
        QCOMPARE(ini.value("a").toInt(), 1);
    }

    void helpers_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("unescaped");
        QTest::addColumn<QString>("unquoted");
        // The input is the text a\tb\nc\\d\= with real backslashes. unescape turns the pairs into
        // a tab, a line break, one backslash and an equals sign; unquote leaves the text alone as
        // there are no outer quotes.
        QTest::newRow("escapes") << "a\\tb\\nc\\\\d\\=" << "a\tb\nc\\d=" << "a\\tb\\nc\\\\d\\=";
        // A backslash with nothing after it is dropped by unescape.
        QTest::newRow("trailing backslash") << "x\\" << "x" << "x\\";
        QTest::newRow("quoted list") << "\"a=b\"" << "\"a=b\"" << "a=b";
        QTest::newRow("quoted plain") << "\"ab\"" << "\"ab\"" << "\"ab\"";
    }
    void helpers()
    {
        QFETCH(QString, input);
        QFETCH(QString, unescaped);
        QFETCH(QString, unquoted);
        QCOMPARE(unescape(input), unescaped);
        QCOMPARE(unquote(input), unquoted);
    }

    void migrations()
    {
        // The key decides what is done to a value: under this one raw bytes become base64, the
        // single byte ff giving "/w==".
        QCOMPARE(migrateQByteArrayToBase64("UI/Mods_Page/Columns", QByteArray("\xff", 1)).toString(), QString("/w=="));
        // Under this key the bytes are taken over as text without being encoded.
        QCOMPARE(migrateQByteArrayToBase64("ConsoleWindowGeometry", QByteArray("geo")).toString(), QString("geo"));
        // Lists and maps under their keys become compact JSON text, the form that
        // oldFormatKeepsJsonTextOfListsAndMaps expects from a load.
        QCOMPARE(migrateQByteArrayToBase64("linkedInstances", QStringList{"a"}).toString(), QString("[\"a\"]"));
        QCOMPARE(migrateQByteArrayToBase64("Env", QVariantMap{{"K", "V"}}).toString(), QString("{\"K\":\"V\"}"));
        // A key without a rule keeps its value and is still a number afterwards.
        QCOMPARE(migrateQByteArrayToBase64("Other", 5).toInt(), 5);
    }
};

// Written out in place of the QTest macro because the same executable also serves as the child
// process of the save tests.
int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    // In a normal run neither name below matches: value() gives an empty string for a missing
    // entry, so control falls through to the tests.
    const QStringList part = ChildRun::part();
    if (part.value(0) == QLatin1String("hold"))
        return ChildRun::holdLockWhileWaitedFor(part.value(1), part.value(2) == QLatin1String("empty"));
    if (part.value(0) == QLatin1String("save")) {
        // Must be set before the save, which is meant to be killed at its first written byte. The
        // return below is reached only if that did not happen, and keeps the child from running
        // the tests itself.
        ChildRun::dieAtFirstByte();
        INIFile ini;
        ini.set("Name", "new");
        ini.saveFile(part.value(1));
        return 0;
    }
    INIFileTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_INIFile.moc"
