/*
 * Drives the mod list export dialog by key presses and clicks, and compares the text it shows or
 * saves with what exportToModList returns for the same mods. initTestCase builds two mods backed
 * by files once; init and cleanup then give each test, and each data row, a new dialog over them,
 * so format and template start afresh. The helpers reach the widgets by object name, so a renamed
 * widget breaks these tests. The objects that answer a modal question or record an opened link
 * must be alive before the click that needs them.
 */
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <memory>
#include <vector>

#include "content/Mod.h"
#include "modplatform/ExportToModList.h"
#include "support/TestFiles.h"
#include "support/ui/FileDialogAnswerer.h"
#include "support/ui/GroupBoxClicks.h"
#include "support/ui/LinkRecorder.h"
#include "support/ui/ModalAnswerer.h"
#include "support/ui/UiShots.h"
#include "ui/dialogs/ExportToModListDialog.h"

using namespace ExportToModList;

// The mod list export over real mod records: every format, the template that follows the
// format until the player writes their own, and the saved file.
class ExportToModListDialogTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;
    // Owns the mods until the test object goes. m_mods holds plain pointers into it, in the order
    // the list renders them.
    std::vector<std::unique_ptr<Mod>> m_owned;
    QList<Mod *> m_mods;
    std::unique_ptr<ExportToModListDialog> m_dialog;

    // Null when no child has that name and type; the callers use the result unchecked, so the name
    // must match the dialog's.
    template <typename T>
    T *widget(const char *name) const
    {
        return m_dialog->findChild<T *>(QString::fromLatin1(name));
    }
    QString finalText() const { return widget<QPlainTextEdit>("finalText")->toPlainText(); }
    QString templateText() const { return widget<QTextEdit>("templateText")->toPlainText(); }
    int format() const { return widget<QComboBox>("formatComboBox")->currentIndex(); }

    // Picks a format with the keyboard, as from the closed combo box.
    void choose(int index)
    {
        auto *combo = widget<QComboBox>("formatComboBox");
        combo->setFocus();
        // Each key press moves one row, so every format in between is selected on the way. The
        // index must be one the combo box has, or the loop would not end.
        while (combo->currentIndex() < index)
            QTest::keyClick(combo, Qt::Key_Down);
        while (combo->currentIndex() > index)
            QTest::keyClick(combo, Qt::Key_Up);
    }

    void typeIntoTemplate(const QString &text)
    {
        auto *edit = widget<QTextEdit>("templateText");
        edit->setFocus();
        // Ctrl+End puts the cursor behind the existing text, so the keys append to the template
        // instead of writing into it.
        QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
    }

    void addMod(const QString &fileName, const QString &name, const QString &version, const QString &url, const QStringList &authors)
    {
        const QString path = m_tmp.filePath(fileName);
        QVERIFY(TestFiles::write(path, "jar"));
        m_owned.push_back(std::make_unique<Mod>(QFileInfo(path)));
        ModDetails details;
        // The part before the first dot becomes the id: "beta.jar" gives "beta", which the
        // {mod_id} check later relies on.
        details.mod_id = fileName.section('.', 0, 0);
        details.name = name;
        details.version = version;
        details.homepage = url;
        details.authors = authors;
        m_owned.back()->setDetails(details);
        m_mods.append(m_owned.back().get());
    }

