/*
 * Exercises the search for Java executables and the cleaning of the process environment, using
 * temporary folder trees and real environment variables. The functions under test read
 * process-wide state, so init() records the listed variables before a test and cleanup() puts them
 * back after it; in between, a test may set them freely. Several tests pin one source of
 * candidates each, and findJavaPaths() then checks the order in which the sources are joined and
 * that one installation is not listed twice. Most runtime folders are made without a java file in
 * them, because those results are compared as path texts.
 */
#include "java/JavaUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The variables these tests change, with their values before the test.
const QList<QByteArray> touchedVariables = {
    "HOME", "SDKMAN_DIR", "ASDF_DATA_DIR", "JAVA_HOME", "PATH", "TORVELLAHOLD_JAVA_PATHS",
    "QT_PLUGIN_PATH", "LAUNCHER_QT_PLUGIN_PATH", "QT_FONTPATH", "LAUNCHER_QT_FONTPATH",
    "LD_LIBRARY_PATH", "LAUNCHER_LD_LIBRARY_PATH", "LD_PRELOAD", "LAUNCHER_LD_PRELOAD",
    "CLASSPATH", "JAVA_TOOL_OPTIONS", "java_home", "LAUNCHER_ANYTHING",
};

// QVERIFY returns from this helper only. When a folder can't be made, the test is marked as failed
// but the caller goes on with an incomplete tree.
void makeDirs(const QString &root, const QStringList &relative)
{
    for (const QString &path : relative)
        QVERIFY(QDir(root).mkpath(path));
}

}  // namespace

// m_saved maps each name in touchedVariables to its value before the test, with nullopt for a
// variable that was not set at all. A variable that a new test changes has to join that list too,
// or its value leaks into the tests that run after it.
class JavaUtilsTest : public QObject {
    Q_OBJECT

    QHash<QByteArray, std::optional<QByteArray>> m_saved;

private slots:
    void initTestCase()
    {
        // Sends the writable standard locations to test folders, so the user's own data and
        // settings are left out of the run.
        QStandardPaths::setTestModeEnabled(true);
    }

    void init()
    {
        m_saved.clear();
        // Unset and set-but-empty are different states to the code under test, and qgetenv() alone
        // returns an empty array for both, hence the separate check.
        for (const QByteArray &name : touchedVariables)
            m_saved.insert(name, qEnvironmentVariableIsSet(name.constData()) ? std::optional(qgetenv(name.constData()))
                                                                              : std::nullopt);
    }

