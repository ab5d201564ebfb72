/*
 * Builds the page for an instance's modpack and runs its update. The constructor lays out the form
 * with its update button disabled; openedImpl then shows either a platform pack or a local one,
 * depending on whether the instance has a pack ID. For a platform pack it ends in
 * parseManagedPack, a hook that does nothing here, and a page that overrides it reports back
 * through suggestVersion or setFailState. An update goes from updatePack, which describes the
 * import, through runUpdateTask, which blocks under a progress dialog, to onUpdateTaskCompleted,
 * which rereads the settings and tells the user.
 */
#include "ManagedPackPage.h"

#include <QComboBox>
#include <QDebug>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QStyleFactory>
#include <QVBoxLayout>

#include "core/ApplicationServices.h"
#include "instances/BaseInstance.h"
#include "instances/InstanceImportTask.h"
#include "instances/InstanceList.h"
#include "instances/InstanceSettingKeys.h"
#include "net/SecureAddress.h"
#include "ui/ApplicationLists.h"
#include "ui/desktop/DesktopServices.h"
#include "ui/dialogs/ProgressDialog.h"
#include "ui/pageframework/BasePageContainer.h"
#include "ui/pages/instance/FlameManagedPackPage.h"
#include "ui/pages/instance/GenericManagedPackPage.h"
#include "ui/pages/instance/InstancePages.h"
#include "ui/pages/instance/ModrinthManagedPackPage.h"
#include "ui/pages/instance/NoBigComboBoxStyle.h"
#include "ui/widgets/ProjectDescriptionPage.h"

// The widgets belong to their Qt parents, not to this struct, so destroying it frees none of them.
// The pointers have no initial values: setupUi must run before anything else reads them.
struct ManagedPackPage::Form {
    QLabel *packNameLabel;
    QLabel *packName;
    QLabel *packVersionLabel;
    QLabel *packVersion;
    QLabel *packOriginLabel;
    QLabel *packOrigin;
    QGroupBox *packInformationBox;
    QLabel *updateToVersionLabel;
    QComboBox *versionsComboBox;
    QLineEdit *urlLine;
    QPushButton *updateButton;
    QPushButton *updateFromFileButton;
    QGroupBox *changelogBox;
    ProjectDescriptionPage *changelogTextBrowser;
    QPushButton *reloadButton;

    // The parent owns the new widget. The object name is what connectSlotsByName and style sheets
    // find it by, so a widget created without this helper needs its name set separately.
    template <typename T>
    static T *make(QWidget *parent, const char *name)
    {
        auto *widget = new T(parent);
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    }

    // One row of the information box: a label and its value side by side.
    static void infoRow(QFormLayout *form, int row, const char *layoutName, QLabel *label, QLabel *value)
    {
        auto *layout = new QHBoxLayout();
        layout->setObjectName(QString::fromLatin1(layoutName));
        layout->addWidget(label);
        layout->addWidget(value, 1);
        // Label and value go in together as one nested layout in the label column, and the field
        // column stays empty. The stretch of 1 on the value gives it the width that the label
        // leaves over.
        form->setLayout(row, QFormLayout::LabelRole, layout);
    }

