// The two hot paths of the export dialogs. The file filter: FileIgnoreProxy::filterFile over
// 10^5 files with 500 blocked paths, alone and while walking the folder. The instance zip: collecting and zipping an instance folder with the
// filter, against bsdtar -a -cf of the same folder. The filter's yardstick is find pruning the
// blocked folders piped into grep -vxF dropping the blocked files, the same filtering at the
// tools' normal pace.
//
//   bench_exports [--zip-mb N]   (N megabytes of instance files, 200 by default; 2048 for the full run)
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "BenchUtil.h"
#include "core/FileIgnoreProxy.h"
#include "core/archive/ExportToZipTask.h"
#include "core/archive/KVLZip.h"

namespace {

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QFile::WriteOnly) && file.write(data) == data.size();
}

// 100 folders of 1000 empty files below `root`.
bool makeFileTree(const QString &root)
{
    for (int folder = 0; folder < 100; ++folder) {
        const QString path = QStringLiteral("%1/d%2").arg(root).arg(folder);
        if (!QDir().mkpath(path))
            return false;
        for (int file = 0; file < 1000; ++file) {
            if (!writeFile(QStringLiteral("%1/f%2.txt").arg(path).arg(file), QByteArray()))
                return false;
        }
    }
    return true;
}

// Five whole folders and 495 single files, spread over the tree.
QStringList blockedPaths()
{
    QStringList paths;
    for (int folder = 0; folder < 5; ++folder)
        paths << QStringLiteral("d%1").arg(folder * 20 + 3);
    for (int i = 0; i < 495; ++i)
        paths << QStringLiteral("d%1/f%2.txt").arg((i * 7) % 100).arg((i * 131) % 1000);
    return paths;
}

void configure(FileIgnoreProxy &proxy, const QStringList &blocked)
{
    proxy.ignoredNames << QStringLiteral(".DS_Store") << QStringLiteral("thumbs.db") << QStringLiteral("Thumbs.db");
    for (const char *path : {"logs", "crash-reports", ".cache", ".fabric", ".quilt"})
        proxy.ignoredPaths.insert(QString::fromLatin1(path));
    proxy.setBlockedPaths(blocked);
}

