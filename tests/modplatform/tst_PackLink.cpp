/*
 * Feeds link strings to PackLink's static functions and checks what comes back, with no network
 * and no file read. A link is sorted into a kind by read(), and the kind decides which of the
 * result's fields the test looks at. The other two functions turn an address into text fit for a
 * log and into a file name for the cache. The _data slots supply the rows, and Qt Test runs the
 * slot of the matching name once per row.
 */
#include <QCryptographicHash>
#include <QTest>

#include "modplatform/PackLink.h"

// addColumn and QFETCH carry the kind through Qt's metatype system. The declaration has to stand
// at file scope, ahead of its first use there.
Q_DECLARE_METATYPE(PackLink::Kind)

// How each form of link handed to the launcher is read, before anything is fetched.
class PackLinkTest : public QObject {
    Q_OBJECT

    static QString scheme() { return QStringLiteral("quarnlauncher"); }

private slots:
    // The detail column changes its meaning with the kind, so a new row must give the text that
    // linkForms() builds for that kind: "12/34" for ids, "code=abc,state=xyz" for a sign-in reply.
    void linkForms_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<PackLink::Kind>("kind");
        QTest::addColumn<QString>("detail");  // the ids, the address, the error or the debug line

        using K = PackLink::Kind;
        QTest::newRow("blank") << "   " << K::Skip << "";
        QTest::newRow("path without scheme") << "/tmp/pack.zip" << K::LocalFile << "/tmp/pack.zip";
        // The local path is expected decoded, so %20 comes out as a real space.
        QTest::newRow("file link") << "file:///tmp/a%20b.zip" << K::LocalFile << "/tmp/a b.zip";
        QTest::newRow("curseforge") << "curseforge://install?addonId=12&fileId=34" << K::CurseForge << "12/34";
        // The expected text is always addonId, then fileId, whatever their order in the query; the
        // host plays no part under this scheme.
        QTest::newRow("curseforge, any host") << "curseforge://elsewhere?fileId=34&addonId=12" << K::CurseForge << "12/34";
        QTest::newRow("first addonId wins") << "curseforge://install?addonId=12&addonId=99&fileId=34" << K::CurseForge << "12/34";
        QTest::newRow("launcher install, platform in capitals") << "quarnlauncher://install?platform=CURSEFORGE&addonId=5&fileId=6"
                                                                << K::CurseForge << "5/6";
        QTest::newRow("launcher install, modrinth") << "quarnlauncher://install?platform=modrinth&addonId=5&fileId=6" << K::Skip
                                                    << "Invalid mod distribution platform: modrinth";
        // The debug line ends at the host: the query is left out of it, just as forLog() leaves it
        // out.
        QTest::newRow("install without fileId") << "curseforge://install?addonId=5" << K::Skip << "Invalid curseforge link: curseforge://install";
        // The ids are put into an API path: only numbers may get there.
        QTest::newRow("addonId with a path") << "curseforge://install?addonId=5%2F..%2F..%2Fx&fileId=6" << K::Skip
                                             << "Invalid curseforge link: curseforge://install";
        // Decoded, the fileId is "6?a=b", which starts with a digit but is not a number as a
        // whole.
        QTest::newRow("fileId with a query") << "curseforge://install?addonId=5&fileId=6%3Fa%3Db" << K::Skip
                                             << "Invalid curseforge link: curseforge://install";
        // A signed conversion would accept -5, so this row holds the rule to digits alone.
        QTest::newRow("negative id") << "curseforge://install?addonId=-5&fileId=6" << K::Skip << "Invalid curseforge link: curseforge://install";
        // The url item is decoded to an address with a space in its name, and that space is
        // encoded again in the expected text.
        QTest::newRow("import url item") << "quarnlauncher://import?url=https%3A%2F%2Fpacks.example%2Fp%20x.zip" << K::Download
                                         << "https://packs.example/p%20x.zip";
        // The address may also follow "import" in the path as one encoded piece; the host is then
        // of no account.
        QTest::newRow("import in the path") << "quarnlauncher://x/import/https%3A%2F%2Fpacks.example%2Fp.zip" << K::Download
                                            << "https://packs.example/p.zip";
        QTest::newRow("import host, address as path") << "quarnlauncher://import/https%3A%2F%2Fpacks.example%2Fp.zip" << K::Download
                                                      << "https://packs.example/p.zip";
        QTest::newRow("import path alone") << "quarnlauncher://x/import" << K::Refused << "Invalid import link: missing 'url' parameter.";
        QTest::newRow("import of ftp") << "quarnlauncher://import?url=ftp%3A%2F%2Fpacks.example%2Fp.zip" << K::Refused
                                       << "Invalid import link: URL must be http(s).";
        // A file address is accepted as a link of its own, as in the "file link" row, but not when
        // wrapped in an import link.
        QTest::newRow("import of a file") << "quarnlauncher://import?url=file%3A%2F%2F%2Fetc%2Fpasswd" << K::Refused
                                          << "Invalid import link: URL must be http(s).";
        // Plain http only to this machine.
        QTest::newRow("import over http") << "quarnlauncher://import?url=http%3A%2F%2Fpacks.example%2Fp.zip" << K::Refused
                                          << "Only secure (https) addresses can be downloaded: http://packs.example/p.zip";
        QTest::newRow("import over local http") << "quarnlauncher://import?url=http%3A%2F%2F127.0.0.1%3A8%2Fp.zip" << K::Download
                                                << "http://127.0.0.1:8/p.zip";
        QTest::newRow("sign-in reply") << "quarnlauncher://oauth?code=abc&state=xyz" << K::SignIn << "code=abc,state=xyz";
        // The host name "import" has a meaning under the launcher's scheme alone; here it is an
        // ordinary web host.
        QTest::newRow("other scheme, import host") << "https://import/pack.zip" << K::Download << "https://import/pack.zip";
        QTest::newRow("plain web link") << "https://cdn.example/files/pack.zip?x=1" << K::Download << "https://cdn.example/files/pack.zip?x=1";
        // Unlike the wrapped ftp address above, a direct one is turned down by the rule on secure
        // addresses, hence the other message.
        QTest::newRow("ftp link") << "ftp://cdn.example/pack.zip" << K::Refused
                                  << "Only secure (https) addresses can be downloaded: ftp://cdn.example/pack.zip";
    }
    void linkForms()
    {
        QFETCH(QString, link);
        QFETCH(PackLink::Kind, kind);
        QFETCH(QString, detail);
        const PackLink read = PackLink::read(QUrl(link), scheme());
        // QCOMPARE leaves the function when it fails, so the switch below reads the fields of a
        // kind already known to be right.
        QCOMPARE(read.kind, kind);
        switch (kind) {
        case PackLink::Kind::Skip:
            QCOMPARE(read.debugLine, detail);
            break;
        case PackLink::Kind::Refused:
            QCOMPARE(read.error, detail);
            break;
        case PackLink::Kind::LocalFile:
            QCOMPARE(read.localPath, detail);
            break;
        case PackLink::Kind::CurseForge:
            QCOMPARE(read.addonId + '/' + read.fileId, detail);
            break;
        case PackLink::Kind::Download:
            // The default string form may show %20 as a space, which would not match a row such as
            // "p%20x.zip".
            QCOMPARE(read.address.toString(QUrl::FullyEncoded), detail);
            // Links of the launcher's own scheme need a question before the download; plain web
            // links do not.
            QCOMPARE(read.askFirst, link.startsWith(scheme()));
            break;
        case PackLink::Kind::SignIn: {
            QStringList items;
            // The joined text follows the iteration order of the items, so the row has to list
            // code before state.
            for (auto it = read.replyItems.cbegin(); it != read.replyItems.cend(); ++it)
                items << it.key() + '=' + it.value().toString();
            QCOMPARE(items.join(','), detail);
            break;
        }
        }
    }

    void theLogNeverSeesTheQuery()
    {
        // Both the query, with its sign-in code, and the fragment have to go.
        QCOMPARE(PackLink::forLog(QUrl("quarnlauncher://oauth?code=secret#frag")), QStringLiteral("quarnlauncher://oauth"));
        // The user name and password before the host are dropped too, while the path stays.
        QCOMPARE(PackLink::forLog(QUrl("https://user:pw@cdn.example/p.zip?token=t")), QStringLiteral("https://cdn.example/p.zip"));
    }

    // The tail is what follows the hash, including the joining dash. An address that gives no
    // usable file name has an empty tail, so its cache name is the bare hash.
    void cacheNamesAreOneSafeFileName_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("tail");
        QTest::newRow("plain") << "https://cdn.example/files/pack.zip" << "-pack.zip";
        QTest::newRow("no last segment") << "https://cdn.example/" << "";
        QTest::newRow("dot dot") << "https://cdn.example/a/%2E%2E" << "";
        QTest::newRow("encoded slash") << "https://cdn.example/a/x%2F..%2F..%2Fevil.zip" << "-evil.zip";
        // The decoded segment is "..\evil.zip". The first dash in the tail joins it to the hash,
        // the second is what remains of the dots and the backslash.
        QTest::newRow("encoded backslash") << "https://cdn.example/a/..%5Cevil.zip" << "--evil.zip";
        // Shortened in the middle to 87 bytes, its suffix kept.
        QTest::newRow("a long name") << "https://cdn.example/" + QString(300, 'a') + ".zip" << "-" + QString(83, 'a') + ".zip";
        // 40 letters of two bytes make 80, and ".mrpack" adds 7: exactly 87.
        QTest::newRow("a long name of two-byte letters")
            << "https://cdn.example/" + QString(150, QChar(0xe9)) + ".mrpack" << "-" + QString(40, QChar(0xe9)) + ".mrpack";
        // 27 letters of three bytes and ".zip" make 85. A 28th letter would make 88, so two bytes
        // stay unused rather than a letter being split.
        QTest::newRow("a long name of three-byte letters, room for two bytes more")
            << "https://cdn.example/" + QString(200, QChar(0x5305)) + ".zip" << "-" + QString(27, QChar(0x5305)) + ".zip";
        // Here the end is cut instead of the middle: "p." and 85 letters fill the 87 bytes.
        QTest::newRow("a long suffix is no suffix") << "https://cdn.example/p." + QString(300, 'b') << "-p." + QString(85, 'b');
    }
    void cacheNamesAreOneSafeFileName()
    {
        QFETCH(QString, link);
        QFETCH(QString, tail);
        const QUrl url(link);
        const QString name = PackLink::cacheFileName(url);
        // The SHA-1 of the whole encoded address gives 40 hex digits. With the dash and at most 87
        // bytes of name, that adds up to the limit of 128 checked below.
        QCOMPARE(name, QString::fromLatin1(QCryptographicHash::hash(url.toEncoded(), QCryptographicHash::Sha1).toHex()) + tail);
        QVERIFY(!name.contains('/') && !name.contains('\\'));
        // The size is taken in UTF-8 bytes, since the rows with accented or Chinese letters have
        // far fewer characters than bytes.
        QVERIFY2(name.toUtf8().size() <= 128, qPrintable(QString::number(name.toUtf8().size())));
        // Two links to files of one name do not share an entry.
        QVERIFY(PackLink::cacheFileName(QUrl(link + "?v=2")) != name);
    }
};

// The main function made here has a QCoreApplication and no GUI. The moc file is included below
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(PackLinkTest)
#include "tst_PackLink.moc"
