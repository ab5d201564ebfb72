/*
 * Checks how the dialog for blocked files finds them on disk and what it then lets the player do.
 * Each test builds a list of records, opens the dialog on it and puts files into temporary
 * folders, before or after opening. The dialog writes its findings into that same list, so the
 * tests read `matched`, `localPath` and `move` there and compare them with the texts and buttons
 * shown. Hashing runs on worker threads: a match is awaited with the QTRY macros, while a file
 * that must stay unmatched is checked only after the thread pool has been drained. init() and
 * cleanup() give each test its own folders and settings.
 */
#include <QApplication>
#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTextBrowser>
#include <QThreadPool>

#include "net/NetTestSupport.h"
#include "support/ui/FileDialogAnswerer.h"
#include "support/ui/LinkRecorder.h"
#include "support/ui/ModalAnswerer.h"
#include "support/ui/UiShots.h"
#include "support/ui/WhenModal.h"
#include "ui/download/BlockedModsDialog.h"

#include "LinkClicks.h"

namespace {

namespace Key = GlobalSettingKeys;

// Lower-case hex; findsFilesAtStart() turns it to upper case to check that letter case does not
// matter.
QString sha1(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex());
}

// Creates the missing parent folders too, so a test can name a nested path directly. True only
// when the whole content was accepted.
bool write(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// An empty `hash` stands for a pack that gives no digest. The result fields are left at their
// defaults for the dialog to fill in.
BlockedMod record(const QString &name, const QString &hash, const QString &website = QStringLiteral("https://example.org/mod"))
{
    BlockedMod mod;
    mod.name = name;
    mod.websiteUrl = website;
    mod.hash = hash;
    return mod;
}

// The text doubles as the dialog's state: "OK" when no file is missing, "Skip" when at least one
// is.
QString okText(QDialog *dialog)
{
    return dialog->findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Ok)->text();
}

QPushButton *okButton(QDialog *dialog)
{
    return dialog->findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Ok);
}

// A status of a row as the listing shows it in the interface language, without its markup.
QString statusText(const char *html)
{
    // The markup is translated first and stripped afterwards, because the translation is looked up
    // by the full source text. Entities become characters, and a %1 stays in place for the caller
    // to fill or cut at.
    return QTextDocumentFragment::fromHtml(QCoreApplication::translate("BlockedModsDialog", html)).toPlainText().trimmed();
}

QString listing(QDialog *dialog)
{
    return dialog->findChild<QTextBrowser *>("textBrowserModsListing")->toPlainText();
}

// Keeps the order of the records, not the order in which files were found, so the result can be
// compared with a fixed list.
QStringList matchedNames(const QList<BlockedMod> &mods)
{
    QStringList names;
    for (const BlockedMod &mod : mods) {
        if (mod.matched)
            names << mod.name;
    }
    return names;
}

// Sends the two events of a drop by hand. They are delivered before sendEvent() returns, so the
// mime data may live on the stack.
void drop(QWidget *target, const QList<QUrl> &urls)
{
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // A real drop is delivered only after the enter event was accepted. A failure here returns
    // from this helper alone; the test is marked as failed but its body goes on.
    QVERIFY(enter.isAccepted());
    QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
}

}  // namespace

// The files a pack does not hand out, found by the player: in the watched folders, dropped onto
// the dialog, by name and by digest, and lost again when the file goes.
class BlockedModsDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestApplication> m_application;
    std::unique_ptr<QTemporaryDir> m_dir;

    QString downloads() const { return m_dir->filePath("downloads"); }
    QString central() const { return m_dir->filePath("central"); }
    // Usable only between init() and cleanup(), as the settings belong to the test application
    // made anew for each test.
    SettingsObject &settings() { return *m_application->settings(); }

    // Shown, with its start-up scan run.
    std::unique_ptr<BlockedModsDialog> open(QList<BlockedMod> &mods, const QString &hashType = QStringLiteral("sha1"))
    {
        // With the texts a CurseForge import gives it, in the interface language.
        auto dialog = std::make_unique<BlockedModsDialog>(
            nullptr, QCoreApplication::translate("FlameCreationTask", "Blocked mods found"),
            QCoreApplication::translate("FlameCreationTask", "The following files are not available for download in third party launchers.<br/>You will need to manually "
                                                                    "download them and add them to the instance."),
            mods, hashType);
        // The dialog keeps working on the caller's list, so `mods` must outlive it; the tests
        // declare the list before the dialog for that reason.
        dialog->show();
        // QVERIFY cannot be used in a function that returns a value, so a window that never
        // appears is reported as null and each caller checks for it.
        if (!QTest::qWaitForWindowExposed(dialog.get()))
            return nullptr;
        return dialog;
    }

