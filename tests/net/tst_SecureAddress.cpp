/*
 * Checks two decisions about addresses, each with a table of inputs and one comparison per row,
 * without touching the network. The first is a yes or no on whether an address is https or stays
 * on this machine. The second returns the address a link may open, unwrapping it where needed, or
 * nothing. They differ on plain http: an outside host is refused by the first and accepted by the
 * second.
 */
#include <QTest>
#include <QUrl>

#include "net/SecureAddress.h"

// Where credentials may be sent and code fetched from: https anywhere, plain http only to this
// machine, nothing else.
class SecureAddressTest : public QObject {
    Q_OBJECT

private slots:
    void addresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://auth.example.invalid/token" << true;
        // Scheme and host are not case-sensitive, and QUrl lowercases both when it parses.
        QTest::newRow("https in upper case") << "HTTPS://auth.example.invalid/" << true;
        QTest::newRow("http to localhost") << "http://localhost:8080/x" << true;
        QTest::newRow("http to LOCALHOST") << "http://LOCALHOST/x" << true;
        QTest::newRow("http to 127.0.0.1") << "http://127.0.0.1:1234/x" << true;
        QTest::newRow("http to another loopback address") << "http://127.1.2.3/x" << true;
        QTest::newRow("http to ::1") << "http://[::1]:80/x" << true;
        QTest::newRow("http outside") << "http://auth.example.invalid/" << false;
        QTest::newRow("http to a private address") << "http://192.168.1.5/" << false;
        // This and the next row are outside names that merely begin like local ones, so comparing
        // the start of the host is not enough.
        QTest::newRow("http to a name that starts like localhost") << "http://localhost.example.invalid/" << false;
        QTest::newRow("http to a name that starts like loopback") << "http://127.0.0.1.example.invalid/" << false;
        QTest::newRow("ftp") << "ftp://127.0.0.1/" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        // An https scheme alone does not suffice; there must be a host as well.
        QTest::newRow("no host") << "https:///path" << false;
        QTest::newRow("relative") << "/token" << false;
        QTest::newRow("empty") << "" << false;
    }
    void addresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, allowed);
        QCOMPARE(SecureAddress::isHttpsOrLoopback(QUrl(address)), allowed);
    }

    // A changelog's link opens only as a web address, also when it comes wrapped as a relative
    // link whose "remoteUrl" holds the address percent-encoded.
    void followableLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("opened");
        QTest::newRow("https") << "https://example.invalid/notes" << "https://example.invalid/notes";
        QTest::newRow("http") << "http://example.invalid/notes" << "http://example.invalid/notes";
        QTest::newRow("file") << "file:///etc/passwd" << "";
        QTest::newRow("javascript") << "javascript:alert(1)" << "";
        QTest::newRow("mailto") << "mailto:someone@example.invalid" << "";
        QTest::newRow("https without host") << "https:///x" << "";
        // Encoded twice: the first decoding turns %253A into %3A, the second turns that into a
        // colon. The %2520 ends as a space, which is printed as %20 again in the result.
        QTest::newRow("wrapped https") << "image?remoteUrl=https%253A%252F%252Fexample.invalid%252Fa%2520b.png"
                                       << "https://example.invalid/a%20b.png";
        // Encoded once, the address is complete after one decoding and must come out just as well.
        QTest::newRow("wrapped once") << "image?remoteUrl=https%3A%2F%2Fexample.invalid%2Fa.png" << "https://example.invalid/a.png";
        // The scheme is judged after unwrapping, so a wrapper does not let a file or script
        // address through.
        QTest::newRow("wrapped file") << "image?remoteUrl=file%253A%252F%252F%252Fetc%252Fpasswd" << "";
        QTest::newRow("wrapped javascript") << "image?remoteUrl=javascript%253Aalert(1)" << "";
        QTest::newRow("wrapped nothing") << "image?remoteUrl=" << "";
        QTest::newRow("relative without remoteUrl") << "notes.html" << "";
    }
    void followableLinks()
    {
        QFETCH(QString, link);
        QFETCH(QString, opened);
        const auto target = SecureAddress::followableLink(QUrl(link));
        // A refused link tests as false and is compared as an empty string, while an accepted one
        // is compared in its fully encoded form.
        QCOMPARE(target ? target->toString(QUrl::FullyEncoded) : QString(), opened);
    }
};

QTEST_GUILESS_MAIN(SecureAddressTest)
#include "tst_SecureAddress.moc"
