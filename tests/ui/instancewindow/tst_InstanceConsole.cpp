#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QHeaderView>
#include <QInputDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>

#include "accounts/AccountList.h"
#include "accounts/MinecraftAccount.h"
#include "app/Application.h"
#include "core/Config.h"
#include "core/INIFile.h"
#include "core/SettingsObject.h"
#include "game/MinecraftInstance.h"
#include "game/MinecraftSettingKeys.h"
#include "instances/InstanceList.h"
#include "launch/EnsureAvailableMemory.h"
#include "launch/LaunchTask.h"
#include "launch/LogModel.h"
#include "support/StandInGame.h"
#include "support/SystemJava.h"
#include "support/TestFiles.h"
#include "support/ZipFixture.h"
#include "support/ui/FileDialogAnswerer.h"
#include "support/ui/GroupBoxClicks.h"
#include "support/ui/RussianTexts.h"
#include "support/ui/UiShots.h"
#include "support/ui/WhenModal.h"
#include "ui/branded/VarnoWindow.h"
#include "ui/instancewindow/InstanceWindow.h"
#include "ui/instancewindow/ViewLogWindow.h"
#include "ui/pageframework/BasePage.h"
#include "ui/pageframework/PageContainer.h"
#include "ui/pages/instance/LogPage.h"
#include "ui/themes/ThemeManager.h"
#include "ui/translations/TranslationsModel.h"
#include "ui/widgets/LogView.h"
#include "worlds/LevelDatFixture.h"
#include "worlds/MinecraftServers.h"
#include "worlds/WorldList.h"

// The game console as the program ships it: the instance window of a stand-in game instance,
// in the program's own application object, whose Launch button starts a real Java with an
// offline account. The lines arrive while the game runs, coloured by their level, and stay
// after it has ended; the next launch takes the console's check boxes.
namespace {

const QByteArray Nowhere = "http://127.0.0.1:1";

QTextBlock blockHolding(const LogView *view, const QString &text)
{
    for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next()) {
        if (block.text().contains(text))
            return block;
    }
    return {};
}

// The visible tool button of the page's action with this object name, as the player sees it:
// the bar's buttons mirror their action's text.
QToolButton *actionButton(QWidget *page, const QString &actionName)
{
    const auto *action = page->findChild<QAction *>(actionName);
    if (!action)
        return nullptr;
    for (auto *button : page->findChildren<QToolButton *>()) {
        if (button->isVisible() && (button->defaultAction() == action || button->text() == action->text()))
            return button;
    }
    return nullptr;
}

bool press(QWidget *page, const QString &actionName)
{
    QToolButton *button = actionButton(page, actionName);
    if (!button || !button->isEnabled())
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

// The first cell of the view whose shown text starts with `text`; invalid while none does.
QModelIndex cellStarting(const QAbstractItemView *view, const QString &text)
{
    QAbstractItemModel *model = view->model();
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
        for (int column = 0; column < model->columnCount(view->rootIndex()); ++column) {
            const QModelIndex index = model->index(row, column, view->rootIndex());
            if (index.data().toString().startsWith(text))
                return index;
        }
    }
    return {};
}