private slots:
    void initTestCase()
    {
        // Moves Qt's standard paths to test locations, so nothing lands in the user's own folders.
        QStandardPaths::setTestModeEnabled(true);
        addMod("alpha.jar", "Alpha & <Co>", "1.0", "https://alpha.example/", {"Ann", "Bob"});
        addMod("beta.jar", "Beta", "2.1", "https://beta.example/", {"Cy"});
    }

    void init()
    {
        // The slash in the name is deliberate: save() expects it as a dash in the proposed file
        // name and unchanged in the caption.
        m_dialog = std::make_unique<ExportToModListDialog>("My/List", m_mods);
        m_dialog->show();
        // Visibility checks and mouse clicks need a window that is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
    }
    void cleanup() { m_dialog.reset(); }

    // At opening: HTML, nothing optional, the list and its preview, the HTML example line.
    void opensOnHtml()
    {
        QCOMPARE(format(), 0);
        QCOMPARE(finalText(), exportToModList(m_mods, HtmlList, {}));
        QVERIFY(widget<QTextBrowser>("resultText")->isVisible());
        // The name holds markup characters. It reads the same in the preview only if the HTML list
        // escapes them; otherwise "<Co>" would be taken for a tag.
        QVERIFY(widget<QTextBrowser>("resultText")->toPlainText().contains("Alpha & <Co>"));
        QCOMPARE(templateText(), QString(R"(<li><a href="{url}">{name}</a> [{version}] by {authors}</li>)"));
        for (const char *name : {"versionCheckBox", "authorsCheckBox", "urlCheckBox", "filenameCheckBox"}) {
            QVERIFY(widget<QCheckBox>(name)->isVisible());
            QVERIFY(!widget<QCheckBox>(name)->isChecked());
        }
        for (const char *name : {"versionButton", "authorsButton", "urlButton", "filenameButton"})
            QVERIFY(!widget<QPushButton>(name)->isVisible());
        // Handles pending layout and update events first, so that the picture shows the settled
        // dialog.
        QCoreApplication::sendPostedEvents();
        UiShots::save(m_dialog.get(), "dialogs", "ExportToModListDialog");
    }

    void formats_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("example");
        QTest::addColumn<bool>("preview");
        // The first column is both the row in the combo box and the value cast to Formats, so the
        // two orders must agree.
        QTest::newRow("Markdown") << 1 << "[{name}]({url}) [{version}] by {authors}" << true;
        QTest::newRow("Plaintext") << 2 << "{name} ({url}) [{version}] by {authors}" << false;
        QTest::newRow("JSON") << 3 << R"({"name":"{name}","url":"{url}","version":"{version}","authors":"{authors}"},)" << false;
        QTest::newRow("CSV") << 4 << R"({name},{url},{version},"{authors}")" << false;
    }
    // Each fixed format renders its list and shows its example line; checking version and URL
    // renders with the flags 6.
    void formats()
    {
        QFETCH(int, index);
        QFETCH(QString, example);
        QFETCH(bool, preview);
        choose(index);
        QCOMPARE(format(), index);
        QCOMPARE(templateText(), example);
        QCOMPARE(finalText(), exportToModList(m_mods, Formats(index), {}));
        QCOMPARE(widget<QTextBrowser>("resultText")->isVisible(), preview);

        clickIndicator(widget<QCheckBox>("versionCheckBox"));
        clickIndicator(widget<QCheckBox>("urlCheckBox"));
        // Pins the number that the next check casts to OptionalData; a renumbered flag fails here
        // rather than in a long text comparison.
        QCOMPARE(int(IncludeVersion | IncludeUrl), 6);
        QCOMPARE(finalText(), exportToModList(m_mods, Formats(index), OptionalData(6)));
        // Without this, a renderer that ignored the flags would pass, since both sides of the
        // comparison above come from it.
        QVERIFY(finalText() != exportToModList(m_mods, Formats(index), {}));
        QCoreApplication::sendPostedEvents();
        UiShots::save(m_dialog.get(), "dialogs", QStringLiteral("ExportToModListDialog-%1").arg(index));
    }

    // Typing into the CSV template turns the dialog to the custom format for good: the template
    // renders, and a later fixed format leaves it alone.
    void typingMakesTheTemplateCustom()
    {
        choose(4);
        typeIntoTemplate(";{mod_id}");
        QCOMPARE(format(), 5);
        const QString own = QStringLiteral(R"({name},{url},{version},"{authors}";{mod_id})");
        QCOMPARE(templateText(), own);
        QCOMPARE(finalText(), exportToModList(m_mods, own));
        // Beta is the last mod and no line break follows it, so the output ends with its rendered
        // {mod_id}.
        QVERIFY(finalText().endsWith(";beta"));
        QVERIFY(!widget<QCheckBox>("urlCheckBox")->isVisible());
        QVERIFY(widget<QPushButton>("urlButton")->isVisible());

        // Going from 5 up to 1 also passes CSV, JSON and plain text, so the player's template has
        // to survive four changes of format.
        choose(1);
        QCOMPARE(templateText(), own);
        QCOMPARE(finalText(), exportToModList(m_mods, MarkdownList, {}));
    }

    // In the custom format the placeholder buttons write at the cursor.
    void placeholderButtons()
    {
        // Stepping down the list passes CSV last, whose example line the custom format keeps.
        choose(5);
        QCOMPARE(templateText(), QString(R"({name},{url},{version},"{authors}")"));
        QCOMPARE(finalText(), exportToModList(m_mods, templateText()));
        auto *edit = widget<QTextEdit>("templateText");
        edit->setFocus();
        // Empties the template, types "<>" and steps back between the two characters. A button
        // that appended instead of writing at the cursor would give "<>{url}".
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, "<>");
        QTest::keyClick(edit, Qt::Key_Left);
        QTest::mouseClick(widget<QPushButton>("urlButton"), Qt::LeftButton);
        QCOMPARE(templateText(), QString("<{url}>"));
        // One line per mod, joined by a line break with none at the end.
        QCOMPARE(finalText(), QString("<https://alpha.example/>\n<https://beta.example/>"));
        QCoreApplication::sendPostedEvents();
        UiShots::save(m_dialog.get(), "dialogs", "ExportToModListDialog-custom");
    }

    // The preview's links come from mod metadata: a click hands only web addresses to the
    // desktop, never a local file or a share. The list leaves such a home page out already;
    // the preview is the last guard, so the test puts the link there itself as well.
    void previewOpensOnlyWebLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://gamma.example/mod" << true;
        QTest::newRow("http") << "http://gamma.example/mod" << true;
        QTest::newRow("local file") << "file:///etc/passwd" << false;
        QTest::newRow("share") << "smb://fileserver.example/share/run.exe" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        // The scheme alone is not enough: three slashes leave the host empty, and such an address
        // is refused too.
        QTest::newRow("web address without a host") << "https:///etc/passwd" << false;
    }
    void previewOpensOnlyWebLinks()
    {
        QFETCH(QString, link);
        QFETCH(bool, opened);
        // Covers the refused schemes as well, so that a link handed over by mistake is recorded
        // and fails the last comparison.
        LinkRecorder desktop({"http", "https", "file", "smb", "javascript"});
        // Closes the dialog that init opened; this test needs one over a single mod of its own.
        m_dialog.reset();
        // addMod appends to the shared list, so the list is put back afterwards for the tests that
        // expect two mods. The new mod stays in m_owned, which keeps the pointer in mods valid.
        const QList<Mod *> before = m_mods;
        addMod("gamma.jar", "Gamma", "3.0", link, {"Di"});
        const QList<Mod *> mods{m_mods.last()};
        m_mods = before;
        ExportToModListDialog dialog("Links", mods);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The list carries links only with the URL option checked.
        clickIndicator(dialog.findChild<QCheckBox *>("urlCheckBox"));
        auto *preview = dialog.findChild<QTextBrowser *>("resultText");
        // Escaped because toHtml() writes attribute values that way; a raw "&" in a link would not
        // be found.
        const QString href = QStringLiteral("href=\"%1\"").arg(link.toHtmlEscaped());
        // Accepted links must come from the rendered list itself; refused ones must already be
        // absent from it.
        QCOMPARE(preview->toHtml().contains(href), opened);
        if (!opened)
            preview->setHtml(QStringLiteral("<ul><li><a %1>Gamma</a> [3.0] by Di</li></ul>").arg(href));

        // The middle of the link's text, where a player clicks it.
        QTextCursor cursor(preview->document());
        cursor = preview->document()->find("Gamma", cursor);
        QVERIFY(!cursor.isNull());
        QVERIFY(cursor.charFormat().isAnchor());
        // Two characters into "Gamma", so the point lies inside the word and not at its edge.
        cursor.setPosition(cursor.selectionStart() + 2);
        const QPoint point = preview->cursorRect(cursor).center();
        // Proves that the click will hit the link. Without it, the refused rows could pass just
        // because the mouse missed.
        QCOMPARE(preview->anchorAt(point), link);
        QTest::mouseClick(preview->viewport(), Qt::LeftButton, Qt::NoModifier, point);
        // Comparing the whole list also catches a link opened twice.
        QCOMPARE(desktop.opened, opened ? QList<QUrl>{QUrl(link)} : QList<QUrl>{});
    }

    // Copy takes the whole text, also where no preview shows.
    void copy()
    {
        // JSON is one of the formats whose preview is hidden.
        choose(3);
        QTest::mouseClick(widget<QPushButton>("copyButton"), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), finalText());
        // Only the lengths are compared, because selectedText() returns line breaks as paragraph
        // separators (U+2029) and not as "\n".
        QCOMPARE(widget<QPlainTextEdit>("finalText")->textCursor().selectedText().size(), finalText().size());
    }

    void save_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("JSON") << 3 << "My-List.json";
        QTest::newRow("custom") << 5 << "My-List.txt";
        QTest::newRow("Markdown") << 1 << "My-List.md";
    }
    // Save proposes the name with the format's ending and writes the text as UTF-8.
    void save()
    {
        QFETCH(int, index);
        QFETCH(QString, proposed);
        choose(index);
        // The answer differs from the proposed name, "saved-My-List.json" for "My-List.json", so
        // the file is found only if the dialog writes where the player chose.
        const QString path = m_tmp.filePath("saved-" + proposed);
        FileDialogAnswerer files(path);
        QTest::mouseClick(widget<QDialogButtonBox>("buttonBox")->button(QDialogButtonBox::Save), Qt::LeftButton);
        QVERIFY(files.answered);
        QCOMPARE(files.proposed, proposed);
        QCOMPARE(files.caption, ExportToModListDialog::tr("Export %1").arg("My/List"));
        QCOMPARE(files.nameFilters, QStringList{ExportToModListDialog::tr("File") + " (*.txt *.html *.md *.json *.csv)"});
        QTRY_VERIFY(!m_dialog->isVisible());
        QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
        // The closed dialog still exists until cleanup(), so its text can be read here.
        QCOMPARE(TestFiles::read(path), finalText().toUtf8());
    }

    // A cancelled question and a failed write both keep the dialog open; the failure says so.
    void unsavedKeepsTheDialogOpen()
    {
        {
            // A null path stands for the cancelled question. The inner scope ends this answerer
            // before the next one is set up.
            FileDialogAnswerer files{QString()};
            QTest::mouseClick(widget<QDialogButtonBox>("buttonBox")->button(QDialogButtonBox::Save), Qt::LeftButton);
            QVERIFY(files.answered);
            QVERIFY(m_dialog->isVisible());
        }
        // A regular file stands where the target's folder should be, so the write fails whatever
        // rights the user running the test has.
        QVERIFY(TestFiles::write(m_tmp.filePath("plain-file"), "x"));
        FileDialogAnswerer files(m_tmp.filePath("plain-file/list.html"));
        ModalAnswerer boxes({QMessageBox::Ok});
        QTest::mouseClick(widget<QDialogButtonBox>("buttonBox")->button(QDialogButtonBox::Save), Qt::LeftButton);
        QVERIFY(files.answered);
        QCOMPARE(boxes.titles, QStringList{ExportToModListDialog::tr("Error")});
        QVERIFY(m_dialog->isVisible());
        // The failed save must not have touched the file in its way.
        QCOMPARE(TestFiles::read(m_tmp.filePath("plain-file")), QByteArray("x"));
    }
};

// Supplies a main() with a QApplication, which widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(ExportToModListDialogTest)
#include "tst_ExportToModListDialog.moc"
