/*
 * Checks how data pack metadata, description components, format versions and pack storage are
 * read, through the functions of DataPackUtils and the parse task. The first tests hand JSON text
 * straight to those functions; the later ones write a zip, a folder or a plain file into a fresh
 * case folder and read it back by path. Most tests are a pair of slots: the one ending in _data
 * fills a table, and Qt Test then runs its partner once per row. Expected warnings are registered
 * before the call that raises them, since Qt Test fails a test whose announced message does not
 * arrive.
 */
#include <QJsonDocument>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "ReaderFixture.h"
#include "content/DataPackUtils.h"
#include "content/LocalDataPackParseTask.h"
#include "content/ResourcePack.h"
#include "support/TestFiles.h"
#include "support/ZipFixture.h"

using namespace reader_fixture;

using FormatPair = DataPack::FormatPair;
using ZipFixture::Entries;

namespace {

// Parses a lone JSON value by wrapping it in an array, so `15` is read as `[15]` and element 0 is
// returned. The wrapping allows bare numbers and strings whether or not the parser takes them at
// the top level. Text that does not parse gives an empty array, and at(0) then yields an undefined
// value instead of failing.
QJsonValue jsonValue(const QByteArray &text)
{
    return QJsonDocument::fromJson("[" + text + "]").array().at(0);
}

}  // namespace

// The case folders are a member, so they and the pixmap cache last across all test functions, and
// the running counter keeps two cases from sharing a path.
class DataPackReaderTest : public QObject {
    Q_OBJECT

