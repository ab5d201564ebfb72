/*
 * Builds the form for copying an instance and keeps its boxes in step with an InstanceCopyPrefs
 * value. Form::setupUi() creates the widgets and connects the slots by object name, so from then
 * on a box changed by code runs its slot just as a click does. An option's slot first passes the
 * new state to m_selectedOptions and then, where other boxes depend on it, calls the update
 * methods, which set those boxes from the options. Symbolic links, hard links and cloning exclude
 * one another, and a mode the file system does not support stays disabled.
 */
#include "CopyInstanceDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

#include "ui/icons/IconPicking.h"
#include "ui/desktop/DesktopServices.h"
#include "core/Config.h"
#include "ui/ApplicationLists.h"
#include "instances/BaseInstance.h"
#include "instances/InstanceList.h"

// Plain pointers to the dialog's widgets, filled by setupUi() and not to be read before it has
// run. The widgets belong to their Qt parents, so destroying Form frees none of them.
struct CopyInstanceDialog::Form {
    QToolButton *iconButton;
    QLineEdit *instNameTextBox;
    QLabel *labelVersion_3;
    // An editable combo box listing the instance groups, not a QGroupBox.
    QComboBox *groupBox;
    QGroupBox *copyOptionsGroup;
    QCheckBox *keepPlaytimeCheckbox;
    QCheckBox *copyScreenshotsCheckbox;
    QCheckBox *copySavesCheckbox;
    QCheckBox *copyShaderPacksCheckbox;
    QCheckBox *copyGameOptionsCheckbox;
    QCheckBox *copyServersCheckbox;
    QCheckBox *copyResPacksCheckbox;
    QCheckBox *copyModsCheckbox;
    QCheckBox *selectAllCheckbox;
    QLabel *advancedOptionsLabel;
    QGroupBox *linkFilesGroup;
    QLabel *linkOptionsLabel;
    QCheckBox *symbolicLinksCheckbox;
    QCheckBox *recursiveLinkCheckbox;
    QCheckBox *hardLinksCheckbox;
    QCheckBox *dontLinkSavesCheckbox;
    QGroupBox *horizontalGroupBox;
    QCheckBox *useCloneCheckbox;
    QLabel *cloneSupportedLabel;
    QDialogButtonBox *buttonBox;

    static QFrame *line(QWidget *parent, const char *name)
    {
        auto *frame = new QFrame(parent);
        frame->setObjectName(QString::fromLatin1(name));
        frame->setFrameShape(QFrame::HLine);
        frame->setFrameShadow(QFrame::Sunken);
        return frame;
    }

    // The name is more than a label: connectSlotsByName() uses it to find the slot, so
    // `copyModsCheckbox` is what ties that box to on_copyModsCheckbox_stateChanged(). Renaming
    // only one of the two would leave the box without effect on the options.
    static QCheckBox *checkBox(QWidget *parent, const char *name)
    {
        auto *box = new QCheckBox(parent);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    }

