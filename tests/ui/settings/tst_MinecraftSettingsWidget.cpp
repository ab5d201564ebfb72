/*
 * Drives the settings editor with real clicks and keystrokes, then compares what the controls
 * show, what the settings objects return and what the files on disk hold. Each test runs on a new
 * fixture and instance, and stores its starting values before it builds the widget, because the
 * controls are filled on construction. Passing an instance edits that instance; passing null edits
 * the global settings. Ordinary edits reach the settings through saveSettings, while the
 * data-packs and loader groups are written as soon as they change. Where a key can fall back on a
 * global value, the tests read the instance file itself, since a getter alone can't tell the two
 * apart.
 */
#include <QLabel>
#include <QRegularExpression>
#include <QCheckBox>
#include <QComboBox>
#include <QCommandLinkButton>
#include <QFile>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include "accounts/MinecraftAccount.h"
#include "core/GlobalSettingKeys.h"
#include "core/INIFile.h"
#include "game/InstanceTestSupport.h"
#include "game/MinecraftSettingKeys.h"
#include "instances/InstanceSettingKeys.h"
#include "core/Rainbow.h"
#include "support/TestFiles.h"
#include "support/ui/FileDialogAnswerer.h"
#include "support/ui/GroupBoxClicks.h"
#include "support/ui/SettingsPagesFixture.h"
#include "support/ui/UiShots.h"
#include "ui/settings/MinecraftSettingsWidget.h"
#include "worlds/LevelDatFixture.h"

namespace Global = GlobalSettingKeys;
namespace Game = MinecraftSettingKeys;
namespace Instance = InstanceSettingKeys;

// The game settings editor over a real game instance and the launcher's real global settings:
// what it loads, what a save writes, and the groups that write at once.
class MinecraftSettingsWidgetTest : public QObject {
    Q_OBJECT

    std::unique_ptr<SettingsPagesFixture> m_env;
    // Made by m_env in init and released before it in cleanup, so it never outlives the fixture it
    // came from.
    std::unique_ptr<MinecraftInstance> m_instance;

    // Searches the whole child tree for a matching type and object name. Callers use the result
    // directly, so the warning is what names a widget that was renamed or changed type.
    template <typename T>
    static T *find(QWidget *widget, const char *name)
    {
        auto *child = widget->findChild<T *>(QLatin1String(name));
        if (!child)
            qWarning() << "no" << name;
        return child;
    }
    // Raw bytes, so a comparison catches any rewrite of the file, even one that leaves the parsed
    // values equal.
    QByteArray instanceFile() const { return TestFiles::read(m_instance->instanceRoot() + QStringLiteral("/instance.cfg")); }
    SettingsObject &own() const { return *m_instance->settings(); }
    // The instance's stored value, not the global one it falls back on.
    QString storedText(const QString &key) const
    {
        // Parsed anew on each call, so it sees only what has already reached the disk. A missing
        // key and an empty value both come back as an empty string; isStored tells them apart.
        INIFile file;
        file.loadFile(m_instance->instanceRoot() + QStringLiteral("/instance.cfg"));
        return file.get(key, QVariant()).toString();
    }
    // Tells a key that was reset from one that is stored with the same value as the global
    // setting.
    bool isStored(const QString &key) const
    {
        INIFile file;
        file.loadFile(m_instance->instanceRoot() + QStringLiteral("/instance.cfg"));
        return file.contains(key);
    }

