#pragma once

#include <QAbstractListModel>
#include <QDir>
#include <QList>
#include <QString>

#include "SkinModel.h"
#include "accounts/MinecraftAccount.h"

class QFileSystemWatcher;

// The skins folder of one account as a list model: every usable PNG of the folder with what
// "index.json" remembers of it, plus the account's current skin. The folder is watched, so
// files added, removed or renamed from outside show after the next re-read.
class SkinList final : public QAbstractListModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SkinList)
public:
    // `account` must not be null.
    SkinList(QObject *parent, QString path, MinecraftAccount::Ptr account);
    ~SkinList() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column, const QModelIndex &parent) override;

    void installSkins(const QList<QString> &paths);
    // An empty text on success, else a sentence saying why the file was refused. `name` is the
    // file name to use in the folder; empty for the source's own name.
    QString installSkin(const QString &path, const QString &name = QString());
    // -1 when no skin has that name.
    int getSkinIndex(const QString &key) const;
    // Null when no skin has that name; valid until the list changes.
    const SkinModel *skin(const QString &key) const;
    SkinModel *skin(const QString &key);
    bool deleteSkin(const QString &key, bool trash);
    // The row of the skin the account wears, -1 when none.
    int getSelectedAccountSkin() const;
    // Merges the record into the row of the same file, or appends it; then saves the index.
    void updateSkin(SkinModel *model);

    QDir folder() const { return m_folder; }
    void startWatching();
    void stopWatching();
    void save();

public slots:
    void directoryChanged(const QString &path);
    void fileChanged(const QString &path);
    bool update();

private:
    QFileSystemWatcher *m_watcher;
    bool m_watching = false;
    bool m_folderSet = false;
    QList<SkinModel> m_skins;
    QDir m_folder;
    MinecraftAccount::Ptr m_account;
};

// The first free file of the name in the folder: the name itself, else the base name with 1,
// 2, ... 256 before the suffix. Empty when all of them exist.
QString getUniqueFile(const QString &folder, const QString &file);
