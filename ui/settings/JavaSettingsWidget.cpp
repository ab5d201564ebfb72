/*
 * Edits the Java path, memory limits and JVM arguments, either for one instance or, when no
 * instance is given, for the whole launcher. Loading fills the boxes and keeps a snapshot of what
 * they show; saving compares the boxes with that snapshot and marks just the differing values as
 * edited. For an instance each group box has a check mark that says whether the instance overrides
 * the global values, and changes made to its Java path elsewhere are followed live. Detecting,
 * browsing and testing work on the boxes, not on the stored values, and the memory notice follows
 * the two heap boxes.
 */
#include "JavaSettingsWidget.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui/themes/ITheme.h"
#include "core/ApplicationServices.h"
#include "core/Config.h"
#include "core/FileSystem.h"
#include "core/GameServices.h"
#include "core/GlobalSettingKeys.h"
#include "core/OverrideGroups.h"
#include "core/Setting.h"
#include "core/SettingsObject.h"
#include "game/MinecraftSettingKeys.h"
#include "instances/BaseInstance.h"
#include "instances/InstanceSettingKeys.h"
#include "java/JavaInstall.h"
#include "java/JavaInstallList.h"
#include "java/JavaUtils.h"
#include "java/MemoryThresholds.h"
#include "ui/dialogs/VersionSelectDialog.h"
#include "ui/java/InstallJavaDialog.h"
#include "ui/java/JavaCommon.h"
#include "ui/java/TestCheck.h"
#include "ui/messagebox/CustomMessageBox.h"
#include "ui/widgets/FormParts.h"

namespace Global = GlobalSettingKeys;

namespace {

// JVM arguments are one line for the launch: line breaks typed into the box are spaces.
QString oneLine(const QString &text)
{
    // Works on a copy, as replace() changes the string in place. "-Xss1m", a line break and
    // "-Da=b" become "-Xss1m -Da=b".
    QString line = text;
    return line.replace(QLatin1Char('\n'), QLatin1Char(' '));
}

}  // namespace

// Pointers to the page's widgets, null until setupUi() has run. Their Qt parents own them, so the
// Form deletes nothing.
struct JavaSettingsWidget::Form {
    QGroupBox *javaInstallationGroupBox = nullptr;
    QLabel *label_4 = nullptr;
    QLineEdit *javaPathTextBox = nullptr;
    QPushButton *javaDetectBtn = nullptr;
    QPushButton *javaBrowseBtn = nullptr;
    QCheckBox *skipCompatibilityCheckBox = nullptr;
    QCheckBox *skipWizardCheckBox = nullptr;
    QCheckBox *autodetectJavaCheckBox = nullptr;
    QCheckBox *autodownloadJavaCheckBox = nullptr;
    QPushButton *javaTestBtn = nullptr;
    QPushButton *javaDownloadBtn = nullptr;
    QGroupBox *memoryGroupBox = nullptr;
    QLabel *labelMinMem = nullptr;
    QSpinBox *minMemSpinBox = nullptr;
    QLabel *labelMaxMem = nullptr;
    QSpinBox *maxMemSpinBox = nullptr;
    QLabel *label_11 = nullptr;
    QSpinBox *permGenSpinBox = nullptr;
    QCheckBox *lowMemWarningCheckBox = nullptr;
    QLabel *labelMaxMemNotice = nullptr;
    QGroupBox *javaArgumentsGroupBox = nullptr;
    QPlainTextEdit *jvmArgsTextBox = nullptr;

    // Makes a memory box in MiB with a shared upper limit of 1048576, which is 1 TiB. The range
    // must be set before the value: a new QSpinBox allows 0 to 99, and a start value of 256 would
    // be cut to 99.
    static QSpinBox *spinBox(QWidget *parent, const char *name, int minimum, int step, int value)
    {
        auto *box = FormParts::named<QSpinBox>(parent, name);
        box->setRange(minimum, 1048576);
        box->setSingleStep(step);
        box->setValue(value);
        return box;
    }