    // Creates the widgets from top to bottom, then sets their texts, and connects the signals at
    // the end. Everything else in the dialog relies on this having run first.
    void setupUi(CopyInstanceDialog *dialog)
    {
        dialog->setObjectName(QStringLiteral("CopyInstanceDialog"));
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->resize(575, 695);
        dialog->setWindowIcon(QIcon::fromTheme(QStringLiteral("copy")));
        auto *verticalLayout = new QVBoxLayout(dialog);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

        auto *iconBtnLayout = new QHBoxLayout();
        iconBtnLayout->setObjectName(QStringLiteral("iconBtnLayout"));
        // Equal expanding spacers on both sides keep the icon button centred.
        iconBtnLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        iconButton = new QToolButton(dialog);
        iconButton->setObjectName(QStringLiteral("iconButton"));
        // Replaced when the constructor calls showIcon() with the original's own key.
        iconButton->setIcon(IconPicking::iconFor(QStringLiteral("grass")));
        iconButton->setIconSize(QSize(80, 80));
        iconBtnLayout->addWidget(iconButton);
        iconBtnLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        verticalLayout->addLayout(iconBtnLayout);

        instNameTextBox = new QLineEdit(dialog);
        instNameTextBox->setObjectName(QStringLiteral("instNameTextBox"));
        verticalLayout->addWidget(instNameTextBox);
        verticalLayout->addWidget(line(dialog, "line"));

        auto *groupDropdownLayout = new QGridLayout();
        groupDropdownLayout->setObjectName(QStringLiteral("groupDropdownLayout"));
        groupDropdownLayout->setVerticalSpacing(6);
        labelVersion_3 = new QLabel(dialog);
        labelVersion_3->setObjectName(QStringLiteral("labelVersion_3"));
        groupDropdownLayout->addWidget(labelVersion_3, 0, 0);
        groupBox = new QComboBox(dialog);
        groupBox->setObjectName(QStringLiteral("groupBox"));
        // Lets the user type a group that is not in the list. It also gives the box the line edit
        // on which the constructor sets a placeholder; without it lineEdit() would be null.
        groupBox->setEditable(true);
        groupBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        groupDropdownLayout->addWidget(groupBox, 0, 1, 1, 2);
        // The label keeps its own width; the box takes the rest.
        groupDropdownLayout->setColumnStretch(1, 1);
        groupDropdownLayout->setColumnStretch(2, 1);
        labelVersion_3->setBuddy(groupBox);
        verticalLayout->addLayout(groupDropdownLayout);

        copyOptionsGroup = new QGroupBox(dialog);
        copyOptionsGroup->setObjectName(QStringLiteral("copyOptionsGroup"));
        auto *copyOptionsLayout = new QGridLayout(copyOptionsGroup);
        copyOptionsLayout->setObjectName(QStringLiteral("copyOptionsLayout"));
        keepPlaytimeCheckbox = checkBox(copyOptionsGroup, "keepPlaytimeCheckbox");
        copyScreenshotsCheckbox = checkBox(copyOptionsGroup, "copyScreenshotsCheckbox");
        copySavesCheckbox = checkBox(copyOptionsGroup, "copySavesCheckbox");
        copyShaderPacksCheckbox = checkBox(copyOptionsGroup, "copyShaderPacksCheckbox");
        copyGameOptionsCheckbox = checkBox(copyOptionsGroup, "copyGameOptionsCheckbox");
        copyServersCheckbox = checkBox(copyOptionsGroup, "copyServersCheckbox");
        copyResPacksCheckbox = checkBox(copyOptionsGroup, "copyResPacksCheckbox");
        copyModsCheckbox = checkBox(copyOptionsGroup, "copyModsCheckbox");
        selectAllCheckbox = checkBox(copyOptionsGroup, "selectAllCheckbox");
        copyOptionsLayout->addWidget(keepPlaytimeCheckbox, 1, 0);
        copyOptionsLayout->addWidget(copyScreenshotsCheckbox, 1, 1);
        copyOptionsLayout->addWidget(copySavesCheckbox, 3, 0);
        copyOptionsLayout->addWidget(copyShaderPacksCheckbox, 3, 1);
        copyOptionsLayout->addWidget(copyGameOptionsCheckbox, 5, 0);
        copyOptionsLayout->addWidget(copyServersCheckbox, 5, 1);
        copyOptionsLayout->addWidget(copyResPacksCheckbox, 6, 0);
        copyOptionsLayout->addWidget(copyModsCheckbox, 6, 1);
        copyOptionsLayout->addWidget(selectAllCheckbox, 7, 1);
        verticalLayout->addWidget(copyOptionsGroup);
        verticalLayout->addWidget(line(dialog, "line_2"));

        advancedOptionsLabel = new QLabel(dialog);
        advancedOptionsLabel->setObjectName(QStringLiteral("advancedOptionsLabel"));
        advancedOptionsLabel->setAlignment(Qt::AlignCenter);
        verticalLayout->addWidget(advancedOptionsLabel);

        auto *copyModeLayout = new QVBoxLayout();
        copyModeLayout->setObjectName(QStringLiteral("copyModeLayout"));
        linkFilesGroup = new QGroupBox(dialog);
        linkFilesGroup->setObjectName(QStringLiteral("linkFilesGroup"));
        linkFilesGroup->setFlat(false);
        linkFilesGroup->setCheckable(false);
        auto *linkOptionsLayout = new QVBoxLayout(linkFilesGroup);
        linkOptionsLayout->setObjectName(QStringLiteral("linkOptionsLayout"));
        linkOptionsLabel = new QLabel(linkFilesGroup);
        linkOptionsLabel->setObjectName(QStringLiteral("linkOptionsLabel"));
        linkOptionsLabel->setAlignment(Qt::AlignCenter);
        linkOptionsLayout->addWidget(linkOptionsLabel);
        auto *linkOptionsGridLayout = new QGridLayout();
        linkOptionsGridLayout->setObjectName(QStringLiteral("linkOptionsGridLayout"));
        linkOptionsGridLayout->setContentsMargins(6, 6, 6, 6);
        symbolicLinksCheckbox = checkBox(linkFilesGroup, "symbolicLinksCheckbox");
        recursiveLinkCheckbox = checkBox(linkFilesGroup, "recursiveLinkCheckbox");
        // Linking recursively means nothing until a link mode is chosen; updateLinkOptions()
        // enables the box for symbolic links.
        recursiveLinkCheckbox->setEnabled(false);
        hardLinksCheckbox = checkBox(linkFilesGroup, "hardLinksCheckbox");
        dontLinkSavesCheckbox = checkBox(linkFilesGroup, "dontLinkSavesCheckbox");
        dontLinkSavesCheckbox->setEnabled(false);
        linkOptionsGridLayout->addWidget(symbolicLinksCheckbox, 2, 0);
        linkOptionsGridLayout->addWidget(recursiveLinkCheckbox, 2, 1);
        linkOptionsGridLayout->addWidget(hardLinksCheckbox, 3, 0);
        linkOptionsGridLayout->addWidget(dontLinkSavesCheckbox, 3, 1);
        linkOptionsLayout->addLayout(linkOptionsGridLayout);
        copyModeLayout->addWidget(linkFilesGroup);

        horizontalGroupBox = new QGroupBox(dialog);
        horizontalGroupBox->setObjectName(QStringLiteral("horizontalGroupBox"));
        auto *useCloneLayout = new QHBoxLayout(horizontalGroupBox);
        useCloneLayout->setObjectName(QStringLiteral("useCloneLayout"));
        useCloneCheckbox = checkBox(horizontalGroupBox, "useCloneCheckbox");
        // Stays disabled until updateUseCloneCheckbox() finds that the file system can clone and
        // that no link mode is on.
        useCloneCheckbox->setEnabled(false);
        useCloneLayout->addWidget(useCloneCheckbox);
        useCloneLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        cloneSupportedLabel = new QLabel(horizontalGroupBox);
        cloneSupportedLabel->setObjectName(QStringLiteral("cloneSupportedLabel"));
        cloneSupportedLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        cloneSupportedLabel->setMargin(4);
        useCloneLayout->addWidget(cloneSupportedLabel);
        copyModeLayout->addWidget(horizontalGroupBox);
        verticalLayout->addLayout(copyModeLayout);

        buttonBox = new QDialogButtonBox(dialog);
        buttonBox->setObjectName(QStringLiteral("buttonBox"));
        buttonBox->setOrientation(Qt::Horizontal);
        // Help neither accepts nor rejects the dialog, so the two connections below do not cover
        // it; the constructor connects it to help().
        buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help);
        verticalLayout->addWidget(buttonBox);

