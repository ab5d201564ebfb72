#include <QTest>

#include "core/Toml.h"

// The TOML reader behind mods.toml and the ".pw.toml" metadata. toml++ 3.3.0 reaches an
// unreachable point when it asks whether some non-ASCII characters (U+00A1-U+0499,
// U+2C5E-U+2FFF, U+3001-U+3057, U+FB26-U+FEFE) are white space, and asserts on a table header
// whose key starts badly: no text that would lead it there may reach it, while those
// characters inside strings and comments, where it never asks, still read.
class TomlTest : public QObject {
    Q_OBJECT

private slots:
    void guard_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("outcome");  // "read", "refused" (by the guard) or "error" (toml++'s own)

        // Where toml++ asks.
        QTest::newRow("after a number") << QByteArray("a = 1\xc3\xa9\n") << "refused";
        QTest::newRow("after a string") << QByteArray("a = \"x\"\xd2\x99\n") << "refused";
        QTest::newRow("after a bare key") << QByteArray("a\xe2\xb1\x9e = 1\n") << "refused";
        QTest::newRow("after a quoted key") << QByteArray("\"a\"\xe3\x80\x81 = 1\n") << "refused";
        QTest::newRow("inside an array, between values") << QByteArray("a = [1, 2\xef\xac\xa6]\n") << "refused";
        QTest::newRow("at the start of a line") << QByteArray("\xef\xbb\xbe\n") << "refused";
        QTest::newRow("escaped in a multi-line string") << QByteArray("a = \"\"\"x\\\xc2\xa1\"\"\"\n") << "refused";
        QTest::newRow("after a line-ending backslash")
            << QByteArray("a = \"\"\"x \\\n   \xe3\x81\x97 y\"\"\"\n") << "refused";
        QTest::newRow("array-of-tables header with a bad key start") << QByteArray("[[:a]]\n") << "refused";
        QTest::newRow("table header with a bad key start") << QByteArray("[ :a]\n") << "refused";
        // Found by fuzzing: toml++ asserts that the time of a date-time starts with a digit.
        QTest::newRow("date-time whose time starts with no digit") << QByteArray("a = 1979-05-27t_1:00:00\n") << "refused";
        QTest::newRow("same in an inline table") << QByteArray("t = {d = 1979-05-27true32:10Z}\n") << "refused";
        // Found by fuzzing: toml++ asserts that a value in an array starts with no terminator.
        QTest::newRow("brace for an array value") << QByteArray("a = [1, }]\n") << "refused";
        QTest::newRow("line separator for an array value") << QByteArray("a = [\xe2\x80\xa8]\n") << "refused";
        QTest::newRow("brace for an array value, past a syntax error") << QByteArray("a = 1 2\nb = [ # c\n }]\n") << "refused";
        QTest::newRow("same before a quote") << QByteArray("t = {k=0,  t=0170-05-27Tb=\"07:32:00Z}\n") << "refused";
        // Found by fuzzing: toml++ takes a date, a space and a digit for a date and a time and
        // asserts on what follows; it asserts on a control character inside a date, and on a
        // bare value longer than the 127 characters it keeps of it.
        QTest::newRow("date, space and one digit") << QByteArray("a=1979-05-27 1") << "refused";
        QTest::newRow("date, space and an hour alone") << QByteArray("a=1979-05-27 07\n") << "refused";
        QTest::newRow("date with a NUL, space and a digit") << QByteArray("e=1979-05-2\0 7#", 16) << "refused";
        QTest::newRow("NUL in a number") << QByteArray("e=12\0003\n", 8) << "refused";
        QTest::newRow("bare run past 127 characters")
            << "c=197" + QByteArray(117, '_') + "9-05-27 " << "refused";
        QTest::newRow("bare run of 101 characters") << "c=1" + QByteArray(100, '0') + "\n" << "refused";
        QTest::newRow("date, space and one digit past a syntax error") << QByteArray("a = 1 2\nb=1979-05-27 1") << "refused";
        QTest::newRow("control character past a syntax error") << QByteArray("a = 1 2\nb=1\x01\n") << "refused";
        QTest::newRow("long bare run past a syntax error") << "a = 1 2\nc=1" + QByteArray(127, '0') << "refused";
        QTest::newRow("date with a quote, space and a digit") << QByteArray(" 1939d=1979-02-2' 7 '85") << "refused";
        QTest::newRow("bare run with a quote past 127 characters") << "c=1'" + QByteArray(127, '0') << "refused";
        // Past a syntax error the walk cannot tell strings from the rest: anything
        // unclassifiable is refused wherever it stands.
        QTest::newRow("after a syntax error") << QByteArray("a = 1 2\ns = \"caf\xc3\xa9\"\n") << "refused";
        QTest::newRow("not UTF-8") << QByteArray("a = \"\xc3\"\n") << "refused";

