#pragma once

#include "java/JavaInstall.h"

#include <QObject>
#include <QProcessEnvironment>
#include <QStringList>

// Where Java runtimes may be on this machine, where the check jar is, and the environment a
// Java child process gets. Stateless; callers make a local object.
class JavaUtils final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(JavaUtils)

public:
    JavaUtils() = default;

    // Ordered candidate java executables, each installation once (listedOnce); none of them is
    // tested here.
    QStringList FindJavaPaths();

    static JavaInstall::Ptr MakeJavaPtr(QString path, QString id = QStringLiteral("unknown"),
                                        QString arch = QStringLiteral("unknown"));
    static JavaInstall::Ptr GetDefaultJava();
    // Full path of the check jar; empty when it is not shipped beside the program.
    static QString getJavaCheckPath();

    // Where the check jar and the managed runtimes are for code that runs the Java side
    // without the application object (tools, tests). The application's own answers win.
    static void setStandaloneLocations(QString checkJarPath, QString javaDir);
    // The folder managed runtimes are installed into, one folder per runtime name.
    static QString managedJavaFolder();

    static QString javaExecutable;
};

// java executables of the game vendor's own runtimes (~/.minecraft/runtime).
QStringList getMinecraftJavaBundle();
// Same search from a given runtime folder; exposed for callers with another vendor folder.
QStringList findJavaBinaries(const QString &root);

// Candidates inside the launcher's managed runtimes folder (the JavaDir setting).
QStringList getQuarnJavaBundle();
QStringList getQuarnJavaBundle(const QString &javaDir);

// Each installation once, at its first place: an existing file by the path it resolves to (a
// bare name through the search path), anything else by its text.
QStringList listedOnce(const QStringList &candidates);

// Appends the entries of the "<PREFIX>_JAVA_PATHS" variable.
QStringList addJavasFromEnv(QList<QString> javas);

QProcessEnvironment CleanEnviroment();
QString stripVariableEntries(QString name, QString target, QString remove);
