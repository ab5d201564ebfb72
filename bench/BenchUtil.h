#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>

// Shared by the benchmarks: best-of-N timing and the `name: value unit` output lines.
namespace Bench {

// Smallest wall time in milliseconds over `runs` calls; the minimum is the least noisy figure.
inline double bestOf(int runs, const std::function<void()> &work)
{
    double best = -1;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        const double ms = timer.nsecsElapsed() / 1e6;
        if (best < 0 || ms < best)
            best = ms;
    }
    return best;
}

// Smallest wall time in milliseconds over `runs` calls of `work`, each given a fresh folder
// (`prefix` and the run's number) that is removed untimed afterwards; `ok` turns false when a
// call fails.
inline double bestOfInFreshFolder(int runs, const QString &prefix, const std::function<bool(const QString &)> &work, bool &ok)
{
    double best = -1;
    for (int i = 0; i < runs; ++i) {
        const QString target = prefix + QString::number(i);
        QDir().mkpath(target);
        QElapsedTimer timer;
        timer.start();
        ok = work(target) && ok;
        const double ms = timer.nsecsElapsed() / 1e6;
        QDir(target).removeRecursively();
        if (best < 0 || ms < best)
            best = ms;
    }
    return best;
}

// Runs a standard tool to completion; false when it is missing or fails.
inline bool runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(600000))
        return false;
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

inline void print(const char *name, double value, const char *unit)
{
    std::printf("%s: %.3f %s\n", name, value, unit);
    std::fflush(stdout);
}

}  // namespace Bench
