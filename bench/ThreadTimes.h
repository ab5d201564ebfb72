/*
 * Measures processor time per thread over a scope by subtracting two snapshots of the kernel's
 * counters. ThreadTimesReport takes the first when constructed and the second when destroyed, so
 * its lifetime is the measured span.
 */
#pragma once
// Processor time of each thread of this process, from /proc/self/task/*/schedstat (ns).
#include <QDir>
#include <QFile>
#include <QMap>
#include <QString>
#include <chrono>
#include <cstdio>
namespace Bench {
inline QMap<QString, double> threadTimesMs()
{
    QMap<QString, double> byName;
    const QStringList tids = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &tid : tids) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(tid));
        QFile stat(QStringLiteral("/proc/self/task/%1/schedstat").arg(tid));
        // A thread can end between the listing and the opening; it is then skipped.
        if (!comm.open(QIODevice::ReadOnly) || !stat.open(QIODevice::ReadOnly))
            continue;
        // The thread id keeps threads with equal names apart, as in worker#101 and worker#102.
        const QString name = QString::fromUtf8(comm.readAll()).trimmed() + QLatin1Char('#') + tid;
        // The first field is time spent running, in nanoseconds: 2500000 becomes 2.5 ms.
        byName[name] += stat.readAll().split(' ').value(0).toDouble() / 1e6;
    }
    return byName;
}
}
namespace Bench {
// With BENCH_THREAD_TIMES set, prints to stderr the processor time each thread used during
// the report's life: where a job's time goes, thread by thread.
class ThreadTimesReport {
public:
    explicit ThreadTimesReport(const char *what)
        : m_what(what), m_tell(qEnvironmentVariableIsSet("BENCH_THREAD_TIMES")), m_started(std::chrono::steady_clock::now())
    {
        if (m_tell) {
            m_before = threadTimesMs();
            std::fprintf(stderr, "%s starts at %lld\n", m_what, (long long)(std::chrono::duration_cast<std::chrono::milliseconds>(m_started.time_since_epoch()).count() % 100000));
        }
    }
    ~ThreadTimesReport()
    {
        if (!m_tell)
            return;
        const auto after = threadTimesMs();
        double total = 0;
        QString line;
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            // A thread born after the first snapshot has no entry there, so value() gives 0 and
            // its whole time counts.
            const double used = it.value() - m_before.value(it.key());
            total += used;
            // Threads at 1 ms or below go unlisted but still count in the total.
            if (used > 1)
                line += QStringLiteral(" %1=%2").arg(it.key()).arg(used, 0, 'f', 0);
        }
        std::fprintf(stderr, "%s %.1f ms, processor %.0f ms:%s\n", m_what,
                     std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_started).count(), total,
                     qPrintable(line));
    }

private:
    // Only the pointer is kept, so the text must outlive the report.
    const char *m_what;
    bool m_tell;
    std::chrono::steady_clock::time_point m_started;
    QMap<QString, double> m_before;
};
}
