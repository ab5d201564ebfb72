/*
 * Reads a data pack from a folder or a zip archive and stores its formats, description and image
 * in the DataPack. process() picks the reader by resource type; both readers hand the raw bytes to
 * processMCMeta() and, at the FULL level, to processPackPNG(). The metadata decides success, while
 * image trouble only gives a warning. The description is a tree of text components, which
 * processComponent() turns into HTML by recursion. The validate functions run the same path at the
 * BASIC level on a temporary pack.
 */
#include "DataPackUtils.h"

#include <QDebug>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>

#include <cmath>

#include "DataPack.h"
#include "ResourceFiles.h"
#include "ResourcePack.h"
#include "core/FileSystem.h"
#include "core/Json.h"
#include "core/archive/ArchiveReader.h"
#include "net/SecureAddress.h"

namespace {

void warnMCMeta(const DataPack *pack)
{
    qWarning() << "Data pack at" << pack->fileInfo().filePath() << "does not have a valid pack.mcmeta";
}

void warnPackPNG(const DataPack *pack)
{
    qWarning() << "Data pack at" << pack->fileInfo().filePath() << "does not have a valid pack.png";
}

// A whole number within int range, else 0.
int wholeInt(const QJsonValue &value)
{
    // A number written as a string, such as "48", also gives 0, which the pack treats as not
    // given.
    if (!value.isDouble())
        return 0;
    // The range test is written as a negation so that NaN, for which each comparison is false, is
    // refused too. A fraction such as 48.5 fails the second test.
    const double number = value.toDouble();
    // The range first: converting a number outside it to an integer type is undefined.
    if (!(number >= double(INT_MIN) && number <= double(INT_MAX)) || number != std::trunc(number))
        return 0;
    return int(number);
}

// Colour names and #rgb forms only: anything else could carry more than a colour into the style.
bool plainColour(const QString &colour)
{
    static const QRegularExpression pattern(QStringLiteral("^#?[A-Za-z0-9_]{1,32}$"));
    return pattern.match(colour).hasMatch();
}

// Reading and validity are separate questions: an empty "pack" object is read without error but
// leaves every format at 0, and it is valid() that then refuses a data pack.
template <typename Pack>
bool validateAs(QFileInfo file)
{
    Pack pack(file);
    return DataPackUtils::process(&pack, DataPackUtils::ProcessingLevel::BASIC) && pack.valid();
}

}  // namespace

