/*
 * Runs the branded window's course as a state machine that holds no widgets: clicks come in as
 * method calls, results come in as signals from the host and the update check, and what to show
 * goes out as signals. Pressing Play leads through checkUpdates(), updatesChecked(), play(),
 * prepareResourcePacks(), launchGame() and gameSessionReplied() to the host's launch, with a pack
 * install or update in between when needed. Many steps wait for the network or a worker, so later
 * ones look up the session and the pack again instead of relying on what held before. setState()
 * rewrites the button and message texts, so a special message has to follow it.
 */
#include "VarnoFlow.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>
#include <QtConcurrentRun>

#include <utility>

#include "VarnoAuth.h"
#include "VarnoGameBranding.h"
#include "VarnoPackUpdate.h"
#include "VarnoPackUpdateRun.h"
#include "VarnoResourcePacks.h"
#include "VarnoServerStatus.h"
#include "VarnoUpdateCheck.h"
#include "VarnoWindowHost.h"
#include "core/Config.h"
#include "core/FileSystem.h"
#include "core/SettingsObject.h"
#include "core/Task.h"
#include "instances/BaseInstance.h"
#include "instances/InstanceList.h"
#include "net/NetJob.h"
#include "worlds/MinecraftServers.h"
#include "core/GlobalSettingKeys.h"
#include "game/MinecraftSettingKeys.h"

// The flow is the window's course; its log lines stay where the window's always were.
Q_LOGGING_CATEGORY(varnoFlowLog, "launcher.branded.window")

namespace {

// Serves as the Minecraft server list entry and as the name given to a repaired pack.
const QString ServerName = QStringLiteral("Torvella Varno");
// The server's base pack as the FTB platform lists it.
const QString PackType = QStringLiteral("ftb");
// Together with the type and the version id this is how installedPack() recognises the pack.
// Change one of them and an installed pack is no longer found, so play() would install a second
// one.
const QString PackId = QStringLiteral("23");
const QString PackVersionId = QStringLiteral("99");
// In milliseconds: the server status is refreshed every 30 seconds and updates are looked for
// every two minutes. Neither timer pauses during a game.
constexpr int StatusIntervalMs = 30000;
constexpr int UpdateCheckIntervalMs = 120000;

bool stateIn(VarnoFlow::State state, std::initializer_list<VarnoFlow::State> states)
{
    return std::find(states.begin(), states.end(), state) != states.end();
}

// The model passes the instance as a void pointer, and the cast back is unchecked, so the role has
// to hold exactly a BaseInstance pointer. A row without data yields null, which callers test for.
BaseInstance *instanceAt(const InstanceList &list, int row)
{
    return static_cast<BaseInstance *>(list.data(list.index(row), InstanceList::InstancePointerRole).value<void *>());
}

// Why a download job failed, as far as the player can act on it.
enum class DownloadTrouble { Storage, Connection, Server };

// Looks through the failed requests for the cause the player can best act on. A storage refusal
// wins at once, a connection problem is remembered until the end, and the server is blamed only if
// neither turned up. One request with a 404 and another with a timeout therefore give Connection.
DownloadTrouble downloadTrouble(NetJob &job)
{
    bool connection = false;
    for (Net::NetRequest *request : job.getFailedActions()) {
        if (!request)
            continue;
        if (request->storageRefused())
            return DownloadTrouble::Storage;
        switch (request->error()) {
            case QNetworkReply::HostNotFoundError:
            case QNetworkReply::ConnectionRefusedError:
            case QNetworkReply::TimeoutError:
            // Qt also reports a transfer that it stopped for taking too long as cancelled. A job
            // that the player aborted does not get this far, as prepareResourcePacks() sorts it
            // out first.
            case QNetworkReply::OperationCanceledError:
            case QNetworkReply::RemoteHostClosedError:
            case QNetworkReply::TemporaryNetworkFailureError:
            case QNetworkReply::NetworkSessionFailedError:
            case QNetworkReply::SslHandshakeFailedError:
            case QNetworkReply::UnknownNetworkError:
            case QNetworkReply::ProxyConnectionRefusedError:
            case QNetworkReply::ProxyNotFoundError:
            case QNetworkReply::ProxyTimeoutError:
                connection = true;
                break;
            // HTTP errors such as 404 or 500 have error codes of their own and land here: the
            // server was reached but did not deliver.
            default:
                break;
        }
    }
    return connection ? DownloadTrouble::Connection : DownloadTrouble::Server;
}

// Compares by enumerator order, so a state inserted between UpdatingPack and GameRunning counts as
// busy. For busy states the signedOut and failed handlers leave the display alone, and
// closeRequested() hides the window instead of closing it.
bool busyState(VarnoFlow::State state)
{
    return state >= VarnoFlow::UpdatingPack && state <= VarnoFlow::GameRunning;
}

}  // namespace

