/*
 * Lines go in through appendLine() and come out of parseAvailable() as log4j events or plain text.
 * parseNext() works on the front of one shared buffer: scanEvent() looks for the end of an event
 * character by character, readsAsOneEvent() has the XML reader confirm it, and parseLog4J() then
 * reads its fields. Text that cannot begin an event is given out as plain text, while a cut-off
 * event stays in the buffer until later lines complete it. The scan's state lives in members, so
 * whatever moves or drops the front of the buffer must also adjust or reset that state.
 */
#include "LogParser.h"

#include <QRegularExpression>

#include <stdexcept>

namespace {
const QString eventTag = QStringLiteral("log4j:Event");
const QString messageTag = QStringLiteral("log4j:Message");

// The scan and both passes of the XML reader compare the tag name through this one helper, so they
// cannot disagree about its case.
bool isEvent(QStringView name)
{
    return name.compare(eventTag, Qt::CaseInsensitive) == 0;
}

bool isMessage(QStringView name)
{
    return name.compare(messageTag, Qt::CaseInsensitive) == 0;
}

bool isBlank(QStringView text)
{
    for (const QChar c : text)
        if (!c.isSpace())
            return false;
    return true;
}
}  // namespace

// True in both directions of a prefix match: "<log4" is a beginning of the tag, and "<log4j:Event
// logger=" begins with it once its first 12 characters are lower-cased. A lone "<" counts too,
// since the rest may come with the next line; "< b" does not.
bool isPotentialLog4JStart(QStringView text)
{
    if (text.isEmpty() || text.front() != QLatin1Char('<'))
        return false;
    static const QString tagStart = QStringLiteral("<log4j:event");
    // Only the first characters can matter; lower-case no more than that.
    const QString lower = text.left(tagStart.size()).toString().toLower();
    return tagStart.startsWith(lower) || lower.startsWith(tagStart);
}

void LogParser::appendLine(QAnyStringView chunk)
{
    // Must run before text is added, while the scan's marks can still be moved by the same amount
    // as the text.
    compact();
    // Lines arrive without their line end, so the break is put back only inside a pending event,
    // where it may be part of a multi-line message. Other output leaves nothing behind to join.
    if (m_joinNextLine) {
        m_buffer += QLatin1Char('\n');
        m_joinNextLine = false;
    }
    m_buffer += chunk.toString();
}

QList<LogParser::LogEntry> LogParser::parseAvailable()
{
    QList<LogEntry> entries;
    while (true) {
        auto entry = parseNext();
        // Checked before the entry, because a rejected event also comes back as an empty optional
        // and would otherwise look like an exhausted buffer.
        if (m_error)
            return {};
        // A Partial stays in the buffer and parseNext() would return it again at once, so going on
        // without a new line would loop for ever.
        if (!entry || std::holds_alternative<Partial>(*entry))
            break;
        entries.append(std::move(*entry));
    }
    return entries;
}

