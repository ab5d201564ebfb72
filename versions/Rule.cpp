/*
 * Reads one allow or disallow rule from JSON, writes it back and evaluates it for a runtime
 * context. Odd input does not throw: an unknown action leaves the rule Undecided, and an "os"
 * without a string name is dropped, so the rule then applies to every system.
 */
#include "Rule.h"

#include "RuntimeContext.h"

Rule Rule::fromJson(const QJsonObject &object)
{
    Rule rule;
    const QJsonValue action = object.value(QStringLiteral("action"));
    if (action == QJsonValue(QStringLiteral("allow")))
        rule.m_action = Allow;
    else if (action == QJsonValue(QStringLiteral("disallow")))
        rule.m_action = Disallow;

    const QJsonValue os = object.value(QStringLiteral("os"));
    if (os.isObject()) {
        const QJsonValue name = os.toObject().value(QStringLiteral("name"));
        if (name.isString())
            rule.m_os = RuleOs { name.toString(), os.toObject().value(QStringLiteral("version")).toString() };
    }
    return rule;
}

QJsonObject Rule::toJson() const
{
    QJsonObject out;
    if (m_action == Allow)
        out.insert(QStringLiteral("action"), QStringLiteral("allow"));
    else if (m_action == Disallow)
        out.insert(QStringLiteral("action"), QStringLiteral("disallow"));
    if (m_os) {
        QJsonObject os;
        os.insert(QStringLiteral("name"), m_os->name);
        if (!m_os->version.isEmpty())
            os.insert(QStringLiteral("version"), m_os->version);
        out.insert(QStringLiteral("os"), os);
    }
    return out;
}

// A rule for another system gives Undecided, not the opposite action: "allow" for osx yields
// Undecided on linux-x86_64.
RuleAction Rule::apply(const RuntimeContext &context) const
{
    if (!m_os || context.classifierMatches(m_os->name))
        return m_action;
    return Undecided;
}
