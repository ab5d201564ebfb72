/*
 * Runs bodies through LogCensor::loggable and compares the whole returned text. A table pairs each
 * raw body with its expected log text, and one test method checks every row, as raw bytes and,
 * where the bytes parse as JSON, also as a QJsonDocument. Expected JSON is compact with sorted
 * keys, because QJsonDocument writes objects that way, while form bodies keep their order. Text
 * that is neither JSON nor a form is expected as a byte count, and blank input as nothing.
 */
#include <QJsonDocument>
#include <QTest>

#include "core/LogCensor.h"

// The replies and bodies of the sign-in services and the branded site as the log shows them:
// every credential gone, every other field kept, near misses of a secret key left alone.
class LogCensorTest : public QObject {
    Q_OBJECT

private slots:
    void body_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Microsoft token reply")
            << QByteArray(R"({"token_type":"bearer","expires_in":3600,"scope":"XboxLive.signin","access_token":"A","refresh_token":"R","id_token":"I"})")
            << R"({"access_token":"<censored>","expires_in":3600,"id_token":"<censored>","refresh_token":"<censored>","scope":"XboxLive.signin","token_type":"bearer"})";
        QTest::newRow("Xbox reply: token and user hash deep in an array")
            << QByteArray(R"({"IssueInstant":"2026-12-16T20:00:00Z","Token":"T","DisplayClaims":{"xui":[{"uhs":"H","xid":"X"}]}})")
            << R"({"DisplayClaims":{"xui":[{"uhs":"<censored>","xid":"X"}]},"IssueInstant":"2026-12-16T20:00:00Z","Token":"<censored>"})";
        // A secret key hides its whole value: the list under UserTokens becomes one marker string,
        // so not even the number of tokens shows.
        QTest::newRow("Xbox request: a list of tokens and the ticket")
            << QByteArray(R"({"Properties":{"UserTokens":["U1","U2"],"RpsTicket":"d=A","SandboxId":"RETAIL"},"RelyingParty":"rp"})")
            << R"({"Properties":{"RpsTicket":"<censored>","SandboxId":"RETAIL","UserTokens":"<censored>"},"RelyingParty":"rp"})";
        QTest::newRow("game login reply and request")
            << QByteArray(R"({"username":"u","access_token":"G","xtoken":"XBL3.0 x=H;T","expires_in":86400})")
            << R"({"access_token":"<censored>","expires_in":86400,"username":"u","xtoken":"<censored>"})";
        QTest::newRow("device code reply")
            << QByteArray("{\"device_code\":\"D\",\"user_code\":\"ABCD-1234\",\"verification_uri\":\"https://example.invalid/link\",\"interval\":5}")
            << "{\"device_code\":\"<censored>\",\"interval\":5,\"user_code\":\"<censored>\",\"verification_uri\":\"https://example.invalid/link\"}";
        QTest::newRow("Microsoft error reply keeps its fields")
            << QByteArray(R"({"error":"invalid_grant","error_description":"expired","error_codes":[70000]})")
            << R"({"error":"invalid_grant","error_codes":[70000],"error_description":"expired"})";
        // The top level is an array here, so the search for keys has to enter arrays as well as
        // objects.
        QTest::newRow("Torvella ID session and game session")
            << QByteArray(R"([{"status":"confirmed","token":"varnoid_x","name":"N"},{"accessToken":"G","nickname":"Steve"},{"code":"123 456","verifier":"V"}])")
            << R"([{"name":"N","status":"confirmed","token":"<censored>"},{"accessToken":"<censored>","nickname":"Steve"},{"code":"<censored>","verifier":"<censored>"}])";
        QTest::newRow("cookies and passwords, any letter case, any value type")
            << QByteArray(R"({"Set-Cookie":"s=1","COOKIE":["c"],"Password":{"plain":"p"},"session":7})")
            << R"({"COOKIE":"<censored>","Password":"<censored>","Set-Cookie":"<censored>","session":"<censored>"})";
        // Keys must match whole: "codec" begins with "code" and "uhsx" with "uhs", yet both stay.
        // The text refresh_token survives here because it is a value, not a key.
        QTest::newRow("near misses stay")
            << QByteArray(R"({"token_type":"bearer","tokenizer":"t","codec":"c","status_code":401,"uhsx":"u","grant_type":"refresh_token"})")
            << R"({"codec":"c","grant_type":"refresh_token","status_code":401,"token_type":"bearer","tokenizer":"t","uhsx":"u"})";
        QTest::newRow("form body")
            << QByteArray("client_id=c&grant_type=refresh_token&refresh_token=R&code=C&redirect_uri=http%3A%2F%2F127.0.0.1")
            << "client_id=c&grant_type=refresh_token&refresh_token=<censored>&code=<censored>&redirect_uri=http%3A%2F%2F127.0.0.1";
        // %5F is an encoded underscore, so the key must be decoded for the comparison, but it is
        // logged as it was sent.
        QTest::newRow("form body: encoded key") << QByteArray("refresh%5Ftoken=R&x=1") << "refresh%5Ftoken=<censored>&x=1";
        // The marker appears even for an empty value.
        QTest::newRow("form body: empty value") << QByteArray("code=&state=s") << "code=<censored>&state=s";
        // Cut-off JSON does not parse, so its keys cannot be told apart; only the size may show.
        QTest::newRow("truncated JSON") << QByteArray("{\"access_token\":\"A") << "<18 bytes, not shown>";
        // The token=abc in the middle must not make this pass for a form: 6 + 1 + 9 + 1 + 7 = 24
        // bytes.
        QTest::newRow("page of a proxy") << QByteArray("<html>\ntoken=abc\n</html>") << "<24 bytes, not shown>";
        QTest::newRow("text with blanks") << QByteArray("access_token=A please") << "<21 bytes, not shown>";
        QTest::newRow("empty") << QByteArray() << "";
        QTest::newRow("blank") << QByteArray(" \n") << "";
    }
    void body()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        QCOMPARE(LogCensor::loggable(body), expected);
        const QJsonDocument document = QJsonDocument::fromJson(body);
        // fromJson returns a null document for forms, cut-off JSON and blank input, so those rows
        // test the byte overload only. For the others both overloads must give the same text.
        if (!document.isNull())
            QCOMPARE(LogCensor::loggable(document), expected);
    }
};

// Runs on QCoreApplication, so no display is needed. The .moc include below has to stay, because
// the Q_OBJECT class is declared in a .cpp.
QTEST_GUILESS_MAIN(LogCensorTest)
#include "tst_LogCensor.moc"