    // Creates the widgets for both uses of the page; the constructor then hides what doesn't
    // apply. The three groups, installation, memory and arguments, match the three separate saves
    // in saveSettings().
    void setupUi(JavaSettingsWidget *widget)
    {
        widget->setObjectName(QStringLiteral("JavaSettingsWidget"));
        widget->resize(500, 1000);
        auto *layout = new QVBoxLayout(widget);
        layout->setObjectName(QStringLiteral("verticalLayout"));

        javaInstallationGroupBox = FormParts::named<QGroupBox>(widget, "javaInstallationGroupBox");
        auto *grid = new QGridLayout(javaInstallationGroupBox);
        grid->setObjectName(QStringLiteral("gridLayout_2"));
        label_4 = FormParts::named<QLabel>(javaInstallationGroupBox, "label_4");
        grid->addWidget(label_4, 0, 0);
        javaPathTextBox = FormParts::named<QLineEdit>(javaInstallationGroupBox, "javaPathTextBox");
        grid->addWidget(javaPathTextBox, 1, 0);
        label_4->setBuddy(javaPathTextBox);
        auto *buttons = new QHBoxLayout();
        buttons->setObjectName(QStringLiteral("horizontalLayout"));
        javaDetectBtn = FormParts::named<QPushButton>(javaInstallationGroupBox, "javaDetectBtn");
        buttons->addWidget(javaDetectBtn);
        javaBrowseBtn = FormParts::named<QPushButton>(javaInstallationGroupBox, "javaBrowseBtn");
        buttons->addWidget(javaBrowseBtn);
        buttons->addStretch(1);
        grid->addLayout(buttons, 2, 0);
        // Row 3 holds no widget; its minimum height makes a gap between the path controls and the
        // check boxes. Row 9 does the same above the test button.
        grid->setRowMinimumHeight(3, 6);
        skipCompatibilityCheckBox = FormParts::named<QCheckBox>(javaInstallationGroupBox, "skipCompatibilityCheckBox");
        grid->addWidget(skipCompatibilityCheckBox, 4, 0);
        skipWizardCheckBox = FormParts::named<QCheckBox>(javaInstallationGroupBox, "skipWizardCheckBox");
        grid->addWidget(skipWizardCheckBox, 5, 0);
        autodetectJavaCheckBox = FormParts::named<QCheckBox>(javaInstallationGroupBox, "autodetectJavaCheckBox");
        grid->addWidget(autodetectJavaCheckBox, 7, 0);
        autodownloadJavaCheckBox = FormParts::named<QCheckBox>(javaInstallationGroupBox, "autodownloadJavaCheckBox");
        grid->addWidget(autodownloadJavaCheckBox, 8, 0);
        grid->setRowMinimumHeight(9, 6);
        auto *actions = new QHBoxLayout();
        actions->setObjectName(QStringLiteral("horizontalLayout_4"));
        javaTestBtn = FormParts::named<QPushButton>(javaInstallationGroupBox, "javaTestBtn");
        actions->addWidget(javaTestBtn);
        javaDownloadBtn = FormParts::named<QPushButton>(javaInstallationGroupBox, "javaDownloadBtn");
        actions->addWidget(javaDownloadBtn);
        actions->addStretch(1);
        grid->addLayout(actions, 10, 0);
        layout->addWidget(javaInstallationGroupBox);

        memoryGroupBox = FormParts::named<QGroupBox>(widget, "memoryGroupBox");
        auto *memoryLayout = new QVBoxLayout(memoryGroupBox);
        memoryLayout->setObjectName(QStringLiteral("verticalLayout_2"));
        auto *form = new QFormLayout();
        form->setObjectName(QStringLiteral("formLayout"));
        // Adds one line to the memory form: label, box and the JVM option it stands for. The box
        // must exist already, while the label is created here and handed back through the
        // reference. The option label is returned so that the widths can be evened out below.
        const auto memoryRow = [this, form](QLabel *&label, const char *labelName, QSpinBox *box, const char *flagName) {
            label = FormParts::named<QLabel>(memoryGroupBox, labelName);
            auto *row = new QHBoxLayout();
            row->addWidget(box, 1);
            auto *flag = FormParts::named<QLabel>(memoryGroupBox, flagName);
            row->addWidget(flag);
            form->addRow(label, row);
            label->setBuddy(box);
            return flag;
        };
        // The numbers are the smallest value, the step of the arrows and the starting value: at
        // least 8 MiB, in steps of 128, starting at 256.
        minMemSpinBox = spinBox(memoryGroupBox, "minMemSpinBox", 8, 128, 256);
        minFlag = memoryRow(labelMinMem, "labelMinMem", minMemSpinBox, "label");
        maxMemSpinBox = spinBox(memoryGroupBox, "maxMemSpinBox", 8, 128, 1024);
        maxFlag = memoryRow(labelMaxMem, "labelMaxMem", maxMemSpinBox, "label_2");
        permGenSpinBox = spinBox(memoryGroupBox, "permGenSpinBox", 4, 8, 64);
        permGenFlag = memoryRow(label_11, "label_11", permGenSpinBox, "label_3");
        memoryLayout->addLayout(form);
        lowMemWarningCheckBox = FormParts::named<QCheckBox>(memoryGroupBox, "lowMemWarningCheckBox");
        memoryLayout->addWidget(lowMemWarningCheckBox);
        labelMaxMemNotice = FormParts::named<QLabel>(memoryGroupBox, "labelMaxMemNotice");
        labelMaxMemNotice->setWordWrap(true);
        memoryLayout->addWidget(labelMaxMemNotice);
        layout->addWidget(memoryGroupBox);

        javaArgumentsGroupBox = FormParts::named<QGroupBox>(widget, "javaArgumentsGroupBox");
        auto *argsLayout = new QGridLayout(javaArgumentsGroupBox);
        argsLayout->setObjectName(QStringLiteral("gridLayout_6"));
        jvmArgsTextBox = FormParts::named<QPlainTextEdit>(javaArgumentsGroupBox, "jvmArgsTextBox");
        // Tab moves on to the next control instead of putting a tab character into the arguments.
        jvmArgsTextBox->setTabChangesFocus(true);
        argsLayout->addWidget(jvmArgsTextBox, 0, 0);
        // The stretch gives spare height to the arguments group, the one part that gains from
        // being taller.
        layout->addWidget(javaArgumentsGroupBox, 1);

        // Has to come before the widths are measured, because a label's size hint depends on its
        // text.
        retranslateUi(widget);
        // The option names differ in length; one width keeps the three boxes aligned.
        int flagWidth = 0;
        for (QLabel *flag : {minFlag, maxFlag, permGenFlag})
            flagWidth = std::max(flagWidth, flag->sizeHint().width());
        for (QLabel *flag : {minFlag, maxFlag, permGenFlag})
            flag->setMinimumWidth(flagWidth);
        // Connects slots whose names follow the on_object_signal pattern to the object names given
        // above. The button handlers here don't follow it and are connected in the constructor;
        // renaming one to fit the pattern would make it run twice per click.
        QMetaObject::connectSlotsByName(widget);
    }

