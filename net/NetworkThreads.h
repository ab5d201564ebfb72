#pragma once

#include <QNetworkProxy>
#include <QNetworkRequest>

#include <chrono>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QThread;

namespace Net {

// A few threads with an event loop each, on which the requests of download jobs run, so that
// the thread that started a job only starts it and hears its results. Each thread has network
// managers of its own that keep the rules of the manager a caller gave: the same class of
// manager (through a factory the manager's maker registers) and the same proxy and settings.
// The threads are made on first use and stopped when the application ends.
class NetworkThreads {
public:
    // Makes, on a network thread, a manager that follows the same rules as the one it stands
    // in for. Called once per network thread.
    using ManagerFactory = std::function<QNetworkAccessManager *()>;

    // What a manager on a network thread takes over from the caller's manager.
    struct Policy {
        quint64 id = 0;  // one for each caller's manager, never reused
        ManagerFactory factory;  // empty: a plain QNetworkAccessManager
        QNetworkProxy proxy;
        QNetworkRequest::RedirectPolicy redirectPolicy = QNetworkRequest::NoLessSafeRedirectPolicy;
        std::chrono::milliseconds transferTimeout { 0 };
        bool strictTransportSecurity = false;
    };

    // For a manager whose class adds rules of its own (which addresses it lets through, what
    // it adds to each request): its stand-ins on the network threads are made by `factory`.
    // A subclass without one never has its requests moved off its own thread.
    static void setFactory(QNetworkAccessManager *manager, ManagerFactory factory);

    // Null when the manager's rules cannot be carried to another thread (a subclass without
    // a factory, a cache or a proxy factory of its own, someone listening to its signals), or
    // when there are no network threads. Call on the manager's own thread.
    static std::shared_ptr<const Policy> policyOf(QNetworkAccessManager *manager);

    // The network threads, made on first use; empty when there are none.
    static QList<QThread *> threads();

    // On a network thread: the manager there that keeps `policy`, made on first use.
    static QNetworkAccessManager *managerOnThisThread(const Policy &policy);

    // How many threads there are; 0 runs every request on its caller's thread. Takes effect
    // only before the first request was sent; for benchmarks that compare counts.
    static void setThreadCount(int count);
};

}  // namespace Net
