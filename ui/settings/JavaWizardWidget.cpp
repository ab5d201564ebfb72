/*
 * Lets the user choose a Java executable and its heap and PermGen sizes, and tests the choice with
 * a JavaChecker. The path can come from the version list, the browse dialog or typing; all three
 * lead to checkJavaPath, which runs one check at a time, and checkFinished stores the result and
 * status that validate later reads. Memory edits pass through a timer into the observed values,
 * which drive the memory icon and trigger a new check. With auto-download on, the manual controls
 * are hidden and no working Java is needed to go on. Settings are only read here, in initialize;
 * the owner collects the choices through the getters.
 */
#include "JavaWizardWidget.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/ApplicationServices.h"
#include "core/Config.h"
#include "core/FileSystem.h"
#include "core/GameServices.h"
#include "core/GlobalSettingKeys.h"
#include "core/SettingsObject.h"
#include "java/JavaInstall.h"
#include "java/JavaInstallList.h"
#include "java/JavaUtils.h"
#include "java/MemoryThresholds.h"
#include "ui/desktop/DesktopServices.h"
#include "ui/java/InstallJavaDialog.h"
#include "ui/java/JavaCommon.h"
#include "ui/messagebox/CustomMessageBox.h"
#include "ui/widgets/VersionSelectWidget.h"

namespace {

// Builds a spin box for a size in MiB. The upper limit of 1048576 MiB is 1 TiB. A new QSpinBox
// holds 0, so setRange lifts it to the minimum at once.
QSpinBox *memoryBox(QWidget *parent, const char *name, int minimum, int step)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(minimum, 1048576);
    box->setSingleStep(step);
    return box;
}

}  // namespace

// The icons are loaded before setupUi because the status button takes yellowIcon there. The
// signals are connected after it, so the value changes that setRange causes while the boxes are
// built do not start the memory timer.
JavaWizardWidget::JavaWizardWidget(QWidget *parent) : QWidget(parent)
{
    m_availableMemory = MemoryThresholds::totalRamMiB();
    goodIcon = QIcon::fromTheme(QStringLiteral("status-good"));
    yellowIcon = QIcon::fromTheme(QStringLiteral("status-yellow"));
    badIcon = QIcon::fromTheme(QStringLiteral("status-bad"));
    m_memoryTimer = new QTimer(this);
    // Single shot, so that one burst of edits leads to one call of memoryValueChanged instead of a
    // repeating one.
    m_memoryTimer->setSingleShot(true);
    setupUi();

    connect(m_minMemSpinBox, &QSpinBox::valueChanged, this, &JavaWizardWidget::onSpinBoxValueChanged);
    connect(m_maxMemSpinBox, &QSpinBox::valueChanged, this, &JavaWizardWidget::onSpinBoxValueChanged);
    connect(m_permGenSpinBox, &QSpinBox::valueChanged, this, &JavaWizardWidget::onSpinBoxValueChanged);
    connect(m_memoryTimer, &QTimer::timeout, this, &JavaWizardWidget::memoryValueChanged);
    connect(m_versionWidget, &VersionSelectWidget::selectedVersionChanged, this, &JavaWizardWidget::javaVersionSelected);
    connect(m_javaBrowseBtn, &QPushButton::clicked, this, &JavaWizardWidget::on_javaBrowseBtn_clicked);
    // textEdited fires only for typing, not for setText. Code that fills the field itself, as the
    // browse and version handlers do, must therefore start the check on its own.
    connect(m_javaPathTextBox, &QLineEdit::textEdited, this, &JavaWizardWidget::javaPathEdited);
    connect(m_javaStatusBtn, &QToolButton::clicked, this, &JavaWizardWidget::on_javaStatusBtn_clicked);
    // The button exists only when the Java downloader is enabled in the build configuration.
    if (m_javaDownloadBtn)
        connect(m_javaDownloadBtn, &QPushButton::clicked, this, &JavaWizardWidget::javaDownloadBtn_clicked);
}

