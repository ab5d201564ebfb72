#pragma once

#include <QCoreApplication>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>

#include "modindex/ModIndex.h"

class HttpMetaCache;
class InstanceList;
class InstanceTask;
class QNetworkAccessManager;
class Task;
struct PackLink;

// What becomes of a pack link or a dropped file: a new instance through the new-instance
// dialog, content of an instance the player picks, a sign-in reply, or a refusal. The rules
// live here; the window answers the questions and shows the boxes through `Prompts`.
class PackLinkImport final {
    // The texts are the main window's, said from here: they keep its translations.
    Q_DECLARE_TR_FUNCTIONS(MainWindow)

public:
    enum class Notice { Critical, Warning, Information };

    // An empty prompt takes the safe answer given with it.
    struct Prompts {
        // A box shown without waiting. Without it the text goes to the log only.
        std::function<void(Notice kind, const QString &title, const QString &text)> notify;
        // A yes-or-no question. Without it: no.
        std::function<bool(const QString &title, const QString &question)> ask;
        // Runs the task modally, with its progress and an Abort button, until it ends. Without
        // it the task does not run.
        std::function<void(Task *task)> runTask;
        // The id of the instance the file is to go into; empty when the player cancelled.
        // Without it: cancelled.
        std::function<QString(const QString &fileName, ModPlatform::ResourceType type)> pickInstance;
        // Opens the new-instance dialog preset with the file and what came with its link.
        std::function<void(const QString &fileName, const QMap<QString, QString> &extraInfo)> addInstance;
        std::function<void(const QVariantMap &reply)> deliverSignInReply;
    };

    // `instances` must outlive the import; `cache` and `network` may be null (a download then
    // fails with a message).
    PackLinkImport(InstanceList *instances, HttpMetaCache *cache, QNetworkAccessManager *network, Prompts prompts);

    // One link after another, each with its questions before the next.
    void processURLs(const QList<QUrl> &urls);
    void processURL(const QUrl &url);
    // Fills the version record from CurseForge; the download address, invalid when there is none.
    QUrl lookUpCurseForgeFile(const PackLink &link, ModPlatform::IndexedVersion &version);
    // The cached copy of the link, checked against the record's hash; empty when it failed.
    QString download(const QUrl &address, const ModPlatform::IndexedVersion &version);
    // `shownName` is the file's own name where its path has another (a cached download).
    void importFile(const QString &path, ModPlatform::IndexedVersion &version, const QMap<QString, QString> &extraInfo,
                    const QString &shownName = QString());
    // Wraps the task for the instance list, runs it and lets it go once the event loop returns.
    void instanceFromInstanceTask(InstanceTask *task);
    // Runs the task; its failure, warnings or abort are noticed.
    void runModalTask(Task *task);

private:
    void showError(const QString &text);
    void notify(Notice kind, const QString &title, const QString &text);
    void run(Task *task);

    InstanceList *m_instances;
    HttpMetaCache *m_cache;
    QNetworkAccessManager *m_network;
    Prompts m_prompts;
};
