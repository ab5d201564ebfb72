/*
 * Turns JSON objects of the FTB modpack API into plain records. The two public loaders copy the
 * scalar keys first, then hand the arrays to objectList, which runs one small reader per element.
 * Required keys go through member, so a missing or mistyped one throws, and the exception climbs
 * through the nested readers to the caller. optionalInteger, and the url and curseforge keys of a
 * file, fall back to a default instead.
 */
#include "FTBPackManifest.h"

#include <QJsonArray>
#include <QJsonObject>

#include "core/Json.h"

namespace FTB {

namespace {

// Item models carry whole packs in variants.
[[maybe_unused]] const int modpackMetaType = qRegisterMetaType<Modpack>("FTB::Modpack");

// A member of the type asked for, read at once. Anything else goes to Json's own check, which
// throws with the message that names the member: that check builds its message before it looks,
// which costs more than reading the pack, and the catalogue reads hundreds of packs in a row.
template <typename T>
T member(const QJsonObject &obj, const char *key)
{
    const QJsonValue value = obj.value(QLatin1StringView(key));
    // A missing member skips the quick read. One of the wrong type, such as a string where an int
    // is asked for, throws inside the block, is caught there and reaches the check below, whose
    // message names the key.
    if (!value.isUndefined()) {
        try {
            return Json::requireIsType<T>(value);
        } catch (const Json::JsonException &) {
        }
    }
    return Json::requireIsType<T>(obj, QString::fromLatin1(key));
}

int integer(const QJsonObject &obj, const char *key)
{
    return member<int>(obj, key);
}

QString string(const QJsonObject &obj, const char *key)
{
    return member<QString>(obj, key);
}

bool boolean(const QJsonObject &obj, const char *key)
{
    return member<bool>(obj, key);
}

// Optional numbers read as 0 when they are missing or of another type.
qint64 optionalInteger(const QJsonObject &obj, const char *key)
{
    const QJsonValue value = obj.value(QLatin1StringView(key));
    // toInteger gives 0 for a number with a fraction too, so 1.5 and the string "12" both read as
    // 0, while 12 reads as 12.
    return value.isDouble() ? value.toInteger() : 0;
}

// Every element must be an object; `read` turns it into a record, which is appended only once
// all its keys have been read.
template <typename T, typename Reader>
QList<T> objectList(const QJsonObject &obj, const char *key, Reader read)
{
    QList<T> out;
    const QJsonArray array = member<QJsonArray>(obj, key);
    out.reserve(array.size());
    for (const QJsonValue &element : array) {
        // The readers take a mutable reference, so the element is copied into a local object and
        // the array stays as it was. An element that is no object throws, and the records already
        // read are lost with the list.
        QJsonObject item = Json::requireIsType<QJsonObject>(element);
        out.append(read(item));
    }
    return out;
}

// Takes a const reference, unlike the other record readers, because its callers pass the temporary
// that member returns, which cannot bind to a non-const one.
Specs loadSpecs(const QJsonObject &obj)
{
    Specs s;
    s.id = integer(obj, "id");
    s.minimum = integer(obj, "minimum");
    s.recommended = integer(obj, "recommended");
    return s;
}

Art loadArt(QJsonObject &obj)
{
    Art a;
    a.id = integer(obj, "id");
    a.url = string(obj, "url");
    a.type = string(obj, "type");
    a.width = integer(obj, "width");
    a.height = integer(obj, "height");
    a.compressed = boolean(obj, "compressed");
    a.sha1 = string(obj, "sha1");
    a.size = int(optionalInteger(obj, "size"));
    a.updated = integer(obj, "updated");
    return a;
}

Author loadAuthor(QJsonObject &obj)
{
    Author a;
    a.id = integer(obj, "id");
    a.name = string(obj, "name");
    a.type = string(obj, "type");
    a.website = string(obj, "website");
    a.updated = integer(obj, "updated");
    return a;
}

VersionEntry loadVersionEntry(QJsonObject &obj)
{
    VersionEntry v;
    v.id = integer(obj, "id");
    v.name = string(obj, "name");
    v.type = string(obj, "type");
    v.updated = integer(obj, "updated");
    v.specs = loadSpecs(member<QJsonObject>(obj, "specs"));
    return v;
}

Tag loadTag(QJsonObject &obj)
{
    Tag t;
    t.id = integer(obj, "id");
    t.name = string(obj, "name");
    return t;
}

Target loadTarget(QJsonObject &obj)
{
    Target t;
    t.id = integer(obj, "id");
    t.name = string(obj, "name");
    t.type = string(obj, "type");
    t.version = string(obj, "version");
    t.updated = integer(obj, "updated");
    return t;
}

File loadFile(QJsonObject &obj)
{
    File f;
    f.id = integer(obj, "id");
    f.type = string(obj, "type");
    f.path = string(obj, "path");
    f.name = string(obj, "name");
    f.version = string(obj, "version");
    const QJsonValue url = obj.value(QLatin1StringView("url"));
    // A missing, null or mistyped address becomes an empty string rather than an error, so a
    // version with such files still loads.
    f.url = url.isString() ? url.toString() : QString();
    f.sha1 = string(obj, "sha1");
    f.size = int(optionalInteger(obj, "size"));
    f.clientOnly = boolean(obj, "clientonly");
    f.serverOnly = boolean(obj, "serveronly");
    f.optional = boolean(obj, "optional");
    f.updated = integer(obj, "updated");
    const QJsonValue curseforge = obj.value(QLatin1StringView("curseforge"));
    // Without this object both ids keep their default of 0; with it, an id that is missing or not
    // a number becomes 0 too.
    if (curseforge.isObject()) {
        const QJsonObject ids = curseforge.toObject();
        f.curseforge.project = int(optionalInteger(ids, "project"));
        f.curseforge.file = int(optionalInteger(ids, "file"));
    }
    return f;
}

// Drops whatever is not an ASCII letter or digit: "Sky Pack 2!" becomes "skypack2.png". Names that
// differ only in case, spaces or punctuation therefore share one file name, and a name without
// such characters gives just ".png".
QString logoFileNameFor(const QString &name)
{
    QString out;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9'))
            out.append(c);
        else if (u >= 'A' && u <= 'Z')
            out.append(QChar(u - 'A' + 'a'));
    }
    return out + QStringLiteral(".png");
}

}  // namespace

