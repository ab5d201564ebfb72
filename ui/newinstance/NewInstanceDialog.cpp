/*
 * Builds a form for name, group and icon above a container of pages, and carries one creation task
 * from a page to the caller. Pages hand in a task through setSuggestedPack and an icon through the
 * two icon setters; OK follows whether a task is held and a name is there. accept installs an icon
 * still pending, and extractTask then puts the form's values on the task and gives it away. The
 * pages come from a table of makers shared by all dialogs, which getPages reads, so makers have to
 * be set before a dialog is built.
 */
#include "NewInstanceDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include <map>

#include "core/ApplicationServices.h"
#include "core/FileSystem.h"
#include "core/GlobalSettingKeys.h"
#include "core/SettingsObject.h"
#include "instances/InstanceList.h"
#include "instances/InstanceTask.h"
#include "ui/ApplicationLists.h"
#include "ui/dialogs/IconPickerDialog.h"
#include "ui/icons/IconList.h"
#include "ui/newinstance/ImportPage.h"
#include "ui/newinstance/ModpackProviderBasePage.h"
#include "ui/pageframework/PageContainer.h"

namespace {

const QString defaultIcon = QStringLiteral("default");

// A static inside the function is built on first use, so a maker can be installed from another
// file's start-up code whatever order globals are made in.
std::map<NewInstanceDialog::Page, NewInstanceDialog::PageMaker> &pageMakers()
{
    static std::map<NewInstanceDialog::Page, NewInstanceDialog::PageMaker> makers;
    return makers;
}

SettingsObjectPtr globalSettings()
{
    ApplicationServices *application = ApplicationServices::instance();
    return application ? application->settings() : nullptr;
}

// False without an application too, which keeps Page::Flame out of the list.
bool hasCurseForge()
{
    ApplicationServices *application = ApplicationServices::instance();
    return application && (application->capabilities() & ApplicationServices::SupportsFlame);
}

// The key of an icon file: its name without the last extension.
QString keyOfIconFile(const QString &fileName)
{
    // Only the last dot counts: "a.b.png" gives "a.b", "logo" stays "logo", and ".png" gives an
    // empty key.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? fileName : fileName.left(dot);
}

// An icon a pack suggests lands directly in the icons folder under this name, and instances
// store its key: only a plain file name with a key of its own will do.
bool isPlainIconFileName(const QString &fileName)
{
    // A name that the cleaning would change is refused, not altered. ".png" fails on the last
    // test, as its key is empty.
    return !fileName.isEmpty() && fileName != QLatin1String(".") && fileName != QLatin1String("..") &&
           FS::RemoveInvalidFilenameChars(fileName) == fileName && !keyOfIconFile(fileName).isEmpty();
}

}  // namespace

// A second maker for the same page replaces the first; an empty function takes the page out of the
// table.
void NewInstanceDialog::setPageMaker(Page page, PageMaker maker)
{
    if (maker)
        pageMakers()[page] = std::move(maker);
    else
        pageMakers().erase(page);
}

