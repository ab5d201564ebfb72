/*
 * Exports an instance as a CurseForge or Modrinth pack, with one form for both. buildForm()
 * creates the fields of both platforms; the constructor then hides those the chosen one does not
 * use and loads the stored values from the instance's settings. done() saves the choices whatever
 * the result, then asks for a path and runs the platform's export task behind a progress dialog.
 * If the path question is cancelled or the task does not succeed, the form stays open with its
 * input intact.
 */
#include "ExportPackDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeView>
#include <QVBoxLayout>

#include <memory>

#include "content/ResourceFolderModel.h"
#include "core/FileIgnoreProxy.h"
#include "core/FileSystem.h"
#include "core/SettingsObject.h"
#include "game/MinecraftInstance.h"
#include "modplatform/flame/FlamePackExportTask.h"
#include "modplatform/modrinth/ModrinthPackExportTask.h"
#include "ui/messagebox/CustomMessageBox.h"
#include "ui/widgets/ExportFileTree.h"
#include "ui/dialogs/ProgressDialog.h"
#include "core/GlobalSettingKeys.h"
#include "game/MinecraftSettingKeys.h"

ExportPackDialog::ExportPackDialog(MinecraftInstance *instance, QWidget *parent, ModPlatform::ResourceProvider provider)
    : QDialog(parent), m_instance(instance), m_provider(provider)
{
    // Creates the widgets that the rest of the constructor uses, so it has to come first.
    buildForm();
    const SettingsObjectPtr settings = instance->settings();
    m_name->setPlaceholderText(instance->name());
    // May leave the field empty; the placeholder then shows the instance's name, which is also
    // what done() falls back to.
    m_name->setText(settings->get(MinecraftSettingKeys::ExportName));
    m_version->setText(settings->get(MinecraftSettingKeys::ExportVersion));
    m_optionalFiles->setChecked(settings->get(MinecraftSettingKeys::ExportOptionalFiles));
    // Connected before the stored memory value is applied, so that setChecked(true) below also
    // enables the number field.
    connect(m_recommendedMemoryCheckBox, &QCheckBox::toggled, m_recommendedMemory, &QWidget::setEnabled);

    // Anything but FLAME takes the Modrinth branch, here as well as in storeSettings(),
    // askOutputPath() and done().
    if (m_provider == ModPlatform::ResourceProvider::FLAME) {
        setWindowTitle(tr("Export CurseForge Pack"));
        m_summaryLabel->hide();
        m_summary->hide();
        const int stored = settings->get(MinecraftSettingKeys::ExportRecommendedRAM);
        // A stored value below 1 means that no recommendation was saved. The box then stays
        // unchecked, and the disabled field only holds a proposal: the global maximum, capped at
        // 12288. A maximum of 16384 gives 12288, while 4096 stays 4096.
        if (stored >= 1) {
            m_recommendedMemoryCheckBox->setChecked(true);
            m_recommendedMemory->setValue(stored);
        } else {
            m_recommendedMemory->setValue(std::min(settings->get(GlobalSettingKeys::MaxMemAlloc), 12288));
        }
        m_author->setText(settings->get(MinecraftSettingKeys::ExportAuthor));
    } else {
        setWindowTitle(tr("Export Modrinth Pack"));
        m_authorLabel->hide();
        m_author->hide();
        m_recommendedMemoryWidget->hide();
        m_summary->setPlainText(settings->get(MinecraftSettingKeys::ExportSummary));
    }

    // textEdited is emitted for typing but not for setText(), so the values loaded above have not
    // been checked yet. That is why validate() is also called directly.
    connect(m_name, &QLineEdit::textEdited, this, &ExportPackDialog::validate);
    connect(m_version, &QLineEdit::textEdited, this, &ExportPackDialog::validate);
    validate();

    m_proxy = ExportFileTree::makeProxy(this, &m_iconProvider, *instance, &m_model);
    // The platform records of the resource folders are the pack's own business.
    m_proxy->ignoredSuffixes << QStringLiteral(".pw.toml");
    // Ignored paths are written relative to the instance root, although the tree shown further
    // down starts at the game folder.
    const QDir root(instance->instanceRoot());
    for (ResourceFolderModel *resources : instance->resourceLists()) {
        if (!resources)
            continue;
        const QDir index = resources->indexDir();
        // An index folder that is the resource folder itself must not be ignored, or all the
        // resources in it would drop out of the pack. A separate one at /data/pack/game/mods/index
        // under the root /data/pack is ignored as "game/mods/index".
        if (index.exists() && index.absolutePath() != resources->dir().absolutePath())
            m_proxy->ignoredPaths.insert(root.relativeFilePath(index.absolutePath()));
    }
    // Comes after the ignored suffixes and paths are set, so that the tree is filled with them
    // already in force.
    ExportFileTree::show(*m_files, *m_model, *m_proxy, instance->gameRoot());

    m_buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    m_buttonBox->button(QDialogButtonBox::Ok)->setText(tr("OK"));
}