void loadModpack(Modpack &m, QJsonObject &obj)
{
    m.id = integer(obj, "id");
    m.name = string(obj, "name");
    // Derived from the name, so it has to follow the line that reads it.
    m.logoFileName = logoFileNameFor(m.name);
    m.synopsis = string(obj, "synopsis");
    m.description = string(obj, "description");
    m.type = string(obj, "type");
    m.featured = boolean(obj, "featured");
    m.installs = integer(obj, "installs");
    m.plays = integer(obj, "plays");
    m.updated = integer(obj, "updated");
    m.refreshed = optionalInteger(obj, "refreshed");
    // The lists are built aside and assigned whole. If the third of five versions is malformed,
    // m.versions keeps what it held before, while art and authors are already replaced.
    m.art = objectList<Art>(obj, "art", loadArt);
    m.authors = objectList<Author>(obj, "authors", loadAuthor);
    m.versions = objectList<VersionEntry>(obj, "versions", loadVersionEntry);
    m.tags = objectList<Tag>(obj, "tags", loadTag);
}

void loadVersion(Version &v, QJsonObject &obj)
{
    v.id = integer(obj, "id");
    v.parent = integer(obj, "parent");
    v.name = string(obj, "name");
    v.type = string(obj, "type");
    v.installs = integer(obj, "installs");
    v.plays = integer(obj, "plays");
    v.updated = integer(obj, "updated");
    v.refreshed = optionalInteger(obj, "refreshed");
    v.specs = loadSpecs(member<QJsonObject>(obj, "specs"));
    // Empty arrays pass, so a version can come out with no targets or no files.
    v.targets = objectList<Target>(obj, "targets", loadTarget);
    v.files = objectList<File>(obj, "files", loadFile);
}

}  // namespace FTB
