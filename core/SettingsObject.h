#pragma once

#include <QHash>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

#include "SecurityBookmarkFileAccess.h"
#include "SettingKey.h"

class Setting;

// Registry and storage interface of a group of settings. Settings are registered once with
// their key names and default, then read and written by key (core/SettingKey.h); the calls by id
// serve the tests and ids that no key constant names. Reading, writing or resetting an id that
// nobody registered is a mistake: it warns in the category launcher.settings, which fails a
// test, and reads as an invalid value. Ids ending in "Dir" hold folders and keep a bookmark of
// the folder in a companion setting (GlobalSettingKeys::FolderBookmark).
class SettingsObject : public QObject {
    Q_OBJECT
public:
    explicit SettingsObject(QObject *parent = nullptr);
    ~SettingsObject() override;

    // Registers the key under its ids with its default. Null when the id is taken.
    template <TypedSettingKey Key>
    std::shared_ptr<Setting> registerSetting(const Key &key)
    {
        Q_ASSERT_X(key.defaultKind() != SettingDefault::AtRegistration, "registerSetting", "the key's default is computed at run time");
        return registerSetting(key.ids(), key.defaultValue());
    }
    // Registers the key with the default computed now; also for a caller that needs a default
    // of its own. Null when the id is taken.
    template <TypedSettingKey Key>
    std::shared_ptr<Setting> registerSetting(const Key &key, const typename Key::Value &value)
    {
        return registerSetting(key.ids(), QVariant::fromValue(value));
    }
    // Registers the key with a default that is computed only when its Setting is first made, for
    // a default that is costly to find (one that asks the font system) and that start-up never
    // reads. Null `makeDefault` is not allowed.
    template <TypedSettingKey Key>
    void declareSetting(const Key &key, std::function<typename Key::Value()> makeDefault)
    {
        if (declare(key.ids(), QVariant()))
            m_settings[key.id()].makeDefault = [makeDefault = std::move(makeDefault)] { return QVariant::fromValue(makeDefault()); };
    }
    // Registers each key with its default, in the order given. Its Setting object is made only
    // when somebody asks for it (getSetting, or a read, write or reset): an instance registers
    // some thirty keys and reads a handful of them while the list loads.
    template <TypedSettingKey... Keys>
    void registerSettings(const Keys &...keys)
    {
        (declare(keys.ids(), defaultOf(keys)), ...);
    }
    // Null when the key is not registered.
    template <TypedSettingKey Key>
    std::shared_ptr<Setting> getSetting(const Key &key) const
    {
        return getSetting(key.id());
    }
    template <TypedSettingKey Key>
    std::shared_ptr<Setting> getOrRegisterSetting(const Key &key)
    {
        if (auto existing = getSetting(key.id()))
            return existing;
        return registerSetting(key);
    }
    template <TypedSettingKey Key>
    std::shared_ptr<Setting> getOrRegisterSetting(const Key &key, const typename Key::Value &value)
    {
        if (auto existing = getSetting(key.id()))
            return existing;
        return registerSetting(key, value);
    }
    template <TypedSettingKey Key>
    bool contains(const Key &key)
    {
        return contains(key.id());
    }
    template <TypedSettingKey Key>
    typename Key::Value get(const Key &key)
    {
        return get(key.id()).template value<typename Key::Value>();
    }
    // The value as stored, for a caller that checks its form (a number that does not read as one).
    template <TypedSettingKey Key>
    QVariant variant(const Key &key)
    {
        return get(key.id());
    }
    // False when the key is not registered, or when a folder's bookmark cannot be made.
    template <TypedSettingKey Key>
    bool set(const Key &key, const typename Key::Value &value)
    {
        return set(key.id(), QVariant::fromValue(value));
    }
    template <TypedSettingKey Key>
    void reset(const Key &key) const
    {
        reset(key.id());
    }

    // --- by id ---
    // Null when the list is empty or the id is taken.
    std::shared_ptr<Setting> registerSetting(QStringList synonyms, QVariant defVal = QVariant());
    std::shared_ptr<Setting> registerSetting(QString id, QVariant defVal = QVariant())
    {
        return registerSetting(QStringList(id), defVal);
    }
    // Null when the wrapped setting's id is taken here. `original` must not be null.
    std::shared_ptr<Setting> registerOverride(std::shared_ptr<Setting> original, std::shared_ptr<Setting> gate);
    // The gate may be null. `original` must not be null.
    std::shared_ptr<Setting> registerPassthrough(std::shared_ptr<Setting> original, std::shared_ptr<Setting> gate);
    // The same registrations for a caller that does not need the Setting now: it is made on
    // first use, as for registerSettings.
    void declareSetting(const QString &id) { declare(QStringList(id), QVariant()); }
    void declareOverride(std::shared_ptr<Setting> original, std::shared_ptr<Setting> gate);
    void declarePassthrough(std::shared_ptr<Setting> original, std::shared_ptr<Setting> gate);

    // Null when the id is not registered.
    std::shared_ptr<Setting> getSetting(const QString &id) const;
    std::shared_ptr<Setting> getOrRegisterSetting(const QString &id, QVariant defVal = QVariant());
    bool contains(const QString &id);

    QVariant get(const QString &id);
    // False when the id is not registered, or when a folder setting's bookmark cannot be made
    // (then nothing changes).
    bool set(const QString &id, QVariant value);
    void reset(const QString &id) const;

    virtual bool reload();
    virtual void suspendSave() = 0;
    virtual void resumeSave() = 0;

    QString getPathFromBookmark(const QString &id);
    bool setPathWithBookmark(const QString &id, const QString &path);

signals:
    void SettingChanged(const Setting &setting, QVariant value);
    void settingReset(const Setting &setting);

protected slots:
    virtual void changeSetting(const Setting &setting, QVariant value) = 0;
    virtual void resetSetting(const Setting &setting) = 0;

protected:
    friend class Setting;
    virtual QVariant retrieveValue(const Setting &setting) = 0;
    // A setting of this object changed or was reset: stored here, then announced. Called by
    // the setting itself before it announces the change: instances register some forty
    // settings each, and four signal connections per setting were most of loading them.
    void settingChanged(const Setting &setting, const QVariant &value);
    void settingWasReset(const Setting &setting);

    SecurityBookmarkFileAccess m_sandboxedFileAccess{false};
    bool m_suspendSave = false;
    bool m_doSave = false;

private:
    // A registered id, and what its Setting is made of until it is.
    struct Entry {
        enum class Kind : quint8 { Plain, Override, Passthrough };
        mutable std::shared_ptr<Setting> made;
        QStringList synonyms;
        QVariant defVal;
        // Computes defVal when the Setting is made; empty for a default given at registration.
        std::function<QVariant()> makeDefault;
        std::shared_ptr<Setting> original;
        std::shared_ptr<Setting> gate;
        Kind kind = Kind::Plain;
    };
    template <typename Key>
    static QVariant defaultOf(const Key &key)
    {
        Q_ASSERT_X(key.defaultKind() != SettingDefault::AtRegistration, "registerSettings", "the key's default is computed at run time");
        return key.defaultValue();
    }
    // False (and a complaint) when the id is taken.
    bool declare(QStringList synonyms, QVariant defVal);
    bool declareWrapper(Entry::Kind kind, std::shared_ptr<Setting> original, std::shared_ptr<Setting> gate);
    const std::shared_ptr<Setting> &make(const Entry &entry) const;

    QHash<QString, Entry> m_settings;
};

using SettingsObjectPtr = std::shared_ptr<SettingsObject>;
