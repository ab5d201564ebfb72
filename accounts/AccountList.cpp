/*
 * Presents the accounts as a three-column table model, loads and saves them as one JSON file, and
 * refreshes them in the background. Changes to the list or the default account end in
 * onListChanged or onDefaultAccountChanged, which save if autosave is on and then emit their
 * signal. The refresh schedule is a loop: fillQueue collects account ids, tryNext starts one task,
 * and the end of that task arms a timer that calls tryNext again until the queue is empty. The
 * file path must be set before loading or saving, and an unusable file is moved aside so that a
 * later save cannot overwrite it.
 */
#include "AccountList.h"

#include "core/FileSystem.h"
#include "core/PSaveFile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSize>
#include <QTimer>

namespace {

// The pause between the end of one background refresh and the start of the next, 20 seconds, and
// the wait from an emptied queue to the next fillQueue, one hour.
constexpr int kNextRefreshMs = 20000;
constexpr int kRefreshCycleMs = 3600000;
constexpr int kFormatVersion = 3;

}  // namespace

// Neither timer is started here, so the schedule stays idle until fillQueue, tryNext or
// requestRefresh is called. Both are single shot: each round arms the next one itself, so a slow
// refresh cannot be overtaken by a periodic tick.
AccountList::AccountList(QObject *parent) : QAbstractListModel(parent)
{
    m_refreshTimer = new QTimer(this);
    m_refreshTimer->setSingleShot(true);
    connect(m_refreshTimer, &QTimer::timeout, this, &AccountList::fillQueue);
    m_nextTimer = new QTimer(this);
    m_nextTimer->setSingleShot(true);
    connect(m_nextTimer, &QTimer::timeout, this, &AccountList::tryNext);
}

AccountList::~AccountList() = default;

void AccountList::setListFilePath(QString path, bool autosave)
{
    // Only remembers the settings; nothing is read until loadList is called. With autosave off,
    // changes reach the disk only through an explicit saveList.
    m_listFilePath = path;
    m_autosave = autosave;
}

int AccountList::count() const
{
    return int(m_accounts.count());
}

MinecraftAccount::Ptr AccountList::at(int row) const
{
    return m_accounts.at(row);
}

// Gives the first match or -1. An empty id would match the first account without a profile, so
// callers here test for an empty id before they ask.
int AccountList::findAccountByProfileId(const QString &profileId) const
{
    for (int i = 0; i < count(); i++) {
        if (m_accounts.at(i)->profileId() == profileId)
            return i;
    }
    return -1;
}

MinecraftAccount::Ptr AccountList::getAccountByProfileName(const QString &profileName) const
{
    for (const auto &account : m_accounts) {
        if (account->profileName() == profileName)
            return account;
    }
    return nullptr;
}

QStringList AccountList::profileNames() const
{
    QStringList out;
    for (const auto &account : m_accounts) {
        const QString name = account->profileName();
        if (!name.isEmpty())
            out.append(name);
    }
    return out;
}

// Call this once per account that joins the list. A second connection would deliver each activity
// change twice and so count it twice. The counterpart is disconnect(this) where an account is
// removed or replaced.
void AccountList::connectAccount(const MinecraftAccount::Ptr &account)
{
    connect(account.get(), &MinecraftAccount::changed, this, &AccountList::accountChanged);
    connect(account.get(), &MinecraftAccount::activityChanged, this, &AccountList::accountActivityChanged);
}

void AccountList::reportRowChanged(int row)
{
    // Both corners of the range are inclusive, hence NUM_COLUMNS - 1: columns 0 to 2 are reported.
    emit dataChanged(index(row, 0), index(row, NUM_COLUMNS - 1));
}

void AccountList::saveIfAutomatic()
{
    if (m_autosave)
        saveList();
}

