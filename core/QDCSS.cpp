/*
 * Scans the text with two patterns, one for the rule blocks and one for the properties within each
 * body, and gathers the values by key for get(). A leading "." or "#" is not part of the key, so
 * ".a" and "a" share entries.
 */
#include "QDCSS.h"

#include <QRegularExpression>

namespace {
const QRegularExpression ruleRegex(QStringLiteral(R"([#.]?(@?\w+?)\s*\{(.*?)\})"),
                                   QRegularExpression::DotMatchesEverythingOption);
// A backslash keeps a quote from ending the value and stays in it. An unquoted value cannot hold
// spaces: "a: b c;" is skipped.
const QRegularExpression propertyRegex(QStringLiteral(R"((\S+?)\s*:\s*(?:\"(.*?)(?<!\\)\"|'(.*?)(?<!\\)'|(\S+?))\s*(?:;|$))"));
}  // namespace

QDCSS::QDCSS(const QString &style)
{
    auto rules = ruleRegex.globalMatch(style);
    while (rules.hasNext()) {
        const auto rule = rules.next();
        const QString selector = rule.captured(1);
        const QString body = rule.captured(2);

        auto properties = propertyRegex.globalMatch(body);
        while (properties.hasNext()) {
            const auto property = properties.next();
            const QString name = property.captured(1);
            QString value;
            // The start position is -1 for a group that took no part, so a quoted empty value is
            // still recorded as such.
            if (property.capturedStart(2) >= 0)
                value = property.captured(2);
            else if (property.capturedStart(3) >= 0)
                value = property.captured(3);
            else
                value = property.captured(4);
            m_style[selector + '.' + name].append(value);
        }
    }
}

std::optional<QString> QDCSS::get(const QString &key) const
{
    const auto found = m_style.constFind(key);
    if (found == m_style.constEnd() || found->isEmpty())
        return std::nullopt;
    return found->last();
}
