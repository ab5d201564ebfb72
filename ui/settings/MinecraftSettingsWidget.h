#pragma once

#include <QCoreApplication>
#include <QHash>
#include <QVariant>
#include <QWidget>

#include <memory>

class JavaSettingsWidget;
class MinecraftInstance;
class SettingsObject;

// The one editor of the game's settings: window, console, play time, the instance's global data
// packs, account, auto-join and download loaders, Java, legacy fixes, native libraries,
// performance switches, custom commands and environment variables. Without an instance it edits
// the global settings; with one, that instance's own values behind its override groups, and the
// instance-only groups. It reads in loadSettings and writes in saveSettings, except the data
// packs and loaders groups, which write the moment they are edited.
class MinecraftSettingsWidget : public QWidget {
    Q_DISABLE_COPY_MOVE(MinecraftSettingsWidget)
    Q_DECLARE_TR_FUNCTIONS(MinecraftSettingsWidget)

public:
    // A null instance edits the global settings.
    explicit MinecraftSettingsWidget(MinecraftInstance *instance, QWidget *parent = nullptr);
    ~MinecraftSettingsWidget() override;

    void loadSettings();
    void saveSettings();
    void openGlobalSettings();
    void saveDataPacksPath();
    void selectDataPacksFolder();
    void saveSelectedLoaders();
    void updateAccountsMenu(SettingsObject &settings);
    bool isQuickPlaySupported() const;

protected:
    MinecraftInstance *instance() const { return m_instance; }

private:
    std::shared_ptr<SettingsObject> settings() const;
    void updateMaximizedWarning();
    void rememberShown();

    struct Form;
    std::unique_ptr<Form> m_ui;
    // Not owned; null in global mode.
    MinecraftInstance *m_instance = nullptr;
    // Instance mode only; a child.
    JavaSettingsWidget *m_javaSettings = nullptr;
    bool m_quickPlaySingleplayer = false;
    // What each control showed after loading, by the id of the key it edits, so that saving
    // writes only what the user changed.
    QHash<QString, QVariant> m_shown;
};
