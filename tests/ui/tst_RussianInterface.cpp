#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QXmlStreamReader>

#include "ui/translations/TranslationsTestSupport.h"
#include "core/ConcurrentTask.h"
#include "support/ui/UiShots.h"
#include "support/ui/WhenModal.h"
#include "ui/dialogs/ProgressDialog.h"
#include "ui/messagebox/CustomMessageBox.h"

// The Russian interface the program ships: every text of the windows the branded window
// reaches is translated, also texts added to the sources since ru.ts was last updated, and the
// compiled translation is in the resources.
namespace {

// The windows and helpers the branded window opens or shows texts of, and what comes up before
// it: the data migration's question and the task lines the progress dialog shows.
const QStringList reachedContexts = {"VarnoWindow",    "VarnoFlow",      "VarnoAuth",        "VarnoServerStatus", "ViewLogWindow", "OtherLogsPage", "LogPage",
                                     "ProgressDialog", "LaunchController", "PageDialog",      "InstanceWindow",    "ShortcutUtils",
                                     "TranslationsModel", "DataMigration", "DataMigrationTask", "ConcurrentTask",  "SequentialTask",
                                     "NetJob"};

// A step that ends when the test says so.
class HeldStep final : public Task {
public:
    void finish() { emitSucceeded(); }

protected:
    void executeTask() override {}
};

struct Message {
    QString context;
    QString source;
    bool finished = false;
};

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
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            message = Message{context, QString(), false};
        } else if (xml.name() == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            const bool unfinished = xml.attributes().value(QLatin1String("type")) == QLatin1String("unfinished");
            // A text with a count holds its plural forms as child elements.
            message.finished = !unfinished && !xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed().isEmpty();
            messages.append(message);
        }
    }
    return messages;
}

}  // namespace

class RussianInterfaceTest : public QObject {
    Q_OBJECT

private slots:
    // lupdate over the sources as they are now, into a copy of ru.ts: a text added to a reached
    // window without a translation shows up here as unfinished.
    void reachedWindowsAreTranslated()
    {
        QTemporaryDir dir;
        const QString copy = dir.filePath(QStringLiteral("ru.ts"));
        QVERIFY(QFile::copy(QStringLiteral(TH_SOURCE_DIR "/resources/varno/i18n/ru.ts"), copy));
        QStringList arguments{QStringLiteral("-locations"), QStringLiteral("none"), QStringLiteral("-no-obsolete"),
                              QStringLiteral("-extensions"), QStringLiteral("cpp,h,ui")};
        for (const char *folder : {"core", "net", "instances", "game", "java", "accounts", "launch", "content", "worlds", "modplatform",
                                   "branded", "ui", "app"})
            arguments << QStringLiteral(TH_SOURCE_DIR "/") + QLatin1String(folder);
        arguments << QStringLiteral("-ts") << copy;
        QProcess lupdate;
        lupdate.start(QLibraryInfo::path(QLibraryInfo::BinariesPath) + QStringLiteral("/lupdate"), arguments);
        QVERIFY(lupdate.waitForFinished(120000));
        QCOMPARE(lupdate.exitCode(), 0);

        QStringList unfinished;
        QSet<QString> seen;
        for (const Message &message : readTs(copy)) {
            seen.insert(message.context);
            if (reachedContexts.contains(message.context) && !message.finished)
                unfinished << message.context + QStringLiteral(": ") + message.source;
        }
        QVERIFY2(unfinished.isEmpty(), qPrintable(unfinished.join(u'\n')));
        // A context renamed away would pass the check above without a single text.
        for (const QString &context : reachedContexts)
            QVERIFY2(seen.contains(context), qPrintable(context));
    }