// Depends on the state alone, so the controls can be worked out without a flow object. The states
// that enable the primary button are those primaryAction() acts on; a new state has to be added in
// both places.
VarnoFlow::Controls VarnoFlow::controlsOf(State state)
{
    Controls controls;
    controls.primaryEnabled = stateIn(state, {SignedOut, WaitingForBrowser, NicknameNeeded, ProfileFailed, Ready});
    // A range by enumerator order again: a state placed between WaitingForBrowser and Ready shows
    // the account button without being named here.
    controls.accountShown = state >= WaitingForBrowser && state <= Ready;
    // The same two states in which accountAction() cancels the sign-in instead of signing out;
    // label and action must keep agreeing.
    controls.accountText = stateIn(state, {WaitingForBrowser, StartingSignIn}) ? tr("Отмена") : tr("Выйти");
    controls.nicknameShown = state == NicknameNeeded;
    controls.serverChoiceEnabled = stateIn(state, {SignedOut, Ready});
    controls.progressShown = stateIn(state, {UpdatingPack, InstallingPack, PreparingGame});
    return controls;
}

// Leaves 2048 MiB to the system and keeps the maximum between 1024 and 16384. A machine with 8192
// MiB gets 6144, one with 3000 gets 1024 rather than 952, and one with 32768 gets 16384. A total
// of 0 means the size is not known and gives fixed figures.
VarnoFlow::MemoryFigures VarnoFlow::memoryFigures(quint64 totalMiB, int defaultMaxJvmMem)
{
    if (totalMiB == 0)
        return {16384, 4096};
    MemoryFigures figures;
    if (totalMiB <= 2048)
        figures.maximum = 1024;
    else
        figures.maximum = int(std::clamp<qint64>(qint64(totalMiB) - 2048, 1024, 16384));
    // The maximum is at least 1024 here, so the outer bound only lifts a default that is too
    // small: 512 becomes 1024. A default of 8192 on a machine with a maximum of 6144 becomes 6144.
    figures.recommended = std::max(1024, std::min(figures.maximum, defaultMaxJvmMem));
    return figures;
}

VarnoFlow::VarnoFlow(VarnoWindowHost *host, QObject *parent) : QObject(parent), m_host(host)
{
    // The host becomes a child of the flow and is deleted along with it, so nobody else may delete
    // it afterwards.
    m_host->setParent(this);
    // The check gets a function rather than a number because the installed revision changes when a
    // pack is installed or updated between two checks.
    m_updateCheck = new VarnoUpdateCheck(
        m_host->network(),
        [this] {
            const BaseInstance *pack = installedPack();
            return pack ? VarnoPackUpdate::installedRevision(pack->gameRoot()) : 0;
        },
        this);
    m_status = new VarnoServerStatus(m_host->network(), this);

    connect(m_host, &VarnoWindowHost::waitingForBrowser, this, [this] { setState(WaitingForBrowser); });
    connect(m_host, &VarnoWindowHost::exchangingCode, this, [this] { setState(StartingSignIn); });
    // The session may already be over when the signal arrives, so it is tested before the profile
    // is requested. The window is brought forward either way, since the player is still in the
    // browser.
    connect(m_host, &VarnoWindowHost::signedIn, this, [this] {
        if (m_host->hasSession()) {
            setState(CheckingProfile);
            m_host->refreshPlayerProfile();
        } else {
            m_host->signOut();
        }
        emit attentionWanted(Attention::BringForward);
    });
    // An empty error is success, and then an empty nickname means that none has been chosen yet.
    // On failure the site's text replaces the general one that setState() has just shown.
    connect(m_host, &VarnoWindowHost::playerProfileLoaded, this, [this](const QString &error) {
        if (!error.isEmpty()) {
            qCWarning(varnoFlowLog).noquote() << "The player profile could not be checked:" << error;
            setState(ProfileFailed);
            setMessage(error, true);
        } else {
            setState(m_host->playerNickname().isEmpty() ? NicknameNeeded : Ready);
        }
        emit attentionWanted(Attention::FocusPrimary);
    });
    connect(m_host, &VarnoWindowHost::signedOut, this, [this] {
        // An update, an install or a running game goes on; the flow ends in the signed-out
        // state by itself.
        if (!busyState(m_state))
            setState(SignedOut);
    });
    // During an update, an install or a game the failure is only logged, so that it does not
    // replace the state and message of the work going on.
    connect(m_host, &VarnoWindowHost::failed, this, [this](const QString &error) {
        qCWarning(varnoFlowLog).noquote() << "Sign-in failed:" << error;
        if (busyState(m_state))
            return;
        setState(SignedOut);
        setMessage(error, true);
        emit attentionWanted(Attention::ShowIfHidden);
    });
    // The repair comes first because the status line asks installedPack(), which finds a damaged
    // pack only once it has been marked again.
    connect(m_host->instances(), &QAbstractItemModel::modelReset, this, [this] {
        repairDamagedPack();
        updatePackStatus();
    });
    connect(m_host, &VarnoWindowHost::managedLaunchProgress, this, &VarnoFlow::setProgress);
    connect(m_host, &VarnoWindowHost::managedGameStarted, this, &VarnoFlow::gameStarted);
    connect(m_host, &VarnoWindowHost::managedLaunchFinished, this, &VarnoFlow::launchFinished);
    connect(m_updateCheck, &VarnoUpdateCheck::finished, this, [this](const VarnoUpdateCheck::Outcome &outcome) {
        // A failed check from the background timer is not logged at this point, because no one is
        // waiting for it.
        if (!outcome.succeeded && (outcome.manual || m_state == CheckingUpdates)) {
            qCWarning(varnoFlowLog).noquote() << (outcome.manual ? "The launcher check failed:" : "The check before Play failed:")
                                              << outcome.failure;
        }
        // The status line would say the server is online until its own timer comes round.
        if (outcome.siteUnreachable)
            refreshServerStatus();
        // Failures are passed on as well: after Play the flow sits in CheckingUpdates, and
        // updatesChecked() is what leads it out.
        updatesChecked(outcome.succeeded, outcome.manual, outcome.manifestChanged, outcome.installedRevision);
    });
    connect(m_status, &VarnoServerStatus::updated, this,
            [this](const VarnoServerStatus::Status &status) { emit serverStatusChanged(status.text, status.reach); });
}

