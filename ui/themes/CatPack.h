#pragma once

#include <QString>

// A named source of the background cat. The picture may change with the date, so path() is
// asked each time the cat is drawn anew.
class CatPack {
public:
    virtual ~CatPack() = default;
    virtual QString id() const = 0;
    virtual QString name() const = 0;
    // The file to show today: a resource or an absolute path; empty when there is nothing to show.
    virtual QString path() const = 0;
};
