#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <concepts>
#include <type_traits>

// Typed settings keys. A key is a compile-time constant of a key header (core/GlobalSettingKeys.h,
// instances/InstanceSettingKeys.h, ...): its id as the settings files store it, the type of its
// value, its default and the older ids it is still read under. SettingsObject reads, writes and
// registers through keys; code outside the key headers never spells an id.

// Where a key's default comes from.
enum class SettingDefault {
    Given,           // the key carries it
    AtRegistration,  // computed at run time; the registry passes it to registerSetting(key, value)
    None,            // registered without one: a value never stored reads as an invalid QVariant
};

// The older ids of a key, read when the id itself is not stored.
struct OlderIds {
    constexpr OlderIds() = default;
    constexpr explicit OlderIds(const char *first, const char *second = nullptr) : ids{first, second} {}
    std::array<const char *, 2> ids{};
};

namespace SettingKeyDetail {

// Text defaults are held as Latin-1 literals, so that keys stay constants; null is the empty text.
template <typename T>
using DefaultHolder = std::conditional_t<std::is_same_v<T, QString>, const char *, T>;

template <typename T>
QVariant toVariant(const DefaultHolder<T> &value)
{
    if constexpr (std::is_same_v<T, QString>)
        return value ? QVariant(QString::fromLatin1(value)) : QVariant(QString());
    else
        return QVariant::fromValue(value);
}

// The default part that keys and key families share.
template <typename T>
class Default {
public:
    constexpr Default(DefaultHolder<T> value) : m_value(value) {}
    constexpr Default(SettingDefault kind) : m_kind(kind) {}

    constexpr SettingDefault defaultKind() const { return m_kind; }
    // Invalid unless the key carries its default.
    QVariant defaultValue() const { return m_kind == SettingDefault::Given ? toVariant<T>(m_value) : QVariant(); }

private:
    DefaultHolder<T> m_value{};
    SettingDefault m_kind = SettingDefault::Given;
};

}  // namespace SettingKeyDetail

template <typename T>
class SettingKey : public SettingKeyDetail::Default<T> {
public:
    using Value = T;

    constexpr SettingKey(const char *id, SettingKeyDetail::DefaultHolder<T> value, OlderIds older = {})
        : SettingKeyDetail::Default<T>(value), m_id(id), m_older(older)
    {}
    constexpr SettingKey(const char *id, SettingDefault kind, OlderIds older = {})
        : SettingKeyDetail::Default<T>(kind), m_id(id), m_older(older)
    {}
    // A text key whose default is the empty text.
    constexpr explicit SettingKey(const char *id)
        requires std::is_same_v<T, QString>
        : SettingKeyDetail::Default<T>(nullptr), m_id(id)
    {}

    QString id() const { return QString::fromLatin1(m_id); }
    // The id first, then the older ids.
    QStringList ids() const
    {
        QStringList all{id()};
        for (const char *older : m_older.ids) {
            if (older)
                all << QString::fromLatin1(older);
        }
        return all;
    }

private:
    const char *m_id;
    OlderIds m_older;
};

// A key made at run time by a key family; it has no older ids.
template <typename T>
class FamilySettingKey : public SettingKeyDetail::Default<T> {
public:
    using Value = T;

    FamilySettingKey(QString id, SettingKeyDetail::Default<T> defaults) : SettingKeyDetail::Default<T>(defaults), m_id(std::move(id)) {}

    QString id() const { return m_id; }
    QStringList ids() const { return {m_id}; }

private:
    QString m_id;
};

// Keys whose ids are made from an argument at run time: one per page, one per folder. The
// pattern holds "%1" once, where the argument goes.
template <typename T>
class SettingKeyFamily : public SettingKeyDetail::Default<T> {
public:
    constexpr SettingKeyFamily(const char *pattern, SettingKeyDetail::DefaultHolder<T> value)
        : SettingKeyDetail::Default<T>(value), m_pattern(pattern)
    {}
    constexpr SettingKeyFamily(const char *pattern, SettingDefault kind) : SettingKeyDetail::Default<T>(kind), m_pattern(pattern) {}

    FamilySettingKey<T> operator()(const QString &argument) const
    {
        return FamilySettingKey<T>(QString::fromLatin1(m_pattern).arg(argument), *this);
    }
    // Whether `id` has the family's form: the pattern's text before and after "%1".
    bool matches(const QString &id) const
    {
        const QString pattern = QString::fromLatin1(m_pattern);
        const qsizetype slot = pattern.indexOf(QLatin1String("%1"));
        return id.startsWith(pattern.left(slot)) && id.endsWith(pattern.mid(slot + 2));
    }

private:
    const char *m_pattern;
};

// What the typed calls of SettingsObject accept: a key constant or a key a family made.
template <typename Key>
concept TypedSettingKey = requires(const Key &key) {
    typename Key::Value;
    { key.id() } -> std::same_as<QString>;
    { key.ids() } -> std::same_as<QStringList>;
    { key.defaultValue() } -> std::same_as<QVariant>;
    { key.defaultKind() } -> std::same_as<SettingDefault>;
};