namespace DataPackUtils {

bool process(DataPack *pack, ProcessingLevel level)
{
    switch (pack->type()) {
        case ResourceType::FOLDER: return processFolder(pack, level);
        case ResourceType::ZIPFILE: return processZIP(pack, level);
        default: qWarning() << "Invalid type for data pack parse task!"; return false;
    }
}

// The metadata comes first, so a folder without a usable pack.mcmeta fails before its image is
// read.
bool processFolder(DataPack *pack, ProcessingLevel level)
{
    const QString folder = pack->fileInfo().filePath();
    auto meta = ResourceFiles::readFile(FS::PathCombine(folder, QStringLiteral("pack.mcmeta")));
    if (!meta || !processMCMeta(pack, std::move(*meta))) {
        warnMCMeta(pack);
        return false;
    }
    if (level == ProcessingLevel::BASIC)
        return true;
    auto image = ResourceFiles::readFile(FS::PathCombine(folder, QStringLiteral("pack.png")), ResourceFiles::maxImageSize);
    if (!image || !processPackPNG(pack, std::move(*image)))
        warnPackPNG(pack);
    // A missing or bad image never makes the pack unusable.
    return true;
}

// Walks the entries in the order the archive gives them, so either file may come first. Names are
// compared whole, which leaves out a pack.mcmeta inside a subfolder, and the first match counts:
// later duplicates are skipped.
bool processZIP(DataPack *pack, ProcessingLevel level)
{
    auto archive = ResourceFiles::openArchive(pack->fileInfo().filePath());
    bool metaFound = false;
    bool pngFound = false;
    bool metaValid = false;
    bool pngValid = false;
    const bool walked = archive.parse([&](KVLZip::ArchiveReader::File *file, bool &stop) {
        const QString name = file->filename();
        if (!metaFound && name == QLatin1String("pack.mcmeta")) {
            metaFound = true;
            auto data = ResourceFiles::readEntry(file);
            metaValid = data && processMCMeta(pack, std::move(*data));
            // Nothing later in the archive can make up for bad metadata, so the walk ends at once.
            if (!metaValid) {
                stop = true;
                return true;
            }
        } else if (!pngFound && level == ProcessingLevel::FULL && name == QLatin1String("pack.png")) {
            // A bad image does not end the walk: the pack.mcmeta after it decides the pack.
            pngFound = true;
            auto data = ResourceFiles::readEntry(file, ResourceFiles::maxImageSize);
            pngValid = data && processPackPNG(pack, std::move(*data));
        } else {
            file->skip();
        }
        // BASIC ends right after the metadata. FULL goes on until both files were seen, so a pack
        // without a pack.png is walked to its end.
        stop = metaFound && (level == ProcessingLevel::BASIC || pngFound);
        return true;
    });
    // A damaged archive may still have given its pack.mcmeta before the damage.
    if (!walked && !metaFound)
        return false;
    // This also covers an undamaged archive that has no pack.mcmeta at all.
    if (!metaValid) {
        warnMCMeta(pack);
        return false;
    }
    if (level == ProcessingLevel::FULL && !pngValid)
        warnPackPNG(pack);
    return true;
}

// Setters run only after the "pack" object was obtained, so a parse error or a JsonException
// leaves the pack's earlier values alone. A min_format of [83, 1] with a max_format of 88 is
// stored as format 0, {83, 1} and {88, 0}.
bool processMCMeta(DataPack *pack, QByteArray &&rawData)
{
    QJsonParseError error;
    const QJsonDocument document = Json::parseUntilGarbage(rawData, &error);
    if (error.error != QJsonParseError::NoError) {
        qWarning() << "Failed to parse JSON:" << error.errorString();
        return false;
    }
    try {
        const QJsonObject root = document.object();
        const QJsonObject packObject = Json::requireIsType<QJsonObject>(root, QStringLiteral("pack"), QString());
        const int format = packObject.contains(QLatin1String("pack_format")) ? wholeInt(packObject.value(QLatin1String("pack_format"))) : 0;
        const auto minFormat = packObject.contains(QLatin1String("min_format")) ? parseVersion(packObject.value(QLatin1String("min_format")))
                                                                                 : std::pair<int, int>{0, 0};
        const auto maxFormat = packObject.contains(QLatin1String("max_format")) ? parseVersion(packObject.value(QLatin1String("max_format")))
                                                                                 : std::pair<int, int>{0, 0};
        pack->setPackFormat(format, minFormat, maxFormat);
        pack->setDescription(processComponent(packObject.value(QLatin1String("description"))));
    } catch (const Json::JsonException &e) {
        qWarning() << "JsonException:" << e.what();
        return false;
    }
    return true;
}

// Accepts a plain major or a [major, minor] array. A missing element reads as undefined and
// becomes 0, so [83] gives {83, 0}. The number 83.1 is not whole and gives {0, 0}: a minor must be
// written in an array.
std::pair<int, int> parseVersion(const QJsonValue &value)
{
    if (value.isDouble())
        return {wholeInt(value), 0};
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        return {wholeInt(array.at(0)), wholeInt(array.at(1))};
    }
    return {0, 0};
}

// Strings are escaped here because the result is HTML and the text comes from the pack. The two
// flags carry inherited decoration down to nested objects.
QString processComponent(const QJsonValue &value, bool strikethrough, bool underline)
{
    switch (value.type()) {
        case QJsonValue::String: return value.toString().toHtmlEscaped();
        case QJsonValue::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        case QJsonValue::Double: return QString::number(value.toDouble(), 'g', 6);
        case QJsonValue::Array: return processComponent(value.toArray(), strikethrough, underline);
        case QJsonValue::Object: return processComponent(value.toObject(), strikethrough, underline);
        default: qWarning() << "Invalid component type!"; return {};
    }
}

QString processComponent(const QJsonArray &value, bool strikethrough, bool underline)
{
    QString result;
    for (const QJsonValue &element : value)
        result += processComponent(element, strikethrough, underline);
    return result;
}

