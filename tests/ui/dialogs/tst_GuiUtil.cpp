/*
 * Checks three helpers that handle text on its way out of the launcher: the cutting of long logs,
 * the upload to a paste service and the masking of private data on the clipboard. The upload runs
 * against a local fake web service, with an answerer for the questions it asks, and is judged by
 * the returned link, the clipboard, the boxes shown and the requests received. Clipboard and
 * top-level windows are shared by the whole process, so the upload test sets a known clipboard
 * text first and removes leftover boxes at the end.
 */
#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QTest>

#include "support/ui/ModalAnswerer.h"
#include "ui/dialogs/GuiUtil.h"
#include "net/NetTestSupport.h"
#include "support/FakeWebService.h"
#include "core/GlobalSettingKeys.h"

namespace {

// The message boxes shown without waiting, by title.
QStringList openBoxTexts(const QString &title)
{
    QStringList texts;
    // Walks the top-level widgets because a box that does not wait is not handed back to the
    // caller; hidden ones are skipped.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        if (box && box->isVisible() && box->windowTitle() == title)
            texts << box->text();
    }
    return texts;
}

}  // namespace

class GuiUtilTest : public QObject {
    Q_OBJECT

private slots:
    void truncation_data()
    {
        QTest::addColumn<int>("parts");
        QTest::addColumn<bool>("truncated");
        QTest::newRow("exactly the limit") << 25000 << false;
        QTest::newRow("one part over") << 25001 << true;
        QTest::newRow("far over") << 60000 << true;
    }
    void truncation()
    {
        QFETCH(int, parts);
        QFETCH(bool, truncated);
        QStringList lines;
        for (int i = 0; i < parts; ++i)
            lines << QStringLiteral("line %1").arg(i);
        // No line break at the end, so splitting the text again gives exactly as many parts as
        // were joined.
        const QString log = lines.join(QLatin1Char('\n'));
        const QString result = truncateLogForLogService(log);
        if (!truncated) {
            QCOMPARE(result, log);
            return;
        }
        const QStringList out = result.split(QLatin1Char('\n'));
        // head, the banner (10 empty, 5 text lines, 10 empty) and the last 14901 parts
        QCOMPARE(out.size(), 10000 + 9 + 5 + 10 + 14901);
        QCOMPARE(out.at(9999), QStringLiteral("line 9999"));
        QCOMPARE(out.at(10000), QString());
        QCOMPARE(out.at(10009), QString(60, QLatin1Char('-')));
        QCOMPARE(out.at(10010), QStringLiteral("----------------------- Log truncated ----------------------"));
        QCOMPARE(out.at(10012).size(), 60);
        QVERIFY(out.at(10012).startsWith(QLatin1String("----- Middle portion omitted to fit ")));
        QCOMPARE(out.last(), QStringLiteral("line %1").arg(parts - 1));
        QCOMPARE(out.at(out.size() - 14901), QStringLiteral("line %1").arg(parts - 14901));
    }

