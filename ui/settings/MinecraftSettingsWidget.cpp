/*
 * Edits game settings for one instance or, with a null instance, for the whole launcher, using one
 * form for both. The constructor builds the form, adapts it to the mode, connects the signals and
 * then loads. loadSettings() copies stored values into the controls and ends with rememberShown(),
 * whose snapshot saveSettings() compares with the controls to tell what the user changed. Loader
 * and data pack choices take another path: their handlers write to the settings at once, so
 * loading blocks those signals and saveSettings() leaves them out.
 */
#include "MinecraftSettingsWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCommandLinkButton>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <vector>

#include "accounts/AccountList.h"
#include "accounts/MinecraftAccount.h"
#include "core/ApplicationServices.h"
#include "core/Config.h"
#include "core/GameServices.h"
#include "core/GlobalSettingKeys.h"
#include "core/Json.h"
#include "core/OverrideGroups.h"
#include "core/SettingsObject.h"
#include "game/MinecraftInstance.h"
#include "game/MinecraftSettingKeys.h"
#include "game/PackProfile.h"
#include "instances/InstanceSettingKeys.h"
#include "ui/themes/ITheme.h"
#include "modindex/ModIndex.h"
#include "ui/InterfaceServices.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/CustomCommands.h"
#include "ui/widgets/EnvironmentVariables.h"
#include "ui/settings/JavaSettingsWidget.h"
#include "worlds/World.h"
#include "worlds/WorldList.h"

// Qt logging rules turn these messages on or off by this category name.
Q_LOGGING_CATEGORY(settingsWidgetLog, "launcher.ui.settings")

namespace Global = GlobalSettingKeys;
namespace Game = MinecraftSettingKeys;
namespace Instance = InstanceSettingKeys;

namespace {

// Looks the text up in the same context that tr() uses in the widget class, so the string here has
// to match the class name.
QString formText(const char *text)
{
    return QCoreApplication::translate("MinecraftSettingsWidget", text);
}

// One loader checkbox: the object name given to the widget, the text shown, and the flag that
// identifies the loader in the stored list and in the pack's supported set.
struct LoaderBox {
    const char *objectName;
    const char *text;
    ModPlatform::ModLoaderType flag;
};

// The order is shared with Form::loaders, which setupUi() fills in one pass over this table, so
// the box at index i belongs to loaderBoxes[i]. Captions, loading and saving pair the two by index
// alone; a box added to the list outside that loop would shift the pairs or run past the end of
// the table.
constexpr LoaderBox loaderBoxes[] = {
    {"neoForge", "NeoForge", ModPlatform::NeoForge},       {"forge", "Forge", ModPlatform::Forge},
    {"fabric", "Fabric", ModPlatform::Fabric},             {"quilt", "Quilt", ModPlatform::Quilt},
    {"liteLoader", "LiteLoader", ModPlatform::LiteLoader}, {"babric", "Babric", ModPlatform::Babric},
    {"btaBabric", "BTA (Babric)", ModPlatform::BTA},       {"legacyFabric", "Legacy Fabric", ModPlatform::LegacyFabric},
    {"ornithe", "Ornithe", ModPlatform::Ornithe},          {"rift", "Rift", ModPlatform::Rift},
};

// An instance whose traits include this exact string gets the singleplayer world choice;
// isQuickPlaySupported() makes the test.
const QString quickPlayTrait = QStringLiteral("feature:is_quick_play_singleplayer");

}  // namespace

// Holds the widget's controls and lays them out. The pointers own nothing: the controls belong to
// their Qt parents, so deleting a Form deletes no widget. They are null until setupUi() has run,
// which must happen before any other use. Both modes build the complete form and the widget's
// constructor hides or removes parts afterwards, so the pointers stay usable in either mode.
struct MinecraftSettingsWidget::Form {
    QCommandLinkButton *openGlobalSettingsButton = nullptr;
    QTabWidget *settingsTabs = nullptr;
    QWidget *generalPage = nullptr;
    QWidget *javaPage = nullptr;
    QScrollArea *javaScrollArea = nullptr;
    QWidget *tweaksPage = nullptr;
    QWidget *customCommandsPage = nullptr;
    QWidget *environmentVariablesPage = nullptr;

    QGroupBox *windowSizeGroupBox = nullptr;
    QCheckBox *maximizedCheckBox = nullptr;
    QLabel *maximizedWarning = nullptr;
    QLabel *labelWindowWidth = nullptr;
    QSpinBox *windowWidthSpinBox = nullptr;
    QLabel *label = nullptr;
    QSpinBox *windowHeightSpinBox = nullptr;
    QLabel *label_2 = nullptr;
    QCheckBox *closeAfterLaunchCheck = nullptr;
    QCheckBox *quitAfterGameStopCheck = nullptr;

    QGroupBox *consoleSettingsBox = nullptr;
    QCheckBox *showConsoleCheck = nullptr;
    QCheckBox *showConsoleErrorCheck = nullptr;
    QCheckBox *autoCloseConsoleCheck = nullptr;

    QGroupBox *globalDataPacksGroupBox = nullptr;
    QLabel *label_3 = nullptr;
    QLabel *label_4 = nullptr;
    QLineEdit *dataPacksPathEdit = nullptr;
    QPushButton *dataPacksPathBrowse = nullptr;

    QGroupBox *gameTimeGroupBox = nullptr;
    QCheckBox *showGameTime = nullptr;
    QCheckBox *recordGameTime = nullptr;
    QCheckBox *showGlobalGameTime = nullptr;
    QCheckBox *showGameTimeWithoutDays = nullptr;

    QGroupBox *instanceAccountGroupBox = nullptr;
    QLabel *instanceAccountNameLabel = nullptr;
    QComboBox *instanceAccountSelector = nullptr;

    QGroupBox *serverJoinGroupBox = nullptr;
    QRadioButton *serverJoinAddressButton = nullptr;
    QLineEdit *serverJoinAddress = nullptr;
    QRadioButton *worldJoinButton = nullptr;
    QComboBox *worldsCb = nullptr;

    QGroupBox *loaderGroup = nullptr;
    QList<QCheckBox *> loaders;

    QGroupBox *legacySettingsGroupBox = nullptr;
    QCheckBox *onlineFixes = nullptr;
    QGroupBox *nativeWorkaroundsGroupBox = nullptr;
    QCheckBox *useNativeGLFWCheck = nullptr;
    QLabel *labelGLFWPath = nullptr;
    QLineEdit *lineEditGLFWPath = nullptr;
    QCheckBox *useNativeOpenALCheck = nullptr;
    QLabel *labelOpenALPath = nullptr;
    QLineEdit *lineEditOpenALPath = nullptr;
    QGroupBox *perfomanceGroupBox = nullptr;
    QCheckBox *enableFeralGamemodeCheck = nullptr;
    QCheckBox *enableMangoHud = nullptr;
    QCheckBox *useDiscreteGpuCheck = nullptr;
    QCheckBox *useZink = nullptr;

    CustomCommands *customCommands = nullptr;
    EnvironmentVariables *environmentVariables = nullptr;

    // A size in pixels from 1 to 65536. setValue() clamps to the current range, so setRange() has
    // to come first: a new QSpinBox stops at 99 and would cut a starting value of 854 down to
    // that.
    static QSpinBox *sizeBox(QWidget *parent, const char *name, int value)
    {
        auto *box = FormParts::named<QSpinBox>(parent, name);
        box->setRange(1, 65536);
        box->setSingleStep(1);
        box->setValue(value);
        return box;
    }

    // A tab whose content scrolls; returns the content's layout.
    static QVBoxLayout *scrollingTab(QWidget *page, const char *areaName, QScrollArea **area = nullptr)
    {
        auto *pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        auto *scroll = FormParts::named<QScrollArea>(page, areaName);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        pageLayout->addWidget(scroll);
        if (area)
            *area = scroll;
        auto *contents = new QWidget(scroll);
        // The area name "scrollArea" gives the contents the name "scrollAreaContents".
        contents->setObjectName(QLatin1String(areaName) + QStringLiteral("Contents"));
        // Qt needs the layout in place before setWidget(), or the contents stay invisible. The
        // scroll area owns the contents from then on and, being resizable, fits them to the tab's
        // width.
        auto *layout = new QVBoxLayout(contents);
        scroll->setWidget(contents);
        return layout;
    }