    void retranslateUi(JavaSettingsWidget *widget)
    {
        widget->setWindowTitle(JavaSettingsWidget::tr("Form"));
        // The suffix is for display; value() still returns the bare number that is stored.
        for (QSpinBox *box : {minMemSpinBox, maxMemSpinBox, permGenSpinBox})
            box->setSuffix(JavaSettingsWidget::tr(" MiB"));
        javaInstallationGroupBox->setTitle(JavaSettingsWidget::tr("Java Insta&llation"));
        label_4->setText(JavaSettingsWidget::tr("Java &Executable"));
        javaDetectBtn->setText(JavaSettingsWidget::tr("&Detect"));
        javaBrowseBtn->setText(JavaSettingsWidget::tr("&Browse"));
        skipCompatibilityCheckBox->setText(JavaSettingsWidget::tr("Skip Java compatibility checks"));
        skipCompatibilityCheckBox->setToolTip(
            JavaSettingsWidget::tr("If enabled, the launcher will not check if an instance is compatible with the selected Java version."));
        skipWizardCheckBox->setText(JavaSettingsWidget::tr("Skip Java setup prompt on startup"));
        skipWizardCheckBox->setToolTip(
            JavaSettingsWidget::tr("If enabled, the launcher won't prompt you to choose a Java version if one is not found on startup."));
        autodetectJavaCheckBox->setText(JavaSettingsWidget::tr("Auto-&detect Java version"));
        autodownloadJavaCheckBox->setText(JavaSettingsWidget::tr("Auto-download &Mojang Java"));
        autodownloadJavaCheckBox->setToolTip(JavaSettingsWidget::tr("Automatically downloads and selects the Java build recommended by Mojang."));
        javaTestBtn->setText(JavaSettingsWidget::tr("Test S&ettings"));
        javaDownloadBtn->setText(JavaSettingsWidget::tr("Open Java &Downloader"));
        memoryGroupBox->setTitle(JavaSettingsWidget::tr("Memor&y"));
        labelMinMem->setText(JavaSettingsWidget::tr("M&inimum Memory Usage:"));
        minFlag->setText(JavaSettingsWidget::tr("(-Xms)"));
        minMemSpinBox->setToolTip(JavaSettingsWidget::tr("The amount of memory Minecraft is started with."));
        labelMaxMem->setText(JavaSettingsWidget::tr("Ma&ximum Memory Usage:"));
        maxFlag->setText(JavaSettingsWidget::tr("(-Xmx)"));
        maxMemSpinBox->setToolTip(JavaSettingsWidget::tr("The maximum amount of memory Minecraft is allowed to use."));
        label_11->setText(JavaSettingsWidget::tr("&PermGen Size:"));
        permGenFlag->setText(JavaSettingsWidget::tr("(-XX:PermSize)"));
        permGenSpinBox->setToolTip(JavaSettingsWidget::tr("The amount of memory available to store loaded Java classes."));
        lowMemWarningCheckBox->setText(JavaSettingsWidget::tr("Warn when there is not enough free memory"));
        labelMaxMemNotice->setText(JavaSettingsWidget::tr("Memory Notice"));
        javaArgumentsGroupBox->setTitle(JavaSettingsWidget::tr("Java Argumen&ts"));
    }

