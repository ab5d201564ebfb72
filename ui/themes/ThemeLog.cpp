/*
 * Opens the theme code's log streams under one logging category, so that Qt's logging rules can
 * filter them together.
 */
#include "ThemeLog.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(themeCategory, "launcher.themes")

}  // namespace

namespace ThemeLog {

QDebug debug()
{
    return QMessageLogger(__FILE__, __LINE__, Q_FUNC_INFO).debug(themeCategory()) << "[Theme]";
}

QDebug warning()
{
    return QMessageLogger(__FILE__, __LINE__, Q_FUNC_INFO).warning(themeCategory()) << "[Theme]";
}

}  // namespace ThemeLog
