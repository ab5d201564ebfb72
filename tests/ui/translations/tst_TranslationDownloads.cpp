/*
 * Drives a TranslationsModel against the fake service and checks how it reads an index, what it
 * requests and which files are left behind. A test writes the folder's files and sets the routes
 * first, because the model reads the folder while it is being built. Download calls only start or
 * queue work that the event loop finishes, so the tests wait for a log message, a request count or
 * a changed text. A LogCapture must therefore exist before the call whose message is awaited.
 */
#include <QSignalSpy>
#include <QTest>

#include "TranslationsTestSupport.h"

// The translation index and the translation files, from a local fake of the translation
// service: what the index may say, how the downloads are checked and queued, and what a failure
// leaves in the folder.
class TranslationDownloadsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TranslationsFixture> f;

    // The model's own order depends on the system's language, so tests of the content compare
    // sorted keys.
    static QStringList sortedKeys(const TranslationsModel &model)
    {
        QStringList keys = TranslationsFixture::keysOf(model);
        keys.sort();
        return keys;
    }
    // A well-formed member without counts. Its checksum belongs to no served body, so it suits
    // tests of the index and not of downloads.
    static QJsonObject member(const QString &file = QStringLiteral("x.qm"), const QString &sha1 = QString(40, u'a'))
    {
        return QJsonObject{{"file", file}, {"sha1", sha1}, {"size", 1}};
    }

