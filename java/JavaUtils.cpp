#include "JavaUtils.h"

#include "core/Config.h"
#include "core/FileSystem.h"
#include "core/GameServices.h"
#include "java/JavaLogging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

QString JavaUtils::javaExecutable = QStringLiteral("java");

namespace {

struct StandaloneLocations {
    QString checkJar;
    QString javaDir;
};

StandaloneLocations &standalone()
{
    static StandaloneLocations locations;
    return locations;
}

// Variables that change which classes or options a JVM picks up behind our back.
const QStringList ignoredVariables = {
    QStringLiteral("JAVA_ARGS"),     QStringLiteral("CLASSPATH"),     QStringLiteral("CONFIGPATH"),
    QStringLiteral("JAVA_HOME"),     QStringLiteral("JRE_HOME"),      QStringLiteral("_JAVA_OPTIONS"),
    QStringLiteral("JAVA_OPTIONS"),  QStringLiteral("JAVA_TOOL_OPTIONS"),
};

// Path lists that the launcher's own start may have extended for itself; the entries named
// in LAUNCHER_<name> are ours and must not leak into the JVM (a preloaded library or a
// library folder meant for Qt breaks or subverts the Java process).
const QStringList strippedVariables = {
    QStringLiteral("QT_PLUGIN_PATH"),  QStringLiteral("QT_FONTPATH"),
    QStringLiteral("LD_LIBRARY_PATH"), QStringLiteral("LD_PRELOAD"),
};

QString homeText()
{
    return qEnvironmentVariable("HOME");
}

// Sub-folders of a folder in the order the file system lists them; links to folders count.
QFileInfoList subFolders(const QString &folder)
{
    QDir dir(folder);
    if (!dir.exists())
        return {};
    return dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
}

// For every sub-folder E of root: root/E followed by each suffix, in order.
void addPerSubFolder(QStringList &out, const QString &root, const QStringList &suffixes)
{
    for (const QFileInfo &entry : subFolders(root)) {
        const QString base = QDir(root).absolutePath() + u'/' + entry.fileName();
        for (const QString &suffix : suffixes)
            out.append(base + suffix);
    }
}

QString baseName(const QString &name)
{
    return name.section(u'.', 0, 0);
}

}  // namespace

JavaInstall::Ptr JavaUtils::MakeJavaPtr(QString path, QString id, QString arch)
{
    auto javaVersion = std::make_shared<JavaInstall>();
    javaVersion->version = id;
    javaVersion->architecture = std::move(arch);
    javaVersion->path = std::move(path);
    return javaVersion;
}

JavaInstall::Ptr JavaUtils::GetDefaultJava()
{
    return MakeJavaPtr(QStringLiteral("java"), QStringLiteral("java"), QStringLiteral("unknown"));
}

QString JavaUtils::getJavaCheckPath()
{
    if (const auto *services = GameServices::instance()) {
        if (const QString found = services->jarPath(QStringLiteral("JavaCheck.jar")); !found.isEmpty())
            return found;
    }
    return QFileInfo::exists(standalone().checkJar) ? standalone().checkJar : QString();
}

void JavaUtils::setStandaloneLocations(QString checkJarPath, QString javaDir)
{
    standalone() = {std::move(checkJarPath), std::move(javaDir)};
}

QStringList JavaUtils::FindJavaPaths()
{
    QStringList javas;
    javas.append(GetDefaultJava()->path);

    // The runtime the user chose for the whole system, then every java on the search path.
    const QString javaHome = qEnvironmentVariable("JAVA_HOME");
    if (!javaHome.isEmpty())
        javas.append(FS::PathCombine(javaHome, QStringLiteral("bin"), javaExecutable));
    for (const QString &entry : qEnvironmentVariable("PATH").split(u':', Qt::SkipEmptyParts)) {
        const QString candidate = FS::PathCombine(entry, javaExecutable);
        // Unlike the runtime folders below, most search-path folders hold no java at all.
        if (QFileInfo(candidate).isFile())
            javas.append(candidate);
    }

    // Distribution and hand-unpacked runtimes.
    const QStringList runtimeLayouts = {QStringLiteral("/bin/java"), QStringLiteral("/jre/bin/java")};
    for (const QString &root : {QStringLiteral("/usr/lib/jvm"), QStringLiteral("/usr/lib64/jvm"),
                                QStringLiteral("/usr/lib32/jvm"), QStringLiteral("/opt")})
        addPerSubFolder(javas, root, runtimeLayouts);

    // Version managers.
    QString sdkman = qEnvironmentVariable("SDKMAN_DIR");
    if (!qEnvironmentVariableIsSet("SDKMAN_DIR"))
        sdkman = FS::PathCombine(homeText(), QStringLiteral(".sdkman"));
    addPerSubFolder(javas, FS::PathCombine(sdkman, QStringLiteral("candidates/java")), {QStringLiteral("/bin/java")});

    QString asdf = qEnvironmentVariable("ASDF_DATA_DIR");
    if (!qEnvironmentVariableIsSet("ASDF_DATA_DIR"))
        asdf = FS::PathCombine(homeText(), QStringLiteral(".asdf"));
    addPerSubFolder(javas, FS::PathCombine(asdf, QStringLiteral("installs/java")), {QStringLiteral("/bin/java")});

    javas.append(getMinecraftJavaBundle());
    javas.append(getQuarnJavaBundle());
    javas = addJavasFromEnv(javas);
    return listedOnce(javas);
}

