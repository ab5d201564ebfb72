/*
 * Checks the Russian catalogue from several sides: some tests run lupdate and read the resulting
 * ts file as XML, some ask the compiled ru.qm for single texts, and some build real widgets and
 * look for English left in them. Tests of the first kind need the source tree and the lupdate tool
 * on the machine that runs them. The drawing tests mostly go through RussianSelected, which picks
 * the language through the TranslationsModel, while the plural and error tests install a bare
 * QTranslator. Installed translators belong to the whole application, so a test that installs one
 * by hand removes it again before comparing results.
 */
#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>
#include <QApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QXmlStreamReader>

#include "ui/translations/TranslationsTestSupport.h"
#include "core/ConcurrentTask.h"
#include "core/FileSystem.h"
#include "core/Json.h"
#include "support/ui/RussianTexts.h"
#include "support/ui/UiShots.h"
#include "support/ui/WhenModal.h"
#include "ui/dialogs/ProgressDialog.h"
#include "ui/messagebox/CustomMessageBox.h"
#include "ui/themes/ThemeManager.h"
#include "ui/themes/ThemeTestSupport.h"
#include "ui/widgets/SubTaskProgressBar.h"

// The Russian interface the program ships: every text of the sources is translated, also texts
// added since ru.ts was last updated, plurals take Russian's three forms, the compiled translation
// is in the resources, and a window drawn in Russian fails its test on any English text left in it.
namespace {

// The windows and helpers the branded window opens or shows texts of, and what comes up before
// it: the data migration's question and the task lines the progress dialog shows. Each must keep
// its texts under its own name, or the check over every text would pass without them.
const QStringList reachedContexts = {"VarnoWindow",    "VarnoFlow",      "VarnoAuth",        "VarnoServerStatus", "ViewLogWindow", "OtherLogsPage", "LogPage",
                                     "ProgressDialog", "LaunchController", "PageDialog",      "InstanceWindow",    "ShortcutUtils",
                                     "TranslationsModel", "DataMigration", "DataMigrationTask", "ConcurrentTask",  "SequentialTask",
                                     "NetJob"};

// A step that ends when the test says so.
class HeldStep final : public Task {
public:
    // Lets the test end the step from outside, which the timer in progressDialogTaskLines does.
    void finish() { emitSucceeded(); }

protected:
    // Starting does no work and reports no end, so a started step stays running until finish() is
    // called. That keeps the count of running steps steady while the dialog is looked at.
    void executeTask() override {}
};

// Every folder of program code, as lupdate is run over it to keep ru.ts.
QStringList sourceFolders()
{
    // These names are compared whole, while build folders are matched by prefix, so build-debug is
    // left out as well. A new top-level folder of code is picked up without a change here.
    static const QStringList notCode = {QStringLiteral("tests"), QStringLiteral("bench"), QStringLiteral("scripts"), QStringLiteral("resources"),
                                        QStringLiteral("cmake")};
    QStringList folders;
    const QDir root(QStringLiteral(TH_SOURCE_DIR));
    for (const QString &name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (notCode.contains(name) || name.startsWith(QLatin1String("build")) || name.startsWith(u'.'))
            continue;
        QDir folder(root.filePath(name));
        // A folder without sources of its own still counts when it has subfolders, because lupdate
        // descends into the folders it is given.
        if (!folder.entryList({QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files).isEmpty()
            || !folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty())
            folders << folder.path();
    }
    return folders;
}

// Russian chosen as the program chooses it, with Qt's own texts from the bundled stand-in.
struct RussianSelected {
    // Members are initialised in the order they are declared and each one needs those above it:
    // the model comes from the fixture, and selected uses both the model and the empty folder.
    // Keep this order.
    TranslationsFixture fixture;
    // Stays empty, so no Qt translation installed on the machine can be found there and the result
    // is the same everywhere.
    QTemporaryDir noQtTranslations;
    std::unique_ptr<TranslationsModel> model = fixture.makeModel();
    // The Qt path is set before the language is chosen, so that the choice already looks in the
    // empty folder. The result is kept for the test to check, since QVERIFY cannot return from an
    // initialiser.
    bool selected = [this] {
        model->setQtTranslationsPath(noQtTranslations.path());
        return model->selectLanguage(QStringLiteral("ru"));
    }();
};

// One text of a ts file. finished is true only when the translation is not marked unfinished and
// holds more than white space.
struct Message {
    QString context;
    QString source;
    bool finished = false;
};

// Walks the file once and returns its texts in file order. A file that cannot be opened gives an
// empty list, and broken XML ends the list early; everyTextIsTranslated notices an empty list
// because no context of reachedContexts is then seen.
QList<Message> readTs(const QString &path)
{
    QList<Message> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    QXmlStreamReader xml(&file);
    QString context;
    Message message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            // A context names itself before its messages, so this name holds for every message
            // until the next context begins.
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            // Starts afresh, so that nothing of the message before is carried over.
            message = Message{context, QString(), false};
        } else if (xml.name() == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            // Read before the element's text, because readElementText moves the reader on to the
            // closing tag, where the attributes are gone.
            const bool unfinished = xml.attributes().value(QLatin1String("type")) == QLatin1String("unfinished");
            // A text with a count holds its plural forms as child elements.
            message.finished = !unfinished && !xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed().isEmpty();
            // The translation follows the source in a message, so the entry is complete here.
            messages.append(message);
        }
    }
    return messages;
}

}  // namespace

