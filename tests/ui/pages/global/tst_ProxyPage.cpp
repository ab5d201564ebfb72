/*
 * Drives a ProxyPage the way a user would and checks what reaches the settings, the credential
 * store and Qt's application proxy. Each test builds a GlobalPagesFixture first and the page
 * second, because the page takes its values from the settings while it is constructed. Edits go in
 * through the page's child widgets, found by object name, and apply() then carries them out to the
 * stores that the test reads back. The application proxy is shared by the whole process, so it is
 * reset after every test.
 */
#include <QGroupBox>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "GlobalPagesFixture.h"
#include "PageInput.h"
#include "core/GlobalSettingKeys.h"
#include "support/ui/ModalAnswerer.h"
#include "support/ui/UiShots.h"
#include "ui/pages/global/ProxyPage.h"

namespace Key = GlobalSettingKeys;

namespace {

QRadioButton *typeButton(ProxyPage &page, const QString &name)
{
    return page.findChild<QRadioButton *>(name);
}

// A failed QVERIFY in a helper leaves only the helper: the failure is recorded, but the calling
// test carries on with its next line.
void showPage(ProxyPage &page)
{
    page.resize(500, 400);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
}

}  // namespace

// The proxy page over the real global settings: what it stores, the password in the credential
// store, and the application proxy it switches at once.
class ProxyPageTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function and after each data row, also when one has
    // failed. Without it, the HTTP proxy set by an apply() would still be in force for the tests
    // that follow.
    void cleanup()
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        QNetworkProxyFactory::setUseSystemConfiguration(false);
    }

    // An empty "checked" means that no radio button may be selected. The last two rows show that
    // the stored type is matched exactly, including its case: "HTTP" selects a button, "http"
    // selects none and leaves both boxes disabled.
    void loading_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("checked");
        QTest::addColumn<bool>("boxesEnabled");
        QTest::newRow("Default") << "Default" << "proxyDefaultBtn" << false;
        QTest::newRow("None") << "None" << "proxyNoneBtn" << false;
        QTest::newRow("SOCKS5") << "SOCKS5" << "proxySOCKS5Btn" << true;
        QTest::newRow("HTTP") << "HTTP" << "proxyHTTPBtn" << true;
        QTest::newRow("lower case") << "http" << "" << false;
        QTest::newRow("unknown") << "Carrier pigeon" << "" << false;
    }
    void loading()
    {
        QFETCH(QString, stored);
        QFETCH(QString, checked);
        QFETCH(bool, boxesEnabled);
        GlobalPagesFixture fixture;
        // Has to come before the page is constructed; the checks below read the widgets without
        // any further load step.
        fixture.globalSettings->set(Key::ProxyType, stored);
        ProxyPage page;
        for (auto *button : page.findChildren<QRadioButton *>())
            QCOMPARE(button->isChecked(), button->objectName() == checked);
        QCOMPARE(page.findChild<QGroupBox *>(QStringLiteral("proxyAddrBox"))->isEnabled(), boxesEnabled);
        QCOMPARE(page.findChild<QGroupBox *>(QStringLiteral("proxyAuthBox"))->isEnabled(), boxesEnabled);
        // No button checked stores "None".
        QVERIFY(page.apply());
        // A recognised type survives the round trip, so "SOCKS5" is stored as "SOCKS5" again,
        // while "http" selects no button and is replaced by "None".
        QCOMPARE(fixture.globalSettings->get(Key::ProxyType), checked.isEmpty() ? QStringLiteral("None") : stored);
    }

    // Switching to None keeps what the disabled boxes show, stores it, and the application
    // stops using a proxy at once.
    void disabledBoxesAreStored()
    {
        // Declared before the page so that it is destroyed after it; the settings then outlive the
        // page that uses them.
        GlobalPagesFixture fixture;
        ProxyPage page;
        showPage(page);
        // A type with a proxy server is picked first, since the address and login boxes are
        // disabled for types such as "None".
        PageInput::tick(typeButton(page, QStringLiteral("proxyHTTPBtn")));
        QVERIFY(page.findChild<QGroupBox *>(QStringLiteral("proxyAddrBox"))->isEnabled());
        PageInput::retype(page.findChild<QLineEdit *>(QStringLiteral("proxyAddrEdit")), QStringLiteral("proxy.example.org"));
        PageInput::retype(page.findChild<QSpinBox *>(QStringLiteral("proxyPortEdit")), 3128);
        PageInput::retype(page.findChild<QLineEdit *>(QStringLiteral("proxyUserEdit")), QStringLiteral("player"));
        PageInput::retype(page.findChild<QLineEdit *>(QStringLiteral("proxyPassEdit")), QStringLiteral("hunter2"));
        QVERIFY(UiShots::save(&page, QStringLiteral("settings"), QStringLiteral("ProxyPage")));

        // The first apply() puts the HTTP proxy in force, so that the later check for NoProxy
        // proves a real change and not just the starting state.
        QVERIFY(page.apply());
        QCOMPARE(QNetworkProxy::applicationProxy().type(), QNetworkProxy::HttpProxy);
        QCOMPARE(QNetworkProxy::applicationProxy().hostName(), QStringLiteral("proxy.example.org"));
        QCOMPARE(QNetworkProxy::applicationProxy().port(), quint16(3128));

        PageInput::tick(typeButton(page, QStringLiteral("proxyNoneBtn")));
        QVERIFY(!page.findChild<QGroupBox *>(QStringLiteral("proxyAddrBox"))->isEnabled());
        QVERIFY(page.apply());
        QCOMPARE(fixture.globalSettings->get(Key::ProxyType), QStringLiteral("None"));
        QCOMPARE(fixture.globalSettings->get(Key::ProxyAddr), QStringLiteral("proxy.example.org"));
        QCOMPARE(fixture.globalSettings->get(Key::ProxyPort), 3128);
        QCOMPARE(fixture.globalSettings->get(Key::ProxyUser), QStringLiteral("player"));
        QCOMPARE(fixture.globalSettings->get(Key::ProxyPass), QStringLiteral("hunter2"));
        QCOMPARE(QNetworkProxy::applicationProxy().type(), QNetworkProxy::NoProxy);
        // The last recorded call carries type, address, port as text, user and password, in that
        // order. The details are still passed on although the type is now "None".
        QCOMPARE(fixture.proxyCalls.last(), (QStringList{"None", "proxy.example.org", "3128", "player", "hunter2"}));
        // The password is in the credential store only.
        QVERIFY(!fixture.settingsFile().contains("hunter2"));
        QVERIFY(fixture.credentialsFile().contains("hunter2"));
    }

    // The placeholder is no value: an emptied address is stored empty.
    void emptyAddress()
    {
        GlobalPagesFixture fixture;
        ProxyPage page;
        showPage(page);
        // SOCKS5 enables the address box, so the address can be cleared as a user would do it.
        PageInput::tick(typeButton(page, QStringLiteral("proxySOCKS5Btn")));
        PageInput::retype(page.findChild<QLineEdit *>(QStringLiteral("proxyAddrEdit")), QString());
        QVERIFY(page.apply());
        QCOMPARE(fixture.globalSettings->get(Key::ProxyAddr), QString());
    }

    void portOutOfRange()
    {
        GlobalPagesFixture fixture;
        // 65536 + 81 is 65617, which does not fit in 16 bits. The expected 81 is the remainder
        // after 65536, so the value wraps round and is not cut to the nearest limit of the spin
        // box.
        fixture.globalSettings->set(Key::ProxyPort, 65536 + 81);
        ProxyPage page;
        QCOMPARE(page.findChild<QSpinBox *>(QStringLiteral("proxyPortEdit"))->value(), 81);
    }

    // An old password under "ProxyPassword" shows; after apply only the store holds it.
    void olderPasswordMovesToTheStore()
    {
        GlobalPagesFixture fixture("ProxyPassword=from-before\n");
        // Checked before a page exists: the password has already left the settings file by then,
        // without any help from the page or from apply().
        QVERIFY(!fixture.settingsFile().contains("from-before"));
        ProxyPage page;
        QCOMPARE(page.findChild<QLineEdit *>(QStringLiteral("proxyPassEdit"))->text(), QStringLiteral("from-before"));
        QVERIFY(page.apply());
        QVERIFY(fixture.credentialsFile().contains("from-before"));
    }

    // A store that refuses the password: the user is told, and the copy in the file stays.
    void refusedStoreIsShown()
    {
        GlobalPagesFixture fixture("ProxyPass=old-secret\n", true);
        ProxyPage page;
        showPage(page);
        QCOMPARE(page.findChild<QLineEdit *>(QStringLiteral("proxyPassEdit"))->text(), QStringLiteral("old-secret"));
        PageInput::tick(typeButton(page, QStringLiteral("proxyHTTPBtn")));
        PageInput::retype(page.findChild<QLineEdit *>(QStringLiteral("proxyPassEdit")), QStringLiteral("new-secret"));
        // Must exist before apply() runs, because the message box is modal and would hold up the
        // test until somebody answers it.
        ModalAnswerer boxes({QMessageBox::Ok});
        // The refusal is reported through the message box alone; apply() still returns true.
        QVERIFY(page.apply());
        // Comparing the whole list also proves that exactly one box appeared. The expected texts
        // go through translate() with the same contexts, so the test does not depend on the
        // language.
        QCOMPARE(boxes.titles, QStringList{QCoreApplication::translate("CredentialSettings", "Credentials not saved")});
        QVERIFY(boxes.texts.value(0).contains(QCoreApplication::translate("ProxyPage", "the proxy password")));
        QVERIFY(fixture.settingsFile().contains("old-secret"));
        // The refused password must not fall back to plain text in the settings file.
        QVERIFY(!fixture.settingsFile().contains("new-secret"));
    }
};

// Supplies main() with an application object, which widgets need. The moc file is included after
// it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(ProxyPageTest)
#include "tst_ProxyPage.moc"
