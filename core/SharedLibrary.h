#pragma once

#include <QByteArray>
#include <QString>

// A C library that the program loads the first time it needs it instead of with the program:
// every library named at link time is mapped and bound before main, so one that the first
// window does not use only delays it. Loaded once, kept for the life of the process; safe to use
// from any thread.
class SharedLibrary final {
public:
    explicit SharedLibrary(const char *soname);
    // A library of the program's own, `fileName` in the folder of the library that holds
    // `anchor` (a function of it; see libraryBeside).
    SharedLibrary(const void *anchor, const char *fileName);
    ~SharedLibrary() = default;
    SharedLibrary(const SharedLibrary &) = delete;
    SharedLibrary &operator=(const SharedLibrary &) = delete;

    const char *soname() const { return m_soname; }
    // Why the library could not be loaded; empty when it was.
    QString loadProblem() const { return m_loadProblem; }
    // Null when the library or the symbol is missing.
    void *symbol(const char *name) const;
    // The symbol, or an Exception that names the library and what is missing of it.
    void *require(const char *name) const;

private:
    void load();

    // The path, when the library was named by its place beside another.
    const QByteArray m_path;
    const char *m_soname;
    void *m_handle = nullptr;
    QString m_loadProblem;
};

// The path of the library file `fileName` in the folder of the library that holds `anchor` (a
// function of it), where the build puts every library of the program: for a library of the
// program's own that is loaded on first use. The bare name when that folder cannot be told.
QByteArray libraryBeside(const void *anchor, const char *fileName);

// The library's function `name`, typed as `declared`, the program's stand-in of the same name
// that forwards to it; throws Exception when the library or the function is missing.
template <typename Function>
Function requireFunction(const SharedLibrary &library, Function /*declared*/, const char *name)
{
    return reinterpret_cast<Function>(library.require(name));
}

// The same, null when the library or the function is missing.
template <typename Function>
Function findFunction(const SharedLibrary &library, Function /*declared*/, const char *name)
{
    return reinterpret_cast<Function>(library.symbol(name));
}

// A file of stand-ins for a library's functions (definitions of their names, hidden in the
// program's own library) starts with TH_LAZY_LIBRARY(soname): `lazyLibrary()`, loaded on the
// first call of any of them. Each stand-in starts with TH_FORWARD(name): `function`, the real
// one, found on the stand-in's first call.
#define TH_LAZY_LIBRARY(soname)                              \
    namespace {                                              \
    const SharedLibrary &lazyLibrary()                       \
    {                                                        \
        static const SharedLibrary loaded(soname);           \
        return loaded;                                       \
    }                                                        \
    }
#define TH_FORWARD(name) static const auto function = requireFunction(lazyLibrary(), &name, #name)
