/*
 * Measures, paints and edits one instance tile: an icon band on top, the wrapped name on a
 * backdrop below it, then status badges and a progress pie drawn over them. Measuring, painting
 * and listing the name's lines all start from tileOption, which puts break opportunities into the
 * text, and share layOutLines, so a tile comes out tall enough for its painted name. Renaming runs
 * from createEditor through setEditorData to editingDone, whose commit makes the view call
 * setModelData before the editor closes. The editor is filled from the model's edit role, so the
 * added break characters stay out of it.
 */
#include "ListViewDelegate.h"

#include <QPersistentModelIndex>

#include <QApplication>
#include <QPainter>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>

#include "NoReturnTextEdit.h"
#include "instances/BaseInstance.h"
#include "instances/InstanceList.h"

namespace {

// Vertical positions count pixels from the tile's top: icon in rows 0 to 47, backdrop from 53,
// name from 54 plus the focus margin. The 55 in sizeHint is nameTop plus one spare row, so the two
// have to change together.
constexpr int tileWidth = 100;
constexpr int iconBandHeight = 48;
constexpr int backdropTop = 53;
constexpr int nameTop = 54;
constexpr int badgeSize = 24;
constexpr int longestName = 128;

// Goes into both the measured and the painted name width, so both must take it from the same
// style: the widget's, or the application's when the option carries no widget.
int focusMargin(const QStyleOptionViewItem &option)
{
    const QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    return style->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, option.widget);
}

// Text layout breaks lines at spaces, and anywhere only where a word is longer than the line;
// names like "ftb_logo_legacy" read as words joined by underscores, so each underscore gets an
// invisible break opportunity after it.
constexpr QChar breakAfterUnderscore(0x200B);

QString breakableName(QString name)
{
    return name.replace(u'_', QString(u'_') + breakAfterUnderscore);
}

struct LaidOut {
    qreal height = 0;
    qreal widest = 0;
};

