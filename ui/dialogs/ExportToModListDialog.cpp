/*
 * Turns a list of mods into text in one of five fixed formats or through the player's own template
 * line, then copies or saves it. Format changes, check boxes and template edits lead to
 * triggerImp, which rebuilds the text box that both Copy and Save read. The format, the template
 * box and the m_templateEdited flag act on each other through signals: picking a format fills in
 * its example line, and typing something else moves the combo box to the custom format. That loop
 * settles because the current format's example line is recognised and left alone.
 */
#include "ExportToModListDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextEdit>
#include <QVBoxLayout>

#include <memory>

#include "ui/desktop/DesktopServices.h"
#include "ui/Markdown.h"
#include "core/FileSystem.h"
#include "core/StringUtils.h"
#include "net/SecureAddress.h"
#include "ui/messagebox/CustomMessageBox.h"

namespace {

// Doubles as the highest combo box index that formatChanged accepts, so it has to stay the last
// format when one is added.
constexpr int customFormat = ExportToModList::CustomTemplate;

// A row's position is the format's value: buildForm adds the rows in this order and formatChanged
// stores the combo box index as m_format. A new format needs its place here, in formatEndings and
// in exampleLines. The macro merely marks the texts for lupdate; tr() translates them in
// buildForm.
const char *const formatNames[] = {QT_TRANSLATE_NOOP("ExportToModListDialog", "HTML"),      QT_TRANSLATE_NOOP("ExportToModListDialog", "Markdown"),
                                   QT_TRANSLATE_NOOP("ExportToModListDialog", "Plaintext"), QT_TRANSLATE_NOOP("ExportToModListDialog", "JSON"),
                                   QT_TRANSLATE_NOOP("ExportToModListDialog", "CSV"),       QT_TRANSLATE_NOOP("ExportToModListDialog", "Custom")};
// Indexed by m_format, so the order must match the names above. Plaintext and Custom share one
// ending.
const char *const formatEndings[] = {".html", ".md", ".txt", ".json", ".csv", ".txt"};

}  // namespace

// These lines fill the template box and let templateChanged tell a filled-in line from a typed
// one. The text of a fixed format does not come from them but from exportToModList and the ticked
// options. Looking up the custom format gives an empty string.
const QHash<int, QString> ExportToModListDialog::exampleLines = {
    {ExportToModList::HtmlList, QStringLiteral("<li><a href=\"{url}\">{name}</a> [{version}] by {authors}</li>")},
    {ExportToModList::MarkdownList, QStringLiteral("[{name}]({url}) [{version}] by {authors}")},
    {ExportToModList::PlainTextList, QStringLiteral("{name} ({url}) [{version}] by {authors}")},
    {ExportToModList::JsonArray, QStringLiteral("{\"name\":\"{name}\",\"url\":\"{url}\",\"version\":\"{version}\",\"authors\":\"{authors}\"},")},
    {ExportToModList::CsvRows, QStringLiteral("{name},{url},{version},\"{authors}\"")},
};

ExportToModListDialog::ExportToModListDialog(QString name, QList<Mod *> mods, QWidget *parent)
    : QDialog(parent), m_mods(std::move(mods)), m_name(std::move(name))
{
    // Has to come first, because the steps below use the widgets it creates.
    buildForm();
    enableCustom(false);

    // Connected after the form is filled: adding the first row to the combo box already emits
    // currentIndexChanged, and formatChanged would then reach for check boxes and buttons that do
    // not exist yet.
    connect(m_formatComboBox, &QComboBox::currentIndexChanged, this, &ExportToModListDialog::formatChanged);
    for (QCheckBox *box : {m_authorsCheckBox, m_versionCheckBox, m_urlCheckBox, m_filenameCheckBox})
        connect(box, &QCheckBox::stateChanged, this, &ExportToModListDialog::trigger);
    const QList<std::pair<QPushButton *, ExportToModList::OptionalField>> buttons{{m_authorsButton, ExportToModList::IncludeAuthors},
                                                                                  {m_versionButton, ExportToModList::IncludeVersion},
                                                                                  {m_urlButton, ExportToModList::IncludeUrl},
                                                                                  {m_filenameButton, ExportToModList::IncludeFileName}};
    // The capture copies the field under its own name, since a structured binding cannot be
    // captured directly before C++20.
    for (const auto &[button, field] : buttons)
        connect(button, &QPushButton::clicked, this, [this, field = field] { addExtra(field); });
    connect(m_templateText, &QTextEdit::textChanged, this, &ExportToModListDialog::templateChanged);
    connect(m_copyButton, &QPushButton::clicked, this, [this] {
        // The selection just shows the player what was taken; the clipboard gets the whole text
        // regardless of it.
        m_finalText->selectAll();
        QApplication::clipboard()->setText(m_finalText->toPlainText());
    });

    m_buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    m_buttonBox->button(QDialogButtonBox::Save)->setText(tr("Save"));
    // Nothing has fired a signal yet, so the first result and the first example line are produced
    // by hand.
    triggerImp();
}

