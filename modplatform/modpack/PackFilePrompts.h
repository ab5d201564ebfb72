#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QObject;

// A file of a pack that the platform does not hand out to other programs: the player fetches
// it by hand and the install copies (or moves) it into place.
struct BlockedMod {
    QString name;
    QString websiteUrl;
    QString hash;
    bool matched = false;
    QString localPath;
    // Relative to the game folder.
    QString targetFolder;
    bool disabled = false;
    bool move = false;
};

// The questions a pack install puts to the player about the pack's files. The logic shows no
// window: the interface installs the handlers at start-up and tests script them. Without a
// handler the answer is the safe one: files the pack brings itself and files to be fetched by
// hand are refused, and optional files are kept as the pack offers them (all chosen).
class PackFilePrompts {
public:
    struct Handlers {
        // True when the player lets `files` (paths in the game folder that the archive brought
        // itself rather than the platform) be installed.
        std::function<bool(QObject *parent, const QStringList &files)> confirmUntrustedFiles;
        // The optional entries the player left chosen; nothing when the player cancelled.
        std::function<std::optional<QStringList>(QObject *parent, const QStringList &entries)> chooseOptionalFiles;
        // True when accepted. Fills `matched`, `localPath` and `move` of each record whose file
        // the player supplied, checked by `hashAlgorithm`.
        std::function<bool(QObject *parent, const QString &title, const QString &text, QList<BlockedMod> &files,
                           const QString &hashAlgorithm)>
            supplyBlockedFiles;
    };

    // The handlers answer from now on; empty ones take the safe answer again.
    static void setHandlers(Handlers handlers);
    // The handlers installed now, so that one of them can be replaced alone.
    static Handlers handlers();

    static bool confirmUntrustedFiles(QObject *parent, const QStringList &files);
    static std::optional<QStringList> chooseOptionalFiles(QObject *parent, const QStringList &entries);
    static bool supplyBlockedFiles(QObject *parent, const QString &title, const QString &text, QList<BlockedMod> &files,
                                   const QString &hashAlgorithm);
    // Whether anybody can be asked for files fetched by hand; without, an install that needs
    // such files fails naming them instead of ending as if the player had cancelled.
    static bool canSupplyBlockedFiles();
};
