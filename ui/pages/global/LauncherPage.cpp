/*
 * Shows the launcher's general settings as one scrolling form and writes back just those the user
 * altered. Form builds the controls and their texts; loadSettings() then fills them from the
 * global settings and the updater policy, and ends by calling bindSettings(), which pairs each
 * control with a way to store it and remembers what it shows at that moment. apply() compares
 * every control with that remembered value and stores the ones that differ. The controls must
 * therefore be built first, filled second and bound last. The browse buttons change only the text
 * boxes, so a chosen folder also waits for apply().
 */
#include "LauncherPage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <array>
#include <functional>

#include "ui/themes/ITheme.h"
#include "FormParts.h"
#include "core/ApplicationServices.h"
#include "core/FileSystem.h"
#include "core/GlobalSettingKeys.h"
#include "core/SettingsObject.h"
#include "ui/InterfaceServices.h"

namespace Key = GlobalSettingKeys;

namespace {

// The six folder rows, in the order of the form.
struct FolderRow {
    // A short stem such as "inst", from which setupUi() makes "labelInstDir", "instDirTextBox" and
    // "instDirBrowseBtn". The last of these must match the slot on_instDirBrowseBtn_clicked(), so
    // changing a stem here means renaming its slot too.
    const char *name;  // the row's object names are derived from it
    // Held by reference and later captured by reference in the store functions, so it has to name
    // a key object that outlives the page, not a temporary.
    const SettingKey<QString> &key;
};
// The index of a row is its identity throughout: the label texts in retranslateUi(), the dialog
// titles in browseFolder() and the numbers passed by the browse slots all follow this order.
// Inserting a row in the middle means shifting all of them, and the array sizes of 6 as well.
const std::array<FolderRow, 6> folderRows{{
    {"inst", Key::InstanceDir},
    {"mods", Key::CentralModsDir},
    {"icons", Key::IconsDir},
    {"java", Key::JavaDir},
    {"skins", Key::SkinsDir},
    {"downloads", Key::DownloadsDir},
}};

// Stored words for the renaming choice, indexed by button id: button 0 asks, 1 renames the folder
// and 2 leaves it alone. Both loading and storing go through this order, so it must match
// renamingButtons.
const std::array<const char *, 3> renamingModes{"AskEverytime", "PhysicalDir", "MetadataOnly"};

// Gives a null pointer when there is no ApplicationServices instance; loadSettings() checks for
// that before anything reads or binds a setting.
std::shared_ptr<SettingsObject> globalSettings()
{
    auto *app = ApplicationServices::instance();
    return app ? app->settings() : nullptr;
}

}  // namespace

// One control over one stored value: what it showed after loading, and how to store it.
struct LauncherPage::Binding {
    // Reads the control as it is now; used once for the starting value and again on each apply, so
    // both sides of the comparison have the same type.
    std::function<QVariant()> current;
    std::function<void()> store;
    // Taken from the control and not from the setting, so it holds the value after the control's
    // range has been applied.
    QVariant loaded;
};

// The pointers are null until setupUi() has run, because make_unique value-initialises the struct.
// Form deletes nothing itself: the widgets and button groups belong to the page's object tree, and
// these are plain handles to them.
struct LauncherPage::Form {
    QGroupBox *userInterfaceBox;
    QLabel *instanceSortingLabel;
    QRadioButton *sortByNameBtn;
    QRadioButton *sortLastLaunchedBtn;
    QButtonGroup *sortingModeGroup;
    QLabel *renamingBehaviorLabel;
    std::array<QRadioButton *, 3> renamingButtons;
    QButtonGroup *renamingBehaviorGroup;
    QCheckBox *preferMenuBarCheckBox;

    QGroupBox *updateSettingsBox;
    QCheckBox *autoUpdateCheckBox;
    QLabel *updateIntervalLabel;
    QSpinBox *updateIntervalSpinBox;

    QGroupBox *foldersBox;
    std::array<QLabel *, 6> folderLabels;
    std::array<QLineEdit *, 6> folderTextBoxes;
    std::array<QPushButton *, 6> folderButtons;

    QGroupBox *modsBox;
    QCheckBox *downloadsDirWatchRecursiveCheckBox;
    QCheckBox *downloadsDirMoveCheckBox;
    QCheckBox *metadataEnableBtn;
    QLabel *metadataWarningLabel;
    QCheckBox *dependenciesEnableBtn;
    QCheckBox *showModIncompatCheckBox;
    QCheckBox *modpackUpdatePromptBtn;

