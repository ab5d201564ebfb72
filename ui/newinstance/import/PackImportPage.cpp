/*
 * Turns the text of one field, a local path, a web link or a CurseForge link, into the dialog's
 * suggested import task. Editing the text, opening the page or setting extra info runs
 * updateState, which asks ImportInput::classify what the text means. An archive is suggested at
 * once. A CurseForge link first needs its file record, fetched behind a progress dialog; the last
 * usable record is kept in m_lastLookup, so the same link is not looked up twice in a row. While
 * the page is closed, updateState does nothing.
 */
#include "PackImportPage.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "ImportInput.h"
#include "UrlValidator.h"
#include "instances/InstanceImportTask.h"
#include "modplatform/flame/FlameAPI.h"
#include "ui/newinstance/NewInstanceDialog.h"
#include "ui/dialogs/ProgressDialog.h"
#include "ui/messagebox/CustomMessageBox.h"
#include "ui/widgets/FormParts.h"

namespace {

Q_LOGGING_CATEGORY(importPageLogC, "launcher.ui.import")

}  // namespace

// The pointers are null until setupUi has run, so the constructor calls it first; the page's
// layout then owns the widgets.
struct PackImportPage::Form {
    QGridLayout *gridLayout;
    QLabel *modpackLabel;
    QLineEdit *modpackEdit;
    QPushButton *modpackBtn;
    QVBoxLayout *verticalLayout;
    QLabel *label;
    QLabel *label_5;
    QLabel *label_3;
    QLabel *label_2;
    QLabel *label_4;

    void setupUi(PackImportPage *page)
    {
        using FormParts::named;
        page->setObjectName(QStringLiteral("ImportPage"));
        page->resize(546, 405);
        gridLayout = new QGridLayout(page);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        modpackLabel = named<QLabel>(page, "modpackLabel");
        gridLayout->addWidget(modpackLabel, 0, 0, 1, 2);
        modpackEdit = named<QLineEdit>(page, "modpackEdit");
        modpackLabel->setBuddy(modpackEdit);
        gridLayout->addWidget(modpackEdit, 2, 0);
        modpackBtn = named<QPushButton>(page, "modpackBtn");
        gridLayout->addWidget(modpackBtn, 2, 1);
        verticalLayout = new QVBoxLayout();
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        label = named<QLabel>(page, "label");
        label_5 = named<QLabel>(page, "label_5");
        label_3 = named<QLabel>(page, "label_3");
        label_2 = named<QLabel>(page, "label_2");
        label_4 = named<QLabel>(page, "label_4");
        for (QLabel *line : {label, label_5, label_3, label_2, label_4}) {
            line->setAlignment(Qt::AlignCenter);
            verticalLayout->addWidget(line);
        }
        gridLayout->addLayout(verticalLayout, 3, 0, 2, 2);
        gridLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 5, 0, 1, 2);
        QWidget::setTabOrder(modpackEdit, modpackBtn);
        retranslateUi();
        // Connects on_modpackBtn_clicked by the button's object name, so it must run after the
        // button exists, and both names must change together.
        QMetaObject::connectSlotsByName(page);
    }

    void retranslateUi()
    {
        modpackLabel->setText(QCoreApplication::translate("ImportPage", "Local file or link to a direct download:"));
        modpackEdit->setPlaceholderText(QCoreApplication::translate("ImportPage", "http://"));
        modpackBtn->setText(QCoreApplication::translate("ImportPage", "Browse"));
        label->setText(QCoreApplication::translate("ImportPage", "The following file types are implemented (both for local files and URLs):"));
        label_5->setText(QCoreApplication::translate("ImportPage", "- CurseForge modpacks (ZIP / curseforge:// URL)"));
        label_3->setText(QCoreApplication::translate("ImportPage", "- Modrinth modpacks (ZIP and mrpack)"));
        label_2->setText(QCoreApplication::translate("ImportPage", "- Quarn Launcher, Dravix or Ostrevo exported instances (ZIP)"));
        label_4->setText(QCoreApplication::translate("ImportPage", "- Technic modpacks (ZIP)"));
    }
};

PackImportPage::PackImportPage(NewInstanceDialog *dialog, QWidget *parent)
    : QWidget(parent), m_dialog(dialog), m_ui(std::make_unique<Form>())
{
    m_ui->setupUi(this);
    m_ui->modpackEdit->setValidator(new UrlValidator(m_ui->modpackEdit));
    connect(m_ui->modpackEdit, &QLineEdit::textChanged, this, &PackImportPage::updateState);
}

PackImportPage::~PackImportPage() = default;

PageInfo PackImportPage::info() const
{
    return {QStringLiteral("import"), QCoreApplication::translate("ImportPage", "Import"), QIcon::fromTheme(QStringLiteral("viewfolder")), QStringLiteral("Zip-import")};
}

void PackImportPage::retranslate()
{
    m_ui->retranslateUi();
}

void PackImportPage::openedImpl()
{
    updateState();
}

// Setting an unchanged text emits no textChanged, so updateState is called directly in that case.
void PackImportPage::setUrl(const QString &url)
{
    // A changed text runs the suggestion by itself.
    if (m_ui->modpackEdit->text() == url)
        updateState();
    else
        m_ui->modpackEdit->setText(url);
}

void PackImportPage::setExtraInfo(const QMap<QString, QString> &extraInfo)
{
    m_extraInfo = extraInfo;
    updateState();
}