    // Builds the tabs in the order General, Java, Tweaks, Custom Commands, Environment Variables.
    // The order matters outside this method, because the widget's constructor removes the Java tab
    // by its index, 1. Tabs are added without a title, and retranslateUi() names them at the end.
    void setupUi(MinecraftSettingsWidget *widget)
    {
        widget->setObjectName(QStringLiteral("MinecraftSettingsWidget"));
        widget->resize(653, 600);
        auto *layout = new QVBoxLayout(widget);
        layout->setContentsMargins(0, 0, 6, 0);

        openGlobalSettingsButton = FormParts::named<QCommandLinkButton>(widget, "openGlobalSettingsButton");
        layout->addWidget(openGlobalSettingsButton);
        settingsTabs = FormParts::named<QTabWidget>(widget, "settingsTabs");
        layout->addWidget(settingsTabs);

        generalPage = FormParts::named<QWidget>(settingsTabs, "generalPage");
        QVBoxLayout *general = scrollingTab(generalPage, "scrollArea");
        // The layout's parent widget is the contents widget made by scrollingTab(), so the groups
        // created below become its children and scroll with it.
        QWidget *generalContents = general->parentWidget();
        setupWindowGroup(generalContents, general);
        consoleSettingsBox = FormParts::named<QGroupBox>(generalContents, "consoleSettingsBox");
        auto *console = new QVBoxLayout(consoleSettingsBox);
        showConsoleCheck = FormParts::named<QCheckBox>(consoleSettingsBox, "showConsoleCheck");
        showConsoleErrorCheck = FormParts::named<QCheckBox>(consoleSettingsBox, "showConsoleErrorCheck");
        autoCloseConsoleCheck = FormParts::named<QCheckBox>(consoleSettingsBox, "autoCloseConsoleCheck");
        for (QWidget *check : {showConsoleCheck, showConsoleErrorCheck, autoCloseConsoleCheck})
            console->addWidget(check);
        general->addWidget(consoleSettingsBox);
        setupDataPacksGroup(generalContents, general);
        gameTimeGroupBox = FormParts::named<QGroupBox>(generalContents, "gameTimeGroupBox");
        auto *time = new QVBoxLayout(gameTimeGroupBox);
        showGameTime = FormParts::named<QCheckBox>(gameTimeGroupBox, "showGameTime");
        recordGameTime = FormParts::named<QCheckBox>(gameTimeGroupBox, "recordGameTime");
        showGlobalGameTime = FormParts::named<QCheckBox>(gameTimeGroupBox, "showGlobalGameTime");
        showGameTimeWithoutDays = FormParts::named<QCheckBox>(gameTimeGroupBox, "showGameTimeWithoutDays");
        for (QWidget *check : {showGameTime, recordGameTime, showGlobalGameTime, showGameTimeWithoutDays})
            time->addWidget(check);
        general->addWidget(gameTimeGroupBox);
        instanceAccountGroupBox = FormParts::named<QGroupBox>(generalContents, "instanceAccountGroupBox");
        // A checkable group box disables its children while it is unchecked, including those added
        // later, so the selector starts out disabled. For an instance, loadSettings() sets the
        // real state.
        instanceAccountGroupBox->setCheckable(true);
        instanceAccountGroupBox->setChecked(false);
        auto *account = new QHBoxLayout(instanceAccountGroupBox);
        instanceAccountNameLabel = FormParts::named<QLabel>(instanceAccountGroupBox, "instanceAccountNameLabel");
        account->addWidget(instanceAccountNameLabel);
        instanceAccountSelector = FormParts::named<QComboBox>(instanceAccountGroupBox, "instanceAccountSelector");
        account->addWidget(instanceAccountSelector, 1);
        instanceAccountNameLabel->setBuddy(instanceAccountSelector);
        general->addWidget(instanceAccountGroupBox);
        serverJoinGroupBox = FormParts::named<QGroupBox>(generalContents, "serverJoinGroupBox");
        serverJoinGroupBox->setCheckable(true);
        serverJoinGroupBox->setChecked(false);
        auto *join = new QGridLayout(serverJoinGroupBox);
        // The two radio buttons share a parent, so Qt makes them exclusive: checking one unchecks
        // the other, and toggled is emitted for both. The constructor relies on that to enable
        // just the field that belongs to the checked button.
        serverJoinAddressButton = FormParts::named<QRadioButton>(serverJoinGroupBox, "serverJoinAddressButton");
        join->addWidget(serverJoinAddressButton, 0, 0);
        serverJoinAddress = FormParts::named<QLineEdit>(serverJoinGroupBox, "serverJoinAddress");
        serverJoinAddress->setMaximumWidth(200);
        join->addWidget(serverJoinAddress, 0, 1, Qt::AlignLeft);
        worldJoinButton = FormParts::named<QRadioButton>(serverJoinGroupBox, "worldJoinButton");
        join->addWidget(worldJoinButton, 1, 0);
        worldsCb = FormParts::named<QComboBox>(serverJoinGroupBox, "worldsCb");
        join->addWidget(worldsCb, 1, 1);
        join->setColumnStretch(1, 1);
        general->addWidget(serverJoinGroupBox);
        loaderGroup = FormParts::named<QGroupBox>(generalContents, "loaderGroup");
        loaderGroup->setCheckable(true);
        loaderGroup->setChecked(false);
        auto *loaderGrid = new QGridLayout(loaderGroup);
        int index = 0;
        for (const LoaderBox &box : loaderBoxes) {
            auto *check = FormParts::named<QCheckBox>(loaderGroup, box.objectName);
            // Five boxes to a row: index 7, Legacy Fabric, lands in row 1, column 2.
            loaderGrid->addWidget(check, index / 5, index % 5);
            loaders << check;
            ++index;
        }
        general->addWidget(loaderGroup);
        general->addStretch(1);
        settingsTabs->addTab(generalPage, QString());

        // This page starts with an empty scroll area. The constructor puts a JavaSettingsWidget in
        // it for an instance and removes the whole tab otherwise.
        javaPage = FormParts::named<QWidget>(settingsTabs, "javaPage");
        auto *javaLayout = new QVBoxLayout(javaPage);
        javaLayout->setContentsMargins(0, 0, 0, 0);
        javaScrollArea = FormParts::named<QScrollArea>(javaPage, "javaScrollArea");
        javaScrollArea->setWidgetResizable(true);
        javaScrollArea->setFrameShape(QFrame::NoFrame);
        javaLayout->addWidget(javaScrollArea);
        settingsTabs->addTab(javaPage, QString());

        tweaksPage = FormParts::named<QWidget>(settingsTabs, "tweaksPage");
        QVBoxLayout *tweaks = scrollingTab(tweaksPage, "scrollArea_2");
        setupTweaks(tweaks->parentWidget(), tweaks);
        settingsTabs->addTab(tweaksPage, QString());

        customCommandsPage = FormParts::named<QWidget>(settingsTabs, "customCommandsPage");
        auto *commandsLayout = new QVBoxLayout(customCommandsPage);
        customCommands = new CustomCommands(customCommandsPage);
        customCommands->setObjectName(QStringLiteral("customCommands"));
        commandsLayout->addWidget(customCommands);
        settingsTabs->addTab(customCommandsPage, QString());

        environmentVariablesPage = FormParts::named<QWidget>(settingsTabs, "environmentVariablesPage");
        auto *envLayout = new QVBoxLayout(environmentVariablesPage);
        envLayout->setContentsMargins(0, 0, 0, 0);
        environmentVariables = new EnvironmentVariables(environmentVariablesPage);
        environmentVariables->setObjectName(QStringLiteral("environmentVariables"));
        envLayout->addWidget(environmentVariables);
        settingsTabs->addTab(environmentVariablesPage, QString());
        settingsTabs->setCurrentIndex(0);

        // Both calls need the complete form: retranslateUi() uses the controls without null
        // checks, and connectSlotsByName() searches the children by object name to match slots
        // named in the on_object_signal pattern.
        retranslateUi(widget);
        QMetaObject::connectSlotsByName(widget);
    }

