/*
 * Feeds an information panel through its setters and its update calls, then checks the text,
 * pixmap and hidden state of its child labels. The labels are reached by object name, so the names
 * used here are tied to those the widget gives them. Mods and packs for the update calls are
 * written below a temporary directory and read back by the content readers, which takes the checks
 * from metadata to finished label markup. Link tests send key presses to a shown window and
 * compare the addresses caught by a recorder that is renewed for each test row.
 */
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include "content/DataPackUtils.h"
#include "content/Mod.h"
#include "content/ModUtils.h"
#include "content/PixmapCache.h"
#include "content/ResourcePack.h"
#include "content/TexturePack.h"
#include "content/TexturePackUtils.h"
#include "support/ZipFixture.h"
#include "support/ui/LinkRecorder.h"
#include "support/ui/RussianTexts.h"
#include "support/ui/UiShots.h"
#include "ui/widgets/InfoFrame.h"

namespace {

// Lets a QTextDocument parse the markup, so a comparison sees the text a reader would see, without
// tags and with entities decoded.
QString plainTextOf(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

}  // namespace

// The information frame over records the content readers made from real mod and pack files.
class InfoFrameTest : public QObject {
    Q_OBJECT

    PixmapCache m_pixmaps;
    // Files made by the tests go below this directory, which is removed together with its contents
    // when the test object is destroyed.
    QTemporaryDir m_dir;
    // Lives for one test row only, so an address opened in one row cannot count in the next.
    std::unique_ptr<LinkRecorder> m_browser;
    // Numbers the directories of readMod, which keeps the file name example.jar the same while no
    // call overwrites an earlier jar.
    int m_files = 0;

    // The name must match an object name inside the frame. findChild gives null when no QLabel has
    // it, and callers use the result directly.
    QLabel *label(InfoFrame &frame, const char *name) { return frame.findChild<QLabel *>(QLatin1String(name)); }

    // A fabric mod jar with the given fabric.mod.json fields, read back by the mod readers.
    std::unique_ptr<Mod> readMod(QJsonObject info, bool withIcon = false)
    {
        // The object was taken by value, so fields added here do not reach the caller's copy.
        info.insert("schemaVersion", 1);
        if (!info.contains("id"))
            info.insert("id", "example");
        ZipFixture::Entries entries{{"fabric.mod.json", QJsonDocument(info).toJson()}};
        if (withIcon) {
            // The bytes already in entries were serialised without this field, so the JSON is
            // written out again and the whole list replaced.
            info.insert("icon", "assets/icon.png");
            entries = {{"fabric.mod.json", QJsonDocument(info).toJson()}, {"assets/icon.png", ZipFixture::png(32, 32, Qt::blue)}};
        }
        // The counter is raised before use: the first jar is mods1/example.jar.
        const QString path = m_dir.filePath(QStringLiteral("mods%1/example.jar").arg(++m_files));
        // Failures are reported as null because QVERIFY leaves by a plain return, which a function
        // with a result cannot use. Callers check the pointer themselves.
        if (!ZipFixture::write(path, entries))
            return nullptr;
        auto mod = std::make_unique<Mod>(QFileInfo(path));
        if (!ModUtils::process(*mod))
            return nullptr;
        return mod;
    }

    // Presses Return on the first link of the label, as a keyboard user does.
    void activateFirstLink(QWidget *window, QLabel *label)
    {
        // Focus given to a widget takes effect only while its window is active, so activation
        // comes first.
        window->activateWindow();
        label->setFocus(Qt::OtherFocusReason);
        // Tab moves the focus to the first link in the label's text, and Return then activates the
        // focused link.
        QTest::keyClick(label, Qt::Key_Tab);
        QTest::keyClick(label, Qt::Key_Return);
    }

private slots:
    void initTestCase()
    {
        // Moves the standard paths to test locations, away from the user's own settings and data.
        QStandardPaths::setTestModeEnabled(true);
        // A failure here makes Qt Test skip the test functions, which could not write their files
        // anyway.
        QVERIFY(m_dir.isValid());
        // What the fixture's mods and packs say of themselves (the long texts are a Russian
        // author's, so that a cut through a word leaves no half English word behind).
        RussianTexts::allowNames({QStringLiteral("Ore Machines by Ann"), QStringLiteral("Example <Mod> by Ann, Bo <b>"), QStringLiteral("Adds things")});
    }
    // Qt Test calls init and cleanup around each data row, and cleanup also after a failed row, so
    // no recorder outlives its test.
    void init() { m_browser = std::make_unique<LinkRecorder>(); }
    void cleanup() { m_browser.reset(); }

