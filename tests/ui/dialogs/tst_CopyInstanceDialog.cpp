/*
 * Drives the dialog for copying an instance with simulated clicks and key presses, then compares
 * what its widgets show with what its getters return. Before a test runs, a temporary folder
 * receives three instances, a list is loaded from it, and a services object publishes that list
 * and an icon library through the GameServices singleton, where the dialog looks for them. The
 * option tests reduce thirteen booleans to a string of '1' and '0', so that preferences, ticked
 * boxes and clickable boxes can be compared digit by digit. Except in the last test, the file
 * system type is passed in, which keeps the expected link rules independent of the disk the test
 * runs on.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "core/Config.h"
#include "core/GameServices.h"
#include "instances/GameLikeInstance.h"
#include "instances/InstanceList.h"
#include "support/ui/UiShots.h"
#include "support/ui/WhenModal.h"
#include "ui/dialogs/CopyInstanceDialog.h"
#include "ui/icons/IconPicking.h"
#include "ui/icons/IconList.h"

using namespace TestInstances;

namespace {

// The application's registries as the dialog reaches them: the instance list and the real
// instance icon library over the built-in icons.
class DialogServices final : public GameServices {
public:
    DialogServices(InstanceList *instances, const QString &iconsDir)
        : m_instances(instances),
          m_icons(QStringList{":/icons/ostrevo/32x32/instances/", ":/icons/ostrevo/50x50/instances/",
                              ":/icons/ostrevo/128x128/instances/"},
                  iconsDir)
    {
        // Registered in the constructor body, when both members are already built, so code that
        // reaches the services through the singleton finds the icon list ready.
        GameServices::setInstance(this);
    }
    // Clears the singleton whatever it currently holds. A second object must therefore not be
    // created while the first is alive: assigning over the old unique_ptr would build the new one,
    // destroy the old one and leave the singleton null. cleanup() resets the pointer between
    // tests, so this does not arise.
    ~DialogServices() override { GameServices::setInstance(nullptr); }
    Meta::Index *metadataIndex() override { return nullptr; }
    InstanceList *instanceList() const override { return m_instances; }
    QIcon instanceIcon(const QString &key) const override { return m_icons.getIcon(key); }

    // Gives iconFromThePicker the same library the dialog draws from, so the expected picture
    // comes from one source.
    const IconList &icons() const { return m_icons; }

private:
    // Borrowed from the fixture's m_list, which has to outlive this object.
    InstanceList *m_instances;
    IconList m_icons;
};

// Records the addresses the desktop was asked to open.
class Browser : public QObject {
    Q_OBJECT
public:
    // Kept in order of arrival, so opening a page twice would show up as two entries and fail the
    // comparison.
    QList<QUrl> opened;
public slots:
    // Has to be a slot taking a QUrl, because QDesktopServices calls its handler by name through
    // the meta-object system.
    void open(const QUrl &url) { opened << url; }
};

// The thirteen options in the order of InstanceCopyPrefs, one '1' or '0' each.
QString flags(const InstanceCopyPrefs &prefs)
{
    // The order is a contract with kOptionBoxes and with the literal strings in the data
    // functions; moving one entry here means moving it there too. Digits 1 to 8 are the copy
    // options, 9 is symbolic links, 10 recursive linking, 11 hard links, 12 keeping saves from
    // being linked and 13 cloning.
    const bool values[] = {prefs.isCopySavesEnabled(),     prefs.isKeepPlaytimeEnabled(),  prefs.isCopyGameOptionsEnabled(),
                           prefs.isCopyResourcePacksEnabled(), prefs.isCopyShaderPacksEnabled(), prefs.isCopyServersEnabled(),
                           prefs.isCopyModsEnabled(),      prefs.isCopyScreenshotsEnabled(), prefs.isUseSymLinksEnabled(),
                           prefs.isLinkRecursivelyEnabled(), prefs.isUseHardLinksEnabled(), prefs.isDontLinkSavesEnabled(),
                           prefs.isUseCloneEnabled()};
    QString out;
    for (const bool value : values)
        out += value ? u'1' : u'0';
    return out;
}

// The boxes of those options, in the same order.
const char *const kOptionBoxes[] = {"copySavesCheckbox",       "keepPlaytimeCheckbox",  "copyGameOptionsCheckbox",
                                    "copyResPacksCheckbox",    "copyShaderPacksCheckbox", "copyServersCheckbox",
                                    "copyModsCheckbox",        "copyScreenshotsCheckbox", "symbolicLinksCheckbox",
                                    "recursiveLinkCheckbox",   "hardLinksCheckbox",     "dontLinkSavesCheckbox",
                                    "useCloneCheckbox"};

// Searches the descendants by object name. The callers use the result without a null check, so the
// name must be that of an existing check box.
QCheckBox *box(QWidget *dialog, const QString &name)
{
    return dialog->findChild<QCheckBox *>(name);
}

// Which boxes are checked and which can be changed, in the order above.
QString states(QWidget *dialog, bool enabled)
{
    QString out;
    for (const char *name : kOptionBoxes) {
        QCheckBox *option = box(dialog, QString::fromLatin1(name));
        // A disabled box still reports its tick, so the two readings can differ in the same digit.
        // With hard links on, digit 10 is '1' when reading ticks, because recursion is forced on,
        // and '0' when reading what can be changed, because the player may not turn it off.
        out += (enabled ? option->isEnabled() : option->isChecked()) ? u'1' : u'0';
    }
    return out;
}

// Takes the first button box found, which relies on the dialog having one, with a standard Ok
// button in it.
QPushButton *okButton(QWidget *dialog)
{
    return dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
}

void click(QCheckBox *option)
{
    // A click on a disabled box would be swallowed silently and the test would go on from the
    // wrong state. QVERIFY2 returns from this helper and not from the test, so a caller with more
    // to do has to ask QTest::currentTestFailed().
    QVERIFY2(option->isEnabled(), qPrintable(option->objectName()));
    // Aims 8 pixels from the left edge, at the box itself. The default target is the middle of the
    // widget, which in a wide layout can lie beyond the label, where a click toggles nothing.
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
}

}  // namespace

// Lets the enum travel through the test data table, whose columns store values by their meta type.
Q_DECLARE_METATYPE(FS::FilesystemType)

// How an instance is to be copied, as the player sets it: the copy, link and clone rules on
// file systems that allow different things, the name, group and icon of the copy.
class CopyInstanceDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Owns the instances handed to the dialogs. The services below keep a bare pointer to this
    // list, so they are declared after it and thereby destroyed before it.
    std::unique_ptr<InstanceList> m_list;
    std::unique_ptr<DialogServices> m_services;

    // The result belongs to m_list and is valid until cleanup() resets the list.
    BaseInstance *instance(const QString &id) const { return m_list->getInstanceById(id); }

    // The icon theme settings found at the start, kept because they are global to the process and
    // initTestCase overwrites them.
    QStringList m_themePaths;
    QString m_themeName;

private slots:
    void initTestCase()
    {
        // Sends the standard locations to test folders, away from the settings of the user running
        // the test.
        QStandardPaths::setTestModeEnabled(true);
        // Set once for the run, ahead of the first loadList() in init().
        InstanceList::setGameInstanceFactory(&makeGameLike);
        // The built-in instance icons are pictures of the base icon theme.
        m_themePaths = QIcon::themeSearchPaths();
        m_themeName = QIcon::themeName();
        QIcon::setThemeSearchPaths({":/icons"});
        QIcon::setThemeName("ostrevo");
    }
    void cleanupTestCase()
    {
        QIcon::setThemeSearchPaths(m_themePaths);
        QIcon::setThemeName(m_themeName);
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        const QString instances = m_dir->filePath("instances");
        // The three differ on purpose: "modded" has a name, an icon and a group and is the usual
        // source, "loose" ends up without a group, and "vanilla" brings a second group into the
        // list of choices.
        QVERIFY(writeInstance(instances, "modded", "name=Modded Survival\niconKey=creeper\n"));
        QVERIFY(writeInstance(instances, "loose", "name=Loose Ends\niconKey=default\n"));
        QVERIFY(writeInstance(instances, "vanilla", "name=Plain\n"));
        m_list = std::make_unique<InstanceList>(makeGlobalSettings(m_dir->filePath("global.cfg")), instances);
        m_list->loadList();
        // Groups are given by instance id once the list is loaded. "loose" is left out, which
        // groupOfTheCopy needs for its "no group" row.
        m_list->setInstanceGroup("modded", "Modpacks");
        m_list->setInstanceGroup("vanilla", "Vanilla");
        QDir().mkpath(m_dir->filePath("icons"));
        m_services = std::make_unique<DialogServices>(m_list.get(), m_dir->filePath("icons"));
    }

    void cleanup()
    {
        // The picker is global and the one set by iconFromThePicker refers to that test's local
        // variables, so it must be gone before another test runs.
        IconPicking::setPicker({});
        // Torn down against the order of creation: the services point into the list, and the list
        // was loaded from the folder.
        m_services.reset();
        m_list.reset();
        m_dir.reset();
    }

    void fileSystemDecidesLinksAndClones_data()
    {
        QTest::addColumn<FS::FilesystemType>("type");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("enabled");
        // The last five digits carry the rule. "10101" on APFS offers symbolic links, hard links
        // and cloning, while recursion and keeping saves from linking stay disabled until a link
        // box is ticked. EXT loses the clone digit ("10100"), and FAT loses all five ("00000").
        QTest::newRow("APFS") << FS::FilesystemType::APFS << CopyInstanceDialog::tr("Reflinks are supported on %1").arg("APFS") << "1111111110101";
        QTest::newRow("FAT") << FS::FilesystemType::FAT << CopyInstanceDialog::tr("Reflinks aren't supported on %1").arg("FAT") << "1111111100000";
        QTest::newRow("EXT") << FS::FilesystemType::EXT << CopyInstanceDialog::tr("Reflinks aren't supported on %1").arg("EXT") << "1111111110100";
        QTest::newRow("BTRFS") << FS::FilesystemType::BTRFS << CopyInstanceDialog::tr("Reflinks are supported on %1").arg("BTRFS") << "1111111110101";
    }
    void fileSystemDecidesLinksAndClones()
    {
        QFETCH(FS::FilesystemType, type);
        QFETCH(QString, label);
        QFETCH(QString, enabled);
        CopyInstanceDialog dialog(instance("modded"), type, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.findChild<QLabel *>("cloneSupportedLabel")->text(), label);
        // Checked before anything is clicked, so this is the state that the file system alone
        // decides.
        QCOMPARE(states(&dialog, true), enabled);
        // Eight copy flags on, the link and clone ones off; the boxes show exactly that.
        QCOMPARE(flags(dialog.getChosenOptions()), QString("1111111100000"));
        QCOMPARE(states(&dialog, false), flags(dialog.getChosenOptions()));
        // Select all speaks for the eight copy options: it is ticked here although the five link
        // and clone digits are '0'.
        QVERIFY(box(&dialog, "selectAllCheckbox")->isChecked());
        QVERIFY(okButton(&dialog)->isEnabled());
        UiShots::save(&dialog, "dialogs", "CopyInstanceDialog-" + QString::fromLatin1(QTest::currentDataTag()));
    }

    void optionRules_data()
    {
        QTest::addColumn<FS::FilesystemType>("type");
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<bool>("selectAll");
        const auto apfs = FS::FilesystemType::APFS;
        const auto ext = FS::FilesystemType::EXT;
        // Ticking hard links turns digits 10 and 11 on together. Recursion is then locked,
        // symbolic links and cloning are disabled, and keeping saves from linking becomes
        // available, which gives "00110" at the end of the enabled string.
        QTest::newRow("hard links force recursive linking")
            << apfs << QStringList{"hardLinksCheckbox"} << "1111111101100" << "1111111100110" << true;
        // The second click has to undo the side effects as well: recursion goes back to '0' and
        // cloning can be chosen again.
        QTest::newRow("hard links off again") << apfs << QStringList{"hardLinksCheckbox", "hardLinksCheckbox"}
                                              << "1111111100000" << "1111111110101" << true;
        QTest::newRow("symbolic links allow recursion and saves")
            << ext << QStringList{"symbolicLinksCheckbox"} << "1111111110000" << "1111111111010" << true;
        // Three clicks: symbolic links on, recursion on, symbolic links off. Digit 10 must end as
        // '0', so that no ticked recursion is left behind in a disabled box.
        QTest::newRow("recursion is forgotten with the links")
            << ext << QStringList{"symbolicLinksCheckbox", "recursiveLinkCheckbox", "symbolicLinksCheckbox"}
            << "1111111100000" << "1111111110100" << true;
        QTest::newRow("cloning excludes links") << apfs << QStringList{"useCloneCheckbox"} << "1111111100001"
                                                << "1111111100001" << true;
        QTest::newRow("links stay off after cloning")
            << apfs << QStringList{"useCloneCheckbox", "useCloneCheckbox"} << "1111111100000" << "1111111110101" << true;
        QTest::newRow("linking excludes cloning")
            << apfs << QStringList{"symbolicLinksCheckbox"} << "1111111110000" << "1111111111010" << true;
        // Unticking the saves clears digit 12 together with digit 1, since saves that are not
        // copied need no exception from linking. The box itself stays clickable, as digit 12 of
        // the enabled string shows.
        QTest::newRow("uncopied saves are not kept from linking")
            << ext << QStringList{"symbolicLinksCheckbox", "dontLinkSavesCheckbox", "copySavesCheckbox"}
            << "0111111110000" << "1111111111010" << false;
        QTest::newRow("saves copied instead of linked")
            << ext << QStringList{"symbolicLinksCheckbox", "dontLinkSavesCheckbox"} << "1111111110010"
            << "1111111111010" << true;
        QTest::newRow("one copy box off clears select all")
            << ext << QStringList{"copyModsCheckbox"} << "1111110100000" << "1111111110100" << false;
        QTest::newRow("and back on sets it") << ext << QStringList{"copyModsCheckbox", "copyModsCheckbox"}
                                             << "1111111100000" << "1111111110100" << true;
        // One click clears the eight copy options, yet their boxes stay enabled, so they can be
        // ticked again one by one.
        QTest::newRow("select all off") << ext << QStringList{"selectAllCheckbox"} << "0000000000000"
                                        << "1111111110100" << false;
        // Unticking the mods has already cleared select all, so the next click on it ticks it and
        // brings the mods back.
        QTest::newRow("select all on again") << ext << QStringList{"copyModsCheckbox", "selectAllCheckbox"}
                                             << "1111111100000" << "1111111110100" << true;
        QTest::newRow("nothing to link on FAT") << FS::FilesystemType::FAT << QStringList{"copyServersCheckbox"}
                                                << "1111101100000" << "1111111100000" << false;
    }
    void optionRules()
    {
        QFETCH(FS::FilesystemType, type);
        QFETCH(QStringList, clicks);
        QFETCH(QString, chosen);
        QFETCH(QString, enabled);
        QFETCH(bool, selectAll);
        CopyInstanceDialog dialog(instance("modded"), type, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The clicks act on one dialog in the listed order, so a step works on the state the
        // previous one left.
        for (const QString &name : clicks) {
            click(box(&dialog, name));
            // A failure inside click() has returned from that helper alone; without this check the
            // comparisons below would pile up misleading failures.
            if (QTest::currentTestFailed())
                return;
        }
        // The preferences and the ticks are held against the same string, so a box that shows one
        // thing while the getter returns another is caught.
        QCOMPARE(flags(dialog.getChosenOptions()), chosen);
        QCOMPARE(states(&dialog, false), chosen);
        QCOMPARE(states(&dialog, true), enabled);
        QCOMPARE(box(&dialog, "selectAllCheckbox")->isChecked(), selectAll);
        if (QTest::currentDataTag() == QByteArray("hard links force recursive linking"))
            UiShots::save(&dialog, "dialogs", "CopyInstanceDialog-hardlinks");
    }

    void nameIsTrimmedAndRequired_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ok");
        QTest::newRow("blanks around") << " Copy " << "Copy" << true;
        QTest::newRow("three spaces") << "   " << "" << false;
        QTest::newRow("empty") << "" << "" << false;
        // Two blanks between the words must survive, which tells trimming the ends apart from
        // collapsing inner whitespace.
        QTest::newRow("inner blanks kept") << "My  copy" << "My  copy" << true;
    }
    void nameIsTrimmedAndRequired()
    {
        QFETCH(QString, typed);
        QFETCH(QString, name);
        QFETCH(bool, ok);
        CopyInstanceDialog dialog(instance("modded"), FS::FilesystemType::EXT, nullptr);
        dialog.show();
        auto *edit = dialog.findChild<QLineEdit *>("instNameTextBox");
        QCOMPARE(edit->text(), QString("Modded Survival"));
        // The name field has the focus from the start, so the player can type without clicking
        // first.
        QCOMPARE(dialog.focusWidget(), edit);
        edit->selectAll();
        // The row "empty" types nothing, so the old name has to be deleted by its own key press or
        // it would stay in the field.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, typed);
        QCOMPARE(dialog.instName(), name);
        QCOMPARE(okButton(&dialog)->isEnabled(), ok);
    }

    void groupOfTheCopy_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("group");
        // An empty typed column leaves the group box as the dialog filled it, so the first two
        // rows test the default taken from the source instance.
        QTest::newRow("the source's group") << "modded" << "" << "Modpacks";
        QTest::newRow("no group") << "loose" << "" << "";
        // The trailing blank is kept: the group goes through as typed, while the name is trimmed.
        QTest::newRow("a new group passes unchanged") << "loose" << "Fresh " << "Fresh ";
    }
    void groupOfTheCopy()
    {
        QFETCH(QString, id);
        QFETCH(QString, typed);
        QFETCH(QString, group);
        CopyInstanceDialog dialog(instance(id), FS::FilesystemType::EXT, nullptr);
        dialog.show();
        auto *groups = dialog.findChild<QComboBox *>("groupBox");
        QStringList items;
        for (int i = 0; i < groups->count(); ++i)
            items << groups->itemText(i);
        // The empty entry comes first and stands for no group; the groups set in init() follow.
        QCOMPARE(items, QStringList({"", "Modpacks", "Vanilla"}));
        QCOMPARE(groups->lineEdit()->placeholderText(), CopyInstanceDialog::tr("No group"));
        if (!typed.isEmpty())
            QTest::keyClicks(groups->lineEdit(), typed);
        QCOMPARE(dialog.instGroup(), group);
        if (id == "loose" && typed.isEmpty())
            UiShots::save(&dialog, "dialogs", "CopyInstanceDialog-nogroup");
    }

    void iconFromThePicker_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("key");
        QTest::newRow("picked") << true << "tnt";
        QTest::newRow("cancelled") << false << "creeper";
    }
    void iconFromThePicker()
    {
        QFETCH(bool, accept);
        QFETCH(QString, key);
        QString offered;
        // Stands in for the icon chooser. It captures locals by reference, which holds because the
        // click below calls it while this function is still running.
        IconPicking::setPicker([&](QWidget *, const QString &current) -> std::optional<QString> {
            offered = current;
            return accept ? std::optional<QString>(QStringLiteral("tnt")) : std::nullopt;
        });
        CopyInstanceDialog dialog(instance("modded"), FS::FilesystemType::EXT, nullptr);
        dialog.show();
        auto *button = dialog.findChild<QToolButton *>("iconButton");
        const QImage before = button->icon().pixmap(64, 64).toImage();
        // Two null images compare equal, so without this check missing icons would let the next
        // comparison pass.
        QVERIFY(!before.isNull());
        QCOMPARE(before, m_services->icons().getIcon("creeper").pixmap(64, 64).toImage());
        QTest::mouseClick(button, Qt::LeftButton);
        // Shows that the picker really ran with the current key. In the "cancelled" row the key
        // stays "creeper", which would also be true if the button did nothing.
        QCOMPARE(offered, QString("creeper"));
        QCOMPARE(dialog.iconKey(), key);
        QCOMPARE(button->icon().pixmap(64, 64).toImage(), m_services->icons().getIcon(key).pixmap(64, 64).toImage());
    }

    void helpOpensTheCopyPage()
    {
        Browser browser;
        // Both schemes are caught, so the test depends on neither the scheme of the configured
        // help address nor a real browser being started.
        QDesktopServices::setUrlHandler("https", &browser, "open");
        QDesktopServices::setUrlHandler("http", &browser, "open");
        CopyInstanceDialog dialog(instance("modded"), FS::FilesystemType::EXT, nullptr);
        dialog.show();
        auto *buttons = dialog.findChild<QDialogButtonBox *>();
        QCOMPARE(buttons->button(QDialogButtonBox::Help)->text(), QCoreApplication::translate("QPlatformTheme", "Help"));
        QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), QCoreApplication::translate("QPlatformTheme", "Cancel"));
        QTest::mouseClick(buttons->button(QDialogButtonBox::Help), Qt::LeftButton);
        // Handlers are global to the process. They are removed before the comparisons, because a
        // failing QCOMPARE returns at once and would leave them pointing at the local browser
        // object.
        QDesktopServices::unsetUrlHandler("https");
        QDesktopServices::unsetUrlHandler("http");
        QCOMPARE(browser.opened, QList<QUrl>{QUrl(BuildConfig.helpPageUrlTemplate.arg("instance-copy"))});
        // Help must not close the dialog as Ok and Cancel do.
        QVERIFY(dialog.isVisible());
    }

    void okHandsTheChoicesOver()
    {
        CopyInstanceDialog dialog(instance("modded"), FS::FilesystemType::EXT, nullptr);
        // Arranged before exec(), which blocks until the dialog closes, so the clicks have to come
        // from inside its event loop.
        whenModal<CopyInstanceDialog>(this, [](CopyInstanceDialog *shown) {
            click(box(shown, "copyScreenshotsCheckbox"));
            QTest::mouseClick(okButton(shown), Qt::LeftButton);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        // Screenshots are digit 8, so one click turns "11111111" into "11111110" at the front of
        // the string.
        QCOMPARE(flags(dialog.getChosenOptions()), QString("1111111000000"));
        QCOMPARE(dialog.instName(), QString("Modded Survival"));
        QCOMPARE(dialog.instGroup(), QString("Modpacks"));
        QCOMPARE(dialog.iconKey(), QString("creeper"));

        CopyInstanceDialog cancelled(instance("modded"), FS::FilesystemType::EXT, nullptr);
        whenModal<CopyInstanceDialog>(this, [](CopyInstanceDialog *shown) { QTest::keyClick(shown, Qt::Key_Escape); });
        QCOMPARE(cancelled.exec(), int(QDialog::Rejected));
    }

    void theRealFileSystemIsAsked()
    {
        // Built without a file system type, so the dialog has to find it out itself. The expected
        // values come from asking about the instance's own folder, which makes the test hold on
        // whatever disk it runs.
        CopyInstanceDialog dialog(instance("modded"), nullptr);
        const FS::FilesystemType type = FS::statFS(instance("modded")->instanceRoot()).fsType;
        QVERIFY(dialog.findChild<QLabel *>("cloneSupportedLabel")->text().endsWith(FS::getFilesystemTypeName(type)));
        QCOMPARE(box(&dialog, "symbolicLinksCheckbox")->isEnabled(), FS::canLinkOnFS(type));
    }
};

// The classes with Q_OBJECT are defined in this source file and not in a header, so the generated
// moc code has to be included at its end.
QTEST_MAIN(CopyInstanceDialogTest)
#include "tst_CopyInstanceDialog.moc"
