/*
 * Starts a java executable on the check jar, gathers both output streams and turns the exit and
 * the printed properties into a Result. executeTask() wires the process signals and a one-shot
 * timer, the two output slots append text while the process runs, and finished() reads the rest
 * and judges it. error() reports a process that never started. Normally checkFinished goes out
 * just before the task ends; after a crash error() ends the task first and finished() delivers the
 * result afterwards.
 */
#include "JavaChecker.h"

#include "core/Commandline.h"
#include "java/JavaLogging.h"
#include "java/JavaUtils.h"

#include <QMap>

namespace {

// Exact, case-sensitive match: "amd64" is 64-bit, while "x86" and any name missing from the list
// count as 32-bit in finished().
bool isSixtyFourBit(const QString &osArch)
{
    static const QStringList words = {QStringLiteral("x86_64"), QStringLiteral("amd64"),   QStringLiteral("aarch64"),
                                      QStringLiteral("arm64"),  QStringLiteral("riscv64"), QStringLiteral("ppc64le"),
                                      QStringLiteral("ppc64")};
    return words.contains(osArch);
}

// key=value lines of the check jar; later lines win, anything else is ignored.
QMap<QString, QString> readProperties(const QString &output)
{
    QMap<QString, QString> results;
    for (const QString &rawLine : output.split(u'\n', Qt::SkipEmptyParts)) {
        const QString line = rawLine.trimmed();
        // Lines some wrapped environments print ahead of the JVM's own output.
        if (line.contains(QLatin1String("/bedrock/strata")))
            continue;
        const QStringList parts = line.split(u'=', Qt::SkipEmptyParts);
        // "java.version=17.0.1" gives two parts and is kept. "a=b=c" gives three and is dropped,
        // and so is "java.vendor=", whose empty value is skipped by the split and leaves one part.
        if (parts.size() != 2)
            continue;
        results.insert(parts[0], parts[1]);
    }
    return results;
}

}  // namespace

JavaChecker::JavaChecker(QString path, QString args, int minMem, int maxMem, int permGen, int id, QObject *parent)
    : Task(true), m_path(std::move(path)), m_args(std::move(args)), m_minMem(minMem), m_maxMem(maxMem),
      m_permGen(permGen), m_id(id)
{
    setParent(parent);
}

void JavaChecker::executeTask()
{
    const QString checkerJar = JavaUtils::getJavaCheckPath();
    if (checkerJar.isEmpty()) {
        // Nothing would ever end the probe otherwise; report it like a runtime that cannot start.
        qCDebug(javaCheckerLogC) << "Java checker library could not be found. Please check your installation.";
        // validity stays at its CheckFailed default, so listeners see an unusable runtime with the
        // reason in standardError.
        Result result;
        result.path = m_path;
        result.id = m_id;
        result.standardError = tr("Java checker library could not be found. Please check your installation.");
        emit checkFinished(result);
        emitSucceeded();
        return;
    }

    QStringList args;
    if (!m_args.isEmpty())
        args << Commandline::splitArgs(m_args);
    // A limit of 0 adds no option and leaves the size to the JVM; 512 gives -Xms512m.
    if (m_minMem != 0)
        args << QStringLiteral("-Xms%1m").arg(m_minMem);
    if (m_maxMem != 0)
        args << QStringLiteral("-Xmx%1m").arg(m_maxMem);
    // 64 is treated like 0 and adds nothing, while 128 gives -XX:PermSize=128m.
    if (m_permGen != 64 && m_permGen != 0)
        args << QStringLiteral("-XX:PermSize=%1m").arg(m_permGen);
    // This has to come last: java hands whatever follows the jar path to the program instead of
    // reading it as a JVM option.
    args << QStringLiteral("-jar") << checkerJar;

    process.reset(new QProcess());
    process->setArguments(args);
    process->setProgram(m_path);
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->setProcessEnvironment(CleanEnviroment());
    qCDebug(javaCheckerLogC) << "Running java checker:" << m_path << args.join(u' ');

    // Connected before start(), so that a failure reported during the start still reaches error().
    connect(process.get(), &QProcess::finished, this, &JavaChecker::finished);
    connect(process.get(), &QProcess::errorOccurred, this, &JavaChecker::error);
    connect(process.get(), &QProcess::readyReadStandardOutput, this, &JavaChecker::stdoutReady);
    connect(process.get(), &QProcess::readyReadStandardError, this, &JavaChecker::stderrReady);
    connect(&killTimer, &QTimer::timeout, this, &JavaChecker::timeout);
    killTimer.setSingleShot(true);
    // Runs for timeoutMs, 15 seconds; finished() and a failed start both stop it.
    killTimer.start(timeoutMs);
    process->start();
}