private slots:
    void init() { f = std::make_unique<TranslationsFixture>(); }
    // The old fixture has to go before init builds the next one. If init replaced it by
    // assignment, the new one would be built first and the old destructor would then unset the
    // address just put into the environment.
    void cleanup() { f.reset(); }

    void indexReading_data()
    {
        QTest::addColumn<QByteArray>("index");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("logged");
        // The two languages that need no index, in sorted order; this is what remains when the
        // index as a whole is refused.
        const QStringList builtIn = {"en_US", "ru"};
        const auto index = [](const QJsonObject &languages) { return TranslationsFixture::index(languages); };

        QTest::newRow("version 2") << index({{"de", member()}}) << QStringList{"de", "en_US", "ru"} << "";
        QTest::newRow("version 1") << TranslationsFixture::index({{"de", member()}}, 1) << QStringList{"de", "en_US", "ru"} << "";
        QTest::newRow("version 3") << TranslationsFixture::index({{"de", member()}}, 3) << builtIn
                                   << "index file is of unknown format version \"KVL-TRANSLATION-INDEX\"";
        // The file type is compared with regard to case.
        QTest::newRow("file type in lower case") << TranslationsFixture::index({{"de", member()}}, 2, "kvl-translation-index") << builtIn
                                                 << "index file is of unknown file type \"kvl-translation-index\"";
        QTest::newRow("not JSON") << QByteArray("{\"file_type\":") << builtIn << "index file could not be parsed as json";
        QTest::newRow("not an object") << QByteArray("[1, 2]") << builtIn << "index file could not be parsed as json";
        // A number written as text is not converted; the version has to be a JSON number.
        QTest::newRow("version as text")
            << QByteArray(R"({"file_type": "KVL-TRANSLATION-INDEX", "version": "2", "languages": {}})") << builtIn << "could not be parsed as json";
        QJsonObject lacking = member();
        lacking.remove(QStringLiteral("sha1"));
        // QJsonObject keeps its keys sorted, so de is read before fr fails and stays in the list,
        // while it comes after the failure and is not reached.
        QTest::newRow("member without sha1 ends the reading")
            << index({{"de", member()}, {"fr", lacking}, {"it", member()}}) << QStringList{"de", "en_US", "ru"} << "could not be parsed as json";
        QTest::newRow("member not an object") << index({{"de", member()}, {"fr", 5}, {"it", member()}}) << QStringList{"de", "en_US", "ru"}
                                              << "could not be parsed as json";
        QJsonObject sizeAsText = member();
        sizeAsText.insert(QStringLiteral("size"), QStringLiteral("1"));
        // Size is checked strictly, unlike the counts, which countsAreLenient covers.
        QTest::newRow("size as text") << index({{"de", sizeAsText}}) << builtIn << "could not be parsed as json";
        // Both keys still appear once: the index entry takes the place of the built-in one and
        // adds no second row.
        QTest::newRow("index may replace a built-in") << index({{"ru", member()}, {"en_US", member()}}) << builtIn << "";

        // Names that would leave the folder or change the address are refused one by one.
        const auto refusedKey = [&](const char *name, const QString &key) {
            // The sound member de must survive beside the bad key. Keys such as "../de" and "C:de"
            // sort before de, so the row also proves that reading goes on after a refusal.
            QTest::newRow(name) << index({{key, member()}, {"de", member()}}) << QStringList{"de", "en_US", "ru"} << "refused the language";
        };
        refusedKey("key with a slash", "../de");
        refusedKey("key with a backslash", "..\\de");
        refusedKey("key dot dot", "..");
        // A colon after a letter reads as a drive on Windows.
        refusedKey("key with a colon", "C:de");
        // In an address a question mark starts the query and a hash the fragment, so such a name
        // would ask for something else.
        refusedKey("key with a question mark", "de?x");
        refusedKey("key with a hash", "de#x");
        const auto refusedFile = [&](const char *name, const QString &file) {
            // The key fr is harmless here, so a refusal can only come from the file name.
            QTest::newRow(name) << index({{"fr", member(file)}, {"de", member()}}) << QStringList{"de", "en_US", "ru"} << "refused the language";
        };
        refusedFile("file with a slash", "sub/fr.qm");
        refusedFile("file leading up", "../fr.qm");
        refusedFile("file with a backslash", "..\\fr.qm");
        refusedFile("absolute file", "/etc/fr.qm");
        // A name with a scheme is an address of its own when it is resolved against a base
        // address.
        refusedFile("file as another address", "https:fr.qm");
        refusedFile("file with a query", "fr.qm?x=1");
        refusedFile("file with a fragment", "fr.qm#x");
        refusedFile("empty file", "");
        // %2F is an encoded slash, so the name is refused although it holds no literal one.
        refusedFile("encoded slash", "..%2Ffr.qm");
        const auto sha1 = [&](const char *name, const QString &text, bool accepted) {
            // fr is the one member, so a refused checksum leaves just the built-in languages.
            QTest::newRow(name) << index({{"fr", member(QStringLiteral("fr.qm"), text)}}) << (accepted ? QStringList{"en_US", "fr", "ru"} : builtIn)
                                << (accepted ? "" : "not 40 hexadecimal digits");
        };
        sha1("sha1 of 39 digits", QString(39, u'a'), false);
        sha1("sha1 of 41 digits", QString(41, u'a'), false);
        // 39 digits and a g make 40 characters: the length is right and the last character alone
        // is wrong.
        sha1("sha1 with a non-hex digit", QString(39, u'a') + u'g', false);
        sha1("sha1 in upper case", QString(40, u'A'), true);
        // Nothing that names no digest stands for "unchecked".
        sha1("empty sha1", QString(), false);
        sha1("sha1 dash", QStringLiteral("-"), false);
        // Unicode counts U+0663 as a decimal digit and there are 40 of them, so a general digit
        // test would let this pass.
        sha1("sha1 of Arabic-Indic digits", QString(40, QChar(0x0663)), false);
        // The signs @, - and . are allowed, in the key and in the file name respectively.
        QTest::newRow("plain names pass") << index({{"en@pirate", member(QStringLiteral("pirate-1.2.qm"))}}) << QStringList{"en@pirate", "en_US", "ru"}
                                          << "";
    }
    void indexReading()
    {
        QFETCH(QByteArray, index);
        QFETCH(QStringList, keys);
        QFETCH(QString, logged);
        QVERIFY(f->writeFile(QStringLiteral("index_v2.json"), index));
        // Created before the model, since the index is read and its messages are written during
        // construction.
        LogCapture log;
        auto model = f->makeModel();
        QCOMPARE(sortedKeys(*model), keys);
        // A row without a message demands silence: neither a complaint about the index nor a
        // refusal may show up.
        if (logged.isEmpty())
            QVERIFY2(!log.contains(QStringLiteral("Translations")) && !log.contains(QStringLiteral("refused")), qPrintable(log.lines().join(u'\n')));
        else
            QVERIFY2(log.contains(logged), qPrintable(log.lines().join(u'\n')));
    }

    void countsAreLenient()
    {
        // A text and a fraction both read as 0 instead of ending the reading. The total is then 0
        // translated + 3 untranslated + 0 fuzzy = 3.
        QJsonObject counts = member();
        counts.insert(QStringLiteral("translated"), QStringLiteral("many"));
        counts.insert(QStringLiteral("fuzzy"), 2.5);
        counts.insert(QStringLiteral("untranslated"), 3);
        QVERIFY(f->writeFile(QStringLiteral("index_v2.json"), f->index({{"de", counts}})));
        auto model = f->makeModel();
        const auto de = model->findLanguageAsOptional(QStringLiteral("de"));
        QVERIFY(de);
        QCOMPARE(de->translated, 0u);
        QCOMPARE(de->fuzzy, 0u);
        QCOMPARE(de->total, 3u);
        QCOMPARE(de->fileSize, 1);
    }

    // The index comes through the meta cache: the first request is plain, the next one asks
    // whether it changed, and an unchanged index is not fetched again.
    void indexDownload()
    {
        const QByteArray index = f->index({{"de", f->language("de.qm", "d")}});
        // Plays a server with an entity tag: a request that already names "v1" gets 304 and no
        // body, others get the index together with the tag.
        f->service.route("GET", QStringLiteral("/i18n/index_v2.json"), [index](const RecordedRequest &request) {
            if (request.header("If-None-Match") == "\"v1\"")
                return FakeReply::statusOnly(304).header("ETag", "\"v1\"");
            return FakeReply::json(index).header("ETag", "\"v1\"");
        });
        auto model = f->makeModel();
        // No index lies in the folder, so the model asks for one without being told to.
        QTRY_VERIFY_WITH_TIMEOUT(model->findLanguageAsOptional(QStringLiteral("de")).has_value(), 10000);
        QCOMPARE(f->readFile(QStringLiteral("index_v2.json")), index);

        // Opened after the first download has been applied, so that its message cannot satisfy the
        // wait below.
        LogCapture log;
        model->downloadIndex();
        QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("Got translations index!")), 10000);
        const auto requests = f->service.requests("GET", QStringLiteral("/i18n/index_v2.json"));
        QCOMPARE(requests.size(), 2);
        QVERIFY(!requests.first().hasHeader("If-None-Match"));
        QCOMPARE(requests.last().header("If-None-Match"), QByteArray("\"v1\""));
        // The 304 reply had no body, so the file must still hold what the first reply brought.
        QCOMPARE(f->readFile(QStringLiteral("index_v2.json")), index);
        QVERIFY(model->findLanguageAsOptional(QStringLiteral("de")).has_value());
    }

    void indexDownloadFails()
    {
        f->service.route("GET", QStringLiteral("/i18n/index_v2.json"), FakeReply::statusOnly(404));
        // The model asks for the index on its own, so the capture starts before the model exists.
        LogCapture log;
        auto model = f->makeModel();
        QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("Translations Index Download Failed:")), 10000);
        QCOMPARE(sortedKeys(*model), (QStringList{"en_US", "ru"}));
        // A failed download leaves no index file behind, which a later model would otherwise try
        // to read.
        QVERIFY(!QFile::exists(QDir(f->folder).filePath(QStringLiteral("index_v2.json"))));
        // Asked for again, it is fetched again.
        model->downloadIndex();
        // The second request proves that a failure ends the running download and does not block
        // the next one.
        QTRY_COMPARE_WITH_TIMEOUT(f->service.requests("GET", QStringLiteral("/i18n/index_v2.json")).size(), 2, 10000);
    }

    void translationDownload_data()
    {
        QTest::addColumn<QString>("served");  // good, wrong, error
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<QString>("logged");
        QTest::newRow("checksum matches") << "good" << true << "Got translation: \"de\"";
        QTest::newRow("checksum differs in its last digit") << "wrong" << false << "Translations Download Failed:";
        QTest::newRow("server error") << "error" << false << "Translations Download Failed:";
    }
    // The selected language gets a fresh file and is installed again at once; a file whose
    // checksum is not the index's never replaces the one in the folder.
    void translationDownload()
    {
        QFETCH(QString, served);
        QFETCH(bool, replaced);
        QFETCH(QString, logged);
        // Two compiled files translate the same text differently, so the text shown tells which
        // one is installed.
        const QByteArray fresh = f->qm("PageDialog", "Help", "Hilfe");
        const QByteArray old = f->qm("PageDialog", "Help", "Alt");
        QVERIFY(!fresh.isEmpty() && !old.isEmpty());
        // The service's name for the file, de-2.qm, differs from the local one, which is built
        // from the key: kvl_de.qm.
        QJsonObject de = f->language("de-2.qm", fresh);
        if (served == QLatin1String("wrong")) {
            QString sha1 = de.value(QStringLiteral("sha1")).toString();
            // Swaps the last digit for another valid one, 7 becoming 0 and 0 becoming 1. The index
            // still passes its format check, and the mismatch shows only when the download is
            // compared.
            sha1.back() = sha1.back() == u'0' ? u'1' : u'0';
            de.insert(QStringLiteral("sha1"), sha1);
        }
        QVERIFY(f->writeFile(QStringLiteral("index_v2.json"), f->index({{"de", de}})));
        QVERIFY(f->writeFile(QStringLiteral("kvl_de.qm"), old));
        // Serves the same index as the folder holds, so fetching it would change nothing in the
        // list.
        f->service.route("GET", QStringLiteral("/i18n/index_v2.json"), FakeReply::json(f->readFile(QStringLiteral("index_v2.json"))));
        f->service.route("GET", QStringLiteral("/i18n/de-2.qm"),
                         served == QLatin1String("error") ? FakeReply::statusOnly(500) : FakeReply::text(fresh, 200, "application/octet-stream"));

        auto model = f->makeModel();
        QVERIFY(model->selectLanguage(QStringLiteral("de")));
        // Confirms that the old file is in use, without which "Alt" after a failed download would
        // prove little.
        QCOMPARE(f->translate("PageDialog", "Help"), QStringLiteral("Alt"));
        LogCapture log;
        model->updateLanguage(QStringLiteral("de"));
        QTRY_VERIFY_WITH_TIMEOUT(log.contains(logged), 30000);
        QCOMPARE(f->readFile(QStringLiteral("kvl_de.qm")), replaced ? fresh : old);
        // Waited for, because the new file may be installed later than the message is logged. In
        // the failing rows the old text must still be there.
        QTRY_COMPARE_WITH_TIMEOUT(f->translate("PageDialog", "Help"), replaced ? QStringLiteral("Hilfe") : QStringLiteral("Alt"), 10000);
        QVERIFY(f->service.requests("GET", QStringLiteral("/i18n/de-2.qm")).size() >= 1);
    }

    // One download at a time, and one waiting: a later ask replaces the waiting one.
    void queueHasOneSlot()
    {
        QJsonObject languages;
        // The body of each file is its key, so fr.qm holds "fr" and the checksum in the index
        // matches what the routes serve.
        for (const char *key : {"de", "fr", "it"})
            languages.insert(QLatin1String(key), f->language(QLatin1String(key) + QStringLiteral(".qm"), key));
        QVERIFY(f->writeFile(QStringLiteral("index_v2.json"), f->index(languages)));
        f->service.route("GET", QStringLiteral("/i18n/index_v2.json"), FakeReply::json(f->readFile(QStringLiteral("index_v2.json"))));
        // The calls below come one after the other, so fr is still running when de and it are asked for.
        f->service.route("GET", QStringLiteral("/i18n/fr.qm"), FakeReply::text("fr"));
        // de gets a route as well, so its missing request below is the work of the queue and not
        // of an unknown address.
        for (const char *key : {"de", "it"})
            f->service.route("GET", QStringLiteral("/i18n/%1.qm").arg(QLatin1String(key)), FakeReply::text(key));

        auto model = f->makeModel();
        LogCapture log;
        // No event loop runs between these calls. fr starts, de takes the waiting place, it pushes
        // de out and starts once fr has finished.
        model->downloadTranslation(QStringLiteral("fr"));
        model->downloadTranslation(QStringLiteral("de"));
        model->downloadTranslation(QStringLiteral("it"));
        // While a translation downloads, the index is not asked for, nor remembered.
        model->downloadIndex();
        QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("Got translation: \"it\"")), 20000);
        QStringList paths;
        for (const RecordedRequest &request : f->service.requests())
            paths << request.path;
        // The exact list shows three things at once: the order, that de was dropped and that the
        // index was not requested.
        QCOMPARE(paths, (QStringList{"/i18n/fr.qm", "/i18n/it.qm"}));
        QCOMPARE(f->readFile(QStringLiteral("kvl_it.qm")), QByteArray("it"));
        QVERIFY(!QFile::exists(QDir(f->folder).filePath(QStringLiteral("kvl_de.qm"))));
    }

    void refusedDownloads_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("logged");
        QTest::newRow("not listed") << "xx" << "Will not download an unknown translation";
        // fr has a row because of fr.po, but no index entry that could say what to fetch.
        QTest::newRow("known only from a local file") << "fr" << "Will not download a translation";
    }
    void refusedDownloads()
    {
        QFETCH(QString, key);
        QFETCH(QString, logged);
        // With an index in the folder the model has no wish of its own for one, so the request
        // count can be compared with 0.
        QVERIFY(f->writeFile(QStringLiteral("index_v2.json"), f->index({{"de", member()}})));
        QVERIFY(f->writeFile(QStringLiteral("fr.po"), f->po("PageDialog", "Help", "Aide")));
        auto model = f->makeModel();
        LogCapture log;
        model->downloadTranslation(key);
        QVERIFY(log.contains(logged));
        QCOMPARE(f->service.requestCount(), 0);
    }

    // With no language chosen, the index picks the system's language, or the base language.
    void indexChoosesALanguage()
    {
        f->service.route("GET", QStringLiteral("/i18n/index_v2.json"), FakeReply::json(f->index({{"de", member()}})));
        auto model = f->makeModel();
        // The empty key leaves the choice open, which the arriving index then settles.
        model->selectLanguage(QString());
        LogCapture log;
        model->downloadIndex();
        QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("Got translations index!")), 10000);
        const QString system = QLocale::system().name();
        // Tries the full name, then the part before the underscore, then the base language. On a
        // de_DE system "de_DE" is not listed but "de" is, so de is expected; on a system whose
        // language is missing it is en_US.
        const QString expected = model->findLanguageAsOptional(system)                             ? system
                                 : model->findLanguageAsOptional(system.section(u'_', 0, 0)) ? system.section(u'_', 0, 0)
                                                                                              : QStringLiteral("en_US");
        QCOMPARE(model->selectedLanguage(), expected);
        // The choice made by the index is stored in the settings like one made by the user.
        QCOMPARE(f->app.settings()->get(QStringLiteral("Language")).toString(), expected);
    }
};

QTEST_MAIN(TranslationDownloadsTest)
#include "tst_TranslationDownloads.moc"
