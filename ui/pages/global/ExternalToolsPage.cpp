/*
 * Lets the user choose, test and store the paths of a text editor and three tools. Loading copies
 * the settings into the line edits, and from then on browsing changes only those fields, until
 * apply writes them back. For MCEdit and the two profilers each button click builds a Tool
 * description, which the shared browse and check routines carry out, so the buttons differ only in
 * that description. The text editor has its own path: it is tested for being an executable file
 * and is looked up in the search path when applied.
 */
#include "ExternalToolsPage.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QSysInfo>
#include <QVBoxLayout>

#include "FormParts.h"
#include "core/ApplicationServices.h"
#include "core/FileSystem.h"
#include "core/GameServices.h"
#include "core/GlobalSettingKeys.h"
#include "core/SettingsObject.h"
#include "launch/tools/BaseProfilerFactory.h"
#include "launch/tools/MCEditTool.h"
#include "launch/tools/ToolSettingKeys.h"
#include "ui/InterfaceServices.h"

namespace {

// A tool's check: true when the path is usable, else the reason.
using ToolCheck = std::function<bool(const QString &path, QString &error)>;

// Returns a check bound to one profiler id. The profiler is looked up when the check runs, not
// when it is built, so building a Tool needs no services. The lambda keeps only the pointer, so
// the id must outlive it, as the string literals passed here do.
ToolCheck profilerCheck(const char *id)
{
    return [id](const QString &path, QString &error) {
        auto *services = GameServices::instance();
        if (!services)
            return false;
        const auto found = services->profilers().find(QString::fromLatin1(id));
        if (found == services->profilers().end()) {
            error = ExternalToolsPage::tr("The tool is not available in this build.");
            return false;
        }
        return found->second->check(path, &error);
    };
}

// Has the shape of ToolCheck, so mceditTool can store it directly. Missing services and a missing
// tool end in the same message.
bool mceditCheck(const QString &path, QString &error)
{
    auto *services = InterfaceServices::instance();
    MCEditTool *tool = services ? services->mcedit() : nullptr;
    if (!tool) {
        error = ExternalToolsPage::tr("The tool is not available in this build.");
        return false;
    }
    return tool->check(path, error);
}

// Where the text editor chooser starts with an empty field: the system's programs.
QString programsFolder()
{
    if (QSysInfo::productType() == QLatin1String("macos")) {
        const QStringList folders = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
        if (!folders.isEmpty())
            return folders.first();
    }
    return QStringLiteral("/usr/bin");
}

// Follows symbolic links, as QFileInfo does, so a link to a program passes. Directories often
// carry the execute permission too, hence the separate isFile test. A relative path is resolved
// against the current working directory.
bool isExecutableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && info.isFile() && info.isExecutable();
}

}  // namespace

// What the shared browse and check routines need to know of one tool. It is built anew for each
// click, so its texts are in the current language. The field belongs to the page, and errorText
// must contain %1, where the check's reason goes.
struct ExternalToolsPage::Tool {
    QLineEdit *field;
    bool folder;
    QString dialogTitle;
    QString errorText;
    QString successText;
    ToolCheck check;
};

// The page's widgets and their layout. The pointers have no value until setupUi has run, and they
// don't own anything: the widgets are deleted through their Qt parents.
struct ExternalToolsPage::Form {
    QGroupBox *editorsBox;
    QLabel *label_3;
    QLineEdit *jsonEditorTextBox;
    QPushButton *jsonEditorBrowseBtn;
    QLabel *label_4;
    QLabel *mceditLabel;
    QLineEdit *mceditPathEdit;
    QPushButton *mceditPathBtn;
    QPushButton *mceditCheckBtn;
    QLabel *mceditLink;
    QGroupBox *profilersBox;
    QLabel *labelJsonEditor;
    QLabel *label;
    QLineEdit *jprofilerPathEdit;
    QPushButton *jprofilerPathBtn;
    QPushButton *jprofilerCheckBtn;
    QLabel *jprofilerLink;
    QLabel *label_2;
    QLineEdit *jvisualvmPathEdit;
    QPushButton *jvisualvmPathBtn;
    QPushButton *jvisualvmCheckBtn;
    QLabel *jvisualvmLink;

