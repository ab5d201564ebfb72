/*
 * Drives a log parser step by step: text goes in through appendLine, and parseAvailable hands back
 * the entries that are ready, either plain text or a log4j XML event. What can't be decided yet
 * stays inside the parser, so the result of one call depends on the lines before it. Later cases
 * bound how long text may be held and how often its characters are looked at, and check two
 * helpers: one tells whether text may begin an event, the other guesses the level of a plain line.
 */
#include <QTest>

#include "launch/LogParser.h"

namespace {
// Feeds each line and collects every entry the parser gives back.
QList<LogParser::LogEntry> feed(LogParser &parser, const QStringList &lines)
{
    QList<LogParser::LogEntry> all;
    for (const QString &line : lines) {
        // Parsing after every line puts the parser through its waiting states, which a single call
        // at the end would skip.
        parser.appendLine(line);
        all += parser.parseAvailable();
    }
    return all;
}

// Turns an event into a fixed marker text, so a comparison with the expected text fails and shows
// that the kind was wrong.
QString plain(const LogParser::LogEntry &entry)
{
    const auto *text = std::get_if<LogParser::PlainText>(&entry);
    return text ? text->message : QStringLiteral("<not plain>");
}
}  // namespace

class LogParserTest : public QObject {
    Q_OBJECT

private slots:
    void eventSplitOverLines()
    {
        LogParser parser;
        parser.appendLine(QStringLiteral("<log4j:Event logger=\"a\" timestamp=\"1000\" level=\"WARN\" thread=\"main\">"));
        // An empty list here means waiting, not failure: no entry comes out until the closing tag
        // has arrived.
        QVERIFY(parser.parseAvailable().isEmpty());
        parser.appendLine(QStringLiteral("  <log4j:Message><![CDATA[hi]]></log4j:Message>"));
        QVERIFY(parser.parseAvailable().isEmpty());
        parser.appendLine(QStringLiteral("</log4j:Event>"));
        const auto entries = parser.parseAvailable();
        QCOMPARE(entries.size(), 1);
        const auto &event = std::get<LogParser::LogEvent>(entries.first());
        QCOMPARE(event.logger, QStringLiteral("a"));
        QCOMPARE(int(event.level), int(MessageLevel::Warning));
        QCOMPARE(event.levelText, QStringLiteral("WARN"));
        // log4j writes milliseconds.
        QCOMPARE(event.timestamp.toMSecsSinceEpoch(), qint64(1000));
        QCOMPARE(event.thread, QStringLiteral("main"));
        QCOMPARE(event.message, QStringLiteral("hi"));
        QVERIFY(!parser.getError());
    }

    // What log4j 2's XmlLayout really prints, including the namespace declaration and a
    // multi-line message with markup characters.
    void realLayoutOutput()
    {
        LogParser parser;
        const auto entries = feed(parser, {
                                              QStringLiteral("<log4j:Event logger=\"net.minecraft.client.Minecraft\" "
                                                             "timestamp=\"1700000000123\" level=\"INFO\" thread=\"Render thread\">"),
                                              QStringLiteral("  <log4j:Message><![CDATA[Setting user: Steve <3 & co]]></log4j:Message>"),
                                              QStringLiteral("</log4j:Event>"),
                                              QString(),
                                          });
        // The line end after the closing tag and the empty line fed last must not become entries
        // of their own.
        QCOMPARE(entries.size(), 1);
        const auto &event = std::get<LogParser::LogEvent>(entries.first());
        QCOMPARE(event.message, QStringLiteral("Setting user: Steve <3 & co"));
        QCOMPARE(event.timestamp, QDateTime::fromMSecsSinceEpoch(1700000000123));
        QCOMPARE(event.thread, QStringLiteral("Render thread"));
    }

