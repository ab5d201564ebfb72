/*
 * Signs in to a Microsoft account in two ways at once: through the browser in the upper pane and
 * with a device code, also shown as a QR symbol, in the lower one. exec() creates one blank
 * account and runs an AuthFlow for each way over it; whichever succeeds first accepts the dialog,
 * and newAccount then hands the account out. The flows drive the panes by signals, for status
 * texts, for the address to open and for the code. The first failure ends both flows but leaves
 * the dialog open with the reason. Before a flow is aborted, endFlows cuts its connections to the
 * dialog.
 */
#include "MSALoginDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

#include <qrencode.h>

#include <algorithm>

#include "ui/desktop/DesktopServices.h"
#include "core/GameServices.h"
#include "core/GlobalSettingKeys.h"

namespace {

// Microsoft's own page for entering a device code; a QR symbol of it can carry the code along.
const QUrl deviceLoginPage(QStringLiteral("https://www.microsoft.com/link"));

// A free function has no tr() of its own; the dialog's keeps the text in the dialog's translation
// context.
QLabel *pleaseWaitLabel(QWidget *parent, const QString &objectName)
{
    auto *label = new QLabel(MSALoginDialog::tr("Please wait..."), parent);
    label->setObjectName(objectName);
    QFont font = label->font();
    font.setPointSize(16);
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A line of a failure reason as the text a reader would see: the reasons carry texts of the
// sign-in services, so their markup (our own links among it) is never rendered.
QString asText(const QString &line)
{
    // "Error <b>5</b>" becomes "Error 5". The result is plain text again and may contain "<" or
    // "&", so the caller has to escape it before putting it into a rich-text label.
    return QTextDocumentFragment::fromHtml(line).toPlainText();
}

QFrame *sunkenLine(QWidget *parent, const QString &objectName)
{
    auto *line = new QFrame(parent);
    line->setObjectName(objectName);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

}  // namespace

// Builds the panes and wires the buttons, but starts no sign-in: the flows are created in exec().
MSALoginDialog::MSALoginDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MSALoginDialog"));
    setWindowTitle(tr("Add Microsoft Account"));
    resize(440, 447);
    setMinimumHeight(430);
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));

    // The browser sign-in.
    m_browserPane = new QStackedWidget(this);
    m_browserPane->setObjectName(QStringLiteral("stackedWidget2"));
    auto *loadingPage2 = new QWidget(m_browserPane);
    loadingPage2->setObjectName(QStringLiteral("loadingPage2"));
    auto *loadingLayout2 = new QVBoxLayout(loadingPage2);
    loadingLayout2->addWidget(pleaseWaitLabel(loadingPage2, QStringLiteral("loadingLabel2")));
    m_browserStatus = new QLabel(tr("Status"), loadingPage2);
    m_browserStatus->setObjectName(QStringLiteral("status2"));
    m_browserStatus->setAlignment(Qt::AlignCenter);
    m_browserStatus->setWordWrap(true);
    m_browserStatus->setTextFormat(Qt::PlainText);
    loadingLayout2->addWidget(m_browserStatus);
    // The order of the addWidget calls sets the page numbers that the callers of showPage rely on.
    // In both panes, 0 is the waiting page and 1 the page the player acts on.
    m_browserPane->addWidget(loadingPage2);

    auto *mpPage1 = new QWidget(m_browserPane);
    mpPage1->setObjectName(QStringLiteral("mpPage1"));
    auto *buttonRow = new QHBoxLayout(mpPage1);
    buttonRow->addStretch();
    m_loginButton = new QPushButton(tr("Sign in with Microsoft"), mpPage1);
    m_loginButton->setObjectName(QStringLiteral("loginButton"));
    m_loginButton->setMinimumSize(250, 40);
    m_loginButton->setDefault(true);
    buttonRow->addWidget(m_loginButton);
    buttonRow->addStretch();
    m_browserPane->addWidget(mpPage1);
    m_browserPane->setCurrentIndex(1);
    layout->addWidget(m_browserPane);

    auto *orRow = new QHBoxLayout;
    orRow->addWidget(sunkenLine(this, QStringLiteral("line_3")), 1);
    auto *orLabel = new QLabel(tr("Or"), this);
    orLabel->setObjectName(QStringLiteral("orLabel"));
    QFont orFont = orLabel->font();
    orFont.setPointSize(16);
    orLabel->setFont(orFont);
    orLabel->setAlignment(Qt::AlignCenter);
    orRow->addWidget(orLabel);
    orRow->addWidget(sunkenLine(this, QStringLiteral("line_4")), 1);
    layout->addLayout(orRow);

    // The device-code sign-in.
    m_devicePane = new QStackedWidget(this);
    m_devicePane->setObjectName(QStringLiteral("stackedWidget"));
    auto *loadingPage = new QWidget(m_devicePane);
    loadingPage->setObjectName(QStringLiteral("loadingPage"));
    auto *loadingLayout = new QVBoxLayout(loadingPage);
    m_loadingLabel = pleaseWaitLabel(loadingPage, QStringLiteral("loadingLabel"));
    loadingLayout->addWidget(m_loadingLabel);
    m_deviceStatus = new QLabel(tr("Status"), loadingPage);
    m_deviceStatus->setObjectName(QStringLiteral("status"));
    m_deviceStatus->setAlignment(Qt::AlignCenter);
    m_deviceStatus->setWordWrap(true);
    // Rich text, unlike the browser pane's status, because onTaskFailed writes coloured lines
    // here. Whatever else is put into this label must be escaped first.
    m_deviceStatus->setTextFormat(Qt::RichText);
    loadingLayout->addWidget(m_deviceStatus);
    m_devicePane->addWidget(loadingPage);

    auto *mpPage = new QWidget(m_devicePane);
    mpPage->setObjectName(QStringLiteral("mpPage"));
    auto *codeLayout = new QVBoxLayout(mpPage);
    m_qr = new QLabel(mpPage);
    m_qr->setObjectName(QStringLiteral("qr"));
    // The same size as the pixmap made in authorizeWithBrowserWithExtra; with scaled contents, a
    // different size would stretch the symbol.
    m_qr->setFixedSize(150, 150);
    m_qr->setScaledContents(true);
    codeLayout->addWidget(m_qr, 0, Qt::AlignHCenter);

    auto *codeRow = new QHBoxLayout;
    codeRow->addStretch();
    m_code = new QLabel(QStringLiteral("CODE"), mpPage);
    m_code->setObjectName(QStringLiteral("code"));
    QFont formFont = m_code->font();
    formFont.setPointSize(30);
    formFont.setBold(true);
    m_code->setFont(formFont);
    m_code->setCursor(Qt::IBeamCursor);
    m_code->setAlignment(Qt::AlignCenter);
    m_code->setTextFormat(Qt::PlainText);
    m_code->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    codeRow->addWidget(m_code);
    m_copyCode = new QPushButton(mpPage);
    m_copyCode->setObjectName(QStringLiteral("copyCode"));
    m_copyCode->setFlat(true);
    m_copyCode->setIcon(QIcon::fromTheme(QStringLiteral("copy")));
    m_copyCode->setIconSize(QSize(22, 22));
    m_copyCode->setToolTip(tr("Copy code to clipboard"));
    m_copyCode->setAccessibleName(tr("Copy code to clipboard"));
    codeRow->addWidget(m_copyCode);
    codeRow->addStretch();
    codeLayout->addLayout(codeRow);

    m_qrMessage = new QLabel(tr("Info"), mpPage);
    m_qrMessage->setObjectName(QStringLiteral("qrMessage"));
    m_qrMessage->setAlignment(Qt::AlignCenter);
    m_qrMessage->setWordWrap(true);
    m_qrMessage->setTextFormat(Qt::RichText);
    m_qrMessage->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    codeLayout->addWidget(m_qrMessage);
    m_devicePane->addWidget(mpPage);
    m_devicePane->setCurrentIndex(1);
    layout->addWidget(m_devicePane);

    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(m_buttonBox);

    // The code in the console font, as large as the form's 30 pt would be.
    QFont codeFont;
    // QFontInfo gives the size in pixels that the 30 pt font resolves to, for example 30 * 96 / 72
    // = 40 at 96 dpi.
    codeFont.setPixelSize(QFontInfo(formFont).pixelSize());
    const QString consoleFamily = GameServices::settingText(GlobalSettingKeys::ConsoleFont);
    if (!consoleFamily.isEmpty())
        codeFont.setFamily(consoleFamily);
    // With no console font set, or one that is not installed, the hint and the fixed pitch steer
    // Qt to a monospaced font.
    codeFont.setStyleHint(QFont::Monospace, QFont::PreferDefault);
    codeFont.setFixedPitch(true);
    codeFont.setBold(true);
    m_code->setFont(codeFont);

    m_buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));

    connect(m_copyCode, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(m_code->text()); });
    connect(m_loginButton, &QPushButton::clicked, this, [this] {
        // m_url stays invalid until authorizeWithBrowser stores an address, so an earlier click
        // does nothing.
        if (!m_url.isValid())
            return;
        // When no browser could be opened, the address goes to the clipboard for the player to
        // paste.
        if (!DesktopServices::openUrl(m_url))
            QApplication::clipboard()->setText(m_url.toString());
    });
    // The address comes from the sign-in service: only a secure page is handed to the browser.
    connect(m_qrMessage, &QLabel::linkActivated, this, [](const QString &link) {
        const QUrl url(link, QUrl::StrictMode);
        if (url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty())
            DesktopServices::openUrl(url);
    });
}