// The order of the steps matters: form, buttons, container, then the link for the import page, and
// the size last. The two lists may still be null after the fallback, so their uses check for it.
NewInstanceDialog::NewInstanceDialog(const QString &initialGroup, const QString &url, const QMap<QString, QString> &extra_info,
                                     QWidget *parent, InstanceList *instances, IconList *icons)
    : QDialog(parent),
      m_instances(instances ? instances : ApplicationLists::instances()),
      m_icons(icons ? icons : ApplicationLists::icons())
{
    setWindowTitle(tr("New Instance"));
    resize(730, 127);
    setWindowModality(Qt::ApplicationModal);
    setWindowIcon(QIcon::fromTheme(QStringLiteral("new")));

    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout();
    m_iconButton = new QToolButton(this);
    m_iconButton->setObjectName(QStringLiteral("iconButton"));
    m_iconButton->setIconSize(QSize(80, 80));
    m_iconButton->setAccessibleName(tr("Instance icon"));
    grid->addWidget(m_iconButton, 0, 0, 2, 1);
    m_nameLabel = new QLabel(tr("&Name:"), this);
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    grid->addWidget(m_nameLabel, 0, 1);
    m_instNameTextBox = new QLineEdit(this);
    m_instNameTextBox->setObjectName(QStringLiteral("instNameTextBox"));
    m_instNameTextBox->setMaxLength(128);
    grid->addWidget(m_instNameTextBox, 0, 2);
    m_groupLabel = new QLabel(tr("&Group:"), this);
    m_groupLabel->setObjectName(QStringLiteral("groupLabel"));
    grid->addWidget(m_groupLabel, 1, 1);
    m_groupBox = new QComboBox(this);
    m_groupBox->setObjectName(QStringLiteral("groupBox"));
    m_groupBox->setEditable(true);
    m_groupBox->lineEdit()->setPlaceholderText(tr("No group"));
    grid->addWidget(m_groupBox, 1, 2);
    m_nameLabel->setBuddy(m_instNameTextBox);
    m_groupLabel->setBuddy(m_groupBox);
    layout->addLayout(grid);
    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    setTabOrder(m_iconButton, m_instNameTextBox);
    setTabOrder(m_instNameTextBox, m_groupBox);

    m_iconButton->setIcon(m_icons ? m_icons->getIcon(m_instIcon) : QIcon());

    QStringList groups = m_instances ? QStringList(m_instances->getGroups()) : QStringList();
    // The empty entry at index 0 stands for no group. An empty initialGroup is found there; an
    // unknown one is put right after it. With groups A and B and the initial group C, the box
    // lists "", C, A, B and selects index 1.
    groups.prepend(QString());
    qsizetype groupIndex = groups.indexOf(initialGroup);
    if (groupIndex < 0) {
        groups.insert(1, initialGroup);
        groupIndex = 1;
    }
    m_groupBox->addItems(groups);
    m_groupBox->setCurrentIndex(int(groupIndex));

    // Made before the container and its pages: setSuggestedPack leads to setOkEnabled, which uses
    // m_buttons without a null check.
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    m_buttons->setObjectName(QStringLiteral("buttonBox"));
    m_container = new PageContainer(this, QString(), this);
    m_container->useSidebarStyle(false);
    m_container->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_container->layout()->setContentsMargins(0, 0, 0, 0);
    // The grid is item 0 and the line item 1, so the pages go below both.
    layout->insertWidget(2, m_container);
    m_container->addButtons(m_buttons);
    connect(m_container, &PageContainer::selectedPageChanged, this,
            [this](BasePage *, BasePage *) { setOkEnabled(m_creationTask && !instName().isEmpty()); });

    QPushButton *ok = m_buttons->button(QDialogButtonBox::Ok);
    ok->setDefault(true);
    ok->setAutoDefault(true);
    ok->setText(tr("OK"));
    connect(ok, &QPushButton::clicked, this, &NewInstanceDialog::accept);
    QPushButton *cancel = m_buttons->button(QDialogButtonBox::Cancel);
    // Buttons in a dialog are auto-default unless told otherwise; switched off here and for Help,
    // so that Return goes to OK.
    cancel->setDefault(false);
    cancel->setAutoDefault(false);
    cancel->setText(tr("Cancel"));
    connect(cancel, &QPushButton::clicked, this, &NewInstanceDialog::reject);
    QPushButton *help = m_buttons->button(QDialogButtonBox::Help);
    help->setDefault(false);
    help->setAutoDefault(false);
    help->setText(tr("Help"));
    connect(help, &QPushButton::clicked, m_container, &PageContainer::help);

    connect(m_iconButton, &QToolButton::clicked, this, &NewInstanceDialog::on_iconButton_clicked);
    connect(m_instNameTextBox, &QLineEdit::textChanged, this, &NewInstanceDialog::on_instNameTextBox_textChanged);

    if (!url.isEmpty()) {
        m_container->selectPage(QStringLiteral("import"));
        // Set by getPages, and null when the import page has no maker or its maker made something
        // else. The link is then dropped and the dialog opens as usual.
        if (m_importPage) {
            m_importPage->setUrl(url);
            m_importPage->setExtraInfo(extra_info);
        }
    }

    // Switches OK off if no task has come in yet, and leaves it on if the import page has already
    // handed one over.
    updateDialogState();

    // Nothing stored yet (the setting's default is empty) or nothing usable: the form alone
    // would leave the pages a sliver, so the dialog takes most of the screen's height.
    const SettingsObjectPtr settings = globalSettings();
    const QVariant geometry = settings ? settings->variant(GlobalSettingKeys::NewInstanceGeometry) : QVariant();
    if (!geometry.isValid() || !restoreGeometry(QByteArray::fromBase64(geometry.toString().toUtf8()))) {
        // The parent's screen is taken first, so the height fits the screen the player is working
        // on.
        QScreen *screen = parentWidget() ? parentWidget()->window()->screen() : this->screen();
        const int available = screen ? screen->availableGeometry().height() : 760;
        // An available height of 1040 gives 760 - 50 = 710; one of 700 gives 650.
        resize(width(), qMin(available, 760) - 50);
    }

    // Connected only now, so selecting the import page above does not reach the slot; it sees
    // later changes of page.
    connect(m_container, &PageContainer::selectedPageChanged, this, &NewInstanceDialog::selectedPageChanged);
}

