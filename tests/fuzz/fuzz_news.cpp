// The news feed, as the checker reads the text the server sent.
#include "FuzzSupport.h"
#include "net/NewsChecker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QString error;
    const auto entries = NewsChecker::readFeed(Fuzz::bytes(data, size), QStringLiteral("https://news.example/feed.xml"), &error);
    // A refusal always says why.
    if (!entries && error.isEmpty())
        __builtin_trap();
    return 0;
}