// Builds from the inside out: own text, its decoration, the children, then the style and the link
// around them all.
QString processComponent(const QJsonObject &obj, bool strikethrough, bool underline)
{
    const QJsonValue underlined = obj.value(QLatin1String("underlined"));
    // Only a real boolean overrides the inherited flag, so a child can switch underlining off with
    // false, while a missing key keeps the parent's choice.
    if (underlined.isBool())
        underline = underlined.toBool();
    const QJsonValue struck = obj.value(QLatin1String("strikethrough"));
    if (struck.isBool())
        strikethrough = struck.toBool();

    // The decoration closes before the children are added. Wrapping them as well would leave a
    // child's false without effect, since an inner element cannot remove the line drawn by an
    // outer one.
    QString text = obj.value(QLatin1String("text")).toString().toHtmlEscaped();
    if (underline)
        text = QStringLiteral("<u>%1</u>").arg(text);
    if (strikethrough)
        text = QStringLiteral("<s>%1</s>").arg(text);
    text += processComponent(obj.value(QLatin1String("extra")).toArray(), strikethrough, underline);

    // The span does enclose the children, so they inherit colour, weight and slant unless their
    // own span sets another value.
    if (const QString style = buildStyle(obj); !style.isEmpty())
        text = QStringLiteral("<span %1>%2</span>").arg(style, text);

    if (obj.contains(QLatin1String("clickEvent"))) {
        const QJsonObject click = obj.value(QLatin1String("clickEvent")).toObject();
        const QString action = click.value(QLatin1String("action")).toString();
        const QString link = click.value(QLatin1String("value")).toString();
        // A refused link leaves the text without an anchor. Escaping keeps a quote in the link
        // from ending the attribute. Both values go into one arg() call, because a second call
        // would take the "%2" of a "%2F" in the link for a placeholder.
        if (action == QLatin1String("open_url") && !link.isEmpty() && SecureAddress::isWebLink(link))
            text = QStringLiteral("<a href=\"%1\">%2</a>").arg(link.toHtmlEscaped(), text);
    }
    return text;
}

// Gives a whole style attribute, or an empty string so that the caller adds no span. A colour that
// fails the pattern is dropped without losing the other styles.
QString buildStyle(const QJsonObject &obj)
{
    QStringList styles;
    if (const QString colour = obj.value(QLatin1String("color")).toString(); !colour.isEmpty() && plainColour(colour))
        styles << QStringLiteral("color: %1;").arg(colour.toHtmlEscaped());
    // Presence matters, not just the value: an explicit false writes "normal" to undo a bold
    // parent, while a missing key writes nothing and inherits.
    if (obj.contains(QLatin1String("bold")))
        styles << QStringLiteral("font-weight: %1;").arg(obj.value(QLatin1String("bold")).toBool() ? "bold" : "normal");
    if (obj.contains(QLatin1String("italic")))
        styles << QStringLiteral("font-style: %1;").arg(obj.value(QLatin1String("italic")).toBool() ? "italic" : "normal");
    if (styles.isEmpty())
        return {};
    return QStringLiteral("style=\"%1\"").arg(styles.join(u' '));
}

// Serves both the first read and the reload. When decoding fails, setImage() is not called and the
// cached entry stays as it was.
bool processPackPNG(const DataPack *pack, QByteArray &&rawData)
{
    const QImage image = ResourceFiles::decodeImage(rawData);
    if (image.isNull()) {
        qWarning() << "Failed to parse pack.png.";
        return false;
    }
    pack->setImage(image);
    return true;
}

// Reads only the image again, for DataPack::image() after the cache dropped it; formats and
// description are untouched. It works on a const pack for that reason.
bool processPackPNG(const DataPack *pack)
{
    switch (pack->type()) {
        case ResourceType::ZIPFILE: {
            auto archive = ResourceFiles::openArchive(pack->fileInfo().filePath());
            // Goes straight to the one entry instead of walking with a callback, as no metadata is
            // needed here.
            auto file = archive.goToFile(QStringLiteral("pack.png"));
            std::optional<QByteArray> data;
            if (file)
                data = ResourceFiles::readEntry(file.get(), ResourceFiles::maxImageSize);
            if (data && processPackPNG(pack, std::move(*data)))
                return true;
            warnPackPNG(pack);
            return false;
        }
        case ResourceType::FOLDER: {
            auto data = ResourceFiles::readFile(FS::PathCombine(pack->fileInfo().filePath(), QStringLiteral("pack.png")),
                                                ResourceFiles::maxImageSize);
            if (data && processPackPNG(pack, std::move(*data)))
                return true;
            warnPackPNG(pack);
            return false;
        }
        default: qWarning() << "Invalid type for data pack parse task!"; return false;
    }
}

bool validate(QFileInfo file)
{
    return validateAs<DataPack>(std::move(file));
}

// Uses the same reader as for data packs; only the class differs, and with it the valid() that is
// asked.
bool validateResourcePack(QFileInfo file)
{
    return validateAs<ResourcePack>(std::move(file));
}

}  // namespace DataPackUtils
