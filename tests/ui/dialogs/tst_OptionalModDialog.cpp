/*
 * Drives the optional-file dialog by mouse and keyboard and checks the answer that
 * PackFilePrompts::chooseOptionalFiles hands back. Each data row gives the steps, the way of
 * closing and the expected answer. The call returns only once the dialog is closed, so whenModal
 * is armed first and its callback performs the steps and then the closing. The handlers set up
 * through InterfaceSeams are shared by the whole run, so a test that removes them has to install
 * them again.
 */
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

#include "modplatform/modpack/PackFilePrompts.h"
#include "support/ui/UiShots.h"
#include "support/ui/WhenModal.h"
#include "ui/InterfaceSeams.h"
#include "ui/dialogs/OptionalModDialog.h"

namespace {

// What the player does before closing the dialog, one step per word.
enum class Step { SelectAll, DeselectAll, ActivateFirst, ActivateLast, ClickFirstBox, SpaceOnLast };
// How the player closes it.
enum class Ending { Ok, Cancel, Escape, CloseWindow };

// Searches the whole child tree by object name and gives null when no push button has it, so the
// names passed in must match those set in the dialog.
QPushButton *button(QWidget *dialog, const char *name)
{
    return dialog->findChild<QPushButton *>(QString::fromLatin1(name));
}

QPushButton *standardButton(QWidget *dialog, QDialogButtonBox::StandardButton which)
{
    // A missing button box gives null here, and so does a box without the button asked for.
    auto *buttons = dialog->findChild<QDialogButtonBox *>();
    return buttons ? buttons->button(which) : nullptr;
}

// The check indicator of a row, where a player clicks to tick it.
QPoint checkBoxCentre(QListWidget *list, int row)
{
    const QModelIndex index = list->model()->index(row, 0);
    QStyleOptionViewItem option;
    // initFrom sets the option's rect to the whole viewport, so the row's own rect has to be
    // assigned after it.
    option.initFrom(list->viewport());
    option.rect = list->visualRect(index);
    // The style sets aside room for a check indicator only when this feature is set.
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    option.index = index;
    // The point is in viewport coordinates, as visualRect is, so the click has to be sent to the
    // viewport and not to the list.
    return list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list).center();
}

// Moves to the first or last row with the keyboard and activates it with Return.
void activate(QListWidget *list, bool last)
{
    list->setFocus();
    // Return acts on the current item, so Home or End must make the wanted row current first.
    QTest::keyClick(list, last ? Qt::Key_End : Qt::Key_Home);
    QTest::keyClick(list, Qt::Key_Return);
}

// Turns one step into real input events. It runs inside whenModal's callback, while the dialog is
// open, and steps build on each other: the check marks left by one are the start of the next.
void perform(QWidget *dialog, Step step)
{
    auto *list = dialog->findChild<QListWidget *>(QStringLiteral("list"));
    switch (step) {
    case Step::SelectAll:
        QTest::mouseClick(button(dialog, "selectAllButton"), Qt::LeftButton);
        break;
    case Step::DeselectAll:
        QTest::mouseClick(button(dialog, "clearAllButton"), Qt::LeftButton);
        break;
    case Step::ActivateFirst:
        activate(list, false);
        break;
    case Step::ActivateLast:
        activate(list, true);
        break;
    case Step::ClickFirstBox:
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, checkBoxCentre(list, 0));
        break;
    case Step::SpaceOnLast:
        list->setFocus();
        QTest::keyClick(list, Qt::Key_End);
        // Space toggles the check mark of the current item through the view's own key handling, a
        // different path from the activation by Return.
        QTest::keyClick(list, Qt::Key_Space);
        break;
    }
}