void ExportToModListDialog::buildForm()
{
    setObjectName(QStringLiteral("ExportToModListDialog"));
    resize(650, 522);
    setSizeGripEnabled(true);
    setWindowTitle(tr("Export Pack to ModList"));
    auto *verticalLayout2 = new QVBoxLayout(this);
    verticalLayout2->setObjectName(QStringLiteral("verticalLayout_2"));
    auto *verticalLayout = new QVBoxLayout();
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

    auto *settings = new QGroupBox(tr("Settings"), this);
    settings->setObjectName(QStringLiteral("groupBox_3"));
    auto *grid = new QGridLayout(settings);
    grid->setObjectName(QStringLiteral("gridLayout"));
    auto *label = new QLabel(tr("Format"), settings);
    label->setObjectName(QStringLiteral("label"));
    label->setFrameShape(QFrame::NoFrame);
    grid->addWidget(label, 0, 0);
    m_formatComboBox = new QComboBox(settings);
    m_formatComboBox->setObjectName(QStringLiteral("formatComboBox"));
    // The first row added becomes the current one, so the dialog opens on HTML, the format
    // m_format starts with.
    for (const char *format : formatNames)
        m_formatComboBox->addItem(tr(format));
    label->setBuddy(m_formatComboBox);
    grid->addWidget(m_formatComboBox, 0, 1);

    m_templateGroup = new QGroupBox(tr("Template"), settings);
    m_templateGroup->setObjectName(QStringLiteral("templateGroup"));
    m_templateGroup->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto *verticalLayout4 = new QVBoxLayout(m_templateGroup);
    verticalLayout4->setObjectName(QStringLiteral("verticalLayout_4"));
    m_templateText = new QTextEdit(m_templateGroup);
    m_templateText->setObjectName(QStringLiteral("templateText"));
    m_templateText->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    // Formatted text pasted into the box arrives as plain text, which is also how the template is
    // read back.
    m_templateText->setAcceptRichText(false);
    m_templateText->setToolTip(tr("This text supports the following placeholders:\n"
                                  "{name}     - Mod name\n"
                                  "{mod_id}   - Mod ID\n"
                                  "{url}      - Mod URL\n"
                                  "{version}  - Mod version\n"
                                  "{authors}  - Mod authors"));
    verticalLayout4->addWidget(m_templateText);
    grid->addWidget(m_templateGroup, 1, 0);

    auto *optionsGroup = new QGroupBox(tr("Optional Info"), settings);
    optionsGroup->setObjectName(QStringLiteral("optionsGroup"));
    optionsGroup->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
    auto *verticalLayout5 = new QVBoxLayout(optionsGroup);
    verticalLayout5->setObjectName(QStringLiteral("verticalLayout_5"));
    // The check boxes and the buttons made further down go into the same layout. As enableCustom
    // hides one set, the other takes its room.
    const auto checkBox = [&](const char *objectName, const QString &text) {
        auto *box = new QCheckBox(text, optionsGroup);
        box->setObjectName(QString::fromLatin1(objectName));
        verticalLayout5->addWidget(box);
        return box;
    };
    m_versionCheckBox = checkBox("versionCheckBox", tr("Version"));
    m_authorsCheckBox = checkBox("authorsCheckBox", tr("Authors"));
    m_urlCheckBox = checkBox("urlCheckBox", tr("URL"));
    m_filenameCheckBox = checkBox("filenameCheckBox", tr("Filename"));
    const auto button = [&](const char *objectName, const QString &text) {
        auto *push = new QPushButton(text, optionsGroup);
        push->setObjectName(QString::fromLatin1(objectName));
        verticalLayout5->addWidget(push);
        return push;
    };
    m_versionButton = button("versionButton", tr("Version"));
    m_authorsButton = button("authorsButton", tr("Authors"));
    m_urlButton = button("urlButton", tr("URL"));
    m_filenameButton = button("filenameButton", tr("Filename"));
    grid->addWidget(optionsGroup, 1, 1);
    verticalLayout->addWidget(settings);

    auto *result = new QGroupBox(tr("Result"), this);
    result->setObjectName(QStringLiteral("groupBox_4"));
    auto *horizontalLayout = new QHBoxLayout(result);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_finalText = new QPlainTextEdit(result);
    m_finalText->setObjectName(QStringLiteral("finalText"));
    // Read-only because this box is the single source for copying and saving: what the player sees
    // is exactly what leaves the dialog.
    m_finalText->setReadOnly(true);
    m_finalText->setMinimumHeight(143);
    horizontalLayout->addWidget(m_finalText);
    m_resultText = new QTextBrowser(result);
    m_resultText->setObjectName(QStringLiteral("resultText"));
    // Mod metadata names the links: only web addresses are handed to the browser.
    m_resultText->setOpenLinks(false);
    // With link opening switched off, a click does no more than emit anchorClicked, so this
    // handler alone decides. A link that fails the check does nothing.
    connect(m_resultText, &QTextBrowser::anchorClicked, this, [](const QUrl &url) {
        if (SecureAddress::isWebLink(url.toString()))
            DesktopServices::openUrl(url);
    });
    horizontalLayout->addWidget(m_resultText);
    verticalLayout->addWidget(result);
    auto *warningLabel = new QLabel(tr("This depends on the mods' metadata. To ensure it is available, run an update on the instance. "
                                       "Installing the updates isn't necessary."),
                                    this);
    warningLabel->setObjectName(QStringLiteral("warningLabel"));
    warningLabel->setWordWrap(true);
    verticalLayout->addWidget(warningLabel);
    verticalLayout2->addLayout(verticalLayout);

    auto *horizontalLayout2 = new QHBoxLayout();
    horizontalLayout2->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_copyButton = new QPushButton(tr("Copy"), this);
    m_copyButton->setObjectName(QStringLiteral("copyButton"));
    horizontalLayout2->addWidget(m_copyButton);
    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    horizontalLayout2->addWidget(m_buttonBox);
    verticalLayout2->addLayout(horizontalLayout2);
    // Accept and reject both end in the done() override below, which can keep the dialog open
    // after Save.
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// A fixed format takes its optional fields from the check boxes, a custom template from
// placeholders that the buttons insert, so just one of the two sets is visible at a time.
void ExportToModListDialog::enableCustom(bool enabled)
{
    for (QCheckBox *box : {m_versionCheckBox, m_authorsCheckBox, m_urlCheckBox, m_filenameCheckBox})
        box->setHidden(enabled);
    for (QPushButton *button : {m_versionButton, m_authorsButton, m_urlButton, m_filenameButton})
        button->setHidden(!enabled);
}

void ExportToModListDialog::formatChanged(int index)
{
    // A combo box reports -1 when it has no current row. Refusing values outside the range here
    // keeps m_format a valid index for formatEndings.
    if (index < 0 || index > customFormat)
        return;
    // Never cleared again: once the custom format has been chosen, by hand or by typing, the
    // template belongs to the player, and going back to a fixed format no longer overwrites it.
    if (index == customFormat)
        m_templateEdited = true;
    enableCustom(index == customFormat);
    m_resultText->setVisible(index == ExportToModList::HtmlList || index == ExportToModList::MarkdownList);
    // Must be set before triggerImp. That call may put the new format's example line in the
    // template box, and templateChanged compares it with the line for m_format; with the old value
    // it would take the new line for typing and jump to Custom.
    m_format = index;
    triggerImp();
}

void ExportToModListDialog::triggerImp()
{
    // Leaves early because the rendered preview is hidden for this format and the template box
    // holds the very text being used.
    if (m_format == customFormat) {
        m_finalText->setPlainText(ExportToModList::exportToModList(m_mods, m_templateText->toPlainText()));
        return;
    }
    ExportToModList::OptionalData options;
    if (m_authorsCheckBox->isChecked())
        options |= ExportToModList::IncludeAuthors;
    if (m_urlCheckBox->isChecked())
        options |= ExportToModList::IncludeUrl;
    if (m_versionCheckBox->isChecked())
        options |= ExportToModList::IncludeVersion;
    if (m_filenameCheckBox->isChecked())
        options |= ExportToModList::IncludeFileName;
    // The cast is sound here: m_format is within the range and the custom value has been dealt
    // with above.
    const QString text = ExportToModList::exportToModList(m_mods, static_cast<ExportToModList::Formats>(m_format), options);
    m_finalText->setPlainText(text);
    // The preview is refreshed for the two formats that formatChanged shows it for. Markdown is
    // converted to HTML first, while the text box keeps the raw Markdown.
    if (m_format == ExportToModList::HtmlList)
        m_resultText->setHtml(StringUtils::htmlListPatch(text));
    else if (m_format == ExportToModList::MarkdownList)
        m_resultText->setHtml(StringUtils::htmlListPatch(markdownToHTML(text)));
    if (m_templateEdited)
        return;
    const QString example = exampleLines.value(m_format);
    // Setting the text emits textChanged, which comes back here through templateChanged. The
    // second pass finds the line already in place and stops; without the comparison the two
    // methods would call each other endlessly.
    if (m_templateText->toPlainText() != example)
        m_templateText->setPlainText(example);
}

void ExportToModListDialog::templateChanged()
{
    // Only the player's own typing differs from the format's example line.
    if (m_templateText->toPlainText() != exampleLines.value(m_format))
        m_formatComboBox->setCurrentIndex(customFormat);
    // Needed even after the switch above, because setCurrentIndex emits nothing when Custom is
    // already current, as with each further letter typed. On the first letter typed over the
    // Markdown line, the result is built twice, with the same outcome.
    triggerImp();
}

void ExportToModListDialog::addExtra(ExportToModList::OptionalData option)
{
    if (m_format != customFormat)
        return;
    // Inserts one placeholder per call: with several flags set, the first match in this order
    // wins, so authors and URL together give just {authors}. The text lands at the cursor,
    // replacing a selection, and the resulting textChanged refreshes the result.
    if (option & ExportToModList::IncludeAuthors)
        m_templateText->insertPlainText(QStringLiteral("{authors}"));
    else if (option & ExportToModList::IncludeUrl)
        m_templateText->insertPlainText(QStringLiteral("{url}"));
    else if (option & ExportToModList::IncludeVersion)
        m_templateText->insertPlainText(QStringLiteral("{version}"));
    else if (option & ExportToModList::IncludeFileName)
        m_templateText->insertPlainText(QStringLiteral("{filename}"));
}

QString ExportToModListDialog::extension() const
{
    return QString::fromLatin1(formatEndings[m_format]);
}

void ExportToModListDialog::done(int result)
{
    // Cancel, Escape and closing the window skip the saving and close at once.
    if (result != QDialog::Accepted) {
        QDialog::done(result);
        return;
    }
    // The name is cleaned before the ending is added. A pack called "Sky" in Markdown format is
    // proposed as Sky.md in the home folder.
    const QString proposed = FS::PathCombine(QDir::homePath(), FS::RemoveInvalidFilenameChars(m_name) + extension());
    const QString output = QFileDialog::getSaveFileName(this, tr("Export %1").arg(m_name), proposed,
                                                        tr("File") + QStringLiteral(" (*.txt *.html *.md *.json *.csv)"));
    // Returning without QDialog::done leaves this dialog open, so backing out of the file dialog
    // loses neither the template nor the options.
    if (output.isEmpty())
        return;
    try {
        FS::write(output, m_finalText->toPlainText().toUtf8());
    } catch (const FS::FileSystemException &e) {
        qCritical() << "Failed to save mod list file :" << e.cause();
        // The list is still on screen: the player can pick another place or copy it.
        const std::unique_ptr<QMessageBox> box(
            CustomMessageBox::selectable(this, tr("Error"), tr("Could not save the mod list:\n%1").arg(e.cause()), QMessageBox::Critical));
        box->exec();
        return;
    }
    // Reached after a successful write, so callers see Accepted just when a file was saved.
    QDialog::done(result);
}