// Covers a spacer that was never added or was taken out again. The layout can still be queried
// here, because the QWidget base destructor deletes it only after this body has run.
JavaWizardWidget::~JavaWizardWidget()
{
    // The layout owns the spacer only while it holds it.
    if (m_verticalSpacer && m_verticalLayout->indexOf(m_verticalSpacer) < 0)
        delete m_verticalSpacer;
}

// Creates the controls and the links between the two checkboxes, then calls retranslate for most
// of the texts. The auto-download box and the download button are created under the same
// condition, so either both exist or both are null.
void JavaWizardWidget::setupUi()
{
    setObjectName(QStringLiteral("javaSettingsWidget"));
    m_verticalLayout = new QVBoxLayout(this);
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

    m_memoryGroupBox = new QGroupBox(this);
    m_memoryGroupBox->setObjectName(QStringLiteral("memoryGroupBox"));
    m_gridLayout_2 = new QGridLayout(m_memoryGroupBox);
    m_gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    m_gridLayout_2->setColumnStretch(0, 1);
    m_labelMinMem = new QLabel(m_memoryGroupBox);
    m_labelMinMem->setObjectName(QStringLiteral("labelMinMem"));
    m_gridLayout_2->addWidget(m_labelMinMem, 0, 0);
    m_minMemSpinBox = memoryBox(m_memoryGroupBox, "minMemSpinBox", 8, 128);
    m_gridLayout_2->addWidget(m_minMemSpinBox, 0, 1);
    m_labelMinMem->setBuddy(m_minMemSpinBox);
    m_labelMaxMem = new QLabel(m_memoryGroupBox);
    m_labelMaxMem->setObjectName(QStringLiteral("labelMaxMem"));
    m_gridLayout_2->addWidget(m_labelMaxMem, 1, 0);
    m_maxMemSpinBox = memoryBox(m_memoryGroupBox, "maxMemSpinBox", 8, 128);
    m_gridLayout_2->addWidget(m_maxMemSpinBox, 1, 1);
    m_labelMaxMem->setBuddy(m_maxMemSpinBox);
    m_labelMaxMemIcon = new QLabel(m_memoryGroupBox);
    m_labelMaxMemIcon->setObjectName(QStringLiteral("labelMaxMemIcon"));
    m_gridLayout_2->addWidget(m_labelMaxMemIcon, 1, 2);
    m_labelPermGen = new QLabel(QStringLiteral("PermGen:"), m_memoryGroupBox);
    m_labelPermGen->setObjectName(QStringLiteral("labelPermGen"));
    m_gridLayout_2->addWidget(m_labelPermGen, 2, 0);
    m_permGenSpinBox = memoryBox(m_memoryGroupBox, "permGenSpinBox", 4, 8);
    m_gridLayout_2->addWidget(m_permGenSpinBox, 2, 1);
    m_labelPermGen->setBuddy(m_permGenSpinBox);
    // PermGen stays hidden until javaVersionSelected meets a Java that needs it. permGenEnabled
    // reads this hidden state, so hiding the box also keeps its value out of the check.
    m_labelPermGen->hide();
    m_permGenSpinBox->hide();
    m_verticalLayout->addWidget(m_memoryGroupBox);

    m_autoJavaGroupBox = new QGroupBox(this);
    m_autoJavaGroupBox->setObjectName(QStringLiteral("autoJavaGroupBox"));
    m_veriticalJavaLayout = new QVBoxLayout(m_autoJavaGroupBox);
    m_veriticalJavaLayout->setObjectName(QStringLiteral("veriticalJavaLayout"));
    m_autodetectJavaCheckBox = new QCheckBox(m_autoJavaGroupBox);
    m_autodetectJavaCheckBox->setObjectName(QStringLiteral("autodetectJavaCheckBox"));
    m_autodetectJavaCheckBox->setChecked(true);
    m_veriticalJavaLayout->addWidget(m_autodetectJavaCheckBox);
    if (BuildConfig.javaDownloaderEnabled) {
        m_autodownloadCheckBox = new QCheckBox(m_autoJavaGroupBox);
        m_autodownloadCheckBox->setObjectName(QStringLiteral("autodownloadCheckBox"));
        // Sets the starting state by hand, since the detect box was checked before the handler
        // that keeps the two in step is connected.
        m_autodownloadCheckBox->setEnabled(m_autodetectJavaCheckBox->isChecked());
        m_veriticalJavaLayout->addWidget(m_autodownloadCheckBox);
    }
    m_verticalLayout->addWidget(m_autoJavaGroupBox);

    m_horizontalBtnLayout = new QHBoxLayout();
    m_horizontalBtnLayout->setObjectName(QStringLiteral("horizontalBtnLayout"));
    if (BuildConfig.javaDownloaderEnabled) {
        m_javaDownloadBtn = new QPushButton(tr("Download Java"), this);
        m_javaDownloadBtn->setObjectName(QStringLiteral("javaDownloadBtn"));
        m_horizontalBtnLayout->addWidget(m_javaDownloadBtn);
    }
    m_verticalLayout->addLayout(m_horizontalBtnLayout);

    m_versionWidget = new VersionSelectWidget(this);
    m_versionWidget->setObjectName(QStringLiteral("versionWidget"));
    // The stretch of 1 gives the list the spare height. Once auto-download hides the list, the
    // spacer takes over that role.
    m_verticalLayout->addWidget(m_versionWidget, 1);

    m_horizontalLayout = new QHBoxLayout();
    m_horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_javaPathTextBox = new QLineEdit(this);
    m_javaPathTextBox->setObjectName(QStringLiteral("javaPathTextBox"));
    m_horizontalLayout->addWidget(m_javaPathTextBox);
    m_javaBrowseBtn = new QPushButton(this);
    m_javaBrowseBtn->setObjectName(QStringLiteral("javaBrowseBtn"));
    m_horizontalLayout->addWidget(m_javaBrowseBtn);
    m_javaStatusBtn = new QToolButton(this);
    m_javaStatusBtn->setObjectName(QStringLiteral("javaStatusBtn"));
    m_javaStatusBtn->setIcon(yellowIcon);
    m_javaStatusBtn->setAccessibleName(tr("Java status"));
    m_horizontalLayout->addWidget(m_javaStatusBtn);
    m_verticalLayout->addLayout(m_horizontalLayout);

    // Only created here, not yet added; the auto-download handler puts it into the layout and
    // takes it out.
    m_verticalSpacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);

    if (m_autodownloadCheckBox) {
        // Auto-download depends on auto-detection. Switching detection off also unchecks the
        // download box, which runs the handler below and brings the manual controls back.
        // Switching detection on again only enables the box and does not check it.
        connect(m_autodetectJavaCheckBox, &QCheckBox::stateChanged, this, [this](int state) {
            m_autodownloadCheckBox->setEnabled(state == Qt::Checked);
            if (state != Qt::Checked)
                m_autodownloadCheckBox->setChecked(false);
        });
        connect(m_autodownloadCheckBox, &QCheckBox::stateChanged, this, [this](int state) {
            const bool automatic = state == Qt::Checked;
            // The download button can be used without a null check, because this handler is
            // connected only when the auto-download box exists, and the button is created under
            // the same condition.
            for (QWidget *manual : {static_cast<QWidget *>(m_versionWidget), static_cast<QWidget *>(m_javaStatusBtn),
                                    static_cast<QWidget *>(m_javaBrowseBtn), static_cast<QWidget *>(m_javaPathTextBox),
                                    static_cast<QWidget *>(m_javaDownloadBtn)})
                manual->setVisible(!automatic);
            // Asks the layout itself whether it holds the spacer, so that it is not added twice.
            // removeItem does not delete the spacer but hands ownership back to this widget, which
            // lets the same one be added again later.
            const bool holdsSpacer = m_verticalLayout->indexOf(m_verticalSpacer) >= 0;
            if (automatic && !holdsSpacer)
                m_verticalLayout->addSpacerItem(m_verticalSpacer);
            else if (!automatic && holdsSpacer)
                m_verticalLayout->removeItem(m_verticalSpacer);
            // A downloaded Java is 64-bit, so the memory notice depends on this box too.
            updateThresholds();
        });
    }
    retranslate();
}