    // Rows 0, 1, 3 and 4 span all five columns; row 2 uses them singly for label, width, sign,
    // height and unit. The last column takes the spare width, which keeps the two spin boxes next
    // to each other. The 854 by 480 given here lasts only until loadSettings() finds settings to
    // show.
    void setupWindowGroup(QWidget *parent, QVBoxLayout *general)
    {
        windowSizeGroupBox = FormParts::named<QGroupBox>(parent, "windowSizeGroupBox");
        auto *grid = new QGridLayout(windowSizeGroupBox);
        maximizedCheckBox = FormParts::named<QCheckBox>(windowSizeGroupBox, "maximizedCheckBox");
        grid->addWidget(maximizedCheckBox, 0, 0, 1, 5);
        maximizedWarning = FormParts::named<QLabel>(windowSizeGroupBox, "maximizedWarning");
        maximizedWarning->setWordWrap(true);
        grid->addWidget(maximizedWarning, 1, 0, 1, 5);
        labelWindowWidth = FormParts::named<QLabel>(windowSizeGroupBox, "labelWindowWidth");
        grid->addWidget(labelWindowWidth, 2, 0);
        windowWidthSpinBox = sizeBox(windowSizeGroupBox, "windowWidthSpinBox", 854);
        grid->addWidget(windowWidthSpinBox, 2, 1);
        label = FormParts::named<QLabel>(windowSizeGroupBox, "label");
        grid->addWidget(label, 2, 2);
        windowHeightSpinBox = sizeBox(windowSizeGroupBox, "windowHeightSpinBox", 480);
        grid->addWidget(windowHeightSpinBox, 2, 3);
        label_2 = FormParts::named<QLabel>(windowSizeGroupBox, "label_2");
        grid->addWidget(label_2, 2, 4);
        grid->setColumnStretch(4, 1);
        labelWindowWidth->setBuddy(windowWidthSpinBox);
        closeAfterLaunchCheck = FormParts::named<QCheckBox>(windowSizeGroupBox, "closeAfterLaunchCheck");
        grid->addWidget(closeAfterLaunchCheck, 3, 0, 1, 5);
        quitAfterGameStopCheck = FormParts::named<QCheckBox>(windowSizeGroupBox, "quitAfterGameStopCheck");
        grid->addWidget(quitAfterGameStopCheck, 4, 0, 1, 5);
        general->addWidget(windowSizeGroupBox);
    }

    void setupDataPacksGroup(QWidget *parent, QVBoxLayout *general)
    {
        globalDataPacksGroupBox = FormParts::named<QGroupBox>(parent, "globalDataPacksGroupBox");
        globalDataPacksGroupBox->setCheckable(true);
        // No handler is connected yet, so checking the box here writes nothing. For an instance,
        // loadSettings() puts the stored state in its place.
        globalDataPacksGroupBox->setChecked(true);
        auto *packs = new QVBoxLayout(globalDataPacksGroupBox);
        label_3 = FormParts::named<QLabel>(globalDataPacksGroupBox, "label_3");
        label_3->setWordWrap(true);
        packs->addWidget(label_3);
        label_4 = FormParts::named<QLabel>(globalDataPacksGroupBox, "label_4");
        packs->addWidget(label_4);
        auto *row = new QHBoxLayout();
        dataPacksPathEdit = FormParts::named<QLineEdit>(globalDataPacksGroupBox, "dataPacksPathEdit");
        row->addWidget(dataPacksPathEdit);
        dataPacksPathBrowse = FormParts::named<QPushButton>(globalDataPacksGroupBox, "dataPacksPathBrowse");
        row->addWidget(dataPacksPathBrowse);
        packs->addLayout(row);
        label_4->setBuddy(dataPacksPathEdit);
        general->addWidget(globalDataPacksGroupBox);
    }

    void setupTweaks(QWidget *parent, QVBoxLayout *tweaks)
    {
        legacySettingsGroupBox = FormParts::named<QGroupBox>(parent, "legacySettingsGroupBox");
        auto *legacy = new QVBoxLayout(legacySettingsGroupBox);
        onlineFixes = FormParts::named<QCheckBox>(legacySettingsGroupBox, "onlineFixes");
        legacy->addWidget(onlineFixes);
        tweaks->addWidget(legacySettingsGroupBox);

        nativeWorkaroundsGroupBox = FormParts::named<QGroupBox>(parent, "nativeWorkaroundsGroupBox");
        auto *native = new QGridLayout(nativeWorkaroundsGroupBox);
        useNativeGLFWCheck = FormParts::named<QCheckBox>(nativeWorkaroundsGroupBox, "useNativeGLFWCheck");
        native->addWidget(useNativeGLFWCheck, 0, 0, 1, 2);
        labelGLFWPath = FormParts::named<QLabel>(nativeWorkaroundsGroupBox, "labelGLFWPath");
        native->addWidget(labelGLFWPath, 1, 0);
        lineEditGLFWPath = FormParts::named<QLineEdit>(nativeWorkaroundsGroupBox, "lineEditGLFWPath");
        // Starts disabled to match the unchecked box above. The constructor links the two through
        // toggled, which fires only on a change, so a stored value of false leaves the field as it
        // is set here. The OpenAL pair below works the same way.
        lineEditGLFWPath->setEnabled(false);
        native->addWidget(lineEditGLFWPath, 1, 1);
        // With a buddy set, the & in the label's text becomes a shortcut that moves the focus to
        // this field.
        labelGLFWPath->setBuddy(lineEditGLFWPath);
        useNativeOpenALCheck = FormParts::named<QCheckBox>(nativeWorkaroundsGroupBox, "useNativeOpenALCheck");
        native->addWidget(useNativeOpenALCheck, 2, 0, 1, 2);
        labelOpenALPath = FormParts::named<QLabel>(nativeWorkaroundsGroupBox, "labelOpenALPath");
        native->addWidget(labelOpenALPath, 3, 0);
        lineEditOpenALPath = FormParts::named<QLineEdit>(nativeWorkaroundsGroupBox, "lineEditOpenALPath");
        lineEditOpenALPath->setEnabled(false);
        native->addWidget(lineEditOpenALPath, 3, 1);
        labelOpenALPath->setBuddy(lineEditOpenALPath);
        tweaks->addWidget(nativeWorkaroundsGroupBox);

        perfomanceGroupBox = FormParts::named<QGroupBox>(parent, "perfomanceGroupBox");
        auto *performance = new QVBoxLayout(perfomanceGroupBox);
        enableFeralGamemodeCheck = FormParts::named<QCheckBox>(perfomanceGroupBox, "enableFeralGamemodeCheck");
        enableMangoHud = FormParts::named<QCheckBox>(perfomanceGroupBox, "enableMangoHud");
        useDiscreteGpuCheck = FormParts::named<QCheckBox>(perfomanceGroupBox, "useDiscreteGpuCheck");
        useZink = FormParts::named<QCheckBox>(perfomanceGroupBox, "useZink");
        for (QWidget *check : {enableFeralGamemodeCheck, enableMangoHud, useDiscreteGpuCheck, useZink})
            performance->addWidget(check);
        tweaks->addWidget(perfomanceGroupBox);
        tweaks->addStretch(1);
    }

