/*
 * Posts a log text to one of four paste services and turns the answer into a web link. The
 * constructor cleans the text and settles the address, getReply builds the request body from that
 * text, and the sink's finalize reads the collected answer and writes the link back into the
 * upload that owns it. The paste type picks the branch at each of these stages, so a further
 * service needs a table row, a body and a way to read its answer.
 */
#include "PasteUpload.h"

#include <QDateTime>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include "core/LogAnonymizer.h"
#include "core/LogCensor.h"
#include "Logging.h"
#include "SecureAddress.h"

namespace {

// The separate API host of the JSON paste service; used only with its default web address.
const QString jsonPasteApiHost = QStringLiteral("https://api.paste.gg");

}  // namespace

// The constructor indexes this table with the numeric value of the paste type, so the rows must
// stay in the order of the enumerators. Each row holds a name, a default base address and the path
// appended to the base; an empty path posts to the base itself.
const std::array<PasteUpload::PasteServiceEntry, 4> PasteUpload::PasteTypes = { {
    { QStringLiteral("0x0.st"), QStringLiteral("https://0x0.st"), QString() },
    { QStringLiteral("hastebin"), QStringLiteral("https://hst.sh"), QStringLiteral("/documents") },
    { QStringLiteral("paste.gg"), QStringLiteral("https://paste.gg"), QStringLiteral("/api/v1/pastes") },
    { QStringLiteral("mclo.gs"), QStringLiteral("https://api.mclo.gs"), QStringLiteral("/1/log") },
} };

PasteUpload::PasteUpload(const QString &log, QString baseUrl, PasteType pasteType)
    : m_log(log), m_baseUrl(std::move(baseUrl)), m_paste_type(pasteType)
{
    // Works on the member, not on the caller's string, and has to come before any request:
    // getReply takes the text of every body from m_log.
    anonymizeLog(m_log);
    // With four rows the values 0 to 3 pass, while -1 and 4 do not, so the table is never read out
    // of range. For an unknown type no address is set, and executeTask reports the failure.
    m_knownType = int(pasteType) >= 0 && size_t(pasteType) < PasteTypes.size();
    if (m_knownType) {
        const auto &service = PasteTypes[size_t(pasteType)];
        // The default is filled in before the comparison below, so an empty address and the
        // default one written out are treated alike.
        if (m_baseUrl.isEmpty())
            m_baseUrl = service.defaultBaseUrl;
        // The default web address posts to "/v1/pastes" on the separate API host; another base
        // gets "/api/v1/pastes" appended. m_baseUrl keeps the web address in both cases, because
        // finalize builds the link from it.
        if (pasteType == JsonPaste && m_baseUrl == service.defaultBaseUrl)
            setUrl(QUrl(jsonPasteApiHost + QStringLiteral("/v1/pastes")));
        else
            setUrl(QUrl(m_baseUrl + service.requestPath));
    }
    m_sink = std::make_unique<Sink>(this);
}

PasteUpload::~PasteUpload() = default;

void PasteUpload::executeTask()
{
    // Ends the task before the base class starts a request that would have neither an address nor
    // a body.
    if (!m_knownType) {
        emitFailed(tr("Unknown paste service type %1.").arg(int(m_paste_type)));
        return;
    }
    NetRequest::executeTask();
}

// Builds the body anew on each call and leaves m_log unchanged, so a repeated attempt sends the
// same log text.
QNetworkReply *PasteUpload::getReply(QNetworkRequest &request)
{
    switch (m_paste_type) {
        case FileFormPaste: {
            // Qt reads the parts while it sends, so the multipart must outlive this call; as a
            // child of the upload it is freed with it.
            auto *multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType, this);
            QHttpPart filePart;
            filePart.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/plain"));
            filePart.setHeader(QNetworkRequest::ContentDispositionHeader,
                               QStringLiteral("form-data; name=\"file\"; filename=\"log.txt\""));
            filePart.setBody(m_log.toUtf8());
            multiPart->append(filePart);
            return m_network->post(request, multiPart);
        }
        case Hastebin:
            return m_network->post(request, m_log.toUtf8());
        case JsonPaste: {
            request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
            QJsonObject content;
            content.insert(QStringLiteral("format"), QStringLiteral("text"));
            content.insert(QStringLiteral("value"), m_log);
            QJsonObject logFile;
            logFile.insert(QStringLiteral("name"), QStringLiteral("log.txt"));
            logFile.insert(QStringLiteral("content"), content);
            QJsonObject document;
            // A UTC time is written with a trailing "Z", so the expiry does not depend on the time
            // zone of this computer.
            document.insert(QStringLiteral("expires"),
                            QDateTime::currentDateTimeUtc().addDays(100).toString(Qt::DateFormat::ISODate));
            document.insert(QStringLiteral("files"), QJsonArray{ logFile });
            return m_network->post(request, QJsonDocument(document).toJson());
        }
        case LogFormPaste: {
            request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
            // Every reserved character is escaped: a "+" or "&" in the log must arrive as itself.
            return m_network->post(request, QByteArray("content=") + QUrl::toPercentEncoding(m_log));
        }
    }
    return nullptr;
}