    void rendersFormattingCodes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("html");
        // The c code opens a span and l a bold tag inside it; r then closes both, innermost first,
        // and " plain" stands outside them.
        QTest::newRow("colour, bold and reset") << "§cRed §lbold§r plain"
                                                << "<html><span style=\"color: #FF5555;\">Red <b>bold</b></span> plain</html>";
        // A marker with no character after it is kept as text.
        QTest::newRow("lone marker at the end") << "end§" << "<html>end§</html>";
        // An unknown code keeps both its marker and its letter, so nothing of the text is lost.
        QTest::newRow("no code: x") << "§xy" << "<html>§xy</html>";
        QTest::newRow("codes are case-sensitive") << "§LA" << "<html>§LA</html>";
        // No reset follows, so the end of the text closes what is open: first the italic tag, then
        // the bold one.
        QTest::newRow("styles closed last opened first") << "§lA§oB" << "<html><b>A<i>B</i></b></html>";
        // A second colour opens inside the first instead of ending it, which is why two spans
        // close at the end.
        QTest::newRow("colours nest") << "§aX§bY"
                                      << "<html><span style=\"color: #55FF55;\">X<span style=\"color: #55FFFF;\">Y</span></span></html>";
        // Two line feeds give two breaks. The code at the very end still opens its tag, which is
        // closed at once and stays empty.
        QTest::newRow("every line feed a break") << "a\n\nb§n" << "<html>a<br><br>b<u></u></html>";
        QTest::newRow("markup of the text is escaped") << "1 < 2 & <b>\"x\"</b>"
                                                       << "<html>1 &lt; 2 &amp; &lt;b&gt;&quot;x&quot;&lt;/b&gt;</html>";
        // The character after the marker is no code, and it must still pass through escaping or it
        // would start a tag.
        QTest::newRow("escaped after a marker too") << "§<img>" << "<html>§&lt;img&gt;</html>";
    }
    void rendersFormattingCodes()
    {
        QFETCH(QString, text);
        QFETCH(QString, html);
        QCOMPARE(InfoFrame::renderColorCodes(text), html);
    }

    // The frame's own visibility follows its text labels alone; a picture does not count. isHidden
    // is used because it reports a widget's own state, whereas isVisible also depends on its
    // parents.
    void hidesWhileAllTextLabelsAreHidden()
    {
        InfoFrame frame;
        QVERIFY(frame.isHidden());
        // Until something gives a picture, the texts start at the frame's left edge.
        QVERIFY(label(frame, "iconLabel")->isHidden());
        QPixmap image(16, 16);
        image.fill(Qt::red);
        frame.setImage(image);
        QVERIFY(frame.isHidden());
        // The icon label is already marked as shown while the frame around it is still hidden.
        QVERIFY(!label(frame, "iconLabel")->isHidden());

        frame.setName(QStringLiteral("Name"));
        frame.setIssueTracker(QStringLiteral("Issues"));
        QVERIFY(!frame.isHidden());
        // An empty text hides the label but leaves the old text in it, so the hidden state, not
        // the text, tells whether a name is set. The issue tracker label keeps the frame open.
        frame.setName(QString());
        QVERIFY(label(frame, "nameLabel")->isHidden());
        QCOMPARE(label(frame, "nameLabel")->text(), QStringLiteral("Name"));
        QVERIFY(!frame.isHidden());
        // This was the last text label in use, so the frame goes too, although the picture is
        // still set.
        frame.setIssueTracker(QString());
        QVERIFY(frame.isHidden());

        frame.setDescription(QStringLiteral("Text"));
        frame.setLicense(QStringLiteral("MIT"));
        QVERIFY(!frame.isHidden());
        // Has to hide two texts and the picture in one call.
        frame.clear();
        QVERIFY(frame.isHidden());
        QVERIFY(label(frame, "iconLabel")->isHidden());
    }

