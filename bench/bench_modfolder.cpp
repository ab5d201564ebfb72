// A mods folder of generated jars, each with a small fabric.mod.json among a few other entries:
// the time from the start of a load to every mod parsed, at 100 and 1,000 mods, so that the
// growth per mod shows. `bsdtar -xOf` reading each jar's metadata file is the yardstick for the
// same job; `cp -r` of the folder, one process reading every byte, is a second one that process
// start-up does not dominate.
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include "BenchUtil.h"
#include "content/ModFolderModel.h"
#include "GeneratedMods.h"

namespace {

using GeneratedMods::jarName;
using GeneratedMods::makeMods;

// Loads the folder into a fresh model and waits until every mod has been parsed. False when
// the parses did not all end within the ceiling or a mod came out without its id.
bool loadAll(const QString &folder, int count)
{
    ModFolderModel model(QDir(folder), nullptr, false, false);
    if (!GeneratedMods::waitParsed(model, count))
        return false;
    for (const Mod *mod : model.allMods()) {
        if (!mod->valid())
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false\ndefault.warning=false"));

    for (int count : {100, 1000}) {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("mods"));
        if (!makeMods(folder, count)) {
            std::printf("could not write the generated mods\n");
            return 1;
        }

        // The three in turns, so that both ratios share the load's rounds.
        bool complete = true;
        bool toolsOk = true;
        int copies = 0;
        Bench::Pair bsdtar;
        Bench::Pair cp;
        for (int round = 0; round < 3; ++round) {
            const double loadMs = Bench::bestOf(1, [&] { complete = loadAll(folder, count) && complete; });
            const double toolMs = Bench::bestOf(1, [&] {
                for (int i = 0; i < count; ++i)
                    toolsOk = Bench::runTool(QStringLiteral("bsdtar"), {QStringLiteral("-xOf"), QDir(folder).filePath(jarName(i)),
                                                                        QStringLiteral("fabric.mod.json")}) && toolsOk;
            });
            const double copyMs = Bench::bestOf(1, [&] {
                toolsOk = Bench::runTool(QStringLiteral("cp"), {QStringLiteral("-r"), folder, dir.filePath(QStringLiteral("copy%1").arg(++copies))}) &&
                          toolsOk;
            });
            Bench::addRound(bsdtar, loadMs, toolMs, complete && toolsOk);
            Bench::addRound(cp, loadMs, copyMs, complete && toolsOk);
        }
        if (!complete)
            std::printf("modfolder_%d: not every mod was parsed\n", count);
        const double loadMs = bsdtar.oursMs;

        const QByteArray prefix = "modfolder_" + QByteArray::number(count);
        Bench::print((prefix + "_load_ms").constData(), loadMs, "ms");
        Bench::print((prefix + "_load_per_mod").constData(), loadMs * 1000.0 / count, "us");
        Bench::print((prefix + "_bsdtar_per_mod").constData(), bsdtar.toolMs * 1000.0 / count, "us");
        Bench::printRatio((prefix + "_ratio_to_bsdtar").constData(), bsdtar);
        Bench::print((prefix + "_cp_ms").constData(), cp.toolMs, "ms");
        Bench::printRatio((prefix + "_ratio_to_cp").constData(), cp);
    }
    return 0;
}
