// Start-up: the time from starting the launcher with a fresh data folder to the branded window's
// first painted frame, against a bare Qt Widgets program that shows one window of the same size
// on the same display in the same run. Both mark their first frame on standard output when
// TORVELLAHOLD_MARK_FIRST_PAINT is set; the time is taken here, from the start of the process to
// the mark. The display is a private Xvfb when it is installed, otherwise Qt's offscreen
// platform. Runs alternate between the two programs; each side's figure is its best run, as in
// every other bench, and the ratio's spread is the range of the runs' own ratios.
//
//   bench_startup [--runs N] [--offscreen] [--launcher PROGRAM]
//
// --launcher times another build of the launcher against the same bare window, so that two
// builds of one change can be set side by side on a busy machine.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "BenchUtil.h"

namespace {
constexpr int ceilingMs = 30000;

// A private X server: Xvfb picks a free display itself and writes its number to the given fd.
class PrivateDisplay {
public:
    bool start()
    {
        m_server.setProgram(QStringLiteral("Xvfb"));
        m_server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                               QStringLiteral("1920x1080x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                               // An X server starts over when its last client leaves, and refuses the next one meanwhile.
                               QStringLiteral("-noreset")});
        m_server.setStandardErrorFile(QProcess::nullDevice());
        m_server.start();
        QElapsedTimer waited;
        waited.start();
        while (!m_server.canReadLine() && waited.elapsed() < ceilingMs && m_server.state() != QProcess::NotRunning)
            m_server.waitForReadyRead(100);
        const QByteArray number = m_server.readLine().trimmed();
        if (number.isEmpty())
            return false;
        m_display = QStringLiteral(":") + QString::fromLatin1(number);
        // The number can come before the server takes connections on its socket.
        const QString socket = QStringLiteral("/tmp/.X11-unix/X") + QString::fromLatin1(number);
        while (waited.elapsed() < ceilingMs) {
            QLocalSocket probe;
            probe.connectToServer(socket);
            if (probe.waitForConnected(1000))
                return true;
            QThread::msleep(10);
        }
        return false;
    }
    ~PrivateDisplay()
    {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            if (!m_server.waitForFinished(5000)) {
                m_server.kill();
                m_server.waitForFinished(5000);
            }
        }
    }
    QString display() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};

// Starts the program in a private home folder and returns the milliseconds to its first-paint
// mark, or nothing when it did not paint within the ceiling.
std::optional<double> timeToFirstPaint(const QString &program, const QStringList &arguments, const QProcessEnvironment &base,
                                       const QString &home)
{
    QProcessEnvironment environment = base;
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/run"));
    // Without a session bus the D-Bus library starts one of its own (autolaunch) for each
    // program, a cost of this machine that a desktop does not have: both programs find none.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + home + QStringLiteral("/run/no-bus"));
    QDir().mkpath(home + QStringLiteral("/run"));
    QFile::setPermissions(home + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(home);
    process.setStandardErrorFile(home + QStringLiteral("/stderr.log"));
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    std::optional<double> painted;
    QByteArray output;
    while (!painted && timer.elapsed() < ceilingMs && process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(ceilingMs);
        output += process.readAllStandardOutput();
        if (output.contains("first paint\n"))
            painted = timer.nsecsElapsed() / 1e6;
    }
    const bool ended = process.state() == QProcess::NotRunning;
    process.kill();
    process.waitForFinished(ceilingMs);
    if (!painted) {
        // What the program said is all there is to go on.
        QFile errors(home + QStringLiteral("/stderr.log"));
        if (errors.open(QIODevice::ReadOnly))
            std::fprintf(stderr, "%s (%s after %lld ms, exit code %d): %s\n", qPrintable(QFileInfo(program).fileName()),
                         !ended ? "still running" : process.exitStatus() == QProcess::CrashExit ? "crashed" : "ended", timer.elapsed(), process.exitCode(),
                         errors.readAll().right(2000).constData());
    }
    return painted;
}
}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Enough runs that each side meets a calm moment of a shared machine.
    int runs = 21;
    bool offscreen = false;
    QString launcher = QStringLiteral(TH_BIN_DIR "/quarnlauncher");
    const QStringList arguments = app.arguments();
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--runs") && i + 1 < arguments.size())
            runs = std::max(1, arguments[++i].toInt());
        else if (arguments[i] == QLatin1String("--offscreen"))
            offscreen = true;
        else if (arguments[i] == QLatin1String("--launcher") && i + 1 < arguments.size())
            launcher = arguments[++i];
    }

    const QString bare = QCoreApplication::applicationDirPath() + QStringLiteral("/startup_bare_window");
    for (const QString &program : {launcher, bare}) {
        if (!QFileInfo(program).isExecutable()) {
            std::fprintf(stderr, "bench_startup: %s is not built\n", qPrintable(program));
            return 1;
        }
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TORVELLAHOLD_MARK_FIRST_PAINT"), QStringLiteral("1"));
    environment.remove(QStringLiteral("TORVELLAHOLD_DATA_DIR"));
    environment.remove(QStringLiteral("SNAP"));
    environment.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
    environment.remove(QStringLiteral("QT_LOGGING_RULES"));
    // The branded window asks the site for the server's status as it opens: here the site is a
    // closed local port, so no run depends on the outside network.
    environment.insert(QStringLiteral("TORVELLAHOLD_SITE_URL"), QStringLiteral("http://127.0.0.1:9"));
    environment.insert(QStringLiteral("TORVELLAHOLD_TRANSLATIONS_BASE_URL"), QStringLiteral("http://127.0.0.1:9/"));

    PrivateDisplay display;
    if (!offscreen && !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() && display.start()) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), display.display());
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        std::printf("# platform: xcb on Xvfb %s\n", qPrintable(display.display()));
    } else {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        std::printf("# platform: offscreen\n");
    }

    Bench::Pair pair;
    // The first pair warms the file cache and is not counted.
    for (int run = -1; run < runs; ++run) {
        QTemporaryDir bareHome;
        QTemporaryDir launcherHome;
        const auto bareTime = timeToFirstPaint(bare, {}, environment, bareHome.path());
        const auto launcherTime =
            timeToFirstPaint(launcher, {QStringLiteral("--dir"), launcherHome.filePath(QStringLiteral("data"))}, environment, launcherHome.path());
        if (!bareTime || !launcherTime) {
            std::fprintf(stderr, "bench_startup: %s never painted its window\n", bareTime ? "the launcher" : "the bare window");
            return 1;
        }
        if (run >= 0)
            Bench::addRound(pair, *launcherTime, *bareTime);
    }

    Bench::print("startup_runs", runs, "runs");
    // Each side's best run, and beside the ratio the range of the runs' own ratios: each run's
    // pair shares the machine's moment.
    Bench::printPair("startup_launcher_first_paint", "startup_bare_first_paint", "startup_ratio_bare", pair);
    return 0;
}
