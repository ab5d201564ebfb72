/*
 * Defines the logging category the translation code writes to.
 */
#include "TranslationsLogging.h"

Q_LOGGING_CATEGORY(translationsLogC, "launcher.translations")
