#include "LogParser.h"

#include <QRegularExpression>

#include <stdexcept>

namespace {
const QString eventTag = QStringLiteral("log4j:Event");
const QString messageTag = QStringLiteral("log4j:Message");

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
    if (!m_partialData.isEmpty()) {
        m_buffer = m_partialData + QLatin1Char('\n');
        m_partialData.clear();
    }
    m_buffer += chunk.toString();
}

QList<LogParser::LogEntry> LogParser::parseAvailable()
{
    QList<LogEntry> entries;
    while (true) {
        auto entry = parseNext();
        if (m_error)
            return {};
        if (!entry || std::holds_alternative<Partial>(*entry))
            break;
        entries.append(std::move(*entry));
    }
    return entries;
}

std::optional<LogParser::LogEntry> LogParser::parseNext()
{
    clearError();
    if (m_buffer.isEmpty())
        return std::nullopt;
    if (isBlank(m_buffer)) {
        PlainText text{m_buffer};
        m_buffer.clear();
        return text;
    }

    m_parser.clear();
    m_parser.setNamespaceProcessing(false);
    m_parser.addData(m_buffer);
    if (m_parser.readNextStartElement() && isEvent(m_parser.qualifiedName())) {
        int depth = 1;
        while (depth > 0 && !m_parser.atEnd() && !m_parser.hasError()) {
            const auto token = m_parser.readNext();
            if (token == QXmlStreamReader::StartElement)
                ++depth;
            else if (token == QXmlStreamReader::EndElement)
                --depth;
        }
        if (depth == 0 && !m_parser.hasError())
            return parseLog4J(m_parser.characterOffset());
    }

    if (isPotentialLog4JStart(m_buffer)) {
        if (m_buffer.size() > maxPendingChars) {
            PlainText text{m_buffer};
            m_buffer.clear();
            return text;
        }
        m_partialData = m_buffer;
        return Partial{m_partialData};
    }

    qsizetype start = -1;
    for (qsizetype at = m_buffer.indexOf(QLatin1Char('<')); at != -1; at = m_buffer.indexOf(QLatin1Char('<'), at + 1)) {
        if (isPotentialLog4JStart(QStringView(m_buffer).mid(at))) {
            start = at;
            break;
        }
    }
    if (start == -1) {
        PlainText text{m_buffer};
        m_buffer.clear();
        return text;
    }
    const QString before = m_buffer.left(start);
    m_buffer.remove(0, start);
    if (!isBlank(before))
        return PlainText{before};
    m_partialData = m_buffer;
    return Partial{m_partialData};
}

std::optional<LogParser::LogEntry> LogParser::parseLog4J(qsizetype eventEnd)
{
    // A rejected event is taken off the front, so that the output behind it still gets through.
    auto reject = [this, eventEnd]() -> std::optional<LogEntry> {
        setError();
        if (eventEnd > 0 && eventEnd <= m_buffer.size())
            m_buffer.remove(0, eventEnd);
        return std::nullopt;
    };

    m_parser.clear();
    m_parser.setNamespaceProcessing(false);
    m_parser.addData(m_buffer);
    m_parser.readNextStartElement();

    auto event = parseAttributes();
    if (!event)
        return reject();

    bool haveMessage = false;
    int depth = 1;
    while (!m_parser.atEnd()) {
        const auto token = m_parser.readNext();
        if (m_parser.hasError())
            return reject();
        if (token == QXmlStreamReader::StartElement) {
            if (isMessage(m_parser.qualifiedName())) {
                QString message;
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
                    m_parser.raiseError(QStringLiteral("log4j:Event Missing required attribute: message"));
                    return reject();
                }
                const qsizetype offset = m_parser.characterOffset();
                if (offset >= 1 && offset <= m_buffer.size())
                    m_buffer.remove(0, offset);
                clearError();
                return *event;
            }
        } else if (token == QXmlStreamReader::EndDocument) {
            return reject();
        }
    }
    throw std::runtime_error("unreachable: already verified this was a complete log4j:Event");
}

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
    if (event.logger.isEmpty()) {
        m_parser.raiseError(QStringLiteral("log4j:Event Missing required attribute: logger"));
        return std::nullopt;
    }
    return event;
}

void LogParser::setError()
{
    m_error = Error{m_parser.errorString(), m_parser.error()};
}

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
    if (line.startsWith(QLatin1Char('\t')) || line.startsWith(QLatin1Char(' ')))
        return previous;
    return MessageLevel::Unknown;
}
