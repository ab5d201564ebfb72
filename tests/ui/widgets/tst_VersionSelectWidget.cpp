/*
 * Drives VersionSelectWidget and its list view against version lists served by a local fixture:
 * preselection, reloading, failure, searching, date display, the label of an empty list and
 * filters. A test adds versions to the fixture, publishes them, and passes the fixture's list to
 * initialize(), which starts a load when the list is not loaded yet. The load runs in the event
 * loop, so the tests wait for the progress bar to disappear before they look at rows or selection.
 * The fixture is built anew for each test, and versions must be added before publish() and
 * published before the widget is initialized.
 */
#include "ui/VersionListFixture.h"
#include "support/ui/RussianTexts.h"
#include "support/ui/UiShots.h"

#include "game/VersionProxyModel.h"
#include "ui/widgets/VersionListView.h"
#include "ui/widgets/VersionSelectWidget.h"

#include <QAbstractItemModelTester>
#include <QDate>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTest>

namespace {

const QString game = QStringLiteral("net.minecraft");

// No selection gives an empty string, so tests can compare without checking for null first.
QString selected(const VersionSelectWidget &widget)
{
    const BaseVersion::Ptr version = widget.selectedVersion();
    return version ? version->descriptor() : QString();
}

// Takes only the viewport, which leaves the header's text out of the search for the label.
QImage viewportPicture(QAbstractItemView *view)
{
    return view->viewport()->grab().toImage();
}

}  // namespace

class VersionSelectWidgetTest : public QObject {
    Q_OBJECT

    std::unique_ptr<VersionListFixture> fixture;

    // 1.20.1 is the newest; `recommended` names the recommended ones.
    void publishGame(const QStringList &recommended)
    {
        const QStringList versions{"1.19", "1.19.4", "1.20", "1.20.1"};
        // The day grows with the index, so 1.20.1 has day 3 and comes first in the view. The rows
        // are 0: 1.20.1, 1: 1.20, 2: 1.19.4, 3: 1.19, and the tests below use these numbers.
        for (int day = 0; day < versions.size(); ++day)
            fixture->addVersion(game, versions.at(day), day, recommended.contains(versions.at(day)));
        fixture->publish();
    }

    // Shows a widget over the game's list and waits for its load to end.
    bool loadGame(VersionSelectWidget &widget)
    {
        widget.resize(420, 300);
        // Must come before the wait: a child of a hidden window is never visible, so the bar would
        // look finished at once.
        widget.show();
        widget.initialize(fixture->list(game).get());
        auto *bar = widget.findChild<QProgressBar *>("sneakyProgressBar");
        // Waits for rows as well as for the bar to go, and returns false after 20 seconds; callers
        // wrap it in QVERIFY.
        return QTest::qWaitFor([&] { return !bar->isVisible() && widget.hasVersions(); }, 20000);
    }

    QLineEdit *searchField(VersionSelectWidget &widget) { return widget.findChild<QLineEdit *>("search"); }

private slots:
    void init()
    {
        fixture = std::make_unique<VersionListFixture>();
        // A failure here makes QTest skip the test function, so no test runs against a fixture
        // that did not start.
        QVERIFY(fixture->started);
    }
    void cleanup() { fixture.reset(); }

