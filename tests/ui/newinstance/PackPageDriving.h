#pragma once

#include <QAbstractItemView>
#include <QColor>
#include <QComboBox>
#include <QLoggingCategory>
#include <QStringList>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTest>

#include "support/ZipFixture.h"
#include "ui/newinstance/NewInstanceDialog.h"
#include "ui/pageframework/PageContainer.h"

// What the pack page tests read off the new instance dialog, as a player sees it.
namespace PackPageDriving {

// Writes the pack pages' debug lines while it lives, for a test that expects one.
struct PackPageDebugLines {
    PackPageDebugLines() { QLoggingCategory::setFilterRules(QStringLiteral("launcher.newinstance.packpage.debug=true")); }
    ~PackPageDebugLines() { QLoggingCategory::setFilterRules(QString()); }
    Q_DISABLE_COPY_MOVE(PackPageDebugLines)
};

template <typename T> T *child(QWidget &parent, const char *name)
{
    return parent.findChild<T *>(QString::fromLatin1(name));
}

// A widget of the page the dialog shows: the other pages have widgets of the same names.
template <typename T> T *onPage(NewInstanceDialog &dialog, const char *name)
{
    auto *page = dynamic_cast<QWidget *>(dialog.container()->selectedPage());
    return page ? child<T>(*page, name) : nullptr;
}

// Clicks the row's first cell, as the player picks it.
inline void clickRowAt(QAbstractItemView *view, int row)
{
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row, 0)).center());
}

// Where the browser shows `text`, for a click on it; a null point when it shows no such text.
inline QPoint pointOfText(QTextBrowser *browser, const QString &text)
{
    QTextCursor cursor = browser->document()->find(text, QTextCursor(browser->document()));
    if (cursor.isNull())
        return {};
    cursor.setPosition(cursor.selectionStart() + 2);
    return browser->cursorRect(cursor).center();
}

// The display texts of a model's rows, in one column.
inline QStringList names(const QAbstractItemModel &model, int column = 0)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out << model.index(row, column).data(Qt::DisplayRole).toString();
    return out;
}

// The display texts of a view's rows, in one column.
inline QStringList rows(QAbstractItemView *view, int column = 0)
{
    return names(*view->model(), column);
}

inline QStringList items(QComboBox *box)
{
    QStringList out;
    for (int item = 0; item < box->count(); ++item)
        out << box->itemText(item);
    return out;
}

// A pack logo as a server sends it.
inline QByteArray logoPng(const QColor &colour)
{
    return ZipFixture::png(32, 32, colour);
}

}  // namespace PackPageDriving
