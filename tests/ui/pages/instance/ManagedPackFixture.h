#pragma once

#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include "PagesOf.h"
#include "modplatform/PackImportFixture.h"
#include "support/ui/FileDialogAnswerer.h"
#include "support/ui/UiShots.h"

#include "core/GlobalSettingKeys.h"
#include "game/MinecraftInstance.h"
#include "ui/ApplicationLists.h"
#include "ui/InterfaceSeams.h"
#include "ui/pageframework/PageContainer.h"
#include "ui/pages/instance/ManagedPackPage.h"
#include "support/ui/BuiltInIconTheme.h"

// The managed pack pages' world: the pack import fixture's fakes of both platforms, the file
// host and the meta-data server, the program's own seams (questions as real message boxes,
// the importers over the application's instance list), and instances made by importing a
// first version of a pack, as a player's would be.
class ManagedPackFixture {
public:
    // The launcher's own icons, as the program shows the pages.
    BuiltInIconTheme icons;
    PackImportFixture pack;
    std::unique_ptr<PagesOf> provider;
    std::unique_ptr<PageContainer> container;

    bool setUp()
    {
        if (!pack.setUp())
            return false;
        pack.env->cache()->addBase("general", pack.env->path("cache/general"));
        // The instance window an update closes reads its console settings when it is made.
        namespace Key = GlobalSettingKeys;
        auto settings = pack.env->settings();
        settings->getOrRegisterSetting(Key::ConsoleWindowState);
        settings->getOrRegisterSetting(Key::ConsoleWindowGeometry);
        // The mods page of that window reads whether dependency checks are on.
        settings->getOrRegisterSetting(Key::ModDependenciesDisabled);
        settings->getOrRegisterSetting(Key::ConsoleFontSize);
        settings->getOrRegisterSetting(Key::ConsoleMaxLines);
        if (!settings->contains(Key::ConsoleFont.id()))
            settings->registerSetting(Key::ConsoleFont, QStringLiteral("Monospace"));
        ApplicationLists::install(nullptr, &pack.staging->list());
        InterfaceSeams::install({});
        return true;
    }
    void tearDown()
    {
        container.reset();
        provider.reset();
        closeBoxes();
        InterfaceSeams::remove();
        ApplicationLists::install(nullptr, nullptr);
        pack.tearDown();
    }

    InstanceList &list() { return pack.staging->list(); }

    // The page `make` builds, in a container beside another page, opened as the instance
    // window opens it; null when the container did not show.
    ManagedPackPage *open(std::function<ManagedPackPage *()> make)
    {
        provider = std::make_unique<PagesOf>([make] { return QList<BasePage *>{make(), new OtherPage}; });
        container = std::make_unique<PageContainer>(provider.get(), QStringLiteral("managed_pack"));
        container->resize(800, 560);
        container->show();
        if (!QTest::qWaitForWindowExposed(container.get()))
            return nullptr;
        return dynamic_cast<ManagedPackPage *>(container->getPage(QStringLiteral("managed_pack")));
    }

    // Waits for the version list: the update button is enabled once a version is suggested.
    static bool listed(ManagedPackPage &page)
    {
        return QTest::qWaitFor([&] { return child<QPushButton>(page, "updateButton")->isEnabled(); }, 20000);
    }

    // A Modrinth pack archive whose index names the version `versionId`; the overrides give
    // the game folder a file that says which version it came from.
    static ZipFixture::Entries modrinthPack(const QString &versionId)
    {
        const QJsonObject index{{"formatVersion", 1},
                                {"game", "minecraft"},
                                {"versionId", versionId},
                                {"name", "Pack"},
                                {"files", QJsonArray()},
                                {"dependencies", QJsonObject{{"minecraft", "1.20.1"}}}};
        return {{"modrinth.index.json", QJsonDocument(index).toJson()}, {"overrides/version.txt", versionId.toUtf8()}};
    }
    static ZipFixture::Entries flamePack(const QString &version)
    {
        return {{"manifest.json", QJsonDocument(PackImportFixture::manifest({}, {"forge-recommended"}, "Pack", version)).toJson()},
                {"overrides/version.txt", version.toUtf8()}};
    }

    // The archive's bytes, written to a file of the packs folder.
    QByteArray writeArchive(const QString &fileName, const ZipFixture::Entries &entries)
    {
        const QString path = pack.env->path("packs/" + fileName);
        QFile::remove(path);
        return ZipFixture::write(path, entries) ? TestFiles::read(path) : QByteArray();
    }
    QString archivePath(const QString &fileName) const { return pack.env->path("packs/" + fileName); }

    // Serves the bytes on the file host; returns their address.
    QString host(const QString &fileName, const QByteArray &bytes)
    {
        pack.files->route("GET", "/packs/" + fileName, FakeReply::text(bytes, 200, "application/zip"));
        return pack.files->baseUrl() + "/packs/" + fileName;
    }

    // Imports the archive as a new instance of the managed pack; the instance, or null.
    BaseInstance *install(const QString &fileName, const QString &packId, const QString &versionId, const QString &versionName)
    {
        const auto before = pack.instanceFolders();
        const auto outcome = pack.import(archivePath(fileName), {{"pack_id", packId}, {"pack_version_id", versionId}},
                                         QStringLiteral("Pack"), versionName);
        if (outcome.state != Task::State::Succeeded) {
            qWarning() << "the first version did not install:" << outcome.reason;
            return nullptr;
        }
        list().loadList();
        for (const QString &folder : pack.instanceFolders()) {
            if (!before.contains(folder))
                return list().getInstanceById(folder);
        }
        return nullptr;
    }

    static QString gameFile(BaseInstance *instance, const QString &name)
    {
        return QString::fromUtf8(TestFiles::read(FS::PathCombine(instance->gameRoot(), name)));
    }

    static QStringList comboTexts(ManagedPackPage &page)
    {
        QStringList texts;
        auto *box = page.findChild<QComboBox *>(QStringLiteral("versionsComboBox"));
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    }

    template <typename T>
    static T *child(ManagedPackPage &page, const char *name)
    {
        return page.findChild<T *>(QString::fromLatin1(name));
    }

    // The boxes shown without waiting, by title, each with its text.
    static QMap<QString, QString> shownBoxes()
    {
        QMap<QString, QString> boxes;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
                boxes.insert(box->windowTitle(), box->text());
        }
        return boxes;
    }
    static QMessageBox *shownBox(const QString &title)
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible() && box->windowTitle() == title)
                return box;
        }
        return nullptr;
    }
    // A person's click on the middle of `text` in a rich-text view.
    static void clickText(QTextBrowser *browser, const QString &text)
    {
        const QTextCursor found = browser->document()->find(text);
        QTextCursor middle(browser->document());
        middle.setPosition((found.selectionStart() + found.selectionEnd()) / 2);
        QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, browser->cursorRect(middle).center());
    }

    static void closeBoxes()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
                box->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};
