#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// The test executable run again as a second process that plays a part in a test: a writer that
// the system ends at the moment its files are made and not yet filled, or the living owner of a
// lock. The test's main() asks part() first and plays it when it is not empty.
namespace ChildRun {

inline constexpr char Variable[] = "TH_CHILD_RUN";

// The part this run plays, as the test gave it; empty in the test itself.
inline QStringList part()
{
    return qEnvironmentVariableIsSet(Variable) ? qEnvironmentVariable(Variable).split(QLatin1Char('\n')) : QStringList();
}

// In the child: from here on the system ends this process (SIGXFSZ) at the first byte it writes
// to any file, which is the moment a save has created its files and not yet written them.
inline void dieAtFirstByte()
{
    const struct rlimit noCore {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    std::signal(SIGXFSZ, SIG_DFL);  // the test may ignore it, and exec keeps that
    struct rlimit limit {};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &limit);
}

// In the child: holds the QLockFile at `path` until killed, and says "held" once it does.
// `emptied` cuts the file back to nothing, as it is between its owner creating and filling it.
inline int holdLock(const QString &path, bool emptied)
{
    QLockFile lock(path);
    if (!lock.tryLock(0) || (emptied && !QFile::resize(path, 0)))
        return 2;
    std::fputs("held\n", stdout);
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}

// In the child: holds the QLockFile at `path` as holdLock does, and watches it. Once another
// process has opened it twice (a look at it, then a try of QLockFile's own wait) or changed it
// in any way, says "kept" when the lock file at `path` is still its own and "taken" when it is
// gone or another file; then holds on until killed or its input ends.
inline int holdLockWhileWaitedFor(const QString &path, bool emptied)
{
    QLockFile lock(path);
    if (!lock.tryLock(0) || (emptied && !QFile::resize(path, 0)))
        return 2;
    const QByteArray name = QFile::encodeName(path);
    struct stat own {};
    const int watch = ::inotify_init1(IN_CLOEXEC);
    if (watch < 0 || ::stat(name.constData(), &own) != 0 ||
        ::inotify_add_watch(watch, name.constData(), IN_OPEN | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF) < 0)
        return 3;
    std::fputs("held\n", stdout);
    std::fflush(stdout);
    int opens = 0;
    bool changed = false;
    alignas(struct inotify_event) char buffer[4096];
    while (opens < 2 && !changed) {
        const ssize_t got = ::read(watch, buffer, sizeof(buffer));
        if (got <= 0)
            return 4;
        for (ssize_t at = 0; at < got;) {
            const auto *event = reinterpret_cast<const struct inotify_event *>(buffer + at);
            opens += (event->mask & IN_OPEN) ? 1 : 0;
            changed = changed || (event->mask & (IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF));
            at += ssize_t(sizeof(struct inotify_event) + event->len);
        }
    }
    struct stat now {};
    const bool kept = ::stat(name.constData(), &now) == 0 && now.st_dev == own.st_dev && now.st_ino == own.st_ino;
    std::fputs(kept ? "kept\n" : "taken\n", stdout);
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}

// In the test: starts the child that plays `part`; its output is for the test to read.
inline std::unique_ptr<QProcess> start(const QStringList &part, QProcess::ProcessChannelMode channels = QProcess::SeparateChannels)
{
    auto child = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(Variable), part.join(QLatin1Char('\n')));
    child->setProcessEnvironment(environment);
    child->setProcessChannelMode(channels);
    child->setReadChannel(QProcess::StandardOutput);
    child->start(QCoreApplication::applicationFilePath(), {});
    return child;
}

// In the test: plays a part that ends in the system killing the child; true when it did.
inline bool runUntilKilled(const QStringList &part)
{
    const auto child = start(part, QProcess::ForwardedChannels);
    if (!child->waitForFinished(60000)) {
        child->kill();
        child->waitForFinished();
        return false;
    }
    return child->exitStatus() == QProcess::CrashExit;
}

// In the test: the next line the child says; empty when it says none within 30 s.
inline QByteArray nextLine(QProcess &child)
{
    while (!child.canReadLine()) {
        if (!child.waitForReadyRead(30000))
            return {};
    }
    return child.readLine();
}

// In the test: the child holding a lock (holdLock); false when it never said it holds it.
inline bool waitUntilHeld(QProcess &child)
{
    return nextLine(child) == "held\n";
}

}  // namespace ChildRun
