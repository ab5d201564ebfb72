// The instance icon library over 2,000 icons in 20 sub-folders: building it, and the rescan that
// one new file causes, each against `find` listing the same folder.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QTemporaryDir>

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

    int rows = 0;
    const double construct = Bench::bestOf(5, [&] {
        IconList list({}, icons);
        rows = list.rowCount();
    });
    bool listed = true;
    const double findTime = Bench::bestOf(5, [&] { listed = listed && find(); });
    if (rows != 2000 || !listed)
        return 2;
    Bench::print("iconlist_construct_2000_ms", construct, "ms");
    Bench::print("iconlist_find_2000_ms", findTime, "ms");
    Bench::print("iconlist_construct_ratio_find", construct / findTime, "x");

    IconList list({}, icons);
    int added = 0;
    const double rescan = Bench::bestOf(5, [&] {
        picture.save(QStringLiteral("%1/set7/new%2.png").arg(icons).arg(added++));
        list.directoryChanged(icons);
    });
    if (list.rowCount() != 2000 + added)
        return 3;
    Bench::print("iconlist_rescan_one_change_ms", rescan, "ms");
    Bench::print("iconlist_rescan_ratio_find", rescan / findTime, "x");
    return 0;
}