        retranslateUi(dialog);
        QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
        QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);

        QWidget::setTabOrder(iconButton, instNameTextBox);
        QWidget::setTabOrder(instNameTextBox, groupBox);
        QWidget::setTabOrder(groupBox, keepPlaytimeCheckbox);
        QWidget::setTabOrder(keepPlaytimeCheckbox, copyScreenshotsCheckbox);
        QWidget::setTabOrder(copyScreenshotsCheckbox, copySavesCheckbox);
        QWidget::setTabOrder(copySavesCheckbox, copyShaderPacksCheckbox);
        QWidget::setTabOrder(copyShaderPacksCheckbox, copyGameOptionsCheckbox);
        QWidget::setTabOrder(copyGameOptionsCheckbox, copyServersCheckbox);
        QWidget::setTabOrder(copyServersCheckbox, copyResPacksCheckbox);
        QWidget::setTabOrder(copyResPacksCheckbox, copyModsCheckbox);
        QWidget::setTabOrder(copyModsCheckbox, symbolicLinksCheckbox);
        QWidget::setTabOrder(symbolicLinksCheckbox, recursiveLinkCheckbox);
        QWidget::setTabOrder(recursiveLinkCheckbox, hardLinksCheckbox);
        QWidget::setTabOrder(hardLinksCheckbox, dontLinkSavesCheckbox);
        QWidget::setTabOrder(dontLinkSavesCheckbox, useCloneCheckbox);
        // Must come after the widgets have been created and named, since it searches the existing
        // children by object name. Slots called on_object_signal are connected here, so connecting
        // one of them by hand as well would run it twice per change.
        QMetaObject::connectSlotsByName(dialog);
    }

    // Form is not a QObject and has no tr() of its own; going through CopyInstanceDialog::tr keeps
    // the strings in the dialog's translation context.
    void retranslateUi(CopyInstanceDialog *dialog)
    {
        dialog->setWindowTitle(CopyInstanceDialog::tr("Copy Instance"));
        instNameTextBox->setPlaceholderText(CopyInstanceDialog::tr("Name"));
        // The ampersand makes G the label's shortcut key, which moves the focus to its buddy,
        // groupBox.
        labelVersion_3->setText(CopyInstanceDialog::tr("&Group"));
        copyOptionsGroup->setTitle(CopyInstanceDialog::tr("Instance Copy Options"));
        keepPlaytimeCheckbox->setText(CopyInstanceDialog::tr("Keep play time"));
        copyScreenshotsCheckbox->setText(CopyInstanceDialog::tr("Copy screenshots"));
        copySavesCheckbox->setText(CopyInstanceDialog::tr("Copy saves"));
        copyShaderPacksCheckbox->setText(CopyInstanceDialog::tr("Copy shader packs"));
        copyGameOptionsCheckbox->setText(CopyInstanceDialog::tr("Copy game options"));
        copyGameOptionsCheckbox->setToolTip(CopyInstanceDialog::tr("Copy the in-game options like FOV, max framerate, etc."));
        copyServersCheckbox->setText(CopyInstanceDialog::tr("Copy servers"));
        copyResPacksCheckbox->setText(CopyInstanceDialog::tr("Copy resource packs"));
        copyModsCheckbox->setText(CopyInstanceDialog::tr("Copy mods"));
        copyModsCheckbox->setToolTip(CopyInstanceDialog::tr(
            "Disabling this will still keep the mod loader (ex: Fabric, Quilt, etc.) but erase the mods folder and their configs."));
        selectAllCheckbox->setText(CopyInstanceDialog::tr("Select all"));
        advancedOptionsLabel->setText(CopyInstanceDialog::tr("Advanced Copy Options"));
        linkFilesGroup->setTitle(CopyInstanceDialog::tr("Symbolic and Hard Link Options"));
        linkFilesGroup->setToolTip(CopyInstanceDialog::tr("Use symbolic or hard links instead of copying files."));
        linkOptionsLabel->setText(CopyInstanceDialog::tr("Links are supported on most filesystems except FAT"));
        symbolicLinksCheckbox->setText(CopyInstanceDialog::tr("Use symbolic links"));
        symbolicLinksCheckbox->setToolTip(CopyInstanceDialog::tr("Use symbolic links instead of copying files."));
        recursiveLinkCheckbox->setText(CopyInstanceDialog::tr("Link files recursively"));
        recursiveLinkCheckbox->setToolTip(
            CopyInstanceDialog::tr("Link each resource individually instead of linking whole folders at once"));
        hardLinksCheckbox->setText(CopyInstanceDialog::tr("Use hard links"));
        hardLinksCheckbox->setToolTip(CopyInstanceDialog::tr("Use hard links instead of copying files."));
        dontLinkSavesCheckbox->setText(CopyInstanceDialog::tr("Don't link saves"));
        dontLinkSavesCheckbox->setToolTip(CopyInstanceDialog::tr(
            "If \"copy saves\" is selected world save data will be copied instead of linked and thus not shared between instances."));
        horizontalGroupBox->setTitle(CopyInstanceDialog::tr("CoW (Copy-on-Write) Options"));
        useCloneCheckbox->setText(CopyInstanceDialog::tr("Clone instead of copying"));
        useCloneCheckbox->setToolTip(CopyInstanceDialog::tr("Files cloned with reflinks take up no extra space until they are modified."));
        // The constructor overwrites this with a text naming the file system.
        cloneSupportedLabel->setText(CopyInstanceDialog::tr("Your filesystem and/or OS doesn't support reflinks"));
    }
};

