/*
 * Opens a C library in the constructor and looks up its functions by name. A failed load does not
 * throw: the reason is kept, symbol() then answers null and require() throws an Exception with
 * that reason. The failure so surfaces where a function is needed.
 */
#include "SharedLibrary.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <dlfcn.h>

#include "Exception.h"

Q_LOGGING_CATEGORY(sharedLibraryLog, "launcher.libraries")

SharedLibrary::SharedLibrary(const char *soname) : m_soname(soname)
{
    load();
}

// m_soname points into the bytes of m_path, so m_path has to stay declared before it in the class:
// members are initialised in that order.
SharedLibrary::SharedLibrary(const void *anchor, const char *fileName)
    : m_path(libraryBeside(anchor, fileName)), m_soname(m_path.constData())
{
    load();
}

void SharedLibrary::load()
{
    // Local, so that its names never stand in for another library's in later lookups.
    m_handle = ::dlopen(m_soname, RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        m_loadProblem = QStringLiteral("%1 could not be loaded (%2)").arg(QLatin1String(m_soname), QString::fromLocal8Bit(::dlerror()));
        qCWarning(sharedLibraryLog) << qPrintable(m_loadProblem);
    }
}

void *SharedLibrary::symbol(const char *name) const
{
    return m_handle ? ::dlsym(m_handle, name) : nullptr;
}

void *SharedLibrary::require(const char *name) const
{
    if (void *found = symbol(name))
        return found;
    const QString problem = m_handle ? QStringLiteral("%1 lacks %2").arg(QLatin1String(m_soname), QLatin1String(name)) : m_loadProblem;
    throw Exception(QStringLiteral("A library the launcher needs is missing from this system: %1.").arg(problem));
}

QByteArray libraryBeside(const void *anchor, const char *fileName)
{
    Dl_info here{};
    if (::dladdr(anchor, &here) == 0 || !here.dli_fname)
        return QByteArray(fileName);
    // An anchor in /opt/app/lib/liba.so and the name libb.so give /opt/app/lib/libb.so.
    return QFile::encodeName(QFileInfo(QFile::decodeName(here.dli_fname)).absolutePath()) + '/' + fileName;
}
