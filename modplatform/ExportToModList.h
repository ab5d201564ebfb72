#pragma once

#include <QFlags>
#include <QList>
#include <QString>

class Mod;

// An instance's mods as text a player can share. Pure functions: nothing is read but the mods.
namespace ExportToModList {

enum Formats { HtmlList = 0, MarkdownList = 1, PlainTextList = 2, JsonArray = 3, CsvRows = 4, CustomTemplate = 5 };

enum OptionalField { IncludeAuthors = 1, IncludeUrl = 2, IncludeVersion = 4, IncludeFileName = 8 };
Q_DECLARE_FLAGS(OptionalData, OptionalField)

// The mods in one of the fixed formats, in list order; "unknown format:N" for any other value,
// CustomTemplate included (it has an overload of its own).
QString exportToModList(const QList<Mod *> &mods, Formats format, OptionalData extraData);
// One filled copy of the template per mod, joined by line breaks. The placeholders {name},
// {mod_id}, {url}, {version}, {authors} and {filename} of the template are filled with the
// mod's texts as they are. A list that would grow past a few million characters ends, after
// the last mod that fits, with a line saying how many were left out.
QString exportToModList(const QList<Mod *> &mods, const QString &lineTemplate);

QString toHTML(const QList<Mod *> &mods, OptionalData extraData);
QString toMarkdown(const QList<Mod *> &mods, OptionalData extraData);
QString toPlainTXT(const QList<Mod *> &mods, OptionalData extraData);
QString toJSON(const QList<Mod *> &mods, OptionalData extraData);
QString toCSV(const QList<Mod *> &mods, OptionalData extraData);

// The text with every Markdown special character behind a backslash, backslashes first.
QString toMarkdownEscaped(QString text);

}  // namespace ExportToModList

Q_DECLARE_OPERATORS_FOR_FLAGS(ExportToModList::OptionalData)
