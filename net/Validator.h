#pragma once

class QByteArray;
class QNetworkReply;
class QNetworkRequest;

namespace Net {

// Looks at the bytes of a response as they stream into a sink and judges them at the end
// (checksums, parsers). True means everything is in order so far.
class Validator {
public:
    virtual ~Validator() = default;

    virtual bool init(QNetworkRequest &request) = 0;
    virtual bool write(QByteArray &data) = 0;
    virtual bool abort() = 0;
    virtual bool validate(QNetworkReply &reply) = 0;
};

}  // namespace Net