    // The link a paste service answers ends on the clipboard and in a rich-text box: only a
    // web address is taken, and its text is shown escaped.
    void uploadedLink_data()
    {
        using Buttons = QList<QMessageBox::StandardButton>;
        QTest::addColumn<Buttons>("answers");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("link");  // empty: no result
        QTest::addColumn<QString>("shown");  // a part of the finished box, or of the failure box
        // The reply ends in a line break that the expected link lacks, and "&" turns into "&amp;"
        // only in the text shown, not in the link.
        QTest::newRow("web link") << Buttons{QMessageBox::Yes} << QByteArray("https://paste.example.invalid/abc?a=1&b=2\n")
                                  << "https://paste.example.invalid/abc?a=1&b=2"
                                  << "<a href=\"https://paste.example.invalid/abc?a=1&amp;b=2\">";
        QTest::newRow("script link") << Buttons{QMessageBox::Yes} << QByteArray("javascript:alert(1)\n") << "" << "malformed response body";
        // Begins like a web address, so a check of the scheme alone would let its tags into the
        // rich-text box.
        QTest::newRow("markup in the link") << Buttons{QMessageBox::Yes} << QByteArray("https://x.invalid/\"><b>bold</b>\n") << ""
                                            << "malformed response body";
        QTest::newRow("declined") << Buttons{QMessageBox::No} << QByteArray("https://paste.example.invalid/abc\n") << "" << "";
    }
    void uploadedLink()
    {
        using Buttons = QList<QMessageBox::StandardButton>;
        QFETCH(Buttons, answers);
        QFETCH(QByteArray, reply);
        QFETCH(QString, link);
        QFETCH(QString, shown);
        FakeWebService service;
        QVERIFY(service.start());
        service.route("POST", "/", FakeReply::text(reply));
        TestApplication application;
        QNetworkAccessManager network;
        application.networkManager = &network;
        // Both settings are registered before they get a value, and have one before uploadPaste
        // runs. The base address leads to the fake service, which is why the question names
        // 127.0.0.1.
        application.settings()->registerSetting(GlobalSettingKeys::PastebinType);
        application.settings()->registerSetting(GlobalSettingKeys::PastebinCustomAPIBase);
        application.settings()->set("PastebinType", 0);
        application.settings()->set("PastebinCustomAPIBase", service.baseUrl() + "/");
        // A marker: if it is still there after a failed or declined upload, the clipboard was left
        // alone.
        QApplication::clipboard()->setText(QStringLiteral("before"));

        ModalAnswerer answerer(answers);
        const auto result = GuiUtil::uploadPaste(QStringLiteral("latest.log"), QStringLiteral("a log line\n"), nullptr);
        // An absent result counts as an empty link, which is how the failing rows write it.
        QCOMPARE(result.value_or(QString()), link);
        QVERIFY(answerer.texts.value(0).contains(QLatin1String("You are about to upload \"latest.log\" to 127.0.0.1.")));
        if (!link.isEmpty()) {
            QCOMPARE(QApplication::clipboard()->text(), link);
            // Index 0 is the question before the upload, index 1 the box that ends it.
            QCOMPARE(answerer.titles.value(1), QStringLiteral("Upload finished"));
            QVERIFY2(answerer.texts.value(1).contains(shown), qPrintable(answerer.texts.value(1)));
            return;
        }
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
        QVERIFY(!answerer.titles.contains(QStringLiteral("Upload finished")));
        if (shown.isEmpty()) {
            // After a "No" nothing may have been sent, not even a request that is then dropped.
            QVERIFY(service.requests().isEmpty());
            return;
        }
        // The failure box does not wait; it may come up while the progress dialog still runs.
        QStringList failures = openBoxTexts(QStringLiteral("Failed to upload logs!"));
        // The answerer may have met the failure box already, so its records are added to the boxes
        // still open. Together they must give exactly one.
        for (int i = 0; i < answerer.titles.size(); ++i) {
            if (answerer.titles.at(i) == QLatin1String("Failed to upload logs!"))
                failures << answerer.texts.at(i);
        }
        QVERIFY2(failures.size() == 1 && failures.first().contains(shown), qPrintable(failures.join('|')));
        // A box left open would be counted by openBoxTexts in a later row.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMessageBox *>(widget))
                widget->deleteLater();
        }
    }

    void clipboardIsAnonymised()
    {
        // The user's folder name becomes eight asterisks whatever its length, and both parts of
        // the session token, "a" and "b", go.
        GuiUtil::setClipboardText(QStringLiteral("Loading /home/player/.minecraft (Session ID is token:a:b)"));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Loading /home/********/.minecraft (Session ID is <SESSION_TOKEN>)"));
    }
};

QTEST_MAIN(GuiUtilTest)
#include "tst_GuiUtil.moc"
