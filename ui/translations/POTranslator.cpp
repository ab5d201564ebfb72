/*
 * Parses a gettext file line by line into hash tables and answers Qt's lookups from them. The
 * constructor runs reload(), which collects the current entry in a PendingEntry and commits it
 * when the next entry begins or the file ends. The tables are built in locals and moved into the
 * object only after the last line, together with the `parsed` flag. translate() goes through
 * find(), which tries the disambiguated table before the plain one.
 */
#include "POTranslator.h"

#include <QFile>
#include <QHash>

#include <cstring>

#include "TranslationsLogging.h"

namespace {

struct PoEntry {
    QString text;
    bool fuzzy = false;
};

// The keyword read last; it decides where a continuation string is appended and which keyword may
// follow.
enum class ParserState { Initial = 0, AfterMsgctxt = 1, AfterMsgid = 2, AfterMsgstr = 3 };

bool isOctalDigit(char c)
{
    return c >= '0' && c <= '7';
}

// The -1 for any other character is what ends the digit loop in decodeFragment().
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// One escape's digits, as gettext writes them: as many as follow, the value kept to one byte.
// A value past 32 bits gives 0 rather than its low byte, like a failed number conversion would.
char numericEscape(const QByteArray &digits, int base)
{
    // Before each step the value fits in 32 bits, so 64 bits cannot overflow here. The octal
    // digits 101 go through 1, 8 and 65, which is 'A'.
    quint64 value = 0;
    for (const char digit : digits) {
        value = value * quint64(base) + quint64(base == 8 ? digit - '0' : hexValue(digit));
        if (value > 0xffffffffULL)
            return 0;
    }
    return char(value & 0xff);
}

// The bytes between the quotes of one string fragment, escapes resolved; appends nothing on failure.
bool decodeFragment(const QByteArray &fragment, QByteArray &out)
{
    const qsizetype size = fragment.size();
    // A lone quote would pass both tests below as opening and closing quote at once, and front()
    // needs at least one byte.
    if (size < 2) {
        qCDebug(translationsLogC) << "String fragment is too short";
        return false;
    }
    if (fragment.front() != '"') {
        qCDebug(translationsLogC) << "String fragment does not start with \"";
        return false;
    }
    if (fragment.back() != '"') {
        qCDebug(translationsLogC) << "String fragment does not end with \", instead, there is" << fragment.back();
        return false;
    }
    // An empty pair of quotes is valid and adds nothing; gettext often starts a text of several
    // lines with one.
    if (size == 2)
        return true;

    const qsizetype end = size - 1;  // the closing quote
    // `out` may already hold earlier fragments of the same text, so this line is collected apart
    // until all of it has decoded.
    QByteArray decoded;
    decoded.reserve(end - 1);
    qsizetype i = 1;
    while (i < end) {
        const char c = fragment.at(i);
        if (c != '\\') {
            decoded.append(c);
            ++i;
            continue;
        }
        // The closing quote is not part of the text, so a backslash right before it has nothing to
        // escape.
        if (i + 1 >= end) {
            qCDebug(translationsLogC) << "Unterminated escape sequence...";
            return false;
        }
        const char kind = fragment.at(i + 1);
        // Each `continue` goes on with the while loop; only a character not listed here reaches
        // the digit checks below.
        switch (kind) {
        case '"':
        case '\\': decoded.append(kind); i += 2; continue;
        case 'a': decoded.append('\a'); i += 2; continue;
        case 'b': decoded.append('\b'); i += 2; continue;
        case 'f': decoded.append('\f'); i += 2; continue;
        case 'n': decoded.append('\n'); i += 2; continue;
        case 'r': decoded.append('\r'); i += 2; continue;
        case 't': decoded.append('\t'); i += 2; continue;
        case 'v': decoded.append('\v'); i += 2; continue;
        default: break;
        }
        if (isOctalDigit(kind)) {
            qsizetype j = i + 1;
            // There is no limit of three digits as in C: a backslash with 1012 is one escape of
            // value 522, kept as 10.
            while (j < end && isOctalDigit(fragment.at(j)))
                ++j;
            decoded.append(numericEscape(fragment.mid(i + 1, j - i - 1), 8));
            i = j;
            continue;
        }
        if (kind == 'x') {
            qsizetype j = i + 2;
            while (j < end && hexValue(fragment.at(j)) >= 0)
                ++j;
            decoded.append(numericEscape(fragment.mid(i + 2, j - i - 2), 16));
            i = j;
            continue;
        }
        qCDebug(translationsLogC) << "Invalid escape sequence character:" << kind;
        return false;
    }
    out.append(decoded);
    return true;
}

}  // namespace