    // Sets the texts for the launcher-wide mode. For an instance the constructor replaces some of
    // them afterwards, so calling this again on an instance's form would bring the general wording
    // back.
    void retranslateUi(MinecraftSettingsWidget *)
    {
        openGlobalSettingsButton->setText(QCoreApplication::translate("MinecraftSettingsWidget", "Open &Global Settings"));
        openGlobalSettingsButton->setDescription(QCoreApplication::translate("MinecraftSettingsWidget", "The settings here are overrides for global settings."));
        // indexOf() finds the tab by its page, so these lines do not depend on the tab order. For
        // a page that has been removed it returns -1, which setTabText() ignores.
        settingsTabs->setTabText(settingsTabs->indexOf(generalPage), QCoreApplication::translate("MinecraftSettingsWidget", "General"));
        settingsTabs->setTabText(settingsTabs->indexOf(javaPage), QCoreApplication::translate("MinecraftSettingsWidget", "Java"));
        settingsTabs->setTabText(settingsTabs->indexOf(tweaksPage), QCoreApplication::translate("MinecraftSettingsWidget", "Tweaks"));
        settingsTabs->setTabText(settingsTabs->indexOf(customCommandsPage), QCoreApplication::translate("MinecraftSettingsWidget", "Custom Commands"));
        settingsTabs->setTabText(settingsTabs->indexOf(environmentVariablesPage), QCoreApplication::translate("MinecraftSettingsWidget", "Environment Variables"));

        windowSizeGroupBox->setTitle(QCoreApplication::translate("MinecraftSettingsWidget", "Game &Window"));
        maximizedWarning->setToolTip(QCoreApplication::translate("MinecraftSettingsWidget", "The base game only supports resolution. In order to simulate the maximized behavior the current "
                                              "implementation approximates the maximum display size."));
        // The warning's colour is written into the markup, where the palette does not reach it.
        // The label's background colour is therefore passed along with the text.
        maximizedWarning->setText(ITheme::withReadableColours(
            QCoreApplication::translate("MinecraftSettingsWidget", "<html><head/><body><p><span style=\" font-weight:600; color:#f5c211;\">Warning</span>"
                                        "<span style=\" color:#f5c211;\">: The maximized option may not be fully supported on all "
                                        "Minecraft versions.</span></p></body></html>"),
            maximizedWarning->palette().color(maximizedWarning->backgroundRole())));
        maximizedCheckBox->setText(QCoreApplication::translate("MinecraftSettingsWidget", "Start Minecraft maximized"));
        labelWindowWidth->setText(QCoreApplication::translate("MinecraftSettingsWidget", "&Window Size:"));
        label->setText(QCoreApplication::translate("MinecraftSettingsWidget", "×"));
        label_2->setText(QCoreApplication::translate("MinecraftSettingsWidget", "pixels"));
        closeAfterLaunchCheck->setText(QCoreApplication::translate("MinecraftSettingsWidget", "When the game window opens, hide the launcher"));
        quitAfterGameStopCheck->setText(QCoreApplication::translate("MinecraftSettingsWidget", "When the game window closes, quit the launcher"));
        consoleSettingsBox->setTitle(QCoreApplication::translate("MinecraftSettingsWidget", "&Console Window"));
        showConsoleCheck->setText(QCoreApplication::translate("MinecraftSettingsWidget", "When the game is launched, show the console window"));
        showConsoleErrorCheck->setText(QCoreApplication::translate("MinecraftSettingsWidget", "When the game crashes, show the console window"));
        autoCloseConsoleCheck->setText(QCoreApplication::translate("MinecraftSettingsWidget", "When the game quits, hide the console window"));
        globalDataPacksGroupBox->setTitle(QCoreApplication::translate("MinecraftSettingsWidget", "&Global Data Packs"));
        label_3->setText(QCoreApplication::translate("MinecraftSettingsWidget", "Allows installing data packs across all worlds if an applicable mod is installed.\nIt is most likely you "
                                  "will need to change the path - please refer to the mod's website."));
        label_4->setText(QCoreApplication::translate("MinecraftSettingsWidget", "Folder Path"));
        dataPacksPathEdit->setPlaceholderText(QCoreApplication::translate("MinecraftSettingsWidget", "datapacks"));
        dataPacksPathBrowse->setText(QCoreApplication::translate("MinecraftSettingsWidget", "Browse"));
        gameTimeGroupBox->setTitle(QCoreApplication::translate("MinecraftSettingsWidget", "Game &Time"));
        showGameTime->setText(QCoreApplication::translate("MinecraftSettingsWidget", "Show time spent &playing instances"));
        recordGameTime->setText(QCoreApplication::translate("MinecraftSettingsWidget", "&Record time spent playing instances"));
        showGlobalGameTime->setText(QCoreApplication::translate("MinecraftSettingsWidget", "Show the &total time played across instances"));
        showGameTimeWithoutDays->setText(QCoreApplication::translate("MinecraftSettingsWidget", "Always show durations in &hours"));
        instanceAccountGroupBox->setTitle(QCoreApplication::translate("MinecraftSettingsWidget", "Override &Default Account"));
        instanceAccountNameLabel->setText(QCoreApplication::translate("MinecraftSettingsWidget", "Account:"));
        serverJoinGroupBox->setTitle(QCoreApplication::translate("MinecraftSettingsWidget", "Enable Auto-&join"));
        worldJoinButton->setText(QCoreApplication::translate("MinecraftSettingsWidget", "Singleplayer world:"));
        serverJoinAddressButton->setText(QCoreApplication::translate("MinecraftSettingsWidget", "Server address:"));
        loaderGroup->setTitle(QCoreApplication::translate("MinecraftSettingsWidget", "Override Mod Download &Loaders"));
        for (int i = 0; i < loaders.size(); ++i)
            loaders.at(i)->setText(formText(loaderBoxes[i].text));

        legacySettingsGroupBox->setTitle(QCoreApplication::translate("MinecraftSettingsWidget", "&Legacy Tweaks"));
        onlineFixes->setToolTip(QCoreApplication::translate("MinecraftSettingsWidget", "<html><head/><body><p>Emulates usages of old online services which are no longer operating.</p>"
                                         "<p>Current fixes include: skin and online mode support.</p></body></html>"));
        onlineFixes->setText(QCoreApplication::translate("MinecraftSettingsWidget", "Enable online fixes (experimental)"));
        nativeWorkaroundsGroupBox->setTitle(QCoreApplication::translate("MinecraftSettingsWidget", "&Native Libraries"));
        labelGLFWPath->setText(QCoreApplication::translate("MinecraftSettingsWidget", "&GLFW library path:"));
        labelOpenALPath->setText(QCoreApplication::translate("MinecraftSettingsWidget", "&OpenAL library path:"));
        useNativeGLFWCheck->setText(QCoreApplication::translate("MinecraftSettingsWidget", "Use system installation of GLFW"));
        useNativeOpenALCheck->setText(QCoreApplication::translate("MinecraftSettingsWidget", "Use system installation of OpenAL"));
        perfomanceGroupBox->setTitle(QCoreApplication::translate("MinecraftSettingsWidget", "&Performance"));
        enableFeralGamemodeCheck->setToolTip(QCoreApplication::translate("MinecraftSettingsWidget",
            "<html><head/><body><p>Enable Feral Interactive's GameMode, to potentially improve gaming performance.</p></body></html>"));
        enableFeralGamemodeCheck->setText(QCoreApplication::translate("MinecraftSettingsWidget", "Enable Feral GameMode"));
        enableMangoHud->setToolTip(QCoreApplication::translate("MinecraftSettingsWidget", "<html><head/><body><p>Enable MangoHud's advanced performance overlay.</p></body></html>"));
        enableMangoHud->setText(QCoreApplication::translate("MinecraftSettingsWidget", "Enable MangoHud"));
        useDiscreteGpuCheck->setToolTip(QCoreApplication::translate("MinecraftSettingsWidget", "<html><head/><body><p>Use the discrete GPU instead of the primary GPU.</p></body></html>"));
        useDiscreteGpuCheck->setText(QCoreApplication::translate("MinecraftSettingsWidget", "Use discrete GPU"));
        useZink->setToolTip(QCoreApplication::translate("MinecraftSettingsWidget", "Use Zink, a Mesa OpenGL driver that implements OpenGL on top of Vulkan. Performance may vary depending "
                                     "on the situation. Note: If no suitable Vulkan driver is found, software rendering will be used."));
        useZink->setText(QCoreApplication::translate("MinecraftSettingsWidget", "Use Zink"));
    }
};