    // A game whose resolved profile carries the quick-play trait, with two worlds.
    void makeQuickPlayGame()
    {
        // The trait has to be in the local game before it is resolved, since the resolved profile
        // is what carries it.
        GameInstanceTests::writeLocalGame(*m_instance, {{"+traits", QJsonArray{"feature:is_quick_play_singleplayer"}}});
        QVERIFY(GameInstanceTests::resolveOffline(*m_instance));
        // The worlds go under the game root's saves folder, one folder per name. Callers run this
        // before they build the widget, whose world list is expected to hold them.
        for (const char *world : {"Alpha", "Beta"})
            QVERIFY(fixture::makeWorld(m_instance->gameRoot() + QStringLiteral("/saves/") + QLatin1String(world), fixture::levelData(world)));
    }

private slots:
    // Qt Test runs this before each test function and again for each data row, so no stored
    // setting carries over between rows.
    void init()
    {
        m_env = std::make_unique<SettingsPagesFixture>();
        m_instance = m_env->makeInstance();
    }
    void cleanup()
    {
        // The instance goes first because the fixture that made it must still exist while it is
        // torn down.
        m_instance.reset();
        m_env.reset();
    }

    void windowGroupGates_data()
    {
        QTest::addColumn<bool>("window");
        QTest::addColumn<bool>("miscellaneous");
        QTest::addColumn<bool>("checked");
        // The only row whose group loads unchecked; the test then checks it by a click before
        // saving.
        QTest::newRow("neither") << false << false << false;
        QTest::newRow("window") << true << false << true;
        QTest::newRow("miscellaneous alone") << false << true << true;
    }
    // The group loads checked from either gate; a save of a checked group sets both gates and
    // makes the values the controls showed the instance's own: an old width stored behind the
    // closed gate gives way to the global width the group showed.
    void windowGroupGates()
    {
        QFETCH(bool, window);
        QFETCH(bool, miscellaneous);
        QFETCH(bool, checked);
        m_env->global().set(Global::MinecraftWinWidth, 1000);
        // The gate is opened for the width to be written, and only then takes the row's value.
        // With the window gate closed this leaves 900 in the instance behind it, while the global
        // width is 1000.
        own().set(Game::OverrideWindow, true);
        own().set(Global::MinecraftWinWidth, window ? 1000 : 900);
        own().set(Game::OverrideWindow, window);
        own().set(Game::OverrideMiscellaneous, miscellaneous);
        MinecraftSettingsWidget widget(m_instance.get());
        auto *group = find<QGroupBox>(&widget, "windowSizeGroupBox");
        QVERIFY(group->isCheckable());
        QCOMPARE(group->isChecked(), checked);
        // The click needs an exposed window, so the widget is shown only in the row that clicks.
        if (!checked) {
            widget.show();
            QVERIFY(QTest::qWaitForWindowExposed(&widget));
            clickGroupCheck(group);
            QVERIFY(group->isChecked());
        }
        widget.saveSettings();
        QVERIFY(own().get(Game::OverrideWindow));
        QVERIFY(own().get(Game::OverrideMiscellaneous));
        // Both gates are open by now, so the getter reads the instance's own width. In the two
        // rows that stored 900, a save that only set the gates would bring back 900 here instead
        // of the 1000 the group showed.
        QCOMPARE(own().get(Global::MinecraftWinWidth), 1000);
    }

