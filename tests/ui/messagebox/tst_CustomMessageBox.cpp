/*
 * Builds message boxes with CustomMessageBox::selectable on one shared parent widget and checks
 * them as live Qt widgets. The data-driven test first reads a fresh box's properties, then runs it
 * modally with a click queued beforehand, and lastly checks that closing did not destroy it. The
 * other two tests look at the label that carries the text flags and at who owns a check box handed
 * in. Those two delete their box, while the boxes of the data rows stay with the parent.
 */
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include "support/ui/RussianTexts.h"
#include "support/ui/UiShots.h"
#include "ui/messagebox/CustomMessageBox.h"

// m_parent is a widget held by value, so a QApplication has to exist before this object is built;
// QTEST_MAIN creates them in that order.
class CustomMessageBoxTest : public QObject {
    Q_OBJECT

    QWidget m_parent;

private slots:
    void initTestCase()
    {
        // Moves QStandardPaths to Qt's test locations, apart from the user's own settings and
        // caches.
        QStandardPaths::setTestModeEnabled(true);
        // The boxes' texts are the test's own, as a caller would give them.
        RussianTexts::allowNames({QStringLiteral("Remove the world?"), QStringLiteral("It is gone for good."), QStringLiteral("Update the pack?"),
                                  QStringLiteral("Do not ask again")});
    }

    // Every box lets the text be selected and copied and its links followed by mouse and keys.
    void textCanBeSelectedAndLinksFollowed()
    {
        QMessageBox *box = CustomMessageBox::selectable(&m_parent, QStringLiteral("Title"),
                                                        QStringLiteral("See <a href=\"https://example.invalid/\">the notes</a>."));
        // 13 is 1 + 4 + 8: selection by mouse, links by mouse, links by keyboard. The absent 2 is
        // TextSelectableByKeyboard.
        QCOMPARE(int(box->textInteractionFlags()), 13);
        QCOMPARE(box->textInteractionFlags(),
                 Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        // The flags reach the label that shows the text.
        bool found = false;
        for (QLabel *label : box->findChildren<QLabel *>()) {
            if (label->text().contains(QStringLiteral("the notes"))) {
                QCOMPARE(label->textInteractionFlags(), box->textInteractionFlags());
                found = true;
            }
        }
        // Without this check the loop would pass silently when no label carries the text.
        QVERIFY(found);
        delete box;
    }

    void arguments_data()
    {
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("defaultButton");
        QTest::newRow("error") << int(QMessageBox::Critical) << int(QMessageBox::Ok) << int(QMessageBox::NoButton);
        QTest::newRow("confirmation") << int(QMessageBox::Warning) << int(QMessageBox::Yes | QMessageBox::No) << int(QMessageBox::No);
        QTest::newRow("three-way") << int(QMessageBox::Warning) << int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)
                                   << int(QMessageBox::No);
        QTest::newRow("question") << int(QMessageBox::Question) << int(QMessageBox::Yes | QMessageBox::No) << int(QMessageBox::Yes);
    }
    // The box is built from the arguments, unshown, owned by the parent, and kept after closing.
    void arguments()
    {
        QFETCH(int, icon);
        QFETCH(int, buttons);
        QFETCH(int, defaultButton);
        QPointer<QMessageBox> box = CustomMessageBox::selectable(
            &m_parent, QStringLiteral("Remove the world?"), QStringLiteral("It is gone for good."), QMessageBox::Icon(icon),
            QMessageBox::StandardButtons(buttons), QMessageBox::StandardButton(defaultButton));
        QCOMPARE(box->parent(), &m_parent);
        QVERIFY(!box->isVisible());
        QCOMPARE(box->windowTitle(), QStringLiteral("Remove the world?"));
        QCOMPARE(box->text(), QStringLiteral("It is gone for good."));
        QCOMPARE(int(box->icon()), icon);
        QCOMPARE(int(box->standardButtons()), buttons);
        // In the error row the default is NoButton, for which button() finds nothing, so both
        // sides are null.
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::StandardButton(defaultButton)));
        QVERIFY(!box->testAttribute(Qt::WA_DeleteOnClose));

        // exec answers the pressed button; the box stays alive with its parent.
        const QMessageBox::StandardButton pressed = QMessageBox::StandardButton(buttons & QMessageBox::No ? QMessageBox::No : QMessageBox::Ok);
        // exec blocks, so the click is queued first; the zero timer fires once exec's event loop
        // runs.
        QTimer::singleShot(0, box, [box, pressed] { QTest::mouseClick(box->button(pressed), Qt::LeftButton); });
        QCOMPARE(box->exec(), int(pressed));
        // Carries out any pending deleteLater, so that a box scheduled for deletion would already
        // have cleared the QPointer checked next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(box);
        QVERIFY(!box->isVisible());
        // The first box is still alive here, so a different address proves that this call built a
        // new one.
        QVERIFY(CustomMessageBox::selectable(&m_parent, QString(), QString()) != box.data());
        QVERIFY(UiShots::save(box, QStringLiteral("dialogs"), QStringLiteral("CustomMessageBox-") + QTest::currentDataTag()));
    }

    void checkBoxIsAdopted()
    {
        auto *dontAsk = new QCheckBox(QStringLiteral("Do not ask again"));
        QMessageBox *box = CustomMessageBox::selectable(&m_parent, QStringLiteral("Update"), QStringLiteral("Update the pack?"),
                                                        QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No,
                                                        QMessageBox::No, dontAsk);
        QCOMPARE(box->checkBox(), dontAsk);
        QCOMPARE(dontAsk->window(), box);
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box));
        QVERIFY(UiShots::save(box, QStringLiteral("dialogs"), QStringLiteral("CustomMessageBox-checkbox")));
        // The check box was made without a parent; the guard turns null only if deleting the box
        // takes it along.
        QPointer<QCheckBox> guard(dontAsk);
        delete box;
        QVERIFY(guard.isNull());
    }
};

QTEST_MAIN(CustomMessageBoxTest)
#include "tst_CustomMessageBox.moc"
