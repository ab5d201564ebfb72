#include "NetworkThreads.h"

#include <QCoreApplication>
#include <QHash>
#include <QMetaMethod>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QThread>

#include <typeinfo>

namespace Net {

namespace {

// Measured with the download benchmarks on three cores: 2,000 small files took about as
// long on one thread as on the interface thread, a fifth less on two and a quarter less on
// three; each thread is one more HTTP/2 connection, well within a job's limit of six.
constexpr int defaultThreadCount = 3;

struct Registration {
    quint64 id = 0;
    NetworkThreads::ManagerFactory factory;
};

struct Threads {
    QMutex mutex;
    QHash<QNetworkAccessManager *, Registration> managers;
    QList<QThread *> threads;
    // One object living on each thread, for calls that must run there.
    QList<QObject *> anchors;
    int count = defaultThreadCount;
    bool stopped = false;
    quint64 nextId = 1;
};

// Never destroyed: requests may still ask for it while the process ends.
Threads &registry()
{
    static auto *instance = new Threads();
    return *instance;
}

// The stand-ins on the calling network thread, by the id of the manager they stand in for.
thread_local QHash<quint64, QNetworkAccessManager *> standIns;

void stopThreads()
{
    Threads &all = registry();
    QList<QThread *> running;
    {
        QMutexLocker lock(&all.mutex);
        running.swap(all.threads);
        all.anchors.clear();
        all.stopped = true;
    }
    for (QThread *thread : std::as_const(running)) {
        thread->quit();
        thread->wait();
    }
}

// Under the lock. False when there are none and can be none.
bool ensureThreads(Threads &all)
{
    if (!all.threads.isEmpty())
        return true;
    if (all.count <= 0 || all.stopped || !QCoreApplication::instance())
        return false;
    for (int i = 0; i < all.count; ++i) {
        auto *thread = new QThread();
        thread->setObjectName(QStringLiteral("network %1").arg(i + 1));
        thread->start();
        auto *anchor = new QObject();
        anchor->moveToThread(thread);
        QObject::connect(thread, &QThread::finished, anchor, &QObject::deleteLater);
        all.threads << thread;
        all.anchors << anchor;
    }
    qAddPostRoutine(stopThreads);
    return true;
}

// Whether someone listens to what the manager says about its replies (their ends, TLS errors,
// requests for credentials): its stand-ins would say it to nobody. Qt tells whether a signal
// is connected only to the object's own class; a pointer to the member named through a
// subclass may be used on any object. The signals are looked up once: asked by name, Qt
// parses the signature on every call, and this is asked for every request of a job.
struct Receivers : QNetworkAccessManager {
    static constexpr auto connected = &Receivers::isSignalConnected;
};

bool isListenedTo(const QNetworkAccessManager *manager)
{
    static const QList<QMetaMethod> signalsTold = {
        QMetaMethod::fromSignal(&QNetworkAccessManager::finished),
        QMetaMethod::fromSignal(&QNetworkAccessManager::sslErrors),
        QMetaMethod::fromSignal(&QNetworkAccessManager::authenticationRequired),
        QMetaMethod::fromSignal(&QNetworkAccessManager::proxyAuthenticationRequired),
        QMetaMethod::fromSignal(&QNetworkAccessManager::encrypted),
        QMetaMethod::fromSignal(&QNetworkAccessManager::preSharedKeyAuthenticationRequired),
    };
    for (const QMetaMethod &signal : signalsTold) {
        if ((manager->*Receivers::connected)(signal))
            return true;
    }
    return false;
}

// Under the lock: the manager is gone, and so are its stand-ins.
void forget(Threads &all, QNetworkAccessManager *manager)
{
    const auto it = all.managers.constFind(manager);
    if (it == all.managers.cend())
        return;
    const quint64 id = it->id;
    all.managers.erase(it);
    for (QObject *anchor : std::as_const(all.anchors)) {
        QMetaObject::invokeMethod(anchor, [id] {
            if (QNetworkAccessManager *standIn = standIns.take(id))
                standIn->deleteLater();
        }, Qt::QueuedConnection);
    }
}

// Under the lock.
Registration &registrationOf(Threads &all, QNetworkAccessManager *manager)
{
    auto it = all.managers.find(manager);
    if (it != all.managers.end())
        return *it;
    it = all.managers.insert(manager, Registration { all.nextId++, {} });
    QObject::connect(manager, &QObject::destroyed, [manager] {
        Threads &all = registry();
        QMutexLocker lock(&all.mutex);
        forget(all, manager);
    });
    return *it;
}

}  // namespace

void NetworkThreads::setFactory(QNetworkAccessManager *manager, ManagerFactory factory)
{
    Threads &all = registry();
    QMutexLocker lock(&all.mutex);
    registrationOf(all, manager).factory = std::move(factory);
}

std::shared_ptr<const NetworkThreads::Policy> NetworkThreads::policyOf(QNetworkAccessManager *manager)
{
    if (!manager || manager->cache() || manager->proxyFactory() || isListenedTo(manager))
        return nullptr;
    Threads &all = registry();
    QMutexLocker lock(&all.mutex);
    if (!ensureThreads(all))
        return nullptr;
    const auto known = all.managers.constFind(manager);
    const bool plain = typeid(*manager) == typeid(QNetworkAccessManager);
    // What a subclass adds is known only to its maker.
    if (!plain && (known == all.managers.cend() || !known->factory))
        return nullptr;
    const Registration &registration = registrationOf(all, manager);
    auto policy = std::make_shared<Policy>();
    policy->id = registration.id;
    policy->factory = registration.factory;
    policy->proxy = manager->proxy();
    policy->redirectPolicy = manager->redirectPolicy();
    policy->transferTimeout = std::chrono::milliseconds(manager->transferTimeout());
    policy->strictTransportSecurity = manager->isStrictTransportSecurityEnabled();
    return policy;
}

QList<QThread *> NetworkThreads::threads()
{
    Threads &all = registry();
    QMutexLocker lock(&all.mutex);
    ensureThreads(all);
    return all.threads;
}

QNetworkAccessManager *NetworkThreads::managerOnThisThread(const Policy &policy)
{
    QNetworkAccessManager *&standIn = standIns[policy.id];
    if (!standIn) {
        standIn = policy.factory ? policy.factory() : nullptr;
        if (!standIn)
            standIn = new QNetworkAccessManager();
        standIn->setRedirectPolicy(policy.redirectPolicy);
        standIn->setTransferTimeout(int(policy.transferTimeout.count()));
        standIn->setStrictTransportSecurityEnabled(policy.strictTransportSecurity);
    }
    // The application changes its proxy when the player sets another one.
    if (standIn->proxy() != policy.proxy)
        standIn->setProxy(policy.proxy);
    return standIn;
}

void NetworkThreads::setThreadCount(int count)
{
    Threads &all = registry();
    QMutexLocker lock(&all.mutex);
    if (all.threads.isEmpty())
        all.count = qMax(0, count);
}

}  // namespace Net