    // Creates the widgets in the order they stand on the page, then sets the tab order, the texts
    // and the automatic connections, which all need the finished widgets.
    void setupUi(ManagedPackPage *page)
    {
        page->setObjectName(QStringLiteral("ManagedPackPage"));
        page->resize(731, 538);
        auto *gridLayout = new QGridLayout(page);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        gridLayout->setContentsMargins(0, 0, 6, 0);
        auto *verticalLayout_2 = new QVBoxLayout();
        verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
        gridLayout->addLayout(verticalLayout_2, 0, 0);

        packInformationBox = make<QGroupBox>(page, "packInformationBox");
        packInformationBox->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        auto *formLayout_2 = new QFormLayout(packInformationBox);
        formLayout_2->setObjectName(QStringLiteral("formLayout_2"));
        packNameLabel = make<QLabel>(packInformationBox, "packNameLabel");
        packName = make<QLabel>(packInformationBox, "packName");
        infoRow(formLayout_2, 0, "packNameLayout", packNameLabel, packName);
        packVersionLabel = make<QLabel>(packInformationBox, "packVersionLabel");
        packVersion = make<QLabel>(packInformationBox, "packVersion");
        packVersion->setCursor(Qt::IBeamCursor);
        packVersion->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        infoRow(formLayout_2, 1, "packVersionLayout", packVersionLabel, packVersion);
        packOriginLabel = make<QLabel>(packInformationBox, "packOriginLabel");
        packOrigin = make<QLabel>(packInformationBox, "packOrigin");
        packOrigin->setCursor(Qt::IBeamCursor);
        // Rich text is needed for the anchor that openedImpl writes into this label; with plain
        // text the user would see the tags.
        packOrigin->setTextFormat(Qt::RichText);
        packOrigin->setOpenExternalLinks(true);
        packOrigin->setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);
        infoRow(formLayout_2, 2, "packOriginLayout", packOriginLabel, packOrigin);
        verticalLayout_2->addWidget(packInformationBox);

        auto *line = make<QFrame>(page, "line");
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        verticalLayout_2->addWidget(line);

        auto *horizontalLayout = new QHBoxLayout();
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        updateToVersionLabel = make<QLabel>(page, "updateToVersionLabel");
        updateToVersionLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        horizontalLayout->addWidget(updateToVersionLabel);
        versionsComboBox = make<QComboBox>(page, "versionsComboBox");
        // The version list and the URL line share this row with equal stretch. openedImpl hides
        // one of them for each kind of pack, and the other then takes the whole width.
        horizontalLayout->addWidget(versionsComboBox, 1);
        urlLine = make<QLineEdit>(page, "urlLine");
        horizontalLayout->addWidget(urlLine, 1);
        updateButton = make<QPushButton>(page, "updateButton");
        // Disabled until there is something to update to: suggestVersion enables it for a platform
        // pack, and openedImpl does so at once for a local one.
        updateButton->setEnabled(false);
        updateButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        horizontalLayout->addWidget(updateButton);
        updateFromFileButton = make<QPushButton>(page, "updateFromFileButton");
        updateFromFileButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        horizontalLayout->addWidget(updateFromFileButton);
        verticalLayout_2->addLayout(horizontalLayout);
        updateToVersionLabel->setBuddy(versionsComboBox);

        changelogBox = make<QGroupBox>(page, "changelogBox");
        // Only this box asks for extra height; the information box above is fixed, so growing the
        // page makes the changelog taller.
        changelogBox->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        auto *verticalLayout_3 = new QVBoxLayout(changelogBox);
        verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
        changelogTextBrowser = make<ProjectDescriptionPage>(changelogBox, "changelogTextBrowser");
        // Both are off so that a click neither navigates inside the browser nor opens anything by
        // itself. It only emits anchorClicked, which the constructor connects to
        // openChangelogLink.
        changelogTextBrowser->setOpenLinks(false);
        changelogTextBrowser->setOpenExternalLinks(false);
        verticalLayout_3->addWidget(changelogTextBrowser);
        verticalLayout_2->addWidget(changelogBox);

        reloadButton = make<QPushButton>(page, "reloadButton");
        gridLayout->addWidget(reloadButton, 1, 0);

