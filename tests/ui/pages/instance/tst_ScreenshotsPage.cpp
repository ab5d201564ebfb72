/*
 * Writes PNG files into a temporary folder, opens the screenshots page in a host window and works
 * it with mouse and keys, then checks the list, the clipboard, the disk and the requests of an
 * upload. A test calls writeShots(), then openPage(), then waits for rows(), because the list
 * fills only after the page opens. The helpers look up the view, actions and buttons through
 * m_page on every call, so they work only between openPage() and cleanup(). Dialogs block the
 * click or key that opens them, so whatever answers them is set up beforehand.
 */
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileSystemModel>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QNetworkAccessManager>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <QUrlQuery>

#include "PageHost.h"
#include "core/Config.h"
#include "core/GlobalSettingKeys.h"
#include "core/SettingsObject.h"
#include "net/NetTestSupport.h"
#include "support/FakeWebService.h"
#include "support/TrashInTempDir.h"
#include "support/ui/BuiltInIconTheme.h"
#include "support/ui/ModalAnswerer.h"
#include "support/ui/UiShots.h"
#include "support/ui/WhenModal.h"
#include "ui/InterfaceSeams.h"
#include "ui/dialogs/ProgressDialog.h"
#include "ui/pages/instance/ScreenshotsPage.h"
#include "ui/widgets/WideBar.h"

// The screenshots page over real PNG files, driven with clicks and keys, uploading to a local
// fake of the image host.
namespace {

const QString shotsArea = QStringLiteral("instance-window");

// The image is one flat colour, so a single pixel is enough to tell which file a thumbnail or a
// clipboard image came from.
QImage picture(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

using Buttons = QList<QMessageBox::StandardButton>;

}  // namespace

class ScreenshotsPageTest : public QObject {
    Q_OBJECT

private:
    BuiltInIconTheme m_icons;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TestApplication> m_application;
    // The application keeps only the address of this manager, so cleanup() has to drop the
    // application while the manager still exists.
    QNetworkAccessManager m_network;
    std::unique_ptr<ScreenshotsPage> m_pageGuard;
    // Set by openPage() and handed to m_host. The helpers use it without a null check, and
    // cleanup() clears it along with the host.
    ScreenshotsPage *m_page = nullptr;
    std::unique_ptr<PageHost> m_host;

    QString folder() const { return m_dir->filePath("minecraft/screenshots"); }