// An account with the same profile id as a listed one takes over its row, so signing in again does
// not create a duplicate; otherwise the account goes to the end. Accounts without a profile id are
// not compared and are appended.
void AccountList::addAccount(MinecraftAccount::Ptr account)
{
    if (m_accounts.contains(account)) {
        qDebug() << "Tried to add account that's already on the accounts list!";
        return;
    }
    connectAccount(account);

    const QString profileId = account->profileId();
    if (!profileId.isEmpty()) {
        const int existing = findAccountByProfileId(profileId);
        if (existing != -1) {
            qDebug() << "Replacing old account with a new one with the same profile ID!";
            // This copy of the pointer is still needed after the row is overwritten, to compare
            // with the default account and to disconnect the old object.
            MinecraftAccount::Ptr previous = m_accounts.at(existing);
            m_accounts[existing] = account;
            // The default role passes to the replacement; otherwise the default would point to an
            // account that is no longer in the list.
            if (previous == m_defaultAccount)
                m_defaultAccount = account;
            previous->disconnect(this);
            reportRowChanged(existing);
            onListChanged();
            return;
        }
    }

    const int row = count();
    qDebug() << "Inserting account at index" << row;
    // The first and last new row are the same, as one row is added. The list may change only
    // between the begin and end calls, or attached views would hold wrong row numbers.
    beginInsertRows(QModelIndex(), row, row);
    m_accounts.append(account);
    endInsertRows();
    onListChanged();
}

void AccountList::removeAccount(QModelIndex index)
{
    const int row = index.row();
    if (!index.isValid() || row >= count())
        return;
    MinecraftAccount::Ptr account = m_accounts.at(row);
    // The default is cleared while the account is still listed, so the default never names a
    // removed account. With autosave on the file is written twice: first without an active
    // account, then without this one.
    if (account == m_defaultAccount) {
        m_defaultAccount = nullptr;
        onDefaultAccountChanged();
    }
    // After this, later changes of the removed account no longer save the list or alter the
    // activity count, even if something else keeps the object alive.
    account->disconnect(this);
    beginRemoveRows(QModelIndex(), row, row);
    m_accounts.removeAt(row);
    endRemoveRows();
    onListChanged();
}

// Shifts a row by offset places, negative meaning up. A target outside the list is ignored, so
// moving the first row up or the last row down does nothing.
void AccountList::moveAccount(QModelIndex index, int offset)
{
    const int row = index.row();
    const int target = row + offset;
    if (!index.isValid() || row >= count() || target < 0 || target >= count())
        return;
    // beginMoveRows wants the row before which the item lands, counted before the move, while
    // QList::move wants the final position. Moving row 0 down by 1 gives target 1 but destination
    // 2; moving row 2 up by 1 gives 1 for both. An offset of 0 is refused by beginMoveRows and
    // ends in the log message.
    const int destination = offset > 0 ? target + 1 : target;
    if (!beginMoveRows(QModelIndex(), row, row, QModelIndex(), destination)) {
        qCritical().noquote() << "AccountList: failed to move account from" << row << "to" << target
                              << QStringLiteral("(%1 accounts in total)").arg(count());
        return;
    }
    m_accounts.move(row, target);
    endMoveRows();
    onListChanged();
}

MinecraftAccount::Ptr AccountList::defaultAccount() const
{
    return m_defaultAccount;
}

void AccountList::setDefaultAccount(MinecraftAccount::Ptr newAccount)
{
    // Null clears the default. The row is looked up before the pointer is reset, because it can't
    // be found afterwards, and reported after it, so that views read the unchecked state.
    if (!newAccount && m_defaultAccount) {
        const int row = int(m_accounts.indexOf(m_defaultAccount));
        m_defaultAccount = nullptr;
        if (row >= 0)
            reportRowChanged(row);
        onDefaultAccountChanged();
        return;
    }
    const int newRow = int(m_accounts.indexOf(newAccount));
    const int oldRow = m_defaultAccount ? int(m_accounts.indexOf(m_defaultAccount)) : -1;
    // An account that is not in the list, or is already the default, changes nothing, and neither
    // does null when there was no default. This avoids needless saves and signals.
    if (!newAccount || newRow < 0 || newAccount == m_defaultAccount)
        return;
    if (oldRow >= 0)
        reportRowChanged(oldRow);
    reportRowChanged(newRow);
    m_defaultAccount = newAccount;
    onDefaultAccountChanged();
}

