/*
 * Signs in through MSALoginDialog against local fake services and checks what the player sees,
 * which account comes back and that device polling ends with the dialog. The browser flow and the
 * device-code flow run side by side and fetch tokens from the same path, told apart by grant type.
 * m_deviceSignedIn decides whether device polls get tokens, so a test can choose which flow wins.
 * Full sign-ins run the player's steps inside newAccount's modal loop, while other tests show a
 * dialog with no flow behind it and call its methods directly. The QR drawing is checked by single
 * pixels and by reading it back with zbarimg.
 */
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QNetworkReply>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

#include "accounts/AuthFixture.h"
#include "accounts/MinecraftAccount.h"
#include "support/ui/BuiltInIconTheme.h"
#include "support/ui/LinkRecorder.h"
#include "support/ui/UiShots.h"
#include "ui/dialogs/MSALoginDialog.h"

namespace {

// Looks the text up in the translation context named here, so the expectation follows the language
// in use. The source has to match the translated string to the letter, or it comes back unchanged.
QString xboxText(const char *source)
{
    return QCoreApplication::translate("XboxAuthorizationStep", source);
}

// A failure as the dialog shows it: each line red, an empty line as a break.
QString redLines(const QString &reason)
{
    QString html;
    // The line goes in unescaped, so this helper suits only reasons without markup characters.
    // split keeps empty parts: a reason of two texts with an empty line between them gives three
    // lines, the middle one a bare break.
    for (const QString &line : reason.split(u'\n'))
        html += line.isEmpty() ? QStringLiteral("<br />") : QStringLiteral("<font color='red'>") + line + QStringLiteral("</font><br />");
    return html;
}

// The message under the QR symbol, with the verification address as the dialog writes it.
QString qrMessage(const QString &link)
{
    return MSALoginDialog::tr("Open %1 or scan the QR and enter the above code if needed.").arg(link);
}

const QString devicePath = QStringLiteral("/consumers/oauth2/v2.0/devicecode");
const QString tokenPath = QStringLiteral("/consumers/oauth2/v2.0/token");
// Marks a token request as a device poll; the browser flow sends authorization_code to the same
// path instead.
const QByteArray deviceGrant = "urn:ietf:params:oauth:grant-type:device_code";

// The interval of one second keeps the tests short, and the 2500 ms wait in verifyPollingStopped
// rests on it: raise one and the other has to follow. The lifetime of 900 seconds is far beyond
// the 10-second timeouts used here.
QByteArray deviceCodeReply(const QString &verificationUri, const QString &userCode)
{
    return QJsonDocument(QJsonObject{{"device_code", "dev-code-secret"},
                                     {"user_code", userCode},
                                     {"verification_uri", verificationUri},
                                     {"expires_in", 900},
                                     {"interval", 1}})
        .toJson();
}

const QByteArray msaTokens = R"({"token_type":"bearer","expires_in":3600,"scope":"XboxLive.signin",)"
                             R"( "access_token":"msa-access-secret","refresh_token":"msa-refresh-secret"})";

// What zbarimg reads from the picture; empty when it finds no symbol.
QString decodeQr(const QImage &image)
{
    // zbarimg reads from a file, so the picture passes through a temporary folder that is removed
    // on return.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("qr.png"));
    // Failures come back as marker texts, not as an empty string, so a failed comparison shows
    // what went wrong and cannot be mistaken for a picture without a symbol.
    if (!image.save(path))
        return QStringLiteral("<not saved>");
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), path});
    // Also false when the program could not be started, so zbarimg has to be on the search path of
    // the machine that runs the tests.
    if (!zbar.waitForFinished(30000))
        return QStringLiteral("<zbarimg did not run>");
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

// Cuts the coordinates down to whole pixels, so 17.4 reads pixel 17, and splits dark from light at
// half brightness. Callers aim at the middle of a module, where the cut and softened edges do not
// matter.
bool isDark(const QImage &image, double x, double y)
{
    return qGray(image.pixel(int(x), int(y))) < 128;
}

}  // namespace

