#pragma once

#include <QAbstractItemModelTester>
#include <QAbstractProxyModel>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <memory>

#include "content/ResourceDownloadTask.h"
#include "content/ResourceFolderModel.h"
#include "core/GlobalSettingKeys.h"
#include "core/INISettingsObject.h"
#include "game/GameTestSupport.h"
#include "game/InstanceTestSupport.h"
#include "game/MinecraftInstance.h"
#include "support/FakeWebService.h"
#include "support/TestFiles.h"
#include "support/TrashInTempDir.h"
#include "support/ZipFixture.h"
#include "support/ui/BuiltInIconTheme.h"
#include "support/ui/WhenModal.h"
#include "content/ContentFixture.h"
#include "ui/dialogs/ProgressDialog.h"
#include "ui/pageframework/BasePageProvider.h"
#include "ui/pageframework/PageContainer.h"
#include "ui/pages/instance/ResourceDownloadSeams.h"
#include "ui/widgets/ActionButton.h"
#include "ui/widgets/WideBar.h"

// The content pages over real folders of a real game instance: a data folder with the global
// settings the pages read, a trash inside the test's folder, and download handlers that stand
// in for the platform dialogs and hand back real download tasks against a local web service.
namespace ContentPageTests {

// One component of an instance, written as a local patch: its uid, version and extra keys.
struct ComponentPatch {
    QString uid;
    QString version;
    QJsonObject extra;
};

class Environment {
public:
    Environment()
    {
        namespace Key = GlobalSettingKeys;
        GameInstanceTests::registerGameSettings(*env.settings());
        const auto add = [this](const auto &key) {
            if (!env.settings()->contains(key))
                env.settings()->registerSetting(key);
        };
        add(Key::ModDependenciesDisabled);
        add(Key::CentralModsDir);
        env.settings()->set(Key::ModMetadataDisabled, false);
        webStarted = web.start();
    }

    // A game instance whose components are local patches; resolved offline when `resolve`.
    MinecraftInstance *makeInstance(const QList<ComponentPatch> &components, bool resolve)
    {
        const QString root = env.path(QStringLiteral("instances/%1").arg(++m_case));
        QDir().mkpath(root);
        m_instance = std::make_unique<MinecraftInstance>(env.settings(), std::make_unique<INISettingsObject>(root + "/instance.cfg"), root);
        QJsonArray list;
        for (const ComponentPatch &component : components) {
            QJsonObject patch{{"formatVersion", 1}, {"uid", component.uid}, {"name", component.uid}, {"version", component.version}};
            if (component.uid == QLatin1String("net.minecraft")) {
                patch.insert("type", "release");
                patch.insert("mainClass", "net.minecraft.client.main.Main");
            }
            for (auto it = component.extra.begin(); it != component.extra.end(); ++it)
                patch.insert(it.key(), it.value());
            TestFiles::write(root + "/patches/" + component.uid + ".json", QJsonDocument(patch).toJson());
            list.append(QJsonObject{{"uid", component.uid}, {"version", component.version}, {"cachedVersion", component.version},
                                    {"important", component.uid == QLatin1String("net.minecraft")}});
        }
        TestFiles::write(root + "/kvl-pack.json", QJsonDocument(QJsonObject{{"formatVersion", 1}, {"components", list}}).toJson());
        if (!m_instance->getPackProfile()->load().success)
            return nullptr;
        if (resolve && !GameInstanceTests::resolveOffline(*m_instance))
            return nullptr;
        return m_instance.get();
    }
    // A plain game with Fabric: a mod loader, so the mod page asks nothing before it downloads.
    MinecraftInstance *makeModdedInstance()
    {
        return makeInstance({{"net.minecraft", "1.20.1", {}}, {"net.fabricmc.fabric-loader", "0.15.0", {}}}, false);
    }
    void dropInstance() { m_instance.reset(); }

