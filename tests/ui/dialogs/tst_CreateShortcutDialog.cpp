/*
 * Drives the shortcut dialog as a player would, then lets it write real desktop entries into a
 * temporary home folder and reads them back. A test first calls prepare(), which builds an
 * instance with the wanted worlds and publishes the services, and may add accounts before the
 * dialog is created. Blocking windows are answered by callbacks arranged beforehand, because
 * exec() and createShortcut() do not return until the windows are closed. The main check splits
 * the Exec line of the entry into words and compares the full list, so a name with quotes, dollars
 * or percent signs must arrive as one unchanged argument.
 */
#include "game/GameTestSupport.h"
#include "game/InstanceTestSupport.h"
#include "worlds/LevelDatFixture.h"

#include "accounts/AccountList.h"
#include "core/Config.h"
#include "core/INISettingsObject.h"
#include "worlds/GameType.h"
#include "support/DesktopEntryText.h"
#include "support/ui/IconThemeInTempDir.h"
#include "support/ui/ModalAnswerer.h"
#include "support/ui/RussianTexts.h"
#include "support/ui/UiShots.h"
#include "support/ui/WhenModal.h"
#include "ui/dialogs/CreateShortcutDialog.h"
#include "ui/icons/IconPicking.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>

namespace {

// The application's registries as the shortcut code reaches them: the accounts, and the instance
// icon library, which notes the keys it is asked for.
class ShortcutServices final : public GameServices {
public:
    // Borrows the account list and registers itself at once, so a dialog created afterwards finds
    // both the accounts and the icons through the singleton.
    explicit ShortcutServices(AccountList *accounts) : m_accounts(accounts) { GameServices::setInstance(this); }
    ~ShortcutServices() override { GameServices::setInstance(nullptr); }
    Meta::Index *metadataIndex() override { return nullptr; }
    AccountList *accountList() const override { return m_accounts; }
    QIcon instanceIcon(const QString &key) const override
    {
        // Noted for each request, so a test can tell from the last entry which icon the shortcut
        // was made with.
        asked << key;
        // The same plain picture answers any key, so the tests need no icon files; the key is what
        // they check, not the image.
        QImage picture(32, 32, QImage::Format_ARGB32);
        picture.fill(Qt::darkGreen);
        return QIcon(QPixmap::fromImage(picture));
    }
    // Mutable because the lookup that fills it is const in the interface.
    mutable QStringList asked;

private:
    AccountList *m_accounts;
};

// Names that a shell or a desktop would read as more than text.
const QString kHostileAddress = QStringLiteral("$(touch pwned)`id`\"x\"%u.example:25565");
// Also serves as a real folder name on disk, so it may hold blanks, quotes and a percent code but
// no slash.
const QString kHostileWorldFolder = QStringLiteral("W $(id) \"q\" 100%f");
const QString kHostileWorldName = QStringLiteral("`uname` $HOME \"50%\"");
// In a desktop entry's Exec line a percent sign with a letter, such as %i, is a field code that
// the desktop replaces, so it must be escaped to come through as text.
const QString kHostileProfile = QStringLiteral("Bob\"; rm -rf ~ $(x) `y` %i");

// For checks that any widget allows, such as visible or enabled. The template below is used where
// the real type matters; called without a type argument, the name resolves to this one.
QWidget *child(QWidget *dialog, const char *name)
{
    return dialog->findChild<QWidget *>(QString::fromLatin1(name));
}

template <typename T>
T *child(QWidget *dialog, const char *name)
{
    return dialog->findChild<T *>(QString::fromLatin1(name));
}

QPushButton *okButton(QWidget *dialog)
{
    return dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
}

void clickBox(QAbstractButton *button)
{
    // Clicks 8 pixels from the left edge, on the indicator, since the middle of a wide button may
    // lie outside the area that reacts.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

// Chooses a combo box row with the keyboard, as a player does.
void chooseRow(QComboBox *box, int row)
{
    // Home goes to the first row whatever was selected before, and Down is then pressed once per
    // row: row 2 is Home, Down, Down, and row 0 is Home alone.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < row; ++i)
        QTest::keyClick(box, Qt::Key_Down);
}

QString readText(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty text, which then fails the caller's comparison.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The one desktop entry in a folder; empty when there is none or more than one.
QString onlyEntry(const QString &folder)
{
    // Counts just regular files ending in .desktop, so other things in the folder do not disturb
    // the result.
    const QStringList entries = QDir(folder).entryList({"*.desktop"}, QDir::Files);
    return entries.size() == 1 ? QDir(folder).filePath(entries.first()) : QString();
}

}  // namespace

// Shortcuts to an instance as the player makes them: what the dialog offers for the instance's
// worlds and the accounts, and the desktop entry it leads to, whose command line is read back the
// way a desktop reads it, also for names that a shell would take for commands.
class CreateShortcutDialogTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    // The HOME and XDG_CONFIG_HOME values from before the test, put back by cleanup().
    QByteArray m_previousHome;
    QByteArray m_previousConfig;
    std::unique_ptr<GameTestEnvironment> m_env;
    // Rebuilt by prepare() for a test or data row, so shortcuts recorded on it cannot carry over.
    std::unique_ptr<MinecraftInstance> m_instance;
    // Declared before the services, which hold a bare pointer to it and are therefore destroyed
    // first.
    std::unique_ptr<AccountList> m_accounts;
    std::unique_ptr<ShortcutServices> m_services;

    // A game instance, with the quick-play trait or without, and world folders (folder, name).
    void prepare(bool quickPlay, const QList<std::pair<QString, QString>> &worlds)
    {
        auto global = std::make_shared<INISettingsObject>(m_env->path("global.cfg"));
        // Registered before the instance is built on top of these global settings.
        GameInstanceTests::registerGameSettings(*global);
        const QString root = m_env->path("instances/inst");
        QDir().mkpath(root);
        m_instance = std::make_unique<MinecraftInstance>(global, std::make_unique<INISettingsObject>(root + "/instance.cfg"), root);
        m_instance->setName("Inst");
        m_instance->setIconKey("creeper");
        // The trait is merged into the local game's description, so the instance learns of quick
        // play by resolving that description, not from a switch set on it.
        QJsonObject extra;
        if (quickPlay)
            extra.insert("+traits", QJsonArray{"feature:is_quick_play_singleplayer"});
        GameInstanceTests::writeLocalGame(*m_instance, extra);
        QVERIFY(GameInstanceTests::resolveOffline(*m_instance));
        // Spaces the last-played times one hour apart: the first world gets 1700000000000 ms, the
        // second 1700003600000 and the third 1700007200000, so the times in the list tell the
        // worlds apart.
        int played = 0;
        for (const auto &[folder, name] : worlds)
            QVERIFY(fixture::makeWorld(m_instance->worldDir() + u'/' + folder,
                                       fixture::levelData(name.toStdString(), 1, 1700000000000LL + 3600000LL * played++)));
        // Comes last and takes the pointer to the list, so accounts added afterwards by
        // addAccounts() are seen as well, provided that happens before the dialog reads them.
        m_services = std::make_unique<ShortcutServices>(m_accounts.get());
    }

    void addAccounts()
    {
        // The order gives the rows the tests rely on: 0 is Steve, 1 the account with the hostile
        // name, 2 Alex.
        m_accounts->addAccount(MinecraftAccount::createOffline("Steve"));
        auto busy = MinecraftAccount::createOffline(kHostileProfile);
        // A raised use count is what makes the dialog mark this account as in use.
        busy->incrementUses();
        m_accounts->addAccount(busy);
        auto alex = MinecraftAccount::createOffline("Alex");
        m_accounts->addAccount(alex);
        // The default is the last account and not the first, so a dialog that simply showed row 0
        // would fail.
        m_accounts->setDefaultAccount(alex);
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // The fixture's instance and world, whose names the proposed shortcut name joins.
        RussianTexts::allowNames({QStringLiteral("Inst"), QStringLiteral("Beta")});
    }

    void init()
    {
        m_previousHome = qgetenv("HOME");
        m_previousConfig = qgetenv("XDG_CONFIG_HOME");
        // Desktop and application folders are looked up from the home folder, so the shortcuts
        // land in the temporary one and not on the user's desktop. The configuration folder is
        // moved along with it.
        qputenv("HOME", QFile::encodeName(m_home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(".config")));
        m_env = std::make_unique<GameTestEnvironment>();
        m_accounts = std::make_unique<AccountList>();
    }

    void cleanup()
    {
        IconPicking::setPicker({});
        // The services point to the accounts, so they go first; the environment holding the files
        // goes last.
        m_services.reset();
        m_instance.reset();
        m_accounts.reset();
        m_env.reset();
        // The temporary home is shared by the tests of this class and onlyEntry() accepts exactly
        // one file, so a shortcut left from one row would fail the next. Removing it deletes the
        // folder itself, which is why it is made again.
        QDir(m_home.path()).removeRecursively();
        QDir().mkpath(m_home.path());
        qputenv("HOME", m_previousHome);
        // An empty saved value is taken as not set, and the variable is then removed instead of
        // being set to an empty string.
        if (m_previousConfig.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_previousConfig);
    }

    void serverOnlyWithoutWorldsToJoin_data()
    {
        QTest::addColumn<bool>("quickPlay");
        QTest::addColumn<bool>("withWorlds");
        // The two rows lack one condition each: the first has a world but no quick-play trait, the
        // second has the trait but no world. Either gap is enough to hide the world choice.
        QTest::newRow("no quick-play trait") << false << true;
        QTest::newRow("quick play, empty saves") << true << false;
    }
    void serverOnlyWithoutWorldsToJoin()
    {
        QFETCH(bool, quickPlay);
        QFETCH(bool, withWorlds);
        prepare(quickPlay, withWorlds ? QList<std::pair<QString, QString>>{{"one", "One"}} : QList<std::pair<QString, QString>>{});
        CreateShortcutDialog dialog(m_instance.get(), nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(!child(&dialog, "worldTarget")->isVisible());
        QVERIFY(!child(&dialog, "worldSelectionBox")->isVisible());
        QVERIFY(!child(&dialog, "serverTarget")->isVisible());
        // With no choice to make, the radio button is hidden but still checked, so ticking the
        // target box leads straight to the server address.
        QVERIFY(child<QRadioButton>(&dialog, "serverTarget")->isChecked());
        QVERIFY(child(&dialog, "serverLabel")->isVisible());
        // Without a target the shortcut just starts the instance, so nothing is missing yet.
        QVERIFY(okButton(&dialog)->isEnabled());
        auto *name = child<QLineEdit>(&dialog, "instNameTextBox");
        QCOMPARE(name->placeholderText(), QString("Inst"));

        clickBox(child<QCheckBox>(&dialog, "targetCheckbox"));
        auto *address = child<QLineEdit>(&dialog, "serverAddressBox");
        QVERIFY(address->isEnabled());
        // Ticking the target box makes an address necessary, so Ok goes off until the first text
        // is typed.
        QVERIFY(!okButton(&dialog)->isEnabled());
        QTest::keyClicks(address, "mc.example.org");
        QVERIFY(okButton(&dialog)->isEnabled());
        // The proposed name is a placeholder that follows the address, so it changes while the
        // name field itself stays empty.
        QCOMPARE(name->placeholderText(), CreateShortcutDialog::tr("%1 - Server %2").arg("Inst", "mc.example.org"));
        if (!quickPlay)
            UiShots::save(&dialog, "dialogs", "CreateShortcutDialog-server");
    }

    void worldsOfTheInstance_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("English") << "en_US";
        QTest::newRow("German") << "de_DE";
        QTest::newRow("Russian") << "ru_RU";
    }
    // The time a world was last played reads as the interface's locale writes times.
    void worldsOfTheInstance()
    {
        QFETCH(QString, locale);
        // A default-constructed QLocale copies the current default. The guard puts it back on any
        // way out, including the early return of a failing QCOMPARE.
        const QLocale before;
        const auto restore = qScopeGuard([before] { QLocale::setDefault(before); });
        // Has to happen before the dialog is built, since the world rows are written with the
        // default locale.
        QLocale::setDefault(QLocale(locale));
        // Formats the expected time with the row's locale by name, so the expectation does not
        // lean on the default that is under test.
        const auto played = [&](qint64 msecs) {
            return QLocale(locale).toString(QDateTime::fromMSecsSinceEpoch(msecs), QLocale::ShortFormat);
        };
        prepare(true, {{"alpha", "Alpha"}, {"beta", "Beta"}});
        addAccounts();
        IconThemeInTempDir theme("shortcut-test", {"32x32"});
        // A single magenta icon named "noaccount" makes the fallback recognisable by one pixel
        // further down. The theme object has to stay alive while the dialog draws from it.
        QVERIFY(theme.addIcon("32x32", "noaccount", Qt::magenta));
        CreateShortcutDialog dialog(m_instance.get(), nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *worlds = child<QComboBox>(&dialog, "worldSelectionBox");
        QCOMPARE(worlds->count(), 2);
        const QString creative = GameType(1).toTranslatedString();
        QCOMPARE(worlds->itemText(0), CreateShortcutDialog::tr("%1 [%2] - Last Played: %3").arg("Alpha", creative, played(1700000000000LL)));
        QCOMPARE(worlds->itemText(1), CreateShortcutDialog::tr("%1 [%2] - Last Played: %3").arg("Beta", creative, played(1700003600000LL)));
        // Guards against a fixed ISO timestamp being shown in place of the locale's own format.
        QVERIFY(!worlds->itemText(0).contains(QDateTime::fromMSecsSinceEpoch(1700000000000LL).toString(Qt::ISODate)));
        QCOMPARE(worlds->currentIndex(), 0);

        clickBox(child<QCheckBox>(&dialog, "targetCheckbox"));
        // Neither a world nor a server chosen yet.
        QVERIFY(!okButton(&dialog)->isEnabled());
        QVERIFY(!worlds->isEnabled());
        clickBox(child<QRadioButton>(&dialog, "worldTarget"));
        QVERIFY(okButton(&dialog)->isEnabled());
        QVERIFY(worlds->isEnabled());
        chooseRow(worlds, 1);
        QCOMPARE(child<QLineEdit>(&dialog, "instNameTextBox")->placeholderText(), CreateShortcutDialog::tr("%1 - %2").arg("Inst", "Beta"));

        // Accounts: the default one current, the busy one marked, faces or the theme's stand-in.
        auto *accounts = child<QComboBox>(&dialog, "accountSelectionBox");
        QVERIFY(!child(&dialog, "accountOptionsGroup")->isEnabled());
        clickBox(child<QCheckBox>(&dialog, "overrideAccountCheckbox"));
        QVERIFY(child(&dialog, "accountOptionsGroup")->isEnabled());
        QCOMPARE(accounts->count(), 3);
        // The text carries the mark "(in use)" while the item data keeps the bare name. The
        // shortcut needs the latter, as the marked text would match no profile.
        QCOMPARE(accounts->itemText(1), CreateShortcutDialog::tr("%1 (in use)").arg(kHostileProfile));
        QCOMPARE(accounts->itemData(1).toString(), kHostileProfile);
        QCOMPARE(accounts->currentText(), QString("Alex"));
        // The accounts are offline ones without a face, so the middle pixel must come from the
        // theme icon set up above.
        QCOMPARE(accounts->itemIcon(0).pixmap(32, 32).toImage().pixelColor(16, 16), QColor(Qt::magenta));

        QStringList destinations;
        auto *targets = child<QComboBox>(&dialog, "saveTargetSelectionBox");
        for (int i = 0; i < targets->count(); ++i)
            destinations << targets->itemText(i);
        // The order matters to destinations(), which picks its target by row number.
        QCOMPARE(destinations, QStringList({CreateShortcutDialog::tr("Desktop"), CreateShortcutDialog::tr("Applications"), CreateShortcutDialog::tr("Other...")}));
        UiShots::save(&dialog, "dialogs", locale == "en_US" ? QString("CreateShortcutDialog-world") : "CreateShortcutDialog-world-" + locale);
    }

    void noAccountsNoOverride()
    {
        prepare(false, {});
        CreateShortcutDialog dialog(m_instance.get(), nullptr);
        // No account was added, so there is nothing to choose from and the override cannot be
        // switched on.
        QVERIFY(!child(&dialog, "overrideAccountCheckbox")->isEnabled());
    }

    void commandLineOfTheShortcut_data()
    {
        // An empty target leaves the target box unticked, and -1 for world or account means that
        // choice is not touched. The column "extra" holds what must follow the launch option and
        // the instance id.
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("world");
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("account");
        QTest::addColumn<QString>("typedName");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("extra");
        QTest::newRow("the instance alone") << "" << -1 << "" << -1 << "" << "Inst" << QStringList{};
        QTest::newRow("a server with a hostile address")
            << "server" << -1 << kHostileAddress << -1 << "" << CreateShortcutDialog::tr("%1 - Server %2").arg("Inst", kHostileAddress)
            << QStringList{"--server", kHostileAddress};
        // Row numbers follow the box and not the order of creation: this world is made second but
        // stands in row 2, after "New World" and "New World (1)". The proposed name uses the
        // world's name, the command line its folder.
        QTest::newRow("a hostile world joins by its folder")
            << "world" << 2 << "" << -1 << "" << CreateShortcutDialog::tr("%1 - %2").arg("Inst", kHostileWorldName) << QStringList{"--world", kHostileWorldFolder};
        // Both worlds read "New World" in the list, so a command line built from the name would
        // join the wrong one; the folder is the distinguishing part.
        QTest::newRow("the second new world by its folder")
            << "world" << 1 << "" << -1 << "" << CreateShortcutDialog::tr("%1 - %2").arg("Inst", "New World") << QStringList{"--world", "New World (1)"};
        QTest::newRow("an account in use passes its plain name")
            << "" << -1 << "" << 1 << "" << "Inst" << QStringList{"--profile", kHostileProfile};
        QTest::newRow("server and account")
            << "server" << -1 << "mc.example.org:25565" << 0 << "" << CreateShortcutDialog::tr("%1 - Server %2").arg("Inst", "mc.example.org:25565")
            << QStringList{"--server", "mc.example.org:25565", "--profile", "Steve"};
        // Nothing of the proposed name may remain once the player types one, while the world and
        // the account still go to the command line.
        QTest::newRow("a typed name wins") << "world" << 0 << "" << 2 << "My \"Shortcut\" $HOME 100%" << "My \"Shortcut\" $HOME 100%"
                                           << QStringList{"--world", "New World", "--profile", "Alex"};
    }
    void commandLineOfTheShortcut()
    {
        QFETCH(QString, target);
        QFETCH(int, world);
        QFETCH(QString, address);
        QFETCH(int, account);
        QFETCH(QString, typedName);
        QFETCH(QString, name);
        QFETCH(QStringList, extra);
        // Two worlds share the name every new world gets; only their folders tell them apart.
        prepare(true, {{"New World", "New World"}, {kHostileWorldFolder, kHostileWorldName}, {"New World (1)", "New World"}});
        addAccounts();

        CreateShortcutDialog dialog(m_instance.get(), nullptr);
        whenModal<CreateShortcutDialog>(this, [&](CreateShortcutDialog *shown) {
            // The steps follow the dialog's own gating: the world, server and account fields stay
            // disabled until the box above them is ticked.
            if (!target.isEmpty()) {
                clickBox(child<QCheckBox>(shown, "targetCheckbox"));
                if (target == "world") {
                    clickBox(child<QRadioButton>(shown, "worldTarget"));
                    chooseRow(child<QComboBox>(shown, "worldSelectionBox"), world);
                } else {
                    clickBox(child<QRadioButton>(shown, "serverTarget"));
                    QTest::keyClicks(child<QLineEdit>(shown, "serverAddressBox"), address);
                }
            }
            if (account >= 0) {
                clickBox(child<QCheckBox>(shown, "overrideAccountCheckbox"));
                chooseRow(child<QComboBox>(shown, "accountSelectionBox"), account);
            }
            if (!typedName.isEmpty())
                QTest::keyClicks(child<QLineEdit>(shown, "instNameTextBox"), typedName);
            QTest::mouseClick(okButton(shown), Qt::LeftButton);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QStringList titles;
        // Arranged before createShortcut(), which ends with a message box that would otherwise
        // wait for an answer.
        ModalAnswerer::answerNext(QMessageBox::Ok, false, &titles);
        dialog.createShortcut();
        // Retried for a while, because the title is noted from the event loop and may arrive after
        // the call has returned.
        QTRY_COMPARE(titles, QStringList{QCoreApplication::translate("ShortcutUtils", "Create Shortcut")});

        // The destination was left alone, so this also shows that the desktop is the default.
        const QString path = onlyEntry(QDir(m_home.path()).filePath("Desktop"));
        QVERIFY2(!path.isEmpty(), "no single shortcut on the desktop");
        const QString entry = readText(path);
        const QStringList words = DesktopEntryText::execArguments(DesktopEntryText::valueOf(entry, "Exec"));
        // The whole list is compared, so an argument split at a blank or an extra word fails too.
        // With server and account there are seven words: program, --launch, id, --server, address,
        // --profile and Steve.
        QCOMPARE(words, QStringList({QCoreApplication::applicationFilePath(), "--launch", m_instance->uuid()}) + extra);
        QCOMPARE(DesktopEntryText::valueOf(entry, "Name"), name);
        QCOMPARE(m_instance->shortcuts().size(), 1);
        QCOMPARE(m_instance->shortcuts().first().target, ShortcutTarget::Desktop);
        // The icon was not changed in the dialog, so the instance's own key must have been used
        // for the shortcut.
        QCOMPARE(m_services->asked.last(), QString("creeper"));
    }

    void destinations_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("target");
        QTest::newRow("Desktop") << 0 << "Desktop" << int(ShortcutTarget::Desktop);
        // The empty folder means that the path is worked out in the test, since the applications
        // folder depends on the platform's standard location.
        QTest::newRow("Applications") << 1 << "" << int(ShortcutTarget::Applications);
        QTest::newRow("Other...") << 2 << "picked" << int(ShortcutTarget::Other);
    }
    void destinations()
    {
        QFETCH(int, row);
        QFETCH(QString, folder);
        QFETCH(int, target);
        prepare(false, {});
        const QString where = folder.isEmpty()
                                  ? QDir(QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation))
                                        .filePath(BuildConfig.productDisplayName + " Instances")
                                  : QDir(m_home.path()).filePath(folder);
        // Returns "tnt" without showing a window, a key different from the instance's "creeper",
        // so the final check can tell the two apart.
        IconPicking::setPicker([](QWidget *, const QString &) { return std::optional<QString>("tnt"); });

        CreateShortcutDialog dialog(m_instance.get(), nullptr);
        whenModal<CreateShortcutDialog>(this, [&](CreateShortcutDialog *shown) {
            QTest::mouseClick(child<QWidget>(shown, "iconButton"), Qt::LeftButton);
            chooseRow(child<QComboBox>(shown, "saveTargetSelectionBox"), row);
            QTest::mouseClick(okButton(shown), Qt::LeftButton);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        if (target == int(ShortcutTarget::Other)) {
            QDir().mkpath(where);
            // Choosing "Other..." makes createShortcut() open a file dialog, so the answer is
            // arranged first. "fileNameEdit" is the object name of the name field in Qt's own file
            // dialog.
            whenModal<QFileDialog>(this, [&](QFileDialog *files) {
                auto *name = files->findChild<QLineEdit *>("fileNameEdit");
                name->selectAll();
                // A full path is typed, so the folder the file dialog happens to open in does not
                // matter.
                QTest::keyClicks(name, QDir(where).filePath("Joiner.desktop"));
                QTest::keyClick(name, Qt::Key_Return);
            });
        }
        QStringList titles;
        ModalAnswerer::answerNext(QMessageBox::Ok, false, &titles);
        dialog.createShortcut();
        QTRY_COMPARE(titles, QStringList{QCoreApplication::translate("ShortcutUtils", "Create Shortcut")});
        QVERIFY2(!onlyEntry(where).isEmpty(), qPrintable(where));
        QCOMPARE(int(m_instance->shortcuts().first().target), target);
        // The picked icon has to reach the shortcut, not just the dialog's button.
        QCOMPARE(m_services->asked.last(), QString("tnt"));
    }
};

QTEST_MAIN(CreateShortcutDialogTest)
#include "tst_CreateShortcutDialog.moc"