// Qt Test runs each private slot as a test; a slot ending in _data fills the table for the slot of
// the same name, which then runs once per row. A failed QVERIFY or QCOMPARE returns from the slot
// at once, so the lines after it are skipped.
class RussianInterfaceTest : public QObject {
    Q_OBJECT

private slots:
    // lupdate over the sources as they are now, into a copy of ru.ts: a text added anywhere
    // without a translation shows up here as unfinished.
    void everyTextIsTranslated()
    {
        // lupdate rewrites the file it is given, so it works in a folder that is deleted with this
        // object and the source tree stays as it was.
        QTemporaryDir dir;
        const QString copy = dir.filePath(QStringLiteral("ru.ts"));
        QVERIFY(QFile::copy(QStringLiteral(TH_SOURCE_DIR "/resources/varno/i18n/ru.ts"), copy));
        // Dropping obsolete entries matters for the check at the end: without it, a context whose
        // texts have left the sources would stay in the copy and still count as seen.
        QStringList arguments{QStringLiteral("-locations"), QStringLiteral("none"), QStringLiteral("-no-obsolete"),
                              QStringLiteral("-extensions"), QStringLiteral("cpp,h,ui")};
        // The folders go before -ts, because lupdate takes the names after that option as ts
        // files.
        arguments << sourceFolders() << QStringLiteral("-ts") << copy;
        QProcess lupdate;
        lupdate.start(QLibraryInfo::path(QLibraryInfo::BinariesPath) + QStringLiteral("/lupdate"), arguments);
        // Also false when lupdate could not be started, so a machine without the tool fails here.
        // The limit is two minutes in place of Qt's default of 30 seconds, as the whole source
        // tree is parsed.
        QVERIFY(lupdate.waitForFinished(120000));
        QCOMPARE(lupdate.exitCode(), 0);

        // Collected over the whole file, so one run names every text still to be translated
        // instead of stopping at the first.
        QStringList unfinished;
        QSet<QString> seen;
        for (const Message &message : readTs(copy)) {
            seen.insert(message.context);
            if (!message.finished)
                unfinished << message.context + QStringLiteral(": ") + message.source;
        }
        QVERIFY2(unfinished.isEmpty(), qPrintable(QStringLiteral("Translate these with scripts/translations.py:\n")
                                                  + unfinished.join(u'\n')));
        // The failure message is the name of the context that was not found.
        for (const QString &context : reachedContexts)
            QVERIFY2(seen.contains(context), qPrintable(context));
    }