void JavaChecker::stdoutReady()
{
    m_stdout += QString::fromLocal8Bit(process->readAllStandardOutput()).remove(u'\r');
}

void JavaChecker::stderrReady()
{
    m_stderr += QString::fromLocal8Bit(process->readAllStandardError()).remove(u'\r');
}

void JavaChecker::finished(int exitCode, QProcess::ExitStatus status)
{
    killTimer.stop();
    // Dropping our hold now makes a late time-out a no-op; the object goes once we are done.
    const QProcessPtr finishedProcess = std::exchange(process, QProcessPtr());
    // Output that arrived together with the exit notification.
    if (finishedProcess) {
        m_stdout += QString::fromLocal8Bit(finishedProcess->readAllStandardOutput()).remove(u'\r');
        m_stderr += QString::fromLocal8Bit(finishedProcess->readAllStandardError()).remove(u'\r');
    }

    Result result;
    result.path = m_path;
    result.id = m_id;
    result.standardOutput = m_stdout;
    result.standardError = m_stderr;
    qCDebug(javaCheckerLogC).noquote() << "STDOUT" << m_stdout;
    if (!m_stderr.isEmpty())
        qCWarning(javaCheckerLogC).noquote() << "STDERR" << m_stderr;
    qCDebug(javaCheckerLogC) << "Java checker finished with status" << status << "exit code" << exitCode;

    // Exit code 1 is what the java launcher gives when it cannot run the program. Other codes are
    // not failures by themselves: the output decides, so code 2 with all three properties printed
    // still ends as Valid.
    if (status == QProcess::CrashExit || exitCode == 1) {
        result.validity = Result::Validity::CheckFailed;
        emit checkFinished(result);
        // A crash was already reported as a process error, which ended the task.
        if (isRunning())
            emitSucceeded();
        return;
    }

    const QMap<QString, QString> results = readProperties(m_stdout);
    // One missing property is enough for BadOutput; the raw text stays in standardOutput for
    // whoever shows the result.
    if (!results.contains(QStringLiteral("os.arch")) || !results.contains(QStringLiteral("java.version")) ||
        !results.contains(QStringLiteral("java.vendor"))) {
        result.validity = Result::Validity::BadOutput;
        emit checkFinished(result);
        emitSucceeded();
        return;
    }

    const QString osArch = results.value(QStringLiteral("os.arch"));
    result.realArchitecture = osArch;
    result.javaVersion = results.value(QStringLiteral("java.version"));
    result.javaVendor = results.value(QStringLiteral("java.vendor"));
    result.is64Bit = isSixtyFourBit(osArch);
    // For os.arch "aarch64" this gives "64", while realArchitecture keeps "aarch64".
    result.architecture = result.is64Bit ? QStringLiteral("64") : QStringLiteral("32");
    result.validity = Result::Validity::Valid;
    qCDebug(javaCheckerLogC) << "Java checker succeeded.";
    emit checkFinished(result);
    emitSucceeded();
}

void JavaChecker::error(QProcess::ProcessError err)
{
    // QProcess sends no finished signal for a process that never started, so the result has to be
    // made here.
    if (err == QProcess::FailedToStart) {
        qCDebug(javaCheckerLogC) << "Java checker has failed to start:" << (process ? process->errorString() : QString());
        killTimer.stop();
        Result result;
        result.path = m_path;
        result.id = m_id;
        result.standardError = process ? process->errorString() : QString();
        emit checkFinished(result);
    }
    emitSucceeded();
}

void JavaChecker::timeout()
{
    // The kill makes the process report a crash, which the two slots above turn into a result.
    if (process) {
        qCDebug(javaCheckerLogC) << "Java checker has been killed by timeout.";
        process->kill();
    }
}
