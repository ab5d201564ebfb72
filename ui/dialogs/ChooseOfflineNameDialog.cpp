/*
 * Lays out a message, a name field, a check box and the OK and Cancel buttons, and keeps OK
 * enabled only while the name may be accepted. User edits, setUsername() and the check box all end
 * in updateAcceptAllowed(), which goes by the field's validator or, with the box ticked, by the
 * text not being empty.
 */
#include "ChooseOfflineNameDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

ChooseOfflineNameDialog::ChooseOfflineNameDialog(const QString &message, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ChooseOfflineNameDialog"));
    setWindowTitle(tr("Choose Offline Name"));
    resize(400, 158);

    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));

    m_label = new QLabel(tr("Message label placeholder."), this);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout->addWidget(m_label);

    m_usernameTextBox = new QLineEdit(this);
    m_usernameTextBox->setObjectName(QStringLiteral("usernameTextBox"));
    m_usernameTextBox->setPlaceholderText(tr("Username"));
    layout->addWidget(m_usernameTextBox);

    m_allowInvalidUsernames = new QCheckBox(tr("Allow invalid usernames"), this);
    m_allowInvalidUsernames->setObjectName(QStringLiteral("allowInvalidUsernames"));
    m_allowInvalidUsernames->setToolTip(
        tr("A username is valid only if it is from 3 to 16 characters in length, uses English letters, numbers, and underscores. An invalid "
           "username may prevent joining servers and singleplayer worlds."));
    layout->addWidget(m_allowInvalidUsernames);

    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(m_buttonBox);

    m_label->setText(message);
    // The field starts empty, which neither rule accepts, so OK starts disabled until
    // setUsername() or an edit has the text checked.
    m_buttonBox->button(QDialogButtonBox::Ok)->setEnabled(false);
    m_buttonBox->button(QDialogButtonBox::Ok)->setText(tr("OK"));
    m_buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));

    // `Steve_1` passes; `ab` is too short to accept but may be typed on; a space is refused as it
    // is typed.
    static const QRegularExpression validName(QStringLiteral("^[A-Za-z0-9_]{3,16}$"));
    m_usernameValidator = new QRegularExpressionValidator(validName, this);
    m_usernameTextBox->setValidator(m_usernameValidator);

    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Qt 6.4 has no checkStateChanged yet; stateChanged carries the same value.
    connect(m_allowInvalidUsernames, &QCheckBox::stateChanged, this, &ChooseOfflineNameDialog::on_allowInvalidUsernames_checkStateChanged);
    // textEdited fires for the user's edits but not for setText(), which is why setUsername()
    // calls updateAcceptAllowed() itself.
    connect(m_usernameTextBox, &QLineEdit::textEdited, this, &ChooseOfflineNameDialog::on_usernameTextBox_textEdited);
    m_usernameTextBox->setFocus();
}

QString ChooseOfflineNameDialog::getUsername() const
{
    return m_usernameTextBox->text();
}

void ChooseOfflineNameDialog::setUsername(const QString &username)
{
    m_usernameTextBox->setText(username);
    updateAcceptAllowed(username);
}

void ChooseOfflineNameDialog::updateAcceptAllowed(const QString &username)
{
    // hasAcceptableInput() reads the field rather than `username`, so the field must already hold
    // the new text when this runs.
    const bool allowed = m_allowInvalidUsernames->isChecked() ? !username.isEmpty() : m_usernameTextBox->hasAcceptableInput();
    m_buttonBox->button(QDialogButtonBox::Ok)->setEnabled(allowed);
}

void ChooseOfflineNameDialog::on_usernameTextBox_textEdited(const QString &newText)
{
    updateAcceptAllowed(newText);
}

void ChooseOfflineNameDialog::on_allowInvalidUsernames_checkStateChanged(int state)
{
    // nullptr only detaches the validator; the dialog stays its owner, so it can be put back. Text
    // typed meanwhile remains in the field, so it has to be checked again: `a b` now disables OK.
    m_usernameTextBox->setValidator(Qt::CheckState(state) == Qt::Checked ? nullptr : m_usernameValidator);
    updateAcceptAllowed(getUsername());
}
