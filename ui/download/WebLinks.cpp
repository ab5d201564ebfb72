/*
 * Decides for every link from outside whether it may be opened or shown as a link. Both ways ask
 * the same web-address check: openIfWebLink() before the desktop gets the address, anchor() before
 * it writes markup.
 */
#include "WebLinks.h"

#include <QLoggingCategory>
#include <QTextBrowser>
#include <QUrl>

#include "net/SecureAddress.h"
#include "ui/desktop/DesktopServices.h"

namespace {
Q_LOGGING_CATEGORY(webLinksC, "launcher.ui.download")
}

bool WebLinks::openIfWebLink(const QUrl &url)
{
    if (!SecureAddress::isWebLink(url.toString(QUrl::FullyEncoded))) {
        qCWarning(webLinksC) << "Not opening a link that is no web address:" << url.toString();
        return false;
    }
    return DesktopServices::openUrl(url);
}

QString WebLinks::anchor(const QString &address)
{
    const QString text = address.toHtmlEscaped();
    if (!SecureAddress::isWebLink(address))
        return text;
    const QString target = QUrl(address).toString(QUrl::FullyEncoded).toHtmlEscaped();
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(target, text);
}

QString WebLinks::line(QString format, const QString &address)
{
    static const QString unquoted = QStringLiteral("<a href=%1>%1</a>");
    const qsizetype at = format.indexOf(unquoted);
    // A translation that writes its anchor otherwise gets the escaped address in each place.
    if (at < 0)
        return format.arg(address.toHtmlEscaped());
    // The quoted anchor needs two different values, target and text, so the whole unquoted one
    // gives way to a single placeholder. With the label "Site: " in front, at is 6 and "Site: %1"
    // remains.
    format.replace(at, unquoted.size(), QStringLiteral("%1"));
    return format.arg(anchor(address));
}

void WebLinks::followWebLinksOnly(QTextBrowser *browser)
{
    // The browser would otherwise load a clicked target itself; anchorClicked is still emitted
    // with this off.
    browser->setOpenLinks(false);
    browser->setOpenExternalLinks(false);
    QObject::connect(browser, &QTextBrowser::anchorClicked, browser, [](const QUrl &url) { openIfWebLink(url); });
}
