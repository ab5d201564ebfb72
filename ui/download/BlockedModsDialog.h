#pragma once

#include <QDialog>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>

#include "core/ConcurrentTask.h"
#include "modplatform/modpack/PackFilePrompts.h"

class QDragEnterEvent;
class QDropEvent;
class QFileSystemWatcher;

// Lists the files of a pack that must be fetched by hand, opens their pages on request, and
// finds them in the downloads folder, the central mods folder, folders the player adds and
// files dropped onto it: by name, then by digest. It writes into the records whether and where
// each was found; the installer places the files itself.
class BlockedModsDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BlockedModsDialog)

public:
    // `mods` is updated in place while the dialog lives; `hashType` names the digest of their
    // `hash` fields ("sha1", "md5", ... of Hashing).
    BlockedModsDialog(QWidget *parent, const QString &title, const QString &text, QList<BlockedMod> &mods,
                      const QString &hashType);
    ~BlockedModsDialog() override;

    // Runs the dialog modally over the window of `parent` (any object; null for none): the pack
    // installs' handler. True when the player pressed OK (or Skip).
    static bool supply(QObject *parent, const QString &title, const QString &text, QList<BlockedMod> &mods,
                       const QString &hashType);

public slots:
    void done(int result) override;
    // Asks first when a file found by its name alone, with no digest to check it by, would be used.
    void accept() override;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void update();
    void setupWatch();
    void watchPath(const QString &path, bool watchRecursive = false);
    void scanPaths();
    void scanPath(const QString &path, bool startHashing);
    bool checkValidPath(const QString &path);
    void addHashTask(const QString &path);
    void runHashTask();
    void buildHashTask(const QString &path);
    void hashTaskFinished();
    void checkMatchHash(const QString &hash, const QString &path);
    void directoryChanged(const QString &path);
    void validateMatchedMods();
    void addDownloadFolder();
    void openAll(bool missingOnly);
    bool allModsMatched() const;
    void matchTo(BlockedMod &mod, const QString &path);

    struct Form;
    std::unique_ptr<Form> m_ui;
    QList<BlockedMod> &m_mods;
    QFileSystemWatcher *m_watcher;
    ConcurrentTask::Ptr m_hashingTask;
    QSet<QString> m_pendingHashPaths;
    bool m_rehashPending = false;
    bool m_ended = false;
    QString m_hashType;
};