QStringList listedOnce(const QStringList &candidates)
{
    QStringList result;
    // Resolved files already listed: /usr/bin/java, the distribution's default-java link and
    // the runtime's own folder all lead to one installation.
    QSet<QString> seen;
    for (const QString &candidate : candidates) {
        const bool bareName = !candidate.isEmpty() && !candidate.contains(u'/');
        const QString located = bareName ? QStandardPaths::findExecutable(candidate) : candidate;
        const QString resolved = located.isEmpty() ? QString() : QFileInfo(located).canonicalFilePath();
        // A candidate that is not there keeps its text, to fail its probe.
        const QString listed = resolved.isEmpty() ? candidate : resolved;
        const QString key = resolved.isEmpty() ? candidate : resolved;
        if (seen.contains(key))
            continue;
        seen.insert(key);
        result.append(listed);
    }
    return result;
}

QStringList findJavaBinaries(const QString &root)
{
    QStringList javas;
    // Canonical paths already walked: a link back up the tree must not send the search round
    // in circles.
    QSet<QString> visited;
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    if (!canonicalRoot.isEmpty())
        visited.insert(canonicalRoot);
    QStringList queue{root};
    while (!queue.isEmpty()) {
        const QString folder = queue.takeFirst();
        const QFileInfoList entries = subFolders(folder);
        QStringList next;
        bool foundBin = false;
        for (const QFileInfo &entry : entries) {
            const QString canonical = entry.canonicalFilePath();
            if (canonical.isEmpty())
                continue;
            if (baseName(entry.fileName()) == QLatin1String("bin")) {
                javas.append(FS::PathCombine(canonical, JavaUtils::javaExecutable));
                foundBin = true;
                break;
            }
            next.append(canonical);
        }
        if (foundBin)
            continue;
        for (const QString &candidate : std::as_const(next)) {
            if (visited.contains(candidate))
                continue;
            visited.insert(candidate);
            queue.append(candidate);
        }
    }
    return javas;
}

QStringList getMinecraftJavaBundle()
{
    return findJavaBinaries(FS::PathCombine(QDir::homePath(), QStringLiteral(".minecraft"), QStringLiteral("runtime")));
}

QString JavaUtils::managedJavaFolder()
{
    if (const auto *services = GameServices::instance()) {
        if (const QString folder = services->managedJavaFolder(); !folder.isEmpty())
            return folder;
    }
    return standalone().javaDir;
}

QStringList getQuarnJavaBundle()
{
    const QString javaDir = JavaUtils::managedJavaFolder();
    return javaDir.isEmpty() ? QStringList() : getQuarnJavaBundle(javaDir);
}

QStringList getQuarnJavaBundle(const QString &javaDir)
{
    QStringList javas;
    for (const QFileInfo &entry : subFolders(javaDir)) {
        const QString runtime = entry.canonicalFilePath();
        if (runtime.isEmpty())
            continue;
        javas.append(FS::PathCombine(runtime, QStringLiteral("jre"), QStringLiteral("bin"), JavaUtils::javaExecutable));
        javas.append(FS::PathCombine(runtime, QStringLiteral("bin"), JavaUtils::javaExecutable));
        javas.append(FS::PathCombine(runtime, JavaUtils::javaExecutable));
    }
    return javas;
}

QStringList addJavasFromEnv(QList<QString> javas)
{
    const QString name = QStringLiteral("%1_JAVA_PATHS").arg(BuildConfig.environmentPrefix);
    // Empty pieces are kept: an unset variable lists one empty candidate, whose probe fails
    // and is dropped like any other runtime that does not answer.
    javas.append(qEnvironmentVariable(name.toLocal8Bit().constData()).split(u':'));
    return javas;
}

QString stripVariableEntries(QString name, QString target, QString remove)
{
    QStringList targetItems = target.split(u':');
    const QStringList toRemove = remove.split(u':');
    for (const QString &item : toRemove) {
        if (!targetItems.removeOne(item))
            qCWarning(javaLogC) << "Entry" << item << "could not be stripped from variable" << name;
    }
    return targetItems.join(u':');
}

QProcessEnvironment CleanEnviroment()
{
    QProcessEnvironment rawEnv = QProcessEnvironment::systemEnvironment();
    QProcessEnvironment env;
    for (const QString &key : rawEnv.keys()) {
        QString value = rawEnv.value(key);
        if (ignoredVariables.contains(key) || key.startsWith(QLatin1String("LAUNCHER_"))) {
            // Only the name: option variables can carry proxy passwords and the like.
            qCDebug(javaLogC) << "Env: ignoring" << key;
            continue;
        }
        if (strippedVariables.contains(key)) {
            const QString newValue = stripVariableEntries(key, value, rawEnv.value(QStringLiteral("LAUNCHER_") + key));
            qCDebug(javaLogC) << "Env: stripped" << key << value << "to" << newValue;
            value = newValue;
        }
        env.insert(key, value);
    }
    return env;
}