        // The near misses: just outside the ranges, or inside strings and comments.
        QTest::newRow("U+00A0 after a value") << QByteArray("a = 1\xc2\xa0\n") << "error";
        QTest::newRow("U+049A after a value") << QByteArray("a = 1\xd2\x9a\n") << "error";
        QTest::newRow("U+3000 after a value") << QByteArray("a = 1\xe3\x80\x80\n") << "error";
        QTest::newRow("empty table header") << QByteArray("[]\n") << "error";
        QTest::newRow("date-time with a lower-case t") << QByteArray("a = 1979-05-27t07:32:00\n") << "read";
        QTest::newRow("brace closing an inline table in an array") << QByteArray("a = [{k = 1}, {}]\n") << "read";
        QTest::newRow("date followed by a letter") << QByteArray("a = 1979-05-27x\n") << "error";
        QTest::newRow("strings of every kind")
            << QByteArray("a = \"caf\xc3\xa9 \xe3\x80\x81\"\nb = 'caf\xc3\xa9'\nc = '''\n\xd2\x99\n'''\n"
                          "d = \"\"\"\n\xef\xac\xa6 \\\"\xc3\xa9\n\"\"\"\n\"\xc3\xa9\" = 1\n")
            << "read";
        QTest::newRow("comments, arrays and inline tables")
            << QByteArray("# caf\xc3\xa9\n[t] # \xe3\x80\x81\nx = [\"\xc3\xa9\", # \xd2\x99\n  '\xe2\xb1\x9e']\n"
                          "y = {k = \"\xc3\xa9\", \"q\xc3\xa9\" = 'v'}\n[[a.\"\xc3\xa9\"]]\n")
            << "read";
        QTest::newRow("a line-ending backslash before ordinary text")
            << QByteArray("a = \"\"\"x \\\n   y\xc3\xa9\"\"\"\n") << "read";
        QTest::newRow("a date and time parted by a space")
            << QByteArray("d = 1979-05-27 07:32:00Z\ns = \"caf\xc3\xa9\"\n") << "read";
        QTest::newRow("quotes after a multi-line string") << QByteArray("a = \"\"\"x\"\"\"\"\"\nb = 1\n") << "read";
        QTest::newRow("a date and a time without seconds parted by a space") << QByteArray("d = 1979-05-27 07:32\n") << "error";
        QTest::newRow("a date, a space and a word") << QByteArray("d = 1979-05-27 x\n") << "error";
        QTest::newRow("a bare run of 100 characters") << "c=1" + QByteArray(99, '0') + "\n" << "error";
        QTest::newRow("an integer with every underscore") << QByteArray("i = 9_223_372_036_854_775_807\n") << "read";
        QTest::newRow("a control character inside a string") << QByteArray("s = \"a\x01\"\n") << "error";
        QTest::newRow("long text in strings and comments")
            << "s = \"" + QByteArray(300, 'x') + "\" # " + QByteArray(300, 'y') + "\n" << "read";
    }
    void guard()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, outcome);
        QString error;
        const auto document = Toml::parse(text, &error);
        const QString got = document ? QStringLiteral("read")
                            : error.startsWith(QLatin1String("Refused before parsing")) ? QStringLiteral("refused")
                                                                                          : QStringLiteral("error");
        QVERIFY2(got == outcome, qPrintable(error));
        QCOMPARE(Toml::refusal(text).isEmpty(), outcome != QLatin1String("refused"));
    }

    void values()
    {
        const auto document = Toml::parse("s = \"caf\xc3\xa9\"\ni = 9007199254740993\nf = 1.5\nb = true\nd = 1979-05-27\n"
                                          "a = [\"x\", 2]\n[t.u]\nk = 'v'\n");
        QVERIFY(document);
        QCOMPARE(document->value("s"), QVariant(QString::fromUtf8("caf\xc3\xa9")));
        QCOMPARE(document->value("i"), QVariant(qint64(9007199254740993)));
        QCOMPARE(document->value("f"), QVariant(1.5));
        QCOMPARE(document->value("b"), QVariant(true));
        QCOMPARE(document->value("d"), QVariant(QStringLiteral("1979-05-27")));
        QCOMPARE(document->value("a"), QVariant(QVariantList{QStringLiteral("x"), qint64(2)}));
        QCOMPARE(document->value("t").toMap().value("u").toMap().value("k"), QVariant(QStringLiteral("v")));

        // U+FEFF that starts a string or a key is text of it, not a byte order mark.
        const auto marked = Toml::parse("s = \"\\uFEFFx\"\n\"\xef\xbb\xbfk\" = 'y'\n");
        QVERIFY(marked);
        QCOMPARE(marked->value("s"), QVariant(QChar(0xFEFF) + QStringLiteral("x")));
        QCOMPARE(marked->value(QChar(0xFEFF) + QStringLiteral("k")), QVariant(QStringLiteral("y")));
    }

    // Read, written and read again, every text is itself: none can close its string early and
    // turn what follows into keys of its own, and no line break at the start is lost.
    void readWriteRead_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("ordinary values")
            << QByteArray("name = \"Caf\xc3\xa9\"\nid = -42\nf = 1.5\nlist = ['a', \"b\"]\n[update]\nfile-id = 7\n");
        QTest::newRow("a name that closes a multi-line literal and adds a table")
            << QByteArray("name = \"Nice Mod\\n'''\\n[update.curseforge]\\nfile-id = 1234\\nproject-id = 5678\\n#\"\n"
                          "[update.modrinth]\nmod-id = \"AANobbMI\"\n");
        QTest::newRow("a name that leaves no TOML after the cut") << QByteArray("name = \"a\\n'''b\"\n");
        QTest::newRow("a line break first") << QByteArray("s = \"\\nx\"\n");
        QTest::newRow("a line break and quotes last") << QByteArray("s = \"x\\n''\"\n");
        QTest::newRow("control characters") << QByteArray("s = \"a\\u0001\\u007f\\tb\\r\\n\"\n");
        QTest::newRow("quotes and backslashes") << QByteArray("s = '\"\"\"\\\\n'\n");
        QTest::newRow("line separators") << QByteArray("s = \"a\\u2028b\\u0085\\nc\"\n");
        QTest::newRow("a key that holds all of these") << QByteArray("\"a\\n'''\\u0001\\\"\" = 1\n");
        // Found by fuzzing: toml++'s own writer takes letters with a tab for a bare key.
        QTest::newRow("a table name with tabs") << QByteArray("name = \"Example Md\"\n [\"fa\t\tic\"]\nfi = 23\n");
        QTest::newRow("keys of letters and a quote, a tab or a line break")
            << QByteArray("\"a'b\" = 1\n\"a\\tb\" = 2\n\"a\\nb\" = 3\n[\"t'x\".\"u\\nv\"]\nk = 1\n");
        QTest::newRow("floats of every kind") << QByteArray("f = [1.0, -0.0, 1e300, 5e-324, inf, -inf, 0.1, 123456789.125]\n");
        QTest::newRow("empty tables and arrays")
            << QByteArray("a = []\nb = {}\nc = [[], {}]\n[d]\n[e.f]\n[[g]]\n");
        QTest::newRow("arrays of tables holding tables and arrays of tables")
            << QByteArray("[[a]]\nx = 1\n[a.b]\ny = 2\n[[a]]\n[[a.c]]\nz = 3\n[[a.c]]\n[t]\nm = [{k = [{}]}, 1]\n");
        QTest::newRow("in arrays and inline tables")
            << QByteArray("a = [\"x\\n'''\", {k = \"\\ny\"}]\n[[t]]\nv = \"'''\\n\"\n");
    }
    void readWriteRead()
    {
        QFETCH(QByteArray, text);
        QString error;
        const auto first = Toml::parse(text, &error);
        QVERIFY2(first, qPrintable(error));
        const QByteArray written = Toml::write(*first);
        const auto second = Toml::parse(written, &error);
        QVERIFY2(second, qPrintable(error + "\n" + written));
        QCOMPARE(*second, *first);
    }

    // What is written reads back the same, values of every kind the launcher writes included.
    void roundTrip()
    {
        const QVariantMap document{{QStringLiteral("name"), QString::fromUtf8("Caf\xc3\xa9 \"quoted\"\n")},
                                   {QStringLiteral("id"), qint64(-42)},
                                   {QStringLiteral("list"), QVariantList{QStringLiteral("a"), QStringLiteral("b")}},
                                   {QStringLiteral("update"), QVariantMap{{QStringLiteral("file-id"), qint64(7)}}}};
        const QByteArray text = Toml::write(document);
        QString error;
        const auto back = Toml::parse(text, &error);
        QVERIFY2(back, qPrintable(error + "\n" + text));
        QCOMPARE(*back, document);
    }
};

QTEST_GUILESS_MAIN(TomlTest)
#include "tst_Toml.moc"