    // The option names beside the three memory boxes, filled in from what memoryRow returns.
    QLabel *minFlag = nullptr;
    QLabel *maxFlag = nullptr;
    QLabel *permGenFlag = nullptr;
};

// What the boxes showed after the last load or save. saveSettings() treats a value as edited when
// its box differs from this, so a setting changed elsewhere while the page is open isn't marked as
// an edit. The check marks of the groups are not kept here; they are passed on at each save.
struct JavaSettingsWidget::Shown {
    QString path;
    bool skipCompatibility = false;
    bool skipWizard = false;
    bool autodetect = false;
    bool autodownload = false;
    int minMem = 0;
    int maxMem = 0;
    int permGen = 0;
    bool lowMemWarning = false;
    QString jvmArgs;
};

// `instance` may be null, which makes this the global page. The signals are connected before
// loadSettings() runs, so the handlers must cope with values set by loading as well as by the
// user.
JavaSettingsWidget::JavaSettingsWidget(BaseInstance *instance, QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Form>()), m_instance(instance), m_shown(std::make_unique<Shown>())
{
    m_ui->setupUi(this);
    Form &ui = *m_ui;
    if (m_instance) {
        ui.javaDownloadBtn->setVisible(BuildConfig.javaDownloaderEnabled);
        ui.skipWizardCheckBox->hide();
        ui.autodetectJavaCheckBox->hide();
        ui.autodownloadJavaCheckBox->hide();
        // A check mark in the group's title stands for "this instance overrides the global
        // values"; Qt disables the contents while it is off. loadSettings() sets the real state.
        for (QGroupBox *group : {ui.javaInstallationGroupBox, ui.memoryGroupBox, ui.javaArgumentsGroupBox})
            group->setCheckable(true);
        followInstanceJava();
        connect(ui.javaDownloadBtn, &QPushButton::clicked, this, [this] {
            // Blocks until closed. If the instance's Java path is stored meanwhile,
            // followInstanceJava() brings it into the text box.
            Java::InstallDialog dialog(QString(), m_instance, this);
            dialog.exec();
        });
        connect(ui.javaPathTextBox, &QLineEdit::textChanged, this, [this](const QString &path) {
            auto instanceSettings = m_instance->settings();
            // A path that differs from the stored one was put there by the user, by hand or
            // through Browse or Detect, so automatic choice is switched off at once, not at the
            // next save. Loading puts in the stored path itself, which compares equal and leaves
            // the switch alone.
            if (path != instanceSettings->get(Global::JavaPath))
                instanceSettings->set(InstanceSettingKeys::AutomaticJava, false);
        });
    } else {
        ui.javaDownloadBtn->hide();
        if (BuildConfig.javaDownloaderEnabled) {
            // Downloading depends on detection: without detection its box is greyed out and
            // cleared. Turning detection on again enables the box but doesn't bring its check mark
            // back.
            connect(ui.autodetectJavaCheckBox, &QCheckBox::stateChanged, this, [this](int state) {
                m_ui->autodownloadJavaCheckBox->setEnabled(state != Qt::Unchecked);
                if (state == Qt::Unchecked)
                    m_ui->autodownloadJavaCheckBox->setChecked(false);
            });
        } else {
            // Though hidden, the box is still loaded and compared on save, so its stored value
            // isn't marked as edited.
            ui.autodownloadJavaCheckBox->hide();
        }
    }
    connect(ui.javaTestBtn, &QPushButton::clicked, this, &JavaSettingsWidget::onJavaTest);
    connect(ui.javaDetectBtn, &QPushButton::clicked, this, &JavaSettingsWidget::onJavaAutodetect);
    connect(ui.javaBrowseBtn, &QPushButton::clicked, this, &JavaSettingsWidget::onJavaBrowse);
    connect(ui.maxMemSpinBox, &QSpinBox::valueChanged, this, &JavaSettingsWidget::updateThresholds);
    connect(ui.minMemSpinBox, &QSpinBox::valueChanged, this, &JavaSettingsWidget::updateThresholds);
    loadSettings();
    // Called by hand because a spin box sends no signal when it is given the value it already has.
    // Stored limits equal to the starting 256 and 1024 would otherwise leave the notice unset.
    updateThresholds();
}