VarnoFlow::~VarnoFlow() = default;

void VarnoFlow::setAsker(Asker asker)
{
    m_asker = std::move(asker);
}

// True only when the question was accepted. Without an asker the answer is a rejection, so nothing
// that needs the player's consent goes ahead unattended. The asker returns the answer directly,
// and one that shows a dialog may let other events run meanwhile.
bool VarnoFlow::ask(const Question &question)
{
    if (!m_asker) {
        qCInfo(varnoFlowLog) << "Nobody to ask" << question.title << "- taking" << question.rejectText;
        return false;
    }
    return m_asker(question);
}

void VarnoFlow::start()
{
    begin();
    startChecks();
}

void VarnoFlow::begin()
{
    repairDamagedPack();
    if (!m_host->hasSession()) {
        setState(SignedOut);
    } else if (m_host->hasSession()) {
        // Asked twice: the session may lapse between the two, and then it is dropped.
        setState(CheckingProfile);
        m_host->refreshPlayerProfile();
    } else {
        m_host->signOut();
    }
    emit attentionWanted(Attention::FocusPrimary);
    if (const BaseInstance *pack = installedPack())
        VarnoPackUpdateRun::removeAbandonedLeftovers(pack->gameRoot());
}

// To be called once, as each call would add another pair of timers. A QTimer first fires after a
// full interval, hence the direct refresh and check at the end.
void VarnoFlow::startChecks()
{
    auto *statusTimer = new QTimer(this);
    connect(statusTimer, &QTimer::timeout, this, &VarnoFlow::refreshServerStatus);
    statusTimer->start(StatusIntervalMs);
    auto *updateTimer = new QTimer(this);
    connect(updateTimer, &QTimer::timeout, this, [this] { checkUpdates(false, false); });
    updateTimer->start(UpdateCheckIntervalMs);
    refreshServerStatus();
    checkUpdates(false, false);
}

// Enters the state and presents all that depends on it: account line, pack status, button and
// message. Calling it with the current state is allowed and serves as a refresh, as
// updatesChecked() does when the manifest has changed. It also clears an error message.
void VarnoFlow::setState(State state)
{
    // Stored before the rest because updatePackStatus() reads it to decide whether the launcher
    // offer is enabled.
    m_state = state;
    const bool session = m_host->hasSession();
    const QString nickname = m_host->playerNickname();
    const QString toolTip = nickname.isEmpty() ? QString() : tr("Игровой ник · %1").arg(nickname);
    if (!session)
        emit accountChanged(tr("Вход не выполнен"), toolTip);
    else if (const QString name = m_host->accountName(); !name.isEmpty())
        emit accountChanged(name, toolTip);
    else
        emit accountChanged(tr("Вход выполнен"), toolTip);

    BaseInstance *pack = installedPack();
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
        // packOutdated() is true only with a manifest present, which is what allows the manifest
        // to be dereferenced for the revision.
        if (packOutdated(pack)) {
            primary = tr("Обновить сборку");
            message = tr("Доступна версия сборки %1.").arg(m_updateCheck->manifest()->revision);
        } else {
            primary = tr("Играть");
            message = pack ? tr("Ваш игровой ник · %1").arg(nickname) : tr("При первом запуске лаунчер скачает сборку и Java 8.");
        }
        // Once, where the player looks before pressing Play.
        if (!m_repairNotice.isEmpty())
            message = std::exchange(m_repairNotice, QString());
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
    setPrimaryText(primary);
    setMessage(message, false);
    // Sent last, so a listener that reacts to the new state has already received the texts that go
    // with it.
    emit stateChanged(state);
}

void VarnoFlow::setPrimaryText(const QString &text)
{
    m_primaryText = text;
    emit primaryTextChanged(text);
}

// Replaces the text that setState() wrote. A caller with something particular to say calls
// setState() or backToReady() first, otherwise its message is lost at once.
void VarnoFlow::setMessage(const QString &text, bool error)
{
    m_message = text;
    m_messageIsError = error;
    emit messageChanged(text, error);
}

void VarnoFlow::setProgress(qint64 done, qint64 total)
{
    emit progressChanged(done, total);
}

// Tells three cases apart: no pack, a pack with a revision above 0, and a pack at revision 0,
// which is installed but has no number to show.
void VarnoFlow::updatePackStatus()
{
    const BaseInstance *pack = installedPack();
    const int revision = pack ? VarnoPackUpdate::installedRevision(pack->gameRoot()) : 0;
    if (!pack)
        emit packStatusChanged(tr("Minecraft 1.7.10  ·  Java 8"));
    else if (revision > 0)
        emit packStatusChanged(tr("Minecraft 1.7.10  ·  Сборка %1").arg(revision));
    else
        emit packStatusChanged(tr("Minecraft 1.7.10  ·  Сборка установлена"));
    // The launcher offer is enabled only in states where the flow waits for the player, so it
    // cannot be used during a sign-in, a check or a download.
    announceLauncherOffer(stateIn(m_state, {SignedOut, NicknameNeeded, ProfileFailed, Ready}));
}