MSALoginDialog::~MSALoginDialog()
{
    // Covers a dialog destroyed while its flows still run. After a normal exec() this finds
    // nothing left to stop, and without one the flows are null and skipped. m_buttonBox still
    // exists here, since child widgets are deleted after this body.
    endFlows();
}

// Returns null unless a flow succeeded. The account pointer is copied out before the dialog on the
// stack is destroyed.
MinecraftAccount::Ptr MSALoginDialog::newAccount(QWidget *parent)
{
    MSALoginDialog dialog(parent);
    if (dialog.exec() == QDialog::Accepted)
        return dialog.m_account;
    return nullptr;
}

// `onStatus` sends each flow's status to its own pane; the other signals share their slots. Cancel
// does not close the dialog directly: it aborts the flows, and their aborted signal then rejects
// the dialog.
void MSALoginDialog::connectFlow(AuthFlow *flow, void (MSALoginDialog::*onStatus)(QString))
{
    connect(flow, &Task::failed, this, &MSALoginDialog::onTaskFailed);
    connect(flow, &Task::succeeded, this, &QDialog::accept);
    connect(flow, &Task::aborted, this, &QDialog::reject);
    connect(flow, &Task::status, this, onStatus);
    connect(flow, &AuthFlow::authorizeWithBrowser, this, &MSALoginDialog::authorizeWithBrowser);
    connect(flow, &AuthFlow::authorizeWithBrowserWithExtra, this, &MSALoginDialog::authorizeWithBrowserWithExtra);
    connect(m_buttonBox, &QDialogButtonBox::rejected, flow, &Task::abort);
}