        // Each call places its second widget right after its first, so the pairs must form a
        // chain: versions, URL, update, update from file, changelog, reload.
        QWidget::setTabOrder(versionsComboBox, urlLine);
        QWidget::setTabOrder(urlLine, updateButton);
        QWidget::setTabOrder(updateButton, updateFromFileButton);
        QWidget::setTabOrder(updateFromFileButton, changelogTextBrowser);
        QWidget::setTabOrder(changelogTextBrowser, reloadButton);
        retranslateUi(page);
        // Matches slots named on_<object>_<signal> against the object names set above. It runs
        // inside the base constructor, where the page's meta object is still that of
        // ManagedPackPage, so slots declared in a derived page are not found; those need explicit
        // connections.
        QMetaObject::connectSlotsByName(page);
    }

    // These are the texts of a page that has not been opened yet. openedImpl writes over the
    // placeholders, and suggestVersion, setFailState and openedImpl change the text of the update
    // button.
    void retranslateUi(ManagedPackPage *page)
    {
        Q_UNUSED(page)
        packInformationBox->setTitle(ManagedPackPage::tr("Pack Information"));
        packNameLabel->setText(ManagedPackPage::tr("Pack Name:"));
        packName->setText(ManagedPackPage::tr("placeholder"));
        packVersionLabel->setText(ManagedPackPage::tr("Current version:"));
        packVersion->setText(ManagedPackPage::tr("placeholder"));
        packOriginLabel->setText(ManagedPackPage::tr("Provider information:"));
        packOrigin->setText(ManagedPackPage::tr("placeholder"));
        updateToVersionLabel->setText(ManagedPackPage::tr("Update to version:"));
        updateButton->setText(ManagedPackPage::tr("Fetching versions..."));
        updateFromFileButton->setText(ManagedPackPage::tr("Update From File"));
        changelogBox->setTitle(ManagedPackPage::tr("Changelog"));
        changelogTextBrowser->setPlaceholderText(ManagedPackPage::tr("No changelog available for this version!"));
        reloadButton->setText(ManagedPackPage::tr("Reload page"));
    }
};

// Each page starts with a null window; whoever shows it can pass one later with setInstanceWindow,
// and without one a successful update simply closes nothing.
ManagedPackPage *ManagedPackPage::createPage(BaseInstance *instance, const QString &managedPackType, QWidget *parent)
{
    if (managedPackType == QLatin1String("modrinth"))
        return new ModrinthManagedPackPage(instance, nullptr, parent);
    const auto *services = ApplicationServices::instance();
    // Without the application services the support counts as absent, so a "flame" pack then gets
    // the generic page, as any unknown type does.
    const bool curseForge = services && (services->capabilities() & ApplicationServices::SupportsFlame);
    if (managedPackType == QLatin1String("flame") && curseForge)
        return new FlameManagedPackPage(instance, nullptr, parent);
    return new GenericManagedPackPage(instance, nullptr, parent);
}

ManagedPackPage::ManagedPackPage(BaseInstance *instance, BasePageContainer *window, QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Form>()), m_inst(instance)
{
    // This takes the null that createPage passes as well; both window members are then null.
    setInstanceWindow(window);
    m_ui->setupUi(this);

    // gtk2's combo box draws its own popup; the proxy would only fight it.
    if (!QStyleFactory::keys().contains(QStringLiteral("gtk2")))
        m_ui->versionsComboBox->setStyle(NoBigComboBoxStyle::getInstance(m_ui->versionsComboBox->style()));
    // The popup settings apply only if the style's view is a list view; for any other view the
    // cast gives null and its defaults stay.
    if (auto *list = qobject_cast<QListView *>(m_ui->versionsComboBox->view())) {
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    }
    // Hidden until setFailState shows it; a click hides it again before the retry, so it comes
    // back only if the retry fails too.
    m_ui->reloadButton->setVisible(false);
    connect(m_ui->reloadButton, &QPushButton::clicked, this, [this] {
        m_ui->reloadButton->setVisible(false);
        // Cleared before the rerun, so that a derived page which keeps its loading state here can
        // start over. openedImpl is virtual, so the derived version runs.
        m_loaded = false;
        openedImpl();
    });
    connect(m_ui->changelogTextBrowser, &QTextBrowser::anchorClicked, this, &ManagedPackPage::openChangelogLink);
    // Each change of the line is stored at once, without surrounding spaces, so there is no
    // separate save step. The setText in openedImpl triggers this too and writes the stored
    // address back.
    connect(m_ui->urlLine, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_inst->settings()->set(InstanceSettingKeys::ManagedPackURL, text.trimmed()); });
}

