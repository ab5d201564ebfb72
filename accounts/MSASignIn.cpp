/*
 * Reaches the browser sign-in step through a library loaded on demand, turning a load failure into
 * a null result with a reason.
 */
#include "MSASignIn.h"

#include "core/Exception.h"
#include "core/SharedLibrary.h"

namespace {

const SharedLibrary &stepLibrary()
{
    // A function-local static, so later sign-ins reuse the library already loaded.
    static const SharedLibrary loaded(reinterpret_cast<const void *>(&MSASignIn::makeStep), "libmsasignin.so");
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