// An MSA account counts by its type alone, whatever the state of its tokens or profile; an offline
// account counts only once it has a profile id.
bool AccountList::anyAccountIsValid() const
{
    for (const auto &account : m_accounts) {
        if (account->accountType() == AccountKind::MSA)
            return true;
        if (account->accountType() == AccountKind::Offline && !account->profileId().isEmpty())
            return true;
    }
    return false;
}

void AccountList::accountChanged()
{
    onListChanged();
}

void AccountList::onListChanged()
{
    // Saving comes before the signal, so with autosave on a listener that reads the file finds the
    // new state if the save succeeded.
    saveIfAutomatic();
    emit listChanged();
}

void AccountList::onDefaultAccountChanged()
{
    saveIfAutomatic();
    emit defaultAccountChanged();
}

void AccountList::accountActivityChanged(bool active)
{
    // The signal carries only the flag, so the account is found through sender(). A direct call
    // from outside a signal finds no row and is ignored, which leaves the count unchanged.
    auto *account = qobject_cast<MinecraftAccount *>(sender());
    int row = -1;
    for (int i = 0; i < count(); i++) {
        if (m_accounts.at(i).get() == account) {
            row = i;
            break;
        }
    }
    if (row < 0)
        return;
    reportRowChanged(row);
    emit listActivityChanged();
    if (active)
        beginActivity();
    else
        endActivity();
}

bool AccountList::isActive() const
{
    return m_activityCount > 0;
}

// Counts the accounts that are busy and emits only at the edges. With two overlapping activities
// the count goes 0, 1, 2, 1, 0, and activityChanged is emitted at the first step with true and at
// the last with false.
void AccountList::beginActivity()
{
    if (m_activityCount++ == 0)
        emit activityChanged(true);
}

void AccountList::endActivity()
{
    // An end without a matching begin is only logged; a negative count would make the next begin
    // miss the 0 that triggers its signal.
    if (m_activityCount == 0) {
        qWarning() << "Activity count would become below zero";
        return;
    }
    if (--m_activityCount == 0)
        emit activityChanged(false);
}

// The model

QVariant AccountList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= count())
        return {};
    const MinecraftAccount::Ptr account = m_accounts.at(index.row());

    // Answered before the column is looked at, so the account object can be had from a cell in any
    // column.
    if (role == AccountObjectRole)
        return QVariant::fromValue(account);

    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case ProfileNameColumn:
            return account->profileName();
        case TypeColumn:
            switch (account->accountType()) {
            case AccountKind::MSA: return tr("MSA", "Account type");
            case AccountKind::Offline: return tr("Offline", "Account type");
            }
            // Reached only when the type holds a value outside the enumeration, since both named
            // kinds return above.
            return tr("Unknown", "Account type");
        case StatusColumn:
            return getAccountStatus(account->accountState());
        default:
            return {};
        }
    case Qt::DecorationRole:
        if (index.column() == ProfileNameColumn) {
            // An account without a usable face image gets the theme's placeholder icon at the same
            // 24 by 24 size, so rows stay aligned.
            const QImage face = account->getFace(24, 24);
            if (!face.isNull())
                return face;
            return QIcon::fromTheme(QStringLiteral("noaccount")).pixmap(24, 24);
        }
        return {};
    case Qt::CheckStateRole:
        // The check box in the name column shows which account is the default; setData handles
        // clicks on it.
        if (index.column() == ProfileNameColumn)
            return account == m_defaultAccount ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::SizeHintRole:
        if (index.column() == ProfileNameColumn)
            return QSize(0, 30);
        return {};
    default:
        return {};
    }
}