// Checks run from the general to the particular: validators, transport, status, then the body by
// service. Each failure sets m_failReason before it returns, since the returned state carries no
// text.
Task::State PasteUpload::Sink::finalize(QNetworkReply &reply)
{
    if (!finalizeAllValidators(reply)) {
        m_failReason = QStringLiteral("Failed to finalize validators");
        return Task::State::Failed;
    }
    if (reply.error() != QNetworkReply::NoError) {
        m_failReason = QObject::tr("Network error: %1").arg(reply.errorString());
        return Task::State::Failed;
    }
    // A reply without a status attribute gives 0 here and is refused like any other code except
    // 200 and 201.
    const int statusCode = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString address = m_paste->url().toString();
    if (statusCode != 200 && statusCode != 201) {
        const QString reasonPhrase = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        m_failReason = QObject::tr("Error: %1 returned unexpected status code %2 %3").arg(address).arg(statusCode).arg(reasonPhrase);
        return Task::State::Failed;
    }
    const QString malformed = QObject::tr("Error: %1 returned a malformed response body").arg(address);
    // The JSON services: a body that is not JSON fails with the service's own wording.
    QJsonDocument doc;
    // Fills doc for the branch that called it. Valid JSON that is not an object passes: "[]"
    // parses, doc.object() is then empty, and the branch's field checks refuse it as malformed.
    const auto parse = [&](const char *server, const QString &failure) {
        QJsonParseError jsonError;
        doc = QJsonDocument::fromJson(output, &jsonError);
        if (jsonError.error == QJsonParseError::NoError)
            return true;
        qDebug() << server << "server did not reply with JSON" << jsonError.errorString();
        m_failReason = failure.arg(jsonError.errorString());
        return false;
    };

    QString link;
    switch (m_paste->m_paste_type) {
        case PasteUpload::FileFormPaste:
            // The whole body counts as the link, without the white space around it; only the check
            // after the switch tells whether it is one.
            link = QString::fromUtf8(output).trimmed();
            break;
        case PasteUpload::Hastebin: {
            if (!parse("hastebin", QObject::tr("Failed to parse response from hastebin server: expected JSON but got an invalid "
                                           "response. Error: %1")))
                return Task::State::Failed;
            const auto key = doc.object().value(QStringLiteral("key"));
            if (!key.isString() || key.toString().isEmpty()) {
                qDebug().noquote() << "Log upload failed:" << LogCensor::loggable(doc);
                m_failReason = malformed;
                return Task::State::Failed;
            }
            // The paste is shown directly under the base, not under the path posted to: key "abc"
            // gives the base followed by "/abc".
            link = m_paste->m_baseUrl + QLatin1Char('/') + key.toString();
            break;
        }
        case PasteUpload::JsonPaste: {
            if (!parse("pastegg", QObject::tr("Failed to parse response from pasteGG server: expected JSON but got an invalid "
                                           "response. Error: %1")))
                return Task::State::Failed;
            const auto object = doc.object();
            const auto status = object.value(QStringLiteral("status"));
            if (!status.isString()) {
                qDebug().noquote() << "Log upload failed:" << LogCensor::loggable(doc);
                m_failReason = malformed;
                return Task::State::Failed;
            }
            if (status.toString() == QLatin1String("success")) {
                // Missing or wrongly typed steps yield an empty object or string, so the one test
                // for an empty id covers them all.
                const QString id = object.value(QStringLiteral("result")).toObject().value(QStringLiteral("id")).toString();
                if (id.isEmpty()) {
                    qDebug().noquote() << "Log upload failed:" << LogCensor::loggable(doc);
                    m_failReason = malformed;
                    return Task::State::Failed;
                }
                link = m_paste->m_baseUrl + QStringLiteral("/p/anonymous/") + id;
            } else {
                const auto message = object.value(QStringLiteral("message"));
                // The three texts are put in by a single arg call, so a "%1" inside the server's
                // message is not taken for a placeholder.
                m_failReason = QObject::tr("Error: %1 returned an error code: %2\nError message: %3")
                                   .arg(address, object.value(QStringLiteral("error")).toString(),
                                        message.isString() ? message.toString() : QStringLiteral("none"));
                return Task::State::Failed;
            }
            break;
        }
        case PasteUpload::LogFormPaste: {
            if (!parse("mclogs", QObject::tr("Failed to parse response from mclogs server: expected JSON but got an invalid "
                                           "response. Error: %1")))
                return Task::State::Failed;
            const auto object = doc.object();
            const auto success = object.value(QStringLiteral("success"));
            // Separates an answer without a proper flag, which is malformed, from an explicit
            // false, which brings the service's own error text.
            if (!success.isBool()) {
                qDebug().noquote() << "Log upload failed:" << LogCensor::loggable(doc);
                m_failReason = malformed;
                return Task::State::Failed;
            }
            if (!success.toBool()) {
                m_failReason = QObject::tr("Error: %1 returned an error: %2").arg(address, object.value(QStringLiteral("error")).toString());
                return Task::State::Failed;
            }
            link = object.value(QStringLiteral("url")).toString();
            break;
        }
    }

    // All four branches meet here, as the link consists wholly or partly of text the server sent.
    if (!SecureAddress::isWebLink(link)) {
        qDebug() << "Log upload returned no usable link";
        m_failReason = malformed;
        return Task::State::Failed;
    }
    // Written only after every check has passed, so a failed upload leaves m_uploadUrl as it was.
    m_paste->m_uploadUrl = link;
    return Task::State::Succeeded;
}