// Hands over the tree before the members are destroyed, because m_iconProvider was passed to
// makeProxy() by address.
ExportPackDialog::~ExportPackDialog()
{
    ExportFileTree::destroy(m_files, m_proxy, m_model);
}

// Creates the fields of both platforms and leaves the choice between them to the constructor.
// Labels and widgets that may be hidden are therefore kept in members, while the other captions
// and layouts stay local and belong to their Qt parents.
void ExportPackDialog::buildForm()
{
    setObjectName(QStringLiteral("ExportPackDialog"));
    resize(650, 532);
    setSizeGripEnabled(true);
    auto *verticalLayout2 = new QVBoxLayout(this);
    verticalLayout2->setObjectName(QStringLiteral("verticalLayout_2"));

    auto *information = new QGroupBox(tr("&Description"), this);
    information->setObjectName(QStringLiteral("information"));
    auto *verticalLayout = new QVBoxLayout(information);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    auto *formLayout = new QFormLayout();
    formLayout->setObjectName(QStringLiteral("formLayout"));
    formLayout->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Adds one captioned line to the form and returns its edit field. `label` may be null; only
    // the author's caption is asked for, since it has to be hidden together with its field. The
    // buddy link lets the caption's "&" shortcut move the focus into the field.
    const auto field = [&](const char *labelName, const QString &labelText, const char *fieldName, QLabel **label) {
        auto *edit = new QLineEdit(information);
        edit->setObjectName(QString::fromLatin1(fieldName));
        auto *caption = new QLabel(labelText, information);
        caption->setObjectName(QString::fromLatin1(labelName));
        caption->setBuddy(edit);
        formLayout->addRow(caption, edit);
        if (label)
            *label = caption;
        return edit;
    };
    m_name = field("nameLabel", tr("&Name:"), "name", nullptr);
    m_version = field("versionLabel", tr("&Version:"), "version", nullptr);
    m_version->setText(QStringLiteral("1.0.0"));
    m_author = field("authorLabel", tr("&Author:"), "author", &m_authorLabel);
    verticalLayout->addLayout(formLayout);
    m_summaryLabel = new QLabel(tr("&Summary"), information);
    m_summaryLabel->setObjectName(QStringLiteral("summaryLabel"));
    m_summary = new QPlainTextEdit(information);
    m_summary->setObjectName(QStringLiteral("summary"));
    m_summary->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_summary->setFixedHeight(100);
    // Without this the Tab key would insert a tab character instead of moving on to the next
    // field.
    m_summary->setTabChangesFocus(true);
    m_summaryLabel->setBuddy(m_summary);
    verticalLayout->addWidget(m_summaryLabel);
    verticalLayout->addWidget(m_summary);
    verticalLayout2->addWidget(information);

    auto *options = new QGroupBox(tr("&Options"), this);
    options->setObjectName(QStringLiteral("options"));
    auto *verticalLayout3 = new QVBoxLayout(options);
    verticalLayout3->setObjectName(QStringLiteral("verticalLayout_3"));
    // The check box and the number share one container so that the constructor can hide the whole
    // row with a single call.
    m_recommendedMemoryWidget = new QWidget(options);
    m_recommendedMemoryWidget->setObjectName(QStringLiteral("recommendedMemoryWidget"));
    auto *horizontalLayout = new QHBoxLayout(m_recommendedMemoryWidget);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    m_recommendedMemoryCheckBox = new QCheckBox(tr("&Recommended Memory:"), m_recommendedMemoryWidget);
    m_recommendedMemoryCheckBox->setObjectName(QStringLiteral("recommendedMemoryCheckBox"));
    m_recommendedMemory = new QSpinBox(m_recommendedMemoryWidget);
    m_recommendedMemory->setObjectName(QStringLiteral("recommendedMemory"));
    // Matches the check box, which starts unchecked and signals only when it changes.
    m_recommendedMemory->setEnabled(false);
    // setValue() clamps to this range, so a stored value of 4 would appear as 8. It also means
    // that the field itself cannot yield 0, which done() uses for an unchecked box.
    m_recommendedMemory->setRange(8, 32768);
    m_recommendedMemory->setSingleStep(128);
    m_recommendedMemory->setSuffix(tr(" MiB"));
    m_recommendedMemory->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    horizontalLayout->addWidget(m_recommendedMemoryCheckBox);
    horizontalLayout->addWidget(m_recommendedMemory);
    horizontalLayout->addStretch();
    verticalLayout3->addWidget(m_recommendedMemoryWidget);
    auto *filesLabel = new QLabel(tr("&Files"), options);
    filesLabel->setObjectName(QStringLiteral("filesLabel"));
    m_files = ExportFileTree::makeView(options, QStringLiteral("files"));
    filesLabel->setBuddy(m_files);
    verticalLayout3->addWidget(filesLabel);
    verticalLayout3->addWidget(m_files);
    m_optionalFiles = new QCheckBox(tr("&Mark disabled files as optional"), options);
    m_optionalFiles->setObjectName(QStringLiteral("optionalFiles"));
    m_optionalFiles->setChecked(true);
    verticalLayout3->addWidget(m_optionalFiles);
    verticalLayout2->addWidget(options);

    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    verticalLayout2->addWidget(m_buttonBox);
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    QWidget::setTabOrder(m_files, m_optionalFiles);
}

