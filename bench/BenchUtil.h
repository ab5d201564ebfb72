#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QMetaObject>
#include <QObject>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <unistd.h>
#endif

// Shared by the benchmarks: best-of-N timing and the `name: value unit` output lines.
namespace Bench {

// Window benches draw offscreen unless the run names a platform (bench_startup names its own
// display); call before the application object is made.
inline void offscreenUnlessNamed()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The longest time the thread that made it went without handling its events while it lived:
// a watcher posts a call to that thread, waits for it to run, and posts the next a millisecond
// later, so each wait is how long the thread was busy with other things.
class StallMeter {
public:
    StallMeter()
    {
        m_watcher = std::thread([this] {
            std::unique_lock lock(m_mutex);
            while (!m_stop) {
                const auto posted = std::chrono::steady_clock::now();
                m_handled = false;
                QMetaObject::invokeMethod(
                    &m_receiver,
                    [this, posted] {
                        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - posted).count();
                        std::lock_guard guard(m_mutex);
                        m_longest = std::max(m_longest, ms);
                        m_handled = true;
                        m_changed.notify_all();
                    },
                    Qt::QueuedConnection);
                m_changed.wait(lock, [this] { return m_handled; });
                m_changed.wait_for(lock, std::chrono::milliseconds(1), [this] { return m_stop; });
            }
            m_exited = true;
        });
    }
    // The longest stall in milliseconds. Call on the measured thread.
    double stop()
    {
        {
            std::lock_guard guard(m_mutex);
            m_stop = true;
            m_changed.notify_all();
        }
        // The last call may still be waiting for this thread.
        while (!m_exited) {
            QCoreApplication::sendPostedEvents(&m_receiver, 0);
            std::this_thread::yield();
        }
        m_watcher.join();
        return m_longest;
    }
    ~StallMeter()
    {
        if (m_watcher.joinable())
            stop();
    }

private:
    QObject m_receiver;
    std::thread m_watcher;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_stop = false;
    bool m_handled = false;
    std::atomic<bool> m_exited { false };
    double m_longest = 0;
};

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