    // A label whose rich text holds a link that Qt opens in the browser itself, so no slot is
    // needed.
    static QLabel *link(QWidget *parent, const char *name)
    {
        auto *label = FormParts::make<QLabel>(parent, name);
        label->setTextFormat(Qt::RichText);
        label->setOpenExternalLinks(true);
        return label;
    }
    // A label, then a field with its browse button, then optionally a check button and a link.
    static void toolRows(QGridLayout *grid, int &row, QLabel *label, QLineEdit *field, QPushButton *browse, QPushButton *check, QLabel *after)
    {
        // The buddy makes the label's & shortcut move the focus to the field.
        label->setBuddy(field);
        grid->addWidget(label, row++, 0, 1, 2);
        // row counts on for the caller. The field leaves it as it is, so the browse button lands
        // beside it, and only then does it move on. For the text editor, starting at 0: label in
        // row 0, field and button in row 1, label_4 in row 2, and row ends at 3.
        grid->addWidget(field, row, 0);
        grid->addWidget(browse, row++, 1);
        if (check)
            grid->addWidget(check, row++, 0, Qt::AlignLeft);
        if (after)
            grid->addWidget(after, row++, 0, 1, 2);
    }

    void setupUi(ExternalToolsPage *page)
    {
        page->setObjectName(QStringLiteral("ExternalToolsPage"));
        page->resize(673, 751);
        QVBoxLayout *column = FormParts::scrollingColumn(page);
        // The boxes must be children of the scrolled contents, which the column layout is
        // installed on, not of the page.
        QWidget *contents = column->parentWidget();

        editorsBox = FormParts::make<QGroupBox>(contents, "editorsBox");
        auto *editors = new QGridLayout(editorsBox);
        label_3 = FormParts::make<QLabel>(editorsBox, "label_3");
        jsonEditorTextBox = FormParts::make<QLineEdit>(editorsBox, "jsonEditorTextBox");
        jsonEditorTextBox->setClearButtonEnabled(true);
        jsonEditorBrowseBtn = FormParts::make<QPushButton>(editorsBox, "jsonEditorBrowseBtn");
        label_4 = FormParts::make<QLabel>(editorsBox, "label_4");
        mceditLabel = FormParts::make<QLabel>(editorsBox, "mceditLabel");
        mceditPathEdit = FormParts::make<QLineEdit>(editorsBox, "mceditPathEdit");
        mceditPathBtn = FormParts::make<QPushButton>(editorsBox, "mceditPathBtn");
        mceditCheckBtn = FormParts::make<QPushButton>(editorsBox, "mceditCheckBtn");
        mceditLink = link(editorsBox, "mceditLink");
        int row = 0;
        toolRows(editors, row, label_3, jsonEditorTextBox, jsonEditorBrowseBtn, nullptr, label_4);
        // The gap takes a grid row of its own, here row 3, so the MCEdit rows start at 4.
        editors->setRowMinimumHeight(row++, 8);
        toolRows(editors, row, mceditLabel, mceditPathEdit, mceditPathBtn, mceditCheckBtn, mceditLink);
        column->addWidget(editorsBox);

        profilersBox = FormParts::make<QGroupBox>(contents, "profilersBox");
        auto *profilers = new QGridLayout(profilersBox);
        labelJsonEditor = FormParts::make<QLabel>(profilersBox, "labelJsonEditor");
        label = FormParts::make<QLabel>(profilersBox, "label");
        jprofilerPathEdit = FormParts::make<QLineEdit>(profilersBox, "jprofilerPathEdit");
        jprofilerPathBtn = FormParts::make<QPushButton>(profilersBox, "jprofilerPathBtn");
        jprofilerCheckBtn = FormParts::make<QPushButton>(profilersBox, "jprofilerCheckBtn");
        jprofilerLink = link(profilersBox, "jprofilerLink");
        label_2 = FormParts::make<QLabel>(profilersBox, "label_2");
        jvisualvmPathEdit = FormParts::make<QLineEdit>(profilersBox, "jvisualvmPathEdit");
        jvisualvmPathBtn = FormParts::make<QPushButton>(profilersBox, "jvisualvmPathBtn");
        jvisualvmCheckBtn = FormParts::make<QPushButton>(profilersBox, "jvisualvmCheckBtn");
        jvisualvmLink = link(profilersBox, "jvisualvmLink");
        row = 0;
        profilers->addWidget(labelJsonEditor, row++, 0, 1, 2);
        profilers->setRowMinimumHeight(row++, 8);
        toolRows(profilers, row, label, jprofilerPathEdit, jprofilerPathBtn, jprofilerCheckBtn, jprofilerLink);
        profilers->setRowMinimumHeight(row++, 8);
        toolRows(profilers, row, label_2, jvisualvmPathEdit, jvisualvmPathBtn, jvisualvmCheckBtn, jvisualvmLink);
        column->addWidget(profilersBox);
        column->addStretch(1);

        // Sets the texts of the widgets made above, so it has to come after all of them.
        retranslateUi(page);
        // Pairs slots such as on_mceditPathBtn_clicked with the child named mceditPathBtn, so the
        // children must exist and keep those names.
        QMetaObject::connectSlotsByName(page);
    }

