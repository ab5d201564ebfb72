/*
 * Runs the branded launcher window, where one State decides what the labels, buttons and progress
 * bar show. Playing is a chain of callbacks: primaryAction() asks for an update check,
 * updatesChecked() chooses between a launcher update, a pack update and play(), and
 * prepareResourcePacks(), launchGame() and gameSessionReplied() lead to the host, whose signals
 * end the chain in launchFinished(). Steps that follow network or disk work look up the pack and
 * the session again, as both may have changed. setState() writes its own message, so a special one
 * has to be set after it.
 */
#include "VarnoWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QtConcurrent>

#include "ApplicationVarnoHost.h"
#include "branded/VarnoBrandingTextures.h"
#include "branded/VarnoGameBranding.h"
#include "branded/VarnoPackUpdate.h"
#include "branded/VarnoPackUpdateRun.h"
#include "branded/VarnoResourcePacks.h"
#include "branded/VarnoServerStatus.h"
#include "branded/VarnoUpdateCheck.h"
#include "branded/VarnoWindowHost.h"
#include "core/BuildConfig.h"
#include "core/FileSystem.h"
#include "core/SettingsObject.h"
#include "core/Task.h"
#include "instances/BaseInstance.h"
#include "instances/InstanceList.h"
#include "net/NetJob.h"
#include "worlds/MinecraftServers.h"

Q_LOGGING_CATEGORY(varnoWindowLogC, "launcher.branded.window")

namespace {

// The name under which launchGame() enters the server in the game's own server list.
const QString ServerName = QStringLiteral("Torvella Varno");
constexpr int StatusIntervalMs = 30000;
constexpr int UpdateCheckIntervalMs = 120000;

// The picture panel: the valley behind a dark gradient, with rounded corners.
class Landscape final : public QWidget {
public:
    explicit Landscape(QWidget *parent) : QWidget(parent), m_picture(QStringLiteral(":/varno/valley.jpg")) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        const int w = width();
        const int h = height();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath frame;
        // One pixel less each way keeps the border drawn at the end inside the widget.
        frame.addRoundedRect(QRectF(0, 0, w - 1, h - 1), 14, 14);
        painter.setClipPath(frame);
        painter.fillRect(rect(), QColor("#141414"));
        if (!m_picture.isNull()) {
            // The picture covers the whole panel and keeps its proportions. A 1600×900 picture in
            // a 500×600 panel becomes 1066×600 and starts at x = -283, so both sides are cut off
            // evenly.
            const QSize scaled = m_picture.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
            painter.drawPixmap(QRect(QPoint((w - scaled.width()) / 2, (h - scaled.height()) / 2), scaled), m_picture);
        }
        // Runs from the bottom left corner, nearly opaque, to the top right, where the picture
        // shows through. This keeps the white space for the text dark whatever the picture is.
        QLinearGradient shade(0, h, w, 0);
        shade.setColorAt(0, QColor(10, 10, 10, 248));
        shade.setColorAt(0.45, QColor(10, 10, 10, 145));
        shade.setColorAt(1, QColor(10, 10, 10, 35));
        painter.fillRect(rect(), shade);
        painter.setPen(QColor("#444443"));
        painter.drawPath(frame);
    }

private:
    QPixmap m_picture;
};

QLabel *makeLabel(const QString &text, int pointSize, int weight, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Names and error texts from outside are shown through these labels, so nothing in them may be
    // read as markup.
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setWeight(QFont::Weight(weight));
    label->setFont(font);
    return label;
}

// `property` names a dynamic property that the style sheet can select on, such as "primary" or
// "quiet"; null sets none.
QPushButton *makeButton(const QString &text, const char *property, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setCursor(Qt::PointingHandCursor);
    if (property)
        button->setProperty(property, true);
    return button;
}

// A dialog is a window of its own: the style sheet gives it the application's font, so the
// brand family is set on each of its widgets.
void useBrandFont(QWidget *dialog)
{
    const QString family = VarnoBrandingTextures::brandFamily();
    if (family.isEmpty())
        return;
    // Only widgets that exist at the time of the call are reached, so this comes after the
    // dialog's contents have been added and before exec().
    for (QWidget *widget : dialog->findChildren<QWidget *>()) {
        QFont widgetFont = widget->font();
        widgetFont.setFamily(family);
        widget->setFont(widgetFont);
    }
}

bool stateIn(VarnoWindow::State state, std::initializer_list<VarnoWindow::State> states)
{
    return std::find(states.begin(), states.end(), state) != states.end();
}

// After a change of the properties the style sheet keys on, so that its rules apply at once.
void repolish(QWidget *widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

// Depends on the order of the enumerators: a state declared between these two counts as busy.
// During a busy state the handlers for signedOut and failed leave the window alone.
bool busyState(VarnoWindow::State state)
{
    return state >= VarnoWindow::UpdatingPack && state <= VarnoWindow::GameRunning;
}

}  // namespace

// Works out the limits for the memory setting in MiB, leaving 2048 to the system. With 8192 in
// total the maximum is 6144, with 32768 it stops at 16384, and with 2560 the remaining 512 is
// raised to 1024. The recommendation is the default held between 1024 and that maximum, so a
// default of 8000 becomes 6144 on the 8192 machine. A total of 0, meaning it could not be read,
// gives fixed figures.
VarnoWindow::MemoryFigures VarnoWindow::memoryFigures(quint64 totalMiB, int defaultMaxJvmMem)
{
    if (totalMiB == 0)
        return {16384, 4096};
    MemoryFigures figures;
    if (totalMiB <= 2048)
        figures.maximum = 1024;
    else
        figures.maximum = int(std::clamp<qint64>(qint64(totalMiB) - 2048, 1024, 16384));
    figures.recommended = std::max(1024, std::min(figures.maximum, defaultMaxJvmMem));
    return figures;
}

VarnoWindow::VarnoWindow() : VarnoWindow(new ApplicationVarnoHost) {}

VarnoWindow::VarnoWindow(VarnoWindowHost *host) : QWidget(nullptr), m_host(host)
{
    // The window owns the host from here on, so a caller must not delete it.
    m_host->setParent(this);
    // The callback looks the pack up anew at each reply, so a pack installed or updated while the
    // request ran is counted with its new revision.
    m_updateCheck = new VarnoUpdateCheck(
        m_host->network(),
        [this] {
            const BaseInstance *pack = installedPack();
            return pack ? VarnoPackUpdate::installedRevision(pack->gameRoot()) : 0;
        },
        this);
    m_status = new VarnoServerStatus(m_host->network(), this);
    // The order matters. build() creates the widgets that the slots and setState() write to,
    // connectSignals() needs m_updateCheck and m_status, and start() can already cause signals
    // that the connections must catch.
    build();
    connectSignals();
    start();
}