    void cutsLongDescriptions_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("cut");
        // Plain text for the rows that are cut; for the others the label's own text without its
        // bold tags.
        QTest::addColumn<QString>("shown");
        // The document counts its closing paragraph separator: 290 letters count 291.
        QTest::newRow("289 letters") << QString(289, u'a') << false << QString(289, u'a');
        // The first length that is cut: all 290 letters stay and the dots are added after them.
        QTest::newRow("290 letters") << QString(290, u'a') << true << QString(290, u'a') + "...";
        QTest::newRow("300 letters") << QString(300, u'a') << true << QString(290, u'a') + "...";
        // The string has 296 characters with its tags, but only the 289 letters are measured, so
        // it stays whole.
        QTest::newRow("markup does not count") << "<b>" + QString(289, u'a') + "</b>" << false << QString(289, u'a');
        // The spaces at both ends are dropped as well.
        QTest::newRow("three line feeds become one") << "  one\n\n\ntwo  " << false << "one\ntwo";
    }
    void cutsLongDescriptions()
    {
        QFETCH(QString, description);
        QFETCH(bool, cut);
        QFETCH(QString, shown);
        InfoFrame frame;
        frame.setDescription(description);
        QLabel *descriptionLabel = label(frame, "descriptionLabel");
        QVERIFY(!frame.isHidden());
        // The link behind the dots has this address, so finding it in the text means the
        // description was cut.
        QCOMPARE(descriptionLabel->text().contains("#mod_desc"), cut);
        // A cut text is wrapped in markup and has to be parsed before comparing. An uncut one is
        // compared as it stands, so that line feeds and trimmed ends are checked too; text()
        // returns a copy, and remove changes only that.
        if (cut)
            QCOMPARE(plainTextOf(descriptionLabel->text()), shown);
        else
            QCOMPARE(descriptionLabel->text().remove("<b>").remove("</b>"), shown);
    }

    // Licences are measured in plain characters, without the extra one a document adds: 290 still
    // fit and 291 do not.
    void cutsLongLicences_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("cut");
        QTest::newRow("290 characters") << 290 << false;
        QTest::newRow("291 characters") << 291 << true;
    }
    void cutsLongLicences()
    {
        QFETCH(int, length);
        QFETCH(bool, cut);
        InfoFrame frame;
        const QString licence = QString(length, u'l');
        // The line feeds must be trimmed before measuring: with them the 290-character row would
        // count 292 and be cut.
        frame.setLicense(QStringLiteral("\n") + licence + QStringLiteral("\n"));
        // A cut licence keeps 287 letters, which with the three dots makes 290 again.
        const QString expected =
            cut ? QStringLiteral("<html><body>") + QString(287, u'l') + QStringLiteral("<a href=\"#mod_desc\">...</a></body></html>") : licence;
        QCOMPARE(label(frame, "licenseLabel")->text(), expected);
    }

    // The two labels share one message box: while it is open, activating another "..." changes its
    // text instead of opening a second box.
    void ellipsisOpensOneBoxForBothTexts()
    {
        QWidget window;
        // The window owns the frame and deletes it at the end of the test.
        auto *frame = new InfoFrame(&window);
        frame->resize(527, 120);
        window.resize(560, 140);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // One repeat has 44 characters, so eight make 352; the licence has 6 times 52, or 312.
        // Both are past the 290 limit, so each label ends in a link.
        const QString description = QStringLiteral("Добавляет машины, что плавят руду в слитки, ").repeated(8);
        const QString licence = QStringLiteral("Лицензия: все права защищены, распространять можно. ").repeated(6);
        frame->setDescription(description);
        frame->setLicense(licence);
        QCoreApplication::processEvents();
        UiShots::save(&window, QStringLiteral("dialogs"), QStringLiteral("InfoFrame-cut"));

        activateFirstLink(&window, label(*frame, "descriptionLabel"));
        // Boxes are children of the frame, so their number tells whether a new one was made.
        auto boxes = frame->findChildren<QMessageBox *>();
        QCOMPARE(boxes.size(), 1);
        // Waits with the event loop running, so the box need not be visible at the moment the key
        // press returns.
        QTRY_VERIFY(boxes.first()->isVisible());
        // The box gets the text as it was set, including its trailing space, not the shortened
        // one.
        QCOMPARE(boxes.first()->text(), description);
        UiShots::save(boxes.first(), QStringLiteral("dialogs"), QStringLiteral("InfoFrame-full-text"));

        activateFirstLink(&window, label(*frame, "descriptionLabel"));
        QCOMPARE(frame->findChildren<QMessageBox *>().size(), 1);
        activateFirstLink(&window, label(*frame, "licenseLabel"));
        QCOMPARE(frame->findChildren<QMessageBox *>().size(), 1);
        // The list was taken before the second and third activation, so this is the same box with
        // its text replaced.
        QCOMPARE(boxes.first()->text(), licence);

        // Once the box is closed, the next "..." opens a new one.
        boxes.first()->button(QMessageBox::Ok)->click();
        activateFirstLink(&window, label(*frame, "descriptionLabel"));
        boxes = frame->findChildren<QMessageBox *>();
        // The closed box is still a child of the frame, which makes two; the new one is last in
        // the list.
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes.last()->text(), description);
        // The address behind the dots is handled inside the frame and must not reach the browser.
        QVERIFY(m_browser->opened.isEmpty());
    }

    void noLineCutInHalf_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("scroll");
        for (const int width : {527, 430}) {
            // The test compares this tag with a literal to choose the row whose picture it saves,
            // so its wording has to change in both places.
            for (const char *scroll : {"top", "a few pixels", "half way", "bottom"})
                QTest::addRow("%d wide, %s", width, scroll) << width << QString::fromLatin1(scroll);
        }
    }
    // The frame is shorter than the texts: at every scroll position the lines shown are whole,
    // never a row of letters cut through at the frame's top or bottom edge.
    void noLineCutInHalf()
    {
        QFETCH(int, width);
        QFETCH(QString, scroll);
        QWidget window;
        auto *frame = new InfoFrame(&window);
        frame->resize(width, 120);
        window.resize(width + 20, 140);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        frame->setName(QStringLiteral("Ore Machines by Ann"));
        frame->setDescription(QStringLiteral("Добавляет машины, что плавят руду в слитки, ").repeated(8));
        frame->setLicense(QStringLiteral("Лицензия: все права защищены, распространять можно. ").repeated(6));
        // The scroll bar's range is settled by the layout, so pending events are handled before it
        // is read.
        QCoreApplication::processEvents();
        auto *area = frame->findChild<QScrollArea *>(QStringLiteral("scrollArea"));
        QScrollBar *bar = area->verticalScrollBar();
        // With no range all four positions would be the same, and the rows of a data set would
        // prove nothing about scrolling.
        QVERIFY2(bar->maximum() > 0, "the texts fit; the frame has nothing to cut");
        // Five pixels and the half-way value need not fall on the edge of a line, which is where a
        // row of letters could be cut.
        const int value = scroll == "top" ? 0 : scroll == "a few pixels" ? 5 : scroll == "half way" ? bar->maximum() / 2 : bar->maximum();
        bar->setValue(value);
        QCoreApplication::processEvents();

        const QImage picture = area->grab().toImage();
        // The picture covers the whole area including its scroll bar, so the viewport's rectangle
        // is mapped into it and only text columns are searched.
        const QRect viewport(area->viewport()->mapTo(area, QPoint(0, 0)), area->viewport()->size());
        const QColor background = area->widget()->palette().color(QPalette::Window);
        // Counts the pixels of one row whose grey value differs from the background by more than
        // 90 of 255, which leaves out faint smoothing: against 240, a pixel of 149 counts and one
        // of 150 does not.
        const auto inkIn = [&](int y) {
            int ink = 0;
            for (int x = viewport.left(); x <= viewport.right(); ++x)
                ink += std::abs(qGray(picture.pixel(x, y)) - qGray(background.rgb())) > 90 ? 1 : 0;
            return ink;
        };
        if (QTest::currentDataTag() == QByteArray("527 wide, a few pixels"))
            UiShots::save(&window, QStringLiteral("dialogs"), QStringLiteral("InfoFrame-scrolled"));
        // The first and last pixel rows of the viewport must be empty; a letter crossing either
        // edge would leave ink there.
        QCOMPARE(inkIn(viewport.top()), 0);
        QCOMPARE(inkIn(viewport.bottom()), 0);
    }

    // The last row shows that a web scheme alone is not enough: the address must also name a host.
    void followsOnlyWebLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("followed");
        QTest::newRow("https") << "https://example.org/mod" << true;
        QTest::newRow("http") << "http://example.org/mod" << true;
        QTest::newRow("local file") << "file:///etc/passwd" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("no host") << "https:///path" << false;
    }
    void followsOnlyWebLinks()
    {
        QFETCH(QString, link);
        QFETCH(bool, followed);
        QWidget window;
        auto *frame = new InfoFrame(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A caller that passes its own markup still cannot make the frame open anything else.
        frame->setName(QStringLiteral("<a href=\"%1\">the mod</a>").arg(link));
        activateFirstLink(&window, label(*frame, "nameLabel"));
        // The whole list is compared, so a followed link must be opened exactly once and a refused
        // one not at all.
        QCOMPARE(m_browser->opened, followed ? QList<QUrl>{QUrl(link)} : QList<QUrl>{});
    }

    // The signal is emitted directly, so no mouse is needed. The three later links neither replace
    // nor clear the tool tip.
    void webLinksBecomeToolTips()
    {
        InfoFrame frame;
        QLabel *name = label(frame, "nameLabel");
        emit name->linkHovered(QStringLiteral("https://example.org/a"));
        QCOMPARE(name->toolTip(), QStringLiteral("https://example.org/a"));
        emit name->linkHovered(QStringLiteral("#mod_desc"));
        emit name->linkHovered(QStringLiteral("file:///etc/passwd"));
        // QLabel reports an empty link when the pointer leaves one.
        emit name->linkHovered(QString());
        QCOMPARE(name->toolTip(), QStringLiteral("https://example.org/a"));
    }

    void showsWhatAModSays()
    {
        QJsonObject info{{"name", "§cExample <Mod>"},
                         {"description", "Adds §lthings§r & more"},
                         {"authors", QJsonArray{"Ann", "Bo <b>"}},
                         {"contact", QJsonObject{{"homepage", "https://example.org/my mod"}, {"issues", "https://example.org/issues"}}},
                         {"license", QJsonArray{"MIT"}}};
        // Adds a blue icon of 32 by 32 pixels, which the frame enlarges to 64 by 64.
        auto mod = readMod(info, true);
        QVERIFY(mod);
        QWidget window;
        auto *frame = new InfoFrame(&window);
        frame->resize(527, 120);
        window.resize(540, 130);
        frame->updateWithMod(*mod);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        UiShots::save(&window, QStringLiteral("dialogs"), QStringLiteral("InfoFrame-mod"));

        // The link covers the name but not the authors. The space in the homepage becomes %20, and
        // the brackets in names are escaped while the colour code still works.
        QCOMPARE(label(*frame, "nameLabel")->text(),
                 QStringLiteral("<a href=\"https://example.org/my%20mod\"><html><span style=\"color: #FF5555;\">Example &lt;Mod&gt;</span>"
                                "</html></a> by Ann, Bo &lt;b&gt;"));
        QCOMPARE(label(*frame, "descriptionLabel")->text(), QStringLiteral("<html>Adds <b>things</b> &amp; more</html>"));
        // The expected text goes through the same translation call as the label, so the check does
        // not depend on the language.
        QCOMPARE(label(*frame, "licenseLabel")->text(), InfoFrame::tr("License: %1").arg("MIT"));
        QCOMPARE(label(*frame, "issueTrackerLabel")->text(),
                 InfoFrame::tr("Report issues to: ") + QStringLiteral("<a href=\"https://example.org/issues\">https://example.org/issues</a>"));
        QLabel *icon = label(*frame, "iconLabel");
        QVERIFY(!icon->isHidden());
        QCOMPARE(icon->pixmap().size(), QSize(64, 64));
        QCOMPARE(icon->pixmap().toImage().pixelColor(10, 10), QColor(Qt::blue));
    }

    void linksOnlyWebAddressesOfAMod_data()
    {
        QTest::addColumn<QString>("homepage");
        QTest::addColumn<QString>("issues");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tracker");
        // In the link the ampersand becomes an entity and the quotes become %22, so they cannot
        // end the href attribute early.
        QTest::newRow("web") << "https://a.example/x?y=1&z=\"2\"" << "http://b.example"
                             << "<a href=\"https://a.example/x?y=1&amp;z=%222%22\"><html>M</html></a>"
                             << InfoFrame::tr("Report issues to: ") + "<a href=\"http://b.example\">http://b.example</a>";
        // A refused homepage leaves the name without a link. A refused issue address is still
        // shown, but as escaped text.
        QTest::newRow("local file") << "file:///etc/passwd" << "file:///tmp/x\"><b>"
                                    << "<html>M</html>" << InfoFrame::tr("Report issues to: ") + "file:///tmp/x&quot;&gt;&lt;b&gt;";
        QTest::newRow("script") << "javascript:alert(1)" << "mailto:a@b.example"
                                << "<html>M</html>" << InfoFrame::tr("Report issues to: ") + "mailto:a@b.example";
    }
    void linksOnlyWebAddressesOfAMod()
    {
        QFETCH(QString, homepage);
        QFETCH(QString, issues);
        auto mod = readMod({{"name", "M"}, {"contact", QJsonObject{{"homepage", homepage}, {"issues", issues}}}});
        QVERIFY(mod);
        InfoFrame frame;
        frame.updateWithMod(*mod);
        QTEST(label(frame, "nameLabel")->text(), "name");
        QTEST(label(frame, "issueTrackerLabel")->text(), "tracker");
    }

    void listsLicences_data()
    {
        QTest::addColumn<QJsonArray>("licenses");
        QTest::addColumn<QString>("text");
        // Each licence also has the id "ID", which appears in no expected text, not even when
        // every other field is empty.
        const auto licence = [](QString name, QString url, QString description) {
            return QJsonObject{{"name", name}, {"id", "ID"}, {"url", url}, {"description", description}};
        };
        QTest::newRow("name and address") << QJsonArray{licence("MIT", "https://l.example/mit", "")}
                                          << InfoFrame::tr("License: %1").arg("<a href=\"https://l.example/mit\">MIT</a>");
        QTest::newRow("address only") << QJsonArray{licence("", "https://l.example/x", "")}
                                      << InfoFrame::tr("License: %1").arg("<a href=\"https://l.example/x\">https://l.example/x</a>");
        // The space between name and description stays when the name is empty, hence the leading
        // one here.
        QTest::newRow("description only") << QJsonArray{licence("", "", "Custom terms")} << InfoFrame::tr("License: %1").arg(" Custom terms");
        // A description that only repeats the name is left out.
        QTest::newRow("description equal to the name") << QJsonArray{licence("GPL", "", "GPL")} << InfoFrame::tr("License: %1").arg("GPL");
        // Licences are joined by a line feed, and one without a description gets no trailing
        // space.
        QTest::newRow("two licences, two lines") << QJsonArray{licence("A", "", "first"), licence("B", "", "")}
                                                 << InfoFrame::tr("License: %1").arg("A first\nB");
        QTest::newRow("no web address, no link") << QJsonArray{licence("Odd", "file:///etc/passwd", "")} << InfoFrame::tr("License: %1").arg("Odd");
        QTest::newRow("texts are escaped") << QJsonArray{licence("<i>X</i>", "", "a & b")} << InfoFrame::tr("License: %1").arg("&lt;i&gt;X&lt;/i&gt; a &amp; b");
        QTest::newRow("nothing at all") << QJsonArray{licence("", "", "")} << "";
    }
    void listsLicences()
    {
        QFETCH(QJsonArray, licenses);
        QFETCH(QString, text);
        auto mod = readMod({{"name", "M"}, {"license", licenses}});
        QVERIFY(mod);
        InfoFrame frame;
        frame.updateWithMod(*mod);
        QLabel *licenseLabel = label(frame, "licenseLabel");
        // In the row without any text the label has to be hidden, and its content is not compared.
        QCOMPARE(licenseLabel->isHidden(), text.isEmpty());
        if (!text.isEmpty())
            QCOMPARE(licenseLabel->text(), text);
    }

    // The folder holds a readable fabric.mod.json with a name, yet the frame shows none of it: the
    // type alone makes it clear itself.
    void clearsForAFolderMod()
    {
        const QString folder = m_dir.filePath("folder-mod");
        QVERIFY(QDir().mkpath(folder));
        QFile info(folder + "/fabric.mod.json");
        QVERIFY(info.open(QIODevice::WriteOnly));
        info.write(R"({"schemaVersion": 1, "id": "folded", "name": "Folded", "description": "Inside a folder"})");
        // Closing flushes the JSON to disk before the reader opens it.
        info.close();
        Mod mod{QFileInfo(folder)};
        ModUtils::process(mod);
        QCOMPARE(mod.type(), ResourceType::FOLDER);

        InfoFrame frame;
        // Old texts are set first, since on a fresh frame an update that did nothing would pass as
        // well.
        frame.setName(QStringLiteral("Previous"));
        frame.setLicense(QStringLiteral("MIT"));
        frame.updateWithMod(mod);
        QVERIFY(frame.isHidden());
        QVERIFY(label(frame, "nameLabel")->isHidden());
    }

    // One frame is used for the whole sequence, so later checks depend on what earlier updates
    // left in it.
    void showsPacks()
    {
        // The pack readers make HTML of pack.mcmeta's text components; it is not escaped twice.
        const QString resourcePath = m_dir.filePath("resourcepacks/Shiny.zip");
        // The description mixes a string with a formatting code and an object with its own colour,
        // and the reader joins both into one text.
        const QJsonObject mcmeta{{"pack", QJsonObject{{"pack_format", 15},
                                                      {"description", QJsonArray{"§6Gold < lead ",
                                                                                 QJsonObject{{"text", "&"}, {"color", "red"}}}}}}};
        QVERIFY(ZipFixture::write(resourcePath, {{"pack.mcmeta", QJsonDocument(mcmeta).toJson()}, {"pack.png", ZipFixture::png(8, 8, Qt::green)}}));
        ResourcePack resourcePack{QFileInfo(resourcePath)};
        QVERIFY(DataPackUtils::process(&resourcePack));

        InfoFrame frame;
        frame.updateWithResourcePack(resourcePack);
        QCOMPARE(label(frame, "nameLabel")->text(), QStringLiteral("<html>Shiny</html>"));
        const QString description = label(frame, "descriptionLabel")->text();
        QCOMPARE(plainTextOf(description), QStringLiteral("Gold < lead &"));
        // Only the start of the span is compared, leaving open how the markup goes on after the
        // text.
        QVERIFY2(description.contains("<span style=\"color: #FFAA00;\">Gold &lt; lead "), qPrintable(description));
        QVERIFY(!label(frame, "iconLabel")->isHidden());
        QCOMPARE(label(frame, "iconLabel")->pixmap().size(), QSize(64, 64));

        // Texture packs keep their pack.txt as plain text: it is escaped.
        const QString texturePath = m_dir.filePath("texturepacks/Old.zip");
        QVERIFY(ZipFixture::write(texturePath, {{"pack.txt", QStringLiteral("§aGreen <b>grass</b>").toUtf8()}}));
        TexturePack texturePack{QFileInfo(texturePath)};
        QVERIFY(TexturePackUtils::process(texturePack));
        frame.updateWithTexturePack(texturePack);
        QCOMPARE(label(frame, "descriptionLabel")->text(),
                 QStringLiteral("<html><span style=\"color: #55FF55;\">Green &lt;b&gt;grass&lt;/b&gt;</span></html>"));
        // This archive has no picture, so the one from the resource pack must be gone.
        QVERIFY(label(frame, "iconLabel")->isHidden());

        // Also puts the "Gold" description back, which the last check needs.
        frame.updateWithDataPack(resourcePack);
        QCOMPARE(label(frame, "nameLabel")->text(), QStringLiteral("<html>Shiny</html>"));

        // A resource changes only its name and image.
        frame.updateWithResource(texturePack);
        QCOMPARE(label(frame, "nameLabel")->text(), QStringLiteral("<html>Old</html>"));
        // Still the resource pack's description under the texture pack's name.
        QCOMPARE(plainTextOf(label(frame, "descriptionLabel")->text()), QStringLiteral("Gold < lead &"));
    }
};

// Supplies main with an application object. The moc file is included after it because the Q_OBJECT
// class is declared in this source file.
QTEST_MAIN(InfoFrameTest)
#include "tst_InfoFrame.moc"