// A test may still be running when the page closes. It is released through the event loop instead
// of being deleted on the spot.
JavaSettingsWidget::~JavaSettingsWidget()
{
    if (m_test)
        m_test->deleteLater();
}

// The store that loading and saving work on: the instance's own or the launcher's. Without an
// instance it can be null, and both callers then do nothing.
std::shared_ptr<SettingsObject> JavaSettingsWidget::settings() const
{
    if (m_instance)
        return m_instance->settings();
    return ApplicationServices::instance() ? ApplicationServices::instance()->settings() : nullptr;
}

// A launch that picks the instance's Java by itself while the page is open shows up here at once.
void JavaSettingsWidget::followInstanceJava()
{
    // Called from the constructor's instance branch alone, as it uses m_instance without a check.
    auto instanceSettings = m_instance->settings();
    if (auto gate = instanceSettings->getSetting(InstanceSettingKeys::OverrideJavaLocation)) {
        // The group box is the context object, so the connection ends when the box is deleted and
        // the lambda can't reach a page that is gone. The value is read again from the settings
        // rather than taken from the signal.
        connect(gate.get(), &Setting::SettingChanged, m_ui->javaInstallationGroupBox, [this] {
            const bool on = m_instance->settings()->get(InstanceSettingKeys::OverrideJavaLocation);
            m_ui->javaInstallationGroupBox->setChecked(on);
        });
    }
    if (auto path = instanceSettings->getSetting(Global::JavaPath)) {
        connect(path.get(), &Setting::SettingChanged, m_ui->javaInstallationGroupBox, [this] {
            const QString now = m_instance->settings()->get(Global::JavaPath);
            // This replaces text typed but not yet saved. It also fires the path box's textChanged
            // handler, which finds the text equal to the stored path and so leaves automatic
            // choice on.
            m_ui->javaPathTextBox->setText(now);
            // The snapshot moves along with the box; otherwise the next save would take this path
            // for an edit by the user.
            m_shown->path = now;
        });
    }
}