void JavaWizardWidget::retranslate()
{
    m_memoryGroupBox->setTitle(tr("Memory"));
    for (QSpinBox *box : {m_minMemSpinBox, m_maxMemSpinBox, m_permGenSpinBox})
        box->setSuffix(tr(" MiB"));
    m_maxMemSpinBox->setToolTip(tr("The maximum amount of memory Minecraft is allowed to use."));
    m_minMemSpinBox->setToolTip(tr("The amount of memory Minecraft is started with."));
    m_labelMinMem->setText(tr("Minimum memory allocation:"));
    m_labelMaxMem->setText(tr("Maximum memory allocation:"));
    m_permGenSpinBox->setToolTip(tr("The amount of memory available to store loaded Java classes."));
    m_javaBrowseBtn->setText(tr("Browse"));
    if (m_autodownloadCheckBox)
        m_autodownloadCheckBox->setText(tr("Auto-download Mojang Java"));
    m_autodetectJavaCheckBox->setText(tr("Auto-detect Java version"));
    m_autoJavaGroupBox->setTitle(tr("Autodetect Java"));
}

// Connects the list to its source and loads the stored memory sizes. Without application services
// the observed values keep what they held before.
void JavaWizardWidget::initialize()
{
    if (GameServices *services = GameServices::instance())
        m_versionWidget->initialize(services->javaInstallList(), false);
    m_versionWidget->selectSearch();
    m_versionWidget->setResizeOn(2);
    if (ApplicationServices *services = ApplicationServices::instance()) {
        auto s = services->settings();
        observedMinMemory = s->get(GlobalSettingKeys::MinMemAlloc);
        observedMaxMemory = s->get(GlobalSettingKeys::MaxMemAlloc);
        observedPermGenMemory = s->get(GlobalSettingKeys::PermGen);
    }
    // The observed values are set before the boxes. setValue starts the memory timer, but when it
    // fires, memoryValueChanged finds boxes and observed values equal and returns without a check.
    // A stored 4096, for example, is compared with a box that shows 4096.
    m_minMemSpinBox->setValue(observedMinMemory);
    m_maxMemSpinBox->setValue(observedMaxMemory);
    m_permGenSpinBox->setValue(observedPermGenMemory);
    updateThresholds();
    // Done last, since checking the box runs the handler that hides the manual controls and
    // updates the memory icon from the values loaded above.
    if (m_autodownloadCheckBox)
        m_autodownloadCheckBox->setChecked(true);
}

