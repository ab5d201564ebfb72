/*
 * Converts between the game vendor's version JSON and VersionFile and Library objects, in both
 * directions. Reading takes the root properties first and then each library; writing mirrors it,
 * and the download records of asset indexes, versions and libraries pass through the same pair of
 * helpers. An empty document, a root that is not an object or a library without a name throws a
 * JsonException. A broken library name or too high a launcher version is instead recorded as a
 * problem on the VersionFile, and reading goes on.
 */
#include "MojangVersionFormat.h"

#include "MojangAssetIndexInfo.h"
#include "MojangLibraryDownloadInfo.h"

#include "core/Config.h"
#include "core/Json.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonArray>

namespace {

// Highest value read without a warning: 18 passes, 19 adds a problem.
constexpr int CURRENT_MINIMUM_LAUNCHER_VERSION = 18;

// Leaves the output untouched when the key is absent, so the caller's default survives; a key that
// is present must hold a string.
void readStringIfPresent(const QJsonObject &in, const QString &key, QString &out)
{
    if (in.contains(key))
        out = Json::requireIsType<QString>(in.value(key), QStringLiteral("Value"));
}

// Takes the base type by reference so that it can fill both plain records and a
// MojangAssetIndexInfo, whose extra fields the caller reads afterwards. Digest, address and size
// are required; path and md5 are optional.
void readDownloadInfo(MojangDownloadInfo &out, const QJsonObject &in)
{
    readStringIfPresent(in, QStringLiteral("path"), out.path);
    out.sha1 = Json::requireIsType<QString>(in, QStringLiteral("sha1"));
    out.url = Json::requireIsType<QString>(in, QStringLiteral("url"));
    out.size = Json::requireIsType<int>(in, QStringLiteral("size"));
    readStringIfPresent(in, QStringLiteral("md5"), out.md5);
}

MojangDownloadInfo::Ptr downloadInfoFromJson(const QJsonObject &in)
{
    auto out = std::make_shared<MojangDownloadInfo>();
    readDownloadInfo(*out, in);
    return out;
}

QJsonObject downloadInfoToJson(const MojangDownloadInfo &info)
{
    QJsonObject out;
    if (!info.path.isNull())
        out.insert(QStringLiteral("path"), info.path);
    out.insert(QStringLiteral("sha1"), info.sha1);
    out.insert(QStringLiteral("size"), info.size);
    out.insert(QStringLiteral("url"), info.url);
    if (!info.md5.isEmpty())
        out.insert(QStringLiteral("md5"), info.md5);
    return out;
}

}  // namespace

QStringList MojangVersionFormat::readStringArray(const QJsonValue &value)
{
    QStringList out;
    const auto array = Json::requireIsType<QJsonArray>(value, QStringLiteral("Value"));
    for (const auto &item : array)
        out.append(Json::requireIsType<QString>(item, QStringLiteral("Value")));
    return out;
}

