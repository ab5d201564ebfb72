/*
 * Checks how the resource tree view shares its width among columns and what the tool tip says when
 * a name is cut. Setting a model picks the stretched column from the first header title, and
 * setResizeModes can then replace that choice column by column. The tests use small standard
 * models for the rules themselves and a real mods folder, with jars written on the spot, for the
 * widths of real content. Where a width is measured the view is shown first, and several checks
 * wait for the layout to settle.
 */
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QStyle>
#include <QHelpEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include "content/ModFolderModel.h"
#include "support/ZipFixture.h"
#include "support/ui/UiShots.h"
#include "ui/widgets/ModListView.h"

using Modes = QList<QHeaderView::ResizeMode>;

namespace {

// Lists the modes by column number of the model, so one comparison covers the whole header.
Modes modesOf(const QHeaderView *header)
{
    Modes modes;
    for (int section = 0; section < header->count(); ++section)
        modes << header->sectionResizeMode(section);
    return modes;
}

// A picture column as the pack models give it: a header size hint of the picture's width.
class HintedHeaderModel final : public QStandardItemModel {
public:
    using QStandardItemModel::QStandardItemModel;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Only the second column has a hint. A plain QHeaderView takes such a hint in place of
        // measuring the title, so a longer title would be cut at 64 pixels.
        if (role == Qt::SizeHintRole && orientation == Qt::Horizontal && section == 1)
            return QSize(64, 0);
        return QStandardItemModel::headerData(section, orientation, role);
    }
};

}  // namespace

