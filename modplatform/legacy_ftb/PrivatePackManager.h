#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace LegacyFTB {

// The private pack codes the user has entered, one a line in a text file. Saved on destruction
// when something changed.
class PrivatePackManager {
public:
    // `fileName`: the codes file; the owner passes the data folder's "private_packs.txt".
    explicit PrivatePackManager(QString file = QStringLiteral("private_packs.txt"));
    ~PrivatePackManager();
    PrivatePackManager(const PrivatePackManager &) = delete;
    PrivatePackManager &operator=(const PrivatePackManager &) = delete;

    void load();
    void save() const;

    void add(const QString &code)
    {
        codes.insert(code);
        dirty = true;
    }
    void remove(const QString &code)
    {
        codes.remove(code);
        dirty = true;
    }
    QStringList packCodes() const { return QStringList(codes.cbegin(), codes.cend()); }

private:
    QSet<QString> codes;
    QString fileName;
    mutable bool dirty = false;
};

}  // namespace LegacyFTB
