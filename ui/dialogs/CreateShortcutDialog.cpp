/*
 * Lets the player set up a shortcut to one instance and passes the result to ShortcutUtils. Form
 * builds the widgets by hand and connects the slots by object name, then the constructor fills the
 * boxes with save locations, worlds and accounts. Changes to the target options end in
 * stateChanged(), which recomputes the suggested name and whether OK may be pressed.
 * createShortcut() later reads the choices straight from the widgets, so the dialog must still
 * exist when it is called.
 */
#include "CreateShortcutDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/icons/IconPicking.h"
#include "accounts/AccountList.h"
#include "ui/desktop/DesktopServices.h"
#include "core/FileSystem.h"
#include "core/GameServices.h"
#include "game/MinecraftInstance.h"
#include "ui/desktop/ShortcutUtils.h"
#include "worlds/WorldList.h"

// Holds plain pointers to the widgets. Qt's parent-child tree owns them, so deleting the Form
// frees no widget, and setupUi() must run before any of them is used.
struct CreateShortcutDialog::Form {
    QToolButton *iconButton;
    QLabel *saveToLabel;
    QComboBox *saveTargetSelectionBox;
    QLabel *nameLabel;
    QLineEdit *instNameTextBox;
    QCheckBox *overrideAccountCheckbox;
    QGroupBox *accountOptionsGroup;
    QComboBox *accountSelectionBox;
    QCheckBox *targetCheckbox;
    QGroupBox *targetOptionsGroup;
    QRadioButton *worldTarget;
    QComboBox *worldSelectionBox;
    QRadioButton *serverTarget;
    QLabel *serverLabel;
    QLineEdit *serverAddressBox;
    QLabel *noteLabel;
    QLabel *noteLabel2;
    QDialogButtonBox *buttonBox;

    // The object name is set along with the size policy because connectSlotsByName() matches on
    // it. The box takes up spare width but keeps its natural height.
    static QComboBox *expandingCombo(QWidget *parent, const char *name)
    {
        auto *box = new QComboBox(parent);
        box->setObjectName(QString::fromLatin1(name));
        box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        return box;
    }