namespace {

// A partially checked state counts as not checked.
bool isChecked(int state)
{
    return state == Qt::Checked;
}

}  // namespace

// Finds the file system type from the instance's root folder and hands over to the other
// constructor. `original` is dereferenced before anything else happens.
CopyInstanceDialog::CopyInstanceDialog(BaseInstance *original, QWidget *parent)
    : CopyInstanceDialog(original, FS::statFS(original->instanceRoot()).fsType, parent)
{
}

// The slots are live once setupUi() returns, so the setChecked() calls below already run them for
// the boxes that change. The starting states come from a default-constructed m_selectedOptions,
// not from the original instance, which supplies only the icon, name and group.
CopyInstanceDialog::CopyInstanceDialog(BaseInstance *original, FS::FilesystemType fsType, QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Form>()), m_original(original)
{
    m_ui->setupUi(this);
    resize(minimumSizeHint());
    // Holds the dialog at its layout's size hint, so the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    m_selectedIconKey = m_original->iconKey();
    showIcon();
    m_ui->instNameTextBox->setText(m_original->name());
    m_ui->instNameTextBox->setFocus();

    InstanceList *instances = ApplicationLists::instances();
    QStringList groups = instances ? QStringList(instances->getGroups()) : QStringList();
    // The empty entry at index 0 stands for no group. It is there even when there is no instance
    // list, so the box is never without an entry.
    groups.prepend(QString());
    m_ui->groupBox->addItems(groups);
    const QString currentGroup = instances ? instances->getInstanceGroup(m_original->id()) : QString();
    // With the entries "", "Modded" and "Vanilla", an original in "Vanilla" selects index 2. A
    // group that is not listed gives -1, which std::max turns into 0, meaning no group.
    m_ui->groupBox->setCurrentIndex(std::max(0, int(groups.indexOf(currentGroup))));
    m_ui->groupBox->lineEdit()->setPlaceholderText(tr("No group"));

    m_ui->copySavesCheckbox->setChecked(m_selectedOptions.isCopySavesEnabled());
    m_ui->keepPlaytimeCheckbox->setChecked(m_selectedOptions.isKeepPlaytimeEnabled());
    m_ui->copyGameOptionsCheckbox->setChecked(m_selectedOptions.isCopyGameOptionsEnabled());
    m_ui->copyResPacksCheckbox->setChecked(m_selectedOptions.isCopyResourcePacksEnabled());
    m_ui->copyShaderPacksCheckbox->setChecked(m_selectedOptions.isCopyShaderPacksEnabled());
    m_ui->copyServersCheckbox->setChecked(m_selectedOptions.isCopyServersEnabled());
    m_ui->copyModsCheckbox->setChecked(m_selectedOptions.isCopyModsEnabled());
    m_ui->copyScreenshotsCheckbox->setChecked(m_selectedOptions.isCopyScreenshotsEnabled());
    m_ui->symbolicLinksCheckbox->setChecked(m_selectedOptions.isUseSymLinksEnabled());
    m_ui->hardLinksCheckbox->setChecked(m_selectedOptions.isUseHardLinksEnabled());
    m_ui->recursiveLinkCheckbox->setChecked(m_selectedOptions.isLinkRecursivelyEnabled());
    m_ui->dontLinkSavesCheckbox->setChecked(m_selectedOptions.isDontLinkSavesEnabled());

    // Both flags must be set before the two update calls below, which read them. While they are
    // false, those methods keep the link and clone boxes disabled and cleared.
    m_cloneSupported = FS::canCloneOnFS(fsType);
    m_linkSupported = FS::canLinkOnFS(fsType);
    const QString fsName = FS::getFilesystemTypeName(fsType);
    m_ui->cloneSupportedLabel->setText(m_cloneSupported ? tr("Reflinks are supported on %1").arg(fsName)
                                                        : tr("Reflinks aren't supported on %1").arg(fsName));
    updateLinkOptions();
    updateUseCloneCheckbox();

    // help() does not follow the on_object_signal naming, so connectSlotsByName() has not
    // connected it.
    connect(m_ui->buttonBox->button(QDialogButtonBox::Help), &QPushButton::clicked, this, &CopyInstanceDialog::help);
    m_ui->buttonBox->button(QDialogButtonBox::Help)->setText(tr("Help"));
    m_ui->buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    m_ui->buttonBox->button(QDialogButtonBox::Ok)->setText(tr("OK"));
}

