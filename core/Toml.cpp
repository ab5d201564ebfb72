#include "Toml.h"

#include <QByteArrayList>
#include <QLocale>
#include <QStringDecoder>
#include <QVariantList>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <string_view>

// toml++'s parser is compiled into this file from its headers: the system's library would be
// loaded with the program, before its first window, which reads no TOML. In the fuzz build the
// sanitizers and toml++'s assertions see inside it.
#define TOML_HEADER_ONLY 1
#include <toml++/toml.h>

namespace {

// ---- what may reach toml++

constexpr char32_t noCharacter = 0xFFFFFFFF;

// The characters for which toml++ 3.3.0's generated white-space lookup falls through to an
// unreachable point instead of answering "no".
bool unclassifiable(char32_t c)
{
    return (c >= 0xA1 && c <= 0x499) || (c >= 0x2C5E && c <= 0x2FFF) || (c >= 0x3001 && c <= 0x3057) ||
           (c >= 0xFB26 && c <= 0xFEFE);
}

// Everything toml++ takes for white space or a line end, the non-ASCII kinds included.
bool anyWhiteSpace(char32_t c)
{
    return c == U'\t' || c == U' ' || (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 || c == 0x180E ||
           (c >= 0x2000 && c <= 0x200B) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x2060 ||
           c == 0x3000 || c == 0xFEFF;
}

bool bareKeyCharacter(char32_t c)
{
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'_' || c == U'-';
}

bool keyStart(char32_t c)
{
    return bareKeyCharacter(c) || c == U'"' || c == U'\'';
}

// toml++ takes what stands where an array expects a value for the value's start, asserting that
// it is no value terminator; the closing brace and the line ends it does not consume are.
bool arrayValueRefused(char32_t c)
{
    return c == U'}' || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool digit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

// "YYYY-MM-DDT" (or "t") with no digit after it: toml++ takes it for a date and a time, and
// asserts that the time starts with a digit.
bool timeWithoutDigit(const std::u32string &text, size_t start, size_t end)
{
    if (end - start < 11 || (text[start + 10] != U'T' && text[start + 10] != U't'))
        return false;
    for (size_t k = 0; k < 10; ++k) {
        if ((k == 4 || k == 7) ? text[start + k] != U'-' : !digit(text[start + k]))
            return false;
    }
    return end - start == 11 || !digit(text[start + 11]);
}

// toml++ keeps the last 127 characters of a value it reads, to look back on them; a bare value
// (a number, a date, a boolean) longer than that runs past what it keeps. None is near this.
constexpr size_t maxBareRun = 100;

// Characters outside strings and comments that toml++ does not read as a separator: a control
// character there is no TOML, and toml++ asserts on some in the middle of a date.
bool control(char32_t c)
{
    return (c < 0x20 && c != U'\t' && c != U'\n' && c != U'\r') || c == 0x7F;
}

// "YYYY-MM-DD" then a space and a digit: toml++ takes it for a date and a time, and reads the
// time on the word of that digit alone. Only all-digit dates with "HH:MM" after the space may
// reach it.
bool dateAndTimeUnreadable(const std::u32string &text, size_t start)
{
    if (text.size() - start < 12 || text[start + 4] != U'-' || text[start + 7] != U'-' || text[start + 10] != U' ' ||
        !digit(text[start + 11]))
        return false;
    for (size_t k = 0; k < 10; ++k) {
        if (k != 4 && k != 7 && !digit(text[start + k]))
            return true;
    }
    const size_t time = start + 11;
    return text.size() - time < 5 || !digit(text[time + 1]) || text[time + 2] != U':' || !digit(text[time + 3]) ||
           !digit(text[time + 4]);
}

// What toml++ may take into a bare value, which it reads on until white space, a line end or a
// separator; past a syntax error quotes count too, as strings cannot be told from the rest.
bool roughRunCharacter(char32_t c)
{
    return c != U' ' && c != U'\t' && c != U'\n' && c != U'\r' && c != U',' && c != U']' && c != U'}' && c != U'#';
}

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
std::optional<std::u32string> decodeUtf8(const QByteArray &text)
{
    std::u32string out;
    out.reserve(size_t(text.size()));
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.constData());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size;) {
        const unsigned char lead = bytes[i];
        int length = 0;
        char32_t c = 0;
        if (lead < 0x80) {
            out += char32_t(lead);
            ++i;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            c = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            c = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            c = lead & 0x07;
        } else {
            return std::nullopt;
        }
        if (size - i < length)
            return std::nullopt;
        for (int k = 1; k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80)
                return std::nullopt;
            c = (c << 6) | (bytes[i + k] & 0x3F);
        }
        if ((length == 3 && c < 0x800) || (length == 4 && (c < 0x10000 || c > 0x10FFFF)) || (c >= 0xD800 && c <= 0xDFFF))
            return std::nullopt;
        out += c;
        i += length;
    }
    return out;
}

