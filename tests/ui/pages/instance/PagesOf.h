#pragma once

#include <QIcon>

#include <QWidget>

#include <functional>

#include "ui/pageframework/BasePage.h"
#include "ui/pageframework/BasePageProvider.h"

// Pages for a page container from a function, so a test can show the page under test the way
// a window does: opened when shown, closed when the container moves on.
class PagesOf final : public BasePageProvider {
public:
    explicit PagesOf(std::function<QList<BasePage *>()> make) : m_make(std::move(make)) {}
    QList<BasePage *> getPages() override { return m_make(); }
    QString dialogTitle() override { return QStringLiteral("Pages"); }

private:
    std::function<QList<BasePage *>()> m_make;
};

// A second page to move to, so that the page under test hears that it was left.
class OtherPage final : public QWidget, public BasePage {
public:
    // With a picture, as every page of the program has one.
    PageInfo info() const override { return {QStringLiteral("other"), QStringLiteral("Other"), QIcon::fromTheme(QStringLiteral("notes")), {}}; }
};
