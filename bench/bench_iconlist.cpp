// The instance icon library over 2,000 icons in 20 sub-folders: building it, and a new file
// written into one of them until its row is in the model, each against `find` listing the same
// folder.
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTimer>

#include "BenchUtil.h"
#include "ui/icons/IconList.h"

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // One debug line per icon would measure the terminal.
    QLoggingCategory::setFilterRules(QStringLiteral("launcher.icons.debug=false"));
    QTemporaryDir dir;
    const QString icons = dir.filePath(QStringLiteral("icons"));
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(Qt::darkGreen);
    for (int folder = 0; folder < 20; ++folder) {
        const QString sub = QStringLiteral("%1/set%2").arg(icons).arg(folder);
        QDir().mkpath(sub);
        for (int i = 0; i < 100; ++i) {
            if (!picture.save(QStringLiteral("%1/icon%2_%3.png").arg(sub).arg(folder).arg(i)))
                return 1;
        }
    }
    const auto find = [&] { return Bench::runTool(QStringLiteral("find"), {icons, QStringLiteral("-type"), QStringLiteral("f")}); };

    // A round of the list and find takes some 50 ms, well inside one busy moment of a shared
    // machine: enough rounds that their span outlasts a few such moments.
    int rows = 0;
    const Bench::Pair construct = Bench::inTurns(15, {[&] {
        IconList list({}, icons);
        rows = list.rowCount();
    }}, {find});
    if (rows != 2000 || !construct.ok)
        return 2;
    Bench::print("iconlist_construct_2000_ms", construct.oursMs, "ms");
    Bench::print("iconlist_find_2000_ms", construct.toolMs, "ms");
    Bench::printRatio("iconlist_construct_ratio_find", construct);

    // A player's change arrives through the watcher: the file is written and the time runs until
    // the model has its row in place, as a view would show it.
    IconList list({}, icons);
    int added = 0;
    bool arrived = true;
    Bench::Pair rescan;
    for (int run = 0; run < 15; ++run) {
        // What the previous file's notices left is not part of this change.
        QCoreApplication::processEvents();
        const QString key = QStringLiteral("new%1").arg(added++);
        QEventLoop loop;
        const auto inserted = QObject::connect(&list, &QAbstractItemModel::rowsInserted, &loop, [&] {
            if (list.getIconIndex(key) >= 0)
                loop.quit();
        });
        QTimer ceiling;
        ceiling.setSingleShot(true);
        QObject::connect(&ceiling, &QTimer::timeout, &loop, [&] {
            arrived = false;
            loop.quit();
        });
        QElapsedTimer timer;
        timer.start();
        picture.save(QStringLiteral("%1/set7/%2.png").arg(icons, key));
        ceiling.start(10000);
        loop.exec();
        const double ms = timer.nsecsElapsed() / 1e6;
        QObject::disconnect(inserted);
        // find takes its turn in the same round, after the change has settled.
        QCoreApplication::processEvents();
        bool listed = true;
        const double findMs = Bench::bestOf(1, [&] { listed = find(); });
        Bench::addRound(rescan, ms, findMs, listed);
    }
    QCoreApplication::processEvents();
    if (!arrived || list.rowCount() != 2000 + added)
        return 3;
    Bench::print("iconlist_rescan_one_change_ms", rescan.oursMs, "ms");
    Bench::printRatio("iconlist_rescan_ratio_find", rescan);
    return 0;
}