// Loads the list of Java installations. It does nothing while auto-download is on, as the list is
// hidden then, and without the checker's own file it reports that instead of loading.
void JavaWizardWidget::refresh()
{
    if (m_autodownloadCheckBox && m_autodownloadCheckBox->isChecked())
        return;
    if (JavaUtils::getJavaCheckPath().isEmpty()) {
        JavaCommon::javaCheckNotFound(this);
        return;
    }
    m_versionWidget->loadList(false);
}

// Decides whether the wizard may go on. A running check rejects, and a good result accepts
// everything, even with auto-download checked. For the other states auto-download accepts the
// memory values alone, and otherwise the user is asked.
JavaWizardWidget::ValidationOutcome JavaWizardWidget::validate()
{
    switch (m_status) {
    case JavaStatus::InProgress: return ValidationOutcome::Reject;
    case JavaStatus::Good: return ValidationOutcome::AcceptAll;
    default: break;
    }
    if (m_autodownloadCheckBox && m_autodownloadCheckBox->isChecked())
        return ValidationOutcome::AcceptMemoryOnly;
    // Compares with the larger of the two boxes, the value the check receives as maximum. The
    // limit itself still passes; only a value above it selects the 32-bit text.
    const bool wants32BitMemory = m_result.architecture == QLatin1String("32") && quint64(maxHeapSize()) > MemoryThresholds::max32BitMiB;
    const QString title = wants32BitMemory ? tr("32-bit Java detected") : tr("No Java version selected");
    const QString text = wants32BitMemory
                             ? tr("You selected a 32-bit installation of Java, but allocated more than 2048MiB as maximum memory.\n%1 will not be "
                                  "able to start Minecraft.\nDo you wish to proceed?\n\nYou can change the Java version in the settings later.\n")
                             : tr("You either didn't select a Java version or selected one that does not work.\n%1 will not be able to start "
                                  "Minecraft.\nDo you wish to proceed without a functional version of Java?\n\nYou can change the Java version "
                                  "in the settings later.\n");
    QMessageBox box(QMessageBox::Warning, title, text.arg(BuildConfig.productDisplayName), QMessageBox::Yes | QMessageBox::No | QMessageBox::Help,
                    this);
    box.setDefaultButton(QMessageBox::NoButton);
    // Only Yes goes on, and then without the Java path. Help opens the page and keeps the user
    // here, as do No and closing the box.
    switch (box.exec()) {
    case QMessageBox::Yes: return ValidationOutcome::AcceptMemoryOnly;
    case QMessageBox::Help:
        DesktopServices::openUrl(QUrl(BuildConfig.helpPageUrlTemplate.arg(QStringLiteral("java-wizard"))));
        return ValidationOutcome::Reject;
    default: return ValidationOutcome::Reject;
    }
}

