/*
 * Builds and serves a form with three command fields, a check box that switches them on or off,
 * and a help text. The constructor has Form create the widgets and then ties the check box to the
 * container of the fields. The widgets themselves hold the state: initialize() writes into them
 * and the getters read from them, so edits by the user show up in the next read.
 */
#include "CustomCommands.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>
#include <QVBoxLayout>

// Holds plain pointers only; the widgets belong to their Qt parents and are deleted with them, not
// by Form.
struct CustomCommands::Form {
    QCheckBox *overrideCheckBox = nullptr;
    QWidget *customCommandsWidget = nullptr;
    QLabel *labelPreLaunchCmd = nullptr;
    QLineEdit *preLaunchCmdTextBox = nullptr;
    QLabel *labelWrapperCmd = nullptr;
    QLineEdit *wrapperCmdTextBox = nullptr;
    QLabel *labelPostExitCmd = nullptr;
    QLineEdit *postExitCmdTextBox = nullptr;
    QLabel *labelCustomCmdsDescription = nullptr;

    void setupUi(CustomCommands *widget)
    {
        widget->setObjectName(QStringLiteral("CustomCommands"));
        widget->resize(518, 646);
        auto *layout = new QVBoxLayout(widget);
        layout->setObjectName(QStringLiteral("verticalLayout"));
        layout->setContentsMargins(0, 0, 0, 0);

        overrideCheckBox = new QCheckBox(widget);
        overrideCheckBox->setObjectName(QStringLiteral("overrideCheckBox"));
        // Ticked to match the container below, which starts enabled; the two are not connected
        // until setupUi() has returned.
        overrideCheckBox->setChecked(true);
        layout->addWidget(overrideCheckBox);

        customCommandsWidget = new QWidget(widget);
        customCommandsWidget->setObjectName(QStringLiteral("customCommandsWidget"));
        auto *grid = new QGridLayout(customCommandsWidget);
        grid->setObjectName(QStringLiteral("gridLayout_4"));
        grid->setContentsMargins(0, 0, 0, grid->contentsMargins().bottom());
        // Takes the pointers by reference so that it can fill the members. Each field uses three
        // grid rows: started at row 3, the label is in 3, the edit in 4 and a 6 pixel gap in 5.
        // The last field, at row 6, gets no gap after it.
        const auto field = [this, grid](QLabel *&label, QLineEdit *&edit, const char *labelName, const char *editName, int row) {
            label = new QLabel(customCommandsWidget);
            label->setObjectName(QLatin1String(labelName));
            grid->addWidget(label, row, 0);
            edit = new QLineEdit(customCommandsWidget);
            edit->setObjectName(QLatin1String(editName));
            grid->addWidget(edit, row + 1, 0);
            // Lets the label's mnemonic, the letter after "&" in its text, move the focus to the
            // edit.
            label->setBuddy(edit);
            if (row < 6)
                grid->addItem(new QSpacerItem(0, 6, QSizePolicy::Minimum, QSizePolicy::Fixed), row + 2, 0);
        };
        field(labelPreLaunchCmd, preLaunchCmdTextBox, "labelPreLaunchCmd", "preLaunchCmdTextBox", 0);
        field(labelWrapperCmd, wrapperCmdTextBox, "labelWrapperCmd", "wrapperCmdTextBox", 3);
        field(labelPostExitCmd, postExitCmdTextBox, "labelPostExitCmd", "postExitCmdTextBox", 6);
        layout->addWidget(customCommandsWidget);

        labelCustomCmdsDescription = new QLabel(widget);
        labelCustomCmdsDescription->setObjectName(QStringLiteral("labelCustomCmdsDescription"));
        labelCustomCmdsDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        labelCustomCmdsDescription->setWordWrap(true);
        labelCustomCmdsDescription->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
        layout->addWidget(labelCustomCmdsDescription);
        // Takes up spare height, so the form stays at the top when the widget grows.
        layout->addStretch(1);

        // Must come after the widgets are created, since it uses their pointers unchecked.
        retranslateUi(widget);
        // Finds child widgets by object name, so the names have to be set before this call.
        QMetaObject::connectSlotsByName(widget);
    }

    // Sets captions only and leaves the line edits alone, so a change of language keeps the
    // commands already typed.
    void retranslateUi(CustomCommands *)
    {
        overrideCheckBox->setText(CustomCommands::tr("Override &Global Settings"));
        labelPreLaunchCmd->setText(CustomCommands::tr("&Pre-launch Command"));
        labelWrapperCmd->setText(CustomCommands::tr("&Wrapper Command"));
        labelPostExitCmd->setText(CustomCommands::tr("P&ost-exit Command"));
        labelCustomCmdsDescription->setText(CustomCommands::tr(
            "<html><head/><body><p>Pre-launch command runs before the instance launches and post-exit command runs after it exits.</p>"
            "<p>Both will be run in the launcher's working folder with extra environment variables:</p><ul>"
            "<li>$INST_NAME - Name of the instance</li><li>$INST_ID - ID of the instance (its folder name)</li>"
            "<li>$INST_DIR - absolute path of the instance</li><li>$INST_MC_DIR - absolute path of Minecraft</li>"
            "<li>$INST_JAVA - Java binary used for launch</li><li>$INST_JAVA_ARGS - command-line parameters used for launch "
            "(warning: will not work correctly if arguments contain spaces)</li></ul>"
            "<p>Wrapper command allows launching using an extra wrapper program (like 'optirun' on Linux)</p></body></html>"));
    }
};

CustomCommands::CustomCommands(QWidget *parent) : QWidget(parent), m_ui(std::make_unique<Form>())
{
    m_ui->setupUi(this);
    // Disabling the container disables the labels and edits inside it but keeps their text.
    connect(m_ui->overrideCheckBox, &QCheckBox::toggled, m_ui->customCommandsWidget, &QWidget::setEnabled);
}

// Defined where Form is a complete type, which the unique_ptr needs in order to delete it.
CustomCommands::~CustomCommands() = default;

void CustomCommands::initialize(bool checkable, bool checked, const QString &prelaunch, const QString &wrapper, const QString &postexit)
{
    m_ui->overrideCheckBox->setVisible(checkable);
    // When checkable is false the box is hidden and the checked argument is ignored, so checked()
    // goes on returning the earlier state, which is true after construction. When it is true,
    // passing false on a new form emits toggled and disables the fields; passing true changes
    // nothing, as they are already enabled.
    if (checkable)
        m_ui->overrideCheckBox->setChecked(checked);
    m_ui->preLaunchCmdTextBox->setText(prelaunch);
    m_ui->wrapperCmdTextBox->setText(wrapper);
    m_ui->postExitCmdTextBox->setText(postexit);
}

void CustomCommands::retranslate()
{
    m_ui->retranslateUi(this);
}

bool CustomCommands::checked() const
{
    return m_ui->overrideCheckBox->isChecked();
}

// Like the other two command getters, returns the text as typed even when the box is unticked; the
// caller has to ask checked() as well.
QString CustomCommands::prelaunchCommand() const
{
    return m_ui->preLaunchCmdTextBox->text();
}

QString CustomCommands::wrapperCommand() const
{
    return m_ui->wrapperCmdTextBox->text();
}

QString CustomCommands::postexitCommand() const
{
    return m_ui->postExitCmdTextBox->text();
}
