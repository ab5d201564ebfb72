/*
 * Checks what a TranslationsModel lists for a given folder and index, and what a choice of
 * language does to the running application. Tests fill the folder before makeModel; later changes
 * reach the model through reloadLocalFiles or through its watch on the folder, which reports only
 * while events are processed. Installed translators are not inspected but recognised by their
 * effect: PageDialog texts stand for the program's translation, QPlatformTheme and
 * MAC_APPLICATION_MENU texts for Qt's. Waiting on a log message tells a test that the model has
 * noticed a change.
 */
#include <QSignalSpy>
#include <QTest>

#include "TranslationsTestSupport.h"

// The language list and the choice of a language: which files of the translations folder count,
// the two columns, the order, and which translators end up installed.
// Counts the language changes the application receives.
struct LanguageChanges : QObject {
    int count = 0;
    // A filter on the application object sees the events of other objects too, hence the test of
    // the receiver in eventFilter. Qt drops the filter when this object is destroyed.
    LanguageChanges() { QCoreApplication::instance()->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Qt sends this event to the application when a translator is installed or removed, so the
        // count stays 0 as long as the installed set is left alone.
        if (watched == QCoreApplication::instance() && event->type() == QEvent::LanguageChange)
            ++count;
        // The event is passed on, so counting does not alter what the application does.
        return false;
    }
};

class TranslationsModelTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TranslationsFixture> f;

    static QStringList keysOf(const TranslationsModel &model) { return TranslationsFixture::keysOf(model); }
    // Looks for qtbase_ru.qm in the folder that Qt itself names; the system is not examined.
    static bool debianHasQtRussian()
    {
        return QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ru.qm"));
    }

