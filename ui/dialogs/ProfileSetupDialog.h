#pragma once

#include <QDialog>
#include <QIcon>
#include <QTimer>

#include "accounts/MinecraftAccount.h"
#include "net/Download.h"
#include "net/Upload.h"

class QAction;
class QDialogButtonBox;
class QLabel;
class QLineEdit;

// Gives a Microsoft account that owns the game its player name: checks at the profile service
// whether the typed name is free, a second after the last edit, and creates the profile with
// it on OK.
class ProfileSetupDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProfileSetupDialog)
public:
    enum class NameStatus { Incomplete = 0, Waiting = 1, Available = 2, Refused = 3, CheckFailed = 4 };

    ProfileSetupDialog(MinecraftAccount::Ptr account, QWidget *parent = nullptr);
    ~ProfileSetupDialog() override;

    NameStatus nameStatus() const { return m_nameStatus; }

public slots:
    void on_buttonBox_accepted();
    void on_buttonBox_rejected();

private slots:
    void nameEdited(const QString &name);
    void startCheck();
    void checkFinished(QByteArray *reply);
    void setupProfileFinished(QByteArray *reply);

private:
    void setNameStatus(NameStatus status, const QString &message);
    void scheduleCheck(const QString &name);
    void checkName(const QString &name);
    void setupProfile(const QString &name);
    Net::HeaderProxy *serviceHeaders() const;

    NameStatus m_nameStatus = NameStatus::Incomplete;
    MinecraftAccount::Ptr m_account;
    QLabel *m_descriptionLabel = nullptr;
    QLineEdit *m_nameEdit = nullptr;
    QLabel *m_errorLabel = nullptr;
    QDialogButtonBox *m_buttonBox = nullptr;
    QIcon m_goodIcon;
    QIcon m_yellowIcon;
    QIcon m_badIcon;
    QAction *m_validityAction = nullptr;

    QString m_queuedCheck;
    bool m_isChecking = false;
    bool m_isWorking = false;
    QString m_currentCheck;
    QTimer m_checkStartTimer;

    Net::Download::Ptr m_check;
    QByteArray *m_checkResponse = nullptr;
    Net::Upload::Ptr m_profileSetup;
    QByteArray *m_profileResponse = nullptr;
};