// Takes one entry off the front. An empty optional means either an empty buffer or, with m_error
// set, a rejected event. A Partial removes no event text: it only shows what is waiting.
std::optional<LogParser::LogEntry> LogParser::parseNext()
{
    clearError();
    if (m_start >= m_buffer.size()) {
        m_buffer.clear();
        m_start = 0;
        m_scan = Scan::Fresh;
        return std::nullopt;
    }

    // Only text not looked at before gets here. A pending event keeps its later scan state, so its
    // beginning is not gone through again with each new line.
    if (m_scan == Scan::Fresh) {
        const QStringView rest = QStringView(m_buffer).mid(m_start);
        qsizetype blank = 0;
        while (blank < rest.size() && rest.at(blank).isSpace())
            ++blank;
        m_scanned += blank;
        // White space alone cannot be part of an event, so it goes out as plain text instead of
        // waiting for one.
        if (blank == rest.size())
            return takeRest();
        m_scan = Scan::Prolog;
        m_scanPos = m_start;
        m_depth = 0;
    }

    if (scanEvent() == Progress::Complete) {
        // The scan only counts tags and does not compare end tag names, so "<log4j:Event></x>"
        // passes it; the reader refuses such text.
        if (readsAsOneEvent())
            return parseLog4J(m_eventEnd);
        // This verdict holds until takeRest() or consume() returns the state to Fresh, so later
        // lines do not start the scan over on the same text.
        m_scan = Scan::NotAnEvent;
    }

    if (isPotentialLog4JStart(QStringView(m_buffer).mid(m_start))) {
        // Exactly 65536 characters may still wait; one more releases the whole rest as plain text.
        if (m_buffer.size() - m_start > maxPendingChars)
            return takeRest();
        // The next line continues this event; the scan keeps its place in it.
        compact();
        m_joinNextLine = true;
        return Partial{m_buffer};
    }

    // The front itself cannot start an event here, so a start found below is at least 1 and
    // consume() always moves forward. For "foo <log4j:Ev" the start is 4: "foo " goes out now, and
    // the next call begins at the '<' and returns a Partial.
    const QStringView rest = QStringView(m_buffer).mid(m_start);
    qsizetype start = -1;
    for (qsizetype at = rest.indexOf(QLatin1Char('<')); at != -1; at = rest.indexOf(QLatin1Char('<'), at + 1)) {
        if (isPotentialLog4JStart(rest.mid(at))) {
            start = at;
            break;
        }
    }
    m_scanned += start == -1 ? rest.size() : start;
    if (start == -1)
        return takeRest();
    const QString before = rest.left(start).toString();
    consume(start);
    // Blank text before a cut-off event is dropped, not reported: indentation is no log entry of
    // its own.
    if (!isBlank(before))
        return PlainText{before};
    compact();
    m_joinNextLine = true;
    return Partial{m_buffer};
}

