#pragma once

#include <QDir>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QString>
#include <QTimer>

#include "content/ModFolderModel.h"
#include "core/archive/ArchiveWriter.h"

// A mods folder of generated jars, each with a small fabric.mod.json among a few other entries;
// every mod after the first needs the one before it, so the dependency graph has work.
namespace GeneratedMods {

inline QString jarName(int i)
{
    return QStringLiteral("mod%1.jar").arg(i, 4, 10, QLatin1Char('0'));
}

inline bool makeMods(const QString &folder, int count)
{
    QDir().mkpath(folder);
    QRandomGenerator random(count);
    for (int i = 0; i < count; ++i) {
        const QString id = QStringLiteral("mod%1").arg(i, 4, 10, QLatin1Char('0'));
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

// Scans the folder into `model` and waits until every mod has been parsed, or two minutes
// passed. False when rows are missing or parses still run.
inline bool waitParsed(ModFolderModel &model, int count)
{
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
    return model.rowCount() == count && !model.hasPendingParseTasks();
}

}  // namespace GeneratedMods