QString codePoint(char32_t c)
{
    return QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
}

// Follows the grammar of a document as far as it is plain TOML, so that it knows which
// characters are inside strings and comments, where toml++ never classifies them. Where the
// text leaves the grammar, toml++ stops with an error there or reads on in a way this walk
// does not follow; from there on, every unclassifiable character is refused wherever it is.
class Walk {
public:
    explicit Walk(const std::u32string &text) : m_text(text) {}

    QString refusal()
    {
        if (at() == 0xFEFF)
            ++m_at;
        if (document())
            return {};
        return m_refusal.isEmpty() ? anywhereFrom(m_at) : m_refusal;
    }

private:
    bool atEnd() const { return m_at >= m_text.size(); }
    char32_t at(size_t ahead = 0) const { return m_at + ahead < m_text.size() ? m_text[m_at + ahead] : noCharacter; }

    bool refuse(const QString &why)
    {
        m_refusal = why;
        return false;
    }
    bool refuseCharacter(char32_t c) { return refuse(QStringLiteral("%1 where the TOML parser cannot read it").arg(codePoint(c))); }
    static QString arrayRefusal() { return QStringLiteral("an array with a brace or a line separator where a value should be"); }
    static QString timeRefusal() { return QStringLiteral("a date and time whose time does not start with a digit"); }
    static QString headerRefusal() { return QStringLiteral("a table header whose name starts with neither a key character nor a quote"); }
    static QString controlRefusal() { return QStringLiteral("a control character outside a string"); }
    static QString dateRefusal() { return QStringLiteral("a date and a space before a digit that starts no time"); }
    static QString runRefusal() { return QStringLiteral("a bare value longer than %1 characters").arg(maxBareRun); }

    QString anywhereFrom(size_t from) const
    {
        // The walk may have stopped inside a value that toml++ reads on: a run or a date that
        // started before it counts whole.
        size_t run = 0;
        while (run < from && roughRunCharacter(m_text[from - run - 1]))
            ++run;
        for (size_t k = from; k < m_text.size(); ++k) {
            if (unclassifiable(m_text[k]))
                return QStringLiteral("%1 where the TOML parser cannot read it").arg(codePoint(m_text[k]));
            if (k >= 10 && timeWithoutDigit(m_text, k - 10, m_text.size()))
                return timeRefusal();
            // Strings cannot be told from the rest here; raw control characters and runs this
            // long are no TOML inside them either.
            if (control(m_text[k]))
                return controlRefusal();
            if (k >= 10 && dateAndTimeUnreadable(m_text, k - 10))
                return dateRefusal();
            run = roughRunCharacter(m_text[k]) ? run + 1 : 0;
            if (run > maxBareRun)
                return runRefusal();
            // Any of these may stand where an array expects a value: a separator anywhere, a brace
            // after an opening bracket, a comma or the start of a line.
            if (m_text[k] == 0x85 || m_text[k] == 0x2028 || m_text[k] == 0x2029)
                return arrayRefusal();
            if (m_text[k] == U'}') {
                size_t before = k;
                while (before > 0 && (m_text[before - 1] == U' ' || m_text[before - 1] == U'\t'))
                    --before;
                if (before == 0 || m_text[before - 1] == U'[' || m_text[before - 1] == U',' || m_text[before - 1] == U'\n' ||
                    m_text[before - 1] == U'\r')
                    return arrayRefusal();
            }
            if (m_text[k] != U'[')
                continue;
            size_t name = k + 1;
            if (name < m_text.size() && m_text[name] == U'[')
                ++name;
            while (name < m_text.size() && (m_text[name] == U' ' || m_text[name] == U'\t'))
                ++name;
            if (name < m_text.size() && m_text[name] != U']' && !keyStart(m_text[name]))
                return headerRefusal();
        }
        return {};
    }

