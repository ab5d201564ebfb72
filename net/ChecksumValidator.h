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
    // Only computes the hash; every content passes.
    explicit ChecksumValidator(QCryptographicHash::Algorithm algorithm);
    // `expectedHex` in either letter case. A text that is not a whole hex digest of the
    // algorithm's length (an empty one included) refuses the download before it starts: it
    // can never be read as "no check".
    ChecksumValidator(QCryptographicHash::Algorithm algorithm, const QString &expectedHex);

    bool init(QNetworkRequest &request) override;
    bool write(QByteArray &data) override;
    bool abort() override;
    bool validate(QNetworkReply &reply) override;
    // A refused expectation before the download, or after it the algorithm and both digests.
    QString failReason() const override;
    bool keepsToItself() const override { return true; }

    // The hash of what was written so far, as raw bytes.
    QByteArray hash();
    QCryptographicHash::Algorithm algorithm() const { return m_checksum.algorithm(); }
    QByteArray expected() const { return m_expected; }
    // Whether the file's content has the expected hash; true without an expectation, false
    // for an expected text that names no digest.
    bool matchesFile(const QString &path) const;

    // Hash of a file (Digest::hashFile); empty when it cannot be read.
    static QByteArray hashFile(const QString &path, QCryptographicHash::Algorithm algorithm);

private:
    Digest::Accumulator m_checksum;
    QByteArray m_expected;
    // The text as given, for the reason of a refusal.
    QString m_expectedText;
    bool m_expects = false;
    // Why the last validate() refused the content.
    QString m_mismatch;
};

}  // namespace Net
