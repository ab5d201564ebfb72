/*
 * Puts questions through QuestionBox::ask and answers the resulting modal box with real clicks and
 * key presses. Since ask returns the answer itself, nothing after the call can operate the box, so
 * answers() queues answerWhenShown first. That callback runs inside the box's event loop, records
 * the buttons, check box and default in members, and then closes the box with the wanted input.
 * Once ask has returned, the answer and the recorded members are compared with the data row. The
 * members describe the latest box only.
 */
#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/UserQuestion.h"
#include "support/ui/RussianTexts.h"
#include "support/ui/UiShots.h"
#include "ui/messagebox/QuestionBox.h"

// Declares the metatype for the "question" column and its QFETCH. The macro has to stand at global
// scope, so it comes ahead of the anonymous namespace.
Q_DECLARE_METATYPE(UserQuestion)

namespace {

// How the test answers the box once it shows.
enum class Press { Yes, No, Cancel, FirstChoice, SecondChoice, Escape, Enter };

// The base question of several rows. It is returned by value, so a row can add a check box or a
// default to its copy without changing the others.
UserQuestion yesNo()
{
    UserQuestion question;
    question.title = QObject::tr("Rename instance folder");
    question.text = QStringLiteral("Would you also like to rename the instance folder?");
    question.buttons = UserQuestion::Yes | UserQuestion::No;
    return question;
}

// A standard button as Qt names it in the interface language, without its accelerator.
QString standard(const char *text)
{
    // Qt looks up its standard button texts in the "QPlatformTheme" context, so the source text
    // must match Qt's own, ampersand included: "&Yes" but plain "Cancel". Untranslated, "&Yes"
    // comes out as "Yes".
    return QCoreApplication::translate("QPlatformTheme", text).remove(u'&');
}

}  // namespace

// The logic's questions as the player meets them: one message box each, with the standard
// answers, the extra ones and the check box the question names, and the answer the player gave.
class QuestionBoxTest : public QObject {
    Q_OBJECT

    QStringList m_seenButtons;
    bool m_checkBoxShown = false;
    QString m_defaultText;

    // Queues itself again on each pass of the event loop until a QMessageBox is the active modal
    // widget, so a call that opens one must follow. The lambda copies its arguments because this
    // function has returned by the time it runs.
    void answerWhenShown(Press press, bool tick, const QString &shot)
    {
        QTimer::singleShot(0, this, [=, this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box) {
                answerWhenShown(press, tick, shot);
                return;
            }
            m_seenButtons.clear();
            for (QAbstractButton *button : box->buttons())
                m_seenButtons << button->text().remove(u'&');
            m_checkBoxShown = box->checkBox() != nullptr;
            m_defaultText = box->defaultButton() ? box->defaultButton()->text().remove(u'&') : QString();
            // Ticking has to come before the answer, which closes the box. The click lands 6
            // pixels from the left edge, on the indicator, because the centre of a stretched check
            // box can lie beyond its clickable label.
            if (tick && box->checkBox())
                QTest::mouseClick(box->checkBox(), Qt::LeftButton, {}, QPoint(6, box->checkBox()->height() / 2));
            UiShots::save(box, QStringLiteral("dialogs"), shot);
            // Extra choices have no StandardButton to look them up by, so they are found by their
            // visible text. The loop may run on after the click, as the modal loop ends only once
            // this callback returns.
            const auto clickNamed = [box](const QString &text) {
                for (QAbstractButton *button : box->buttons()) {
                    if (button->text().remove(u'&') == text)
                        QTest::mouseClick(button, Qt::LeftButton);
                }
            };
            switch (press) {
            case Press::Yes: QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton); break;
            case Press::No: QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton); break;
            case Press::Cancel: QTest::mouseClick(box->button(QMessageBox::Cancel), Qt::LeftButton); break;
            case Press::FirstChoice: clickNamed(QObject::tr("Update existing instance")); break;
            case Press::SecondChoice: clickNamed(QObject::tr("Create new instance")); break;
            case Press::Escape: QTest::keyClick(box, Qt::Key_Escape); break;
            case Press::Enter: QTest::keyClick(box, Qt::Key_Return); break;
            }
        });
    }