struct POTranslatorPrivate {
    QString filePath;
    // Keyed by context, a bar and the source text, in the bytes of the file; commitTo() and find()
    // must build the same form.
    QHash<QByteArray, PoEntry> entries;
    // The same key followed by @ and the disambiguation. Each entry here stands in `entries` as
    // well, so an unknown disambiguation can still find a text.
    QHash<QByteArray, PoEntry> disambiguatedEntries;
    bool parsed = false;

    void reload();
    // The result points into one of the tables and is good until they change; `key` receives the
    // plain key for the caller's messages.
    const PoEntry *find(const char *context, const char *sourceText, const char *disambiguation, QByteArray &key) const;
};

namespace {

// What the reader holds of the entry being read.
struct PendingEntry {
    QByteArray context;
    QByteArray id;
    QByteArray text;
    QByteArray disambiguation;
    bool fuzzy = false;

    void commitTo(QHash<QByteArray, PoEntry> &plain, QHash<QByteArray, PoEntry> &disambiguated)
    {
        const PoEntry entry{QString::fromUtf8(text), fuzzy};
        // The header entry has an empty id; it carries metadata, not a text to translate.
        if (!id.isEmpty()) {
            // Context "Main", id "Open" and disambiguation "menu" give "Main|Open" and
            // "Main|Open@menu".
            const QByteArray key = context + '|' + id;
            // insert() replaces, so the later of two entries with the same key wins, even when
            // their disambiguations differ.
            plain.insert(key, entry);
            if (!disambiguation.isEmpty())
                disambiguated.insert(key + '@' + disambiguation, entry);
        }
        // Decoded text is appended to these fields, so anything left over would run into the next
        // entry.
        context.clear();
        disambiguation.clear();
        id.clear();
        text.clear();
        fuzzy = false;
    }
};

// The keywords are passed with their trailing space, so "msgid_plural" does not count as "msgid ".
bool startsWith(const QByteArray &line, const char *keyword, qsizetype length)
{
    return line.size() >= length && std::memcmp(line.constData(), keyword, size_t(length)) == 0;
}

}  // namespace

