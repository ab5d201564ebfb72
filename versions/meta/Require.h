#pragma once

#include <QMetaType>
#include <QString>

#include <set>

namespace Meta {

// One requirement on another component. Requirements are identified by uid alone: a set keeps
// one per uid, and two requirements with the same uid compare equal.
struct Require {
    QString uid;
    QString equals;
    QString suggests;

    bool operator==(const Require &other) const { return uid == other.uid; }
    bool operator<(const Require &other) const { return uid < other.uid; }
};

using RequireSet = std::set<Require>;

}  // namespace Meta

Q_DECLARE_METATYPE(Meta::RequireSet)