// With a newer launcher known, the text offers the update; otherwise it offers a check. The second
// flag holds when there is an update or when the host's updater can look for one.
void VarnoFlow::announceLauncherOffer(bool enabled)
{
    const bool available = launcherUpdateAvailable();
    emit launcherUpdateOfferChanged(available ? tr("Обновить лаунчер") : tr("Проверить обновление лаунчера"),
                                    available || m_host->updaterEnabled(), enabled);
}

// Searches the list afresh on each call; the first matching row wins, and null means no pack. Code
// that waits keeps the game folder rather than the pointer and compares it with the pack found
// later, since the list can be reloaded meanwhile.
BaseInstance *VarnoFlow::installedPack() const
{
    const InstanceList *list = m_host->instances();
    for (int row = 0; row < list->rowCount(); ++row) {
        BaseInstance *instance = instanceAt(*list, row);
        if (instance && instance->getManagedPackType() == PackType && instance->getManagedPackID() == PackId
            && instance->getManagedPackVersionID() == PackVersionId)
            return instance;
    }
    return nullptr;
}

void VarnoFlow::repairDamagedPack()
{
    if (installedPack())
        return;
    // The list keeps an instance whose settings file was damaged under its folder, with fresh
    // settings that no longer say which pack it is; the pack's revision record in its game
    // folder still does. Installing the pack again would leave the player's worlds behind.
    const InstanceList *list = m_host->instances();
    // Both files have to be there: the settings file set aside shows that the settings were
    // damaged, and the revision record shows that the folder held this pack. An instance with the
    // record alone, one that belongs to another pack and a broken one are left as they are.
    for (int row = 0; row < list->rowCount(); ++row) {
        BaseInstance *instance = instanceAt(*list, row);
        if (!instance || instance->isManagedPack() || instance->isBroken()
            || !QFileInfo::exists(InstanceList::setAsideSettingsFile(instance->instanceRoot()))
            || !QFileInfo::exists(FS::PathCombine(instance->gameRoot(), QLatin1String(VarnoPackUpdate::RevisionFileName))))
            continue;
        // These are the values installedPack() compares, so from here on the instance is found as
        // the pack again.
        instance->setManagedPack(PackType, PackId, ServerName, PackVersionId, QString());
        instance->setName(ServerName);
        instance->setIconKey(QStringLiteral("default"));
        qCWarning(varnoFlowLog).noquote() << "The settings file of the base pack in" << instance->instanceRoot()
                                          << "was damaged; the pack is known again by its revision record and repaired in place";
        // Kept until setState() next enters Ready, which shows it once in place of the usual
        // message.
        m_repairNotice = tr("Файл настроек сборки был повреждён. Сборка восстановлена в той же папке: миры, настройки и скриншоты на месте.");
        return;
    }
}

// Only starts the request. The playerProfileLoaded handler then moves on to ProfileFailed,
// NicknameNeeded or Ready.
void VarnoFlow::refreshPlayerProfile()
{
    if (!m_host->hasSession()) {
        m_host->signOut();
        return;
    }
    setState(CheckingProfile);
    m_host->refreshPlayerProfile();
}

// The path is appended to the site address as it is, so it has to begin with a slash.
void VarnoFlow::openSite(const QString &path)
{
    openLink(QUrl(BuildConfig.siteUrl + path));
}

void VarnoFlow::openLink(const QUrl &url)
{
    // The window has no line for it; the log keeps what the player clicked in vain.
    if (!m_host->openUrl(url))
        qCWarning(varnoFlowLog).noquote() << "No program on this system opened" << url.toString();
}

// Acts on the state and ignores the click in states where the button is disabled, so a late click
// does nothing.
void VarnoFlow::primaryAction()
{
    switch (m_state) {
    case SignedOut:
    case WaitingForBrowser:
        m_host->signIn();
        break;
    case NicknameNeeded:
        // Opening the page leaves the state alone. The flow learns of the new nickname only when
        // refreshPlayerProfile() is called.
        openSite(QStringLiteral("/account/#profile"));
        break;
    case ProfileFailed:
        refreshPlayerProfile();
        break;
    case Ready:
        // Play does not launch directly: the check comes first, and updatesChecked() decides
        // between launcher update, pack update and play.
        checkUpdates(true, false);
        break;
    default:
        break;
    }
}

// A cancelled sign-in sets the state here. For a sign-out the state is left to the signedOut
// handler, which lets a busy state run to its end.
void VarnoFlow::accountAction()
{
    if (stateIn(m_state, {WaitingForBrowser, StartingSignIn})) {
        m_host->cancelSignIn();
        setState(SignedOut);
    } else if (m_host->hasSession()) {
        m_host->signOut();
    }
}