    QGroupBox *consoleBox;
    QLabel *lineLimitLabel;
    QSpinBox *lineLimitSpinBox;
    QCheckBox *checkStopLogging;

    QGroupBox *tasksBox;
    QLabel *numberOfConcurrentTasksLabel;
    QSpinBox *numberOfConcurrentTasksSpinBox;
    QLabel *numberOfConcurrentDownloadsLabel;
    QSpinBox *numberOfConcurrentDownloadsSpinBox;
    QLabel *numberOfManualRetriesLabel;
    QSpinBox *numberOfManualRetriesSpinBox;
    QLabel *timeoutSecondsLabel;
    QSpinBox *timeoutSecondsSpinBox;

    // Sets the range at creation, before loadSettings() puts a value in, so a stored number
    // outside it is clamped on display. The name is expected to be Latin-1.
    static QSpinBox *spin(QWidget *parent, const char *name, int min, int max)
    {
        auto *box = FormParts::make<QSpinBox>(parent, QString::fromLatin1(name));
        box->setRange(min, max);
        return box;
    }

    // Builds the groups from top to bottom, then sets the tab order, the texts and the slot
    // connections, in that order, since each of those last steps relies on the controls being
    // there.
    void setupUi(LauncherPage *page)
    {
        page->setObjectName(QStringLiteral("LauncherPage"));
        page->resize(767, 796);
        QVBoxLayout *column = FormParts::scrollingColumn(page);
        // The group boxes need the widget inside the scrolling area as their parent, and the
        // column layout is what leads to it.
        QWidget *contents = column->parentWidget();
        column->setObjectName(QStringLiteral("verticalLayout_8"));

        userInterfaceBox = FormParts::make<QGroupBox>(contents, QStringLiteral("userInterfaceBox"));
        auto *ui = new QVBoxLayout(userInterfaceBox);
        instanceSortingLabel = FormParts::make<QLabel>(userInterfaceBox, QStringLiteral("instanceSortingLabel"));
        sortByNameBtn = FormParts::make<QRadioButton>(userInterfaceBox, QStringLiteral("sortByNameBtn"));
        sortLastLaunchedBtn = FormParts::make<QRadioButton>(userInterfaceBox, QStringLiteral("sortLastLaunchedBtn"));
        // All five radio buttons sit in the same group box, where Qt would treat them as one
        // exclusive set. Two button groups keep the sorting choice and the renaming choice
        // independent of each other.
        sortingModeGroup = new QButtonGroup(page);
        sortingModeGroup->setObjectName(QStringLiteral("sortingModeGroup"));
        // The ids are given explicitly because bindSettings() reads checkedId(): 1 means last
        // launched. Left to itself, QButtonGroup hands out negative ids, and -1 stands for no
        // button checked.
        sortingModeGroup->addButton(sortByNameBtn, 0);
        sortingModeGroup->addButton(sortLastLaunchedBtn, 1);
        renamingBehaviorLabel = FormParts::make<QLabel>(userInterfaceBox, QStringLiteral("renamingBehaviorLabel"));
        renamingBehaviorGroup = new QButtonGroup(page);
        renamingBehaviorGroup->setObjectName(QStringLiteral("renamingBehaviorGroup"));
        const std::array<const char *, 3> renamingNames{"askToRenameDirBtn", "alwaysRenameDirBtn", "neverRenameDirBtn"};
        for (size_t i = 0; i < renamingButtons.size(); ++i) {
            renamingButtons[i] = FormParts::make<QRadioButton>(userInterfaceBox, QString::fromLatin1(renamingNames[i]));
            // The id equals the index into renamingModes, which is how the checked button is
            // turned back into its stored word.
            renamingBehaviorGroup->addButton(renamingButtons[i], int(i));
        }
        preferMenuBarCheckBox = FormParts::make<QCheckBox>(userInterfaceBox, QStringLiteral("preferMenuBarCheckBox"));
        ui->addWidget(instanceSortingLabel);
        ui->addWidget(sortByNameBtn);
        ui->addWidget(sortLastLaunchedBtn);
        ui->addSpacing(6);
        ui->addWidget(renamingBehaviorLabel);
        for (auto *button : renamingButtons)
            ui->addWidget(button);
        ui->addSpacing(6);
        ui->addWidget(preferMenuBarCheckBox);
        column->addWidget(userInterfaceBox);

        updateSettingsBox = FormParts::make<QGroupBox>(contents, QStringLiteral("updateSettingsBox"));
        auto *updates = new QGridLayout(updateSettingsBox);
        autoUpdateCheckBox = FormParts::make<QCheckBox>(updateSettingsBox, QStringLiteral("autoUpdateCheckBox"));
        updateIntervalLabel = FormParts::make<QLabel>(updateSettingsBox, QStringLiteral("updateIntervalLabel"));
        // In hours, from 0 to 168, which is one week. The lowest value, 0, is shown as the special
        // text set in retranslateUi().
        updateIntervalSpinBox = spin(updateSettingsBox, "updateIntervalSpinBox", 0, 168);
        updates->addWidget(autoUpdateCheckBox, 0, 0, 1, 3);
        updates->addWidget(updateIntervalLabel, 1, 0);
        updates->addWidget(updateIntervalSpinBox, 1, 1);
        // The empty third column takes the spare width, so the spin box stays next to its label
        // instead of stretching across the group.
        updates->setColumnStretch(2, 1);
        column->addWidget(updateSettingsBox);

        foldersBox = FormParts::make<QGroupBox>(contents, QStringLiteral("foldersBox"));
        auto *folders = new QGridLayout(foldersBox);
        for (size_t row = 0; row < folderRows.size(); ++row) {
            const QString name = QString::fromLatin1(folderRows[row].name);
            const QString capital = name.left(1).toUpper() + name.mid(1);
            folderLabels[row] = FormParts::make<QLabel>(foldersBox, QStringLiteral("label%1Dir").arg(capital));
            folderTextBoxes[row] = FormParts::make<QLineEdit>(foldersBox, name + QStringLiteral("DirTextBox"));
            folderButtons[row] = FormParts::make<QPushButton>(foldersBox, name + QStringLiteral("DirBrowseBtn"));
            // The buddy makes the "&" shortcut in the label's text move the focus to the text box.
            folderLabels[row]->setBuddy(folderTextBoxes[row]);
            folders->addWidget(folderLabels[row], int(row), 0);
            folders->addWidget(folderTextBoxes[row], int(row), 1);
            folders->addWidget(folderButtons[row], int(row), 2);
        }
        column->addWidget(foldersBox);

        modsBox = FormParts::make<QGroupBox>(contents, QStringLiteral("modsBox"));
        auto *mods = new QVBoxLayout(modsBox);
        downloadsDirWatchRecursiveCheckBox = FormParts::make<QCheckBox>(modsBox, QStringLiteral("downloadsDirWatchRecursiveCheckBox"));
        downloadsDirMoveCheckBox = FormParts::make<QCheckBox>(modsBox, QStringLiteral("downloadsDirMoveCheckBox"));
        metadataEnableBtn = FormParts::make<QCheckBox>(modsBox, QStringLiteral("metadataEnableBtn"));
        metadataWarningLabel = FormParts::make<QLabel>(modsBox, QStringLiteral("metadataWarningLabel"));
        metadataWarningLabel->setWordWrap(true);
        dependenciesEnableBtn = FormParts::make<QCheckBox>(modsBox, QStringLiteral("dependenciesEnableBtn"));
        showModIncompatCheckBox = FormParts::make<QCheckBox>(modsBox, QStringLiteral("showModIncompatCheckBox"));
        modpackUpdatePromptBtn = FormParts::make<QCheckBox>(modsBox, QStringLiteral("modpackUpdatePromptBtn"));
        for (QWidget *widget : std::initializer_list<QWidget *>{downloadsDirWatchRecursiveCheckBox, downloadsDirMoveCheckBox, metadataEnableBtn,
                                                                 metadataWarningLabel, dependenciesEnableBtn, showModIncompatCheckBox,
                                                                 modpackUpdatePromptBtn})
            mods->addWidget(widget);
        column->addWidget(modsBox);

        consoleBox = FormParts::make<QGroupBox>(contents, QStringLiteral("groupBox_2"));
        auto *console = new QFormLayout(consoleBox);
        lineLimitLabel = FormParts::make<QLabel>(consoleBox, QStringLiteral("lineLimitLabel"));
        // A stored limit below 10000 or above 1000000 shows as the nearest end. For example, 5000
        // shows as 10000, and the setting keeps 5000 unless the user changes the box.
        lineLimitSpinBox = spin(consoleBox, "lineLimitSpinBox", 10000, 1000000);
        lineLimitSpinBox->setSingleStep(10000);
        lineLimitLabel->setBuddy(lineLimitSpinBox);
        checkStopLogging = FormParts::make<QCheckBox>(consoleBox, QStringLiteral("checkStopLogging"));
        console->addRow(lineLimitLabel, lineLimitSpinBox);
        console->addRow(checkStopLogging);
        column->addWidget(consoleBox);

        tasksBox = FormParts::make<QGroupBox>(contents, QStringLiteral("tasksBox"));
        auto *tasks = new QGridLayout(tasksBox);
        // Takes the label and box pointers by reference, so that it fills in the members of Form
        // while it lays out the row. The rows share the upper bound of 99; the lower bound is 1
        // for the two concurrency limits and 0 for retries and timeout.
        const auto taskRow = [&](int row, QLabel *&label, const char *labelName, QSpinBox *&box, const char *boxName, int min) {
            label = FormParts::make<QLabel>(tasksBox, QString::fromLatin1(labelName));
            box = spin(tasksBox, boxName, min, 99);
            box->setMinimumWidth(60);
            label->setBuddy(box);
            tasks->addWidget(label, row, 0);
            tasks->addWidget(box, row, 1);
        };
        taskRow(0, numberOfConcurrentTasksLabel, "numberOfConcurrentTasksLabel", numberOfConcurrentTasksSpinBox,
                "numberOfConcurrentTasksSpinBox", 1);
        taskRow(1, numberOfConcurrentDownloadsLabel, "numberOfConcurrentDownloadsLabel", numberOfConcurrentDownloadsSpinBox,
                "numberOfConcurrentDownloadsSpinBox", 1);
        taskRow(2, numberOfManualRetriesLabel, "numberOfManualRetriesLabel", numberOfManualRetriesSpinBox, "numberOfManualRetriesSpinBox", 0);
        taskRow(3, timeoutSecondsLabel, "timeoutSecondsLabel", timeoutSecondsSpinBox, "timeoutSecondsSpinBox", 0);
        tasks->setColumnStretch(2, 1);
        column->addWidget(tasksBox);
        // Takes up the leftover height, so the groups keep to the top when the page is taller than
        // its contents.
        column->addStretch(1);


        // The order of the page, top to bottom.
        QList<QWidget *> order{sortByNameBtn, sortLastLaunchedBtn};
        for (auto *button : renamingButtons)
            order << button;
        order << preferMenuBarCheckBox << autoUpdateCheckBox << updateIntervalSpinBox;
        for (size_t row = 0; row < folderRows.size(); ++row)
            order << folderTextBoxes[row] << folderButtons[row];
        order << downloadsDirWatchRecursiveCheckBox << downloadsDirMoveCheckBox << metadataEnableBtn << dependenciesEnableBtn
              << showModIncompatCheckBox << modpackUpdatePromptBtn << lineLimitSpinBox << checkStopLogging << numberOfConcurrentTasksSpinBox
              << numberOfConcurrentDownloadsSpinBox << numberOfManualRetriesSpinBox << timeoutSecondsSpinBox;
        // Links each control to the one before it. The pairs have to be set in sequence, as each
        // call continues the chain that the previous one made. A new control must be added to the
        // list above at its visible position, or tabbing will not follow the page.
        for (int i = 1; i < order.size(); ++i)
            QWidget::setTabOrder(order[i - 1], order[i]);

        // Needs every control above to exist, since it sets texts on all of them without checking
        // for null.
        retranslateUi(page);
        // Connects the on_<object name>_<signal> slots by looking for matching names among the
        // page's descendants. It has to come after the widgets are created and named; a slot whose
        // name matches no child is left unconnected, with no more than a warning at run time.
        QMetaObject::connectSlotsByName(page);
    }

