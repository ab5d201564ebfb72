// Checking an asset folder against its index: 4,000 generated objects of about 200 MB in all,
// hashed on the thread pool, against `sha1sum -c` over the same files in the same run.

#include "BenchUtil.h"

#include "game/AssetsUtils.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThreadPool>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int objectCount = 4000;
    const qint64 objectSize = 50 * 1024;

    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    QDir::setCurrent(dir.path());

    QJsonObject objects;
    QByteArray sums;
    QRandomGenerator random(4000);
    QByteArray content(objectSize, '\0');
    for (int i = 0; i < objectCount; ++i) {
        for (qint64 j = 0; j < objectSize; j += 4) {
            const quint32 value = random.generate();
            memcpy(content.data() + j, &value, 4);
        }
        const QString hash = QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha1).toHex());
        const QString path = QStringLiteral("assets/objects/") + hash.left(2) + QLatin1Char('/') + hash;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (!file.open(QFile::WriteOnly) || file.write(content) != content.size())
            return 1;
        objects.insert(QStringLiteral("minecraft/sounds/%1.ogg").arg(i), QJsonObject { { "hash", hash }, { "size", objectSize } });
        sums += hash.toLatin1() + "  " + path.toLatin1() + '\n';
    }
    QDir().mkpath(QStringLiteral("assets/indexes"));
    {
        QFile index(QStringLiteral("assets/indexes/bench.json"));
        index.open(QFile::WriteOnly);
        index.write(QJsonDocument(QJsonObject { { "objects", objects } }).toJson());
        QFile list(QStringLiteral("sums.txt"));
        list.open(QFile::WriteOnly);
        list.write(sums);
    }

    Bench::print("objects", objectCount, "files");
    Bench::print("total_size", objectCount * objectSize / (1024.0 * 1024.0), "MiB");
    Bench::print("threads", QThreadPool::globalInstance()->maxThreadCount(), "threads");

    int invalid = -1;
    const double ours = Bench::bestOf(3, [&] {
        AssetsIndex index;
        AssetsUtils::loadAssetsIndexJson(QStringLiteral("bench"), QStringLiteral("assets/indexes/bench.json"), index);
        invalid = AssetsUtils::findInvalidObjects(index).size();
    });
    if (invalid != 0) {
        std::fprintf(stderr, "check found %d invalid objects\n", invalid);
        return 1;
    }
    bool toolOk = true;
    const double tool = Bench::bestOf(3, [&] {
        toolOk = Bench::runTool(QStringLiteral("sha1sum"), { QStringLiteral("--quiet"), QStringLiteral("-c"), QStringLiteral("sums.txt") }) && toolOk;
    });
    Bench::print("asset_check", ours, "ms");
    if (!toolOk) {
        std::fprintf(stderr, "sha1sum failed\n");
        return 1;
    }
    Bench::print("sha1sum_check", tool, "ms");
    // Above 1 means faster than sha1sum.
    Bench::print("speed_ratio_vs_sha1sum", tool / ours, "x");
    return 0;
}