    void retranslateUi(ExternalToolsPage *)
    {
        editorsBox->setTitle(ExternalToolsPage::tr("&Editors"));
        label_3->setText(ExternalToolsPage::tr("&Text Editor"));
        label_4->setText(ExternalToolsPage::tr("Used to edit component JSON files."));
        mceditLabel->setText(ExternalToolsPage::tr("&MCEdit"));
        profilersBox->setTitle(ExternalToolsPage::tr("&Profilers"));
        labelJsonEditor->setText(ExternalToolsPage::tr("Profilers are accessible through the Launch dropdown menu."));
        label->setText(ExternalToolsPage::tr("J&Profiler"));
        label_2->setText(ExternalToolsPage::tr("&VisualVM"));
        // The addresses stay out of the texts, so that a translation cannot break a link.
        mceditLink->setText(ExternalToolsPage::tr("<a href=\"%1\">MCEdit Website</a> - Used as world editor in the instance Worlds menu.")
                                .arg(QStringLiteral("https://www.mcedit.net/")));
        jprofilerLink->setText(ExternalToolsPage::tr("<a href=\"%1\">JProfiler Website</a>")
                                   .arg(QStringLiteral("https://www.ej-technologies.com/products/jprofiler/overview.html")));
        jvisualvmLink->setText(ExternalToolsPage::tr("<a href=\"%1\">VisualVM Website</a>").arg(QStringLiteral("https://visualvm.github.io/")));
        for (QPushButton *browse : {jsonEditorBrowseBtn, mceditPathBtn, jprofilerPathBtn, jvisualvmPathBtn})
            browse->setText(ExternalToolsPage::tr("Browse"));
        for (QPushButton *check : {mceditCheckBtn, jprofilerCheckBtn, jvisualvmCheckBtn})
            check->setText(ExternalToolsPage::tr("Check"));
    }
};

ExternalToolsPage::ExternalToolsPage(QWidget *parent) : QWidget(parent), m_ui(std::make_unique<Form>())
{
    m_ui->setupUi(this);
    loadSettings();
}

// Defined here, where Form is complete, because unique_ptr needs the full type to delete it.
ExternalToolsPage::~ExternalToolsPage() = default;

PageInfo ExternalToolsPage::info() const
{
    QIcon icon = QIcon::fromTheme(QStringLiteral("externaltools"));
    if (icon.isNull())
        icon = QIcon::fromTheme(QStringLiteral("loadermods"));
    return {QStringLiteral("external-tools"), tr("Tools"), icon, QStringLiteral("Tools")};
}

// Paths are stored without running the tool checks, so a path to a tool not yet installed is kept
// too, and the result is always true.
bool ExternalToolsPage::apply()
{
    applySettings();
    return true;
}

void ExternalToolsPage::retranslate()
{
    m_ui->retranslateUi(this);
}

void ExternalToolsPage::loadSettings()
{
    auto *app = ApplicationServices::instance();
    if (!app)
        return;
    SettingsObject &s = *app->settings();
    m_ui->jprofilerPathEdit->setText(s.get(ToolSettingKeys::JProfilerPath));
    m_ui->jvisualvmPathEdit->setText(s.get(ToolSettingKeys::JVisualVMPath));
    m_ui->mceditPathEdit->setText(s.get(ToolSettingKeys::MCEditPath));
    m_ui->jsonEditorTextBox->setText(s.get(GlobalSettingKeys::JsonEditor));
}

