/*
 * Converts component version files between JSON and VersionFile in both directions. Reading checks
 * the document's shape first and throws Json::JsonException when a checked value has the wrong
 * type, while softer faults are recorded as problems on the returned file. Keys shared with the
 * vendor's format go through MojangVersionFormat, and the launcher's own keys are handled around
 * them; a library entry is split the same way, with the KVL- keys laid over the vendor's part.
 * Alternative spellings such as "+libraries" and "+jarMods" are accepted on reading, but writing
 * uses one spelling for each.
 */
#include "OneSixVersionFormat.h"

#include "MojangVersionFormat.h"
#include "versions/meta/JsonFormat.h"

#include "core/Json.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonArray>
#include <QRegularExpression>
#include <QUuid>

namespace {

// The texts of these functions, under the name lupdate files them.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(OneSixVersionFormat)
};

// Fails as a whole: one element that is not an object throws, so a caller gets the complete list
// or nothing. An empty array gives an empty list. Callers test that the key exists before they
// pass its value.
QList<QJsonObject> readObjectArray(const QJsonValue &value)
{
    QList<QJsonObject> out;
    const auto array = Json::requireIsType<QJsonArray>(value, QStringLiteral("Value"));
    for (const auto &item : array)
        out.append(Json::requireIsType<QJsonObject>(item, QStringLiteral("Value")));
    return out;
}

// Appends to `out` instead of replacing it, which lets "libraries" and "+libraries" fill the same
// list one after the other.
void readLibraries(ProblemContainer &problems, const QJsonValue &value, const QString &filename, QList<LibraryPtr> &out)
{
    for (const auto &object : readObjectArray(value))
        out.append(OneSixVersionFormat::libraryFromJson(problems, object, filename));
}

// Keeps the list's order, so a file that is read and written again lists its libraries in the same
// sequence.
QJsonArray librariesToJson(const QList<LibraryPtr> &libraries)
{
    QJsonArray out;
    for (const auto &library : libraries)
        out.append(OneSixVersionFormat::libraryToJson(library.get()));
    return out;
}

// For an absent key `apply` is not called and the target keeps its value. A key that is present
// with another type throws instead of being skipped, and an empty string is still applied.
void readStringIfPresent(const QJsonObject &in, const QString &key, std::function<void(const QString &)> apply)
{
    if (in.contains(key))
        apply(Json::requireIsType<QString>(in.value(key), QStringLiteral("Value")));
}

}  // namespace

