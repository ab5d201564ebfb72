#pragma once

#include <QString>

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
    // Why the last false answer came, as a sentence for the player; empty when the validator
    // has nothing to add to its sink's own reason.
    virtual QString failReason() const { return {}; }
    // Whether it touches nothing but its own state, so that its request may run on a network
    // thread; a validator that hands what it read to an object of its caller (a parser that
    // fills a model) must answer false, and keeps its request on the caller's thread.
    virtual bool keepsToItself() const { return false; }
};

}  // namespace Net
