// A game printing 1,000,000 mixed log lines (plain lines, level prefixes, stack traces and
// three-line log4j events) through LoggedProcess into a launch task's LogModel: lines per second
// and the longest stall of the GUI thread, measured as a 5 ms timer's lateness. `cat` of the
// same output to /dev/null is the floor.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "BenchUtil.h"
#include "core/GlobalSettingKeys.h"
#include "core/INISettingsObject.h"
#include "launch/LaunchTask.h"
#include "launch/LoggedProcess.h"
#include "tests/instances/TestInstanceFixtures.h"

namespace {
constexpr int totalLines = 1000000;

// Returns the number of lines written.
int writeLog(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    QByteArray out;
    int lines = 0;
    for (int i = 0; lines < totalLines; ++i) {
        switch (i % 6) {
        case 0:
            out += "[12:00:00] [Render thread/INFO]: Loaded chunk " + QByteArray::number(i) + "\n";
            ++lines;
            break;
        case 1:
            out += "<log4j:Event logger=\"net.minecraft.client.Minecraft\" timestamp=\"1700000000000\" level=\"WARN\" "
                   "thread=\"Render thread\">\n  <log4j:Message><![CDATA[Something " +
                   QByteArray::number(i) + " looks odd]]></log4j:Message>\n</log4j:Event>\n";
            lines += 3;
            break;
        case 2:
            out += "!![ERROR]!prefixed line " + QByteArray::number(i) + "\n";
            ++lines;
            break;
        case 3:
            out += "java.lang.IllegalStateException: state " + QByteArray::number(i) + "\n";
            ++lines;
            break;
        case 4:
            out += "\tat net.minecraft.Thing.method(Thing.java:" + QByteArray::number(i % 1000) + ")\n";
            ++lines;
            break;
        default:
            out += "plain text from a mod, line " + QByteArray::number(i) + "\n";
            ++lines;
            break;
        }
        if (out.size() > (1 << 20)) {
            file.write(out);
            out.clear();
        }
    }
    file.write(out);
    return lines;
}
}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString logPath = dir.filePath(QStringLiteral("game.log"));
    const int lines = writeLog(logPath);

    auto global = TestInstances::makeGlobalSettings(dir.filePath(QStringLiteral("global.cfg")));
    global->set(GlobalSettingKeys::ConsoleOverflowStop, false);
    QDir().mkpath(dir.filePath(QStringLiteral("inst")));
    TestInstances::GameLikeInstance instance(global,
                                             std::make_unique<INISettingsObject>(dir.filePath(QStringLiteral("inst/instance.cfg"))),
                                             dir.filePath(QStringLiteral("inst")));

    // The model and its floor, the same bytes through cat into /dev/null, in turns: a slow moment
    // of the machine then falls on one round of one side, not on the one measurement of either.
    Bench::Pair pair;
    qint64 worstStallMs = 0;
    int rows = 0;
    for (int run = 0; run < 3; ++run) {
        auto task = LaunchTask::create(&instance);
        auto model = task->getLogModel();
        LoggedProcess process(QStringConverter::Utf8);
        QObject::connect(&process, &LoggedProcess::log, task.get(), &LaunchTask::onLogLines);

        QElapsedTimer sinceTick;
        qint64 stall = 0;
        QTimer ticker;
        ticker.setTimerType(Qt::PreciseTimer);
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            stall = qMax(stall, sinceTick.elapsed() - 5);
            sinceTick.restart();
        });

        QElapsedTimer timer;
        timer.start();
        sinceTick.start();
        ticker.start();
        QEventLoop loop;
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        process.start(QStringLiteral("cat"), {logPath});
        loop.exec();
        ticker.stop();
        const double ms = timer.nsecsElapsed() / 1e6;
        worstStallMs = qMax(worstStallMs, stall);
        rows = model->rowCount();

        const double catMs = Bench::bestOf(1, [&] {
            QProcess cat;
            cat.setStandardOutputFile(QProcess::nullDevice());
            cat.start(QStringLiteral("cat"), {logPath});
            cat.waitForFinished(-1);
        });
        Bench::addRound(pair, ms, catMs);
    }
    const double bestMs = pair.oursMs;

    Bench::print("logmodel_lines", lines, "lines");
    Bench::print("logmodel_rows_kept", rows, "rows");
    Bench::print("logmodel_throughput", lines / (bestMs / 1000.0), "lines/s");
    Bench::print("logmodel_time", bestMs, "ms");
    Bench::print("logmodel_longest_gui_stall", double(worstStallMs), "ms");
    Bench::print("cat_devnull_time", pair.toolMs, "ms");
    Bench::printRatio("logmodel_vs_cat", pair);
    return 0;
}