// Fills the boxes from the store and ends with a new snapshot. Without settings the boxes keep
// their starting values.
void JavaSettingsWidget::loadSettings()
{
    auto s = settings();
    if (!s)
        return;
    Form &ui = *m_ui;
    if (m_instance)
        ui.javaInstallationGroupBox->setChecked(s->get(InstanceSettingKeys::OverrideJavaLocation));
    ui.javaPathTextBox->setText(s->get(Global::JavaPath));
    ui.skipCompatibilityCheckBox->setChecked(s->get(Global::IgnoreJavaCompatibility));
    // On the global page the group isn't checkable and setChecked() has no effect, so `true` is
    // just a filler there. The same goes for the memory group below.
    ui.javaArgumentsGroupBox->setChecked(m_instance ? s->get(InstanceSettingKeys::OverrideJavaArgs) : true);
    ui.jvmArgsTextBox->setPlainText(s->get(Global::JvmArgs));
    if (!m_instance) {
        ui.skipWizardCheckBox->setChecked(s->get(Global::IgnoreJavaWizard));
        ui.autodetectJavaCheckBox->setChecked(s->get(Global::AutomaticJavaSwitch));
        // Set by hand because the detection box sends no signal if it was unchecked already and
        // stays so, and then its handler wouldn't grey out this one.
        if (BuildConfig.javaDownloaderEnabled)
            ui.autodownloadJavaCheckBox->setEnabled(ui.autodetectJavaCheckBox->isChecked());
        // Comes after the detection box, whose handler may clear this check mark; the stored value
        // has the last word.
        ui.autodownloadJavaCheckBox->setChecked(s->get(Global::AutomaticJavaDownload));
    }
    ui.memoryGroupBox->setChecked(m_instance ? s->get(MinecraftSettingKeys::OverrideMemory) : true);
    const int min = s->get(Global::MinMemAlloc);
    const int max = s->get(Global::MaxMemAlloc);
    // A stored pair in the wrong order is shown the right way round: 4096 and 1024 appear as 1024
    // and 4096. As the snapshot is taken from the boxes, this swap alone doesn't count as an edit.
    ui.minMemSpinBox->setValue(std::min(min, max));
    ui.maxMemSpinBox->setValue(std::max(min, max));
    ui.permGenSpinBox->setValue(s->get(Global::PermGen));
    ui.lowMemWarningCheckBox->setChecked(s->get(Global::LowMemWarning));
    rememberShown();
}

// Reads the boxes and not the settings, because a box may alter what it is given, such as a number
// outside its range. Comparing box with box keeps such a change from looking like an edit.
void JavaSettingsWidget::rememberShown()
{
    const Form &ui = *m_ui;
    Shown &shown = *m_shown;
    shown.path = ui.javaPathTextBox->text();
    shown.skipCompatibility = ui.skipCompatibilityCheckBox->isChecked();
    shown.skipWizard = ui.skipWizardCheckBox->isChecked();
    shown.autodetect = ui.autodetectJavaCheckBox->isChecked();
    shown.autodownload = ui.autodownloadJavaCheckBox->isChecked();
    shown.minMem = ui.minMemSpinBox->value();
    shown.maxMem = ui.maxMemSpinBox->value();
    shown.permGen = ui.permGenSpinBox->value();
    shown.lowMemWarning = ui.lowMemWarningCheckBox->isChecked();
    // Kept with its line breaks, since saveSettings() compares the raw text before joining the
    // lines.
    shown.jvmArgs = ui.jvmArgsTextBox->toPlainText();
}