// `out` is handed back only at the very end, so an exception from any step discards the
// half-filled file. The same object serves as the problem container for its own library entries,
// which is why `*out` is passed to the library readers.
VersionFilePtr OneSixVersionFormat::versionFileFromJson(const QJsonDocument &doc, const QString &filename,
                                                        bool requireOrder)
{
    auto out = std::make_shared<VersionFile>();
    // QJsonDocument::fromJson gives a null document when parsing fails, so text that was not valid
    // JSON is refused here if the caller has not caught it before.
    if (doc.isEmpty() || doc.isNull())
        throw Json::JsonException(filename + QStringLiteral(" is empty or null"));
    if (!doc.isObject())
        throw Json::JsonException(filename + QStringLiteral(" is not an object"));
    const QJsonObject root = doc.object();

    // Tested before any other key is read, so a file in another format version is refused outright
    // instead of being half understood.
    if (Meta::parseFormatVersion(root, false) != Meta::MetadataVersion::Version1)
        throw Json::JsonException(filename + QStringLiteral(" does not contain a recognizable version of the metadata format."));

    // The key is looked at only on request. When it is missing the file is still accepted with a
    // log entry and `order` stays 0; when it is present but not an integer, reading throws.
    if (requireOrder) {
        if (root.contains(QStringLiteral("order")))
            out->order = Json::requireIsType<int>(root.value(QStringLiteral("order")), QStringLiteral("Value"));
        else
            qCritical() << filename << "doesn't contain an order field";
    }

    out->name = root.value(QStringLiteral("name")).toString();
    // "fileId" is consulted only when the "uid" key is absent. A "uid" that is present but not a
    // string becomes an empty uid, which the pattern below does not match.
    if (root.contains(QStringLiteral("uid")))
        out->uid = root.value(QStringLiteral("uid")).toString();
    else
        out->uid = root.value(QStringLiteral("fileId")).toString();

    // The uid becomes a folder and file name in meta/ and patches/.
    static const QRegularExpression uidPattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[a-zA-Z0-9-_]+(?:\\.[a-zA-Z0-9-_]+)*")));
    // Dots may stand only between non-empty runs of the other characters: net.minecraft matches,
    // while a..b, a/b and an empty uid do not. A mismatch does not stop the reading; the file
    // comes back with the uid as given and a problem of severity Error.
    if (!uidPattern.match(out->uid).hasMatch()) {
        qCritical() << "The component's 'uid' contains illegal characters! UID:" << out->uid;
        out->addProblem(ProblemSeverity::Error,
                        Texts::tr("The component's 'uid' contains illegal characters! This can cause security issues."));
    }

    out->version = root.value(QStringLiteral("version")).toString();

    // Has to run before the main jar is chosen, because the fallback there depends on the
    // versionId and downloads that this call fills in.
    MojangVersionFormat::readVersionProperties(root, out.get());

    readStringIfPresent(root, QStringLiteral("appletClass"), [&](const QString &value) { out->appletClass = value; });

    if (root.contains(QStringLiteral("+tweakers")))
        out->addTweakers.append(MojangVersionFormat::readStringArray(root.value(QStringLiteral("+tweakers"))));
    if (root.contains(QStringLiteral("+traits"))) {
        // Traits are a set, so repeated entries collapse into one and their order in the file is
        // lost.
        for (const auto &trait : MojangVersionFormat::readStringArray(root.value(QStringLiteral("+traits"))))
            out->traits.insert(trait);
    }
    if (root.contains(QStringLiteral("+jvmArgs")))
        out->addnJvmArguments.append(MojangVersionFormat::readStringArray(root.value(QStringLiteral("+jvmArgs"))));

    // "+jarMods" is considered only when "jarMods" is absent. Its entries have a different form,
    // so they go through plusJarModFromJson, which may fall back on the file's name; `out->name`
    // must therefore be set by now.
    if (root.contains(QStringLiteral("jarMods"))) {
        readLibraries(*out, root.value(QStringLiteral("jarMods")), filename, out->jarMods);
    } else if (root.contains(QStringLiteral("+jarMods"))) {
        for (const auto &object : readObjectArray(root.value(QStringLiteral("+jarMods"))))
            out->jarMods.append(plusJarModFromJson(*out, object, filename, out->name));
    }

    if (root.contains(QStringLiteral("mods")))
        readLibraries(*out, root.value(QStringLiteral("mods")), filename, out->mods);

    const bool hasLibraries = root.contains(QStringLiteral("libraries"));
    const bool hasPlusLibraries = root.contains(QStringLiteral("+libraries"));
    // The warning does not drop either list. Both are read below, "libraries" first, and end up in
    // the same member.
    if (hasLibraries && hasPlusLibraries) {
        out->addProblem(ProblemSeverity::Warning,
                        Texts::tr("Version file has both '+libraries' and 'libraries'. This is no longer supported."));
    }
    if (hasLibraries)
        readLibraries(*out, root.value(QStringLiteral("libraries")), filename, out->libraries);
    if (hasPlusLibraries)
        readLibraries(*out, root.value(QStringLiteral("+libraries")), filename, out->libraries);

    if (root.contains(QStringLiteral("mavenFiles")))
        readLibraries(*out, root.value(QStringLiteral("mavenFiles")), filename, out->mavenFiles);

    // An agent entry is a library object with one extra key, so the same object is read twice:
    // once as a library and once for "argument", which is optional.
    if (root.contains(QStringLiteral("+agents"))) {
        for (const auto &object : readObjectArray(root.value(QStringLiteral("+agents")))) {
            Agent agent;
            agent.library = libraryFromJson(*out, object, filename);
            if (object.contains(QStringLiteral("argument")))
                agent.argument = Json::requireIsType<QString>(object.value(QStringLiteral("argument")), QStringLiteral("Value"));
            out->agents.append(agent);
        }
    }

    // An explicit "mainJar" wins. Otherwise a file with a versionId gets a main jar built from it:
    // versionId 1.20.1 gives com.mojang:minecraft:1.20.1:client, with the "client" download as its
    // artifact. Without that download the jar is still set, but an Error is recorded because there
    // is no address to fetch it from. With neither key, mainJar stays null.
    if (root.contains(QStringLiteral("mainJar"))) {
        out->mainJar = libraryFromJson(*out, Json::requireIsType<QJsonObject>(root, QStringLiteral("mainJar")), filename);
    } else if (!out->versionId.isEmpty()) {
        auto mainJar = std::make_shared<Library>();
        mainJar->setRawName(GradleSpecifier(QStringLiteral("com.mojang:minecraft:%1:client").arg(out->versionId)));
        if (out->downloads.contains(QStringLiteral("client"))) {
            auto info = std::make_shared<MojangLibraryDownloadInfo>();
            info->artifact = out->downloads.value(QStringLiteral("client"));
            mainJar->setMojangDownloadInfo(info);
        } else {
            out->addProblem(ProblemSeverity::Error,
                            Texts::tr("URL for the main jar could not be determined - Mojang removed the server that we used "
                               "as fallback."));
        }
        out->mainJar = mainJar;
    }

    if (root.contains(QStringLiteral("requires")))
        Meta::parseRequires(root, &out->requirements, "requires");

    // Shorthand for a requirement on net.minecraft with this version. It is added after "requires"
    // has been parsed, so an explicit entry for the game is already in the set and stays.
    const QString mcVersion = root.value(QStringLiteral("mcVersion")).toString();
    if (!mcVersion.isEmpty()) {
        // The set is ordered by uid alone, so this never replaces an existing game requirement.
        out->requirements.insert(Meta::Require { QStringLiteral("net.minecraft"), mcVersion, QString() });
    }

    if (root.contains(QStringLiteral("conflicts")))
        Meta::parseRequires(root, &out->conflicts, "conflicts");

    if (root.contains(QStringLiteral("volatile")))
        out->isVolatile = Json::requireIsType<bool>(root, QStringLiteral("volatile"));

    // The entries are kept as raw JSON for a later reader. A value that is not an array counts as
    // empty, and an element that is not an object is stored as an empty object.
    if (root.contains(QStringLiteral("runtimes"))) {
        for (const auto &runtime : root.value(QStringLiteral("runtimes")).toArray()) {
            const QJsonObject object = runtime.toObject();
            // The runtime reader refuses these two when they are not objects; refuse the file now.
            if (object.contains(QStringLiteral("checksum")))
                Json::requireIsType<QJsonObject>(object, QStringLiteral("checksum"));
            if (object.contains(QStringLiteral("version")))
                Json::requireIsType<QJsonObject>(object, QStringLiteral("version"));
            out->runtimes.append(object);
        }
    }

    // These keys are reported rather than thrown on, one Error for each one found, so the caller
    // receives the file together with the full list of problems. Their contents are ignored.
    static const char *const rejected[] = { "tweakers", "-libraries", "-tweakers", "-minecraftArguments",
                                            "+minecraftArguments" };
    for (const char *key : rejected) {
        if (root.contains(QLatin1String(key))) {
            out->addProblem(ProblemSeverity::Error,
                            Texts::tr("Version file contains unsupported element '%1'").arg(QLatin1String(key)));
        }
    }
    return out;
}

