/*
 * Checks that the beta flag and the channel set of MacAppUpdater stay in step, and that asking for
 * an update check only logs a warning.
 */
#include <QTest>

#include "app/MacAppUpdater.h"

class UpdaterTest : public QObject {
    Q_OBJECT

private slots:
    void channels()
    {
        MacAppUpdater updater;
        QVERIFY(updater.getAllowedChannels().isEmpty());
        QVERIFY(!updater.getBetaAllowed());
        updater.setBetaAllowed(true);
        QVERIFY(updater.getBetaAllowed());
        QCOMPARE(updater.getAllowedChannels(), QSet<QString>{QStringLiteral("beta")});
        updater.setAllowedChannel(QString());
        QVERIFY(updater.getAllowedChannels().isEmpty());
        updater.setAllowedChannels({QStringLiteral("beta"), QStringLiteral("nightly")});
        QVERIFY(updater.getBetaAllowed());
        // Turning beta off empties the whole set, so nightly goes along with beta.
        updater.setBetaAllowed(false);
        QVERIFY(updater.getAllowedChannels().isEmpty());
    }

    void checksNothingAndSaysSo()
    {
        MacAppUpdater updater;
        QSignalSpy canCheck(&updater, &ExternalUpdater::canCheckForUpdatesChanged);
        // Must come before the call, and the test fails if this warning never arrives.
        QTest::ignoreMessage(QtWarningMsg, "Self-update is not supported on this system; no update check was made.");
        updater.checkForUpdates();
        QVERIFY(canCheck.isEmpty());
        updater.setUpdateCheckInterval(5400);
        // 5400 / 3600 is 1.5, which the cast cuts to 1.
        QCOMPARE(int(updater.getUpdateCheckInterval() / 3600), 1);
    }
};

QTEST_GUILESS_MAIN(UpdaterTest)
#include "tst_Updater.moc"