// Saves group by group. Each Write carries a key, the value from the box and whether that value
// differs from the snapshot; the group's override setting and its check mark go along with them.
void JavaSettingsWidget::saveSettings()
{
    auto s = settings();
    if (!s)
        return;
    const Form &ui = *m_ui;
    const Shown &shown = *m_shown;
    // The id of the override setting that belongs to a group, or an empty list on the global page,
    // where there is nothing to override.
    const auto gates = [this](const auto &gate) { return m_instance ? QStringList{gate.id()} : QStringList(); };
    // On the global page a group counts as on, whatever its box says.
    const auto checked = [this](const QGroupBox *group) { return !m_instance || group->isChecked(); };
    using OverrideGroups::Write;

    const QString path = ui.javaPathTextBox->text();
    const bool skipCompatibility = ui.skipCompatibilityCheckBox->isChecked();
    OverrideGroups::save(*s, gates(InstanceSettingKeys::OverrideJavaLocation), checked(ui.javaInstallationGroupBox),
                         {Write{Global::JavaPath.id(), path, path != shown.path},
                          Write{Global::IgnoreJavaCompatibility.id(), skipCompatibility, skipCompatibility != shown.skipCompatibility}});

    // These three belong to the launcher as a whole. On an instance page their boxes are hidden
    // and not loaded, so they must not be written from there.
    if (!m_instance) {
        const bool skipWizard = ui.skipWizardCheckBox->isChecked();
        const bool autodetect = ui.autodetectJavaCheckBox->isChecked();
        const bool autodownload = ui.autodownloadJavaCheckBox->isChecked();
        OverrideGroups::save(*s, {}, true,
                             {Write{Global::IgnoreJavaWizard.id(), skipWizard, skipWizard != shown.skipWizard},
                              Write{Global::AutomaticJavaSwitch.id(), autodetect, autodetect != shown.autodetect},
                              Write{Global::AutomaticJavaDownload.id(), autodownload, autodownload != shown.autodownload}});
    }

    // The boxes themselves are not swapped. With 4096 typed as minimum and 1024 as maximum, 1024
    // and 4096 are stored, while the page and the new snapshot keep the numbers as typed.
    const int a = ui.minMemSpinBox->value();
    const int b = ui.maxMemSpinBox->value();
    // A pair typed in reverse order is stored the right way round; either edit writes both.
    const bool heapEdited = a != shown.minMem || b != shown.maxMem;
    const int permGen = ui.permGenSpinBox->value();
    const bool lowMemWarning = ui.lowMemWarningCheckBox->isChecked();
    OverrideGroups::save(*s, gates(MinecraftSettingKeys::OverrideMemory), checked(ui.memoryGroupBox),
                         {Write{Global::MinMemAlloc.id(), std::min(a, b), heapEdited}, Write{Global::MaxMemAlloc.id(), std::max(a, b), heapEdited},
                          Write{Global::PermGen.id(), permGen, permGen != shown.permGen},
                          Write{Global::LowMemWarning.id(), lowMemWarning, lowMemWarning != shown.lowMemWarning}});

    const QString args = ui.jvmArgsTextBox->toPlainText();
    // The edit test uses the text as typed and the stored value is the joined line, so the box may
    // go on showing several lines after a save.
    OverrideGroups::save(*s, gates(InstanceSettingKeys::OverrideJavaArgs), checked(ui.javaArgumentsGroupBox),
                         {Write{Global::JvmArgs.id(), oneLine(args), args != shown.jvmArgs}});
    // Makes the saved state the new starting point, so that a second save without changes marks
    // nothing as edited.
    rememberShown();
}

void JavaSettingsWidget::onJavaBrowse()
{
    // Returns an empty string when the user cancels.
    const QString chosen = QFileDialog::getOpenFileName(this, tr("Find Java executable"));
    if (chosen.isEmpty())
        return;
    const QString path = FS::NormalizePath(chosen);
    const QFileInfo info(path);
    // A folder or a file that can't be executed is ignored and the old path stays. An accepted
    // path goes into the box, to be stored by saveSettings().
    if (info.isFile() && info.isExecutable())
        m_ui->javaPathTextBox->setText(path);
}