    // Files written one after the other, so the newest (the last) is listed first.
    void writeShots(const QStringList &names)
    {
        // Creates the "minecraft" level as well; the temporary directory starts out empty.
        QDir().mkpath(folder());
        // Starting an hour back keeps the stamps in the past, so a file that a test writes later
        // with the current time is newer than all of these.
        QDateTime stamp = QDateTime::currentDateTime().addSecs(-3600);
        const QList<QColor> colours{Qt::darkCyan, Qt::darkMagenta, Qt::darkYellow, Qt::darkGreen, Qt::darkBlue};
        for (int i = 0; i < names.size(); ++i) {
            const QString path = QDir(folder()).filePath(names.at(i));
            // The colour follows the position in the list: the first file is darkCyan, the third
            // darkYellow, and a sixth would be darkCyan again. Tests rely on this to recognise a
            // file.
            QVERIFY(picture(1920, 1080, colours.at(i % colours.size())).save(path, "PNG"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // Set after saving, since writing renews the time. Files saved in quick succession
            // could otherwise be too close to order; here the third one is two minutes newer than
            // the first.
            QVERIFY(file.setFileTime(stamp.addSecs(i * 60), QFileDevice::FileModificationTime));
        }
    }

    void openPage()
    {
        m_page = new ScreenshotsPage(folder());
        m_host = std::make_unique<PageHost>(m_page);
        m_host->container.show();
        // Clicks and item positions need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&m_host->container));
        // rows() and row() use the view's model without a check, so it has to be there before a
        // test calls them.
        QTRY_VERIFY(view()->model());
    }

    QListView *view() const { return m_page->findChild<QListView *>("listView"); }
    QAction *action(const char *name) const { return m_page->findChild<QAction *>(QString::fromLatin1(name)); }
    QToolButton *button(const char *name) const
    {
        auto *bar = m_page->findChild<WideBar *>("toolBar");
        // The bar keeps an action of its own for each entry. The page's action is therefore first
        // matched to its entry, and the button is looked up by that entry's barAction.
        return qobject_cast<QToolButton *>(bar->widgetForAction(bar->getMatching(action(name))->barAction));
    }
    // The view shows one folder inside a tree, so rows are counted and fetched beneath its root
    // index and not at the top of the model.
    int rows() const { return view()->model()->rowCount(view()->rootIndex()); }
    QModelIndex row(int i) const { return view()->model()->index(i, 0, view()->rootIndex()); }
    // The shown row of a file, -1 while it is not listed.
    int rowOf(const QString &fileName) const
    {
        // Compares the full file name, because the text shown for a row leaves out ".png". The
        // answer holds only until the list changes, so callers ask again for each click.
        for (int i = 0; i < rows(); ++i) {
            if (row(i).data(QFileSystemModel::FileNameRole).toString() == fileName)
                return i;
        }
        return -1;
    }
    // Every listed file shows its 256-pixel thumbnail, no longer the small placeholder.
    bool allThumbnailed() const
    {
        // QIcon does not scale a picture up, so a placeholder gives a pixmap smaller than 256 by
        // 256. An empty list counts as done, which is why callers wait for the rows first.
        for (int i = 0; i < rows(); ++i) {
            if (row(i).data(Qt::DecorationRole).value<QIcon>().pixmap(256).size() != QSize(256, 256))
                return false;
        }
        return true;
    }
    void click(int i, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // A row can be in the model before the view has laid it out, and until then it has no
        // place to click. The click goes to the viewport because the rectangle is in its
        // coordinates.
        QTRY_VERIFY(view()->visualRect(row(i)).isValid());
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, modifiers, view()->visualRect(row(i)).center());
    }
    void selectAll()
    {
        // The shortcut reaches the view only as a key press, so the view takes the focus first.
        view()->setFocus();
        QTest::keyClick(view(), Qt::Key_A, Qt::ControlModifier);
    }
    QString path(const QString &name) const { return QDir(folder()).filePath(name); }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // Created before any page, which finds its settings and network access through the
        // application. Each test gets a new one, so no stored setting carries over.
        m_application = std::make_unique<TestApplication>();
        m_application->networkManager = &m_network;
    }
    void cleanup()
    {
        // The host goes first, while the application and the folder that the page works with still
        // exist; the folder is removed last.
        m_host.reset();
        m_page = nullptr;
        m_application.reset();
        m_dir.reset();
        // upload() sets these variables for the whole process. They are cleared here, so it also
        // happens when a check ended that test early, and the reload makes Config forget the
        // values it had read.
        qunsetenv("TORVELLAHOLD_IMAGE_UPLOAD_BASE_URL");
        qunsetenv("TORVELLAHOLD_IMAGE_UPLOAD_SITE_URL");
        Config::reloadOverrides();
        // A failed test can leave a message box open, and the next test might take it for its own.
        // topLevelWidgets() returns a copy of the list, so deleting while looping is fine.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMessageBox *>(widget))
                delete widget;
        }
    }

    void newestFirstWithThumbnails()
    {
        writeShots({"2026-12-01_10.00.00.png", "2026-12-02_10.00.00.png", "2026-12-03_10.00.00.png"});
        openPage();
        QTRY_COMPARE(rows(), 3);
        // Waited for as well, since the rows can be present before they are in their final order.
        QTRY_COMPARE(row(0).data().toString(), QStringLiteral("2026-12-03_10.00.00"));
        QCOMPARE(row(2).data().toString(), QStringLiteral("2026-12-01_10.00.00"));
        // Each decoration is the placeholder until the thumbnail is stored.
        QTRY_VERIFY_WITH_TIMEOUT(allThumbnailed(), 20000);
        // Row 0 is the third file written, so its colour is darkYellow. The centre is picture and
        // not margin: 1920 by 1080 fitted into 256 by 256 is 256 by 144, which covers the middle.
        QCOMPARE(row(0).data(Qt::DecorationRole).value<QIcon>().pixmap(256).toImage().pixelColor(128, 128), QColor(Qt::darkYellow));
        click(0);
        // grab() paints the page as it stands, so the selection shows without a turn of the loop.
        QVERIFY(view()->selectionModel()->isSelected(row(0)));
        QVERIFY(UiShots::save(&m_host->container, shotsArea, "screenshots"));
    }

