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
#include "core/archive/ArchiveWriter.h"

namespace {

QString jarName(int i)
{
    return QStringLiteral("mod%1.jar").arg(i, 4, 10, QLatin1Char('0'));
}

bool makeMods(const QString &folder, int count)
{
    QDir().mkpath(folder);
    QRandomGenerator random(count);
    for (int i = 0; i < count; ++i) {
        const QString id = QStringLiteral("mod%1").arg(i, 4, 10, QLatin1Char('0'));
        // Every mod after the first needs the one before it, so the dependency graph has work.
        const QString depends = i > 0 ? QStringLiteral(R"(,"depends":{"mod%1":"*"})").arg(i - 1, 4, 10, QLatin1Char('0'))
                                      : QString();
        const QByteArray metadata = QStringLiteral(R"({"schemaVersion":1,"id":"%1","version":"1.%2.0","name":"Mod %2",)"
                                                   R"("description":"Generated mod %2","authors":["Bench"]%3})")
                                        .arg(id)
                                        .arg(i)
                                        .arg(depends)
                                        .toUtf8();
        QByteArray classFile(4096, '\0');
        for (char &c : classFile)
            c = char(random.bounded(256));

        KVLZip::ArchiveWriter jar(QDir(folder).filePath(jarName(i)));
        if (!jar.open() || !jar.addFile(QStringLiteral("META-INF/MANIFEST.MF"), QByteArray("Manifest-Version: 1.0\n")) ||
            !jar.addFile(QStringLiteral("com/example/%1/Main.class").arg(id), classFile) ||
            !jar.addFile(QStringLiteral("assets/%1/lang/en_us.json").arg(id), QByteArray(R"({"item.example":"Example"})")) ||
            !jar.addFile(QStringLiteral("fabric.mod.json"), metadata) || !jar.close())
            return false;
    }
    return true;
}

// Loads the folder into a fresh model and waits until every mod has been parsed. False when
// the parses did not all end within the ceiling or a mod came out without its id.
bool loadAll(const QString &folder, int count)
{
    ModFolderModel model(QDir(folder), nullptr, false, false);
    QEventLoop loop;
    bool scanned = false;
    const auto checkDone = [&] {
        if (scanned && !model.hasPendingParseTasks())
            loop.quit();
    };
    QObject::connect(&model, &ResourceFolderModel::updateFinished, &loop, [&] {
        scanned = true;
        checkDone();
    });
    QObject::connect(&model, &ResourceFolderModel::parseFinished, &loop, checkDone);
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    model.update();
    loop.exec();

    if (model.rowCount() != count || model.hasPendingParseTasks())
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

        bool complete = true;
        const double loadMs = Bench::bestOf(3, [&] { complete = loadAll(folder, count) && complete; });
        const double toolMs = Bench::bestOf(3, [&] {
            for (int i = 0; i < count; ++i)
                Bench::runTool(QStringLiteral("bsdtar"),
                               {QStringLiteral("-xOf"), QDir(folder).filePath(jarName(i)), QStringLiteral("fabric.mod.json")});
        });
        int copies = 0;
        const double copyMs = Bench::bestOf(3, [&] {
            Bench::runTool(QStringLiteral("cp"), {QStringLiteral("-r"), folder, dir.filePath(QStringLiteral("copy%1").arg(++copies))});
        });
        if (!complete)
            std::printf("modfolder_%d: not every mod was parsed\n", count);

        const QByteArray prefix = "modfolder_" + QByteArray::number(count);
        Bench::print((prefix + "_load_ms").constData(), loadMs, "ms");
        Bench::print((prefix + "_load_per_mod").constData(), loadMs * 1000.0 / count, "us");
        Bench::print((prefix + "_bsdtar_per_mod").constData(), toolMs * 1000.0 / count, "us");
        Bench::print((prefix + "_ratio_to_bsdtar").constData(), loadMs / toolMs, "x");
        Bench::print((prefix + "_cp_ms").constData(), copyMs, "ms");
        Bench::print((prefix + "_ratio_to_cp").constData(), loadMs / copyMs, "x");
    }
    return 0;
}