void POTranslatorPrivate::reload()
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qCDebug(translationsLogC) << "Failed to open PO file:" << filePath << "error:" << file.errorString();
        return;
    }

    ParserState state = ParserState::Initial;
    PendingEntry pending;
    // The fuzzy comment stands before its entry, while `pending` may still hold the previous one,
    // so the mark waits here for beginEntry().
    bool pendingFuzzy = false;
    QHash<QByteArray, PoEntry> plain;
    QHash<QByteArray, PoEntry> disambiguated;

    // Runs at the first keyword of an entry. Only after a msgstr is there a complete entry to
    // commit.
    const auto beginEntry = [&] {
        if (state == ParserState::AfterMsgstr)
            pending.commitTo(plain, disambiguated);
        pending.fuzzy = pendingFuzzy;
        pendingFuzzy = false;
    };

    // Blank lines and comments are counted too, and the first line is reported as 0.
    for (int lineNumber = 0; !file.atEnd(); ++lineNumber) {
        QByteArray line = file.readLine();
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;

        if (line.front() == '#') {
            // Finds the mark behind other flags as well, as in "#, c-format, fuzzy".
            if (line.contains(", fuzzy"))
                pendingFuzzy = true;
            continue;
        }
        if (line.front() == '"') {
            QByteArray *target = nullptr;
            switch (state) {
            case ParserState::Initial:
                qCDebug(translationsLogC) << "Unexpected escaped string during initial state... line:" << lineNumber;
                return;
            case ParserState::AfterMsgctxt: target = &pending.context; break;
            case ParserState::AfterMsgid: target = &pending.id; break;
            case ParserState::AfterMsgstr: target = &pending.text; break;
            }
            if (!decodeFragment(line, *target)) {
                qCDebug(translationsLogC) << "Badly formatted string on line:" << lineNumber;
                return;
            }
            continue;
        }
        if (startsWith(line, "msgctxt ", 8)) {
            // A context may only open an entry, so it is accepted at the start or after a msgstr.
            if (state == ParserState::AfterMsgctxt || state == ParserState::AfterMsgid) {
                qCDebug(translationsLogC) << "Unexpected msgctxt line:" << lineNumber;
                return;
            }
            // Comes before the decoding, because committing the previous entry clears the fields
            // this line fills.
            beginEntry();
            if (decodeFragment(line.mid(8), pending.context)) {
                // "context|disambiguation": only the keyword line itself is split.
                const QList<QByteArray> pieces = pending.context.split('|');
                // "Main|menu" gives the context "Main" and the disambiguation "menu"; pieces after
                // the second are dropped.
                pending.context = pieces.first();
                if (pieces.size() >= 2 && !pieces.at(1).isEmpty())
                    pending.disambiguation = pieces.at(1);
                state = ParserState::AfterMsgctxt;
            }
            continue;
        }
        if (startsWith(line, "msgid ", 6)) {
            if (state == ParserState::AfterMsgid) {
                qCDebug(translationsLogC) << "Unexpected msgid line:" << lineNumber;
                return;
            }
            // After a msgctxt the entry has already begun; beginning it again would overwrite its
            // fuzzy mark with the cleared one.
            if (state == ParserState::Initial || state == ParserState::AfterMsgstr)
                beginEntry();
            if (decodeFragment(line.mid(6), pending.id))
                state = ParserState::AfterMsgid;
            continue;
        }
        if (startsWith(line, "msgstr ", 7)) {
            if (state != ParserState::AfterMsgid) {
                qCDebug(translationsLogC) << "Unexpected msgstr line:" << lineNumber;
                return;
            }
            if (decodeFragment(line.mid(7), pending.text))
                state = ParserState::AfterMsgstr;
            continue;
        }
        qCDebug(translationsLogC) << "I did not understand line:" << lineNumber << ":" << QString::fromUtf8(line);
    }
    // No keyword follows the last entry, so it is committed here.
    pending.commitTo(plain, disambiguated);
    entries = std::move(plain);
    disambiguatedEntries = std::move(disambiguated);
    parsed = true;
}

const PoEntry *POTranslatorPrivate::find(const char *context, const char *sourceText, const char *disambiguation, QByteArray &key) const
{
    key = QByteArray(context) + '|' + QByteArray(sourceText);
    // A miss in this table is not final: the plain key is tried next.
    if (disambiguation && !disambiguatedEntries.isEmpty()) {
        const auto found = disambiguatedEntries.constFind(key + '@' + QByteArray(disambiguation));
        if (found != disambiguatedEntries.cend())
            return &found.value();
    }
    const auto found = entries.constFind(key);
    return found == entries.cend() ? nullptr : &found.value();
}

POTranslator::POTranslator(const QString &filePath, QObject *parent) : QTranslator(parent), d(std::make_unique<POTranslatorPrivate>())
{
    // reload() reads the path from the private object, so it is set first.
    d->filePath = filePath;
    d->reload();
}

POTranslator::~POTranslator() = default;

// The count for plural forms is ignored, as an entry holds a single text.
QString POTranslator::translate(const char *context, const char *sourceText, const char *disambiguation, int) const
{
    QByteArray key;
    const PoEntry *entry = d->find(context, sourceText, disambiguation, key);
    if (!entry)
        return QString();
    // Empty and fuzzy entries are only logged; their text is returned all the same.
    if (entry->text.isEmpty())
        qCDebug(translationsLogC) << "Translation entry has no content:" << key;
    if (entry->fuzzy)
        qCDebug(translationsLogC) << "Translation entry is fuzzy:" << key << "->" << entry->text;
    return entry->text;
}

bool POTranslator::isEmpty() const
{
    return !d->parsed;
}
