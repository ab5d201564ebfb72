/*
 * Checks the notes editor against the settings file of an instance on disk. Each test first stores
 * notes through a short-lived instance and loads a second one from the same file, then opens the
 * page on it. Edits go in as key presses or a paste, and apply() is the step that writes them. The
 * stored value is read back from the file and not from the page, so an early or missing write
 * shows.
 */
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include "core/INISettingsObject.h"
#include "instances/TestInstanceFixtures.h"
#include "support/TestFiles.h"
#include "support/ui/UiShots.h"
#include "ui/pages/instance/NotesPage.h"

// The notes page over a real instance folder: what it shows, what it writes and when.
class NotesPageTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::shared_ptr<SettingsObject> m_global;
    std::unique_ptr<TestInstances::GameLikeInstance> m_instance;

    QString cfg() const { return m_instance->instanceRoot() + "/instance.cfg"; }
    // Reads by the file's path instead of asking the instance, so it shows what has really been
    // written.
    QString storedNotes() const { return TestInstances::storedValue(cfg(), QStringLiteral("notes")).toString(); }

    // The instance as it is stored now, notes included.
    void loadInstance(const QString &notes)
    {
        const QString root = m_dir.filePath(QStringLiteral("inst"));
        QDir().mkpath(root);
        {
            // The writer lives only in this block. It is gone before the file is opened again
            // below, so the page's instance starts from stored values and not from anything held
            // in memory.
            TestInstances::GameLikeInstance writer(m_global, std::make_unique<INISettingsObject>(root + "/instance.cfg"), root);
            writer.setName(QStringLiteral("Noted"));
            // Null and empty differ here: a null string leaves the notes entry unwritten, like an
            // instance that never had notes, while an empty one would be stored.
            if (!notes.isNull())
                writer.setNotes(notes);
        }
        m_instance = std::make_unique<TestInstances::GameLikeInstance>(
            m_global, std::make_unique<INISettingsObject>(root + "/instance.cfg"), root);
    }

    static QTextEdit *editor(NotesPage &page) { return page.findChild<QTextEdit *>(QStringLiteral("noteEditor")); }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_global = TestInstances::makeGlobalSettings(m_dir.filePath(QStringLiteral("global.cfg")));
    }
    void cleanup()
    {
        // The temporary folder is shared by all tests of the class. The instance goes first, then
        // its file, so that notes from one test cannot turn up in the next one that stores none.
        m_instance.reset();
        QFile::remove(m_dir.filePath(QStringLiteral("inst/instance.cfg")));
    }

    // Typing writes nothing; the apply that follows stores what the editor shows.
    void editIsStoredOnApply()
    {
        loadInstance(QStringLiteral("Bring a pickaxe."));
        NotesPage page(m_instance.get());
        QCOMPARE(page.id(), QStringLiteral("notes"));
        QCOMPARE(page.displayName(), QCoreApplication::translate("NotesPage", "Notes"));
        QCOMPARE(page.helpPage(), QStringLiteral("Notes"));
        page.resize(500, 300);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(editor(page)->toPlainText(), QStringLiteral("Bring a pickaxe."));
        editor(page)->setFocus();
        // The cursor is moved to the end so that the typed text follows the loaded notes instead
        // of landing in front of them.
        editor(page)->moveCursor(QTextCursor::End);
        QTest::keyClicks(editor(page), QStringLiteral(" And a torch."));
        UiShots::save(&page, "instance-window", "NotesPage");
        QCOMPARE(storedNotes(), QStringLiteral("Bring a pickaxe."));
        QVERIFY(page.apply());
        QCOMPARE(storedNotes(), QStringLiteral("Bring a pickaxe. And a torch."));
    }

    // Notes stored as HTML show formatted. An apply without an edit leaves them as they were
    // stored; after an edit they are stored as the text that was shown.
    void htmlNotesStayUntilEdited()
    {
        const QString html = QStringLiteral("<p><b>Base</b> at 100, 64</p>");
        loadInstance(html);
        NotesPage page(m_instance.get());
        page.show();
        QCOMPARE(editor(page)->toPlainText(), QStringLiteral("Base at 100, 64"));
        QVERIFY(editor(page)->toHtml().contains("font-weight"));
        const QByteArray before = TestFiles::read(cfg());
        QVERIFY(page.apply());
        QCOMPARE(storedNotes(), html);
        // Comparing the bytes goes further than comparing the value: it shows that an apply
        // without an edit left the whole file alone, other entries included.
        QCOMPARE(TestFiles::read(cfg()), before);

        editor(page)->setFocus();
        editor(page)->moveCursor(QTextCursor::End);
        QTest::keyClicks(editor(page), QStringLiteral("!"));
        QVERIFY(page.apply());
        // The formatting is gone and the mark is appended: the paragraph and bold tags give way to
        // the plain text from the editor.
        QCOMPARE(storedNotes(), QStringLiteral("Base at 100, 64!"));
    }

    // Tab leaves the editor for the next control instead of going into the text.
    void tabMovesTheFocus()
    {
        loadInstance(QString());
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *page = new NotesPage(m_instance.get(), &window);
        // Created after the page, because Qt's default tab order follows the order of creation;
        // this makes it the control that Tab has to reach.
        auto *next = new QLineEdit(&window);
        layout->addWidget(page);
        layout->addWidget(next);
        window.show();
        // Keyboard focus is only given within an active window, so the check of the next control
        // depends on this wait.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(editor(*page)->toPlainText(), QString());
        editor(*page)->setFocus();
        QTest::keyClick(editor(*page), Qt::Key_Tab);
        QCOMPARE(editor(*page)->toPlainText(), QString());
        QTRY_VERIFY(next->hasFocus());
        QVERIFY(page->apply());
        QCOMPARE(m_instance->notes(), QString());
    }

    // Pasted rich text arrives as plain text.
    void pastedRichTextIsPlain()
    {
        loadInstance(QString());
        NotesPage page(m_instance.get());
        page.show();
        // The clipboard takes ownership of this object. It offers both formats, so the plain
        // result shows that the editor passed over the HTML that was there.
        auto *mime = new QMimeData;
        mime->setHtml(QStringLiteral("<i>slanted</i>"));
        mime->setText(QStringLiteral("slanted"));
        QApplication::clipboard()->setMimeData(mime);
        editor(page)->setFocus();
        QTest::keyClick(editor(page), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(editor(page)->toPlainText(), QStringLiteral("slanted"));
        QVERIFY(!editor(page)->toHtml().contains("italic"));
        QVERIFY(page.apply());
        QCOMPARE(storedNotes(), QStringLiteral("slanted"));
    }
};

QTEST_MAIN(NotesPageTest)
#include "tst_NotesPage.moc"