    void preselection_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("recommended");
        QTest::addColumn<QString>("expected");
        QTest::newRow("current version") << "1.19.4" << QStringList{"1.20"} << "1.19.4";
        // A current version that the list does not have is ignored, as if none had been given.
        QTest::newRow("current absent: recommended") << "1.7.10" << QStringList{"1.20"} << "1.20";
        QTest::newRow("no current: recommended") << "" << QStringList{"1.20"} << "1.20";
        // 1.20.1 is row 0 and 1.19 row 3, so "lowest" means furthest down the list, here the
        // oldest, and not the smallest row number.
        QTest::newRow("several recommended: the lowest row") << "" << QStringList{"1.20.1", "1.19"} << "1.19";
        // Without a recommended version the proxy answers its first row: the newest.
        QTest::newRow("current absent, none recommended") << "1.7.10" << QStringList{} << "1.20.1";
    }
    void preselection()
    {
        QFETCH(QString, current);
        QFETCH(QStringList, recommended);
        QFETCH(QString, expected);
        publishGame(recommended);
        VersionSelectWidget widget;
        // Watches the proxy model during the whole load and fails the test if its signals or
        // indexes become inconsistent.
        QAbstractItemModelTester tester(widget.view()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy changed(&widget, &VersionSelectWidget::selectedVersionChanged);
        // Given before initialize(), because the preselection happens as soon as the load ends.
        widget.setCurrentVersion(current);
        widget.resize(420, 300);
        widget.show();
        // Where the search field ends when the loaded list preselects, at once: the bar's room
        // goes to the list then, not a frame later.
        auto *search = widget.findChild<QLineEdit *>("search");
        // -1 means nothing has been recorded, so the lambda keeps the value of the first signal
        // only. A QRect's bottom() is its last row: in a widget 300 high, a field ending at 299
        // gives 300 - 300 = 0, no band left below it.
        int bandAtSelection = -1;
        connect(&widget, &VersionSelectWidget::selectedVersionChanged, &widget, [&] {
            if (bandAtSelection < 0)
                bandAtSelection = widget.height() - (search->geometry().bottom() + 1);
        });
        widget.initialize(fixture->list(game).get());
        auto *bar = widget.findChild<QProgressBar *>("sneakyProgressBar");
        // The load needs the event loop, which has not run since initialize(), so the bar must
        // still be there.
        QVERIFY(bar->isVisible());
        // Nothing loaded yet: a busy bar, not one that stands at "0%".
        QCOMPARE(bar->maximum(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!bar->isVisible(), 20000);
        if (!expected.isEmpty())
            QCOMPARE(bandAtSelection, 0);
        QCOMPARE(VersionListFixture::shown(widget.view()), (QStringList{"1.20.1", "1.20", "1.19.4", "1.19"}));
        QCOMPARE(selected(widget), expected);
        if (expected.isEmpty()) {
            QVERIFY(changed.isEmpty());
        } else {
            // One signal for the whole load: a receiver does not see passing choices before the
            // final one.
            QCOMPARE(changed.size(), 1);
            QCOMPARE(changed.last().at(0).value<BaseVersion::Ptr>()->descriptor(), expected);
        }
        // One data row is enough for the checks that do not depend on the preselection; here
        // 1.19.4 is the current version and sits in row 2, marked as installed.
        if (current == "1.19.4") {
            QCOMPARE(widget.view()->model()->index(2, 0).data().toString(), VersionProxyModel::tr("%1 (installed)").arg("1.19.4"));
            // The release date is written as the interface language writes dates.
            const QAbstractItemModel *model = widget.view()->model();
            // Finds the column by its translated heading. If it is missing, the loop ends at
            // columnCount() and the index is invalid, which the check below catches.
            int releasedColumn = 0;
            while (releasedColumn < model->columnCount() && model->headerData(releasedColumn, Qt::Horizontal).toString() != VersionProxyModel::tr("Released"))
                ++releasedColumn;
            const QModelIndex released = model->index(0, releasedColumn);
            QVERIFY(released.isValid());
            // The model holds a date and the delegate turns it into text, so the text must be
            // asked of the delegate.
            const auto *delegate = qobject_cast<QStyledItemDelegate *>(widget.view()->itemDelegateForIndex(released));
            QVERIFY(delegate);
            const QString date = delegate->displayText(released.data(), widget.view()->locale());
            QCOMPARE(date, RussianTexts::russianInstalled() ? QStringLiteral("04.01.2020") : QLocale().toString(QDate(2020, 1, 4), QLocale::ShortFormat));
            UiShots::save(&widget, "dialogs", "VersionSelectWidget");
        }
    }

    void loadedEmptyListLoadsNothing()
    {
        fixture->addEmptyPackage("org.example.empty");
        fixture->publish();
        auto list = fixture->list("org.example.empty");
        // Loads the list before any widget exists, which separates "loaded but empty" from "not
        // loaded yet".
        QVERIFY(runTask(list->getLoadTask()));
        QVERIFY(list->isLoaded());
        // Compared after initialize() to prove that an empty list that is already loaded is not
        // requested again.
        const int requests = fixture->listRequests("org.example.empty");

        VersionSelectWidget widget;
        widget.setEmptyString("Nothing to pick here.");
        QSignalSpy changed(&widget, &VersionSelectWidget::selectedVersionChanged);
        widget.resize(420, 300);
        widget.show();
        widget.initialize(list.get());
        // Checked with no waiting, as no load may start at all.
        QVERIFY(!widget.findChild<QProgressBar *>("sneakyProgressBar")->isVisible());
        QCOMPARE(fixture->listRequests("org.example.empty"), requests);
        QCOMPARE(widget.view()->emptyMode(), VersionListView::EmptyList);
        QVERIFY(!widget.hasVersions());
        QVERIFY(!widget.selectedVersion());
        QVERIFY(changed.isEmpty());
        // The text painted into the viewport is repeated as the accessible description, for screen
        // readers.
        QCOMPARE(widget.view()->accessibleDescription(), QStringLiteral("Nothing to pick here."));
        QVERIFY(VersionListFixture::showsLabel(viewportPicture(widget.view())));
        UiShots::save(&widget, "dialogs", "VersionSelectWidget-empty");
    }

    // A later load leaves the player's choice alone; the explicit steps still select.
    void laterLoadDoesNotPreselectAgain()
    {
        publishGame({"1.20"});
        VersionSelectWidget widget;
        QVERIFY(loadGame(widget));
        QCOMPARE(selected(widget), QStringLiteral("1.20"));

        // Row 3 is 1.19, neither recommended nor the default first row, so the selection can only
        // stay there if the reload respects it.
        const QRect oldest = widget.view()->visualRect(widget.view()->model()->index(3, 0));
        QTest::mouseClick(widget.view()->viewport(), Qt::LeftButton, {}, oldest.center());
        QCOMPARE(selected(widget), QStringLiteral("1.19"));

        const int requests = fixture->listRequests(game);
        widget.loadList(true);
        auto *bar = widget.findChild<QProgressBar *>("sneakyProgressBar");
        QTRY_VERIFY_WITH_TIMEOUT(!bar->isVisible(), 20000);
        // Exactly one more request shows that the list really was fetched again, so the unchanged
        // selection is not due to a skipped load.
        QCOMPARE(fixture->listRequests(game), requests + 1);
        QCOMPARE(selected(widget), QStringLiteral("1.19"));

        widget.selectRecommended();
        QCOMPARE(selected(widget), QStringLiteral("1.20"));
        widget.setCurrentVersion("1.20.1");
        widget.selectCurrent();
        QCOMPARE(selected(widget), QStringLiteral("1.20.1"));
    }

    void failedLoadShowsABoxAndGoesOn()
    {
        fixture->addVersion("org.example.broken", "1.0", 0);
        fixture->publish();
        // The server now answers this package's index with status 500, so the load ends in
        // failure.
        fixture->server.route("GET", "/v1/org.example.broken/index.json", FakeReply::statusOnly(500));
        VersionSelectWidget widget;
        widget.resize(420, 300);
        widget.show();
        widget.initialize(fixture->list("org.example.broken").get());
        auto *bar = widget.findChild<QProgressBar *>("sneakyProgressBar");
        QTRY_VERIFY_WITH_TIMEOUT(!bar->isVisible(), 20000);
        QMessageBox *box = VersionListFixture::shownMessageBox();
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), VersionSelectWidget::tr("Error"));
        // Only the fixed part is compared: filling %1 with nothing leaves the text in front of the
        // reason, which works as long as the placeholder comes last in the translation.
        QVERIFY2(box->text().startsWith(VersionSelectWidget::tr("List update failed:\n%1").arg(QString())), qPrintable(box->text()));
        QCOMPARE(box->icon(), QMessageBox::Warning);
        // The box does not block: nothing modal runs, and the widget stays usable.
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(widget.isEnabled());
        // The failure is told by the box; the view stays in its ordinary empty mode and does not
        // switch to LoadError.
        QCOMPARE(widget.view()->emptyMode(), VersionListView::EmptyList);
        UiShots::save(box, "dialogs", "VersionSelectWidget-loadFailed");
    }

    void typingSearches()
    {
        publishGame({});
        VersionSelectWidget widget;
        QVERIFY(loadGame(widget));
        QLineEdit *field = searchField(widget);
        widget.selectSearch();
        // Created after the load, so the signal of the preselection is not counted.
        QSignalSpy changed(&widget, &VersionSelectWidget::selectedVersionChanged);

        // The keys arrive one by one, so the filter runs for each prefix. The preselected 1.20.1
        // drops out at "1.1", and the selection must move to the first row left.
        QTest::keyClicks(field, "1.19");
        QCOMPARE(VersionListFixture::shown(widget.view()), (QStringList{"1.19.4", "1.19"}));
        QCOMPARE(selected(widget), QStringLiteral("1.19.4"));
        QVERIFY(!changed.isEmpty());

        // Down moves within the list, and past its end the field keeps the key.
        QTest::keyClick(field, Qt::Key_Down);
        QCOMPARE(selected(widget), QStringLiteral("1.19"));
        QTest::keyClick(field, Qt::Key_Down);
        QCOMPARE(selected(widget), QStringLiteral("1.19"));

        // Clearing the text keeps the chosen row.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(field->text(), QString());
        QCOMPARE(VersionListFixture::shown(widget.view()).size(), 4);
        // Row 1 of the two matches is row 3 of the full list: the choice follows the version, not
        // the row number.
        QCOMPARE(selected(widget), QStringLiteral("1.19"));

        QTest::keyClicks(field, "zzz");
        QVERIFY(!widget.hasVersions());
        QVERIFY(!widget.selectedVersion());
        // Losing the selection is announced with a null pointer, so receivers of this signal must
        // be ready for one.
        QCOMPARE(changed.last().at(0).value<BaseVersion::Ptr>(), BaseVersion::Ptr());
        QVERIFY(VersionListFixture::showsLabel(viewportPicture(widget.view())));
        // The list has versions: the label says the search found none, not that there are none.
        QCOMPARE(widget.view()->currentEmptyString(), VersionListView::tr("No versions match \"%1\".").arg("zzz"));
        QCOMPARE(widget.view()->accessibleDescription(), VersionListView::tr("No versions match \"%1\".").arg("zzz"));
        UiShots::save(&widget, "dialogs", "VersionSelectWidget-noMatch");

        // Removes the three letters typed above; an empty search field must bring back both the
        // rows and the general text.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(field, Qt::Key_Backspace);
        QVERIFY(widget.hasVersions());
        QCOMPARE(widget.view()->currentEmptyString(), VersionListView::tr("No versions are currently available."));
    }

    void arrowKeysInTheSearchField_data()
    {
        QTest::addColumn<int>("startRow");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expectedRow");
        // Row -1 yields an invalid index, which clears the current row; Down then begins at the
        // top.
        QTest::newRow("down without a current row") << -1 << int(Qt::Key_Down) << 0;
        QTest::newRow("down") << 1 << int(Qt::Key_Down) << 2;
        QTest::newRow("up") << 2 << int(Qt::Key_Up) << 1;
        QTest::newRow("up on the first row") << 0 << int(Qt::Key_Up) << 0;
        // At either end the key changes nothing; the selection does not wrap round.
        QTest::newRow("down on the last row") << 3 << int(Qt::Key_Down) << 3;
    }
    void arrowKeysInTheSearchField()
    {
        QFETCH(int, startRow);
        QFETCH(int, key);
        QFETCH(int, expectedRow);
        publishGame({});
        VersionSelectWidget widget;
        QVERIFY(loadGame(widget));
        widget.view()->setCurrentIndex(widget.view()->model()->index(startRow, 0));
        QCOMPARE(widget.view()->currentIndex().row(), startRow);
        // The key goes to the search field, which has to move the list's current row on the user's
        // behalf.
        QTest::keyClick(searchField(widget), Qt::Key(key));
        QCOMPARE(widget.view()->currentIndex().row(), expectedRow);
        QCOMPARE(selected(widget), VersionListFixture::shown(widget.view()).value(expectedRow));
    }

    // The release date is drawn the way the view's locale writes it, so a Russian window must
    // be given the Russian locale along with its translation, as the program's language choice does.
    void releaseDatesReadInTheWindowsLanguage()
    {
        publishGame({});
        VersionSelectWidget widget;
        QVERIFY(loadGame(widget));
        QAbstractItemView *view = widget.view();
        const QAbstractItemModel *model = view->model();
        // Stays -1 when no heading matches, which the check after the loop reports.
        int column = -1;
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString() == VersionProxyModel::tr("Released"))
                column = c;
        QVERIFY(column >= 0);
        // 1.20.1, the newest, came out three days after 2020-01-01.
        const QModelIndex cell = model->index(0, column);
        QCOMPARE(cell.data().toDate(), QDate(2020, 1, 4));
        auto *delegate = qobject_cast<QStyledItemDelegate *>(view->itemDelegateForIndex(cell));
        QVERIFY(delegate);
        // Without the variable the window uses the default locale, so the expected text is built
        // from the same one.
        const QString language = qEnvironmentVariable("TH_UI_LANGUAGE");
        const QLocale windowLocale = language.isEmpty() ? QLocale() : QLocale(language);
        QCOMPARE(delegate->displayText(cell.data(), view->locale()), windowLocale.toString(QDate(2020, 1, 4), QLocale::ShortFormat));
    }

    // The view counts its rows: the label shows exactly while there are none.
    void listViewPaintsItsLabelWhileEmpty()
    {
        VersionListView view;
        // A plain model without the proxy or the widget, so the label is shown to depend on the
        // view's own rows.
        QStandardItemModel model;
        view.setModel(&model);
        view.resize(400, 240);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.currentEmptyString(), VersionListView::tr("No versions are currently available."));
        QVERIFY(VersionListFixture::showsLabel(viewportPicture(&view)));

        model.appendRow(new QStandardItem("1.0"));
        QVERIFY(!VersionListFixture::showsLabel(viewportPicture(&view)));
        // Goes through 2, 1 and 0 rows. Removing one of two must not bring the label back; only
        // the last removal may.
        model.appendRow(new QStandardItem("1.1"));
        model.removeRow(0);
        QVERIFY(!VersionListFixture::showsLabel(viewportPicture(&view)));
        model.removeRow(0);
        QVERIFY(VersionListFixture::showsLabel(viewportPicture(&view)));

        // Only the error mode shows the error text.
        view.setEmptyErrorString("Could not load.");
        // Setting the error text alone changes nothing visible; the mode decides which text is
        // current.
        QCOMPARE(view.currentEmptyString(), VersionListView::tr("No versions are currently available."));
        QVERIFY(!view.header()->isHidden());
        view.setEmptyMode(VersionListView::LoadError);
        QCOMPARE(view.currentEmptyString(), QStringLiteral("Could not load."));
        QCOMPARE(view.accessibleDescription(), QStringLiteral("Could not load."));
        // Nothing loaded, so no column has anything to head.
        QVERIFY(view.header()->isHidden());
        UiShots::save(&view, "dialogs", "VersionListView-loadError");

        // A repaint of a corner away from the label paints no label there.
        QImage corner(view.viewport()->size(), QImage::Format_ARGB32);
        corner.fill(Qt::transparent);
        // Limits the repaint to 8 by 8 pixels, as when only a small part of the view is exposed.
        // The image starts transparent, so stray label pixels would show.
        view.viewport()->render(&corner, QPoint(), QRegion(0, 0, 8, 8));
        QImage whole(view.viewport()->size(), QImage::Format_ARGB32);
        whole.fill(Qt::transparent);
        view.viewport()->render(&whole);
        // Proves that the label is painted in a full render; without it, the zero for the corner
        // would say nothing.
        QVERIFY(VersionListFixture::showsLabel(whole));
        QCOMPARE(VersionListFixture::labelPixels(corner), 0);

        // Rows that arrive after all bring their header back.
        model.appendRow(new QStandardItem("1.2"));
        QVERIFY(!view.header()->isHidden());
        // The header is hidden only while the mode is LoadError and there are no rows; the steps
        // undo one condition at a time.
        model.removeRow(0);
        QVERIFY(view.header()->isHidden());
        view.setEmptyMode(VersionListView::EmptyList);
        QVERIFY(!view.header()->isHidden());
    }

    void exactAndFuzzyFilters()
    {
        for (const auto &[version, parent] : QList<std::pair<QString, QString>>{
                 {"14.23.5", "1.12.2"}, {"47.2.0", "1.20.1"}, {"any-1", ""}, {"47.1.0", "1.20.1"}}) {
            // The text's length serves as the day: 7 for 14.23.5, 5 for any-1 and 6 for both 47.x
            // versions. Two share a day, so their order is not fixed by date and the results are
            // sorted before comparing.
            fixture->addVersion("net.minecraftforge", version, int(version.size()), false, parent);
        }
        fixture->publish();
        VersionSelectWidget widget;
        // Set before the load, so the filter must also hold for rows that arrive later.
        widget.setExactIfPresentFilter(BaseVersionList::ParentGameVersionRole, "1.12.2");
        widget.initialize(fixture->list("net.minecraftforge").get());
        // This widget is never shown, so the bar's visibility would say nothing; the arrival of
        // rows marks the end of the load.
        QTRY_VERIFY_WITH_TIMEOUT(widget.hasVersions(), 20000);
        QStringList shown = VersionListFixture::shown(widget.view());
        shown.sort();
        // any-1 names no parent version and passes: this filter rejects only versions whose parent
        // is present and different.
        QCOMPARE(shown, (QStringList{"14.23.5", "any-1"}));
        // Replaces the earlier filter on the same role and is stricter, so any-1 has to go as
        // well.
        widget.setExactFilter(BaseVersionList::ParentGameVersionRole, "1.20.1");
        shown = VersionListFixture::shown(widget.view());
        shown.sort();
        QCOMPARE(shown, (QStringList{"47.1.0", "47.2.0"}));
        // Matches part of the text: "2." occurs in 47.2.0 but not in 47.1.0.
        widget.setFuzzyFilter(BaseVersionList::VersionRole, "2.");
        QCOMPARE(VersionListFixture::shown(widget.view()), QStringList{"47.2.0"});
    }
};

QTEST_MAIN(VersionSelectWidgetTest)
#include "tst_VersionSelectWidget.moc"
