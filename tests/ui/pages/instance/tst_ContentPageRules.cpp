#include <QTest>

#include "ContentPageFixture.h"
#include "content/Mod.h"
#include "ui/pages/instance/ContentPageRules.h"

using namespace ContentPageTests;

// Which content pages an instance lists, and the texts and orders the pages take from rules.
class ContentPageRulesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void packPagesFollowTheTraits_data()
    {
        QTest::addColumn<QStringList>("traits");
        QTest::addColumn<bool>("resourcePacks");
        QTest::addColumn<bool>("texturePacks");
        QTest::newRow("none") << QStringList{} << true << false;
        QTest::newRow("texturepacks") << QStringList{"texturepacks"} << false << true;
        QTest::newRow("no-texturepacks") << QStringList{"no-texturepacks"} << false << false;
        QTest::newRow("unresolved") << QStringList{"version-incomplete"} << true << false;
        QTest::newRow("other traits") << QStringList{"FirstThreadOnMacOS", "legacyLaunch"} << true << false;
    }
    void packPagesFollowTheTraits()
    {
        QFETCH(QStringList, traits);
        QFETCH(bool, resourcePacks);
        QFETCH(bool, texturePacks);
        const QSet<QString> set(traits.cbegin(), traits.cend());
        QCOMPARE(ContentPageRules::listsResourcePacks(set), resourcePacks);
        QCOMPARE(ContentPageRules::listsTexturePacks(set), texturePacks);
    }

    // Real instances: the traits come from the resolved game, and an unresolved one has none.
    void packPagesOfRealInstances()
    {
        Environment env;
        MinecraftInstance *old = env.makeInstance({{"net.minecraft", "1.5.2", {{"+traits", QJsonArray{"texturepacks"}}}}}, true);
        QVERIFY(old);
        QVERIFY(ContentPageRules::listsTexturePacks(old->traits()));
        QVERIFY(!ContentPageRules::listsResourcePacks(old->traits()));
        MinecraftInstance *unresolved = env.makeInstance({{"net.minecraft", "1.5.2", {{"+traits", QJsonArray{"texturepacks"}}}}}, false);
        QVERIFY(unresolved);
        QVERIFY(ContentPageRules::listsResourcePacks(unresolved->traits()));
        QVERIFY(!ContentPageRules::listsTexturePacks(unresolved->traits()));
    }

    void coreModsOnlyForOldGamesWithForge_data()
    {
        QTest::addColumn<QString>("released");
        QTest::addColumn<bool>("forge");
        QTest::addColumn<bool>("resolve");
        QTest::addColumn<bool>("listed");
        QTest::newRow("a second before the cut-off") << "2013-06-25T13:08:55Z" << true << true << true;
        QTest::newRow("at the cut-off") << "2013-06-25T13:08:56Z" << true << true << false;
        QTest::newRow("the same instant in another zone") << "2013-06-25T15:08:55+02:00" << true << true << true;
        QTest::newRow("later") << "2019-01-01T00:00:00Z" << true << true << false;
        QTest::newRow("old, without Forge") << "2013-06-25T13:08:55Z" << false << true << false;
        QTest::newRow("version data not loaded") << "2013-06-25T13:08:55Z" << true << false << false;
    }
    void coreModsOnlyForOldGamesWithForge()
    {
        QFETCH(QString, released);
        QFETCH(bool, forge);
        QFETCH(bool, resolve);
        QFETCH(bool, listed);
        Environment env;
        QList<ComponentPatch> components{{"net.minecraft", "1.5.2", {{"releaseTime", released}}}};
        if (forge)
            components.append({"net.minecraftforge", "7.8.1", {}});
        MinecraftInstance *instance = env.makeInstance(components, resolve);
        QVERIFY(instance);
        QCOMPARE(ContentPageRules::listsCoreMods(instance), listed);
        QCOMPARE(ContentPageRules::coreModsNeedVersionData(instance), forge && !resolve);
    }
    void coreModsWithoutAGameInstance() { QVERIFY(ContentPageRules::listsCoreMods(nullptr)); }

    void upToDateForms_data()
    {
        QTest::addColumn<int>("candidates");
        QTest::addColumn<bool>("fromEmptySelection");
        QTest::addColumn<int>("form");
        QTest::newRow("one selected") << 1 << false << int(ContentPageRules::UpToDate::One);
        QTest::newRow("the only one of the folder") << 1 << true << int(ContentPageRules::UpToDate::One);
        QTest::newRow("two selected") << 2 << false << int(ContentPageRules::UpToDate::AllSelected);
        QTest::newRow("none selected") << 5 << true << int(ContentPageRules::UpToDate::All);
    }
    void upToDateForms()
    {
        QFETCH(int, candidates);
        QFETCH(bool, fromEmptySelection);
        QFETCH(int, form);
        QCOMPARE(int(ContentPageRules::upToDateForm(candidates, fromEmptySelection)), form);
    }

    void exportOrderIsCaseSensitive()
    {
        QTemporaryDir dir;
        for (const char *name : {"alpha", "Zeta", "Beta"})
            QVERIFY(writeMod(dir.filePath(QString::fromLatin1(name) + ".jar"), QString::fromLatin1(name).toLower(), name));
        Mod alpha(QFileInfo(dir.filePath("alpha.jar"))), zeta(QFileInfo(dir.filePath("Zeta.jar"))),
            beta(QFileInfo(dir.filePath("Beta.jar")));
        QCOMPARE(zeta.name(), QStringLiteral("Zeta"));
        const QList<Mod *> sorted = ContentPageRules::exportOrder({&alpha, &zeta, &beta});
        QCOMPARE(sorted, (QList<Mod *>{&beta, &zeta, &alpha}));
    }
};

QTEST_GUILESS_MAIN(ContentPageRulesTest)
#include "tst_ContentPageRules.moc"
