/*
 * Checks how an over-long log is cut to a head, a banner and a tail, and how text is masked on its
 * way to the clipboard. The log is built from numbered lines, so each surviving line tells which
 * input position it came from.
 */
#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "app/GuiUtil.h"

class GuiUtilTest : public QObject {
    Q_OBJECT

private slots:
    void truncation_data()
    {
        QTest::addColumn<int>("parts");
        QTest::addColumn<bool>("truncated");
        QTest::newRow("exactly the limit") << 25000 << false;
        QTest::newRow("one part over") << 25001 << true;
        QTest::newRow("far over") << 60000 << true;
    }
    void truncation()
    {
        QFETCH(int, parts);
        QFETCH(bool, truncated);
        QStringList lines;
        for (int i = 0; i < parts; ++i)
            lines << QStringLiteral("line %1").arg(i);
        const QString log = lines.join(QLatin1Char('\n'));
        const QString result = truncateLogForLogService(log);
        if (!truncated) {
            QCOMPARE(result, log);
            return;
        }
        const QStringList out = result.split(QLatin1Char('\n'));
        // head, the banner (10 empty, 5 text lines, 10 empty) and the last 14901 parts
        QCOMPARE(out.size(), 10000 + 9 + 5 + 10 + 14901);
        QCOMPARE(out.at(9999), QStringLiteral("line 9999"));
        QCOMPARE(out.at(10000), QString());
        QCOMPARE(out.at(10009), QString(60, QLatin1Char('-')));
        QCOMPARE(out.at(10010), QStringLiteral("----------------------- Log truncated ----------------------"));
        QCOMPARE(out.at(10012).size(), 60);
        QVERIFY(out.at(10012).startsWith(QLatin1String("----- Middle portion omitted to fit ")));
        QCOMPARE(out.last(), QStringLiteral("line %1").arg(parts - 1));
        QCOMPARE(out.at(out.size() - 14901), QStringLiteral("line %1").arg(parts - 14901));
    }

    void clipboardIsAnonymised()
    {
        GuiUtil::setClipboardText(QStringLiteral("Loading /home/player/.minecraft (Session ID is token:a:b)"));
        // The whole string is compared, so the text around the two masked spots must come through
        // unchanged.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Loading /home/********/.minecraft (Session ID is <SESSION_TOKEN>)"));
    }
};

QTEST_MAIN(GuiUtilTest)
#include "tst_GuiUtil.moc"