// Defined here because the header only forward-declares InstanceTask, and the unique_ptr needs the
// complete type to delete a task that was never extracted.
NewInstanceDialog::~NewInstanceDialog() = default;

QList<BasePage *> NewInstanceDialog::getPages()
{
    static const Page order[] = {Page::Custom, Page::Import,      Page::Atl,      Page::Flame,  Page::Ftb,
                                 Page::LegacyFtb, Page::FtbImportApp, Page::Modrinth, Page::Technic};
    QList<BasePage *> pages;
    for (const Page page : order) {
        if (page == Page::Flame && !hasCurseForge())
            continue;
        const auto maker = pageMakers().find(page);
        if (maker == pageMakers().end())
            continue;
        BasePage *made = maker->second(this);
        if (!made)
            continue;
        // Kept for the constructor, which passes the link on through it. The container gets the
        // page as well, so this pointer does not own it.
        if (page == Page::Import)
            m_importPage = dynamic_cast<ImportPage *>(made);
        pages << made;
    }
    return pages;
}

QString NewInstanceDialog::dialogTitle()
{
    return tr("New Instance");
}

void NewInstanceDialog::setOkEnabled(bool enabled)
{
    QPushButton *ok = m_buttons->button(QDialogButtonBox::Ok);
    if (ok->isEnabled() != enabled)
        ok->setEnabled(enabled);
}

void NewInstanceDialog::updateDialogState()
{
    setOkEnabled(m_creationTask && !instName().isEmpty());
}

void NewInstanceDialog::setSuggestedPack(const QString &name, InstanceTask *task)
{
    // Passes an empty version, which also clears one left by an earlier suggestion.
    setSuggestedPack(name, QString(), task);
}

// Takes ownership of the task and deletes the one held before, so a page must not use its earlier
// pointer after handing over a new one.
void NewInstanceDialog::setSuggestedPack(const QString &name, QString version, InstanceTask *task)
{
    // A page that hands the same task again keeps it alive.
    if (task != m_creationTask.get())
        m_creationTask.reset(task);
    // The pack's name is only a placeholder, so what the player types wins over it. Changing a
    // placeholder does not emit textChanged, which is why OK is updated by hand below.
    m_instNameTextBox->setPlaceholderText(name);
    m_importVersion = std::move(version);
    if (m_creationTask) {
        setOkEnabled(!instName().isEmpty());
    } else {
        // With nothing selected, the button goes back to the icon of m_instIcon and the pack's
        // pending icon file is forgotten.
        m_iconButton->setIcon(m_icons ? m_icons->getIcon(m_instIcon) : QIcon());
        m_importIcon = false;
        setOkEnabled(false);
    }
}

void NewInstanceDialog::setSuggestedIconFromFile(const QString &path, const QString &name)
{
    if (!isPlainIconFileName(name))
        return;
    // The file is only remembered here, and m_instIcon keeps its old key until importIconNow
    // installs it. "modrinth_x.png" then becomes the key "modrinth_x".
    m_importIcon = true;
    m_importIconPath = path;
    m_importIconName = name;
    m_iconButton->setIcon(QIcon(path));
}

