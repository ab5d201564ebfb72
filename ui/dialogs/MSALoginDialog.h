#pragma once

#include <QDialog>
#include <QUrl>

#include "accounts/AuthFlow.h"
#include "accounts/MinecraftAccount.h"

class QColor;
class QDialogButtonBox;
class QLabel;
class QPainter;
class QPushButton;
class QSize;
class QStackedWidget;

// Adds a Microsoft account: runs the browser sign-in and the device-code sign-in over one new
// account at the same time; the first to succeed closes the dialog, the first failure ends both.
class MSALoginDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MSALoginDialog)
public:
    explicit MSALoginDialog(QWidget *parent = nullptr);
    ~MSALoginDialog() override;

    // The signed-in account, or null when the player cancelled or the sign-in failed.
    static MinecraftAccount::Ptr newAccount(QWidget *parent);

    int exec() override;

public slots:
    void onTaskFailed(QString reason);
    void onAuthFlowStatus(QString status);
    void onDeviceFlowStatus(QString status);
    void authorizeWithBrowser(const QUrl &url);
    void authorizeWithBrowserWithExtra(QString url, QString code, int expiresIn);

private:
    void connectFlow(AuthFlow *flow, void (MSALoginDialog::*onStatus)(QString));
    // Neither flow reaches the dialog any more, and whichever still runs is stopped.
    void endFlows();
    void showPage(QStackedWidget *pane, int page);

    MinecraftAccount::Ptr m_account;
    shared_qobject_ptr<AuthFlow> m_authFlow;
    shared_qobject_ptr<AuthFlow> m_devicecodeFlow;
    QUrl m_url;

    QStackedWidget *m_browserPane = nullptr;
    QLabel *m_browserStatus = nullptr;
    QPushButton *m_loginButton = nullptr;
    QStackedWidget *m_devicePane = nullptr;
    QLabel *m_loadingLabel = nullptr;
    QLabel *m_deviceStatus = nullptr;
    QLabel *m_qr = nullptr;
    QLabel *m_code = nullptr;
    QPushButton *m_copyCode = nullptr;
    QLabel *m_qrMessage = nullptr;
    QDialogButtonBox *m_buttonBox = nullptr;
};

// Paints `text` as a QR symbol (error correction M) centred in the area of `size` whose top-left
// corner is the painter's origin, leaving a fifth of the area as the quiet zone. Paints nothing,
// with a warning, when the text cannot be encoded.
void paintQR(QPainter &painter, const QSize &size, const QString &text, const QColor &foreground);