    void actionsFollowSelection_data()
    {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<bool>("readOnlySecond");
        QTest::addColumn<QList<bool>>("enabled");  // Upload, Copy Image, Copy File(s), Delete, Rename, View Folder
        QTest::newRow("nothing selected") << QList<int>{} << false << QList<bool>{false, false, false, false, false, true};
        QTest::newRow("one") << QList<int>{0} << false << QList<bool>{true, true, true, true, true, true};
        // Copy Image needs exactly one file. Rename stays enabled for two, because it takes the
        // first of them, as renameWithF2() shows.
        QTest::newRow("two") << QList<int>{0, 1} << false << QList<bool>{true, false, true, true, true, true};
        // One read-only file turns off Delete and Rename for the whole selection, while the
        // actions that only read the files stay enabled.
        QTest::newRow("two, one read-only") << QList<int>{0, 1} << true << QList<bool>{true, false, true, false, false, true};
    }
    void actionsFollowSelection()
    {
        QFETCH(QList<int>, selected);
        QFETCH(bool, readOnlySecond);
        QFETCH(QList<bool>, enabled);
        writeShots({"a.png", "b.png", "c.png"});
        // Done before the page opens, so the model meets the file as read-only from the start. The
        // files are listed c, b, a, so b.png is row 1, the second one selected.
        if (readOnlySecond)
            QVERIFY(QFile::setPermissions(path("b.png"), QFile::ReadOwner));
        openPage();
        QTRY_COMPARE(rows(), 3);
        // A plain click starts a new selection and the Ctrl clicks add to it.
        for (int i : selected)
            click(i, i == selected.first() ? Qt::NoModifier : Qt::ControlModifier);
        QCOMPARE(view()->selectionModel()->selectedIndexes().size(), selected.size());
        // A user such as root may write the file despite its permissions, and then the expected
        // disabled actions cannot come about.
        if (readOnlySecond && QFileInfo(path("b.png")).isWritable())
            QSKIP("the test runs as a user who may write every file");
        // In the order of the "enabled" column; a new action needs its place in both, and in the
        // loop's count of 6.
        const char *names[] = {"actionUpload", "actionCopy_Image", "actionCopy_File_s", "actionDelete", "actionRename", "actionView_Folder"};
        for (int i = 0; i < 6; ++i)
            QVERIFY2(action(names[i])->isEnabled() == enabled.at(i), names[i]);

        // The context menu lists Copy Image only for a single file.
        if (selected.isEmpty())
            return;
        // Starts as true so that the rows with two files fail if the callback never ran.
        bool listsCopyImage = true;
        // The menu blocks sendEvent() below until it closes. The timer is therefore queued first
        // and fires inside the menu's own event loop, where it reads the entries and closes the
        // menu.
        QTimer::singleShot(0, this, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            listsCopyImage = menu && menu->actions().contains(action("actionCopy_Image"));
            if (menu)
                menu->close();
        });
        const QPoint at = view()->visualRect(row(selected.first())).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view()->viewport(), &event);
        QCOMPARE(listsCopyImage, selected.size() == 1);
    }

    // The copy key gives one proper file address per selected file, whatever its name holds.
    void copyFilesGivesFileAddresses()
    {
        // In an address "#" starts a fragment and "%25" stands for a percent sign. A path pasted
        // into a URL without escaping would come back as a different file name.
        const QStringList names{"plain.png", "with space.png", "hash#and%25.png"};
        writeShots(names);
        openPage();
        QTRY_COMPARE(rows(), 3);
        selectAll();
        // Emptied first, so that something left from earlier cannot pass for the copied files.
        QApplication::clipboard()->clear();
        QTest::keyClick(view(), Qt::Key_C, Qt::ControlModifier);
        const QMimeData *data = QApplication::clipboard()->mimeData();
        QVERIFY(data && data->hasUrls());
        QStringList copied;
        for (const QUrl &url : data->urls()) {
            QVERIFY2(url.isLocalFile(), qPrintable(url.toString()));
            copied << url.toLocalFile();
        }
        // Both lists are sorted, as the order of the files on the clipboard is not part of the
        // check.
        copied.sort();
        QStringList expected;
        for (const QString &name : names)
            expected << QFileInfo(path(name)).absoluteFilePath();
        expected.sort();
        QCOMPARE(copied, expected);
        // This is the format in which other programs look for a list of files.
        QVERIFY(data->hasFormat("text/uri-list"));
    }

    void copyImage()
    {
        writeShots({"only.png"});
        openPage();
        QTRY_COMPARE(rows(), 1);
        click(0);
        QApplication::clipboard()->clear();
        QTest::mouseClick(button("actionCopy_Image"), Qt::LeftButton);
        const QImage copied = QApplication::clipboard()->image();
        // The full picture must arrive, not its 256-pixel thumbnail.
        QCOMPARE(copied.size(), QSize(1920, 1080));
        QCOMPARE(copied.pixelColor(10, 10), QColor(Qt::darkCyan));
    }

    // F2 edits the first selected file only; the typed name keeps the ".png" on disk.
    void renameWithF2()
    {
        writeShots({"first.png", "second.png"});
        openPage();
        QTRY_COMPARE(rows(), 2);
        // second.png is the newer file and so is listed above first.png. It is clicked first too,
        // so it is the first selected file by either measure.
        click(rowOf("second.png"));
        click(rowOf("first.png"), Qt::ControlModifier);
        QTest::keyClick(view(), Qt::Key_F2);
        QLineEdit *editor = nullptr;
        // The condition is evaluated again until the editor exists and is visible, and it stores
        // the pointer on the way.
        QTRY_VERIFY((editor = view()->findChild<QLineEdit *>()) && editor->isVisible());
        QCOMPARE(editor->text(), QStringLiteral("second"));
        QVERIFY(editor->maximumWidth() <= 192);
        // Thumbnails that arrive while the name is typed leave the typing alone.
        QTRY_VERIFY_WITH_TIMEOUT(allThumbnailed(), 20000);
        QVERIFY(UiShots::save(&m_host->container, shotsArea, "screenshots-rename"));
        editor->selectAll();
        // The old name is selected first, so typing replaces "second" instead of adding to it.
        QTest::keyClicks(editor, "renamed shot");
        // The row changing under the editor (its picture renewed on disk) keeps what was typed.
        QVERIFY(picture(1920, 1080, Qt::red).save(path("second.png"), "PNG"));
        // second.png was written in darkMagenta. Once the centre turns red, the new thumbnail has
        // reached the row, so its data has changed while the editor was open.
        QTRY_COMPARE_WITH_TIMEOUT(
            row(rowOf("second.png")).data(Qt::DecorationRole).value<QIcon>().pixmap(256).toImage().pixelColor(128, 128),
            QColor(Qt::red), 20000);
        QCOMPARE(editor->text(), QStringLiteral("renamed shot"));
        QTest::keyClick(editor, Qt::Key_Return);
        // Return commits the name, and ".png" is added to what was typed. The other selected file
        // must keep its name, as checked below.
        QTRY_VERIFY(QFile::exists(path("renamed shot.png")));
        QVERIFY(!QFile::exists(path("second.png")));
        QVERIFY(QFile::exists(path("first.png")));
        // The list follows the disk with a delay, so the new row is waited for separately.
        QTRY_VERIFY(rowOf("renamed shot.png") >= 0);
        QCOMPARE(row(rowOf("renamed shot.png")).data().toString(), QStringLiteral("renamed shot"));
    }

    void deleteAsksThenTrashes_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("question");
        // A single file gets a text of its own without a number; only the wording for several
        // files has the count filled in.
        QTest::newRow("one") << 1
                             << ScreenshotsPage::tr("You are about to delete the selected screenshot.\n"
                                                    "This may be permanent and it will be gone from the folder.\n\n"
                                                    "Are you sure?");
        QTest::newRow("three") << 3
                               << ScreenshotsPage::tr("You are about to delete %1 screenshots.\n"
                                                      "This may be permanent and they will be gone from the folder.\n\n"
                                                      "Are you sure?")
                                      .arg(3);
    }
    void deleteAsksThenTrashes()
    {
        QFETCH(int, count);
        QFETCH(QString, question);
        // Set up before anything is deleted, and asked at the end how many files went to the
        // trash.
        TrashInTempDir trash;
        writeShots({"a.png", "b.png", "c.png"});
        openPage();
        QTRY_COMPARE(rows(), 3);
        for (int i = 0; i < count; ++i)
            click(i, i == 0 ? Qt::NoModifier : Qt::ControlModifier);
        {
            // Lives in its own block, so the answer No is gone before the second answerer says Yes
            // to the same question.
            ModalAnswerer answerer({QMessageBox::No});
            QTest::keyClick(view(), Qt::Key_Delete);
            QCOMPARE(answerer.titles, QStringList{ScreenshotsPage::tr("Confirm Deletion")});
            QCOMPARE(answerer.texts.value(0), question);
        }
        QCOMPARE(QDir(folder()).entryList(QDir::Files).size(), 3);
        {
            ModalAnswerer answerer({QMessageBox::Yes});
            QTest::keyClick(view(), Qt::Key_Delete);
        }
        // The disk is checked at once, because the files are gone when the key press returns. The
        // rows are waited for, since the page learns of the change afterwards.
        QCOMPARE(QDir(folder()).entryList(QDir::Files).size(), 3 - count);
        QCOMPARE(trash.trashed().size(), count);
        QTRY_COMPARE(rows(), 3 - count);
    }

    // The folder is watched while the question is open: a screenshot the game saves meanwhile
    // moves the rows, and the files the player chose are still the ones that go.
    void deleteTakesTheChosenFilesWhenTheFolderChangesMeanwhile()
    {
        TrashInTempDir trash;
        writeShots({"a.png", "b.png", "c.png"});
        openPage();
        QTRY_COMPARE(rows(), 3);
        // The names are waited for besides the count, because rowOf() gives -1 for a file not yet
        // listed and that would be clicked as a row.
        QTRY_VERIFY(rowOf("b.png") >= 0 && rowOf("c.png") >= 0);
        click(rowOf("b.png"));
        click(rowOf("c.png"), Qt::ControlModifier);
        bool listedMeanwhile = false;
        // Registered before the key press, which returns only after the box is closed; the
        // callback runs while the box is open.
        whenModal<QMessageBox>(this, [&](QMessageBox *box) {
            // Sorted before both of the chosen ones.
            QVERIFY(picture(64, 64, Qt::red).save(path("a0.png"), "PNG"));
            // Both new files carry the current time, so they are listed ahead of the older ones:
            // c.png moves from row 0 to 2 and b.png from row 1 to 3. Deleting by remembered row
            // numbers would hit the new files.
            QVERIFY(picture(64, 64, Qt::red).save(path("b0.png"), "PNG"));
            // The result is kept and checked after the key press. A failing check in here would
            // leave the callback early with the box unanswered, and the key press would not
            // return.
            listedMeanwhile = QTest::qWaitFor([&] { return rows() == 5 && rowOf("a0.png") >= 0 && rowOf("b0.png") >= 0; }, 20000);
            QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
        });
        QTest::keyClick(view(), Qt::Key_Delete);
        QVERIFY(listedMeanwhile);
        QStringList left = QDir(folder()).entryList(QDir::Files);
        left.sort();
        QCOMPARE(left, (QStringList{"a.png", "a0.png", "b0.png"}));
        QStringList gone = trash.trashed();
        gone.sort();
        QCOMPARE(gone, (QStringList{"b.png", "c.png"}));
        // Five files were listed while the box was open, and two of them are gone.
        QTRY_COMPARE(rows(), 3);
    }

    // One image or an album, through the image host's API; the clipboard gets the link, and
    // the page refuses to be applied only while the upload runs.
    void upload_data()
    {
        QTest::addColumn<int>("files");
        QTest::addColumn<QByteArray>("albumId");
        QTest::addColumn<Buttons>("answers");
        QTest::addColumn<QString>("link");  // empty: nothing reaches the clipboard
        QTest::addColumn<QString>("lastBox");
        QTest::addColumn<QString>("imageLink");  // the host's answer; %1 the upload's number
        const QString web = QStringLiteral("https://i.example.invalid/img%1.png");
        QTest::newRow("one image") << 1 << QByteArray() << Buttons{QMessageBox::Yes} << "https://i.example.invalid/img0.png"
                                   << "Upload finished" << web;
        // The host reports success, but its link is no web address. The upload must then count as
        // failed and leave the clipboard alone.
        QTest::newRow("image link no web address") << 1 << QByteArray() << Buttons{QMessageBox::Yes} << ""
                                                   << "Failed to upload screenshots!" << "javascript:alert(%1)";
        // "SITE" is a mark that upload() replaces, since the address of the local server is known
        // only once it runs.
        QTest::newRow("album of four") << 4 << QByteArray("Alb12") << Buttons{QMessageBox::Yes} << "SITE/a/Alb12"
                                       << "Upload finished" << web;
        // The backslash escapes the quote inside the JSON reply, so the page reads the id a"><b>.
        // In the link its special characters must be percent-encoded, giving a%22%3E%3Cb%3E.
        QTest::newRow("album id with markup") << 2 << QByteArray("a\\\"><b>") << Buttons{QMessageBox::Yes}
                                              << "SITE/a/a%22%3E%3Cb%3E" << "Upload finished" << web;
        // Without an id there is no album to link to, so this ends as a failure although every
        // image was accepted.
        QTest::newRow("album without id") << 2 << QByteArray("") << Buttons{QMessageBox::Yes} << ""
                                          << "Failed to upload screenshots!" << web;
        // The question is also the last box here, because nothing follows a No.
        QTest::newRow("declined") << 2 << QByteArray("x") << Buttons{QMessageBox::No} << "" << "Confirm Upload" << web;
    }
    void upload()
    {
        QFETCH(int, files);
        QFETCH(QByteArray, albumId);
        QFETCH(Buttons, answers);
        QFETCH(QString, link);
        QFETCH(QString, lastBox);
        QFETCH(QString, imageLink);
        // Failed requests would ask through the program's retry prompt.
        InterfaceSeams::install({});
        FakeWebService host;
        QVERIFY(host.start());
        // The base address ends in "/3/", so requests for "image" and "album" arrive at the two
        // routes below. The reload has to follow both variables and come before the page is used.
        qputenv("TORVELLAHOLD_IMAGE_UPLOAD_BASE_URL", (host.baseUrl() + "/3/").toUtf8());
        qputenv("TORVELLAHOLD_IMAGE_UPLOAD_SITE_URL", (host.baseUrl() + "/site").toUtf8());
        Config::reloadOverrides();
        int uploads = 0;
        host.route("POST", "/3/image", [&uploads, imageLink](const RecordedRequest &) {
            // Numbers the replies from 0 in order of arrival, so each image gets its own delete
            // hash: del0, del1 and so on. The album check below looks for exactly these.
            const int n = uploads++;
            FakeReply reply = FakeReply::json(QStringLiteral("{\"success\":true,\"data\":{\"id\":\"img%1\",\"link\":\"%2\","
                                                             "\"deletehash\":\"del%1\"}}")
                                                  .arg(n)
                                                  .arg(imageLink.arg(n))
                                                  .toUtf8());
            // Slow enough that the progress dialog is up while the uploads run.
            reply.delayMs = 200;
            return reply;
        });
        host.route("POST", "/3/album",
                   FakeReply::json("{\"success\":true,\"data\":{\"id\":\"" + albumId + "\",\"deletehash\":\"albumdel\"}}"));

        QStringList names;
        for (int i = 0; i < files; ++i)
            names << QStringLiteral("shot%1.png").arg(i);
        writeShots(names);
        openPage();
        QTRY_COMPARE(rows(), files);
        selectAll();
        // A marker: if this text is still there at the end, the upload did not touch the
        // clipboard.
        QApplication::clipboard()->setText("before");

        // Starts as true, so the later check passes only if the callback ran and the page refused.
        bool applyWhileUploading = true;
        bool sawProgress = false;
        // The progress dialog opens inside the click on Upload, so the callback is registered
        // before it.
        whenModal<ProgressDialog>(this, [&](ProgressDialog *) {
            sawProgress = true;
            applyWhileUploading = m_page->apply();
        });
        ModalAnswerer answerer(answers);
        QTest::mouseClick(button("actionUpload"), Qt::LeftButton);
        // The click returns only when the upload and its boxes are finished, so the seams can be
        // removed here.
        InterfaceSeams::remove();

        const bool declined = answers.first() == QMessageBox::No;
        // The upload's boxes speak the interface language.
        const auto shown = [](const char *text) { return QCoreApplication::translate("GuiUtil", text); };
        QCOMPARE(answerer.titles.value(0), shown("Confirm Upload"));
        // The question names the host alone, without the scheme, port or path of the configured
        // address.
        const QString shownHost = QStringLiteral("127.0.0.1");
        QCOMPARE(answerer.texts.value(0),
                 files == 1
                     ? shown("You are about to upload the selected screenshot to %1.\nYou should double-check for personal information.\n\nAre you sure?").arg(shownHost)
                     : shown("You are about to upload %1 screenshots to %2.\nYou should double-check for personal information.\n\nAre you sure?").arg(files).arg(shownHost));
        QCOMPARE(answerer.titles.last(), shown(lastBox.toUtf8().constData()));
        // With the upload finished or declined, the page must agree to be applied again.
        QVERIFY(m_page->apply());
        if (declined) {
            // Declining has to stop everything before the first request, not just before the
            // album.
            QCOMPARE(host.requestCount(), 0);
            QVERIFY(!sawProgress);
            QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
            return;
        }
        QVERIFY(sawProgress);
        QVERIFY2(!applyWhileUploading, "the page agreed to be applied during the upload");
        QCOMPARE(uploads, files);
        const auto albums = host.requests("POST", "/3/album");
        // A single image is shared by its own link, so an album is requested once and only for two
        // or more files.
        QCOMPARE(albums.size(), files > 1 ? 1 : 0);
        if (files > 1) {
            const QUrlQuery form(QString::fromUtf8(albums.first().body));
            // The hashes arrive as one comma-separated form field. They are sorted because the
            // order in which the uploads finish is not fixed; the expected list needs no sorting
            // while the numbers have one digit.
            QStringList hashes = form.queryItemValue("deletehashes").split(',');
            hashes.sort();
            QStringList expected;
            for (int i = 0; i < files; ++i)
                expected << QStringLiteral("del%1").arg(i);
            QCOMPARE(hashes, expected);
        }
        link.replace("SITE", host.baseUrl() + "/site");
        // An empty link marks the rows that fail: the box gives a general error and the clipboard
        // keeps its marker.
        if (link.isEmpty()) {
            QCOMPARE(answerer.texts.last(), QCoreApplication::translate("GuiUtil", "Unknown error"));
            QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
            return;
        }
        QCOMPARE(QApplication::clipboard()->text(), link);
        // The link stands inside a quoted attribute. For the album id with markup this holds only
        // because the quote was encoded as %22 and cannot end the attribute.
        QVERIFY2(answerer.texts.last().contains(QStringLiteral("<a href=\"%1\">").arg(link)), qPrintable(answerer.texts.last()));
    }

    void toolBarStateIsKeptInTheSetting()
    {
        writeShots({"a.png"});
        openPage();
        auto *bar = m_page->findChild<WideBar *>("toolBar");
        // Leaving the page is what writes the bar's state to the setting, so the setting is read
        // only after this.
        m_host->leave();
        const QString stored = m_application->settings()->get(GlobalSettingKeys::WideBarVisibility("screenshots"));
        // The setting holds the state as Base64 text, so it is decoded before it is compared with
        // the bar's bytes.
        QCOMPARE(QByteArray::fromBase64(stored.toUtf8()), bar->getVisibilityState());
        // Two empty values would also compare equal above, so this makes sure that something was
        // stored.
        QVERIFY(!stored.isEmpty());
        // The same page is opened again, not a new one, so the bar pointer from before stays
        // valid.
        m_host->open();
        QCOMPARE(bar->getVisibilityState(), QByteArray::fromBase64(stored.toUtf8()));
    }
};

// The application object created here serves all tests of the class, which is why cleanup() has to
// remove leftover windows and settings itself.
QTEST_MAIN(ScreenshotsPageTest)
#include "tst_ScreenshotsPage.moc"
