/*
 * Exercises the page that shows an instance's log files, using real files in the game folder. A
 * test writes files of chosen age and content, opens the page in a container as a window would,
 * and reads the selection box and the text view. The instance depends on the services, so it is
 * made after them and dropped before them. Changes made outside reach the page with a delay and
 * are waited for, while modal boxes are answered by callbacks registered before the click that
 * opens them.
 */
#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include "LogPagesFixture.h"
#include "core/GZip.h"
#include "support/TrashInTempDir.h"
#include "support/ui/UiShots.h"
#include "support/ui/WhenModal.h"
#include "ui/pageframework/PageContainer.h"
#include "ui/pages/instance/OtherLogsPage.h"
#include "ui/widgets/LogView.h"

// The other logs page over real files: which files it offers, reading plain and gzip files
// with their limits, following files made and deleted outside, deleting, and the launcher's mode
// with its live log.
namespace {

// Creates the folders on the way and gives the file an age. The page sorts by modification time,
// so files written within the same moment need set times for a predictable order.
void write(const QString &path, const QByteArray &content, int ageSeconds = 0)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
    file.close();
    // The file is closed and opened again before its time is set. Content still waiting to be
    // written would otherwise be flushed afterwards and move the time to now.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
}

QByteArray gzip(const QByteArray &plain)
{
    QByteArray packed;
    GZip::zip(plain, packed);
    return packed;
}

