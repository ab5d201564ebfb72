#pragma once

#include <QMetaType>
#include <QString>

#include <memory>

// One selectable version in a version list.
class BaseVersion {
public:
    using Ptr = std::shared_ptr<BaseVersion>;
    virtual ~BaseVersion() = default;

    // The version's identifier within its list.
    virtual QString descriptor() const = 0;
    virtual QString name() const = 0;
    virtual QString typeString() const = 0;

    virtual bool operator<(BaseVersion &a) { return name() < a.name(); }
    virtual bool operator>(BaseVersion &a) { return name() > a.name(); }
};

Q_DECLARE_METATYPE(BaseVersion::Ptr)