private slots:
    void init() { f = std::make_unique<TranslationsFixture>(); }
    // Runs before the next init, so the old fixture has put back the environment and the locale
    // before a new one sets them.
    void cleanup() { f.reset(); }

    void selection_data()
    {
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<bool>("emptyQtFolder");  // Qt's own translations not installed
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("cancel");  // a text of Qt's own, in both fallbacks
        QTest::addColumn<QString>("apply");   // a text of Qt's own only its translation has
        QTest::addColumn<QString>("quit");    // a menu text of Qt's own, in both fallbacks
        QTest::addColumn<QString>("help");    // a text of the program
        QTest::newRow("base language") << "en_US" << false << "en_US" << "Cancel" << "Apply" << "Quit %1" << "Help";
        QTest::newRow("russian") << "ru" << false << "ru" << "Отмена" << "Применить" << "Выйти из %1" << "Справка";
        // The three Qt texts tell the sources apart: "Отмена" exists in both, "Apply" stays
        // English because the fallback lacks it, and the quit text has the fallback's own wording.
        QTest::newRow("russian without Qt's translation") << "ru" << true << "ru" << "Отмена" << "Apply" << "Завершить %1" << "Справка";
        // An unknown key and an empty one both end at the base language, and selectLanguage still
        // reports success.
        QTest::newRow("unknown falls back") << "xx_YY" << false << "en_US" << "Cancel" << "Apply" << "Quit %1" << "Help";
        QTest::newRow("empty falls back") << "" << false << "en_US" << "Cancel" << "Apply" << "Quit %1" << "Help";
    }
    void selection()
    {
        QFETCH(QString, wanted);
        QFETCH(bool, emptyQtFolder);
        QFETCH(QString, selected);
        QFETCH(QString, cancel);
        QFETCH(QString, apply);
        QFETCH(QString, quit);
        QFETCH(QString, help);
        // Rows that use Qt's real folder depend on the installation, so they are skipped rather
        // than failed where the file is missing.
        if (!emptyQtFolder && !debianHasQtRussian())
            QSKIP("Qt's Russian translation is not installed");
        // Declared before the model and therefore removed after it, so the folder exists for as
        // long as the model may use it.
        QTemporaryDir noQtTranslations;
        auto model = f->makeModel();
        if (emptyQtFolder)
            model->setQtTranslationsPath(noQtTranslations.path());
        // A previous choice's translators must go when another language is chosen.
        QVERIFY(model->selectLanguage(QStringLiteral("ru")));
        // Opened after the first selection, so that the log belongs to the choice under test.
        LogCapture log;
        QVERIFY(model->selectLanguage(wanted));
        QCOMPARE(model->selectedLanguage(), selected);
        // The index of the selected row must agree with the selected key.
        QCOMPARE(model->selectedIndex().data(Qt::UserRole).toString(), selected);
        QCOMPARE(f->translate("QPlatformTheme", "Cancel"), cancel);
        QCOMPARE(f->translate("QPlatformTheme", "Apply"), apply);
        QCOMPARE(f->translate("MAC_APPLICATION_MENU", "Quit %1"), quit);
        QCOMPARE(f->translate("PageDialog", "Help"), help);
        // Both sides go through QLocale because a short key is completed there: ru becomes ru_RU.
        QCOMPARE(QLocale().name(), QLocale(selected).name());
        // Compares two truth values: the message must appear when the choice fell back and must be
        // absent when it did not.
        QCOMPARE(log.contains(QStringLiteral("Selected invalid language")), selected != wanted);
    }

    void translatorsLeaveWithTheModel()
    {
        {
            // The inner block ends the model's life, and the checks after it look at the
            // application without one.
            auto model = f->makeModel();
            QVERIFY(model->selectLanguage(QStringLiteral("ru")));
            // Without this the check below would hold even if no translator had been installed.
            QCOMPARE(f->translate("PageDialog", "Help"), QStringLiteral("Справка"));
        }
        // With no translator left, translate returns the source text itself.
        QCOMPARE(f->translate("PageDialog", "Help"), QStringLiteral("Help"));
        QCOMPARE(f->translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    }

    void systemLocaleSetting()
    {
        // Set before the model is built and the language chosen, so that the choice already finds
        // it.
        f->app.settings()->set(QStringLiteral("UseSystemLocale"), true);
        auto model = f->makeModel();
        model->selectLanguage(QStringLiteral("ru"));
        // The language is Russian, yet the default locale stays the system's while the setting is
        // on.
        QCOMPARE(QLocale(), QLocale::system());
        // Turning it off acts at once: the setting is stored and the locale of the language
        // already chosen takes over, without a new selection.
        model->setUseSystemLocale(false);
        QCOMPARE(f->app.settings()->get(QStringLiteral("UseSystemLocale")).toBool(), false);
        QCOMPARE(QLocale().name(), QStringLiteral("ru_RU"));
    }

    void localFiles_data()
    {
        QTest::addColumn<bool>("withIndex");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("key");  // whose file type is checked
        QTest::addColumn<int>("type");
        const QStringList indexed = {"de", "en_US", "pt", "ru"};
        // Without an index the folder's files add nothing, not even fr.po, which does add a
        // language when an index is present. Type 0 in this table marks a language for which no
        // local file counted.
        QTest::newRow("no index: the list stays") << false << QStringList{"kvl_de.qm", "fr.po"} << QStringList{"en_US", "ru"} << "ru" << 0;
        // The names follow two patterns: kvl_ plus the key for a compiled file and the bare key
        // for a gettext file. When both exist the gettext file wins.
        QTest::newRow("po beats qm") << true << QStringList{"kvl_de.qm", "de.po"} << indexed << "de" << int(LocalFileType::Po);
        QTest::newRow("qm of an indexed language") << true << QStringList{"kvl_de.qm"} << indexed << "de" << int(LocalFileType::Qm);
        // A gettext file is enough to list a language the index does not know; the kvl_it.qm row
        // shows that a compiled file is not.
        QTest::newRow("po alone adds a language") << true << QStringList{"fr.po"} << QStringList{"de", "en_US", "fr", "pt", "ru"} << "fr"
                                                  << int(LocalFileType::Po);
        QTest::newRow("qm alone adds nothing") << true << QStringList{"kvl_it.qm"} << indexed << "de" << 0;
        // pt is in the index, so it stays listed, but a name with a further suffix does not count
        // as its file.
        QTest::newRow("two suffixes are skipped") << true << QStringList{"kvl_pt.old.qm"} << indexed << "pt" << 0;
        // The suffix is compared with regard to case, so es is not added and pt is left without a
        // file.
        QTest::newRow("upper-case suffix is skipped") << true << QStringList{"kvl_pt.QM", "es.PO"} << indexed << "pt" << 0;
    }
    void localFiles()
    {
        QFETCH(bool, withIndex);
        QFETCH(QStringList, files);
        QFETCH(QStringList, keys);
        QFETCH(QString, key);
        QFETCH(int, type);
        if (withIndex) {
            QVERIFY(f->writeFile(QStringLiteral("index_v2.json"),
                                 f->index({{"de", f->language("de.qm", "d", 5, 5)}, {"pt", f->language("pt.qm", "p")}})));
        }
        // The content "x" is no valid translation of either kind, so the list can rest only on the
        // file names.
        for (const QString &file : files)
            QVERIFY(f->writeFile(file, "x"));
        auto model = f->makeModel();
        // Sorted because the model's order depends on the system's language.
        QStringList listed = keysOf(*model);
        listed.sort();
        QCOMPARE(listed, keys);
        // The optional may be dereferenced because the comparison before it has ended the test if
        // the key were not listed.
        QCOMPARE(int(model->findLanguageAsOptional(key)->localFileType), type);
        // Without an index the model asks the service for one.
        if (!withIndex)
            QTRY_COMPARE_WITH_TIMEOUT(f->service.requests("GET", QStringLiteral("/i18n/index_v2.json")).size(), 1, 10000);
    }

    // Held, neither the model's own wish for an index nor a caller's starts a download until
    // it is released; then one request asks for it.
    void heldIndexDownload()
    {
        LogCapture log;
        const QString starting = QStringLiteral("Downloading Translations Index");
        // Built directly, since makeModel has no way to ask for the held state. The folder has no
        // index, so the model wants one as soon as it exists.
        auto model = std::make_unique<TranslationsModel>(f->folder, nullptr, TranslationsModel::IndexDownload::Held);
        model->downloadIndex();
        // Two wishes have been made by now, the model's and the caller's, and neither may have
        // started a download.
        QVERIFY2(!log.contains(starting), qPrintable(log.lines().join(u'\n')));
        model->releaseIndexDownload();
        // Checked without waiting: the release itself starts the download.
        QVERIFY(log.contains(starting));
        QTRY_COMPARE_WITH_TIMEOUT(f->service.requests("GET", QStringLiteral("/i18n/index_v2.json")).size(), 1, 10000);
    }

    void columns_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("translated");
        QTest::addColumn<int>("untranslated");
        QTest::addColumn<int>("fuzzy");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("completeness");
        // One of 1 + 1 + 1 texts is translated, and 33.33 is shown with one decimal.
        QTest::newRow("one of three") << "de" << 1 << 1 << 1 << "Deutsch" << "33.3%";
        QTest::newRow("all") << "fr" << 7 << 0 << 0 << "français" << "100.0%";
        // The total is 0 here; this counts as complete instead of dividing by zero.
        QTest::newRow("no counts") << "es" << 0 << 0 << 0 << "español de España" << "100.0%";
        // Fuzzy texts enlarge the total but not the translated part: 7 / (7 + 0 + 1) = 87.5%.
        QTest::newRow("fuzzy do not count") << "it" << 7 << 0 << 1 << "italiano" << "87.5%";
        // 1 / (1 + 19) = 5.0%, with no padding in front of the single digit.
        QTest::newRow("single digit") << "pt_BR" << 1 << 19 << 0 << "português" << "5.0%";
        // The part after the @ counts for the name: the result is not the name of English.
        QTest::newRow("special name") << "en@pirate" << 0 << 0 << 0 << "Tongue of the High Seas" << "100.0%";
        QTest::newRow("kanji") << "ja_KANJI" << 0 << 0 << 0 << "日本語 (漢字)" << "100.0%";
        QTest::newRow("toki pona") << "tok" << 0 << 0 << 0 << "toki pona" << "100.0%";
    }
    void columns()
    {
        QFETCH(QString, key);
        QFETCH(int, translated);
        QFETCH(int, untranslated);
        QFETCH(int, fuzzy);
        QFETCH(QString, name);
        QFETCH(QString, completeness);
        QVERIFY(f->writeFile(QStringLiteral("index_v2.json"),
                             f->index({{key, f->language(QStringLiteral("x.qm"), "x", translated, untranslated, fuzzy)}})));
        auto model = f->makeModel();
        // The row is searched for by key because the system's language may stand in front. indexOf
        // gives -1 for a missing key, which must not reach model->index.
        const int row = int(keysOf(*model).indexOf(key));
        QVERIFY(row >= 0);
        QCOMPARE(model->data(model->index(row, 0), Qt::DisplayRole).toString(), name);
        QCOMPARE(model->data(model->index(row, 1), Qt::DisplayRole).toString(), completeness);
        // The untranslated count has no line of its own and shows only in the total: de with 1, 1
        // and 1 reads 1 translated, 1 fuzzy, 3 total. Both columns share the text.
        const QString tip = QStringLiteral("%1:\n%2 translated\n%3 fuzzy\n%4 total").arg(key).arg(translated).arg(fuzzy).arg(translated + untranslated + fuzzy);
        QCOMPARE(model->data(model->index(row, 0), Qt::ToolTipRole).toString(), tip);
        QCOMPARE(model->data(model->index(row, 1), Qt::ToolTipRole).toString(), tip);
        // A role the model does not serve yields an invalid value, so a view draws no icon.
        QVERIFY(!model->data(model->index(row, 0), Qt::DecorationRole).isValid());
    }

    void header()
    {
        auto model = f->makeModel();
        // The orientation plays no part: asked for vertical headers, the model gives the same
        // texts by section number.
        for (Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
            QCOMPARE(model->headerData(0, orientation, Qt::DisplayRole).toString(), QStringLiteral("Language"));
            QCOMPARE(model->headerData(1, orientation, Qt::DisplayRole).toString(), QStringLiteral("Completeness"));
            QCOMPARE(model->headerData(0, orientation, Qt::ToolTipRole).toString(), QStringLiteral("The native language name."));
            QVERIFY(model->headerData(1, orientation, Qt::ToolTipRole).toString().startsWith(QStringLiteral("Completeness is the percentage")));
        }
        QCOMPARE(model->columnCount(), 2);
    }

    // The system's language first, then the others by their names in lower case.
    void order()
    {
        // The part before the underscore, de for de_DE. The test puts this language into the index
        // itself, so it holds on systems with different languages.
        const QString system = QLocale::system().name().section(u'_', 0, 0);
        QJsonObject languages;
        for (const QString &key : {QStringLiteral("tok"), QStringLiteral("fr"), QStringLiteral("de"), system})
            languages.insert(key, f->language(QStringLiteral("x.qm"), "x"));
        QVERIFY(f->writeFile(QStringLiteral("index_v2.json"), f->index(languages)));
        auto model = f->makeModel();
        // Sorted by key, ru would come before tok. By name it comes last, because Cyrillic letters
        // sort after Latin ones. The loop leaves out the system's language, which already stands
        // in front.
        QStringList expected{system};
        for (const QString &key : {QStringLiteral("en_US"), QStringLiteral("de"), QStringLiteral("fr"), QStringLiteral("tok"), QStringLiteral("ru")})
            if (key != system)
                expected << key;
        QCOMPARE(keysOf(*model), expected);
    }

    // A rebuild keeps the rows that stay, changes those whose index data changed and removes the
    // ones no longer listed.
    void rebuild()
    {
        // The first index has de with one translated text and fr; the second raises de to two and
        // drops fr, which makes one change and one removal.
        QVERIFY(f->writeFile(QStringLiteral("index_v2.json"), f->index({{"de", f->language("de.qm", "d", 1)}, {"fr", f->language("fr.qm", "f")}})));
        auto model = f->makeModel();
        QVERIFY(keysOf(*model).contains(QStringLiteral("fr")));
        // Both spies are attached after the first filling of the list, so they record the rebuild
        // alone.
        QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
        QVERIFY(f->writeFile(QStringLiteral("index_v2.json"), f->index({{"de", f->language("de.qm", "d", 2)}})));
        // Called directly, so the test need not wait for the folder watch to report the new index.
        model->reloadLocalFiles();
        QVERIFY(!keysOf(*model).contains(QStringLiteral("fr")));
        QCOMPARE(removed.size(), 1);
        // Looked up after the rebuild, since removing fr may have moved the row.
        const int de = int(keysOf(*model).indexOf(QStringLiteral("de")));
        // One signal for de also means that the unchanged rows of the built-in languages were not
        // announced.
        QCOMPARE(changed.size(), 1);
        // The first argument of dataChanged is the top left cell of the changed area.
        QCOMPARE(changed.first().at(0).toModelIndex(), model->index(de, 0));
        QCOMPARE(model->findLanguageAsOptional(QStringLiteral("de"))->translated, 2u);
    }

    void applicationFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("format");  // po, qm or broken
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("help");
        QTest::addColumn<QString>("logged");
        QTest::newRow("gettext") << "de.po" << "po" << true << "Hilfe" << "Loading Application Language File for";
        QTest::newRow("compiled") << "kvl_de.qm" << "qm" << true << "Hilfe" << "Loading Application Language File for";
        // The German file exists but cannot be used, so the text falls back to English and the
        // selection reports failure.
        QTest::newRow("broken gettext") << "de.po" << "broken" << false << "Help" << "Loading Application Language File failed.";
        QTest::newRow("broken compiled") << "kvl_de.qm" << "broken" << false << "Help" << "";
    }
    void applicationFiles()
    {
        QFETCH(QString, file);
        QFETCH(QString, format);
        QFETCH(bool, result);
        QFETCH(QString, help);
        QFETCH(QString, logged);
        QVERIFY(f->writeFile(QStringLiteral("index_v2.json"), f->index({{"de", f->language("de.qm", "d")}})));
        // Two msgid lines in a row make the gettext reader reject the whole file, and the text is
        // no compiled translation either, so it serves as the broken content for both kinds.
        QByteArray content = "msgid \"a\"\nmsgid \"b\"\n";
        if (format == QLatin1String("po"))
            content = f->po("PageDialog", "Help", "Hilfe");
        else if (format == QLatin1String("qm"))
            content = f->qm("PageDialog", "Help", "Hilfe");
        // The converter's result is empty when it fails, and without this check that would look
        // like a fault of the model.
        QVERIFY(!content.isEmpty());
        QVERIFY(f->writeFile(file, content));
        QTemporaryDir noQtTranslations;
        auto model = f->makeModel();
        // Only the program's file decides the result.
        model->setQtTranslationsPath(noQtTranslations.path());
        LogCapture log;
        // False means that the translation could not be loaded, not that the choice was refused:
        // de is still the selected language afterwards.
        QCOMPARE(model->selectLanguage(QStringLiteral("de")), result);
        QCOMPARE(model->selectedLanguage(), QStringLiteral("de"));
        QCOMPARE(f->translate("PageDialog", "Help"), help);
        if (!logged.isEmpty())
            QVERIFY2(log.contains(logged), qPrintable(log.lines().join(u'\n')));
    }

    // Russian always comes from the program, whatever the folder holds under its name.
    void russianIgnoresTheFolder()
    {
        // ru is given an index entry and both kinds of local file, so each way in which the folder
        // could supply the text is open.
        QVERIFY(f->writeFile(QStringLiteral("index_v2.json"), f->index({{"ru", f->language("ru.qm", "r")}})));
        QVERIFY(f->writeFile(QStringLiteral("kvl_ru.qm"), f->qm("PageDialog", "Help", "Folder")));
        QVERIFY(f->writeFile(QStringLiteral("ru.po"), f->po("PageDialog", "Help", "Folder")));
        auto model = f->makeModel();
        // The local file is recorded for the row all the same; it is the loading that passes it
        // over.
        QCOMPARE(model->findLanguageAsOptional(QStringLiteral("ru"))->localFileType, LocalFileType::Po);
        QVERIFY(model->selectLanguage(QStringLiteral("ru")));
        QCOMPARE(f->translate("PageDialog", "Help"), QStringLiteral("Справка"));
    }

    // An empty key selects the base language and stops folder changes from rebuilding the list,
    // which waits for the index to choose a language.
    void emptyKeyHoldsTheList()
    {
        QVERIFY(f->writeFile(QStringLiteral("index_v2.json"), f->index({{"de", f->language("de.qm", "d")}})));
        auto model = f->makeModel();
        QVERIFY(model->selectLanguage(QString()));
        // The getter names the base language, so the selected key alone does not reveal that the
        // choice is still open.
        QCOMPARE(model->selectedLanguage(), QStringLiteral("en_US"));
        LogCapture log;
        QVERIFY(f->writeFile(QStringLiteral("fr.po"), f->po("PageDialog", "Help", "Aide")));
        // Shows that the watch did report the new file. Without this wait a missing fr could
        // simply mean that the change had not been noticed yet.
        QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("Dir changed:")), 10000);
        QVERIFY(!keysOf(*model).contains(QStringLiteral("fr")));
        QCOMPARE(model->selectedLanguage(), QStringLiteral("en_US"));
    }

    // Without the empty key a folder change rebuilds the list and installs the new file.
    void folderChangeReselects()
    {
        QVERIFY(f->writeFile(QStringLiteral("index_v2.json"), f->index({{"de", f->language("de.qm", "d")}})));
        auto model = f->makeModel();
        // The result is not checked, because de has an index entry but no file of its own at this
        // point.
        model->selectLanguage(QStringLiteral("de"));
        QVERIFY(f->writeFile(QStringLiteral("de.po"), f->po("PageDialog", "Help", "Hilfe")));
        // The wait runs the event loop, which lets the watch report the file; the text changes
        // without another call to selectLanguage.
        QTRY_COMPARE_WITH_TIMEOUT(f->translate("PageDialog", "Help"), QStringLiteral("Hilfe"), 10000);
        QCOMPARE(model->findLanguageAsOptional(QStringLiteral("de"))->localFileType, LocalFileType::Po);
    }

    // A change of the folder that leaves the chosen language's files as they were (a download's
    // save file coming and going, another language's file) installs nothing again: each install
    // sends every window a language change.
    void unrelatedFolderChangeKeepsTheTranslators_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("file");
        // The name matches neither pattern for translation files, and Russian does not come from
        // the folder anyway.
        QTest::newRow("russian, a save file") << "ru" << ".index_v2.json.part";
        // fr.po does change the list, but not the files that German is loaded from.
        QTest::newRow("german, another language") << "de" << "fr.po";
    }
    void unrelatedFolderChangeKeepsTheTranslators()
    {
        QFETCH(QString, key);
        QFETCH(QString, file);
        QVERIFY(f->writeFile(QStringLiteral("index_v2.json"), f->index({{"de", f->language("de.qm", "d")}})));
        QVERIFY(f->writeFile(QStringLiteral("de.po"), f->po("PageDialog", "Help", "Hilfe")));
        auto model = f->makeModel();
        QVERIFY(model->selectLanguage(key));
        // Created after the selection, whose own language changes would otherwise be counted.
        LanguageChanges changes;
        LogCapture log;
        QVERIFY(f->writeFile(file, "msgid \"a\"\nmsgstr \"b\"\n"));
        QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("Dir changed:")), 10000);
        // Gives a language change that is still queued the chance to arrive before the count is
        // read.
        QCoreApplication::processEvents();
        QCOMPARE(changes.count, 0);
        QCOMPARE(model->selectedLanguage(), key);
        // The translator is still in place, so the count of 0 does not hide a lost translation.
        QCOMPARE(f->translate("PageDialog", "Help"), key == QLatin1String("de") ? QStringLiteral("Hilfe") : QStringLiteral("Справка"));
    }

    void updateLanguage_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("logged");
        QTest::addColumn<int>("requests");
        QTest::newRow("base language") << "en_US" << "Cannot update builtin language" << 0;
        // Russian is passed over without a message that the test expects, and nothing is
        // requested, since it comes with the program.
        QTest::newRow("russian") << "ru" << "" << 0;
        QTest::newRow("not listed") << "xx" << "Cannot update invalid language" << 0;
        // Updating a listed language fetches the file named in the index, here de-1.qm.
        QTest::newRow("listed") << "de" << "" << 1;
    }
    void updateLanguage()
    {
        QFETCH(QString, key);
        QFETCH(QString, logged);
        QFETCH(int, requests);
        // With the index already in the folder the model makes no request for it, so the rows that
        // expect no traffic can compare the total count with 0.
        QVERIFY(f->writeFile(QStringLiteral("index_v2.json"), f->index({{"de", f->language("de-1.qm", "d")}})));
        auto model = f->makeModel();
        LogCapture log;
        model->updateLanguage(key);
        if (!logged.isEmpty())
            QVERIFY(log.contains(logged));
        if (requests)
            QTRY_COMPARE_WITH_TIMEOUT(f->service.requests("GET", QStringLiteral("/i18n/de-1.qm")).size(), requests, 10000);
        else
            QCOMPARE(f->service.requestCount(), 0);
    }
};

QTEST_MAIN(TranslationsModelTest)
#include "tst_TranslationsModel.moc"