// Dereferences m_instance, so the instance has to outlive the dialog's use of it; done() calls
// this on each close.
QString ExportPackDialog::ignoreFileName() const
{
    return ExportFileTree::ignoreFileName(*m_instance);
}

// Only a Modrinth pack needs a version: with the field empty OK is disabled there, while for
// CurseForge it stays enabled.
void ExportPackDialog::validate()
{
    const bool refused = m_provider == ModPlatform::ResourceProvider::MODRINTH && m_version->text().isEmpty();
    m_buttonBox->button(QDialogButtonBox::Ok)->setEnabled(!refused);
}

// Writes the shared fields and then only those of the current platform, so the hidden fields of
// the other one do not overwrite what was stored for it.
void ExportPackDialog::storeSettings()
{
    const SettingsObjectPtr settings = m_instance->settings();
    settings->set(MinecraftSettingKeys::ExportName, m_name->text());
    settings->set(MinecraftSettingKeys::ExportVersion, m_version->text());
    settings->set(MinecraftSettingKeys::ExportOptionalFiles, m_optionalFiles->isChecked());
    if (m_provider == ModPlatform::ResourceProvider::FLAME) {
        settings->set(MinecraftSettingKeys::ExportAuthor, m_author->text());
        // An unchecked box resets the setting instead of storing the number in the disabled field.
        // That number is at least 8, and the constructor would take it for a saved recommendation
        // next time.
        if (m_recommendedMemoryCheckBox->isChecked())
            settings->set(MinecraftSettingKeys::ExportRecommendedRAM, m_recommendedMemory->value());
        else
            settings->reset(MinecraftSettingKeys::ExportRecommendedRAM);
    } else {
        settings->set(MinecraftSettingKeys::ExportSummary, m_summary->toPlainText());
    }
}

