/*
 * Collects the chunks of a reply and parses them into the entity on validation; an Exception on
 * the way is logged and becomes a failed validation.
 */
#include "ParsingValidator.h"

#include "BaseEntity.h"

#include "core/Exception.h"
#include "core/Json.h"

#include <QDebug>

namespace Meta {

bool ParsingValidator::init(QNetworkRequest &)
{
    // Drops bytes left from an earlier attempt, which would otherwise precede the new reply.
    m_data.clear();
    return true;
}

bool ParsingValidator::write(QByteArray &data)
{
    m_data.append(data);
    return true;
}

bool ParsingValidator::abort()
{
    m_data.clear();
    return true;
}

bool ParsingValidator::validate(QNetworkReply &)
{
    try {
        const auto document = Json::requireDocument(m_data, m_entity->localFilename());
        m_entity->parse(Json::requireObject(document, m_entity->localFilename()));
        return true;
    } catch (const Exception &e) {
        qWarning() << "Unable to parse response:" << e.cause();
        return false;
    }
}

}  // namespace Meta
