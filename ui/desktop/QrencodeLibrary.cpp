// The QR code library is loaded when the sign-in dialog first draws a code, not with the program:
// the first frame draws none. These definitions of its functions' names, private to this library,
// forward each call to the real function, found on its first call; without the library no code
// is drawn, and the log names the library.

#include "core/SharedLibrary.h"

#pragma GCC visibility push(hidden)
#include <qrencode.h>

TH_LAZY_LIBRARY("libqrencode.so.4")

// The way in: without the library no code is made, which the caller draws as none.
QRcode *QRcode_encodeString(const char *a0, int a1, QRecLevel a2, QRencodeMode a3, int a4)
{
    static const auto function = findFunction(lazyLibrary(), &QRcode_encodeString, "QRcode_encodeString");
    return function ? function(a0, a1, a2, a3, a4) : nullptr;
}
void QRcode_free(QRcode *a0) { TH_FORWARD(QRcode_free); function(a0); }

#pragma GCC visibility pop
