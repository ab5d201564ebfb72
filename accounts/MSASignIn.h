#pragma once

#include <QString>

class AuthStep;
struct AccountData;

// Microsoft's sign-in in the browser (steps/MSAStep and its reply handlers) needs Qt's OAuth
// library, which nothing before the program's first window uses: the step lives in a library
// of its own (libmsasignin) beside the logic's, loaded when the first such sign-in is made, so
// that the OAuth library is not loaded and bound with the program at start.
namespace MSASignIn {

// A new MSAStep for `data` (see MSAStep::MSAStep), owned by the caller. Null when its library
// cannot be loaded; `problem` then says why, in a sentence the player can read.
AuthStep *makeStep(AccountData *data, bool silent, QString *problem);

}  // namespace MSASignIn