    void compiledIntoTheResources()
    {
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(":/varno/i18n/ru.qm")));
        QCOMPARE(translator.translate("PageDialog", "Help"), QStringLiteral("Справка"));
        QCOMPARE(translator.translate("LaunchController", "Kill Minecraft?"), QStringLiteral("Принудительно закрыть Minecraft?"));
        // The branded texts are written in Russian; their translation is the same text.
        QCOMPARE(translator.translate("VarnoWindow", "Настройки"), QStringLiteral("Настройки"));
        QVERIFY(QFile::exists(QStringLiteral(":/varno/i18n/qt-ru.po")));
    }

    // The progress dialog's line over several tasks, with the count in its plural form.
    void progressDialogTaskLines_data()
    {
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("atOnce");
        QTest::addColumn<QString>("line");
        QTest::newRow("one") << 3 << 1 << QStringLiteral("Выполняется 1 задача (готово 0 из 3)");
        QTest::newRow("a few") << 5 << 2 << QStringLiteral("Выполняются 2 задачи (готово 0 из 5)");
        QTest::newRow("many") << 6 << 5 << QStringLiteral("Выполняются 5 задач (готово 0 из 6)");
    }

    void progressDialogTaskLines()
    {
        QFETCH(int, steps);
        QFETCH(int, atOnce);
        QFETCH(QString, line);
        TranslationsFixture f;
        QTemporaryDir noQtTranslations;
        auto model = f.makeModel();
        model->setQtTranslationsPath(noQtTranslations.path());
        QVERIFY(model->selectLanguage(QStringLiteral("ru")));
        ConcurrentTask task(QStringLiteral("steps"), atOnce);
        QList<shared_qobject_ptr<HeldStep>> held;
        for (int i = 0; i < steps; ++i) {
            held << makeShared<HeldStep>();
            task.addTask(held.last());
        }
        QString shown;
        whenModal<ProgressDialog>(this, [&](ProgressDialog *dialog) {
            auto *status = dialog->findChild<QLabel *>(QStringLiteral("globalStatusLabel"));
            // The line follows the task's status; the dialog is closed below whatever it shows.
            (void)QTest::qWaitFor([&] { return status->text() == line; }, 5000);
            shown = status->text();
            UiShots::save(dialog, QStringLiteral("themes"), QStringLiteral("russian-progress-%1").arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-')));
            // Every running step ends; the waiting ones start as the first ones end.
            auto *finishing = new QTimer(dialog);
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
        QVERIFY(task.wasSuccessful());
    }

    // A question as the player sees it in Russian, with Qt's own buttons from the bundled texts.
    void messageBox()
    {
        TranslationsFixture f;
        QTemporaryDir noQtTranslations;
        auto model = f.makeModel();
        model->setQtTranslationsPath(noQtTranslations.path());
        QVERIFY(model->selectLanguage(QStringLiteral("ru")));
        QWidget parent;
        parent.resize(640, 400);
        QMessageBox *box = CustomMessageBox::selectable(
            &parent, QCoreApplication::translate("LaunchController", "Kill Minecraft?"),
            QCoreApplication::translate("LaunchController",
                                        "This can cause the instance to get corrupted and should only be used if Minecraft is frozen for some reason"),
            QMessageBox::Question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No);
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box));
        QCOMPARE(box->windowTitle(), QStringLiteral("Принудительно закрыть Minecraft?"));
        QStringList buttons;
        for (QAbstractButton *button : box->buttons())
            buttons << button->text();
        buttons.sort();
        QCOMPARE(buttons, (QStringList{QStringLiteral("&Да"), QStringLiteral("&Нет"), QStringLiteral("Отмена")}));
        QVERIFY(UiShots::save(box, QStringLiteral("themes"), QStringLiteral("russian-message-box")));
        // Escape answers with the safe choice.
        QTest::keyClick(box, Qt::Key_Escape);
        QTRY_VERIFY(!box->isVisible());
        QCOMPARE(box->standardButton(box->clickedButton()), QMessageBox::Cancel);
        delete box;
    }
};

QTEST_MAIN(RussianInterfaceTest)
#include "tst_RussianInterface.moc"
