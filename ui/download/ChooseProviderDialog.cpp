/*
 * Asks the user to pick one provider with radio buttons and keeps the outcome for the caller. The
 * constructor builds the form, adds a radio button per provider, preselects the first, then wires
 * the four push buttons and hides those the caller rules out. The confirm slots fill m_answer and
 * end in accept(), while the skip slots end in reject(), so a caller needs both the dialog result
 * and answer() to know what was decided.
 */
#include "ChooseProviderDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

// Holds plain pointers and owns nothing: the widgets are children of the dialog, which deletes
// them. The pointers are null until setupUi() has run, so nothing may use the form before that.
struct ChooseProviderDialog::Form {
    QLabel *explanationLabel;
    QFormLayout *providersLayout;
    QCheckBox *tryOthersCheckbox;
    QHBoxLayout *buttonsLayout;
    QPushButton *skipOneButton;
    QPushButton *skipAllButton;
    QPushButton *confirmAllButton;
    QPushButton *confirmOneButton;

    void setupUi(ChooseProviderDialog *dialog)
    {
        if (dialog->objectName().isEmpty())
            dialog->setObjectName(QStringLiteral("ChooseProviderDialog"));
        dialog->resize(453, 197);
        auto *gridLayout = new QGridLayout(dialog);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));

        explanationLabel = new QLabel(dialog);
        explanationLabel->setObjectName(QStringLiteral("explanationLabel"));
        explanationLabel->setAlignment(Qt::AlignJustify | Qt::AlignTop);
        explanationLabel->setWordWrap(true);
        explanationLabel->setIndent(-1);
        gridLayout->addWidget(explanationLabel, 0, 0, 1, 2);

        // Created without a parent, because addLayout() below hands it to the grid. It stays empty
        // here and gets its rows from addProviders().
        providersLayout = new QFormLayout();
        providersLayout->setObjectName(QStringLiteral("providersLayout"));
        providersLayout->setLabelAlignment(Qt::AlignHCenter | Qt::AlignTop);
        providersLayout->setFormAlignment(Qt::AlignHCenter | Qt::AlignTop);
        gridLayout->addLayout(providersLayout, 1, 0, 1, 2);

        tryOthersCheckbox = new QCheckBox(dialog);
        tryOthersCheckbox->setObjectName(QStringLiteral("tryOthersCheckbox"));
        tryOthersCheckbox->setChecked(true);
        gridLayout->addWidget(tryOthersCheckbox, 3, 0, 1, 1);

        buttonsLayout = new QHBoxLayout();
        buttonsLayout->setObjectName(QStringLiteral("buttonsLayout"));
        skipOneButton = new QPushButton(dialog);
        skipOneButton->setObjectName(QStringLiteral("skipOneButton"));
        buttonsLayout->addWidget(skipOneButton);
        skipAllButton = new QPushButton(dialog);
        skipAllButton->setObjectName(QStringLiteral("skipAllButton"));
        buttonsLayout->addWidget(skipAllButton);
        confirmAllButton = new QPushButton(dialog);
        confirmAllButton->setObjectName(QStringLiteral("confirmAllButton"));
        buttonsLayout->addWidget(confirmAllButton);
        confirmOneButton = new QPushButton(dialog);
        confirmOneButton->setObjectName(QStringLiteral("confirmOneButton"));
        // Return confirms for this one resource unless another push button has the focus.
        confirmOneButton->setDefault(true);
        buttonsLayout->addWidget(confirmOneButton);
        gridLayout->addLayout(buttonsLayout, 4, 0, 1, 2);

        // Has to follow the creation of the widgets, since it writes through their pointers.
        retranslateUi(dialog);
        QMetaObject::connectSlotsByName(dialog);
    }

    void retranslateUi(ChooseProviderDialog *dialog)
    {
        dialog->setWindowTitle(ChooseProviderDialog::tr("Choose a mod provider"));
        tryOthersCheckbox->setText(ChooseProviderDialog::tr("Try to automatically use other providers if the chosen one fails"));
        skipOneButton->setText(ChooseProviderDialog::tr("Skip this mod"));
        skipAllButton->setText(ChooseProviderDialog::tr("Skip all"));
        confirmAllButton->setText(ChooseProviderDialog::tr("Confirm for all"));
        confirmOneButton->setText(ChooseProviderDialog::tr("Confirm"));
    }
};

