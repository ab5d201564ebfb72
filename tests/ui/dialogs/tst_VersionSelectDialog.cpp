/*
 * Drives the version dialog as a player would, against a version list the fixture publishes afresh
 * for each test. exec() blocks, so a test that runs the dialog first queues a step through
 * whenListed() and then calls exec(). The step runs inside the dialog's loop once the rows are
 * loaded, clicks or types, and stores what it saw in local variables of the test. The checks on
 * those variables and on the dialog's result follow after exec() has returned.
 */
#include "ui/VersionListFixture.h"
#include "support/ui/RussianTexts.h"
#include "support/ui/UiShots.h"

#include "ui/dialogs/VersionSelectDialog.h"
#include "ui/widgets/VersionSelectWidget.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// The uid under which init() publishes versions and the tests ask for their list; both sides must
// use the same one, or the dialog has no rows.
const QString loader = QStringLiteral("net.minecraftforge");

// Runs `step` inside the dialog's own loop once the dialog shows its rows.
void whenListed(VersionSelectDialog &dialog, std::function<void()> step)
{
    // A zero timer set before exec() fires only when an event loop runs, which here is the
    // dialog's own. The dialog is the timer's context, so the step is dropped if the dialog is
    // destroyed first.
    QTimer::singleShot(0, &dialog, [&dialog, step = std::move(step)] {
        VersionSelectWidget *widget = dialog.versionSelectWidget();
        auto *bar = widget->findChild<QProgressBar *>("sneakyProgressBar");
        // Rows alone are not enough: the progress bar must be gone too, so that a step does not
        // act on a list still loading. After 20 seconds the dialog is rejected, which ends exec()
        // and leaves the test's variables at their starting values.
        if (!QTest::qWaitFor([&] { return widget->hasVersions() && !bar->isVisible(); }, 20000)) {
            dialog.reject();
            return;
        }
        step();
        // A step that did not end the dialog fails the test instead of hanging it.
        QTimer::singleShot(0, &dialog, [&dialog] {
            // -1 is neither Accepted (1) nor Rejected (0), so the comparison after exec() fails
            // whichever result the test expects. A dialog the step has already ended is hidden and
            // keeps its result.
            if (dialog.isVisible())
                dialog.done(-1);
        });
    });
}

QPushButton *button(VersionSelectDialog &dialog, QDialogButtonBox::StandardButton which)
{
    return dialog.findChild<QDialogButtonBox *>("buttonBox")->button(which);
}

// The point is in the coordinates of the view's viewport, so a click there has to be sent to
// viewport(), not to the view itself.
QPoint rowCentre(VersionSelectDialog &dialog, int row)
{
    QAbstractItemView *view = dialog.versionSelectWidget()->view();
    return view->visualRect(view->model()->index(row, 0)).center();
}

}  // namespace

class VersionSelectDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<VersionListFixture> fixture;

