#pragma once

#include <QString>
#include <QStringList>

#include "INIFile.h"
#include "SettingsObject.h"

// Settings kept in one INI file. Every change is written at once unless saving is suspended;
// a save still pending when the object goes away is written then.
class INISettingsObject : public SettingsObject {
    Q_OBJECT
public:
    // The first path is the file; when it does not exist, the first other candidate that does
    // is copied there once (an older launcher's configuration). The list must not be empty.
    explicit INISettingsObject(QStringList paths, QObject *parent = nullptr);
    explicit INISettingsObject(QString path, QObject *parent = nullptr);
    ~INISettingsObject() override;

    bool reload() override;
    void suspendSave() override;
    void resumeSave() override;

    virtual QString filePath() const { return m_filePath; }
    // Whether the file was read when the object was made (false for a missing or unreadable one).
    bool wasRead() const { return m_read; }
    // Only sets the path: nothing is loaded or saved.
    virtual void setFilePath(const QString &filePath);

protected slots:
    void changeSetting(const Setting &setting, QVariant value) override;
    void resetSetting(const Setting &setting) override;

protected:
    QVariant retrieveValue(const Setting &setting) override;
    void doSave();

private:
    // Loads the file; an existing file that cannot be read is kept aside before anything
    // overwrites it.
    void load();

    INIFile m_ini;
    QString m_filePath;
    bool m_read = false;
};
