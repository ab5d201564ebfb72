/*
 * Builds the search filter panel and checks which controls it offers, what its record holds at the
 * start and after user input, and when a change is announced. Before a test function or data row
 * runs, init starts a local web service that plays the meta-data server and points the settings at
 * it; cleanup then takes the pieces down in reverse. Tests that need a game instance get one from
 * makeInstance, which writes a small pack file and loads it. The panel's state is followed through
 * three things: the shared record from getFilter, the hasChanged flag that reading the record
 * clears, and the filterChanged signal counted by a spy.
 */
#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "game/GameTestSupport.h"
#include "game/InstanceTestSupport.h"
#include "support/FakeMetaServer.h"
#include "support/FakeWebService.h"
#include "support/TestFiles.h"
#include "support/ui/RussianTexts.h"
#include "support/ui/UiShots.h"
#include "ui/widgets/CheckComboBox.h"
#include "ui/widgets/ModFilterWidget.h"

// The search filter panel over the fake meta-data server's game list and real game instances.
namespace {

// The tests fill this by position, so the order of the fields matters: {"1.20.1",
// "net.fabricmc.fabric-loader", ""} is a Fabric instance on 1.20.1 without an override.
struct InstanceSetup {
    QString gameVersion;        // empty: no game component
    QString loaderUid;          // empty: none
    QString overrideLoaders;    // empty: no override; else the JSON list of names
};

// Looks a control up by object name and type together. The result is null when either does not
// fit, so renaming a control in the panel breaks the tests here at run time and not at compile
// time.
template <typename T>
T *child(const ModFilterWidget &widget, const char *name)
{
    return widget.findChild<T *>(QString::fromLatin1(name));
}

QStringList texts(const QComboBox *box)
{
    QStringList list;
    for (int row = 0; row < box->count(); ++row)
        list << box->itemText(row);
    return list;
}

// Keeps the order of the record, so a comparison with a list also checks how the versions were
// sorted.
QStringList versionTexts(const ModFilterWidget::Filter &filter)
{
    QStringList list;
    for (const Version &version : filter.versions)
        list << version.toString();
    return list;
}

}  // namespace

class ModFilterWidgetTest : public QObject {
    Q_OBJECT

    std::unique_ptr<GameTestEnvironment> m_env;
    std::unique_ptr<FakeWebService> m_server;
    std::unique_ptr<FakeMetaServer> m_meta;
    // Owns the instance that makeInstance hands out as a plain pointer. That pointer is good until
    // the next makeInstance call or cleanup; the panels are locals of the test functions and so
    // are gone before cleanup runs.
    std::unique_ptr<MinecraftInstance> m_instance;
    // Numbers the instance folders and is not reset between tests, so no two instances made by
    // this object share a folder name.
    int m_case = 0;

