// Discovery and loading of generated instance folders, at 200 and 2,000 instances, so that the
// growth per instance is visible. `find` listing the same instance.cfg files is the yardstick.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <array>
#include <memory>

#include "BenchUtil.h"
#include "core/FileSystem.h"
#include "core/INISettingsObject.h"
#include "instances/InstanceList.h"

namespace {

void makeInstances(const QString &root, int count)
{
    for (int i = 0; i < count; ++i) {
        const QString folder = FS::PathCombine(root, QStringLiteral("Instance %1").arg(i));
        QDir().mkpath(folder);
        QFile file(FS::PathCombine(folder, QStringLiteral("instance.cfg")));
        file.open(QIODevice::WriteOnly);
        file.write(QStringLiteral("[General]\nConfigVersion=1.3\nname=Instance %1\niconKey=default\nuuid=%2\n"
                                  "totalTimePlayed=%3\n")
                       .arg(i)
                       .arg(i, 32, 16, QLatin1Char('0'))
                       .arg(i * 7)
                       .toUtf8());
    }
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The per-instance log lines would measure the terminal, not the registry.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false\ndefault.warning=false"));

    // Both sizes stand side by side and are measured in turns, the list and find at each size
    // in every round, each figure the best of its rounds: a slow moment of the machine then
    // falls on one round of one side, not on the one measurement a growth or a ratio is made of.
    struct Size {
        int count;
        QTemporaryDir dir;
        QString root;
        std::shared_ptr<INISettingsObject> global;
        Bench::Pair toFind;
        double lastListMs = 0;
    };
    std::array<Size, 2> sizes{Size{200}, Size{2000}};
    for (Size &size : sizes) {
        size.root = size.dir.filePath(QStringLiteral("instances"));
        makeInstances(size.root, size.count);
        size.global = std::make_shared<INISettingsObject>(size.dir.filePath(QStringLiteral("global.cfg")));
    }

    // Per instance at 2,000 against per instance at 200, round by round: 1 is linear.
    Bench::Pair growth;
    for (int round = 0; round < 9; ++round) {
        for (Size &size : sizes) {
            int wrongCount = -1;
            QElapsedTimer timer;
            timer.start();
            {
                InstanceList list(size.global, size.root);
                list.loadList();
                if (list.rowCount() != size.count)
                    wrongCount = list.rowCount();
            }
            const double listMs = timer.nsecsElapsed() / 1e6;
            timer.start();
            const bool findOk = Bench::runTool(QStringLiteral("find"), {size.root, QStringLiteral("-maxdepth"), QStringLiteral("2"),
                                                                        QStringLiteral("-name"), QStringLiteral("instance.cfg")});
            const double findMs = timer.nsecsElapsed() / 1e6;
            // A list that lost or invented instances measured something else: no figure for it.
            if (wrongCount >= 0 || !findOk) {
                std::printf("FAILED: %d instances: the list held %d, find %s\n", size.count, wrongCount,
                            findOk ? "succeeded" : "failed");
                return 1;
            }
            Bench::addRound(size.toFind, listMs, findMs);
            size.lastListMs = listMs;
        }
        Bench::addRound(growth, sizes[1].lastListMs / sizes[1].count, sizes[0].lastListMs / sizes[0].count);
    }

    for (const Size &size : sizes) {
        const QByteArray prefix = "discovery_" + QByteArray::number(size.count);
        Bench::print((prefix + "_load_per_instance").constData(), size.toFind.oursMs * 1000.0 / size.count, "us");
        Bench::print((prefix + "_find_per_instance").constData(), size.toFind.toolMs * 1000.0 / size.count, "us");
        Bench::printRatio((prefix + "_ratio_to_find").constData(), size.toFind);
    }
    Bench::printRatio("instances_ratio_find_2000", sizes[1].toFind);
    Bench::printRatio("instances_growth", growth);
    return 0;
}