    GameTestEnvironment env;
    TrashInTempDir trash;
    // Page icons are looked up by name, as in the program.
    BuiltInIconTheme icons;
    // The platforms' file host.
    FakeWebService web;
    bool webStarted = false;

private:
    std::unique_ptr<MinecraftInstance> m_instance;
    int m_case = 0;
};

// A mod jar the mod folder reads: a Fabric mod with an id, a name and a homepage.
inline bool writeMod(const QString &path, const QString &id, const QString &name, const QString &homepage = {},
                     const QStringList &depends = {})
{
    QJsonObject json{{"schemaVersion", 1}, {"id", id}, {"name", name}, {"version", "1.0"}};
    if (!homepage.isEmpty())
        json.insert("contact", QJsonObject{{"homepage", homepage}});
    if (!depends.isEmpty()) {
        QJsonObject needs;
        for (const QString &dependency : depends)
            needs.insert(dependency, "*");
        json.insert("depends", needs);
    }
    return ZipFixture::write(path, {{"fabric.mod.json", QJsonDocument(json).toJson()}});
}

// A resource pack the folder reads, with its description.
inline bool writeResourcePack(const QString &path, const QString &description = QStringLiteral("A pack"))
{
    const QJsonObject meta{{"pack", QJsonObject{{"pack_format", 15}, {"description", description}}}};
    return ZipFixture::write(path, {{"pack.mcmeta", QJsonDocument(meta).toJson()}});
}

// Waits until the model has scanned its folder and read every file.
inline bool settle(ResourceFolderModel &model)
{
    QSignalSpy scanned(&model, &ResourceFolderModel::updateFinished);
    if (!model.update() && !scanned.wait(20000))
        return false;
    if (scanned.isEmpty() && !scanned.wait(20000))
        return false;
    return QTest::qWaitFor([&model] { return !model.hasPendingParseTasks(); }, 20000);
}

// The button of a page action on its tool bar, as the player sees it.
inline ActionButton *barButton(QWidget *page, const QString &actionName)
{
    for (auto *button : page->findChildren<ActionButton *>()) {
        if (button->defaultAction() && button->defaultAction()->objectName() == actionName)
            return button;
    }
    return nullptr;
}

// The names on the tool bar in order, separators as "|", the spacer as "<->".
inline QStringList barLayout(WideBar *bar)
{
    QStringList names;
    for (QAction *action : bar->actions()) {
        if (action->isSeparator()) {
            names << QStringLiteral("|");
            continue;
        }
        auto *widget = bar->widgetForAction(action);
        if (auto *button = qobject_cast<ActionButton *>(widget))
            names << button->defaultAction()->objectName();
        else if (widget)
            names << QStringLiteral("<->");
    }
    return names;
}

// Selects the rows of the view whose first column shows one of `names`, as a Ctrl-click does.
inline void selectByName(QTreeView *view, const QStringList &names)
{
    view->clearSelection();
    QAbstractItemModel *model = view->model();
    // The column is found by its untranslated name, so that the pick works in every language.
    int nameColumn = 1;
    const QAbstractItemModel *source = model;
    while (auto *proxy = qobject_cast<const QAbstractProxyModel *>(source))
        source = proxy->sourceModel();
    if (auto *folder = qobject_cast<const ResourceFolderModel *>(source); folder && folder->columnNames().contains(QLatin1String("Name")))
        nameColumn = int(folder->columnNames().indexOf(QLatin1String("Name")));
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, nameColumn);
        if (!names.contains(index.data().toString()))
            continue;
        view->scrollTo(index);
        const QRect rect = view->visualRect(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, rect.center());
    }
}

// The download handlers of the program, standing in for the platform dialogs: each hands back
// real download tasks of the file it is told, served by the local web service, and notes how it
// was asked.
class StandInDownloads {
public:
    explicit StandInDownloads(FakeWebService &web) : m_web(web)
    {
        ResourceDownloadSeams::setDownloader([this](QWidget *, ResourceDownloadSeams::Kind kind, ResourceFolderModel *model, BaseInstance *) {
            kinds << kind;
            return tasks(model);
        });
        ResourceDownloadSeams::setVersionChanger(
            [this](QWidget *, ResourceDownloadSeams::Kind kind, ResourceFolderModel *model, BaseInstance *, const Resource &resource) {
                kinds << kind;
                changed << resource.name();
                return tasks(model);
            });
        ResourceDownloadSeams::setUpdateChecker([this](QWidget *, BaseInstance *, ResourceFolderModel *model,
                                                       const QList<Resource *> &candidates, bool verify,
                                                       const QList<ModPlatform::ModLoaderType> &loaders) {
            QStringList names;
            for (const Resource *resource : candidates)
                names << resource->name();
            checked << names;
            verified << verify;
            checkedLoaders << loaders;
            ResourceDownloadSeams::UpdateResult result = update;
            if (!result.aborted && !result.noUpdateFound && !rejectReview)
                result.tasks = tasks(model);
            return result;
        });
    }
    ~StandInDownloads()
    {
        ResourceDownloadSeams::setDownloader({});
        ResourceDownloadSeams::setVersionChanger({});
        ResourceDownloadSeams::setUpdateChecker({});
    }
    StandInDownloads(const StandInDownloads &) = delete;
    StandInDownloads &operator=(const StandInDownloads &) = delete;