void VarnoFlow::openLog()
{
    if (const BaseInstance *pack = installedPack()) {
        const QString log = FS::PathCombine(pack->gameRoot(), QStringLiteral("logs/latest.log"));
        // The game's log is opened only after the game has started in the latest launch; before
        // that the file could stem from an earlier session. In the other cases the launcher's own
        // log window is shown.
        if (m_gameStarted && QFileInfo::exists(log) && m_host->openUrl(QUrl::fromLocalFile(log)))
            return;
    }
    m_host->showLogWindow();
}

VarnoFlow::CloseAnswer VarnoFlow::closeRequested()
{
    if (stateIn(m_state, {WaitingForBrowser, StartingSignIn})) {
        // The sign-in goes on in the browser; its answer brings the view back.
        return CloseAnswer::Hide;
    }
    if (m_runningTask) {
        // A task that cannot be aborted, or refuses, keeps the window open, so the player does not
        // lose sight of work still going on.
        if (!m_runningTask->canAbort() || !m_runningTask->abort())
            return CloseAnswer::Stay;
        // abort() can run handlers that clear m_runningTask, so the pointer is tested anew. If it
        // is still set, an aborted install or download does not hold up the closing, and only a
        // game being prepared or running hides the window. If it was cleared, any busy state does.
        if (m_runningTask ? stateIn(m_state, {PreparingGame, GameRunning}) : busyState(m_state))
            return CloseAnswer::Hide;
    } else if (busyState(m_state)) {
        // Busy without a task that could be aborted: an update being applied, resource packs being
        // set up on the worker, or the game itself. Closing would cut that off, so the window only
        // hides.
        return CloseAnswer::Hide;
    }
    m_host->cancelSignIn();
    return CloseAnswer::Close;
}

// Where a busy step ends. A session that ran out in the meantime takes effect here, because the
// signedOut handler passed over it while the state was busy.
void VarnoFlow::backToReady()
{
    setState(m_host->hasSession() ? Ready : SignedOut);
}

// For tasks the flow owns: the task becomes its child, and the finished handler clears the pointer
// and deletes the task. The download job of a pack update belongs to its run and is therefore
// assigned directly in updatePack().
void VarnoFlow::setRunningTask(Task *task)
{
    m_runningTask = task;
    task->setParent(this);
    connect(task, &Task::progress, this, &VarnoFlow::setProgress);
}

// Revision 5 against a manifest at 6 is outdated, 6 against 6 is not. Without a pack or before the
// first manifest the answer is false, and the button says Play.
bool VarnoFlow::packOutdated(const BaseInstance *pack) const
{
    const VarnoPackUpdate::Manifest *manifest = m_updateCheck->manifest();
    return pack && manifest && VarnoPackUpdate::installedRevision(pack->gameRoot()) < manifest->revision;
}

bool VarnoFlow::launcherUpdateAvailable() const
{
    return m_updateCheck->launcherUpdateAvailable();
}

void VarnoFlow::checkLauncherUpdate()
{
    setMessage(tr("Проверяем версию лаунчера…"), false);
    // Until the check's answer presents the pack status again.
    announceLauncherOffer(false);
    checkUpdates(false, true);
}

// showState marks the check as the one behind Play. The CheckingUpdates state it sets is how
// updatesChecked() later recognises that the player waits for a decision.
void VarnoFlow::checkUpdates(bool showState, bool manual)
{
    if (showState)
        setState(CheckingUpdates);
    // A check in flight answers this one too, with the manual flag added.
    m_updateCheck->check(manual);
}