    void spaces()
    {
        while (at() == U' ' || at() == U'\t')
            ++m_at;
    }
    bool lineEnd()
    {
        if (at() == U'\n') {
            ++m_at;
            return true;
        }
        if (at() == U'\r' && at(1) == U'\n') {
            m_at += 2;
            return true;
        }
        return false;
    }
    void comment()
    {
        while (!atEnd() && at() != U'\n' && at() != U'\r')
            ++m_at;
    }
    // White space, line ends and comments between the values of an array.
    void gap()
    {
        while (true) {
            spaces();
            if (lineEnd())
                continue;
            if (at() != U'#')
                return;
            comment();
        }
    }
    bool restOfLine()
    {
        spaces();
        if (at() == U'#')
            comment();
        return atEnd() || lineEnd();
    }

    bool document()
    {
        while (!atEnd()) {
            spaces();
            if (atEnd())
                break;
            if (lineEnd())
                continue;
            if (at() == U'#') {
                comment();
                if (!restOfLine())
                    return false;
                continue;
            }
            if (at() == U'[') {
                if (!header())
                    return false;
            } else if (!keyStart(at()) || !key() || !assignment()) {
                return false;
            }
            if (!restOfLine())
                return false;
        }
        return true;
    }

    bool header()
    {
        ++m_at;
        const bool spaced = at() == U' ' || at() == U'\t';
        spaces();
        const bool arrayOfTables = at() == U'[' && !spaced;
        if (arrayOfTables) {
            ++m_at;
            spaces();
        }
        // toml++ asserts that a key starts here, having ruled out only the closing bracket.
        if (!atEnd() && at() != U']' && !keyStart(at()))
            return refuse(headerRefusal());
        if (!key() || at() != U']')
            return false;
        ++m_at;
        if (arrayOfTables) {
            if (at() != U']')
                return false;
            ++m_at;
        }
        return true;
    }

    // Dotted keys, each part bare or quoted; ends on what follows the key and its white space.
    bool key()
    {
        while (true) {
            if (bareKeyCharacter(at())) {
                while (bareKeyCharacter(at()))
                    ++m_at;
            } else if (at() == U'"' || at() == U'\'') {
                bool multiLine = false;
                if (!string(&multiLine) || multiLine)
                    return false;
            } else {
                return false;
            }
            spaces();
            if (at() != U'.')
                return true;
            ++m_at;
            spaces();
        }
    }

    bool assignment()
    {
        if (at() != U'=')
            return false;
        ++m_at;
        spaces();
        return value();
    }

    bool value()
    {
        const char32_t c = at();
        if (c == U'"' || c == U'\'')
            return string(nullptr);
        if (c == U'[' || c == U'{') {
            // toml++ gives up on deeper nesting than this, and so does the walk (to the rough check).
            if (m_depth >= maxDepth)
                return false;
            ++m_depth;
            const bool read = c == U'[' ? array() : inlineTable();
            --m_depth;
            return read;
        }
        // Numbers, booleans, dates: ASCII up to the next separator; a date and a time may be
        // parted by a space.
        // toml++ reads what follows the T whatever it is, so the check looks past the run too.
        const size_t start = m_at;
        const bool run = bareRun();
        if (timeWithoutDigit(m_text, start, m_text.size()))
            return refuse(timeRefusal());
        if (!run)
            return false;
        const bool date = m_at - start == 10 && m_text[start + 4] == U'-' && m_text[start + 7] == U'-';
        if (date && at() == U' ' && digit(at(1))) {
            if (dateAndTimeUnreadable(m_text, start))
                return refuse(dateRefusal());
            ++m_at;
            return bareRun();
        }
        return true;
    }

    bool bareRun()
    {
        const size_t start = m_at;
        for (char32_t d = at(); !atEnd(); d = at()) {
            if (d == U' ' || d == U'\t' || d == U'\n' || d == U'\r' || d == U',' || d == U']' || d == U'}' || d == U'#')
                break;
            if (control(d))
                return refuse(controlRefusal());
            if (d >= 0x80 || d == U'"' || d == U'\'')
                return false;
            if (++m_at - start > maxBareRun)
                return refuse(runRefusal());
        }
        return m_at > start;
    }