// Defined here because Form is complete only in this file: the unique_ptr cannot destroy a type
// that the header merely declares.
ManagedPackPage::~ManagedPackPage() = default;

// Form is private and unknown outside this file, so derived pages reach its widgets through this
// accessor and the three that follow. The page keeps ownership.
QComboBox *ManagedPackPage::versionsComboBox() const
{
    return m_ui->versionsComboBox;
}

ProjectDescriptionPage *ManagedPackPage::changelogTextBrowser() const
{
    return m_ui->changelogTextBrowser;
}

QPushButton *ManagedPackPage::updateButton() const
{
    return m_ui->updateButton;
}

QPushButton *ManagedPackPage::updateFromFileButton() const
{
    return m_ui->updateFromFileButton;
}

void ManagedPackPage::setInstanceWindow(BasePageContainer *window)
{
    m_instanceWindow = window;
    // A cross cast, since BasePageContainer is not known to be a QObject. If the window is not
    // one, the result is null and onUpdateTaskCompleted will not ask it to close. The QPointer
    // turns null by itself when the object is destroyed, which the raw pointer cannot do.
    m_instanceWindowObject = dynamic_cast<QObject *>(window);
}

PageInfo ManagedPackPage::info() const
{
    // The pack type doubles as the name of the theme icon, so a type without such an icon gives an
    // empty one.
    return {QStringLiteral("managed_pack"), displayNameOfType(), QIcon::fromTheme(m_inst->getManagedPackType()), helpPageName()};
}

bool ManagedPackPage::shouldDisplay() const
{
    return InstancePages::listsManagedPack(m_inst);
}

void ManagedPackPage::retranslate()
{
    m_ui->retranslateUi(this);
}

// Capitalizes the first letter of the type, so "modrinth" becomes "Modrinth"; "flame" is the
// exception, as it is shown under the platform's name. The text is also inserted into the local
// pack's instructions.
QString ManagedPackPage::displayNameOfType() const
{
    const QString type = m_inst->getManagedPackType();
    if (type.isEmpty())
        return {};
    if (type == QLatin1String("flame"))
        return QStringLiteral("CurseForge");
    return type.left(1).toUpper() + type.mid(1);
}

// A changelog is outside text: its links open only as web addresses, whether they stand as
// they are or come wrapped as the relative link of a rendered image.
void ManagedPackPage::openChangelogLink(const QUrl &link)
{
    // An address that followableLink turns down gives an empty optional, and the click then does
    // nothing.
    if (const auto target = SecureAddress::followableLink(link))
        DesktopServices::openUrl(*target);
}

// The pack ID decides the mode. With one, the page shows the stored pack data and hands over to
// parseManagedPack; without one, it hides the version widgets and offers the URL line. The origin
// text fills its four places with one arg call, so a "%2" inside a pack's own value is not taken
// for a place marker. The address is escaped before it is put in quotes, so a quote in it cannot
// end the href attribute.
void ManagedPackPage::openedImpl()
{
    if (!m_inst->getManagedPackID().isEmpty()) {
        m_ui->urlLine->setVisible(false);
        m_ui->packName->setText(m_inst->getManagedPackName());
        m_ui->packVersion->setText(m_inst->getManagedPackVersionName());
        // Every piece is the pack's own text: escaped, so none of it becomes markup or a link.
        m_ui->packOrigin->setText(tr("Website: <a href=%1>%2</a>    |    Pack ID: %3    |    Version ID: %4")
                                      .arg(QStringLiteral("\"%1\"").arg(url().toHtmlEscaped()),
                                           displayNameOfType().toHtmlEscaped(), m_inst->getManagedPackID().toHtmlEscaped(),
                                           m_inst->getManagedPackVersionID().toHtmlEscaped()));
        // Last, because an override may already call suggestVersion or setFailState, whose texts
        // must not be overwritten here.
        parseManagedPack();
        return;
    }
    m_ui->packVersion->setVisible(false);
    m_ui->packVersionLabel->setVisible(false);
    m_ui->packOrigin->setVisible(false);
    m_ui->packOriginLabel->setVisible(false);
    m_ui->versionsComboBox->setVisible(false);
    // The label in front of the hidden version list now names the URL line, which takes that place
    // in the row.
    m_ui->updateToVersionLabel->setText(tr("URL:"));
    m_ui->updateButton->setText(tr("Update Pack"));
    // No version list has to be fetched for a local pack, so the button can be used right away.
    m_ui->updateButton->setEnabled(true);
    m_ui->urlLine->setText(m_inst->settings()->get(InstanceSettingKeys::ManagedPackURL).trimmed());
    m_ui->packName->setText(m_inst->name());
    m_ui->changelogTextBrowser->setText(
        tr("This is a local modpack.\nThis can be updated either using a file in %1 format or an URL.\nDo not use a different "
           "format than the one mentioned as it may break the instance.\nMake sure you also trust the URL.\n")
            .arg(displayNameOfType()));
    m_ui->changelogTextBrowser->flush();
}