    // Writes the pack file for the setup, loads it and returns the instance, or null when the
    // writing or the loading fails. Callers check the result with QVERIFY before they build a
    // panel, since a null instance is itself a valid argument there and would quietly test the
    // case without an instance.
    MinecraftInstance *makeInstance(const InstanceSetup &setup)
    {
        const QString root = m_env->path(QStringLiteral("instances/%1").arg(++m_case));
        QDir().mkpath(root);
        // The instance reads the shared settings of m_env, which therefore has to outlive it, and
        // keeps its own settings in instance.cfg inside its folder.
        m_instance = std::make_unique<MinecraftInstance>(m_env->settings(), std::make_unique<INISettingsObject>(root + "/instance.cfg"), root);
        QJsonArray components;
        // An empty version or loader leaves its component out altogether instead of writing one
        // with an empty text. With both empty the pack holds an empty component list.
        if (!setup.gameVersion.isEmpty())
            components.append(QJsonObject{{"uid", "net.minecraft"}, {"version", setup.gameVersion},
                                          {"cachedVersion", setup.gameVersion}, {"important", true}});
        if (!setup.loaderUid.isEmpty())
            components.append(QJsonObject{{"uid", setup.loaderUid}, {"version", "1.0"}, {"cachedVersion", "1.0"}});
        // The file has to be on disk before the profile is loaded below, because load takes the
        // components from there.
        if (!TestFiles::write(root + "/kvl-pack.json",
                              QJsonDocument(QJsonObject{{"formatVersion", 1}, {"components", components}}).toJson()))
            return nullptr;
        if (!m_instance->getPackProfile()->load().success)
            return nullptr;
        // The override takes two settings, the switch and the JSON text with the names. Without an
        // override neither is touched, and the starting loaders come from the components of the
        // profile.
        if (!setup.overrideLoaders.isEmpty()) {
            m_instance->settings()->set(QStringLiteral("OverrideModDownloadLoaders"), true);
            m_instance->settings()->set(QStringLiteral("ModDownloadLoaders"), setup.overrideLoaders);
        }
        return m_instance.get();
    }

private slots:
    void initTestCase()
    {
        // Test mode moves the standard paths to separate test locations, so a run does not touch
        // the settings and data of the person running it.
        QStandardPaths::setTestModeEnabled(true);
        // The fixture's category, as the platform names it.
        RussianTexts::allowNames({QStringLiteral("world gen & tech")});
    }
    // Builds a fresh world for the test in order of need: settings, then the server, then its
    // address in the settings, then the version list.
    void init()
    {
        m_env = std::make_unique<GameTestEnvironment>();
        GameInstanceTests::registerGameSettings(*m_env->settings());
        m_server = std::make_unique<FakeWebService>();
        QVERIFY(m_server->start());
        // The address is known only once the server has started, and it must be set before a panel
        // is created, or the panel would ask the default address for its versions.
        m_env->set("MetaURLOverride", m_server->baseUrl() + "/v1/");
        m_meta = std::make_unique<FakeMetaServer>(*m_server);
        // Three versions without a type, which the tests expect to count as releases, and one
        // snapshot. That is where the counts 3 and 4 in versionsComeFromTheServer come from;
        // adding a version here changes them.
        for (const char *version : {"1.19.2", "1.20.1", "1.21"})
            m_meta->addVersion("net.minecraft", {{"version", version}, {"name", "Minecraft"}});
        m_meta->addVersion("net.minecraft", {{"version", "23w31a"}, {"name", "Minecraft"}, {"type", "snapshot"}});
        m_meta->publish();
    }
    void cleanup()
    {
        // The order matters: the instance uses the settings of m_env, and the fake meta server was
        // built on a reference to m_server, so users go before what they use.
        m_instance.reset();
        m_meta.reset();
        m_server.reset();
        m_env.reset();
    }

    // What each owner is offered, and what the record starts with.
    void construction_data()
    {
        // The two flags are the arguments of ModFilterWidget::create, and their four combinations
        // stand for the four pages. The lists name child widgets by object name; a child in
        // neither list is not checked for that row.
        QTest::addColumn<bool>("withInstance");
        QTest::addColumn<bool>("extended");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("hidden");
        QTest::newRow("modrinth mods") << true << true
                                       << QStringList{"versions", "showAllVersions", "environmentGroup", "openSource",
                                                      "hideInstalled", "showMoreButton"}
                                       << QStringList{"version", "extendedModLoadersWidget", "categoryGroup"};
        QTest::newRow("curseforge mods") << true << false << QStringList{"version", "hideInstalled"}
                                         << QStringList{"versions", "showAllVersions", "environmentGroup", "openSource",
                                                        "showMoreButton", "extendedModLoadersWidget", "categoryGroup"};
        QTest::newRow("modrinth packs") << false << true << QStringList{"versions", "showAllVersions", "openSource", "showMoreButton"}
                                        << QStringList{"version", "environmentGroup", "hideInstalled", "categoryGroup"};
        QTest::newRow("curseforge packs") << false << false << QStringList{"version"}
                                          << QStringList{"versions", "environmentGroup", "hideInstalled", "openSource",
                                                         "showMoreButton", "categoryGroup"};
    }
    // Checks visibility first, then the untouched record, then the version box that the row
    // offers.
    void construction()
    {
        QFETCH(bool, withInstance);
        QFETCH(bool, extended);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);
        MinecraftInstance *instance = withInstance ? makeInstance({"1.20.1", "net.fabricmc.fabric-loader", ""}) : nullptr;
        if (withInstance)
            QVERIFY(instance);
        const auto widget = ModFilterWidget::create(instance, extended);
        // The panel must not show itself on creation. It is shown before the lists are checked
        // because a child of a hidden window is never visible, so the hidden list would pass
        // without proving anything.
        QVERIFY(widget->isHidden());
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
        for (const QString &name : shown)
            QVERIFY2(widget->findChild<QWidget *>(name)->isVisible(), qPrintable(name));
        for (const QString &name : hidden)
            QVERIFY2(!widget->findChild<QWidget *>(name)->isVisible(), qPrintable(name));