// Returns the path to write, or an empty string when the player cancels the file dialog or refuses
// to replace a file.
QString ExportPackDialog::askOutputPath(const QString &packName)
{
    const bool flame = m_provider == ModPlatform::ResourceProvider::FLAME;
    const QString suffix = flame ? QStringLiteral("zip") : QStringLiteral("mrpack");
    const QString filter = flame ? tr("CurseForge pack") + QStringLiteral(" (*.zip)") : tr("Modrinth pack") + QStringLiteral(" (*.mrpack *.zip)");
    QFileDialog dialog(this, tr("Export %1").arg(packName), QDir::homePath(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The dialog puts the ending on a bare name itself, so that its question about replacing a
    // file is about the file that is written.
    dialog.setDefaultSuffix(suffix);
    // Proposes the pack's name with the platform's ending: "Pack" becomes "Pack.zip" for
    // CurseForge and "Pack.mrpack" for Modrinth.
    dialog.selectFile(FS::RemoveInvalidFilenameChars(packName, QLatin1Char('-')) + u'.' + suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    QString output = dialog.selectedFiles().first();
    // Modrinth accepts both endings as typed, CurseForge only ".zip". A CurseForge name such as
    // "a.mrpack" therefore goes on to become "a.mrpack.zip".
    const bool known = output.endsWith(QStringLiteral(".zip")) || (!flame && output.endsWith(QStringLiteral(".mrpack")));
    if (known)
        return output;
    // A name with another ending ("x.ZIP") still gets the platform's: the dialog asked about
    // the name without it, so ask again about the one that is written.
    output += u'.' + suffix;
    if (QFileInfo::exists(output)) {
        const std::unique_ptr<QMessageBox> box(CustomMessageBox::selectable(
            this, dialog.windowTitle(), tr("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(output).fileName()),
            QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No, QMessageBox::No));
        // Closing the box counts as a refusal, just like No, which is also the default button.
        if (box->exec() != QMessageBox::Yes)
            return QString();
    }
    return output;
}

// Replaces the closing step of QDialog, so the dialog closes only where QDialog::done() is called.
// A plain return after acceptance keeps it open for another try.
void ExportPackDialog::done(int result)
{
    // Both saves come before the result is looked at, so a cancelled dialog also remembers its
    // choices.
    m_proxy->saveBlockedPathsToFile(ignoreFileName());
    storeSettings();
    if (result != QDialog::Accepted) {
        QDialog::done(result);
        return;
    }

    const QString packName = m_name->text().isEmpty() ? m_instance->name() : m_name->text();
    const QString output = askOutputPath(packName);
    if (output.isEmpty())
        return;

    // The task gets the proxy's own decision on each file. The proxy is given up only in the
    // destructor, and execWithTask() below runs inside this method, so the pointer stays valid for
    // the export.
    const auto filter = [proxy = m_proxy](const QFileInfo &file) { return proxy->filterFile(file); };
    Task *task = nullptr;
    if (m_provider == ModPlatform::ResourceProvider::FLAME) {
        // The last value is the memory recommendation, with 0 for an unchecked box. options is
        // moved into the task and must not be used afterwards.
        FlamePackExportOptions options{packName,
                                       m_version->text(),
                                       m_author->text(),
                                       m_optionalFiles->isChecked(),
                                       m_instance,
                                       output,
                                       filter,
                                       m_recommendedMemoryCheckBox->isChecked() ? m_recommendedMemory->value() : 0};
        task = new FlamePackExportTask(std::move(options));
    } else {
        task = new ModrinthPackExportTask(packName, m_version->text(), m_summary->toPlainText(), m_optionalFiles->isChecked(),
                                          m_instance, output, filter);
    }
    // The dialog stays open after a failure, so it can be the parent of a box that is merely shown
    // and not waited for. The signals are connected before the task runs, so an early failure is
    // not missed.
    connect(task, &Task::failed, this, [this](const QString &reason) {
        CustomMessageBox::selectable(this, tr("Error"), reason, QMessageBox::Critical, QMessageBox::Ok)->show();
    });
    connect(task, &Task::aborted, this, [this] {
        CustomMessageBox::selectable(this, tr("Task aborted"), tr("The task has been aborted by the user."), QMessageBox::Information,
                                     QMessageBox::Ok)
            ->show();
    });
    // The task has no other owner here and is deleted through its own finished signal, so it must
    // not be touched once execWithTask() has returned.
    connect(task, &Task::finished, task, &QObject::deleteLater);

    ProgressDialog progress(this);
    progress.setSkipButton(true, tr("Abort"));
    if (progress.execWithTask(task) != QDialog::Accepted)
        return;
    // Calls the base class on purpose: done() would save, ask for a path and export all over
    // again.
    QDialog::done(QDialog::Accepted);
}
