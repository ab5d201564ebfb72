/*
 * Drives the long question box with synthetic mouse and key events and checks its texts, its
 * dialog result, its optional tick box and which links in the body get opened. Widgets are found
 * by object name or by translated button text, so these tests depend on both. Two tests are table
 * driven: Qt Test runs the slot once for each row that its _data partner adds. A fresh box is
 * built for every run, and input is sent only after its window has been exposed.
 */
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTextBrowser>

#include "support/ui/LinkRecorder.h"
#include "support/ui/RussianTexts.h"
#include "support/ui/UiShots.h"
#include "ui/download/ScrollMessageBox.h"
#include "LinkClicks.h"

namespace {

// Compares the whole caption, so callers pass the translated text. The first match wins, and
// nullptr comes back when no button carries that caption.
QPushButton *buttonNamed(QWidget *box, const QString &text)
{
    for (QPushButton *button : box->findChildren<QPushButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

enum class Ending { Ok, Cancel, Escape, Close };

}  // namespace

// The macro specialises a Qt template, so it has to stand outside the unnamed namespace. It lets
// an Ending travel through the test table as a QVariant.
Q_DECLARE_METATYPE(Ending)

// The long question box: its option, its endings and the links of its body.
class ScrollMessageBoxTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Keeps standard paths in test locations, away from the user's own settings and data.
        QStandardPaths::setTestModeEnabled(true);
        RussianTexts::allowNames({"Disable unavailable mods"});
    }

    void showsTheTexts()
    {
        // The texts the update check gives it, in the interface language; its option it shows as
        // it is in every language.
        const QString title = QCoreApplication::translate("ResourceUpdateDialog", "Failed to check for updates");
        const QString question = QCoreApplication::translate("ResourceUpdateDialog", "Could not check or get the following resources for updates:<br>Do you wish to proceed without those resources?");
        ScrollMessageBox box(nullptr, title, question, "Mod name: A<br><br>Mod name: B<br>", "Disable unavailable mods");
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QCOMPARE(box.windowTitle(), title);
        QCOMPARE(box.findChild<QLabel *>("label")->text(), question);
        auto *browser = box.findChild<QTextBrowser *>("textBrowser");
        // The body is read as markup here: each <br> turns into one newline, so the pair between
        // the two names leaves an empty line.
        QCOMPARE(browser->toPlainText(), QStringLiteral("Mod name: A\n\nMod name: B\n"));
        QVERIFY(buttonNamed(&box, QCoreApplication::translate("ScrollMessageBox", "OK")));
        QVERIFY(buttonNamed(&box, QCoreApplication::translate("ScrollMessageBox", "Cancel")));
        // Being the default button, OK is what Return triggers in this box.
        QVERIFY(buttonNamed(&box, QCoreApplication::translate("ScrollMessageBox", "OK"))->isDefault());
        UiShots::save(&box, "download", "ScrollMessageBox");

        // A body without markup stays as it was written.
        ScrollMessageBox plain(nullptr, "t", "q", "a < b & c");
        // Read as markup, the "<" and "&" could be swallowed or changed. The text is set by the
        // constructor, so this box need not be shown.
        QCOMPARE(plain.findChild<QTextBrowser *>("textBrowser")->toPlainText(), QStringLiteral("a < b & c"));
    }

    // The tick column says whether the test ticks the option, the checked column what
    // isOptionChecked() must say afterwards. A ticked option still reads as ticked after Cancel,
    // so a caller has to look at the dialog result before acting on it.
    void endings_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<Ending>("ending");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("checked");

        QTest::newRow("no option, OK") << QString() << false << Ending::Ok << int(QDialog::Accepted) << false;
        QTest::newRow("option left clear, OK") << "Disable unavailable mods" << false << Ending::Ok << int(QDialog::Accepted) << false;
        QTest::newRow("option ticked, OK") << "Disable unavailable mods" << true << Ending::Ok << int(QDialog::Accepted) << true;
        QTest::newRow("option ticked, Cancel") << "Disable unavailable mods" << true << Ending::Cancel << int(QDialog::Rejected) << true;
        QTest::newRow("Escape") << QString() << false << Ending::Escape << int(QDialog::Rejected) << false;
        QTest::newRow("window closed") << "x" << false << Ending::Close << int(QDialog::Rejected) << false;
    }
    void endings()
    {
        QFETCH(QString, option);
        QFETCH(bool, tick);
        QFETCH(Ending, ending);
        QFETCH(int, result);
        QFETCH(bool, checked);

        ScrollMessageBox box(nullptr, "t", "q", "body", option);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        auto *check = box.findChild<QCheckBox *>("optionCheckBox");
        // isVisible() is true only while the parents are visible too, so this check needs the box
        // to be on screen. An empty option text means that no check box is offered.
        QCOMPARE(check->isVisible(), !option.isEmpty());
        if (!option.isEmpty())
            QCOMPARE(check->text(), option);
        if (tick) {
            // Space toggles a focused check box whatever its width, while a click in the middle of
            // a wide one may fall outside its clickable part.
            check->setFocus();
            QTest::keyClick(check, Qt::Key_Space);
        }
        switch (ending) {
        case Ending::Ok:
            QTest::mouseClick(buttonNamed(&box, QCoreApplication::translate("ScrollMessageBox", "OK")), Qt::LeftButton);
            break;
        case Ending::Cancel:
            QTest::mouseClick(buttonNamed(&box, QCoreApplication::translate("ScrollMessageBox", "Cancel")), Qt::LeftButton);
            break;
        case Ending::Escape:
            QTest::keyClick(&box, Qt::Key_Escape);
            break;
        case Ending::Close:
            // Closing a visible QDialog goes through reject(), hence the Rejected result in the
            // table.
            box.close();
            break;
        }
        QCOMPARE(box.result(), result);
        QCOMPARE(box.isOptionChecked(), checked);
    }

    // The body comes from outside: only web links reach the browser.
    void opensOnlyWebLinks_data()
    {
        QTest::addColumn<QString>("href");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://example.org/mod" << true;
        QTest::newRow("http") << "http://example.org/mod" << true;
        QTest::newRow("local file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("custom scheme") << "mailto:someone@example.org" << false;
    }
    void opensOnlyWebLinks()
    {
        QFETCH(QString, href);
        QFETCH(bool, opened);
        LinkRecorder links;
        ScrollMessageBox box(nullptr, "t", "q", QStringLiteral("Before<br><a href='%1'>the fix</a><br>after").arg(href));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        auto *browser = box.findChild<QTextBrowser *>("textBrowser");
        QVERIFY(clickText(browser, "the fix"));
        // The whole list is compared, so a link opened twice fails as well as one wrongly opened
        // or left out.
        QCOMPARE(links.opened, opened ? QList<QUrl>{QUrl(href)} : QList<QUrl>{});
        // The box itself never navigates away from its body.
        QVERIFY(browser->toPlainText().contains("Before"));
        QVERIFY(box.isVisible());
    }
};

// Generates main() with the application object. The .moc include after it is needed because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(ScrollMessageBoxTest)
#include "tst_ScrollMessageBox.moc"