    void compiledIntoTheResources()
    {
        // Asked directly without being installed: a text it does not hold comes back empty, not as
        // the English source, so a gap cannot pass for a translation.
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(":/varno/i18n/ru.qm")));
        QCOMPARE(translator.translate("PageDialog", "Help"), QStringLiteral("Справка"));
        QCOMPARE(translator.translate("LaunchController", "Kill Minecraft?"), QStringLiteral("Принудительно закрыть Minecraft?"));
        // The branded texts are written in Russian; their translation is the same text.
        QCOMPARE(translator.translate("VarnoWindow", "Настройки"), QStringLiteral("Настройки"));
        QVERIFY(QFile::exists(QStringLiteral(":/varno/i18n/qt-ru.po")));
    }

    // The texts a player met in English in the game console's window, the settings dialog and
    // the rename question, as the compiled translation gives them.
    void texts_data()
    {
        // Context and source are byte arrays because translate() takes C strings; the fetched
        // copies live until the row's test ends.
        QTest::addColumn<QByteArray>("context");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("russian");
        QTest::newRow("version page") << QByteArray("VersionPage") << QByteArray("Version") << QStringLiteral("Версия");
        QTest::newRow("mods page") << QByteArray("ModFolderPage") << QByteArray("Mods") << QStringLiteral("Моды");
        QTest::newRow("resource packs page") << QByteArray("ResourcePackPage") << QByteArray("Resource Packs") << QStringLiteral("Наборы ресурсов");
        QTest::newRow("worlds page") << QByteArray("WorldListPage") << QByteArray("Worlds") << QStringLiteral("Миры");
        QTest::newRow("servers page") << QByteArray("ServersPage") << QByteArray("Servers") << QStringLiteral("Серверы");
        QTest::newRow("screenshots page") << QByteArray("ScreenshotsPage") << QByteArray("Screenshots") << QStringLiteral("Снимки экрана");
        QTest::newRow("settings form") << QByteArray("MinecraftSettingsWidget") << QByteArray("Game &Window") << QStringLiteral("&Окно игры");
        QTest::newRow("launcher page") << QByteArray("LauncherPage") << QByteArray("User Interface") << QStringLiteral("Интерфейс");
        // Texts translated through QObject::tr() are filed under QObject, whichever file they
        // stand in.
        QTest::newRow("rename question") << QByteArray("QObject") << QByteArray("Rename instance folder")
                                         << QStringLiteral("Переименование папки сборки");
        QTest::newRow("account state") << QByteArray("AccountData") << QByteArray("Ready") << QStringLiteral("Готова");
        QTest::newRow("size unit") << QByteArray("StringUtils") << QByteArray("MiB") << QStringLiteral("МиБ");
        QTest::newRow("main window action") << QByteArray("MainWindow") << QByteArray("Add Instanc&e...") << QStringLiteral("Добавить с&борку...");
    }
    void texts()
    {
        QFETCH(QByteArray, context);
        QFETCH(QByteArray, source);
        QFETCH(QString, russian);
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(":/varno/i18n/ru.qm")));
        // The disambiguation comment is part of the key a text is stored under. The account state
        // is stored with one, so a lookup without it would find nothing; the other rows pass null.
        const char *comment = context == "AccountData" ? "Account status" : nullptr;
        QCOMPARE(translator.translate(context.constData(), source.constData(), comment), russian);
    }

    // The progress dialog's line over several tasks, with the count in its plural form.
    void progressDialogTaskLines_data()
    {
        // atOnce is the count that picks the plural form: 1 задача, 2 задачи, 5 задач. steps is
        // larger in every row, so some steps are still waiting when the line is read, and none has
        // ended, hence готово 0.
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("atOnce");
        QTest::addColumn<QString>("line");
        QTest::newRow("one") << 3 << 1 << QStringLiteral("Выполняется 1 задача (готово 0 из 3)");
        QTest::newRow("a few") << 5 << 2 << QStringLiteral("Выполняются 2 задачи (готово 0 из 5)");
        QTest::newRow("many") << 6 << 5 << QStringLiteral("Выполняются 5 задач (готово 0 из 6)");
    }

    // The callback is registered first because execWithTask blocks until the dialog closes. Inside
    // it values are only noted down and compared afterwards: a failed check there would return
    // from the callback alone, before the timer that ends the steps was started, and the dialog
    // would stay open.
    void progressDialogTaskLines()
    {
        QFETCH(int, steps);
        QFETCH(int, atOnce);
        QFETCH(QString, line);
        RussianSelected russian;
        QVERIFY(russian.selected);
        ConcurrentTask task(QStringLiteral("steps"), atOnce);
        // The test keeps its own references to the steps, as it has to end them after handing them
        // to the task.
        QList<shared_qobject_ptr<HeldStep>> held;
        for (int i = 0; i < steps; ++i) {
            held << makeShared<HeldStep>();
            task.addTask(held.last());
        }
        QString shown;
        // No row expects -1, so the comparison below fails if the callback never ran.
        int rows = -1;
        whenModal<ProgressDialog>(this, [&](ProgressDialog *dialog) {
            auto *status = dialog->findChild<QLabel *>(QStringLiteral("globalStatusLabel"));
            // The line follows the task's status; the dialog is closed below whatever it shows.
            (void)QTest::qWaitFor([&] { return status->text() == line; }, 5000);
            // Noted even when the wait timed out, so the failure shows the text the dialog really
            // had.
            shown = status->text();
            // Step rows arrive once a frame after the line; the picture shows them, not the
            // empty box of the moment before.
            const auto rowsShown = [dialog] {
                // Rows are counted by isVisibleTo, so a row that exists but is hidden is left out.
                int visible = 0;
                for (const auto *row : dialog->findChildren<SubTaskProgressBar *>())
                    visible += row->isVisibleTo(dialog) ? 1 : 0;
                return visible;
            };
            (void)QTest::qWaitFor([&] { return rowsShown() == atOnce; }, 5000);
            rows = rowsShown();
            // Spaces in the row's name become hyphens, so the row "a few" is saved as
            // russian-progress-a-few.
            UiShots::save(dialog, QStringLiteral("themes"), QStringLiteral("russian-progress-%1").arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-')));
            // Every running step ends; the waiting ones start as the first ones end.
            auto *finishing = new QTimer(dialog);
            // Only running steps can be ended, so each tick skips those that are done or still
            // waiting. With 3 steps and 1 at once, later ticks reach the steps started after the
            // first. The timer belongs to the dialog and stops with it.
            connect(finishing, &QTimer::timeout, dialog, [held] {
                for (const auto &step : held) {
                    if (step->isRunning())
                        step->finish();
                }
            });
            finishing->start(10);
        });
        ProgressDialog dialog;
        dialog.execWithTask(&task);
        QCOMPARE(shown, line);
        QCOMPARE(rows, atOnce);
        // Every step has to have ended with success, which also shows that the waiting ones were
        // started.
        QVERIFY(task.wasSuccessful());
    }

    // Counts in Russian take the form their number asks for: one, a few, many.
    void pluralForms_data()
    {
        // The counts cover the exceptions of Russian: 11 and 12 take the many form although they
        // end in 1 and 2, while 21 goes with 1 and 22 with 3. Zero counts as many.
        QTest::addColumn<QByteArray>("context");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QByteArray>("comment");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("shown");
        // The word байт is the same for one and for many, so these rows only tell the few form,
        // байта, from the rest.
        const QByteArray bytes("%Ln bytes");
        QTest::newRow("no bytes") << QByteArray("FileIgnoreProxy") << bytes << QByteArray("file size") << 0 << QStringLiteral("0 байт");
        QTest::newRow("one byte") << QByteArray("FileIgnoreProxy") << QByteArray("%Ln byte") << QByteArray("file size") << 1
                                  << QStringLiteral("1 байт");
        QTest::newRow("a few bytes") << QByteArray("FileIgnoreProxy") << bytes << QByteArray("file size") << 3 << QStringLiteral("3 байта");
        QTest::newRow("many bytes") << QByteArray("FileIgnoreProxy") << bytes << QByteArray("file size") << 11 << QStringLiteral("11 байт");
        QTest::newRow("twenty-one bytes") << QByteArray("FileIgnoreProxy") << bytes << QByteArray("file size") << 21
                                          << QStringLiteral("21 байт");
        QTest::newRow("twenty-two bytes") << QByteArray("FileIgnoreProxy") << bytes << QByteArray("file size") << 22
                                          << QStringLiteral("22 байта");
        QTest::newRow("an empty world") << QByteArray("WorldList") << bytes << QByteArray("file size") << 0 << QStringLiteral("0 байт");
        QTest::newRow("a world of a few bytes") << QByteArray("WorldList") << bytes << QByteArray("file size") << 2
                                                << QStringLiteral("2 байта");
        // Here all three forms differ: секунду, секунды, секунд. These rows are the ones that tell
        // one from many.
        const QByteArray waiting("Rate Limited: Waiting %n second(s)");
        QTest::newRow("one second") << QByteArray("Net::NetRequest") << waiting << QByteArray("seconds") << 1
                                    << QStringLiteral("Превышен предел запросов: ждём 1 секунду");
        QTest::newRow("few seconds") << QByteArray("Net::NetRequest") << waiting << QByteArray("seconds") << 4
                                     << QStringLiteral("Превышен предел запросов: ждём 4 секунды");
        QTest::newRow("many seconds") << QByteArray("Net::NetRequest") << waiting << QByteArray("seconds") << 12
                                      << QStringLiteral("Превышен предел запросов: ждём 12 секунд");
    }

    void pluralForms()
    {
        QFETCH(QByteArray, context);
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, comment);
        QFETCH(int, count);
        QFETCH(QString, shown);
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(":/varno/i18n/ru.qm")));
        // Installed, not asked directly, because QCoreApplication::translate puts the number in
        // place of %n, whereas QTranslator only picks the form.
        QVERIFY(QCoreApplication::installTranslator(&translator));
        const QString text = QCoreApplication::translate(context.constData(), source.constData(), comment.constData(), count);
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(text, shown);
    }

    // A file that cannot be read or parsed is told in Russian, naming the file and the cause.
    void errorSentences_data()
    {
        // A sentence may hold %1 for the path of the file, which is known only once the temporary
        // folder exists.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("not JSON") << "json" << "pack.json: ошибка в записи JSON — недопустимое значение (строка 1, столбец 4).";
        QTest::newRow("no file") << "read" << "Не удалось открыть %1 для чтения: файла или его папки не существует";
    }
    void errorSentences()
    {
        QFETCH(QString, kind);
        QFETCH(QString, sentence);
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(":/varno/i18n/ru.qm")));
        QVERIFY(QCoreApplication::installTranslator(&translator));
        QTemporaryDir dir;
        // Nothing creates this file in the fresh folder, so opening it must fail.
        const QString missing = dir.filePath(QStringLiteral("missing.json"));
        QString cause;
        // Both kinds are expected to log a critical line as they throw. Announcing it keeps it out
        // of the output, and the test fails if the line does not come.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("^Exception: ")));
        try {
            if (kind == QLatin1String("json"))
                Json::requireDocument(QByteArray("[nope]"), QStringLiteral("pack.json"));
            else
                FS::read(missing);
        } catch (const Exception &e) {
            // If nothing is thrown, cause stays empty and the comparison fails.
            cause = e.cause();
        }
        QCoreApplication::removeTranslator(&translator);
        // arg() is called only for a sentence with a placeholder, since Qt prints a warning when
        // there is none to fill.
        QCOMPARE(cause, sentence.contains(QLatin1String("%1")) ? sentence.arg(missing) : sentence);
    }

    // What the check of a drawn window counts as English, on each kind of text a player reads.
    void englishTextsAreFound_data()
    {
        // kind says where the text is put, english whether the search must report it. The true
        // rows go through the places a text can stand in; the false rows hold names, files, paths
        // and addresses that stay in Latin letters, and a text nobody can see.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("english");
        QTest::newRow("sentence in a label") << "label" << "Window Size:" << true;
        QTest::newRow("program's word on a button") << "button" << "&Tweaks" << true;
        QTest::newRow("rich text") << "label" << "<html><body><p><b>Warning</b>: not yet</p></body></html>" << true;
        QTest::newRow("tool tip") << "tooltip" << "Launch the selected instance." << true;
        QTest::newRow("tab") << "tab" << "Custom Commands" << true;
        QTest::newRow("list header") << "header" << "Last Played" << true;
        QTest::newRow("window title") << "title" << "Settings" << true;
        QTest::newRow("placeholder") << "placeholder" << "Search and filter..." << true;
        QTest::newRow("russian") << "label" << "Журнал Minecraft" << false;
        QTest::newRow("russian around a name") << "title" << "Консоль Better Minecraft" << false;
        QTest::newRow("mod name") << "label" << "Sodium" << false;
        QTest::newRow("file name") << "header" << "kept.jar" << false;
        QTest::newRow("product kept as is") << "button" << "Mod&rinth" << false;
        QTest::newRow("kept text with a number") << "label" << "Java (17)" << false;
        QTest::newRow("path") << "label" << "/home/player/.minecraft/mods" << false;
        QTest::newRow("address") << "tooltip" << "https://example.invalid/pack.zip" << false;
        QTest::newRow("hidden") << "hidden" << "Window Size:" << false;
    }

    // Builds a window in which only the text under test can be English; whatever else it shows is
    // Russian, so a hit can come from nowhere else.
    void englishTextsAreFound()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(bool, english);
        QDialog window;
        auto *layout = new QVBoxLayout(&window);
        // Declared outside the branch because a view does not own its model, and the model must
        // still exist when the window is searched.
        QStandardItemModel model;
        if (kind == QLatin1String("label") || kind == QLatin1String("hidden")) {
            auto *label = new QLabel(text);
            layout->addWidget(label);
            // The window is never shown here, so the hidden row differs from the label row only by
            // this explicit hiding.
            label->setVisible(kind == QLatin1String("label"));
        } else if (kind == QLatin1String("button")) {
            layout->addWidget(new QPushButton(text));
        } else if (kind == QLatin1String("tooltip")) {
            // The caption is Russian, so a hit can only come from the tool tip.
            auto *button = new QPushButton(QStringLiteral("Запустить"));
            button->setToolTip(text);
            layout->addWidget(button);
        } else if (kind == QLatin1String("tab")) {
            auto *tabs = new QTabWidget;
            tabs->addTab(new QWidget, text);
            layout->addWidget(tabs);
        } else if (kind == QLatin1String("header")) {
            model.setHorizontalHeaderLabels({QStringLiteral("Имя"), text});
            auto *view = new QTreeView;
            view->setModel(&model);
            layout->addWidget(view);
        } else if (kind == QLatin1String("placeholder")) {
            auto *edit = new QLineEdit;
            edit->setPlaceholderText(text);
            layout->addWidget(edit);
        }
        window.setWindowTitle(kind == QLatin1String("title") ? text : QStringLiteral("Окно"));
        const QStringList found = RussianTexts::untranslated(&window);
        // Passes when exactly one side holds: an English text with something found, or any other
        // text with nothing found. The message lists what was found, which helps when a permitted
        // name is reported.
        QVERIFY2(found.isEmpty() != english, qPrintable(found.join(u'\n')));
    }

    // The pictures the tests take check their windows: drawn in Russian, an English text fails
    // the test that drew it.
    void drawingInRussianChecksTheTexts()
    {
        RussianSelected russian;
        QVERIFY(russian.selected);
        // Without Russian installed the windows below would not be drawn in Russian, and the test
        // would say nothing.
        QVERIFY(RussianTexts::russianInstalled());
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        // Goes through the catalogue, so this label is Russian and the first picture has to pass.
        layout->addWidget(new QLabel(QCoreApplication::translate("MinecraftSettingsWidget", "&Window Size:")));
        QVERIFY(UiShots::save(&window, QStringLiteral("themes"), QStringLiteral("russian-checked")));
        layout->addWidget(new QLabel(QStringLiteral("Window Size:")));
        // Covers the next check that runs, which is the one inside UiShots::save. If that check
        // found no English, the test would fail for passing unexpectedly.
        QEXPECT_FAIL("", "an English label in a window drawn in Russian", Continue);
        // The result is not verified here: the expected failure is used up inside save, and a
        // further check would count as a real one.
        UiShots::save(&window, QStringLiteral("themes"), QStringLiteral("russian-checked-english"));
    }

    // Another language replaces both of Russian's translators: German pages get Qt's German
    // buttons and no Russian text stays behind, and going back to Russian leaves no German.
    void switchingLanguagesReplacesBothTranslators()
    {
        const QString qtTranslations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        // Without Qt's own German file the buttons could not turn German, so the test is skipped,
        // not failed.
        if (!QFile::exists(qtTranslations + QStringLiteral("/qtbase_de.qm")))
            QSKIP("Qt's German translation is not installed (Debian package qt6-translations-l10n)");
        TranslationsFixture f;
        QVERIFY(f.writeFile(QStringLiteral("index_v2.json"), f.index({{"de", f.language("de.qm", "d")}})));
        // The German file gets this single text, which leaves "Kill Minecraft?" as a known gap for
        // the check below.
        QVERIFY(f.writeFile(QStringLiteral("kvl_de.qm"), f.qm("PageDialog", "Help", "Hilfe")));
        auto model = f.makeModel();
        // The real folder of Qt's translations, unlike in RussianSelected, because the German
        // button text must come from there.
        model->setQtTranslationsPath(qtTranslations);
        // One text from each source: the program's own, one of Qt's buttons, and one that the
        // German file does not hold. Looked up anew at each call, so it follows the language just
        // selected.
        const auto shown = [] {
            return QStringList{QCoreApplication::translate("PageDialog", "Help"), QCoreApplication::translate("QPlatformTheme", "&Yes"),
                               QCoreApplication::translate("LaunchController", "Kill Minecraft?")};
        };
        QVERIFY(model->selectLanguage(QStringLiteral("ru")));
        QCOMPARE(shown(), (QStringList{QStringLiteral("Справка"), QStringLiteral("&Да"), QStringLiteral("Принудительно закрыть Minecraft?")}));
        QVERIFY(model->selectLanguage(QStringLiteral("de")));
        // The text the German file lacks is English, not the Russian of the language before.
        QCOMPARE(shown(), (QStringList{QStringLiteral("Hilfe"), QStringLiteral("&Ja"), QStringLiteral("Kill Minecraft?")}));
        QVERIFY(model->selectLanguage(QStringLiteral("ru")));
        QCOMPARE(shown(), (QStringList{QStringLiteral("Справка"), QStringLiteral("&Да"), QStringLiteral("Принудительно закрыть Minecraft?")}));
    }

    // A question as the player sees it in Russian, with Qt's own buttons from the bundled texts.
    void messageBox()
    {
        RussianSelected russian;
        QVERIFY(russian.selected);
        // Drawn in the look the program starts with, whose icon theme gives the box its icon.
        AppLookSnapshot look;
        ScopedDataFolder data;
        ThemeSettingsApp app;
        ThemeManager themes;
        themes.applyCurrentlySelectedTheme(true);
        QWidget parent;
        parent.resize(640, 400);
        QMessageBox *box = CustomMessageBox::selectable(
            &parent, QCoreApplication::translate("LaunchController", "Kill Minecraft?"),
            QCoreApplication::translate("LaunchController",
                                        "This can cause the instance to get corrupted and should only be used if Minecraft is frozen for some reason"),
            QMessageBox::Question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No);
        // Shown without exec(), which would block; the test has to go on while the box is open.
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box));
        QCOMPARE(box->windowTitle(), QStringLiteral("Принудительно закрыть Minecraft?"));
        QStringList buttons;
        for (QAbstractButton *button : box->buttons())
            buttons << button->text();
        // The order of the buttons depends on the platform, so both sides are compared sorted.
        buttons.sort();
        QCOMPARE(buttons, (QStringList{QStringLiteral("&Да"), QStringLiteral("&Нет"), QStringLiteral("Отмена")}));
        // An object name internal to Qt's message box; the check after it guards the uses below
        // should the label not be found.
        const auto *iconLabel = box->findChild<QLabel *>(QStringLiteral("qt_msgboxex_icon_label"));
        QVERIFY(iconLabel);
        // The box draws its icon at the size its style asks for, so the expected one is rendered
        // at that size and at the same pixel ratio.
        const int side = box->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, box);
        // Both sides are brought to one format, so the comparison depends on the pixels and not on
        // how each image is stored.
        QCOMPARE(iconLabel->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
                 QIcon::fromTheme(QStringLiteral("help")).pixmap(QSize(side, side), box->devicePixelRatio()).toImage().convertToFormat(QImage::Format_ARGB32));
        QVERIFY(UiShots::save(box, QStringLiteral("themes"), QStringLiteral("russian-message-box")));
        // Escape answers with the safe choice.
        QTest::keyClick(box, Qt::Key_Escape);
        QTRY_VERIFY(!box->isVisible());
        // The default button is No, but that answers Enter. Escape goes to Cancel, which Qt takes
        // as the escape button when the box has one.
        QCOMPARE(box->standardButton(box->clickedButton()), QMessageBox::Cancel);
        // Deleting a child takes it off its parent's list, so parent does not delete it a second
        // time.
        delete box;
    }
};

// Supplies main() with the QApplication that widgets and installed translators need. The moc file
// is included after it because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(RussianInterfaceTest)
#include "tst_RussianInterface.moc"