    // Loading writes nothing, and neither does a save that follows no edit, though the
    // controls show the stored values in their own form (trimmed, sorted, on one line).
    void untouchedWritesNothing()
    {
        own().set(Instance::OverrideNativeWorkarounds, true);
        // This value and several below differ from what their control displays: spaces around a
        // path, a minimum above the maximum, a line break in the arguments. Writing back the
        // displayed form would therefore change the file.
        own().set(Global::CustomGLFWPath, QStringLiteral("  /opt/glfw.so  "));
        own().set(Game::OverrideMemory, true);
        own().set(Global::MinMemAlloc, 4096);
        own().set(Global::MaxMemAlloc, 1024);
        own().set(Instance::OverrideJavaArgs, true);
        own().set(Global::JvmArgs, QStringLiteral("-Da\n-Db"));
        own().set(Game::GlobalDataPacksEnabled, true);
        own().set(Game::GlobalDataPacksPath, QStringLiteral(" packs "));
        own().set(Game::OverrideModDownloadLoaders, true);
        own().set(Game::ModDownloadLoaders, QStringLiteral("[\"quilt\"]"));
        own().set(Game::JoinServerOnLaunch, true);
        own().set(Game::JoinServerOnLaunchAddress, QStringLiteral("play.example.invalid"));
        own().set(Game::JoinWorldOnLaunch, QStringLiteral("Alpha"));
        // Taken after the last setup write and before the widget exists, so any difference comes
        // from the widget.
        const QByteArray before = instanceFile();
        const QByteArray globalBefore = TestFiles::read(m_env->path(QStringLiteral("settings.cfg")));
        {
            // The inner scope destroys the widget before the final comparisons, so they also cover
            // anything written on destruction.
            MinecraftSettingsWidget widget(m_instance.get());
            QCOMPARE(find<QLineEdit>(&widget, "lineEditGLFWPath")->text(), QStringLiteral("/opt/glfw.so"));
            // The stored pair is the wrong way round, 4096 as minimum and 1024 as maximum. The
            // boxes show it in order, yet the file must keep the stored order.
            QCOMPARE(find<QSpinBox>(&widget, "minMemSpinBox")->value(), 1024);
            QCOMPARE(find<QSpinBox>(&widget, "maxMemSpinBox")->value(), 4096);
            QVERIFY(find<QCheckBox>(&widget, "quilt")->isChecked());
            // Checked before the save, so that a write during loading isn't put down to
            // saveSettings.
            QCOMPARE(instanceFile(), before);
            widget.saveSettings();
        }
        QCOMPARE(instanceFile(), before);
        QCOMPARE(TestFiles::read(m_env->path(QStringLiteral("settings.cfg"))), globalBefore);
    }

    // Unchecking a group resets its keys, so the instance follows the global values again.
    void uncheckingResets()
    {
        own().set(Instance::OverrideConsole, true);
        own().set(Global::ShowConsole, true);
        own().set(Instance::OverrideCommands, true);
        own().set(Global::PreLaunchCommand, QStringLiteral("echo pre"));
        own().set(Instance::OverrideEnv, true);
        own().set(Global::Env, QStringLiteral("{\"A\":\"1\"}"));
        // Differs from the instance's "echo pre", so the last check can tell a fallback on the
        // global value from a leftover one.
        m_env->global().set(Global::PreLaunchCommand, QStringLiteral("echo global"));
        MinecraftSettingsWidget widget(m_instance.get());
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        clickGroupCheck(find<QGroupBox>(&widget, "consoleSettingsBox"));
        // The override box must be on the visible page for the click to reach it, hence the tab
        // change before each one.
        find<QTabWidget>(&widget, "settingsTabs")->setCurrentIndex(3);
        // The search starts at the page's own widget because the environment page has a child of
        // the same name, overrideCheckBox.
        auto *commandsOverride = find<QWidget>(&widget, "customCommands")->findChild<QCheckBox *>(QStringLiteral("overrideCheckBox"));
        clickIndicator(commandsOverride);
        QVERIFY(!find<QLineEdit>(&widget, "preLaunchCmdTextBox")->isEnabled());
        find<QTabWidget>(&widget, "settingsTabs")->setCurrentIndex(4);
        auto *envOverride = find<QWidget>(&widget, "environmentVariables")->findChild<QCheckBox *>(QStringLiteral("overrideCheckBox"));
        clickIndicator(envOverride);
        widget.saveSettings();
        QVERIFY(!own().get(Instance::OverrideConsole));
        QVERIFY(!own().get(Instance::OverrideCommands));
        QVERIFY(!own().get(Instance::OverrideEnv));
        // A closed gate would hide a leftover value from the getters, so the file is checked for
        // the keys themselves.
        for (const auto &key : {Global::ShowConsole.id(), Global::PreLaunchCommand.id(), Global::Env.id()})
            QVERIFY2(!isStored(key), qPrintable(key));
        QCOMPARE(own().get(Global::PreLaunchCommand), QStringLiteral("echo global"));
    }

