/*
 * Checks, with no GUI needed, how a runtime context, JSON rules and colon-separated coordinates
 * decide which library files apply and where they are stored. Each table-driven test is a pair:
 * the slot ending in _data fills the rows, and Qt Test runs the slot of the same name once per
 * row. The earlier tests take the parts on their own, and the later ones put them together in
 * Library objects. The slots share no state; contexts and rules come fresh from the two helpers
 * below. Paths are compared as text, so none of the named files has to exist.
 */
#include "versions/GradleSpecifier.h"
#include "versions/Library.h"
#include "versions/Rule.h"
#include "versions/RuntimeContext.h"

#include <QJsonDocument>
#include <QTest>

namespace {

// The Java bitness stays "64" whatever arch is passed, even for i686 or armhf. Differences between
// rows can therefore come only from the system name and the real architecture.
RuntimeContext context(const QString &system, const QString &arch)
{
    RuntimeContext out;
    out.system = system;
    out.javaRealArchitecture = arch;
    out.javaArchitecture = QStringLiteral("64");
    return out;
}

// Text that does not parse gives an empty object rather than an error, so a typo in a row would
// test a rule without action or os.
Rule rule(const char *json)
{
    return Rule::fromJson(QJsonDocument::fromJson(json).object());
}

}  // namespace

class LibraryTest : public QObject {
    Q_OBJECT

private slots:
    void classifiers_data()
    {
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("arch");
        QTest::addColumn<QString>("classifier");
        QTest::addColumn<QStringList>("matching");
        QTest::addColumn<QStringList>("notMatching");
        // The architecture is normalised, so amd64 becomes x86_64 in the classifier. Both the bare
        // system name and the full classifier match, and the comparison is case-sensitive: "Linux"
        // is refused.
        QTest::newRow("linux amd64") << "linux" << "amd64" << "linux-x86_64" << QStringList { "linux", "linux-x86_64" }
                                     << QStringList { "osx", "linux-arm64", "Linux" };
        QTest::newRow("linux x86_64") << "linux" << "x86_64" << "linux-x86_64" << QStringList { "linux" }
                                      << QStringList { "windows" };
        // The whole classifier is compared, not a prefix: "linux-x86" applies here, while
        // "linux-x86_64" does not.
        QTest::newRow("linux i686") << "linux" << "i686" << "linux-x86" << QStringList { "linux", "linux-x86" }
                                    << QStringList { "linux-x86_64" };
        // On ARM the bare system name must not match. It stands for the x86 files only, and
        // accepting it would pick natives of the wrong architecture.
        QTest::newRow("linux aarch64") << "linux" << "aarch64" << "linux-arm64" << QStringList { "linux-arm64" }
                                       << QStringList { "linux" };
        QTest::newRow("osx aarch64") << "osx" << "aarch64" << "osx-arm64" << QStringList { "osx-arm64" }
                                     << QStringList { "osx" };
        QTest::newRow("armhf") << "linux" << "armhf" << "linux-arm32" << QStringList { "linux-arm32" }
                               << QStringList { "linux" };
        // An empty architecture leaves the dash at the end, "linux-", and then even the bare
        // system name is refused.
        QTest::newRow("unknown java") << "linux" << "" << "linux-" << QStringList {}
                                      << QStringList { "linux", "linux-x86_64" };
    }
    void classifiers()
    {
        // QFETCH looks columns up by name and type, so a change to an addColumn call above has to
        // be repeated here.
        QFETCH(QString, system);
        QFETCH(QString, arch);
        QFETCH(QString, classifier);
        QFETCH(QStringList, matching);
        QFETCH(QStringList, notMatching);
        const auto ctx = context(system, arch);
        QCOMPARE(ctx.getClassifier(), classifier);
        // The name is passed as the failure message, because the row's tag alone does not tell
        // which entry of the list failed.
        for (const auto &name : matching)
            QVERIFY2(ctx.classifierMatches(name), qPrintable(name));
        for (const auto &name : notMatching)
            QVERIFY2(!ctx.classifierMatches(name), qPrintable(name));
    }

