/*
 * Shows a question above a scrolling text and keeps the answer to an optional check box for the
 * caller. The constructor has Form build and connect the widgets and then fills in the caller's
 * texts, so the title set by Form is replaced. OK and Cancel end the dialog through accept() and
 * reject(), while the tick stays in the widget until isOptionChecked() reads it.
 */
#include "ScrollMessageBox.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>

#include "ui/download/WebLinks.h"

// The pointers are unset until setupUi() has run. The widgets belong to the box as its children,
// so Form deletes nothing.
struct ScrollMessageBox::Form {
    QLabel *label;
    QTextBrowser *textBrowser;
    QCheckBox *optionCheckBox;
    QDialogButtonBox *buttonBox;

    void setupUi(ScrollMessageBox *box)
    {
        if (box->objectName().isEmpty())
            box->setObjectName(QStringLiteral("ScrollMessageBox"));
        box->resize(500, 455);
        auto *gridLayout = new QGridLayout(box);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));

        label = new QLabel(box);
        label->setObjectName(QStringLiteral("label"));
        // The text is parsed as HTML even when it looks plain, so a literal < in it must come
        // escaped.
        label->setTextFormat(Qt::RichText);
        label->setWordWrap(true);
        gridLayout->addWidget(label, 0, 0, 1, 1);

        textBrowser = new QTextBrowser(box);
        textBrowser->setObjectName(QStringLiteral("textBrowser"));
        textBrowser->setAcceptRichText(true);
        WebLinks::followWebLinksOnly(textBrowser);
        gridLayout->addWidget(textBrowser, 1, 0, 1, 1);

        auto *bottomHBoxLayout = new QHBoxLayout();
        bottomHBoxLayout->setObjectName(QStringLiteral("bottomHBoxLayout"));
        optionCheckBox = new QCheckBox(box);
        optionCheckBox->setObjectName(QStringLiteral("optionCheckBox"));
        // Stays hidden and unticked unless the constructor gets an option text.
        optionCheckBox->setVisible(false);
        bottomHBoxLayout->addWidget(optionCheckBox);
        buttonBox = new QDialogButtonBox(box);
        buttonBox->setObjectName(QStringLiteral("buttonBox"));
        buttonBox->setOrientation(Qt::Horizontal);
        buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        bottomHBoxLayout->addWidget(buttonBox);
        gridLayout->addLayout(bottomHBoxLayout, 2, 0, 1, 1);

        QWidget::setTabOrder(textBrowser, optionCheckBox);
        QWidget::setTabOrder(optionCheckBox, buttonBox);
        retranslateUi(box);
        QObject::connect(buttonBox, &QDialogButtonBox::accepted, box, &QDialog::accept);
        QObject::connect(buttonBox, &QDialogButtonBox::rejected, box, &QDialog::reject);
        QMetaObject::connectSlotsByName(box);
    }

    void retranslateUi(ScrollMessageBox *box)
    {
        box->setWindowTitle(QStringLiteral("ScrollMessageBox"));
        buttonBox->button(QDialogButtonBox::Cancel)->setText(ScrollMessageBox::tr("Cancel"));
        buttonBox->button(QDialogButtonBox::Ok)->setText(ScrollMessageBox::tr("OK"));
    }
};

ScrollMessageBox::ScrollMessageBox(QWidget *parent, const QString &title, const QString &text, const QString &body,
                                   const QString &option)
    : QDialog(parent), m_ui(std::make_unique<Form>())
{
    m_ui->setupUi(this);
    setWindowTitle(title);
    m_ui->label->setText(text);
    // Plain text is set as it is: parsed as HTML, its line breaks would collapse into spaces.
    if (Qt::mightBeRichText(body))
        m_ui->textBrowser->setHtml(body);
    else
        m_ui->textBrowser->setPlainText(body);
    if (!option.isEmpty()) {
        m_ui->optionCheckBox->setText(option);
        m_ui->optionCheckBox->setVisible(true);
    }
    m_ui->buttonBox->button(QDialogButtonBox::Ok)->setDefault(true);
}

// Defined here because unique_ptr needs the complete Form to delete it.
ScrollMessageBox::~ScrollMessageBox() = default;

// Tells nothing about which button ended the dialog: a ticked box still gives true after Cancel.
// Without an option text the hidden box gives false.
bool ScrollMessageBox::isOptionChecked() const
{
    return m_ui->optionCheckBox->isChecked();
}
