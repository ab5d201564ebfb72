/*
 * Simulated clicks and key presses go through the settings dialog and the instance window, and the
 * results are read back from the files on disk and the running application. Each test hands
 * whenModal a lambda before the call that opens the dialog. The lambda works inside the open
 * dialog, and the checks on its outcome follow once that call has returned. For the files, a
 * snapshot taken before the edits is compared with one taken after, so an unexpected change fails
 * just as a missing one does. The tests share one application with its settings, so each compares
 * with the state it finds and resets the application's proxy if it changed it.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCommandLinkButton>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTabWidget>
#include <QLineEdit>
#include <QToolButton>
#include <QDialogButtonBox>
#include <QFile>
#include <QListView>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "RunInApplication.h"
#include "accounts/AccountList.h"
#include "accounts/MinecraftAccount.h"
#include "app/Application.h"
#include "core/Config.h"
#include "core/GlobalSettingKeys.h"
#include "core/INIFile.h"
#include "core/SettingsObject.h"
#include "game/MinecraftInstance.h"
#include "game/MinecraftSettingKeys.h"
#include "instances/InstanceList.h"
#include "instances/InstanceSettingKeys.h"
#include "launch/EnsureAvailableMemory.h"
#include "launch/tools/ToolSettingKeys.h"
#include "support/StandInGame.h"
#include "support/SystemJava.h"
#include "support/TestFiles.h"
#include "support/ui/GroupBoxClicks.h"
#include "support/ui/InstanceSettingsInput.h"
#include "support/ui/PageIcons.h"
#include "support/ui/ClippedTexts.h"
#include "support/ui/UiShots.h"
#include "ui/dialogs/ChooseOfflineNameDialog.h"
#include "support/ui/WhenModal.h"
#include "ui/instancewindow/InstanceWindow.h"
#include "ui/pageframework/PageContainer.h"
#include "ui/pageframework/PageDialog.h"
#include "ui/pages/global/JavaPage.h"
#include "ui/pages/global/MinecraftPage.h"
#include "ui/pages/global/PageInput.h"
#include "ui/pages/instance/InstanceSettingsPage.h"

namespace Key = GlobalSettingKeys;
namespace Game = MinecraftSettingKeys;
namespace Instance = InstanceSettingKeys;

namespace {

// Counts the saves of the settings file while it lives.
class SaveCounter {
public:
    // Takes over Qt's message handler and starts again from zero. The count is shared by the whole
    // class, so a second counter created while one lives would reset the first one's number.
    SaveCounter() : m_previous(qInstallMessageHandler(&SaveCounter::handler)) { s_count = 0; }
    ~SaveCounter() { qInstallMessageHandler(m_previous); }
    int count() const { return s_count; }

private:
    // Recognises a save by the text of its log message, so a changed wording would leave the count
    // at 0. The check for exactly one save on OK would then fail, even though the one for Cancel
    // would still pass. Messages end here and are not passed on to m_previous.
    static void handler(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        if (message.startsWith(QLatin1String("Saving INI settings to")) && message.contains(BuildConfig.configFileName))
            ++s_count;
    }
    // Static because Qt takes a plain function as its message handler, which has no object to
    // count in.
    static inline int s_count = 0;
    QtMessageHandler m_previous;
};

// A file that cannot be opened reads as empty, so callers see no difference between a missing file
// and an empty one.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The ids come in the order of the container's pages, which is what lets a test compare the order
// as well as the set.
QStringList pageIds(PageDialog *dialog)
{
    QStringList ids;
    for (BasePage *page : dialog->container()->getPages())
        ids << page->id();
    return ids;
}

// The keys of a settings file with their values as the file spells them.
QVariantMap iniValues(const QString &path)
{
    INIFile file;
    file.loadFile(path);
    QVariantMap values;
    // Everything is turned into text, so that a number read from the file compares equal to the
    // expected string: 42 and "42" are the same here.
    for (auto it = file.cbegin(); it != file.cend(); ++it)
        values.insert(it.key(), it.value().toString());
    return values;
}

// The secrets of the owner-only credentials file, by their entry.
QVariantMap credentialValues(const QString &path)
{
    // Without a file, the empty bytes parse to a null document, whose object and map are empty
    // too. A snapshot taken before the first secret is stored is therefore simply an empty map.
    return QJsonDocument::fromJson(readAll(path)).object().value(QStringLiteral("credentials")).toObject().toVariantMap();
}

// The entry of the credentials file that holds the setting `id`.
QString credentialKey(const QString &path, const char *id)
{
    // An entry matches by its whole name or by what follows a slash: "group/ProxyPass" is found
    // for "ProxyPass", while "OldProxyPass" is not. If nothing matches, the bare id is returned,
    // and the comparison then shows that id as the missing line.
    for (const QString &key : credentialValues(path).keys()) {
        if (key == QLatin1String(id) || key.endsWith(QLatin1Char('/') + QLatin1String(id)))
            return key;
    }
    return QString::fromLatin1(id);
}

// What `after` holds differently from `before`: a value new or changed, or an invalid value
// where one went.
QVariantMap changes(const QVariantMap &before, const QVariantMap &after)
{
    // With before {a=1, b=2, d=5} and after {a=1, b=3, c=4}, the result is {b=3, c=4, d=invalid}.
    // The first loop finds b and c, the second finds d.
    QVariantMap changed;
    for (auto it = after.begin(); it != after.end(); ++it) {
        // For a key that `before` lacks, value() gives an invalid QVariant, which differs even
        // from an empty string. A key newly stored with an empty value thus counts as a change.
        if (before.value(it.key()) != it.value())
            changed.insert(it.key(), it.value());
    }
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (!after.contains(it.key()))
            changed.insert(it.key(), QVariant());
    }
    return changed;
}

// The changes without what the windows keep of themselves at every close: the frames of the
// dialog and the instance window, and the columns of the content pages ("UI/...").
QVariantMap withoutViewState(QVariantMap changes)
{
    // The map was passed by value, so the caller's own copy keeps these entries. Unlike the "UI/"
    // keys below, the three frames are removed by their exact ids.
    for (const QString &frame : {Key::PagedGeometry.id(), Key::ConsoleWindowState.id(), Key::ConsoleWindowGeometry.id()})
        changes.remove(frame);
    changes.removeIf([](const auto &entry) { return entry.key().startsWith(QLatin1String("UI/")); });
    return changes;
}

// The map as sorted "key=value" lines, so that a difference shows in a failure.
QStringList lines(const QVariantMap &values)
{
    // QVariantMap iterates in key order, so two maps with the same content give the same list
    // however they were filled. An invalid value is spelled out, since as plain text it would look
    // like an empty one.
    QStringList result;
    for (auto it = values.begin(); it != values.end(); ++it)
        result << it.key() + QLatin1Char('=') + (it.value().isValid() ? it.value().toString() : QStringLiteral("(removed)"));
    return result;
}

using InstanceSettingsInput::find;

}  // namespace

// The global settings dialog as the program opens it: through the application's own page
// provider and ShowGlobalSettings, with the held saves around it.
class GlobalSettingsDialogTest : public QObject {
    Q_OBJECT

    Application *app() { return APPLICATION; }

private slots:
    // The lambda only gathers its findings into these locals. They are compared after the dialog
    // has gone, so one run of the dialog serves all the checks.
    void pagesInOrder()
    {
        QStringList ids;
        int listed = 0;
        QString shown;
        QList<bool> hiddenBoxes;
        QStringList withoutIcon;
        QStringList clipped;
        whenModal<PageDialog>(this, [&](PageDialog *dialog) {
            ids = pageIds(dialog);
            listed = dialog->findChild<QListView *>()->model()->rowCount();
            withoutIcon = pagesWithoutIcon(dialog);
            // Has to be read before the first selectPage below, because it is to show that the
            // dialog opened at the page asked for.
            shown = dialog->container()->selectedPage()->id();
            QVERIFY(UiShots::save(dialog, QStringLiteral("settings"), QStringLiteral("GlobalSettingsDialog")));
            // At the size it opens at, every page's name and every text of the shown page
            // reads whole in the program's Russian, the longest of its languages.
            clipped << ClippedTexts::in(dialog);
            dialog->container()->selectPage(QStringLiteral("minecraft-settings"));
            clipped << ClippedTexts::in(dialog);
            // As shipped on this system: the updater checks nothing and the launch reads no
            // performance switch, so neither box shows.
            dialog->container()->selectPage(QStringLiteral("launcher-settings"));
            // isVisible() is also false for a widget whose page is not the current one. The page
            // is therefore selected first, or the check would pass without proving anything about
            // the box.
            hiddenBoxes << !find<QWidget>(dialog, "updateSettingsBox")->isVisible();
            dialog->container()->selectPage(QStringLiteral("minecraft-settings"));
            auto *minecraft = dialog->findChild<MinecraftPage *>();
            // The box sits inside a tab, so this tab must be in front as well before its
            // visibility means anything.
            find<QTabWidget>(minecraft, "settingsTabs")->setCurrentWidget(find<QWidget>(minecraft, "tweaksPage"));
            hiddenBoxes << !find<QWidget>(dialog, "perfomanceGroupBox")->isVisible();
            // Ends the dialog, which lets ShowGlobalSettings return to the test.
            dialog->reject();
        });
        // Returns only when the dialog is closed, so the lambda must already be waiting at this
        // point.
        app()->ShowGlobalSettings(nullptr, QStringLiteral("accounts"));
        QCOMPARE(ids, (QStringList{"launcher-settings", "language-settings", "appearance-settings", "minecraft-settings", "java-settings",
                                   "accounts", "apis", "external-tools", "proxy-settings"}));
        // The side list must have one row for each page of the container, so a page that exists
        // but cannot be reached from the list fails here.
        QCOMPARE(listed, ids.size());
        QCOMPARE(withoutIcon, QStringList());
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral("; "))));
        QCOMPARE(shown, QStringLiteral("accounts"));
        QCOMPARE(hiddenBoxes, (QList<bool>{true, true}));
    }

    // Cancel writes nothing; OK writes the file once, with every page's values, and the proxy
    // is the application's at once.
    void cancelAndOk()
    {
        auto settings = app()->settings();
        // Kept to prove that Cancel leaves the setting alone. That works only as long as the
        // stored number is not already the 7 typed below.
        const int retries = settings->get(Key::NumberOfManualRetries);
        QFile file(QDir::current().filePath(BuildConfig.configFileName));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        // Closed before the dialog runs, so that the later open() starts at the beginning and
        // reads what is then on disk.
        file.close();

        // The edits lie on two pages and the first is no longer shown when the dialog closes. OK
        // must therefore store every page, not just the current one.
        const auto edit = [](PageDialog *dialog) {
            dialog->container()->selectPage(QStringLiteral("launcher-settings"));
            PageInput::retype(dialog->findChild<QSpinBox *>(QStringLiteral("numberOfManualRetriesSpinBox")), 7);
            dialog->container()->selectPage(QStringLiteral("proxy-settings"));
            PageInput::tick(dialog->findChild<QRadioButton *>(QStringLiteral("proxyHTTPBtn")));
        };
        const auto editAndClose = [&](QDialogButtonBox::StandardButton close) {
            // Lives from before the dialog opens until it has closed, so a save made early, while
            // an edit is typed, would count as well.
            SaveCounter saves;
            whenModal<PageDialog>(this, [&edit, close](PageDialog *dialog) {
                edit(dialog);
                QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(close), Qt::LeftButton);
            });
            app()->ShowGlobalSettings(nullptr, QString());
            return saves.count();
        };
        // Cancel is tried first, while the file still equals the snapshot. After OK there would be
        // nothing left to compare the bytes with.
        QCOMPARE(editAndClose(QDialogButtonBox::Cancel), 0);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        file.close();
        QCOMPARE(settings->get(Key::NumberOfManualRetries), retries);

        QCOMPARE(editAndClose(QDialogButtonBox::Ok), 1);
        QCOMPARE(settings->get(Key::NumberOfManualRetries), 7);
        QCOMPARE(settings->get(Key::ProxyType), QStringLiteral("HTTP"));
        QCOMPARE(app()->network()->proxy().type(), QNetworkProxy::HttpProxy);
        // No host was typed in the dialog, so this address comes from the setting as it already
        // stood.
        QCOMPARE(app()->network()->proxy().hostName(), QStringLiteral("127.0.0.1"));
        // Takes the application off the HTTP proxy again, which would otherwise stay in force for
        // the tests that follow.
        app()->updateProxySettings(QStringLiteral("None"), QString(), 0, QString(), QString());
    }

    // The player's road through every setting: from the instance window's settings page to the
    // global dialog, one value on each of its nine pages, OK; back on the instance page every
    // override group checked with a value of its own; the window closed. Then each value is
    // where the program keeps it (settings file, credentials file, accounts file, instance.cfg)
    // and nothing else changed there; and the next launch of the stand-in game from the window
    // runs with the instance's window size, JVM arguments, variable and pre-launch command.
    void everySettingThroughItsWidgets()
    {
        if (systemJava().isEmpty())
            QSKIP("no Java on this machine");
        // The memory check of the launch gets its pressure from this function, so its outcome does
        // not depend on how busy the machine is.
        EnsureAvailableMemory::setPressureSource([] { return quint8(1); });
        StandInGame game;
        QVERIFY(game.start());
        game.exportEnvironment();
        Config::reloadOverrides();
        // The folder name is the id by which the instance is looked up below. The folder and its
        // files must be complete before loadList() reads them.
        const QString root = QDir(app()->instances()->instanceDir()).filePath(QStringLiteral("standin"));
        QVERIFY(QDir().mkpath(root));
        QVERIFY(TestFiles::write(root + QStringLiteral("/instance.cfg"), "name=Stand In\nInstanceType=OneSix\n"));
        QVERIFY(game.writeComponents(root));
        app()->instances()->loadList();
        BaseInstance *instance = app()->instances()->getInstanceById(QStringLiteral("standin"));
        QVERIFY(instance);

        const QString settingsPath = QDir::current().filePath(BuildConfig.configFileName);
        // completeBaseName() drops only the last suffix: a settings file "a.b.cfg" has its secrets
        // beside it in "a.b.credentials".
        const QString credentialsPath =
            QDir::current().filePath(QFileInfo(BuildConfig.configFileName).completeBaseName() + QStringLiteral(".credentials"));
        const QString instancePath = root + QStringLiteral("/instance.cfg");
        // The three snapshots are taken before any window opens, so whatever the windows and pages
        // write on their own shows up as a change too.
        const QVariantMap settingsBefore = iniValues(settingsPath);
        const QVariantMap credentialsBefore = credentialValues(credentialsPath);
        const QVariantMap instanceBefore = iniValues(instancePath);

        InstanceWindow *window = app()->showInstanceWindow(instance, QStringLiteral("settings"));
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto *page = window->findChild<InstanceSettingsPage *>();
        QVERIFY(page);
        // Must be set before the click on the next line, which opens the dialog and comes back
        // only after it has closed.
        whenModal<PageDialog>(this, [this](PageDialog *dialog) { editEveryGlobalPage(dialog); });
        QTest::mouseClick(find<QCommandLinkButton>(page, "openGlobalSettingsButton"), Qt::LeftButton);
        // A failed QVERIFY in a helper leaves only that helper. Without this question the test
        // would go on with half the values entered and report misleading differences.
        if (QTest::currentTestFailed())
            return;
        // Comes after the global dialog, since the account picked on the instance page is the one
        // added there.
        editEveryInstanceGroup(page);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(UiShots::save(window, QStringLiteral("settings"), QStringLiteral("InstanceWindow-settings")));
        QVERIFY(window->close());

        // A comparison of the complete change, not of single keys. A secret that landed in the
        // settings file instead of the credentials file would appear here as an extra line.
        QCOMPARE(lines(withoutViewState(changes(settingsBefore, iniValues(settingsPath)))),
                 lines(QVariantMap{{Key::RequestTimeout.id(), QStringLiteral("42")},
                                   {Key::UseSystemLocale.id(), QStringLiteral("true")},
                                   {Key::ConsoleFontSize.id(), QStringLiteral("13")},
                                   {Key::ShowGameTimeWithoutDays.id(), QStringLiteral("true")},
                                   {Key::JavaPath.id(), systemJava()},
                                   {Key::UserAgentOverride.id(), QStringLiteral("Varno/$LAUNCHER_VER")},
                                   {ToolSettingKeys::MCEditPath.id(), QStringLiteral("tools/mcedit")},
                                   {Key::ProxyType.id(), QStringLiteral("SOCKS5")}}));
        // Three secrets are expected and no more. Their entries are looked up by ending, because
        // the file may put a prefix before the setting's name.
        QCOMPARE(lines(changes(credentialsBefore, credentialValues(credentialsPath))),
                 lines(QVariantMap{{credentialKey(credentialsPath, "ProxyPass"), QStringLiteral("proxy-secret-of-the-test")},
                                   {credentialKey(credentialsPath, "FlameKeyOverride"), QStringLiteral("flame-key-of-the-test")},
                                   {credentialKey(credentialsPath, "ModrinthToken"), QStringLiteral("mrp_token-of-the-test")}}));
        QVERIFY(readAll(QDir::current().filePath(QStringLiteral("accounts.json"))).contains("\"Varno\""));
        QCOMPARE(app()->network()->proxy().type(), QNetworkProxy::Socks5Proxy);
        // Removes the SOCKS5 proxy from the running application before the launch further down.
        app()->updateProxySettings(QStringLiteral("None"), QString(), 0, QString(), QString());

        const QVariantMap instanceChanges = withoutViewState(changes(instanceBefore, iniValues(instancePath)));
        // Index 0 relies on the account added in the dialog being first in the list.
        const QString accountId = app()->accounts()->at(0)->profileId();
        // The values that differ from the global ones. Part of them, such as the window size and
        // the JVM arguments, is entered by setLaunchValues, so a change there has to be repeated
        // here.
        const QVariantMap edited{{Key::MinecraftWinWidth.id(), QStringLiteral("1024")},
                                 {Key::MinecraftWinHeight.id(), QStringLiteral("700")},
                                 {Key::MaxMemAlloc.id(), QStringLiteral("768")},
                                 {Key::JvmArgs.id(), QStringLiteral("-Dth.first=1 -Dth.second=2")},
                                 {Key::PreLaunchCommand.id(), QStringLiteral("touch pre.txt")},
                                 {Key::Env.id(), QStringLiteral("{\"TH_PAGE_VAR\":\"value\"}")},
                                 {Key::ShowConsoleOnError.id(), QStringLiteral("false")},
                                 {Game::GlobalDataPacksPath.id(), QStringLiteral("datapacks")},
                                 {Key::RecordGameTime.id(), QStringLiteral("false")},
                                 {Game::InstanceAccountId.id(), accountId},
                                 {Game::JoinServerOnLaunchAddress.id(), QStringLiteral("127.0.0.1")},
                                 {Game::ModDownloadLoaders.id(), QStringLiteral("[\"fabric\"]")},
                                 {Key::UseNativeGLFW.id(), QStringLiteral("true")},
                                 {Key::IgnoreJavaCompatibility.id(), QStringLiteral("true")}};
        // Checked one by one, so that a failure names the key and the value found. A key that was
        // not stored shows an empty value.
        for (auto it = edited.begin(); it != edited.end(); ++it)
            QVERIFY2(instanceChanges.value(it.key()) == it.value(), qPrintable(it.key() + QLatin1String(" = ") + instanceChanges.value(it.key()).toString()));
        // Besides, each checked group stores its gate; a value it shows as the global one stays unstored.
        QStringList expectedKeys = edited.keys();
        // These keys are checked for presence only, not for their values. WrapperCommand is no
        // gate, but it is stored along with the group of commands.
        for (const auto &id : {Game::OverrideWindow.id(), Game::OverrideMiscellaneous.id(), Game::OverrideMemory.id(), Instance::OverrideJavaArgs.id(),
                               Instance::OverrideJavaLocation.id(), Instance::OverrideCommands.id(), Key::WrapperCommand.id(),
                               Instance::OverrideEnv.id(), Instance::OverrideConsole.id(), Game::GlobalDataPacksEnabled.id(),
                               Instance::OverrideGameTime.id(), Game::UseAccountForInstance.id(), Game::JoinServerOnLaunch.id(),
                               Game::OverrideModDownloadLoaders.id(), Instance::OverrideNativeWorkarounds.id()})
            expectedKeys << id;
        // The legacy group is edited only where the page shows it, so its two keys can be expected
        // only then.
        if (m_legacyShown)
            expectedKeys << Game::OverrideLegacySettings.id() << Key::OnlineFixes.id();
        // keys() of the map comes sorted while this list was built by appending, so without the
        // sort equal sets would compare as different.
        expectedKeys.sort();
        QCOMPARE(instanceChanges.keys(), expectedKeys);

        // The earlier window has been closed, so the pointer is fetched anew instead of being used
        // again.
        window = app()->showInstanceWindow(instance);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto *launch = window->findChild<QToolButton *>(QStringLiteral("launchButton"));
        // Aims near the left edge at half the height, away from the right end where a tool button
        // with a menu has its arrow.
        QTest::mouseClick(launch, Qt::LeftButton, {}, QPoint(10, launch->height() / 2));
        // Waits for the start before waiting for the end. The second condition alone could already
        // hold before the game has started. Each wait gives up after 120000 ms, which is two
        // minutes.
        QTRY_VERIFY_WITH_TIMEOUT(instance->isRunning(), 120000);
        QTRY_VERIFY_WITH_TIMEOUT(!instance->isRunning() && launch->isEnabled(), 120000);
        InstanceSettingsInput::verifyLaunchValues(static_cast<MinecraftInstance *>(instance)->gameRoot());
        // The offline name among the game's recorded arguments shows that the account chosen for
        // the instance reached the launch.
        QVERIFY(StandInGame::recordedArguments(static_cast<MinecraftInstance *>(instance)->gameRoot()).contains(QStringLiteral("Varno")));
        window->close();
    }

private:
    // Set by editEveryInstanceGroup while the tab is in front and read by the test after the
    // window has closed, when visibility could no longer be asked.
    bool m_legacyShown = false;

    // One value on every page of the dialog as a person gives it, then OK.
    void editEveryGlobalPage(PageDialog *dialog)
    {
        // Each page is selected before its widgets are used, since simulated input is meant for
        // visible widgets. Every value must differ from the stored one, or changes() would have
        // nothing to report for that page.
        PageContainer *pages = dialog->container();
        pages->selectPage(QStringLiteral("launcher-settings"));
        PageInput::retype(dialog->findChild<QSpinBox *>(QStringLiteral("timeoutSecondsSpinBox")), 42);
        pages->selectPage(QStringLiteral("language-settings"));
        PageInput::tick(dialog->findChild<QCheckBox *>(QStringLiteral("formatCheckbox")));
        pages->selectPage(QStringLiteral("appearance-settings"));
        PageInput::retype(dialog->findChild<QSpinBox *>(QStringLiteral("fontSizeBox")), 13);
        pages->selectPage(QStringLiteral("minecraft-settings"));
        auto *minecraft = dialog->findChild<MinecraftPage *>();
        find<QTabWidget>(minecraft, "settingsTabs")->setCurrentIndex(0);
        clickIndicator(find<QCheckBox>(minecraft, "showGameTimeWithoutDays"));
        pages->selectPage(QStringLiteral("java-settings"));
        PageInput::retype(find<QLineEdit>(dialog->findChild<JavaPage *>(), "javaPathTextBox"), systemJava());
        pages->selectPage(QStringLiteral("accounts"));
        // A second modal dialog opens on top of the settings dialog, so its lambda too has to be
        // waiting before the button is clicked.
        whenModal<ChooseOfflineNameDialog>(this, [](ChooseOfflineNameDialog *names) {
            QTest::keyClicks(names->findChild<QLineEdit *>(QStringLiteral("usernameTextBox")), QStringLiteral("Varno"));
            QTest::mouseClick(names->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        // The button is found by the text of its action, and only a visible one will do. The loop
        // stops after the first click, because another would open the name dialog again with no
        // lambda left to answer it.
        for (auto *button : dialog->findChildren<QToolButton *>()) {
            if (button->text() == dialog->findChild<QAction *>(QStringLiteral("actionAddOffline"))->text() && button->isVisible()) {
                QTest::mouseClick(button, Qt::LeftButton);
                break;
            }
        }
        pages->selectPage(QStringLiteral("apis"));
        // The variable is typed and later expected in the file as it stands, so the page must
        // store the text without replacing $LAUNCHER_VER.
        PageInput::retype(dialog->findChild<QLineEdit *>(QStringLiteral("userAgentLineEdit")), QStringLiteral("Varno/$LAUNCHER_VER"));
        PageInput::retype(dialog->findChild<QLineEdit *>(QStringLiteral("modrinthToken")), QStringLiteral("mrp_token-of-the-test"));
        PageInput::retype(dialog->findChild<QLineEdit *>(QStringLiteral("flameKey")), QStringLiteral("flame-key-of-the-test"));
        pages->selectPage(QStringLiteral("external-tools"));
        PageInput::retype(dialog->findChild<QLineEdit *>(QStringLiteral("mceditPathEdit")), QStringLiteral("tools/mcedit"));
        pages->selectPage(QStringLiteral("proxy-settings"));
        PageInput::tick(dialog->findChild<QRadioButton *>(QStringLiteral("proxySOCKS5Btn")));
        PageInput::retype(dialog->findChild<QLineEdit *>(QStringLiteral("proxyPassEdit")), QStringLiteral("proxy-secret-of-the-test"));
        // The only confirmation for all nine pages; nothing typed above is confirmed page by page.
        QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    }

    // Every override group of the instance page checked, each with a value changed; the launch
    // values are InstanceSettingsInput's.
    void editEveryInstanceGroup(InstanceSettingsPage *page)
    {
        InstanceSettingsInput::setLaunchValues(page);
        if (QTest::currentTestFailed())
            return;
        auto *tabs = find<QTabWidget>(page, "settingsTabs");
        tabs->setCurrentIndex(0);
        // The group is checked before its content is touched, here and below: Qt disables the
        // children of an unchecked group box, and a click on a disabled box changes nothing.
        clickGroupCheck(find<QGroupBox>(page, "consoleSettingsBox"));
        clickIndicator(find<QCheckBox>(page, "showConsoleErrorCheck"));
        clickGroupCheck(find<QGroupBox>(page, "globalDataPacksGroupBox"));
        PageInput::retype(find<QLineEdit>(page, "dataPacksPathEdit"), QStringLiteral("datapacks"));
        // Return finishes the input as a person would, making the line edit emit editingFinished
        // instead of leaving the text merely typed.
        QTest::keyClick(find<QLineEdit>(page, "dataPacksPathEdit"), Qt::Key_Return);
        clickGroupCheck(find<QGroupBox>(page, "gameTimeGroupBox"));
        clickIndicator(find<QCheckBox>(page, "recordGameTime"));
        clickGroupCheck(find<QGroupBox>(page, "instanceAccountGroupBox"));
        // Fails if the selector does not offer the account, which happens when the global dialog
        // did not add it.
        QVERIFY(PageInput::pick(find<QComboBox>(page, "instanceAccountSelector"), QStringLiteral("Varno")));
        clickGroupCheck(find<QGroupBox>(page, "serverJoinGroupBox"));
        InstanceSettingsInput::typeInto(find<QLineEdit>(page, "serverJoinAddress"), QStringLiteral("127.0.0.1"));
        clickGroupCheck(find<QGroupBox>(page, "loaderGroup"));
        clickIndicator(find<QCheckBox>(page, "fabric"));
        tabs->setCurrentIndex(1);
        clickGroupCheck(find<QGroupBox>(page, "javaInstallationGroupBox"));
        clickIndicator(find<QCheckBox>(page, "skipCompatibilityCheckBox"));
        tabs->setCurrentIndex(2);
        auto *legacy = find<QGroupBox>(page, "legacySettingsGroupBox");
        // Asked only after its tab has been brought to the front, since on a hidden tab the answer
        // would be false in any case.
        m_legacyShown = legacy->isVisible();
        if (m_legacyShown) {
            clickGroupCheck(legacy);
            clickIndicator(find<QCheckBox>(page, "onlineFixes"));
        }
        // Relies on the same tab still being current, otherwise it would hold for a box that is
        // merely out of sight.
        QVERIFY(!find<QGroupBox>(page, "perfomanceGroupBox")->isVisible());
        clickGroupCheck(find<QGroupBox>(page, "nativeWorkaroundsGroupBox"));
        clickIndicator(find<QCheckBox>(page, "useNativeGLFWCheck"));
        // Pictures are taken after all edits, one for each tab with its index in the name, so the
        // first ends in "-0". They show all groups in their final state.
        for (int tab = 0; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            QVERIFY(UiShots::save(page, QStringLiteral("settings"), QStringLiteral("InstanceSettingsPage-every-group-%1").arg(tab)));
        }
    }
};

// The result of the run becomes the exit code of the process. The moc file is included at the end
// because the Q_OBJECT class is defined in this source and its generated code needs the full
// definition.
int main(int argc, char **argv)
{
    return runInApplication<GlobalSettingsDialogTest>(argc, argv);
}

#include "tst_GlobalSettingsDialog.moc"
