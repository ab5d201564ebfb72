/*
 * Waits in a nested event loop until quit() ends it; the flag remembers a quit() made before
 * exec(), which QEventLoop itself would forget.
 */
#include "WaitTask.h"

void WaitTask::quit()
{
    m_quitRequested = true;
    m_loop.quit();
}

void WaitTask::executeTask()
{
    if (!m_quitRequested)
        m_loop.exec();
    emitSucceeded();
}
