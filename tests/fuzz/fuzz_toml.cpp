// The TOML reader on its own: the guard in front of toml++, toml++ itself, and the writer on
// what was read, which must read back as the same document.
#include "FuzzSupport.h"
#include "core/Toml.h"

#include <QVariantList>

#include <cmath>
#include <cstdlib>

namespace {

// Equal values, where a NaN equals a NaN.
bool same(const QVariant &a, const QVariant &b)
{
    if (a.typeId() != b.typeId())
        return false;
    switch (a.typeId()) {
    case QMetaType::Double: {
        const double x = a.toDouble();
        const double y = b.toDouble();
        return (std::isnan(x) && std::isnan(y)) || x == y;
    }
    case QMetaType::QVariantList: {
        const QVariantList left = a.toList();
        const QVariantList right = b.toList();
        if (left.size() != right.size())
            return false;
        for (qsizetype i = 0; i < left.size(); ++i) {
            if (!same(left[i], right[i]))
                return false;
        }
        return true;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap left = a.toMap();
        const QVariantMap right = b.toMap();
        if (left.keys() != right.keys())
            return false;
        for (auto it = left.cbegin(); it != left.cend(); ++it) {
            if (!same(it.value(), right.value(it.key())))
                return false;
        }
        return true;
    }
    default: return a == b;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto document = Toml::parse(Fuzz::bytes(data, size));
    if (!document)
        return 0;
    const auto back = Toml::parse(Toml::write(*document));
    if (!back || !same(*back, *document))
        std::abort();
    return 0;
}
