/*
 * Declares the Java logging categories so several sources can share them.
 */
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(javaLogC)
Q_DECLARE_LOGGING_CATEGORY(javaCheckerLogC)
Q_DECLARE_LOGGING_CATEGORY(javaDownloadLogC)
