#pragma once

#include <QLoggingCategory>

// The interface languages: the gettext reader, the language list and its downloads.
Q_DECLARE_LOGGING_CATEGORY(translationsLogC)
