/*
 * Judges typed text in two steps: first as an absolute URL, then as an existing local path.
 */
#include "UrlValidator.h"

#include <QFileInfo>
#include <QUrl>

QValidator::State UrlValidator::validate(QString &input, int &) const
{
    const QUrl url(input, QUrl::TolerantMode);
    if (url.isValid() && !url.isRelative() && !url.isEmpty())
        return Acceptable;
    return QFileInfo::exists(input) ? Acceptable : Intermediate;
}