    ImageCaseFolders m_cases;

private slots:
    // Runs once before the first test; test mode points the standard locations at separate test
    // directories, away from the user's own files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Rows pair a whole pack.mcmeta with what the pack must hold afterwards. A field of the wrong
    // kind falls back to zero and the read still succeeds, whereas a wrong root or a wrong "pack"
    // makes the read fail.
    void mcmeta_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("read");
        QTest::addColumn<int>("format");
        QTest::addColumn<FormatPair>("minFormat");
        QTest::addColumn<FormatPair>("maxFormat");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("warning");
        // Stands for a bound that is absent or cannot be read; it is also what an untouched pack
        // reports.
        const FormatPair none{0, 0};
        QTest::newRow("plain") << QByteArray("{\"pack\": {\"pack_format\": 15, \"description\": \"Stones\"}}") << true << 15
                               << none << none << "Stones" << QString();
        // A bare 88 means major 88, minor 0. The description is missing here, which causes the
        // warning but does not fail the read; other rows give an empty description and expect no
        // warning.
        QTest::newRow("range") << QByteArray("{\"pack\": {\"min_format\": [82, 0], \"max_format\": 88}}") << true << 0
                               << FormatPair(82, 0) << FormatPair(88, 0) << QString() << "Invalid component type!";
        // A missing minor counts as 0, so [82] gives 82.0, and elements after the second are
        // ignored, so [90, 2, 7] gives 90.2.
        QTest::newRow("short and long arrays")
            << QByteArray("{\"pack\": {\"min_format\": [82], \"max_format\": [90, 2, 7], \"description\": \"\"}}") << true
            << 0 << FormatPair(82, 0) << FormatPair(90, 2) << QString() << QString();
        QTest::newRow("object pair") << QByteArray("{\"pack\": {\"min_format\": {\"major\": 1}, \"description\": \"\"}}")
                                     << true << 0 << none << none << QString() << QString();
        QTest::newRow("format as text") << QByteArray("{\"pack\": {\"pack_format\": \"15\", \"description\": \"\"}}") << true
                                        << 0 << none << none << QString() << QString();
        // A fraction is refused outright: 15.5 gives 0, neither 15 nor 16.
        QTest::newRow("fractional format") << QByteArray("{\"pack\": {\"pack_format\": 15.5, \"description\": \"\"}}")
                                           << true << 0 << none << none << QString() << QString();
        // 1e12 is a whole number but exceeds the 2147483647 a 32-bit int can hold, so it gives 0
        // rather than a wrapped value.
        QTest::newRow("format past int") << QByteArray("{\"pack\": {\"pack_format\": 1e12, \"description\": \"\"}}")
                                         << true << 0 << none << none << QString() << QString();
        // Past every integer type: refused without converting it to one first.
        QTest::newRow("format past any integer")
            << QByteArray("{\"pack\": {\"pack_format\": 1e300, \"min_format\": [-1e300, 1e19], \"description\": \"\"}}")
            << true << 0 << none << none << QString() << QString();
        // The explicit length is needed because the literal contains a NUL, where the constructor
        // without a length would stop. The bytes behind the closing brace must not spoil the read.
        QTest::newRow("garbage after") << QByteArray("{\"pack\": {\"pack_format\": 7, \"description\": \"\"}}\n\0junk", 52)
                                       << true << 7 << none << none << QString() << QString();
        QTest::newRow("no pack") << QByteArray("{\"pck\": {}}") << false << 0 << none << none << QString()
                                 << "JsonException:";
        QTest::newRow("pack not an object") << QByteArray("{\"pack\": [15]}") << false << 0 << none << none
                                            << QString() << "JsonException:";
        QTest::newRow("root an array") << QByteArray("[{\"pack\": {}}]") << false << 0 << none << none << QString()
                                       << "JsonException:";
        QTest::newRow("broken json") << QByteArray("{\"pack\": {\"pack_format\": 15") << false << 0 << none << none
                                     << QString() << "Failed to parse JSON:";
        QTest::newRow("empty") << QByteArray() << false << 0 << none << none << QString() << "Failed to parse JSON:";
        // Descriptions are stored as HTML, so markup in the source text has to come out as visible
        // characters.
        QTest::newRow("markup is escaped")
            << QByteArray("{\"pack\": {\"pack_format\": 4, \"description\": \"<b>bold</b> & <img src=x>\"}}") << true << 4
            << none << none << "&lt;b&gt;bold&lt;/b&gt; &amp; &lt;img src=x&gt;" << QString();
    }
    // Reads one row into a pack that already has a description, so a failed read that overwrote it
    // would show.
    void mcmeta()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, warning);
        if (!warning.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^" + QRegularExpression::escape(warning)));
        DataPack pack;
        pack.setDescription("before");
        QFETCH(bool, read);
        QCOMPARE(DataPackUtils::processMCMeta(&pack, QByteArray(json)), read);
        // The formats are compared for failed reads too: those rows expect 0 and 0.0, so a refused
        // file must not leave half of its values behind.
        QTEST(pack.packFormat(), "format");
        QTEST(pack.minFormat(), "minFormat");
        QTEST(pack.maxFormat(), "maxFormat");
        if (read)
            QTEST(pack.description(), "description");
        else
            QCOMPARE(pack.description(), QStringLiteral("before"));  // a failed read stores nothing
    }

    // Rows pair one text component with the exact HTML expected, including the nesting order of
    // the tags and the order of the CSS properties.
    void components_data()
    {
        QTest::addColumn<QByteArray>("component");
        QTest::addColumn<QString>("html");
        QTest::newRow("string") << QByteArray("\"plain\"") << "plain";
        QTest::newRow("array") << QByteArray("[\"a\", 1.5, true]") << "a1.5true";
        // Numbers are shown with six significant digits, so 3.14159265 ends at 3.14159.
        QTest::newRow("number precision") << QByteArray("3.14159265") << "3.14159";
        QTest::newRow("strike around underline")
            << QByteArray("{\"text\": \"a\", \"underlined\": true, \"strikethrough\": true}") << "<s><u>a</u></s>";
        // Underline is written anew around each object's own text. The child object "two" inherits
        // it from its parent, while the bare string "three" gets none.
        QTest::newRow("inherited underline")
            << QByteArray("{\"text\": \"one\", \"underlined\": true, \"extra\": [{\"text\": \"two\"}, \"three\"]}")
            << "<u>one</u><u>two</u>three";
        QTest::newRow("child turns it off")
            << QByteArray("{\"text\": \"a\", \"underlined\": true, \"extra\": [{\"text\": \"b\", \"underlined\": false}]}")
            << "<u>a</u>b";
        // Colour and weight work differently from underline: one span encloses the text and its
        // extra children, so the bare string " there" is styled as well. Colour comes before
        // weight whatever the order of the keys.
        QTest::newRow("style order") << QByteArray("{\"text\": \"Hi\", \"bold\": true, \"color\": \"red\", \"extra\": [\" there\"]}")
                                     << "<span style=\"color: red; font-weight: bold;\">Hi there</span>";
        // An explicit false is not the same as a missing key: it writes "normal", which can undo a
        // style set by an enclosing span.
        QTest::newRow("not bold, not italic") << QByteArray("{\"text\": \"x\", \"bold\": false, \"italic\": false}")
                                              << "<span style=\"font-weight: normal; font-style: normal;\">x</span>";
        QTest::newRow("hex colour") << QByteArray("{\"text\": \"x\", \"color\": \"#FFAA00\"}")
                                    << "<span style=\"color: #FFAA00;\">x</span>";
        // A rejected colour costs just the style; the text stays, without an empty span around it.
        QTest::newRow("colour that breaks out is dropped")
            << QByteArray("{\"text\": \"x\", \"color\": \"red\\\"><script>alert(1)</script>\"}") << "x";
        QTest::newRow("colour carrying more css is dropped")
            << QByteArray("{\"text\": \"x\", \"color\": \"red; background-image: url(http://example.invalid/)\"}") << "x";
        // The ampersand in the address must be escaped inside the attribute, so `b=1&c=2` becomes
        // `b=1&amp;c=2`.
        QTest::newRow("web link") << QByteArray("{\"text\": \"site\", \"clickEvent\": {\"action\": \"open_url\", \"value\": \"https://example.invalid/a?b=1&c=2\"}}")
                                  << "<a href=\"https://example.invalid/a?b=1&amp;c=2\">site</a>";
        QTest::newRow("empty link") << QByteArray("{\"text\": \"x\", \"clickEvent\": {\"action\": \"open_url\", \"value\": \"\"}}")
                                    << "x";
        // A link whose scheme is refused loses its anchor but keeps its text, as with the file
        // link below.
        QTest::newRow("script link dropped")
            << QByteArray("{\"text\": \"x\", \"clickEvent\": {\"action\": \"open_url\", \"value\": \"javascript:alert(1)\"}}") << "x";
        QTest::newRow("file link dropped")
            << QByteArray("{\"text\": \"x\", \"clickEvent\": {\"action\": \"open_url\", \"value\": \"file:///etc/passwd\"}}") << "x";
        QTest::newRow("quote in link cannot leave the attribute")
            << QByteArray("{\"text\": \"x\", \"clickEvent\": {\"action\": \"open_url\", \"value\": \"http://example.invalid/\\\"onclick=\\\"x\"}}")
            << "x";
        QTest::newRow("other action") << QByteArray("{\"text\": \"x\", \"clickEvent\": {\"action\": \"run_command\", \"value\": \"/op\"}}")
                                      << "x";
        QTest::newRow("text in object escaped") << QByteArray("{\"text\": \"<i>x</i>\"}") << "&lt;i&gt;x&lt;/i&gt;";
        // A number is rendered when it is a component itself, as 1.5 is in the array row, but not
        // as the value of "text". An "extra" that is no array is skipped.
        QTest::newRow("non-string text") << QByteArray("{\"text\": 5, \"extra\": \"not an array\"}") << "";
    }
    void components()
    {
        QFETCH(QByteArray, component);
        const QJsonValue value = jsonValue(component);
        // Catches a row whose JSON is mistyped, which would otherwise be tested as an undefined
        // component.
        QVERIFY(!value.isUndefined());
        QTEST(DataPackUtils::processComponent(value), "html");
    }

    // Nests 100000 arrays in the description: the read has to return false with a warning instead
    // of recursing until the stack runs out.
    void deeplyNestedDescriptionDoesNotCrash()
    {
        // The JSON parser refuses nesting this deep, so the pack is just unreadable.
        const QByteArray deep = "{\"pack\": {\"pack_format\": 4, \"description\": " + QByteArray(100000, '[')
                              + QByteArray(100000, ']') + "}}";
        DataPack pack;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Failed to parse JSON:"));
        QVERIFY(!DataPackUtils::processMCMeta(&pack, QByteArray(deep)));
    }

    // Each element is judged on its own: ["82", 1] gives 0.1, because the text becomes 0 while the
    // valid minor is kept. A value that is neither a number nor an array gives 0.0.
    void versionPairs_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<FormatPair>("pair");
        QTest::newRow("number") << QByteArray("15") << FormatPair(15, 0);
        QTest::newRow("pair") << QByteArray("[82, 1]") << FormatPair(82, 1);
        QTest::newRow("one element") << QByteArray("[82]") << FormatPair(82, 0);
        QTest::newRow("empty array") << QByteArray("[]") << FormatPair(0, 0);
        QTest::newRow("text elements") << QByteArray("[\"82\", 1]") << FormatPair(0, 1);
        QTest::newRow("object") << QByteArray("{\"major\": 1}") << FormatPair(0, 0);
        QTest::newRow("text") << QByteArray("\"82\"") << FormatPair(0, 0);
        QTest::newRow("null") << QByteArray("null") << FormatPair(0, 0);
        QTest::newRow("past any integer") << QByteArray("[1e300, 7]") << FormatPair(0, 7);
    }
    void versionPairs()
    {
        QFETCH(QByteArray, json);
        QTEST(DataPackUtils::parseVersion(jsonValue(json)), "pair");
    }

    // Every kind of storage, good and broken; `valid` is what validation answers, `full` what a
    // full read answers, `image` whether the full read stored an image.
    void packs_data()
    {
        QTest::addColumn<bool>("zip");
        QTest::addColumn<Entries>("entries");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("full");
        QTest::addColumn<bool>("image");
        QTest::addColumn<QStringList>("warnings");
        const QByteArray meta = "{\"pack\": {\"pack_format\": 15, \"description\": \"Stones\"}}";
        const QByteArray png = ZipFixture::png();
        const QString noMeta = "does not have a valid pack.mcmeta";
        const QString noPng = "does not have a valid pack.png";
        // Each case runs once as a zip and once as a folder with the same expectations; the prefix
        // keeps the row names distinct.
        for (const bool zip : {true, false}) {
            const QString kind = zip ? "zip: " : "folder: ";
            QTest::newRow(qPrintable(kind + "meta and image"))
                << zip << Entries{{"pack.mcmeta", meta}, {"pack.png", png}} << true << true << true << QStringList{};
            // In a zip the order of the list matters, as the reader may meet the image and other
            // entries before pack.mcmeta.
            QTest::newRow(qPrintable(kind + "image first"))
                << zip << Entries{{"pack.png", png}, {"data/x.json", "{}"}, {"pack.mcmeta", meta}} << true << true << true
                << QStringList{};
            QTest::newRow(qPrintable(kind + "no image"))
                << zip << Entries{{"pack.mcmeta", meta}} << true << true << false << QStringList{noPng};
            QTest::newRow(qPrintable(kind + "bad image after"))
                << zip << Entries{{"pack.mcmeta", meta}, {"pack.png", "not a png"}} << true << true << false
                << QStringList{"Failed to parse pack.png.", noPng};
            // A bad image ahead of pack.mcmeta does not hide the pack.
            QTest::newRow(qPrintable(kind + "bad image first"))
                << zip << Entries{{"pack.png", "not a png"}, {"pack.mcmeta", meta}} << true << true << false
                << QStringList{"Failed to parse pack.png.", noPng};
            QTest::newRow(qPrintable(kind + "huge image"))
                << zip << Entries{{"pack.mcmeta", meta}, {"pack.png", ZipFixture::png(5000, 5000)}} << true << true
                << false << QStringList{"too large", "Failed to parse pack.png.", noPng};
            QTest::newRow(qPrintable(kind + "meta only in a sub-folder"))
                << zip << Entries{{"inner/pack.mcmeta", meta}} << false << false << false << QStringList{noMeta};
            // The image is good here, yet none may be stored, because a pack whose metadata fails
            // is not read any further.
            QTest::newRow(qPrintable(kind + "broken meta"))
                << zip << Entries{{"pack.mcmeta", "{\"pack\": "}, {"pack.png", png}} << false << false << false
                << QStringList{"Failed to parse JSON:", noMeta};
            QTest::newRow(qPrintable(kind + "wrong type"))
                << zip << Entries{{"pack.mcmeta", "{\"pack\": \"15\"}"}} << false << false << false
                << QStringList{"JsonException:", noMeta};
            // Validation is stricter than the full read: a format given as text is read as 0,
            // which the full read accepts and validation refuses.
            QTest::newRow(qPrintable(kind + "format as text"))
                << zip << Entries{{"pack.mcmeta", "{\"pack\": {\"pack_format\": \"15\", \"description\": \"\"}}"}, {"pack.png", png}}
                << false << true << true << QStringList{};
            // 9 << 20 is 9437184 bytes of description, enough to pass the reader's size limit
            // although the JSON itself is well formed.
            QTest::newRow(qPrintable(kind + "huge meta"))
                << zip << Entries{{"pack.mcmeta", QByteArray("{\"pack\": {\"pack_format\": 4, \"description\": \"") + QByteArray(9 << 20, 'a') + "\"}}"}}
                << false << false << false << QStringList{"is larger than", noMeta};
        }
    }
    // Writes the row's entries, validates the path, then reads the same path in full through the
    // task, so both answers come from identical storage.
    void packs()
    {
        QFETCH(bool, zip);
        QFETCH(Entries, entries);
        QFETCH(QStringList, warnings);
        const QString path = m_cases.next(zip ? "pack.zip" : "pack");
        if (zip) {
            QVERIFY(ZipFixture::write(path, entries));
        } else {
            for (const auto &[name, data] : entries)
                QVERIFY(TestFiles::write(path + "/" + name, data));
        }
        // Validation reads pack.mcmeta only, so image warnings belong to the full read.
        for (const QString &warning : warnings) {
            // "too large" needs its own test because that fragment does not contain "png".
            // Announcing an image warning here would fail the row, as validation never raises it.
            if (!warning.contains("png") && !warning.contains("too large"))
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(warning)));
        }
        QTEST(DataPackUtils::validateResourcePack(QFileInfo(path)), "valid");

        // Each announced message is used up by one occurrence, so the metadata warnings must be
        // announced again for this second read.
        for (const QString &warning : warnings)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(warning)));
        auto pack = makeShared<ResourcePack>(QFileInfo(path));
        LocalDataPackParseTask task(7, pack);
        QSignalSpy failed(&task, &Task::failed);
        // The result is checked straight after start() without running an event loop, so the test
        // relies on the task finishing within that call.
        task.start();
        QFETCH(bool, full);
        QCOMPARE(task.wasSuccessful(), full);
        // value() returns an empty default when no signal was recorded, so a missing failure shows
        // as a failed comparison instead of an out-of-range access.
        if (!full)
            QCOMPARE(failed.value(0).value(0).toString(), QStringLiteral("process failed"));
        QTEST(!pack->image({}).isNull(), "image");
        QCOMPARE(task.ticket(), 7);
    }

    // A keep of -1 writes the given bytes as they are; zero or more builds a real pack archive and
    // cuts it, leaving bytes unused.
    void damagedArchivesAreUnreadable_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("keep");
        QTest::newRow("not an archive") << QByteArray("just some text\n") << qint64(-1);
        QTest::newRow("empty file") << QByteArray() << qint64(-1);
        QTest::newRow("cut in the first entry") << QByteArray() << qint64(20);
        QTest::newRow("zip header only") << QByteArray("PK\x03\x04", 4) << qint64(-1);
    }
    void damagedArchivesAreUnreadable()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, keep);
        const QString path = m_cases.next("broken.zip");
        if (keep >= 0) {
            const QByteArray meta = QByteArray("{\"pack\": {\"pack_format\": 15, \"description\": \"") + QByteArray(4000, 'x') + "\"}}";
            QVERIFY(ZipFixture::writeTruncated(path, {{"pack.mcmeta", meta}}, keep));
        } else {
            QVERIFY(TestFiles::write(path, bytes));
        }
        // A full read must return false and leave the pack invalid, and validating by path must
        // agree.
        DataPack pack{QFileInfo(path)};
        QVERIFY(!DataPackUtils::process(&pack, DataPackUtils::ProcessingLevel::FULL));
        QVERIFY(!pack.valid());
        QVERIFY(!DataPackUtils::validate(QFileInfo(path)));
    }

    // The content would do as pack metadata, but a plain .txt file is neither a folder nor a zip,
    // so it is refused by type.
    void otherTypesAreRefused()
    {
        const QString path = m_cases.next("notes.txt");
        QVERIFY(TestFiles::write(path, "{\"pack\": {\"pack_format\": 15}}"));
        QTest::ignoreMessage(QtWarningMsg, "Invalid type for data pack parse task!");
        QVERIFY(!DataPackUtils::validate(QFileInfo(path)));
        DataPack pack{QFileInfo(path)};
        // Announced a second time because the image reader makes its own type check and warns
        // separately from validation.
        QTest::ignoreMessage(QtWarningMsg, "Invalid type for data pack parse task!");
        QVERIFY(!DataPackUtils::processPackPNG(&pack));
    }
};

// The generated moc source is included below because the Q_OBJECT class is defined in this source
// file rather than in a header.
QTEST_MAIN(DataPackReaderTest)
#include "tst_DataPackReader.moc"
