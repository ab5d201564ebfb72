/*
 * Feeds tables of inputs to ImportInput::classify, ImportInput::readCurseForgeFile and
 * UrlValidator, and compares what comes back field by field. initTestCase() fills one temporary
 * folder before the first row runs; the rows after it only read that folder, so they don't depend
 * on each other's order. A row names the folder by the word LOCAL, and the test body puts the real
 * path in its place before the call. The first two functions judge a whole input or reply, the
 * validator judges text that may still be half typed, so the same path can be acceptable to the
 * one and nothing to the other.
 */
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "support/TestFiles.h"
#include "support/ZipFixture.h"
#include "ui/newinstance/import/ImportInput.h"
#include "ui/newinstance/import/UrlValidator.h"

// What the import page makes of its field's text and of a CurseForge file record, without the
// page: one table of inputs, one of replies.
class ImportInputTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // The folder belongs to QTemporaryDir and goes away with the test object, so no row has to
    // remove its files.
    QString local(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        // Test mode makes QStandardPaths answer with separate test locations, which keeps the
        // user's own folders out of the run.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(ZipFixture::write(local("pack.beta.zip"), {{"manifest.json", "{}"}}));
        // The suffix says nothing of a zip, so the row that uses this file passes only if its
        // contents are looked at.
        QVERIFY(ZipFixture::write(local("archive.dat"), {{"manifest.json", "{}"}}));
        QVERIFY(ZipFixture::write(local("modpack.mrpack"), {{"modrinth.index.json", "{}"}}));
        QVERIFY(ZipFixture::write(local("upper.MRPACK"), {{"modrinth.index.json", "{}"}}));
        QVERIFY(TestFiles::write(local("notes.txt"), "not a pack"));
        QVERIFY(TestFiles::write(local("fake.mrpack.txt"), "not a pack"));
        // A folder that exists and ends in .zip: a check of name and existence alone would take it
        // for a pack.
        QVERIFY(QDir().mkpath(local("folder.zip")));
        // The \a is the BEL control character, not a letter. The file is really there and is a
        // real zip, so its row is turned down for the character and not because the file is
        // missing.
        QVERIFY(ZipFixture::write(local(QString::fromUtf8("bell\apack.zip")), {{"manifest.json", "{}"}}));
    }

    void classify_data()
    {
        QTest::addColumn<QString>("input");  // LOCAL/ stands for the test's folder
        QTest::addColumn<QString>("kind");   // "nothing", "archive", "curseforge"
        QTest::addColumn<QString>("url");    // LOCAL/ as above; empty: not looked at
        // Compared in every row, unlike the url: an empty cell here demands that the source has no
        // name.
        QTest::addColumn<QString>("name");

        QTest::newRow("a zip: only its last suffix goes") << "LOCAL/pack.beta.zip" << "archive" << "file://LOCAL/pack.beta.zip" << "pack.beta";
        QTest::newRow("zip contents under another suffix") << "LOCAL/archive.dat" << "archive" << "file://LOCAL/archive.dat" << "archive";
        QTest::newRow("a Modrinth pack") << "LOCAL/modpack.mrpack" << "archive" << "file://LOCAL/modpack.mrpack" << "modpack";
        QTest::newRow("blanks around the path") << "  LOCAL/modpack.mrpack \t" << "archive" << "file://LOCAL/modpack.mrpack" << "modpack";
        QTest::newRow("a zip as a file link") << "file://LOCAL/pack.beta.zip" << "archive" << "file://LOCAL/pack.beta.zip" << "pack.beta";
        QTest::newRow("a text file") << "LOCAL/notes.txt" << "nothing" << "" << "";
        QTest::newRow("a folder named like a zip") << "LOCAL/folder.zip" << "nothing" << "" << "";
        QTest::newRow("a missing file") << "LOCAL/missing.zip" << "nothing" << "" << "";
        // Judged on every keystroke, before any lookup of the file or its type.
        QTest::newRow("a file link with NULs") << "file:///tmp/pack%00%00%00%00%00%00%00%00.zip" << "nothing" << "" << "";
        // %00 decodes to a NUL. Without it the link names an existing zip, so the row catches a
        // path that is silently cut at the NUL.
        QTest::newRow("a file link with one NUL") << "file://LOCAL/pack.beta.zip%00" << "nothing" << "" << "";
        // The NUL is appended as a QChar because a C string literal would end at it. The text
        // before it is an existing file and the text after it a pack's suffix, so neither half may
        // decide alone.
        QTest::newRow("a path with a NUL") << QString("LOCAL/pack.beta.zip") + QChar(0) + ".zip" << "nothing" << "" << "";
        QTest::newRow("an existing file with a control character") << QString::fromUtf8("LOCAL/bell\apack.zip") << "nothing" << "" << "";
        QTest::newRow("a file link with an escape character") << "file://LOCAL/%1Bpack.zip" << "nothing" << "" << "";
        // 12 + 5000 + 4 = 5016 characters, more than the 4096 bytes Linux takes for a path.
        QTest::newRow("a very long file link") << "file:///tmp/" + QString(5000, 'a') + ".zip" << "nothing" << "" << "";
        QTest::newRow("a very long path of NULs") << "/tmp/" + QString(70000, QChar(0)) + ".mrpack" << "nothing" << "" << "";

        // The name is decoded, "My%20Pack.zip" giving "My Pack", while the address keeps its
        // escapes.
        QTest::newRow("a download") << "https://packs.example/files/My%20Pack.zip" << "archive"
                                    << "https://packs.example/files/My%20Pack.zip" << "My Pack";
        // The query "client=y" is dropped and "/file" added to the path. The name is then read
        // from the changed address, hence "file" and not "abc".
        QTest::newRow("a download page of a file host") << "https://host.example/d/abc?client=y" << "archive"
                                                         << "https://host.example/d/abc/file" << "file";
        QTest::newRow("in the clear from the web: asked over https") << "http://packs.example/pack.zip" << "archive"
                                                                     << "https://packs.example/pack.zip" << "pack";
        // A loopback address keeps http and its port; moved to https, a local server that speaks
        // plain http could not be reached.
        QTest::newRow("in the clear from this machine") << "http://127.0.0.1:8123/pack.zip" << "archive"
                                                        << "http://127.0.0.1:8123/pack.zip" << "pack";
        QTest::newRow("another scheme") << "ftp://packs.example/pack.zip" << "nothing" << "" << "";
        QTest::newRow("a script link") << "javascript:alert(1)" << "nothing" << "" << "";
        // Three slashes leave the host empty, so the right scheme is not enough.
        QTest::newRow("no host") << "https:///pack.zip" << "nothing" << "" << "";

        // The link itself tells no name, so the name stays empty here.
        QTest::newRow("a CurseForge link") << "curseforge://install?addonId=1&fileId=2" << "curseforge"
                                           << "curseforge://install?addonId=1&fileId=2" << "";
        QTest::newRow("a CurseForge link without the file") << "curseforge://install?addonId=1" << "nothing" << "" << "";
        // A key that is present with an empty value counts like a missing one.
        QTest::newRow("a CurseForge link with an empty project") << "curseforge://install?addonId=&fileId=2" << "nothing" << ""
                                                                 << "";
    }
    void classify()
    {
        QFETCH(QString, input);
        QFETCH(QString, kind);
        QFETCH(QString, url);
        QFETCH(QString, name);
        const QString folder = m_dir.path();
        // replace() edits the fetched copy and returns it; an input without LOCAL passes through
        // unchanged.
        const ImportInput::Source source = ImportInput::classify(input.replace("LOCAL", folder));
        // The kind is used as an index, so these names have to stand in the order of the
        // enumerators. A new kind needs its name here too, or the lookup reads the wrong entry or
        // past the end.
        const QString kinds[] = {"nothing", "archive", "curseforge"};
        QCOMPARE(kinds[int(source.kind)], kind);
        if (!url.isEmpty())
            QCOMPARE(source.url, QUrl(url.replace("LOCAL", folder)));
        QCOMPARE(source.name, name);
        // The ids are fixed, so each row of this kind has to use project 1 and file 2.
        if (kind == QLatin1String("curseforge")) {
            QCOMPARE(source.addonId, QStringLiteral("1"));
            QCOMPARE(source.fileId, QStringLiteral("2"));
        }
    }

    void curseForgeFile_data()
    {
        // Raw bytes rather than a JSON object, so that rows can also hold replies that are no
        // JSON.
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("error");  // starts with: the parser's own text is not ours
        // Wraps a file record in the "data" object of a reply; the rows about a missing record or
        // broken JSON pass their bytes directly.
        const auto data = [](const QJsonObject &file) { return QJsonDocument(QJsonObject{{"data", file}}).toJson(); };
        QTest::newRow("a pack") << data({{"fileName", "Pack-1.0.zip"}, {"displayName", "Pack 1.0"}, {"downloadUrl", "https://edge.example/Pack-1.0.zip"}})
                                << "https://edge.example/Pack-1.0.zip" << "Pack 1.0" << "";
        // Without a display name the file name loses its last suffix: "Pack-1.0.zip" gives
        // "Pack-1.0", not "Pack-1".
        QTest::newRow("no display name: the file's") << data({{"fileName", "Pack-1.0.zip"}, {"downloadUrl", "https://edge.example/f/Pack-1.0.zip"}})
                                                      << "https://edge.example/f/Pack-1.0.zip" << "Pack-1.0" << "";
        // A number in place of the text is treated as if the key were absent; it is not an error.
        QTest::newRow("a display name that is no text") << data({{"fileName", "P.zip"}, {"displayName", 5}, {"downloadUrl", "https://edge.example/P.zip"}})
                                                        << "https://edge.example/P.zip" << "P" << "";
        QTest::newRow("a pack from this machine") << data({{"fileName", "P.zip"}, {"downloadUrl", "http://127.0.0.1:9/P.zip"}})
                                                  << "http://127.0.0.1:9/P.zip" << "P" << "";
        // A default QJsonValue is a JSON null, so the key is there and its value is not. The next
        // row has the same outcome with an empty string.
        QTest::newRow("blocked for others: null") << data({{"fileName", "Pack.zip"}, {"downloadUrl", QJsonValue()}}) << "" << ""
                                                  << "The modpack Pack.zip is blocked for third-parties! Please download it manually.";
        QTest::newRow("blocked for others: empty") << data({{"fileName", "Pack.zip"}, {"downloadUrl", ""}}) << "" << ""
                                                   << "The modpack Pack.zip is blocked for third-parties! Please download it manually.";
        QTest::newRow("a single mod") << data({{"fileName", "mod.jar"}, {"downloadUrl", "https://edge.example/mod.jar"}}) << "" << ""
                                      << "This url isn't a valid modpack !";
        // The suffix is compared with its case, so ".ZIP" is refused with the same message as a
        // single mod.
        QTest::newRow("zip only in upper case") << data({{"fileName", "Pack.ZIP"}, {"downloadUrl", "https://edge.example/Pack.ZIP"}})
                                                << "" << "" << "This url isn't a valid modpack !";
        // Valid JSON without "data" is reported as no modpack and not as a parse error.
        QTest::newRow("no record") << QByteArray("{}") << "" << "" << "This url isn't a valid modpack !";
        QTest::newRow("in the clear") << data({{"fileName", "Pack.zip"}, {"downloadUrl", "http://edge.example/Pack.zip"}}) << "" << ""
                                      << "The modpack Pack.zip is offered at an address that is not secure; it is not downloaded.";
        QTest::newRow("a local file") << data({{"fileName", "Pack.zip"}, {"downloadUrl", "file:///etc/Pack.zip"}}) << "" << ""
                                      << "The modpack Pack.zip is offered at an address that is not secure; it is not downloaded.";
        QTest::newRow("no JSON") << QByteArray("<html>busy</html>") << "" << "" << "The document is not valid JSON: ";
        QTest::newRow("cut off") << QByteArray(R"({"data":{"fileName":"P.zip")") << "" << "" << "The document is not valid JSON: ";
    }
    void curseForgeFile()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, url);
        QFETCH(QString, name);
        QFETCH(QString, error);
        const ImportInput::CurseForgeFile file = ImportInput::readCurseForgeFile(reply);
        // An empty expectation needs its own branch: startsWith("") holds for any text, so an
        // unexpected error would slip through.
        QVERIFY2(error.isEmpty() ? file.error.isEmpty() : file.error.startsWith(error), qPrintable(file.error));
        // Rows with an error have empty cells here, so a refused reply must leave neither an
        // address nor a name behind.
        QCOMPARE(file.downloadUrl, QUrl(url));
        QCOMPARE(file.name, name);
    }

    void validation_data()
    {
        QTest::addColumn<QString>("input");
        // Kept as an int on both sides, so a failure prints plain numbers: 0 is Invalid, 1
        // Intermediate, 2 Acceptable.
        QTest::addColumn<int>("state");
        QTest::newRow("a link") << "https://packs.example/p.zip" << int(QValidator::Acceptable);
        QTest::newRow("a CurseForge link") << "curseforge://install?addonId=1&fileId=2" << int(QValidator::Acceptable);
        // Existence is enough for the validator. This file and the folder below are acceptable
        // here although classify() finds nothing in them.
        QTest::newRow("an existing file") << "LOCAL/notes.txt" << int(QValidator::Acceptable);
        QTest::newRow("an existing folder") << "LOCAL/folder.zip" << int(QValidator::Acceptable);
        // Intermediate and not Invalid, because a QLineEdit refuses keystrokes that lead to
        // Invalid and a path could then not be typed at all.
        QTest::newRow("a missing file") << "LOCAL/missing.zip" << int(QValidator::Intermediate);
        QTest::newRow("half a word") << "htt" << int(QValidator::Intermediate);
        QTest::newRow("nothing") << "" << int(QValidator::Intermediate);
    }
    void validation()
    {
        QFETCH(QString, input);
        QFETCH(int, state);
        UrlValidator validator;
        QString text = input.replace("LOCAL", m_dir.path());
        // validate() takes text and position by reference, so both are plain variables; the cursor
        // stands at the end, as after typing.
        int position = int(text.size());
        QCOMPARE(int(validator.validate(text, position)), state);
    }
};

// Runs with a QCoreApplication, which is enough as long as no test here makes a widget or a
// pixmap.
QTEST_GUILESS_MAIN(ImportInputTest)
#include "tst_ImportInput.moc"
