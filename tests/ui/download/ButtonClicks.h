#pragma once

#include <QAbstractButton>
#include <QStyle>
#include <QTest>

// Clicks a check box or radio button on its indicator, where the player clicks: a button
// stretched by its layout takes clicks only on its indicator and label.
inline void clickIndicator(QAbstractButton *button)
{
    const int indicator = button->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(indicator / 2 + 1, button->height() / 2));
}
