/*
 * Runs a description page against a fake web host and reads the results from the page's text
 * document. A test registers its routes first and then builds and shows the page, because drawing
 * an image is what sends its request. It then polls the document until the image objects change,
 * and checks the host's request counts and the cache folder. The table of scaled sizes needs
 * neither page nor host and asks the image object directly. A new fixture for each run keeps
 * counts and cached files from carrying over.
 */
#include <QAbstractTextDocumentLayout>
#include <QCryptographicHash>
#include <QDir>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include "net/NetTestSupport.h"
#include "support/ui/FakeSiteFixture.h"
#include "support/ZipFixture.h"
#include "support/ui/UiShots.h"
#include "ui/widgets/ProjectDescriptionPage.h"
#include "ui/widgets/VariableSizedImageObject.h"

namespace {

// Each image object of the document: its source and the image it carries (null while it has
// none, an empty image once it failed).
struct ImageState {
    QString source;
    bool carries = false;
    // Zero by zero both for an image not there yet and for a failed one; only carries tells the
    // two apart.
    QSize size;
};

// A snapshot in document order, so index 1 is the second image of the html. It has to be taken
// again after each change, which is why the polling macros call it anew.
QList<ImageState> imagesOf(const QTextDocument *document)
{
    QList<ImageState> images;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            // A fragment is a run of characters sharing one format, and an image is one character.
            // Two neighbouring images of equal format can form a single fragment of length 2, and
            // must still count as two.
            for (int i = 0; i < it.fragment().length(); ++i) {
                ImageState state;
                state.source = format.toImageFormat().name();
                state.carries = format.hasProperty(VariableSizedImageObject::ImageProperty);
                // A format without the property yields an invalid variant, which converts to a
                // null image rather than failing.
                state.size = format.property(VariableSizedImageObject::ImageProperty).value<QImage>().size();
                images << state;
            }
        }
    }
    return images;
}

// The file name the cache is expected to use for an address: the SHA-1 of its fully encoded form
// as 40 hex digits. The checks for files on disk find nothing if the page derives its names
// differently.
QString cacheName(const QUrl &url)
{
    return QString::fromLatin1(QCryptographicHash::hash(url.toEncoded(QUrl::FullyEncoded), QCryptographicHash::Sha1).toHex());
}

}  // namespace

