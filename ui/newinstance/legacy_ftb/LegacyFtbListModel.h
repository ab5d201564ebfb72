#pragma once

#include <QAbstractListModel>
#include <QString>

#include <functional>

#include "modplatform/legacy_ftb/PackHelpers.h"

class PackLogoCache;
class QUrl;

namespace LegacyFTB {

// One list of legacy FTB packs (public, third party or private) in the order they arrived,
// each row with its logo from the distribution server.
class ListModel final : public QAbstractListModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListModel)
public:
    using LogoCallback = std::function<void(const QString &path)>;

    explicit ListModel(QObject *parent = nullptr);
    ~ListModel() override;

    void fill(const ModpackList &modpacks);
    void addPack(const Modpack &modpack);
    void clear();
    // Precondition: 0 <= row < rowCount().
    Modpack at(int row) const { return m_modpacks.at(row); }
    void remove(int row);

    static QString translatePackType(PackType type);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // The logo file named `logo`: at once when it is loaded, else once its download is whole,
    // while this is the latest request and `receiver` lives.
    void getLogo(const QString &logo, LogoCallback callback, const QObject *receiver);
    void dropWaitingLogo();

private:
    static QUrl logoUrl(const QString &logo);

    ModpackList m_modpacks;
    PackLogoCache *m_logos = nullptr;
};

}  // namespace LegacyFTB