QString JavaWizardWidget::javaPath() const
{
    return m_javaPathTextBox->text();
}

// The two boxes may be filled in the wrong way round, so the smaller value counts as the minimum
// and the larger as the maximum. With 4096 in the minimum box and 2048 in the maximum box, this
// returns 2048 and maxHeapSize returns 4096.
int JavaWizardWidget::minHeapSize() const
{
    return std::min(m_minMemSpinBox->value(), m_maxMemSpinBox->value());
}

int JavaWizardWidget::maxHeapSize() const
{
    return std::max(m_minMemSpinBox->value(), m_maxMemSpinBox->value());
}

// Uses isHidden, which tells whether this box itself was hidden. isVisible would also be false
// while the page around it is not shown, and the PermGen size would then be dropped.
bool JavaWizardWidget::permGenEnabled() const
{
    return !m_permGenSpinBox->isHidden();
}

int JavaWizardWidget::permGenSize() const
{
    return m_permGenSpinBox->value();
}

bool JavaWizardWidget::autoDetectJava() const
{
    return m_autodetectJavaCheckBox->isChecked();
}

bool JavaWizardWidget::autoDownloadJava() const
{
    return m_autodownloadCheckBox && m_autodownloadCheckBox->isChecked();
}

// Shows how the maximum heap fits the system memory and the Java in use. It reads the observed
// values, not the boxes, so callers must update those first. They are passed unsorted: ordering
// them as minHeapSize does would hide a maximum that lies below the minimum.
void JavaWizardWidget::updateThresholds()
{
    using MemoryThresholds::Notice;
    const bool automatic = m_autodownloadCheckBox && m_autodownloadCheckBox->isChecked();
    const Notice notice = MemoryThresholds::notice(quint64(observedMaxMemory), quint64(observedMinMemory), m_availableMemory,
                                                   !automatic && !m_result.is64Bit);
    QIcon icon = goodIcon;
    QString tip;
    switch (notice) {
    case Notice::ExceedsSystem:
        icon = badIcon;
        tip = tr("Your maximum memory allocation exceeds your system memory capacity.");
        break;
    case Notice::CloseToSystem:
        icon = yellowIcon;
        tip = tr("Your maximum memory allocation approaches your system memory capacity.");
        break;
    case Notice::BelowMinimum:
        icon = yellowIcon;
        tip = tr("Your maximum memory allocation is smaller than the minimum value");
        break;
    case Notice::Exceeds32Bit:
        icon = badIcon;
        tip = tr("You are exceeding the maximum allocation supported by 32-bit installations of Java.");
        break;
    case Notice::None: break;
    }
    // QFontInfo gives the pixel size of the font really used, whereas QFont::pixelSize is -1 for a
    // font set in points. The icon thus matches the height of the text.
    const int side = QFontInfo(m_labelMaxMemIcon->font()).pixelSize();
    m_labelMaxMemIcon->setPixmap(icon.pixmap(side, side));
    // Also set when there is no notice, where the empty text removes the tip of an earlier one.
    m_labelMaxMemIcon->setToolTip(tip);
}