// Defined here, where Form is a complete type, because the unique_ptr needs that to delete it; the
// header only declares Form.
CopyInstanceDialog::~CopyInstanceDialog() = default;

QString CopyInstanceDialog::instName() const
{
    return m_ui->instNameTextBox->text().trimmed();
}

// For an editable combo box currentText() is the content of its line edit, so a newly typed group
// is returned just like a listed one.
QString CopyInstanceDialog::instGroup() const
{
    return m_ui->groupBox->currentText();
}

QString CopyInstanceDialog::iconKey() const
{
    return m_selectedIconKey;
}

// Refers to the dialog's own member: it changes with the boxes and is valid only as long as the
// dialog exists, so copy it to keep it longer.
const InstanceCopyPrefs &CopyInstanceDialog::getChosenOptions() const
{
    return m_selectedOptions;
}

void CopyInstanceDialog::showIcon()
{
    m_ui->iconButton->setIcon(IconPicking::iconFor(m_selectedIconKey));
}

void CopyInstanceDialog::help()
{
    // The page name takes the place of the template's argument marker.
    DesktopServices::openUrl(QUrl(BuildConfig.helpPageUrlTemplate.arg(QStringLiteral("instance-copy"))));
}

void CopyInstanceDialog::on_iconButton_clicked()
{
    // An empty result leaves both the key and the shown icon as they were.
    if (const auto picked = IconPicking::pick(this, m_selectedIconKey)) {
        m_selectedIconKey = *picked;
        showIcon();
    }
}

