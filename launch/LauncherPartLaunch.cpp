#include "LauncherPartLaunch.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStandardPaths>

#include "LaunchTask.h"
#include "core/Config.h"
#include "core/Commandline.h"
#include "core/FileSystem.h"
#include "core/GameServices.h"
#include "core/Seam.h"
#include "java/JavaVersion.h"
#include "game/MinecraftInstance.h"
#include "core/GlobalSettingKeys.h"

Q_LOGGING_CATEGORY(launchPartC, "launcher.launch")

namespace {
QString &standaloneJarsFolder()
{
    static QString folder;
    return folder;
}

QString jarPath(const QString &name)
{
    if (const auto *services = GameServices::instance()) {
        if (const QString found = services->jarPath(name); !found.isEmpty())
            return found;
    }
    const QString path = FS::PathCombine(standaloneJarsFolder(), name);
    return !standaloneJarsFolder().isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

bool closeAfterLaunch(BaseInstance *instance)
{
    return instance->settings()->get(GlobalSettingKeys::CloseAfterLaunch);
}

Seam<std::function<void()>> windowRestorer("LauncherPartLaunch::windowRestorer");
Seam<std::function<void()>> windowCloser("LauncherPartLaunch::windowCloser");

// Without a closer from the interface, the top-level windows are closed as the window system
// knows them.
void closeTopLevelWindows()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    QList<QPointer<QWindow>> windows;
    for (QWindow *window : QGuiApplication::topLevelWindows())
        windows << window;
    for (const auto &window : windows) {
        if (window && window->isVisible())
            window->close();
    }
}

void closeWindows()
{
    if (windowCloser.isInstalled())
        windowCloser.get()();
    else
        closeTopLevelWindows();
}

void showMainWindowAgain()
{
    if (windowRestorer.isInstalled())
        windowRestorer.get()();
    else
        qCDebug(launchPartC) << "No main window to show again after the game.";
}
}  // namespace

void LauncherPartLaunch::setStandaloneJarsFolder(const QString &folder)
{
    standaloneJarsFolder() = folder;
}

void LauncherPartLaunch::setWindowRestorer(std::function<void()> restore)
{
    windowRestorer.install(std::move(restore));
}

void LauncherPartLaunch::setWindowCloser(std::function<void()> close)
{
    windowCloser.install(std::move(close));
}

LauncherPartLaunch::LauncherPartLaunch(LaunchTask *parent)
    : LaunchStep(parent),
      m_process(static_cast<MinecraftInstance *>(parent->instance())->getJavaVersion().defaultsToUtf8() ? QStringConverter::Utf8
                                                                                                          : QStringConverter::System)
{
    if (closeAfterLaunch(parent->instance())) {
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = connect(&m_process, &LoggedProcess::log, this, [this, connection](const QStringList &lines, MessageLevel) {
            static const QRegularExpression settingUser(QStringLiteral(".*Setting user.+"), QRegularExpression::CaseInsensitiveOption);
            bool found = false;
            for (const QString &line : lines) {
                const QString censored = m_parent->censorPrivateInfo(line);
                qCDebug(launchPartC).noquote() << censored;
                found = found || settingUser.match(censored).hasMatch();
            }
            if (found) {
                closeWindows();
                disconnect(*connection);
            }
        });
    }
    connect(&m_process, &LoggedProcess::log, this, &LaunchStep::logLines);
    connect(&m_process, &LoggedProcess::stateChanged, this, &LauncherPartLaunch::on_state);
}

MinecraftInstance *LauncherPartLaunch::minecraftInstance() const
{
    return static_cast<MinecraftInstance *>(m_parent->instance());
}

