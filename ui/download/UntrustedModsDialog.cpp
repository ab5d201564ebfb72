/*
 * Shows the files a pack brings from outside the platforms and asks the player to agree before the
 * install goes on. confirm() turns the file records into text lines with entries(), runs the
 * dialog and reports the answer. The form builds the widgets; the constructor then adds the locks:
 * a timer frees the checkbox, and the checkbox frees OK.
 */
#include "UntrustedModsDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/dialogs/GuiUtil.h"

// Plain pointers are enough here: each widget is created with the dialog as its parent, and Qt
// deletes the children with it.
struct UntrustedModsDialog::Form {
    QLabel *labelAbove;
    QListWidget *modList;
    QLabel *labelBelow;
    QCheckBox *confirmCheckbox;
    QDialogButtonBox *buttonBox;

    void setupUi(UntrustedModsDialog *dialog)
    {
        if (dialog->objectName().isEmpty())
            dialog->setObjectName(QStringLiteral("UntrustedModsDialog"));
        dialog->resize(635, 269);
        auto *verticalLayout = new QVBoxLayout(dialog);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

        labelAbove = new QLabel(dialog);
        labelAbove->setObjectName(QStringLiteral("labelAbove"));
        labelAbove->setWordWrap(true);
        verticalLayout->addWidget(labelAbove);

        modList = new QListWidget(dialog);
        modList->setObjectName(QStringLiteral("modList"));
        modList->setAlternatingRowColors(true);
        verticalLayout->addWidget(modList);

        labelBelow = new QLabel(dialog);
        labelBelow->setObjectName(QStringLiteral("labelBelow"));
        labelBelow->setWordWrap(true);
        verticalLayout->addWidget(labelBelow);

        confirmCheckbox = new QCheckBox(dialog);
        confirmCheckbox->setObjectName(QStringLiteral("confirmCheckbox"));
        verticalLayout->addWidget(confirmCheckbox);

        buttonBox = new QDialogButtonBox(dialog);
        buttonBox->setObjectName(QStringLiteral("buttonBox"));
        buttonBox->setOrientation(Qt::Horizontal);
        buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        verticalLayout->addWidget(buttonBox);

        // Comes after setStandardButtons(), because it looks up the OK and Cancel buttons to label
        // them and would find null before.
        retranslateUi(dialog);
        QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
        QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
        // Matches slots by the object names, so it runs when the widgets have theirs.
        QMetaObject::connectSlotsByName(dialog);
    }

    void retranslateUi(UntrustedModsDialog *dialog)
    {
        dialog->setWindowTitle(UntrustedModsDialog::tr("Easy There!"));
        labelAbove->setText(UntrustedModsDialog::tr("<html><head/><body><p>The modpack you are installing includes mods which are "
                                                    "not hosted on Modrinth or CurseForge:</p></body></html>"));
        labelBelow->setText(UntrustedModsDialog::tr(
            "<html><head/><body><p><b>Malicious mods are often distributed through links sent on platforms such as "
            "Discord.</b></p><p>We strongly recommend only importing modpacks from trusted sources.</p></body></html>"));
        confirmCheckbox->setText(UntrustedModsDialog::tr("I trust this modpack and wish to proceed regardless"));
        buttonBox->button(QDialogButtonBox::Ok)->setText(UntrustedModsDialog::tr("OK"));
        buttonBox->button(QDialogButtonBox::Cancel)->setText(UntrustedModsDialog::tr("Cancel"));
    }
};

UntrustedModsDialog::UntrustedModsDialog(const QStringList &mods, QWidget *parent) : QDialog(parent), m_ui(std::make_unique<Form>())
{
    // Must come first: the pointers in the form are uninitialised until setupUi() has run.
    m_ui->setupUi(this);
    // Plain text: the paths and hosts come from the pack.
    for (const QString &mod : mods)
        new QListWidgetItem(mod, m_ui->modList);

    QPushButton *ok = m_ui->buttonBox->button(QDialogButtonBox::Ok);
    ok->setEnabled(false);
    // The signal carries the new state of the box, so taking the tick away locks OK again.
    connect(m_ui->confirmCheckbox, &QCheckBox::clicked, ok, &QPushButton::setEnabled);
    // While the box is disabled it cannot be clicked, and so OK cannot be enabled through it
    // either. The timer below has the dialog as its context, so it does nothing if the dialog is
    // gone before the three seconds are over.
    m_ui->confirmCheckbox->setEnabled(false);
    // Time to read the warning before it can be waved through.
    QTimer::singleShot(3000, Qt::CoarseTimer, this, [this] { m_ui->confirmCheckbox->setEnabled(true); });
    // Until the player has confirmed, Return is Cancel's.
    m_ui->buttonBox->button(QDialogButtonBox::Cancel)->setDefault(true);
}

// Defined here because the unique_ptr needs the complete Form to delete it, and the header only
// declares that type.
UntrustedModsDialog::~UntrustedModsDialog() = default;

QStringList UntrustedModsDialog::entries(const QList<UntrustedFile> &files)
{
    QStringList out;
    for (const UntrustedFile &file : files) {
        // No hosts means that the pack carries the file itself. With hosts A and B the line for
        // mods/x.jar reads "mods/x.jar (from A, B)". Both values go into one arg() call, so a "%2"
        // inside a path is not taken for a placeholder.
        if (file.hosts.isEmpty())
            out << tr("%1 (inside the pack's archive)").arg(file.path);
        else
            out << tr("%1 (from %2)").arg(file.path, file.hosts.join(QStringLiteral(", ")));
    }
    return out;
}

bool UntrustedModsDialog::confirm(QObject *parent, const QList<UntrustedFile> &files)
{
    // exec() blocks in its own event loop until the dialog closes. Cancel, Escape and closing the
    // window all count as a refusal.
    UntrustedModsDialog dialog(entries(files), GuiUtil::windowOf(parent));
    dialog.setModal(true);
    return dialog.exec() == QDialog::Accepted;
}
