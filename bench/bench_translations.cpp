// The gettext reader: parsing a 5,000-entry .po file against `msgfmt --check` on the same file,
// and 10^6 lookups against QTranslator on the same entries compiled by lconvert.
#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QTranslator>

#include <vector>

#include "BenchUtil.h"
#include "ui/translations/POTranslator.h"

namespace {

// Both input files are built from the same 5,000 entries, so each comparison works on equal
// content.
constexpr int entries = 5000;
constexpr int lookups = 1000000;

QByteArray context(int i)
{
    // Entries share 50 contexts, 100 to each: entries 7 and 57 both land in Context7, so only the
    // source text tells them apart.
    return "Context" + QByteArray::number(i % 50);
}
QByteArray source(int i)
{
    return "Source text number " + QByteArray::number(i) + " of the interface";
}
QByteArray translation(int i)
{
    return "Übersetzter Text Nummer " + QByteArray::number(i) + " der Oberfläche";
}

bool write(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // A short write counts as failure. The file closes on return, which hands buffered bytes to
    // the system before another program opens the path.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // The entry with the empty msgid is the gettext header; its charset declares how the umlauts
    // in the translations are encoded.
    QByteArray po = "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
    QByteArray ts = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\" language=\"de\">\n";
    for (int i = 0; i < entries; ++i) {
        po += "#: source.cpp:" + QByteArray::number(i) + "\nmsgctxt \"" + context(i) + "\"\nmsgid \"" + source(i) + "\"\nmsgstr \"" + translation(i)
              + "\"\n\n";
        ts += "<context><name>" + context(i) + "</name><message><source>" + source(i) + "</source><translation>" + translation(i)
              + "</translation></message></context>\n";
    }
    ts += "</TS>\n";
    const QString poPath = dir.filePath(QStringLiteral("de.po"));
    const QString tsPath = dir.filePath(QStringLiteral("de.ts"));
    const QString qmPath = dir.filePath(QStringLiteral("de.qm"));
    if (!write(poPath, po) || !write(tsPath, ts))
        return 1;
    // QTranslator loads compiled .qm files, so the .ts text is converted once, outside the timed
    // parts.
    const QString lconvert = QLibraryInfo::path(QLibraryInfo::BinariesPath) + QStringLiteral("/lconvert");
    if (!Bench::runTool(lconvert, {QStringLiteral("-i"), tsPath, QStringLiteral("-o"), qmPath}))
        return 2;

    // Each run builds a new POTranslator from the path, so no run profits from entries an earlier
    // one loaded.
    const Bench::Pair parse = Bench::inTurns(
        7, {[&] { return !POTranslator(poPath).isEmpty(); }},
        {[&] { return Bench::runTool(QStringLiteral("msgfmt"), {QStringLiteral("--check"), QStringLiteral("-o"), QStringLiteral("/dev/null"), poPath}); }});
    if (!parse.ok)
        return 3;
    Bench::print("po_parse_5000_ms", parse.oursMs, "ms");
    Bench::print("po_msgfmt_check_5000_ms", parse.toolMs, "ms");
    Bench::printRatio("po_parse_ratio_msgfmt", parse);

    // The keys are built beforehand so that joining strings is not counted in the lookup times.
    std::vector<QByteArray> contexts, sources;
    for (int i = 0; i < entries; ++i) {
        contexts.push_back(context(i));
        sources.push_back(source(i));
    }
    POTranslator poTranslator(poPath);
    QTranslator qmTranslator;
    if (!qmTranslator.load(qmPath))
        return 4;
    qsizetype found = 0;
    const auto run = [&](const QTranslator &translator) {
        for (int i = 0; i < lookups; ++i) {
            // 7919 and 5000 share no factor, so 5,000 steps in a row reach every entry once, in
            // scattered order: i = 0, 1, 2 gives 0, 2919, 838. A million lookups visit each entry
            // 200 times. The product grows past 7.9 billion, too large for int, hence the LL.
            const int k = int((i * 7919LL) % entries);
            found += translator.translate(contexts[k].constData(), sources[k].constData()).size();
        }
    };
    const Bench::Pair lookup = Bench::inTurns(7, {[&] { run(poTranslator); }}, {[&] { run(qmTranslator); }});
    // Zero means that no lookup returned any text, so the times would say nothing.
    if (found == 0)
        return 5;
    Bench::print("po_lookup_1e6_ms", lookup.oursMs, "ms");
    Bench::print("qm_lookup_1e6_ms", lookup.toolMs, "ms");
    Bench::printRatio("po_lookup_ratio_qtranslator", lookup);
    return 0;
}
