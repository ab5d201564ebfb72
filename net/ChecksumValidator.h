#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

#include "Validator.h"
#include "core/Digest.h"

namespace Net {

// Hashes a response as it streams in and, when an expected hash was given, refuses any other
// content.
class ChecksumValidator : public Validator {
public:
    // `expectedHex` in either letter case; empty: only compute.
    ChecksumValidator(QCryptographicHash::Algorithm algorithm, const QString &expectedHex = QString());

    bool init(QNetworkRequest &request) override;
    bool write(QByteArray &data) override;
    bool abort() override;
    bool validate(QNetworkReply &reply) override;

    // The hash of what was written so far, as raw bytes.
    QByteArray hash();
    QCryptographicHash::Algorithm algorithm() const { return m_checksum.algorithm(); }
    QByteArray expected() const { return m_expected; }
    // Whether the file's content has the expected hash; true without an expectation.
    bool matchesFile(const QString &path) const;

    // Hash of a file (Digest::hashFile); empty when it cannot be read.
    static QByteArray hashFile(const QString &path, QCryptographicHash::Algorithm algorithm);

private:
    Digest::Accumulator m_checksum;
    QByteArray m_expected;
};

}  // namespace Net
