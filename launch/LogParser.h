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

    // How many characters the parser has looked at so far, for tests and benchmarks: the work
    // must grow with the output, not with the output times the lines of an unfinished event.
    qint64 scannedChars() const { return m_scanned; }

private:
    // Where the scan for the end of the event at the front of the buffer stands. It keeps its
    // place between lines, so each character of the output is looked at a bounded number of
    // times however many lines an event takes (the XML reader itself starts a cut-off CDATA
    // section over again whenever more text arrives).
    enum class Scan {
        Fresh,        // nothing scanned for the text at m_start yet
        Prolog,       // before the first tag: only white space, comments and declarations
        Content,      // inside the event
        TagOpen,      // just after '<'
        Bang,         // after "<!": a comment, a CDATA section or a declaration
        StartTag,
        EndTag,
        Value,        // a quoted attribute value
        CData,
        Comment,
        Instruction,  // <? ... ?>
        Declaration,  // <! ... >
        NotAnEvent,   // the text at m_start is no well-formed event, whatever follows
    };
    enum class Progress { Complete, NeedMore, NotAnEvent };

    Progress scanEvent();
    bool readsAsOneEvent();
    std::optional<LogEntry> parseLog4J(qsizetype eventEnd);
    std::optional<LogEvent> parseAttributes();
    PlainText takeRest();
    void consume(qsizetype count);
    void compact();
    void setError();
    void clearError() { m_error.reset(); }

    // Output not taken yet starts at m_start; what lies before it goes at the next line.
    QString m_buffer;
    qsizetype m_start = 0;
    // A Partial was handed out: the next line continues it after a line end.
    bool m_joinNextLine = false;

    Scan m_scan = Scan::Fresh;
    qsizetype m_scanPos = 0;      // next character of m_buffer to scan
    qsizetype m_markupStart = 0;  // the '<' of the markup being scanned
    bool m_inRootName = false;
    QChar m_quote;
    int m_depth = 0;
    qsizetype m_eventEnd = 0;

    QXmlStreamReader m_parser;
    std::optional<Error> m_error;
    qint64 m_scanned = 0;
};

// Whether the text may be the beginning of a log4j event tag (also a cut-off one, like "<log4").
bool isPotentialLog4JStart(QStringView text);
