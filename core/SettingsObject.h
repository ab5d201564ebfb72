#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

#include "SecurityBookmarkFileAccess.h"

class Setting;

// Registry and storage interface of a group of settings. Settings are registered once with
// their key names and default, then read and written by id. Ids ending in "Dir" hold folders and
// keep a bookmark of the folder in a companion setting, id + "Bookmark".
class SettingsObject : public QObject {
    Q_OBJECT
public:
    explicit SettingsObject(QObject *parent = nullptr);
    ~SettingsObject() override;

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
    void connectSignals(const Setting &setting);

    QMap<QString, std::shared_ptr<Setting>> m_settings;
    SecurityBookmarkFileAccess m_sandboxedFileAccess{false};
    bool m_suspendSave = false;
    bool m_doSave = false;

private:
    std::shared_ptr<Setting> adopt(std::shared_ptr<Setting> setting);
};

using SettingsObjectPtr = std::shared_ptr<SettingsObject>;
