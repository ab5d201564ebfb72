/*
 * Table-driven checks of text helpers: ordering strings, shortening URLs, printing sizes,
 * splitting and patching HTML. Qt Test runs a function once for every row that its _data partner
 * adds, and QFETCH finds a value by column name and type, so the two must agree on both.
 */
#include <QTest>

#include "core/StringUtils.h"

class StringUtilsTest : public QObject {
    Q_OBJECT

private slots:
    void naturalCompare_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<int>("sign");
        QTest::newRow("numbers by value") << "file9" << "file10" << true << -1;
        QTest::newRow("white space tie") << "a 2" << "a2" << true << -1;
        // 01 and 1 have the same value, yet the result must not be 0; here the spelling with the
        // zero comes first, while in the next row the shorter "0" comes before "00".
        QTest::newRow("leading zero tie") << "x01" << "x1" << true << -1;
        QTest::newRow("zeros") << "0" << "00" << true << -1;
        QTest::newRow("case ignored") << "Foo" << "foo" << false << 0;
        QTest::newRow("longer number") << "v100" << "v99" << true << 1;
        QTest::newRow("equal") << "abc" << "abc" << true << 0;
    }
    void naturalCompare()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, caseSensitive);
        QFETCH(int, sign);
        const auto cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
        const int result = StringUtils::naturalCompare(a, b, cs);
        // Only the sign is fixed, not the size: a result of 7 gives 1 - 0 = 1, and one of -7 gives
        // 0 - 1 = -1.
        QCOMPARE((result > 0) - (result < 0), sign);
        const int reverse = StringUtils::naturalCompare(b, a, cs);
        QCOMPARE((reverse > 0) - (reverse < 0), -sign);
    }

    void truncateUrl_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("max");
        QTest::addColumn<bool>("hard");
        QTest::addColumn<QString>("expected");
        // User info and fragment go even though the address is well under 80 characters.
        QTest::newRow("fits") << "https://user:pw@example.invalid/a/b.zip#frag" << 80 << false << "https://example.invalid/a/b.zip";
        // The full address has 44 characters. Replacing rr and ss with dots gives exactly 42,
        // which still fits; with a limit of 40 the next row loses qq as well and ends at 39.
        QTest::newRow("drops deepest first") << "https://example.invalid/pp/qq/rr/ss/file.zip" << 42 << false
                                             << "https://example.invalid/pp/qq/.../file.zip";
        QTest::newRow("drops more") << "https://example.invalid/pp/qq/rr/ss/file.zip" << 40 << false
                                    << "https://example.invalid/pp/.../file.zip";
        // Without the hard flag the limit can be exceeded: this result has 37 characters against a
        // limit of 30.
        QTest::newRow("keeps query") << "https://example.invalid/p/q/r/f.zip?x=1" << 30 << false
                                     << "https://example.invalid/.../f.zip?x=1";
        QTest::newRow("hard limit") << "https://a-very-long-host-name.example.invalid/f" << 20 << true << "https://a-very-lo...";
    }
    void truncateUrl()
    {
        QFETCH(QString, url);
        QFETCH(int, max);
        QFETCH(bool, hard);
        QFETCH(QString, expected);
        QUrl u(url);
        QCOMPARE(StringUtils::truncateUrlHumanFriendly(u, max, hard), expected);
    }

    void fileSize_data()
    {
        QTest::addColumn<double>("bytes");
        QTest::addColumn<bool>("si");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << 0.0 << false << 1 << "0.00 KiB";
        QTest::newRow("one byte") << 1.0 << false << 1 << "0.00 KiB";
        QTest::newRow("half") << 512.0 << false << 1 << "0.50 KiB";
        QTest::newRow("1023") << 1023.0 << false << 1 << "1.00 KiB";
        QTest::newRow("1048064") << 1048064.0 << false << 1 << "1023.50 KiB";
        // 1048536 / 1024 is about 1023.96, which rounds to 1024.0 at one decimal and so moves up
        // to MiB. At two decimals, in the next row, it stays below 1024 and keeps KiB.
        QTest::newRow("rounds up a unit") << 1048536.0 << false << 1 << "1.00 MiB";
        QTest::newRow("precision 2 stays") << 1048536.0 << false << 2 << "1023.96 KiB";
        // 2 to the power of 50 bytes would be 1 of the next unit, but TiB is the largest used.
        QTest::newRow("tera is last") << 1125899906842624.0 << false << 1 << "1024.00 TiB";
        QTest::newRow("si") << 999999.0 << true << 1 << "1.00 MB";
        QTest::newRow("negative") << -2048.0 << false << 1 << "-2.00 KiB";
    }
    void fileSize()
    {
        QFETCH(double, bytes);
        QFETCH(bool, si);
        QFETCH(int, decimals);
        QFETCH(QString, expected);
        QCOMPARE(StringUtils::humanReadableFileSize(bytes, si, decimals), expected);
    }

    void randomAndSplit()
    {
        const QString token = StringUtils::getRandomAlphaNumeric();
        // 12 + 1 + 19 makes 32 lower-case hex digits, with the 4 where a random UUID carries its
        // version.
        QVERIFY(token.contains(QRegularExpression("^[0-9a-f]{12}4[0-9a-f]{19}$")));
        QVERIFY(token != StringUtils::getRandomAlphaNumeric());
        QCOMPARE(StringUtils::splitFirst("key=value=x", QString("=")), qMakePair(QString("key"), QString("value=x")));
        QCOMPARE(StringUtils::splitFirst("key=value", QChar('=')), qMakePair(QString("key"), QString("value")));
        QCOMPARE(StringUtils::splitFirst("a  b c", QRegularExpression("\\s+")), qMakePair(QString("a"), QString("b c")));
        // Without a separator both halves hold the whole text.
        QCOMPARE(StringUtils::splitFirst("none", QChar('=')), qMakePair(QString("none"), QString("none")));
    }

    void htmlListPatch_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        QTest::newRow("image after list") << "<ul><li>a</li></ul> <img src=x>" << "<ul><li>a</li></ul><br> <img src=x>";
        QTest::newRow("spaced tag") << "< / ul ><img src=x>" << "< / ul ><br><img src=x>";
        // A break is added only if nothing but white space separates the closing tag from the
        // image.
        QTest::newRow("text between") << "</ul>text<img src=x>" << "</ul>text<img src=x>";
        QTest::newRow("no list") << "<p><img src=x></p>" << "<p><img src=x></p>";
        QTest::newRow("upper case untouched") << "</UL><img src=x>" << "</UL><img src=x>";
        QTest::newRow("two lists") << "</ul><img a></ul><img b>" << "</ul><br><img a></ul><br><img b>";
    }
    void htmlListPatch()
    {
        QFETCH(QString, html);
        QFETCH(QString, expected);
        QCOMPARE(StringUtils::htmlListPatch(html), expected);
    }
};

QTEST_GUILESS_MAIN(StringUtilsTest)
#include "tst_StringUtils.moc"