// Like bestOf, for work that fills a fresh folder: each run gets `prefix` with its number, which
// is removed after the run, outside the timing. `ok` turns false when a run reports failure.
inline double bestOfInFolder(int runs, const std::function<bool(const QString &)> &work, const QString &prefix, bool &ok)
{
    double best = -1;
    for (int i = 0; i < runs; ++i) {
        const QString target = prefix + QString::number(i);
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

// Wall time in milliseconds of one `work` after its `setup`, which is not timed (deleting what
// the previous run left is not part of the job). `ok` turns false when the work reports failure.
inline double timedAfter(const std::function<void()> &setup, const std::function<bool()> &work, bool &ok)
{
    setup();
    QElapsedTimer timer;
    timer.start();
    ok = work() && ok;
    return timer.nsecsElapsed() / 1e6;
}

// The files below `folder` (recursively) whose size is `size`; a run whose count is not the
// number of files asked for gets no ratio.
inline int filesOfSize(const QString &folder, qint64 size)
{
    int count = 0;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (it.fileInfo().size() == size)
            ++count;
    }
    return count;
}

// One side of a pair: the job, which reports whether it succeeded (a job that returns nothing
// counts as succeeded), and what it needs before each run, which is not timed.
struct Side {
    template <typename Work>
    Side(Work work, std::function<void()> before = {}) : setup(std::move(before))
    {
        if constexpr (std::is_same_v<std::invoke_result_t<Work>, bool>)
            job = std::move(work);
        else
            job = [work = std::move(work)]() mutable {
                work();
                return true;
            };
    }

    std::function<bool()> job;
    std::function<void()> setup;
};

// Our job against the standard tool's same job: both bests and how far the rounds' own ratios
// lay apart.
struct Pair {
    double oursMs = -1;
    double toolMs = -1;
    double lowRatio = -1;
    double highRatio = -1;
    // False when a run of either side failed: such a pair has no ratio.
    bool ok = true;

    double ratio() const { return oursMs / toolMs; }
    // For figures where larger is better (a speed-up): the tool's time over ours.
    Pair inverted() const { return {toolMs, oursMs, 1 / highRatio, 1 / lowRatio, ok}; }
};

// Collects rounds measured some other way (a bench that times inside its own job) into a Pair.
inline void addRound(Pair &pair, double oursMs, double toolMs, bool ok = true)
{
    const double r = oursMs / toolMs;
    const bool first = pair.oursMs < 0;
    pair.oursMs = first ? oursMs : std::min(pair.oursMs, oursMs);
    pair.toolMs = first ? toolMs : std::min(pair.toolMs, toolMs);
    pair.lowRatio = first ? r : std::min(pair.lowRatio, r);
    pair.highRatio = first ? r : std::max(pair.highRatio, r);
    pair.ok = ok && pair.ok;
}

// Collects one round of a growth: the cost per item at the larger size against the cost per item
// at the smaller, both measured in that round; 1 is linear. The printed growth is then made of
// each size's best round, and its spread of the rounds' own growths.
inline void addGrowthRound(Pair &growth, double largeMs, int largeCount, double smallMs, int smallCount)
{
    addRound(growth, largeMs / largeCount, smallMs / smallCount);
}

// Runs the two sides in turns, one run each per round, and keeps each side's best round. A slow
// moment of the machine then falls on one round of one side, which its other rounds outvote,
// instead of on the single measurement a ratio would be made of.
inline Pair inTurns(int rounds, const Side &ours, const Side &tool)
{
    Pair pair;
    const auto once = [](const Side &side, bool &ok) {
        if (side.setup)
            side.setup();
        QElapsedTimer timer;
        timer.start();
        ok = side.job();
        return timer.nsecsElapsed() / 1e6;
    };
    for (int round = 0; round < rounds; ++round) {
        bool oursOk = true;
        bool toolOk = true;
        const double o = once(ours, oursOk);
        const double t = once(tool, toolOk);
        addRound(pair, o, t, oursOk && toolOk);
    }
    return pair;
}

// Writes out what the file system holding `path` still has to write, so that the next timed run
// does not pay for the journal and the write-back of the runs before it.
inline void settleFileSystem(const QString &path)
{
#ifdef Q_OS_LINUX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(path);
#endif
}

// A side whose every run works in `folder`, emptied before the run (untimed): what the previous
// run left is not part of the job, nor are the deletion and the previous runs' writes, which the
// file system would otherwise go on with during the next run of either side.
inline Side inFreshFolder(const QString &folder, std::function<bool(const QString &)> work)
{
    return Side([folder, work] { return work(folder); },
                [folder] {
                    QDir(folder).removeRecursively();
                    settleFileSystem(QFileInfo(folder).absolutePath());
                });
}

inline void print(const char *name, double value, const char *unit);

// The ratio line and beside it `<name>_spread: <low>-<high> x`, the range of the rounds' own
// ratios, which bench/run shows in its table. A failed pair prints that it has no ratio, which
// bench/run counts as missing.
inline void printRatio(const char *name, const Pair &pair)
{
    if (!pair.ok) {
        std::printf("%s: no ratio, a run failed\n", name);
        std::fflush(stdout);
        return;
    }
    print(name, pair.ratio(), "x");
    std::printf("%s_spread: %.3f-%.3f x\n", name, pair.lowRatio, pair.highRatio);
    std::fflush(stdout);
}

// Both sides' best times in milliseconds, then the ratio with its spread.
inline void printPair(const char *oursName, const char *toolName, const char *ratioName, const Pair &pair)
{
    print(oursName, pair.oursMs, "ms");
    print(toolName, pair.toolMs, "ms");
    printRatio(ratioName, pair);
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

// Incompressible bytes, as in jars and textures.
inline QByteArray noise(QRandomGenerator &random, int size)
{
    QByteArray data(size, Qt::Uninitialized);
    for (int i = 0; i + 4 <= size; i += 4) {
        const quint32 word = random.generate();
        std::memcpy(data.data() + i, &word, 4);
    }
    return data;
}

// `size` bytes, at random either `text` repeated (compressible) or noise, as jars, configs and
// textures mix in real packs.
inline QByteArray mixedPayload(QRandomGenerator &random, int size, const QByteArray &text)
{
    if (random.bounded(2) != 0)
        return noise(random, size);
    QByteArray data(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        data[i] = text[i % text.size()];
    return data;
}

inline void print(const char *name, double value, const char *unit)
{
    std::printf("%s: %.3f %s\n", name, value, unit);
    std::fflush(stdout);
}

}  // namespace Bench
