#pragma once

#include <QList>

#include <functional>

// A seam: one function through which the logic reaches what only the program can give (a
// question to the player, a picker, a factory of a higher layer). The logic keeps each seam as
// a namespace-scope object in the source that uses it, so the seam is on the process-wide list
// as soon as its library is loaded; the program fills every seam at start-up from one place
// (InterfaceSeams::install), and a test fills them the same way and finds any seam left empty,
// a new one too, without a list of names to keep.
//
//     namespace { Seam<NetJob::RetryPrompt> retryPrompt("NetJob::retryPrompt"); }
//     void NetJob::setRetryPrompt(RetryPrompt prompt) { retryPrompt.install(std::move(prompt)); }
//
// An empty seam is the caller's to handle: it takes the safe answer it documents. A hook with
// a working default of its own, replaced only by tests, is no seam.
class SeamBase {
public:
    SeamBase(const SeamBase &) = delete;
    SeamBase &operator=(const SeamBase &) = delete;

    // The class and hook it belongs to, as a person reads it ("NetJob::retryPrompt").
    const char *name() const { return m_name; }
    virtual bool isInstalled() const = 0;
    virtual void uninstall() = 0;

    // Every seam of the libraries loaded now, in no particular order.
    static QList<SeamBase *> all();

protected:
    explicit SeamBase(const char *name);
    virtual ~SeamBase();

private:
    const char *m_name;
};

template <typename Function>
class Seam final : public SeamBase {
public:
    explicit Seam(const char *name) : SeamBase(name) {}

    // An empty function empties the seam again.
    void install(Function function) { m_function = std::move(function); }
    void uninstall() override { m_function = nullptr; }
    bool isInstalled() const override { return bool(m_function); }
    // Empty while nothing is installed.
    const Function &get() const { return m_function; }

private:
    Function m_function;
};
