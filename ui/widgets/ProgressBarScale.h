#pragma once

#include <QtGlobal>

#include <climits>
#include <utility>

// Progress bars hold 32-bit values while tasks count in 64 bits: byte counts past 2 GiB are
// scaled down together, so the bar still shows the right share. Returns (value, maximum).
inline std::pair<int, int> fitProgressBar(qint64 current, qint64 total)
{
    while (total > INT_MAX || current > INT_MAX) {
        current /= 1024;
        total /= 1024;
    }
    return {int(current), int(total)};
}
