#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QListView>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTextLayout>
#include <QtMath>
#include <QWidget>

#include <algorithm>

// The texts of a window a player cannot read whole where they stand: one-line labels narrower
// than their text, check boxes and buttons narrower than their text and indicator, and tabs a
// tab bar pushes out of sight behind its scroll buttons, and rows of a list narrower than their
// delegate asks for (a page list that elides a page's name). Each as "<kind> <object name>: <text>".
namespace ClippedTexts {

inline QString shown(QString text)
{
    // A mnemonic's "&" is not drawn; "&&" draws one.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

// The width of a label's text as the label draws it: the underlined mnemonic letter is a run
// of its own, which loses the kerning beside it ("Ty"), so it can be wider than the plain text.
inline int drawnWidth(const QLabel *label)
{
    const QString text = label->text();
    QString plain;
    int mnemonic = -1;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size()) {
            ++i;
            if (text.at(i) != QLatin1Char('&') && mnemonic < 0)
                mnemonic = int(plain.size());
        }
        plain += text.at(i);
    }
    QTextLayout layout(plain, label->font());
    if (mnemonic >= 0 && label->buddy()) {
        QTextLayout::FormatRange underlined;
        underlined.start = mnemonic;
        underlined.length = 1;
        underlined.format.setFontUnderline(true);
        layout.setFormats({underlined});
    }
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return qCeil(line.naturalTextWidth());
}

inline QStringList in(QWidget *root)
{
    QStringList clipped;
    const auto report = [&clipped](const char *kind, const QWidget *widget, const QString &text) {
        clipped << QStringLiteral("%1 %2: %3").arg(QLatin1String(kind), widget->objectName(), text);
    };
    for (QLabel *label : root->findChildren<QLabel *>()) {
        if (!label->isVisibleTo(root) || label->wordWrap() || label->text().isEmpty() || label->textFormat() == Qt::RichText
            || Qt::mightBeRichText(label->text()) || label->text().contains(QLatin1Char('\n')))
            continue;
        // The label draws its text clipped to its contents.
        const int needed = std::max(label->fontMetrics().horizontalAdvance(shown(label->text())), drawnWidth(label)) + 2 * label->margin();
        if (label->contentsRect().width() < needed)
            report("label", label, label->text());
    }
    for (QAbstractButton *button : root->findChildren<QAbstractButton *>()) {
        if (!button->isVisibleTo(root) || button->text().isEmpty() || !qobject_cast<QCheckBox *>(button))
            continue;
        // Indicator, spacing and text, as the style lays a check box out.
        QStyleOptionButton option;
        option.initFrom(button);
        const int indicator = button->style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, button)
                              + button->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, button);
        if (button->width() < indicator + button->fontMetrics().horizontalAdvance(shown(button->text())))
            report("check box", button, button->text());
    }
    for (QTabBar *bar : root->findChildren<QTabBar *>()) {
        if (!bar->isVisibleTo(root))
            continue;
        for (int i = 0; i < bar->count(); ++i) {
            if (bar->isTabVisible(i) && !bar->rect().contains(bar->tabRect(i)))
                report("tab", bar, bar->tabText(i));
        }
    }
    for (QListView *list : root->findChildren<QListView *>()) {
        if (!list->isVisibleTo(root) || list->viewMode() != QListView::ListMode || !list->model())
            continue;
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            QStyleOptionViewItem option;
            option.initFrom(list->viewport());
            option.decorationSize = list->iconSize();
            option.features |= QStyleOptionViewItem::HasDisplay;
            if (!index.data(Qt::DecorationRole).isNull())
                option.features |= QStyleOptionViewItem::HasDecoration;
            if (list->visualRect(index).width() < list->itemDelegateForIndex(index)->sizeHint(option, index).width())
                report("list row", list, index.data().toString());
        }
    }
    return clipped;
}

}  // namespace ClippedTexts
