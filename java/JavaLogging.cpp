/*
 * Defines the three logging categories that the Java code writes to.
 */
#include "JavaLogging.h"

Q_LOGGING_CATEGORY(javaLogC, "launcher.java")
Q_LOGGING_CATEGORY(javaCheckerLogC, "launcher.java.checker")
Q_LOGGING_CATEGORY(javaDownloadLogC, "launcher.java.download")
