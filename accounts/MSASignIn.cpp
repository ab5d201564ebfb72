#include "MSASignIn.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

#include "core/Exception.h"
#include "core/SharedLibrary.h"

namespace {

// The step's library lies beside this one, where the build puts every library of the program.
QByteArray stepLibraryPath()
{
    const QByteArray name = QByteArrayLiteral("libmsasignin.so");
    Dl_info here{};
    if (::dladdr(reinterpret_cast<void *>(&MSASignIn::makeStep), &here) == 0 || !here.dli_fname)
        return name;
    return QFile::encodeName(QFileInfo(QFile::decodeName(here.dli_fname)).absolutePath()) + '/' + name;
}

const SharedLibrary &stepLibrary()
{
    static const QByteArray path = stepLibraryPath();
    static const SharedLibrary loaded(path.constData());
    return loaded;
}

}  // namespace

AuthStep *MSASignIn::makeStep(AccountData *data, bool silent, QString *problem)
{
    using Make = AuthStep *(*)(AccountData *, bool);
    try {
        const auto make = reinterpret_cast<Make>(stepLibrary().require("th_makeMSAStep"));
        return make(data, silent);
    } catch (const Exception &failure) {
        if (problem)
            *problem = failure.cause();
        return nullptr;
    }
}