// Both flows fill the same account, so it does not matter to the caller which one succeeds. They
// must be connected before they start, or early signals would be lost.
int MSALoginDialog::exec()
{
    m_account = MinecraftAccount::createBlankMSA();
    m_authFlow = m_account->login(false);
    connectFlow(m_authFlow.get(), &MSALoginDialog::onAuthFlowStatus);
    m_devicecodeFlow = makeShared<AuthFlow>(m_account->accountDataForSignIn(), AuthFlow::Action::DeviceCode);
    connectFlow(m_devicecodeFlow.get(), &MSALoginDialog::onDeviceFlowStatus);

    // Queued, so the flows start inside the event loop of QDialog::exec(). A flow that ended
    // before that would accept or reject a dialog not yet shown, which exec() would then open all
    // the same.
    QMetaObject::invokeMethod(m_authFlow.get(), &Task::start, Qt::QueuedConnection);
    QMetaObject::invokeMethod(m_devicecodeFlow.get(), &Task::start, Qt::QueuedConnection);
    const int result = QDialog::exec();
    // Whichever way the dialog ended, the other flow must not keep a listener or a poll going
    // over the account it may have just handed out.
    endFlows();
    return result;
}

// Can be called repeatedly and before exec(): null flows are skipped, and only running ones are
// aborted.
void MSALoginDialog::endFlows()
{
    for (const auto &flow : {m_authFlow, m_devicecodeFlow}) {
        if (!flow)
            continue;
        // Both flows are cut off before either is aborted. Their aborted signal leads to reject(),
        // which would close a dialog that is still showing a failure.
        disconnect(flow.get(), nullptr, this, nullptr);
        // Removes just the connections from the button box to this flow; Cancel's direct
        // connection to reject(), made in onTaskFailed, survives.
        disconnect(m_buttonBox, nullptr, flow.get(), nullptr);
    }
    for (const auto &flow : {m_authFlow, m_devicecodeFlow}) {
        if (flow && flow->isRunning())
            flow->abort();
    }
}

