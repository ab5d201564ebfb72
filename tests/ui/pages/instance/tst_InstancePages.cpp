/*
 * Checks the table behind the instance window's pages and the yes-or-no rules that decide which
 * pages the list shows. The table slots walk it entry by entry and look each page up by class
 * name, while the icon slots swap the icon theme to reach the fallbacks. Rules that need only
 * traits get plain string sets; the others get a real game instance built in a temporary
 * environment, because they read its components or its settings. Each data-driven slot takes its
 * inputs and expected answers from the slot of the same name ending in _data.
 */
#include <QTest>

#include "LogPagesFixture.h"
#include "support/ui/IconThemeInTempDir.h"
#include "game/GameTestSupport.h"
#include "game/InstanceTestSupport.h"
#include "game/MinecraftSettingKeys.h"
#include "instances/InstanceSettingKeys.h"
#include "ui/pages/instance/InstancePages.h"

// The page table of the instance window: what each page is, and which pages the list shows.
class InstancePagesTest : public QObject {
    Q_OBJECT

private slots:
    // The rows must stand in the same order as InstancePages::table(), because table() pairs them
    // by position and not by name.
    void table_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("help");
        // The class name doubles as the row's tag, so a failure names the page. It is the one
        // column fit for that: three rows share the id "managed_pack" and two share "datapacks".
        const auto row = [](const char *cls, const char *id, const char *title, const char *icon, const char *help) {
            QTest::newRow(cls) << QString::fromLatin1(cls) << QString::fromLatin1(id) << QString::fromLatin1(title)
                               << QString::fromLatin1(icon) << QString::fromLatin1(help);
        };
        row("LogPage", "console", "Minecraft Log", "log", "Minecraft-Logs");
        row("VersionPage", "version", "Version", "", "Instance-Version");
        row("ModrinthManagedPackPage", "managed_pack", "", "", "modrinth-managed-pack");
        row("FlameManagedPackPage", "managed_pack", "", "", "curseforge-managed-pack");
        row("GenericManagedPackPage", "managed_pack", "", "", "");
        row("ModFolderPage", "mods", "Mods", "loadermods", "Loader-mods");
        row("CoreModFolderPage", "coremods", "Core Mods", "coremods", "Core-mods");
        row("NilModFolderPage", "nilmods", "Nilmods", "coremods", "Nilmods");
        row("ResourcePackPage", "resourcepacks", "Resource Packs", "resourcepacks", "Resource-packs");
        row("GlobalDataPackPage", "datapacks", "", "", "");
        row("TexturePackPage", "texturepacks", "Texture packs", "resourcepacks", "Texture-packs");
        row("ShaderPackPage", "shaderpacks", "Shader Packs", "shaderpacks", "shader-packs");
        row("NotesPage", "notes", "Notes", "notes", "Notes");
        row("WorldListPage", "worlds", "Worlds", "worlds", "Worlds");
        row("ServersPage", "servers", "Servers", "server", "Servers-management");
        row("ScreenshotsPage", "screenshots", "Screenshots", "screenshots", "Screenshots-management");
        row("InstanceSettingsPage", "settings", "Settings", "instance-settings", "Instance-settings");
        row("OtherLogsPage", "logs", "Other Logs", "log", "Other-Logs");
        row("DataPackPage", "datapacks", "Data Packs", "datapacks", "Data-packs");
    }

    // Every entry in list order, and what a page reads from it.
    void table()
    {
        QFETCH(QString, className);
        QFETCH(QString, id);
        QFETCH(QString, title);
        QFETCH(QString, icon);
        QFETCH(QString, help);
        // Static, because the slot is called afresh for each row: the first row reads entry 0, the
        // second entry 1. Rows therefore have to run from the first one on, without gaps.
        static int index = 0;
        const InstancePages::Entry &entry = InstancePages::table().at(index++);
        QCOMPARE(QString::fromLatin1(entry.className), className);
        QCOMPARE(QString::fromLatin1(entry.icon), icon);
        BuiltInIconTheme icons;
        const PageInfo info = InstancePages::info(entry.className);
        QCOMPARE(info.id, id);
        QCOMPARE(info.name, title);
        QCOMPARE(info.helpPage, help);
        QCOMPARE(info.icon.isNull(), icon.isEmpty());
        // A row without an icon expects a null icon, which has no name to compare. With a name
        // given, the name is checked too, since a non-null icon could still be the wrong one.
        if (!icon.isEmpty())
            QCOMPARE(info.icon.name(), icon);
    }

    void unknownClassHasNoEntry()
    {
        QVERIFY(!InstancePages::entry("NoSuchPage"));
        // QString() compares equal to an empty string, so this asks for an empty id, whether null
        // or not.
        QCOMPARE(InstancePages::info("NoSuchPage").id, QString());
        // table() visits only entries that have a row, so an entry added at the end would go
        // unnoticed without this count. Change it together with the rows.
        QCOMPARE(InstancePages::table().size(), 19);
    }

    // Without an icon theme that has the name, the launcher's own picture stands in.
    void builtInIconsStandIn()
    {
        const QString previous = QIcon::themeName();
        QIcon::setThemeName(QStringLiteral("no-such-theme"));
        const QIcon icon = InstancePages::themeIcon(QStringLiteral("log"));
        // The theme goes back before the checks, because a failing QVERIFY leaves the slot at once
        // and later slots would run with the missing theme.
        QIcon::setThemeName(previous);
        QVERIFY(!icon.isNull());
        // An icon can be non-null and still have no picture; a listed size shows there is one to
        // draw.
        QVERIFY(!icon.availableSizes().isEmpty());
    }

    // Notes: the theme's "notes", else the theme's "news", else the launcher's own notes picture.
    void notesIcon()
    {
        IconThemeInTempDir theme(QStringLiteral("only-news"), {QStringLiteral("16x16")});
        QVERIFY(theme.addIcon(QStringLiteral("16x16"), QStringLiteral("news"), Qt::red));
        QCOMPARE(InstancePages::info("NotesPage").icon.name(), QStringLiteral("news"));
        // Added only after the first lookup, so that one had to fall back to "news". Now the theme
        // has both names, and the second lookup shows that "notes" wins.
        QVERIFY(theme.addIcon(QStringLiteral("16x16"), QStringLiteral("notes"), Qt::blue));
        QIcon::setThemeName(QStringLiteral("only-news"));
        QCOMPARE(InstancePages::info("NotesPage").icon.name(), QStringLiteral("notes"));
    }

    void packsByTraits_data()
    {
        QTest::addColumn<QStringList>("traits");
        QTest::addColumn<bool>("resourcePacks");
        QTest::addColumn<bool>("texturePacks");
        QTest::newRow("none") << QStringList{} << true << false;
        QTest::newRow("texturepacks") << QStringList{"texturepacks"} << false << true;
        // Hides both pages, so the two answers are not simply opposites of each other.
        QTest::newRow("no-texturepacks") << QStringList{"no-texturepacks"} << false << false;
        // Traits that don't concern packs give the same answers as no traits at all.
        QTest::newRow("other traits") << QStringList{"legacyLaunch", "FirstThreadOnMacOS"} << true << false;
    }

    void packsByTraits()
    {
        QFETCH(QStringList, traits);
        QFETCH(bool, resourcePacks);
        QFETCH(bool, texturePacks);
        const QSet<QString> set(traits.begin(), traits.end());
        QCOMPARE(InstancePages::listsResourcePacks(set), resourcePacks);
        QCOMPARE(InstancePages::listsTexturePacks(set), texturePacks);
    }

    // Core mods: only with Forge, and a game released strictly before 2013-06-25T13:08:56Z.
    void coreModsByRelease_data()
    {
        QTest::addColumn<QString>("released");
        QTest::addColumn<bool>("forge");
        QTest::addColumn<bool>("listed");
        QTest::newRow("a second before") << "2013-06-25T13:08:55+00:00" << true << true;
        QTest::newRow("at the cut-off") << "2013-06-25T13:08:56+00:00" << true << false;
        QTest::newRow("later") << "2016-01-01T00:00:00+00:00" << true << false;
        // The date alone would pass here, so the row shows that Forge is needed as well.
        QTest::newRow("old, without Forge") << "2012-01-01T00:00:00+00:00" << false << false;
    }

    void coreModsByRelease()
    {
        QFETCH(QString, released);
        QFETCH(bool, forge);
        QFETCH(bool, listed);
        // Declared first and so destroyed last, after the instance and the settings that live in
        // its folder.
        GameTestEnvironment env;
        auto global = env.settings();
        GameInstanceTests::registerGameSettings(*global);
        const QString root = env.path(QStringLiteral("instances/old"));
        MinecraftInstance instance(global, std::make_unique<INISettingsObject>(root + QStringLiteral("/instance.cfg")), root);
        GameInstanceTests::writeLocalGame(instance, {{"releaseTime", released}});
        if (forge) {
            GameInstanceTests::writeText(root + "/patches/net.minecraftforge.json",
                                         R"({"formatVersion": 1, "uid": "net.minecraftforge", "name": "Forge", "version": "9.0"})");
            // The game version stays 1.20.1 in every Forge row while the release time varies, so
            // the expected answers follow from the date and not from the version number.
            GameInstanceTests::writeText(root + "/kvl-pack.json", R"({"formatVersion": 1, "components": [
                {"uid": "net.minecraft", "version": "1.20.1", "important": true},
                {"uid": "net.minecraftforge", "version": "9.0"}]})");
        }
        // Resolving comes after all the files are written, and the question about core mods only
        // after resolving.
        QVERIFY(GameInstanceTests::resolveOffline(instance));
        QCOMPARE(InstancePages::listsCoreMods(&instance), listed);
        // With no instance to ask, the core mods page counts as listed.
        QVERIFY(InstancePages::listsCoreMods(nullptr));
    }

    void managedPackAndDataPacks()
    {
        GameTestEnvironment env;
        auto global = env.settings();
        GameInstanceTests::registerGameSettings(*global);
        const QString root = env.path(QStringLiteral("instances/pack"));
        MinecraftInstance instance(global, std::make_unique<INISettingsObject>(root + QStringLiteral("/instance.cfg")), root);
        QVERIFY(!InstancePages::listsManagedPack(&instance));
        instance.settings()->set(InstanceSettingKeys::ManagedPack, true);
        instance.settings()->set(InstanceSettingKeys::ManagedPackType, QStringLiteral("modrinth"));
        QVERIFY(InstancePages::listsManagedPack(&instance));
        // Being a managed pack doesn't bring in the global data packs page; that one follows its
        // own setting, switched on next.
        QVERIFY(!InstancePages::listsGlobalDataPacks(&instance));
        instance.settings()->set(MinecraftSettingKeys::GlobalDataPacksEnabled, true);
        QVERIFY(InstancePages::listsGlobalDataPacks(&instance));
    }
};

// The generated main() creates the application object that icons need. The moc file is included
// below it because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(InstancePagesTest)
#include "tst_InstancePages.moc"