        // Reading the record clears the change flag, which is why hasChanged is asked only after
        // this call.
        const auto filter = widget->getFilter();
        QVERIFY(!widget->hasChanged());
        // With an instance the record starts from its Fabric loader and its version 1.20.1;
        // without one both parts are empty, which puts no limit on the search.
        QCOMPARE(filter->loaders, withInstance ? ModPlatform::ModLoaderTypes(ModPlatform::Fabric) : ModPlatform::ModLoaderTypes());
        QCOMPARE(child<QCheckBox>(*widget, "fabric")->isChecked(), withInstance);
        QCOMPARE(versionTexts(*filter), withInstance ? QStringList{"1.20.1"} : QStringList());
        QCOMPARE(filter->side, ModPlatform::NoSide);
        QVERIFY(!filter->openSource && !filter->hideInstalled && filter->releases.empty() && filter->categoryIds.isEmpty());
        // The instance's game version is the one chosen in whichever box is offered.
        if (withInstance && extended)
            QCOMPARE(child<CheckComboBox>(*widget, "versions")->checkedItems(), QStringList{"1.20.1"});
        if (withInstance && !extended)
            QCOMPARE(child<QComboBox>(*widget, "version")->currentText(), QStringLiteral("1.20.1"));
        QVERIFY(UiShots::save(widget.get(), QStringLiteral("dialogs"), QStringLiteral("ModFilterWidget-") + QTest::currentDataTag()));
    }

    // The loaders a new filter starts with come from the override setting or from the profile.
    void startingLoaders_data()
    {
        // The number is the sum of the loader flags. The rows show 16 for fabric alone and 48 for
        // fabric with quilt, so quilt adds 32; neoForge and forge together give 3.
        QTest::addColumn<QString>("loaderUid");
        QTest::addColumn<QString>("overrideLoaders");
        QTest::addColumn<int>("loaders");
        QTest::addColumn<QStringList>("checked");
        // The profile holds Forge here, yet neither the sum nor the boxes contain it: an override
        // replaces the loaders of the profile and is not added to them.
        QTest::newRow("override fabric and quilt") << "net.minecraftforge" << R"(["fabric","quilt"])" << 48
                                                   << QStringList{"fabric", "quilt"};
        // A name that is not known is dropped and the rest of the list still counts, so only the
        // 16 of fabric remains.
        QTest::newRow("override with an unknown name") << "" << R"(["fabric","spoon"])" << 16 << QStringList{"fabric"};
        QTest::newRow("quilt brings fabric") << "org.quiltmc.quilt-loader" << "" << 48 << QStringList{"fabric", "quilt"};
        // The profile names just one loader, but on game version 1.20.1 the record also takes
        // forge.
        QTest::newRow("neoforge on 1.20.1 brings forge") << "net.neoforged" << "" << 3 << QStringList{"neoForge", "forge"};
        QTest::newRow("no loader") << "" << "" << 0 << QStringList();
    }
    // Compares the record and the check boxes separately, since the boxes could show something
    // other than what the search uses.
    void startingLoaders()
    {
        QFETCH(QString, loaderUid);
        QFETCH(QString, overrideLoaders);
        QFETCH(int, loaders);
        QFETCH(QStringList, checked);
        MinecraftInstance *instance = makeInstance({"1.20.1", loaderUid, overrideLoaders});
        QVERIFY(instance);
        const auto widget = ModFilterWidget::create(instance, true);
        QCOMPARE(int(widget->getFilter()->loaders), loaders);
        QStringList boxes;
        // The names are collected in this order, not in the order of the setting or the flags, so
        // the expected lists in the data have to follow it: neoForge stands before forge.
        for (const char *name : {"neoForge", "forge", "fabric", "quilt", "liteLoader", "babric", "btaBabric", "legacyFabric",
                                 "ornithe", "rift"}) {
            if (child<QCheckBox>(*widget, name)->isChecked())
                boxes << QString::fromLatin1(name);
        }
        QCOMPARE(boxes, checked);
    }

    // The boxes offer the game versions of the meta-data server; only releases until asked.
    void versionsComeFromTheServer()
    {
        const auto widget = ModFilterWidget::create(nullptr, true);
        auto *versions = child<CheckComboBox>(*widget, "versions");
        // The tester watches the model while the list arrives and while it is filtered, and fails
        // the test if the model's rows and signals contradict each other.
        QAbstractItemModelTester tester(versions->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The list comes over HTTP, so the box may fill only after some turns of the event loop.
        QTRY_VERIFY(versions->count() == 3);
        QVERIFY(texts(versions).contains(QStringLiteral("1.20.1")));
        QVERIFY(!texts(versions).contains(QStringLiteral("23w31a")));
        QVERIFY(versions->isEnabled());

        // The spy starts after the list has arrived, so that what it counts comes from the steps
        // below.
        QSignalSpy changed(widget.get(), &ModFilterWidget::filterChanged);
        auto *showAll = child<QCheckBox>(*widget, "showAllVersions");
        // This switch changes what the box offers, not what is wanted. The count goes from 3 to 4
        // and back to 3, while the signal count stays at 0 and the change flag stays clear.
        showAll->setChecked(true);
        QTRY_VERIFY(texts(versions).contains(QStringLiteral("23w31a")));
        QCOMPARE(versions->count(), 4);
        showAll->setChecked(false);
        QCOMPARE(versions->count(), 3);
        QCOMPARE(changed.size(), 0);
        QVERIFY(!widget->hasChanged());

        // Checking versions gives them sorted as text, and only a real change is announced.
        versions->setCheckedItems({"1.21", "1.19.2"});
        // The items were given as 1.21, 1.19.2 and come back the other way round. This read also
        // clears the change flag, which the check two lines down relies on.
        QCOMPARE(versionTexts(*widget->getFilter()), (QStringList{"1.19.2", "1.21"}));
        // At least one, not exactly one: the test leaves open whether checking two items is
        // announced once or once per item.
        QVERIFY(changed.size() >= 1);
        QVERIFY(!widget->hasChanged());
        const int announced = changed.size();
        // Moving the current row does not alter which items are checked, so the versions in the
        // record stay the same and nothing may be announced.
        versions->setCurrentIndex(2);
        QCOMPARE(changed.size(), announced);
        QVERIFY(!widget->hasChanged());
    }

    // The single box starts with "All Versions"; choosing it wants any version, and says so.
    void singleVersionBox()
    {
        MinecraftInstance *instance = makeInstance({"1.19.2", "", ""});
        QVERIFY(instance);
        const auto widget = ModFilterWidget::create(instance, false);
        auto *version = child<QComboBox>(*widget, "version");
        QAbstractItemModelTester tester(version->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The text is looked up in the translation context of the proxy model, so the comparison
        // holds in whatever language is loaded.
        QCOMPARE(texts(version).first(), QCoreApplication::translate("AllVersionProxyModel", "All Versions"));
        // The added first row carries the fixed value "all" as data, while the rows after it carry
        // their own text. Code that reads the choice can thus tell it apart without depending on
        // the translated label.
        QCOMPARE(version->itemData(0, Qt::UserRole).toString(), QStringLiteral("all"));
        QCOMPARE(version->itemData(1, Qt::UserRole).toString(), version->itemText(1));
        QCOMPARE(version->currentText(), QStringLiteral("1.19.2"));
        QCOMPARE(versionTexts(*widget->getFilter()), QStringList{"1.19.2"});

        QSignalSpy changed(widget.get(), &ModFilterWidget::filterChanged);
        // Moving from 1.19.2 to the first row is one change and gives one signal. The wanted
        // versions become an empty list, not a list of all the versions.
        version->setCurrentIndex(0);
        QCOMPARE(changed.size(), 1);
        QVERIFY(widget->hasChanged());
        QVERIFY(widget->getFilter()->versions.empty());
        // The spy was not cleared, so the count of 2 below covers the move to the first row and
        // this one.
        version->setCurrentIndex(version->findText(QStringLiteral("1.21")));
        QCOMPARE(versionTexts(*widget->getFilter()), QStringList{"1.21"});
        QCOMPARE(changed.size(), 2);
    }

    // Each control's handler: what goes into the record, and whether a search must run again.
    void controls_data()
    {
        // The clicks are object names, pressed in the order given. Side, releases and loaders are
        // compared as numbers; announced is the total of signals over the whole row, not per
        // click.
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<int>("side");
        QTest::addColumn<QList<int>>("releases");
        QTest::addColumn<int>("loaders");
        QTest::addColumn<bool>("openSource");
        QTest::addColumn<bool>("hideInstalled");
        QTest::addColumn<int>("announced");
        // Client is 1 and server is 2, so both give 3. The 16 in the loaders column is the Fabric
        // loader of the instance, which these clicks leave alone.
        QTest::newRow("client and server") << QStringList{"clientSide", "serverSide"} << 3 << QList<int>() << 16 << false << false << 2;
        // The third click unchecks the client side again: 1, then 3, then 2, with a signal at each
        // step.
        QTest::newRow("server alone") << QStringList{"clientSide", "serverSide", "clientSide"} << 2 << QList<int>() << 16 << false
                                      << false << 3;
        // The record ends where it began, but both steps were announced and the change flag is
        // still set, because the flag follows the steps and not a comparison of start and end.
        QTest::newRow("neither side") << QStringList{"clientSide", "clientSide"} << 0 << QList<int>() << 16 << false << false << 2;
        // Clicked as unknown, alpha, release, but recorded as 1, 3, 0, that is release, alpha,
        // unknown. The list is built from the boxes in their fixed order, not from the clicks.
        QTest::newRow("releases in box order") << QStringList{"unknownCb", "alphaCb", "releaseCb"} << 0 << QList<int>{1, 3, 0} << 16
                                               << false << false << 3;
        // 16 from the instance, 32 for quilt and 2 for forge make 50.
        QTest::newRow("loaders add up") << QStringList{"quilt", "forge"} << 0 << QList<int>() << 50 << false << false << 2;
        // Three clicks but two signals: the button only reveals more boxes. Rift and ornithe add
        // 3072 to the 16 already there.
        QTest::newRow("extended loaders") << QStringList{"showMoreButton", "rift", "ornithe"} << 0 << QList<int>() << 3088 << false
                                          << false << 2;
        QTest::newRow("open source") << QStringList{"openSource"} << 0 << QList<int>() << 16 << true << false << 1;
        QTest::newRow("hide installed") << QStringList{"hideInstalled"} << 0 << QList<int>() << 16 << false << true << 1;
    }
    void controls()
    {
        QFETCH(QStringList, clicks);
        QFETCH(int, side);
        QFETCH(QList<int>, releases);
        QFETCH(int, loaders);
        QFETCH(bool, openSource);
        QFETCH(bool, hideInstalled);
        QFETCH(int, announced);
        MinecraftInstance *instance = makeInstance({"1.20.1", "net.fabricmc.fabric-loader", ""});
        QVERIFY(instance);
        const auto widget = ModFilterWidget::create(instance, true);
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
        // This read clears the change flag before the clicks. The object is shared with the panel
        // and updated in place, so the checks below see the new values through the same pointer
        // without calling getFilter again.
        const auto filter = widget->getFilter();
        QSignalSpy changed(widget.get(), &ModFilterWidget::filterChanged);
        for (const QString &name : clicks) {
            auto *button = widget->findChild<QAbstractButton *>(name);
            QVERIFY2(button && button->isVisible(), qPrintable(name));
            // The click lands near the left edge because a check box reacts only on its indicator
            // and label; in a wide layout the middle of the widget could miss both.
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
        }
        QCOMPARE(int(filter->side), side);
        QList<int> releaseValues;
        for (const auto &release : filter->releases)
            releaseValues << int(release.type);
        QCOMPARE(releaseValues, releases);
        QCOMPARE(int(filter->loaders), loaders);
        QCOMPARE(filter->openSource, openSource);
        QCOMPARE(filter->hideInstalled, hideInstalled);
        QCOMPARE(changed.size(), announced);
        // Read after the clicks and before any further getFilter call, which would have cleared
        // it.
        QCOMPARE(widget->hasChanged(), announced > 0);
        if (clicks.first() == u"showMoreButton") {
            // The boxes the button showed are laid out on the next turn of the event loop.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QVERIFY(UiShots::save(widget.get(), QStringLiteral("dialogs"), QStringLiteral("ModFilterWidget-more-loaders")));
        }
    }

    // A change nobody has read stays a change, even when a later control ends unchanged.
    void onlyReadingClearsTheChange()
    {
        MinecraftInstance *instance = makeInstance({"1.20.1", "", ""});
        QVERIFY(instance);
        const auto widget = ModFilterWidget::create(instance, true);
        // Called only for its side effect, so that the forge box below is the first unread change.
        widget->getFilter();
        QVERIFY(!widget->hasChanged());
        child<QCheckBox>(*widget, "forge")->setChecked(true);
        QVERIFY(widget->hasChanged());
        // The same versions again: no change of their own, and the loader change still counts.
        child<CheckComboBox>(*widget, "versions")->setCurrentIndex(1);
        QVERIFY(widget->hasChanged());
        // The instance has no loader, so forge alone gives 2. This read is what clears the flag;
        // asking hasChanged, as done several times above, leaves it as it was.
        QCOMPARE(int(widget->getFilter()->loaders), 2);
        QVERIFY(!widget->hasChanged());
        QVERIFY(!widget->hasChanged());
    }

    // Category boxes: texts without mnemonics, shown capitalised, ids in the order checked. A
    // platform that has given no categories (yet) shows no empty box for them.
    void categories()
    {
        const auto widget = ModFilterWidget::create(nullptr, true);
        QSignalSpy changed(widget.get(), &ModFilterWidget::filterChanged);
        auto *group = child<QGroupBox>(*widget, "categoryGroup");
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
        QVERIFY(!group->isVisible());
        widget->setCategories({});
        QVERIFY(!group->isVisible());
        // Each pair is the name to show and the id to record. The first name has a hyphen and an
        // ampersand to exercise the conversion checked below.
        widget->setCategories({{"world-gen & tech", "worldgen"}, {"adventure", "adv"}, {"magic", "magic"}});
        QVERIFY(group->isVisible());
        const QList<QCheckBox *> boxes = group->findChildren<QCheckBox *>();
        QCOMPARE(boxes.size(), 3);
        // The hyphen becomes a space, and the ampersand is doubled because Qt would otherwise take
        // a single one as the mark of a keyboard shortcut and not draw it.
        QCOMPARE(boxes.at(0)->text(), QStringLiteral("world gen && tech"));
        QCOMPARE(boxes.at(0)->font().capitalization(), QFont::Capitalize);
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
        // The third box is clicked before the first, so the ids come as magic, worldgen. Clicking
        // the third again removes just its own id, and three clicks make three signals.
        QTest::mouseClick(boxes.at(2), Qt::LeftButton, {}, QPoint(8, boxes.at(2)->height() / 2));
        QTest::mouseClick(boxes.at(0), Qt::LeftButton, {}, QPoint(8, boxes.at(0)->height() / 2));
        QCOMPARE(widget->getFilter()->categoryIds, (QStringList{"magic", "worldgen"}));
        QTest::mouseClick(boxes.at(2), Qt::LeftButton, {}, QPoint(8, boxes.at(2)->height() / 2));
        QCOMPARE(widget->getFilter()->categoryIds, QStringList{"worldgen"});
        QCOMPARE(changed.size(), 3);
        QVERIFY(UiShots::save(widget.get(), QStringLiteral("dialogs"), QStringLiteral("ModFilterWidget-categories")));

        // A new list replaces the boxes; a category still wanted shows checked.
        widget->setCategories({{"world-gen & tech", "worldgen"}, {"tech", "tech"}});
        // Waiting allows the old boxes to disappear on a later turn of the event loop. The signal
        // count must stay at 3: checking the box for the still wanted worldgen is not a change by
        // the user.
        QTRY_COMPARE(group->findChildren<QCheckBox *>().size(), 2);
        QVERIFY(group->findChildren<QCheckBox *>().at(0)->isChecked());
        QCOMPARE(changed.size(), 3);
        widget->setCategories({});
        QVERIFY(!group->isVisible());
    }

    // A list that cannot be loaded leaves the versions box off; the widget is built all the same.
    void failedVersionList()
    {
        // These replies replace the good lists published in init, for the index and for the game's
        // own list, and must be in place before the panel is created and asks for them.
        m_server->route("GET", "/v1/index.json", FakeReply::statusOnly(500));
        m_server->route("GET", "/v1/net.minecraft/index.json", FakeReply::statusOnly(500));
        const auto widget = ModFilterWidget::create(nullptr, true);
        QVERIFY(!child<CheckComboBox>(*widget, "versions")->isEnabled());
        QVERIFY(!child<QCheckBox>(*widget, "showAllVersions")->isEnabled());
        QCOMPARE(child<CheckComboBox>(*widget, "versions")->count(), 0);
    }

    void matchesAnyVersion_data()
    {
        // An empty wanted list lets everything through, even an offer without versions. Otherwise
        // one common text is enough, and it has to be the same text: 1.21 does not match 1.21.0 or
        // 1.21.1. An empty text in the wanted list still counts as a wish and matches nothing
        // here.
        QTest::addColumn<QStringList>("wanted");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<bool>("matches");
        QTest::newRow("nothing wanted") << QStringList() << QStringList() << true;
        QTest::newRow("one of several") << QStringList{"1.19.2", "1.21"} << QStringList{"1.20.1", "1.21"} << true;
        QTest::newRow("none offered") << QStringList{"1.21"} << QStringList() << false;
        QTest::newRow("exact text only") << QStringList{"1.21"} << QStringList{"1.21.0", "1.21.1"} << false;
        QTest::newRow("an empty wanted text") << QStringList{""} << QStringList{"1.20.1"} << false;
    }
    void matchesAnyVersion()
    {
        QFETCH(QStringList, wanted);
        QFETCH(QStringList, offered);
        QFETCH(bool, matches);
        ModFilterWidget::Filter filter;
        for (const QString &text : wanted)
            filter.versions.emplace_back(text);
        QCOMPARE(filter.matchesAnyVersion(offered), matches);
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the generated .moc file has to be
// included after it or the test does not link.
QTEST_MAIN(ModFilterWidgetTest)
#include "tst_ModFilterWidget.moc"