// The description view and its images: sizes as the layout sees them, and downloads from a
// fake image host through the meta cache.
class ProjectDescriptionPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeSiteFixture> m_web;
    // This and m_dir are borrowed from m_web: set in init, valid until cleanup resets it.
    FakeWebService *m_images = nullptr;
    QTemporaryDir *m_dir = nullptr;
    // The working folder belongs to the whole process, so it is kept here and put back after each
    // run.
    QString m_previousFolder;

    // A page shown on screen, so that its images are drawn and fetched.
    std::unique_ptr<ProjectDescriptionPage> shownPage(const QString &html, const QString &base = QString())
    {
        auto page = std::make_unique<ProjectDescriptionPage>();
        page->resize(500, 400);
        // Set before the page is shown, so that the downloads started by drawing already go under
        // this base. An empty argument leaves the page's default alone.
        if (!base.isEmpty())
            page->setMetaEntry(base);
        page->setHtml(html);
        page->show();
        // QVERIFY expands to a bare return and cannot be used in a function with a result. A
        // timeout gives null instead, and the callers verify the pointer.
        if (!QTest::qWaitForWindowExposed(page.get()))
            return nullptr;
        return page;
    }

    QString image(const QString &path) { return m_images->url(path).toString(); }

    // An image at /slow.png that takes a while, so the test can act while it downloads.
    QUrl slowImage()
    {
        FakeReply slow = FakeReply::text(ZipFixture::png(20, 20), 200, "image/png");
        // Callers wait until the request is counted and then have these 300 ms to flush or replace
        // the text before the answer comes.
        slow.delayMs = 300;
        m_images->route("GET", "/slow.png", slow);
        return m_images->url("/slow.png");
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Runs before each test function and each data row, so request counts start from zero every
    // time.
    void init()
    {
        m_web = std::make_unique<FakeSiteFixture>();
        QVERIFY(m_web->start());
        m_images = &m_web->site;
        m_dir = &m_web->dir;
        m_web->cache.addBase("FlameMods", m_dir->filePath("flamemods"));
        // Keys of the platforms, which an image host must never see.
        m_web->app.flameKey = QStringLiteral("flame-secret");
        m_web->app.modrinthToken = QStringLiteral("modrinth-secret");
        m_previousFolder = QDir::currentPath();
        // Relative paths now resolve inside the temporary folder, where the test of the empty base
        // looks for its file.
        QVERIFY(QDir::setCurrent(m_dir->path()));
    }
    void cleanup()
    {
        // Leave the temporary folder before the fixture that owns it goes: some systems refuse to
        // remove a folder that is in use.
        QDir::setCurrent(m_previousFolder);
        m_web.reset();
    }

    // The text is 420 wide with a margin of 10 on both sides, so 400 remain. 800x600 is halved to
    // 400x300; an asked width of 800 for a 100x50 image gives 800x400 and is then capped to
    // 400x200.
    void reservesTheScaledSize_data()
    {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QSize>("asked");
        QTest::addColumn<QSize>("laidOut");
        QTest::newRow("wider than the text") << QSize(800, 600) << QSize() << QSize(400, 300);
        QTest::newRow("width asked") << QSize(100, 50) << QSize(60, 0) << QSize(60, 30);
        QTest::newRow("height asked") << QSize(100, 50) << QSize(0, 25) << QSize(50, 25);
        QTest::newRow("both asked") << QSize(100, 50) << QSize(30, 40) << QSize(30, 40);
        // Half of 33 is 16.5. QSizeF::toSize() would round that to 17, so the 16 shows that the
        // fraction is cut before the size is returned.
        QTest::newRow("asked width truncates") << QSize(100, 50) << QSize(33, 0) << QSize(33, 16);
        QTest::newRow("asked wider than the text") << QSize(100, 50) << QSize(800, 0) << QSize(400, 200);
        QTest::newRow("rounded to whole pixels") << QSize(1000, 333) << QSize() << QSize(400, 133);
        QTest::newRow("not loaded") << QSize() << QSize() << QSize(0, 0);
    }
    void reservesTheScaledSize()
    {
        QFETCH(QSize, image);
        QFETCH(QSize, asked);
        QTextDocument document;
        document.setTextWidth(420);
        document.setDocumentMargin(10);
        QTextImageFormat format;
        format.setObjectType(QTextFormat::ImageObject);
        if (image.isValid()) {
            QImage picture(image, QImage::Format_ARGB32);
            picture.fill(Qt::red);
            format.setProperty(VariableSizedImageObject::ImageProperty, picture);
        }
        // Zero, or the -1 of a default QSize, means that the html names no such dimension; the
        // property then stays unset.
        if (asked.width() > 0)
            format.setWidth(asked.width());
        if (asked.height() > 0)
            format.setHeight(asked.height());
        VariableSizedImageObject object;
        QTEST(object.intrinsicSize(&document, 0, format).toSize(), "laidOut");
    }

    void loadsImagesFromTheWeb()
    {
        // The hour of max-age keeps the cached copy fresh, so the second image can be filled
        // without another request.
        m_images->route("GET", "/pics/logo.png",
                        FakeReply::text(ZipFixture::png(800, 600, Qt::darkGreen), 200, "image/png").header("Cache-Control", "max-age=3600"));
        const QString url = image("/pics/logo.png");
        auto page = shownPage(QStringLiteral("<p>Before</p><img src=\"%1\"><p>Middle</p><img src=\"%1\"><p>After</p>").arg(url),
                              QStringLiteral("FlameMods"));
        QVERIFY(page);
        // The size is checked first, which keeps at(0) in range while the document is still being
        // filled.
        QTRY_VERIFY_WITH_TIMEOUT(imagesOf(page->document()).size() == 2 && imagesOf(page->document()).at(0).carries, 20000);
        // The first, scaled to the width, pushes the second out of sight: it is fetched only
        // once it is drawn, and then comes from the cache.
        QCoreApplication::processEvents();
        QVERIFY(!imagesOf(page->document()).at(1).carries);
        UiShots::save(page.get(), QStringLiteral("dialogs"), QStringLiteral("ProjectDescriptionPage-images"));
        page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
        QTRY_VERIFY_WITH_TIMEOUT(imagesOf(page->document()).at(1).carries, 20000);
        // The property holds the picture in its own size; scaling to the page's width happens only
        // in layout and drawing.
        for (const ImageState &state : imagesOf(page->document()))
            QCOMPARE(state.size, QSize(800, 600));
        QCOMPARE(m_images->requests("GET", "/pics/logo.png").size(), 1);
        // Each image stands in the text as one replacement character. A loaded picture must take
        // the place of its own character and neither add one nor swallow a letter.
        QCOMPARE(page->toPlainText().count(QChar::ObjectReplacementCharacter), 2);
        QVERIFY(page->toPlainText().startsWith("Before"));

        const RecordedRequest request = m_images->requests().first();
        for (const QByteArray header : {"x-api-key", "Authorization"})
            QVERIFY2(!request.hasHeader(header), header.constData());
        QVERIFY(QFileInfo::exists(m_dir->filePath("flamemods/images/" + cacheName(QUrl(url)))));
    }

    void cachesUnderTheEmptyBaseByDefault()
    {
        m_images->route("GET", "/a.png", FakeReply::text(ZipFixture::png(10, 10), 200, "image/png"));
        const QString url = image("/a.png");
        auto page = shownPage(QStringLiteral("<img src=\"%1\">").arg(url));
        QVERIFY(page);
        // value(0) gives a default state when the list is empty, where at(0) would assert.
        QTRY_VERIFY_WITH_TIMEOUT(imagesOf(page->document()).value(0).carries, 20000);
        // The empty base has no folder: the path is taken from the launcher's data folder.
        QVERIFY(QFileInfo::exists(m_dir->filePath("images/" + cacheName(QUrl(url)))));
    }

    void fetchesOnlyWebImages_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("local file") << "file://%1/secret.png";
        QTest::newRow("local path") << "%1/secret.png";
        QTest::newRow("resource") << "qrc:/icons/secret.png";
        QTest::newRow("other scheme") << "ftp://127.0.0.1:%2/x.png";
        QTest::newRow("empty") << "";
    }
    void fetchesOnlyWebImages()
    {
        QFETCH(QString, source);
        // A real, readable PNG, so that a null image below means the page declined to load it, not
        // that there was nothing to load.
        QFile secret(m_dir->filePath("secret.png"));
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.write(ZipFixture::png(50, 50));
        secret.close();
        source = source.arg(m_dir->path()).arg(m_images->port());
        m_images->route("GET", "/ok.png", FakeReply::text(ZipFixture::png(12, 12), 200, "image/png"));

        // A web image after it shows that drawing reached the end of the document.
        auto page = shownPage(QStringLiteral("<img src=\"%1\"><img src=\"%2\">").arg(source, image("/ok.png")));
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(imagesOf(page->document()).value(1).carries, 20000);
        page->repaint();
        const ImageState first = imagesOf(page->document()).value(0);
        QVERIFY(!first.carries);
        // The one request is that for /ok.png.
        QCOMPARE(m_images->requestCount(), 1);
        QVERIFY(page->document()->resource(QTextDocument::ImageResource, QUrl(source)).value<QImage>().isNull());
        // Nor does anything else in the text reach the file: a background, a style sheet.
        const QUrl file = QUrl::fromLocalFile(secret.fileName());
        QVERIFY(page->document()->resource(QTextDocument::ImageResource, file).value<QImage>().isNull());
        QVERIFY(page->document()->resource(QTextDocument::StyleSheetResource, file).toString().isEmpty());
    }

    void aFailedImageIsNotFetchedAgain()
    {
        // Two ways to fail: the host has no such file, or it answers with 200 and bytes that do
        // not decode. Both must end with an empty image in the format.
        m_images->route("GET", "/gone.png", FakeReply::statusOnly(404));
        m_images->route("GET", "/broken.png", FakeReply::text("not an image", 200, "image/png"));
        // The test also fails if this warning never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Failed resource at: .* because:"));
        auto page = shownPage(QStringLiteral("<img src=\"%1\"><img src=\"%2\">").arg(image("/gone.png"), image("/broken.png")));
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(imagesOf(page->document()).value(0).carries && imagesOf(page->document()).value(1).carries, 20000);
        for (const ImageState &state : imagesOf(page->document()))
            QVERIFY(state.size.isEmpty());
        page->repaint();
        // The narrower page forces a new layout, and the repaints around it are further chances to
        // ask for the images again.
        page->resize(300, 300);
        page->repaint();
        QCOMPARE(m_images->requests("GET", "/gone.png").size(), 1);
        QCOMPARE(m_images->requests("GET", "/broken.png").size(), 1);
    }

    void flushDropsLateImages()
    {
        const QUrl url = slowImage();
        auto page = shownPage(QStringLiteral("<p>Article</p><img src=\"%1\">").arg(url.toString()));
        QVERIFY(page);
        QTRY_COMPARE_WITH_TIMEOUT(m_images->requestCount(), 1, 20000);

        LogCapture log;
        page->flush();
        // Proves that the download ended after the flush. Without this wait the checks below would
        // pass merely because the image had not arrived yet.
        QTRY_VERIFY_WITH_TIMEOUT(log.contains("Loaded resource at:"), 20000);
        QCoreApplication::processEvents();
        QVERIFY(!imagesOf(page->document()).value(0).carries);
        QVERIFY(page->document()->resource(QTextDocument::ImageResource, url).value<QImage>().isNull());

        // Drawn again, the image is fetched anew.
        page->viewport()->repaint();
        QTRY_VERIFY_WITH_TIMEOUT(imagesOf(page->document()).value(0).carries, 20000);
        QCOMPARE(imagesOf(page->document()).value(0).size, QSize(20, 20));
        QCOMPARE(m_images->requestCount(), 2);
    }

    void aLateImageNeverLandsInNewContent()
    {
        const QUrl url = slowImage();
        // The image is the first character of the old text, at position 0, where the new text has
        // its "N". A result written to the remembered position would overwrite that letter.
        auto page = shownPage(QStringLiteral("<img src=\"%1\"><p>Old article</p>").arg(url.toString()));
        QVERIFY(page);
        QTRY_COMPARE_WITH_TIMEOUT(m_images->requestCount(), 1, 20000);

        // A caller that forgets to flush: the result must not replace a letter of the new text.
        LogCapture log;
        page->setHtml(QStringLiteral("<p>New article</p>"));
        QTRY_VERIFY_WITH_TIMEOUT(log.contains("Loaded resource at:"), 20000);
        QCoreApplication::processEvents();
        QCOMPARE(page->toPlainText(), QStringLiteral("New article"));
        QVERIFY(imagesOf(page->document()).isEmpty());
    }
};

QTEST_MAIN(ProjectDescriptionPageTest)
#include "tst_ProjectDescriptionPage.moc"