void CopyInstanceDialog::on_instNameTextBox_textChanged(const QString &)
{
    updateDialogState();
}

void CopyInstanceDialog::updateDialogState()
{
    QPushButton *ok = m_ui->buttonBox->button(QDialogButtonBox::Ok);
    // instName() trims, so a name of three spaces counts as empty and disables OK. Neither the
    // group nor the copy options have a say in this.
    const bool enable = !instName().isEmpty();
    if (ok->isEnabled() != enable)
        ok->setEnabled(enable);
}

// Ticks "Select all" exactly when allTrue() holds for the options. Slots therefore call it after
// passing on their own new state; called earlier, it would judge the old one.
void CopyInstanceDialog::updateSelectAllCheckbox()
{
    // Without the blocker, unticking a single box would clear "Select all", whose slot would then
    // clear the other copy boxes too.
    const QSignalBlocker blocker(m_ui->selectAllCheckbox);
    m_ui->selectAllCheckbox->setChecked(m_selectedOptions.allTrue());
}

// Each box that changes runs its own slot, which updates the options and then "Select all". That
// box may thus flip back to unticked midway, while some options are still off, and settles with
// the last change. The loop is not disturbed, because `checked` is a copy and the blocker keeps
// the "Select all" slot from running again. The link and clone boxes are left alone.
void CopyInstanceDialog::checkAllCheckboxes(bool checked)
{
    for (QCheckBox *box : {m_ui->keepPlaytimeCheckbox, m_ui->copySavesCheckbox, m_ui->copyGameOptionsCheckbox,
                           m_ui->copyResPacksCheckbox, m_ui->copyShaderPacksCheckbox, m_ui->copyServersCheckbox,
                           m_ui->copyModsCheckbox, m_ui->copyScreenshotsCheckbox})
        box->setChecked(checked);
}