// Continues from m_scanPos in the state the last call left, and returns NeedMore when the buffer
// runs out. The position, depth, open quote and start of the current markup are all members, so a
// line may break anywhere, even inside "<!--" or an attribute value.
LogParser::Progress LogParser::scanEvent()
{
    // The terminator must begin at or after notBefore, so that characters of the opening markup do
    // not also count for the closing one. In "<!-->" the "-->" would start at offset 2, before the
    // 4 that a comment asks for, so the comment stays open.
    const auto endsWith = [this](qsizetype at, QLatin1String text, qsizetype notBefore) {
        return at - text.size() + 1 >= notBefore && QStringView(m_buffer).mid(at - text.size() + 1, text.size()) == text;
    };
    // XML knows just these four as white space, while QChar::isSpace() takes more, such as the
    // no-break space.
    const auto isXmlSpace = [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
    };
    const qsizetype size = m_buffer.size();
    const qsizetype from = m_scanPos;
    // Every way out goes through here, so the characters passed are counted once and a negative
    // verdict is kept for the next call.
    auto done = [&](Progress progress) {
        m_scanned += m_scanPos - from;
        if (progress == Progress::NotAnEvent)
            m_scan = Scan::NotAnEvent;
        return progress;
    };
    for (; m_scanPos < size; ++m_scanPos) {
        const qsizetype at = m_scanPos;
        const QChar c = m_buffer.at(at);
        switch (m_scan) {
        case Scan::Prolog:
            if (c == QLatin1Char('<')) {
                m_markupStart = at;
                m_scan = Scan::TagOpen;
            } else if (!isXmlSpace(c)) {
                return done(Progress::NotAnEvent);
            }
            break;
        case Scan::Content:
            if (c == QLatin1Char('<')) {
                m_markupStart = at;
                m_scan = Scan::TagOpen;
            }
            break;
        case Scan::TagOpen:
            if (c == QLatin1Char('/')) {
                // An end tag with nothing open cannot belong to an event.
                if (m_depth == 0)
                    return done(Progress::NotAnEvent);
                m_scan = Scan::EndTag;
            } else if (c == QLatin1Char('!')) {
                m_scan = Scan::Bang;
            } else if (c == QLatin1Char('?')) {
                m_scan = Scan::Instruction;
            } else {
                // At depth 0 this is the root element, whose name decides whether the text is an
                // event at all. Names further in are not looked at.
                m_inRootName = m_depth == 0;
                m_scan = Scan::StartTag;
            }
            break;
        case Scan::Bang: {
            // Decided once the text after "<!" can no longer become "--" or "[CDATA[".
            const QStringView sofar = QStringView(m_buffer).mid(m_markupStart + 2, at - m_markupStart - 1);
            static const QString comment = QStringLiteral("--");
            static const QString cdata = QStringLiteral("[CDATA[");
            if (sofar == comment)
                m_scan = Scan::Comment;
            else if (sofar == cdata)
                m_scan = m_depth == 0 ? Scan::Declaration : Scan::CData;
            else if (!comment.startsWith(sofar) && !cdata.startsWith(sofar))
                m_scan = c == QLatin1Char('>') ? (m_depth == 0 ? Scan::Prolog : Scan::Content) : Scan::Declaration;
            break;
        }
        case Scan::StartTag:
            if (m_inRootName && (isXmlSpace(c) || c == QLatin1Char('/') || c == QLatin1Char('>'))) {
                m_inRootName = false;
                // The name is complete only at its first delimiter, so this waits for one. Other
                // markup such as "<html>" is given up here without searching for its end.
                if (!isEvent(QStringView(m_buffer).mid(m_markupStart + 1, at - m_markupStart - 1)))
                    return done(Progress::NotAnEvent);
            }
            // A '>' inside a quoted value must not end the tag, and only the same kind of quote
            // closes the value.
            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                m_quote = c;
                m_scan = Scan::Value;
            } else if (c == QLatin1Char('>')) {
                // "<x/>" opens nothing; the event itself may be such a tag.
                if (m_buffer.at(at - 1) != QLatin1Char('/'))
                    ++m_depth;
                if (m_depth == 0) {
                    m_scan = Scan::Fresh;
                    // The return skips the loop's own increment, so the position is moved here.
                    // m_eventEnd is thus one past the '>', and anything behind it on the line is
                    // left for the next call.
                    m_eventEnd = ++m_scanPos;
                    return done(Progress::Complete);
                }
                m_scan = Scan::Content;
            }
            break;
        case Scan::EndTag:
            if (c == QLatin1Char('>')) {
                m_scan = Scan::Content;
                // Only the depth counts here; whether the end tag's name fits its start tag is
                // left to readsAsOneEvent().
                if (--m_depth == 0) {
                    m_scan = Scan::Fresh;
                    m_eventEnd = ++m_scanPos;
                    return done(Progress::Complete);
                }
            }
            break;
        case Scan::Value:
            if (c == m_quote)
                m_scan = Scan::StartTag;
            break;
        case Scan::CData:
            if (c == QLatin1Char('>') && endsWith(at, QLatin1String("]]>"), m_markupStart + 9))
                m_scan = Scan::Content;
            break;
        case Scan::Comment:
            if (c == QLatin1Char('>') && endsWith(at, QLatin1String("-->"), m_markupStart + 4))
                m_scan = m_depth == 0 ? Scan::Prolog : Scan::Content;
            break;
        case Scan::Instruction:
            if (c == QLatin1Char('>') && endsWith(at, QLatin1String("?>"), m_markupStart + 2))
                m_scan = m_depth == 0 ? Scan::Prolog : Scan::Content;
            break;
        case Scan::Declaration:
            if (c == QLatin1Char('>'))
                m_scan = m_depth == 0 ? Scan::Prolog : Scan::Content;
            break;
        case Scan::Fresh:
        case Scan::NotAnEvent:
            return done(Progress::NotAnEvent);
        }
    }
    return done(Progress::NeedMore);
}