// The Microsoft sign-in dialog over the real sign-in flows, each service a fake on 127.0.0.1:
// the browser page, the device code with its QR symbol, the failures and the endings.
class MSALoginDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestApplication> m_app;
    std::unique_ptr<FakeAuthServices> m_services;
    std::unique_ptr<LinkRecorder> m_browser;
    // Read by the token route at each request, so setting it in the middle of a test takes effect
    // with the next poll.
    bool m_deviceSignedIn = false;
    // Kept for the whole run, unlike the members above, which init makes anew for each test and
    // data row.
    std::unique_ptr<BuiltInIconTheme> m_iconTheme;

    // Device polls answered "pending" until the test lets the player finish on the phone;
    // the browser's authorization code is always good.
    void routeTokens()
    {
        // The flag is looked at when a request arrives, not when the route is set. Pending is an
        // error reply with status 400, as usual in the device-code flow, and polling has to go on
        // after it.
        m_services->web.route("POST", tokenPath, [this](const RecordedRequest &request) {
            const QUrlQuery form(QString::fromUtf8(request.body));
            if (form.queryItemValue(QStringLiteral("grant_type")).toUtf8() == deviceGrant && !m_deviceSignedIn)
                return FakeReply::json(QByteArray(R"({"error":"authorization_pending"})"), 400);
            return FakeReply::json(msaTokens);
        });
    }
    int devicePolls() const
    {
        int polls = 0;
        // Filters by grant type because the browser's code exchange is recorded under the same
        // path. Each comparison adds 1 or 0.
        for (const RecordedRequest &request : m_services->web.requests("POST", tokenPath))
            polls += QUrlQuery(QString::fromUtf8(request.body)).queryItemValue(QStringLiteral("grant_type")).toUtf8() == deviceGrant;
        return polls;
    }

    template <typename T>
    static T *part(QWidget *dialog, const char *name)
    {
        return dialog->findChild<T *>(QString::fromLatin1(name));
    }
    // Null while no modal window is up or when the active one is of another class, which is what
    // signIn waits on.
    static MSALoginDialog *openDialog()
    {
        return qobject_cast<MSALoginDialog *>(QApplication::activeModalWidget());
    }
    // Runs `player` once the dialog is up, then gives what newAccount returned.
    MinecraftAccount::Ptr signIn(const std::function<void(MSALoginDialog *)> &player)
    {
        // newAccount blocks until the dialog closes, so the steps are queued first and run from
        // inside its event loop. For the same reason the player may capture a test's local
        // variables by reference.
        QTimer::singleShot(0, this, [player] {
            QTRY_VERIFY_WITH_TIMEOUT(openDialog(), 10000);
            player(openDialog());
        });
        return MSALoginDialog::newAccount(nullptr);
    }
    static void waitForCode(MSALoginDialog *dialog)
    {
        // CODE is the label's text before a code arrives. The page index alone would not do, since
        // a dialog without any flow already stands on page 1.
        QTRY_VERIFY_WITH_TIMEOUT(part<QLabel>(dialog, "code")->text() != QLatin1String("CODE"), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(part<QStackedWidget>(dialog, "stackedWidget")->currentIndex(), 1, 10000);
    }
    static void clickCancel(MSALoginDialog *dialog)
    {
        QTest::mouseClick(part<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    }
    // No device poll reaches the service any more within twice its interval.
    void verifyPollingStopped()
    {
        // Call this only after the dialog has closed. The count is taken first, then 2500 ms pass,
        // two intervals and a little more. Any request to the web service in that time fails the
        // check, not just a device poll.
        const int polls = devicePolls();
        QSignalSpy requests(&m_services->web, &FakeWebService::requestReceived);
        QVERIFY(!requests.wait(2500));
        QCOMPARE(devicePolls(), polls);
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        m_iconTheme = std::make_unique<BuiltInIconTheme>();
    }
    void cleanupTestCase() { m_iconTheme.reset(); }

    void init()
    {
        m_app = std::make_unique<TestApplication>();
        m_services = std::make_unique<FakeAuthServices>();
        QVERIFY(m_services->start());
        // Set before a test opens a dialog, as browserSignIn plays the browser by fetching the
        // redirect address itself. cleanup removes it again.
        qputenv("TORVELLAHOLD_MSA_REDIRECT", "local");
        m_deviceSignedIn = false;
        routeTokens();
        m_services->web.route("POST", devicePath, FakeReply::json(deviceCodeReply("https://www.microsoft.com/link", "ABCD123")));
        // Takes over these schemes, so a link opened by the dialog is recorded here and starts no
        // real browser. The file and javascript schemes are listed so that onlySecureLinksOpen
        // notices if one of them gets through.
        m_browser = std::make_unique<LinkRecorder>(QStringList{"http", "https", "file", "javascript"});
        // Some tests check that the clipboard stays empty, so text from an earlier test has to go.
        QApplication::clipboard()->clear();
    }
    void cleanup()
    {
        // Undoes init in reverse: the link handlers first, the application last, after the
        // services that were created while it existed.
        m_browser.reset();
        qunsetenv("TORVELLAHOLD_MSA_REDIRECT");
        m_services.reset();
        m_app.reset();
    }

    void browserSignIn()
    {
        // Filled by the player and checked after signIn returns, when the dialog has closed.
        QString tooltip;
        const auto account = signIn([&](MSALoginDialog *dialog) {
            auto *login = part<QPushButton>(dialog, "loginButton");
            // The tool tip carries the browser address once it is known. It is waited for first
            // because the page index checked next is already 1 in a fresh dialog.
            QTRY_VERIFY_WITH_TIMEOUT(!login->toolTip().isEmpty(), 10000);
            QTRY_COMPARE_WITH_TIMEOUT(part<QStackedWidget>(dialog, "stackedWidget2")->currentIndex(), 1, 10000);
            tooltip = login->toolTip();
            waitForCode(dialog);
            // Once the dialog has laid itself out for the code, the code does not cover the QR symbol.
            auto *qr = part<QLabel>(dialog, "qr");
            auto *code = part<QLabel>(dialog, "code");
            // The two labels may have different parents, so both rectangles are mapped to the
            // dialog's coordinates before they are compared.
            const auto inDialog = [dialog](QWidget *widget) { return QRect(widget->mapTo(dialog, QPoint()), widget->size()); };
            QTRY_VERIFY(!inDialog(qr).intersects(inDialog(code)));
            QVERIFY(UiShots::save(dialog, QStringLiteral("dialogs"), QStringLiteral("MSALoginDialog")));

            // Without a browser the address goes to the clipboard.
            QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
            QTest::mouseClick(login, Qt::LeftButton);
            const QUrl address(QApplication::clipboard()->text());
            QCOMPARE(address.path(), QStringLiteral("/consumers/oauth2/v2.0/authorize"));
            QDesktopServices::setUrlHandler(QStringLiteral("http"), m_browser.get(), "open");
            QTest::mouseClick(login, Qt::LeftButton);
            // The list holds exactly one entry, so the first click reached no browser, and both
            // ways gave the same address.
            QCOMPARE(m_browser->opened, QList<QUrl>{address});

            // The player signs in in the browser, which comes back to the local listener.
            const QUrlQuery query(address);
            // redirect_uri is percent-encoded inside the address and has to be fully decoded to
            // stand as a URL of its own. The state value goes back unchanged, since OAuth uses it
            // to match the answer to the request.
            QUrl redirect(query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
            redirect.setQuery(QStringLiteral("code=auth-code-secret&state=") + query.queryItemValue(QStringLiteral("state")));
            QNetworkAccessManager browserSide;
            QNetworkReply *reply = browserSide.get(QNetworkRequest(redirect));
            QSignalSpy done(reply, &QNetworkReply::finished);
            // browserSide is local to the player and its destruction would take the reply with it,
            // so the request has to finish before this scope ends.
            QVERIFY(done.wait(10000));
            reply->deleteLater();
        });
        QVERIFY(account);
        QCOMPARE(account->accountState(), AccountState::Ready);
        QCOMPARE(account->profileName(), QStringLiteral("Steve"));
        QVERIFY(!account->isActive());
        // Shows that the account came through the browser: m_deviceSignedIn stayed false, so
        // device polls were answered with pending throughout.
        QCOMPARE(QUrlQuery(m_services->web.requests("POST", tokenPath).last().body).queryItemValue(QStringLiteral("grant_type")),
                 QStringLiteral("authorization_code"));
        // The address is shown as text inside the tool tip's markup.
        QVERIFY(tooltip.startsWith(QLatin1String("<div style='width: 200px;'>")));
        QVERIFY(tooltip.contains(QLatin1String("&amp;")));
        // An ampersand that begins no entity fails here. The check above alone would accept an
        // address that is only partly escaped.
        QVERIFY(!tooltip.contains(QRegularExpression(QStringLiteral("&(?!amp;|lt;|gt;|quot;|#)"))));
        // The device-code sign-in was ended with the dialog: no poll after it.
        verifyPollingStopped();
        QCOMPARE(account->accountState(), AccountState::Ready);
    }

    void deviceCodeSignIn()
    {
        QImage qr;
        QString message;
        // The player leaves the dialog open. The next poll, about a second later, gets the tokens,
        // and the dialog has to close without a further click.
        const auto account = signIn([&](MSALoginDialog *dialog) {
            waitForCode(dialog);
            QCOMPARE(part<QLabel>(dialog, "code")->text(), QStringLiteral("ABCD123"));
            // Copied now but decoded after the sign-in, because waiting for zbarimg would hold up
            // the event loop that both flows need.
            qr = part<QLabel>(dialog, "qr")->pixmap().toImage();
            message = part<QLabel>(dialog, "qrMessage")->text();
            QTest::mouseClick(part<QPushButton>(dialog, "copyCode"), Qt::LeftButton);
            QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("ABCD123"));
            // The player enters the code on the phone.
            m_deviceSignedIn = true;
        });
        QVERIFY(account);
        QCOMPARE(account->accountState(), AccountState::Ready);
        QCOMPARE(account->profileName(), QStringLiteral("Steve"));
        QCOMPARE(account->accountData().microsoftToken.refreshToken, QStringLiteral("msa-refresh-secret"));
        // The browser sign-in, the account's own flow, was ended without undoing the sign-in.
        QVERIFY(!account->isActive());
        QVERIFY(account->lastError().isEmpty());

        QCOMPARE(qr.size(), QSize(150, 150));
        // The reply gave the address without a query; the code has been added to it as otc, so
        // whoever scans the symbol need not type it.
        QCOMPARE(decodeQr(qr), QStringLiteral("https://www.microsoft.com/link?otc=ABCD123"));
        QCOMPARE(message, qrMessage(QStringLiteral("<a href=\"https://www.microsoft.com/link\">https://www.microsoft.com/link</a>")));
    }

    // What the QR symbol carries and what the message links to, by the verification address.
    void verificationAddress_data()
    {
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("inQr");
        QTest::addColumn<QString>("message");
        // This exact address with a code is the case that gets otc appended. Another page, a final
        // slash or an empty code each leave the address in the symbol as it came.
        QTest::newRow("device login page") << "https://www.microsoft.com/link" << "XY12"
                                           << "https://www.microsoft.com/link?otc=XY12"
                                           << qrMessage("<a href=\"https://www.microsoft.com/link\">https://www.microsoft.com/link</a>");
        QTest::newRow("another page") << "https://example.invalid/device" << "XY12" << "https://example.invalid/device"
                                      << qrMessage("<a href=\"https://example.invalid/device\">https://example.invalid/device</a>");
        QTest::newRow("the page with a slash") << "https://www.microsoft.com/link/" << "XY12" << "https://www.microsoft.com/link/"
                                               << qrMessage("<a href=\"https://www.microsoft.com/link/\">https://www.microsoft.com/link/</a>");
        QTest::newRow("no code") << "https://www.microsoft.com/link" << "" << "https://www.microsoft.com/link"
                                 << qrMessage("<a href=\"https://www.microsoft.com/link\">https://www.microsoft.com/link</a>");
        // Without https the message shows the address as bare text, though the symbol still
        // carries it.
        QTest::newRow("plain http is no link") << "http://example.invalid/link" << "XY12" << "http://example.invalid/link"
                                               << qrMessage("http://example.invalid/link");
        // The symbol holds the address raw, while the message has to escape it: the quote and
        // bracket would otherwise end a link's attribute and let an image in.
        QTest::newRow("markup in the address") << "https://example.invalid/\"><img src=x>" << "XY12"
                                               << "https://example.invalid/\"><img src=x>"
                                               << qrMessage("https://example.invalid/&quot;&gt;&lt;img src=x&gt;");
    }
    void verificationAddress()
    {
        QFETCH(QString, uri);
        QFETCH(QString, code);
        QFETCH(QString, inQr);
        QFETCH(QString, message);
        MSALoginDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // No flow runs behind this dialog, so nothing else changes the labels, and the results can
        // be read straight after the call.
        dialog.authorizeWithBrowserWithExtra(uri, code, 900);
        QCOMPARE(part<QStackedWidget>(&dialog, "stackedWidget")->currentIndex(), 1);
        QCOMPARE(part<QLabel>(&dialog, "code")->text(), code);
        QCOMPARE(decodeQr(part<QLabel>(&dialog, "qr")->pixmap().toImage()), inQr);
        QCOMPARE(part<QLabel>(&dialog, "qrMessage")->text(), message);
    }

    // The message's link goes to the browser only when it is a secure page.
    void onlySecureLinksOpen_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://www.microsoft.com/link" << true;
        QTest::newRow("http") << "http://www.microsoft.com/link" << false;
        QTest::newRow("a local file") << "file:///etc/passwd" << false;
        QTest::newRow("another scheme") << "javascript:alert(1)" << false;
        QTest::newRow("https without a host") << "https:///link" << false;
    }
    void onlySecureLinksOpen()
    {
        QFETCH(QString, link);
        QFETCH(bool, opened);
        MSALoginDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.authorizeWithBrowserWithExtra(link, QStringLiteral("XY12"), 900);
        auto *message = part<QLabel>(&dialog, "qrMessage");
        // A label that opens links by itself would bypass the dialog's own choice of which links
        // may open.
        QVERIFY(!message->openExternalLinks());
        // Sent by hand, so that addresses are tried too which the message would show only as text.
        emit message->linkActivated(link);
        QCOMPARE(m_browser->opened, opened ? QList<QUrl>{QUrl(link)} : QList<QUrl>{});
    }

    // A reason line by line: each in red, an empty line a bare break.
    void reasonLines_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("status");
        QTest::newRow("one line") << "Failed." << "<font color='red'>Failed.</font><br />";
        // What follows the last line feed counts as an empty line, so one break closes the red
        // line and a second stands for the empty one.
        QTest::newRow("final line feed") << "Failed.\n" << "<font color='red'>Failed.</font><br /><br />";
        QTest::newRow("empty line inside") << "First\n\nSecond" << "<font color='red'>First</font><br /><br /><font color='red'>Second</font><br />";
        // Tags are dropped but their text is kept, except for the script, which goes with its
        // content. The bare ampersand is escaped, and the space after it stays.
        QTest::newRow("markup from a service") << "Bad <b>request</b> & <script>x</script>"
                                               << "<font color='red'>Bad request &amp; </font><br />";
        // An existing entity passes through as it is. Decoding it would create a tag, and escaping
        // it again would show the entity's own letters.
        QTest::newRow("escaped text stays text") << "a &lt;b&gt;" << "<font color='red'>a &lt;b&gt;</font><br />";
    }
    void reasonLines()
    {
        QFETCH(QString, reason);
        QFETCH(QString, status);
        MSALoginDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.onTaskFailed(reason);
        QCOMPARE(part<QLabel>(&dialog, "status")->text(), status);
        QCOMPARE(part<QStackedWidget>(&dialog, "stackedWidget")->currentIndex(), 0);
        QVERIFY(!part<QPushButton>(&dialog, "loginButton")->isEnabled());
        // Only Cancel is left, and it closes the dialog.
        clickCancel(&dialog);
        // Rejected is also the result of a dialog that has not closed yet, so it is the isHidden
        // check that shows Cancel at work.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(dialog.isHidden());
    }

    // The first failure ends both flows for the dialog and shows the reason line by line.
    void failureShowsTheReason_data()
    {
        QTest::addColumn<QByteArray>("xstsReply");
        QTest::addColumn<QString>("status");
        QTest::newRow("reason with an empty line")
            << QByteArray(R"({"XErr":5})")
            << redLines(xboxText("XSTS authentication ended with unrecognized error(s):\n\n%1").arg("5"));
        QTest::newRow("our own link is text")
            << QByteArray(R"({"XErr":2148916233})")
            << redLines(xboxText("This Microsoft account does not have an Xbox Live profile. Buy the game on %1 first.").arg("www.minecraft.net"));
    }
    void failureShowsTheReason()
    {
        QFETCH(QByteArray, xstsReply);
        QFETCH(QString, status);
        // The refusal comes after the Microsoft tokens have been handed out. With m_deviceSignedIn
        // set, the device flow gets that far on its first poll, without any browser step.
        m_services->web.route("POST", "/xsts/authorize", FakeReply::json(xstsReply, 401));
        m_deviceSignedIn = true;
        QString shownStatus, bigLabel;
        // Not a valid page, so a player that stops early cannot pass for one that saw page 0.
        int pane = -1;
        const auto account = signIn([&](MSALoginDialog *dialog) {
            auto *statusLabel = part<QLabel>(dialog, "status");
            QTRY_VERIFY_WITH_TIMEOUT(statusLabel->text().startsWith(QLatin1String("<font")), 10000);
            shownStatus = statusLabel->text();
            bigLabel = part<QLabel>(dialog, "loadingLabel")->text();
            pane = part<QStackedWidget>(dialog, "stackedWidget")->currentIndex();
            QVERIFY(UiShots::save(dialog, QStringLiteral("dialogs"), QStringLiteral("MSALoginDialog-failed")));
            // A failure leaves the dialog open for reading, so the player has to close it before
            // newAccount can return.
            QVERIFY(dialog->isVisible());
            clickCancel(dialog);
        });
        QVERIFY(!account);
        QCOMPARE(shownStatus, status);
        QCOMPARE(pane, 0);
        QCOMPARE(bigLabel, QCoreApplication::translate("AuthFlow", "Encountered an error during authentication."));
    }

    void cancelEndsBothFlows()
    {
        const auto account = signIn([&](MSALoginDialog *dialog) {
            waitForCode(dialog);
            // Polling has to be under way first; otherwise verifyPollingStopped could pass on a
            // flow that had never begun to poll.
            QTRY_VERIFY_WITH_TIMEOUT(devicePolls() >= 1, 10000);
            clickCancel(dialog);
        });
        QVERIFY(!account);
        verifyPollingStopped();
    }

    void escapeEndsBothFlows()
    {
        const auto account = signIn([&](MSALoginDialog *dialog) {
            waitForCode(dialog);
            QTRY_VERIFY_WITH_TIMEOUT(devicePolls() >= 1, 10000);
            // Escape reaches the dialog without its Cancel button, and has to stop the flows just
            // the same.
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        QVERIFY(!account);
        verifyPollingStopped();
    }

    // Before the browser flow has given its address, the button has nothing to open.
    void signInButtonBeforeTheAddress()
    {
        MSALoginDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowTitle(), MSALoginDialog::tr("Add Microsoft Account"));
        QCOMPARE(part<QStackedWidget>(&dialog, "stackedWidget2")->currentIndex(), 1);
        QCOMPARE(part<QStackedWidget>(&dialog, "stackedWidget")->currentIndex(), 1);
        QTest::mouseClick(part<QPushButton>(&dialog, "loginButton"), Qt::LeftButton);
        QVERIFY(m_browser->opened.isEmpty());
        QVERIFY(QApplication::clipboard()->text().isEmpty());
        QTest::mouseClick(part<QPushButton>(&dialog, "copyCode"), Qt::LeftButton);
        // With no code received, the button copies the label's initial text, the same word that
        // waitForCode compares against.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("CODE"));
    }

    // Module size and quiet zone on the 150 x 150 picture, by the symbol's width.
    void qrGeometry_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("modules");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("offset");
        // A symbol of version v is 17 + 4v modules wide, so version 2 has 25. At 4.8 pixels each
        // they take 120 of the 150 pixels, which leaves 15 on either side.
        QTest::newRow("version 2") << "https://example.invalid/a" << 25 << 4.8 << 15.0;
        // 29 modules of 4 pixels take 116, and the remaining 34 split into 17 on either side.
        QTest::newRow("version 3") << "https://www.microsoft.com/link?otc=ABC1234" << 29 << 4.0 << 17.0;
    }
    void qrGeometry()
    {
        QFETCH(QString, text);
        QFETCH(int, modules);
        QFETCH(double, scale);
        QFETCH(double, offset);
        QImage image(150, 150, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        paintQR(painter, image.size(), text, Qt::black);
        painter.end();

        QCOMPARE(decodeQr(image), text);
        // The first position past the symbol: 15 + 25 * 4.8 = 135 for version 2 and 17 + 29 * 4 =
        // 133 for version 3. Half a module either way then hits the middle of the last module or
        // the quiet zone, for version 2 at 132.6 and 137.4.
        const double end = offset + modules * scale;
        // The top-left finder: dark from the first module, its ring 7 modules wide, then the
        // light separator; nothing dark in the quiet zone before it.
        QVERIFY(isDark(image, offset + 0.5 * scale, offset + 0.5 * scale));
        QVERIFY(!isDark(image, offset - 0.5 * scale, offset + 0.5 * scale));
        QVERIFY(!isDark(image, offset + 0.5 * scale, offset - 0.5 * scale));
        QVERIFY(isDark(image, offset + 6.5 * scale, offset + 0.5 * scale));
        QVERIFY(!isDark(image, offset + 7.5 * scale, offset + 0.5 * scale));
        // The top-right finder ends at the symbol's last module.
        QVERIFY(isDark(image, end - 0.5 * scale, offset + 0.5 * scale));
        QVERIFY(!isDark(image, end + 0.5 * scale, offset + 0.5 * scale));
        // The bottom-left finder likewise.
        QVERIFY(isDark(image, offset + 0.5 * scale, end - 0.5 * scale));
        QVERIFY(!isDark(image, offset + 0.5 * scale, end + 0.5 * scale));
    }

    void qrTooLongLeavesThePictureWhite()
    {
        QImage image(150, 150, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // Has to be announced before the call. It also makes the test fail if the warning does not
        // come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Unable to encode .* as QR code$")));
        // Lower-case letters need the byte mode, which holds at most 2953 characters in the
        // largest symbol, so 3000 fit no version.
        paintQR(painter, image.size(), QString(3000, QLatin1Char('x')), Qt::black);
        painter.end();
        QImage white(150, 150, QImage::Format_RGB32);
        white.fill(Qt::white);
        QCOMPARE(image, white);
    }
};

QTEST_MAIN(MSALoginDialogTest)
#include "tst_MSALoginDialog.moc"