// The resource tree view: which column takes the free width, from the model's first header.
class ModListViewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void stretchesTheNameColumn_data()
    {
        // The rule in these rows: a first column with a title is stretched; with an empty title
        // the second column is stretched instead. If the empty column is the only one, nothing is
        // stretched.
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<Modes>("modes");
        using M = QHeaderView::ResizeMode;
        QTest::newRow("name first") << QStringList{"Name", "Version", "Size"} << Modes{M::Stretch, M::Interactive, M::Interactive};
        QTest::newRow("check box column first") << QStringList{"", "Name", "Version", "Date"}
                                                << Modes{M::Interactive, M::Stretch, M::Interactive, M::Interactive};
        QTest::newRow("one empty column") << QStringList{""} << Modes{M::Interactive};
        QTest::newRow("one named column") << QStringList{"Name"} << Modes{M::Stretch};
    }
    void stretchesTheNameColumn()
    {
        QFETCH(QStringList, titles);
        QStandardItemModel model(2, int(titles.size()));
        model.setHorizontalHeaderLabels(titles);
        ModListView view;
        view.setModel(&model);
        // Were this on, Qt would stretch the last column whatever its mode says, and it would
        // compete with the name column.
        QVERIFY(!view.header()->stretchLastSection());
        QTEST(modesOf(view.header()), "modes");
    }

    // The whole title of a column shows, arrow and all, also where the model's size hint for the
    // section is narrower than the title.
    void fitsTheTitleBeyondTheModelsHint_data()
    {
        QTest::addColumn<QString>("title");
        // Column 1 is the picture column, so its header carries the sort arrow only when this is
        // 1; 2 is the name column.
        QTest::addColumn<int>("sortedBy");
        QTest::newRow("short, sorted by it") << "Img" << 1;
        QTest::newRow("long, sorted by it") << "Picture of the pack" << 1;
        QTest::newRow("long, sorted by the name") << "Picture of the pack" << 2;
    }
    void fitsTheTitleBeyondTheModelsHint()
    {
        QFETCH(QString, title);
        QFETCH(int, sortedBy);
        HintedHeaderModel model(2, 3);
        model.setHorizontalHeaderLabels({"", title, "Name"});
        ModListView view;
        view.resize(700, 200);
        view.setModel(&model);
        // Setting the model has stretched column 1, since the first title is empty. Moving the
        // stretch to column 2 makes the width of column 1 its own; otherwise free room could hide
        // a title that does not fit.
        view.setResizeModes({QHeaderView::Interactive, QHeaderView::Interactive, QHeaderView::Stretch});
        view.sortByColumn(sortedBy, Qt::AscendingOrder);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QHeaderView *head = view.header();
        const int margin = head->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, head);
        const int arrow = head->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, head);
        // The text, a margin on both sides, and the arrow only if this column is the sorted one.
        // With a text of 100, a margin of 4 and an arrow of 12 this is 120, or 108 when sorted by
        // the name.
        const int whole = head->fontMetrics().horizontalAdvance(title) + 2 * margin + (sortedBy == 1 ? arrow : 0);
        // The larger of hint and title is the floor: a title that needs less than 64 must not
        // shrink the column below the hint.
        QTRY_VERIFY2_WITH_TIMEOUT(head->sectionSize(1) >= std::max(64, whole),
                                  qPrintable(QStringLiteral("%1 < %2").arg(head->sectionSize(1)).arg(whole)), 10000);
    }

    void keepsColumnsPastTheGivenModes()
    {
        QStandardItemModel model(1, 4);
        model.setHorizontalHeaderLabels({"Name", "A", "B", "C"});
        ModListView view;
        view.setModel(&model);
        using M = QHeaderView::ResizeMode;
        // Two modes for four columns: the first two are set, which also takes the stretch from the
        // name, and the last two keep what setModel gave them.
        view.setResizeModes({M::Interactive, M::ResizeToContents});
        QCOMPARE(modesOf(view.header()), (Modes{M::Interactive, M::ResizeToContents, M::Interactive, M::Interactive}));
        // More modes than columns change the columns there are.
        view.setResizeModes({M::Fixed, M::Fixed, M::Fixed, M::Fixed, M::Stretch});
        QCOMPARE(modesOf(view.header()), (Modes{M::Fixed, M::Fixed, M::Fixed, M::Fixed}));
    }

    void showsAModsFolder()
    {
        QTemporaryDir dir;
        for (const auto &[file, name] : {std::pair{"alpha.jar", "Alpha"}, std::pair{"beta.jar", "Beta Tools"}}) {
            // The id is the file name up to the first dot, so alpha.jar gives alpha.
            const QJsonObject info{{"schemaVersion", 1}, {"id", QString::fromLatin1(file).section('.', 0, 0)}, {"name", name},
                                   {"version", "1.0"}};
            QVERIFY(ZipFixture::write(dir.filePath(QString::fromLatin1(file)), {{"fabric.mod.json", QJsonDocument(info).toJson()}}));
        }
        ModFolderModel model(QDir(dir.path()), nullptr, false, false);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Created before the update starts, so the signal cannot be missed.
        QSignalSpy updated(&model, &ResourceFolderModel::updateFinished);
        QVERIFY(model.update());
        QVERIFY(updated.wait(30000));
        // The end of the update does not mean that the jars have been parsed. The widths below are
        // compared with the texts, so these must have stopped changing.
        QVERIFY(QTest::qWaitFor([&] { return !model.hasPendingParseTasks(); }, 30000));
        QCOMPARE(model.rowCount(), 2);

        ModListView view;
        view.resize(700, 200);
        view.setModel(&model);
        using M = QHeaderView::ResizeMode;
        // The model alone puts the stretch on column 0; the modes that the model itself proposes
        // then move it to column 2, and it must be the only one.
        QCOMPARE(view.header()->sectionResizeMode(0), M::Stretch);
        Modes pageModes;
        for (const auto mode : model.columnResizeModes())
            pageModes << M(int(mode));
        view.setResizeModes(pageModes);
        const Modes modes = modesOf(view.header());
        QCOMPARE(modes.count(M::Stretch), 1);
        QCOMPARE(modes.indexOf(M::Stretch), 2);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Every column the player resizes starts wide enough for what it shows: the whole date,
        // not "18 Dec 2026 ...".
        for (int column = 0; column < view.header()->count(); ++column) {
            // The stretched column depends on the width of the view and not on its content, so the
            // bounds below do not apply to it.
            if (view.header()->sectionResizeMode(column) != M::Interactive)
                continue;
            const QString title = model.headerData(column, Qt::Horizontal).toString();
            for (int row = 0; row < model.rowCount(); ++row) {
                const int needed = view.sizeHintForIndex(model.index(row, column)).width();
                QVERIFY2(view.header()->sectionSize(column) >= needed, qPrintable(QStringLiteral("%1: %2 < %3").arg(title).arg(view.header()->sectionSize(column)).arg(needed)));
            }
            // ... and no wider: the check boxes and an empty picture column leave the room to the name.
            const int fits = qMax(static_cast<QAbstractItemView &>(view).sizeHintForColumn(column), view.header()->sectionSizeHint(column));
            QVERIFY2(view.header()->sectionSize(column) <= fits, qPrintable(QStringLiteral("%1: %2 > %3").arg(title).arg(view.header()->sectionSize(column)).arg(fits)));
        }
        UiShots::save(&view, QStringLiteral("dialogs"), QStringLiteral("ModListView-mods"));

        // A column the player made narrower stays so when the folder is read again.
        const int dateColumn = int(model.columnNames().indexOf(QStringLiteral("Last Modified")));
        QVERIFY(dateColumn >= 0);
        // 40 is meant to be narrower than the date, so a view that fitted its columns again after
        // the second update would widen it and fail the check.
        view.header()->resizeSection(dateColumn, 40);
        QVERIFY(model.update());
        QVERIFY(updated.wait(30000));
        QCOMPARE(view.header()->sectionSize(dateColumn), 40);
    }

    // The name keeps the room it needs where the list has it, and a narrow list scrolls sideways
    // instead; a name the player's own column width cuts is whole in its tool tip, above the
    // row's own tip. Whole, the row's own tip stays alone.
    void cutNameIsWholeInItsToolTip_data()
    {
        QTest::addColumn<int>("width");
        // 0 leaves the name column as the view sized it; any larger value is set by hand after the
        // view is shown.
        QTest::addColumn<int>("nameWidth");
        QTest::addColumn<bool>("cut");
        QTest::newRow("narrow list") << 260 << 0 << false;
        QTest::newRow("wide list") << 900 << 0 << false;
        QTest::newRow("name column narrowed by hand") << 900 << 60 << true;
    }
    void cutNameIsWholeInItsToolTip()
    {
        QFETCH(int, width);
        QFETCH(int, nameWidth);
        QFETCH(bool, cut);
        const QString name = QStringLiteral("Extremely Long Mod Name For Hovering");
        QStandardItemModel model(1, 3);
        model.setHorizontalHeaderLabels({"", "Name", "Size"});
        model.setData(model.index(0, 1), name);
        model.setData(model.index(0, 1), QStringLiteral("long.jar"), Qt::ToolTipRole);
        model.setData(model.index(0, 2), QStringLiteral("120 KiB"));
        ModListView view;
        view.setModel(&model);
        using M = QHeaderView::ResizeMode;
        view.setResizeModes({M::Interactive, M::Stretch, M::Interactive});
        view.resize(width, 120);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const int needed = view.sizeHintForIndex(model.index(0, 1)).width();
        // This holds also for the list of 260 pixels: the column keeps the width of the name even
        // if the columns together no longer fit.
        QTRY_VERIFY(view.header()->sectionSize(1) >= needed);
        if (nameWidth > 0) {
            // The width of a stretched section is decided by the header, so the mode has to change
            // first or the 60 pixels would not hold.
            view.header()->setSectionResizeMode(1, QHeaderView::Interactive);
            view.header()->resizeSection(1, nameWidth);
        }
        const QRect cell = view.visualRect(model.index(0, 1));
        // Confirms that the row really produced the case it is about before the tool tip is
        // judged.
        QCOMPARE(needed > cell.width(), cut);
        // The event goes straight to the viewport, where item views handle tool tips, so the real
        // mouse pointer does not matter.
        QHelpEvent hover(QEvent::ToolTip, cell.center(), view.viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(view.viewport(), &hover);
        QTRY_VERIFY(QToolTip::isVisible());
        // A cut name stands on the first line and the row's own tip below it; an uncut name is not
        // repeated.
        QCOMPARE(QToolTip::text(), cut ? name + QStringLiteral("\nlong.jar") : QStringLiteral("long.jar"));
        // A tip left open would satisfy the visibility check of the next data row before its own
        // tip had appeared.
        QToolTip::hideText();
    }
};

QTEST_MAIN(ModListViewTest)
#include "tst_ModListView.moc"
