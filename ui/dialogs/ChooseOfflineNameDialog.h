#pragma once

#include <QDialog>

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QRegularExpressionValidator;

// Asks for the player name of an offline game. A name follows the game's own rule unless the
// player ticks the box that lifts it.
class ChooseOfflineNameDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChooseOfflineNameDialog)
public:
    explicit ChooseOfflineNameDialog(const QString &message, QWidget *parent = nullptr);
    ~ChooseOfflineNameDialog() override = default;

    // The field's text as typed, spaces included.
    QString getUsername() const;
    void setUsername(const QString &username);
    void updateAcceptAllowed(const QString &username);

private slots:
    void on_usernameTextBox_textEdited(const QString &newText);
    void on_allowInvalidUsernames_checkStateChanged(int state);

private:
    QLabel *m_label = nullptr;
    QLineEdit *m_usernameTextBox = nullptr;
    QCheckBox *m_allowInvalidUsernames = nullptr;
    QDialogButtonBox *m_buttonBox = nullptr;
    // Kept while the check box has it taken off the field.
    QRegularExpressionValidator *m_usernameValidator = nullptr;
};