void ExternalToolsPage::applySettings()
{
    auto *app = ApplicationServices::instance();
    if (!app)
        return;
    SettingsObject &s = *app->settings();
    s.set(ToolSettingKeys::JProfilerPath, m_ui->jprofilerPathEdit->text());
    s.set(ToolSettingKeys::JVisualVMPath, m_ui->jvisualvmPathEdit->text());
    s.set(ToolSettingKeys::MCEditPath, m_ui->mceditPathEdit->text());
    QString editor = m_ui->jsonEditorTextBox->text();
    // A bare command name is resolved to its full path: "kate", when no such file is in the
    // working directory, is searched for in PATH and might be stored as /usr/bin/kate. What is not
    // found is stored as typed, and an empty field is stored empty. The field itself keeps the
    // typed text.
    if (!editor.isEmpty() && !isExecutableFile(editor)) {
        if (const QString found = QStandardPaths::findExecutable(editor); !found.isEmpty())
            editor = found;
    }
    s.set(GlobalSettingKeys::JsonEditor, editor);
}

// Asks until the chosen path passes the tool's check or the user cancels, and only a passing path
// reaches the field. Cancelling, even after a refusal, leaves the old text.
void ExternalToolsPage::browse(const Tool &tool)
{
    QString start = tool.field->text();
    for (;;) {
        const QString chosen = tool.folder ? QFileDialog::getExistingDirectory(this, tool.dialogTitle, start)
                                           : QFileDialog::getOpenFileName(this, tool.dialogTitle, start);
        if (chosen.isEmpty())
            return;
        const QString normalised = FS::NormalizePath(chosen);
        QString error;
        if (tool.check(normalised, error)) {
            tool.field->setText(normalised);
            return;
        }
        QMessageBox::critical(this, tr("Error"), tool.errorText.arg(error));
        // The next chooser opens where the refused choice was, so the user can correct it from
        // there.
        start = chosen;
    }
}

// Tests the field's text as it stands, typed or browsed, saved or not, and leaves the field alone.
void ExternalToolsPage::check(const Tool &tool)
{
    QString error;
    if (tool.check(tool.field->text(), error))
        QMessageBox::information(this, tr("OK"), tool.successText);
    else
        QMessageBox::critical(this, tr("Error"), tool.errorText.arg(error));
}

// JProfiler is given as an installation folder, unlike the other two, which are single files.
ExternalToolsPage::Tool ExternalToolsPage::jprofilerTool() const
{
    return {m_ui->jprofilerPathEdit, true, tr("JProfiler Folder"), tr("Error while checking JProfiler install:\n%1"),
            tr("JProfiler setup seems to be OK"), profilerCheck("jprofiler")};
}

ExternalToolsPage::Tool ExternalToolsPage::jvisualvmTool() const
{
    return {m_ui->jvisualvmPathEdit, false, tr("VisualVM Executable"), tr("Error while checking VisualVM install:\n%1"),
            tr("VisualVM setup seems to be OK"), profilerCheck("jvisualvm")};
}

ExternalToolsPage::Tool ExternalToolsPage::mceditTool() const
{
    return {m_ui->mceditPathEdit, false, tr("MCEdit Application"), tr("Error while checking MCEdit install:\n%1"),
            tr("MCEdit setup seems to be OK"), mceditCheck};
}

void ExternalToolsPage::on_jprofilerPathBtn_clicked()
{
    browse(jprofilerTool());
}

void ExternalToolsPage::on_jprofilerCheckBtn_clicked()
{
    check(jprofilerTool());
}

void ExternalToolsPage::on_jvisualvmPathBtn_clicked()
{
    browse(jvisualvmTool());
}

void ExternalToolsPage::on_jvisualvmCheckBtn_clicked()
{
    check(jvisualvmTool());
}

void ExternalToolsPage::on_mceditPathBtn_clicked()
{
    browse(mceditTool());
}

void ExternalToolsPage::on_mceditCheckBtn_clicked()
{
    check(mceditTool());
}

// Unlike the tools' browse, a refused file ends the attempt: the warning is shown, the field keeps
// its text and the user has to press the button again.
void ExternalToolsPage::on_jsonEditorBrowseBtn_clicked()
{
    const QString current = m_ui->jsonEditorTextBox->text();
    const QString chosen = QFileDialog::getOpenFileName(this, tr("Text Editor"), current.isEmpty() ? programsFolder() : current);
    if (chosen.isEmpty())
        return;
    const QString normalised = FS::NormalizePath(chosen);
    if (isExecutableFile(normalised))
        m_ui->jsonEditorTextBox->setText(normalised);
    else
        QMessageBox::warning(this, tr("Invalid"), tr("The file chosen does not seem to be an executable"));
}