    // The data-packs group writes when it is toggled, not on save; unchecking resets the path.
    void dataPacksWriteAtOnce()
    {
        // Stored while the group is still off, so there is an old path for the later steps to
        // replace and then reset.
        own().set(Game::GlobalDataPacksPath, QStringLiteral("packs"));
        MinecraftSettingsWidget widget(m_instance.get());
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        auto *group = find<QGroupBox>(&widget, "globalDataPacksGroupBox");
        QVERIFY(!group->isChecked());
        clickGroupCheck(group);
        QVERIFY(own().get(Game::GlobalDataPacksEnabled));
        auto *path = find<QLineEdit>(&widget, "dataPacksPathEdit");
        path->clear();
        QTest::keyClicks(path, QStringLiteral("other "));
        // Return commits the edit. No saveSettings call is made in this test, so whatever is on
        // disk was written by the controls themselves.
        QTest::keyClick(path, Qt::Key_Return);
        // The trailing space must survive: the path is stored as typed, not trimmed.
        QCOMPARE(storedText(Game::GlobalDataPacksPath.id()), QStringLiteral("other "));
        clickGroupCheck(group);
        QVERIFY(!own().get(Game::GlobalDataPacksEnabled));
        QVERIFY(!isStored(Game::GlobalDataPacksPath.id()));
    }

