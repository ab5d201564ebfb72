/*
 * Turns a list of mods into one text, in a fixed format or by filling a line template for each
 * mod. The format writers share one pattern: start from the name, add each optional part whose
 * flag is set, then join the results in list order. The helpers at the top settle what counts as
 * home page, version and file name, so the formats agree on them, while escaping is left to each
 * writer because it differs by format. The mod pointers are dereferenced directly, so the list
 * must hold no null.
 */
#include "ExportToModList.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include "content/Mod.h"
#include "modindex/Packwiz.h"
#include "net/SecureAddress.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace ExportToModList {

namespace {

// Far above any instance's list, and small enough to show and copy at once.
constexpr qsizetype maxTemplateOutput = 4 * 1024 * 1024;

// A home page comes from the mod's own metadata, so anyone may have written it: only a web
// address is shown, never a "javascript:" or "file:" link that a shared page would follow.
QString homepageOf(const Mod *mod)
{
    const QString homepage = mod->homepage();
    return SecureAddress::isWebLink(homepage) ? homepage : QString();
}

// Mods that do not state a version are told apart by the platform file they came from.
QString versionOf(const Mod *mod)
{
    const QString version = mod->version();
    // The result can still be empty, for a mod that has no metadata either, so callers must expect
    // that.
    if (version.isEmpty() && mod->metadata())
        return mod->metadata()->file_id.toString();
    return version;
}

QString fileNameOf(const Mod *mod)
{
    return mod->fileInfo().fileName();
}

}  // namespace

QString toMarkdownEscaped(QString text)
{
    // The backslash leads the list because each later pass adds backslashes of its own. As it
    // stands "a_b" gives "a\_b"; with the backslash last it would give "a\\_b", and the underscore
    // would be live again.
    static const QString specialCharacters = QStringLiteral("\\`*_{}[]<>()#+-.!|");
    for (const QChar character : specialCharacters)
        text.replace(character, QStringLiteral("\\") + character);
    return text;
}

QString toHTML(const QList<Mod *> &mods, OptionalData extraData)
{
    QStringList lines;
    for (const Mod *mod : mods) {
        // Escaped before the link is put around it, so the writer's own tags survive while markup
        // in a name shows as text.
        QString line = mod->name().toHtmlEscaped();
        if (extraData & IncludeUrl) {
            const QString url = homepageOf(mod).toHtmlEscaped();
            // One arg call fills both values in a single pass; with two chained calls, a "%2F"
            // inside the address would be taken for the second placeholder.
            if (!url.isEmpty())
                line = QStringLiteral("<a href=\"%1\">%2</a>").arg(url, line);
        }
        const QString version = versionOf(mod);
        if ((extraData & IncludeVersion) && !version.isEmpty())
            line += QStringLiteral(" [%1]").arg(version.toHtmlEscaped());
        const QStringList authors = mod->authors();
        if ((extraData & IncludeAuthors) && !authors.isEmpty())
            line += QStringLiteral(" by ") + authors.join(QStringLiteral(", ")).toHtmlEscaped();
        if (extraData & IncludeFileName)
            line += QStringLiteral(" (%1)").arg(fileNameOf(mod).toHtmlEscaped());
        lines.append(QStringLiteral("<li>%1</li>").arg(line));
    }
    return QStringLiteral("<html><body><ul>\n\t%1\n</ul></body></html>").arg(lines.join(QStringLiteral("\n\t")));
}

QString toMarkdown(const QList<Mod *> &mods, OptionalData extraData)
{
    QStringList lines;
    for (const Mod *mod : mods) {
        // Each text is escaped before the writer's own brackets are added; escaping the finished
        // line would break the link syntax.
        QString line = toMarkdownEscaped(mod->name());
        const QString url = homepageOf(mod);
        if ((extraData & IncludeUrl) && !url.isEmpty())
            line = QStringLiteral("[%1](%2)").arg(line, url);
        const QString version = toMarkdownEscaped(versionOf(mod));
        if ((extraData & IncludeVersion) && !version.isEmpty())
            line += QStringLiteral(" [%1]").arg(version);
        const QStringList authors = mod->authors();
        if ((extraData & IncludeAuthors) && !authors.isEmpty())
            line += QStringLiteral(" by ") + toMarkdownEscaped(authors.join(QStringLiteral(", ")));
        if (extraData & IncludeFileName)
            line += QStringLiteral(" (%1)").arg(toMarkdownEscaped(fileNameOf(mod)));
        lines.append(QStringLiteral("- ") + line);
    }
    return lines.join(QLatin1Char('\n'));
}

QString toPlainTXT(const QList<Mod *> &mods, OptionalData extraData)
{
    QStringList lines;
    for (const Mod *mod : mods) {
        QString line = mod->name();
        const QString url = homepageOf(mod);
        if ((extraData & IncludeUrl) && !url.isEmpty())
            line += QStringLiteral(" (%1)").arg(url);
        const QString version = versionOf(mod);
        if ((extraData & IncludeVersion) && !version.isEmpty())
            line += QStringLiteral(" [%1]").arg(version);
        const QStringList authors = mod->authors();
        if ((extraData & IncludeAuthors) && !authors.isEmpty())
            line += QStringLiteral(" by ") + authors.join(QStringLiteral(", "));
        if (extraData & IncludeFileName)
            line += QStringLiteral(" (%1)").arg(fileNameOf(mod));
        lines.append(line);
    }
    return lines.join(QLatin1Char('\n'));
}

