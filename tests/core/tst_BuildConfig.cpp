/*
 * Tests how the build settings are derived, formatted and overridden. Some tests fill a Config of
 * their own and call deriveComputedFields(), which turns the raw fields into the channel and the
 * updates switch. Others read the global BuildConfig, whose service addresses can be replaced
 * through environment variables. Those variables take effect through Config::reloadOverrides(), so
 * a test sets them, reloads and then compares. As the environment and BuildConfig are shared by
 * the tests, both are put back after each one.
 */
#include <QTest>

#include "core/Config.h"

class BuildConfigTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function and data row, also after a failed one. The
    // variables have to be gone before the reload, or the overrides would be read again and leak
    // into the next test.
    void cleanup()
    {
        qunsetenv("TORVELLAHOLD_META_URL");
        qunsetenv("TORVELLAHOLD_SITE_URL");
        qunsetenv("TORVELLAHOLD_MODRINTH_CDN_HOST");
        Config::reloadOverrides();
    }

    void channelAndPrintableVersion_data()
    {
        QTest::addColumn<QString>("refspec");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("commit");
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QString>("printable");
        // The first eight digits, 01234567, are what a detached checkout shows as its channel.
        const QString hash = QStringLiteral("0123456789abcdef0123456789abcdef01234567");
        QTest::newRow("stable") << "refs/heads/stable" << "v" << hash << "stable" << "11.1.1";
        // Only the leading "refs/heads/" is dropped, so the slash inside the branch name survives.
        // The odd tag does not count as a missing one: unlike "GIT-NOTFOUND" below, it leaves the
        // branch as the channel.
        QTest::newRow("branch with slash") << "refs/heads/qa/varno7" << "-128-NOTFOUND" << hash << "qa/varno7" << "11.1.1-qa/varno7";
        QTest::newRow("no git dir") << "GITDIR-NOTFOUND" << "anything" << hash << "stable" << "11.1.1";
        QTest::newRow("empty refspec") << "" << "v" << hash << "stable" << "11.1.1";
        // A missing tag outweighs the branch name: the channel falls back to stable and the
        // version carries no suffix.
        QTest::newRow("no tag") << "refs/heads/feature" << "GIT-NOTFOUND" << hash << "stable" << "11.1.1";
        QTest::newRow("detached") << "HEAD" << "v" << hash << "01234567" << "11.1.1-01234567";
        // A tag equal to the version string marks a release, so the printable version loses its
        // suffix while the channel still shows the commit.
        QTest::newRow("detached at release tag") << "HEAD" << "11.1.1" << hash << "01234567" << "11.1.1";
        // With no commit to shorten, "unknown" takes its place in both strings.
        QTest::newRow("detached no commit") << "HEAD" << "v" << "" << "unknown" << "11.1.1-unknown";
        // Only the exact spelling "stable" is printed without a suffix.
        QTest::newRow("case matters") << "refs/heads/Stable" << "v" << hash << "Stable" << "11.1.1-Stable";
    }
    void channelAndPrintableVersion()
    {
        QFETCH(QString, refspec);
        QFETCH(QString, tag);
        QFETCH(QString, commit);
        QFETCH(QString, channel);
        QFETCH(QString, printable);
        Config config;
        // The raw fields have to be set before deriveComputedFields() runs. The version numbers
        // matter too, because the tag is compared with "11.1.1".
        config.versionMajor = 11;
        config.versionMinor = 1;
        config.versionPatch = 1;
        config.gitRefspec = refspec;
        config.gitTag = tag;
        config.gitCommit = commit;
        config.deriveComputedFields();
        QCOMPARE(config.versionChannel, channel);
        QCOMPARE(config.printableVersionString(), printable);
        // Without a git directory the raw fields are rewritten as well: the refspec and tag become
        // those of a stable release, and the commit is cleared.
        if (refspec == "GITDIR-NOTFOUND") {
            QCOMPARE(config.gitRefspec, QString("refs/heads/stable"));
            QCOMPARE(config.gitTag, QString("11.1.1"));
            QVERIFY(config.gitCommit.isEmpty());
        }
    }

    // Updates are enabled by a complete pair, either key and feed or artifact and source. Half a
    // pair is not enough.
    void updatesSwitch_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("feed");
        QTest::addColumn<QString>("artifact");
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("feed") << "k" << "u" << "" << "" << true;
        QTest::newRow("key without feed") << "k" << "" << "" << "" << false;
        QTest::newRow("artifact and source") << "" << "" << "a" << "s" << true;
        QTest::newRow("artifact only") << "" << "" << "a" << "" << false;
    }
    void updatesSwitch()
    {
        QFETCH(QString, key);
        QFETCH(QString, feed);
        QFETCH(QString, artifact);
        QFETCH(QString, source);
        QFETCH(bool, enabled);
        Config config;
        config.updateFeedPublicKey = key;
        config.updateFeedUrl = feed;
        config.buildArtifact = artifact;
        config.artifactUpdateSource = source;
        config.deriveComputedFields();
        QCOMPARE(config.updatesEnabled, enabled);
    }

    // Pins values compiled into this build, so a deliberate change of version, library name or
    // address has to be made here as well.
    void fieldsOfThisBuild()
    {
        QCOMPARE(BuildConfig.applicationName, QString("TorvellaHold"));
        QCOMPARE(BuildConfig.versionString(), QString("11.1.1"));
        QCOMPARE(BuildConfig.userAgent, QString("TorvellaHold/11.1.1"));
        QCOMPARE(BuildConfig.iconFileName, BuildConfig.reverseDnsId + ".svg");
        QCOMPARE(BuildConfig.glfwLibraryName, QString("libglfw.so.3"));
        QCOMPARE(BuildConfig.openalLibraryName, QString("libopenal.so.1"));
        QCOMPARE(BuildConfig.systemName, QString("Linux"));
        // The key is kept as base64 text, and what counts is that it decodes to 32 raw bytes.
        QCOMPARE(QByteArray::fromBase64(BuildConfig.updateFeedPublicKey.toLatin1()).size(), 32);
        QVERIFY(BuildConfig.updatesEnabled);
        QVERIFY(BuildConfig.javaDownloaderEnabled);
        QVERIFY(BuildConfig.imageUploadClientId.contains(QRegularExpression("^[0-9a-f]{15}$")));
        QVERIFY(BuildConfig.metaUrl.endsWith("/v1/"));
        QVERIFY(BuildConfig.ftbApiBaseUrl.endsWith("/v1/modpacks/public"));
        QVERIFY(BuildConfig.modrinthApiUrl.endsWith("/v2"));
        QCOMPARE(BuildConfig.trustedModpackHosts.size(), 4);
        // The order matters: the download host in force comes first, which
        // trustedPackHostsFollowTheDownloadHost() relies on too.
        QCOMPARE(BuildConfig.trustedModpackHosts.first(), BuildConfig.modrinthCdnHost);
        QVERIFY(BuildConfig.updateFeedUrl.startsWith(BuildConfig.siteUrl + "/updates/"));
        QVERIFY(BuildConfig.msaClientId.isEmpty());
        QVERIFY(BuildConfig.curseForgeApiKey.isEmpty());
    }

    void formatting()
    {
        Config config;
        config.compilerName = "GNU";
        config.compilerVersion = "12.2.0";
        QCOMPARE(config.compilerID(), QString("GNU - 12.2.0"));
        // Without a version the separator has to go as well, leaving "GNU" and not "GNU - ".
        config.compilerVersion.clear();
        QCOMPARE(config.compilerID(), QString("GNU"));
        config.systemName = "Linux";
        config.systemVersion = "6.1";
        config.systemProcessor = "x86_64";
        QCOMPARE(config.systemID(), QString("Linux 6.1 x86_64"));
    }

    void serviceAddressesFollowTheEnvironment()
    {
        qputenv("TORVELLAHOLD_META_URL", "http://127.0.0.1:4711/v1/");
        qputenv("TORVELLAHOLD_SITE_URL", "http://127.0.0.1:4712");
        Config::reloadOverrides();
        QCOMPARE(BuildConfig.metaUrl, QString("http://127.0.0.1:4711/v1/"));
        QCOMPARE(BuildConfig.siteUrl, QString("http://127.0.0.1:4712"));
        // The news and update addresses are built from the site address, so overriding that one
        // variable moves them along.
        QCOMPARE(BuildConfig.newsFeedUrl, QString("http://127.0.0.1:4712/news/feed.xml"));
        QVERIFY(BuildConfig.updateFeedUrl.startsWith("http://127.0.0.1:4712/updates/"));
        // Once a variable is gone, a reload has to bring back the built-in address and not keep
        // the last override.
        qunsetenv("TORVELLAHOLD_META_URL");
        Config::reloadOverrides();
        QVERIFY(!BuildConfig.metaUrl.contains("127.0.0.1"));
    }

    // The pack import and the pack export trust the download host that is in force.
    void trustedPackHostsFollowTheDownloadHost()
    {
        qputenv("TORVELLAHOLD_MODRINTH_CDN_HOST", "127.0.0.1");
        Config::reloadOverrides();
        QCOMPARE(BuildConfig.modrinthCdnHost, QString("127.0.0.1"));
        // The overriding host replaces the first entry and is not added to the list, so the other
        // three hosts stay and the length is still four.
        QCOMPARE(BuildConfig.trustedModpackHosts,
                 QStringList({"127.0.0.1", "github.com", "raw.githubusercontent.com", "gitlab.com"}));
    }
};

QTEST_GUILESS_MAIN(BuildConfigTest)
#include "tst_BuildConfig.moc"
