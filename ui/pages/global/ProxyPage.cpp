/*
 * Lets the user choose between the system proxy, no proxy, SOCKS5 and HTTP, and edit the address,
 * port and login that go with the last two. The constructor builds the widgets, fills them from
 * the global settings and then decides which boxes are enabled; a later click on a type button
 * repeats only that last step. Nothing is written before apply(), which stores the fields and
 * hands the same values to the interface services.
 */
#include "ProxyPage.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <array>

#include "CredentialSettings.h"
#include "FormParts.h"
#include "core/ApplicationServices.h"
#include "core/GlobalSettingKeys.h"
#include "core/SettingsObject.h"
#include "ui/InterfaceServices.h"

namespace Key = GlobalSettingKeys;

namespace {

// The stored word of each type button, in the order of the buttons.
const std::array<const char *, 4> proxyTypes{"Default", "None", "SOCKS5", "HTTP"};

}  // namespace

// Holds plain pointers and deletes none of the widgets: they are created under the page or one of
// its boxes and go with that parent. The pointers are usable only once setupUi() has run.
struct ProxyPage::Form {
    QLabel *proxyPlainTextWarningLabel_2;
    QGroupBox *proxyTypeBox;
    // Indexed like proxyTypes: 0 is "Default", 1 "None", 2 "SOCKS5" and 3 "HTTP". Moving or adding
    // a type means changing both arrays, the names in setupUi(), the texts in retranslateUi() and
    // the indexes in updateCheckboxStuff() together.
    std::array<QRadioButton *, 4> typeButtons;
    QButtonGroup *proxyGroup;
    QGroupBox *proxyAddrBox;
    QLineEdit *proxyAddrEdit;
    QSpinBox *proxyPortEdit;
    QGroupBox *proxyAuthBox;
    QLabel *proxyUsernameLabel;
    QLineEdit *proxyUserEdit;
    QLabel *proxyPasswordLabel;
    QLineEdit *proxyPassEdit;


    void setupUi(ProxyPage *page)
    {
        page->setObjectName(QStringLiteral("ProxyPage"));
        auto *column = new QVBoxLayout(page);
        column->setObjectName(QStringLiteral("verticalLayout_2"));
        column->setContentsMargins(0, 0, column->contentsMargins().right(), 0);
        proxyPlainTextWarningLabel_2 = FormParts::make<QLabel>(page, "proxyPlainTextWarningLabel_2");
        proxyPlainTextWarningLabel_2->setWordWrap(true);
        column->addWidget(proxyPlainTextWarningLabel_2);

        proxyTypeBox = FormParts::make<QGroupBox>(page, "proxyTypeBox");
        auto *types = new QVBoxLayout(proxyTypeBox);
        proxyGroup = new QButtonGroup(page);
        proxyGroup->setObjectName(QStringLiteral("proxyGroup"));
        const std::array<const char *, 4> names{"proxyDefaultBtn", "proxyNoneBtn", "proxySOCKS5Btn", "proxyHTTPBtn"};
        for (size_t i = 0; i < typeButtons.size(); ++i) {
            typeButtons[i] = FormParts::make<QRadioButton>(proxyTypeBox, names[i]);
            proxyGroup->addButton(typeButtons[i]);
            types->addWidget(typeButtons[i]);
        }
        column->addWidget(proxyTypeBox);

        proxyAddrBox = FormParts::make<QGroupBox>(page, "proxyAddrBox");
        auto *address = new QHBoxLayout(proxyAddrBox);
        proxyAddrEdit = FormParts::make<QLineEdit>(proxyAddrBox, "proxyAddrEdit");
        proxyAddrEdit->setMinimumWidth(300);
        proxyPortEdit = FormParts::make<QSpinBox>(proxyAddrBox, "proxyPortEdit");
        proxyPortEdit->setButtonSymbols(QAbstractSpinBox::NoButtons);
        proxyPortEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Covers each 16-bit port, so the number that loadSettings() narrows to quint16 is not
        // clamped here. The 8080 set next stays only when there are no application services to
        // load from.
        proxyPortEdit->setRange(0, 65535);
        proxyPortEdit->setValue(8080);
        address->addWidget(proxyAddrEdit);
        address->addWidget(proxyPortEdit);
        address->addStretch(1);
        column->addWidget(proxyAddrBox);

        proxyAuthBox = FormParts::make<QGroupBox>(page, "proxyAuthBox");
        auto *auth = new QGridLayout(proxyAuthBox);
        proxyUsernameLabel = FormParts::make<QLabel>(proxyAuthBox, "proxyUsernameLabel");
        proxyUserEdit = FormParts::make<QLineEdit>(proxyAuthBox, "proxyUserEdit");
        proxyPasswordLabel = FormParts::make<QLabel>(proxyAuthBox, "proxyPasswordLabel");
        proxyPassEdit = FormParts::make<QLineEdit>(proxyAuthBox, "proxyPassEdit");
        proxyPassEdit->setEchoMode(QLineEdit::Password);
        // The "&" shortcut in a label's text moves the focus to its buddy, which is how the
        // keyboard reaches the two boxes.
        proxyUsernameLabel->setBuddy(proxyUserEdit);
        proxyPasswordLabel->setBuddy(proxyPassEdit);
        auth->addWidget(proxyUsernameLabel, 0, 0);
        auth->addWidget(proxyUserEdit, 0, 1);
        auth->addWidget(proxyPasswordLabel, 1, 0);
        auth->addWidget(proxyPassEdit, 1, 1);
        column->addWidget(proxyAuthBox);
        column->addStretch(1);

        // Each call links two neighbours, so walking the list from 1 chains all eight widgets from
        // the first type button to the password.
        QList<QWidget *> order{typeButtons.begin(), typeButtons.end()};
        order << proxyAddrEdit << proxyPortEdit << proxyUserEdit << proxyPassEdit;
        for (int i = 1; i < order.size(); ++i)
            QWidget::setTabOrder(order[i - 1], order[i]);
        retranslateUi(page);
        QMetaObject::connectSlotsByName(page);
    }