// Expects a freshly made VersionFile: strings that are present overwrite, but the Java majors are
// appended, so a second read into the same object would repeat them.
void MojangVersionFormat::readVersionProperties(const QJsonObject &in, VersionFile *out)
{
    readStringIfPresent(in, QStringLiteral("id"), out->versionId);
    readStringIfPresent(in, QStringLiteral("mainClass"), out->mainClass);
    readStringIfPresent(in, QStringLiteral("minecraftArguments"), out->minecraftArguments);
    readStringIfPresent(in, QStringLiteral("type"), out->type);
    readStringIfPresent(in, QStringLiteral("assets"), out->assets);

    // A full assetIndex object wins over the bare assets id. With only the id, which must already
    // have been read into out->assets above, the record is built from it with known set to false,
    // so writeVersionProperties leaves it out and writes just the assets string. With neither key,
    // assetIndex is not touched.
    if (in.contains(QStringLiteral("assetIndex"))) {
        const auto indexObject = Json::requireIsType<QJsonObject>(in, QStringLiteral("assetIndex"));
        auto assetIndex = std::make_shared<MojangAssetIndexInfo>();
        assetIndex->known = true;
        readDownloadInfo(*assetIndex, indexObject);
        assetIndex->totalSize = Json::requireIsType<int>(indexObject, QStringLiteral("totalSize"));
        assetIndex->id = Json::requireIsType<QString>(indexObject, QStringLiteral("id"));
        out->assetIndex = assetIndex;
    } else if (in.contains(QStringLiteral("assets"))) {
        out->assetIndex = std::make_shared<MojangAssetIndexInfo>(out->assets);
    }

    // A missing key gives an empty string, which parses to a null QDateTime, and the writer skips
    // null times.
    out->releaseTime = timeFromS3Time(in.value(QStringLiteral("releaseTime")).toString());
    out->time = timeFromS3Time(in.value(QStringLiteral("time")).toString());

    if (in.contains(QStringLiteral("minimumLauncherVersion"))) {
        out->minimumLauncherVersion =
            Json::requireIsType<int>(in.value(QStringLiteral("minimumLauncherVersion")), QStringLiteral("Value"));
        // The version stays usable; only a warning is recorded. QString::arg fills the
        // lowest-numbered marker first, so the three calls supply the version's value, the
        // supported value and the product name in that order, although %3 stands before %2 in the
        // text.
        if (out->minimumLauncherVersion > CURRENT_MINIMUM_LAUNCHER_VERSION) {
            out->addProblem(ProblemSeverity::Warning,
                            QCoreApplication::translate("MojangVersionFormat",
                                                        "The 'minimumLauncherVersion' value of this version (%1) is "
                                                        "higher than supported by %3 (%2). It might not work properly!")
                                .arg(out->minimumLauncherVersion)
                                .arg(CURRENT_MINIMUM_LAUNCHER_VERSION)
                                .arg(BuildConfig.productDisplayName));
        }
    }

    if (in.contains(QStringLiteral("compatibleJavaMajors"))) {
        const auto majors =
            Json::requireIsType<QJsonArray>(in.value(QStringLiteral("compatibleJavaMajors")), QStringLiteral("Value"));
        for (const auto &major : majors)
            out->compatibleJavaMajors.append(Json::requireIsType<int>(major, QStringLiteral("Value")));
    }
    readStringIfPresent(in, QStringLiteral("compatibleJavaName"), out->compatibleJavaName);

    if (in.contains(QStringLiteral("downloads"))) {
        const auto downloads = Json::requireIsType<QJsonObject>(in, QStringLiteral("downloads"));
        for (auto it = downloads.begin(); it != downloads.end(); ++it) {
            const auto value = Json::requireIsType<QJsonObject>(it.value(), QStringLiteral("Value"));
            out->downloads.insert(it.key(), downloadInfoFromJson(value));
        }
    }
}

void MojangVersionFormat::writeVersionProperties(const VersionFile *in, QJsonObject &out)
{
    Json::writeString(out, QStringLiteral("id"), in->versionId);
    Json::writeString(out, QStringLiteral("mainClass"), in->mainClass);
    Json::writeString(out, QStringLiteral("minecraftArguments"), in->minecraftArguments);
    Json::writeString(out, QStringLiteral("type"), in->type);
    if (!in->releaseTime.isNull())
        out.insert(QStringLiteral("releaseTime"), timeToS3Time(in->releaseTime));
    if (!in->time.isNull())
        out.insert(QStringLiteral("time"), timeToS3Time(in->time));
    // The value -1 stands for a version file that states no minimum.
    if (in->minimumLauncherVersion != -1)
        out.insert(QStringLiteral("minimumLauncherVersion"), in->minimumLauncherVersion);
    Json::writeString(out, QStringLiteral("assets"), in->assets);
    // An index built from a bare id has no digest or sizes read from a file, so writing it would
    // present defaults such as a size of 0 as stated values.
    if (in->assetIndex && in->assetIndex->known) {
        QJsonObject index = downloadInfoToJson(*in->assetIndex);
        index.insert(QStringLiteral("totalSize"), in->assetIndex->totalSize);
        index.insert(QStringLiteral("id"), in->assetIndex->id);
        out.insert(QStringLiteral("assetIndex"), index);
    }
    if (!in->downloads.isEmpty()) {
        QJsonObject downloads;
        // The map values are dereferenced directly, so downloads must not hold null pointers; the
        // reader inserts only records it has just made.
        for (auto it = in->downloads.cbegin(); it != in->downloads.cend(); ++it)
            downloads.insert(it.key(), downloadInfoToJson(*it.value()));
        out.insert(QStringLiteral("downloads"), downloads);
    }
    if (!in->compatibleJavaMajors.isEmpty()) {
        QJsonArray majors;
        for (int major : in->compatibleJavaMajors)
            majors.append(major);
        out.insert(QStringLiteral("compatibleJavaMajors"), majors);
    }
    Json::writeString(out, QStringLiteral("compatibleJavaName"), in->compatibleJavaName);
}