    void plainAndPartial_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("plain");
        QTest::newRow("word") << QStringList{"hello"} << QStringList{"hello"};
        QTest::newRow("blanks") << QStringList{"   "} << QStringList{"   "};
        // One angle bracket could still grow into an event's start tag, so it is held back and
        // nothing is returned.
        QTest::newRow("lone angle waits") << QStringList{"<"} << QStringList{};
        QTest::newRow("other element is plain") << QStringList{"<b>text</b>"} << QStringList{"<b>text</b>"};
        // Text in front of a possible event is released at once, with its trailing space; the
        // cut-off tag stays in the parser.
        QTest::newRow("text then tag start") << QStringList{"abc <log4j:Ev"} << QStringList{"abc "};
    }
    void plainAndPartial()
    {
        QFETCH(QStringList, lines);
        // QFETCH names the variable after the column, and here that hides the helper function
        // plain; hence the ::plain call in the loop.
        QFETCH(QStringList, plain);
        LogParser parser;
        QStringList got;
        for (const auto &entry : feed(parser, lines))
            got << ::plain(entry);
        QCOMPARE(got, plain);
    }

    void partialJoinedAfterLineEnd()
    {
        LogParser parser;
        // The tag is cut between two attributes, where XML needs white space. The line end put in
        // by the join supplies it; without it the timestamp and thread attributes would touch and
        // the tag would be malformed.
        parser.appendLine(QStringLiteral("abc <log4j:Event logger=\"l\" timestamp=\"5\""));
        QCOMPARE(plain(parser.parseAvailable().value(0)), QStringLiteral("abc "));
        // The rest of the start tag arrives on the next line; the two are joined by a line end.
        const auto entries = feed(parser, {QStringLiteral("thread=\"t\"><log4j:Message>m</log4j:Message></log4j:Event>")});
        QCOMPARE(entries.size(), 1);
        QCOMPARE(std::get<LogParser::LogEvent>(entries.first()).thread, QStringLiteral("t"));
    }

    void textBeforeEventInOneChunk()
    {
        LogParser parser;
        parser.appendLine(QStringLiteral("before<log4j:Event logger=\"l\" timestamp=\"1\"><log4j:Message>m</log4j:Message></log4j:Event>"));
        const auto entries = parser.parseAvailable();
        QCOMPARE(entries.size(), 2);
        QCOMPARE(plain(entries.at(0)), QStringLiteral("before"));
        QCOMPARE(std::get<LogParser::LogEvent>(entries.at(1)).message, QStringLiteral("m"));
    }

    void attributeDefaults()
    {
        LogParser parser;
        // Both level and timestamp are left out. The event is still accepted: the level falls back
        // to Info and the timestamp stays an invalid QDateTime.
        parser.appendLine(QStringLiteral("<log4j:Event logger=\"l\"><log4j:Message>m</log4j:Message></log4j:Event>"));
        const auto entries = parser.parseAvailable();
        QCOMPARE(entries.size(), 1);
        const auto &event = std::get<LogParser::LogEvent>(entries.first());
        QCOMPARE(int(event.level), int(MessageLevel::Info));
        QVERIFY(!event.timestamp.isValid());
    }

    void rejectedEvents_data()
    {
        QTest::addColumn<QString>("chunk");
        QTest::addColumn<QString>("error");
        QTest::newRow("no message") << "<log4j:Event logger=\"a\" timestamp=\"1\"/>"
                                    << "log4j:Event Missing required attribute: message";
        // A timestamp that is present but blank is refused, while attributeDefaults shows that one
        // left out altogether is accepted.
        QTest::newRow("blank timestamp") << "<log4j:Event logger=\"a\" timestamp=\" \"><log4j:Message>m</log4j:Message></log4j:Event>"
                                         << "log4j:Event Missing required attribute: timestamp";
        QTest::newRow("no logger") << "<log4j:Event timestamp=\"1\"><log4j:Message>m</log4j:Message></log4j:Event>"
                                   << "log4j:Event Missing required attribute: logger";
    }
    // A rejected event is reported once and taken out of the way: the output after it still
    // comes through.
    void rejectedEvents()
    {
        QFETCH(QString, chunk);
        QFETCH(QString, error);
        LogParser parser;
        parser.appendLine(chunk);
        QVERIFY(parser.parseAvailable().isEmpty());
        QVERIFY(parser.getError());
        QCOMPARE(parser.getError()->message, error);
        QCOMPARE(parser.getError()->error, QXmlStreamReader::CustomError);

        parser.appendLine(QStringLiteral("next line"));
        // The error belongs to the parse before: this call clears it, and the rejected chunk does
        // not come back as text.
        const auto entries = parser.parseAvailable();
        QVERIFY(!parser.getError());
        QCOMPARE(entries.size(), 1);
        QCOMPARE(plain(entries.first()), QStringLiteral("next line"));
    }

    // Broken markup that starts like an event waits, but not for ever: past the limit it is
    // passed on as text so the log keeps moving.
    void brokenEventIsBounded()
    {
        LogParser parser;
        parser.appendLine(QStringLiteral("<log4j:Event logger=\"a\"><broken"));
        QVERIFY(parser.parseAvailable().isEmpty());
        const QString filler(1000, QLatin1Char('x'));
        QList<LogParser::LogEntry> entries;
        // At most 70 fillers of 1,001 characters with their line ends are fed, about 70,000 in
        // all, so the limit must lie below that. The loop ends with the first entry; without one
        // the size check fails.
        for (int i = 0; i < 70 && entries.isEmpty(); ++i) {
            parser.appendLine(filler);
            entries = parser.parseAvailable();
        }
        QCOMPARE(entries.size(), 1);
        QVERIFY(plain(entries.first()).startsWith(QStringLiteral("<log4j:Event logger=\"a\"><broken\n")));
        // Nothing of the broken event may be left behind, or it would show up in front of this
        // line.
        parser.appendLine(QStringLiteral("after"));
        QCOMPARE(plain(parser.parseAvailable().value(0)), QStringLiteral("after"));
    }

    // The work grows with the output: an event whose message runs over a thousand lines (a
    // stack trace) is not parsed again from its start for every line that arrives.
    void workGrowsWithTheOutput_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("kinds");  // "event" or "plain" for each entry, in order

        const QString start = QStringLiteral("<log4j:Event logger=\"a\" timestamp=\"1\" level=\"ERROR\" thread=\"main\">");
        QStringList trace{start, QStringLiteral("  <log4j:Message><![CDATA[java.lang.IllegalStateException: boom")};
        for (int i = 0; i < 1500; ++i)
            trace << QStringLiteral("\tat a.b.C.method%1(C.java:%1)").arg(i);
        trace << QStringLiteral("]]></log4j:Message>") << QStringLiteral("</log4j:Event> after");
        QTest::newRow("event over 1500 lines") << trace << QStringList{"event", "plain"};

        // A start tag that never ends waits until the limit, then goes out as text.
        QStringList broken{QStringLiteral("<log4j:Event logger=\"a\" timestamp=\"1\"")};
        for (int i = 0; i < 4000; ++i)
            broken << QStringLiteral("line %1 of something else").arg(i);
        // The first entry is the text held up to the limit; the lines after it flow as plain text
        // again. Six are listed, and any further ones are not compared.
        QTest::newRow("start tag that never ends") << broken << QStringList{"plain", "plain", "plain", "plain", "plain", "plain"};

        // Many events in one line, each taken off the front in turn.
        const QString event = QStringLiteral("<log4j:Event logger=\"l\" timestamp=\"1\"><log4j:Message>m</log4j:Message></log4j:Event>");
        // Taking off the front event must not cost a pass over the rest: with 2,000 events that
        // would come to about 1,000 looks at each character.
        QTest::newRow("2000 events in one line") << QStringList{event.repeated(2000)} << QStringList(2000, QStringLiteral("event"));
    }
    void workGrowsWithTheOutput()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, kinds);
        LogParser parser;
        qint64 input = 0;
        QStringList got;
        for (const auto &entry : feed(parser, lines))
            got << (std::holds_alternative<LogParser::LogEvent>(entry) ? QStringLiteral("event") : QStringLiteral("plain"));
        // The + 1 counts the line end added to each line. The bound below allows 8 looks per
        // character plus a fixed 4,096, which matters for short input. Parsing the 1,500-line
        // trace again from its start on every line would take around 750 looks per character, far
        // over it.
        for (const QString &line : lines)
            input += line.size() + 1;
        QCOMPARE(got.mid(0, kinds.size()), kinds);
        QVERIFY(!parser.getError());
        // A handful of looks at each character, whatever the shape of the output.
        QVERIFY2(parser.scannedChars() <= 8 * input + 4096,
                 qPrintable(QStringLiteral("%1 characters scanned for %2 of output").arg(parser.scannedChars()).arg(input)));
    }

    void potentialStart_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("potential");
        // Empty text is a prefix of everything, but it counts as no start.
        QTest::newRow("empty") << "" << false;
        QTest::newRow("cut off") << "<log4" << true;
        QTest::newRow("upper case") << "<LOG4J:EVENT logger" << true;
        // It shares <log with <log4j:Event and differs at the fifth character, which is enough to
        // rule it out.
        QTest::newRow("other tag") << "<logger" << false;
        QTest::newRow("no angle") << "log4j:Event" << false;
    }
    void potentialStart()
    {
        QFETCH(QString, text);
        QFETCH(bool, potential);
        QCOMPARE(isPotentialLog4JStart(text), potential);
    }

    void guessLevel_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("previous");
        QTest::addColumn<int>("level");
        QTest::newRow("bracketed time and level") << "[12:00:00] [main/WARN]: x" << 0 << int(MessageLevel::Warning);
        // A bracketed level that can't be read settles the result: the Exception: later in the
        // line does not raise it to Error.
        QTest::newRow("unknown bracketed level") << "[12:00:00] [main/NOPE]: Exception: x" << 0 << int(MessageLevel::Unknown);
        QTest::newRow("exception") << "java.lang.IllegalStateException: bad" << 0 << int(MessageLevel::Error);
        QTest::newRow("caused by") << "Caused by: x" << 0 << int(MessageLevel::Error);
        // A line that starts with a tab or a space carries on the one before it, such as a stack
        // frame, and takes over its level.
        QTest::newRow("continuation tab") << "\tat a.b(C.java)" << int(MessageLevel::Error) << int(MessageLevel::Error);
        QTest::newRow("continuation space") << " more" << int(MessageLevel::Warning) << int(MessageLevel::Warning);
        // Without leading white space the previous level is not inherited, so Error does not
        // spread to this line.
        QTest::newRow("plain word") << "word" << int(MessageLevel::Error) << int(MessageLevel::Unknown);
        // With both markers present, FINE decides and gives Info; the WARNING does not override
        // it.
        QTest::newRow("fine before warning") << "[FINE] [WARNING]" << 0 << int(MessageLevel::Info);
        QTest::newRow("severe") << "2013 [SEVERE] x" << 0 << int(MessageLevel::Error);
        QTest::newRow("overwriting") << "overwriting existing entry" << 0 << int(MessageLevel::Fatal);
        QTest::newRow("case sensitive") << "[info] x" << 0 << int(MessageLevel::Unknown);
    }
    void guessLevel()
    {
        QFETCH(QString, line);
        QFETCH(int, previous);
        QFETCH(int, level);
        QCOMPARE(int(LogParser::guessLevel(line, MessageLevel(MessageLevel::Enum(previous)))), level);
    }
};

QTEST_GUILESS_MAIN(LogParserTest)
#include "tst_LogParser.moc"
