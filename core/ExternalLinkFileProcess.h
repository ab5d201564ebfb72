#pragma once

#include <QString>
#include <QThread>

namespace FS {

// Runs the link helper program beside the application and returns once it has exited.
class ExternalLinkFileProcess final : public QThread {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExternalLinkFileProcess)
public:
    ExternalLinkFileProcess(QString server, bool useHardLinks, QObject *parent = nullptr);

    void run() override;

signals:
    void processExited();

private:
    void runLinkFile();

    bool m_useHardLinks = false;
    QString m_server;
};

}  // namespace FS