    // Folders are relative to the fixture's root, and the expected paths are relative to the game
    // folder, instances/inst/minecraft. An empty expected value stands for the absolute path of
    // the chosen folder.
    void dataPacksFolderChoice_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("stored");
        QTest::newRow("in the game folder") << QStringLiteral("instances/inst/minecraft/dp") << QStringLiteral("dp");
        QTest::newRow("in the instance, outside the game folder") << QStringLiteral("instances/inst/shared") << QStringLiteral("../shared");
        // The name begins with "inst", just like the instance's folder, so comparing paths as
        // plain text prefixes would wrongly count it as inside the instance.
        QTest::newRow("a sibling of the instance") << QStringLiteral("instances/inst-x") << QString();
    }
    void dataPacksFolderChoice()
    {
        QFETCH(QString, folder);
        QFETCH(QString, stored);
        const QString chosen = QDir(m_env->path(folder)).absolutePath();
        QVERIFY(QDir().mkpath(chosen));
        QVERIFY(QDir().mkpath(m_instance->gameRoot()));
        MinecraftSettingsWidget widget(m_instance.get());
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        clickGroupCheck(find<QGroupBox>(&widget, "globalDataPacksGroupBox"));
        // Has to exist before the click, which opens the dialog it answers.
        FileDialogAnswerer answerer(chosen);
        QTest::mouseClick(find<QPushButton>(&widget, "dataPacksPathBrowse"), Qt::LeftButton);
        // Waits with the event loop running, since the answer need not have arrived when the click
        // returns.
        QTRY_VERIFY(answerer.answered);
        const QString expected = stored.isEmpty() ? chosen : stored;
        QCOMPARE(find<QLineEdit>(&widget, "dataPacksPathEdit")->text(), expected);
        // Read from the file with no save in between: choosing a folder stores it at once, as
        // typing one does.
        QCOMPARE(storedText(Game::GlobalDataPacksPath.id()), expected);
    }

    // Checking the loaders group stores the boxes as they stand, each box change is stored at
    // once, and unchecking resets the list.
    void loadersWriteAtOnce()
    {
        MinecraftSettingsWidget widget(m_instance.get());
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        auto *group = find<QGroupBox>(&widget, "loaderGroup");
        QVERIFY(!group->isChecked());
        // The loader boxes stay disabled until the group is checked, so the group click has to
        // come first.
        QVERIFY(!find<QCheckBox>(&widget, "fabric")->isEnabled());
        clickGroupCheck(group);
        QVERIFY(own().get(Game::OverrideModDownloadLoaders));
        // With no box ticked, an empty JSON list is stored, which is still an override and not the
        // same as having no key.
        QCOMPARE(own().get(Game::ModDownloadLoaders), QStringLiteral("[]"));
        clickIndicator(find<QCheckBox>(&widget, "fabric"));
        QCOMPARE(own().get(Game::ModDownloadLoaders), QStringLiteral("[\"fabric\"]"));
        clickIndicator(find<QCheckBox>(&widget, "btaBabric"));
        // The stored name is "bta-babric", not the box's object name btaBabric.
        QCOMPARE(own().get(Game::ModDownloadLoaders), QStringLiteral("[\"fabric\",\"bta-babric\"]"));
        clickGroupCheck(group);
        QVERIFY(!own().get(Game::OverrideModDownloadLoaders));
        // The key itself must go; an empty list left behind would still be a stored value.
        QVERIFY(!isStored(Game::ModDownloadLoaders.id()));
    }

    // worldMode is the expected choice of radio button: true for the world, false for the server
    // address.
    void autoJoinLoads_data()
    {
        QTest::addColumn<bool>("quickPlay");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("world");
        QTest::addColumn<bool>("worldMode");
        QTest::newRow("address beats world") << true << QStringLiteral("play.example.invalid") << QStringLiteral("Beta") << false;
        QTest::newRow("world") << true << QString() << QStringLiteral("Beta") << true;
        // Without quick play the stored world can't be used, so the editor falls back to address
        // mode with an empty address.
        QTest::newRow("world without quick play") << false << QString() << QStringLiteral("Beta") << false;
    }
    void autoJoinLoads()
    {
        QFETCH(bool, quickPlay);
        QFETCH(QString, address);
        QFETCH(QString, world);
        QFETCH(bool, worldMode);
        // Must precede the widget, which is expected to report quick-play support from the
        // resolved profile.
        if (quickPlay)
            makeQuickPlayGame();
        own().set(Game::JoinServerOnLaunch, true);
        own().set(Game::JoinServerOnLaunchAddress, address);
        own().set(Game::JoinWorldOnLaunch, world);
        MinecraftSettingsWidget widget(m_instance.get());
        QCOMPARE(widget.isQuickPlaySupported(), quickPlay);
        auto *worlds = find<QComboBox>(&widget, "worldsCb");
        QCOMPARE(find<QRadioButton>(&widget, "worldJoinButton")->isChecked(), worldMode);
        QCOMPARE(find<QRadioButton>(&widget, "serverJoinAddressButton")->isChecked(), !worldMode);
        // The world list is hidden exactly when quick play isn't supported.
        QCOMPARE(worlds->isHidden(), !quickPlay);
        QCOMPARE(find<QLineEdit>(&widget, "serverJoinAddress")->text(), address);
        if (worldMode)
            QCOMPARE(worlds->currentText(), world);

        // An edit saves the group the way it shows: the address mode drops the stored world.
        auto *edit = find<QLineEdit>(&widget, "serverJoinAddress");
        // Both address-mode rows go on to edit. Typing adds to the loaded text:
        // "play.example.invalid" becomes "play.example.invalid.x", and the empty address becomes
        // ".x".
        if (!worldMode) {
            widget.show();
            QVERIFY(QTest::qWaitForWindowExposed(&widget));
            QTest::keyClicks(edit, QStringLiteral(".x"));
            widget.saveSettings();
            QCOMPARE(own().get(Game::JoinServerOnLaunchAddress), address + QStringLiteral(".x"));
            // Beta was stored in both of these rows, so its key has to disappear from the file.
            QVERIFY(!isStored(Game::JoinWorldOnLaunch.id()));
        }
    }

    // A stored world that is gone stays stored until the user picks one.
    void missingWorldIsKept()
    {
        makeQuickPlayGame();
        own().set(Game::JoinServerOnLaunch, true);
        own().set(Game::JoinWorldOnLaunch, QStringLiteral("Gone"));
        MinecraftSettingsWidget widget(m_instance.get());
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        auto *worlds = find<QComboBox>(&widget, "worldsCb");
        // Only the two worlds on disk are entries. The missing one isn't added; it shows as
        // placeholder text with no entry selected.
        QCOMPARE(worlds->count(), 2);
        QCOMPARE(worlds->currentIndex(), -1);
        QCOMPARE(worlds->placeholderText(), QStringLiteral("Gone"));
        UiShots::save(&widget, QStringLiteral("settings"), QStringLiteral("MinecraftSettingsWidget-instance"));
        // First case: a save with no edit at all.
        widget.saveSettings();
        QCOMPARE(storedText(Game::JoinWorldOnLaunch.id()), QStringLiteral("Gone"));
        // Untouched group, but a click elsewhere in it: the stored world still stands.
        clickIndicator(find<QRadioButton>(&widget, "serverJoinAddressButton"));
        // Back in world mode the list still has no selection, so the save must keep "Gone" and not
        // replace it with the list's empty current text.
        clickIndicator(find<QRadioButton>(&widget, "worldJoinButton"));
        widget.saveSettings();
        QCOMPARE(storedText(Game::JoinWorldOnLaunch.id()), QStringLiteral("Gone"));
        worlds->setFocus();
        // With nothing selected, Down moves from index -1 to 0, the first world. This is the
        // user's pick that finally replaces the stored name.
        QTest::keyClick(worlds, Qt::Key_Down);
        QCOMPARE(worlds->currentText(), QStringLiteral("Alpha"));
        widget.saveSettings();
        QCOMPARE(storedText(Game::JoinWorldOnLaunch.id()), QStringLiteral("Alpha"));
    }

    // An account id that matches no account stays stored until the user picks one.
    void missingAccountIsKept()
    {
        m_env->accountList()->addAccount(MinecraftAccount::createOffline(QStringLiteral("First")));
        m_env->accountList()->addAccount(MinecraftAccount::createOffline(QStringLiteral("Second")));
        own().set(Game::UseAccountForInstance, true);
        // An id that neither offline account has, so the selector finds no entry to select.
        own().set(Game::InstanceAccountId, QStringLiteral("0123456789abcdef0123456789abcdef"));
        MinecraftSettingsWidget widget(m_instance.get());
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        auto *selector = find<QComboBox>(&widget, "instanceAccountSelector");
        QCOMPARE(selector->count(), 2);
        // No selection is shown, rather than the first account, which a later save could otherwise
        // store in place of the missing id.
        QCOMPARE(selector->currentIndex(), -1);
        widget.saveSettings();
        QCOMPARE(own().get(Game::InstanceAccountId), QStringLiteral("0123456789abcdef0123456789abcdef"));
        selector->setFocus();
        // Two presses move the selection from -1 to 0 and then to 1, the second account.
        QTest::keyClick(selector, Qt::Key_Down);
        QTest::keyClick(selector, Qt::Key_Down);
        QCOMPARE(selector->currentText(), QStringLiteral("Second"));
        widget.saveSettings();
        // Index 1 is the account added second. What gets stored is its profile id, not the name
        // the selector shows.
        QCOMPARE(own().get(Game::InstanceAccountId), m_env->accountList()->at(1)->profileId());
    }

    // Global mode: four tabs, no instance-only groups, and the values go straight to the
    // global settings, only those the user changed.
    void globalMode()
    {
        // The null instance is what selects global mode.
        MinecraftSettingsWidget widget(nullptr);
        widget.resize(653, 600);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        auto *tabs = find<QTabWidget>(&widget, "settingsTabs");
        QCOMPARE(tabs->count(), 4);
        // The Java page may still exist as an object, but it must not be a tab: either it isn't
        // found below the tab widget, or indexOf gives -1 for it.
        QVERIFY(!tabs->findChild<QWidget *>(QStringLiteral("javaPage")) || tabs->indexOf(find<QWidget>(&widget, "javaPage")) < 0);
        for (const char *hidden : {"openGlobalSettingsButton", "instanceAccountGroupBox", "serverJoinGroupBox", "globalDataPacksGroupBox",
                                   "loaderGroup", "perfomanceGroupBox"})
            QVERIFY2(find<QWidget>(&widget, hidden)->isHidden(), hidden);
        // Global values have nothing to override, so the group has no check box here, unlike in
        // instance mode.
        QVERIFY(!find<QGroupBox>(&widget, "windowSizeGroupBox")->isCheckable());
        QVERIFY(!find<QCheckBox>(&widget, "showGlobalGameTime")->isHidden());
        UiShots::save(&widget, QStringLiteral("settings"), QStringLiteral("MinecraftSettingsWidget-global"));

        auto *width = find<QSpinBox>(&widget, "windowWidthSpinBox");
        // Selects the old number so that the typed digits replace it instead of being added to it.
        width->selectAll();
        QTest::keyClicks(width, QStringLiteral("1280"));
        clickIndicator(find<QCheckBox>(&widget, "showGameTimeWithoutDays"));
        widget.saveSettings();
        QCOMPARE(m_env->global().get(Global::MinecraftWinWidth), 1280);
        QVERIFY(m_env->global().get(Global::ShowGameTimeWithoutDays));
        // Read from disk because a getter would return a value for an unset key too. Height and
        // environment weren't edited, so a save that wrote every control would show up as these
        // keys.
        INIFile file;
        file.loadFile(m_env->path(QStringLiteral("settings.cfg")));
        QVERIFY(!file.contains(Global::MinecraftWinHeight.id()));
        QVERIFY(!file.contains(Global::Env.id()));
    }

    // The maximized warning: never for a legacy-launch instance, else whenever the box is checked.
    void maximizedWarning()
    {
        // Global mode has no instance, so this covers the case where the warning simply follows
        // the box.
        MinecraftSettingsWidget global(nullptr);
        global.show();
        QVERIFY(QTest::qWaitForWindowExposed(&global));
        auto *warning = find<QWidget>(&global, "maximizedWarning");
        QVERIFY(warning->isHidden());
        clickIndicator(find<QCheckBox>(&global, "maximizedCheckBox"));
        QVERIFY(!warning->isHidden());
        // Its colour reads on the window it sits in: 4.5:1 at least.
        auto *label = qobject_cast<QLabel *>(warning);
        QVERIFY(label);
        // The background comes from the label's own palette, so the check uses the colours of
        // whatever theme the test runs under.
        const QColor background = label->palette().color(label->backgroundRole());
        // Finds colours set inside the label's rich text, as a hex value or a name. These don't
        // come from the palette, so they could clash with the background.
        const QRegularExpression inlineColour(QStringLiteral("color:\\s*(#[0-9a-fA-F]{3,8}|[a-zA-Z]+)"));
        int colours = 0;
        for (const QRegularExpressionMatch &match : inlineColour.globalMatch(label->text())) {
            // The ratio is worked out for each inline colour on its own; one below 4.5 fails, and
            // the message gives both colours and the ratio.
            const double contrast = Rainbow::contrastRatio(QColor::fromString(match.captured(1)), background);
            QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3:1").arg(match.captured(1), background.name()).arg(contrast)));
            ++colours;
        }
        // If the pattern matched nothing, the loop would check nothing and still pass; the count
        // rules that out.
        QVERIFY(colours > 0);
    }
};

// Supplies main with a QApplication, which widgets need. The moc include below is required because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(MinecraftSettingsWidgetTest)
#include "tst_MinecraftSettingsWidget.moc"