    bool array()
    {
        ++m_at;
        while (true) {
            gap();
            if (at() == U']') {
                ++m_at;
                return true;
            }
            if (arrayValueRefused(at()))
                return refuse(arrayRefusal());
            if (!value())
                return false;
            gap();
            if (at() == U',') {
                ++m_at;
                continue;
            }
            if (at() != U']')
                return false;
            ++m_at;
            return true;
        }
    }

    bool inlineTable()
    {
        ++m_at;
        spaces();
        if (at() == U'}') {
            ++m_at;
            return true;
        }
        while (true) {
            if (!keyStart(at()) || !key() || !assignment())
                return false;
            spaces();
            if (at() == U',') {
                ++m_at;
                spaces();
                continue;
            }
            if (at() != U'}')
                return false;
            ++m_at;
            return true;
        }
    }

    bool string(bool *multiLine)
    {
        const char32_t quote = at();
        const bool multi = at(1) == quote && at(2) == quote;
        if (multiLine)
            *multiLine = multi;
        if (multi) {
            m_at += 3;
            return quote == U'"' ? multiLineBasic() : multiLineLiteral();
        }
        ++m_at;
        while (!atEnd()) {
            const char32_t c = at();
            if (c == U'\n' || c == U'\r')
                return false;
            ++m_at;
            if (c == quote)
                return true;
            if (quote == U'"' && c == U'\\') {
                if (atEnd())
                    return false;
                ++m_at;
            }
        }
        return false;
    }

    // Up to two more quotes after the closing three still belong to the text.
    bool closes(char32_t quote)
    {
        if (at() != quote || at(1) != quote || at(2) != quote)
            return false;
        m_at += 3;
        for (int extra = 0; extra < 2 && at() == quote; ++extra)
            ++m_at;
        return true;
    }

    bool multiLineLiteral()
    {
        while (!atEnd()) {
            if (closes(U'\''))
                return true;
            ++m_at;
        }
        return false;
    }

    bool multiLineBasic()
    {
        while (!atEnd()) {
            if (closes(U'"'))
                return true;
            if (at() != U'\\') {
                ++m_at;
                continue;
            }
            // toml++ asks whether the escaped character is white space; after a line-ending
            // backslash it asks it of the first character past the white space as well.
            ++m_at;
            if (atEnd())
                return false;
            if (unclassifiable(at()))
                return refuseCharacter(at());
            if (!anyWhiteSpace(at())) {
                ++m_at;
                continue;
            }
            while (anyWhiteSpace(at()))
                ++m_at;
            if (unclassifiable(at()))
                return refuseCharacter(at());
        }
        return false;
    }

    static constexpr int maxDepth = 256;

    const std::u32string &m_text;
    size_t m_at = 0;
    int m_depth = 0;
    QString m_refusal;
};

// ---- from toml++ and back

// A TOML text may start with U+FEFF, which the plain UTF-8 conversion takes for a byte order
// mark and drops.
QString text(std::string_view utf8)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(utf8.data(), qsizetype(utf8.size())));
}

QVariant toVariant(const toml::node &node)
{
    if (const auto *table = node.as_table()) {
        QVariantMap map;
        for (const auto &[key, value] : *table)
            map.insert(text(key.str()), toVariant(value));
        return map;
    }
    if (const auto *array = node.as_array()) {
        QVariantList list;
        for (const auto &element : *array)
            list.append(toVariant(element));
        return list;
    }
    if (const auto *string = node.as_string())
        return text(string->get());
    if (const auto *integer = node.as_integer())
        return qint64(integer->get());
    if (const auto *number = node.as_floating_point())
        return number->get();
    if (const auto *flag = node.as_boolean())
        return flag->get();
    std::ostringstream out;
    if (const auto *date = node.as_date())
        out << *date;
    else if (const auto *time = node.as_time())
        out << *time;
    else if (const auto *dateTime = node.as_date_time())
        out << *dateTime;
    return QString::fromStdString(out.str());
}

// ---- writing
//
// toml++'s writer takes a key of letters with a line break, a tab or a quote in it for a bare
// key, and writes a text with a line break as a multi-line literal without looking for the
// closing quotes inside it: so that every key and every text reads back as itself, the
// launcher writes its documents itself, every string a basic one with escapes.