ChooseProviderDialog::ChooseProviderDialog(QWidget *parent, bool singleChoice, bool allowSkipping)
    : QDialog(parent), m_ui(std::make_unique<Form>())
{
    m_ui->setupUi(this);
    addProviders();
    // Guarantees a checked button from the start, so getSelectedProvider() has a valid id to
    // convert. This needs addProviders() to have added at least one button.
    m_providers.buttons().first()->click();
    // The radio buttons come after the form: keep the order a reader follows.
    QWidget *previous = m_providers.buttons().first();
    // Each pass links one pair and moves on, giving first radio button, last radio button,
    // checkbox, then the push buttons from left to right. With two providers, first and last are
    // the whole group; a third would need its own place in this chain.
    for (QWidget *next : std::initializer_list<QWidget *>{m_providers.buttons().last(), m_ui->tryOthersCheckbox, m_ui->skipOneButton,
                                                          m_ui->skipAllButton, m_ui->confirmAllButton, m_ui->confirmOneButton}) {
        setTabOrder(previous, next);
        previous = next;
    }

    connect(m_ui->skipOneButton, &QPushButton::clicked, this, &ChooseProviderDialog::skipOne);
    connect(m_ui->skipAllButton, &QPushButton::clicked, this, &ChooseProviderDialog::skipAll);
    connect(m_ui->confirmAllButton, &QPushButton::clicked, this, &ChooseProviderDialog::confirmAll);
    connect(m_ui->confirmOneButton, &QPushButton::clicked, this, &ChooseProviderDialog::confirmOne);

    // Taking a button out of the layout does not hide it, as it is still a child of the dialog,
    // hence the separate hide() calls.
    if (singleChoice) {
        m_ui->buttonsLayout->removeWidget(m_ui->skipAllButton);
        m_ui->buttonsLayout->removeWidget(m_ui->confirmAllButton);
        m_ui->skipAllButton->hide();
        m_ui->confirmAllButton->hide();
    }
    // Skip all may already be gone through singleChoice; removing and hiding it again changes
    // nothing. With singleChoice set and allowSkipping off, only Confirm is left.
    if (!allowSkipping) {
        m_ui->buttonsLayout->removeWidget(m_ui->skipOneButton);
        m_ui->buttonsLayout->removeWidget(m_ui->skipAllButton);
        m_ui->skipOneButton->hide();
        m_ui->skipAllButton->hide();
    }
}

// Defined here because the unique_ptr needs the complete Form to delete it, and the header only
// declares that type.
ChooseProviderDialog::~ChooseProviderDialog() = default;

void ChooseProviderDialog::setDescription(const QString &description)
{
    m_ui->explanationLabel->setText(description);
}

// Leaves m_answer untouched. Escape also ends in reject(), so the caller sees both as the same
// outcome.
void ChooseProviderDialog::skipOne()
{
    reject();
}

// The flag is what sets this apart from skipOne(), as both reject the dialog. It is set first so
// that it is in place when the caller regains control.
void ChooseProviderDialog::skipAll()
{
    m_answer.skipAll = true;
    reject();
}

// Stores the choice before accept(), since the caller may read answer() as soon as the dialog
// finishes.
void ChooseProviderDialog::confirmOne()
{
    m_answer.chosen = getSelectedProvider();
    m_answer.tryOthers = m_ui->tryOthersCheckbox->isChecked();
    accept();
}

// Same as confirmOne(), plus the flag that tells the caller to reuse the choice for the remaining
// resources.
void ChooseProviderDialog::confirmAll()
{
    m_answer.chosen = getSelectedProvider();
    m_answer.confirmAll = true;
    m_answer.tryOthers = m_ui->tryOthersCheckbox->isChecked();
    accept();
}

// The enum value serves as the button id, which lets getSelectedProvider() cast the checked id
// straight back. The order of the list decides which provider is shown first and is preselected.
void ChooseProviderDialog::addProviders()
{
    for (const auto provider : {ModPlatform::ResourceProvider::MODRINTH, ModPlatform::ResourceProvider::FLAME}) {
        auto *button = new QRadioButton(ModPlatform::ProviderCapabilities::readableName(provider), this);
        m_providers.addButton(button, int(provider));
        m_ui->providersLayout->addWidget(button);
    }
}

// Greys out the provider choice and all four push buttons; nothing in this class enables them
// again.
void ChooseProviderDialog::disableInput()
{
    for (QAbstractButton *button : m_providers.buttons())
        button->setEnabled(false);
    for (QPushButton *button : {m_ui->skipOneButton, m_ui->skipAllButton, m_ui->confirmAllButton, m_ui->confirmOneButton})
        button->setEnabled(false);
}

// Relies on the ids given in addProviders() and on the initial click in the constructor: with no
// button checked, checkedId() would be -1, which is no provider.
ModPlatform::ResourceProvider ChooseProviderDialog::getSelectedProvider() const
{
    return ModPlatform::ResourceProvider(m_providers.checkedId());
}