// Breaks the layout's text into lines of `lineWidth`, stacked from the top.
LaidOut layOutLines(QTextLayout &layout, qreal lineWidth)
{
    LaidOut result;
    layout.beginLayout();
    while (true) {
        // An invalid line means the text is used up. A valid one holds no text until it has a
        // width, so setLineWidth has to come before its length and height are read.
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(lineWidth);
        // An empty name still gets a first line from the layout; it takes no room.
        if (line.textLength() == 0)
            break;
        line.setPosition(QPointF(0, result.height));
        result.height += line.height();
        result.widest = qMax(result.widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return result;
}

// The name's lines at the width a tile gives them, for measuring.
LaidOut layOutName(QTextLayout &layout, const QStyleOptionViewItem &opt)
{
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(textOption);
    // Must equal the width of nameRect in paint, or names would wrap differently from how they
    // were measured. With a margin of 2 both give 100 - 2 - 4 = 94.
    return layOutLines(layout, tileWidth - 2 - 2 * focusMargin(opt));
}

// Running hides a crashed or broken state, while the update badge is added independently, so a
// tile shows two badges at most. The first in the list gets the corner.
QStringList badgesOf(const BaseInstance &instance)
{
    QStringList badges;
    if (instance.isRunning())
        badges << QStringLiteral("status-running");
    else if (instance.hasCrashed() || instance.isBroken())
        badges << QStringLiteral("status-bad");
    if (instance.isUpdateAvailable())
        badges << QStringLiteral("checkupdate");
    return badges;
}

// Badges fill rows from the top right corner leftwards.
void paintBadges(QPainter *painter, const QRect &tile, const QStringList &badges, QIcon::Mode mode, QIcon::State state)
{
    if (badges.isEmpty())
        return;
    const int width = tile.width();
    // A 100 pixel tile fits 101 / 25 = 4 badges in a row; two badges start at x 76 and 52. At
    // least one per row keeps the modulo and division below valid on very narrow tiles.
    const int perRow = qMax(1, (width + 1) / (badgeSize + 1));
    painter->translate(tile.topLeft());
    for (int k = 0; k < badges.size(); ++k) {
        const int x = k % perRow;
        const int y = k / perRow;
        const QRect rect(width - badgeSize - badgeSize * x + qMax(x - 1, 0), badgeSize * y + qMax(y - 1, 0), badgeSize, badgeSize);
        QIcon::fromTheme(badges.at(k)).paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    // The progress pie is drawn next with the same painter in untranslated coordinates, so the
    // shift has to be undone here.
    painter->translate(-tile.topLeft());
}

void paintProgress(QPainter *painter, const QStyleOptionViewItem &option, int value, int maximum)
{
    // Also covers a model without progress data, where both numbers read as 0, and keeps the
    // division below from a zero maximum.
    if (maximum == 0 || value == maximum)
        return;
    painter->save();
    QColor shade = option.palette.color(QPalette::Dark);
    shade.setAlphaF(0.7);
    painter->setBrush(shade);
    painter->setPen(QPen(QBrush(Qt::NoBrush), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // Angles are in sixteenths of a degree, and a negative span runs clockwise from twelve
    // o'clock. At 1 of 4 the span is -1440, a quarter turn that ends at three o'clock.
    painter->drawPie(QRectF(option.rect), 90 * 16, int(double(value) / maximum * 360 * -16));
    painter->restore();
}

}  // namespace

ListViewDelegate::ListViewDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

ListViewDelegate::~ListViewDelegate() = default;

QStyleOptionViewItem ListViewDelegate::tileOption(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    // Fills the option from the model, text and alignment included, so the overrides below have to
    // follow it.
    initStyleOption(&opt, index);
    opt.features |= QStyleOptionViewItem::WrapText;
    opt.text = breakableName(index.data().toString());
    opt.displayAlignment = Qt::AlignTop | Qt::AlignHCenter;
    return opt;
}

QSize ListViewDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QStyleOptionViewItem opt = tileOption(option, index);
    QTextLayout layout(opt.text, opt.font);
    const LaidOut text = layOutName(layout, opt);
    // With a text height of 30 and a margin of 2 this gives 30 + 4 + 55 = 89: the name covers 56
    // to 86, leaving the margin and one row below.
    return QSize(tileWidth, int(std::ceil(text.height)) + 2 * focusMargin(opt) + 55);
}

void ListViewDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = tileOption(option, index);
    painter->save();
    painter->setClipRect(opt.rect);
    opt.textElideMode = Qt::ElideRight;
    const int margin = focusMargin(opt);

    const QRect tile = opt.rect;
    const QRect iconRect(tile.x(), tile.y(), tile.width(), iconBandHeight);
    const QRect nameRect = tile.adjusted(margin + 1, nameTop + margin, -(margin + 1), 0);
    const QRect backdrop = tile.adjusted(0, backdropTop, 0, 0);

    const bool selected = opt.state & QStyle::State_Selected;
    const bool enabled = opt.state & QStyle::State_Enabled;
    if (selected) {
        painter->fillRect(backdrop, opt.palette.brush(QPalette::Highlight));
    } else {
        // Partly transparent, so whatever is painted behind the tile shows through under the name.
        QColor window = opt.palette.color(QPalette::Window);
        window.setAlpha(160);
        painter->fillRect(backdrop, QBrush(window, Qt::SolidPattern));
    }

    // Disabled wins over selected. The badges are drawn with the same mode and state as the icon.
    const QIcon::Mode mode = !enabled ? QIcon::Disabled : selected ? QIcon::Selected : QIcon::Normal;
    const QIcon::State state = (opt.state & QStyle::State_Open) ? QIcon::On : QIcon::Off;
    // Theme icons stretch to whatever rectangle they get: they get a square in the middle.
    const int side = qMin(iconRect.width(), iconBandHeight);
    opt.icon.paint(painter, QStyle::alignedRect(opt.direction, Qt::AlignCenter, QSize(side, side), iconRect), Qt::AlignCenter, mode, state);

    const QPalette::ColorGroup group = !enabled                                   ? QPalette::Disabled
                                       : (opt.state & QStyle::State_Active) ? QPalette::Active
                                                                                  : QPalette::Inactive;
    painter->setPen(opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));

    QTextOption textOption;
    textOption.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    textOption.setTextDirection(opt.direction);
    textOption.setAlignment(QStyle::visualAlignment(opt.direction, Qt::AlignTop | Qt::AlignHCenter));
    QTextLayout layout(opt.text, opt.font);
    layout.setTextOption(textOption);
    const LaidOut text = layOutLines(layout, nameRect.width());
    const QRect block = QStyle::alignedRect(opt.direction, opt.displayAlignment, QSize(nameRect.width(), int(text.height)), nameRect);
    for (int i = 0; i < layout.lineCount(); ++i)
        layout.lineAt(i).draw(painter, block.topLeft());

    // The role hands over an untyped pointer, so the model must store exactly a BaseInstance
    // pointer there. A null one just means no badges.
    if (auto *instance = static_cast<BaseInstance *>(index.data(InstanceList::InstancePointerRole).value<void *>()))
        paintBadges(painter, tile, badgesOf(*instance), mode, state);

    paintProgress(painter, opt, index.data(Qt::UserRole + 1).toInt(), index.data(Qt::UserRole + 2).toInt());
    painter->restore();
}

QStringList ListViewDelegate::nameLines(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QStyleOptionViewItem opt = tileOption(option, index);
    QTextLayout layout(opt.text, opt.font);
    layOutName(layout, opt);
    QStringList lines;
    // Line offsets count the invisible break characters, so each line is cut out of the widened
    // text first and cleaned afterwards.
    for (int i = 0; i < layout.lineCount(); ++i)
        lines << opt.text.mid(layout.lineAt(i).textStart(), layout.lineAt(i).textLength()).remove(breakAfterUnderscore);
    return lines;
}

QWidget *ListViewDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *editor = new NoReturnTextEdit(parent);
    editor->setTextInteractionFlags(Qt::TextEditorInteraction);
    editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(editor, &NoReturnTextEdit::editingDone, this, &ListViewDelegate::editingDone);
    return editor;
}

void ListViewDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // Covers the name area only, so the icon stays visible while renaming.
    editor->setGeometry(option.rect.adjusted(0, backdropTop, 0, 0));
}

void ListViewDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *edit = qobject_cast<QTextEdit *>(editor);
    if (!edit)
        return;
    // The view hands the data in again when the model changes under an open editor: start
    // over rather than append the name a second time.
    edit->clear();
    edit->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    edit->append(index.data(Qt::EditRole).toString());
    edit->selectAll();
    // Otherwise undo could take back the filled-in name and leave the field empty.
    edit->document()->clearUndoRedoStacks();
}

void ListViewDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *edit = qobject_cast<QTextEdit *>(editor);
    if (!edit)
        return;
    QString text = edit->toPlainText();
    text.replace(u'\n', u' ');
    // Trimming comes first so that outer blanks don't use up the 128 characters. A name of blanks
    // or line breaks alone ends up empty and leaves the old one in place.
    text = text.trimmed().left(longestName);
    if (text.isEmpty())
        return;
    // The follow-up may read the list again, which moves or drops the row; the name then goes
    // only where the follow-up put it, never into whatever instance took the row.
    const QPersistentModelIndex edited(index);
    // Sent before the model is written, so receivers get the old name while the row still carries
    // it.
    emit const_cast<ListViewDelegate *>(this)->textChanged(index.data().toString(), text);
    if (edited.isValid())
        model->setData(edited, text, Qt::EditRole);
}

void ListViewDelegate::editingDone()
{
    // The editor is known only as the signal's sender, so a plain call of this slot does nothing.
    auto *editor = qobject_cast<NoReturnTextEdit *>(sender());
    if (!editor)
        return;
    // The commit has to come first: it makes the view read the text out of the editor, which
    // closing gives up.
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
}
