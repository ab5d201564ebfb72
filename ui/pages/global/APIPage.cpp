/*
 * Builds the form for the services settings, fills it from the global settings and writes it back
 * on apply. The widgets hold the edited state: values are copied in once, while the page is
 * constructed, and nothing reaches the settings until apply runs applySettings. Server addresses
 * are normalised on the way out, and two credentials go through CredentialSettings, whose failures
 * are collected and reported together. A reference position in the paste type list decides when
 * the note about the base URL shows. Without ApplicationServices the page still opens, but loads
 * and stores nothing.
 */
#include "APIPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "CredentialSettings.h"
#include "FormParts.h"
#include "core/ApplicationServices.h"
#include "core/Config.h"
#include "core/GlobalSettingKeys.h"
#include "core/Setting.h"
#include "core/SettingsObject.h"
#include "net/PasteUpload.h"
#include "net/ServiceUrlOverride.h"

namespace Key = GlobalSettingKeys;

namespace {

// Positions of the paste kinds in the list: the log-sharing service first.
const std::array<int, 4> pasteKindOrder{PasteUpload::LogFormPaste, PasteUpload::FileFormPaste, PasteUpload::JsonPaste,
                                        PasteUpload::Hastebin};

const QRegularExpression &urlPattern()
{
    static const QRegularExpression pattern(QStringLiteral("https?://.+"));
    return pattern;
}

// Accepts a version 4 UUID in lowercase hex: groups of 8, 4, 4, 4 and 12 digits, the third
// starting with 4 and the fourth with 8, 9, a or b. Matching is case sensitive, so an uppercase A
// is refused while typing.
const QRegularExpression &clientIdPattern()
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")));
    return pattern;
}

}  // namespace

// Plain pointers to the widgets of the page. The widgets belong to their Qt parents, so destroying
// the Form deletes none of them. setupUi must run before retranslateUi or the page uses a pointer.
struct APIPage::Form {
    QGroupBox *groupBox_paste;
    QLabel *pasteServiceTypeLabel;
    QComboBox *pasteTypeComboBox;
    QLabel *baseURLLabel;
    QLineEdit *baseURLEntry;
    QLabel *baseURLNote;
    QGroupBox *groupBox_meta;
    QLabel *label_6;
    QLineEdit *metaURL;
    QGroupBox *groupBox_assets;
    QLabel *label_7;
    QLineEdit *resourceURL;
    QGroupBox *groupBox_fmllibs;
    QLabel *label;
    QLineEdit *legacyFMLLibsURL;
    QGroupBox *groupBox_ua;
    QLineEdit *userAgentLineEdit;
    QLabel *userAgentLabel;
    QGroupBox *groupBox_msa;
    QLabel *msaClientIDLabel;
    QLineEdit *msaClientID;
    QLabel *label_3;
    QLabel *modrinthTokenLabel;
    QLineEdit *modrinthToken;
    QLabel *label_8;
    QLabel *flameKeyLabel;
    QLineEdit *flameKey;
    QLabel *label_10;
    QCheckBox *FallbackMRBlockedMods;
    QLabel *label_12;
    QLineEdit *technicClientID;
    QLabel *label_11;

    // Makes a word-wrapped label for a heading or an explanation. With links set, the text is read
    // as rich text and the label itself opens a clicked link, so no linkActivated handler is
    // needed.
    static QLabel *note(QWidget *parent, const char *name, bool links)
    {
        auto *label = FormParts::make<QLabel>(parent, name);
        label->setWordWrap(true);
        if (links) {
            label->setTextFormat(Qt::RichText);
            label->setOpenExternalLinks(true);
        }
        return label;
    }
    // Adds an empty box to the page's column. The QVBoxLayout made with the box as parent installs
    // itself as the box's layout; setupUi relies on that type when it casts layout() back to reach
    // addLayout and addSpacing, which a plain QLayout lacks.
    static QGroupBox *group(QWidget *parent, QVBoxLayout *column, const char *name)
    {
        auto *box = FormParts::make<QGroupBox>(parent, name);
        column->addWidget(box);
        new QVBoxLayout(box);
        return box;
    }

