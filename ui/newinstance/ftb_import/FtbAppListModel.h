#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>

#include "modplatform/import_ftb/PackHelpers.h"

namespace FTBImportAPP {

// The FTB app's instances that can be imported: those of the folder the player chose and of the
// app's own instance folder, each folder listed once. The folders are read only.
class ListModel final : public QAbstractListModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListModel)
public:
    explicit ListModel(QObject *parent = nullptr);
    ~ListModel() override;

    // Scans both folders again, synchronously.
    void update();
    // Stores the player's folder (FTBAppInstancesPath) and scans again.
    void setPath(const QString &path);
    // Where the folder chooser starts: the player's folder, else the app's.
    QString getUserPath() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    void scan(const QString &folder);

    QList<Modpack> m_modpacks;
    const QString m_instancesPath;
};

}  // namespace FTBImportAPP