    // Creates the widgets, then sets their texts, then makes the connections. The object names are
    // part of the behaviour: if iconButton were renamed here alone, on_iconButton_clicked() would
    // no longer be called.
    void setupUi(CreateShortcutDialog *dialog)
    {
        dialog->setObjectName(QStringLiteral("CreateShortcutDialog"));
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->resize(450, 370);
        auto *verticalLayout = new QVBoxLayout(dialog);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

        auto *iconBtnLayout = new QHBoxLayout();
        iconBtnLayout->setObjectName(QStringLiteral("iconBtnLayout"));
        iconButton = new QToolButton(dialog);
        iconButton->setObjectName(QStringLiteral("iconButton"));
        iconButton->setIcon(IconPicking::iconFor(QStringLiteral("grass")));
        iconButton->setIconSize(QSize(80, 80));
        iconBtnLayout->addWidget(iconButton);
        auto *iconBtnGridLayout = new QGridLayout();
        iconBtnGridLayout->setObjectName(QStringLiteral("iconBtnGridLayout"));
        saveToLabel = new QLabel(dialog);
        saveToLabel->setObjectName(QStringLiteral("saveToLabel"));
        iconBtnGridLayout->addWidget(saveToLabel, 0, 0);
        saveTargetSelectionBox = expandingCombo(dialog, "saveTargetSelectionBox");
        iconBtnGridLayout->addWidget(saveTargetSelectionBox, 0, 1);
        nameLabel = new QLabel(dialog);
        nameLabel->setObjectName(QStringLiteral("nameLabel"));
        iconBtnGridLayout->addWidget(nameLabel, 1, 0);
        instNameTextBox = new QLineEdit(dialog);
        instNameTextBox->setObjectName(QStringLiteral("instNameTextBox"));
        iconBtnGridLayout->addWidget(instNameTextBox, 1, 1);
        iconBtnLayout->addLayout(iconBtnGridLayout);
        verticalLayout->addLayout(iconBtnLayout);

        overrideAccountCheckbox = new QCheckBox(dialog);
        overrideAccountCheckbox->setObjectName(QStringLiteral("overrideAccountCheckbox"));
        verticalLayout->addWidget(overrideAccountCheckbox);
        accountOptionsGroup = new QGroupBox(dialog);
        accountOptionsGroup->setObjectName(QStringLiteral("accountOptionsGroup"));
        // Starts disabled to match the unchecked box above it. The box signals only changes, so
        // nothing else would set this at the start.
        accountOptionsGroup->setEnabled(false);
        auto *accountOptionsLayout = new QHBoxLayout(accountOptionsGroup);
        accountOptionsLayout->setObjectName(QStringLiteral("accountOptionsLayout"));
        accountSelectionBox = expandingCombo(accountOptionsGroup, "accountSelectionBox");
        accountOptionsLayout->addWidget(accountSelectionBox);
        verticalLayout->addWidget(accountOptionsGroup);

        targetCheckbox = new QCheckBox(dialog);
        targetCheckbox->setObjectName(QStringLiteral("targetCheckbox"));
        verticalLayout->addWidget(targetCheckbox);
        targetOptionsGroup = new QGroupBox(dialog);
        targetOptionsGroup->setObjectName(QStringLiteral("targetOptionsGroup"));
        // Disabling the group also disables the radio buttons and fields inside it, whatever their
        // own setting is.
        targetOptionsGroup->setEnabled(false);
        auto *targetOptionsGridLayout = new QGridLayout(targetOptionsGroup);
        targetOptionsGridLayout->setObjectName(QStringLiteral("targetOptionsGridLayout"));
        auto *worldOverlap = new QVBoxLayout();
        worldOverlap->setObjectName(QStringLiteral("worldOverlap"));
        worldOverlap->setSpacing(0);
        worldTarget = new QRadioButton(targetOptionsGroup);
        worldTarget->setObjectName(QStringLiteral("worldTarget"));
        worldOverlap->addWidget(worldTarget);
        targetOptionsGridLayout->addLayout(worldOverlap, 0, 0);
        worldSelectionBox = expandingCombo(targetOptionsGroup, "worldSelectionBox");
        targetOptionsGridLayout->addWidget(worldSelectionBox, 0, 1);
        auto *serverOverlap = new QVBoxLayout();
        serverOverlap->setObjectName(QStringLiteral("serverOverlap"));
        serverOverlap->setSpacing(0);
        serverTarget = new QRadioButton(targetOptionsGroup);
        serverTarget->setObjectName(QStringLiteral("serverTarget"));
        serverOverlap->addWidget(serverTarget);
        serverLabel = new QLabel(targetOptionsGroup);
        serverLabel->setObjectName(QStringLiteral("serverLabel"));
        // Takes the place of the radio button when a server is the only possible target; the
        // constructor then hides the button and shows this plain caption.
        serverLabel->setVisible(false);
        serverOverlap->addWidget(serverLabel);
        targetOptionsGridLayout->addLayout(serverOverlap, 1, 0);
        serverAddressBox = new QLineEdit(targetOptionsGroup);
        serverAddressBox->setObjectName(QStringLiteral("serverAddressBox"));
        targetOptionsGridLayout->addWidget(serverAddressBox, 1, 1);
        verticalLayout->addWidget(targetOptionsGroup);

        noteLabel = new QLabel(dialog);
        noteLabel->setObjectName(QStringLiteral("noteLabel"));
        noteLabel->setWordWrap(true);
        verticalLayout->addWidget(noteLabel);
        noteLabel2 = new QLabel(dialog);
        noteLabel2->setObjectName(QStringLiteral("noteLabel2"));
        noteLabel2->setWordWrap(true);
        verticalLayout->addWidget(noteLabel2);

        buttonBox = new QDialogButtonBox(dialog);
        buttonBox->setObjectName(QStringLiteral("buttonBox"));
        buttonBox->setOrientation(Qt::Horizontal);
        buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        verticalLayout->addWidget(buttonBox);

        // Makes the two radio buttons exclude each other. Neither is checked here, so unless the
        // constructor checks the server one, ticking the target box leaves OK disabled until the
        // player picks a button.
        auto *targetBtnGroup = new QButtonGroup(dialog);
        targetBtnGroup->setObjectName(QStringLiteral("targetBtnGroup"));
        targetBtnGroup->setExclusive(true);
        targetBtnGroup->addButton(worldTarget);
        targetBtnGroup->addButton(serverTarget);

        // The standard buttons must exist by now, because retranslateUi() looks up OK and Cancel
        // in the button box to set their text.
        retranslateUi(dialog);
        QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
        QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
        // Has to come after the widgets are created and named, since it only finds children that
        // already exist. It pairs object name and signal with a slot: textChanged of
        // serverAddressBox reaches on_serverAddressBox_textChanged().
        QMetaObject::connectSlotsByName(dialog);
    }