    void setupUi(APIPage *page)
    {
        page->setObjectName(QStringLiteral("APIPage"));
        page->resize(800, 700);
        QVBoxLayout *column = FormParts::scrollingColumn(page);
        QWidget *contents = column->parentWidget();

        groupBox_paste = group(contents, column, "groupBox_paste");
        auto *paste = new QGridLayout();
        pasteServiceTypeLabel = FormParts::make<QLabel>(groupBox_paste, "pasteServiceTypeLabel");
        pasteTypeComboBox = FormParts::make<QComboBox>(groupBox_paste, "pasteTypeComboBox");
        // The fixed policy, with the left alignment below, keeps the list at its natural width
        // instead of stretching it over the grid column that the URL field fills.
        pasteTypeComboBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        baseURLLabel = FormParts::make<QLabel>(groupBox_paste, "baseURLLabel");
        baseURLEntry = FormParts::make<QLineEdit>(groupBox_paste, "baseURLEntry");
        baseURLEntry->setClearButtonEnabled(true);
        // A buddy gets the focus when the mnemonic of its label is pressed. The letter is the one
        // marked with & in retranslateUi, so it can differ between translations.
        pasteServiceTypeLabel->setBuddy(pasteTypeComboBox);
        baseURLLabel->setBuddy(baseURLEntry);
        paste->addWidget(pasteServiceTypeLabel, 0, 0);
        paste->addWidget(pasteTypeComboBox, 0, 1, Qt::AlignLeft);
        paste->addWidget(baseURLLabel, 1, 0);
        paste->addWidget(baseURLEntry, 1, 1);
        static_cast<QVBoxLayout *>(groupBox_paste->layout())->addLayout(paste);
        baseURLNote = note(groupBox_paste, "baseURLNote", false);
        groupBox_paste->layout()->addWidget(baseURLNote);

        groupBox_meta = group(contents, column, "groupBox_meta");
        label_6 = note(groupBox_meta, "label_6", true);
        metaURL = FormParts::make<QLineEdit>(groupBox_meta, "metaURL");
        groupBox_meta->layout()->addWidget(label_6);
        groupBox_meta->layout()->addWidget(metaURL);

        groupBox_assets = group(contents, column, "groupBox_assets");
        label_7 = note(groupBox_assets, "label_7", true);
        resourceURL = FormParts::make<QLineEdit>(groupBox_assets, "resourceURL");
        groupBox_assets->layout()->addWidget(label_7);
        groupBox_assets->layout()->addWidget(resourceURL);

        groupBox_fmllibs = group(contents, column, "groupBox_fmllibs");
        label = note(groupBox_fmllibs, "label", true);
        legacyFMLLibsURL = FormParts::make<QLineEdit>(groupBox_fmllibs, "legacyFMLLibsURL");
        groupBox_fmllibs->layout()->addWidget(label);
        groupBox_fmllibs->layout()->addWidget(legacyFMLLibsURL);

        groupBox_ua = group(contents, column, "groupBox_ua");
        userAgentLineEdit = FormParts::make<QLineEdit>(groupBox_ua, "userAgentLineEdit");
        userAgentLabel = note(groupBox_ua, "userAgentLabel", false);
        groupBox_ua->layout()->addWidget(userAgentLineEdit);
        groupBox_ua->layout()->addWidget(userAgentLabel);

        groupBox_msa = group(contents, column, "groupBox_msa");
        QLayout *keys = groupBox_msa->layout();
        msaClientIDLabel = note(groupBox_msa, "msaClientIDLabel", true);
        msaClientID = FormParts::make<QLineEdit>(groupBox_msa, "msaClientID");
        label_3 = note(groupBox_msa, "label_3", true);
        modrinthTokenLabel = note(groupBox_msa, "modrinthTokenLabel", true);
        modrinthToken = FormParts::make<QLineEdit>(groupBox_msa, "modrinthToken");
        // Readable while it is being typed and masked otherwise, so a token loaded from the
        // settings is not shown in clear.
        modrinthToken->setEchoMode(QLineEdit::PasswordEchoOnEdit);
        label_8 = note(groupBox_msa, "label_8", true);
        flameKeyLabel = note(groupBox_msa, "flameKeyLabel", true);
        flameKey = FormParts::make<QLineEdit>(groupBox_msa, "flameKey");
        flameKey->setEchoMode(QLineEdit::PasswordEchoOnEdit);
        label_10 = note(groupBox_msa, "label_10", false);
        FallbackMRBlockedMods = FormParts::make<QCheckBox>(groupBox_msa, "FallbackMRBlockedMods");
        label_12 = FormParts::make<QLabel>(groupBox_msa, "label_12");
        technicClientID = FormParts::make<QLineEdit>(groupBox_msa, "technicClientID");
        label_11 = note(groupBox_msa, "label_11", false);
        msaClientIDLabel->setBuddy(msaClientID);
        modrinthTokenLabel->setBuddy(modrinthToken);
        flameKeyLabel->setBuddy(flameKey);
        label_12->setBuddy(technicClientID);
        // Puts 12 pixels between the key groups, so that a note reads as belonging to the field
        // above it and not to the next heading.
        const auto gap = [keys] { static_cast<QVBoxLayout *>(keys)->addSpacing(12); };
        for (QWidget *widget : std::initializer_list<QWidget *>{msaClientIDLabel, msaClientID, label_3})
            keys->addWidget(widget);
        gap();
        for (QWidget *widget : std::initializer_list<QWidget *>{modrinthTokenLabel, modrinthToken, label_8})
            keys->addWidget(widget);
        gap();
        for (QWidget *widget : std::initializer_list<QWidget *>{flameKeyLabel, flameKey, label_10, FallbackMRBlockedMods})
            keys->addWidget(widget);
        gap();
        for (QWidget *widget : std::initializer_list<QWidget *>{label_12, technicClientID, label_11})
            keys->addWidget(widget);
        // The stretch takes the spare height, so on a tall page the boxes stay together at the
        // top.
        column->addStretch(1);

        retranslateUi(page);
        QMetaObject::connectSlotsByName(page);
    }