// Keeps the stored status and the button icon in step, so status changes should go through here.
// The states not named in the switch are the failures and get the bad icon.
void JavaWizardWidget::setJavaStatus(JavaStatus status)
{
    m_status = status;
    switch (status) {
    case JavaStatus::Good: m_javaStatusBtn->setIcon(goodIcon); break;
    case JavaStatus::NoResult:
    case JavaStatus::InProgress: m_javaStatusBtn->setIcon(yellowIcon); break;
    default: m_javaStatusBtn->setIcon(badIcon); break;
    }
}

void JavaWizardWidget::onSpinBoxValueChanged(int)
{
    // Each start resets the running timer, so the values are taken over 500 ms after the last
    // change. Four quick steps of 128 from 1024 to 1536 cause one check, not four.
    m_memoryTimer->start(500);
}

// Takes the settled box values over as the observed ones and tests the current Java again, since
// the sizes are part of what the checker is given. It returns early if the boxes are back at the
// values already observed.
void JavaWizardWidget::memoryValueChanged()
{
    const int min = m_minMemSpinBox->value();
    const int max = m_maxMemSpinBox->value();
    const int permGen = m_permGenSpinBox->value();
    if (min == observedMinMemory && max == observedMaxMemory && permGen == observedPermGenMemory)
        return;
    observedMinMemory = min;
    observedMaxMemory = max;
    observedPermGenMemory = permGen;
    checkJavaPathOnEdit(m_javaPathTextBox->text());
    updateThresholds();
}

void JavaWizardWidget::javaPathEdited(const QString &path)
{
    checkJavaPathOnEdit(path);
}

// Copies a Java picked in the list into the path field and tests it. A null version, or one that
// is not a JavaInstall, leaves the field and the status as they are.
void JavaWizardWidget::javaVersionSelected(BaseVersion::Ptr version)
{
    auto java = std::dynamic_pointer_cast<JavaInstall>(version);
    if (!java)
        return;
    const bool permGen = java->version.requiresPermGen();
    // Must come before checkJavaPath, which asks permGenEnabled whether to pass a PermGen size. In
    // the other order the check would start with the choice made for the previous Java.
    m_labelPermGen->setVisible(permGen);
    m_permGenSpinBox->setVisible(permGen);
    m_javaPathTextBox->setText(java->path);
    checkJavaPath(java->path);
}

// Filters typed paths, so that a check does not run for whatever the text happens to name. Only a
// path that resolves to a file name containing "java", in any case, is checked. Other text, such
// as a half-typed path that resolves to nothing, gives NoResult rather than Missing. During a
// check the status is left to checkFinished.
void JavaWizardWidget::checkJavaPathOnEdit(const QString &path)
{
    const QString resolved = FS::ResolveExecutable(path);
    if (QFileInfo(resolved).fileName().toLower().contains(QLatin1String("java"))) {
        checkJavaPath(path);
    } else if (!m_checker) {
        setJavaStatus(JavaStatus::NoResult);
    }
}

void JavaWizardWidget::checkJavaPath(const QString &path)
{
    if (m_checker) {
        // Only the newest path is kept. If B and then C arrive while A is being checked, B is
        // overwritten and C runs after A. Just the path is stored; the memory sizes are read when
        // its check starts.
        queuedCheck = path;
        return;
    }
    if (FS::ResolveExecutable(path).isEmpty()) {
        setJavaStatus(JavaStatus::Missing);
        return;
    }
    setJavaStatus(JavaStatus::InProgress);
    // A PermGen size of 0 stands for a Java that does not need one.
    m_checker.reset(new JavaChecker(path, QString(), minHeapSize(), maxHeapSize(), permGenEnabled() ? m_permGenSpinBox->value() : 0, 0));
    connect(m_checker.get(), &JavaChecker::checkFinished, this, &JavaWizardWidget::checkFinished);
    m_checker->start();
}