// A null instance selects the launcher-wide mode. The order of steps matters: the form must exist
// before anything touches it, groups must be checkable and the world list filled before
// loadSettings() sets them, and the links between controls are connected by then so that loading
// drives them too.
MinecraftSettingsWidget::MinecraftSettingsWidget(MinecraftInstance *instance, QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Form>()), m_instance(instance)
{
    m_ui->setupUi(this);
    Form &ui = *m_ui;
    if (m_instance) {
        // setWidget() reparents the Java page, so the scroll area ends up owning it.
        // m_javaSettings is assigned only in this mode, and loading and saving test it before use.
        m_javaSettings = new JavaSettingsWidget(m_instance, this);
        ui.javaScrollArea->setWidget(m_javaSettings);

        ui.showGameTime->setText(tr("Show time &playing this instance"));
        ui.recordGameTime->setText(tr("&Record time playing this instance"));
        ui.maximizedWarning->setText(ITheme::withReadableColours(
            tr("<span style=\" font-weight:600; color:#f5c211;\">Warning</span><span style=\" color:#f5c211;\">: "
               "The maximized option is not fully supported on this Minecraft version.</span>"),
            ui.maximizedWarning->palette().color(ui.maximizedWarning->backgroundRole())));
        // These two concern the launcher as a whole: for an instance loadSettings() leaves them
        // unchecked and saveSettings() does not write them.
        ui.showGlobalGameTime->hide();
        ui.showGameTimeWithoutDays->hide();
        // The check mark says whether the instance overrides the group, so it exists only in this
        // mode. QGroupBox ignores setChecked() while it is not checkable, which lets
        // loadSettings() call it in both modes.
        for (QGroupBox *group : {ui.consoleSettingsBox, ui.windowSizeGroupBox, ui.nativeWorkaroundsGroupBox, ui.perfomanceGroupBox,
                                 ui.gameTimeGroupBox, ui.legacySettingsGroupBox})
            group->setCheckable(true);

        // Kept in a member because loading and saving must agree with the controls offered here:
        // without quick play the world controls are hidden and an address is the only target.
        m_quickPlaySingleplayer = isQuickPlaySupported();
        if (m_quickPlaySingleplayer) {
            WorldList *worlds = m_instance->worldList();
            // The list is refreshed before it is read. The box takes folder names because
            // saveSettings() stores the item's text in JoinWorldOnLaunch and loadSettings()
            // searches for that text.
            worlds->update();
            for (const World &world : worlds->allWorlds())
                ui.worldsCb->addItem(world.folderName());
        } else {
            ui.worldsCb->hide();
            ui.worldJoinButton->hide();
            ui.serverJoinAddressButton->setChecked(true);
            ui.serverJoinAddress->setEnabled(true);
            // With one button left there is nothing to choose, so the indicator shrinks to nothing
            // and the button reads as a plain label.
            ui.serverJoinAddressButton->setStyleSheet(QStringLiteral("QRadioButton::indicator { width: 0px; height: 0px; }"));
        }

        connect(ui.openGlobalSettingsButton, &QCommandLinkButton::clicked, this, &MinecraftSettingsWidget::openGlobalSettings);
        // toggled also fires for the button that loses its check mark, so each field follows its
        // own button without a common handler.
        connect(ui.serverJoinAddressButton, &QRadioButton::toggled, ui.serverJoinAddress, &QWidget::setEnabled);
        connect(ui.worldJoinButton, &QRadioButton::toggled, ui.worldsCb, &QWidget::setEnabled);
        // Written as soon as the group is toggled, not by saveSettings(). Turning the group off
        // also drops the stored path.
        connect(ui.globalDataPacksGroupBox, &QGroupBox::toggled, this, [this](bool enabled) {
            auto s = settings();
            s->set(Game::GlobalDataPacksEnabled, enabled);
            if (!enabled)
                s->reset(Game::GlobalDataPacksPath);
        });
        // editingFinished comes on Return or when the field loses focus, so the path is not
        // written at each keystroke.
        connect(ui.dataPacksPathEdit, &QLineEdit::editingFinished, this, &MinecraftSettingsWidget::saveDataPacksPath);
        connect(ui.dataPacksPathBrowse, &QPushButton::clicked, this, &MinecraftSettingsWidget::selectDataPacksFolder);
        // Turning the override on stores the boxes as they stand. After a load with the override
        // off they show the loaders the pack supports, so a pack that supports just Fabric starts
        // its override with Fabric checked. Turning it off discards the stored list.
        connect(ui.loaderGroup, &QGroupBox::toggled, this, [this](bool enabled) {
            auto s = settings();
            s->set(Game::OverrideModDownloadLoaders, enabled);
            if (enabled)
                saveSelectedLoaders();
            else
                s->reset(Game::ModDownloadLoaders);
        });
        for (QCheckBox *box : ui.loaders)
            connect(box, &QCheckBox::stateChanged, this, &MinecraftSettingsWidget::saveSelectedLoaders);
    } else {
        // Index 1 is the Java tab, as setupUi() adds it second. removeTab() does not delete the
        // page, so the pointers into it stay valid.
        ui.settingsTabs->removeTab(1);
        ui.openGlobalSettingsButton->hide();
        ui.instanceAccountGroupBox->hide();
        ui.serverJoinGroupBox->hide();
        ui.globalDataPacksGroupBox->hide();
        ui.loaderGroup->hide();
    }

    // Hidden until updateMaximizedWarning() decides. The connection below covers later clicks, and
    // loadSettings() calls the method directly.
    ui.maximizedWarning->hide();
    connect(ui.maximizedCheckBox, &QCheckBox::toggled, this, &MinecraftSettingsWidget::updateMaximizedWarning);
    // The launch reads none of the performance switches on this system.
    ui.perfomanceGroupBox->hide();

    // With no application services the flags are 0, so both features count as not found.
    const int capabilities = ApplicationServices::instance() ? ApplicationServices::instance()->capabilities() : 0;
    if (!(capabilities & ApplicationServices::SupportsGameMode)) {
        // A child disabled explicitly stays disabled when its QGroupBox enables the others, so
        // toggling the group does not bring this box back. Its check mark is still loaded and
        // saved.
        ui.enableFeralGamemodeCheck->setDisabled(true);
        ui.enableFeralGamemodeCheck->setToolTip(tr("Feral Interactive's GameMode could not be found on your system."));
    }
    if (!(capabilities & ApplicationServices::SupportsMangoHud)) {
        ui.enableMangoHud->setDisabled(true);
        ui.enableMangoHud->setToolTip(tr("MangoHud could not be found on your system."));
    }
    connect(ui.useNativeOpenALCheck, &QCheckBox::toggled, ui.lineEditOpenALPath, &QWidget::setEnabled);
    connect(ui.useNativeGLFWCheck, &QCheckBox::toggled, ui.lineEditGLFWPath, &QWidget::setEnabled);

    loadSettings();
}

// Defined here, where Form is complete, because destroying the unique_ptr needs the full type. The
// controls themselves are deleted afterwards by QWidget's destructor.
MinecraftSettingsWidget::~MinecraftSettingsWidget() = default;

// The instance's own settings when there is an instance, otherwise the launcher's, or null when no
// services exist. Both are read with the same Global keys, which is why one load and one save
// method can serve the two modes.
std::shared_ptr<SettingsObject> MinecraftSettingsWidget::settings() const
{
    if (m_instance)
        return m_instance->settings();
    return ApplicationServices::instance() ? ApplicationServices::instance()->settings() : nullptr;
}

// Also false without an instance, as the launcher-wide form has no worlds to offer.
bool MinecraftSettingsWidget::isQuickPlaySupported() const
{
    return m_instance && m_instance->traits().contains(quickPlayTrait);
}

// The warning needs a checked box and a target that is not a legacy instance. In launcher-wide
// mode there is no instance to ask, so the check mark alone decides.
void MinecraftSettingsWidget::updateMaximizedWarning()
{
    const bool show = m_ui->maximizedCheckBox->isChecked() && (!m_instance || !m_instance->isLegacy());
    m_ui->maximizedWarning->setVisible(show);
}

