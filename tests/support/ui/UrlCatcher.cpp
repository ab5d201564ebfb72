/*
 * Collects URLs by registering itself as the QDesktopServices handler for one scheme.
 */
#include "UrlCatcher.h"

#include <QDesktopServices>

UrlCatcher::UrlCatcher(QString scheme) : m_scheme(std::move(scheme))
{
    // Qt calls "open" by name, so it must stay a slot.
    QDesktopServices::setUrlHandler(m_scheme, this, "open");
}

UrlCatcher::~UrlCatcher()
{
    QDesktopServices::unsetUrlHandler(m_scheme);
}

void UrlCatcher::open(const QUrl &url)
{
    urls << url;
}
