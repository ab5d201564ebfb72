/*
 * Splits a licence text at spaces into address and name: "MIT" followed by an address in
 * parentheses gives url the bare address, and name, description and id "MIT".
 */
#include "ModDetails.h"

#include <QUrl>

ModLicense::ModLicense(const QString &text)
{
    QStringList pieces = text.split(u' ');
    QStringList addresses;
    for (const QString &piece : pieces) {
        const bool inParentheses = piece.startsWith(u'(') && piece.endsWith(u')') && piece.size() >= 2;
        const QUrl candidate(inParentheses ? piece.mid(1, piece.size() - 2) : piece, QUrl::TolerantMode);
        if (candidate.isValid() && !candidate.scheme().isEmpty() && !candidate.host().isEmpty()) {
            url = candidate.toString();
            addresses.append(piece);
        }
    }
    for (const QString &address : addresses)
        pieces.removeOne(address);
    name = pieces.join(u' ');
    description = name;
    // A name of several words, like "Apache License 2.0", leaves id empty.
    if (pieces.size() == 1)
        id = pieces.first();
}
