#pragma once

#include <QList>
#include <QNetworkReply>
#include <QString>

#include <functional>

#include "accounts/AuthStep.h"
#include "net/HeaderProxy.h"
#include "net/NetJob.h"

class QNetworkAccessManager;
class QObject;
struct AccountData;

// What the request steps of the sign-in chain share.
namespace AuthRequest {

// The application's network manager; null when no application runs.
QNetworkAccessManager *network();
// The Microsoft client id in use.
QString msaClientId();

// "Content-Type" and "Accept" as JSON, followed by `more`.
QList<Net::HeaderPair> jsonHeaders(const QList<Net::HeaderPair> &more = {});

// Runs `request` in a job of its own, without the retry question, and calls `done` on
// `context` when the job has finished.
NetJob::Ptr run(const QString &name, const Net::NetRequest::Ptr &request, QObject *context, std::function<void()> done);

// How a request that ended with `error` ends its step: Offline when no HTTP answer came or the
// server failed (the error is kept in the account as its last network error), FailedSoft for
// any other HTTP error answer.
AccountTaskState stateForError(QNetworkReply::NetworkError error, AccountData *data);

QString errorName(QNetworkReply::NetworkError error);

}  // namespace AuthRequest