QVariant AccountList::headerData(int section, Qt::Orientation, int role) const
{
    if (role == Qt::DisplayRole) {
        switch (section) {
        case ProfileNameColumn: return tr("Username");
        case TypeColumn: return tr("Type");
        case StatusColumn: return tr("Status");
        default: return {};
        }
    }
    if (role == Qt::ToolTipRole) {
        switch (section) {
        case ProfileNameColumn: return tr("Minecraft username associated with the account.");
        case TypeColumn: return tr("Type of the account (MSA or Offline)");
        case StatusColumn: return tr("Current status of the account.");
        default: return {};
        }
    }
    return {};
}

int AccountList::rowCount(const QModelIndex &parent) const
{
    // The table is flat: only the invalid root index has rows, and a valid parent must report 0 or
    // tree views would look for children under each account.
    return parent.isValid() ? 0 : count();
}

int AccountList::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : NUM_COLUMNS;
}

Qt::ItemFlags AccountList::flags(const QModelIndex &index) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount(QModelIndex()))
        return Qt::NoItemFlags;
    // Each column is marked checkable, but data() returns a check state for the name column only,
    // so just that column shows a box.
    return Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

bool AccountList::setData(const QModelIndex &idx, const QVariant &value, int role)
{
    if (!idx.isValid() || idx.row() < 0 || idx.row() >= rowCount(QModelIndex()))
        return false;
    // Checking a box makes its account the default, which unchecks the former one because data()
    // derives the state from the default account. Unchecking clears the default only if this
    // account holds it.
    if (role == Qt::CheckStateRole) {
        MinecraftAccount::Ptr account = m_accounts.at(idx.row());
        if (value.toInt() == Qt::Checked)
            setDefaultAccount(account);
        else if (account == m_defaultAccount)
            setDefaultAccount(nullptr);
    }
    emit dataChanged(idx, index(idx.row(), NUM_COLUMNS - 1));
    return true;
}

// The accounts file

void AccountList::keepUnusableFile(const QString &why)
{
    const QFileInfo info(m_listFilePath);
    const QDir folder = info.absoluteDir();
    // Tries accounts-old.json, then accounts-old-1.json, accounts-old-2.json and so on until a
    // name is free, so earlier backups are kept. The backup stays in the same folder as the
    // accounts file.
    QString backup = folder.filePath(QStringLiteral("accounts-old.json"));
    for (int n = 1; QFileInfo::exists(backup); n++)
        backup = folder.filePath(QStringLiteral("accounts-old-%1.json").arg(n));
    qWarning().noquote() << why << "Existing one will be renamed to" << QFileInfo(backup).fileName();
    if (!QFile::rename(m_listFilePath, backup)) {
        // Better to lose this run's changes than the accounts the user already has.
        qCritical().noquote() << "Could not move the account list file" << m_listFilePath
                              << "aside; account changes will not be saved during this run.";
        // saveList tests this flag before it touches the path, and nothing in this class resets
        // it.
        m_saveBlocked = true;
    }
}

// True means that a file of the known version was read, even if single entries in it were skipped.
// False covers both the normal first start and real failures; only the latter move the file aside.
bool AccountList::loadList()
{
    if (m_listFilePath.isEmpty()) {
        qCritical() << "Can't load Mojang account list. No file path given and no default set.";
        return false;
    }

    QFile file(m_listFilePath);
    // Until the first account is added there is no file: the normal first start.
    if (!file.exists()) {
        qInfo().noquote() << QStringLiteral("No account list file %1 yet; starting without accounts.").arg(m_listFilePath);
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        qCritical().noquote() << QStringLiteral("Failed to read the account list file %1 (%2).")
                                     .arg(m_listFilePath, file.errorString());
        // The file may have vanished since the check above; then there is nothing to move and
        // saving need not be blocked.
        if (file.exists())
            keepUnusableFile(QStringLiteral("The account list file cannot be read."));
        return false;
    }
    const QByteArray content = file.readAll();
    file.close();

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(content, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        qCritical().noquote() << QStringLiteral("Failed to parse account list file: %1 at offset %2")
                                     .arg(parseError.errorString(), QString::number(parseError.offset));
        keepUnusableFile(QStringLiteral("The account list file is damaged."));
        return false;
    }
    if (!document.isObject()) {
        qCritical() << "Invalid account list JSON: Root should be an object.";
        keepUnusableFile(QStringLiteral("The account list file is damaged."));
        return false;
    }

    const QJsonObject root = document.object();
    // A missing version converts to 0 and so counts as unknown. The number 3 passes, and so does
    // the text "3", because the value goes through QVariant.
    if (root.value("formatVersion").toVariant().toInt() == kFormatVersion) {
        loadV3(root);
        return true;
    }
    // The content is valid JSON but in a layout this code does not read, so it is kept as a
    // backup, not overwritten by the next save.
    keepUnusableFile(QStringLiteral("Unknown format version when loading account list."));
    return false;
}

