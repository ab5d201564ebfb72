#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>

#include "PathFilter.h"

// Ready-made predicates on one text: a path of the tree operations, or the text of a model role
// for the version lists' role filters.
namespace Filters {

inline PathFilter equals(QString pattern)
{
    return [pattern = std::move(pattern)](const QString &path) { return path == pattern; };
}

// An empty text passes too: a version that names no parent version fits every parent.
inline PathFilter equalsOrEmpty(QString pattern)
{
    return [pattern = std::move(pattern)](const QString &text) { return text.isEmpty() || text == pattern; };
}

// Case-sensitive.
inline PathFilter contains(QString pattern)
{
    return [pattern = std::move(pattern)](const QString &text) { return text.contains(pattern); };
}

inline PathFilter startsWith(QString pattern)
{
    return [pattern = std::move(pattern)](const QString &path) { return path.startsWith(pattern); };
}

inline PathFilter equalsAny(QStringList patterns)
{
    return [patterns = std::move(patterns)](const QString &path) { return patterns.isEmpty() || patterns.contains(path); };
}

// True when any predicate is, tried in order; false for an empty list.
inline PathFilter any(QList<PathFilter> filters)
{
    return [filters = std::move(filters)](const QString &path) {
        for (const auto &filter : filters) {
            if (filter(path))
                return true;
        }
        return false;
    };
}

inline PathFilter regexp(QRegularExpression pattern)
{
    return [pattern = std::move(pattern)](const QString &path) { return pattern.match(path).hasMatch(); };
}

}  // namespace Filters
