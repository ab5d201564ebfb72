/*
 * Checks the tiles that ListViewDelegate measures, paints and edits, and the editor
 * NoReturnTextEdit it opens. For painting, addItem puts a row into a fresh model, paintTile draws
 * it with no view around it, and the tests compare single pixels with colours chosen to be told
 * apart. For editing, a QListView carries the same m_model and is driven by keys. init builds
 * theme, folder, settings, instance and model in that order, and cleanup takes them down in
 * reverse, because the later ones lean on the earlier.
 */
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QListView>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>

#include <cmath>
#include <memory>

#include "instances/GameLikeInstance.h"
#include "instances/InstanceList.h"
#include "support/ui/IconThemeInTempDir.h"
#include "support/ui/UiShots.h"
#include "ui/instanceview/ListViewDelegate.h"
#include "ui/instanceview/NoReturnTextEdit.h"

// The icon tiles, painted into images and read back at the pixels the layout promises, and
// their names edited with the keyboard.
namespace {

// These colours differ from one another and from the canvas, so the colour of one pixel tells
// which part was painted there. A new colour has to stay distinct too, or a wrong badge or
// backdrop could pass.
const QColor iconColour(200, 0, 0);
const QColor runningColour(0, 200, 0);
const QColor badColour(230, 120, 0);
const QColor updateColour(0, 0, 220);
const QColor canvas(Qt::black);
const QColor windowColour(90, 140, 200);
const QColor highlightColour(250, 220, 40);

// The top-left corner of the tile in the pictures: far enough in that a painter moved and
// not moved back shows.
const QPoint corner(40, 40);

// The six text entries, one for each colour group and role, all differ, so a name painted for the
// wrong state is recognised by its colour. Roles set without a group, such as Window, hold for all
// groups.
QPalette tilePalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, windowColour);
    palette.setColor(QPalette::Highlight, highlightColour);
    palette.setColor(QPalette::Dark, QColor(255, 255, 255));
    palette.setColor(QPalette::Active, QPalette::Text, QColor(255, 0, 255));
    palette.setColor(QPalette::Inactive, QPalette::Text, QColor(0, 255, 255));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(128, 255, 0));
    palette.setColor(QPalette::Active, QPalette::HighlightedText, QColor(255, 128, 0));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, QColor(0, 128, 255));
    palette.setColor(QPalette::Disabled, QPalette::HighlightedText, QColor(128, 0, 255));
    return palette;
}

QFont tileFont()
{
    QFont font = QApplication::font();
    font.setPixelSize(20);
    font.setBold(true);
    return font;
}

