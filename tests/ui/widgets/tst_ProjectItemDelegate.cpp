/*
 * Paints project rows with ProjectItemDelegate into off-screen images and measures the dark or
 * coloured pixels to find where text, icon and background ended up. A test describes a row as a
 * Row, itemOf() turns it into a model item, optionFor() builds the style option a view would pass,
 * and paintRow() joins them into one image. Click tests skip painting: they send mouse events
 * straight to editorEvent() and count checkboxClicked with a signal spy. The last test runs the
 * delegate in a real QListView. The image tests rely on the Fusion style set once in
 * initTestCase() and on the application font, from which expected positions are computed.
 */
#include <QApplication>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <optional>

#include "support/ui/UiShots.h"
#include "ui/widgets/ProjectItemDelegate.h"

namespace {

// Used for both the image and the option's rect, which starts at (0, 0), so a pixel's coordinates
// are also its coordinates in the row.
constexpr int rowWidth = 400;

struct Row {
    QString title = QStringLiteral("Title");
    QString description = QStringLiteral("Desc");
    bool installed = false;
    bool icon = false;
    // Unset means the item gets no check state at all and so no box; an unticked box needs an
    // explicit Qt::Unchecked.
    std::optional<Qt::CheckState> check;
    // A default brush has the style Qt::NoBrush, which itemOf() takes as "no background".
    QBrush background;
};

// Returns a raw pointer that the caller must hand to a model; appendRow() takes ownership of it.
QStandardItem *itemOf(const Row &row)
{
    auto *item = new QStandardItem;
    item->setData(row.title, ProjectItemDelegate::TitleRole);
    item->setData(row.description, ProjectItemDelegate::DescriptionRole);
    item->setData(row.installed, ProjectItemDelegate::InstalledRole);
    if (row.icon) {
        QPixmap pixmap(48, 48);
        pixmap.fill(Qt::blue);
        item->setData(QIcon(pixmap), Qt::DecorationRole);
    }
    // Tests whether the optional is set, not its value: Qt::Unchecked is 0, yet it must still
    // reach the model.
    if (row.check)
        item->setData(*row.check, Qt::CheckStateRole);
    if (row.background.style() != Qt::NoBrush)
        item->setData(row.background, Qt::BackgroundRole);
    return item;
}

// Stands in for the option a view prepares, with values that would otherwise depend on the desktop
// pinned down.
QStyleOptionViewItem optionFor(int height, bool selected, const QWidget *widget = nullptr)
{
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, rowWidth, height);
    option.font = QApplication::font();
    option.fontMetrics = QFontMetrics(option.font);
    option.palette = QApplication::palette();
    // A fixed highlight lets a test compare a selected row's background exactly;
    // windowsStylesPaintNoPanel expects this very green.
    option.palette.setColor(QPalette::Highlight, QColor(0, 160, 0));
    option.palette.setColor(QPalette::HighlightedText, Qt::white);
    // The same size as the pixmap from itemOf(), so the icon needs no scaling and its edges fall
    // on whole pixels.
    option.decorationSize = QSize(48, 48);
    option.textElideMode = Qt::ElideRight;
    option.state = QStyle::State_Enabled | QStyle::State_Active;
    if (selected)
        option.state |= QStyle::State_Selected;
    // A style set on this widget reaches the delegate through the option; most tests leave it
    // null.
    option.widget = widget;
    return option;
}