    void rules_data()
    {
        QTest::addColumn<QByteArray>("json");
        // Verdicts are kept as int in the table, and rules() casts the results likewise. Column
        // type, row values and QFETCH have to change together.
        QTest::addColumn<int>("onLinux");
        QTest::addColumn<int>("onOsx");
        // What the rule is expected to serialise to. It is compared as a parsed object, so key
        // order and spacing do not count.
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("allow everywhere") << QByteArray(R"({"action":"allow"})") << int(Allow) << int(Allow)
                                          << QByteArray(R"({"action":"allow"})");
        // A rule for another system gives no verdict instead of the opposite one: on osx this is
        // Undecided, not Allow.
        QTest::newRow("disallow on linux") << QByteArray(R"({"action":"disallow","os":{"name":"linux"}})")
                                           << int(Disallow) << int(Undecided)
                                           << QByteArray(R"({"action":"disallow","os":{"name":"linux"}})");
        // Actions are case-sensitive. An unrecognised one decides nothing and is left out when the
        // rule is written back.
        QTest::newRow("capital action") << QByteArray(R"({"action":"Allow"})") << int(Undecided) << int(Undecided)
                                        << QByteArray("{}");
        QTest::newRow("numeric action") << QByteArray(R"({"action":1})") << int(Undecided) << int(Undecided)
                                        << QByteArray("{}");
        // The os block is written back even though the rule has no action and decides nothing on
        // its own system either.
        QTest::newRow("os without action") << QByteArray(R"({"os":{"name":"linux"}})") << int(Undecided)
                                           << int(Undecided) << QByteArray(R"({"os":{"name":"linux"}})");
        // Only an object limits a rule to a system. With the string ignored, the disallow holds on
        // both systems, although the text names just osx.
        QTest::newRow("os as string is ignored") << QByteArray(R"({"action":"disallow","os":"osx"})")
                                                 << int(Disallow) << int(Disallow)
                                                 << QByteArray(R"({"action":"disallow"})");
        QTest::newRow("extra os keys dropped")
            << QByteArray(R"({"action":"allow","os":{"name":"osx","arch":"x86","version":"^10"}})") << int(Undecided)
            << int(Allow) << QByteArray(R"({"action":"allow","os":{"name":"osx","version":"^10"}})");
    }
    void rules()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, onLinux);
        QFETCH(int, onOsx);
        QFETCH(QByteArray, written);
        const Rule r = rule(json.constData());
        QCOMPARE(int(r.apply(context("linux", "amd64"))), onLinux);
        QCOMPARE(int(r.apply(context("osx", "x86_64"))), onOsx);
        QCOMPARE(r.toJson(), QJsonDocument::fromJson(written).object());
    }

    void coordinates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("classifier");
        QTest::addColumn<QString>("extension");  // "<none>" when absent
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("storagePath");
        // The dots of the group become folders, followed by artifact, version and the file name.
        // The name ends in .jar although extension() reports none.
        QTest::newRow("plain") << "org.lwjgl.lwjgl:lwjgl:2.9.1" << true << "" << "<none>" << "lwjgl-2.9.1.jar"
                               << "org/lwjgl/lwjgl/lwjgl/2.9.1/lwjgl-2.9.1.jar";
        QTest::newRow("classifier and extension") << "a.b:c:1.0:natives-linux@zip" << true << "natives-linux" << "zip"
                                                  << "c-1.0-natives-linux.zip" << "a/b/c/1.0/c-1.0-natives-linux.zip";
        QTest::newRow("extension only") << "g.h:a:v@ext" << true << "" << "ext" << "a-v.ext" << "g/h/a/v/a-v.ext";
        // For an invalid specifier every derived value is expected to be empty or absent, while
        // toString() still returns the input unchanged.
        QTest::newRow("empty extension") << "a:b:c@" << false << "" << "<none>" << "" << "";
        QTest::newRow("two parts") << "a:b" << false << "" << "<none>" << "" << "";
        QTest::newRow("five parts") << "a:b:c:d:e" << false << "" << "<none>" << "" << "";
        // Parts become folders and file names under the libraries folder.
        QTest::newRow("parent artifact") << "a:..:1" << false << "" << "<none>" << "" << "";
        QTest::newRow("climbing artifact") << "a:b/../../../x:1" << false << "" << "<none>" << "" << "";
        QTest::newRow("dot group") << "..:b:1" << false << "" << "<none>" << "" << "";
        // Split at its dots, this group gives "org", "" and "x"; the empty middle part makes it
        // invalid.
        QTest::newRow("empty group part") << "org..x:b:1" << false << "" << "<none>" << "" << "";
        QTest::newRow("backslash version") << "a:b:..\\..\\x" << false << "" << "<none>" << "" << "";
        // The classifier goes into the file name, so separators in it would change the folder just
        // as in the other parts.
        QTest::newRow("climbing classifier") << "a:b:1:../../x" << false << "" << "<none>" << "" << "";
    }
    void coordinates()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QString, classifier);
        QFETCH(QString, extension);
        QFETCH(QString, fileName);
        QFETCH(QString, storagePath);
        const GradleSpecifier spec(text);
        QCOMPARE(spec.isValid(), valid);
        QCOMPARE(spec.toString(), text);
        QCOMPARE(spec.classifier(), classifier);
        QCOMPARE(spec.extension().value_or(QStringLiteral("<none>")), extension);
        QCOMPARE(spec.getFileName(), fileName);
        QCOMPARE(spec.storagePath(), storagePath);
    }

    // An override replaces only the last path segment: "custom.jar" turns a/b/1/b-1.jar into
    // a/b/1/custom.jar. Anything that is more than a plain file name gives an empty path.
    void fileNameOverrideStaysInside_data()
    {
        QTest::addColumn<QString>("override");
        QTest::addColumn<QString>("storagePath");
        QTest::newRow("plain name") << "custom.jar" << "a/b/1/custom.jar";
        QTest::newRow("parent") << "../../../../evil.jar" << "";
        QTest::newRow("absolute") << "/etc/passwd" << "";
        QTest::newRow("backslash") << "..\\evil.jar" << "";
    }
    void fileNameOverrideStaysInside()
    {
        QFETCH(QString, override);
        QFETCH(QString, storagePath);
        QCOMPARE(GradleSpecifier("a:b:1").storagePath(override), storagePath);
        // The same override goes through Library as well. A refused name must leave the jar list
        // empty, not fall back to the default file name.
        Library library(QStringLiteral("a:b:1"));
        library.setFilename(override);
        QStringList jars, natives, natives32, natives64;
        library.getApplicableFiles(context("linux", "amd64"), jars, natives, natives32, natives64, QString());
        QCOMPARE(jars.size(), storagePath.isEmpty() ? 0 : 1);
    }

    void matchName()
    {
        // Version and extension are left out of the match, so 1 as a jar and 2 as a zip are the
        // same library. The classifier and the letter case do count.
        QVERIFY(GradleSpecifier("a:b:1").matchName(GradleSpecifier("a:b:2@zip")));
        QVERIFY(!GradleSpecifier("a:b:1").matchName(GradleSpecifier("a:b:1:natives")));
        QVERIFY(!GradleSpecifier("a:b:1").matchName(GradleSpecifier("A:b:1")));
        QCOMPARE(GradleSpecifier("org.lwjgl.lwjgl:lwjgl:2.9.1").groupAndArtifact(), QStringLiteral("org.lwjgl.lwjgl:lwjgl"));
    }

    void nativesAndActiveState_data()
    {
        QTest::addColumn<QString>("arch");
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("x86_64 takes the bare key") << "amd64" << true << "lwjgl-platform-2.9.4-natives-linux.jar";
        QTest::newRow("x86 takes the bare key") << "i386" << true << "lwjgl-platform-2.9.4-natives-linux.jar";
        // The bare "linux" key does not cover arm64, as in classifiers(). With no fitting key the
        // library is inactive, and its file name carries INVALID where the classifier would stand.
        QTest::newRow("arm64 has none") << "aarch64" << false << "lwjgl-platform-2.9.4-INVALID.jar";
    }
    void nativesAndActiveState()
    {
        QFETCH(QString, arch);
        QFETCH(bool, active);
        QFETCH(QString, fileName);
        Library library(QStringLiteral("org.lwjgl.lwjgl:lwjgl-platform:2.9.4"));
        library.setNativeClassifier(QStringLiteral("linux"), QStringLiteral("natives-linux"));
        // The second system's key makes sure that the choice follows the context: natives-osx must
        // not turn up in any row.
        library.setNativeClassifier(QStringLiteral("osx"), QStringLiteral("natives-osx"));
        const auto ctx = context("linux", arch);
        QCOMPARE(library.isActive(ctx), active);
        QCOMPARE(library.filename(ctx), fileName);
        QVERIFY(library.storageSuffix(ctx).endsWith(fileName));
    }

    // Rules are taken in order and the last one that decides wins. Once a library has rules, the
    // starting verdict is disallow.
    void ruleVerdicts_data()
    {
        QTest::addColumn<QList<QByteArray>>("rules");
        QTest::addColumn<bool>("active");
        QTest::newRow("no rules") << QList<QByteArray> {} << true;
        QTest::newRow("allow then disallow here")
            << QList<QByteArray> { R"({"action":"allow"})", R"({"action":"disallow","os":{"name":"linux"}})" } << false;
        // On linux the first rule allows and the second is undecided, so the allow stands.
        QTest::newRow("allow then disallow elsewhere")
            << QList<QByteArray> { R"({"action":"allow"})", R"({"action":"disallow","os":{"name":"osx"}})" } << true;
        // The only rule is undecided on linux, so the starting disallow remains. Without any rules
        // the library would be active.
        QTest::newRow("a deferring rule leaves disallow")
            << QList<QByteArray> { R"({"action":"allow","os":{"name":"osx"}})" } << false;
        QTest::newRow("allow only here")
            << QList<QByteArray> { R"({"action":"allow","os":{"name":"linux"}})" } << true;
    }
    void ruleVerdicts()
    {
        QFETCH(QList<QByteArray>, rules);
        QFETCH(bool, active);
        QList<Rule> parsed;
        for (const auto &json : rules)
            parsed.append(rule(json.constData()));
        Library library(QStringLiteral("a:b:1"));
        // The row without rules tests a library on which setRules() was never called, which is not
        // the same as one given an empty list.
        if (!parsed.isEmpty())
            library.setRules(parsed);
        QCOMPARE(library.isActive(context("linux", "amd64")), active);
    }

    void applicableFiles()
    {
        const auto ctx = context("windows", "amd64");
        QStringList jars, natives, natives32, natives64;

        Library archNative(QStringLiteral("a:b:1"));
        // The ${arch} placeholder yields two files, one with 32 and one with 64, each in its own
        // list. Both are reported although the context is amd64, and the plain natives list stays
        // empty.
        archNative.setNativeClassifier(QStringLiteral("windows"), QStringLiteral("natives-windows-${arch}"));
        archNative.getApplicableFiles(ctx, jars, natives, natives32, natives64, QString());
        QVERIFY(jars.isEmpty());
        QVERIFY(natives.isEmpty());
        // The default libraries folder is relative, so the expected path is built from the current
        // directory and holds wherever the test is run.
        QCOMPARE(natives32, QStringList { QDir::current().absoluteFilePath("libraries/a/b/1/b-1-natives-windows-32.jar") });
        QCOMPARE(natives64, QStringList { QDir::current().absoluteFilePath("libraries/a/b/1/b-1-natives-windows-64.jar") });

        Library local(QStringLiteral("x:y:2"));
        // A library with the local hint is looked up directly in the given folder by file name,
        // without the group, artifact and version folders.
        local.setHint(QStringLiteral("local"));
        // The lists are reused from the first library. The jar list was checked to be empty above,
        // so the comparison below sees this library's file alone.
        local.getApplicableFiles(ctx, jars, natives, natives32, natives64, QStringLiteral("/instance/libraries"));
        QCOMPARE(jars, QStringList { QStringLiteral("/instance/libraries/y-2.jar") });
    }
};

// Starts a QCoreApplication only, so the test runs without a display. The moc file has to be
// included after it because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(LibraryTest)
#include "tst_Library.moc"
