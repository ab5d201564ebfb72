// The game log parser on two shapes of the same amount of output (about 60 KB, under the
// parser's limit for one pending event): short lines and one-line log4j events, and one event
// whose message is a stack trace over some 1,800 lines, which stays unfinished until its last
// line. Parsing must be linear in the output, so the two should cost about the same: the
// figure to read is their ratio, and the characters scanned per character of output.

#include <QCoreApplication>
#include <QStringList>

#include "BenchUtil.h"
#include "launch/LogParser.h"

namespace {
constexpr qsizetype targetChars = 60 * 1000;

QStringList normalOutput()
{
    QStringList lines;
    qsizetype size = 0;
    for (int i = 0; size < targetChars; ++i) {
        QString line = i % 2 ? QStringLiteral("[12:00:00] [Render thread/INFO]: Loaded chunk %1").arg(i)
                             : QStringLiteral("<log4j:Event logger=\"net.minecraft.client.Minecraft\" timestamp=\"1700000000000\" "
                                              "level=\"INFO\" thread=\"Render thread\"><log4j:Message><![CDATA[Chunk %1]]>"
                                              "</log4j:Message></log4j:Event>")
                                   .arg(i);
        size += line.size() + 1;
        lines << line;
    }
    return lines;
}

QStringList unfinishedEvent()
{
    QStringList lines{QStringLiteral("<log4j:Event logger=\"net.minecraft.client.Minecraft\" timestamp=\"1700000000000\" "
                                     "level=\"ERROR\" thread=\"Render thread\">"),
                      QStringLiteral("  <log4j:Message><![CDATA[java.lang.IllegalStateException: broken state")};
    qsizetype size = lines.first().size() + lines.last().size() + 2;
    for (int i = 0; size < targetChars; ++i) {
        QString line = QStringLiteral("\tat net.minecraft.Thing.method%1(Thing.java:%1)").arg(i);
        size += line.size() + 1;
        lines << line;
    }
    lines << QStringLiteral("]]></log4j:Message>") << QStringLiteral("</log4j:Event>");
    return lines;
}

struct Run {
    explicit Run(QStringList all) : lines(std::move(all))
    {
        for (const QString &line : lines)
            chars += line.size() + 1;
    }

    QStringList lines;
    double ms = 0;
    qint64 scanned = 0;
    qsizetype chars = 0;
    int entries = 0;
};

void parseAll(Run &run)
{
    LogParser parser;
    int entries = 0;
    for (const QString &line : std::as_const(run.lines)) {
        parser.appendLine(line);
        entries += parser.parseAvailable().size();
    }
    run.scanned = parser.scannedChars();
    run.entries = entries;
}
}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Run normal(normalOutput());
    Run unfinished(unfinishedEvent());
    // The ratio's two sides in turns; the unfinished event is the one measured against the normal.
    const Bench::Pair pair = Bench::inTurns(5, {[&] { parseAll(unfinished); }}, {[&] { parseAll(normal); }});
    unfinished.ms = pair.oursMs;
    normal.ms = pair.toolMs;

    Bench::print("logparser_normal_chars", double(normal.chars), "chars");
    Bench::print("logparser_normal_entries", normal.entries, "entries");
    Bench::print("logparser_normal_time", normal.ms, "ms");
    Bench::print("logparser_normal_scanned_per_char", double(normal.scanned) / normal.chars, "x");
    Bench::print("logparser_unfinished_chars", double(unfinished.chars), "chars");
    Bench::print("logparser_unfinished_entries", unfinished.entries, "entries");
    Bench::print("logparser_unfinished_time", unfinished.ms, "ms");
    Bench::print("logparser_unfinished_scanned_per_char", double(unfinished.scanned) / unfinished.chars, "x");
    Bench::printRatio("logparser_ratio_unfinished", pair);
    return 0;
}