// Takes the result of any check: the one behind Play, a manual launcher check, or the timer's. A
// failed timer check changes nothing on screen.
void VarnoFlow::updatesChecked(bool succeeded, bool manual, bool manifestChanged, int installedRevision)
{
    // Remembered because the calls below can change m_state, while the decision depends on the
    // state in which the answer arrived.
    const State stateAtReply = m_state;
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
    const VarnoPackUpdate::Manifest &manifest = *m_updateCheck->manifest();
    if (stateAtReply == CheckingUpdates) {
        // The player pressed the button: one decision, and the manual messages wait.
        BaseInstance *pack = installedPack();
        // The order matters: a newer launcher comes before everything else, then the pack has to
        // match the manifest's revision, and only then does the game start.
        if (launcherUpdateAvailable())
            requireLauncherUpdate();
        else if (pack && installedRevision != manifest.revision)
            updatePack(pack, false);
        else
            play();
        return;
    }
    // The button and message in Ready depend on the manifest, so they are redone when it changes.
    // With an unchanged manifest only the pack status is refreshed; otherwise the two-minute timer
    // would keep wiping the message on display.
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

// Without an updater of its own the launcher can only send the player to the download page.
void VarnoFlow::installLauncherUpdate()
{
    if (m_host->updaterEnabled())
        m_host->triggerUpdateCheck();
    else
        openLink(VarnoUpdateCheck::launcherDownloadUrl());
}

void VarnoFlow::requireLauncherUpdate()
{
    // Leaves CheckingUpdates before asking, so the button works again if the player declines. The
    // next press repeats the check and, while the newer launcher is on offer, the question.
    setState(Ready);
    setMessage(tr("Обновите лаунчер до версии %1, чтобы начать игру.").arg(m_updateCheck->manifest()->launcherRevision), false);
    Question question;
    question.kind = Question::Kind::LauncherUpdateRequired;
    question.title = tr("Доступно обновление");
    question.text = tr("Вышла новая версия Torvella Varno. Обновите лаунчер, чтобы начать игру.");
    question.acceptText = tr("Обновить лаунчер");
    question.rejectText = tr("Позже");
    question.acceptIsDefault = true;
    if (ask(question))
        installLauncherUpdate();
}

// goOnToPlay is set after a fresh install, where the player has already pressed Play. An ordinary
// update ends in Ready, and the player presses Play again.
void VarnoFlow::updatePack(BaseInstance *pack, bool goOnToPlay)
{
    const VarnoPackUpdate::Manifest *manifest = m_updateCheck->manifest();
    const QString gameFolder = pack->gameRoot();
    // Nothing to fetch. Without a manifest there is no target revision either, so a freshly
    // installed pack goes on to play as it is.
    if (!manifest || VarnoPackUpdate::installedRevision(gameFolder) == manifest->revision) {
        if (goOnToPlay)
            prepareResourcePacks(pack);
        return;
    }
    // Files of a running game must not be exchanged, so an instance that cannot launch now is not
    // updated.
    if (!pack->canLaunch()) {
        setState(Ready);
        setMessage(tr("Закройте Minecraft, чтобы обновить сборку."), true);
        return;
    }
    auto *run = new VarnoPackUpdateRun(*manifest, gameFolder, this);
    if (!run->prepare(m_host->network())) {
        // Read before the run is deleted, because it chooses between the two messages below.
        const bool lockHeld = run->result() == VarnoPackUpdateRun::Result::LockHeld;
        delete run;
        setState(Ready);
        setMessage(lockHeld ? tr("Не удалось начать обновление. Проверьте, не открыт ли лаунчер в другом окне.")
                            : tr("Не удалось подготовить папку обновления. Проверьте доступ к папке игры."),
                   true);
        return;
    }
    setState(UpdatingPack);
    connect(run, &VarnoPackUpdateRun::progress, this, &VarnoFlow::setProgress);
    // With the pointer cleared, closeRequested() hides the window during the apply step instead of
    // trying to abort it. The progress is reset because the download's last figures no longer
    // apply.
    connect(run, &VarnoPackUpdateRun::applying, this, [this] {
        // The download job has ended; the apply step on the worker cannot be aborted.
        m_runningTask = nullptr;
        setMessage(tr("Применяем обновление сборки…"), false);
        setProgress(0, 0);
    });
    connect(run, &VarnoPackUpdateRun::finished, this, [this, run, goOnToPlay] { packUpdateFinished(run, goOnToPlay); });
    // Started after the connections are made, so that no signal of the run is missed.
    run->run();
    // The run owns its download job; the flow only follows it, for progress and abort.
    m_runningTask = run->runningTask();
}

void VarnoFlow::packUpdateFinished(VarnoPackUpdateRun *run, bool goOnToPlay)
{
    m_runningTask = nullptr;
    // Deleted later rather than at once: this runs inside the run's own signal, and its result and
    // folder are still read below.
    run->deleteLater();
    switch (run->result()) {
    case VarnoPackUpdateRun::Result::Applied:
        // Goes on only if the session still holds and the pack found now lies in the folder that
        // was updated.
        if (BaseInstance *pack = installedPack(); goOnToPlay && m_host->hasSession() && pack && pack->gameRoot() == run->gameFolder()) {
            prepareResourcePacks(pack);
            return;
        }
        backToReady();
        return;
    // The player stopped the download, so there is no error to report.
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

// Checks what a launch needs in order: session, nickname, pack. Whatever is missing is dealt with
// first, and a missing pack is installed.
void VarnoFlow::play()
{
    if (!m_host->hasSession()) {
        m_host->signOut();
        return;
    }
    if (m_host->playerNickname().isEmpty()) {
        refreshPlayerProfile();
        return;
    }
    // Has to come before the lookup; a pack with damaged settings would otherwise count as missing
    // and be installed a second time.
    repairDamagedPack();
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
    // Queued, so the handler runs from the event loop, after the task's own finishing code has
    // returned, even if the task ends within start().
    connect(install, &Task::finished, this, [this, install] { basePackInstalled(install); }, Qt::QueuedConnection);
    install->start();
}

void VarnoFlow::basePackInstalled(Task *task)
{
    m_runningTask = nullptr;
    task->deleteLater();
    if (task->wasSuccessful()) {
        // The list does not show the new instance until it is reloaded, and installedPack()
        // searches only the list.
        m_host->instances()->loadList();
        if (BaseInstance *pack = installedPack(); pack && m_host->hasSession()) {
            // A fresh pack is at revision 0: the update to the manifest's revision goes on to
            // play by itself.
            updatePack(pack, true);
            return;
        }
    }
    backToReady();
    if (task->getState() != Task::State::AbortedByUser)
        setMessage(tr("Не удалось установить сборку. Попробуйте ещё раз. Подробности в журнале."), true);
}

// Sets up the texture pack and font where they are needed, then launches. An instance that is busy
// is passed straight to launchGame(), which tells the player so.
void VarnoFlow::prepareResourcePacks(BaseInstance *pack)
{
    const QString gameFolder = pack->gameRoot();
    if (!pack->canLaunch() || !VarnoResourcePacks::needsSetup(gameFolder)) {
        launchGame(pack);
        return;
    }
    const bool texture = VarnoResourcePacks::takesTexturePack(gameFolder);
    // Shared by the two ways to get here, with and without a download. It captures by value
    // because the copy in the finished handler outlives this function.
    const auto install = [this, gameFolder, texture] {
        setState(InstallingPack);
        setPrimaryText(tr("Подготавливаем ресурсы"));
        setMessage(texture ? tr("Устанавливаем текстуры и шрифт.") : tr("Устанавливаем шрифт."), false);
        auto *watcher = new QFutureWatcher<bool>(this);
        connect(watcher, &QFutureWatcher<bool>::finished, this, [this, watcher, gameFolder] {
            watcher->deleteLater();
            resourcePacksPrepared(gameFolder, watcher->result() ? QString() : tr("Подробности в журнале."));
        });
        // The work runs on a pool thread and gets its own copy of the folder path, while the
        // result is handled on the flow's thread. The watcher is connected before it gets the
        // future, so a quick finish is not missed.
        watcher->setFuture(QtConcurrent::run([gameFolder] { return VarnoResourcePacks::enableDefaults(gameFolder); }));
    };
    NetJob *job = VarnoResourcePacks::downloadMissing(gameFolder, m_host->network());
    // No job means that nothing has to be downloaded, and the setup can start at once.
    if (!job) {
        install();
        return;
    }
    setState(InstallingPack);
    setPrimaryText(tr("Скачиваем текстуры"));
    setMessage(tr("Загружаем Classic Faithful 32×32."), false);
    setRunningTask(job);
    connect(
        job, &Task::finished, this,
        [this, job, install, gameFolder] {
            m_runningTask = nullptr;
            job->deleteLater();
            // An abort is the player's own decision and goes back quietly; a failed download leads
            // to the question whether to play without the textures.
            if (job->getState() == Task::State::AbortedByUser)
                backToReady();
            else if (job->wasSuccessful())
                install();
            else
                resourcePacksPrepared(gameFolder, texturePackFailure(*job));
        },
        Qt::QueuedConnection);
    job->start();
}

QString VarnoFlow::texturePackFailure(NetJob &job)
{
    // The request's own text names the address, the port and the status: the log keeps it for
    // whoever looks into the failure, the player reads what to do.
    qCWarning(varnoFlowLog).noquote() << "The texture pack could not be downloaded:" << job.failReason();
    // Storage and connection trouble are things the player can put right. The rest shares the
    // closing text that asks them to try later.
    switch (downloadTrouble(job)) {
        case DownloadTrouble::Storage:
            return tr("Текстуры не удалось сохранить. Проверьте, есть ли место на диске и доступ к папке лаунчера.");
        case DownloadTrouble::Connection:
            return tr("Сервер с текстурами не отвечает. Проверьте подключение к интернету и повторите попытку.");
        case DownloadTrouble::Server:
            break;
    }
    return tr("Сервер не прислал текстуры. Попробуйте позже.");
}

// An empty reason means success and leads straight to the launch; any other text is shown in the
// question.
void VarnoFlow::resourcePacksPrepared(const QString &gameFolder, const QString &reason)
{
    // A function rather than a stored pointer, because the answer is needed again after the
    // question, by when the session may have ended or the pack may be gone.
    const auto samePack = [this, &gameFolder]() -> BaseInstance * {
        BaseInstance *pack = installedPack();
        return m_host->hasSession() && pack && pack->gameRoot() == gameFolder ? pack : nullptr;
    };
    BaseInstance *pack = samePack();
    if (!pack) {
        backToReady();
        return;
    }
    if (reason.isEmpty()) {
        launchGame(pack);
        return;
    }
    // Ready is set before asking, so a rejection needs nothing more and Play can be pressed again.
    setState(Ready);
    Question question;
    question.kind = Question::Kind::ResourcePacksFailed;
    question.title = tr("Наборы ресурсов");
    const bool texture = VarnoResourcePacks::takesTexturePack(gameFolder);
    question.text = (texture ? tr("Не удалось подготовить текстуры и шрифт.") : tr("Не удалось подготовить шрифт.")) + QLatin1Char('\n') + reason;
    question.acceptText = texture ? tr("Играть с текущими текстурами") : tr("Играть без шрифта");
    question.rejectText = tr("Отмена");
    // The player pressed Play: going on with the textures they have is what they asked for.
    question.acceptIsDefault = true;
    if (ask(question)) {
        if (BaseInstance *current = samePack())
            launchGame(current);
    }
}

// Last preparations in the game folder, then the request for the game session;
// gameSessionReplied() does the actual start. The folder is written to only after the session and
// the instance have been found usable.
void VarnoFlow::launchGame(BaseInstance *pack)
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
    // Both the files the pack ships and those it removes belong to the pack. Case folding makes
    // "Config/A.cfg" and "config/a.cfg" one path. Without a manifest the set stays empty.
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
    // Unlike a failure of the branding, this one does not stop the launch: the server's address is
    // also handed to the launch itself.
    if (!MinecraftServers::ensureListed(FS::PathCombine(gameFolder, QStringLiteral("servers.dat")), ServerName, BuildConfig.gameServerAddress))
        qCWarning(varnoFlowLog) << "Could not add Torvella Varno to the Minecraft server list";
    // Switches off the pack's own memory override, so that the memory chosen through
    // saveGameSettings() is what counts.
    if (auto settings = pack->settings(); settings && settings->contains(MinecraftSettingKeys::OverrideMemory))
        settings->set(MinecraftSettingKeys::OverrideMemory, false);
    pack->saveNow();

    // Reset for each launch, so openLog() does not take the previous game's log for the new one.
    m_gameStarted = false;
    setState(PreparingGame);
    setMessage(tr("Подтверждаем доступ к серверу Torvella Varno…"), false);
    QNetworkReply *reply = m_host->requestMinecraftSession();
    if (!reply) {
        setState(Ready);
        setMessage(tr("Не удалось подтвердить доступ к серверу. Попробуйте ещё раз."), true);
        return;
    }
    // The game folder is captured instead of the instance, which may have been replaced by the
    // time the answer arrives. Deletion waits for the event loop, so the reply can still be read
    // in the call that follows.
    connect(reply, &QNetworkReply::finished, this, [this, reply, gameFolder] {
        reply->deleteLater();
        gameSessionReplied(reply, gameFolder);
    });
}

void VarnoFlow::gameSessionReplied(QNetworkReply *reply, const QString &gameFolder)
{
    // The attribute is missing when no HTTP answer came at all, and toInt() turns that into 0. In
    // that case the server status is worth asking again.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 0)
        refreshServerStatus();
    if (!m_host->hasSession() || status == 401) {
        // Leaving the busy state first lets the signedOut handler act. The message follows
        // signOut(), because that handler calls setState(), which would overwrite it.
        setState(SignedOut);
        m_host->signOut();
        setMessage(tr("Сеанс Torvella ID закончился. Войдите снова."), true);
        return;
    }
    const auto session = VarnoAuth::parseGameSession(status, reply->error() != QNetworkReply::NoError, reply->readAll());
    BaseInstance *pack = installedPack();
    // The nickname has to equal the one shown to the player, since the game is started under that
    // name, and the pack has to be the one that launchGame() prepared.
    const bool accepted = session && session->nickname == m_host->playerNickname() && pack && pack->gameRoot() == gameFolder;
    if (!accepted) {
        setState(Ready);
        setMessage(tr("Не удалось подтвердить доступ к серверу. Попробуйте ещё раз."), true);
        return;
    }
    const QString agent = QDir(gameFolder).absoluteFilePath(QString::fromLatin1(VarnoGameBranding::AuthAgentPath));
    // On success the state stays at PreparingGame until the host reports the game's start or the
    // end of the launch.
    if (!m_host->launch(pack, BuildConfig.gameServerAddress, m_host->playerNickname(), session->accessToken, agent)) {
        setState(Ready);
        setMessage(tr("Не удалось запустить клиент. Подробности в журнале."), true);
    }
}

void VarnoFlow::gameStarted()
{
    m_gameStarted = true;
    setState(GameRunning);
}

// Called for a normal end as well as for a failure; an empty reason means nothing went wrong. The
// window may have been hidden by closeRequested(), so it is shown again. Only the first line of
// the reason reaches the player: "No Java\nDetails" becomes "No Java".
void VarnoFlow::launchFinished(const QString &reason)
{
    emit attentionWanted(Attention::ShowIfHidden);
    backToReady();
    // The reason names what failed (a Java that cannot be found, a folder that cannot be
    // written); the log holds the rest.
    if (!reason.isEmpty())
        setMessage(tr("Ошибка запуска Minecraft: %1").arg(reason.section(QLatin1Char('\n'), 0, 0).trimmed()), true);
}

void VarnoFlow::refreshServerStatus()
{
    m_status->refresh();
}

VarnoFlow::MemoryFigures VarnoFlow::machineMemoryFigures() const
{
    return memoryFigures(m_host->totalRamMiB(), m_host->defaultMaxJvmMem());
}

VarnoFlow::GameSettings VarnoFlow::gameSettings() const
{
    const std::shared_ptr<SettingsObject> settings = m_host->settings();
    // The braces fill GameSettings by position, so the order has to follow its fields.
    return {settings->get(GlobalSettingKeys::MaxMemAlloc), settings->get(GlobalSettingKeys::VarnoFullscreen)};
}

void VarnoFlow::saveGameSettings(const GameSettings &chosen)
{
    const std::shared_ptr<SettingsObject> settings = m_host->settings();
    // One write of the settings file for the three changes.
    settings->suspendSave();
    settings->set(GlobalSettingKeys::MaxMemAlloc, chosen.maxMemory);
    // Java refuses to start with an initial heap above the maximum, so the minimum is pulled down
    // with it. Choosing 2048 with a minimum of 4096 lowers the minimum to 2048; choosing 6144 with
    // a minimum of 512 leaves it alone.
    if (chosen.maxMemory < settings->get(GlobalSettingKeys::MinMemAlloc))
        settings->set(GlobalSettingKeys::MinMemAlloc, chosen.maxMemory);
    settings->set(GlobalSettingKeys::VarnoFullscreen, chosen.fullscreen);
    // Pairs with suspendSave() above; a return added between the two would leave saving suspended.
    settings->resumeSave();
}