// The result uses the main spellings that versionFileFromJson looks for first: jar mods read from
// "+jarMods" are written as "jarMods", and an "mcVersion" has become part of "requires". A main
// jar that was derived from the versionId is written as an explicit "mainJar", so the next reading
// takes it as it stands.
QJsonDocument OneSixVersionFormat::versionFileToJson(const VersionFilePtr &patch)
{
    QJsonObject root;
    Json::writeString(root, QStringLiteral("name"), patch->name);
    Json::writeString(root, QStringLiteral("uid"), patch->uid);
    Json::writeString(root, QStringLiteral("version"), patch->version);
    Meta::serializeFormatVersion(root, Meta::MetadataVersion::Version1);
    MojangVersionFormat::writeVersionProperties(patch.get(), root);
    if (patch->mainJar)
        root.insert(QStringLiteral("mainJar"), libraryToJson(patch->mainJar.get()));
    Json::writeString(root, QStringLiteral("appletClass"), patch->appletClass);
    Json::writeStringList(root, QStringLiteral("+tweakers"), patch->addTweakers);
    // QSet has no fixed order, so the traits may be listed differently from one run to the next;
    // reading puts them back into a set, where order carries no meaning.
    Json::writeStringList(root, QStringLiteral("+traits"), QStringList(patch->traits.cbegin(), patch->traits.cend()));
    Json::writeStringList(root, QStringLiteral("+jvmArgs"), patch->addnJvmArguments);
    if (!patch->agents.isEmpty()) {
        QJsonArray agents;
        for (const auto &agent : patch->agents) {
            QJsonObject object = libraryToJson(agent.library.get());
            // An empty argument is left out, which reads back as the same empty argument.
            if (!agent.argument.isEmpty())
                object.insert(QStringLiteral("argument"), agent.argument);
            agents.append(object);
        }
        root.insert(QStringLiteral("+agents"), agents);
    }
    if (!patch->libraries.isEmpty())
        root.insert(QStringLiteral("libraries"), librariesToJson(patch->libraries));
    if (!patch->mavenFiles.isEmpty())
        root.insert(QStringLiteral("mavenFiles"), librariesToJson(patch->mavenFiles));
    if (!patch->jarMods.isEmpty())
        root.insert(QStringLiteral("jarMods"), librariesToJson(patch->jarMods));
    if (!patch->mods.isEmpty())
        root.insert(QStringLiteral("mods"), librariesToJson(patch->mods));
    Meta::serializeRequires(root, &patch->requirements, "requires");
    Meta::serializeRequires(root, &patch->conflicts, "conflicts");
    // Written only when true, since reading treats a missing key as false.
    if (patch->isVolatile)
        root.insert(QStringLiteral("volatile"), true);
    return QJsonDocument(root);
}