    // Runs near the end of setupUi, as it needs the widgets to exist, and again from
    // APIPage::retranslate. Strings go through APIPage::tr because Form is no QObject class of its
    // own and translations are looked up under the page's class name.
    void retranslateUi(APIPage *)
    {
        groupBox_paste->setTitle(APIPage::tr("&Pastebin Service"));
        pasteServiceTypeLabel->setText(APIPage::tr("Paste Service &Type"));
        // The underlined mnemonic is drawn as a run of its own and loses its kerning ("Ty"), so
        // the text stands a little wider than the label asks for and its last letter was cut.
        pasteServiceTypeLabel->setMinimumWidth(0);
        // The extra is half an average character, rounded down: with a size hint of 120 and an
        // average width of 7 the minimum becomes 120 + 3 = 123 pixels.
        pasteServiceTypeLabel->setMinimumWidth(pasteServiceTypeLabel->sizeHint().width()
                                               + pasteServiceTypeLabel->fontMetrics().averageCharWidth() / 2);
        baseURLLabel->setText(APIPage::tr("Base &URL"));
        baseURLEntry->setPlaceholderText(APIPage::tr("Use Default"));
        baseURLNote->setText(APIPage::tr("Note: you probably want to change or clear the Base URL after changing the paste service type."));
        groupBox_meta->setTitle(APIPage::tr("Meta&data Server"));
        label_6->setText(APIPage::tr("You can set this to a third-party metadata server to use patched libraries or other hacks."));
        metaURL->setPlaceholderText(APIPage::tr("Use Default"));
        groupBox_assets->setTitle(APIPage::tr("Assets Server"));
        label_7->setText(APIPage::tr("You can set this to another server if you have problems with downloading assets."));
        resourceURL->setPlaceholderText(APIPage::tr("Use Default"));
        groupBox_fmllibs->setTitle(APIPage::tr("Legacy FML Libraries Server"));
        label->setText(APIPage::tr("You can set this to another server if you have problems with downloading legacy FML libraries "
                                   "(Minecraft 1.5.2 and earlier)."));
        groupBox_ua->setTitle(APIPage::tr("User Agent"));
        userAgentLineEdit->setPlaceholderText(APIPage::tr("Use Default"));
        userAgentLabel->setText(APIPage::tr("Enter a custom User Agent here. The special string $LAUNCHER_VER will be replaced with the "
                                            "version of the launcher."));
        groupBox_msa->setTitle(APIPage::tr("&API Keys"));
        msaClientIDLabel->setText(APIPage::tr("&Microsoft Authentication"));
        msaClientID->setPlaceholderText(APIPage::tr("Use Default"));
        label_3->setText(APIPage::tr("Note: you probably don't need to set this if logging in via Microsoft Authentication already works."));
        modrinthTokenLabel->setText(APIPage::tr("Mod&rinth"));
        modrinthToken->setPlaceholderText(APIPage::tr("Use None"));
        label_8->setText(APIPage::tr("Note: you only need to set this to access private data. Read the <a "
                                     "href=\"https://docs.modrinth.com/api/#authentication\">documentation</a> for more information."));
        flameKeyLabel->setText(APIPage::tr("&CurseForge"));
        flameKey->setPlaceholderText(APIPage::tr("Use Default"));
        label_10->setText(APIPage::tr("Note: you probably don't need to set this if CurseForge already works."));
        FallbackMRBlockedMods->setText(APIPage::tr("Enable fallback to Modrinth for blocked mods"));
        label_12->setText(APIPage::tr("&Technic"));
        technicClientID->setPlaceholderText(APIPage::tr("Use Default"));
        label_11->setText(APIPage::tr("<html><head/><body><p>Note: you only need to set this to access private data.</p></body></html>"));
    }
};

