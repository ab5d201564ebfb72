#pragma once

#include <QProgressBar>
#include <QtGlobal>

#include <climits>
#include <utility>

// Progress bars hold 32-bit values while tasks count in 64 bits: byte counts past 2 GiB are
// scaled down together, so the bar still shows the right share. Returns (value, maximum);
// (0, 0), a busy bar, until a part of a known whole is done: a bar resting at "0%" reads as
// stuck while the work has only not counted anything yet.
inline std::pair<int, int> fitProgressBar(qint64 current, qint64 total)
{
    if (total <= 0 || current <= 0)
        return {0, 0};
    while (total > INT_MAX || current > INT_MAX) {
        current /= 1024;
        total /= 1024;
    }
    return {int(current), int(total)};
}

inline void showProgress(QProgressBar *bar, qint64 current, qint64 total)
{
    const auto [value, maximum] = fitProgressBar(current, total);
    bar->setRange(0, maximum);
    bar->setValue(value);
}