bool clickRowStarting(QAbstractItemView *view, const QString &text)
{
    const QModelIndex index = cellStarting(view, text);
    if (!index.isValid())
        return false;
    // Brought into sight by rows only, as a player scrolls: the first column stays in view.
    view->scrollTo(index.siblingAtColumn(0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    return view->currentIndex().row() == index.row();
}

// The headers of the view that a player does not read whole: cut to the section's width
// (shorter than its text with the style's margins, or than the header's own measure where the
// sort arrow is drawn), or past the view's right edge. Empty when every header is whole.
QStringList cutHeaders(const QTreeView *view)
{
    const QHeaderView *head = view->header();
    QStyleOptionHeader option;
    option.initFrom(head);
    const int margin = head->style()->pixelMetric(QStyle::PM_HeaderMargin, &option, head);
    QStringList cut;
    for (int section = 0; section < head->count(); ++section) {
        if (head->isSectionHidden(section))
            continue;
        const QString text = view->model()->headerData(section, Qt::Horizontal).toString();
        int needed = head->fontMetrics().horizontalAdvance(text) + 2 * margin;
        if (head->isSortIndicatorShown() && head->sortIndicatorSection() == section)
            needed = std::max(needed, head->sectionSizeHint(section));
        const int right = head->sectionViewportPosition(section) + head->sectionSize(section);
        if (head->sectionSize(section) < needed || right > view->viewport()->width())
            cut << QStringLiteral("%1: %2 of %3 px, ending at %4 of %5").arg(text).arg(head->sectionSize(section)).arg(needed).arg(right).arg(view->viewport()->width());
    }
    return cut;
}

QStringList serverNames(const QString &path)
{
    QStringList names;
    const auto root = MinecraftServers::read(path);
    if (!root || !root->has_key("servers"))
        return names;
    for (const auto &server : root->at("servers").get_as<nbt::tag_list>())
        names << QString::fromStdString(static_cast<const std::string &>(server.at("name")));
    return names;
}

}  // namespace

class InstanceConsoleTest : public QObject {
    Q_OBJECT

    std::unique_ptr<StandInGame> m_game;
    BaseInstance *m_instance = nullptr;

private slots:
    void initTestCase()
    {
        // Each run draws its pictures in its own language: the English run's are in English.
        QCOMPARE(RussianTexts::russianInstalled(), qEnvironmentVariable("TH_UI_LANGUAGE") == QLatin1String("ru"));
        if (systemJava().isEmpty())
            QSKIP("no Java on this machine");
        EnsureAvailableMemory::setPressureSource([] { return quint8(1); });
        m_game = std::make_unique<StandInGame>();
        QVERIFY(m_game->start());
        m_game->exportEnvironment();
        Config::reloadOverrides();
        APPLICATION->settings()->set("JavaPath", systemJava());

        const QString root = QDir(APPLICATION->instances()->instanceDir()).filePath(QStringLiteral("standin"));
        QVERIFY(QDir().mkpath(root));
        QVERIFY(TestFiles::write(root + QStringLiteral("/instance.cfg"), "name=Stand In\nInstanceType=OneSix\n"));
        QVERIFY(m_game->writeComponents(root));
        APPLICATION->instances()->loadList();
        m_instance = APPLICATION->instances()->getInstanceById(QStringLiteral("standin"));
        QVERIFY(m_instance);

        auto account = MinecraftAccount::createOffline(QStringLiteral("Stand_In"));
        APPLICATION->accounts()->addAccount(account);
        APPLICATION->accounts()->setDefaultAccount(account);
    }

    void launchFromTheWindow()
    {
        InstanceWindow *window = APPLICATION->showInstanceWindow(m_instance);
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The other logs page has a view of that name too.
        auto *console = window->findChild<LogPage *>();
        QVERIFY(console);
        auto *view = console->findChild<LogView *>(QStringLiteral("text"));
        auto *launch = window->findChild<QToolButton *>(QStringLiteral("launchButton"));
        QVERIFY(view && launch);
        // Seen while the launch still runs: the console shows its lines as they come.
        bool seenLive = false;
        connect(view->document(), &QTextDocument::contentsChanged, this, [&] {
            const LaunchTask *task = m_instance->getLaunchTask();
            if (task && task->isRunning() && view->toPlainText().contains(QStringLiteral("Setting user: standin")))
                seenLive = true;
        });

        // The launch menu is the instance's own: launch, launch offline and the profilers.
        QVERIFY(launch->menu());
        QVERIFY(!launch->menu()->actions().isEmpty());
        QTest::mouseClick(launch, Qt::LeftButton, {}, QPoint(10, launch->height() / 2));
        QTRY_VERIFY_WITH_TIMEOUT(m_instance->isRunning(), 120000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_instance->isRunning() && launch->isEnabled(), 120000);
        QVERIFY2(seenLive, qPrintable(view->toPlainText()));
        QCOMPARE(window->selectedPage()->id(), QStringLiteral("console"));
        // The program chooses no icon theme at first: the page list still shows every icon.
        for (BasePage *page : window->findChild<PageContainer *>()->getPages()) {
            if (page->shouldDisplay())
                QVERIFY2(!page->icon().isNull(), qPrintable(page->id()));
        }

        // Kept after the game's end, each line in its level's colour.
        const LogColors &colours = APPLICATION->themeManager()->getLogColors();
        for (const auto &[line, level] : StandInGame::classifiedLines()) {
            const QTextBlock block = blockHolding(view, line);
            QVERIFY2(block.isValid(), qPrintable(line));
            const QColor expected = colours.foreground.value(level);
            if (expected.isValid())
                QCOMPARE(block.begin().fragment().charFormat().foreground().color(), expected);
        }
        QVERIFY(blockHolding(view, QCoreApplication::translate("LoggedProcess", "Process exited with code %1.").arg(0)).isValid());
        QVERIFY(UiShots::save(window, QStringLiteral("instance-window"), QStringLiteral("InstanceWindow-game-log")));

        // The next launch's log starts without line wrap, as the console now asks.
        QTest::mouseClick(console->findChild<QCheckBox *>(QStringLiteral("wrapCheckbox")), Qt::LeftButton);
        LaunchTask *first = m_instance->getLaunchTask();
        QTest::mouseClick(launch, Qt::LeftButton, {}, QPoint(10, launch->height() / 2));
        QTRY_VERIFY_WITH_TIMEOUT(m_instance->getLaunchTask() && m_instance->getLaunchTask() != first, 120000);
        QVERIFY(!m_instance->getLaunchTask()->getLogModel()->wrapLines());
        QCOMPARE(view->lineWrapMode(), QPlainTextEdit::NoWrap);
        QTRY_VERIFY_WITH_TIMEOUT(!m_instance->isRunning() && launch->isEnabled(), 120000);
        QVERIFY(blockHolding(view, QStringLiteral("Setting user: standin")).isValid());
        window->close();
    }

    // A player's road through the whole window: the game launched from its Launch button and its
    // log followed live, then every listed page opened from the page list, something changed on
    // each page that edits, and the window closed with its Close button. What the pages wrote is
    // read back from the files on disk.
    void roadThroughEveryPage()
    {
        const QString root = QDir(APPLICATION->instances()->instanceDir()).filePath(QStringLiteral("road"));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/patches")));
        QVERIFY(TestFiles::write(root + QStringLiteral("/instance.cfg"),
                                 "name=Road\nInstanceType=OneSix\nGlobalDataPacksEnabled=true\n"));
        // A second component of the instance's own, so that the version page has an order to change.
        const QJsonObject lantern{{"formatVersion", 1}, {"uid", "org.example.lantern"}, {"name", "Lantern"}, {"version", "1.0"}};
        QVERIFY(TestFiles::write(root + QStringLiteral("/patches/org.example.lantern.json"), QJsonDocument(lantern).toJson()));
        const QJsonArray components{
            QJsonObject{{"uid", "net.minecraft"}, {"version", m_game->version()}, {"important", true}},
            QJsonObject{{"uid", "org.example.lantern"}, {"version", "1.0"}, {"cachedVersion", "1.0"}}};
        QVERIFY(TestFiles::write(root + QStringLiteral("/kvl-pack.json"),
                                 QJsonDocument(QJsonObject{{"formatVersion", 1}, {"components", components}}).toJson()));
        APPLICATION->instances()->loadList();
        auto *instance = qobject_cast<MinecraftInstance *>(APPLICATION->instances()->getInstanceById(QStringLiteral("road")));
        QVERIFY(instance);
        const QString game = instance->gameRoot();
        const auto jar = [](const QString &path, const char *id) {
            const QJsonObject json{{"schemaVersion", 1}, {"id", id}, {"name", id}, {"version", "1.0"}};
            return ZipFixture::write(path, {{"fabric.mod.json", QJsonDocument(json).toJson()}});
        };
        const auto pack = [](const QString &path) {
            const QJsonObject meta{{"pack", QJsonObject{{"pack_format", 15}, {"description", "A pack"}}}};
            return ZipFixture::write(path, {{"pack.mcmeta", QJsonDocument(meta).toJson()}});
        };
        QVERIFY(jar(game + QStringLiteral("/mods/kept.jar"), "kept"));
        QVERIFY(QDir().mkpath(game + QStringLiteral("/nilmods")));
        QVERIFY(pack(game + QStringLiteral("/resourcepacks/faded.zip")));
        QVERIFY(QDir().mkpath(game + QStringLiteral("/shaderpacks")));
        QVERIFY(fixture::makeWorld(game + QStringLiteral("/saves/Base"), fixture::levelData("Base")));
        QImage shot(320, 180, QImage::Format_RGB32);
        shot.fill(Qt::darkGreen);
        QVERIFY(QDir().mkpath(game + QStringLiteral("/screenshots")));
        QVERIFY(shot.save(game + QStringLiteral("/screenshots/2026-12-18_06.00.00.png"), "PNG"));
        QVERIFY(TestFiles::write(game + QStringLiteral("/logs/older.log"), "[06:00:00] [main/INFO]: An older line\n"));
        // What the player adds lies outside the instance.
        QTemporaryDir outside;
        QVERIFY(jar(outside.filePath(QStringLiteral("added.jar")), "added"));
        QVERIFY(jar(outside.filePath(QStringLiteral("added.nilmod")), "addednil"));
        QVERIFY(pack(outside.filePath(QStringLiteral("bright.zip"))));
        const QJsonObject data{{"pack", QJsonObject{{"pack_format", 15}, {"description", "Data"}}}};
        // Its picture, as a data pack's pack.png, is shown in its row.
        QVERIFY(ZipFixture::write(outside.filePath(QStringLiteral("rules.zip")),
                                  {{"pack.mcmeta", QJsonDocument(data).toJson()},
                                   {"pack.png", ZipFixture::png(64, 64, Qt::darkCyan)},
                                   {"data/x/functions/a.mcfunction", "say hi"}}));
        QVERIFY(ZipFixture::write(outside.filePath(QStringLiteral("sharp.zip")), {{"shaders/composite.fsh", "void main() {}"}}));

        InstanceWindow *window = APPLICATION->showInstanceWindow(instance);
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->windowTitle(), InstanceWindow::tr("Console window for ") + QStringLiteral("Road"));
        auto *view = window->findChild<LogPage *>()->findChild<LogView *>(QStringLiteral("text"));
        auto *launch = window->findChild<QToolButton *>(QStringLiteral("launchButton"));
        bool seenLive = false;
        connect(view->document(), &QTextDocument::contentsChanged, this, [&] {
            const LaunchTask *task = instance->getLaunchTask();
            if (task && task->isRunning() && view->toPlainText().contains(QStringLiteral("Setting user: standin")))
                seenLive = true;
        });
        QTest::mouseClick(launch, Qt::LeftButton, {}, QPoint(10, launch->height() / 2));
        QTRY_VERIFY_WITH_TIMEOUT(instance->isRunning(), 120000);
        QTRY_VERIFY_WITH_TIMEOUT(!instance->isRunning() && launch->isEnabled(), 120000);
        QVERIFY2(seenLive, qPrintable(view->toPlainText()));

        auto *container = window->findChild<PageContainer *>();
        auto *list = container->findChild<QListView *>();
        QVERIFY(list);
        QStringList visited;
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            list->scrollTo(index);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
            BasePage *page = window->selectedPage();
            QVERIFY(page);
            QCOMPARE(page->displayName(), index.data().toString());
            auto *widget = dynamic_cast<QWidget *>(page);
            QVERIFY(widget && widget->isVisible());
            const QString id = page->id();
            visited << id;
            visit(instance, widget, id, outside.path());
            if (QTest::currentTestFailed())
                return;
            // At the window's default size the names stay whole; the other columns scroll.
            const QMap<QString, QPair<QString, int>> nameColumns{{QStringLiteral("mods"), {QStringLiteral("treeView"), 2}},
                                                                 {QStringLiteral("worlds"), {QStringLiteral("worldTreeView"), 0}}};
            if (nameColumns.contains(id)) {
                auto *names = widget->findChild<QTreeView *>(nameColumns[id].first);
                QVERIFY(names);
                const QAbstractItemView *measured = names;
                const int column = nameColumns[id].second;
                QTRY_VERIFY2(names->header()->sectionSize(column) >= measured->sizeHintForColumn(column),
                             qPrintable(QStringLiteral("%1: %2 < %3").arg(id).arg(names->header()->sectionSize(column)).arg(measured->sizeHintForColumn(column))));
            }
            if (id == QLatin1String("worlds")) {
                auto *worlds = widget->findChild<QTreeView *>(QStringLiteral("worldTreeView"));
                // Drawn once the sizes, measured on a worker, are in, as the player sees the page a moment on.
                for (int row = 0; row < worlds->model()->rowCount(); ++row)
                    QTRY_VERIFY(!worlds->model()->index(row, WorldList::SizeColumn).data().toString().isEmpty());
                QTRY_VERIFY2(cutHeaders(worlds).isEmpty(), qPrintable(cutHeaders(worlds).join(QStringLiteral("; "))));
            }
            QVERIFY(UiShots::save(window, QStringLiteral("instance-window"), QStringLiteral("road-") + id));
            if (id == QLatin1String("worlds")) {
                // Sorted by another column, whose header now shows the arrow, they still fit.
                auto *worlds = widget->findChild<QTreeView *>(QStringLiteral("worldTreeView"));
                QHeaderView *head = worlds->header();
                const int info = WorldList::InfoColumn;
                QTest::mouseClick(head->viewport(), Qt::LeftButton, {},
                                  QPoint(head->sectionViewportPosition(info) + head->sectionSize(info) / 2, head->height() / 2));
                QCOMPARE(head->sortIndicatorSection(), info);
                QTRY_VERIFY2(cutHeaders(worlds).isEmpty(), qPrintable(cutHeaders(worlds).join(QStringLiteral("; "))));
            }
        }
        // Core mods need an old game with Forge, the managed pack page a pack: neither is listed here.
        QCOMPARE(visited, (QStringList{"console", "version", "mods", "nilmods", "resourcepacks", "datapacks", "shaderpacks", "notes",
                                       "worlds", "servers", "screenshots", "settings", "logs"}));

        QPointer<InstanceWindow> closing = window;
        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("closeButton")), Qt::LeftButton);
        QTRY_VERIFY(closing.isNull());

        const auto names = [](const QString &folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); };
        QCOMPARE(names(game + QStringLiteral("/mods")), (QStringList{"added.jar", "kept.jar.disabled"}));
        QCOMPARE(names(game + QStringLiteral("/nilmods")), QStringList{"added.nilmod"});
        QCOMPARE(names(game + QStringLiteral("/resourcepacks")), (QStringList{"bright.zip", "faded.zip.disabled"}));
        QCOMPARE(names(game + QStringLiteral("/datapacks")), QStringList{"rules.zip"});
        QCOMPARE(names(game + QStringLiteral("/shaderpacks")), QStringList{"sharp.zip.disabled"});
        QCOMPARE(QDir(game + QStringLiteral("/saves")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2);
        QCOMPARE(names(game + QStringLiteral("/screenshots")), QStringList{"castle.png"});
        QCOMPARE(serverNames(game + QStringLiteral("/servers.dat")), QStringList{"Home"});
        // The component moved up is saved first in the list.
        QTRY_VERIFY(TestFiles::read(root + QStringLiteral("/kvl-pack.json")).indexOf("org.example.lantern")
                    < TestFiles::read(root + QStringLiteral("/kvl-pack.json")).indexOf("net.minecraft\""));
        INIFile config;
        QVERIFY(config.loadFile(root + QStringLiteral("/instance.cfg")));
        QCOMPARE(config.get(QStringLiteral("notes"), {}).toString(), QStringLiteral("Bring torches."));
        QCOMPARE(config.get(QStringLiteral("OverrideWindow"), {}).toString(), QStringLiteral("true"));
        QCOMPARE(config.get(QStringLiteral("MinecraftWinWidth"), {}).toInt(), 1024);
    }

    // The branded window's log button opens the launcher log window over the program's live log,
    // at its newest line; pressed again it brings the same window back.
    void brandedLogButtonOpensTheLogWindow()
    {
        VarnoWindow *varno = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *found = qobject_cast<VarnoWindow *>(widget))
                varno = found;
        }
        QVERIFY(varno);
        auto *button = varno->findChild<QPushButton *>(QStringLiteral("logButton"));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        ViewLogWindow *window = nullptr;
        QTRY_VERIFY((window = findLogWindow()));
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->findChild<QComboBox *>(QStringLiteral("selectLogBox"))->currentIndex(), 0);
        auto *view = window->findChild<LogView *>(QStringLiteral("text"));
        QCOMPARE(view->model()->rowCount(), APPLICATION->logModel()->rowCount());
        QTRY_VERIFY(view->verticalScrollBar()->value() == view->verticalScrollBar()->maximum());
        QVERIFY(UiShots::save(window, QStringLiteral("instance-window"), QStringLiteral("ViewLogWindow-from-branded-window")));
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(findLogWindow(), window);
        QPointer<ViewLogWindow> closing = window;
        window->close();
        QTRY_VERIFY(closing.isNull());
    }