// Copies stored values into the controls. Setting a control can emit signals; that is wanted for
// the links between controls but not for the handlers that write settings, so those are blocked
// further down. The snapshot taken at the end makes the loaded state the starting point for
// saveSettings(). Without settings the form is left as it was.
void MinecraftSettingsWidget::loadSettings()
{
    auto s = settings();
    if (!s)
        return;
    Form &ui = *m_ui;
    const bool instanceMode = m_instance != nullptr;
    // Reads an override switch. The launcher-wide settings have nothing to override, so there a
    // group counts as on without a lookup.
    const auto gate = [&](const SettingKey<bool> &key) { return instanceMode ? s->get(key) : true; };

    // One check mark stands for two switches, so either being on checks it. With OverrideWindow
    // off and OverrideMiscellaneous on the box is checked, and saveSettings() then passes that one
    // state for both.
    ui.windowSizeGroupBox->setChecked(instanceMode ? (s->get(Game::OverrideWindow) || s->get(Game::OverrideMiscellaneous)) : true);
    ui.maximizedCheckBox->setChecked(s->get(Global::LaunchMaximized));
    // Called directly because setChecked() emits toggled only when the state changes; loading
    // false into an unchecked box emits nothing.
    updateMaximizedWarning();
    // The spin boxes clamp to 1..65536. A stored width of 0 shows as 1, and since rememberShown()
    // records the 1, a later save does not mark it as an edit.
    ui.windowWidthSpinBox->setValue(s->get(Global::MinecraftWinWidth));
    ui.windowHeightSpinBox->setValue(s->get(Global::MinecraftWinHeight));
    ui.closeAfterLaunchCheck->setChecked(s->get(Global::CloseAfterLaunch));
    ui.quitAfterGameStopCheck->setChecked(s->get(Global::QuitAfterGameStop));

    ui.gameTimeGroupBox->setChecked(gate(Instance::OverrideGameTime));
    ui.showGameTime->setChecked(s->get(Global::ShowGameTime));
    ui.recordGameTime->setChecked(s->get(Global::RecordGameTime));
    ui.showGlobalGameTime->setChecked(!instanceMode && s->get(Global::ShowGlobalGameTime));
    ui.showGameTimeWithoutDays->setChecked(!instanceMode && s->get(Global::ShowGameTimeWithoutDays));

    ui.consoleSettingsBox->setChecked(gate(Instance::OverrideConsole));
    ui.showConsoleCheck->setChecked(s->get(Global::ShowConsole));
    ui.autoCloseConsoleCheck->setChecked(s->get(Global::AutoCloseConsole));
    ui.showConsoleErrorCheck->setChecked(s->get(Global::ShowConsoleOnError));

    if (m_javaSettings)
        m_javaSettings->loadSettings();

    // The command and environment editors have an override state of their own, so they receive the
    // mode and the gate together with the values.
    ui.customCommands->initialize(instanceMode, gate(Instance::OverrideCommands), s->get(Global::PreLaunchCommand),
                                  s->get(Global::WrapperCommand), s->get(Global::PostExitCommand));
    // The variables are stored as JSON text and edited as a map; saveSettings() converts them
    // back.
    ui.environmentVariables->initialize(instanceMode, gate(Instance::OverrideEnv), Json::toMap(s->get(Global::Env)));

    ui.legacySettingsGroupBox->setChecked(gate(Game::OverrideLegacySettings));
    ui.onlineFixes->setChecked(s->get(Global::OnlineFixes));

    ui.nativeWorkaroundsGroupBox->setChecked(gate(Instance::OverrideNativeWorkarounds));
    ui.useNativeGLFWCheck->setChecked(s->get(Global::UseNativeGLFW));
    // Trimmed for display. The snapshot is taken from the field, so spaces around a stored path do
    // not by themselves count as a change.
    ui.lineEditGLFWPath->setText(s->get(Global::CustomGLFWPath).trimmed());
    ui.lineEditGLFWPath->setPlaceholderText(tr("Path to %1 library file").arg(BuildConfig.glfwLibraryName));
    ui.useNativeOpenALCheck->setChecked(s->get(Global::UseNativeOpenAL));
    ui.lineEditOpenALPath->setText(s->get(Global::CustomOpenALPath).trimmed());
    ui.lineEditOpenALPath->setPlaceholderText(tr("Path to %1 library file").arg(BuildConfig.openalLibraryName));

    ui.perfomanceGroupBox->setChecked(gate(Game::OverridePerformance));
    ui.enableFeralGamemodeCheck->setChecked(s->get(Global::EnableFeralGamemode));
    ui.enableMangoHud->setChecked(s->get(Global::EnableMangoHud));
    ui.useDiscreteGpuCheck->setChecked(s->get(Global::UseDiscreteGpu));
    ui.useZink->setChecked(s->get(Global::UseZink));

    if (instanceMode) {
        // The group is kept checked while its fields are enabled and disabled, and gets its stored
        // state last. QGroupBox disables its children when it is unchecked, so calling
        // setEnabled(true) after that would leave a usable field inside an unchecked group.
        // Checking it first also makes the final setChecked(false) a real change on a repeated
        // load; without a change Qt would not disable the children again.
        ui.serverJoinGroupBox->setChecked(true);
        const QString address = s->get(Game::JoinServerOnLaunchAddress);
        const QString world = s->get(Game::JoinWorldOnLaunch);
        // An address wins over a world when both are stored. World mode also needs quick play:
        // with no address, a stored world "Alpha" and no quick play, the form falls back to the
        // address button.
        const bool worldMode = address.isEmpty() && !world.isEmpty() && m_quickPlaySingleplayer;
        if (!address.isEmpty())
            ui.serverJoinAddress->setText(address);
        // Cleared first, so that a name left by an earlier load does not remain.
        ui.worldsCb->setPlaceholderText(QString());
        if (worldMode) {
            // A world that is gone stays stored until the user picks another one.
            const int row = ui.worldsCb->findText(world);
            // findText() returns -1 for a missing world. That index selects nothing, which lets
            // the placeholder show the stored name, and saveSettings() later reads the same -1 as
            // no pick.
            ui.worldsCb->setCurrentIndex(row);
            if (row < 0)
                ui.worldsCb->setPlaceholderText(world);
        }
        ui.serverJoinAddressButton->setChecked(!worldMode);
        ui.worldJoinButton->setChecked(worldMode);
        // On a repeated load the buttons may already be in the right state, and toggled then does
        // not fire, so the fields are set directly as well.
        ui.serverJoinAddress->setEnabled(!worldMode);
        ui.worldsCb->setEnabled(worldMode);
        ui.serverJoinGroupBox->setChecked(s->get(Game::JoinServerOnLaunch));

        ui.instanceAccountGroupBox->setChecked(s->get(Game::UseAccountForInstance));
        updateAccountsMenu(*s);

        {
            // The handlers of these controls write to the settings at once. Without the blockers
            // merely loading would store values, and checking the boxes one by one would save
            // half-filled lists. The blockers last until the end of this scope. They hold back
            // signals only; the group box still enables and disables its children itself.
            const QSignalBlocker blockGroup(ui.loaderGroup);
            // QSignalBlocker can be moved but not copied, so each one is built in place inside the
            // vector.
            std::vector<QSignalBlocker> blockBoxes;
            blockBoxes.reserve(ui.loaders.size());
            for (QCheckBox *box : ui.loaders)
                blockBoxes.emplace_back(box);
            const bool overrideLoaders = s->get(Game::OverrideModDownloadLoaders);
            const QStringList stored = Json::toStringList(s->get(Game::ModDownloadLoaders));
            ui.loaderGroup->setChecked(overrideLoaders);
            // With the override off the boxes mirror what the pack supports and are disabled along
            // with their group. The profile is asked only in that case. If it gives no answer, all
            // the boxes are left unchecked, just as for an empty set.
            const std::optional<ModPlatform::ModLoaderTypes> supported =
                overrideLoaders ? std::nullopt : m_instance->getPackProfile()->getSupportedModLoaders();
            for (int i = 0; i < ui.loaders.size(); ++i) {
                const ModPlatform::ModLoaderType flag = loaderBoxes[i].flag;
                ui.loaders.at(i)->setChecked(overrideLoaders ? stored.contains(ModPlatform::getModLoaderAsString(flag))
                                                             : supported && supported->testFlag(flag));
            }
        }
        {
            // The group box is built checked, so without the blocker loading a stored false would
            // run the toggled handler and reset the stored path.
            const QSignalBlocker blockGroup(ui.globalDataPacksGroupBox);
            const QSignalBlocker blockPath(ui.dataPacksPathEdit);
            ui.globalDataPacksGroupBox->setChecked(s->get(Game::GlobalDataPacksEnabled));
            ui.dataPacksPathEdit->setText(s->get(Game::GlobalDataPacksPath).trimmed());
        }
    }
    // Must stay last: the snapshot has to hold what the controls show after clamping, trimming and
    // filling, or values nobody edited would look changed on save.
    rememberShown();
}