    // Form is no QObject and has no tr() of its own, so the strings are looked up in the dialog's
    // translation context.
    void retranslateUi(CreateShortcutDialog *dialog)
    {
        dialog->setWindowTitle(CreateShortcutDialog::tr("Create Instance Shortcut"));
        saveToLabel->setText(CreateShortcutDialog::tr("Save To:"));
        nameLabel->setText(CreateShortcutDialog::tr("Name:"));
        instNameTextBox->setPlaceholderText(CreateShortcutDialog::tr("Name"));
        overrideAccountCheckbox->setText(CreateShortcutDialog::tr("Override the default account"));
        overrideAccountCheckbox->setToolTip(CreateShortcutDialog::tr("Use a different account than the default specified."));
        targetCheckbox->setText(CreateShortcutDialog::tr("Select a target to join on launch"));
        targetCheckbox->setToolTip(CreateShortcutDialog::tr("Specify a world or server to automatically join on launch."));
        worldTarget->setText(CreateShortcutDialog::tr("World:"));
        serverTarget->setText(CreateShortcutDialog::tr("Server Address:"));
        serverLabel->setText(CreateShortcutDialog::tr("Server Address:"));
        serverAddressBox->setPlaceholderText(CreateShortcutDialog::tr("Server Address"));
        noteLabel->setText(
            CreateShortcutDialog::tr("Note: If a shortcut is moved after creation, it won't be deleted when deleting the instance."));
        noteLabel2->setText(CreateShortcutDialog::tr("You'll need to delete them manually if that is the case."));
        buttonBox->button(QDialogButtonBox::Ok)->setText(CreateShortcutDialog::tr("OK"));
        buttonBox->button(QDialogButtonBox::Cancel)->setText(CreateShortcutDialog::tr("Cancel"));
    }
};

namespace {

// The world's folder name, which names it to the game; its level name is only what it shows,
// and new worlds share the same one until they are renamed.
constexpr int WorldFolderRole = Qt::UserRole;
// Kept apart from the item's text, which also carries the game mode and the date, so that
// stateChanged() can put the bare name into the suggested shortcut name.
constexpr int WorldNameRole = Qt::UserRole + 1;

}  // namespace