// Brings the four link boxes in line with the options, the file system and the clone box. A
// setChecked() that changes a box runs its slot, which calls this method again from within; the
// nesting ends because setting a box to the state it already has emits nothing.
void CopyInstanceDialog::updateLinkOptions()
{
    const bool linkable = m_linkSupported;
    Form &ui = *m_ui;
    // Each link mode is available only while the other one and cloning are unticked. With symbolic
    // links ticked, for example, the hard link box is disabled until they are unticked again.
    ui.symbolicLinksCheckbox->setEnabled(linkable && !ui.hardLinksCheckbox->isChecked() && !ui.useCloneCheckbox->isChecked());
    ui.hardLinksCheckbox->setEnabled(linkable && !ui.symbolicLinksCheckbox->isChecked() && !ui.useCloneCheckbox->isChecked());
    // The box follows the option, so a slot that has not yet passed on its new state would see the
    // user's click undone here.
    ui.symbolicLinksCheckbox->setChecked(linkable && m_selectedOptions.isUseSymLinksEnabled() && !ui.useCloneCheckbox->isChecked());
    ui.hardLinksCheckbox->setChecked(linkable && m_selectedOptions.isUseHardLinksEnabled() && !ui.useCloneCheckbox->isChecked());

    // Read only after both mode boxes have their final state, since the two dependent boxes below
    // follow from it.
    const bool linking = ui.symbolicLinksCheckbox->isChecked() || ui.hardLinksCheckbox->isChecked();
    // In effect enabled for symbolic links only. Hard links need recursion, so there the box shows
    // its tick but cannot be changed.
    ui.recursiveLinkCheckbox->setEnabled(linkable && linking && !ui.hardLinksCheckbox->isChecked());
    ui.dontLinkSavesCheckbox->setEnabled(linkable && linking);
    // Without a link mode this clears the box, and its slot then turns the option off as well. A
    // recursive choice is therefore lost when symbolic links are unticked and does not return when
    // they are ticked again.
    ui.recursiveLinkCheckbox->setChecked(linkable && linking && m_selectedOptions.isLinkRecursivelyEnabled());
    ui.dontLinkSavesCheckbox->setChecked(linkable && linking && m_selectedOptions.isDontLinkSavesEnabled());
}

// The counterpart of updateLinkOptions(): cloning is offered only if the file system supports it
// and neither link box is ticked. It reads the link boxes rather than the options.
void CopyInstanceDialog::updateUseCloneCheckbox()
{
    const bool linking = m_ui->symbolicLinksCheckbox->isChecked() || m_ui->hardLinksCheckbox->isChecked();
    m_ui->useCloneCheckbox->setEnabled(m_cloneSupported && !linking);
    m_ui->useCloneCheckbox->setChecked(m_cloneSupported && m_selectedOptions.isUseCloneEnabled() && !linking);
}

// Reached only when the user changes the box, because updateSelectAllCheckbox() blocks its
// signals.
void CopyInstanceDialog::on_selectAllCheckbox_stateChanged(int state)
{
    checkAllCheckboxes(isChecked(state));
}