void PackImportPage::updateState()
{
    // The text may be set before the page is shown; openedImpl runs this again and catches up.
    if (!isOpened())
        return;
    // Input the validator does not accept clears the suggestion, while acceptable input that leads
    // nowhere leaves the earlier one.
    if (!m_ui->modpackEdit->hasAcceptableInput()) {
        m_dialog->setSuggestedPack();
        return;
    }
    const ImportInput::Source source = ImportInput::classify(m_ui->modpackEdit->text());
    switch (source.kind) {
    case ImportInput::Source::Kind::Nothing:
        return;
    case ImportInput::Source::Kind::CurseForgeLink:
        // classify gives a CurseForge link two non-empty ids, so the empty lookup the page starts
        // with cannot match. A match spares a second request when the page is opened again with
        // the same link.
        if (m_lastLookup.addonId == source.addonId && m_lastLookup.fileId == source.fileId)
            suggestCurseForgeFile(m_lastLookup);
        else
            lookUpCurseForgeFile(source.addonId, source.fileId);
        return;
    case ImportInput::Source::Kind::Archive:
        break;
    }
    qCDebug(importPageLogC) << "Pack Extra Info" << m_extraInfo;
    // The task gets its own copy of the map, so a later setExtraInfo does not change a task
    // already handed over.
    m_dialog->setSuggestedPack(source.name, new InstanceImportTask(source.url, false, this, QMap<QString, QString>(m_extraInfo)));
    m_dialog->setSuggestedIcon(QStringLiteral("default"));
}

void PackImportPage::lookUpCurseForgeFile(const QString &addonId, const QString &fileId)
{
    // Named apart, not as a structured binding: clang 14 cannot capture those in a lambda.
    const auto request = FlameAPI().getFile(addonId, fileId);
    const Task::Ptr job = request.first;
    // Shared with the success handler below, so the buffer lives until the reply has been read.
    const std::shared_ptr<QByteArray> reply = request.second;
    if (!job) {
        showError(QCoreApplication::translate("ImportPage", "The modpack cannot be looked up: CurseForge is not available."));
        return;
    }
    connect(job.get(), &Task::failed, this, &PackImportPage::showError);
    connect(job.get(), &Task::succeeded, this, [this, reply, addonId, fileId] {
        qCDebug(importPageLogC).noquote() << "Returned CFURL Json:\n" << *reply;
        const ImportInput::CurseForgeFile file = ImportInput::readCurseForgeFile(*reply);
        if (!file.error.isEmpty()) {
            showError(file.error);
            return;
        }
        // Stored once the record has proved usable, so a failed lookup is tried again the next
        // time updateState meets the link.
        m_lastLookup = {addonId, fileId, file.name, file.downloadUrl};
        suggestCurseForgeFile(m_lastLookup);
    });
    ProgressDialog progress(this);
    progress.setSkipButton(true, QCoreApplication::translate("ImportPage", "Abort"));
    // The handlers are connected before this call, so a job that ends quickly is still noticed;
    // the local job pointer keeps the task alive meanwhile.
    progress.execWithTask(job.get());
}

void PackImportPage::suggestCurseForgeFile(const CurseForgeLookup &lookup)
{
    // For addon 12 and file 34 the map holds pack_id 12 and pack_version_id 34. The page's own
    // extra info is not used here, as the ids come from the link.
    QMap<QString, QString> extra{{QStringLiteral("pack_id"), lookup.addonId}, {QStringLiteral("pack_version_id"), lookup.fileId}};
    m_dialog->setSuggestedPack(lookup.name, new InstanceImportTask(lookup.downloadUrl, false, this, std::move(extra)));
    m_dialog->setSuggestedIcon(QStringLiteral("default"));
}

void PackImportPage::showError(const QString &message)
{
    QMessageBox *box = CustomMessageBox::selectable(this, QCoreApplication::translate("ImportPage", "Error"), message, QMessageBox::Critical, QMessageBox::Ok);
    // The box is shown without waiting for an answer, so no caller is left to delete it; it
    // deletes itself when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

QUrl PackImportPage::modpackUrl() const
{
    const QString field = m_ui->modpackEdit->text();
    const QUrl url(field, QUrl::TolerantMode);
    // A web address with scheme and host is used as it is. A plain path such as /home/me/pack.zip
    // has no scheme, so it counts as relative and becomes a local file address.
    if (url.isValid() && !url.isRelative() && !url.host().isEmpty())
        return url;
    return QUrl::fromLocalFile(field);
}

void PackImportPage::on_modpackBtn_clicked()
{
    const QMimeType zip = QMimeDatabase().mimeTypeForName(QStringLiteral("application/zip"));
    // Three entries parted by two semicolons: both kinds together, ZIP alone, mrpack alone. With
    // the pattern *.zip the first ends in (*.zip *.mrpack).
    const QString filter = QCoreApplication::translate("ImportPage", "Supported files") + QStringLiteral(" (%1 *.mrpack)").arg(zip.globPatterns().join(u' ')) +
                           QStringLiteral(";;") + zip.filterString() + QStringLiteral(";;") + QCoreApplication::translate("ImportPage", "Modrinth pack") +
                           QStringLiteral(" (*.mrpack)");
    const QUrl chosen = QFileDialog::getOpenFileUrl(this, QCoreApplication::translate("ImportPage", "Choose modpack"), modpackUrl(), filter);
    if (!chosen.isValid())
        return;
    // A new text runs updateState through textChanged. Local files are written as plain paths,
    // other addresses in full.
    m_ui->modpackEdit->setText(chosen.isLocalFile() ? chosen.toLocalFile() : chosen.toString());
}