// The vendor reader creates the library and checks its entry; the KVL- keys then set further
// properties on it. Each of them is optional, but one with a value that is not a string throws.
LibraryPtr OneSixVersionFormat::libraryFromJson(ProblemContainer &problems, const QJsonObject &libObj,
                                                const QString &filename)
{
    LibraryPtr out = MojangVersionFormat::libraryFromJson(problems, libObj, filename);
    readStringIfPresent(libObj, QStringLiteral("KVL-hint"), [&](const QString &value) { out->setHint(value); });
    // Two spellings of the same key are accepted. The one written by libraryToJson is read second,
    // so it wins when an entry has both.
    readStringIfPresent(libObj, QStringLiteral("KVL-absulute_url"), [&](const QString &value) { out->setAbsoluteUrl(value); });
    readStringIfPresent(libObj, QStringLiteral("KVL-absoluteUrl"), [&](const QString &value) { out->setAbsoluteUrl(value); });
    readStringIfPresent(libObj, QStringLiteral("KVL-filename"), [&](const QString &value) { out->setFilename(value); });
    readStringIfPresent(libObj, QStringLiteral("KVL-displayname"), [&](const QString &value) { out->setDisplayName(value); });
    return out;
}

QJsonObject OneSixVersionFormat::libraryToJson(const Library *library)
{
    QJsonObject out = MojangVersionFormat::libraryToJson(library);
    Json::writeString(out, QStringLiteral("KVL-absoluteUrl"), library->absoluteUrl());
    Json::writeString(out, QStringLiteral("KVL-hint"), library->hint());
    Json::writeString(out, QStringLiteral("KVL-filename"), library->filenameOverride());
    Json::writeString(out, QStringLiteral("KVL-displayname"), library->displayNameOverride());
    return out;
}

// Builds a library from an entry that names only a jar file. Such an entry has no Maven
// coordinate, so one is made up around a fresh UUID, in the form org.ostrevo.jarmods:<uuid>:1.
// Reading the same entry twice therefore gives two different coordinates, and they must not be
// used to recognise a jar mod again.
LibraryPtr OneSixVersionFormat::plusJarModFromJson([[maybe_unused]] ProblemContainer &problems,
                                                   const QJsonObject &libObj, const QString &filename,
                                                   const QString &originalName)
{
    if (!libObj.contains(QStringLiteral("name")))
        throw Json::JsonException(filename + QStringLiteral("contains a jarmod that doesn't have a 'name' field"));
    auto out = std::make_shared<Library>();
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    out->setRawName(GradleSpecifier(QStringLiteral("org.ostrevo.jarmods:%1:1").arg(id)));
    out->setFilename(libObj.value(QStringLiteral("name")).toString());
    out->setHint(QStringLiteral("local"));
    const QString displayName = libObj.value(QStringLiteral("originalName")).toString();
    // Without an "originalName" the component's own name is used, minus its marker: "Foo (jar
    // mod)" is shown as "Foo". The name is copied first because QString::remove changes the string
    // in place.
    if (!displayName.isEmpty())
        out->setDisplayName(displayName);
    else
        out->setDisplayName(QString(originalName).remove(QStringLiteral(" (jar mod)")));
    return out;
}

// Jar mods and mods are stored as ordinary library entries, so the four functions from here on
// only forward; a change to the library format reaches both kinds.
LibraryPtr OneSixVersionFormat::jarModFromJson(ProblemContainer &problems, const QJsonObject &libObj,
                                               const QString &filename)
{
    return libraryFromJson(problems, libObj, filename);
}

QJsonObject OneSixVersionFormat::jarModtoJson(Library *jarmod)
{
    return libraryToJson(jarmod);
}

LibraryPtr OneSixVersionFormat::modFromJson(ProblemContainer &problems, const QJsonObject &libObj,
                                            const QString &filename)
{
    return libraryFromJson(problems, libObj, filename);
}

QJsonObject OneSixVersionFormat::modtoJson(Library *jarmod)
{
    return libraryToJson(jarmod);
}
