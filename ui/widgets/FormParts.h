#pragma once

#include <QLatin1String>
#include <QWidget>

// Small pieces the hand-written forms share.
namespace FormParts {

// A new widget of the form, a child of `parent`, with its object name.
template <typename T>
T *named(QWidget *parent, const char *name)
{
    auto *widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

}  // namespace FormParts
