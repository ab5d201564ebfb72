/*
 * Drives the services settings page by keyboard and mouse and compares the result with what the
 * global settings and the credential store then hold. A test builds its GlobalPagesFixture first,
 * presets settings if it needs to, and only then builds the page, because the page takes its
 * starting values from those settings. Widgets are found by object name and changed through
 * PageInput, and apply() carries the edits into storage. Results are read through the settings
 * object for the value, and as raw file bytes where it matters which file holds something or
 * whether anything was written.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "GlobalPagesFixture.h"
#include "PageInput.h"
#include "core/GlobalSettingKeys.h"
#include "net/PasteUpload.h"
#include "support/ui/ClippedTexts.h"
#include "support/ui/ModalAnswerer.h"
#include "support/ui/UiShots.h"
#include "ui/pages/global/APIPage.h"

namespace Key = GlobalSettingKeys;

namespace {

// The name has to match the object name given to the widget in the page, and the type has to match
// too; findChild() gives null when no child fits both.
QLineEdit *field(APIPage &page, const char *name)
{
    return page.findChild<QLineEdit *>(QString::fromLatin1(name));
}

// isVisible() is false for every child of a window that is not shown, so tests that look at the
// note or send input call this first. A failed QVERIFY here leaves only this helper: the failure
// is recorded, but the calling test runs on.
void showPage(APIPage &page)
{
    page.resize(800, 1600);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
}

}  // namespace

// The services page over the real global settings and credential store.
class APIPageTest : public QObject {
    Q_OBJECT

private slots:
    void defaults()
    {
        GlobalPagesFixture fixture;
        APIPage page;
        showPage(page);
        auto *kinds = page.findChild<QComboBox *>(QStringLiteral("pasteTypeComboBox"));
        QList<int> order;
        for (int i = 0; i < kinds->count(); ++i)
            order << kinds->itemData(i).toInt();
        // The item data is the paste kind, which is not the row: row 0 carries kind 3, row 1 kind
        // 0. That is why the placeholder below is looked up at PasteTypes[3] while the current
        // index is 0.
        QCOMPARE(order, (QList<int>{3, 0, 2, 1}));
        QCOMPARE(kinds->currentIndex(), 0);
        QCOMPARE(field(page, "baseURLEntry")->text(), QString());
        // The default address shows only as a placeholder. The text stays empty, so a default is
        // not mistaken for an address the user entered.
        QCOMPARE(field(page, "baseURLEntry")->placeholderText(), PasteUpload::PasteTypes[3].defaultBaseUrl);
        QVERIFY(page.findChild<QCheckBox *>(QStringLiteral("FallbackMRBlockedMods"))->isChecked());
        QVERIFY(!page.findChild<QLabel *>(QStringLiteral("baseURLNote"))->isVisible());
        // Every label reads whole, the last letter of "Paste Service Type" too.
        const QStringList clipped = ClippedTexts::in(&page);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral("; "))));
        QVERIFY(UiShots::save(&page, QStringLiteral("settings"), QStringLiteral("APIPage")));
    }

    // Kind 7 is in none of the four items (3, 0, 2, 1), so the page selects row 0, which is kind
    // 3. The custom base belonged to the unknown kind and is dropped with it: the field starts
    // empty, and apply() writes both the replacement kind and the empty base.
    void unknownKindFallsBackToTheFirst()
    {
        GlobalPagesFixture fixture;
        fixture.globalSettings->set(Key::PastebinType, 7);
        fixture.globalSettings->set(Key::PastebinCustomAPIBase, QStringLiteral("https://paste.example.org"));
        APIPage page;
        QCOMPARE(page.findChild<QComboBox *>(QStringLiteral("pasteTypeComboBox"))->currentData().toInt(), 3);
        QCOMPARE(field(page, "baseURLEntry")->text(), QString());
        QVERIFY(page.apply());
        QCOMPARE(fixture.globalSettings->get(Key::PastebinType), 3);
        QCOMPARE(fixture.globalSettings->get(Key::PastebinCustomAPIBase), QString());
    }

    // The note shows when a base URL is entered and the selected kind differs from the kind it was
    // entered for. The steps move between rows 0 and 1: no URL on row 1, hidden; URL typed on row
    // 0, then row 1, shown; back on row 0, hidden; row 1 again, shown.
    void baseUrlNote()
    {
        GlobalPagesFixture fixture;
        APIPage page;
        showPage(page);
        auto *kinds = page.findChild<QComboBox *>(QStringLiteral("pasteTypeComboBox"));
        auto *note = page.findChild<QLabel *>(QStringLiteral("baseURLNote"));
        kinds->setFocus();
        QTest::keyClick(kinds, Qt::Key_Down);
        QVERIFY(!note->isVisible());  // no base URL to worry about
        QTest::keyClick(kinds, Qt::Key_Up);
        // Typed while row 0 is selected, which makes row 0 the kind this address belongs to.
        PageInput::retype(field(page, "baseURLEntry"), QStringLiteral("https://paste.example.org"));
        kinds->setFocus();
        QTest::keyClick(kinds, Qt::Key_Down);
        QVERIFY(note->isVisible());
        QTest::keyClick(kinds, Qt::Key_Up);
        QVERIFY(!note->isVisible());
        QTest::keyClick(kinds, Qt::Key_Down);
        QVERIFY(note->isVisible());
        // Typing makes the current kind the reference.
        QTest::keyClicks(field(page, "baseURLEntry"), QStringLiteral("/x"));
        QVERIFY(!note->isVisible());
        // The edit on row 1 moved the reference there, so row 0, which hid the note before, now
        // shows it.
        QTest::keyClick(kinds, Qt::Key_Up);
        QVERIFY(note->isVisible());
    }

    void addressesAsStored_data()
    {
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("meta remote http") << "metaURL" << Key::MetaURLOverride.id() << "http://meta.example.org/v1"
                                          << "https://meta.example.org/v1/";
        QTest::newRow("meta loopback") << "metaURL" << Key::MetaURLOverride.id() << "http://127.0.0.1:9/meta" << "http://127.0.0.1:9/meta/";
        QTest::newRow("assets https") << "resourceURL" << Key::ResourceURLOverride.id() << "https://assets.example.org/"
                                      << "https://assets.example.org/";
        QTest::newRow("fml localhost") << "legacyFMLLibsURL" << Key::LegacyFMLLibsURLOverride.id() << "http://localhost/fml"
                                       << "http://localhost/fml/";
        // The paste base keeps its path, but a remote host is reached over https only.
        QTest::newRow("paste remote http") << "baseURLEntry" << Key::PastebinCustomAPIBase.id() << "http://paste.example.org/api"
                                           << "https://paste.example.org/api";
        QTest::newRow("paste loopback") << "baseURLEntry" << Key::PastebinCustomAPIBase.id() << "http://127.0.0.1:8080/api"
                                        << "http://127.0.0.1:8080/api";
        // The user agent is not treated as an address: the trailing space survives and
        // $LAUNCHER_VER is stored unexpanded.
        QTest::newRow("user agent as typed") << "userAgentLineEdit" << Key::UserAgentOverride.id() << "Mine/$LAUNCHER_VER "
                                             << "Mine/$LAUNCHER_VER ";
    }
    void addressesAsStored()
    {
        QFETCH(QString, fieldName);
        QFETCH(QString, id);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        GlobalPagesFixture fixture;
        APIPage page;
        showPage(page);
        // Taken before typing, so the comparison after it shows that typing alone writes nothing
        // to the file and that the stored value comes from apply().
        const QByteArray before = fixture.settingsFile();
        PageInput::retype(page.findChild<QLineEdit *>(fieldName), typed);
        QCOMPARE(fixture.settingsFile(), before);
        QVERIFY(page.apply());
        QCOMPARE(fixture.globalSettings->get(id).toString(), stored);
    }

    // The refused rows each differ from the accepted one in a single respect: letter case, the
    // version digit that opens the third group (4 against 1), or the variant digit that opens the
    // fourth (8 against c).
    void clientIdValidator_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("acceptable");
        QTest::newRow("version 4") << "0123abcd-0123-4abc-8def-0123456789ab" << true;
        QTest::newRow("upper case") << "0123ABCD-0123-4ABC-8DEF-0123456789AB" << false;
        QTest::newRow("version 1") << "0123abcd-0123-1abc-8def-0123456789ab" << false;
        QTest::newRow("variant c") << "0123abcd-0123-4abc-cdef-0123456789ab" << false;
    }
    void clientIdValidator()
    {
        QFETCH(QString, typed);
        QFETCH(bool, acceptable);
        GlobalPagesFixture fixture;
        APIPage page;
        showPage(page);
        QLineEdit *id = field(page, "msaClientID");
        PageInput::retype(id, typed);
        // A validator can refuse single key strokes, which leaves a text in the field that was
        // never typed as a whole. Comparing the text as well keeps such a remainder from being
        // judged in place of the typed id.
        QCOMPARE(id->hasAcceptableInput() && id->text() == typed, acceptable);
    }

    // The box stores its check state when it was changed; left as it showed, it writes nothing.
    void fallbackStoredAsCheckState()
    {
        // Each page lives in its own block, so the next one is built from the stored settings and
        // not from widget state left by the one before.
        GlobalPagesFixture fixture;
        {
            APIPage page;
            showPage(page);
            QVERIFY(page.apply());
        }
        // Searching for the bare key name catches any written value, including one equal to the
        // default.
        QVERIFY(!fixture.settingsFile().contains("FallbackMRBlockedMods"));
        {
            APIPage page;
            showPage(page);
            PageInput::tick(page.findChild<QCheckBox *>(QStringLiteral("FallbackMRBlockedMods")));
            QVERIFY(page.apply());
        }
        QVERIFY(fixture.settingsFile().contains("FallbackMRBlockedMods=0"));
        QCOMPARE(fixture.globalSettings->get(Key::FallbackMRBlockedMods), false);
        {
            APIPage page;
            showPage(page);
            auto *box = page.findChild<QCheckBox *>(QStringLiteral("FallbackMRBlockedMods"));
            QVERIFY(!box->isChecked());
            PageInput::tick(box);
            QVERIFY(page.apply());
        }
        // 2 is Qt::Checked, as 0 above is Qt::Unchecked. The file holds that number, while the
        // typed key reads it back as a bool.
        QVERIFY(fixture.settingsFile().contains("FallbackMRBlockedMods=2"));
        QCOMPARE(fixture.globalSettings->get(Key::FallbackMRBlockedMods), true);
    }

    // A token an older version left in the settings file shows, and after apply lives only in
    // the credential store; an emptied field removes it.
    void tokenMovesToTheStore()
    {
        // The text seeds the settings file, so the token is there before the page is built.
        GlobalPagesFixture fixture("ModrinthToken=mrp_old-token\n");
        APIPage page;
        showPage(page);
        QCOMPARE(field(page, "modrinthToken")->text(), QStringLiteral("mrp_old-token"));
        // This echo mode masks the token except while it is being edited; text() returns the real
        // characters either way.
        QCOMPARE(field(page, "modrinthToken")->echoMode(), QLineEdit::PasswordEchoOnEdit);
        QVERIFY(page.apply());
        QVERIFY(!fixture.settingsFile().contains("mrp_old-token"));
        QVERIFY(fixture.credentialsFile().contains("mrp_old-token"));
        // The key still yields the token although the settings file no longer has it, so code that
        // reads the setting need not know where it is kept.
        QCOMPARE(fixture.globalSettings->get(Key::ModrinthToken), QStringLiteral("mrp_old-token"));

        // With an empty text, retype() sends only the Delete key on the selected token, and that
        // is what empties the field.
        PageInput::retype(field(page, "modrinthToken"), QString());
        PageInput::retype(field(page, "flameKey"), QStringLiteral("cf-key"));
        QVERIFY(page.apply());
        QVERIFY(!fixture.credentialsFile().contains("mrp_old-token"));
        QVERIFY(fixture.credentialsFile().contains("cf-key"));
        QVERIFY(!fixture.settingsFile().contains("cf-key"));
    }

    // A store that refuses the write: the page says so, and the copy in the file stays.
    void refusedStoreIsShown()
    {
        // The second argument makes the credential store refuse writes.
        GlobalPagesFixture fixture("ModrinthToken=mrp_old-token\n", true);
        APIPage page;
        showPage(page);
        PageInput::retype(field(page, "modrinthToken"), QStringLiteral("mrp_new-token"));
        // Has to exist before apply(): the message box is modal, so apply() does not return until
        // something answers it.
        ModalAnswerer boxes({QMessageBox::Ok});
        page.apply();
        // Comparing the whole list also proves that exactly one box appeared.
        QCOMPARE(boxes.titles, QStringList{QCoreApplication::translate("CredentialSettings", "Credentials not saved")});
        QVERIFY(boxes.texts.value(0).contains(QCoreApplication::translate("APIPage", "the Modrinth token")));
        // The message names the setting that failed but must not show the secret itself. Nor may
        // the new token fall back into the plain settings file, as the last check makes sure.
        QVERIFY(!boxes.texts.value(0).contains(QStringLiteral("mrp_new-token")));
        QVERIFY(fixture.settingsFile().contains("mrp_old-token"));
        QVERIFY(!fixture.settingsFile().contains("mrp_new-token"));
    }
};

// Supplies main() with an application object and runs the private slots as tests. The moc include
// after it is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(APIPageTest)
#include "tst_APIPage.moc"