    // Runs once from setupUi() and again on each retranslate(). It touches texts, titles and
    // tooltips but no values, so edits that have not been applied survive a change of language.
    void retranslateUi(LauncherPage *)
    {
        userInterfaceBox->setTitle(LauncherPage::tr("User Interface"));
        instanceSortingLabel->setText(LauncherPage::tr("Instance Sorting"));
        sortByNameBtn->setText(LauncherPage::tr("By &name"));
        sortLastLaunchedBtn->setText(LauncherPage::tr("&By last launched"));
        renamingBehaviorLabel->setText(LauncherPage::tr("Instance Renaming"));
        renamingButtons[0]->setText(LauncherPage::tr("Ask what to do"));
        renamingButtons[1]->setText(LauncherPage::tr("Always rename the folder"));
        renamingButtons[2]->setText(LauncherPage::tr("Never rename the folder"));
        preferMenuBarCheckBox->setText(LauncherPage::tr("&Replace toolbar with menubar"));
        preferMenuBarCheckBox->setToolTip(LauncherPage::tr("The menubar is more friendly for keyboard-driven interaction."));

        updateSettingsBox->setTitle(LauncherPage::tr("Updater"));
        autoUpdateCheckBox->setText(LauncherPage::tr("Check for updates automatically"));
        updateIntervalLabel->setText(LauncherPage::tr("How Often?"));
        updateIntervalSpinBox->setPrefix(LauncherPage::tr("Every "));
        updateIntervalSpinBox->setSuffix(LauncherPage::tr(" hours"));
        // Replaces the whole text at the minimum, prefix and suffix included: 0 reads "On Launch",
        // while 6 reads "Every 6 hours".
        updateIntervalSpinBox->setSpecialValueText(LauncherPage::tr("On Launch"));
        updateIntervalSpinBox->setToolTip(LauncherPage::tr("Set to 0 to only check on launch"));

        foldersBox->setTitle(LauncherPage::tr("Folders"));
        // In the order of folderRows, since the loop below matches them by index.
        const std::array<QString, 6> labels{LauncherPage::tr("I&nstances:"), LauncherPage::tr("&Mods:"),
                                            LauncherPage::tr("&Icons:"), LauncherPage::tr("&Auto Java Download:"),
                                            LauncherPage::tr("&Skins:"), LauncherPage::tr("&Downloads:")};
        for (size_t row = 0; row < labels.size(); ++row) {
            folderLabels[row]->setText(labels[row]);
            folderButtons[row]->setText(LauncherPage::tr("Browse"));
        }
        // Row 3 is the "java" row of folderRows; this index must move with it.
        folderLabels[3]->setToolTip(LauncherPage::tr("Folder where Quarn Launcher stores automatically downloaded Java versions. Do NOT set "
                                                     "this to your system Java installation."));

        modsBox->setTitle(LauncherPage::tr("Mods and Modpacks"));
        downloadsDirWatchRecursiveCheckBox->setText(LauncherPage::tr("Check &subfolders for blocked mods"));
        downloadsDirWatchRecursiveCheckBox->setToolTip(
            LauncherPage::tr("When enabled, in addition to the downloads folder, its sub folders will also be searched when looking for "
                             "resources (e.g. when looking for blocked mods on CurseForge)."));
        downloadsDirMoveCheckBox->setText(LauncherPage::tr("Move blocked mods instead of copying them"));
        downloadsDirMoveCheckBox->setToolTip(LauncherPage::tr("When enabled, it will move blocked resources instead of copying them."));
        metadataEnableBtn->setText(LauncherPage::tr("Keep track of mod metadata"));
        metadataEnableBtn->setToolTip(
            LauncherPage::tr("Store version information provided by mod providers (like Modrinth or CurseForge) for mods."));
        // The colour is written into the translated markup, so the label's current background is
        // read from its palette and passed along with the text each time the texts are set.
        metadataWarningLabel->setText(ITheme::withReadableColours(
            LauncherPage::tr("<html><head/><body><p><span style=\" font-weight:600; color:#f5c211;\">Warning</span><span style=\" "
                             "color:#f5c211;\">: Disabling mod metadata may also disable some QoL features, such as mod "
                             "updating!</span></p></body></html>"),
            metadataWarningLabel->palette().color(metadataWarningLabel->backgroundRole())));
        dependenciesEnableBtn->setText(LauncherPage::tr("Install dependencies automatically"));
        dependenciesEnableBtn->setToolTip(LauncherPage::tr("Automatically detect, install, and update mod dependencies."));
        showModIncompatCheckBox->setText(LauncherPage::tr("Detect and show mod incompatibilities (experimental)"));
        showModIncompatCheckBox->setToolTip(
            LauncherPage::tr("Currently this just shows mods which are not marked as compatible with the current Minecraft version."));
        modpackUpdatePromptBtn->setText(LauncherPage::tr("Suggest to update an existing instance during modpack installation"));
        modpackUpdatePromptBtn->setToolTip(
            LauncherPage::tr("When creating a new modpack instance, suggest updating an existing instance instead."));

        consoleBox->setTitle(LauncherPage::tr("Console"));
        lineLimitLabel->setText(LauncherPage::tr("Log History &Limit:"));
        lineLimitSpinBox->setSuffix(LauncherPage::tr(" lines"));
        checkStopLogging->setText(LauncherPage::tr("&Stop logging when log overflows"));

        tasksBox->setTitle(LauncherPage::tr("Tasks"));
        numberOfConcurrentTasksLabel->setText(LauncherPage::tr("Concurrent Task Limit:"));
        numberOfConcurrentDownloadsLabel->setText(LauncherPage::tr("Concurrent Download Limit:"));
        numberOfManualRetriesLabel->setText(LauncherPage::tr("Retry Limit:"));
        timeoutSecondsLabel->setText(LauncherPage::tr("HTTP Timeout:"));
        timeoutSecondsLabel->setToolTip(LauncherPage::tr("Seconds to wait until the requests are terminated"));
        timeoutSecondsSpinBox->setSuffix(LauncherPage::tr("s"));
    }
};

