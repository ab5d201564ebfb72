// The game's log, line by line, through the log4j event parser.
#include "FuzzSupport.h"
#include "launch/LogParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    LogParser parser;
    const QString text = QString::fromUtf8(Fuzz::bytes(data, size));
    qsizetype chars = 0;
    for (const QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        parser.appendLine(line);
        chars += line.size() + 1;
        for (const auto &entry : parser.parseAvailable())
            if (const auto *event = std::get_if<LogParser::LogEvent>(&entry))
                LogParser::guessLevel(event->message, event->level);
    }
    // The work stays linear in the output, whatever its shape.
    if (parser.scannedChars() > 16 * chars + 4096)
        __builtin_trap();
    return 0;
}
