#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

struct RuntimeContext;

enum RuleAction { Allow = 0, Disallow = 1, Undecided = 2 };

struct RuleOs {
    QString name;
    QString version;  // kept and written back, never evaluated
};

// One entry of a library's "rules": allow or disallow, optionally only on one system.
class Rule {
public:
    static Rule fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
    RuleAction apply(const RuntimeContext &context) const;

    RuleAction action() const { return m_action; }
    const std::optional<RuleOs> &os() const { return m_os; }

private:
    RuleAction m_action = Undecided;
    std::optional<RuleOs> m_os;
};