// Fills the list directly and not through addAccount, so reading the file does not trigger a save
// or a listChanged for each entry. Views learn of all rows at once from the model reset.
bool AccountList::loadV3(const QJsonObject &root)
{
    beginResetModel();
    const QJsonArray accounts = root.value("accounts").toArray();
    for (const QJsonValue &value : accounts) {
        const QJsonObject accountObject = value.toObject();
        MinecraftAccount::Ptr account = MinecraftAccount::loadFromJsonV3(accountObject);
        if (!account) {
            qWarning() << "Failed to load an account.";
            continue;
        }
        const QString profileId = account->profileId();
        // The first of several entries with the same profile id is kept, and the "active" mark of
        // a skipped one is ignored too. Entries without a profile id are all kept.
        if (!profileId.isEmpty() && findAccountByProfileId(profileId) != -1)
            continue;
        connectAccount(account);
        m_accounts.append(account);
        // If more than one loaded entry is marked active, the last one becomes the default.
        if (accountObject.value("active").toBool())
            m_defaultAccount = account;
    }
    endResetModel();
    return true;
}

bool AccountList::saveList()
{
    if (m_listFilePath.isEmpty()) {
        qCritical() << "Can't save Mojang account list. No file path given and no default set.";
        return false;
    }
    if (m_saveBlocked) {
        qWarning() << "Not saving the account list: the unreadable file is still in its place.";
        return false;
    }
    if (!FS::ensureFilePathExists(m_listFilePath))
        return false;
    if (QFileInfo(m_listFilePath).isDir())
        FS::deletePath(m_listFilePath);

    qDebug() << "Writing account list to" << m_listFilePath;
    qDebug() << "Building JSON data structure.";
    QJsonObject root;
    root["formatVersion"] = kFormatVersion;
    qDebug() << "Building account array.";
    QJsonArray accounts;
    for (const auto &account : m_accounts) {
        QJsonObject accountObject = account->saveToJson();
        // Only the default account gets the key; loadV3 reads a missing key as false.
        if (account == m_defaultAccount)
            accountObject["active"] = true;
        accounts.append(accountObject);
    }
    root["accounts"] = accounts;
    // The whole document is built in memory before the file is opened, so only opening, writing
    // and committing remain as steps on the disk.
    const QByteArray content = QJsonDocument(root).toJson(QJsonDocument::Indented);

    qDebug() << "Writing account list to file.";
    PSaveFile file(m_listFilePath);
    if (!file.open(QIODevice::WriteOnly)) {
        qCritical().noquote() << QStringLiteral("Failed to save the account list file %1 (%2).")
                                     .arg(m_listFilePath, file.errorString());
        return false;
    }
    // The file holds tokens: owner-only from before the first byte is written.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    file.write(content);
    // Success is reported only after the commit.
    if (!file.commit()) {
        qDebug() << "Failed to save accounts to" << m_listFilePath << "error:" << file.errorString();
        return false;
    }
    qDebug() << "Saved account list to" << m_listFilePath;
    return true;
}

// The refresh schedule

