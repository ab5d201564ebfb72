/*
 * Checks the format tables of data packs and resource packs, and the text, filtering, sorting and
 * image handling that sit on top of them. Most tests set a format directly on a pack object and
 * need no file, while the image test writes a real zip because the picture has to be read from
 * disk a second time. A function ending in _data() fills a table, and Qt Test runs the test of the
 * same name once per row, so the column names and types there must match the QFETCH calls. The
 * pixmap cache is shared by the whole process, which is why the image test can empty it from
 * outside the pack.
 */
#include <QPixmapCache>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "content/DataPack.h"
#include "content/PixmapCache.h"
#include "content/ResourcePack.h"
#include "support/TestFiles.h"
#include "support/ZipFixture.h"

using FormatPair = DataPack::FormatPair;

namespace {

// Returning the base type lets one test body run against either table. The tables do differ:
// format 8 ends at 1.18.1 for data packs and at 1.18.2 for resource packs.
std::unique_ptr<DataPack> makePack(bool resourcePack)
{
    if (resourcePack)
        return std::make_unique<ResourcePack>();
    return std::make_unique<DataPack>();
}

}  // namespace

class PackFormatsTest : public QObject {
    Q_OBJECT

private slots:
    // Test mode points the standard paths at separate test folders, so a run leaves the user's own
    // settings and cache alone.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void tablesHoldTheKnownFormatsAndNothingElse()
    {
        // Held by value, because the pack it is asked from is a temporary that is gone after this
        // statement.
        const DataPack::Mappings data = DataPack().mappings();
        const DataPack::Mappings resource = ResourcePack().mappings();
        QCOMPARE(data.size(), 105);
        QCOMPARE(resource.size(), 85);
        QCOMPARE(data.firstKey(), FormatPair(4, 0));
        QCOMPARE(data.lastKey(), FormatPair(100, 0));
        QCOMPARE(resource.firstKey(), FormatPair(1, 0));
        QCOMPARE(resource.lastKey(), FormatPair(83, 0));

        // Counts the entries that cover a single version, as each true comparison adds 1. A wrong
        // version at one end of a range changes this count, while the sizes and keys checked above
        // would stay the same. Of the 105 data entries, 72 are single and 33 are real ranges.
        int sameEnds = 0;
        for (const auto &range : data)
            sameEnds += range.first.toString() == range.second.toString();
        QCOMPARE(sameEnds, 72);
        sameEnds = 0;
        for (const auto &range : resource)
            sameEnds += range.first.toString() == range.second.toString();
        QCOMPARE(sameEnds, 51);

        QList<FormatPair> subFormats;
        for (auto it = data.keyBegin(); it != data.keyEnd(); ++it) {
            if (it->second != 0)
                subFormats << *it;
        }
        // The list stands in parentheses because the preprocessor would otherwise split the macro
        // arguments at the commas inside the braces.
        QCOMPARE(subFormats, (QList<FormatPair>{{83, 1}, {87, 1}, {93, 1}, {94, 1}, {97, 1}, {99, 1}, {99, 2}, {99, 3}}));
        // The 97 majors from 4 to 100 and the eight sub-formats above add up to the 105 keys, so
        // there is no room for an unexpected one.
        for (int major = 4; major <= 100; ++major)
            QVERIFY2(data.contains({major, 0}), qPrintable(QString::number(major)));
        // Three gaps in 83 majors leave 80 keys, so the other five of the 85 must have a minor
        // other than 0.
        for (int major = 1; major <= 83; ++major)
            QCOMPARE(resource.contains({major, 0}), major != 10 && major != 23 && major != 27);

        // Keys iterate by major, then minor.
        auto it = data.constFind({99, 0});
        QList<FormatPair> order;
        // The fifth key is the last of the table, so the final step reaches the end without
        // reading it.
        for (int i = 0; i < 5; ++i, ++it)
            order << it.key();
        QCOMPARE(order, (QList<FormatPair>{{99, 0}, {99, 1}, {99, 2}, {99, 3}, {100, 0}}));
    }

