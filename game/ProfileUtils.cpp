/*
 * Turns JSON files into version objects and order lists, writes JSON back, and strips the LWJGL
 * libraries from a patch. A version file that fails to open, parse or convert still yields an
 * object, built by one helper from the file's name and the reason. The order reader and the writer
 * instead report failure with false and a log line. The functions keep no state between calls.
 */
#include "ProfileUtils.h"

#include "versions/OneSixVersionFormat.h"
#include "VersionFilterData.h"

#include "core/Exception.h"
#include "core/Json.h"
#include "core/PSaveFile.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QJsonArray>

namespace ProfileUtils {

namespace {

// The texts of these functions, under the name lupdate files them.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(ProfileUtils)
};

VersionFilePtr errorVersionFile(const QFileInfo &fileInfo, const QString &reason)
{
    auto out = std::make_shared<VersionFile>();
    // The content gave no usable uid, so the file name without its last suffix serves as both:
    // net.minecraft.json becomes net.minecraft.
    out->uid = out->name = fileInfo.completeBaseName();
    out->addProblem(ProblemSeverity::Error, reason);
    return out;
}

}  // namespace

VersionFilePtr parseJsonFile(const QFileInfo &fileInfo, bool requireOrder)
{
    QFile file(fileInfo.absoluteFilePath());
    if (!file.open(QFile::ReadOnly)) {
        return errorVersionFile(fileInfo,
                                Texts::tr("Unable to open the version file %1: %2.").arg(fileInfo.fileName(), file.errorString()));
    }
    const QByteArray data = file.readAll();
    file.close();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError) {
        // The parser reports a byte offset, which is turned into a line and column here. With a
        // newline at byte 1 and an error at offset 4, one newline lies before it, so the line is 2
        // and the column 4 - 1 - 1 = 2. On the first line the column is the offset itself.
        const int offset = std::clamp<int>(error.offset, 0, data.size());
        const QByteArray before = data.left(offset);
        const int line = 1 + before.count('\n');
        const int lastNewline = before.lastIndexOf('\n');
        const int column = lastNewline < 0 ? offset : offset - lastNewline - 1;
        return errorVersionFile(fileInfo, Texts::tr("Unable to process the version file %1: %2 at line %3 column %4.")
                                              .arg(fileInfo.fileName(), error.errorString())
                                              .arg(line)
                                              .arg(column));
    }
    // Well-formed JSON can still break the version format; that exception ends here as an error
    // object.
    try {
        return OneSixVersionFormat::versionFileFromJson(doc, fileInfo.absoluteFilePath(), requireOrder);
    } catch (const Exception &e) {
        return errorVersionFile(fileInfo, QString::fromUtf8(e.what()));
    }
}

bool saveJsonFile(const QJsonDocument &doc, const QString &filename)
{
    const QByteArray data = doc.toJson(QJsonDocument::Indented);
    PSaveFile file(filename);
    if (!file.open(QFile::WriteOnly)) {
        qWarning() << "Couldn't open" << filename << "for writing:" << file.errorString();
        return false;
    }
    // A short write skips the commit, because the second test runs only when all bytes were
    // accepted.
    if (file.write(data) != data.size() || !file.commit()) {
        qWarning() << "Couldn't save" << filename << "error:" << file.errorString();
        return false;
    }
    return true;
}

bool readOverrideOrders(const QString &path, QStringList &order)
{
    QFile file(path);
    if (!file.exists()) {
        qWarning() << "Order file doesn't exist. Ignoring.";
        return false;
    }
    if (!file.open(QFile::ReadOnly)) {
        qCritical() << "Couldn't open" << path << "for reading:" << file.errorString();
        qWarning() << "Ignoring overridden order";
        return false;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError) {
        qCritical() << "Couldn't parse" << path << ":" << error.errorString();
        qWarning() << "Ignoring overridden order";
        return false;
    }
    try {
        const QJsonObject root = Json::requireObject(doc, QStringLiteral("Document"));
        // Only version 1 is accepted; the throw is caught below like any other format error.
        if (Json::requireIsType<int>(root, QStringLiteral("version")) != 1)
            throw Json::JsonException(Texts::tr("Invalid order file version, expected %1").arg(1));
        const auto array = Json::requireIsType<QJsonArray>(root, QStringLiteral("order"));
        for (const auto &item : array)
            order.append(Json::requireIsType<QString>(item, QStringLiteral("Value")));
    } catch (const Json::JsonException &) {
        qCritical() << "Couldn't parse" << path << ": bad file format";
        qWarning() << "Ignoring overridden order";
        // Entries before a bad one were already appended; clearing keeps the caller from using
        // half an order.
        order.clear();
        return false;
    }
    return true;
}

// Despite its name, the whitelist holds the libraries to drop. The list is replaced inside the
// object `patch` points to, so its other holders see the change; the order of the kept libraries
// stays.
void removeLwjglFromPatch(VersionFilePtr patch)
{
    QList<LibraryPtr> kept;
    for (const auto &library : patch->libraries) {
        if (!g_VersionFilterData.lwjglWhitelist.contains(library->rawName().groupAndArtifact()))
            kept.append(library);
    }
    patch->libraries = kept;
}

}  // namespace ProfileUtils
