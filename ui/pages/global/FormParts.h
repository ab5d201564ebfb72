#pragma once

#include <QScrollArea>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

// Pieces the hand-written forms of the settings pages share.
namespace FormParts {

template <typename W>
W *make(QWidget *parent, const QString &name)
{
    auto *widget = new W(parent);
    widget->setObjectName(name);
    return widget;
}

template <typename W>
W *make(QWidget *parent, const char *name)
{
    return make<W>(parent, QString::fromLatin1(name));
}

// Fills the page with a frameless, resizable "scrollArea" and returns the column layout of its
// contents ("scrollAreaWidgetContents"), for the page's group boxes top to bottom.
inline QVBoxLayout *scrollingColumn(QWidget *page)
{
    auto *outer = new QVBoxLayout(page);
    outer->setObjectName(QStringLiteral("verticalLayout"));
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scrollArea = make<QScrollArea>(page, "scrollArea");
    scrollArea->setWidgetResizable(true);
    scrollArea->setFrameShape(QFrame::NoFrame);
    auto *contents = make<QWidget>(scrollArea, "scrollAreaWidgetContents");
    auto *column = new QVBoxLayout(contents);
    scrollArea->setWidget(contents);
    outer->addWidget(scrollArea);
    return column;
}

}  // namespace FormParts