void AccountList::fillQueue()
{
    if (m_defaultAccount && m_defaultAccount->shouldRefresh()) {
        const QString id = m_defaultAccount->internalId();
        m_refreshQueue.append(id);
        qDebug() << "AccountList: Queued default account with internal ID" << id << "to refresh first";
    }
    for (const auto &account : m_accounts) {
        // The default account was handled before the loop, which puts it ahead of the accounts
        // queued here.
        if (account == m_defaultAccount)
            continue;
        if (account->shouldRefresh())
            queueRefresh(account->internalId());
    }
    // Called even when nothing was queued, because tryNext on an empty queue is what arms the
    // timer for the next cycle.
    tryNext();
}

// Only adds the id at the end, unless it is already waiting; it does not start a refresh.
void AccountList::queueRefresh(QString accountId)
{
    if (m_refreshQueue.contains(accountId))
        return;
    m_refreshQueue.append(accountId);
    qDebug() << "AccountList: Queued account with internal ID" << accountId << "to refresh";
}

void AccountList::requestRefresh(QString accountId)
{
    // Removing first keeps the id from appearing twice: with a, b, c waiting, a request for c
    // gives c, a, b.
    m_refreshQueue.removeAll(accountId);
    m_refreshQueue.prepend(accountId);
    qDebug() << "AccountList: Pushed account with internal ID" << accountId << "to the front of the queue";
    // While an account is busy the request stays at the front of the queue and is taken by a later
    // tryNext.
    if (m_activityCount == 0)
        tryNext();
}

// Takes ids from the front until one refresh has started, passing over those that cannot or need
// not run. The queue holds ids, not pointers, so an account removed while waiting is simply not
// found.
void AccountList::tryNext()
{
    while (!m_refreshQueue.isEmpty()) {
        const QString id = m_refreshQueue.takeFirst();
        MinecraftAccount::Ptr account;
        for (const auto &candidate : m_accounts) {
            if (candidate->internalId() == id) {
                account = candidate;
                break;
            }
        }
        if (!account) {
            qDebug() << "RefreshSchedule: Account with internal ID" << id << "not found.";
            continue;
        }
        // Asked again because time has passed since the id was queued and the account may have
        // been refreshed meanwhile. An explicit request is dropped here too when no refresh is
        // due.
        if (!account->shouldRefresh()) {
            qDebug() << "RefreshSchedule: Skipping account" << account->profileName() << "with internal ID" << id
                     << "(no longer needs refresh)";
            continue;
        }
        m_currentTask = account->refresh();
        // No task means nothing will signal an end, so the loop must go on by itself or the
        // schedule would stop here.
        if (!m_currentTask)
            continue;
        connect(m_currentTask.get(), &Task::succeeded, this, &AccountList::authSucceeded);
        connect(m_currentTask.get(), &Task::failed, this, &AccountList::authFailed);
        // An aborted refresh must not stall the schedule either.
        connect(m_currentTask.get(), &Task::aborted, this, [this] { authFailed(tr("Aborted")); });
        // Started only after the connections are made, so that a task which ends at once is still
        // noticed.
        m_currentTask->start();
        qDebug() << "RefreshSchedule: Processing account" << account->profileName() << "with internal ID" << id;
        // One refresh per call; authSucceeded or authFailed carries the schedule on.
        return;
    }
    // Reached only with an empty queue. With two accounts due, the first is refreshed, 20 seconds
    // later the second, and 20 seconds after that this line starts the hour's wait.
    m_refreshTimer->start(kRefreshCycleMs);
}

void AccountList::authSucceeded()
{
    qDebug() << "RefreshSchedule: Background account refresh succeeded";
    m_currentTask.reset();
    m_nextTimer->start(kNextRefreshMs);
}

// Goes on just as after a success, so one failing account does not hold up the others. The failed
// id is not put back; the next fillQueue decides afresh whether it is due.
void AccountList::authFailed(QString reason)
{
    qDebug() << "RefreshSchedule: Background account refresh failed:" << reason;
    m_currentTask.reset();
    m_nextTimer->start(kNextRefreshMs);
}
