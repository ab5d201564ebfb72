#pragma once

#include "net/Validator.h"

#include <QByteArray>

namespace Meta {

class BaseEntity;

// Parses a downloaded meta-data file into its entity before the cache keeps the bytes, so a
// file that does not parse never replaces the stored one.
class ParsingValidator final : public Net::Validator {
public:
    // `entity` must outlive the validator.
    explicit ParsingValidator(BaseEntity *entity) : m_entity(entity) {}

    bool init(QNetworkRequest &request) override;
    bool write(QByteArray &data) override;
    bool abort() override;
    bool validate(QNetworkReply &reply) override;

private:
    BaseEntity *m_entity;
    QByteArray m_data;
};

}  // namespace Meta