// A name that GradleSpecifier finds invalid adds an Error problem, yet the library is still built
// and returned. The rest of the file is therefore read, and later problems in it are collected
// too.
LibraryPtr MojangVersionFormat::libraryFromJson(ProblemContainer &problems, const QJsonObject &libObj,
                                                const QString &filename)
{
    auto out = std::make_shared<Library>();
    if (!libObj.contains(QStringLiteral("name")))
        throw Json::JsonException(filename + QStringLiteral("contains a library that doesn't have a 'name' field"));
    const QString rawName = libObj.value(QStringLiteral("name")).toString();
    out->setRawName(GradleSpecifier(rawName));
    if (!out->rawName().isValid()) {
        problems.addProblem(ProblemSeverity::Error,
                            QCoreApplication::translate("MojangVersionFormat",
                                                        "Library %1 name is broken and cannot be processed.")
                                .arg(rawName));
    }

    QString repositoryUrl;
    readStringIfPresent(libObj, QStringLiteral("url"), repositoryUrl);
    out->setRepositoryURL(repositoryUrl);

    if (libObj.contains(QStringLiteral("extract"))) {
        const auto extract = Json::requireIsType<QJsonObject>(libObj.value(QStringLiteral("extract")), QStringLiteral("Value"));
        for (const auto &exclude : readStringArray(extract.value(QStringLiteral("exclude"))))
            out->addExtractExclude(exclude);
    }

    // The keys are what Library::getCompatibleNative looks up, and one entry is enough to make the
    // library native. An entry that is not a string is skipped with a log line rather than ending
    // the read.
    if (libObj.contains(QStringLiteral("natives"))) {
        const auto natives = Json::requireIsType<QJsonObject>(libObj.value(QStringLiteral("natives")), QStringLiteral("Value"));
        for (auto it = natives.begin(); it != natives.end(); ++it) {
            if (!it.value().isString()) {
                qWarning() << filename << "contains an invalid native (skipping)";
                continue;
            }
            out->setNativeClassifier(it.key(), it.value().toString());
        }
    }

    // setRules is called only if the key is there, even for an empty array, so hasRules reflects
    // what the file states.
    if (libObj.contains(QStringLiteral("rules"))) {
        const auto rulesArray = Json::requireIsType<QJsonArray>(libObj.value(QStringLiteral("rules")), QStringLiteral("Value"));
        QList<Rule> rules;
        for (const auto &rule : rulesArray)
            rules.append(Rule::fromJson(Json::requireIsType<QJsonObject>(rule, QStringLiteral("Value"))));
        out->setRules(rules);
    }

    if (libObj.contains(QStringLiteral("downloads"))) {
        const auto downloads =
            Json::requireIsType<QJsonObject>(libObj.value(QStringLiteral("downloads")), QStringLiteral("Value"));
        // A downloads object without artifact or classifiers still gives a record, and
        // Library::getDownloads then has nothing to fetch instead of falling back to the url
        // field.
        auto info = std::make_shared<MojangLibraryDownloadInfo>();
        if (downloads.contains(QStringLiteral("artifact")))
            info->artifact = downloadInfoFromJson(Json::requireIsType<QJsonObject>(downloads, QStringLiteral("artifact")));
        if (downloads.contains(QStringLiteral("classifiers"))) {
            const auto classifiers = Json::requireIsType<QJsonObject>(downloads, QStringLiteral("classifiers"));
            for (auto it = classifiers.begin(); it != classifiers.end(); ++it) {
                info->classifiers.insert(
                    it.key(), downloadInfoFromJson(Json::requireIsType<QJsonObject>(it.value(), QStringLiteral("Value"))));
            }
        }
        out->setMojangDownloadInfo(info);
    }
    return out;
}