// The slots are live once setupUi() returns, so filling the boxes below can already call
// stateChanged(). That works because m_ui and m_instance are set in the initialiser list. The
// account part stands last because it may return early.
CreateShortcutDialog::CreateShortcutDialog(BaseInstance *instance, QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Form>()), m_instance(instance)
{
    m_ui->setupUi(this);

    m_iconKey = instance->iconKey();
    m_ui->iconButton->setIcon(IconPicking::iconFor(m_iconKey));
    m_ui->instNameTextBox->setPlaceholderText(instance->name());

    // Stays null for an instance that is not a MinecraftInstance. m_worldJoiningSupported then
    // keeps its default of false, and only a server can be chosen.
    WorldList *worlds = nullptr;
    if (auto *game = qobject_cast<MinecraftInstance *>(instance)) {
        m_worldJoiningSupported = game->traits().contains(QStringLiteral("feature:is_quick_play_singleplayer"));
        worlds = game->worldList();
        // The refresh comes first because both the emptiness test and the loop further down read
        // this list.
        worlds->update();
    }

    // Without a world to offer, the server is the only target. A hidden radio button keeps its
    // checked state, so stateChanged() and createShortcut() still find serverTarget checked and
    // take the server branch.
    if (!m_worldJoiningSupported || !worlds || worlds->allWorlds().isEmpty()) {
        m_ui->worldTarget->hide();
        m_ui->worldSelectionBox->hide();
        m_ui->serverTarget->setChecked(true);
        m_ui->serverTarget->hide();
        m_ui->serverLabel->show();
    }

    // Under Flatpak only "Other..." is offered. Elsewhere a place is listed when its folder is
    // known. The first item added becomes the current one, so Desktop is preselected whenever it
    // is listed.
    if (!DesktopServices::isFlatpak()) {
        if (!FS::getDesktopDir().isEmpty())
            m_ui->saveTargetSelectionBox->addItem(tr("Desktop"), QVariant::fromValue(ShortcutTarget::Desktop));
        if (!FS::getApplicationsDir().isEmpty())
            m_ui->saveTargetSelectionBox->addItem(tr("Applications"), QVariant::fromValue(ShortcutTarget::Applications));
    }
    // Added without a condition, so the box has a current item for createShortcut() to read even
    // when neither folder is offered.
    m_ui->saveTargetSelectionBox->addItem(tr("Other..."), QVariant::fromValue(ShortcutTarget::Other));

    if (m_worldJoiningSupported && worlds) {
        for (const World &world : worlds->allWorlds()) {
            // One arg() call fills the three places in a single pass, so a world that is itself
            // named "%2" is shown as it is and not filled in again.
            const QString text = tr("%1 [%2] - Last Played: %3")
                                     .arg(world.name(), world.gameType().toTranslatedString(),
                                          QLocale().toString(world.lastPlayed(), QLocale::ShortFormat));
            // addItem() stores its second argument under Qt::UserRole, which is WorldFolderRole.
            // The first item also becomes current and triggers stateChanged() before its name is
            // stored below; the name is not read at that point, because the target box is still
            // unchecked.
            m_ui->worldSelectionBox->addItem(text, world.folderName());
            m_ui->worldSelectionBox->setItemData(m_ui->worldSelectionBox->count() - 1, world.name(), WorldNameRole);
        }
    }

    AccountList *accounts = GameServices::instance() ? GameServices::instance()->accountList() : nullptr;
    // With no accounts the override box stays disabled and unchecked, so createShortcut() cannot
    // add a profile argument without a name.
    if (!accounts || accounts->count() == 0) {
        m_ui->overrideAccountCheckbox->setEnabled(false);
        return;
    }
    const MinecraftAccount::Ptr defaultAccount = accounts->defaultAccount();
    // One item is added per account in list order, so the box index equals the row.
    // setCurrentIndex(row) depends on that, and skipping an account would break it. The profile
    // name is stored as data because the text may end in "(in use)".
    for (int row = 0; row < accounts->count(); ++row) {
        const MinecraftAccount::Ptr account = accounts->at(row);
        const QString profileName = account->accountData().profileName();
        const QString text = account->useCount() != 0 ? tr("%1 (in use)").arg(profileName) : profileName;
        const QImage face = account->getFace(64, 64);
        const QIcon icon = face.isNull() ? QIcon::fromTheme(QStringLiteral("noaccount")) : QIcon(QPixmap::fromImage(face));
        m_ui->accountSelectionBox->addItem(icon, text, profileName);
        if (defaultAccount && account == defaultAccount)
            m_ui->accountSelectionBox->setCurrentIndex(row);
    }
}

// Defined here, where Form is complete, because std::unique_ptr needs the full type to delete it.
CreateShortcutDialog::~CreateShortcutDialog() = default;

// An empty result changes neither the key nor the picture, so the two stay in step. A new pick
// changes only m_iconKey, not the icon of the instance.
void CreateShortcutDialog::on_iconButton_clicked()
{
    if (const auto picked = IconPicking::pick(this, m_iconKey)) {
        m_iconKey = *picked;
        m_ui->iconButton->setIcon(IconPicking::iconFor(m_iconKey));
    }
}

void CreateShortcutDialog::on_overrideAccountCheckbox_stateChanged(int state)
{
    m_ui->accountOptionsGroup->setEnabled(state == Qt::Checked);
}

void CreateShortcutDialog::on_targetCheckbox_stateChanged(int state)
{
    // Enabling the group does not enable a field that was disabled on its own, so each field is
    // set from its radio button as well. With neither button checked, both fields stay disabled.
    m_ui->targetOptionsGroup->setEnabled(state == Qt::Checked);
    m_ui->worldSelectionBox->setEnabled(m_ui->worldTarget->isChecked());
    m_ui->serverAddressBox->setEnabled(m_ui->serverTarget->isChecked());
    stateChanged();
}