// Loading writes straight into the controls, so setupUi() must come first. The updater group is
// hidden when no updater policy is available; in that case it has no binding either, and apply()
// leaves the updater alone.
LauncherPage::LauncherPage(QWidget *parent) : QWidget(parent), m_ui(std::make_unique<Form>())
{
    m_ui->setupUi(this);
    loadSettings();
    m_ui->updateSettingsBox->setVisible(InterfaceServices::instance() && InterfaceServices::instance()->updaterPolicy());
}

// Defined here, after Form and Binding, because destroying the members that hold them needs the
// complete types.
LauncherPage::~LauncherPage() = default;

PageInfo LauncherPage::info() const
{
    return {QStringLiteral("launcher-settings"), tr("General"), QIcon::fromTheme(QStringLiteral("settings")),
            QStringLiteral("Launcher-settings")};
}

// Reports success in every case, as applySettings() has no result to pass on.
bool LauncherPage::apply()
{
    applySettings();
    return true;
}

void LauncherPage::retranslate()
{
    m_ui->retranslateUi(this);
}

// Fills the controls from the stored values and then binds them. Without global settings it
// returns early, leaving the controls at their defaults with no bindings, so a later apply()
// writes nothing.
void LauncherPage::loadSettings()
{
    auto settings = globalSettings();
    if (!settings)
        return;
    Form &f = *m_ui;
    auto *services = InterfaceServices::instance();
    if (const auto policy = services ? services->updaterPolicy() : std::nullopt) {
        f.autoUpdateCheckBox->setChecked(policy->automatic);
        // The policy counts in seconds and the box in whole hours, so the fraction is dropped:
        // 5400 s is 1.5 h and shows as 1. The range of the box then caps the result at 168.
        f.updateIntervalSpinBox->setValue(int(policy->intervalSeconds / 3600.0));
    }
    f.preferMenuBarCheckBox->setChecked(settings->get(Key::MenuBarInsteadOfToolBar));
    f.numberOfConcurrentTasksSpinBox->setValue(settings->get(Key::NumberOfConcurrentTasks));
    f.numberOfConcurrentDownloadsSpinBox->setValue(settings->get(Key::NumberOfConcurrentDownloads));
    f.numberOfManualRetriesSpinBox->setValue(settings->get(Key::NumberOfManualRetries));
    f.timeoutSecondsSpinBox->setValue(settings->get(Key::RequestTimeout));
    f.lineLimitSpinBox->setValue(settings->get(Key::ConsoleMaxLines));
    f.checkStopLogging->setChecked(settings->get(Key::ConsoleOverflowStop));
    for (size_t row = 0; row < folderRows.size(); ++row)
        f.folderTextBoxes[row]->setText(settings->get(folderRows[row].key));
    f.downloadsDirWatchRecursiveCheckBox->setChecked(settings->get(Key::DownloadsDirWatchRecursive));
    f.downloadsDirMoveCheckBox->setChecked(settings->get(Key::MoveModsFromDownloadsDir));
    // Any word other than "LastLaunch" falls back to sorting by name on the form; the stored word
    // itself is not touched by this.
    if (settings->get(Key::InstSortMode) == QLatin1String("LastLaunch"))
        f.sortLastLaunchedBtn->setChecked(true);
    else
        f.sortByNameBtn->setChecked(true);
    const QString renaming = settings->get(Key::InstRenamingMode);
    // At most one word matches. If none does, all three buttons stay unchecked and checkedId() is
    // -1.
    for (size_t i = 0; i < renamingModes.size(); ++i)
        f.renamingButtons[i]->setChecked(renaming == QLatin1String(renamingModes[i]));
    // The setting says "disabled" while the box says "enabled", hence the negation. The matching
    // bindCheck() call must pass true for inverted, or saving would store the opposite of what was
    // loaded.
    f.metadataEnableBtn->setChecked(!settings->get(Key::ModMetadataDisabled));
    // Set by hand here because setChecked() does not emit clicked(), so the slot that normally
    // updates the warning does not run during loading.
    f.metadataWarningLabel->setHidden(f.metadataEnableBtn->isChecked());
    f.dependenciesEnableBtn->setChecked(!settings->get(Key::ModDependenciesDisabled));
    f.showModIncompatCheckBox->setChecked(settings->get(Key::ShowModIncompat));
    f.modpackUpdatePromptBtn->setChecked(!settings->get(Key::SkipModpackUpdatePrompt));
    // Must stay last: binding records what each control shows now, and a control filled afterwards
    // would look as if the user had changed it.
    bindSettings();
}