// The row painted on white.
QImage paintRow(const Row &row, int height, bool selected = false, const QWidget *widget = nullptr)
{
    QStandardItemModel model;
    model.appendRow(itemOf(row));
    QImage image(rowWidth, height, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, and both the ink search and the fade arithmetic count
    // on a white ground.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    ProjectItemDelegate delegate;
    delegate.paint(&painter, optionFor(height, selected, widget), model.index(0, 0));
    // The painter is declared after the image and would still be active on it while the return
    // value is formed, so it has to let go first.
    painter.end();
    return image;
}

// Black text counts, and so does the blue icon: qGray weighs pure blue as 255 * 5 / 32 = 39, well
// under 160. Callers that look for text must therefore choose an area that leaves the icon out.
bool isInk(QRgb pixel)
{
    return qGray(pixel) < 160;
}

// The bounds of the dark pixels inside an area; null when there are none.
QRect inkIn(const QImage &image, QRect area)
{
    // Callers may pass areas that run past the edge: one starting at x = 56 and 400 wide ends at
    // 455 and is cut back to 399. Without the clipping, pixel() would be asked for positions
    // outside the image.
    area &= image.rect();
    // Uniting a null rectangle with another yields the other one, so the first dark pixel starts
    // the bounds.
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (isInk(image.pixel(x, y)))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Measures how heavy the strokes are, which bounds cannot tell: bold text may fill nearly the same
// rectangle with many more dark pixels.
int inkCount(const QImage &image, QRect area)
{
    area &= image.rect();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += isInk(image.pixel(x, y));
    return count;
}

// The option of a row that shows a check box, as the delegate fills it from such a row.
QStyleOptionViewItem withCheckBox(QStyleOptionViewItem option)
{
    // The tests call makeCheckboxStyleOption() with no model index, so what would come from the
    // item's check state is set by hand. The option is taken by value, which leaves the caller's
    // own copy unmarked.
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    option.checkState = Qt::Unchecked;
    return option;
}

// The title is expected in the application font enlarged by 2 points. This needs a font sized in
// points, because pointSize() is -1 for one sized in pixels.
int titleHeight()
{
    QFont font = QApplication::font();
    font.setPointSize(font.pointSize() + 2);
    return QFontMetrics(font).height();
}

}  // namespace

// Project rows painted into images and checked where the text, icon and box must land, and
// the check box clicks the delegate reports.
class ProjectItemDelegateTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests. The style is fixed here because check box sizes and the painted
    // panel depend on it; QApplication takes ownership of the style.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    }

    void keepsASquareBeforeTheText_data()
    {
        QTest::addColumn<bool>("icon");
        QTest::addColumn<int>("height");
        // Without an icon the square is as wide as the row is high; with one it is the icon
        // and twice its margin, (64 - 48) / 2 = 8.
        QTest::newRow("no icon, 64") << false << 64;
        // A second height shows that the text follows the row's height: it must start at 90 here,
        // not at 64.
        QTest::newRow("no icon, 90") << false << 90;
        QTest::newRow("icon, 64") << true << 64;
    }
    void keepsASquareBeforeTheText()
    {
        QFETCH(bool, icon);
        QFETCH(int, height);
        Row row;
        row.icon = icon;
        const QImage image = paintRow(row, height);
        // At a height of 64 both cases give 64 (48 + 16 with an icon, the height without), so
        // titles line up whether or not a row has an icon.
        const int textLeft = icon ? 48 + 2 * 8 : height;
        // The text's ink, right of where an icon may be.
        const QRect ink = inkIn(image, QRect(8 + 48, 0, rowWidth, height));
        QVERIFY(!ink.isNull());
        // A glyph's ink may begin a little right of its origin, so up to 3 pixels of side bearing
        // are accepted: 64 to 67 for a start at 64.
        QVERIFY2(ink.left() >= textLeft && ink.left() < textLeft + 4, qPrintable(QString::number(ink.left())));
        if (icon) {
            // A 48 pixel icon with a margin of 8 covers 8 to 55 both ways. The first and last icon
            // pixels must be blue, and their diagonal neighbours at 7 and 56 still white.
            QCOMPARE(image.pixelColor(8, 8), QColor(Qt::blue));
            QCOMPARE(image.pixelColor(55, 55), QColor(Qt::blue));
            QCOMPARE(image.pixelColor(7, 7), QColor(Qt::white));
            QCOMPARE(image.pixelColor(56, 56), QColor(Qt::white));
        }
    }

    void fadesInstalledRows_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("faded");
        // Only an installed row that is neither selected nor checked fades; the next two rows show
        // that either state alone lifts the fade.
        QTest::newRow("installed") << true << false << false << true;
        QTest::newRow("installed, selected") << true << true << false << false;
        QTest::newRow("installed, checked") << true << false << true << false;
        QTest::newRow("not installed") << false << false << false << false;
    }
    void fadesInstalledRows()
    {
        QFETCH(bool, installed);
        QFETCH(bool, selected);
        QFETCH(bool, checked);
        QFETCH(bool, faded);
        Row row;
        row.icon = true;
        row.installed = installed;
        // The check state is set in every case, so there is always a box and the icon sits at the
        // same x throughout.
        row.check = checked ? Qt::Checked : Qt::Unchecked;
        const QImage image = paintRow(row, 64, selected);
        // The icon's middle: blue over the background, at 40 % when faded.
        const QColor icon = image.pixelColor(8 + 24 + QApplication::style()->pixelMetric(QStyle::PM_IndicatorWidth), 32);
        // Blue at 40 % over white leaves red at 255 * 0.6 = 153, while blue stays 255 in both
        // layers. The tolerance of 2 absorbs rounding in the blend.
        if (faded) {
            QCOMPARE(icon.blue(), 255);
            QVERIFY2(qAbs(icon.red() - 153) <= 2, qPrintable(icon.name()));
        } else {
            // An opaque icon hides what lies under it, so the same value holds on the green of a
            // selected row.
            QCOMPARE(icon, QColor(Qt::blue));
        }
    }

    void marksTheTitle()
    {
        QImage plain = paintRow(Row{}, 64);
        Row checkedRow;
        checkedRow.check = Qt::Checked;
        // The bold title is compared with an unchecked row and not the plain one: both then have a
        // box, and their titles start at the same x.
        Row uncheckedRow;
        uncheckedRow.check = Qt::Unchecked;
        Row installedRow;
        installedRow.installed = true;
        // Confines the measurements to the title's line, so that the description below adds no
        // ink.
        const QRect titleBand(0, 0, rowWidth, titleHeight());
        const QImage checked = paintRow(checkedRow, 64);
        const QImage unchecked = paintRow(uncheckedRow, 64);
        // Bold letters carry more ink.
        QVERIFY2(inkCount(checked, titleBand) > inkCount(unchecked, titleBand) * 1.15,
                 qPrintable(QStringLiteral("%1 vs %2").arg(inkCount(checked, titleBand)).arg(inkCount(unchecked, titleBand))));
        // " [installed]" runs on after the title.
        const QImage installed = paintRow(installedRow, 64);
        // The suffix is detected by how far the ink reaches. The width asked for is a lower bound,
        // as it omits the leading space and is measured in the smaller application font.
        const int plainRight = inkIn(plain, titleBand).right();
        QVERIFY(inkIn(installed, titleBand).right() > plainRight + QFontMetrics(QApplication::font()).horizontalAdvance("[installed]"));
    }

    void placesTheDescription_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<int>("spare");
        QTest::addColumn<int>("lines");
        // Rows are th + 2.5 line heights high (rounded down) plus the spare pixels: at no spare
        // the row is too low for two lines.
        const QString longText = QStringLiteral("Many words ").repeated(40);
        QTest::newRow("one line, centred by half a line") << "Desc" << 0 << 1;
        QTest::newRow("one line in a tall row") << "Desc" << 30 << 1;
        QTest::newRow("too low for two lines") << longText << 0 << 1;
        QTest::newRow("two lines of many") << longText << 1 << 2;
        // Empty text asks the test to build one that fills two lines, since the needed length
        // depends on fonts measured only there.
        QTest::newRow("exactly two lines") << QString() << 1 << 2;
    }
    void placesTheDescription()
    {
        QFETCH(QString, description);
        QFETCH(int, spare);
        QFETCH(int, lines);
        const QFontMetrics metrics(QApplication::font());
        const int lineHeight = metrics.height();
        const int th = titleHeight();
        // With a title height of 20, a line height of 16 and 1 spare pixel this gives 20 + 40 + 1
        // = 61.
        const int height = th + int(lineHeight * 2.5) + spare;
        // Without an icon the text starts after a square as wide as the row is high.
        const int width = rowWidth - height;
        if (description.isEmpty()) {
            // Stops at the first length of at least 1.4 text widths: too long for one line, yet
            // short enough for two even when the wrap leaves part of the first unused.
            while (metrics.horizontalAdvance(description) < width * 1.4)
                description += QStringLiteral("Words ");
        }
        Row row;
        // A single letter without a descender keeps the title's ink out of the area searched below
        // it.
        row.title = QStringLiteral("T");
        row.description = description;
        const QImage image = paintRow(row, height);
        // The lines are centred in the space under the title. For th = 20, height = 61 and a line
        // height of 16, two lines start at 20 + 20 - 16 = 24, and one line would start at 20 + 20
        // - 8 = 32.
        const int top = th + (height - th) / 2 - (lines == 1 ? lineHeight / 2 : lineHeight);
        const QRect ink = inkIn(image, QRect(0, th + 2, rowWidth, height));
        QVERIFY(!ink.isNull());
        QVERIFY2(ink.top() >= top && ink.bottom() < top + lines * lineHeight,
                 qPrintable(QStringLiteral("ink %1..%2, box %3..%4").arg(ink.top()).arg(ink.bottom()).arg(top).arg(top + lines * lineHeight)));
        QVERIFY(ink.left() >= height);
        // Looks at the strip where a second line would be, one pixel further down so that the
        // first line's edge is not counted. It must be blank when long text has to be cut to one
        // line.
        const bool secondLineInked = !inkIn(image, QRect(0, top + lineHeight + 1, rowWidth, lineHeight)).isNull();
        QCOMPARE(secondLineInked, lines == 2);
    }

    void windowsStylesPaintNoPanel_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QColor>("corner");
        // The item's red background shows under Fusion but must not under the Windows style, where
        // an unselected row stays as white as the image.
        QTest::newRow("fusion") << "Fusion" << false << QColor(Qt::red);
        QTest::newRow("windows") << "Windows" << false << QColor(Qt::white);
        QTest::newRow("windows, selected") << "Windows" << true << QColor(0, 160, 0);
    }
    void windowsStylesPaintNoPanel()
    {
        QFETCH(QString, style);
        QFETCH(bool, selected);
        // Declared before the widget and so destroyed after it: QWidget::setStyle() does not take
        // ownership, and the widget must not outlive its style.
        std::unique_ptr<QStyle> chosen(QStyleFactory::create(style));
        QVERIFY(chosen);
        QWidget widget;
        widget.setStyle(chosen.get());
        Row row;
        row.background = QBrush(Qt::red);
        const QImage image = paintRow(row, 64, selected, &widget);
        // The top right corner lies clear of the short title and of the icon's place, so only the
        // background can colour it.
        QTEST(image.pixelColor(rowWidth - 2, 2), "corner");
    }

    void reportsCheckBoxClicks_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("inside");
        QTest::addColumn<bool>("handled");
        QTest::addColumn<int>("signals");
        // Press and double click inside the box are consumed silently and only the release
        // reports. A full double click (press, release, double click, release) therefore gives two
        // signals.
        QTest::newRow("press inside") << int(QEvent::MouseButtonPress) << int(Qt::LeftButton) << true << true << 0;
        QTest::newRow("release inside") << int(QEvent::MouseButtonRelease) << int(Qt::LeftButton) << true << true << 1;
        QTest::newRow("double click inside") << int(QEvent::MouseButtonDblClick) << int(Qt::LeftButton) << true << true << 0;
        QTest::newRow("release outside") << int(QEvent::MouseButtonRelease) << int(Qt::LeftButton) << false << false << 0;
        QTest::newRow("right release inside") << int(QEvent::MouseButtonRelease) << int(Qt::RightButton) << true << false << 0;
        QTest::newRow("move inside") << int(QEvent::MouseMove) << int(Qt::NoButton) << true << false << 0;
    }
    void reportsCheckBoxClicks()
    {
        QFETCH(int, type);
        QFETCH(int, button);
        QFETCH(bool, inside);
        QStandardItemModel model;
        Row row;
        row.check = Qt::Unchecked;
        model.appendRow(itemOf(row));
        ProjectItemDelegate delegate;
        QSignalSpy clicked(&delegate, &ProjectItemDelegate::checkboxClicked);
        const QStyleOptionViewItem option = optionFor(64, false);
        // Aims with the delegate's own geometry, so the click follows the box if the style changes
        // its size. editorEvent() below gets the option without the check box flag and has to work
        // that out from the index.
        const QRect box = delegate.makeCheckboxStyleOption(withCheckBox(option), QApplication::style()).rect;
        QVERIFY(!box.isEmpty());
        QCOMPARE(box.left(), 5);
        // Centred in a row 64 high: a box 13 high would start at 32 - 6 = 26.
        QCOMPARE(box.top(), 32 - box.height() / 2);
        const QPointF where = inside ? QPointF(box.center()) : QPointF(box.right() + 20, box.center().y());
        QMouseEvent event(QEvent::Type(type), where, where, Qt::MouseButton(button), Qt::MouseButtons(button), Qt::NoModifier);
        QTEST(delegate.editorEvent(&event, &model, option, model.index(0, 0)), "handled");
        QTEST(int(clicked.count()), "signals");
        // The signal must name the clicked row; cases that expect no signal have no argument to
        // look at.
        if (!clicked.isEmpty())
            QCOMPARE(clicked.first().first().value<QModelIndex>(), model.index(0, 0));

        // Keys are left unhandled even on a row with a box, so Space does not count as a click.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
        QVERIFY(!delegate.editorEvent(&key, &model, option, model.index(0, 0)));
    }

    void listOfProjects()
    {
        QStandardItemModel model;
        Row first;
        first.title = QStringLiteral("Sodium");
        first.description = QStringLiteral("A modern rendering engine that greatly improves frame rates and stuttering.");
        first.icon = true;
        first.check = Qt::Checked;
        Row second;
        second.title = QStringLiteral("Lithium");
        second.description = QStringLiteral("No-compromises game logic and server optimisation mod. ").repeated(3);
        second.icon = true;
        second.installed = true;
        second.check = Qt::Unchecked;
        Row third;
        third.title = QStringLiteral("Without an icon");
        third.check = Qt::Unchecked;
        for (const Row &row : {first, second, third}) {
            QStandardItem *item = itemOf(row);
            // Gives the rows the height used by the image tests.
            item->setSizeHint(QSize(rowWidth, 64));
            model.appendRow(item);
        }
        QListView view;
        // The view passes its icon size on to the delegate as the option's decoration size.
        view.setIconSize(QSize(48, 48));
        view.setModel(&model);
        // setItemDelegate() does not take ownership, so the view is made the parent.
        auto *delegate = new ProjectItemDelegate(&view);
        view.setItemDelegate(delegate);
        // Tall enough for all three rows, so the second one can be clicked without scrolling.
        view.resize(rowWidth + 20, 3 * 64 + 10);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        UiShots::save(&view, QStringLiteral("dialogs"), QStringLiteral("ProjectItemDelegate-list"));

        QSignalSpy clicked(delegate, &ProjectItemDelegate::checkboxClicked);
        const QRect secondRow = view.visualRect(model.index(1, 0));
        QStyleOptionViewItem option;
        // visualRect() is in viewport coordinates, which are also what mouseClick() on the
        // viewport expects, so the box needs no conversion.
        option.rect = secondRow;
        const QRect box = delegate->makeCheckboxStyleOption(withCheckBox(option), view.style()).rect;
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
        // Press and release both pass through the view, yet only one signal may come out.
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.first().first().value<QModelIndex>(), model.index(1, 0));
        // The owner decides: the delegate does not change the state itself.
        QCOMPARE(model.index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    }
};

QTEST_MAIN(ProjectItemDelegateTest)
#include "tst_ProjectItemDelegate.moc"