// The pane is resized first and the dialog after it; the minimum height from the constructor keeps
// the dialog at 430 or more.
void MSALoginDialog::showPage(QStackedWidget *pane, int page)
{
    pane->setCurrentIndex(page);
    pane->adjustSize();
    pane->updateGeometry();
    adjustSize();
}

// Any new status hides the sign-in button behind the waiting page until authorizeWithBrowser
// brings it back.
void MSALoginDialog::onAuthFlowStatus(QString status)
{
    showPage(m_browserPane, 0);
    m_browserStatus->setText(status);
}

void MSALoginDialog::onDeviceFlowStatus(QString status)
{
    showPage(m_devicePane, 0);
    // Escaped because this label renders rich text: a "<" in the status would otherwise start a
    // tag.
    m_deviceStatus->setText(status.toHtmlEscaped());
}

// Opens nothing by itself: the address is kept for the click on the button. The tool tip is HTML,
// which gives it a fixed width, so the address is escaped and an "&" in it stays readable.
void MSALoginDialog::authorizeWithBrowser(const QUrl &url)
{
    showPage(m_browserPane, 1);
    m_loginButton->setToolTip(QStringLiteral("<div style='width: 200px;'>%1</div>").arg(url.toString().toHtmlEscaped()));
    m_url = url;
}

void MSALoginDialog::authorizeWithBrowserWithExtra(QString url, QString code, int expiresIn)
{
    Q_UNUSED(expiresIn)  // the flow itself ends when the code expires
    showPage(m_devicePane, 1);

    // The address is the service's: a link only when it is a secure page, and text in any case.
    const QUrl address(url, QUrl::StrictMode);
    // Escaped once for both uses, as the quoted href and as the visible text, so a quote in the
    // address cannot end the attribute early.
    const QString escaped = url.toHtmlEscaped();
    const bool secure = address.isValid() && address.scheme() == QLatin1String("https") && !address.host().isEmpty();
    const QString linkText = secure ? QStringLiteral("<a href=\"%1\">%1</a>").arg(escaped) : escaped;

    QString qrText = url;
    // With the code ABC123 the symbol's address ends in "?otc=ABC123", while the visible link
    // stays without it. Another address, or an empty code, is encoded as it came.
    if (address == deviceLoginPage && !code.isEmpty())
        qrText += QStringLiteral("?otc=%1").arg(code);

    m_code->setText(code);

    QPixmap pixmap(150, 150);
    // A new pixmap has undefined contents. The white also forms the margin around the symbol and
    // is what remains when the text cannot be encoded.
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    paintQR(painter, pixmap.size(), qrText, Qt::black);
    // Painting must be over before the label takes its copy of the pixmap.
    painter.end();
    m_qr->setPixmap(pixmap);

    m_qrMessage->setText(tr("Open %1 or scan the QR and enter the above code if needed.").arg(linkText));
}

