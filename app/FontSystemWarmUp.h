#pragma once

#include <QFuture>

// Has the font system read its configuration (some thirty files of rules and the font caches)
// on a worker while the application object connects to the display: the first text of the
// first frame needs it, and both take milliseconds that need not follow one another. The font
// system guards its own first load, so a text asked for earlier only waits for it or repeats it.
// Waits for the worker when it goes.
class FontSystemWarmUp final {
public:
    FontSystemWarmUp();
    ~FontSystemWarmUp();
    FontSystemWarmUp(const FontSystemWarmUp &) = delete;
    FontSystemWarmUp &operator=(const FontSystemWarmUp &) = delete;

private:
    QFuture<void> m_loading;
};