void JavaSettingsWidget::onJavaAutodetect()
{
    // Without the path of the Java check there is no point in opening the list, so the user is
    // told and the function ends.
    if (JavaUtils::getJavaCheckPath().isEmpty()) {
        JavaCommon::javaCheckNotFound(this);
        return;
    }
    JavaInstallList *list = GameServices::instance() ? GameServices::instance()->javaInstallList() : nullptr;
    if (!list)
        return;
    VersionSelectDialog dialog(list, tr("Select a Java version"), this);
    dialog.setResizeOn(2);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog returns a general version object. The cast gives null if nothing was selected or
    // if it isn't a Java install, and the path is then left alone.
    auto java = std::dynamic_pointer_cast<JavaInstall>(dialog.selectedVersion());
    if (!java)
        return;
    m_ui->javaPathTextBox->setText(java->path);
    // This is a warning and no more: the chosen path is already in the box, and the memory value
    // isn't lowered for the user. The cast makes both sides of the comparison unsigned.
    if (!java->is64Bit && quint64(m_ui->maxMemSpinBox->value()) > MemoryThresholds::max32BitMiB) {
        QMessageBox *box = CustomMessageBox::selectable(this, tr("Confirm Selection"),
                                                        tr("You selected a 32-bit version of Java.\nThis installation does not support more than "
                                                           "2048MiB of RAM.\nPlease make sure that the maximum memory value is lower."),
                                                        QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok);
        box->exec();
        // exec() has returned by now, so the box can be deleted directly.
        delete box;
    }
}

// Tries out what the boxes show now, saved or not. While a test is running further clicks are
// ignored.
void JavaSettingsWidget::onJavaTest()
{
    if (m_test)
        return;
    const Form &ui = *m_ui;
    QString args;
    // With the arguments group unchecked the instance doesn't use its own arguments, so the test
    // takes the launcher's global ones instead of the greyed-out text.
    if (!m_instance || ui.javaArgumentsGroupBox->isChecked())
        args = oneLine(ui.jvmArgsTextBox->toPlainText());
    else if (ApplicationServices::instance())
        args = ApplicationServices::instance()->settings()->get(Global::JvmArgs);
    m_test = new JavaCommon::TestCheck(this, ui.javaPathTextBox->text(), args, ui.minMemSpinBox->value(), ui.maxMemSpinBox->value(),
                                       ui.permGenSpinBox->value());
    // Connected before run(), so that a test which finishes at once is still noticed.
    connect(m_test.data(), &JavaCommon::TestCheck::finished, this, [this] {
        // The test is the sender of this signal and still on the call stack, so it is released
        // with deleteLater(). Clearing the pointer lets the next click start a new test.
        if (m_test)
            m_test->deleteLater();
        m_test = nullptr;
    });
    m_test->run();
}

// Runs whenever one of the heap boxes changes, and once from the constructor. It judges the
// numbers as shown, so a minimum above the maximum brings up a notice although saving would swap
// the two.
void JavaSettingsWidget::updateThresholds()
{
    using MemoryThresholds::Notice;
    // The boxes go no lower than 8, so the conversion to unsigned can't wrap around.
    const quint64 max = quint64(m_ui->maxMemSpinBox->value());
    const quint64 min = quint64(m_ui->minMemSpinBox->value());
    QString text;
    // notice() returns a single result, so one message at most is shown even if several conditions
    // hold.
    switch (MemoryThresholds::notice(max, min, MemoryThresholds::totalRamMiB())) {
    case Notice::ExceedsSystem:
        text = QStringLiteral("<span style='color:red'>%1</span>").arg(tr("Your maximum memory allocation exceeds your system memory capacity."));
        break;
    case Notice::CloseToSystem:
        text = QStringLiteral("<span style='color:#f5c211'>%1</span>").arg(tr("Your maximum memory allocation is close to your system memory capacity."));
        break;
    case Notice::BelowMinimum:
        text = QStringLiteral("<span style='color:#f5c211'>%1</span>").arg(tr("Your maximum memory allocation is below the minimum memory allocation."));
        break;
    // Neither case has a message here, so the text stays empty. The 32-bit limit is dealt with in
    // onJavaAutodetect(), where the chosen Java is known.
    case Notice::Exceeds32Bit:
    case Notice::None:
        break;
    }
    // The text carries fixed colours, so the label's own background colour is passed along for the
    // readability adjustment.
    m_ui->labelMaxMemNotice->setText(
        ITheme::withReadableColours(text, m_ui->labelMaxMemNotice->palette().color(m_ui->labelMaxMemNotice->backgroundRole())));
    // A hidden label takes up no room in the layout. This also means that the placeholder text
    // from retranslateUi() is gone before the page is first shown.
    m_ui->labelMaxMemNotice->setVisible(!text.isEmpty());
}
