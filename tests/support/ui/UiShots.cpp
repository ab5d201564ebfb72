#include "UiShots.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QTest>
#include <QWidget>

#include "RussianTexts.h"

namespace {

// TH_UI_LANGUAGE=ru draws every window of a test run in Russian from the start, so that each
// picture also checks its texts: `TH_UI_LANGUAGE=ru ctest -L ui`. (Tests that compare English
// texts fail in such a run by design; the Russian-interface test is the one that always runs.)
void russianFromTheStart()
{
    if (qEnvironmentVariable("TH_UI_LANGUAGE") == QLatin1String("ru"))
        RussianTexts::installRussian();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(russianFromTheStart)

namespace UiShots {

QString folder(const QString &area)
{
    const QString path = QDir::cleanPath(QStringLiteral(TH_BIN_DIR "/../ui-shots/") + area);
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
