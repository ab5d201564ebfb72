/*
 * Falls back from the user's chosen name to the pack's own, treating an empty string as not set.
 */
#include "InstanceName.h"

QString InstanceName::name() const
{
    if (!m_modified_name.isEmpty())
        return m_modified_name;
    if (!m_original_version.isEmpty())
        return QStringLiteral("%1 %2").arg(m_original_name, m_original_version);
    return m_original_name;
}

QString InstanceName::modifiedName() const
{
    return m_modified_name.isEmpty() ? m_original_name : m_modified_name;
}
