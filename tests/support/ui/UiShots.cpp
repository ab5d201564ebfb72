#include "UiShots.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QTest>
#include <QWidget>

#include "RussianTexts.h"

namespace {

bool drawnInRussian()
{
    return qEnvironmentVariable("TH_UI_LANGUAGE") == QLatin1String("ru");
}

// TH_UI_LANGUAGE=ru draws every window of a test run in Russian from the start, so that each
// picture also checks its texts (the `_ru` twin of every interface test).
void russianFromTheStart()
{
    if (drawnInRussian())
        RussianTexts::installRussian();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(russianFromTheStart)

namespace UiShots {

QString folder(const QString &area)
{
    // The Russian run keeps its own pictures, so that the two runs of a test never write one file.
    const QString path = QDir::cleanPath(QStringLiteral(TH_BIN_DIR "/../ui-shots/") + area + (drawnInRussian() ? QStringLiteral("/ru") : QString()));
    QDir().mkpath(path);
    return path;
}

bool save(QWidget *widget, const QString &area, const QString &name)
{
    // A window drawn in Russian is a window a Russian player reads: an English text in it fails
    // the test that drew it.
    if (widget && RussianTexts::russianInstalled()) {
        const QStringList english = RussianTexts::untranslated(widget);
        if (!english.isEmpty())
            QTest::qFail(qPrintable(QStringLiteral("Not in Russian in %1/%2:\n  ").arg(area, name) + english.join(QStringLiteral("\n  "))),
                         __FILE__, __LINE__);
    }
    return widget && widget->grab().save(QDir(folder(area)).filePath(name + QStringLiteral(".png")));
}

}  // namespace UiShots