    // A file every content folder reads: a mod, a resource, data and shader pack at once.
    static QByteArray standInFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("file.zip");
        const QJsonObject meta{{"pack", QJsonObject{{"pack_format", 15}, {"description", "Downloaded"}}}};
        const QJsonObject mod{{"schemaVersion", 1}, {"id", "downloaded"}, {"name", "Downloaded"}, {"version", "2.0"}};
        ZipFixture::write(path, {{"pack.mcmeta", QJsonDocument(meta).toJson()},
                                 {"fabric.mod.json", QJsonDocument(mod).toJson()},
                                 {"shaders/final.fsh", "void main() {}"}});
        return TestFiles::read(path);
    }

    // The files the next dialog "chooses", served at /files/<name>; empty: the player cancels.
    void offer(const QStringList &files, const QByteArray &content = standInFile())
    {
        m_files = files;
        for (const QString &file : files)
            m_web.route("GET", "/files/" + file, FakeReply::text(content));
    }

    ResourceDownloadSeams::UpdateResult update;
    bool rejectReview = false;
    QList<ResourceDownloadSeams::Kind> kinds;
    QStringList changed;
    QList<QStringList> checked;
    QList<bool> verified;
    QList<QList<ModPlatform::ModLoaderType>> checkedLoaders;

private:
    ResourceDownloadSeams::Tasks tasks(ResourceFolderModel *model)
    {
        if (m_files.isEmpty())
            return std::nullopt;
        QList<Task::Ptr> list;
        for (const QString &file : m_files) {
            auto pack = std::make_shared<ModPlatform::IndexedPack>();
            pack->addonId = file;
            pack->name = file;
            pack->slug = QString(file).replace(QLatin1Char('.'), QLatin1Char('-'));
            pack->provider = ModPlatform::ResourceProvider::MODRINTH;
            ModPlatform::IndexedVersion version;
            version.addonId = file;
            version.fileId = "V-" + file;
            version.downloadUrl = m_web.url("/files/" + file).toString();
            version.fileName = file;
            list << Task::Ptr(new ResourceDownloadTask(pack, version, model, true, {}, &m_network));
        }
        return list;
    }

    FakeWebService &m_web;
    QNetworkAccessManager m_network;
    QStringList m_files;
};

// A provider of fixed pages for a page container in a test.
class FixedPages final : public BasePageProvider {
public:
    explicit FixedPages(QList<BasePage *> pages) : m_pages(std::move(pages)) {}
    QList<BasePage *> getPages() override { return m_pages; }
    QString dialogTitle() override { return QStringLiteral("Pages"); }

private:
    QList<BasePage *> m_pages;
};

// A page in a container, shown as the instance window shows it; the container owns the page.
inline std::unique_ptr<PageContainer> showInContainer(BasePage *page)
{
    auto container = std::make_unique<PageContainer>(new FixedPages({page}), page->id());
    container->resize(1000, 560);
    container->show();
    (void)QTest::qWaitForWindowExposed(container.get());
    return container;
}

inline QTreeView *listOf(QWidget *page)
{
    return page->findChild<QTreeView *>(QStringLiteral("treeView"));
}

// Clicks the action's button on the page's bar; false when it is missing or greyed out.
inline bool clickAction(QWidget *page, const char *action)
{
    ActionButton *button = barButton(page, QString::fromLatin1(action));
    if (!button || !button->isEnabled())
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

// The name of the task the page runs in its progress dialog after a click on `action`.
inline QString taskNameAfter(QWidget *page, const char *action)
{
    auto name = std::make_shared<QString>();
    whenModal<ProgressDialog>(page, [name](ProgressDialog *dialog) { *name = dialog->getTask()->objectName(); });
    if (!clickAction(page, action))
        return QStringLiteral("<disabled>");
    return *name;
}

}  // namespace ContentPageTests