// Unticking saves also unticks "Don't link saves", whose own slot turns that option off; ticking
// saves again does not bring it back.
void CopyInstanceDialog::on_copySavesCheckbox_stateChanged(int state)
{
    m_selectedOptions.enableCopySaves(isChecked(state));
    // Saves that are not copied cannot be copied instead of linked either.
    if (!isChecked(state))
        m_ui->dontLinkSavesCheckbox->setChecked(false);
    updateSelectAllCheckbox();
}

// The pattern of the plain copy options: pass the state on first, then let "Select all" be worked
// out from the result. No other box depends on them.
void CopyInstanceDialog::on_keepPlaytimeCheckbox_stateChanged(int state)
{
    m_selectedOptions.enableKeepPlaytime(isChecked(state));
    updateSelectAllCheckbox();
}

void CopyInstanceDialog::on_copyGameOptionsCheckbox_stateChanged(int state)
{
    m_selectedOptions.enableCopyGameOptions(isChecked(state));
    updateSelectAllCheckbox();
}

void CopyInstanceDialog::on_copyResPacksCheckbox_stateChanged(int state)
{
    m_selectedOptions.enableCopyResourcePacks(isChecked(state));
    updateSelectAllCheckbox();
}

void CopyInstanceDialog::on_copyShaderPacksCheckbox_stateChanged(int state)
{
    m_selectedOptions.enableCopyShaderPacks(isChecked(state));
    updateSelectAllCheckbox();
}

void CopyInstanceDialog::on_copyServersCheckbox_stateChanged(int state)
{
    m_selectedOptions.enableCopyServers(isChecked(state));
    updateSelectAllCheckbox();
}

void CopyInstanceDialog::on_copyModsCheckbox_stateChanged(int state)
{
    m_selectedOptions.enableCopyMods(isChecked(state));
    updateSelectAllCheckbox();
}

void CopyInstanceDialog::on_copyScreenshotsCheckbox_stateChanged(int state)
{
    m_selectedOptions.enableCopyScreenshots(isChecked(state));
    updateSelectAllCheckbox();
}

// The option must be passed on first, because updateLinkOptions() sets this very box from it.
// Ticking the box disables cloning and hard links and opens up the two dependent boxes; unticking
// it reverses that.
void CopyInstanceDialog::on_symbolicLinksCheckbox_stateChanged(int state)
{
    m_selectedOptions.enableUseSymLinks(isChecked(state));
    updateUseCloneCheckbox();
    updateLinkOptions();
}

// Ticking recursion runs its slot at once, and that calls updateLinkOptions(), which sets the hard
// link box from its option. The option therefore has to be on before that point, or the box just
// ticked would be cleared again.
void CopyInstanceDialog::on_hardLinksCheckbox_stateChanged(int state)
{
    m_selectedOptions.enableUseHardLinks(isChecked(state));
    // Hard links are made file by file, never for a whole folder.
    if (isChecked(state) && !m_ui->recursiveLinkCheckbox->isChecked())
        m_ui->recursiveLinkCheckbox->setChecked(true);
    updateUseCloneCheckbox();
    updateLinkOptions();
}

// Hands the state on before updateLinkOptions() sets the box from the option; in the other order
// the click would be reverted.
void CopyInstanceDialog::on_recursiveLinkCheckbox_stateChanged(int state)
{
    m_selectedOptions.enableLinkRecursively(isChecked(state));
    updateLinkOptions();
}

// No other box depends on this one, so nothing needs updating afterwards.
void CopyInstanceDialog::on_dontLinkSavesCheckbox_stateChanged(int state)
{
    m_selectedOptions.enableDontLinkSaves(isChecked(state));
}

void CopyInstanceDialog::on_useCloneCheckbox_stateChanged(int state)
{
    // Cloning can never be turned on where the file system does not support it, even if the box
    // gets ticked by code.
    m_selectedOptions.enableUseClone(isChecked(state) && m_cloneSupported);
    updateUseCloneCheckbox();
    // With cloning ticked, this clears and disables all four link boxes; once it is unticked, the
    // two link modes become available again if links are supported.
    updateLinkOptions();
}
