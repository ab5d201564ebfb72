#pragma once

#include <QObject>
#include <QUrl>
#include <QVariantMap>

// Carries the redirects of the Microsoft browser sign-in that reach the program through its own
// URL scheme (handed over by the system, or forwarded by a second copy of the program) to the
// sign-in that waits for them.
class OAuthRedirects final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OAuthRedirects)
public:
    static OAuthRedirects *instance();

    // The query items of a redirect address as a map; empty when the address is not one of ours.
    static QVariantMap queryItems(const QUrl &redirect);
    // Whether `url` is a sign-in redirect of the program's own scheme.
    static bool isRedirect(const QUrl &url);

public slots:
    void deliver(const QVariantMap &queryItems);

signals:
    void redirectReceived(const QVariantMap &queryItems);

private:
    OAuthRedirects() = default;
};