// Gives each editable control a Binding. A control added to the form but left out here would load
// correctly and yet not be saved.
void LauncherPage::bindSettings()
{
    // The store functions below capture this shared pointer by value, which keeps the settings
    // object alive for as long as the bindings exist.
    auto settings = globalSettings();
    Form &f = *m_ui;
    // A repeated call replaces the old bindings and their starting values instead of storing
    // everything twice.
    m_bindings.clear();
    const auto bind = [this](std::function<QVariant()> current, std::function<void()> store) {
        // Read before the function is moved into the binding, since a moved-from std::function can
        // no longer be relied on to be callable.
        QVariant loaded = current();
        m_bindings.push_back({std::move(current), std::move(store), std::move(loaded)});
    };
    const auto bindCheck = [&](QCheckBox *box, const SettingKey<bool> &key, bool inverted) {
        // The comparison with inverted flips the value only when inverted is true. With the
        // metadata box checked, true != true gives false, so ModMetadataDisabled becomes false;
        // with an ordinary setting, true != false stores true.
        bind([box] { return box->isChecked(); }, [settings, box, &key, inverted] { settings->set(key, box->isChecked() != inverted); });
    };
    const auto bindSpin = [&](QSpinBox *box, const SettingKey<int> &key) {
        bind([box] { return box->value(); }, [settings, box, &key] { settings->set(key, box->value()); });
    };

    if (auto *services = InterfaceServices::instance(); services && services->updaterPolicy()) {
        // Each half of the policy is written only when its control changed, so a clamped
        // interval (1800 s shows as "On Launch") stays as it was.
        const auto policy = *services->updaterPolicy();
        // Both controls form one value, because the policy is set as a whole: a change to either
        // one sends a single updated policy. If 5400 s was loaded and shown as 1, toggling only
        // the checkbox sends 5400 back, whereas picking 2 sends 7200.
        bind([&f] { return QVariantList{f.autoUpdateCheckBox->isChecked(), f.updateIntervalSpinBox->value()}; },
             [services, policy, &f, shownHours = f.updateIntervalSpinBox->value()] {
                 InterfaceServices::UpdaterPolicy changed = policy;
                 changed.automatic = f.autoUpdateCheckBox->isChecked();
                 if (f.updateIntervalSpinBox->value() != shownHours)
                     changed.intervalSeconds = double(f.updateIntervalSpinBox->value() * 3600);
                 services->setUpdaterPolicy(changed);
             });
    }
    bindCheck(f.preferMenuBarCheckBox, Key::MenuBarInsteadOfToolBar, false);
    bindSpin(f.numberOfConcurrentTasksSpinBox, Key::NumberOfConcurrentTasks);
    bindSpin(f.numberOfConcurrentDownloadsSpinBox, Key::NumberOfConcurrentDownloads);
    bindSpin(f.numberOfManualRetriesSpinBox, Key::NumberOfManualRetries);
    bindSpin(f.timeoutSecondsSpinBox, Key::RequestTimeout);
    bindSpin(f.lineLimitSpinBox, Key::ConsoleMaxLines);
    bindCheck(f.checkStopLogging, Key::ConsoleOverflowStop, false);
    for (size_t row = 0; row < folderRows.size(); ++row) {
        QLineEdit *box = f.folderTextBoxes[row];
        const SettingKey<QString> &key = folderRows[row].key;
        bind([box] { return box->text(); }, [settings, box, &key] { settings->set(key, box->text()); });
    }
    bindCheck(f.downloadsDirWatchRecursiveCheckBox, Key::DownloadsDirWatchRecursive, false);
    bindCheck(f.downloadsDirMoveCheckBox, Key::MoveModsFromDownloadsDir, false);
    bind([&f] { return f.sortingModeGroup->checkedId(); },
         [settings, &f] { settings->set(Key::InstSortMode, f.sortingModeGroup->checkedId() == 1 ? QStringLiteral("LastLaunch") : QStringLiteral("Name")); });
    bind([&f] { return f.renamingBehaviorGroup->checkedId(); },
         [settings, &f] {
             // The id is -1 when no button is checked, and the test below keeps that from being
             // used as an index. Button 1, for example, stores "PhysicalDir".
             const int checked = f.renamingBehaviorGroup->checkedId();
             if (checked >= 0)
                 settings->set(Key::InstRenamingMode, QString::fromLatin1(renamingModes[size_t(checked)]));
         });
    bindCheck(f.metadataEnableBtn, Key::ModMetadataDisabled, true);
    bindCheck(f.dependenciesEnableBtn, Key::ModDependenciesDisabled, true);
    bindCheck(f.showModIncompatCheckBox, Key::ShowModIncompat, false);
    bindCheck(f.modpackUpdatePromptBtn, Key::SkipModpackUpdatePrompt, true);
}