QIcon solidIcon(const QColor &colour)
{
    QPixmap pixmap(48, 48);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

int focusMargin()
{
    return QApplication::style()->pixelMetric(QStyle::PM_FocusFrameHMargin);
}

// `colour` laid over the canvas at `alpha`, as the painter blends it.
QColor over(const QColor &colour, int alpha)
{
    // Uses the image format of paintTile, so that blending rounds the same way and the result can
    // be compared exactly. The painter has to end before the pixel is read.
    QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
    pixel.fill(canvas);
    QPainter painter(&pixel);
    QColor translucent = colour;
    translucent.setAlpha(alpha);
    painter.fillRect(pixel.rect(), translucent);
    painter.end();
    return pixel.pixelColor(0, 0);
}

// Looks for an exact match, so the blended edge pixels of smoothed letters do not count and a
// fully covered pixel is needed. QRect's bottom and right are the last pixels inside, hence the <=
// in both loops. The area must lie within the image.
bool holdsColour(const QImage &image, const QRect &area, const QColor &colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

}  // namespace

class ListViewDelegateTest : public QObject {
    Q_OBJECT

    std::unique_ptr<IconThemeInTempDir> m_theme;
    std::unique_ptr<QTemporaryDir> m_dir;
    SettingsObjectPtr m_global;
    // Rows of m_model can hold this object's bare address under InstancePointerRole, which does
    // not keep it alive. The instance therefore has to outlive the model, both here in the member
    // order and in cleanup.
    std::unique_ptr<TestInstances::GameLikeInstance> m_instance;
    std::unique_ptr<QStandardItemModel> m_model;

    // The model takes ownership of the item. The returned index is not persistent, so it is good
    // as long as rows are only appended after it. With no icon given, the item carries no
    // decoration at all.
    QModelIndex addItem(const QString &name, const QIcon &icon = QIcon())
    {
        auto *item = new QStandardItem(name);
        if (!icon.isNull())
            item->setIcon(icon);
        m_model->appendRow(item);
        return item->index();
    }

    // The tile of `index` at `corner`, `height` pixels high, painted on the black canvas.
    QImage paintTile(const QModelIndex &index, QStyle::State state = QStyle::State_Enabled | QStyle::State_Active, int height = 100)
    {
        ListViewDelegate delegate;
        // Leaves 40 px of canvas on each side of the tile, so 180 by 180 for the usual height of
        // 100. Anything painted outside the tile lands there and can be seen.
        QImage image(corner.x() + 100 + 40, corner.y() + height + 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(canvas);
        QStyleOptionViewItem option;
        option.rect = QRect(corner, QSize(100, height));
        option.state = state;
        option.palette = tilePalette();
        option.font = tileFont();
        option.decorationSize = QSize(48, 48);
        QPainter painter(&image);
        delegate.paint(&painter, option, index);
        painter.end();
        return image;
    }

    // Takes coordinates relative to the tile; negative ones, or those from 100 up, read the canvas
    // border around it.
    QColor at(const QImage &image, int x, int y) const { return image.pixelColor(corner + QPoint(x, y)); }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        m_theme = std::make_unique<IconThemeInTempDir>(QStringLiteral("tiles"), QStringList{QStringLiteral("24x24")});
        QVERIFY(m_theme->addIcon(QStringLiteral("24x24"), QStringLiteral("status-running"), runningColour));
        QVERIFY(m_theme->addIcon(QStringLiteral("24x24"), QStringLiteral("status-bad"), badColour));
        QVERIFY(m_theme->addIcon(QStringLiteral("24x24"), QStringLiteral("checkupdate"), updateColour));
        m_dir = std::make_unique<QTemporaryDir>();
        m_global = TestInstances::makeGlobalSettings(m_dir->filePath(QStringLiteral("global.cfg")));
        QVERIFY(TestInstances::writeInstance(m_dir->path(), QStringLiteral("inst")));
        const QString root = m_dir->filePath(QStringLiteral("inst"));
        m_instance = std::make_unique<TestInstances::GameLikeInstance>(
            m_global, std::make_unique<INISettingsObject>(root + QStringLiteral("/instance.cfg")), root);
        m_model = std::make_unique<QStandardItemModel>();
        // Watches the model during the test and reports a broken model rule as a test failure. The
        // model is its parent, so it goes when m_model is reset.
        new QAbstractItemModelTester(m_model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest, m_model.get());
    }

    // Runs after each data row as well, so the flags set on the instance and the rows of the model
    // start afresh every time.
    void cleanup()
    {
        m_model.reset();
        m_instance.reset();
        m_global.reset();
        m_dir.reset();
        m_theme.reset();
    }

    void heightFollowsTheWrappedName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("lines");
        // -1: as many lines as the letters need, each line holding as many as fit.
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("one word") << QStringLiteral("Steve") << 1;
        QTest::newRow("long word wraps inside") << QString(40, u'W') << -1;
        QTest::newRow("line per word") << QStringLiteral("WWW WWW WWW") << 3;
    }
    void heightFollowsTheWrappedName()
    {
        QFETCH(QString, name);
        QFETCH(int, lines);
        const int margin = focusMargin();
        const QFontMetricsF metrics(tileFont());
        // Works out the lines from the font at hand: how many letters fit into 98 px less both
        // margins, rounded down, then the letters over that, rounded up. With a margin of 3 and a
        // W of 19 px, 92 / 19 gives 4 a line and 40 letters give 10 lines. The check after it
        // makes sure that wrapping is tested at all.
        if (lines < 0) {
            const int perLine = int((98 - 2 * margin) / metrics.horizontalAdvance(u'W'));
            lines = int(std::ceil(double(name.size()) / perLine));
            QVERIFY(lines > 1);
        }
        ListViewDelegate delegate;
        QStyleOptionViewItem option;
        option.font = tileFont();
        const QSize hint = delegate.sizeHint(option, addItem(name));
        QCOMPARE(hint.width(), 100);
        // Every line is as high as the font, rounded up to whole pixels.
        QCOMPARE(hint.height(), lines * int(std::ceil(metrics.height())) + 2 * margin + 55);
    }

    void iconAndBackdropSitWhereTheLayoutSays_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QColor>("backdrop");
        QTest::addColumn<QColor>("icon");
        const QIcon icon = solidIcon(iconColour);
        // A plain backdrop is the window colour at alpha 160 over black, about (56, 88, 125), so
        // its transparency is checked too. A selected one is the highlight colour at full
        // strength.
        QTest::newRow("plain") << false << over(windowColour, 160) << iconColour;
        // The look of a selected icon is made by Qt from the normal one, so the expected colour is
        // sampled from the middle of that pixmap instead of being written down.
        QTest::newRow("selected") << true << highlightColour << icon.pixmap(QSize(48, 48), QIcon::Selected).toImage().pixelColor(24, 24);
    }
    void iconAndBackdropSitWhereTheLayoutSays()
    {
        QFETCH(bool, selected);
        QFETCH(QColor, backdrop);
        QFETCH(QColor, icon);
        // If selection left the icon's colour unchanged, the selected case could not tell the two
        // icons apart, so the test stops here.
        QVERIFY(!selected || icon != iconColour);
        QStyle::State state = QStyle::State_Enabled | QStyle::State_Active;
        if (selected)
            state |= QStyle::State_Selected;
        const QImage image = paintTile(addItem(QString(), solidIcon(iconColour)), state);

        // The 48-pixel icon, centred in the 100 by 48 band on top.
        QCOMPARE(at(image, 26, 0), icon);
        // (100 - 48) / 2 = 26, so the icon covers columns 26 to 73 and rows 0 to 47. The checks
        // take corner pixels and their neighbours just outside, so a shift by one pixel fails. The
        // item has no name, which keeps letters off these points.
        QCOMPARE(at(image, 73, 47), icon);
        QCOMPARE(at(image, 25, 0), canvas);
        QCOMPARE(at(image, 74, 0), canvas);
        QCOMPARE(at(image, 26, 48), canvas);
        // Below the icon, the canvas until the backdrop starts 53 pixels down.
        QCOMPARE(at(image, 50, 52), canvas);
        QCOMPARE(at(image, 0, 53), backdrop);
        QCOMPARE(at(image, 99, 99), backdrop);
        // Nothing outside the tile.
        QCOMPARE(at(image, -1, 60), canvas);
        QCOMPARE(at(image, 100, 60), canvas);
        QCOMPARE(at(image, 50, 100), canvas);
    }

    void nameColourFollowsTheState_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QColor>("expected");
        const int enabled = QStyle::State_Enabled;
        const int active = QStyle::State_Active;
        const int selected = QStyle::State_Selected;
        const QPalette palette = tilePalette();
        QTest::newRow("active") << (enabled | active) << palette.color(QPalette::Active, QPalette::Text);
        // Leaving out State_Active gives the inactive colours. The disabled cases leave out
        // State_Enabled but keep State_Active, which shows that disabled wins over an active
        // window.
        QTest::newRow("inactive window") << enabled << palette.color(QPalette::Inactive, QPalette::Text);
        QTest::newRow("disabled") << active << palette.color(QPalette::Disabled, QPalette::Text);
        QTest::newRow("selected") << (enabled | active | selected) << palette.color(QPalette::Active, QPalette::HighlightedText);
        QTest::newRow("selected, inactive") << (enabled | selected) << palette.color(QPalette::Inactive, QPalette::HighlightedText);
        QTest::newRow("selected, disabled") << (active | selected) << palette.color(QPalette::Disabled, QPalette::HighlightedText);
    }
    void nameColourFollowsTheState()
    {
        QFETCH(int, state);
        QFETCH(QColor, expected);
        const QImage image = paintTile(addItem(QStringLiteral("HHHH")), QStyle::State(state));
        const int margin = focusMargin();
        // The strip where the name may stand: one pixel inside the margins at the sides, from 54 +
        // margin down to the tile's last row, since 54 + margin + 46 - margin = 100.
        const QRect nameArea(corner + QPoint(margin + 1, 54 + margin), QSize(100 - 2 * (margin + 1), 46 - margin));
        QVERIFY2(holdsColour(image, nameArea, expected), qPrintable(expected.name()));
        const QPalette palette = tilePalette();
        // Finding the right colour is not enough, as a second pass in another state's colour could
        // lie beside it. The other five must therefore be absent from the whole image, border
        // included.
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            for (const QPalette::ColorRole role : {QPalette::Text, QPalette::HighlightedText}) {
                const QColor other = palette.color(group, role);
                if (other != expected)
                    QVERIFY2(!holdsColour(image, image.rect(), other), qPrintable(other.name()));
            }
        }
        // Centred: as far from the left edge as from the right.
        int left = 100, right = -1;
        for (int y = nameArea.top(); y <= nameArea.bottom(); ++y) {
            for (int x = 0; x < 100; ++x) {
                if (at(image, x, y) == expected) {
                    left = qMin(left, x);
                    right = qMax(right, x);
                }
            }
        }
        QVERIFY(qAbs(left - (99 - right)) <= 2);
    }

    void longNamesWrapInsideTheTile()
    {
        const QString name(40, u'W');
        // Painted 200 px high, because forty wide letters need more lines than a tile of 100 px
        // has room for, and the second and third lines are looked at below.
        const QImage image = paintTile(addItem(name), QStyle::State_Enabled | QStyle::State_Active, 200);
        const QColor text = tilePalette().color(QPalette::Active, QPalette::Text);
        const int lineHeight = int(QFontMetricsF(tileFont()).height());
        const int margin = focusMargin();
        // The second and third lines carry letters too, and nothing reaches past the tile.
        QVERIFY(holdsColour(image, QRect(corner + QPoint(0, 54 + margin + lineHeight), QSize(100, lineHeight)), text));
        QVERIFY(holdsColour(image, QRect(corner + QPoint(0, 54 + margin + 2 * lineHeight), QSize(100, lineHeight)), text));
        // This strip and the one in the next check are the 40 px of canvas left and right of the
        // tile, where letters of an unwrapped line would show.
        QVERIFY(!holdsColour(image, QRect(0, 0, corner.x(), image.height()), text));
        QVERIFY(!holdsColour(image, QRect(corner.x() + 100, 0, 40, image.height()), text));
    }

    void badgesOfTheInstanceState_data()
    {
        QTest::addColumn<bool>("withInstance");
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("crashed");
        QTest::addColumn<bool>("broken");
        QTest::addColumn<bool>("update");
        QTest::addColumn<QColor>("first");
        QTest::addColumn<QColor>("second");
        // The instance is running, crashed and due an update here, but the item does not carry its
        // pointer, so no badge may appear.
        QTest::newRow("no instance role") << false << true << true << false << true << canvas << canvas;
        QTest::newRow("idle") << true << false << false << false << false << canvas << canvas;
        QTest::newRow("running") << true << true << false << false << false << runningColour << canvas;
        // Running hides a crash. Crashed and broken share the status-bad icon, so the two cases
        // below expect one colour. Update comes after either of them, but alone it moves up into
        // the first place, so the badges close up from the right edge.
        QTest::newRow("running after a crash") << true << true << true << false << false << runningColour << canvas;
        QTest::newRow("crashed") << true << false << true << false << false << badColour << canvas;
        QTest::newRow("broken version") << true << false << false << true << false << badColour << canvas;
        QTest::newRow("update") << true << false << false << false << true << updateColour << canvas;
        QTest::newRow("crashed with update") << true << false << true << false << true << badColour << updateColour;
        QTest::newRow("running with update") << true << true << false << false << true << runningColour << updateColour;
    }
    void badgesOfTheInstanceState()
    {
        QFETCH(bool, withInstance);
        QFETCH(bool, running);
        QFETCH(bool, crashed);
        QFETCH(bool, broken);
        QFETCH(bool, update);
        QFETCH(QColor, first);
        QFETCH(QColor, second);
        m_instance->setRunning(running);
        m_instance->setCrashed(crashed);
        m_instance->setBroken(broken);
        m_instance->setUpdateAvailable(update);
        const QModelIndex index = addItem(QStringLiteral("Pack"));
        if (withInstance)
            m_model->setData(index, QVariant::fromValue(static_cast<void *>(m_instance.get())), InstanceList::InstancePointerRole);
        const QImage image = paintTile(index);

        // The first badge fills columns 76 to 99 and rows 0 to 23, the second columns 52 to 75.
        for (const QPoint &point : {QPoint(76, 0), QPoint(99, 23), QPoint(88, 12)})
            QCOMPARE(at(image, point.x(), point.y()), first);
        for (const QPoint &point : {QPoint(52, 0), QPoint(75, 23), QPoint(64, 12)})
            QCOMPARE(at(image, point.x(), point.y()), second);
        // The pixel left of the second badge, the one under the first, and the ones right of and
        // above the tile: all must be untouched. That works because the item has no icon and the
        // backdrop starts further down.
        QCOMPARE(at(image, 51, 0), canvas);
        QCOMPARE(at(image, 76, 24), canvas);
        QCOMPARE(at(image, 100, 0), canvas);
        QCOMPARE(at(image, 99, -1), canvas);
    }

    void progressDarkensAPie_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<bool>("badges");
        // Whether the quadrants top right, bottom right, bottom left and top left are shaded.
        QTest::addColumn<QList<bool>>("shaded");
        // The pie opens clockwise from the top, so 1 of 4 shades the top right quadrant and 3 of 4
        // leave just the top left one clear.
        QTest::newRow("a quarter") << 1 << 4 << false << QList<bool>{true, false, false, false};
        QTest::newRow("three quarters") << 3 << 4 << false << QList<bool>{true, true, true, false};
        QTest::newRow("a quarter under badges") << 1 << 4 << true << QList<bool>{true, false, false, false};
        // Nothing is shaded at 0, at value equal to maximum, or with a maximum of 0, where a share
        // cannot be worked out.
        QTest::newRow("nothing done yet") << 0 << 4 << false << QList<bool>{false, false, false, false};
        QTest::newRow("done") << 4 << 4 << false << QList<bool>{false, false, false, false};
        QTest::newRow("no maximum") << 3 << 0 << false << QList<bool>{false, false, false, false};
    }
    void progressDarkensAPie()
    {
        QFETCH(int, value);
        QFETCH(int, maximum);
        QFETCH(bool, badges);
        QFETCH(QList<bool>, shaded);
        m_instance->setRunning(true);
        m_instance->setUpdateAvailable(true);
        // Two rows alike but for the progress roles set on the second, so a difference between
        // their pictures comes from the pie and not from name, backdrop or badges.
        const QModelIndex plain = addItem(QStringLiteral("Pack"));
        const QModelIndex busy = addItem(QStringLiteral("Pack"));
        for (const QModelIndex &index : {plain, busy}) {
            if (badges)
                m_model->setData(index, QVariant::fromValue(static_cast<void *>(m_instance.get())), InstanceList::InstancePointerRole);
        }
        m_model->setData(busy, value, Qt::UserRole + 1);
        m_model->setData(busy, maximum, Qt::UserRole + 2);
        const QImage without = paintTile(plain);
        const QImage with = paintTile(busy);
        // Points of the four quadrants around the tile's centre (50, 50), clear of the badges.
        const QList<QPoint> points{{70, 30}, {70, 70}, {30, 70}, {30, 30}};
        for (int quadrant = 0; quadrant < 4; ++quadrant) {
            const QPoint point = points.at(quadrant);
            // Despite its name, this tells that the pixel changed, not in which direction.
            const bool darker = at(with, point.x(), point.y()) != at(without, point.x(), point.y());
            QVERIFY2(darker == shaded.at(quadrant), qPrintable(QStringLiteral("quadrant %1").arg(quadrant)));
        }
    }

    void renameByKeys_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<int>("endModifiers");
        QTest::addColumn<QString>("stored");
        QTest::newRow("typed, Return") << QStringLiteral("Creative World") << QString() << int(Qt::NoModifier) << "Creative World";
        QTest::newRow("Shift+Return ends too") << QStringLiteral("Skyblock") << QString() << int(Qt::ShiftModifier) << "Skyblock";
        QTest::newRow("Enter of the keypad") << QStringLiteral("Keypad") << QString() << int(Qt::KeypadModifier) << "Keypad";
        // An empty stored name stands for no change: the old name stays in the model and
        // textChanged is not sent, since nothing is left after trimming.
        QTest::newRow("spaces only change nothing") << QStringLiteral("   ") << QString() << int(Qt::NoModifier) << QString();
        QTest::newRow("trimmed") << QStringLiteral("  Hardcore  ") << QString() << int(Qt::NoModifier) << "Hardcore";
        // The break between the lines becomes a space, and the one at the end leaves nothing
        // behind, so the name is a single line without a trailing blank.
        QTest::newRow("pasted lines") << QString() << QStringLiteral("First line\nSecond line\n") << int(Qt::NoModifier)
                                      << "First line Second line";
        QTest::newRow("200 characters keep 128") << QString(200, u'x') << QString() << int(Qt::NoModifier) << QString(128, u'x');
    }
    void renameByKeys()
    {
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(int, endModifiers);
        QFETCH(QString, stored);
        addItem(QStringLiteral("Old name"), solidIcon(iconColour));
        QListView view;
        view.setViewMode(QListView::IconMode);
        auto *delegate = new ListViewDelegate(&view);
        view.setItemDelegate(delegate);
        view.setModel(m_model.get());
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy changed(delegate, &ListViewDelegate::textChanged);

        const QModelIndex index = m_model->index(0, 0);
        // The click makes the row current, which F2 needs to know what to edit.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(index).center());
        QTest::keyClick(&view, Qt::Key_F2);
        auto *editor = view.findChild<NoReturnTextEdit *>();
        QVERIFY(editor);
        QTRY_VERIFY(editor->hasFocus());
        QCOMPARE(editor->toPlainText(), QStringLiteral("Old name"));
        // The editor starts 53 px down, level with the painted backdrop, so it covers the name and
        // leaves the icon in view. Both rectangles are in viewport coordinates. The old name is
        // fully selected, so the first key replaces it.
        QCOMPARE(editor->geometry().top(), view.visualRect(index).top() + 53);
        QCOMPARE(editor->textCursor().selectedText(), QStringLiteral("Old name"));

        // Line breaks are brought in by the clipboard, because Return typed into the editor ends
        // the edit instead.
        if (!pasted.isEmpty()) {
            QApplication::clipboard()->setText(pasted);
            QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(editor, typed);
        }
        const Qt::Key end = endModifiers == int(Qt::KeypadModifier) ? Qt::Key_Enter : Qt::Key_Return;
        QTest::keyClick(editor, end, Qt::KeyboardModifiers(endModifiers));
        // The view may hide the editor at once and delete it later through the event loop, so
        // either state counts as closed.
        QTRY_VERIFY(!view.findChild<NoReturnTextEdit *>() || !view.findChild<NoReturnTextEdit *>()->isVisible());

        if (stored.isEmpty()) {
            QCOMPARE(index.data().toString(), QStringLiteral("Old name"));
            QCOMPARE(changed.count(), 0);
        } else {
            QCOMPARE(index.data().toString(), stored);
            // One edit sends one signal, with the old name first and the new one second, as stored
            // and not as typed.
            QCOMPARE(changed.count(), 1);
            QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("Old name"));
            QCOMPARE(changed.at(0).at(1).toString(), stored);
        }
    }

    void theEditorTakesNoTabsAndNoLineBreaks()
    {
        NoReturnTextEdit editor;
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QSignalSpy done(&editor, &NoReturnTextEdit::editingDone);
        // The Tab between a and b neither enters text nor moves the focus on, or b would be
        // missing. Return with Shift and Enter on the keypad each send editingDone, hence the
        // count of 2, and leave the text as it is. The editor does not close itself: that is left
        // to whoever opened it.
        QTest::keyClicks(&editor, QStringLiteral("a"));
        QTest::keyClick(&editor, Qt::Key_Tab);
        QTest::keyClicks(&editor, QStringLiteral("b"));
        QTest::keyClick(&editor, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClick(&editor, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(editor.toPlainText(), QStringLiteral("ab"));
        QCOMPARE(done.count(), 2);
        QVERIFY(editor.hasFocus());
    }

    void tilesInAGrid()
    {
        m_instance->setRunning(true);
        m_instance->setUpdateAvailable(true);
        addItem(QStringLiteral("Vanilla"), solidIcon(iconColour));
        const QModelIndex running = addItem(QStringLiteral("Running pack with a long name"), solidIcon(QColor(40, 160, 90)));
        m_model->setData(running, QVariant::fromValue(static_cast<void *>(m_instance.get())), InstanceList::InstancePointerRole);
        const QModelIndex busy = addItem(QStringLiteral("Downloading"), solidIcon(QColor(120, 80, 40)));
        m_model->setData(busy, 1, Qt::UserRole + 1);
        m_model->setData(busy, 3, Qt::UserRole + 2);
        addItem(QStringLiteral("Averyveryverylongnamewithoutanyspaces"), solidIcon(QColor(60, 60, 200)));
        QListView view;
        view.setViewMode(QListView::IconMode);
        view.setSpacing(5);
        view.setResizeMode(QListView::Adjust);
        view.setItemDelegate(new ListViewDelegate(&view));
        view.setModel(m_model.get());
        view.resize(460, 220);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Selects the first tile, so that the picture shows a selected one next to plain, badged
        // and one-third finished tiles.
        view.setCurrentIndex(m_model->index(0, 0));
        QVERIFY(UiShots::save(&view, QStringLiteral("dialogs"), QStringLiteral("ListViewDelegate")));
    }
};

QTEST_MAIN(ListViewDelegateTest)
#include "tst_ListViewDelegate.moc"