    // Qt Test calls this after each test function and data row, failed ones included, so an early
    // return from a QVERIFY does not leave changed variables behind.
    void cleanup()
    {
        for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it) {
            if (it.value())
                qputenv(it.key().constData(), *it.value());
            else
                qunsetenv(it.key().constData());
        }
    }

    void stripVariableEntries_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("remove");
        QTest::addColumn<QString>("expected");

        QTest::newRow("middle entry") << "/p:/q:/r" << "/q" << "/p:/r";
        QTest::newRow("only the first occurrence") << "/q:/p:/q" << "/q" << "/p:/q";
        QTest::newRow("not present") << "/p:/q:/r" << "/x" << "/p:/q:/r";
        // Each entry of the remove text is looked up by itself, so its order doesn't matter:
        // "/c:/a" takes both ends off "/a:/b:/c" and leaves "/b". An entry takes out one
        // occurrence only, as the row with two "/q" shows.
        QTest::newRow("two entries") << "/a:/b:/c" << "/c:/a" << "/b";
        QTest::newRow("empty remove drops one empty entry") << "/a::/b" << "" << "/a:/b";
        QTest::newRow("empty remove without empty entry") << "/a:/b" << "" << "/a:/b";
    }

    void stripVariableEntries()
    {
        QFETCH(QString, value);
        QFETCH(QString, remove);
        // The leading :: picks the free function; without it the name would mean this test slot.
        QTEST(::stripVariableEntries(QStringLiteral("QT_PLUGIN_PATH"), value, remove), "expected");
    }

    // A variable X is paired with LAUNCHER_X, whose value lists the entries to take out of X. The
    // LAUNCHER_ variables themselves and the Java settings must not reach the cleaned environment.
    void cleanEnvironment()
    {
        qputenv("QT_PLUGIN_PATH", "/p:/q:/r");
        qputenv("LAUNCHER_QT_PLUGIN_PATH", "/q");
        // "/x" is not among the entries here, so QT_FONTPATH has to come through whole.
        qputenv("QT_FONTPATH", "/p:/q:/r");
        qputenv("LAUNCHER_QT_FONTPATH", "/x");
        qputenv("LD_LIBRARY_PATH", "/opt/launcher/lib:/usr/local/lib");
        qputenv("LAUNCHER_LD_LIBRARY_PATH", "/opt/launcher/lib");
        qputenv("LD_PRELOAD", "/opt/launcher/libhook.so");
        qputenv("LAUNCHER_LD_PRELOAD", "/opt/launcher/libhook.so");
        qputenv("JAVA_HOME", "/usr/lib/jvm/x");
        qputenv("CLASSPATH", "/tmp/evil.jar");
        qputenv("JAVA_TOOL_OPTIONS", "-Dx=y");
        // Differs from JAVA_HOME by case alone. It has to survive, which shows that names are
        // matched case-sensitively.
        qputenv("java_home", "/lower/case");
        qputenv("LAUNCHER_ANYTHING", "1");

        const QProcessEnvironment env = CleanEnviroment();
        QCOMPARE(env.value("QT_PLUGIN_PATH"), QStringLiteral("/p:/r"));
        QCOMPARE(env.value("QT_FONTPATH"), QStringLiteral("/p:/q:/r"));
        QCOMPARE(env.value("LD_LIBRARY_PATH"), QStringLiteral("/usr/local/lib"));
        // Its one entry is stripped, yet the variable stays set with an empty value. value()
        // returns an empty string for a missing variable too, so contains() has to be checked
        // first.
        QVERIFY(env.contains("LD_PRELOAD"));
        QCOMPARE(env.value("LD_PRELOAD"), QString());
        for (const char *gone : {"LAUNCHER_QT_PLUGIN_PATH", "LAUNCHER_QT_FONTPATH", "LAUNCHER_LD_PRELOAD",
                                 "LAUNCHER_LD_LIBRARY_PATH", "LAUNCHER_ANYTHING", "JAVA_HOME", "CLASSPATH",
                                 "JAVA_TOOL_OPTIONS"})
            QVERIFY2(!env.contains(gone), gone);
        QCOMPARE(env.value("java_home"), QStringLiteral("/lower/case"));
        // Everything else passes untouched.
        QCOMPARE(env.value("HOME"), qEnvironmentVariable("HOME"));
    }

    // Each folder in the managed directory yields three guesses at where its executable may lie,
    // without a check that the file exists: no java file is made here. A linked folder counts as
    // well and is reported under its target's path.
    void managedBundle()
    {
        QTemporaryDir javaDir;
        QTemporaryDir elsewhere;
        makeDirs(javaDir.path(), {"java-runtime-gamma/bin"});
        makeDirs(elsewhere.path(), {"real-runtime/bin"});
        QVERIFY(QFile::link(elsewhere.filePath("real-runtime"), javaDir.filePath("linked")));
        QFile plainFile(javaDir.filePath("not-a-folder"));
        QVERIFY(plainFile.open(QIODevice::WriteOnly));
        plainFile.close();

        const QStringList found = getQuarnJavaBundle(javaDir.path());
        // Two runtimes with three candidates each make 6; the plain file adds none.
        QCOMPARE(found.size(), 6);
        const QString gamma = QDir(javaDir.path()).canonicalPath() + "/java-runtime-gamma";
        const QString linked = QDir(elsewhere.path()).canonicalPath() + "/real-runtime";
        for (const QString &runtime : {gamma, linked}) {
            // The order of the two runtimes is left open, but the three candidates of one runtime
            // must stand together in this order. value() returns an empty string past the end, so
            // a short list fails the comparison instead of reading out of range.
            const int at = found.indexOf(runtime + "/jre/bin/java");
            QVERIFY2(at >= 0, qPrintable(runtime));
            QCOMPARE(found.value(at + 1), runtime + "/bin/java");
            QCOMPARE(found.value(at + 2), runtime + "/java");
        }
        QVERIFY(getQuarnJavaBundle(javaDir.filePath("missing")).isEmpty());
    }

    // The search goes down the tree and adds "/java" to the bin folders it meets. "bin.old" counts
    // as one, "lib" does not, and the java file itself need not exist.
    void vendorRuntimeSearch()
    {
        QTemporaryDir root;
        makeDirs(root.path(), {
            "java-runtime-alpha/linux/java-runtime-alpha/bin",
            "java-runtime-alpha/linux/java-runtime-alpha/lib",
            "jre-legacy/linux/jre-legacy/bin.old",
            "nothing/here/at/all",
        });
        // A link back up the tree must not keep the search going round.
        QVERIFY(QFile::link(root.path(), root.filePath("nothing/here/loop")));

        const QStringList found = findJavaBinaries(root.path());
        // Results come back as resolved paths, so the expected ones start from the resolved root;
        // the temporary folder may itself lie behind a link.
        const QString base = QDir(root.path()).canonicalPath();
        QCOMPARE(found.size(), 2);
        QVERIFY(found.contains(base + "/java-runtime-alpha/linux/java-runtime-alpha/bin/java"));
        QVERIFY(found.contains(base + "/jre-legacy/linux/jre-legacy/bin.old/java"));
    }

    void vendorRuntimeUnderHome()
    {
        QTemporaryDir home;
        makeDirs(home.path(), {".minecraft/runtime/java-runtime-delta/linux/java-runtime-delta/bin"});
        // HOME has to be set before the call, as the vendor folder is looked up below it.
        qputenv("HOME", home.path().toLocal8Bit());
        QCOMPARE(getMinecraftJavaBundle(),
                 QStringList{QDir(home.path()).canonicalPath() +
                             "/.minecraft/runtime/java-runtime-delta/linux/java-runtime-delta/bin/java"});
    }

    // New entries go behind the ones passed in. The value is cut at each colon and empty parts are
    // kept, so the double colon gives an empty entry between the two paths.
    void environmentPaths()
    {
        qunsetenv("TORVELLAHOLD_JAVA_PATHS");
        QCOMPARE(addJavasFromEnv({"java"}), (QStringList{"java", ""}));
        qputenv("TORVELLAHOLD_JAVA_PATHS", "/a/bin/java::/b/bin/java");
        QCOMPARE(addJavasFromEnv({"java"}), (QStringList{"java", "/a/bin/java", "", "/b/bin/java"}));
    }

    // Joins all the sources and checks their order: the bare name, JAVA_HOME, the search path,
    // SDKMAN, asdf, the vendor runtimes and last the paths from the variable.
    void findJavaPaths()
    {
        QTemporaryDir home;
        QTemporaryDir sdkman;
        QTemporaryDir bin;
        makeDirs(home.path(), {".asdf/installs/java/temurin-17/bin", ".sdkman/candidates/java/ignored/bin",
                               ".minecraft/runtime/java-runtime-delta/bin"});
        makeDirs(sdkman.path(), {"candidates/java/21.0.1-tem/bin"});
        // A java on the search path, and a search-path folder without one.
        QFile pathJava(bin.filePath("java"));
        // The file gets no execute permission, so a lookup of "java" on the search path does not
        // find it, and the bare name and this path both stay in the list. In listedOnce(), where
        // the file is executable, the two are merged.
        QVERIFY(pathJava.open(QIODevice::WriteOnly));
        pathJava.close();

        const QString canonicalHome = QDir(home.path()).canonicalPath();
        const QString deltaJava = canonicalHome + "/.minecraft/runtime/java-runtime-delta/bin/java";
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("SDKMAN_DIR", sdkman.path().toLocal8Bit());
        // With this unset, the asdf folder is taken from below HOME, where the tree above has it.
        qunsetenv("ASDF_DATA_DIR");
        qputenv("JAVA_HOME", "/somewhere/jdk");
        // The bin folder is named twice and must give one entry; the home folder holds no java
        // file and must give none.
        qputenv("PATH", (bin.path() + ":" + home.path() + ":" + bin.path()).toLocal8Bit());
        // The vendor runtime named again in the variable is listed only once, at its first place.
        qputenv("TORVELLAHOLD_JAVA_PATHS", (deltaJava + ":/extra/bin/java").toLocal8Bit());

        const QStringList found = JavaUtils().FindJavaPaths();
        QCOMPARE(found.value(0), QStringLiteral("java"));
        QCOMPARE(found.value(1), QStringLiteral("/somewhere/jdk/bin/java"));
        QCOMPARE(found.value(2), bin.filePath("java"));
        QCOMPARE(found.count(bin.filePath("java")), 1);
        QVERIFY(!found.contains(home.filePath("java")));

        const int sdk = found.indexOf(QDir(sdkman.path()).absolutePath() + "/candidates/java/21.0.1-tem/bin/java");
        const int asdfAt = found.indexOf(home.path() + "/.asdf/installs/java/temurin-17/bin/java");
        const int vendor = found.indexOf(deltaJava);
        const int extra = found.indexOf("/extra/bin/java");
        // indexOf() gives -1 for a missing path, so this chain of comparisons proves that each one
        // is present as well as in order. Indexes 0 to 2 are taken by the entries checked above.
        QVERIFY(sdk > 2);
        QVERIFY(asdfAt > sdk);
        QVERIFY(vendor > asdfAt);
        QCOMPARE(extra, found.size() - 1);
        QCOMPARE(found.count(deltaJava), 1);
        // SDKMAN_DIR replaces the folder under the home folder entirely.
        QVERIFY(!found.contains(home.path() + "/.sdkman/candidates/java/ignored/bin/java"));

        // The distribution's runtimes, where this machine has them: each one listed once, by
        // the file it resolves to.
        const QDir jvm("/usr/lib/jvm");
        // Depends on the machine: without this folder the loop has nothing to check.
        for (const QFileInfo &entry : jvm.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString javaPath = jvm.absolutePath() + "/" + entry.fileName() + "/bin/java";
            const QString resolved = QFileInfo(javaPath).canonicalFilePath();
            // canonicalFilePath() is empty when the file does not exist. Such a candidate can't be
            // resolved and is expected under its unresolved path, behind the first three entries.
            if (resolved.isEmpty()) {
                QVERIFY2(found.indexOf(javaPath) > 2, qPrintable(javaPath));
                continue;
            }
            QVERIFY2(found.count(resolved) == 1, qPrintable(javaPath));
        }
        // Across the whole list, no two candidates may resolve to the same file. The bare name is
        // first looked up on the PATH set above, and candidates without a file are passed over.
        QSet<QString> installations;
        for (const QString &candidate : found) {
            const QString file = candidate == "java" ? QStandardPaths::findExecutable(candidate) : candidate;
            const QString resolved = file.isEmpty() ? QString() : QFileInfo(file).canonicalFilePath();
            if (resolved.isEmpty())
                continue;
            QVERIFY2(!installations.contains(resolved), qPrintable(candidate));
            installations.insert(resolved);
        }
    }

    // Links and the search path lead to one installation in many ways; it is listed once.
    void listedOnce_data()
    {
        QTest::addColumn<QStringList>("candidates");
        QTest::addColumn<QStringList>("expected");
        // "@" is the fixture's folder: jdk/bin/java is the file, link is a link to the jdk
        // folder, usrbin/java a link to the file (and usrbin the search path).
        QTest::newRow("folder link") << QStringList{"@/jdk/bin/java", "@/link/bin/java"} << QStringList{"@/jdk/bin/java"};
        // The resolved file is what gets listed, even when a link to it comes first.
        QTest::newRow("file link first") << QStringList{"@/usrbin/java", "@/jdk/bin/java"} << QStringList{"@/jdk/bin/java"};
        QTest::newRow("search path name") << QStringList{"java", "@/usrbin/java", "@/link/bin/java"} << QStringList{"@/jdk/bin/java"};
        // Candidates that resolve to no file are compared by their text, and the first of equal
        // ones keeps its place.
        QTest::newRow("missing stays, once") << QStringList{"@/none/java", "", "@/jdk/jre/bin/java", "@/none/java", ""}
                                             << QStringList{"@/none/java", "", "@/jdk/jre/bin/java"};
        // An installation stands where its first candidate stood: the folder link in second place
        // becomes the jdk path there, and the later "java" is dropped.
        QTest::newRow("order kept") << QStringList{"@/none/java", "@/link/bin/java", "java"}
                                    << QStringList{"@/none/java", "@/jdk/bin/java"};
    }
    void listedOnce()
    {
        QFETCH(QStringList, candidates);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        // Resolved up front, so that the expected texts match resolved results even if the
        // temporary folder is reached through a link.
        const QString root = QDir(dir.path()).canonicalPath();
        makeDirs(root, {"jdk/bin", "usrbin"});
        QFile java(root + "/jdk/bin/java");
        QVERIFY(java.open(QIODevice::WriteOnly));
        java.close();
        // The lookup of the bare name "java" on the search path accepts executable files only.
        QVERIFY(java.setPermissions(java.permissions() | QFileDevice::ExeOwner));
        QVERIFY(QFile::link(root + "/jdk", root + "/link"));
        QVERIFY(QFile::link(root + "/jdk/bin/java", root + "/usrbin/java"));
        qputenv("PATH", (root + "/usrbin").toLocal8Bit());
        // The folder differs from run to run and does not exist yet when the data rows are built,
        // so "@" is filled in here.
        for (QString &c : candidates)
            c.replace(u'@', root);
        for (QString &e : expected)
            e.replace(u'@', root);
        QCOMPARE(::listedOnce(candidates), expected);
    }

    // The default entry is the bare command name with nothing known about it: its version can't be
    // parsed and it is not marked as 64-bit. MakeJavaPtr() takes path, version text and
    // architecture in that order, and the text is parsed, so "17.0.9" gives major 17.
    void defaultJava()
    {
        const JavaInstall::Ptr java = JavaUtils::GetDefaultJava();
        QCOMPARE(java->path, QStringLiteral("java"));
        QCOMPARE(java->architecture, QStringLiteral("unknown"));
        QVERIFY(!java->version.isParseable());
        QVERIFY(!java->is64Bit);

        const JavaInstall::Ptr made = JavaUtils::MakeJavaPtr("/opt/jdk/bin/java", "17.0.9", "x86_64");
        QCOMPARE(made->version.major(), 17);
        QCOMPARE(made->architecture, QStringLiteral("x86_64"));
        QCOMPARE(made->path, QStringLiteral("/opt/jdk/bin/java"));
    }
};

// A QCoreApplication is enough, so no display is needed. The .moc file is included below because
// the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(JavaUtilsTest)
#include "tst_JavaUtils.moc"
