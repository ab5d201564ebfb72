/*
 * Shows news entries in the dialog and checks the list, the title link, the article text and which
 * links reach the browser. Entries take the real route: entry and feed write an Atom document,
 * loadFeed serves it from the fake site and reads it back through a NewsChecker, and the result
 * goes to the dialog. For each test init builds a new site, settings and link recorder, and
 * loadFeed needs that site to be running.
 */
#include <QLabel>
#include <QListWidget>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include "net/NewsChecker.h"
#include "support/ui/FakeSiteFixture.h"
#include "support/ZipFixture.h"
#include "support/ui/LinkRecorder.h"
#include "support/ui/RussianTexts.h"
#include "support/ui/UiShots.h"
#include "ui/dialogs/NewsDialog.h"
#include "ui/widgets/ProjectDescriptionPage.h"
#include "ui/widgets/VariableSizedImageObject.h"
#include "core/GlobalSettingKeys.h"

namespace {

// Each part is escaped for the XML, so a title or content holding tags comes back from the parser
// as it was given. The link is written as the entry's id. The three values are put in by a single
// arg call, so a percent sign in one of them is not taken for the next placeholder.
QByteArray entry(const QString &title, const QString &content, const QString &link)
{
    return QStringLiteral("<entry><title>%1</title><id>%3</id><content type=\"html\">%2</content></entry>\n")
        .arg(title.toHtmlEscaped(), content.toHtmlEscaped(), link.toHtmlEscaped())
        .toUtf8();
}

QByteArray feed(const QList<QByteArray> &entries)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>News</title>\n" +
           entries.join() + "</feed>\n";
}

// Walks the fragments of each text block and looks for an image stored in the character format.
// Where there is none, the property converts to a null QImage of width 0, so an image still being
// loaded does not count.
bool hasLoadedImage(const QTextDocument *document)
{
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().property(VariableSizedImageObject::ImageProperty).value<QImage>().width() > 0)
                return true;
    return false;
}

}  // namespace

