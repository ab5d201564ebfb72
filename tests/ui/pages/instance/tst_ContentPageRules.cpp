/*
 * Checks three rules behind the content pages: when the core mods page must load version data,
 * which wording an up-to-date message takes, and in what order mods are exported. The first two
 * are data-driven, each `_data` slot filling the rows that the slot of the same name fetches. The
 * rules are called directly, so no page or window is built.
 */
#include <QTest>

#include "ContentPageFixture.h"
#include "content/Mod.h"
#include "ui/pages/instance/ContentPageRules.h"

using namespace ContentPageTests;

// The texts and orders the content pages take from rules.
class ContentPageRulesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Which pages are listed is the page table's (tst_InstancePages); the core mods page loads
    // the game's version data itself only where Forge is there and the data is not.
    void coreModsNeedVersionData_data()
    {
        QTest::addColumn<bool>("forge");
        QTest::addColumn<bool>("resolve");
        QTest::addColumn<bool>("needed");
        QTest::newRow("forge, not loaded") << true << false << true;
        QTest::newRow("forge, loaded") << true << true << false;
        QTest::newRow("no forge, not loaded") << false << false << false;
    }
    void coreModsNeedVersionData()
    {
        QFETCH(bool, forge);
        QFETCH(bool, resolve);
        QFETCH(bool, needed);
        Environment env;
        QList<ComponentPatch> components{{"net.minecraft", "1.5.2", {{"releaseTime", "2013-04-25T15:45:00+00:00"}}}};
        // Without this component the instance has no Forge, and the rule must answer no even when
        // the version data was not resolved.
        if (forge)
            components.append({"net.minecraftforge", "7.8.1", {}});
        MinecraftInstance *instance = env.makeInstance(components, resolve);
        QVERIFY(instance);
        QCOMPARE(ContentPageRules::coreModsNeedVersionData(instance), needed);
        // No instance at all must count as nothing to load.
        QVERIFY(!ContentPageRules::coreModsNeedVersionData(nullptr));
    }

    void upToDateForms_data()
    {
        QTest::addColumn<int>("candidates");
        QTest::addColumn<bool>("fromEmptySelection");
        QTest::addColumn<int>("form");
        QTest::newRow("one selected") << 1 << false << int(ContentPageRules::UpToDate::One);
        // A single candidate takes the One form even when nothing was selected; with several
        // candidates the empty selection decides between All and AllSelected.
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
        // Capitals come first by character code: B is 66, Z is 90 and a is 97, which gives Beta,
        // Zeta, alpha. Ignoring case would put alpha first.
        QCOMPARE(sorted, (QList<Mod *>{&beta, &zeta, &alpha}));
    }
};

QTEST_GUILESS_MAIN(ContentPageRulesTest)
#include "tst_ContentPageRules.moc"