    void formatText_data()
    {
        QTest::addColumn<bool>("resourcePack");
        QTest::addColumn<int>("format");
        QTest::addColumn<FormatPair>("minFormat");
        QTest::addColumn<FormatPair>("maxFormat");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // Stands for a bound that is not given.
        const FormatPair none{0, 0};
        QTest::newRow("data 15") << false << 15 << none << none << "15 (1.20 - 1.20.1)" << true;
        QTest::newRow("resource 15") << true << 15 << none << none << "15 (1.20 - 1.20.1)" << true;
        QTest::newRow("data 8") << false << 8 << none << none << "8 (1.18 - 1.18.1)" << true;
        QTest::newRow("resource 8") << true << 8 << none << none << "8 (1.18 - 1.18.2)" << true;
        // A number without a table entry is still valid; it is shown bare, without versions.
        QTest::newRow("data 3 has no entry") << false << 3 << none << none << "3" << true;
        QTest::newRow("resource 3") << true << 3 << none << none << "3 (1.11 - 1.12.2)" << true;
        QTest::newRow("resource gap 10") << true << 10 << none << none << "10" << true;
        QTest::newRow("data first") << false << 4 << none << none << "4 (1.13 - 1.14.4)" << true;
        QTest::newRow("data last") << false << 100 << none << none << "100 (26.1-snap11 - 26.1-snap11)" << true;
        QTest::newRow("data past the last") << false << 101 << none << none << "101" << true;
        QTest::newRow("resource first") << true << 1 << none << none << "1 (1.6.1 - 1.8.9)" << true;
        QTest::newRow("resource last") << true << 83 << none << none << "83 (26.1-snap11 - 26.1-snap11)" << true;
        QTest::newRow("plain 83 is never the sub-format")
            << false << 83 << none << none << "83 (25w32a - 25w32a)" << true;
        // When both a number and a range are set, the number decides and the range is left out of
        // the text.
        QTest::newRow("format wins over a range") << false << 15 << FormatPair(82, 0) << FormatPair(88, 0)
                                                  << "15 (1.20 - 1.20.1)" << true;
        QTest::newRow("range") << false << 0 << FormatPair(82, 0) << FormatPair(88, 0)
                               << "[82 - 88] (25w31a - 1.21.10)" << true;
        // A minor of 0 is not printed: 84.0 becomes 84, while 83.1 keeps its minor.
        QTest::newRow("range with minors") << false << 0 << FormatPair(83, 1) << FormatPair(84, 0)
                                           << "[83.1 - 84] (25w33a - 25w34b)" << true;
        QTest::newRow("split release 94") << false << 0 << FormatPair(94, 0) << FormatPair(94, 1)
                                          << "[94 - 94.1] (1.21.11-pre1 - 1.21.11)" << true;
        // A range needs both bounds to be valid; a minimum alone is not enough.
        QTest::newRow("open range") << false << 0 << FormatPair(82, 0) << none << "Unrecognized" << false;
        // A major of 0 counts as no bound, even with a minor beside it.
        QTest::newRow("minors only") << false << 0 << FormatPair(0, 3) << FormatPair(0, 5) << "Unrecognized" << false;
        // Validity and readable text are separate: both bounds are given, so the pack is valid,
        // but 200 has no entry to take a version from.
        QTest::newRow("unknown maximum") << false << 0 << FormatPair(82, 0) << FormatPair(200, 0) << "Unrecognized"
                                         << true;
        QTest::newRow("nothing") << true << 0 << none << none << "Unrecognized" << false;
    }
    void formatText()
    {
        QFETCH(bool, resourcePack);
        QFETCH(int, format);
        QFETCH(FormatPair, minFormat);
        QFETCH(FormatPair, maxFormat);
        auto pack = makePack(resourcePack);
        pack->setPackFormat(format, minFormat, maxFormat);
        QTEST(pack->packFormatStr(), "text");
        QTEST(pack->valid(), "valid");
    }