// Ends the "Fetching versions..." state from setupUi, and also the "Cannot update!" state that
// setFailState leaves behind.
void ManagedPackPage::suggestVersion()
{
    m_ui->updateButton->setText(tr("Update Pack"));
    m_ui->updateButton->setDisabled(false);
}

void ManagedPackPage::setFailState()
{
    qDebug() << "Setting fail state!";
    // Clearing the list and adding an item both change the current index. With signals blocked, no
    // slot takes the failure line for a version the user picked.
    m_ui->versionsComboBox->blockSignals(true);
    m_ui->versionsComboBox->clear();
    m_ui->versionsComboBox->addItem(tr("Failed to search for available versions."), {});
    m_ui->versionsComboBox->blockSignals(false);
    m_ui->changelogTextBrowser->setText(tr("Failed to request changelog data for this modpack."));
    m_ui->changelogTextBrowser->flush();
    m_ui->updateButton->setText(tr("Cannot update!"));
    m_ui->updateButton->setDisabled(true);
    // The way out of this state: a click on this button runs openedImpl again.
    m_ui->reloadButton->setVisible(true);
}

// Describes the update as an import that carries the instance's pack ID, the chosen version and
// the ID of the instance to update, then gives it the instance's group and icon. It returns only
// after the update has ended, because runUpdateTask blocks.
void ManagedPackPage::updatePack(const QUrl &url, bool trusted, const QString &versionId, const QString &versionName,
                                 std::optional<std::pair<std::optional<QCryptographicHash::Algorithm>, QString>> checksum)
{
    QMap<QString, QString> extraInfo;
    extraInfo.insert(QStringLiteral("pack_id"), m_inst->getManagedPackID());
    extraInfo.insert(QStringLiteral("pack_version_id"), versionId);
    extraInfo.insert(QStringLiteral("original_instance_id"), m_inst->id());

    auto *task = new InstanceImportTask(url, trusted, this, std::move(extraInfo));
    // Has to come before the task runs. No checksum means that no digest is demanded of the file.
    if (checksum)
        task->requireChecksum(checksum->first, checksum->second);

    // Only a version that is there replaces the old one in the name; an empty one would cut the
    // old version out of it.
    if (!versionName.isEmpty()) {
        // Starts from the pack's name and new version, then setName puts in the instance's present
        // name, so a name the user chose survives. With old version 1.0 and new version 1.1, "My
        // Pack 1.0" becomes "My Pack 1.1", while "Survival" has nothing to replace and stays.
        InstanceName name(m_inst->getManagedPackName(), versionName);
        QString modified = m_inst->name();
        const QString oldVersion = m_inst->getManagedPackVersionName();
        // Replacing an empty string would insert the new version around every character: "AB" with
        // version 2 would become "2A2B2".
        if (!oldVersion.isEmpty())
            modified.replace(oldVersion, versionName);
        name.setName(modified);
        task->setName(name);
    } else {
        task->setName(m_inst->name());
    }
    InstanceList *instances = ApplicationLists::instances();
    if (instances)
        task->setGroupName(instances->getInstanceGroup(m_inst->id()));
    task->setIconKey(m_inst->iconKey());
    task->setAskBeforeUpdate(false);

    onUpdateTaskCompleted(runUpdateTask(task));
}