// Switching from one radio button to the other emits toggled from both, so each of the two slots
// looks after its own field only.
void CreateShortcutDialog::on_worldTarget_toggled(bool checked)
{
    m_ui->worldSelectionBox->setEnabled(checked);
    stateChanged();
}

void CreateShortcutDialog::on_serverTarget_toggled(bool checked)
{
    m_ui->serverAddressBox->setEnabled(checked);
    stateChanged();
}

void CreateShortcutDialog::on_worldSelectionBox_currentIndexChanged(int)
{
    stateChanged();
}

void CreateShortcutDialog::on_serverAddressBox_textChanged(const QString &)
{
    stateChanged();
}

// Recomputes everything from the widgets instead of tracking what changed, so the slots can call
// it in any order and as often as they like.
void CreateShortcutDialog::stateChanged()
{
    // m_instance is a QPointer and turns null if the instance is deleted while the dialog is open.
    if (!m_instance)
        return;
    QString placeholder = m_instance->name();
    // For an instance "Pack" and a world "Home" the suggestion is "Pack - Home"; for a server
    // "localhost" it is "Pack - Server localhost". It goes into the placeholder, so a name the
    // player has typed is not overwritten.
    if (m_ui->targetCheckbox->isChecked()) {
        if (m_ui->worldTarget->isChecked())
            placeholder = tr("%1 - %2").arg(m_instance->name(), m_ui->worldSelectionBox->currentData(WorldNameRole).toString());
        else if (m_ui->serverTarget->isChecked())
            placeholder = tr("%1 - Server %2").arg(m_instance->name(), m_ui->serverAddressBox->text());
    }
    m_ui->instNameTextBox->setPlaceholderText(placeholder);

    bool ready = true;
    // The checked button must have its value before OK is enabled: index -1 means that no world is
    // selected, and an empty address does not count. Without a target there is nothing to
    // complete.
    if (m_ui->targetCheckbox->isChecked()) {
        ready = (m_ui->worldTarget->isChecked() && m_ui->worldSelectionBox->currentIndex() != -1) ||
                (m_ui->serverTarget->isChecked() && !m_ui->serverAddressBox->text().isEmpty());
    }
    m_ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(ready);
}

// Does not test the target's values again; it relies on stateChanged() having kept OK disabled
// while they were incomplete.
void CreateShortcutDialog::createShortcut()
{
    if (!m_instance)
        return;
    QString targetLabel = tr("instance");
    QStringList extraArgs;
    if (m_ui->targetCheckbox->isChecked()) {
        if (m_ui->worldTarget->isChecked()) {
            targetLabel = tr("world");
            extraArgs = {QStringLiteral("--world"), m_ui->worldSelectionBox->currentData(WorldFolderRole).toString()};
        } else if (m_ui->serverTarget->isChecked()) {
            targetLabel = tr("server");
            extraArgs = {QStringLiteral("--server"), m_ui->serverAddressBox->text()};
        }
    }

    const QVariant targetData = m_ui->saveTargetSelectionBox->currentData();
    // The items added by the constructor carry a ShortcutTarget; Desktop is the fallback for data
    // that does not convert to one.
    const ShortcutTarget target = targetData.canConvert<ShortcutTarget>() ? targetData.value<ShortcutTarget>() : ShortcutTarget::Desktop;

    // An empty field stands for the suggestion that stateChanged() last put into the placeholder.
    QString name = m_ui->instNameTextBox->text();
    if (name.isEmpty())
        name = m_ui->instNameTextBox->placeholderText();

    // Appended after the target, so a world and an account together give "--world", folder,
    // "--profile", profile name. Each is a separate list entry, so a name with spaces stays one
    // argument here.
    if (m_ui->overrideAccountCheckbox->isChecked())
        extraArgs << QStringLiteral("--profile") << m_ui->accountSelectionBox->currentData().toString();

    const ShortcutUtils::Shortcut shortcut{m_instance.data(), name, targetLabel, this, extraArgs, m_iconKey, target};
    switch (target) {
    case ShortcutTarget::Applications:
        ShortcutUtils::createInstanceShortcutInApplications(shortcut);
        break;
    case ShortcutTarget::Desktop:
        ShortcutUtils::createInstanceShortcutOnDesktop(shortcut);
        break;
    default:
        ShortcutUtils::createInstanceShortcutInOther(shortcut);
        break;
    }
}