    void filterSearchesDescriptionNumberAndVersions_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<FormatPair>("minFormat");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("matches");
        const FormatPair none{0, 0};
        QTest::newRow("version text") << 15 << none << QString() << "1.20" << true;
        QTest::newRow("number") << 15 << none << QString() << "15" << true;
        // An unset format is searched as the text 0, and the anchors make sure that nothing else
        // stands around it.
        QTest::newRow("zero format") << 0 << none << QString() << "^0$" << true;
        QTest::newRow("description") << 15 << none << "Fancy <b>stones</b>" << "stones" << true;
        // The maximum stays unset in this test, so the version must be found through the minimum
        // alone.
        QTest::newRow("range end") << 0 << FormatPair(83, 1) << QString() << "25w33a" << true;
        // Format 3 is 1.11 - 1.12.2 for resource packs, so this pattern would match if a data pack
        // looked in the wrong table.
        QTest::newRow("no entry, no match") << 3 << none << QString() << "1\\.1" << false;
    }
    void filterSearchesDescriptionNumberAndVersions()
    {
        QFETCH(int, format);
        QFETCH(FormatPair, minFormat);
        QFETCH(QString, description);
        QFETCH(QString, filter);
        DataPack pack;
        pack.setPackFormat(format, minFormat, {0, 0});
        pack.setDescription(description);
        QTEST(pack.applyFilter(QRegularExpression(filter)), "matches");
    }

    void sortingByFormatTreatsRangesAsEqual()
    {
        DataPack zero, four, rangeA, rangeB;
        four.setPackFormat(4, {0, 0}, {0, 0});
        rangeA.setPackFormat(0, {82, 0}, {88, 0});
        rangeB.setPackFormat(0, {4, 0}, {5, 0});
        QCOMPARE(zero.compare(four, SortType::PACK_FORMAT), -1);
        QCOMPARE(four.compare(zero, SortType::PACK_FORMAT), 1);
        // Both ranges have the format number 0, and the differing minimums, 82 and 4, play no part
        // in the order.
        QCOMPARE(rangeA.compare(rangeB, SortType::PACK_FORMAT), 0);
    }

    void evictedImagesAreReadAgainFromDisk()
    {
        PixmapCache cache;
        QTemporaryDir dir;
        const QString path = dir.filePath("pack.zip");
        QVERIFY(ZipFixture::write(path, {{"pack.mcmeta", R"({"pack": {"pack_format": 15}})"},
                                         {"pack.png", ZipFixture::png(128, 256)}}));
        ResourcePack pack{QFileInfo(path)};
        QVERIFY(pack.image({}).isNull());  // nothing stored, the disk is left alone

        pack.setImage(QImage(128, 256, QImage::Format_ARGB32));
        // An empty size asks for the picture as stored. The shorter side was brought to 64, so 128
        // x 256 became 64 x 128.
        QCOMPARE(pack.image({}).size(), QSize(64, 128));
        // Keeping the aspect ratio would have given 16 x 32 here.
        QCOMPARE(pack.image({32, 32}, Qt::IgnoreAspectRatio).size(), QSize(32, 32));

        // Emptying the cache acts as an eviction: the pack still counts on having an image, so the
        // next call has to read the zip. The expected message must be registered before that call,
        // and the test fails if it does not appear.
        QPixmapCache::clear();
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Data Pack .* Had it's image evicted"));
        QCOMPARE(pack.image({}).size(), QSize(64, 128));

        // Gone from disk: each call tries once, answers nothing, and nothing breaks.
        QVERIFY(QFile::remove(path));
        QPixmapCache::clear();
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("Had it's image evicted"));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Failed to open archive file"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("does not have a valid pack.png"));
        QVERIFY(pack.image({}).isNull());
    }
};

// Pixmaps need a GUI application object, which the guiless variant of this macro does not create.
QTEST_MAIN(PackFormatsTest)
#include "tst_PackFormats.moc"