// The order of the steps matters. The placeholder slot is connected before loadSettings, so
// choosing the stored paste type also updates the default address shown. The note slots are
// connected after it, so that same change does not show the note to a user who has touched
// nothing.
APIPage::APIPage(QWidget *parent) : QWidget(parent), m_ui(std::make_unique<Form>())
{
    m_ui->setupUi(this);
    Form &f = *m_ui;
    // Each entry carries its paste kind as item data, because its position follows pasteKindOrder
    // and need not equal the kind. The kind is also the index into PasteTypes.
    for (const int kind : pasteKindOrder)
        f.pasteTypeComboBox->addItem(PasteUpload::PasteTypes[size_t(kind)].serviceName, kind);
    connect(f.pasteTypeComboBox, &QComboBox::currentIndexChanged, this, &APIPage::updateBaseURLPlaceholder);
    // The first entry became current while the list was filled, before the slot was connected, so
    // the placeholder is set by hand. loadSettings cannot be relied on for this: selecting the
    // position already shown sends no signal.
    updateBaseURLPlaceholder(f.pasteTypeComboBox->currentIndex());

    for (QLineEdit *edit : {f.metaURL, f.resourceURL, f.baseURLEntry, f.legacyFMLLibsURL})
        edit->setValidator(new QRegularExpressionValidator(urlPattern(), edit));
    f.msaClientID->setValidator(new QRegularExpressionValidator(clientIdPattern(), f.msaClientID));

    // These replace the general "Use Default" that setupUi has put into the same fields, so they
    // must come after it.
    f.metaURL->setPlaceholderText(BuildConfig.metaUrl);
    f.resourceURL->setPlaceholderText(BuildConfig.assetsBaseUrl);
    f.legacyFMLLibsURL->setPlaceholderText(BuildConfig.fmlLibrariesBaseUrl);
    f.userAgentLineEdit->setPlaceholderText(BuildConfig.userAgent);

    loadSettings();

    f.baseURLNote->hide();
    // The stored base URL belongs to the stored type, so that position is the first reference for
    // the note. It is read after loadSettings; before that the list still stands at its first
    // entry.
    m_baseUrlTypeIndex = f.pasteTypeComboBox->currentIndex();
    connect(f.pasteTypeComboBox, &QComboBox::currentIndexChanged, this, &APIPage::updateBaseURLNote);
    // textEdited follows the user's editing but not setText, so filling the field from code does
    // not move the reference.
    connect(f.baseURLEntry, &QLineEdit::textEdited, this, &APIPage::resetBaseURLNote);
}

// Defined here because deleting through unique_ptr needs the complete Form, which the header only
// declares.
APIPage::~APIPage() = default;

PageInfo APIPage::info() const
{
    return {QStringLiteral("apis"), tr("Services"), QIcon::fromTheme(QStringLiteral("worlds")), QStringLiteral("APIs")};
}

// The result of applySettings is not passed on. Credentials that could not be stored are handed to
// reportNotStored there, and the page still agrees, so it does not hold the dialog open.
bool APIPage::apply()
{
    applySettings();
    return true;
}

void APIPage::retranslate()
{
    m_ui->retranslateUi(this);
}

// Shows the default address of the paste type at this position. The item data turns the position
// into a kind, and the range check guards the array access. Only the placeholder changes: a custom
// URL stays in the field when the type is switched.
void APIPage::updateBaseURLPlaceholder(int index)
{
    const int kind = m_ui->pasteTypeComboBox->itemData(index).toInt();
    if (kind >= 0 && size_t(kind) < PasteUpload::PasteTypes.size())
        m_ui->baseURLEntry->setPlaceholderText(PasteUpload::PasteTypes[size_t(kind)].defaultBaseUrl);
}

