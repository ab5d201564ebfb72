#pragma once

#include <QObject>
#include <QSharedPointer>

#include <utility>

// The shared owning pointer for QObject-derived objects. The last holder does not delete the
// object directly but through deleteLater, so an object that is still inside one of its own
// signal handlers (a task that just finished) is not destroyed under its own feet.
template <typename T>
class shared_qobject_ptr : public QSharedPointer<T> {
public:
    constexpr shared_qobject_ptr() : QSharedPointer<T>() {}
    constexpr shared_qobject_ptr(std::nullptr_t) : QSharedPointer<T>() {}

    explicit shared_qobject_ptr(T *wrap) : QSharedPointer<T>(wrap, &QObject::deleteLater) {}

    template <typename Derived>
    shared_qobject_ptr(const shared_qobject_ptr<Derived> &other) : QSharedPointer<T>(other)
    {}

    template <typename Derived>
    shared_qobject_ptr(const QSharedPointer<Derived> &other) : QSharedPointer<T>(other)
    {}

    void reset() { QSharedPointer<T>::reset(); }
    void reset(T *other)
    {
        shared_qobject_ptr<T> t(other);
        this->swap(t);
    }
    void reset(const shared_qobject_ptr<T> &other)
    {
        shared_qobject_ptr<T> t(other);
        this->swap(t);
    }
};

// Makes a T with the given constructor arguments, owned by a shared_qobject_ptr.
template <typename T, typename... Args>
shared_qobject_ptr<T> makeShared(Args &&...args)
{
    return shared_qobject_ptr<T>(new T(std::forward<Args>(args)...));
}
