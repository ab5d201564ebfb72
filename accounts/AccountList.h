#pragma once

#include <QAbstractListModel>
#include <QJsonObject>
#include <QList>
#include <QStringList>

#include "MinecraftAccount.h"

class QTimer;

// The application's registry of game accounts: keeps them in the user's order with one
// default account, stores them in the accounts file and refreshes them in the background,
// one at a time.
class AccountList final : public QAbstractListModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AccountList)
public:
    enum ModelRoles { AccountObjectRole = 0x34B1CB48 };
    enum Column { ProfileNameColumn = 0, TypeColumn, StatusColumn, NUM_COLUMNS };

    explicit AccountList(QObject *parent = nullptr);
    ~AccountList() override;

    void setListFilePath(QString path, bool autosave = false);
    bool loadList();
    bool loadV3(const QJsonObject &root);
    bool saveList();

    int count() const;
    // `row` must be in range.
    MinecraftAccount::Ptr at(int row) const;
    int findAccountByProfileId(const QString &profileId) const;
    // Null when no account has that name.
    MinecraftAccount::Ptr getAccountByProfileName(const QString &profileName) const;
    QStringList profileNames() const;

    void addAccount(MinecraftAccount::Ptr account);
    void removeAccount(QModelIndex index);
    void moveAccount(QModelIndex index, int offset);

    // Null when there is no default account.
    MinecraftAccount::Ptr defaultAccount() const;
    void setDefaultAccount(MinecraftAccount::Ptr newAccount);
    bool anyAccountIsValid() const;

    void queueRefresh(QString accountId);
    void requestRefresh(QString accountId);
    QStringList refreshQueue() const { return m_refreshQueue; }

    bool isActive() const;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

signals:
    void listChanged();
    void listActivityChanged();
    void defaultAccountChanged();
    void activityChanged(bool active);

public slots:
    void accountChanged();
    void accountActivityChanged(bool active);
    void onListChanged();
    void onDefaultAccountChanged();
    void fillQueue();
    void tryNext();
    void authSucceeded();
    void authFailed(QString reason);

protected:
    void beginActivity();
    void endActivity();

private:
    void saveIfAutomatic();
    void connectAccount(const MinecraftAccount::Ptr &account);
    void reportRowChanged(int row);
    // Moves an unusable accounts file out of the way under a name that does not exist yet;
    // when that is impossible, saving is switched off so the file is never overwritten.
    void keepUnusableFile(const QString &why);

    int m_activityCount = 0;
    QStringList m_refreshQueue;
    QTimer *m_refreshTimer;
    QTimer *m_nextTimer;
    shared_qobject_ptr<AuthFlow> m_currentTask;

    QList<MinecraftAccount::Ptr> m_accounts;
    MinecraftAccount::Ptr m_defaultAccount;

    QString m_listFilePath;
    bool m_autosave = false;
    bool m_saveBlocked = false;
};
