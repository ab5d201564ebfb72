#pragma once

#include <QObject>
#include <QUrl>

// Stands in for the desktop's browser while it lives: every web address the program asks the
// desktop to open is noted here instead of leaving the test.
class FakeBrowser final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FakeBrowser)

public:
    FakeBrowser();
    ~FakeBrowser() override;

    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened << url; }
};
