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

// A file of a pack that does not come from a trusted pack host, as the player is asked about it.
struct UntrustedFile {
    // In the game folder.
    QString path;
    // The hosts it would be downloaded from; none for a file that came inside the pack's archive.
    QStringList hosts;
};

// The questions a pack install puts to the player about the pack's files. The logic shows no
// window: the interface installs the handlers at start-up and tests script them. Without a
// handler the answer is the safe one: files the pack brings itself and files to be fetched by
// hand are refused, and optional files are kept as the pack offers them (all chosen).
class PackFilePrompts {
public:
    struct Handlers {
        // True when the player lets `files` be installed: files the archive brought itself, or
        // that come from hosts the launcher does not trust.
        std::function<bool(QObject *parent, const QList<UntrustedFile> &files)> confirmUntrustedFiles;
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

    static bool confirmUntrustedFiles(QObject *parent, const QList<UntrustedFile> &files);
    // Whether anybody can be asked about untrusted files; without, an install that has such
    // files fails with unconfirmedFilesText() instead of ending as if the player had refused.
    static bool canConfirmUntrustedFiles();
    // Why such an install fails: a sentence, then each file with where it comes from, one a line.
    static QString unconfirmedFilesText(const QList<UntrustedFile> &files);
    static std::optional<QStringList> chooseOptionalFiles(QObject *parent, const QStringList &entries);
    static bool supplyBlockedFiles(QObject *parent, const QString &title, const QString &text, QList<BlockedMod> &files,
                                   const QString &hashAlgorithm);
    // Whether anybody can be asked for files fetched by hand; without, an install that needs
    // such files fails naming them instead of ending as if the player had cancelled.
    static bool canSupplyBlockedFiles();
};