// Writes the fields that libraryFromJson can fill. The file-name override, display name, hint,
// absolute address and storage prefix have no place in this format, so a library that uses them
// does not survive a round trip unchanged.
QJsonObject MojangVersionFormat::libraryToJson(const Library *library)
{
    QJsonObject out;
    out.insert(QStringLiteral("name"), library->rawName().toString());
    Json::writeString(out, QStringLiteral("url"), library->repositoryUrl());
    if (!library->nativeClassifiers().isEmpty()) {
        QJsonObject natives;
        for (auto it = library->nativeClassifiers().cbegin(); it != library->nativeClassifiers().cend(); ++it)
            natives.insert(it.key(), it.value());
        out.insert(QStringLiteral("natives"), natives);
        if (!library->extractExcludes().isEmpty()) {
            QJsonObject extract;
            extract.insert(QStringLiteral("exclude"), QJsonArray::fromStringList(library->extractExcludes()));
            out.insert(QStringLiteral("extract"), extract);
        }
    }
    if (!library->rules().isEmpty()) {
        QJsonArray rules;
        for (const auto &rule : library->rules())
            rules.append(rule.toJson());
        out.insert(QStringLiteral("rules"), rules);
    }
    if (const auto &info = library->vendorDownloads()) {
        QJsonObject downloads;
        if (info->artifact)
            downloads.insert(QStringLiteral("artifact"), downloadInfoToJson(*info->artifact));
        if (!info->classifiers.isEmpty()) {
            QJsonObject classifiers;
            for (auto it = info->classifiers.cbegin(); it != info->classifiers.cend(); ++it)
                classifiers.insert(it.key(), downloadInfoToJson(*it.value()));
            downloads.insert(QStringLiteral("classifiers"), classifiers);
        }
        out.insert(QStringLiteral("downloads"), downloads);
    }
    return out;
}

VersionFilePtr MojangVersionFormat::versionFileFromJson(const QJsonDocument &doc, const QString &filename)
{
    if (doc.isEmpty() || doc.isNull())
        throw Json::JsonException(filename + QStringLiteral(" is empty or null"));
    if (!doc.isObject())
        throw Json::JsonException(filename + QStringLiteral(" is not an object"));
    const QJsonObject root = doc.object();
    auto out = std::make_shared<VersionFile>();
    // Has to run before version is set, since it fills the versionId that version is copied from.
    // Name and uid are constants of this format and are not read from the JSON.
    readVersionProperties(root, out.get());
    out->name = QStringLiteral("Minecraft");
    out->uid = QStringLiteral("net.minecraft");
    out->version = out->versionId;
    if (root.contains(QStringLiteral("libraries"))) {
        const auto libraries = Json::requireIsType<QJsonArray>(root.value(QStringLiteral("libraries")), QStringLiteral("Value"));
        for (const auto &library : libraries) {
            out->libraries.append(
                libraryFromJson(*out, Json::requireIsType<QJsonObject>(library, QStringLiteral("Value")), filename));
        }
    }
    return out;
}

// Name, uid and version are not written as such: versionFileFromJson sets the first two itself and
// takes the version from the id.
QJsonDocument MojangVersionFormat::versionFileToJson(const VersionFilePtr &patch)
{
    QJsonObject root;
    writeVersionProperties(patch.get(), root);
    if (!patch->libraries.isEmpty()) {
        QJsonArray libraries;
        for (const auto &library : patch->libraries)
            libraries.append(libraryToJson(library.get()));
        root.insert(QStringLiteral("libraries"), libraries);
    }
    return QJsonDocument(root);
}

// Parses ISO 8601 text; text that cannot be parsed gives an invalid QDateTime rather than an
// exception.
QDateTime timeFromS3Time(const QString &item)
{
    return QDateTime::fromString(item, Qt::ISODate);
}

// The pattern writes no offset, so it is added by hand as sign, hours and minutes. An offset of
// 19800 seconds is 330 minutes and gives +05:30, -12600 gives -03:30 and UTC gives +00:00.
// Fractions of a second are dropped.
QString timeToS3Time(const QDateTime &time)
{
    QString out = time.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
    const int offset = time.offsetFromUtc();
    out += offset < 0 ? QLatin1Char('-') : QLatin1Char('+');
    // The sign is already written, so the absolute value keeps the quotient and remainder below
    // from being negative.
    const int minutesTotal = std::abs(offset) / 60;
    out += QStringLiteral("%1:%2").arg(minutesTotal / 60, 2, 10, QLatin1Char('0')).arg(minutesTotal % 60, 2, 10, QLatin1Char('0'));
    return out;
}
