#pragma once

#include <QAnyStringView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QXmlStreamReader>

#include <optional>
#include <variant>

#include "MessageLevel.h"

// Cuts one output stream of the game, fed line by line, into log4j XML events and plain text.
// An event that is not complete yet waits until the lines that complete it arrive.
class LogParser {
public:
    struct LogEvent {
        QString logger;
        MessageLevel level;
        QString levelText;
        QDateTime timestamp;
        QString thread;
        QString message;
    };
    struct PlainText {
        QString message;
    };
    struct Partial {
        QString data;
    };
    using LogEntry = std::variant<LogEvent, PlainText, Partial>;

    struct Error {
        QString message;
        QXmlStreamReader::Error error;
    };

    // One line of output without its line end.
    void appendLine(QAnyStringView chunk);
    // Every entry that can be taken from the front of the buffer now; never a Partial. Empty
    // when the parse hit an error (see getError).
    QList<LogEntry> parseAvailable();
    std::optional<LogEntry> parseNext();
    std::optional<Error> getError() const { return m_error; }

    // The level of a plain line by its text; `previous` is taken for continuation lines.
    static MessageLevel guessLevel(const QString &line, MessageLevel previous);

    // Output that never completes an event is passed on as plain text past this many characters,
    // so that a broken event cannot hold back the rest of the log for ever.
    static constexpr qsizetype maxPendingChars = 64 * 1024;

private:
    std::optional<LogEntry> parseLog4J(qsizetype eventEnd);
    std::optional<LogEvent> parseAttributes();
    void setError();
    void clearError() { m_error.reset(); }

    QString m_buffer;
    QString m_partialData;
    QXmlStreamReader m_parser;
    std::optional<Error> m_error;
};

// Whether the text may be the beginning of a log4j event tag (also a cut-off one, like "<log4").
bool isPotentialLog4JStart(QStringView text);
