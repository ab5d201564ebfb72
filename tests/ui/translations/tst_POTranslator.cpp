/*
 * Writes small gettext files to a temporary folder, reads each with a POTranslator and compares
 * lookups, isEmpty and the logged messages. The reading table covers whole files; the fragments
 * table covers one quoted string at a time, placed as the msgstr of a fixed entry. The rows tell
 * apart a line that is taken, a line that is skipped with a message and a line that leaves the
 * whole translator empty. Line numbers in the messages count from 0.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "net/NetTestSupport.h"
#include "ui/translations/POTranslator.h"

// The gettext reader over files the test writes: what it finds, what one bad line does to the
// whole file, and how the quoted fragments decode.
namespace {

using Lookups = QList<QStringList>;  // context, source text, disambiguation ("-" for none), expected ("<null>" for none)

// QString compares null and empty as equal, so a null result is turned into a text of its own;
// otherwise a lookup that finds nothing would pass for an empty translation.
const QString nullText = QStringLiteral("<null>");

}  // namespace

class POTranslatorTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString write(const QByteArray &content)
    {
        // The test object and its folder serve all rows, so the counter gives each file a new
        // name: t1.po, t2.po and so on.
        static int counter = 0;
        const QString path = m_dir.filePath(QStringLiteral("t%1.po").arg(++counter));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return QString();
        return path;
    }

    // Runs one row of Lookups through translate. The byte arrays are named locals so that the
    // pointers taken from them stay valid during the call.
    static QString lookup(const POTranslator &translator, const QStringList &row)
    {
        const QByteArray context = row.at(0).toUtf8();
        const QByteArray source = row.at(1).toUtf8();
        const QByteArray disambiguation = row.at(2).toUtf8();
        const QString found = translator.translate(context.constData(), source.constData(),
                                                   row.at(2) == QLatin1String("-") ? nullptr : disambiguation.constData());
        return found.isNull() ? nullText : found;
    }

private slots:
    void reading_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<Lookups>("lookups");
        QTest::addColumn<QString>("logged");

        const QByteArray header = "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\"Language: de\\n\"\n\n";
        // The header is an entry with an empty msgid, and looking up the empty text must not
        // return it. Asking with context X shows that an entry without context does not answer for
        // other contexts.
        QTest::newRow("header, then entries without context")
            << header + "msgid \"Open\"\nmsgstr \"Öffnen\"\n\nmsgid \"Close\"\nmsgstr \"Schließen\"\n" << false
            << Lookups{{"", "Open", "-", "Öffnen"}, {"", "Close", "-", "Schließen"}, {"", "", "-", nullText}, {"X", "Open", "-", nullText}}
            << "";
        // The | divides the line into the context MainWindow and the disambiguation menu. A lookup
        // without a disambiguation, or with another one, still finds the entry, while the
        // undivided text is not a context.
        QTest::newRow("context with a disambiguation")
            << QByteArray("msgctxt \"MainWindow|menu\"\nmsgid \"Open\"\nmsgstr \"Abrir\"\n") << false
            << Lookups{{"MainWindow", "Open", "menu", "Abrir"}, {"MainWindow", "Open", "-", "Abrir"}, {"MainWindow", "Open", "other", "Abrir"},
                       {"MainWindow|menu", "Open", "-", nullText}}
            << "";
        // The division happens on the keyword line alone: "A" and "|b" join to the context A|b.
        QTest::newRow("a | in a continuation stays in the context")
            << QByteArray("msgctxt \"A\"\n\"|b\"\nmsgid \"x\"\nmsgstr \"y\"\n") << false
            << Lookups{{"A|b", "x", "-", "y"}, {"A", "x", "b", nullText}} << "";
        // A fuzzy entry is logged but still used, and the second flag on its line does not hide
        // the first.
        QTest::newRow("fuzzy entry first in a file without header")
            << QByteArray("#, fuzzy, c-format\nmsgid \"a\"\nmsgstr \"A\"\n\nmsgid \"b\"\nmsgstr \"B\"\n") << false
            << Lookups{{"", "a", "-", "A"}, {"", "b", "-", "B"}} << "Translation entry is fuzzy:";
        // The result is null, not empty, which lets Qt go on to the next installed translator.
        QTest::newRow("empty translation falls through with a note")
            << QByteArray("msgid \"a\"\nmsgstr \"\"\n") << false << Lookups{{"", "a", "-", nullText}} << "Translation entry has no content:";
        QTest::newRow("continuations join")
            << QByteArray("msgid \"\"\n\"long \"\n\"text\"\nmsgstr \"lang\"\n\"er\"\n") << false << Lookups{{"", "long text", "-", "langer"}} << "";
        QTest::newRow("carriage returns are dropped")
            << QByteArray("msgid \"a\"\r\nmsgstr \"b\"\r\n") << false << Lookups{{"", "a", "-", "b"}} << "";
        QTest::newRow("later entry of one key wins")
            << QByteArray("msgid \"a\"\nmsgstr \"1\"\n\nmsgid \"a\"\nmsgstr \"2\"\n") << false << Lookups{{"", "a", "-", "2"}} << "";
        // The blank means the line does not end in a quote, so "b" is dropped. The reader is then
        // still waiting for a msgstr and takes "c" from the next line.
        QTest::newRow("blank after the closing quote skips the line")
            << QByteArray("msgid \"a\"\nmsgstr \"b\" \nmsgstr \"c\"\n") << false << Lookups{{"", "a", "-", "c"}}
            << "String fragment does not end with \", instead, there is";
        // isEmpty is false here: it tells of a failed reading, not of a file without entries.
        QTest::newRow("an empty file parses and holds nothing") << QByteArray() << false << Lookups{{"", "a", "-", nullText}} << "";
        QTest::newRow("unknown keyword is skipped")
            << QByteArray("msgid \"a\"\nmsgstr \"b\"\nmsgfoo \"x\"\n") << false << Lookups{{"", "a", "-", "b"}} << "I did not understand line: 2";

        // One bad line disables the whole file.
        QTest::newRow("two msgid lines")
            << QByteArray("msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"c\"\nmsgid \"d\"\n") << true << Lookups{{"", "a", "-", nullText}}
            << "Unexpected msgid line: 4";
        QTest::newRow("plural forms end in rejection")
            << QByteArray("msgid \"file\"\nmsgid_plural \"files\"\nmsgstr[0] \"Datei\"\nmsgstr[1] \"Dateien\"\n\nmsgid \"x\"\nmsgstr \"y\"\n")
            << true << Lookups{{"", "x", "-", nullText}} << "Unexpected msgid line: 5";
        QTest::newRow("msgstr without msgid") << QByteArray("msgstr \"b\"\n") << true << Lookups{} << "Unexpected msgstr line: 0";
        QTest::newRow("msgctxt after msgctxt")
            << QByteArray("msgctxt \"a\"\nmsgctxt \"b\"\n") << true << Lookups{} << "Unexpected msgctxt line: 1";
        QTest::newRow("continuation before any keyword")
            << QByteArray("\"x\"\nmsgid \"a\"\nmsgstr \"b\"\n") << true << Lookups{{"", "a", "-", nullText}}
            << "Unexpected escaped string during initial state... line: 0";
        // A bad string on a keyword line costs that line, as the fragments table shows; on a
        // continuation it costs the file, even the entry "a" that was already complete.
        QTest::newRow("badly formed continuation")
            << QByteArray("msgid \"a\"\nmsgstr \"b\"\n\"bad\\q\"\n") << true << Lookups{{"", "a", "-", nullText}}
            << "Badly formatted string on line: 2";
    }
    void reading()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, empty);
        QFETCH(Lookups, lookups);
        QFETCH(QString, logged);
        const QString path = write(content);
        QVERIFY(!path.isEmpty());
        // The capture has to exist before the translator, because the file is read in the
        // constructor.
        LogCapture log;
        POTranslator translator(path);
        QCOMPARE(translator.isEmpty(), empty);
        for (const QStringList &row : lookups)
            QCOMPARE(lookup(translator, row), row.at(3));
        // An empty expectation means the log is not checked, not that it must be silent.
        if (!logged.isEmpty())
            QVERIFY2(log.contains(logged), qPrintable(log.lines().join(u'\n')));
    }

    void fragments_data()
    {
        QTest::addColumn<QByteArray>("quoted");
        QTest::addColumn<QByteArray>("decoded");  // empty with a message: refused
        QTest::addColumn<QString>("logged");
        // Octal 101 is 65, "A", and hexadecimal 42 is 66, "B"; the z ends the number because it is
        // no hexadecimal digit.
        QTest::newRow("octal, hexadecimal, letter") << QByteArray("\"\\101\\x42z\"") << QByteArray("ABz") << "";
        QTest::newRow("octal right before the quote") << QByteArray("\"\\101\"") << QByteArray("A") << "";
        // The digits are 41B, and the low byte of 0x41B is 0x1B.
        QTest::newRow("hexadecimal takes every digit") << QByteArray("\"\\x41B\"") << QByteArray("\x1b") << "";
        // Octal 1010 is 520, or 0x208, and the low byte 0x08 remains.
        QTest::newRow("octal past three digits") << QByteArray("\"\\1010\"") << QByteArray("\x08") << "";
        // No digits give the value 0. The length 2 is spelled out because a C string would end at
        // that zero byte.
        QTest::newRow("hexadecimal without digits") << QByteArray("\"\\xg\"") << QByteArray("\0g", 2) << "";
        // The result is a zero byte; plain wrapping at 32 bits would have left 0x41, "A".
        QTest::newRow("value past 32 bits") << QByteArray("\"\\x100000041\"") << QByteArray("\0", 1) << "";
        // Ten digits, yet the value is 0x41: the limit is on the value, not on the number of
        // digits.
        QTest::newRow("leading zeros fit") << QByteArray("\"\\x0000000041\"") << QByteArray("A") << "";
        QTest::newRow("named escapes") << QByteArray("\"\\a\\b\\f\\n\\r\\t\\v\\\\\\\"\"") << QByteArray("\a\b\f\n\r\t\v\\\"") << "";
        QTest::newRow("UTF-8 passes through") << QByteArray("\"Сохранить\"") << QByteArray("Сохранить") << "";
        // C knows this escape and the next one, but the reader refuses both.
        QTest::newRow("question mark escape") << QByteArray("\"\\?\"") << QByteArray() << "Invalid escape sequence character:";
        QTest::newRow("apostrophe escape") << QByteArray("\"\\'\"") << QByteArray() << "Invalid escape sequence character:";
        QTest::newRow("q escape") << QByteArray("\"a\\q\"") << QByteArray() << "Invalid escape sequence character:";
        // The last quote closes the fragment, so nothing is left for the backslash to escape.
        QTest::newRow("backslash before the quote") << QByteArray("\"a\\\"") << QByteArray() << "Unterminated escape sequence...";
        QTest::newRow("one quote") << QByteArray("\"") << QByteArray() << "String fragment is too short";
        QTest::newRow("no opening quote") << QByteArray("a\"") << QByteArray() << "String fragment does not start with \"";
    }
    // Each fragment as the text of an entry: a refused one leaves the keyword line skipped.
    void fragments()
    {
        QFETCH(QByteArray, quoted);
        QFETCH(QByteArray, decoded);
        QFETCH(QString, logged);
        const QString path = write("msgid \"key\"\nmsgstr " + quoted + "\n");
        LogCapture log;
        POTranslator translator(path);
        // Holds for refused fragments as well: a bad msgstr line is skipped and does not reject
        // the file.
        QVERIFY(!translator.isEmpty());
        const QString found = translator.translate("", "key");
        if (logged.isEmpty()) {
            // Compared as bytes with their length, so results containing a zero byte are checked
            // in full.
            QCOMPARE(found.toUtf8(), decoded);
        } else {
            // The msgstr line was skipped, so the entry has an empty text.
            QCOMPARE(found, QString());
            QVERIFY2(log.contains(logged), qPrintable(log.lines().join(u'\n')));
        }
    }

    // A file that cannot be opened ends like a rejected one: the translator is empty, the lookup
    // is null and the log says why.
    void unreadableFile()
    {
        LogCapture log;
        POTranslator translator(m_dir.filePath(QStringLiteral("missing.po")));
        QVERIFY(translator.isEmpty());
        QVERIFY(translator.translate("", "a").isNull());
        QVERIFY(log.contains(QStringLiteral("Failed to open PO file:")));
    }
};

QTEST_GUILESS_MAIN(POTranslatorTest)
#include "tst_POTranslator.moc"