void LauncherPartLaunch::executeTask()
{
    auto *instance = minecraftInstance();
    auto fail = [this](const QString &text) {
        emit logLine(text, MessageLevel::Fatal);
        emitFailed(text);
    };

    const QString launchJar = jarPath(QStringLiteral("NewLaunch.jar"));
    if (launchJar.isEmpty()) {
        fail(tr("Launcher library could not be found. Please check your installation."));
        return;
    }
    QString legacyJar;
    if (instance->getLauncher() == QLatin1String("legacy") || instance->shouldApplyOnlineFixes()) {
        legacyJar = jarPath(QStringLiteral("NewLaunchLegacy.jar"));
        if (legacyJar.isEmpty()) {
            fail(tr("Legacy launcher library could not be found. Please check your installation."));
            return;
        }
    }

    // The join target goes into the script; only a plain host may.
    if (m_targetToJoin && !m_targetToJoin->address.isEmpty() && !MinecraftTarget::isValidHost(m_targetToJoin->address)) {
        fail(tr("The server address \"%1\" is not a valid host name or address.").arg(m_targetToJoin->address.left(255)));
        return;
    }

    // A refused script ends the launch here: Java must not start and wait for an empty one.
    QString refusal;
    m_launchScript = instance->createLaunchScript(m_session, m_targetToJoin, &refusal);
    if (!refusal.isEmpty()) {
        fail(refusal);
        return;
    }
    QStringList args = instance->javaArguments();

    // The JVMs of this system know no dock: such options would stop Java from starting.
    args.erase(std::remove_if(args.begin(), args.end(), [](const QString &arg) { return arg.startsWith(QLatin1String("-Xdock:")); }),
               args.end());

    emit logLine(QStringLiteral("Java arguments:\n  ") + m_parent->censorPrivateInfo(args.join(QLatin1Char(' '))) + QLatin1Char('\n'),
                 MessageLevel::Launcher);

    const QString javaPath = FS::ResolveExecutable(instance->settings()->get(GlobalSettingKeys::JavaPath));
    m_process.setProcessEnvironment(instance->createLaunchEnvironment());
    m_process.setDetachable(true);

    QStringList classPath = instance->getClassPath();
    classPath.prepend(launchJar);

    const QString splashFolder = QDir(FS::PathCombine(instance->gameRoot(), QStringLiteral("config/torvella-splash"))).absolutePath();
    if (instance->getManagedPackType() == QLatin1String("ftb") && instance->getManagedPackID() == QLatin1String("23") &&
        instance->getManagedPackVersionID() == QLatin1String("99") &&
        QFileInfo::exists(splashFolder + QStringLiteral("/assets/minecraft/textures/font/torvella-splash.png"))) {
        args << QStringLiteral("-javaagent:") + launchJar;
        classPath << splashFolder;
    }
    if (!legacyJar.isEmpty())
        classPath.prepend(legacyJar);

    if (m_session && !m_session->authAgentPath.isEmpty()) {
        args << QStringLiteral("-javaagent:") + m_session->authAgentPath + QLatin1Char('=') + BuildConfig.siteUrl +
                    QStringLiteral("/api/minecraft/");
        args << QStringLiteral("-Dauthlibinjector.noShowServerName");
        args << QStringLiteral("-Dhttp.agent=TorvellaVarno/%1").arg(BuildConfig.buildNumber);
    }
    args << QStringLiteral("-Djava.library.path=") + instance->getNativePath();
    args << QStringLiteral("-cp") << classPath.join(QLatin1Char(':'));
    args << QStringLiteral("org.quarnlauncher.EntryPoint");
    qCDebug(launchPartC).noquote() << m_parent->censorPrivateInfo(args.join(QLatin1Char(' ')));

    const QString wrapperCommand = instance->getWrapperCommand().trimmed();
    if (wrapperCommand.isEmpty()) {
        m_process.start(javaPath, args);
        return;
    }
    // Split as the user typed it first, then expand inside each word: a value cannot add words.
    QStringList words = Commandline::splitArgs(wrapperCommand);
    for (QString &word : words)
        word = m_parent->substituteVariables(word, false);
    const QString wrapperProgram = words.isEmpty() ? QString() : words.takeFirst();
    if (wrapperProgram.isEmpty() || QStandardPaths::findExecutable(wrapperProgram).isEmpty()) {
        fail(tr("The wrapper command \"%1\" couldn't be found.").arg(wrapperProgram));
        return;
    }
    emit logLine(QStringLiteral("Wrapper command is:\n") + m_parent->censorPrivateInfo(m_parent->substituteVariables(wrapperCommand, false)) +
                     QStringLiteral("\n\n"),
                 MessageLevel::Launcher);
    args.prepend(javaPath);
    m_process.start(wrapperProgram, words + args);
}

void LauncherPartLaunch::on_state(LoggedProcess::State state)
{
    auto *instance = minecraftInstance();
    switch (state) {
    case LoggedProcess::FailedToStart: {
        const QString error = m_process.errorString();
        emit logLine(QStringLiteral("Could not launch Minecraft: %1").arg(error), MessageLevel::Fatal);
        emitFailed(tr("Could not launch Minecraft: %1").arg(error));
        return;
    }
    case LoggedProcess::Running:
        emit logLine(QStringLiteral("Minecraft process ID: %1\n\n").arg(m_process.processId()), MessageLevel::Launcher);
        m_parent->setPid(m_process.processId());
        m_process.write(m_launchScript.toUtf8());
        mayProceed = true;
        emit readyForLaunch();
        return;
    case LoggedProcess::Finished:
    case LoggedProcess::Crashed:
    case LoggedProcess::Aborted:
        // The window comes back however the game ended, not only after a clean exit.
        if (closeAfterLaunch(instance))
            showMainWindowAgain();
        m_parent->setPid(-1);
        instance->setMinecraftRunning(false);
        mayProceed = false;
        // A game cancelled while held, or killed on request, was aborted by the user: no crash.
        if (m_abortedWhileHeld || state == LoggedProcess::Aborted) {
            emitAborted();
            return;
        }
        if (state == LoggedProcess::Finished && m_process.exitCode() == 0)
            emitSucceeded();
        else
            emitFailed(tr("Game crashed."));
        return;
    default: return;
    }
}

void LauncherPartLaunch::proceed()
{
    if (!mayProceed)
        return;
    minecraftInstance()->setMinecraftRunning(true);
    m_process.write(QByteArrayLiteral("launch\n"));
    mayProceed = false;
}

bool LauncherPartLaunch::abort()
{
    if (mayProceed) {
        mayProceed = false;
        m_abortedWhileHeld = true;
        m_process.write(QByteArrayLiteral("abort\n"));
    } else {
        const auto state = m_process.state();
        if (state == LoggedProcess::Starting || state == LoggedProcess::Running)
            m_process.kill();
    }
    return true;
}