bool runTask(Task &task)
{
    QEventLoop loop;
    QObject::connect(&task, &Task::finished, &loop, &QEventLoop::quit);
    task.start();
    if (!task.isFinished())
        loop.exec();
    return task.wasSuccessful();
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.warning=false"));
    qint64 zipMegabytes = 200;
    const QStringList args = app.arguments();
    const qsizetype sizeArg = args.indexOf(QStringLiteral("--zip-mb"));
    if (sizeArg >= 0 && sizeArg + 1 < args.size())
        zipMegabytes = args.at(sizeArg + 1).toLongLong();

    QTemporaryDir dir;
    const QString tree = dir.filePath("tree");
    if (!makeFileTree(tree)) {
        std::printf("could not make the file tree\n");
        return 1;
    }
    const QStringList blocked = blockedPaths();
    FileIgnoreProxy proxy(tree);
    configure(proxy, blocked);

    QList<QFileInfo> all;
    if (!KVLZip::collectFileListRecursively(tree, QString(), &all, {}) || all.size() != 100000) {
        std::printf("could not list the file tree\n");
        return 1;
    }
    int left = 0;
    const double filterOnly = Bench::bestOf(5, [&] {
        left = 0;
        for (const QFileInfo &file : std::as_const(all))
            left += proxy.filterFile(file) ? 1 : 0;
    });
    QList<QFileInfo> kept;
    // The same filtering with the standard tools at their normal pace: find prunes the blocked
    // folders and lists the rest, grep drops the blocked files by whole name from one list.
    QStringList findArgs{tree, QStringLiteral("(")};
    QByteArray blockedFiles;
    bool firstFolder = true;
    for (const QString &path : blocked) {
        if (path.endsWith(QLatin1String(".txt"))) {
            blockedFiles += (tree + u'/' + path).toUtf8() + '\n';
            continue;
        }
        if (!firstFolder)
            findArgs << QStringLiteral("-o");
        firstFolder = false;
        findArgs << QStringLiteral("-path") << tree + u'/' + path;
    }
    findArgs << QStringLiteral(")") << QStringLiteral("-prune") << QStringLiteral("-o") << QStringLiteral("-type") << QStringLiteral("f")
             << QStringLiteral("-print");
    const QString blockedList = dir.filePath("blocked-files.txt");
    writeFile(blockedList, blockedFiles);
    bool findOk = true;
    int findKept = -1;
    const Bench::Pair walk = Bench::inTurns(5, {[&] {
        kept.clear();
        KVLZip::collectFileListRecursively(tree, QString(), &kept, [&](const QFileInfo &file) { return proxy.filterFile(file); });
    }}, {[&] {
        QProcess lister;
        QProcess filter;
        lister.setStandardOutputProcess(&filter);
        filter.start(QStringLiteral("grep"), {QStringLiteral("-c"), QStringLiteral("-v"), QStringLiteral("-x"), QStringLiteral("-F"),
                                              QStringLiteral("-f"), blockedList});
        lister.start(QStringLiteral("find"), findArgs);
        findOk = lister.waitForFinished(600000) && lister.exitCode() == 0 && filter.waitForFinished(600000) && findOk;
        findKept = filter.readAllStandardOutput().trimmed().toInt();
    }});
    if (findKept != kept.size()) {
        std::printf("FAILED: find and grep kept %d files, the walk %d\n", findKept, int(kept.size()));
        return 1;
    }
    if (!findOk || kept.size() + left != all.size()) {
        std::printf("filter results disagree or find failed\n");
        return 1;
    }
    Bench::print("filterfile_100k_ms", filterOnly, "ms");
    Bench::print("filterfile_left_out", left, "files");
    Bench::print("filterfile_walk_ms", walk.oursMs, "ms");
    Bench::print("filterfile_find_ms", walk.toolMs, "ms");
    Bench::printRatio("filterfile_ratio_find", walk);

    // An instance folder of about `zipMegabytes`: jars and textures (noise) beside configs (text).
    const QString instance = dir.filePath("instance");
    QRandomGenerator random(2026);
    qint64 written = 0;
    int count = 0;
    while (written < zipMegabytes * 1024 * 1024) {
        const QString folder = QStringLiteral("%1/minecraft/f%2").arg(instance).arg(count / 200);
        QDir().mkpath(folder);
        const int size = 4096 + int(random.bounded(2 * 1024 * 1024));
        if (!writeFile(QStringLiteral("%1/file%2.bin").arg(folder).arg(count), Bench::mixedPayload(random, size, "key=value\n"))) {
            std::printf("could not write the instance\n");
            return 1;
        }
        written += size;
        ++count;
    }
    FileIgnoreProxy instanceProxy(instance);
    configure(instanceProxy, {});
    // The previous run's archive is removed before each run, untimed.
    const Bench::Pair zip = Bench::inTurns(
        3,
        {[&] {
             QList<QFileInfo> files;
             if (!KVLZip::collectFileListRecursively(instance, QString(), &files,
                                                     [&](const QFileInfo &file) { return instanceProxy.filterFile(file); }))
                 return false;
             KVLZip::ExportToZipTask task(dir.filePath("ours.zip"), QDir(instance), files, QString(), true);
             return runTask(task);
         },
         [&] { QFile::remove(dir.filePath("ours.zip")); }},
        {[&] {
             return Bench::runTool(QStringLiteral("bsdtar"), {QStringLiteral("-a"), QStringLiteral("-cf"), dir.filePath("bsdtar.zip"),
                                                              QStringLiteral("-C"), instance, QStringLiteral(".")});
         },
         [&] { QFile::remove(dir.filePath("bsdtar.zip")); }});
    if (!zip.ok) {
        std::printf("instance zip or bsdtar failed\n");
        return 1;
    }
    Bench::print("instance_zip_mb", double(written) / (1024 * 1024), "MB");
    Bench::print("instance_zip_ms", zip.oursMs, "ms");
    Bench::print("instance_zip_bsdtar_ms", zip.toolMs, "ms");
    Bench::printRatio("instance_zip_ratio_bsdtar", zip);
    return 0;
}
