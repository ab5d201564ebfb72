/*
 * Builds a two-field form by hand and keeps its OK button in step with what is typed. A change in
 * either field runs updateDialogState(), which turns the name into a proposed uid, shows it as the
 * uid field's placeholder, then judges what name() and uid() return. The placeholder is therefore
 * state, not decoration: uid() hands it out when nothing is typed, so what the check sees is also
 * what the caller gets.
 */
#include "NewComponentDialog.h"

#include "game/Component.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

NewComponentDialog::NewComponentDialog(const QString &name, const QString &uid, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NewComponentDialog"));
    setWindowModality(Qt::ApplicationModal);
    resize(345, 146);
    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    // A placeholder leaves with the first letter typed: each field keeps a label beside it.
    auto *formLayout = new QFormLayout();
    formLayout->setObjectName(QStringLiteral("formLayout"));
    verticalLayout->addLayout(formLayout);

    m_nameTextBox = new QLineEdit(this);
    m_nameTextBox->setObjectName(QStringLiteral("nameTextBox"));
    m_nameTextBox->setPlaceholderText(tr("Name"));
    auto *nameLabel = new QLabel(tr("&Name:"), this);
    nameLabel->setObjectName(QStringLiteral("nameLabel"));
    nameLabel->setBuddy(m_nameTextBox);
    formLayout->addRow(nameLabel, m_nameTextBox);

    m_uidTextBox = new QLineEdit(this);
    m_uidTextBox->setObjectName(QStringLiteral("uidTextBox"));
    m_uidTextBox->setPlaceholderText(tr("uid"));
    auto *uidLabel = new QLabel(tr("&UID:"), this);
    uidLabel->setObjectName(QStringLiteral("uidLabel"));
    uidLabel->setBuddy(m_uidTextBox);
    formLayout->addRow(uidLabel, m_uidTextBox);

    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    verticalLayout->addWidget(line);

    m_buttonBox = new QDialogButtonBox(this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    m_buttonBox->setOrientation(Qt::Horizontal);
    m_buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    m_buttonBox->button(QDialogButtonBox::Ok)->setText(tr("OK"));
    m_buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    verticalLayout->addWidget(m_buttonBox);

    // Wide enough that a proposed uid reads whole once the dialog shrinks to its minimum.
    const int fieldWidth = m_uidTextBox->fontMetrics().horizontalAdvance(QStringLiteral("org.ostrevo.custom.mymodname"));
    m_nameTextBox->setMinimumWidth(fieldWidth);
    m_uidTextBox->setMinimumWidth(fieldWidth);

    setWindowTitle(tr("Add Empty Component"));
    setTabOrder(m_nameTextBox, m_uidTextBox);
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Has to follow the field widths and button texts, since the hint is computed from them; it
    // replaces the size set at the top.
    resize(minimumSizeHint());

    // The fields are filled before their signals are connected, so no update runs until the
    // original placeholder is known.
    m_nameTextBox->setText(name);
    m_uidTextBox->setText(uid);
    connect(m_nameTextBox, &QLineEdit::textChanged, this, &NewComponentDialog::updateDialogState);
    connect(m_uidTextBox, &QLineEdit::textChanged, this, &NewComponentDialog::updateDialogState);
    m_nameTextBox->setFocus();
    // Must be taken before the first update. With a name already given, that update replaces the
    // placeholder, and uid() would then mistake the proposal for the original text and return
    // nothing.
    m_originalPlaceholderText = m_uidTextBox->placeholderText();
    updateDialogState();
}

NewComponentDialog::~NewComponentDialog() = default;

void NewComponentDialog::updateDialogState()
{
    // Lower-casing comes first, so capitals survive as letters; all else outside a to z is
    // dropped. "My Mod 2" becomes "mymod" and proposes "org.ostrevo.custom.mymod", while "123"
    // leaves nothing and brings the original placeholder back.
    static const QRegularExpression notALetter(QStringLiteral("[^a-z]"));
    const QString proposed = m_nameTextBox->text().toLower().remove(notALetter);
    if (!proposed.isEmpty())
        m_uidTextBox->setPlaceholderText(QStringLiteral("org.ostrevo.custom.") + proposed);
    else
        m_uidTextBox->setPlaceholderText(m_originalPlaceholderText);

    // Read after the placeholder is set, because uid() may return that very proposal.
    const QString chosenUid = uid();
    // The uid names the component's file in the patches folder: one the component list would
    // refuse must not be offered.
    const bool allowed = !name().isEmpty() && !chosenUid.isEmpty() && Component::isValidUid(chosenUid)
                         && !m_uidBlacklist.contains(chosenUid);
    m_buttonBox->button(QDialogButtonBox::Ok)->setEnabled(allowed);
}

QString NewComponentDialog::name() const
{
    return m_nameTextBox->text().trimmed();
}

QString NewComponentDialog::uid() const
{
    const QString typed = m_uidTextBox->text().trimmed();
    if (!typed.isEmpty())
        return typed;
    // A field holding just spaces counts as empty and falls back to the proposal. The original
    // placeholder is a translated hint, not a uid, so it is told apart by comparison with the
    // saved text.
    const QString placeholder = m_uidTextBox->placeholderText().trimmed();
    if (placeholder.isEmpty() || placeholder == m_originalPlaceholderText)
        return {};
    return placeholder;
}

// The OK button keeps its state until updateDialogState() runs again, through an edit or a direct
// call; the constructor's own run saw an empty list.
void NewComponentDialog::setBlacklist(QStringList badUids)
{
    m_uidBlacklist = std::move(badUids);
}