private:
    // The change a player makes on the page `id`; pages that only show leave it at a look.
    void visit(MinecraftInstance *instance, QWidget *page, const QString &id, const QString &outside)
    {
        const QString game = instance->gameRoot();
        // The content pages: a file added through the page's Add File and its file dialog, then
        // listed under the name it shows.
        const auto addFile = [&](const QString &file, const QString &folder, const QString &shown) {
            FileDialogAnswerer answer(QDir(outside).filePath(file));
            QVERIFY2(press(page, QStringLiteral("actionAddItem")), qPrintable(id));
            QVERIFY(answer.answered);
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(QDir(folder).filePath(file)), 20000);
            QTRY_VERIFY2_WITH_TIMEOUT(cellStarting(page->findChild<QTreeView *>(QStringLiteral("treeView")), shown).isValid(),
                                      qPrintable(id), 20000);
        };
        const auto disable = [&](const QString &shown, const QString &file) {
            auto *tree = page->findChild<QTreeView *>(QStringLiteral("treeView"));
            QVERIFY(tree);
            QTRY_VERIFY_WITH_TIMEOUT(clickRowStarting(tree, shown), 20000);
            QVERIFY(press(page, QStringLiteral("actionDisableItem")));
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(file + QStringLiteral(".disabled")), 20000);
        };
        if (id == QLatin1String("version")) {
            auto *components = page->findChild<QTreeView *>(QStringLiteral("packageView"));
            QVERIFY(components);
            QVERIFY(clickRowStarting(components, QStringLiteral("Lantern")));
            QVERIFY(press(page, QStringLiteral("actionMove_up")));
            QCOMPARE(components->model()->index(0, 0).data().toString(), QStringLiteral("Lantern"));
        } else if (id == QLatin1String("mods")) {
            addFile(QStringLiteral("added.jar"), instance->modsRoot(), QStringLiteral("added"));
            disable(QStringLiteral("kept"), game + QStringLiteral("/mods/kept.jar"));
        } else if (id == QLatin1String("nilmods")) {
            addFile(QStringLiteral("added.nilmod"), instance->nilModsDir(), QStringLiteral("addednil"));
        } else if (id == QLatin1String("resourcepacks")) {
            addFile(QStringLiteral("bright.zip"), instance->resourcePacksDir(), QStringLiteral("bright"));
            disable(QStringLiteral("faded"), game + QStringLiteral("/resourcepacks/faded.zip"));
        } else if (id == QLatin1String("datapacks")) {
            addFile(QStringLiteral("rules.zip"), instance->dataPacksDir(), QStringLiteral("rules"));
            auto *packs = page->findChild<QTreeView *>(QStringLiteral("treeView"));
            QTRY_VERIFY(!cellStarting(packs, QStringLiteral("rules")).siblingAtColumn(1).data(Qt::DecorationRole).value<QPixmap>().isNull());
            // Drawn once its columns have caught up with what the read pack shows.
            const QAbstractItemView *measured = packs;
            for (const int column : {3, 4})
                QTRY_VERIFY(packs->header()->sectionSize(column) >= measured->sizeHintForColumn(column));
        } else if (id == QLatin1String("shaderpacks")) {
            addFile(QStringLiteral("sharp.zip"), instance->shaderPacksDir(), QStringLiteral("sharp"));
            disable(QStringLiteral("sharp"), game + QStringLiteral("/shaderpacks/sharp.zip"));
        } else if (id == QLatin1String("notes")) {
            auto *editor = page->findChild<QTextEdit *>(QStringLiteral("noteEditor"));
            QTest::mouseClick(editor->viewport(), Qt::LeftButton);
            QTest::keyClicks(editor, QStringLiteral("Bring torches."));
        } else if (id == QLatin1String("worlds")) {
            QTRY_VERIFY(clickRowStarting(page->findChild<QTreeView *>(QStringLiteral("worldTreeView")), QStringLiteral("Base")));
            whenModal<QInputDialog>(this, [](QInputDialog *dialog) {
                auto *line = dialog->findChild<QLineEdit *>();
                line->selectAll();
                QTest::keyClicks(line, QStringLiteral("Base copy"));
                QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
            });
            QVERIFY(press(page, QStringLiteral("actionCopy")));
            QTRY_COMPARE(QDir(instance->worldDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2);
            QTRY_VERIFY(cellStarting(page->findChild<QTreeView *>(QStringLiteral("worldTreeView")), QStringLiteral("Base copy")).isValid());
        } else if (id == QLatin1String("servers")) {
            QVERIFY(press(page, QStringLiteral("actionAdd")));
            auto *name = page->findChild<QLineEdit *>(QStringLiteral("nameLine"));
            QTest::mouseClick(name, Qt::LeftButton);
            QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(name, QStringLiteral("Home"));
            auto *address = page->findChild<QLineEdit *>(QStringLiteral("addressLine"));
            QTest::mouseClick(address, Qt::LeftButton);
            QTest::keyClick(address, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(address, QStringLiteral("127.0.0.1:25565"));
        } else if (id == QLatin1String("screenshots")) {
            auto *shots = page->findChild<QListView *>(QStringLiteral("listView"));
            QTRY_VERIFY(clickRowStarting(shots, QStringLiteral("2026-12-18")));
            QTest::keyClick(shots, Qt::Key_F2);
            QLineEdit *editor = nullptr;
            QTRY_VERIFY((editor = shots->findChild<QLineEdit *>()) && editor->isVisible());
            editor->selectAll();
            QTest::keyClicks(editor, QStringLiteral("castle"));
            QTest::keyClick(editor, Qt::Key_Return);
            QTRY_VERIFY(QFileInfo::exists(game + QStringLiteral("/screenshots/castle.png")));
            // Listed under its new name with its picture again, not the stand-in shown while the
            // picture is made (the stand-in is an icon too).
            const QImage standIn = QIcon::fromTheme(QStringLiteral("screenshot-placeholder")).pixmap(64).toImage();
            const auto picture = [&] { return cellStarting(shots, QStringLiteral("castle")).data(Qt::DecorationRole).value<QIcon>(); };
            QTRY_VERIFY_WITH_TIMEOUT(!picture().isNull() && picture().pixmap(64).toImage() != standIn, 20000);
        } else if (id == QLatin1String("settings")) {
            clickGroupCheck(page->findChild<QGroupBox *>(QStringLiteral("windowSizeGroupBox")));
            auto *width = page->findChild<QSpinBox *>(QStringLiteral("windowWidthSpinBox"));
            QVERIFY(width && width->isEnabled());
            width->setFocus();
            width->selectAll();
            QTest::keyClicks(width, QStringLiteral("1024"));
        } else if (id == QLatin1String("logs")) {
            auto *files = page->findChild<QComboBox *>(QStringLiteral("selectLogBox"));
            // The files are named from the game folder.
            const QString older = QStringLiteral("logs/older.log");
            QTRY_VERIFY(files->findText(older) >= 0);
            files->setFocus();
            QTest::keyClick(files, Qt::Key_Home);
            while (files->currentText() != older && files->currentIndex() < files->count() - 1)
                QTest::keyClick(files, Qt::Key_Down);
            QCOMPARE(files->currentText(), older);
            QTRY_VERIFY(page->findChild<LogView *>(QStringLiteral("text"))->toPlainText().contains(QStringLiteral("An older line")));
        }
    }

    static ViewLogWindow *findLogWindow()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *found = qobject_cast<ViewLogWindow *>(widget); found && found->isVisible())
                return found;
        }
        return nullptr;
    }
};

// The test runs inside the program's application object, in a data folder of its own.
int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir data;
    if (!data.isValid())
        return 1;
    qputenv("TORVELLAHOLD_SITE_URL", Nowhere);
    qputenv("TORVELLAHOLD_TRANSLATIONS_BASE_URL", Nowhere + "/");
    qputenv("TORVELLAHOLD_SECRET_STORE", "file");
    Config::reloadOverrides();
    QByteArray program = argv[0];
    QByteArray dirOption = "-d";
    QByteArray dir = QFile::encodeName(data.path());
    char *applicationArguments[] = {program.data(), dirOption.data(), dir.data(), nullptr};
    int applicationArgc = 3;
    Application application(applicationArgc, applicationArguments);
    if (application.status() != Application::Initialized)
        return 1;
    // The program starts in its branded Russian. Its English pictures are those of a player who
    // picked English on the language page; the Russian twin of the test keeps the start's.
    if (qEnvironmentVariable("TH_UI_LANGUAGE") != QLatin1String("ru"))
        application.translations()->selectLanguage(QStringLiteral("en_US"));
    InstanceConsoleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_InstanceConsole.moc"
