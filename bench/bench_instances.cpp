// Discovery and loading of generated instance folders, at 200 and 2,000 instances, so that the
// growth per instance is visible. `find` listing the same instance.cfg files is the yardstick.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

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

    double perInstance200 = 0;
    for (int count : {200, 2000}) {
        QTemporaryDir dir;
        const QString root = dir.filePath(QStringLiteral("instances"));
        makeInstances(root, count);
        auto global = std::make_shared<INISettingsObject>(dir.filePath(QStringLiteral("global.cfg")));

        int wrongCount = -1;
        bool findOk = true;
        const Bench::Pair pair = Bench::inTurns(
            5,
            {[&] {
                InstanceList list(global, root);
                list.loadList();
                if (list.rowCount() != count)
                    wrongCount = list.rowCount();
            }},
            {[&] {
                findOk = Bench::runTool(QStringLiteral("find"), {root, QStringLiteral("-maxdepth"), QStringLiteral("2"),
                                                                 QStringLiteral("-name"), QStringLiteral("instance.cfg")}) && findOk;
            }});
        // A list that lost or invented instances measured something else: no figure for it.
        if (wrongCount >= 0 || !findOk) {
            std::printf("FAILED: %d instances: the list held %d, find %s\n", count, wrongCount,
                        findOk ? "succeeded" : "failed");
            return 1;
        }
        const double listMs = pair.oursMs;
        const double findMs = pair.toolMs;
        const QByteArray prefix = "discovery_" + QByteArray::number(count);
        Bench::print((prefix + "_load_per_instance").constData(), listMs * 1000.0 / count, "us");
        Bench::print((prefix + "_find_per_instance").constData(), findMs * 1000.0 / count, "us");
        Bench::printRatio((prefix + "_ratio_to_find").constData(), pair);
        if (count == 200) {
            perInstance200 = listMs / count;
        } else {
            Bench::printRatio("instances_ratio_find_2000", pair);
            Bench::print("instances_growth", listMs / count / perInstance200, "x");
        }
    }
    return 0;
}