QString toJSON(const QList<Mod *> &mods, OptionalData extraData)
{
    QJsonArray array;
    for (const Mod *mod : mods) {
        // The name is the one key present in each entry. A url, version or authors key is missing,
        // not empty, when the mod has none, so readers must test for it.
        QJsonObject entry{{QStringLiteral("name"), mod->name()}};
        const QString url = homepageOf(mod);
        if ((extraData & IncludeUrl) && !url.isEmpty())
            entry.insert(QStringLiteral("url"), url);
        const QString version = versionOf(mod);
        if ((extraData & IncludeVersion) && !version.isEmpty())
            entry.insert(QStringLiteral("version"), version);
        const QStringList authors = mod->authors();
        if ((extraData & IncludeAuthors) && !authors.isEmpty())
            entry.insert(QStringLiteral("authors"), QJsonArray::fromStringList(authors));
        if (extraData & IncludeFileName)
            entry.insert(QStringLiteral("filename"), fileNameOf(mod));
        array.append(entry);
    }
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented));
}

QString toCSV(const QList<Mod *> &mods, OptionalData extraData)
{
    QStringList rows;
    for (const Mod *mod : mods) {
        QStringList columns{mod->name()};
        // An empty address or version still adds its field here, so a mod without one does not
        // shift the fields behind it.
        if (extraData & IncludeUrl)
            columns.append(homepageOf(mod));
        if (extraData & IncludeVersion)
            columns.append(versionOf(mod));
        if (extraData & IncludeAuthors) {
            const QStringList authors = mod->authors();
            // Two authors A and B share one quoted field, "A,B"; for an empty list value(0) yields
            // an empty field instead of reading past the end.
            columns.append(authors.size() > 1 ? QStringLiteral("\"%1\"").arg(authors.join(QLatin1Char(','))) : authors.value(0));
        }
        if (extraData & IncludeFileName)
            columns.append(fileNameOf(mod));
        rows.append(columns.join(QLatin1Char(',')));
    }
    return rows.join(QLatin1Char('\n'));
}

QString exportToModList(const QList<Mod *> &mods, Formats format, OptionalData extraData)
{
    switch (format) {
    case HtmlList:
        return toHTML(mods, extraData);
    case MarkdownList:
        return toMarkdown(mods, extraData);
    case PlainTextList:
        return toPlainTXT(mods, extraData);
    case JsonArray:
        return toJSON(mods, extraData);
    case CsvRows:
        return toCSV(mods, extraData);
    default:
        // The caller gets this as an ordinary result, with no other sign of failure;
        // CustomTemplate gives "unknown format:5".
        return QStringLiteral("unknown format:%1").arg(int(format));
    }
}

QString exportToModList(const QList<Mod *> &mods, const QString &lineTemplate)
{
    QString out;
    for (qsizetype done = 0; done < mods.size(); ++done) {
        const Mod *mod = mods[done];
        // Each key ends in a brace, so none is the start of another and the order of the rows does
        // not matter.
        const std::pair<QLatin1StringView, QString> values[] = {
            {QLatin1StringView("{name}"), mod->name()},
            {QLatin1StringView("{mod_id}"), mod->mod_id()},
            {QLatin1StringView("{url}"), homepageOf(mod)},
            {QLatin1StringView("{version}"), versionOf(mod)},
            {QLatin1StringView("{authors}"), mod->authors().join(QStringLiteral(", "))},
            {QLatin1StringView("{filename}"), fileNameOf(mod)},
        };
        // Taken before the line break, so cutting back to it removes the break together with the
        // unfinished line.
        const qsizetype lineStart = out.size();
        if (done > 0)
            out += QLatin1Char('\n');
        // One pass over the template: what a value brings in is never searched for placeholders,
        // so no mod's metadata can make its line grow beyond its own texts.
        for (qsizetype at = 0; at < lineTemplate.size() && out.size() <= maxTemplateOutput;) {
            const QStringView rest = QStringView(lineTemplate).sliced(at);
            const auto placeholder =
                std::find_if(std::begin(values), std::end(values), [&rest](const auto &value) { return rest.startsWith(value.first); });
            if (placeholder == std::end(values)) {
                // A character that starts no known placeholder is copied as it is, so "{foo}"
                // comes out unchanged.
                out += lineTemplate[at++];
                continue;
            }
            out += placeholder->second;
            at += placeholder->first.size();
        }
        // One value can overshoot the limit, so the line that crosses it is cut away whole. If the
        // second of three mods does so, done is 1: the first line stays and the note counts 3 - 1
        // = 2 left out. If the first does, the note is the whole output.
        if (out.size() > maxTemplateOutput) {
            out.truncate(lineStart);
            if (done > 0)
                out += QLatin1Char('\n');
            out += QCoreApplication::translate("ExportToModList", "(%n more mod(s) left out: the list is too long.)", nullptr,
                                               int(mods.size() - done));
            break;
        }
    }
    return out;
}

}  // namespace ExportToModList
