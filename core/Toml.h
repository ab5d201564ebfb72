#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <optional>

// The launcher's one reader and writer of TOML (mods.toml, ".pw.toml" metadata), so that the
// heavy toml++ header is compiled in this one source. A document becomes a QVariantMap: tables
// QVariantMap, arrays QVariantList, strings QString, integers qint64, floats double, booleans
// bool, and dates and times their TOML text.
namespace Toml {

// The document, or nullopt with the reason in `error` when the text is no TOML or is refused.
std::optional<QVariantMap> parse(const QByteArray &text, QString *error = nullptr);

// Why the text may not reach toml++, or empty when it may. toml++ 3.3.0 reaches an unreachable
// point when it asks whether some non-ASCII characters are white space, which it asks of the
// character after a value or a key, after a backslash in a multi-line string and at the start
// of a continued line of one, but never of the characters inside strings and comments; and a
// table header whose key starts with neither a key character nor a quote fails an assertion.
QString refusal(const QByteArray &text);

// The document as TOML text, keys in order.
QByteArray write(const QVariantMap &document);

}  // namespace Toml
