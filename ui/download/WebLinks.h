#pragma once

class QString;
class QTextBrowser;
class QUrl;

// Links inside texts from outside (changelogs, reasons, pack records) are followed only when
// they are web addresses: a file:, javascript: or custom-scheme link stays text to click on.
namespace WebLinks {

// Opens the address with the desktop when it is an http(s) link; false (logged) otherwise.
bool openIfWebLink(const QUrl &url);
// Markup for an address from outside: a link when it is a web address (its text escaped, the
// target percent-encoded so that no quote ends the attribute), the escaped text otherwise.
QString anchor(const QString &address);
// A translated "Label: <a href=%1>%1</a>" with the address as anchor() writes it: the
// translations of that text apply, and an address with quotes or blanks stays one link.
QString line(QString format, const QString &address);
// The browser stops following links itself and hands web links to the desktop.
void followWebLinksOnly(QTextBrowser *browser);

}  // namespace WebLinks