void MSALoginDialog::onTaskFailed(QString reason)
{
    // The first failure ends the sign-in for the dialog: neither flow may change it afterwards.
    for (const auto &flow : {m_authFlow, m_devicecodeFlow}) {
        if (!flow)
            continue;
        disconnect(flow.get(), nullptr, this, nullptr);
        disconnect(m_buttonBox, nullptr, flow.get(), nullptr);
    }
    // The reason is shown in the device pane whichever flow failed, as that pane has the rich-text
    // status label.
    showPage(m_devicePane, 0);

    QString html;
    // "Failed\n\nTry again" becomes a red line, an empty line and another red line.
    for (const QString &line : reason.split(QLatin1Char('\n'))) {
        if (line.isEmpty())
            html += QStringLiteral("<br />");
        else
            html += QStringLiteral("<font color='red'>") + asText(line).toHtmlEscaped() + QStringLiteral("</font><br />");
    }
    m_deviceStatus->setText(html);

    // The browser flow counts as the failed one if it has a reason, otherwise the device flow
    // does. Its last status replaces "Please wait..." as the heading.
    const auto failedFlow = m_authFlow && !m_authFlow->failReason().isEmpty() ? m_authFlow : m_devicecodeFlow;
    if (failedFlow)
        m_loadingLabel->setText(failedFlow->getStatus());

    // Only Cancel is left: the browser page belongs to the ended sign-in.
    m_loginButton->setEnabled(false);
    // Cancel used to close the dialog by way of the flows' aborted signal. Those connections are
    // gone, so without this one the button would do nothing.
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    endFlows();
}

// Paints the symbol centred and leaves the background to the caller. When encoding fails it logs a
// warning and paints nothing. The painter's pen and brush stay changed afterwards.
void paintQR(QPainter &painter, const QSize &size, const QString &text, const QColor &foreground)
{
    const QByteArray bytes = text.toUtf8();
    // Version 0 lets the library choose the smallest symbol that fits. The 8-bit mode takes the
    // UTF-8 bytes as they are, and the final 1 keeps upper and lower case apart.
    QRcode *symbol = QRcode_encodeString(bytes.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (!symbol) {
        qWarning() << "Unable to encode" << text << "as QR code";
        return;
    }
    // An outline would make each dark square spill over into its neighbours.
    painter.setPen(Qt::NoPen);
    painter.setBrush(foreground);
    const int modules = symbol->width;
    // The divisions are between integers, so the module size is rounded down before the 0.8 leaves
    // room for a margin. With 150 pixels and 29 modules: 150 / 29 = 5, times 0.8 is 4, the symbol
    // is 116 wide and x0 is (150 - 116) / 2 = 17.
    const double scale = std::min(size.width() / modules, size.height() / modules) * 0.8;
    const double x0 = (size.width() - modules * scale) / 2;
    const double y0 = (size.height() - modules * scale) / 2;
    for (int i = 0; i < modules; ++i) {
        for (int j = 0; j < modules; ++j) {
            // The data holds one byte per module, row after row, and its lowest bit marks a dark
            // one; the other bits must be masked out. Here i is the row and sets y, j is the
            // column and sets x.
            if (symbol->data[i * modules + j] & 1)
                painter.drawRect(QRectF(x0 + j * scale, y0 + i * scale, scale, scale));
        }
    }
    // The symbol belongs to the caller of the library and has to be released; the early return
    // above has none to free.
    QRcode_free(symbol);
}
