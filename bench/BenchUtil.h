#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QByteArray>
#include <QProcess>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <QRandomGenerator>

#include <QMetaObject>
#include <QObject>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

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