// The news dialog over entries the news checker read from a fake feed.
class NewsDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeSiteFixture> m_web;
    // Points into m_web and owns nothing: it is valid from init until cleanup destroys the
    // fixture.
    FakeWebService *m_site = nullptr;
    // Keeps the addresses the dialog hands over for opening, so a test can compare them.
    std::unique_ptr<LinkRecorder> m_browser;

    // Blocks until the checker reports its news. After 20 seconds without any it returns an empty
    // list, which is why most tests check the number of entries first. The entries stay usable
    // after the local checker is gone.
    QList<NewsEntryPtr> loadFeed(const QList<QByteArray> &entries)
    {
        m_site->route("GET", "/feed.xml", FakeReply::text(feed(entries), 200, "application/atom+xml"));
        NewsChecker checker(&m_web->network, m_site->url("/feed.xml").toString());
        // Connected before the reload, so the signal cannot slip by unseen.
        QSignalSpy loaded(&checker, &NewsChecker::newsLoaded);
        checker.reloadNews();
        if (!loaded.wait(20000))
            return {};
        return checker.getNewsEntries();
    }

    static QLabel *titleLabel(NewsDialog &dialog) { return dialog.findChild<QLabel *>("articleTitleLabel"); }
    static ProjectDescriptionPage *content(NewsDialog &dialog)
    {
        return dialog.findChild<ProjectDescriptionPage *>("currentArticleContentBrowser");
    }
    static QListWidget *list(NewsDialog &dialog) { return dialog.findChild<QListWidget *>("articleListWidget"); }

    // An item view receives its mouse events through the viewport, and visualItemRect is given in
    // the viewport's coordinates. The dialog should be shown first, so that the rows have been
    // laid out.
    static void clickItem(QListWidget *list, int row)
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(row)).center());
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // The fixture's own text, as the caller or the feed would give it.
        RussianTexts::allowNames({QStringLiteral("Season opens")});
    }
    void init()
    {
        m_browser = std::make_unique<LinkRecorder>();
        m_web = std::make_unique<FakeSiteFixture>();
        QVERIFY(m_web->start());
        m_site = &m_web->site;
        // The cache base and the geometry setting are registered before any test loads a feed or
        // builds a dialog.
        m_web->cache.addBase("feed", m_web->dir.filePath("feed"));
        m_web->app.settings()->registerSetting(GlobalSettingKeys::NewsGeometry);
    }
    void cleanup()
    {
        m_browser.reset();
        m_web.reset();
    }

    void showsTheChosenArticle()
    {
        // The picture must be on the site before the dialog opens the article that refers to it.
        m_site->route("GET", "/news/banner.png", FakeReply::text(ZipFixture::png(300, 100, Qt::darkCyan), 200, "image/png"));
        const auto entries = loadFeed({entry("Season opens", QStringLiteral("<p>The new season starts today.</p><p><img src=\"%1\"></p>")
                                                                 .arg(m_site->url("/news/banner.png").toString()),
                                             "https://news.example.invalid/season"),
                                       entry("Server moved", "<p>We moved to a new host.</p>", "https://news.example.invalid/moved")});
        QCOMPARE(entries.size(), 2);
        NewsDialog dialog(entries);
        QCOMPARE(list(dialog)->count(), 2);
        QVERIFY(list(dialog)->item(0)->isSelected());
        // The first row is only marked as selected; the list has no current item until the user
        // picks one.
        QCOMPARE(list(dialog)->currentRow(), -1);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        QCOMPARE(titleLabel(dialog)->text(), QStringLiteral("<a href='https://news.example.invalid/season'>Season opens</a>"));
        QVERIFY(content(dialog)->toPlainText().startsWith("The new season starts today."));
        // The picture arrives over the network after the text, so it is waited for separately.
        QTRY_VERIFY_WITH_TIMEOUT(hasLoadedImage(content(dialog)->document()), 20000);
        UiShots::save(&dialog, QStringLiteral("dialogs"), QStringLiteral("NewsDialog"));

        clickItem(list(dialog), 1);
        QCOMPARE(titleLabel(dialog)->text(), QStringLiteral("<a href='https://news.example.invalid/moved'>Server moved</a>"));
        // The whole text is compared, so nothing of the first article may remain.
        QCOMPARE(content(dialog)->toPlainText(), QStringLiteral("We moved to a new host."));
        clickItem(list(dialog), 0);
        QVERIFY(content(dialog)->toPlainText().startsWith("The new season starts today."));
    }

    // Two entries share a title, and either row shows the later one. The list keeps its three
    // rows, but the first Update row opens with New text, the content of the third entry.
    void aRepeatedTitleShowsTheLaterEntry()
    {
        const auto entries = loadFeed({entry("Update", "Old text", "https://news.example.invalid/1"),
                                       entry("Other", "Other text", "https://news.example.invalid/2"),
                                       entry("Update", "New text", "https://news.example.invalid/3")});
        QCOMPARE(entries.size(), 3);
        NewsDialog dialog(entries);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(list(dialog)->count(), 3);
        QCOMPARE(content(dialog)->toPlainText(), QStringLiteral("New text"));
        // Going to Other in between means that the next click has to bring New text back, not just
        // leave it there.
        clickItem(list(dialog), 1);
        QCOMPARE(content(dialog)->toPlainText(), QStringLiteral("Other text"));
        clickItem(list(dialog), 2);
        QCOMPARE(content(dialog)->toPlainText(), QStringLiteral("New text"));
        QCOMPARE(titleLabel(dialog)->text(), QStringLiteral("<a href='https://news.example.invalid/3'>Update</a>"));
    }

    // The title label holds markup built from feed texts, so both parts must be escaped for it.
    // The address sits between single quotes, and a quote inside it would end the attribute early;
    // it is expected as &#39;. QString::toHtmlEscaped does not replace single quotes, so it would
    // not be enough by itself.
    void feedTextsStayText()
    {
        const auto entries = loadFeed({entry("<b>Big</b> & bold", "Body", "https://x.example/a'onmouseover='b")});
        QCOMPARE(entries.size(), 1);
        NewsDialog dialog(entries);
        QCOMPARE(titleLabel(dialog)->text(),
                 QStringLiteral("<a href='https://x.example/a&#39;onmouseover=&#39;b'>&lt;b&gt;Big&lt;/b&gt; &amp; bold</a>"));
    }

    void togglesTheList()
    {
        const auto entries = loadFeed({entry("Only", "Text", "https://news.example.invalid/only")});
        NewsDialog dialog(entries);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *toggle = dialog.findChild<QPushButton *>("toggleListButton");
        QCOMPARE(toggle->text(), NewsDialog::tr("Hide article list"));
        QTest::mouseClick(toggle, Qt::LeftButton);
        // Asks whether the list itself was hidden, which does not depend on the window being
        // visible.
        QVERIFY(list(dialog)->isHidden());
        QCOMPARE(toggle->text(), NewsDialog::tr("Show article list"));
        // Lets the layout give the freed room to the article before the picture is taken.
        QCoreApplication::processEvents();
        UiShots::save(&dialog, QStringLiteral("dialogs"), QStringLiteral("NewsDialog-list-hidden"));
        QTest::mouseClick(toggle, Qt::LeftButton);
        QVERIFY(!list(dialog)->isHidden());
        QCOMPARE(toggle->text(), NewsDialog::tr("Hide article list"));
    }

    void remembersItsGeometry()
    {
        // The inner block destroys the first dialog before the second is built, so the size can
        // only come from the stored setting. 900 by 640 differs from the initial 800 by 500, so
        // falling back on the default would be noticed.
        const auto entries = loadFeed({entry("Only", "Text", "https://news.example.invalid/only")});
        {
            NewsDialog dialog(entries);
            QCOMPARE(dialog.size(), QSize(800, 500));
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            dialog.resize(900, 640);
            QTest::mouseClick(dialog.findChild<QPushButton *>("closeButton"), Qt::LeftButton);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }
        QVERIFY(!m_web->app.settings()->get("NewsGeometry").toString().isEmpty());
        NewsDialog again(entries);
        QCOMPARE(again.size(), QSize(900, 640));
    }

    // The same address is used for the link in the article and for the title, so a row tests both
    // ways out of the dialog.
    void opensOnlyWebLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://news.example.invalid/a" << true;
        QTest::newRow("local file") << "file:///etc/passwd" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
    }
    void opensOnlyWebLinks()
    {
        QFETCH(QString, link);
        QFETCH(bool, opened);
        const auto entries = loadFeed({entry("Links", QStringLiteral("<p>Read <a href=\"%1\">more</a>.</p>").arg(link), link)});
        QCOMPARE(entries.size(), 1);
        NewsDialog dialog(entries);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.activateWindow();

        // The link in the article, reached with Tab and followed with Return.
        ProjectDescriptionPage *page = content(dialog);
        // The page takes the focus first; Tab then moves on to its single link, and Return follows
        // it.
        page->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(page, Qt::Key_Tab);
        QTest::keyClick(page, Qt::Key_Return);
        // The title's link.
        QLabel *title = titleLabel(dialog);
        title->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(title, Qt::Key_Tab);
        QTest::keyClick(title, Qt::Key_Return);

        // A web address must be recorded twice, once from the article and once from the title; the
        // others not at all.
        const QList<QUrl> expected = opened ? QList<QUrl>{QUrl(link), QUrl(link)} : QList<QUrl>{};
        QCOMPARE(m_browser->opened, expected);
        // Following a link must not replace the article with the link's target, whether it was
        // opened or refused.
        QCOMPARE(page->toPlainText(), QStringLiteral("Read more."));
    }

    void anEmptyFeedShowsAnEmptyDialog()
    {
        // No feed is loaded here: an empty list goes straight to the dialog, which has no first
        // entry to select or show.
        NewsDialog dialog({});
        QCOMPARE(list(dialog)->count(), 0);
        QVERIFY(titleLabel(dialog)->text().isEmpty());
        QVERIFY(content(dialog)->toPlainText().isEmpty());
    }
};

QTEST_MAIN(NewsDialogTest)
#include "tst_NewsDialog.moc"
