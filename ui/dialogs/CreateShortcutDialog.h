#pragma once

#include <QDialog>
#include <QPointer>

#include <memory>

class BaseInstance;

// Collects what a shortcut to one instance needs: where it goes, its name and icon, an account
// other than the default one, and a world or server to join once the game has started.
// ShortcutUtils writes the shortcut and tells the player how it went.
class CreateShortcutDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CreateShortcutDialog)
public:
    // `instance` must not be null.
    explicit CreateShortcutDialog(BaseInstance *instance, QWidget *parent = nullptr);
    ~CreateShortcutDialog() override;

    // Writes the shortcut from the current choices; called once after an accepted run.
    void createShortcut();

private slots:
    void on_iconButton_clicked();
    void on_overrideAccountCheckbox_stateChanged(int state);
    void on_targetCheckbox_stateChanged(int state);
    void on_worldTarget_toggled(bool checked);
    void on_serverTarget_toggled(bool checked);
    void on_worldSelectionBox_currentIndexChanged(int index);
    void on_serverAddressBox_textChanged(const QString &text);

private:
    void stateChanged();

    struct Form;
    std::unique_ptr<Form> m_ui;
    QString m_iconKey;
    QPointer<BaseInstance> m_instance;
    bool m_worldJoiningSupported = false;
};