void NewInstanceDialog::setSuggestedIcon(const QString &key)
{
    if (key == defaultIcon)
        return;
    // The icon shown is the icon the instance gets.
    if (!isPlainIconFileName(key))
        return;
    m_instIcon = key;
    // A file still pending would replace this key at the next importIconNow.
    m_importIcon = false;
    m_iconButton->setIcon(m_icons ? m_icons->getIcon(key) : QIcon());
}

// Gives up ownership with release(), so a second call returns null. It reads m_instIcon as it is
// and relies on accept having run importIconNow; before that, the key would not be the pack's
// icon.
InstanceTask *NewInstanceDialog::extractTask()
{
    InstanceTask *task = m_creationTask.release();
    if (!task)
        return nullptr;
    // The pack's name and version go in first, and the typed text, which may be empty, is set on
    // top of them.
    InstanceName names(m_instNameTextBox->placeholderText().trimmed(), m_importVersion);
    names.setName(m_instNameTextBox->text().trimmed());
    task->InstanceName::setName(names);
    task->setGroupName(instGroup());
    task->setIconKey(m_instIcon);
    return task;
}

// Blanks alone count as nothing typed: with "  " in the field and the placeholder "Sky", the
// result is "Sky". Empty only when both are, which keeps OK off.
QString NewInstanceDialog::instName() const
{
    const QString typed = m_instNameTextBox->text().trimmed();
    if (!typed.isEmpty())
        return typed;
    return m_instNameTextBox->placeholderText().trimmed();
}

// The box is editable, so this can be a group that does not exist yet; it is not trimmed.
QString NewInstanceDialog::instGroup() const
{
    return m_groupBox->currentText();
}

// Does not yet show an icon file that is still pending.
QString NewInstanceDialog::iconKey() const
{
    return m_instIcon;
}

void NewInstanceDialog::storeGeometry()
{
    // The geometry is binary, so it is stored as Base64 text; the constructor decodes it the same
    // way.
    if (const SettingsObjectPtr settings = globalSettings())
        settings->set(GlobalSettingKeys::NewInstanceGeometry, QString::fromLatin1(QDialog::saveGeometry().toBase64()));
}

void NewInstanceDialog::importIconNow()
{
    if (m_importIcon) {
        if (m_icons)
            m_icons->installIcon(m_importIconPath, m_importIconName);
        m_instIcon = keyOfIconFile(m_importIconName);
        // Cleared so that a later call, such as the one in accept after the picker was opened,
        // does not install the file again.
        m_importIcon = false;
    }
    storeGeometry();
}

void NewInstanceDialog::on_iconButton_clicked()
{
    // Installed before the picker opens, so that m_instIcon already names the pack's icon when it
    // is passed as the selection. Cancelling the picker keeps that icon.
    importIconNow();
    IconPickerDialog picker(this, m_icons);
    if (picker.execWithSelection(m_instIcon) == QDialog::Accepted) {
        m_instIcon = picker.pickedIconKey;
        m_iconButton->setIcon(m_icons ? m_icons->getIcon(m_instIcon) : QIcon());
        m_importIcon = false;
    }
}

void NewInstanceDialog::on_instNameTextBox_textChanged(const QString &)
{
    updateDialogState();
}

// Carries the search term between pack browsers through m_searchTerm. Other pages fail the casts,
// as does a null page, and leave the term alone: it survives a detour over the custom page.
void NewInstanceDialog::selectedPageChanged(BasePage *previous, BasePage *selected)
{
    if (auto *pack = dynamic_cast<ModpackProviderBasePage *>(previous))
        m_searchTerm = pack->getSerachTerm();
    if (auto *pack = dynamic_cast<ModpackProviderBasePage *>(selected))
        pack->setSearchTerm(m_searchTerm);
}

// Installs the pending icon before the dialog closes, so that extractTask finds the final key.
void NewInstanceDialog::accept()
{
    storeGeometry();
    importIconNow();
    // A page that refuses does not keep this dialog open: its task is already complete.
    m_container->prepareToClose();
    QDialog::accept();
}

// Installs no pending icon. A task still held stays with the dialog and is deleted along with it.
void NewInstanceDialog::reject()
{
    storeGeometry();
    m_container->prepareToClose();
    QDialog::reject();
}
