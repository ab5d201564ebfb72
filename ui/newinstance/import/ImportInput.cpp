#include "ImportInput.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMimeDatabase>
#include <QUrlQuery>

#include "core/Exception.h"
#include "core/Json.h"
#include "net/SecureAddress.h"

#include <algorithm>

namespace {

Q_LOGGING_CATEGORY(importInputLogC, "launcher.ui.import.input")

QString completeBaseNameOf(const QString &fileName)
{
    return QFileInfo(fileName).completeBaseName();
}

// Longer than any path this system opens (PATH_MAX); the field is judged on every keystroke.
constexpr qsizetype maxLocalPathBytes = 4096;

// A path that names no file of this machine as typed: a control character (NUL among them) or
// a length past what the system takes. Qt's MIME lookup is not made for such names, and
// crashes on some of them.
bool isUnusablePath(const QString &path)
{
    if (path.isEmpty() || path.size() > maxLocalPathBytes || QFile::encodeName(path).size() > maxLocalPathBytes)
        return true;
    return std::any_of(path.cbegin(), path.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

// The field holds a path or a file link.
ImportInput::Source localPack(const QUrl &url)
{
    const QString path = url.toLocalFile();
    if (isUnusablePath(path)) {
        qCDebug(importInputLogC) << "Not importing from a path no file can have";
        return {};
    }
    const QFileInfo file(path);
    if (!file.exists() || !file.isFile())
        return {};
    const bool isModrinthPack = file.suffix() == QLatin1String("mrpack");
    if (!isModrinthPack && !QMimeDatabase().mimeTypeForUrl(url).suffixes().contains(QStringLiteral("zip")))
        return {};
    return {ImportInput::Source::Kind::Archive, url, file.completeBaseName()};
}

}  // namespace

namespace ImportInput {

bool isFetchable(const QUrl &url)
{
    return SecureAddress::isHttpsOrLoopback(url);
}

Source classify(const QString &rawInput)
{
    QString input = rawInput.trimmed();
    QUrl url = QUrl::fromUserInput(input);
    if (url.isLocalFile())
        return localPack(url);

    if (url.scheme() == QLatin1String("curseforge")) {
        const QUrlQuery query(url);
        const QString addonId = query.queryItemValue(QStringLiteral("addonId"), QUrl::FullyDecoded);
        const QString fileId = query.queryItemValue(QStringLiteral("fileId"), QUrl::FullyDecoded);
        if (addonId.isEmpty() || fileId.isEmpty()) {
            qCDebug(importInputLogC) << "Invalid curseforge link:" << url;
            return {};
        }
        return {Source::Kind::CurseForgeLink, url, QString(), addonId, fileId};
    }

    const QString clientSuffix = QStringLiteral("?client=y");
    if (input.endsWith(clientSuffix)) {
        input.chop(clientSuffix.size());
        input.append(QStringLiteral("/file"));
        url = QUrl::fromUserInput(input);
    }
    // A link may come from outside (a browser hands it over): only a download from the web,
    // and never in the clear except from this machine.
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") && !isFetchable(url))
        url.setScheme(QStringLiteral("https"));
    if (!isFetchable(url)) {
        qCDebug(importInputLogC) << "Not importing from a link that is no web address:" << url.scheme();
        return {};
    }
    return {Source::Kind::Archive, url, completeBaseNameOf(url.fileName(QUrl::FullyDecoded))};
}

CurseForgeFile readCurseForgeFile(const QByteArray &reply)
{
    QJsonObject data;
    try {
        data = Json::requireDocument(reply, QStringLiteral("Document")).object().value(QStringLiteral("data")).toObject();
    } catch (const Exception &error) {
        return {{}, {}, error.cause()};
    }
    const QString fileName = data.value(QStringLiteral("fileName")).toString();
    if (!fileName.endsWith(QLatin1String(".zip")))
        return {{}, {}, QCoreApplication::translate("ImportPage", "This url isn't a valid modpack !")};
    const QUrl downloadUrl(data.value(QStringLiteral("downloadUrl")).toString(), QUrl::TolerantMode);
    if (!downloadUrl.isValid() || downloadUrl.isEmpty())
        return {{}, {}, QCoreApplication::translate("ImportPage", "The modpack %1 is blocked for third-parties! Please download it manually.").arg(fileName)};
    if (!isFetchable(downloadUrl))
        return {{}, {}, QCoreApplication::translate("ImportPage", "The modpack %1 is offered at an address that is not secure; it is not downloaded.").arg(fileName)};
    const QJsonValue displayName = data.value(QStringLiteral("displayName"));
    const QString name = displayName.isString() && !displayName.toString().trimmed().isEmpty() ? displayName.toString() : completeBaseNameOf(downloadUrl.fileName(QUrl::FullyDecoded));
    return {downloadUrl, name, {}};
}

}  // namespace ImportInput
