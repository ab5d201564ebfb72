/*
 * Splits the text in one pass, with the open quote and a pending escape as its state between
 * characters.
 */
#include "Commandline.h"

namespace Commandline {

QStringList splitArgs(QString args)
{
    QStringList result;
    QString current;
    QChar quote;  // null while outside quotes
    bool escaped = false;
    for (const QChar c : std::as_const(args)) {
        // Tested before the quotes, so an escaped quote is kept as text and closes nothing.
        if (escaped) {
            current += c;
            escaped = false;
        } else if (!quote.isNull()) {
            if (c == QLatin1Char('\\'))
                escaped = true;
            else if (c == quote)
                quote = QChar();
            else
                current += c;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(' ')) {
            // Several blanks in a row add no empty arguments.
            if (!current.isEmpty()) {
                result.append(current);
                current.clear();
            }
        } else {
            current += c;
        }
    }
    // The last argument has no blank after it; an unclosed quote also ends here.
    if (!current.isEmpty())
        result.append(current);
    return result;
}

}  // namespace Commandline
