#pragma once

#include <QAbstractItemView>
#include <QBuffer>
#include <QColor>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QImage>
#include <QPushButton>
#include <QStringList>

#include "ui/dialogs/NewInstanceDialog.h"
#include "ui/pages/PageContainer.h"

// What the pack page tests read off the new instance dialog, as a player sees it.
namespace PackPageDriving {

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

inline QPushButton *okButton(QDialog &dialog)
{
    return child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok);
}

// The display texts of a view's rows, in one column.
inline QStringList rows(QAbstractItemView *view, int column = 0)
{
    QStringList out;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        out << view->model()->index(row, column).data().toString();
    return out;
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
    QImage logo(32, 32, QImage::Format_ARGB32);
    logo.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    return bytes;
}

}  // namespace PackPageDriving
