#pragma once

#include <QString>

#include <array>

#include "ByteArraySink.h"
#include "NetRequest.h"

// Uploads a log (anonymised first) to one of the supported paste services and yields the link
// to the paste.
class PasteUpload : public Net::NetRequest {
    Q_OBJECT
public:
    enum PasteType : int {
        FileFormPaste = 0,  // multipart form with the log as a file; the link as plain text
        Hastebin = 1,       // the log as the body; JSON with "key"
        JsonPaste = 2,      // a JSON document; JSON with "status" and "result"
        LogFormPaste = 3,   // form field "content"; JSON with "success" and "url"
    };

    struct PasteServiceEntry {
        QString serviceName;
        QString defaultBaseUrl;
        QString requestPath;
    };
    static const std::array<PasteServiceEntry, 4> PasteTypes;

    // An empty base address means the service's default one. A kind outside the table makes
    // the upload fail when it starts.
    PasteUpload(const QString &log, QString baseUrl, PasteType pasteType);
    ~PasteUpload() override;

    // Empty until a successful upload.
    QString uploadLink() const { return m_uploadUrl; }

    class Sink : public Net::ByteArraySink {
    public:
        explicit Sink(PasteUpload *paste) : m_paste(paste) {}
        Task::State finalize(QNetworkReply &reply) override;

    private:
        PasteUpload *m_paste;
    };

protected:
    void executeTask() override;
    QNetworkReply *getReply(QNetworkRequest &request) override;

private:
    QString m_log;
    QString m_uploadUrl;
    QString m_baseUrl;
    PasteType m_paste_type;
    bool m_knownType = false;
};