// The XML reader's word on the text the scan found to be one event: only well-formed markup
// counts as an event, as before the scan.
bool LogParser::readsAsOneEvent()
{
    const QString text = m_buffer.mid(m_start, m_eventEnd - m_start);
    m_scanned += text.size();
    m_parser.clear();
    // The log4j prefix is used without a declaration in the output, which a namespace-aware reader
    // would report as an error.
    m_parser.setNamespaceProcessing(false);
    m_parser.addData(text);
    if (!m_parser.readNextStartElement() || !isEvent(m_parser.qualifiedName()))
        return false;
    int depth = 1;
    while (depth > 0 && !m_parser.atEnd() && !m_parser.hasError()) {
        const auto token = m_parser.readNext();
        if (token == QXmlStreamReader::StartElement)
            ++depth;
        else if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    // The offset must equal the length, so that the reader and the scan agree on where the event
    // ends; otherwise the scan's m_eventEnd would cut the buffer in the wrong place.
    return depth == 0 && !m_parser.hasError() && m_parser.characterOffset() == text.size();
}

// Empties the buffer and resets the scan together: marks left from the old text would point into
// whatever is appended next.
LogParser::PlainText LogParser::takeRest()
{
    PlainText text{m_start == 0 ? m_buffer : m_buffer.mid(m_start)};
    m_buffer.clear();
    m_start = 0;
    m_scan = Scan::Fresh;
    return text;
}

// Afterwards m_start is 0. If consume() ran before, the marks are stale and may become negative
// here, but a Fresh scan sets each of them again before reading it.
void LogParser::compact()
{
    if (m_start == 0)
        return;
    // What was handed out goes; the scan's marks move with the text they point into.
    m_buffer.remove(0, m_start);
    m_scanPos -= m_start;
    m_markupStart -= m_start;
    m_eventEnd -= m_start;
    m_start = 0;
}

// Only moves the front; the text itself is removed by the next compact(). Several events on one
// line therefore cost one removal, not one each.
void LogParser::consume(qsizetype count)
{
    m_start = qMin(m_start + count, m_buffer.size());
    m_scan = Scan::Fresh;
}

// Expects text that readsAsOneEvent() has accepted and reads it a second time for its fields. On
// success and on rejection alike the event leaves the buffer.
std::optional<LogParser::LogEntry> LogParser::parseLog4J(qsizetype eventEnd)
{
    // A rejected event is taken off the front, so that the output behind it still gets through.
    auto reject = [this, eventEnd]() -> std::optional<LogEntry> {
        setError();
        if (eventEnd > m_start && eventEnd <= m_buffer.size())
            consume(eventEnd - m_start);
        else
            m_scan = Scan::Fresh;
        return std::nullopt;
    };

    const QString text = m_buffer.mid(m_start, eventEnd - m_start);
    m_scanned += text.size();
    m_parser.clear();
    m_parser.setNamespaceProcessing(false);
    m_parser.addData(text);
    m_parser.readNextStartElement();

    // Attributes belong to the reader's current token, so they must be read before the next
    // readNext().
    auto event = parseAttributes();
    if (!event)
        return reject();

    bool haveMessage = false;
    // The root element is already open. A message element never changes this count, because the
    // loop below also takes its end tag.
    int depth = 1;
    while (!m_parser.atEnd()) {
        const auto token = m_parser.readNext();
        if (m_parser.hasError())
            return reject();
        if (token == QXmlStreamReader::StartElement) {
            if (isMessage(m_parser.qualifiedName())) {
                QString message;
                // The text may come in several pieces, for instance around a CDATA section, so it
                // is collected until the end tag. Tags of other elements inside are skipped but
                // their text is kept. If an event has two messages one after the other, the later
                // one wins.
                while (true) {
                    const auto inner = m_parser.readNext();
                    if (m_parser.hasError() || m_parser.atEnd())
                        return reject();
                    if (inner == QXmlStreamReader::Characters)
                        message += m_parser.text();
                    else if (inner == QXmlStreamReader::EndElement && isMessage(m_parser.qualifiedName()))
                        break;
                }
                event->message = message;
                haveMessage = true;
            } else {
                ++depth;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
            if (depth == 0 && isEvent(m_parser.qualifiedName())) {
                if (!haveMessage) {
                    // Raised on the reader because setError() takes both text and code from there.
                    m_parser.raiseError(QStringLiteral("log4j:Event Missing required attribute: message"));
                    return reject();
                }
                consume(eventEnd - m_start);
                clearError();
                return *event;
            }
        } else if (token == QXmlStreamReader::EndDocument) {
            return reject();
        }
    }
    throw std::runtime_error("unreachable: already verified this was a complete log4j:Event");
}

// An event without a level attribute stays at Info, while a level name that fromName() does not
// know gives Unknown; levelText keeps the name as written.
std::optional<LogParser::LogEvent> LogParser::parseAttributes()
{
    LogEvent event{QString(), MessageLevel::Info, QString(), QDateTime(), QString(), QString()};
    const auto attributes = m_parser.attributes();
    for (const auto &attribute : attributes) {
        const QString name = attribute.qualifiedName().toString();
        const QString value = attribute.value().trimmed().toString();
        if (name == QLatin1String("level")) {
            event.levelText = value;
            event.level = MessageLevel::fromName(value);
        } else if (name == QLatin1String("timestamp")) {
            if (value.isEmpty()) {
                m_parser.raiseError(QStringLiteral("log4j:Event Missing required attribute: timestamp"));
                return std::nullopt;
            }
            // log4j's XML layout writes milliseconds since the epoch.
            event.timestamp = QDateTime::fromMSecsSinceEpoch(value.toLongLong());
        } else if (name == QLatin1String("logger")) {
            event.logger = value;
        } else if (name == QLatin1String("thread")) {
            event.thread = value;
        }
    }
    // Values are trimmed above, so a logger made of spaces counts as missing too.
    if (event.logger.isEmpty()) {
        m_parser.raiseError(QStringLiteral("log4j:Event Missing required attribute: logger"));
        return std::nullopt;
    }
    return event;
}

// Copies the error out of the reader, whose own state is lost when the next event clears it. After
// raiseError() the code is CustomError.
void LogParser::setError()
{
    m_error = Error{m_parser.errorString(), m_parser.error()};
}

// The first matching rule wins, so the order matters. "[12:34:56] [main/WARN]: Exception: x"
// matches the pattern and gives Warning; the later "Exception: " rule is never asked. A level name
// the pattern finds but fromName() does not know gives Unknown without trying the other rules.
MessageLevel LogParser::guessLevel(const QString &line, MessageLevel previous)
{
    static const QRegularExpression pattern(QStringLiteral("^\\[(?<timestamp>[0-9:]+)\\] \\[[^/]+/(?<level>[^\\]]+)\\]"));
    const auto match = pattern.match(line);
    if (match.hasMatch())
        return MessageLevel::fromName(match.captured(QStringLiteral("level")));

    auto contains = [&line](const char *text) { return line.contains(QLatin1String(text)); };
    if (contains("[INFO]") || contains("[CONFIG]") || contains("[FINE]") || contains("[FINER]") || contains("[FINEST]"))
        return MessageLevel::Info;
    if (contains("[SEVERE]") || contains("[STDERR]"))
        return MessageLevel::Error;
    if (contains("[WARNING]"))
        return MessageLevel::Warning;
    if (contains("[DEBUG]"))
        return MessageLevel::Debug;
    if (contains("Exception: ") || contains("Throwable: "))
        return MessageLevel::Error;
    if (line.startsWith(QLatin1String("Caused by: ")) || line.startsWith(QLatin1String("Exception in thread")))
        return MessageLevel::Error;
    if (contains("overwriting existing"))
        return MessageLevel::Fatal;
    // Stack trace lines such as "\tat ..." are indented and name no level, so they take that of
    // the line before. This comes late, so that an indented line with a marker of its own is still
    // judged by it.
    if (line.startsWith(QLatin1Char('\t')) || line.startsWith(QLatin1Char(' ')))
        return previous;
    return MessageLevel::Unknown;
}
