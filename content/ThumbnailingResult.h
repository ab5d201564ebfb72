#pragma once

#include <QObject>
#include <QString>

// Carries the outcome of one thumbnail job from its worker thread to the GUI thread: it lives
// on the GUI thread, so its signals reach their receivers there through queued delivery.
class ThumbnailingResult final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ThumbnailingResult)

public:
    ThumbnailingResult() = default;

public slots:
    void emitResultsReady(const QString &path) { emit resultsReady(path); }
    void emitResultsFailed(const QString &path) { emit resultsFailed(path); }

signals:
    void resultsReady(const QString &path);
    void resultsFailed(const QString &path);
};
