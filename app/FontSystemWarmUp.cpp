#include "FontSystemWarmUp.h"

#include <QtConcurrent/QtConcurrentRun>

#include <dlfcn.h>

FontSystemWarmUp::FontSystemWarmUp()
{
    // Looked up, not linked: the font system comes with Qt's GUI library where Qt is built with
    // it, and where it is not there is nothing to warm.
    using Init = int (*)();
    if (const auto init = reinterpret_cast<Init>(dlsym(RTLD_DEFAULT, "FcInit")))
        m_loading = QtConcurrent::run([init] { init(); });
}

FontSystemWarmUp::~FontSystemWarmUp()
{
    m_loading.waitForFinished();
}
