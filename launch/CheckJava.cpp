/*
 * Resolves the configured Java path to an existing binary, then learns its version, architecture
 * and vendor. A signature over the binary's modification time and path decides whether the values
 * stored in the settings still apply; if they do, the step ends without running the checker.
 * Otherwise it starts a JavaChecker and returns, and checkJavaFinished ends the step later,
 * storing the new values together with the signature computed before the check. Each path that
 * succeeds first updates the instance's runtime context.
 */
#include "CheckJava.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QStandardPaths>

#include "LaunchTask.h"
#include "core/FileSystem.h"
#include "instances/BaseInstance.h"
#include "java/JavaUtils.h"
#include "core/GlobalSettingKeys.h"
#include "instances/InstanceSettingKeys.h"

void CheckJava::executeTask()
{
    auto *instance = m_parent->instance();
    auto settings = instance->settings();
    const QString rawPath = settings->get(GlobalSettingKeys::JavaPath);
    m_javaPath = FS::ResolveExecutable(rawPath);
    // An empty path skips the search, so "did not resolve" and "not found" both arrive below as an
    // empty realPath. The messages quote rawPath because m_javaPath may be empty by then.
    const QString realPath = m_javaPath.isEmpty() ? QString() : QStandardPaths::findExecutable(m_javaPath);
    if (realPath.isEmpty()) {
        if (settings->get(InstanceSettingKeys::OverrideJavaLocation))
            emit logLine(QStringLiteral("The Java binary \"%1\" couldn't be found. Please fix the Java path override in the "
                                        "instance's settings or disable it.")
                             .arg(rawPath),
                         MessageLevel::Warning);
        else
            emit logLine(QStringLiteral("The Java binary \"%1\" couldn't be found. Please set up Java in the settings.").arg(rawPath),
                         MessageLevel::Warning);
        emitFailed(QStringLiteral("Java path is not valid."));
        return;
    }
    emit logLine(QStringLiteral("Java path is:\n  ") + m_javaPath, MessageLevel::Launcher);

    if (JavaUtils::getJavaCheckPath().isEmpty()) {
        const QString reason = tr("Java checker library could not be found. Please check your installation.");
        emit logLine(reason, MessageLevel::Fatal);
        emitFailed(reason);
        return;
    }

    const qint64 modified = QFileInfo(realPath).lastModified().toMSecsSinceEpoch();
    const QString storedSignature = settings->get(GlobalSettingKeys::JavaSignature);
    const QString storedArchitecture = settings->get(GlobalSettingKeys::JavaArchitecture);
    const QString storedRealArchitecture = settings->get(GlobalSettingKeys::JavaRealArchitecture);
    const QString storedVersion = settings->get(GlobalSettingKeys::JavaVersion);
    const QString storedVendor = settings->get(GlobalSettingKeys::JavaVendor);

    // The signature changes when the binary is replaced in place (new modification time) and when
    // another path is chosen. It is kept as hex text so that it compares directly with the stored
    // string.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(QByteArray::number(modified));
    hash.addData(m_javaPath.toUtf8());
    m_javaSignature = QString::fromLatin1(hash.result().toHex());

    // A matching signature is not enough: with one stored value empty, say the vendor, the checker
    // runs again and fills the gap.
    if (m_javaSignature == storedSignature && !storedVersion.isEmpty() && !storedArchitecture.isEmpty() &&
        !storedRealArchitecture.isEmpty() && !storedVendor.isEmpty()) {
        printJavaInfo(storedVersion, storedArchitecture, storedRealArchitecture, storedVendor);
        instance->updateRuntimeContext();
        emitSucceeded();
        return;
    }

    // The checker is kept in a member because it has to outlive this call. The signal is connected
    // before start(), so a result that comes at once is not lost.
    m_JavaChecker.reset(new JavaChecker(realPath, QString(), 0, 0, 0, 0));
    emit logLine(QStringLiteral("Checking Java version..."), MessageLevel::Launcher);
    connect(m_JavaChecker.get(), &JavaChecker::checkFinished, this, &CheckJava::checkJavaFinished);
    m_JavaChecker->start();
}

void CheckJava::checkJavaFinished(const JavaChecker::Result &result)
{
    auto *instance = m_parent->instance();
    switch (result.validity) {
    case JavaChecker::Result::Validity::CheckFailed:
        emit logLine(QStringLiteral("Could not start java:"), MessageLevel::Error);
        emit logLines(result.standardError.split(QLatin1Char('\n')), MessageLevel::Error);
        emit logLine(QStringLiteral("\nCheck your Java settings."), MessageLevel::Launcher);
        emitFailed(QStringLiteral("Could not start java!"));
        return;
    case JavaChecker::Result::Validity::BadOutput:
        emit logLine(QStringLiteral("Java checker returned some invalid data we don't understand:"), MessageLevel::Error);
        emit logLines(result.standardOutput.split(QLatin1Char('\n')), MessageLevel::Warning);
        emit logLine(QStringLiteral("\nMinecraft might not start properly."), MessageLevel::Launcher);
        // Unreadable output does not stop the launch, but nothing is stored either: the record
        // that failed to match in executeTask stays as it was, so the next launch runs the checker
        // again.
        instance->updateRuntimeContext();
        emitSucceeded();
        return;
    case JavaChecker::Result::Validity::Valid: {
        auto settings = instance->settings();
        printJavaInfo(result.javaVersion.toString(), result.architecture, result.realArchitecture, result.javaVendor);
        settings->set(GlobalSettingKeys::JavaVersion, result.javaVersion.toString());
        settings->set(GlobalSettingKeys::JavaArchitecture, result.architecture);
        settings->set(GlobalSettingKeys::JavaRealArchitecture, result.realArchitecture);
        settings->set(GlobalSettingKeys::JavaVendor, result.javaVendor);
        // The signature vouches for the four values above and is the one computed in executeTask,
        // before the checker ran. Without it the next launch would not accept the stored values.
        settings->set(GlobalSettingKeys::JavaSignature, m_javaSignature);
        instance->updateRuntimeContext();
        emitSucceeded();
        return;
    }
    }
}

void CheckJava::printJavaInfo(const QString &version, const QString &architecture, const QString &realArchitecture,
                              const QString &vendor)
{
    emit logLine(QStringLiteral("Java is version %1, using %2 (%3) architecture, from %4").arg(version, architecture, realArchitecture, vendor),
                 MessageLevel::Launcher);
}