// Takes over the task: it is either deleted here or handed to the instance list's wrapper, so the
// caller must not use it afterwards.
bool ManagedPackPage::runUpdateTask(InstanceTask *task)
{
    InstanceList *instances = ApplicationLists::instances();
    if (!instances) {
        // No wrapper will take the task on this path, so it is freed here.
        delete task;
        QMessageBox *box = new QMessageBox(QMessageBox::Critical, tr("Error"),
                                           tr("The instance list is not available, so the pack cannot be updated."),
                                           QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->show();
        return false;
    }
    // The wrapper is freed with deleteLater, so it goes only when control is back in the event
    // loop and not while calls on it may still be unwinding. It is declared before the dialog, so
    // the dialog is destroyed first and never outlives the task it shows.
    const std::unique_ptr<Task, void (*)(Task *)> wrapper(instances->wrapInstanceTask(task),
                                                           [](Task *wrapped) { wrapped->deleteLater(); });
    // These boxes are shown without blocking and delete themselves on closing. As children of the
    // page they also go when it does.
    const auto box = [this](QMessageBox::Icon icon, const QString &title, const QString &text) {
        auto *shown = new QMessageBox(icon, title, text, QMessageBox::Ok, this);
        shown->setAttribute(Qt::WA_DeleteOnClose);
        shown->show();
    };
    connect(wrapper.get(), &Task::failed, this,
            [box](const QString &reason) { box(QMessageBox::Critical, tr("Error"), reason); }, Qt::DirectConnection);
    // The direct connection runs this inside the emission of succeeded, before execWithTask
    // returns, so the warnings are read while the task has just finished.
    connect(wrapper.get(), &Task::succeeded, this, [box, task] {
        const QStringList warnings = task->warnings();
        if (!warnings.isEmpty())
            box(QMessageBox::Warning, tr("Warnings"), warnings.join(QLatin1Char('\n')));
    }, Qt::DirectConnection);
    connect(wrapper.get(), &Task::aborted, this,
            [box] { box(QMessageBox::Information, tr("Task aborted"), tr("The task has been aborted by the user.")); },
            Qt::DirectConnection);

    ProgressDialog progress(this);
    progress.setSkipButton(true, tr("Abort"));
    progress.execWithTask(wrapper.get());
    // The answer comes from the task itself and not from the dialog's return value, so it does not
    // depend on how the dialog was closed.
    return wrapper->wasSuccessful();
}

void ManagedPackPage::onUpdateTaskCompleted(bool success) const
{
    // The commit wrote the new version's settings file under the instance: read it, so that
    // this instance object neither names the old version nor writes its old settings back.
    if (success)
        m_inst->reloadSettings();
    // Read after reloadSettings, so that the success message names the version just installed.
    const QString version = m_inst->getManagedPackVersionName();
    if (success) {
        // The raw pointer is used only while the QPointer still holds the same window, since the
        // window may have been closed and destroyed during the update.
        if (m_instanceWindow && m_instanceWindowObject)
            m_instanceWindow->requestClose();
        // This box has no parent: the window asked to close may take the page with it, and a child
        // box would vanish too. WA_DeleteOnClose frees it instead.
        auto *box = new QMessageBox(QMessageBox::Information, tr("Update Successful"),
                                    tr("The instance updated to pack version %1 successfully.").arg(version), QMessageBox::Ok);
        box->setDefaultButton(QMessageBox::NoButton);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->show();
        return;
    }
    auto *box = new QMessageBox(QMessageBox::Critical, tr("Update Failed"),
                                tr("The instance failed to update to pack version %1. Please check launcher logs for more information.")
                                    .arg(version),
                                QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
}