QStringList items(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// Splitting a text that ends in a line feed leaves an empty last part, which is dropped: "a\n"
// gives just "a". An empty view gives an empty list in the same way, so a test can tell "nothing
// shown" by isEmpty().
QStringList textOf(const OtherLogsPage &page)
{
    QStringList out = page.findChild<LogView *>(QStringLiteral("text"))->toPlainText().split(QLatin1Char('\n'));
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

// Lowers the process's limit of open files to those open now, so that the next open fails.
class OutOfDescriptors {
public:
    // POSIX hands out the lowest free descriptor, so opening and closing one file tells the next
    // number. If that is 12, a limit of 12 allows only 0 to 11 and the next open fails, while
    // files already open keep working.
    OutOfDescriptors()
    {
        getrlimit(RLIMIT_NOFILE, &m_old);
        const int next = ::open("/dev/null", O_RDONLY);
        ::close(next);
        rlimit low = m_old;
        // Only the soft limit is lowered. The hard limit stays, so the destructor may raise the
        // soft one again without special rights.
        low.rlim_cur = rlim_t(next);
        setrlimit(RLIMIT_NOFILE, &low);
    }
    ~OutOfDescriptors() { setrlimit(RLIMIT_NOFILE, &m_old); }
    // A copy would put the old limit back when it is destroyed, while the first object is still
    // meant to hold it down.
    OutOfDescriptors(const OutOfDescriptors &) = delete;
    OutOfDescriptors &operator=(const OutOfDescriptors &) = delete;

private:
    rlimit m_old{};
};

// The instance's page in a container, as the window holds it: opened when shown.
class PageProvider final : public BasePageProvider {
public:
    explicit PageProvider(BaseInstance *instance) : m_instance(instance) {}
    QList<BasePage *> getPages() override
    {
        return {new OtherLogsPage(QStringLiteral("logs"), QCoreApplication::translate("OtherLogsPage", "Other Logs"), QStringLiteral("Other-Logs"), m_instance)};
    }
    QString dialogTitle() override { return {}; }

private:
    BaseInstance *m_instance;
};

// Opens the container on the page "logs" and keeps the typed pointer to it. The provider is
// declared before the container because the container is built with its address; members are
// destroyed in reverse, so the provider also outlives it.
struct ShownPage {
    explicit ShownPage(BaseInstance *instance) : provider(instance), container(&provider, QStringLiteral("logs"))
    {
        container.resize(800, 500);
        container.show();
        // Null if the selected page has another class, so a test can check this pointer before
        // relying on the rest.
        page = dynamic_cast<OtherLogsPage *>(container.selectedPage());
    }
    // Finds a widget by its object name and type. A name that does not fit gives null, so renaming
    // a widget in the page means changing the names used here.
    template <typename T>
    T *child(const char *name) const
    {
        return page->findChild<T *>(QLatin1String(name));
    }
    QComboBox *box() const { return child<QComboBox>("selectLogBox"); }

    PageProvider provider;
    PageContainer container;
    OtherLogsPage *page = nullptr;
};

}  // namespace

class OtherLogsPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<LogPagesServices> m_services;
    std::unique_ptr<ConsoleInstance> m_instance;

    QString game(const QString &relative) const { return FS::PathCombine(m_instance->gameRoot(), relative); }

private slots:
    void init()
    {
        m_services = std::make_unique<LogPagesServices>();
        m_instance = makeConsoleInstance(*m_services);
    }
    void cleanup()
    {
        // Reverse of init(): the instance was made from the services, so it has to go while they
        // still exist.
        m_instance.reset();
        m_services.reset();
    }

    // Crash reports first, newest first, then the logs folder, then the game folder's own logs;
    // a text file of the game folder is no log.
    void listsTheGamesLogs()
    {
        write(game("crash-reports/crash-old.txt"), "old crash", 300);
        write(game("crash-reports/crash-new.txt"), "new crash", 10);
        // At 20 seconds this is newer than the old crash report at 300, yet it is listed after it:
        // the folder decides first, and age only orders files within a folder.
        write(game("logs/latest.log"), "[12:00:00] [main/INFO]: latest", 20);
        write(game("logs/2024-01-01-1.log.gz"), gzip("packed\n"), 200);
        write(game("logs/notes.md"), "not a log");
        // Written without an age, so it is newer than the listed logs, and still it comes last
        // because it lies directly in the game folder.
        write(game("launcher_log.log"), "in the game folder");
        write(game("options.txt"), "not a log either");
        ShownPage shown(m_instance.get());
        QVERIFY(shown.page);
        QCOMPARE(items(shown.box()), (QStringList{"crash-reports/crash-new.txt", "crash-reports/crash-old.txt", "logs/latest.log",
                                                  "logs/2024-01-01-1.log.gz", "launcher_log.log"}));
        // It opens at the newest crash report.
        QCOMPARE(textOf(*shown.page), QStringList{QStringLiteral("new crash")});
        QVERIFY(UiShots::save(&shown.container, QStringLiteral("instance-window"), QStringLiteral("OtherLogsPage-crash-report")));
    }

    void readsEachKindOfFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("lines");
        // Carriage returns must not show up in the lines, and the empty line between the two is
        // left out of the expected text.
        QTest::newRow("plain, CRLF, empty lines") << "logs/a.log" << QByteArray("one\r\n\r\ntwo\n") << QStringList{"one", "two"};
        QTest::newRow("gzip") << "logs/a.log.gz" << gzip("one\ntwo\n") << QStringList{"one", "two"};
        QTest::newRow("gzip, last line without a line feed") << "logs/a.log.gz" << gzip("one\ntwo") << QStringList{"one", "two"};
        // The six letters take twelve bytes in UTF-8. A reader that used a position counted in
        // bytes as one counted in characters, or the other way round, would cut this line in the
        // wrong place.
        QTest::newRow("gzip, non-ASCII before the line feed")
            << "logs/a.log.gz" << gzip(QStringLiteral("привет\nnext\n").toUtf8()) << QStringList{QStringLiteral("привет"), "next"};
        // The blocks are 16 KiB: a two-byte letter across their border is still one letter.
        const QByteArray across = QByteArray(16383, 'x') + QStringLiteral("ж\nend\n").toUtf8();
        // The 16383 single-byte letters fill all but one byte of the first 16384. The next letter
        // has two bytes, so one half ends the first block and the other begins the second;
        // decoding each block alone would break it.
        QTest::newRow("gzip, a letter across two blocks")
            << "logs/a.log.gz" << gzip(across) << QStringList{QString(16383, u'x') + QStringLiteral("ж"), "end"};
        // Only a lower-case ".gz" is unpacked.
        QTest::newRow("upper-case GZ reads as text") << "logs/a.log.GZ" << QByteArray("plain\n") << QStringList{"plain"};
    }

    void readsEachKindOfFile()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QStringList, lines);
        write(game(name), content);
        ShownPage shown(m_instance.get());
        // It is the only file, so the page opens on it without a selection being made.
        QCOMPARE(shown.box()->currentText(), name);
        QCOMPARE(textOf(*shown.page), lines);
    }

    // A gzip file that ends early says why in place of its text.
    void brokenGzip()
    {
        const QByteArray packed = gzip(QByteArray("a line of the log\n").repeated(2000));
        // The text is 36000 bytes before packing. Keeping half of the packed bytes leaves a valid
        // beginning without its end, so the error comes up while reading and not on opening.
        write(game("logs/cut.log.gz"), packed.left(packed.size() / 2));
        ShownPage shown(m_instance.get());
        const QStringList text = textOf(*shown.page);
        QCOMPARE(text.size(), 1);
        // The reason after the colon is not fixed by the test. An empty second argument leaves the
        // message ending in ": .", and taking off the last character leaves the part that must
        // match.
        QVERIFY2(text.first().startsWith(OtherLogsPage::tr("The file (%1) encountered an error when reading: %2.").arg(game("logs/cut.log.gz"), QString()).chopped(1)),
                 qPrintable(text.first()));
    }

    // 12582912 bytes on disk are read; one more is too big. For a gzip file the size on disk counts.
    void sizeLimit_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("read");
        QTest::newRow("exactly the limit") << qint64(12582912) << true;
        QTest::newRow("one byte more") << qint64(12582913) << false;
    }

    void sizeLimit()
    {
        QFETCH(qint64, size);
        QFETCH(bool, read);
        // Lines of 100 bytes do not divide the limit evenly: 12582912 gives 125829 full lines, or
        // 12582900 bytes, and the remaining 12 are filled with "b". The second row fills 13, so
        // both files have exactly the size asked for.
        QByteArray line = QByteArray(99, 'a') + '\n';
        QByteArray content = line.repeated(int(size / line.size()));
        content += QByteArray(size - content.size(), 'b');
        write(game("logs/big.log"), content);
        m_services->global->set(GlobalSettingKeys::ConsoleMaxLines, 10);
        // A limit of ten lines keeps the view small. Every full line is the same, so the first
        // line shown is the expected one whichever part of the file is kept.
        m_instance->settings()->set(GlobalSettingKeys::ConsoleMaxLines, 10);
        ShownPage shown(m_instance.get());
        const QStringList text = textOf(*shown.page);
        if (read) {
            QCOMPARE(text.first(), QString::fromLatin1(line.chopped(1)));
        } else {
            QCOMPARE(text, QStringList{OtherLogsPage::tr("The file (%1) is too big. You may want to open it in a viewer optimized for large files.")
                                           .arg(game("logs/big.log"))});
        }
    }

    // With a limit of 5 and stop-on-overflow a long file shows four lines and the overflow message.
    void longFileStops()
    {
        m_instance->settings()->set(GlobalSettingKeys::ConsoleMaxLines, 5);
        m_instance->settings()->set(GlobalSettingKeys::ConsoleOverflowStop, true);
        write(game("logs/long.log"), QByteArray("line\n").repeated(50));
        ShownPage shown(m_instance.get());
        const QStringList text = textOf(*shown.page);
        QCOMPARE(text.size(), 5);
        QCOMPARE(text.mid(0, 4), QStringList(4, QStringLiteral("line")));
        // The message takes the fifth place, so the view stays within its limit of five: four
        // lines of the log and this one.
        QCOMPARE(text.last(), OtherLogsPage::tr("Cannot display this log since the log length surpassed %1 lines.").arg(5));
    }

    // Files made and deleted outside: the list follows; when the file shown goes the page moves
    // to the first one left, and with none left it is empty and disabled.
    void followsFilesMadeAndDeletedOutside()
    {
        write(game("logs/first.log"), "first", 100);
        ShownPage shown(m_instance.get());
        QCOMPARE(items(shown.box()), QStringList{"logs/first.log"});
        write(game("logs/second.log"), "second", 0);
        // The page hears of outside changes only after a while, so the list is waited for. The new
        // file goes to the front because it is younger, 0 against 100 seconds.
        QTRY_COMPARE(items(shown.box()), (QStringList{"logs/second.log", "logs/first.log"}));
        // The file shown stays shown.
        QCOMPARE(shown.box()->currentText(), QStringLiteral("logs/first.log"));
        QVERIFY(QFile::remove(game("logs/first.log")));
        QTRY_COMPARE(items(shown.box()), QStringList{"logs/second.log"});
        // The file shown is gone, so the text has to change along with the list; it is waited for
        // on its own as it may follow later.
        QTRY_COMPARE(textOf(*shown.page), QStringList{"second"});
        QVERIFY(QFile::remove(game("logs/second.log")));
        QTRY_COMPARE(shown.box()->count(), 0);
        QVERIFY(textOf(*shown.page).isEmpty());
        QVERIFY(!shown.child<QPushButton>("btnDelete")->isEnabled());
        QVERIFY(!shown.child<QPushButton>("btnCopy")->isEnabled());
    }

    // Delete All names up to five files in its question, six or more in the details only;
    // Cancel deletes nothing, OK every listed file.
    void deleteAll_data()
    {
        QTest::addColumn<int>("files");
        QTest::addColumn<bool>("confirm");
        // Five is the last count whose names still fit into the question and six the first that
        // moves them to the details, so the rows sit on both sides of the border.
        QTest::newRow("five, cancelled") << 5 << false;
        QTest::newRow("five") << 5 << true;
        QTest::newRow("six") << 6 << true;
    }

    void deleteAll()
    {
        QFETCH(int, files);
        QFETCH(bool, confirm);
        TrashInTempDir trash;
        QStringList names;
        for (int i = 0; i < files; ++i) {
            names << QStringLiteral("logs/%1.log").arg(i);
            // Each file is ten seconds older than the one before. Newest first is therefore also
            // the order of the names, and the joined list can be compared with the box as it
            // stands.
            write(game(names.last()), "x", 10 * i);
        }
        ShownPage shown(m_instance.get());
        QString text;
        QString details;
        // Registered before the click, since the box is answered while that click is being
        // handled. The texts are copied out and compared later: a failed check inside the callback
        // would only leave the callback, not the test.
        whenModal<QMessageBox>(this, [&, confirm](QMessageBox *box) {
            text = box->text();
            details = box->detailedText();
            UiShots::save(box, QStringLiteral("instance-window"), QStringLiteral("OtherLogsPage-delete-all-%1").arg(files));
            QTest::mouseClick(box->button(confirm ? QMessageBox::Ok : QMessageBox::Cancel), Qt::LeftButton);
        });
        QTest::mouseClick(shown.child<QPushButton>("btnClean"), Qt::LeftButton);
        const QString joined = names.join(QLatin1Char('\n'));
        if (files <= 5) {
            QCOMPARE(text, OtherLogsPage::tr("Are you sure you want to delete all these files?\n%1").arg(joined));
            QVERIFY(details.isEmpty());
        } else {
            QCOMPARE(text, OtherLogsPage::tr("Are you sure you want to delete all log files?"));
            QCOMPARE(details, joined);
        }
        // One comparison serves both answers: after Cancel each file must still exist, after OK
        // none may.
        for (const QString &name : names)
            QCOMPARE(QFile::exists(game(name)), !confirm);
        if (confirm)
            QTRY_COMPARE(shown.box()->count(), 0);
    }

    void deleteSelected()
    {
        TrashInTempDir trash;
        // This file is the newer one, so the page opens on it and it is the one Delete applies to.
        write(game("logs/a.log"), "a", 0);
        write(game("logs/b.log"), "b", 100);
        ShownPage shown(m_instance.get());
        QString text;
        whenModal<QMessageBox>(this, [&text](QMessageBox *box) {
            text = box->text();
            QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
        });
        QTest::mouseClick(shown.child<QPushButton>("btnDelete"), Qt::LeftButton);
        QVERIFY(text.startsWith(OtherLogsPage::tr("You are about to delete \"%1\".\nThis may be permanent and it will be gone from the logs folder.\n\nAre you sure?").arg(QStringLiteral("logs/a.log"))));
        QVERIFY(!QFile::exists(game("logs/a.log")));
        // The list and the text both have to move on to the remaining file, without a selection by
        // the user.
        QTRY_COMPARE(items(shown.box()), QStringList{"logs/b.log"});
        QTRY_COMPARE(textOf(*shown.page), QStringList{"b"});
    }

    // A file that cannot be opened: the box names it, only Reload stays enabled, and Reload
    // tries that same file again. (No file may be opened at all while the process is out of
    // descriptors, which holds for every user, the super-user too.)
    void failedOpenKeepsTheName()
    {
        write(game("logs/a.log"), "the file", 0);
        ShownPage shown(m_instance.get());
        QCOMPARE(textOf(*shown.page), QStringList{"the file"});
        QString text;
        whenModal<QMessageBox>(this, [&text](QMessageBox *box) {
            text = box->text();
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        {
            // The lowered limit lasts only for this block. It covers the click and the failed
            // open, and is lifted before the checks and the second Reload, which must be able to
            // open the file again.
            OutOfDescriptors noFiles;
            QTest::mouseClick(shown.child<QPushButton>("btnReload"), Qt::LeftButton);
        }
        QVERIFY2(text.startsWith(OtherLogsPage::tr("Unable to open %1 for reading: %2").arg(QStringLiteral("logs/a.log"), QString())), qPrintable(text));
        // The name has to stay selected, because it tells the next Reload which file to try.
        QCOMPARE(shown.box()->currentText(), QStringLiteral("logs/a.log"));
        QVERIFY(shown.child<QPushButton>("btnReload")->isEnabled());
        QVERIFY(!shown.child<QPushButton>("btnCopy")->isEnabled());
        QVERIFY(!shown.child<QPushButton>("btnDelete")->isEnabled());

        QTest::mouseClick(shown.child<QPushButton>("btnReload"), Qt::LeftButton);
        QCOMPARE(textOf(*shown.page), QStringList{"the file"});
        QVERIFY(shown.child<QPushButton>("btnCopy")->isEnabled());
    }

    void copyAndDeclinedUpload()
    {
        write(game("logs/a.log"), "copied line\n", 0);
        ShownPage shown(m_instance.get());
        QTest::mouseClick(shown.child<QPushButton>("btnCopy"), Qt::LeftButton);
        // The copied text ends in the line feed, which textOf() would have dropped, so the
        // clipboard is compared directly.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("copied line\n"));
        QString asked;
        whenModal<QMessageBox>(this, [&asked](QMessageBox *box) {
            asked = box->text();
            QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
        });
        QTest::mouseClick(shown.child<QPushButton>("btnPaste"), Qt::LeftButton);
        // The question also names the place of upload, which depends on the settings. The text is
        // cut before "%2" first and the file's name filled in afterwards, so only the part up to
        // that place is compared.
        QVERIFY2(asked.startsWith(QCoreApplication::translate("GuiUtil", "You are about to upload \"%1\" to %2.\nYou should double-check for personal information.\n\nAre you sure?")
                                     .section(QStringLiteral("%2"), 0, 0)
                                     .arg(QStringLiteral("logs/a.log"))), qPrintable(asked));
        // After the No the page must still show the log as before.
        QCOMPARE(textOf(*shown.page), QStringList{"copied line"});
    }
};

// Qt Test calls the private slots in the order they are declared, with init() and cleanup() around
// each test and again around each data row, so every row gets its own instance.
QTEST_MAIN(OtherLogsPageTest)
#include "tst_OtherLogsPage.moc"
