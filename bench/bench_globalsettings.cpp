// The global settings dialog opened over a data folder with 50 icon themes, 20 widget themes,
// 20 cat packs and 5 managed Java runtimes, timed from building the dialog to its first
// painted frame, against a page dialog of nine empty pages in the same run.
#include <algorithm>

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QStandardPaths>

#include "BenchUtil.h"
#include "app/GlobalSettingsPages.h"
#include "java/JavaUtils.h"
#include "ui/pageframework/GenericPageProvider.h"
#include "ui/pageframework/PageDialog.h"
#include "ui/pages/global/APIPage.h"
#include "ui/pages/global/AccountListPage.h"
#include "ui/pages/global/AppearancePage.h"
#include "ui/pages/global/ExternalToolsPage.h"
#include "ui/pages/global/JavaPage.h"
#include "ui/pages/global/GlobalPagesFixture.h"
#include "ui/pages/global/LanguagePage.h"
#include "ui/pages/global/LauncherPage.h"
#include "ui/pages/global/MinecraftPage.h"
#include "ui/pages/global/ProxyPage.h"
#include "ui/themes/ThemeManager.h"

namespace {

void write(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}

void fillDataFolder()
{
    QImage picture(64, 64, QImage::Format_ARGB32);
    picture.fill(Qt::darkCyan);
    for (int i = 0; i < 50; ++i) {
        const QString theme = QStringLiteral("iconthemes/icons%1").arg(i, 2, 10, QLatin1Char('0'));
        write(theme + QStringLiteral("/index.theme"),
              "[Icon Theme]\nName=Icons " + QByteArray::number(i) + "\nDirectories=scalable\n\n[scalable]\nSize=64\nType=Scalable\n");
        QDir().mkpath(theme + QStringLiteral("/scalable"));
        picture.save(theme + QStringLiteral("/scalable/settings.png"));
    }
    for (int i = 0; i < 20; ++i)
        write(QStringLiteral("themes/theme%1/theme.json").arg(i, 2, 10, QLatin1Char('0')),
              R"({"name": "Theme )" + QByteArray::number(i) + R"(", "widgets": "Fusion", "logColors": {"Error": "#ff0000"}})");
    for (int i = 0; i < 20; ++i) {
        QDir().mkpath(QStringLiteral("catpacks"));
        picture.save(QStringLiteral("catpacks/cat%1.png").arg(i, 2, 10, QLatin1Char('0')));
    }
    // Managed runtimes as the installer leaves them: a folder each whose bin/java is the
    // machine's Java (a script where the machine has none, for the scan finds it all the same).
    const QString machineJava = QFileInfo(QStandardPaths::findExecutable(QStringLiteral("java"))).canonicalFilePath();
    for (int i = 0; i < 5; ++i) {
        const QString runtime = QStringLiteral("java/java-runtime-%1").arg(i);
        write(runtime + QStringLiteral("/release"), "JAVA_VERSION=\"21.0." + QByteArray::number(i) + "\"\n");
        const QString binary = runtime + QStringLiteral("/bin/java");
        if (machineJava.isEmpty() || !(QDir().mkpath(runtime + QStringLiteral("/bin")) && QFile::link(machineJava, binary))) {
            write(binary, "#!/bin/sh\n");
            QFile::setPermissions(binary, QFile::permissions(binary) | QFileDevice::ExeOwner);
        }
    }
    JavaUtils::setStandaloneLocations(QString(), QDir(QStringLiteral("java")).absolutePath());
}

// Notes the first paint of the window it watches.
class PaintWatch final : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

double timeToFirstPaint(BasePageProvider &provider)
{
    QElapsedTimer timer;
    timer.start();
    PageDialog dialog(&provider);
    PaintWatch watch;
    dialog.installEventFilter(&watch);
    dialog.show();
    while (!watch.painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // The frame of the children too, as a person sees it.
    QCoreApplication::processEvents();
    return timer.nsecsElapsed() / 1e6;
}

class EmptyPage final : public QLabel, public BasePage {
public:
    explicit EmptyPage(QWidget *) {}
    PageInfo info() const override { return {QString::number(quintptr(this)), QStringLiteral("Empty"), QIcon(), QString()}; }
};

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    GlobalPagesFixture fixture;
    fillDataFolder();
    ThemeManager themes;
    fixture.themes = &themes;

    GenericPageProvider settings(QStringLiteral("Settings"));
    GlobalSettingsPages::addAll(settings);
    GenericPageProvider empty(QStringLiteral("Settings"));
    for (int i = 0; i < 9; ++i)
        empty.addPage<EmptyPage>();

    Bench::Pair pair;
    for (int run = 0; run < 5; ++run) {
        const double mine = timeToFirstPaint(settings);
        const double theirs = timeToFirstPaint(empty);
        Bench::addRound(pair, mine, theirs);
    }
    // Each page on its own, so that a slow one shows.
    {
        const auto timePage = [](const char *name, const std::function<void()> &make) {
            Bench::print(name, Bench::bestOf(3, make), "ms");
        };
        // What every opening of the appearance page does first: rescan all themes from disk.
        timePage("theme_refresh", [&] { fixture.themes->refresh(); });
        timePage("page_launcher", [] { delete new LauncherPage(nullptr); });
        timePage("page_language", [] { delete new LanguagePage(nullptr); });
        timePage("page_appearance", [] { delete new AppearancePage(nullptr); });
        timePage("page_minecraft", [] { delete new MinecraftPage(nullptr); });
        timePage("page_java", [] { delete new JavaPage(nullptr); });
        timePage("page_accounts", [] { delete new AccountListPage(nullptr); });
        timePage("page_services", [] { delete new APIPage(nullptr); });
        timePage("page_tools", [] { delete new ExternalToolsPage(nullptr); });
        timePage("page_proxy", [] { delete new ProxyPage(nullptr); });
    }
    // What the dialog found in the data folder, built-in ones included.
    Bench::print("icon_themes", fixture.themes->getValidIconThemes().size(), "themes");
    Bench::print("widget_themes", fixture.themes->getValidApplicationThemes().size(), "themes");
    Bench::print("cat_packs", fixture.themes->getValidCatPacks().size(), "packs");
    const QStringList candidates = getQuarnJavaBundle();
    Bench::print("managed_runtimes", std::count_if(candidates.begin(), candidates.end(), [](const QString &java) { return QFileInfo::exists(java); }),
                 "runtimes");
    Bench::print("globalsettings_first_paint", pair.oursMs, "ms");
    Bench::print("empty_pagedialog_first_paint", pair.toolMs, "ms");
    Bench::printRatio("globalsettings_ratio_empty", pair);
    return 0;
}