// Records what the controls show, keyed by setting id, and not what is stored. It ends both
// loading and saving, so a value counts as edited relative to the latest of the two. A control
// added to the form needs an entry here under the id that saveSettings() uses: without one its
// value is compared with an invalid QVariant and looks changed each time.
void MinecraftSettingsWidget::rememberShown()
{
    const Form &ui = *m_ui;
    m_shown.clear();
    // The key parameter is generic because the keys have different value types; their id is all
    // that is needed.
    const auto shown = [this](const auto &key, const QVariant &value) { m_shown.insert(key.id(), value); };
    shown(Global::LaunchMaximized, ui.maximizedCheckBox->isChecked());
    shown(Global::MinecraftWinWidth, ui.windowWidthSpinBox->value());
    shown(Global::MinecraftWinHeight, ui.windowHeightSpinBox->value());
    shown(Global::CloseAfterLaunch, ui.closeAfterLaunchCheck->isChecked());
    shown(Global::QuitAfterGameStop, ui.quitAfterGameStopCheck->isChecked());
    shown(Global::ShowConsole, ui.showConsoleCheck->isChecked());
    shown(Global::AutoCloseConsole, ui.autoCloseConsoleCheck->isChecked());
    shown(Global::ShowConsoleOnError, ui.showConsoleErrorCheck->isChecked());
    shown(Global::ShowGameTime, ui.showGameTime->isChecked());
    shown(Global::RecordGameTime, ui.recordGameTime->isChecked());
    shown(Global::ShowGlobalGameTime, ui.showGlobalGameTime->isChecked());
    shown(Global::ShowGameTimeWithoutDays, ui.showGameTimeWithoutDays->isChecked());
    shown(Global::PreLaunchCommand, ui.customCommands->prelaunchCommand());
    shown(Global::WrapperCommand, ui.customCommands->wrapperCommand());
    shown(Global::PostExitCommand, ui.customCommands->postexitCommand());
    // Kept as the map and not as JSON, so the comparison in saveSettings() looks at the variables
    // and not at how the text is formatted.
    shown(Global::Env, ui.environmentVariables->value());
    shown(Global::OnlineFixes, ui.onlineFixes->isChecked());
    shown(Global::UseNativeGLFW, ui.useNativeGLFWCheck->isChecked());
    shown(Global::CustomGLFWPath, ui.lineEditGLFWPath->text());
    shown(Global::UseNativeOpenAL, ui.useNativeOpenALCheck->isChecked());
    shown(Global::CustomOpenALPath, ui.lineEditOpenALPath->text());
    shown(Global::EnableFeralGamemode, ui.enableFeralGamemodeCheck->isChecked());
    shown(Global::EnableMangoHud, ui.enableMangoHud->isChecked());
    shown(Global::UseDiscreteGpu, ui.useDiscreteGpuCheck->isChecked());
    shown(Global::UseZink, ui.useZink->isChecked());
    // The auto-join and account groups are each saved as a whole when any of their controls changed.
    shown(Game::JoinServerOnLaunch, QVariantList{ui.serverJoinGroupBox->isChecked(), ui.serverJoinAddressButton->isChecked(),
                                                 ui.serverJoinAddress->text(), ui.worldsCb->currentIndex()});
    shown(Game::UseAccountForInstance, QVariantList{ui.instanceAccountGroupBox->isChecked(), ui.instanceAccountSelector->currentIndex()});
}

// Writes the form back group by group. A group hands over the ids of its override switches,
// whether it is on, and its values, each with a mark that says whether it differs from the
// snapshot. Launcher-wide there are no switches to pass. That mode also returns early; the
// auto-join, account, legacy and Java parts that follow are for an instance alone.
void MinecraftSettingsWidget::saveSettings()
{
    auto s = settings();
    if (!s)
        return;
    const Form &ui = *m_ui;
    const bool instanceMode = m_instance != nullptr;
    using OverrideGroups::Write;
    // Pairs a setting with its changed mark. The value argument is needed where the stored form
    // differs from the shown one, as for the environment; left out, it is an invalid QVariant and
    // the shown value is used. A width loaded as 854 and left alone gives the mark false; typing
    // 900 gives 900 and true.
    const auto write = [this](const auto &key, const QVariant &shownNow, const QVariant &value = QVariant()) {
        return Write{key.id(), value.isValid() ? value : shownNow, shownNow != m_shown.value(key.id())};
    };
    // In launcher-wide mode the box has no check mark to read, so the group counts as on and the
    // switch ids are left out.
    const auto group = [&](const QStringList &gates, const QGroupBox *box, const QList<Write> &writes) {
        OverrideGroups::save(*s, instanceMode ? gates : QStringList(), !instanceMode || box->isChecked(), writes);
    };

    group({Instance::OverrideConsole.id()}, ui.consoleSettingsBox,
          {write(Global::ShowConsole, ui.showConsoleCheck->isChecked()), write(Global::AutoCloseConsole, ui.autoCloseConsoleCheck->isChecked()),
           write(Global::ShowConsoleOnError, ui.showConsoleErrorCheck->isChecked())});
    // Both switches get the state of the one box, matching the either-or test in loadSettings().
    group({Game::OverrideWindow.id(), Game::OverrideMiscellaneous.id()}, ui.windowSizeGroupBox,
          {write(Global::LaunchMaximized, ui.maximizedCheckBox->isChecked()), write(Global::MinecraftWinWidth, ui.windowWidthSpinBox->value()),
           write(Global::MinecraftWinHeight, ui.windowHeightSpinBox->value()),
           write(Global::CloseAfterLaunch, ui.closeAfterLaunchCheck->isChecked()),
           write(Global::QuitAfterGameStop, ui.quitAfterGameStopCheck->isChecked())});
    // Calls save() directly because this editor reports its override state itself, where the
    // helper above expects a QGroupBox.
    OverrideGroups::save(*s, instanceMode ? QStringList{Instance::OverrideCommands.id()} : QStringList(), ui.customCommands->checked(),
                         {write(Global::PreLaunchCommand, ui.customCommands->prelaunchCommand()),
                          write(Global::WrapperCommand, ui.customCommands->wrapperCommand()),
                          write(Global::PostExitCommand, ui.customCommands->postexitCommand())});
    const QVariantMap env = ui.environmentVariables->value();
    // The map is what gets compared with the snapshot; the JSON text is what goes to the settings.
    OverrideGroups::save(*s, instanceMode ? QStringList{Instance::OverrideEnv.id()} : QStringList(), ui.environmentVariables->override(),
                         {write(Global::Env, env, Json::fromMap(env))});
    group({Instance::OverrideNativeWorkarounds.id()}, ui.nativeWorkaroundsGroupBox,
          {write(Global::UseNativeGLFW, ui.useNativeGLFWCheck->isChecked()), write(Global::CustomGLFWPath, ui.lineEditGLFWPath->text()),
           write(Global::UseNativeOpenAL, ui.useNativeOpenALCheck->isChecked()),
           write(Global::CustomOpenALPath, ui.lineEditOpenALPath->text())});
    // The constructor hides this group, but its values still pass through here; as nobody can edit
    // them, they carry the mark false.
    group({Game::OverridePerformance.id()}, ui.perfomanceGroupBox,
          {write(Global::EnableFeralGamemode, ui.enableFeralGamemodeCheck->isChecked()),
           write(Global::EnableMangoHud, ui.enableMangoHud->isChecked()), write(Global::UseDiscreteGpu, ui.useDiscreteGpuCheck->isChecked()),
           write(Global::UseZink, ui.useZink->isChecked())});
    // The other two boxes of this group are hidden for an instance; the launcher-wide branch below
    // writes them.
    group({Instance::OverrideGameTime.id()}, ui.gameTimeGroupBox,
          {write(Global::ShowGameTime, ui.showGameTime->isChecked()), write(Global::RecordGameTime, ui.recordGameTime->isChecked())});

    // OnlineFixes goes out here without a switch, while for an instance it passes through the
    // legacy group near the end. The snapshot is renewed before returning, so saving again without
    // further edits marks nothing as changed.
    if (!instanceMode) {
        OverrideGroups::save(*s, {}, true,
                             {write(Global::ShowGlobalGameTime, ui.showGlobalGameTime->isChecked()),
                              write(Global::ShowGameTimeWithoutDays, ui.showGameTimeWithoutDays->isChecked()),
                              write(Global::OnlineFixes, ui.onlineFixes->isChecked())});
        rememberShown();
        return;
    }

    // Must list the same controls in the same order as rememberShown(), because the two lists are
    // compared element by element. One difference is enough to save the whole auto-join group,
    // since its three settings depend on each other.
    const QVariantList join{ui.serverJoinGroupBox->isChecked(), ui.serverJoinAddressButton->isChecked(), ui.serverJoinAddress->text(),
                            ui.worldsCb->currentIndex()};
    if (join != m_shown.value(Game::JoinServerOnLaunch.id())) {
        s->set(Game::JoinServerOnLaunch, ui.serverJoinGroupBox->isChecked());
        // With auto-join off, neither target is kept.
        if (!ui.serverJoinGroupBox->isChecked()) {
            s->reset(Game::JoinServerOnLaunchAddress);
            s->reset(Game::JoinWorldOnLaunch);
        } else if (ui.serverJoinAddressButton->isChecked() || !m_quickPlaySingleplayer) {
            s->set(Game::JoinServerOnLaunchAddress, ui.serverJoinAddress->text());
            // Needed even though an address wins on loading: if the address is empty, a leftover
            // world would make the next load choose world mode.
            s->reset(Game::JoinWorldOnLaunch);
        } else {
            // With no world picked the stored one stays.
            if (ui.worldsCb->currentIndex() >= 0)
                s->set(Game::JoinWorldOnLaunch, ui.worldsCb->currentText());
            // A leftover address would win over the world on the next load.
            s->reset(Game::JoinServerOnLaunchAddress);
        }
    }

    // The index is part of the comparison, so picking another account is noticed even when the
    // check mark stays the same.
    const QVariantList account{ui.instanceAccountGroupBox->isChecked(), ui.instanceAccountSelector->currentIndex()};
    if (account != m_shown.value(Game::UseAccountForInstance.id())) {
        s->set(Game::UseAccountForInstance, ui.instanceAccountGroupBox->isChecked());
        if (!ui.instanceAccountGroupBox->isChecked()) {
            s->reset(Game::InstanceAccountId);
        } else if (ui.instanceAccountSelector->currentIndex() >= 0) {
            // Reached only with an item selected. At index -1, which stands for a stored account
            // that is gone or for an empty list, the stored id is left alone.
            AccountList *accounts = GameServices::instance() ? GameServices::instance()->accountList() : nullptr;
            // The item carries the row its account had when the menu was filled. The account list
            // may have become shorter since then, so the row is tested against the present count
            // before at() is called.
            const int row = ui.instanceAccountSelector->currentData().toInt();
            if (accounts && row >= 0 && row < accounts->count())
                s->set(Game::InstanceAccountId, accounts->at(row)->profileId());
        }
    }

    // For an instance OnlineFixes has a switch of its own, and it is the one value in this group.
    group({Game::OverrideLegacySettings.id()}, ui.legacySettingsGroupBox, {write(Global::OnlineFixes, ui.onlineFixes->isChecked())});
    // The values of the Java page are not in m_shown, so this call does not depend on a comparison
    // here.
    if (m_javaSettings)
        m_javaSettings->saveSettings();
    rememberShown();
}