    // Runs at build time and again from retranslate(). It sets captions, hints and the tooltip
    // only, so what the user has typed or chosen survives a change of language.
    void retranslateUi(ProxyPage *)
    {
        proxyPlainTextWarningLabel_2->setText(ProxyPage::tr("This only applies to the launcher. Minecraft does not accept proxy settings."));
        proxyTypeBox->setTitle(ProxyPage::tr("Type"));
        typeButtons[0]->setText(ProxyPage::tr("Use s&ystem settings"));
        typeButtons[0]->setToolTip(ProxyPage::tr("Uses your system's default proxy settings."));
        typeButtons[1]->setText(ProxyPage::tr("&None"));
        typeButtons[2]->setText(ProxyPage::tr("&SOCKS5"));
        typeButtons[3]->setText(ProxyPage::tr("&HTTP"));
        proxyAddrBox->setTitle(ProxyPage::tr("&Address and Port"));
        proxyAddrEdit->setPlaceholderText(QStringLiteral("127.0.0.1"));
        proxyAuthBox->setTitle(ProxyPage::tr("Authentication"));
        proxyUsernameLabel->setText(ProxyPage::tr("&Username:"));
        proxyPasswordLabel->setText(ProxyPage::tr("&Password:"));
    }
};

ProxyPage::ProxyPage(QWidget *parent) : QWidget(parent), m_ui(std::make_unique<Form>())
{
    m_ui->setupUi(this);
    loadSettings();
    // buttonClicked is emitted for a user's click but not for setChecked(), so the type that
    // loadSettings() has just checked needs this explicit call.
    updateCheckboxStuff();
    connect(m_ui->proxyGroup, &QButtonGroup::buttonClicked, this, &ProxyPage::proxyGroupChanged);
}

// Defined here, where Form is complete, because unique_ptr needs the full type to delete it.
ProxyPage::~ProxyPage() = default;

PageInfo ProxyPage::info() const
{
    return {QStringLiteral("proxy-settings"), tr("Proxy"), QIcon::fromTheme(QStringLiteral("proxy")), QStringLiteral("Proxy-settings")};
}

bool ProxyPage::apply()
{
    applySettings();
    return true;
}

void ProxyPage::retranslate()
{
    m_ui->retranslateUi(this);
}

void ProxyPage::updateCheckboxStuff()
{
    // With no button checked, as after an unknown stored type, this is false and both boxes are
    // disabled. Disabling keeps their contents, and applySettings() still saves them.
    const bool manual = m_ui->typeButtons[2]->isChecked() || m_ui->typeButtons[3]->isChecked();
    m_ui->proxyAddrBox->setEnabled(manual);
    m_ui->proxyAuthBox->setEnabled(manual);
}

void ProxyPage::proxyGroupChanged(QAbstractButton *)
{
    updateCheckboxStuff();
}

void ProxyPage::loadSettings()
{
    auto *app = ApplicationServices::instance();
    if (!app)
        return;
    SettingsObject &s = *app->settings();
    Form &f = *m_ui;
    const QString type = s.get(Key::ProxyType);
    // A stored word outside the table checks no button. If the user picks none either,
    // applySettings() replaces that word with "None".
    for (size_t i = 0; i < proxyTypes.size(); ++i)
        f.typeButtons[i]->setChecked(type == QLatin1String(proxyTypes[i]));
    f.proxyAddrEdit->setText(s.get(Key::ProxyAddr));
    // A value that is not a number reads as 0, and the cast keeps the low 16 bits: 8080 stays
    // 8080, 65537 shows as 1.
    f.proxyPortEdit->setValue(int(quint16(s.variant(Key::ProxyPort).toUInt())));
    f.proxyUserEdit->setText(s.get(Key::ProxyUser));
    f.proxyPassEdit->setText(s.get(Key::ProxyPass));
}

void ProxyPage::applySettings()
{
    auto *app = ApplicationServices::instance();
    if (!app)
        return;
    SettingsObject &s = *app->settings();
    Form &f = *m_ui;
    QString type = QStringLiteral("None");
    for (size_t i = 0; i < proxyTypes.size(); ++i) {
        if (f.typeButtons[i]->isChecked()) {
            type = QString::fromLatin1(proxyTypes[i]);
            break;
        }
    }
    s.set(Key::ProxyType, type);
    s.set(Key::ProxyAddr, f.proxyAddrEdit->text());
    s.set(Key::ProxyPort, f.proxyPortEdit->value());
    s.set(Key::ProxyUser, f.proxyUserEdit->text());
    // A failure is reported but does not end the method: the other fields are already set, and the
    // proxy is still switched below using the typed password.
    if (!CredentialSettings::store(s, Key::ProxyPass, f.proxyPassEdit->text()))
        CredentialSettings::reportNotStored(this, {tr("the proxy password")});
    if (auto *services = InterfaceServices::instance())
        services->updateProxySettings(type, f.proxyAddrEdit->text(), f.proxyPortEdit->value(), f.proxyUserEdit->text(),
                                      f.proxyPassEdit->text());
}
