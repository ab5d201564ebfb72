// A widget theme's theme.json and a cat pack's catpack.json, both dropped into the data folder by
// the player or downloaded with a pack (first byte picks).
#include <QGuiApplication>

#include "../FuzzSupport.h"
#include "core/Exception.h"
#include "ui/themes/CustomTheme.h"
#include "ui/themes/DarkTheme.h"
#include "ui/themes/JsonCatPack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_themes";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    Q_UNUSED(app)
    if (size == 0)
        return 0;
    const QByteArray contents = Fuzz::bytes(data + 1, size - 1);
    // The theme code resolves "themes/<id>" in the current folder, as the launcher's data folder.
    const QString manifest = Fuzz::writeFile(QStringLiteral("themes/fuzz/theme.json"), contents);
    QDir::setCurrent(QFileInfo(manifest).absolutePath() + QStringLiteral("/../.."));
    if (data[0] % 2 == 0) {
        DarkTheme base;
        CustomTheme theme(&base, QFileInfo(QStringLiteral("themes/fuzz/theme.json")), true);
        theme.colorScheme();
        theme.logColorScheme();
    } else {
        const QString path = Fuzz::writeFile(QStringLiteral("catpacks/fuzz/catpack.json"), contents);
        try {
            JsonCatPack pack{QFileInfo(path)};
            pack.path(QDate(2024, 2, 29));
            pack.path(QDate(2025, 12, 31));
        } catch (const Exception &) {
        }
    }
    return 0;
}
