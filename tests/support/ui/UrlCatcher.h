#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

// Takes the addresses the desktop is asked to open with one scheme ("file", "https") for as
// long as it lives, so that a test sees them and nothing is opened.
class UrlCatcher final : public QObject {
    Q_OBJECT
public:
    explicit UrlCatcher(QString scheme);
    ~UrlCatcher() override;

    QList<QUrl> urls;

public slots:
    void open(const QUrl &url);

private:
    QString m_scheme;
};