QByteArray quoted(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'"': out += QLatin1String("\\\""); break;
        case u'\\': out += QLatin1String("\\\\"); break;
        case u'\b': out += QLatin1String("\\b"); break;
        case u'\t': out += QLatin1String("\\t"); break;
        case u'\n': out += QLatin1String("\\n"); break;
        case u'\f': out += QLatin1String("\\f"); break;
        case u'\r': out += QLatin1String("\\r"); break;
        default:
            // Control characters, and the line ends TOML readers may take for a line break.
            if (u < 0x20 || u == 0x7F || u == 0x85 || u == 0x2028 || u == 0x2029)
                out += QLatin1String("\\u") + QString::number(u, 16).rightJustified(4, QLatin1Char('0')).toUpper();
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out.toUtf8();
}

QByteArray keyText(const QString &key)
{
    const bool bare = !key.isEmpty() && std::all_of(key.cbegin(), key.cend(), [](QChar c) { return bareKeyCharacter(c.unicode()); });
    return bare ? key.toUtf8() : quoted(key);
}

QByteArray floatText(double number)
{
    if (std::isnan(number))
        return "nan";
    if (std::isinf(number))
        return number < 0 ? "-inf" : "inf";
    QByteArray text = QByteArray::number(number, 'g', QLocale::FloatingPointShortest);
    if (!text.contains('.') && !text.contains('e'))
        text += ".0";
    return text;
}

// An array written as a list of [[tables]] rather than inline.
bool tableArray(const QVariant &value)
{
    if (value.typeId() != QMetaType::QVariantList)
        return false;
    const QVariantList list = value.toList();
    return !list.isEmpty() &&
           std::all_of(list.cbegin(), list.cend(), [](const QVariant &element) { return element.typeId() == QMetaType::QVariantMap; });
}

QByteArray inlineValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool() ? "true" : "false";
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong: return QByteArray::number(value.toLongLong());
    case QMetaType::Double: return floatText(value.toDouble());
    case QMetaType::QVariantList: {
        QByteArrayList elements;
        for (const QVariant &element : value.toList())
            elements.append(inlineValue(element));
        return "[" + elements.join(", ") + "]";
    }
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        QByteArrayList pairs;
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            pairs.append(keyText(it.key()) + " = " + inlineValue(it.value()));
        return pairs.isEmpty() ? "{}" : "{ " + pairs.join(", ") + " }";
    }
    default: return quoted(value.toString());
    }
}

// The table's own values, then its tables under their headers, then its arrays of tables.
void writeBody(QByteArray &out, const QVariantMap &table, const QByteArray &path)
{
    const auto childPath = [&path](const QString &key) { return path.isEmpty() ? keyText(key) : path + '.' + keyText(key); };
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        if (it.value().typeId() != QMetaType::QVariantMap && !tableArray(it.value()))
            out += keyText(it.key()) + " = " + inlineValue(it.value()) + '\n';
    }
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        if (it.value().typeId() != QMetaType::QVariantMap)
            continue;
        const QByteArray header = childPath(it.key());
        out += (out.isEmpty() ? "[" : "\n[") + header + "]\n";
        writeBody(out, it.value().toMap(), header);
    }
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        if (!tableArray(it.value()))
            continue;
        const QByteArray header = childPath(it.key());
        for (const QVariant &element : it.value().toList()) {
            out += (out.isEmpty() ? "[[" : "\n[[") + header + "]]\n";
            writeBody(out, element.toMap(), header);
        }
    }
}

}  // namespace

namespace Toml {

QString refusal(const QByteArray &text)
{
    const auto decoded = decodeUtf8(text);
    if (!decoded)
        return QStringLiteral("the text is not valid UTF-8");
    return Walk(*decoded).refusal();
}

std::optional<QVariantMap> parse(const QByteArray &text, QString *error)
{
    if (const QString why = refusal(text); !why.isEmpty()) {
        if (error)
            *error = QStringLiteral("Refused before parsing: %1").arg(why);
        return std::nullopt;
    }
    try {
        const toml::table table = toml::parse(std::string_view(text.constData(), size_t(text.size())));
        return toVariant(table).toMap();
    } catch (const toml::parse_error &failure) {
        if (error)
            *error = QStringLiteral("%1 (line %2, column %3)")
                         .arg(QString::fromUtf8(failure.description().data(), qsizetype(failure.description().size())))
                         .arg(failure.source().begin.line)
                         .arg(failure.source().begin.column);
        return std::nullopt;
    }
}

QByteArray write(const QVariantMap &document)
{
    QByteArray out;
    writeBody(out, document, QByteArray());
    return out;
}

}  // namespace Toml