private slots:
    // The caller's title, as the version page would give it.
    void initTestCase() { RussianTexts::allowNames({QStringLiteral("Choose Forge version")}); }
    void init()
    {
        fixture = std::make_unique<VersionListFixture>();
        QVERIFY(fixture->started);
        fixture->addVersion(loader, "47.1.0", 1, false, "1.20.1");
        fixture->addVersion(loader, "47.2.0", 2, true, "1.20.1");
        fixture->addVersion(loader, "14.23.5", 0, true, "1.12.2");
        // No game version is given here; doubleClickPicks() expects this row to pass the 1.20.1
        // filter all the same, while 14.23.5 for 1.12.2 is dropped.
        fixture->addVersion(loader, "47.3.0", 3, false, "");
        fixture->publish();
    }
    void cleanup() { fixture.reset(); }

    void texts()
    {
        VersionSelectDialog dialog(fixture->list(loader).get(), "Choose Forge version");
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Choose Forge version"));
        QCOMPARE(dialog.windowModality(), Qt::WindowModal);
        auto *refresh = dialog.findChild<QPushButton *>("refreshButton");
        // Expected texts go through the dialog's own tr(), so the comparison holds in whichever
        // language the tests run.
        QCOMPARE(refresh->text(), VersionSelectDialog::tr("&Refresh"));
        QCOMPARE(refresh->toolTip(), VersionSelectDialog::tr("Reloads the version list."));
        QCOMPARE(button(dialog, QDialogButtonBox::Ok)->text(), VersionSelectDialog::tr("OK"));
        QCOMPARE(button(dialog, QDialogButtonBox::Cancel)->text(), VersionSelectDialog::tr("Cancel"));
        QVERIFY(button(dialog, QDialogButtonBox::Cancel)->isEnabled());
    }

    // The caller's filter and current version, then a double click on another row.
    void doubleClickPicks()
    {
        VersionSelectDialog dialog(fixture->list(loader).get(), "Choose Forge version");
        // Filter, current version and stretched column are set before exec(), as the preselection
        // is made while the list loads.
        dialog.setExactIfPresentFilter(BaseVersionList::ParentGameVersionRole, "1.20.1");
        dialog.setCurrentVersion("47.1.0");
        dialog.setResizeOn(0);
        QStringList shown;
        QString preselected;
        QHeaderView::ResizeMode firstColumn = QHeaderView::Interactive;
        bool searchHasFocus = false;
        whenListed(dialog, [&] {
            VersionSelectWidget *widget = dialog.versionSelectWidget();
            shown = VersionListFixture::shown(widget->view());
            // The selection can be null; an empty string then makes the later comparison fail
            // instead of crashing the step.
            preselected = widget->selectedVersion() ? widget->selectedVersion()->descriptor() : QString();
            firstColumn = widget->view()->header()->sectionResizeMode(0);
            searchHasFocus = widget->findChild<QLineEdit *>("search")->hasFocus();
            UiShots::save(&dialog, "dialogs", "VersionSelectDialog");
            // Row 0 is 47.3.0 while 47.1.0 is preselected, so the final version shows that the
            // double click counted and not the preselection.
            VersionListFixture::doubleClickRow(widget->view(), 0);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(shown, (QStringList{"47.3.0", "47.2.0", "47.1.0"}));
        QCOMPARE(preselected, QStringLiteral("47.1.0"));
        QCOMPARE(firstColumn, QHeaderView::Stretch);
        QVERIFY(searchHasFocus);
        QVERIFY(dialog.selectedVersion());
        QCOMPARE(dialog.selectedVersion()->descriptor(), QStringLiteral("47.3.0"));
    }

    // OK without a selected version still accepts; callers check the version.
    void okWithoutSelection()
    {
        VersionSelectDialog dialog(fixture->list(loader).get(), "Choose");
        whenListed(dialog, [&] {
            // Clears the preselection the dialog made, so that OK is pressed with nothing
            // selected.
            dialog.versionSelectWidget()->view()->setCurrentIndex(QModelIndex());
            QTest::mouseClick(button(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QVERIFY(!dialog.selectedVersion());
    }

    void waysOut_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Cancel") << "Cancel";
        QTest::newRow("Escape") << "Escape";
        QTest::newRow("the window's close button") << "close";
    }
    // Every way out that the window shows works: a greyed Cancel beside a working Escape would
    // tell the player the window cannot be left.
    void waysOut()
    {
        QFETCH(QString, way);
        VersionSelectDialog dialog(fixture->list(loader).get(), "Choose");
        // Starts as false so that a step which never ran fails the test: the timeout in
        // whenListed() also gives Rejected, the very result expected below.
        bool cancelEnabled = false;
        whenListed(dialog, [&] {
            QPushButton *cancel = button(dialog, QDialogButtonBox::Cancel);
            cancelEnabled = cancel->isEnabled();
            if (way == "Cancel")
                QTest::mouseClick(cancel, Qt::LeftButton);
            else if (way == "Escape")
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else
                dialog.close();
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QVERIFY(cancelEnabled);
    }

    // Refresh downloads the list again and keeps what the player chose.
    void refreshReloadsWithoutPreselectingAgain()
    {
        VersionSelectDialog dialog(fixture->list(loader).get(), "Choose");
        int before = 0;
        int after = 0;
        bool reloaded = false;
        QString chosen;
        whenListed(dialog, [&] {
            VersionSelectWidget *widget = dialog.versionSelectWidget();
            // The preselection took the lowest recommended row, 14.23.5.
            QTest::mouseClick(widget->view()->viewport(), Qt::LeftButton, {}, rowCentre(dialog, 0));
            // Counted after the first load has ended, so the difference to `after` is the requests
            // caused by the refresh alone.
            before = fixture->listRequests(loader);
            QTest::mouseClick(dialog.findChild<QPushButton *>("refreshButton"), Qt::LeftButton);
            auto *bar = widget->findChild<QProgressBar *>("sneakyProgressBar");
            reloaded = QTest::qWaitFor([&] { return !bar->isVisible(); }, 20000);
            after = fixture->listRequests(loader);
            chosen = widget->selectedVersion() ? widget->selectedVersion()->descriptor() : QString();
            // The dialog is ended here on purpose; left open, it would be closed with -1.
            dialog.accept();
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QVERIFY(reloaded);
        QCOMPARE(after, before + 1);
        // Had the reload preselected again, this would read 14.23.5.
        QCOMPARE(chosen, QStringLiteral("47.3.0"));
    }
};

QTEST_MAIN(VersionSelectDialogTest)
#include "tst_VersionSelectDialog.moc"
