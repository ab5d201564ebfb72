/*
 * Checks how Java installs are ordered among themselves and against another kind of version. The
 * rows of installCompare_data describe two installs by architecture, version and path;
 * installCompare builds both and tests less, equal and greater, first directly and then through a
 * BaseVersion reference. NamedVersion supplies a version that is not a Java install.
 */
#include "java/JavaInstall.h"

#include <QTest>

namespace {

// A version of another kind, for the fallback comparison.
struct NamedVersion : BaseVersion {
    explicit NamedVersion(QString n) : text(std::move(n)) {}
    QString descriptor() const override { return text; }
    QString name() const override { return text; }
    QString typeString() const override { return {}; }
    QString text;
};

// Takes the parts in the order in which they are compared, which is the reverse of the
// constructor's order.
JavaInstall install(const QString &arch, const QString &version, const QString &path)
{
    return JavaInstall(path, JavaVersion(version), arch);
}

}  // namespace

class JavaInstallTest : public QObject {
    Q_OBJECT

private slots:
    void installCompare_data()
    {
        QTest::addColumn<QString>("archA");
        QTest::addColumn<QString>("versionA");
        QTest::addColumn<QString>("pathA");
        QTest::addColumn<QString>("archB");
        QTest::addColumn<QString>("versionB");
        QTest::addColumn<QString>("pathB");
        QTest::addColumn<bool>("less");
        QTest::addColumn<bool>("equal");

        // aarch64 sorts before x86_64 and that settles it, although both the version and the path
        // point the other way.
        QTest::newRow("architecture first") << "aarch64" << "21" << "/b" << "x86_64" << "1.8" << "/a" << true << false;
        QTest::newRow("then version") << "x86_64" << "1.8" << "/z" << "x86_64" << "17" << "/a" << true << false;
        // Digits count as numbers, so jdk-2 comes before jdk-10. A plain text comparison would
        // reverse them.
        QTest::newRow("then path naturally") << "x86_64" << "17" << "/opt/jdk-2/bin/java" << "x86_64" << "17"
                                             << "/opt/jdk-10/bin/java" << true << false;
        QTest::newRow("path ignoring case") << "x86_64" << "17" << "/opt/A" << "x86_64" << "17" << "/opt/b" << true << false;
        QTest::newRow("identical") << "x86_64" << "17" << "/a" << "x86_64" << "17" << "/a" << false << true;
        // Installs that differ only in the case of the architecture are neither less nor equal, so
        // installCompare expects each to be greater than the other.
        QTest::newRow("architecture case") << "AArch64" << "17" << "/a" << "aarch64" << "17" << "/a" << false << false;
    }

    void installCompare()
    {
        QFETCH(QString, archA);
        QFETCH(QString, versionA);
        QFETCH(QString, pathA);
        QFETCH(QString, archB);
        QFETCH(QString, versionB);
        QFETCH(QString, pathB);
        const JavaInstall a = install(archA, versionA, pathA);
        const JavaInstall b = install(archB, versionB, pathB);
        QTEST(a < b, "less");
        QTEST(a == b, "equal");
        QFETCH(bool, less);
        QFETCH(bool, equal);
        // Greater is simply what remains: with less and equal both false, a > b must be true.
        QCOMPARE(a > b, !less && !equal);
        // Through the version interface, as the version lists compare.
        JavaInstall left = a;
        JavaInstall right = b;
        // The reference type selects the comparison for BaseVersion, which must give the same
        // answer as the direct one.
        BaseVersion &rightBase = right;
        QCOMPARE(left < rightBase, less);
    }

    void installAgainstOtherKind()
    {
        JavaInstall java = install("x86_64", "17.0.2", "/usr/bin/java");
        NamedVersion other(QStringLiteral("18"));
        // The names "17.0.2" and "18" are compared as texts.
        QVERIFY(java < other);
        // Both texts start with 1, and then 7 sorts before 8.
        QVERIFY(!(java > other));
        QCOMPARE(java.descriptor(), QStringLiteral("17.0.2"));
        QCOMPARE(java.name(), QStringLiteral("17.0.2"));
        QCOMPARE(java.typeString(), QStringLiteral("x86_64"));
    }
};

QTEST_GUILESS_MAIN(JavaInstallTest)
#include "tst_JavaInstall.moc"