// Must come last in the callback, since each of these endings closes the dialog and lets
// chooseOptionalFiles return.
void end(QDialog *dialog, Ending ending)
{
    switch (ending) {
    case Ending::Ok:
        QTest::mouseClick(standardButton(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
        break;
    case Ending::Cancel:
        QTest::mouseClick(standardButton(dialog, QDialogButtonBox::Cancel), Qt::LeftButton);
        break;
    case Ending::Escape:
        QTest::keyClick(dialog, Qt::Key_Escape);
        break;
    case Ending::CloseWindow:
        dialog->close();
        break;
    }
}

}  // namespace

// addColumn and QFETCH pass values through Qt's metatype system, so the column types are declared
// to it before the test class uses them.
Q_DECLARE_METATYPE(QList<Step>)
Q_DECLARE_METATYPE(Ending)
using Answer = std::optional<QStringList>;
// An Answer without a value means the player cancelled. One holding an empty list means the player
// confirmed with nothing ticked.
Q_DECLARE_METATYPE(Answer)

// The optional files of a pack as the player chooses them: the pack installs ask through the
// interface's handler, which runs the dialog over the installer's window.
class OptionalModDialogTest : public QObject {
    Q_OBJECT

    // A pack may list one path twice; the player sees it, and answers for it, once.
    const QStringList m_files{"mods/journeymap.jar", "mods/minimap.jar", "mods/minimap.jar", "resourcepacks/hd.zip"};
    // The same paths with the repeat dropped and the order kept: four files become three rows. It
    // doubles as the expected answer when everything is ticked.
    const QStringList m_rows{"mods/journeymap.jar", "mods/minimap.jar", "resourcepacks/hd.zip"};

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // Without handlers no dialog is asked and every file is kept, as seamAsksInTheDialog
        // checks, so this has to precede the tests.
        InterfaceSeams::install({});
    }
    void cleanupTestCase() { InterfaceSeams::remove(); }

    void playersChoice_data()
    {
        QTest::addColumn<QList<Step>>("steps");
        QTest::addColumn<Ending>("ending");
        QTest::addColumn<Answer>("answer");
        using S = Step;
        QTest::newRow("nothing chosen: all installed disabled") << QList<Step>{} << Ending::Ok << Answer(QStringList{});
        // m_files has minimap.jar at positions 1 and 2, yet the answer names it once.
        QTest::newRow("select all keeps the order, equal names in one row")
            << QList<Step>{S::SelectAll} << Ending::Ok << Answer(m_rows);
        QTest::newRow("deselect all") << QList<Step>{S::SelectAll, S::DeselectAll} << Ending::Ok << Answer(QStringList{});
        QTest::newRow("activating checks") << QList<Step>{S::ActivateLast} << Ending::Ok
                                           << Answer(QStringList{"resourcepacks/hd.zip"});
        // Select All ticks row 0, the first activation unticks it and the second ticks it again,
        // so all three rows are returned.
        QTest::newRow("activating a checked item twice leaves it checked")
            << QList<Step>{S::SelectAll, S::ActivateFirst, S::ActivateFirst} << Ending::Ok << Answer(m_rows);
        // mid(1) leaves out row 0, the one unticked: minimap.jar and hd.zip remain.
        QTest::newRow("activating a checked item unchecks it")
            << QList<Step>{S::SelectAll, S::ActivateFirst} << Ending::Ok << Answer(m_rows.mid(1));
        QTest::newRow("the check box and the space key")
            << QList<Step>{S::ClickFirstBox, S::SpaceOnLast} << Ending::Ok
            << Answer(QStringList{"mods/journeymap.jar", "resourcepacks/hd.zip"});
        // The three rows without an answer tick everything first, so a choice that leaked through
        // a cancelled dialog would show.
        QTest::newRow("cancel") << QList<Step>{S::SelectAll} << Ending::Cancel << Answer();
        QTest::newRow("escape") << QList<Step>{S::SelectAll} << Ending::Escape << Answer();
        QTest::newRow("closing the window") << QList<Step>{S::SelectAll} << Ending::CloseWindow << Answer();
    }
    void playersChoice()
    {
        QFETCH(QList<Step>, steps);
        QFETCH(Ending, ending);
        QFETCH(Answer, answer);

        QWidget installerWindow;
        installerWindow.show();
        // Declared after the window, so it is destroyed first and leaves its parent's child list
        // before the window goes.
        QObject installTask(&installerWindow);
        QWidget *seenParent = nullptr;
        // Only one data row has its dialog saved as an image; the others leave the name empty and
        // skip it.
        const QString shot = QTest::currentDataTag() == QByteArray("the check box and the space key")
                                 ? QStringLiteral("OptionalModDialog")
                                 : QString();
        // The callback runs during the call below, so it may capture the locals by reference. The
        // parent is noted here, while the dialog is certain to exist.
        whenModal<OptionalModDialog>(this, [&](OptionalModDialog *dialog) {
            seenParent = dialog->parentWidget();
            for (const Step step : steps)
                perform(dialog, step);
            if (!shot.isEmpty())
                UiShots::save(dialog, QStringLiteral("dialogs"), shot);
            end(dialog, ending);
        });
        // The task is no widget: the dialog goes over the window it belongs to.
        const Answer got = PackFilePrompts::chooseOptionalFiles(&installTask, m_files);
        // A missing value is replaced by a marker list, so a cancelled answer never compares equal
        // to an empty choice.
        QCOMPARE(got.value_or(QStringList{"<cancelled>"}), answer.value_or(QStringList{"<cancelled>"}));
        QCOMPARE(seenParent, &installerWindow);
    }

    void formAsThePlayerSeesIt()
    {
        OptionalModDialog dialog(nullptr, m_files);
        dialog.show();
        // Child widgets count as shown only with their window, so the form is read after it is
        // exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowTitle(), OptionalModDialog::tr("Select Optional Mods"));
        auto *list = dialog.findChild<QListWidget *>(QStringLiteral("list"));
        QCOMPARE(list->count(), m_rows.size());
        for (int row = 0; row < list->count(); ++row) {
            QCOMPARE(list->item(row)->text(), m_rows[row]);
            QCOMPARE(list->item(row)->checkState(), Qt::Unchecked);
            QVERIFY(list->item(row)->flags() & Qt::ItemIsUserCheckable);
        }
        QCOMPARE(standardButton(&dialog, QDialogButtonBox::Ok)->text(), OptionalModDialog::tr("OK"));
        // Cancel keeps Qt's own translated text, while OK takes its text from the dialog's
        // translations.
        QCOMPARE(standardButton(&dialog, QDialogButtonBox::Cancel)->text(), QCoreApplication::translate("QPlatformTheme", "Cancel"));
        QCOMPARE(button(&dialog, "selectAllButton")->text(), OptionalModDialog::tr("Select All"));
        QCOMPARE(button(&dialog, "clearAllButton")->text(), OptionalModDialog::tr("Deselect All"));
        UiShots::save(&dialog, QStringLiteral("dialogs"), QStringLiteral("OptionalModDialog-fresh"));
    }

    // The interface asks in the dialog; once its handlers are gone, the pack keeps every file.
    void seamAsksInTheDialog()
    {
        whenModal<OptionalModDialog>(this, [](OptionalModDialog *dialog) { dialog->reject(); });
        QCOMPARE(PackFilePrompts::chooseOptionalFiles(nullptr, {"a.jar"}), Answer());

        // No whenModal is armed for the next call, because without handlers no dialog is expected
        // and the file comes straight back.
        InterfaceSeams::remove();
        QCOMPARE(PackFilePrompts::chooseOptionalFiles(nullptr, {"a.jar"}), Answer(QStringList{"a.jar"}));
        // Restores what initTestCase set up, for whatever runs afterwards.
        InterfaceSeams::install({});
    }
};

QTEST_MAIN(OptionalModDialogTest)
#include "tst_OptionalModDialog.moc"