void LauncherPage::applySettings()
{
    // A control the user left as loaded writes nothing: it may show a value clamped into its
    // range, or no choice for a word it does not know.
    for (const Binding &binding : m_bindings) {
        if (binding.current() != binding.loaded)
            binding.store();
    }
}

// Lets the user pick a folder for the given row of folderRows and puts it in that row's text box.
// Nothing is stored here: the box's binding notices the new text on apply. With askAboutBang, a
// path that Java has trouble with needs a confirmation first.
void LauncherPage::browseFolder(int row, bool askAboutBang)
{
    // Only marked for translation here and translated by tr() at each use. The array is static, so
    // text translated at this point would stay in the language of the first call.
    static const std::array<const char *, 6> titles{QT_TR_NOOP("Instance Folder"), QT_TR_NOOP("Mods Folder"), QT_TR_NOOP("Icons Folder"),
                                                    QT_TR_NOOP("Java Folder"), QT_TR_NOOP("Skins Folder"), QT_TR_NOOP("Downloads Folder")};
    QLineEdit *box = m_ui->folderTextBoxes[size_t(row)];
    const QString chosen = QFileDialog::getExistingDirectory(this, tr(titles[size_t(row)]), box->text());
    // Cancelling the dialog gives an empty string, and then the text box keeps what it had.
    if (chosen.isEmpty() || !QDir(chosen).exists())
        return;
    const QString normalised = FS::NormalizePath(chosen);
    if (askAboutBang && FS::checkProblemticPathJava(QDir(normalised))) {
        QMessageBox warning(this);
        warning.setIcon(QMessageBox::Warning);
        warning.setText(tr("You're trying to specify an instance folder which's path contains at least one '!'. Java is known to cause "
                           "problems if that is the case, your instances (probably) won't start!"));
        warning.setInformativeText(tr("Do you really want to use this path? Selecting \"No\" will close this and not alter your instance "
                                      "path."));
        warning.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        warning.setDefaultButton(QMessageBox::No);
        // Closing the message without an answer counts as No, so the old path stays unless the
        // user explicitly agrees.
        if (warning.exec() != QMessageBox::Yes)
            return;
    }
    box->setText(normalised);
}

// The instance folder is the one row that asks about '!' in the path, since the warning concerns
// instances failing to start.
void LauncherPage::on_instDirBrowseBtn_clicked()
{
    browseFolder(0, true);
}

void LauncherPage::on_modsDirBrowseBtn_clicked()
{
    browseFolder(1, false);
}

void LauncherPage::on_iconsDirBrowseBtn_clicked()
{
    browseFolder(2, false);
}

void LauncherPage::on_javaDirBrowseBtn_clicked()
{
    browseFolder(3, false);
}

void LauncherPage::on_skinsDirBrowseBtn_clicked()
{
    browseFolder(4, false);
}

void LauncherPage::on_downloadsDirBrowseBtn_clicked()
{
    browseFolder(5, false);
}

// Connected by name to the checkbox's clicked() signal. The warning appears as soon as the box is
// cleared, before anything is saved.
void LauncherPage::on_metadataEnableBtn_clicked()
{
    m_ui->metadataWarningLabel->setHidden(m_ui->metadataEnableBtn->isChecked());
}
