#include "QuitAfterGameStop.h"

#include <QCoreApplication>

void QuitAfterGameStop::executeTask()
{
    // The application goes away; the launch never reports an end.
    QCoreApplication::quit();
}