// Stores the result before the status and the memory icon are updated, as updateThresholds reads
// its 64-bit flag. Afterwards it starts the check that was queued meanwhile, if there is one.
void JavaWizardWidget::checkFinished(const JavaChecker::Result &result)
{
    m_result = result;
    switch (result.validity) {
    case JavaChecker::Result::Validity::Valid: setJavaStatus(JavaStatus::Good); break;
    case JavaChecker::Result::Validity::BadOutput: setJavaStatus(JavaStatus::BadOutput); break;
    case JavaChecker::Result::Validity::CheckFailed: setJavaStatus(JavaStatus::StartFailed); break;
    }
    updateThresholds();
    // Has to happen before the queued path is handled. While m_checker is set, checkJavaPath would
    // only queue the path again and no check would start.
    m_checker.reset();
    if (!queuedCheck.isNull()) {
        // Copied and cleared first, so that the same path is not run again after the next check.
        // The copy also matters because checkJavaPath takes its argument by reference.
        const QString next = queuedCheck;
        queuedCheck = QString();
        checkJavaPath(next);
    }
}

void JavaWizardWidget::on_javaBrowseBtn_clicked()
{
    const QString chosen = QFileDialog::getOpenFileName(this, tr("Find Java executable"), QString(), tr("Java (%1)").arg(QStringLiteral("java")));
    // The dialog returns an empty string when it is cancelled; the old path and status then stay.
    if (chosen.isEmpty())
        return;
    const QString path = FS::NormalizePath(chosen);
    m_javaPathTextBox->setText(path);
    // Calls the check directly, without the name filter for typed text, because a file picked here
    // is a deliberate choice.
    checkJavaPath(path);
}

// Explains the last result. With no result yet, the click starts a check of the current text
// instead, whatever the file is called, and during a check it does nothing. Only finished states
// reach the message box.
void JavaWizardWidget::on_javaStatusBtn_clicked()
{
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::Critical;
    const auto withOutput = [](QString intro, const QString &output) {
        // The output is escaped before line breaks become tags; the other way round, the tags
        // would be escaped too and appear as text. "a<b", a line break and "c" become "a&lt;b<br
        // />c".
        if (!output.isEmpty())
            intro += QStringLiteral("<font color=\"red\">%1</font>").arg(output.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br />")));
        return intro;
    };
    switch (m_status) {
    case JavaStatus::NoResult: checkJavaPath(m_javaPathTextBox->text()); return;
    case JavaStatus::InProgress: return;
    case JavaStatus::Good:
        icon = QMessageBox::Information;
        title = tr("Java test success");
        // Both values go into a single arg call, so a "%2" inside the first reported value is not
        // taken for a placeholder.
        text = tr("Java test succeeded!<br />Platform reported: %1<br />Java version reported: %2<br />")
                   .arg(m_result.realArchitecture.toHtmlEscaped(), m_result.javaVersion.toString().toHtmlEscaped());
        break;
    case JavaStatus::Missing:
        title = tr("Java test failure");
        text = tr("The specified file either doesn't exist or is not a proper executable.");
        break;
    case JavaStatus::StartFailed:
        title = tr("Java test failure");
        text = withOutput(tr("The specified Java binary didn't start properly.<br />"), m_result.standardError);
        break;
    case JavaStatus::BadOutput:
        title = tr("Java test failure");
        text = withOutput(tr("The specified Java binary returned unexpected results:<br />"), m_result.standardOutput);
        break;
    }
    QMessageBox *box = CustomMessageBox::selectable(this, title, text, icon, QMessageBox::Ok, QMessageBox::NoButton);
    // show returns at once and no pointer is kept, so the box has to delete itself when it is
    // closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

// exec blocks until the dialog is closed, which is why the dialog can live on the stack.
void JavaWizardWidget::javaDownloadBtn_clicked()
{
    Java::InstallDialog dialog(QString(), nullptr, this);
    dialog.exec();
}