private slots:
    void initTestCase()
    {
        // The questions' texts are shortened from the logic's, which the test does not fill in.
        RussianTexts::allowNames({QStringLiteral("Would you also like to rename the instance folder?"),
                                  QStringLiteral("One or more of your instances are from this same modpack.")});
    }

    void answers_data()
    {
        // In each row either "button" names a standard answer and "choice" is -1, or "button" is
        // NoButton and "choice" is an index into the question's choices.
        QTest::addColumn<UserQuestion>("question");
        QTest::addColumn<int>("press");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QStringList>("buttons");

        const QStringList yesNoButtons = {standard("&Yes"), standard("&No")};
        QTest::newRow("yes") << yesNo() << int(Press::Yes) << false << int(UserQuestion::Yes) << -1 << false << yesNoButtons;
        QTest::newRow("no") << yesNo() << int(Press::No) << false << int(UserQuestion::No) << -1 << false << yesNoButtons;
        // The question offers no Cancel, so Escape has to come back as No and not as NoButton.
        QTest::newRow("escape is no") << yesNo() << int(Press::Escape) << false << int(UserQuestion::No) << -1 << false << yesNoButtons;

        UserQuestion remember = yesNo();
        remember.checkBoxText = QObject::tr("&Remember my choice");
        // The tick must be reported with a No as well, not just with a Yes.
        QTest::newRow("ticked and no") << remember << int(Press::No) << true << int(UserQuestion::No) << -1 << true << yesNoButtons;
        QTest::newRow("not ticked") << remember << int(Press::Yes) << false << int(UserQuestion::Yes) << -1 << false << yesNoButtons;

        UserQuestion linked = yesNo();
        linked.icon = UserQuestion::Icon::Warning;
        // Yes is the first button listed, so a No from Enter shows that the question's own default
        // was used.
        linked.defaultButton = UserQuestion::No;
        QTest::newRow("enter takes the default") << linked << int(Press::Enter) << false << int(UserQuestion::No) << -1 << false
                                                 << yesNoButtons;

        UserQuestion update;
        update.icon = UserQuestion::Icon::Information;
        update.title = QObject::tr("Similar modpack was found!");
        update.text = QStringLiteral("One or more of your instances are from this same modpack.");
        update.buttons = UserQuestion::Cancel;
        update.choices = {{QObject::tr("Update existing instance"), UserQuestion::Role::Accept},
                          {QObject::tr("Create new instance"), UserQuestion::Role::Reset}};
        const QStringList updateButtons = {standard("Cancel"), QObject::tr("Update existing instance"), QObject::tr("Create new instance")};
        QTest::newRow("first choice") << update << int(Press::FirstChoice) << false << int(UserQuestion::NoButton) << 0 << false
                                      << updateButtons;
        QTest::newRow("second choice") << update << int(Press::SecondChoice) << false << int(UserQuestion::NoButton) << 1 << false
                                       << updateButtons;
        QTest::newRow("cancel beside choices") << update << int(Press::Cancel) << false << int(UserQuestion::Cancel) << -1 << false
                                               << updateButtons;
    }

    void answers()
    {
        QFETCH(UserQuestion, question);
        QFETCH(int, press);
        QFETCH(bool, tick);
        QFETCH(int, button);
        QFETCH(int, choice);
        QFETCH(bool, checked);
        QFETCH(QStringList, buttons);

        // The row "ticked and no" is saved as "question-ticked-and-no".
        const QString shot = QStringLiteral("question-") + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
        answerWhenShown(Press(press), tick, shot);
        const UserQuestion::Answer answer = QuestionBox::ask(question);
        QCOMPARE(answer.button, button);
        QCOMPARE(answer.choice, choice);
        QCOMPARE(answer.checked, checked);
        // Button order depends on the platform's layout, so both lists are sorted and only their
        // contents are compared.
        QStringList seen = m_seenButtons;
        seen.sort();
        buttons.sort();
        QCOMPARE(seen, buttons);
        QCOMPARE(m_checkBoxShown, !question.checkBoxText.isEmpty());
        if (question.defaultButton == UserQuestion::No)
            QCOMPARE(m_defaultText, standard("&No"));
    }
};

QTEST_MAIN(QuestionBoxTest)
#include "tst_QuestionBox.moc"
