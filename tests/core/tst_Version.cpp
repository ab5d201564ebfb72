/*
 * Checks how Version splits a string into sections and how two versions compare. The section tests
 * flatten a parsed version into a short text so a row can spell out the expected split, and the
 * ordering tests build on the same rules through the comparison operators. Each test is driven by
 * a table of rows, and a last test pins the debug format.
 */
#include <QTest>

#include "core/Version.h"

namespace {

// Writes a section as its kind, a colon and its value, joined by bars: "1.2-rc1" gives
// "D:1|T:.|D:2|P:-rc|D:1". A kind other than Numeric or PreRelease comes out as T.
QString describe(const Version &v)
{
    QStringList parts;
    for (const auto &s : v.sections) {
        const char kind = s.type == Version::Section::Type::Numeric      ? 'D'
                          : s.type == Version::Section::Type::PreRelease ? 'P'
                                                                         : 'T';
        parts << QString(QLatin1Char(kind)) + ':' + s.value;
    }
    return parts.join(QLatin1Char('|'));
}

}  // namespace

class VersionTest : public QObject {
    Q_OBJECT

private slots:
    void sections_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("sections");
        QTest::newRow("plain") << "1.2.3" << "D:1|T:.|D:2|T:.|D:3";
        QTest::newRow("rc") << "1.2-rc1" << "D:1|T:.|D:2|P:-rc|D:1";
        QTest::newRow("build metadata") << "1.20.1+build.5" << "D:1|T:.|D:20|T:.|D:1";
        QTest::newRow("leading zeros") << "007" << "D:7";
        // Leading zeros are stripped to the last one, so a zero section has an empty value. That
        // makes "1.0" and "1.00" equal in the ordering rows.
        QTest::newRow("all zeros") << "1.0" << "D:1|T:.|D:";
        QTest::newRow("double dash") << "1.2--x" << "D:1|T:.|D:2|P:--x";
        // A dash opens a pre-release section when a non-digit follows; at the end or before a
        // digit it is plain text.
        QTest::newRow("trailing dash") << "1.2-" << "D:1|T:.|D:2|T:-";
        QTest::newRow("leading dash") << "-1" << "T:-|D:1";
        QTest::newRow("blank pre-release") << "1.0 beta 2" << "D:1|T:.|D:|P: beta |D:2";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("only metadata") << "+abc" << "";
        QTest::newRow("arabic-indic digits") << QString::fromUtf8("\u0661\u0662.x") << QString::fromUtf8("D:\u0661\u0662|T:.x");
    }
    void sections()
    {
        QFETCH(QString, version);
        QFETCH(QString, sections);
        QCOMPARE(describe(Version(version)), sections);
    }

    void ordering_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("expected");
        QTest::newRow("numeric") << "1.10" << "1.9" << 1;
        // Where one version runs out, a further text section ranks the longer one higher and a
        // pre-release section ranks it lower.
        QTest::newRow("missing below text") << "1.0" << "1.0.0" << -1;
        QTest::newRow("longer") << "1.2.0" << "1.2" << 1;
        QTest::newRow("release above pre") << "1.2" << "1.2-beta" << 1;
        QTest::newRow("alpha beta") << "1.2-alpha" << "1.2-beta" << -1;
        QTest::newRow("rc beta") << "1.2-rc1" << "1.2-beta" << 1;
        QTest::newRow("metadata ignored") << "1.2+x" << "1.2" << 0;
        QTest::newRow("zeros") << "007" << "7" << 0;
        QTest::newRow("zero padding") << "1.0" << "1.00" << 0;
        QTest::newRow("text above missing") << "1.2a" << "1.2" << 1;
        QTest::newRow("pre below missing") << "1.2-a" << "1.2" << -1;
        QTest::newRow("dot below letter") << "1.0" << "1a0" << -1;
        QTest::newRow("java update") << "1.2.3_01" << "1.2.3" << 1;
        QTest::newRow("pre with dot") << "1.0.0-beta" << "1.0.0-beta.1" << -1;
        QTest::newRow("empty equals metadata") << "" << "+meta" << 0;
        QTest::newRow("game snapshot") << "1.20.4" << "1.20.10" << -1;
    }
    void ordering()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, expected);
        const auto order = Version(a) <=> Version(b);
        // Turns the ordering into -1, 0 or 1: for less, 0 - 1 gives -1.
        QCOMPARE((order > 0) - (order < 0), expected);
        const auto reverse = Version(b) <=> Version(a);
        QCOMPARE((reverse > 0) - (reverse < 0), -expected);
        QCOMPARE(Version(a) == Version(b), expected == 0);
        QCOMPARE(Version(a) < Version(b), expected < 0);
    }

    void debugOutput()
    {
        QString text;
        // The temporary QDebug is destroyed at the end of this statement, which flushes its
        // stream, so the text is complete when compared.
        QDebug(&text).nospace() << Version("1.2");
        QCOMPARE(text, QString("Version{ string: \"1.2\", sections: [ \"1\", \".\", \"2\" ] }"));
    }
};

QTEST_GUILESS_MAIN(VersionTest)
#include "tst_Version.moc"