private slots:
    // Sends the standard locations to test folders, so that the player's own are not used.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        // Both folders have to exist before a dialog opens, since it scans and watches them from
        // the start.
        QVERIFY(QDir().mkpath(downloads()) && QDir().mkpath(central()));
        m_application = std::make_unique<TestApplication>();
        // The temporary folder is given as the default value, so a test sees it as the downloads
        // folder without setting anything.
        settings().registerSetting(Key::DownloadsDir, downloads());
        settings().registerSettings(Key::DownloadsDirWatchRecursive, Key::CentralModsDir, Key::MoveModsFromDownloadsDir);
        for (const auto &folder : {Key::CentralModsDir, Key::DownloadsDir})
            settings().registerSetting(Key::FolderBookmark(folder.id()));
        settings().set(Key::CentralModsDir, central());
        settings().set(Key::NumberOfConcurrentTasks, 2);
    }
    void cleanup()
    {
        // The application goes before the folder, the reverse of init(), so that the files outlive
        // the settings that point to them.
        m_application.reset();
        m_dir.reset();
    }

    void emptyListIsComplete()
    {
        // With no records nothing can be missing: the dialog starts out complete and has no page
        // to open.
        QList<BlockedMod> mods;
        auto dialog = open(mods);
        QVERIFY(dialog);
        QCOMPARE(okText(dialog.get()), QCoreApplication::translate("BlockedModsDialog", "OK"));
        QVERIFY(dialog->findChild<QLabel *>("labelModsFound")->text().contains(QCoreApplication::translate("BlockedModsDialog", "All mods found")));
        QVERIFY(!dialog->findChild<QPushButton *>("openMissingButton")->isEnabled());
    }

    // Files in the downloads folder before the dialog opens, against records with and without
    // a digest. Names: "=" the record's, "case" in other letter case, "lax" with other separators.
    void findsFilesAtStart_data()
    {
        // The columns go in pairs by index: `withDigest` belongs to `recordNames`, `rightBytes` to
        // `fileNames`. `found` lists names of records, not of files.
        QTest::addColumn<QStringList>("recordNames");
        QTest::addColumn<QList<bool>>("withDigest");
        QTest::addColumn<QStringList>("fileNames");
        QTest::addColumn<QList<bool>>("rightBytes");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<QString>("hashType");

        QTest::newRow("same name, right digest") << QStringList{"Alpha-1.0.jar"} << QList<bool>{true} << QStringList{"Alpha-1.0.jar"}
                                                 << QList<bool>{true} << QStringList{"Alpha-1.0.jar"} << QString("sha1");
        // When the pack gives a digest, a fitting name does not make up for wrong bytes.
        QTest::newRow("same name, other bytes") << QStringList{"Alpha-1.0.jar"} << QList<bool>{true} << QStringList{"Alpha-1.0.jar"}
                                                << QList<bool>{false} << QStringList{} << QString("sha1");
        // The match is reported under the record's spelling, although the file is in capitals.
        QTest::newRow("other case, right digest") << QStringList{"Alpha-1.0.jar"} << QList<bool>{true} << QStringList{"ALPHA-1.0.JAR"}
                                                  << QList<bool>{true} << QStringList{"Alpha-1.0.jar"} << QString("sha1");
        // Separators are interchangeable and may be repeated: both names come down to the words
        // alpha, mod, extra, 1, 0 and jar.
        QTest::newRow("separators as blanks") << QStringList{"alpha-mod+extra_1.0.jar"} << QList<bool>{true}
                                              << QStringList{"Alpha mod.extra-1 0  jar"} << QList<bool>{true}
                                              << QStringList{"alpha-mod+extra_1.0.jar"} << QString("sha1");
        // A scan considers only files whose name fits, so the right bytes under another name are
        // not found. A dropped file is treated differently, see dropFindsByDigest().
        QTest::newRow("unrelated name, right digest") << QStringList{"Alpha-1.0.jar"} << QList<bool>{true} << QStringList{"beta.jar"}
                                                      << QList<bool>{true} << QStringList{} << QString("sha1");
        QTest::newRow("no digest, other case") << QStringList{"Alpha-1.0.jar"} << QList<bool>{false} << QStringList{"alpha-1.0.JAR"}
                                               << QList<bool>{true} << QStringList{"Alpha-1.0.jar"} << QString("sha1");
        // The looser name comparison needs a digest to back it up. Without one only letter case
        // may differ, so "alpha_1_0.jar" does not stand in for "Alpha-1.0.jar".
        QTest::newRow("no digest, lax name only") << QStringList{"Alpha-1.0.jar"} << QList<bool>{false} << QStringList{"alpha_1_0.jar"}
                                                  << QList<bool>{true} << QStringList{} << QString("sha1");
        // One file serves one record only. Both names fit it, and the first record in the list
        // gets it.
        QTest::newRow("two records of one digest, one file")
            << QStringList{"Alpha-1.0.jar", "alpha_1.0.jar"} << QList<bool>{true, true} << QStringList{"alpha 1.0.jar"}
            << QList<bool>{true} << QStringList{"Alpha-1.0.jar"} << QString("sha1");
        // With a file for each record both are found, although the digests are equal.
        QTest::newRow("two records of one digest, two files")
            << QStringList{"Alpha-1.0.jar", "alpha_1.0.jar"} << QList<bool>{true, true} << QStringList{"Alpha-1.0.jar", "alpha_1.0.jar"}
            << QList<bool>{true, true} << QStringList{"Alpha-1.0.jar", "alpha_1.0.jar"} << QString("sha1");
        // ATLauncher packs give MD5 digests.
        QTest::newRow("md5, same name") << QStringList{"Alpha-1.0.jar"} << QList<bool>{true} << QStringList{"Alpha-1.0.jar"}
                                        << QList<bool>{true} << QStringList{"Alpha-1.0.jar"} << QString("md5");
        QTest::newRow("md5, other bytes") << QStringList{"Alpha-1.0.jar"} << QList<bool>{true} << QStringList{"Alpha-1.0.jar"}
                                          << QList<bool>{false} << QStringList{} << QString("md5");
    }
    void findsFilesAtStart()
    {
        QFETCH(QStringList, recordNames);
        QFETCH(QList<bool>, withDigest);
        QFETCH(QStringList, fileNames);
        QFETCH(QList<bool>, rightBytes);
        QFETCH(QStringList, found);
        QFETCH(QString, hashType);

        const QByteArray bytes = "the mod's own bytes";
        const QString digest = hashType == "md5" ? QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex())
                                                 : sha1(bytes);
        QList<BlockedMod> mods;
        // The digest is given in upper case, so a match also shows that digests are compared
        // without regard to letter case.
        for (int i = 0; i < recordNames.size(); ++i)
            mods << record(recordNames[i], withDigest[i] ? digest.toUpper() : QString());
        // Written before the dialog opens, so that the scan at the start has to find them and not
        // the folder watcher.
        for (int i = 0; i < fileNames.size(); ++i)
            QVERIFY(write(downloads() + "/" + fileNames[i], rightBytes[i] ? bytes : QByteArray("something else")));

        auto dialog = open(mods, hashType);
        QVERIFY(dialog);
        // Only a full match turns the button to "OK", which can simply be awaited. The other rows
        // must show that something did not happen and need the longer way below.
        if (found.size() == recordNames.size()) {
            QTRY_COMPARE(okText(dialog.get()), QCoreApplication::translate("BlockedModsDialog", "OK"));
        } else {
            // The files not found must have been looked at: a file of the right name is hashed.
            QTRY_VERIFY(!dialog->findChild<QTextBrowser *>("textBrowserWatched")->toPlainText().isEmpty());
            // Worker threads may still be hashing. Once the pool is empty, the event rounds
            // deliver the results they posted, the second one taking what the first has set off.
            QThreadPool::globalInstance()->waitForDone();
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            QCOMPARE(okText(dialog.get()), QCoreApplication::translate("BlockedModsDialog", "Skip"));
        }
        QTRY_COMPARE(matchedNames(mods), found);
        // A matched record points into the downloads folder, an unmatched one has no path at all.
        // The folder is compared in canonical form because the temporary folder may be reached
        // through a symbolic link.
        for (const BlockedMod &mod : std::as_const(mods)) {
            if (mod.matched)
                QCOMPARE(QFileInfo(mod.localPath).absolutePath(), QFileInfo(downloads()).canonicalFilePath());
            else
                QVERIFY(mod.localPath.isEmpty());
            // The setting for moving files is not switched on here, so even files in the downloads
            // folder are to be copied.
            QVERIFY(!mod.move);
        }
    }

    // The folders are watched while the dialog is open: a file arriving is found, a file
    // deleted is lost again.
    void watchesFolders()
    {
        const QByteArray bytes = "alpha bytes";
        QList<BlockedMod> mods{record("alpha.jar", sha1(bytes)), record("beta.jar", sha1("beta bytes"))};
        // Made before the dialog opens, since subfolders are collected at the start.
        QVERIFY(QDir().mkpath(central() + "/sub"));
        auto dialog = open(mods);
        QVERIFY(dialog);
        QCOMPARE(okText(dialog.get()), QCoreApplication::translate("BlockedModsDialog", "Skip"));
        QVERIFY(listing(dialog.get()).contains(statusText("<span style=\"color:red\"> &#x2718; Not Found </span>")));
        UiShots::save(dialog.get(), "download", "BlockedModsDialog-missing");

        QVERIFY(write(downloads() + "/alpha.jar", bytes));
        // The file arrives after the start-up scan, so this match can come only from the watcher.
        QTRY_VERIFY(mods[0].matched);
        QCOMPARE(mods[0].localPath, QFileInfo(downloads()).canonicalFilePath() + "/alpha.jar");
        QTRY_VERIFY(listing(dialog.get()).contains(statusText("<span style=\"color:green\"> &#x2714; Found at %1 </span>").arg(mods[0].localPath)));
        // One of two records is still missing, and that is enough to keep "Skip".
        QCOMPARE(okText(dialog.get()), QCoreApplication::translate("BlockedModsDialog", "Skip"));

        // The central mods folder is watched with the subfolders it had at the start.
        QVERIFY(write(central() + "/sub/beta.jar", "beta bytes"));
        QTRY_VERIFY(mods[1].matched);
        QTRY_COMPARE(okText(dialog.get()), QCoreApplication::translate("BlockedModsDialog", "OK"));
        // With both files found there is no page left to open.
        QVERIFY(!dialog->findChild<QPushButton *>("openMissingButton")->isEnabled());
        dialog->findChild<QTabWidget *>("tabWidget")->setCurrentIndex(0);
        UiShots::save(dialog.get(), "download", "BlockedModsDialog-found");
        dialog->findChild<QTabWidget *>("tabWidget")->setCurrentIndex(1);
        UiShots::save(dialog.get(), "download", "BlockedModsDialog-folders");
        QVERIFY(dialog->findChild<QTextBrowser *>("textBrowserWatched")->toPlainText().contains(QFileInfo(central()).canonicalFilePath() + "/sub"));

        QVERIFY(QFile::remove(downloads() + "/alpha.jar"));
        // Deleting the file undoes the match completely: the path is cleared, the button goes back
        // to "Skip" and the missing pages can be opened again.
        QTRY_VERIFY(!mods[0].matched);
        QVERIFY(mods[0].localPath.isEmpty());
        QTRY_COMPARE(okText(dialog.get()), QCoreApplication::translate("BlockedModsDialog", "Skip"));
        QVERIFY(dialog->findChild<QPushButton *>("openMissingButton")->isEnabled());
        // The loss of alpha.jar leaves the other record's match as it was.
        QVERIFY(mods[1].matched);

        // OK reads "Skip" but accepts: the installer goes on without the missing file.
        QTest::mouseClick(okButton(dialog.get()), Qt::LeftButton);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
    }

    // A file dropped onto the dialog is found by its digest whatever its name, and its folder
    // is watched from then on.
    void dropFindsByDigest()
    {
        const QByteArray bytes = "dropped bytes";
        QList<BlockedMod> mods{record("gamma-2.jar", sha1(bytes))};
        auto dialog = open(mods);
        QVERIFY(dialog);
        // Neither the name nor the ending resembles gamma-2.jar, so only the digest can bring the
        // two together.
        const QString elsewhere = m_dir->filePath("elsewhere/renamed by the browser.bin");
        QVERIFY(write(elsewhere, bytes));
        // The web address dropped along with the file must not keep the file from being taken.
        drop(dialog.get(), {QUrl::fromLocalFile(elsewhere), QUrl("https://example.org/not-a-file.jar")});
        QTRY_VERIFY(mods[0].matched);
        QCOMPARE(QFileInfo(mods[0].localPath).canonicalFilePath(), QFileInfo(elsewhere).canonicalFilePath());
        QVERIFY(dialog->findChild<QTextBrowser *>("textBrowserWatched")->toPlainText().contains(m_dir->filePath("elsewhere")));
    }

    // Moving rather than copying only what lies inside the downloads folder, with the separator:
    // a sibling folder whose name starts the same is elsewhere.
    void movesOnlyFromDownloads_data()
    {
        // `folder` is where the file lies, `move` what the record should say once it is found.
        QTest::addColumn<bool>("moveSetting");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("move");
        QTest::newRow("off, downloads") << false << "downloads" << false;
        QTest::newRow("on, downloads") << true << "downloads" << true;
        // The central mods folder is watched too, but files found there stay where they are, even
        // with the setting on.
        QTest::newRow("on, central mods") << true << "central" << false;
        // "downloads-x" begins with "downloads"; a comparison of paths without the closing
        // separator would take it for the downloads folder and move the file.
        QTest::newRow("on, sibling of downloads") << true << "downloads-x" << false;
    }
    void movesOnlyFromDownloads()
    {
        QFETCH(bool, moveSetting);
        QFETCH(QString, folder);
        QFETCH(bool, move);
        // Set before the dialog opens, so that it applies to the matches of the first scan.
        settings().set(Key::MoveModsFromDownloadsDir, moveSetting);
        const QByteArray bytes = "delta bytes";
        QList<BlockedMod> mods{record("delta.jar", sha1(bytes))};
        const QString path = m_dir->filePath(folder + "/delta.jar");
        QVERIFY(write(path, bytes));
        auto dialog = open(mods);
        QVERIFY(dialog);
        // The sibling folder is not watched, so its file has to be dropped to be found at all.
        if (folder == "downloads-x")
            drop(dialog.get(), {QUrl::fromLocalFile(path)});
        QTRY_VERIFY(mods[0].matched);
        QCOMPARE(mods[0].move, move);
    }

    // Without recursion the downloads folder's subfolders are not watched.
    void downloadsSubfoldersOnlyWhenRecursive_data()
    {
        QTest::addColumn<bool>("recursive");
        QTest::newRow("recursive") << true;
        QTest::newRow("not recursive") << false;
    }
    void downloadsSubfoldersOnlyWhenRecursive()
    {
        QFETCH(bool, recursive);
        settings().set(Key::DownloadsDirWatchRecursive, recursive);
        const QByteArray bytes = "epsilon";
        QList<BlockedMod> mods{record("epsilon.jar", sha1(bytes))};
        // The only copy lies one level below the downloads folder, so finding it depends on the
        // recursion setting alone.
        QVERIFY(write(downloads() + "/nested/epsilon.jar", bytes));
        auto dialog = open(mods);
        QVERIFY(dialog);
        const QString nested = QFileInfo(downloads()).canonicalFilePath() + "/nested";
        // The list of watched folders is filled by the start-up scan; without this wait the
        // negative case would pass on a list that is still empty.
        QTRY_VERIFY(!dialog->findChild<QTextBrowser *>("textBrowserWatched")->toPlainText().isEmpty());
        QCOMPARE(dialog->findChild<QTextBrowser *>("textBrowserWatched")->toPlainText().contains(nested), recursive);
        if (recursive) {
            QTRY_VERIFY(mods[0].matched);
        } else {
            // Lets any hashing finish and deliver its result before the record is declared
            // unmatched.
            QThreadPool::globalInstance()->waitForDone();
            QCoreApplication::processEvents();
            QVERIFY(!mods[0].matched);
        }
    }

    // A folder the player adds is scanned; cancelling the chooser adds nothing.
    void addDownloadFolder_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("chosen") << false;
        QTest::newRow("cancelled") << true;
    }
    void addDownloadFolder()
    {
        QFETCH(bool, cancel);
        const QByteArray bytes = "zeta";
        QList<BlockedMod> mods{record("zeta.jar", sha1(bytes))};
        const QString other = m_dir->filePath("other");
        // The folder lies outside the watched ones, so the file stays unknown until the player
        // adds its folder.
        QVERIFY(write(other + "/zeta.jar", bytes));
        auto dialog = open(mods);
        QVERIFY(dialog);
        dialog->findChild<QTabWidget *>("tabWidget")->setCurrentIndex(1);
        // Set up before the click, because the chooser opens and is answered while the click is
        // still being handled.
        FileDialogAnswerer answerer(cancel ? QString() : other);
        QTest::mouseClick(dialog->findChild<QPushButton *>("downloadFolderButton"), Qt::LeftButton);
        QVERIFY(answerer.answered);
        QCOMPARE(answerer.caption, QCoreApplication::translate("BlockedModsDialog", "Select directory where you downloaded the mods"));
        const QString watched = dialog->findChild<QTextBrowser *>("textBrowserWatched")->toPlainText();
        // The folder appears in the list exactly when the chooser was not cancelled.
        QCOMPARE(watched.contains(other), !cancel);
        if (!cancel)
            QTRY_VERIFY(mods[0].matched);
        else
            QVERIFY(!mods[0].matched);
    }

    // A pack that gives no digest: the file found by its name alone shows as not checked, and
    // OK asks before the installer uses it.
    void nameOnlyMatchAsksFirst()
    {
        QList<BlockedMod> mods{record("eta.jar", QString())};
        // The content does not matter: with no digest to compare, the name alone decides, again
        // without regard to letter case.
        QVERIFY(write(downloads() + "/ETA.jar", "whatever"));
        auto dialog = open(mods);
        QVERIFY(dialog);
        QTRY_VERIFY(mods[0].matched);
        // Cuts the text at the placeholder and keeps what follows it, ", not checked: the pack
        // gives no digest", so the path need not be known here.
        QVERIFY(listing(dialog.get()).contains(
            statusText("<span style=\"color:#b06000\"> &#x26A0; Found at %1, not checked: the pack gives no digest </span>").section(QStringLiteral("%1"), 1)));
        // The check mark belongs to files whose digest was compared; it must not appear for this
        // one.
        QVERIFY(!listing(dialog.get()).contains("✔"));
        UiShots::save(dialog.get(), "download", "BlockedModsDialog-unchecked");

        // Enter, as a player in a hurry answers, is No.
        whenModal<QMessageBox>(dialog.get(), [](QMessageBox *box) {
            UiShots::save(box, "download", "BlockedModsDialog-files-not-checked");
            QTest::keyClick(box, Qt::Key_Return);
        });
        QTest::mouseClick(okButton(dialog.get()), Qt::LeftButton);
        // A closed dialog would be hidden. The result alone proves little, as it is 0, the value
        // of Rejected, before the dialog has ended too.
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));

        {
            // The block ends this answerer's life before the next one is made, so that two of them
            // never compete for one question.
            ModalAnswerer no({QMessageBox::No});
            QTest::mouseClick(okButton(dialog.get()), Qt::LeftButton);
            QTRY_COMPARE(no.titles, QStringList{QCoreApplication::translate("BlockedModsDialog", "Files not checked")});
            // The question names the file as it is on disk, ETA.jar, and not the record's eta.jar.
            QVERIFY(no.texts.first().contains("ETA.jar"));
            QVERIFY(dialog->isVisible());
        }

        // Only an explicit Yes lets the dialog accept a file that was matched by name.
        ModalAnswerer yes({QMessageBox::Yes});
        QTest::mouseClick(okButton(dialog.get()), Qt::LeftButton);
        QTRY_VERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
    }

    // What the records say is text; only web pages become links, and only those are opened.
    void recordsStayText()
    {
        LinkRecorder links;
        // The three records hold markup in the name, a local file address and a script address.
        // The web address carries & and quotes, which have to survive being written into HTML and
        // read back.
        QList<BlockedMod> mods{record("<b>bold</b>.jar", "abc", "https://example.org/a?x=1&y='2'"),
                               record("local.jar", "def", "file:///etc/passwd"),
                               record("script.jar", "123", "javascript:alert(1)")};
        auto dialog = open(mods);
        QVERIFY(dialog);
        auto *browser = dialog->findChild<QTextBrowser *>("textBrowserModsListing");
        QVERIFY(listing(dialog.get()).contains("<b>bold</b>.jar"));
        QVERIFY(listing(dialog.get()).contains("file:///etc/passwd"));
        // clickText() returns true when the text was found and clicked, not when a link opened;
        // whether one did is read from the recorder.
        QVERIFY(clickText(browser, "file:///etc/passwd"));
        QVERIFY(clickText(browser, "javascript:alert(1)"));
        QCOMPARE(links.opened, QList<QUrl>{});
        QVERIFY(clickText(browser, "https://example.org/a"));
        // The whole address must arrive, query and quotes included, although only its beginning
        // was clicked.
        QCOMPARE(links.opened, QList<QUrl>{QUrl("https://example.org/a?x=1&y='2'")});

        // Emptied so that the button is judged on its own. All three records are missing, yet it
        // opens just the one web page.
        links.opened.clear();
        QTest::mouseClick(dialog->findChild<QPushButton *>("openMissingButton"), Qt::LeftButton);
        QCOMPARE(links.opened, QList<QUrl>{QUrl("https://example.org/a?x=1&y='2'")});
    }

    // Once the dialog has ended, files that finish hashing or appear change nothing.
    void nothingChangesAfterTheEnd()
    {
        // 32 << 20 is 33,554,432 bytes, 32 MiB, large enough that hashing should outlast the two
        // event rounds below.
        const QByteArray bytes(32 << 20, 'x');
        QList<BlockedMod> mods{record("theta.jar", sha1(bytes)), record("iota.jar", sha1("iota"))};
        QVERIFY(write(downloads() + "/theta.jar", bytes));
        // Made directly instead of through open(), whose wait for the window could give the
        // hashing time to finish.
        BlockedModsDialog dialog(nullptr, "Blocked mods found", "text", mods, "sha1");
        dialog.show();
        // The start-up scan runs and the large file is being hashed when the player leaves.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));

        // A second watcher on the same folder tells when the system has reported the new file.
        // Without it the final check could come before any notification and pass for no reason.
        QFileSystemWatcher witness({QFileInfo(downloads()).canonicalFilePath()});
        QSignalSpy changed(&witness, &QFileSystemWatcher::directoryChanged);
        QVERIFY(write(downloads() + "/iota.jar", "iota"));
        QVERIFY(changed.wait());
        // Also waits for the hash of theta.jar begun before Escape, so that a late result has had
        // its chance to change the list.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        // Both kinds of late event are covered: theta.jar was being hashed when the dialog ended,
        // and iota.jar appeared afterwards.
        QCOMPARE(matchedNames(mods), QStringList{});
    }
};

// Supplies main() with a QApplication, which the widgets need. The generated moc file is included
// after it because the test class is declared in this source file and not in a header.
QTEST_MAIN(BlockedModsDialogTest)
#include "tst_BlockedModsDialog.moc"