// Runs when a loader box changes and when the override is turned on, and rebuilds the complete
// list from the boxes each time. The names must come from getModLoaderAsString(), since
// loadSettings() looks for the same names. With no box checked an empty list is stored, and the
// next load with the override on shows no box checked.
void MinecraftSettingsWidget::saveSelectedLoaders()
{
    QStringList names;
    for (int i = 0; i < m_ui->loaders.size(); ++i) {
        if (m_ui->loaders.at(i)->isChecked())
            names << ModPlatform::getModLoaderAsString(loaderBoxes[i].flag);
    }
    settings()->set(Game::ModDownloadLoaders, Json::fromStringList(names));
}

// Stores the text as typed; loadSettings() trims it for display.
void MinecraftSettingsWidget::saveDataPacksPath()
{
    settings()->set(Game::GlobalDataPacksPath, m_ui->dataPacksPathEdit->text());
}

// The dialog opens in the game folder. Cancelling it returns an empty path, and nothing changes.
void MinecraftSettingsWidget::selectDataPacksFolder()
{
    if (!m_instance)
        return;
    const QString chosen = QFileDialog::getExistingDirectory(this, tr("Select Global Data Packs Folder"), m_instance->gameRoot());
    if (chosen.isEmpty())
        return;
    // Take an instance at /inst/a with the game folder /inst/a/minecraft. Choosing
    // /inst/a/minecraft/packs stores "packs" and choosing /inst/a/shared stores "../shared", while
    // /data/packs stays absolute. A folder is not its own parent, so the instance folder itself
    // stays absolute too.
    QString path = chosen;
    // Inside the instance the path moves with it; elsewhere it stays where it is.
    if (QUrl::fromLocalFile(m_instance->instanceRoot()).isParentOf(QUrl::fromLocalFile(chosen)))
        path = QDir(m_instance->gameRoot()).relativeFilePath(chosen);
    m_ui->dataPacksPathEdit->setText(path);
    // setText() does not emit editingFinished, so saveDataPacksPath() does not run and the path
    // has to be stored here.
    settings()->set(Game::GlobalDataPacksPath, path);
}

// Opens the global page that corresponds to the current tab: java-settings for the Java tab and
// minecraft-settings for the others. The tab is recognised by the object name given in setupUi(),
// so renaming javaPage there would break the match without an error. Its title would not do, as
// that varies with the language.
void MinecraftSettingsWidget::openGlobalSettings()
{
    const QString current = m_ui->settingsTabs->currentWidget() ? m_ui->settingsTabs->currentWidget()->objectName() : QString();
    qCDebug(settingsWidgetLog) << "Opening the global settings from the tab" << current;
    if (InterfaceServices *services = InterfaceServices::instance())
        services->showGlobalSettings(this, current == QLatin1String("javaPage") ? QStringLiteral("java-settings") : QStringLiteral("minecraft-settings"));
}

// Refills the selector from the account list and selects the stored account. An item carries its
// row in that list as data, which saveSettings() uses to get the profile id. Without game services
// the selector stays empty, and a stored id still appears as the placeholder. loadSettings() calls
// this before the snapshot, which includes the selected index.
void MinecraftSettingsWidget::updateAccountsMenu(SettingsObject &settings)
{
    QComboBox *selector = m_ui->instanceAccountSelector;
    selector->clear();
    AccountList *accounts = GameServices::instance() ? GameServices::instance()->accountList() : nullptr;
    const QString storedId = settings.get(Game::InstanceAccountId);
    // A missing account list is treated like an account that was not found.
    const int current = accounts ? accounts->findAccountByProfileId(storedId) : -1;
    for (int row = 0; accounts && row < accounts->count(); ++row) {
        MinecraftAccount::Ptr account = accounts->at(row);
        const QImage face = account->getFace(64, 64);
        // An account without a face image gets the noaccount icon of the icon theme.
        const QIcon icon = face.isNull() ? QIcon::fromTheme(QStringLiteral("noaccount")) : QIcon(QPixmap::fromImage(face));
        selector->addItem(icon, account->profileName(), row);
    }
    // An account that is gone stays stored until the user picks another one; with none stored
    // the first account is offered.
    const bool gone = current < 0 && !storedId.isEmpty();
    // For an account that is gone the index is negative here, so setCurrentIndex() clears the
    // selection, and only then can the placeholder show.
    if (current >= 0 || gone)
        selector->setCurrentIndex(current);
    // The stored id is shown because the account that would supply a name is no longer in the
    // list. In the other cases the empty text removes a placeholder left by an earlier load.
    selector->setPlaceholderText(gone ? storedId : QString());
}
