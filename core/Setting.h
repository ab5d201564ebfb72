#pragma once

#include <QObject>
#include <QStringList>
#include <QVariant>

#include <memory>

class SettingsObject;

// One named entry of a settings object. It knows its key names and default but holds no value:
// reads ask the owning settings object, writes and resets are announced by signal and stored
// by it. The first synonym is the id; the others are older key names still read.
class Setting : public QObject {
    Q_OBJECT
public:
    Setting(QStringList synonyms, QVariant defVal = QVariant());

    virtual QString id() const { return m_synonyms.first(); }
    virtual QStringList keyNames() const { return m_synonyms; }
    virtual QVariant get() const;
    virtual QVariant defValue() const { return m_defaultValue; }

signals:
    void SettingChanged(const Setting &setting, QVariant value);
    void settingReset(const Setting &setting);

public slots:
    // Announces the value only when it differs from get().
    virtual void set(QVariant value);
    virtual void reset();

protected:
    friend class SettingsObject;
    SettingsObject *m_storage = nullptr;
    QStringList m_synonyms;
    QVariant m_defaultValue;
};