VarnoWindow::~VarnoWindow() = default;

void VarnoWindow::build()
{
    setObjectName(QStringLiteral("varnoWindow"));
    // An accepted close deletes the window. closeEvent() therefore ignores the event whenever work
    // still needs the window.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(BuildConfig.testProfile ? tr("Torvella Varno — Тест") : QStringLiteral("Torvella Varno"));
    setWindowIcon(QIcon(QStringLiteral(":/varno/icon.png")));
    if (const QString family = VarnoBrandingTextures::brandFamily(); !family.isEmpty()) {
        QFont windowFont = font();
        windowFont.setFamily(family);
        setFont(windowFont);
    }
    resize(1060, 655);
    setMinimumSize(790, 585);
    if (QFile sheet(QStringLiteral(":/varno/varno.qss")); sheet.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(sheet.readAll()));

    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(16, 16, 16, 16);
    outer->setSpacing(12);
    auto *landscape = new Landscape(this);
    auto *gamePanel = new QWidget(this);
    gamePanel->setObjectName(QStringLiteral("gamePanel"));
    // Lets the style sheet paint the background of this plain QWidget.
    gamePanel->setAttribute(Qt::WA_StyledBackground);
    gamePanel->setMinimumWidth(355);
    // The free width is shared 5 to 4. At 1060 pixels, margins and spacing leave 1016, about 564
    // for the picture and 452 for the panel. At the minimum of 790 the panel's share would be
    // about 332, so its own minimum of 355 takes over.
    outer->addWidget(landscape, 5);
    outer->addWidget(gamePanel, 4);

    auto *picture = new QVBoxLayout(landscape);
    picture->setContentsMargins(34, 30, 30, 33);
    picture->setSpacing(10);
    auto *header = new QHBoxLayout;
    auto *headerIcon = new QLabel(landscape);
    headerIcon->setPixmap(QPixmap(QStringLiteral(":/varno/icon.png")).scaled(36, 36, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    header->addWidget(headerIcon);
    header->addSpacing(4);
    header->addWidget(makeLabel(QStringLiteral("Torvella Varno"), 15, 600, landscape));
    header->addStretch();
    picture->addLayout(header);
    picture->addStretch();
    auto *banner = makeLabel(QStringLiteral("TORVELLA VARNO SARNEL"), 10, 600, landscape);
    QFont bannerFont = banner->font();
    bannerFont.setLetterSpacing(QFont::AbsoluteSpacing, 2.0);
    banner->setFont(bannerFont);
    banner->setProperty("accent", true);
    picture->addWidget(banner);
    picture->addWidget(makeLabel(tr("С нуля до") + QLatin1Char('\n') + tr("своей фабрики"), 36, 700, landscape));
    auto *text = makeLabel(tr("Строй базу, автоматизируй производство") + QLatin1Char('\n') + tr("и исследуй новые миры с друзьями."),
                           12, 400, landscape);
    text->setWordWrap(true);
    picture->addWidget(text);

    auto *panel = new QVBoxLayout(gamePanel);
    panel->setContentsMargins(29, 28, 29, 22);
    panel->setSpacing(10);

    auto *account = new QFrame(gamePanel);
    account->setObjectName(QStringLiteral("account"));
    auto *accountRow = new QHBoxLayout(account);
    accountRow->setContentsMargins(13, 9, 10, 9);
    accountRow->setSpacing(10);
    auto *accountText = new QVBoxLayout;
    accountText->setSpacing(3);
    accountText->addWidget(makeLabel(QStringLiteral("Torvella ID"), 11, 600, account));
    // Created empty, like the buttons without a text: setState() fills them in when start() sets
    // the first state.
    m_accountName = makeLabel(QString(), 10, 400, account);
    m_accountName->setProperty("muted", true);
    accountText->addWidget(m_accountName);
    accountRow->addLayout(accountText, 1);
    m_accountButton = makeButton(QString(), "quiet", account);
    accountRow->addWidget(m_accountButton, 0, Qt::AlignVCenter);
    panel->addWidget(account);

    panel->addStretch(2);
    panel->addWidget(makeLabel(tr("Игровой сервер"), 25, 700, gamePanel));
    m_serverChoice = new QRadioButton(QStringLiteral("Torvella Varno"), gamePanel);
    m_serverChoice->setCursor(Qt::PointingHandCursor);
    m_serverChoice->setChecked(true);
    panel->addWidget(m_serverChoice);
    m_serverStatus = makeLabel(tr("Проверяем сервер…"), 11, 600, gamePanel);
    m_serverStatus->setProperty("muted", true);
    panel->addWidget(m_serverStatus);
    m_serverDetails = makeLabel(QString(), 10, 400, gamePanel);
    m_serverDetails->setProperty("muted", true);
    panel->addWidget(m_serverDetails);
    panel->addStretch(3);

    m_message = makeLabel(QString(), 11, 400, gamePanel);
    m_message->setWordWrap(true);
    // Room for three lines is kept at all times, so that the layout does not jump when a short
    // message follows a long one.
    m_message->setMinimumHeight(3 * QFontMetrics(m_message->font()).lineSpacing());
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    panel->addWidget(m_message);
    m_progress = new QProgressBar(gamePanel);
    m_progress->setTextVisible(false);
    m_progress->setAccessibleName(tr("Ход подготовки игры"));
    panel->addWidget(m_progress);
    m_primaryButton = makeButton(QString(), "primary", gamePanel);
    panel->addWidget(m_primaryButton);
    m_launcherUpdateButton = makeButton(tr("Проверить обновление лаунчера"), "quiet", gamePanel);
    panel->addWidget(m_launcherUpdateButton);
    m_nicknameButton = makeButton(tr("Проверить игровой ник"), "quiet", gamePanel);
    panel->addWidget(m_nicknameButton);

    auto *bottom = new QHBoxLayout;
    auto *siteButton = makeButton(tr("Сайт сервера ↗"), "quiet", gamePanel);
    siteButton->setObjectName(QStringLiteral("siteButton"));
    bottom->addWidget(siteButton);
    bottom->addStretch();
    auto *settingsButton = makeButton(tr("Настройки"), "quiet", gamePanel);
    settingsButton->setObjectName(QStringLiteral("settingsButton"));
    bottom->addWidget(settingsButton);
    auto *logButton = makeButton(tr("Журнал"), "quiet", gamePanel);
    logButton->setObjectName(QStringLiteral("logButton"));
    bottom->addWidget(logButton);
    panel->addLayout(bottom);

    m_primaryButton->setObjectName(QStringLiteral("primaryButton"));
    m_accountButton->setObjectName(QStringLiteral("accountButton"));
    m_nicknameButton->setObjectName(QStringLiteral("nicknameButton"));
    m_launcherUpdateButton->setObjectName(QStringLiteral("launcherUpdateButton"));
    m_message->setObjectName(QStringLiteral("message"));
    m_accountName->setObjectName(QStringLiteral("accountName"));
    m_serverDetails->setObjectName(QStringLiteral("serverDetails"));
    m_serverStatus->setObjectName(QStringLiteral("serverStatus"));

    connect(m_launcherUpdateButton, &QPushButton::clicked, this, &VarnoWindow::checkLauncherUpdate);
    connect(m_nicknameButton, &QPushButton::clicked, this, &VarnoWindow::refreshPlayerProfile);
    connect(settingsButton, &QPushButton::clicked, this, &VarnoWindow::openSettings);
    // clicked() carries a bool, so a lambda passes the empty path instead, which opens the site's
    // base address.
    connect(siteButton, &QPushButton::clicked, this, [this] { openSite(QString()); });
    connect(logButton, &QPushButton::clicked, this, &VarnoWindow::openLog);
    connect(m_primaryButton, &QPushButton::clicked, this, &VarnoWindow::primaryAction);
    connect(m_accountButton, &QPushButton::clicked, this, &VarnoWindow::accountAction);
}

void VarnoWindow::connectSignals()
{
    connect(m_host, &VarnoWindowHost::waitingForBrowser, this, [this] { setState(WaitingForBrowser); });
    connect(m_host, &VarnoWindowHost::exchangingCode, this, [this] { setState(StartingSignIn); });
    connect(m_host, &VarnoWindowHost::signedIn, this, [this] {
        if (m_host->hasSession()) {
            setState(CheckingProfile);
            m_host->refreshPlayerProfile();
        } else {
            // The client reported a sign-in but holds no session. Signing out brings the window
            // back to a defined state through signedOut.
            m_host->signOut();
        }
        // closeEvent() hides the window while the sign-in goes on in the browser, so it has to be
        // shown and raised again here.
        showNormal();
        raise();
        activateWindow();
        focusPrimary();
    });
    connect(m_host, &VarnoWindowHost::playerProfileLoaded, this, [this](const QString &error) {
        if (!error.isEmpty()) {
            setState(ProfileFailed);
            setMessage(error, true);
        } else {
            // A profile that loaded without an error but has no nickname means that the player has
            // yet to choose one.
            setState(m_host->playerNickname().isEmpty() ? NicknameNeeded : Ready);
        }
        focusPrimary();
    });
    connect(m_host, &VarnoWindowHost::signedOut, this, [this] {
        // An update, an install or a running game goes on; the flow ends in the signed-out
        // state by itself.
        if (!busyState(m_state))
            setState(SignedOut);
    });
    connect(m_host, &VarnoWindowHost::failed, this, [this](const QString &error) {
        // A sign-in error does not interrupt an update, an install or a game; backToReady() looks
        // at the session when that work ends.
        if (busyState(m_state))
            return;
        setState(SignedOut);
        // Comes after setState(), which would otherwise replace the error with the usual
        // signed-out text.
        setMessage(error, true);
        if (isHidden())
            show();
    });
    // A reset of the instance list can add or drop the pack, so the version line is worked out
    // again.
    connect(m_host->instances(), &QAbstractItemModel::modelReset, this, &VarnoWindow::updatePackStatus);
    connect(m_host, &VarnoWindowHost::managedLaunchProgress, this, &VarnoWindow::setProgress);
    connect(m_host, &VarnoWindowHost::managedGameStarted, this, [this] {
        // Lets openLog() offer the game's own log from now on.
        m_gameStarted = true;
        setState(GameRunning);
    });
    connect(m_host, &VarnoWindowHost::managedLaunchFinished, this, &VarnoWindow::launchFinished);
    connect(m_updateCheck, &VarnoUpdateCheck::finished, this, [this](const VarnoUpdateCheck::Outcome &outcome) {
        updatesChecked(outcome.succeeded, outcome.manual, outcome.manifestChanged, outcome.installedRevision);
    });
    connect(m_status, &VarnoServerStatus::updated, this, [this](const VarnoServerStatus::Status &status) {
        m_serverStatus->setProperty("accent", status.online);
        m_serverStatus->setProperty("muted", !status.online);
        repolish(m_serverStatus);
        m_serverStatus->setText(status.text);
    });
}

void VarnoWindow::start()
{
    if (!m_host->hasSession()) {
        setState(SignedOut);
    } else if (m_host->hasSession()) {
        // Asked twice: the session may lapse between the two, and then it is dropped.
        setState(CheckingProfile);
        m_host->refreshPlayerProfile();
    } else {
        m_host->signOut();
    }
    focusPrimary();

    auto *statusTimer = new QTimer(this);
    connect(statusTimer, &QTimer::timeout, this, &VarnoWindow::refreshServerStatus);
    statusTimer->start(StatusIntervalMs);
    auto *updateTimer = new QTimer(this);
    connect(updateTimer, &QTimer::timeout, this, [this] { checkUpdates(false, false); });
    updateTimer->start(UpdateCheckIntervalMs);
    // The timers first fire after a whole interval, 30 seconds and two minutes, so the first round
    // is asked for here.
    refreshServerStatus();
    checkUpdates(false, false);
}

// Redraws the controls from the state, the session and the installed pack. Setting the same state
// again is allowed and useful: updatesChecked() sets Ready anew so that the main button changes to
// the update text.
void VarnoWindow::setState(State state)
{
    m_state = state;
    const bool session = m_host->hasSession();
    const QString nickname = m_host->playerNickname();
    m_accountName->setToolTip(nickname.isEmpty() ? QString() : tr("Игровой ник · %1").arg(nickname));
    if (!session)
        m_accountName->setText(tr("Вход не выполнен"));
    else if (const QString name = m_host->accountName(); !name.isEmpty())
        m_accountName->setText(QFontMetrics(m_accountName->font()).elidedText(name, Qt::ElideRight, 156));
    else
        m_accountName->setText(tr("Вход выполнен"));

    // Depends on the order of the enumerators, as busyState() does: a state declared between these
    // two would show the button as well.
    m_accountButton->setVisible(state >= WaitingForBrowser && state <= Ready);
    m_accountButton->setText(stateIn(state, {WaitingForBrowser, StartingSignIn}) ? tr("Отмена") : tr("Выйти"));
    // These are the states that primaryAction() has a case for. A state added to one list belongs
    // in the other too, or the button is enabled and does nothing.
    m_primaryButton->setEnabled(stateIn(state, {SignedOut, WaitingForBrowser, NicknameNeeded, ProfileFailed, Ready}));
    m_nicknameButton->setVisible(state == NicknameNeeded);
    m_serverChoice->setEnabled(stateIn(state, {SignedOut, Ready}));
    m_progress->setVisible(stateIn(state, {UpdatingPack, InstallingPack, PreparingGame}));
    // The range 0 to 0 makes the bar a busy indicator. Each change of state starts with it, until
    // setProgress() is given a known total.
    m_progress->setRange(0, 0);

    BaseInstance *pack = installedPack();
    // Reads m_state to enable the launcher button, so it has to follow the assignment at the top.
    updatePackStatus();

    QString primary;
    QString message;
    switch (state) {
    case SignedOut:
        primary = tr("Войти через Torvella ID");
        message = tr("Войдите с почтой и паролем Torvella ID, чтобы начать играть.");
        break;
    case WaitingForBrowser:
        primary = tr("Открыть страницу входа снова");
        // The code's two halves stay on one line.
        message = tr("Подтвердите вход на сайте. Код для сверки — %1.").arg(m_host->signInCode().replace(QLatin1Char(' '), QChar::Nbsp));
        break;
    case StartingSignIn:
        primary = tr("Открываем страницу входа");
        message = tr("Готовим запрос на сайте Torvella Varno…");
        break;
    case CheckingProfile:
        primary = tr("Проверяем игровой профиль");
        message = tr("Получаем ваш ник с сайта Torvella Varno…");
        break;
    case NicknameNeeded:
        primary = tr("Выбрать ник на сайте");
        message = tr("Выберите игровой ник на сайте. Затем вернитесь и нажмите «Проверить игровой ник».");
        break;
    case ProfileFailed:
        primary = tr("Повторить проверку");
        message = tr("Не удалось проверить игровой профиль.");
        break;
    case Ready:
        // packOutdated() is true only when there is a manifest, so manifest() is not null inside
        // this branch.
        if (packOutdated(pack)) {
            primary = tr("Обновить сборку");
            message = tr("Доступна версия сборки %1.").arg(m_updateCheck->manifest()->revision);
        } else {
            primary = tr("Играть");
            message = pack ? tr("Ваш игровой ник · %1").arg(nickname) : tr("При первом запуске лаунчер скачает сборку и Java 8.");
        }
        break;
    case CheckingUpdates:
        primary = tr("Проверяем обновления");
        message = tr("Проверяем версии лаунчера и сборки…");
        break;
    case UpdatingPack:
        primary = tr("Обновляем сборку");
        message = tr("Загружаем изменения для Torvella Varno…");
        break;
    case InstallingPack:
        primary = tr("Скачиваем сборку");
        message = tr("Устанавливаем сборку Torvella Varno…");
        break;
    case PreparingGame:
        primary = tr("Готовим игру");
        message = tr("Проверяем Java и загружаем файлы Minecraft…");
        break;
    case GameRunning:
        primary = tr("Игра запущена");
        message = tr("Подключаем Minecraft к Torvella Varno.");
        break;
    }
    m_primaryButton->setText(primary);
    setMessage(message, false);
    // Sent last, so that listeners find the controls already showing the new state. A message that
    // the caller sets afterwards is not there yet.
    emit stateChanged(state);
}

void VarnoWindow::setMessage(const QString &text, bool error)
{
    // The two properties are kept opposite, so the style sheet's rules for errors and for muted
    // text do not apply together. They take effect only after the repolish.
    m_message->setProperty("error", error);
    m_message->setProperty("muted", !error);
    repolish(m_message);
    m_message->setText(text);
}

void VarnoWindow::setProgress(qint64 done, qint64 total)
{
    // Without a usable total the bar shows activity only.
    if (total <= 0) {
        m_progress->setRange(0, 0);
        return;
    }
    m_progress->setRange(0, 100);
    // 30 of 120 gives 25, and a count beyond the total stops at 100. The product is formed in
    // double, so large byte counts cannot overflow.
    m_progress->setValue(int(std::clamp(double(done) * 100.0 / double(total), 0.0, 100.0)));
}

// Brings the version line and the launcher-update button up to date without touching the state or
// the message, so it can be called at any point of the flow.
void VarnoWindow::updatePackStatus()
{
    const BaseInstance *pack = installedPack();
    const int revision = pack ? VarnoPackUpdate::installedRevision(pack->gameRoot()) : 0;
    // A pack whose revision is 0 or below is shown as installed, without a number.
    if (!pack)
        m_serverDetails->setText(tr("Minecraft 1.7.10  ·  Java 8"));
    else if (revision > 0)
        m_serverDetails->setText(tr("Minecraft 1.7.10  ·  Сборка %1").arg(revision));
    else
        m_serverDetails->setText(tr("Minecraft 1.7.10  ·  Сборка установлена"));

    const bool available = launcherUpdateAvailable();
    m_launcherUpdateButton->setText(available ? tr("Обновить лаунчер") : tr("Проверить обновление лаунчера"));
    // The button is of use in two cases: a newer launcher is known, or the self-updater can look
    // for one.
    m_launcherUpdateButton->setVisible(available || m_host->updaterEnabled());
    // checkLauncherUpdate() disables the button while its check runs. This line enables it again
    // once the answer has arrived, whether the check succeeded or not.
    m_launcherUpdateButton->setEnabled(stateIn(m_state, {SignedOut, NicknameNeeded, ProfileFailed, Ready}));
}

// Recognises the pack by its managed-pack type, ID and version together, and returns the first
// match or null. Callers look it up again after each wait and do not keep the pointer.
BaseInstance *VarnoWindow::installedPack() const
{
    const InstanceList *list = m_host->instances();
    for (int row = 0; row < list->rowCount(); ++row) {
        // The model hands the instance over as a void pointer, so the cast relies on the role
        // holding exactly a BaseInstance pointer.
        auto *instance = static_cast<BaseInstance *>(list->data(list->index(row), InstanceList::InstancePointerRole).value<void *>());
        if (instance && instance->getManagedPackType() == QLatin1String("ftb") && instance->getManagedPackID() == QLatin1String("23")
            && instance->getManagedPackVersionID() == QLatin1String("99"))
            return instance;
    }
    return nullptr;
}

void VarnoWindow::refreshPlayerProfile()
{
    if (!m_host->hasSession()) {
        m_host->signOut();
        return;
    }
    // The answer comes back through playerProfileLoaded, which moves the window on from this
    // state.
    setState(CheckingProfile);
    m_host->refreshPlayerProfile();
}

void VarnoWindow::focusPrimary()
{
    m_primaryButton->setFocus();
}

void VarnoWindow::openSite(const QString &path)
{
    m_host->openUrl(QUrl(BuildConfig.siteUrl + path));
}

void VarnoWindow::primaryAction()
{
    switch (m_state) {
    case SignedOut:
    case WaitingForBrowser:
        m_host->signIn();
        break;
    case NicknameNeeded:
        openSite(QStringLiteral("/account/#profile"));
        break;
    case ProfileFailed:
        refreshPlayerProfile();
        break;
    case Ready:
        // The button never starts the game directly. The answer to this check arrives in
        // updatesChecked(), which goes on to an update or to play().
        checkUpdates(true, false);
        break;
    default:
        break;
    }
}

void VarnoWindow::accountAction()
{
    if (stateIn(m_state, {WaitingForBrowser, StartingSignIn})) {
        m_host->cancelSignIn();
        // The host has no signal for a cancelled sign-in, so the state is set here. Signing out
        // below needs no such line, because signedOut does it.
        setState(SignedOut);
    } else if (m_host->hasSession()) {
        m_host->signOut();
    }
}

void VarnoWindow::openLog()
{
    if (const BaseInstance *pack = installedPack()) {
        const QString log = FS::PathCombine(pack->gameRoot(), QStringLiteral("logs/latest.log"));
        // Before a game has started, latest.log could only be from an earlier run, so it is
        // skipped. If the file is missing or the desktop cannot open it, the launcher's log is
        // shown instead.
        if (m_gameStarted && QFileInfo::exists(log) && m_host->openUrl(QUrl::fromLocalFile(log)))
            return;
    }
    m_host->showLogWindow();
}

void VarnoWindow::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps WA_DeleteOnClose from deleting the window while its callbacks are
    // still needed.
    const auto hideInstead = [this, event] {
        hide();
        event->ignore();
    };
    if (stateIn(m_state, {WaitingForBrowser, StartingSignIn})) {
        // The sign-in goes on in the browser; its answer brings the window back.
        hideInstead();
        return;
    }
    if (m_runningTask) {
        // A task that cannot be aborted, or refuses, keeps the window open and visible.
        if (!m_runningTask->canAbort() || !m_runningTask->abort()) {
            event->ignore();
            return;
        }
        // abort() may run the finish handlers before it returns, so the task and the state are
        // read again. If the task is gone and the state is still busy, the flow has gone on to
        // another step and the window only hides. If the task is still set, its end is on its way,
        // and only a game being prepared or running keeps the window. An aborted pack install thus
        // lets the window close.
        if (m_runningTask ? stateIn(m_state, {PreparingGame, GameRunning}) : busyState(m_state)) {
            hideInstead();
            return;
        }
    } else if (busyState(m_state)) {
        hideInstead();
        return;
    }
    // The window is about to be deleted, so nothing would be left to receive the answer of a
    // pending sign-in.
    m_host->cancelSignIn();
    emit isClosing();
    event->accept();
}

// Ends a piece of work. The session is asked for here because the signedOut handler ignores a
// sign-out during a busy state, so this is where it takes effect.
void VarnoWindow::backToReady()
{
    setState(m_host->hasSession() ? Ready : SignedOut);
}

// Takes over a task that has no parent yet and makes it the one that closeEvent() may abort. The
// handler of the task's end has to clear m_runningTask and delete the task.
void VarnoWindow::setRunningTask(Task *task)
{
    m_runningTask = task;
    task->setParent(this);
    connect(task, &Task::progress, this, &VarnoWindow::setProgress);
}

bool VarnoWindow::packOutdated(const BaseInstance *pack) const
{
    const VarnoPackUpdate::Manifest *manifest = m_updateCheck->manifest();
    // Without a pack or a manifest nothing counts as outdated. This is a "less than" test for the
    // button's text; updatesChecked() acts on any difference.
    return pack && manifest && VarnoPackUpdate::installedRevision(pack->gameRoot()) < manifest->revision;
}

bool VarnoWindow::launcherUpdateAvailable() const
{
    return m_updateCheck->launcherUpdateAvailable();
}

void VarnoWindow::checkLauncherUpdate()
{
    setMessage(tr("Проверяем версию лаунчера…"), false);
    // Prevents a second press while the check runs; updatePackStatus() lifts this when the answer
    // comes.
    m_launcherUpdateButton->setEnabled(false);
    checkUpdates(false, true);
}

void VarnoWindow::checkUpdates(bool showState, bool manual)
{
    // The state is also the mark for the answer: updatesChecked() goes on towards the game only if
    // it finds CheckingUpdates. It is therefore set before the check starts.
    if (showState)
        setState(CheckingUpdates);
    // A check in flight answers this one too, with the manual flag added.
    m_updateCheck->check(manual);
}

void VarnoWindow::updatesChecked(bool succeeded, bool manual, bool manifestChanged, int installedRevision)
{
    // Tells a press of the main button from a check by the timer or by the launcher-update button.
    const State stateAtReply = m_state;
    // A failed check by the timer changes nothing on screen. One made for the main button stops
    // there and leaves the player to try again, even if a pack is installed.
    if (!succeeded) {
        if (stateAtReply == CheckingUpdates) {
            setState(Ready);
            setMessage(tr("Не удалось проверить обновления. Повторите попытку."), true);
        } else if (manual) {
            updatePackStatus();
            setMessage(tr("Не удалось проверить версию лаунчера. Попробуйте ещё раз."), true);
        }
        return;
    }
    // A check that succeeded has stored its manifest before the signal, so the pointer is not
    // null.
    const VarnoPackUpdate::Manifest &manifest = *m_updateCheck->manifest();
    if (stateAtReply == CheckingUpdates) {
        // The player pressed the button: one decision, and the manual messages wait.
        BaseInstance *pack = installedPack();
        // The order is the rule: an outdated launcher blocks the game, then a pack at another
        // revision is updated, and only then is it played. With the pack at 12 and the manifest at
        // 13, the first press updates and returns to Ready, and the next one plays.
        if (launcherUpdateAvailable())
            requireLauncherUpdate();
        else if (pack && installedRevision != manifest.revision)
            updatePack(pack, false);
        else
            play();
        return;
    }
    // Sets the same state again so that the main button and message follow the new manifest. In
    // other states only the version line and the launcher button are redone, leaving the current
    // message alone.
    if (manifestChanged && m_state == Ready)
        setState(Ready);
    else
        updatePackStatus();
    if (!manual)
        return;
    if (launcherUpdateAvailable()) {
        setMessage(tr("Доступна версия лаунчера %1.").arg(manifest.launcherRevision), false);
        installLauncherUpdate();
    } else if (m_updateCheck->newerLauncherExists()) {
        setMessage(tr("Для вашей версии macOS обновлений нет."), false);
    } else {
        setMessage(tr("У вас актуальная версия лаунчера."), false);
    }
}

void VarnoWindow::installLauncherUpdate()
{
    if (m_host->updaterEnabled())
        m_host->triggerUpdateCheck();
    else
        m_host->openUrl(VarnoUpdateCheck::launcherDownloadUrl());
}

void VarnoWindow::requireLauncherUpdate()
{
    // Leaves CheckingUpdates before the box opens. exec() runs an event loop in which timers and
    // replies still arrive, and an answer that found the old state would start this decision
    // again.
    setState(Ready);
    setMessage(tr("Обновите лаунчер до версии %1, чтобы начать игру.").arg(m_updateCheck->manifest()->launcherRevision), false);
    QMessageBox box(QMessageBox::Information, tr("Доступно обновление"),
                    tr("Вышла новая версия Torvella Varno. Обновите лаунчер, чтобы начать игру."), QMessageBox::NoButton, this);
    box.setObjectName(QStringLiteral("launcherUpdateRequired"));
    auto *update = box.addButton(tr("Обновить лаунчер"), QMessageBox::AcceptRole);
    box.addButton(tr("Позже"), QMessageBox::RejectRole);
    box.setDefaultButton(update);
    useBrandFont(&box);
    box.exec();
    // Closing the box in another way counts as postponing; the game is not started in either case.
    if (box.clickedButton() == update)
        installLauncherUpdate();
}

// Brings the pack to the manifest's revision. `goOnToPlay` is true after a fresh install, which
// then carries on to the game, and false for an update from the main button, which ends in Ready.
void VarnoWindow::updatePack(BaseInstance *pack, bool goOnToPlay)
{
    const VarnoPackUpdate::Manifest *manifest = m_updateCheck->manifest();
    const QString gameFolder = pack->gameRoot();
    // Nothing to update. updatesChecked() calls only after seeing a difference, so this is mainly
    // the way on for a fresh pack that already has the right revision.
    if (!manifest || VarnoPackUpdate::installedRevision(gameFolder) == manifest->revision) {
        if (goOnToPlay)
            prepareResourcePacks(pack);
        return;
    }
    // The update replaces files in the game folder, so it is not begun while the pack is in use.
    if (!pack->canLaunch()) {
        setState(Ready);
        setMessage(tr("Закройте Minecraft, чтобы обновить сборку."), true);
        return;
    }
    auto *run = new VarnoPackUpdateRun(*manifest, gameFolder, this);
    if (!run->prepare(m_host->network())) {
        // Read before the run is deleted, since the message below depends on it.
        const bool lockHeld = run->result() == VarnoPackUpdateRun::Result::LockHeld;
        delete run;
        setState(Ready);
        setMessage(lockHeld ? tr("Не удалось начать обновление. Проверьте, не открыт ли лаунчер в другом окне.")
                            : tr("Не удалось подготовить папку обновления. Проверьте доступ к папке игры."),
                   true);
        return;
    }
    setState(UpdatingPack);
    // State and connections are in place before run() is called, so that none of its signals is
    // missed.
    connect(run, &VarnoPackUpdateRun::progress, this, &VarnoWindow::setProgress);
    connect(run, &VarnoPackUpdateRun::applying, this, [this] {
        // The download job has ended; the apply step on the worker cannot be aborted.
        m_runningTask = nullptr;
        setMessage(tr("Применяем обновление сборки…"), false);
        m_progress->setRange(0, 0);
    });
    connect(run, &VarnoPackUpdateRun::finished, this, [this, run, goOnToPlay] { packUpdateFinished(run, goOnToPlay); });
    run->run();
    // The run owns its download job; the window only follows it, for progress and abort.
    m_runningTask = run->runningTask();
}

void VarnoWindow::packUpdateFinished(VarnoPackUpdateRun *run, bool goOnToPlay)
{
    m_runningTask = nullptr;
    // The deletion is deferred because this is called from the run's own signal and its result and
    // folder are still read below.
    run->deleteLater();
    switch (run->result()) {
    case VarnoPackUpdateRun::Result::Applied:
        // The player may have signed out and the instance list may have changed during the update.
        // The game follows only if there is still a session and the pack found now is in the
        // folder that was updated.
        if (BaseInstance *pack = installedPack(); goOnToPlay && m_host->hasSession() && pack && pack->gameRoot() == run->gameFolder()) {
            prepareResourcePacks(pack);
            return;
        }
        backToReady();
        return;
    // The player stopped the download, so no error is shown.
    case VarnoPackUpdateRun::Result::DownloadAborted:
        backToReady();
        return;
    case VarnoPackUpdateRun::Result::ApplyFailed:
        backToReady();
        setMessage(tr("Не удалось применить обновление сборки. Повторите попытку."), true);
        return;
    default:
        backToReady();
        setMessage(tr("Не удалось скачать обновление сборки. Повторите попытку."), true);
        return;
    }
}

void VarnoWindow::play()
{
    // Session and nickname are checked here because the update check took time. Signing out leads
    // to SignedOut through the signal, and a missing nickname leads to a new profile check, after
    // which the player has to press the button again.
    if (!m_host->hasSession()) {
        m_host->signOut();
        return;
    }
    if (m_host->playerNickname().isEmpty()) {
        refreshPlayerProfile();
        return;
    }
    if (BaseInstance *pack = installedPack()) {
        prepareResourcePacks(pack);
        return;
    }
    Task *install = m_host->createBasePackInstall();
    if (!install) {
        backToReady();
        setMessage(tr("Не удалось установить сборку. Попробуйте ещё раз. Подробности в журнале."), true);
        return;
    }
    setState(InstallingPack);
    setRunningTask(install);
    // Queued, so that the task has left its own finishing code before the handler reloads the list
    // and lets the task go. Connected before start(), so that a quick end is not missed.
    connect(install, &Task::finished, this, [this, install] { basePackInstalled(install); }, Qt::QueuedConnection);
    install->start();
}

void VarnoWindow::basePackInstalled(Task *task)
{
    m_runningTask = nullptr;
    task->deleteLater();
    if (task->wasSuccessful()) {
        // The list is read anew first, otherwise installedPack() could not find the instance that
        // was just made.
        m_host->instances()->loadList();
        if (BaseInstance *pack = installedPack(); pack && m_host->hasSession()) {
            // A fresh pack is at revision 0: the update to the manifest's revision goes on to
            // play by itself.
            updatePack(pack, true);
            return;
        }
    }
    // Reached after a failure, and also when the pack is not found or the session has ended. An
    // abort by the player gets no error text.
    backToReady();
    if (task->getState() != Task::State::AbortedByUser)
        setMessage(tr("Не удалось установить сборку. Попробуйте ещё раз. Подробности в журнале."), true);
}

void VarnoWindow::prepareResourcePacks(BaseInstance *pack)
{
    const QString gameFolder = pack->gameRoot();
    // A pack that is in use goes to launchGame() as well, which reports it as busy, so the set-up
    // never changes files under a running game.
    if (!pack->canLaunch() || !VarnoResourcePacks::needsSetup(gameFolder)) {
        launchGame(pack);
        return;
    }
    // Runs the file work on a worker thread. It is called at once when nothing has to be
    // downloaded, or from the download's end, when this function has long returned; the folder is
    // therefore captured by value.
    const auto install = [this, gameFolder] {
        setState(InstallingPack);
        // Both texts replace those of InstallingPack, so they have to come after setState().
        m_primaryButton->setText(tr("Подготавливаем ресурсы"));
        setMessage(tr("Устанавливаем текстуры и шрифт."), false);
        auto *watcher = new QFutureWatcher<bool>(this);
        connect(watcher, &QFutureWatcher<bool>::finished, this, [this, watcher, gameFolder] {
            watcher->deleteLater();
            resourcePacksPrepared(watcher->result(), gameFolder);
        });
        // The future is set after the connection, so that even one that ends immediately is
        // reported. Only the folder's path goes to the worker; the window and the instance stay on
        // this thread.
        watcher->setFuture(QtConcurrent::run([gameFolder] { return VarnoResourcePacks::enableDefaults(gameFolder); }));
    };
    NetJob *job = VarnoResourcePacks::downloadMissing(gameFolder, m_host->network());
    if (!job) {
        install();
        return;
    }
    setState(InstallingPack);
    m_primaryButton->setText(tr("Скачиваем текстуры"));
    setMessage(tr("Загружаем Classic Faithful 32×32."), false);
    // The job comes without a parent and not started; from here the window owns it and
    // closeEvent() can abort it.
    setRunningTask(job);
    connect(
        job, &Task::finished, this,
        [this, job, install, gameFolder] {
            m_runningTask = nullptr;
            job->deleteLater();
            // An abort by the player ends quietly. A failed download goes to
            // resourcePacksPrepared(), which offers to play without the new textures.
            if (job->getState() == Task::State::AbortedByUser)
                backToReady();
            else if (job->wasSuccessful())
                install();
            else
                resourcePacksPrepared(false, gameFolder);
        },
        Qt::QueuedConnection);
    job->start();
}

void VarnoWindow::resourcePacksPrepared(bool ok, const QString &gameFolder)
{
    // Finds the pack by its folder instead of a kept pointer, and gives null once the session has
    // ended or the folder no longer matches.
    const auto samePack = [this, &gameFolder]() -> BaseInstance * {
        BaseInstance *pack = installedPack();
        return m_host->hasSession() && pack && pack->gameRoot() == gameFolder ? pack : nullptr;
    };
    BaseInstance *pack = samePack();
    if (!pack) {
        backToReady();
        return;
    }
    if (ok) {
        launchGame(pack);
        return;
    }
    // The busy state ends before the box opens, because its event loop lets other events reach the
    // window.
    setState(Ready);
    QMessageBox box(QMessageBox::Warning, tr("Наборы ресурсов"), tr("Не удалось подготовить текстуры и шрифт."), QMessageBox::NoButton, this);
    box.setObjectName(QStringLiteral("resourcePacksWarning"));
    auto *playAnyway = box.addButton(tr("Играть с текущими текстурами"), QMessageBox::AcceptRole);
    auto *cancel = box.addButton(tr("Отмена"), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    useBrandFont(&box);
    box.exec();
    if (box.clickedButton() == playAnyway) {
        // The box may have stood open for a long time, so session and pack are looked up once more
        // before the launch.
        if (BaseInstance *current = samePack())
            launchGame(current);
    }
}

// Prepares the game folder and then asks the site for a game session; gameSessionReplied() does
// the launch itself. The file changes come first, so a folder that cannot be written stops the
// flow before a token is requested.
void VarnoWindow::launchGame(BaseInstance *pack)
{
    if (!m_host->hasSession()) {
        setState(SignedOut);
        return;
    }
    if (!pack->canLaunch()) {
        setState(Ready);
        setMessage(tr("Клиент сейчас занят. Попробуйте чуть позже."), true);
        return;
    }
    const QString gameFolder = pack->gameRoot();
    // The pack's own files are left to the pack; the branding compares paths case-folded.
    QSet<QString> managed;
    // Holds the files the manifest installs and also those it removes. Without a manifest the set
    // stays empty.
    if (const VarnoPackUpdate::Manifest *manifest = m_updateCheck->manifest()) {
        for (auto it = manifest->files.keyBegin(); it != manifest->files.keyEnd(); ++it)
            managed.insert(it->toCaseFolded());
        for (const QString &path : manifest->remove)
            managed.insert(path.toCaseFolded());
    }
    if (!VarnoGameBranding::apply(gameFolder, BuildConfig.gameServerAddress, managed)) {
        setState(Ready);
        setMessage(tr("Не удалось обновить оформление Minecraft. Проверьте доступ к папке игры."), true);
        return;
    }
    // A failure is only logged, because the launch is given the server's address directly and does
    // not depend on the list.
    if (!MinecraftServers::ensureListed(FS::PathCombine(gameFolder, QStringLiteral("servers.dat")), ServerName, BuildConfig.gameServerAddress))
        qCWarning(varnoWindowLogC) << "Could not add Torvella Varno to the Minecraft server list";
    // Switches off the pack's own memory override, so that it does not stand above the value saved
    // in openSettings().
    if (auto settings = pack->settings(); settings && settings->contains(QStringLiteral("OverrideMemory")))
        settings->set(QStringLiteral("OverrideMemory"), false);
    pack->saveNow();

    // A new launch begins: until its game starts, openLog() must not take the previous run's log
    // for this one.
    m_gameStarted = false;
    setState(PreparingGame);
    setMessage(tr("Подтверждаем доступ к серверу Torvella Varno…"), false);
    QNetworkReply *reply = m_host->requestMinecraftSession();
    if (!reply) {
        setState(Ready);
        setMessage(tr("Не удалось подтвердить доступ к серверу. Попробуйте ещё раз."), true);
        return;
    }
    // The folder is captured and not the pack, whose pointer may no longer hold when the reply
    // arrives.
    connect(reply, &QNetworkReply::finished, this, [this, reply, gameFolder] {
        reply->deleteLater();
        gameSessionReplied(reply, gameFolder);
    });
}

void VarnoWindow::gameSessionReplied(QNetworkReply *reply, const QString &gameFolder)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (!m_host->hasSession() || status == 401) {
        // PreparingGame is a busy state, in which the signedOut handler does nothing, so the state
        // is set here. The message comes last, because that handler now sets SignedOut again and
        // would overwrite it.
        setState(SignedOut);
        m_host->signOut();
        setMessage(tr("Сеанс Torvella ID закончился. Войдите снова."), true);
        return;
    }
    // A body that is not a JSON object gives an empty one, whose empty token then fails the
    // pattern below.
    const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
    const QString token = answer.value(QStringLiteral("accessToken")).toString();
    // Anchored at the very end, as the sign-in's own patterns are: "$" would let a trailing
    // line break through into the launch.
    static const QRegularExpression tokenPattern(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_-]{43}")));
    // The pack is searched for again and has to be in the folder that launchGame() prepared. The
    // nickname in the answer has to be the one shown here, so a name changed on the site in the
    // meantime is refused.
    BaseInstance *pack = installedPack();
    // Only a 200 answer carries a session; any other status is refused whatever its body says.
    const bool accepted = reply->error() == QNetworkReply::NoError && status == 200 && tokenPattern.match(token).hasMatch()
        && answer.value(QStringLiteral("nickname")).toString() == m_host->playerNickname() && pack && pack->gameRoot() == gameFolder;
    if (!accepted) {
        setState(Ready);
        setMessage(tr("Не удалось подтвердить доступ к серверу. Попробуйте ещё раз."), true);
        return;
    }
    const QString agent = QDir(gameFolder).absoluteFilePath(QString::fromLatin1(VarnoGameBranding::AuthAgentPath));
    // On success no state is set: the window stays in PreparingGame until the managed-launch
    // signals report progress, the start or the end.
    if (!m_host->launch(pack, BuildConfig.gameServerAddress, m_host->playerNickname(), token, agent)) {
        setState(Ready);
        setMessage(tr("Не удалось запустить клиент. Подробности в журнале."), true);
    }
}

void VarnoWindow::launchFinished(const QString &reason)
{
    // The window may have been closed into hiding while the game ran, so it comes back when the
    // game ends.
    if (isHidden())
        show();
    backToReady();
    // An empty reason is an ordinary end. The text comes after backToReady(), which writes a
    // message of its own.
    if (!reason.isEmpty())
        setMessage(tr("Ошибка запуска Minecraft. Откройте журнал для подробностей."), true);
}

void VarnoWindow::refreshServerStatus()
{
    m_status->refresh();
}

void VarnoWindow::openSettings()
{
    const std::shared_ptr<SettingsObject> settings = m_host->settings();
    // Worked out each time the dialog opens; the figures give the upper limit, the hint and the
    // value behind the defaults button.
    const MemoryFigures figures = memoryFigures(m_host->totalRamMiB(), m_host->defaultMaxJvmMem());

    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("varnoSettings"));
    dialog.setWindowTitle(tr("Настройки Torvella Varno"));
    dialog.setMinimumWidth(470);
    auto *layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(24, 22, 24, 20);
    layout->setSpacing(12);
    layout->addWidget(makeLabel(tr("Настройки игры"), 21, 700, &dialog));

    auto *memoryRow = new QHBoxLayout;
    auto *memoryLabel = makeLabel(tr("Память Minecraft"), 12, 600, &dialog);
    auto *memory = new QSpinBox(&dialog);
    // The range has to be set before the value, because a spin box cuts values to its range and
    // starts with 0 to 99. A saved 20000 on a machine with a maximum of 6144 is shown, and then
    // saved, as 6144.
    memory->setRange(1024, figures.maximum);
    memory->setSingleStep(512);
    memory->setSuffix(tr(" МБ"));
    memory->setValue(settings->get(QStringLiteral("MaxMemAlloc")).toInt());
    memoryLabel->setBuddy(memory);
    memory->setAccessibleName(memoryLabel->text());
    memoryRow->addWidget(memoryLabel);
    memoryRow->addStretch();
    memoryRow->addWidget(memory);
    layout->addLayout(memoryRow);

    auto *hint = makeLabel(tr("Рекомендуется %1 МБ. Изменения применятся при следующем запуске.").arg(figures.recommended), 11, 400, &dialog);
    hint->setProperty("muted", true);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    auto *fullscreen = new QCheckBox(tr("Запускать в полноэкранном режиме"), &dialog);
    fullscreen->setChecked(settings->get(QStringLiteral("VarnoFullscreen")).toBool());
    layout->addWidget(fullscreen);

    auto *buttons = new QDialogButtonBox(&dialog);
    auto *defaults = buttons->addButton(tr("По умолчанию"), QDialogButtonBox::ResetRole);
    buttons->addButton(tr("Отмена"), QDialogButtonBox::RejectRole);
    buttons->addButton(makeButton(tr("Сохранить"), "primary", &dialog), QDialogButtonBox::AcceptRole);
    layout->addWidget(buttons);
    // Changes only the fields in the dialog. The settings stay as they are until the player saves.
    connect(defaults, &QPushButton::clicked, &dialog, [memory, fullscreen, figures] {
        memory->setValue(figures.recommended);
        fullscreen->setChecked(false);
    });
    // Called once the fields and buttons have been added, since it reaches only existing children.
    useBrandFont(&dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    if (dialog.exec() != QDialog::Accepted)
        return;
    // One write of the settings file for the three changes.
    settings->suspendSave();
    settings->set(QStringLiteral("MaxMemAlloc"), memory->value());
    // Keeps the minimum from exceeding the new maximum: with a minimum of 4096 and a new maximum
    // of 2048, both become 2048. A lower minimum is left alone.
    if (memory->value() < settings->get(QStringLiteral("MinMemAlloc")).toInt())
        settings->set(QStringLiteral("MinMemAlloc"), memory->value());
    settings->set(QStringLiteral("VarnoFullscreen"), fullscreen->isChecked());
    // Has to follow each suspendSave(), so no return may be placed between the two.
    settings->resumeSave();
}