// Shows the note when the URL in the field may belong to another type. With a URL loaded for
// position 0, choosing position 2 shows the note and going back to 0 hides it. With an empty field
// there is no address to doubt, so moving to another position leaves the note as it is.
void APIPage::updateBaseURLNote(int index)
{
    if (index == m_baseUrlTypeIndex)
        m_ui->baseURLNote->hide();
    else if (!m_ui->baseURLEntry->text().isEmpty())
        m_ui->baseURLNote->show();
}

// An edited URL is taken as meant for the type now chosen, so that position becomes the new
// reference. After an edit at position 2, going back to 0 shows the note.
void APIPage::resetBaseURLNote()
{
    m_ui->baseURLNote->hide();
    m_baseUrlTypeIndex = m_ui->pasteTypeComboBox->currentIndex();
}

void APIPage::loadSettings()
{
    auto *app = ApplicationServices::instance();
    if (!app)
        return;
    SettingsObject &s = *app->settings();
    Form &f = *m_ui;
    const int kind = s.get(Key::PastebinType);
    f.baseURLEntry->setText(s.get(Key::PastebinCustomAPIBase));
    int index = f.pasteTypeComboBox->findData(kind);
    // findData gives -1 for a stored kind that the list does not offer. The log-sharing service is
    // chosen instead, and the base URL is dropped because it was meant for the other kind. The
    // next apply stores this fallback over the old values.
    if (index < 0) {
        index = f.pasteTypeComboBox->findData(int(PasteUpload::LogFormPaste));
        f.baseURLEntry->clear();
    }
    f.pasteTypeComboBox->setCurrentIndex(index);

    // A new check box starts unchecked, so only the true case needs a step.
    if (s.get(Key::FallbackMRBlockedMods))
        f.FallbackMRBlockedMods->setChecked(true);
    f.msaClientID->setText(s.get(Key::MSAClientIDOverride));
    f.metaURL->setText(s.get(Key::MetaURLOverride));
    f.resourceURL->setText(s.get(Key::ResourceURLOverride));
    f.legacyFMLLibsURL->setText(s.get(Key::LegacyFMLLibsURLOverride));
    f.flameKey->setText(s.get(Key::FlameKeyOverride));
    f.modrinthToken->setText(s.get(Key::ModrinthToken));
    f.userAgentLineEdit->setText(s.get(Key::UserAgentOverride));
    f.technicClientID->setText(s.get(Key::TechnicClientID));
}

// Writes the form in one pass. A credential that cannot be stored does not stop the rest: its name
// is noted, the remaining values are still written, and false is returned only at the end. Having
// no application to write to counts as success.
bool APIPage::applySettings()
{
    auto *app = ApplicationServices::instance();
    if (!app)
        return true;
    SettingsObject &s = *app->settings();
    Form &f = *m_ui;
    // Stores the kind from the item data, not the position, so reordering pasteKindOrder does not
    // change the meaning of a stored value.
    s.set(Key::PastebinType, f.pasteTypeComboBox->currentData().toInt());
    // Logs go to the paste service: a remote one is reached over https only.
    s.set(Key::PastebinCustomAPIBase, ServiceUrlOverride::normalisePasteBase(f.baseURLEntry->text()));
    s.set(Key::MSAClientIDOverride, f.msaClientID->text());
    // Stored as the check state (2 or 0), which every reader takes as a boolean; a box left as
    // it showed writes nothing, so OK alone never turns the default into a stored value.
    if (f.FallbackMRBlockedMods->isChecked() != s.get(Key::FallbackMRBlockedMods))
        s.getSetting(Key::FallbackMRBlockedMods)->set(int(f.FallbackMRBlockedMods->checkState()));
    s.set(Key::MetaURLOverride, ServiceUrlOverride::normaliseServerBase(f.metaURL->text()));
    s.set(Key::ResourceURLOverride, ServiceUrlOverride::normaliseServerBase(f.resourceURL->text()));
    s.set(Key::LegacyFMLLibsURLOverride, ServiceUrlOverride::normaliseServerBase(f.legacyFMLLibsURL->text()));

    // Gathers translated names, so that two failures end in one report.
    QStringList notStored;
    if (!CredentialSettings::store(s, Key::FlameKeyOverride, f.flameKey->text()))
        notStored << tr("the CurseForge API key");
    if (!CredentialSettings::store(s, Key::ModrinthToken, f.modrinthToken->text()))
        notStored << tr("the Modrinth token");
    s.set(Key::UserAgentOverride, f.userAgentLineEdit->text());
    s.set(Key::TechnicClientID, f.technicClientID->text());
    CredentialSettings::reportNotStored(this, notStored);
    return notStored.isEmpty();
}
