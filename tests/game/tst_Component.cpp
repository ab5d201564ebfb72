/*
 * Checks a single component: turning its meta data into a local patch and back, its enabled flag,
 * its cached values, its problems and its loader conflicts. No server or resolver takes part.
 * boundComponent sets by hand the fields a resolution would leave behind, and other tests build
 * bare components and write their members directly. Every test gets a new environment, owner and
 * list, so patches written by one are not seen by the next.
 */
#include "game/ProfileTestSupport.h"

#include "game/Component.h"
#include "game/PackProfile.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

class ComponentTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<GameTestEnvironment> env;
    std::unique_ptr<TestListOwner> owner;
    std::unique_ptr<PackProfile> list;

    // A component bound to a meta-data version whose file is present.
    ComponentPtr boundComponent(const QString &uid)
    {
        ComponentPtr component(new Component(list.get(), uid));
        // Made directly instead of being taken from the environment's index, so the index holds no
        // loaded copy of it. The revert test depends on that.
        auto meta = std::make_shared<Meta::Version>(uid, "1.0");
        auto file = std::make_shared<VersionFile>();
        file->uid = uid;
        file->name = "Thing";
        file->version = "1.0";
        meta->setData(file);
        component->m_metaVersion = meta;
        component->m_loaded = true;
        component->m_version = "1.0";
        // Comes last, when the file and the version it reads from are in place.
        component->updateCachedData();
        return component;
    }

private slots:
    void init()
    {
        // The order matters: the owner's folder lies in the environment's temporary directory, and
        // the list is given a plain pointer to the owner.
        env = std::make_unique<GameTestEnvironment>();
        owner = std::make_unique<TestListOwner>(env->path("instances/test"));
        list = std::make_unique<PackProfile>(owner.get());
        list->buildingFromScratch();
    }
    void cleanup()
    {
        // The reverse of init: the list goes while its owner still exists, and the environment,
        // which removes the directory, goes last.
        list.reset();
        owner.reset();
        env.reset();
    }

    void customizeWritesAPatchAndRevertRemovesIt()
    {
        auto component = boundComponent("org.example.thing");
        QVERIFY(component->customize());
        QVERIFY(component->isCustom());
        // A custom component lets go of its meta version; the patch file is now its only source.
        QVERIFY(!component->getMeta());
        const auto patch = component->getFilename();
        // Read back from disk, so that the name set in boundComponent is shown to have reached the
        // file.
        QFile file(patch);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QJsonDocument::fromJson(file.readAll()).object().value("name").toString(), QString("Thing"));
        // Closed before the revert, since some systems refuse to delete an open file.
        file.close();
        // Already custom: nothing more to write.
        QVERIFY(!component->customize());
        QVERIFY(component->revert());
        QVERIFY(!QFile::exists(patch));
        QVERIFY(!component->isCustom());
        // The meta-data version is not loaded in the index, so the resolver must load it again.
        QVERIFY(!component->m_loaded);
        QCOMPARE(component->getProblems().first().description, QString("Patch is not loaded yet."));
        // Reverting a component that is not custom counts as success.
        QVERIFY(component->revert());
    }

    void invalidUidsBuildNoPatchPath()
    {
        auto component = boundComponent("../outside");
        QVERIFY(component->getFilename().isEmpty());
        QVERIFY(!component->customize());
        QVERIFY(!component->isCustom());
        // With patches kept in a "patches" folder, "patches/../outside.json" would land in the
        // instance folder itself, so that folder has to stay empty.
        QVERIFY(QDir(owner->instanceRoot()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }

    void revertWhenThePatchIsAlreadyGone()
    {
        auto component = boundComponent("org.example.thing");
        QVERIFY(component->customize());
        QVERIFY(QFile::remove(component->getFilename()));
        // The goal, no patch, is already reached, so a missing file is no failure.
        QVERIFY(component->revert());
        QVERIFY(!component->isCustom());
    }

    void enabledStateFollowsTheFlags()
    {
        ComponentPtr important(new Component(list.get(), "net.minecraft"));
        important->m_important = true;
        QVERIFY(important->isEnabled());
        QSignalSpy importantChanged(important.get(), &Component::dataChanged);
        // A refusal returns false and sends no signal.
        QVERIFY(!important->setEnabled(false));
        QCOMPARE(importantChanged.size(), 0);
        // A stored disabled flag does not count while the component may not be disabled.
        important->m_disabled = true;
        QVERIFY(important->isEnabled());

        ComponentPtr plain(new Component(list.get(), "my.plain"));
        plain->m_disabled = true;
        QSignalSpy changed(plain.get(), &Component::dataChanged);
        QVERIFY(plain->setEnabled(true));
        // The result tells whether anything changed: the second call finds the component enabled,
        // returns false, and the signal count stays at one.
        QVERIFY(!plain->setEnabled(true));
        QCOMPARE(changed.size(), 1);
    }

    void versionAndCacheOfAnUnloadedComponent()
    {
        ComponentPtr component(new Component(list.get(), "my.thing"));
        component->m_cachedName = "Thing";
        component->m_cachedVersion = "2";
        component->m_cachedRequires = { { "org.lwjgl", "", "" } };
        QSignalSpy changed(component.get(), &Component::dataChanged);
        // An empty version is ignored.
        component->setVersion("");
        QCOMPARE(changed.size(), 0);
        component->setVersion("3");
        QCOMPARE(changed.size(), 1);
        QCOMPARE(component->m_version, QString("3"));
        // m_version is the version wanted; getVersion still answers from the cache, because no
        // file for "3" has been loaded.
        QCOMPARE(component->getVersion(), QString("2"));
        // With no file to read, the cached requirements are dropped, while the cached name stays
        // as something to show.
        component->updateCachedData();
        QCOMPARE(changed.size(), 2);
        QVERIFY(component->m_cachedRequires.empty());
        QCOMPARE(component->getName(), QString("Thing"));
        QCOMPARE(component->getProblemSeverity(), ProblemSeverity::Error);
    }

    void problemsOfFileAndComponentCombine()
    {
        auto component = boundComponent("org.example.thing");
        component->getVersionFile()->addProblem(ProblemSeverity::Warning, "file");
        component->addComponentProblem(ProblemSeverity::Error, "component");
        QCOMPARE(component->getProblemSeverity(), ProblemSeverity::Error);
        QCOMPARE(component->getProblems().size(), 2);
        // Clears only the component's own problems. The warning belongs to the version file and
        // shows again once the error above it is gone.
        component->resetComponentProblems();
        QCOMPARE(component->getProblemSeverity(), ProblemSeverity::Warning);
    }

    void knownModLoaders()
    {
        QVERIFY(Component(list.get(), "com.mumfrey.liteloader").knownConflictingComponents().isEmpty());
        // The order of the list is compared too, not just its contents.
        QCOMPARE(Component(list.get(), "net.neoforged").knownConflictingComponents(),
                 QStringList({ "net.minecraftforge", "net.fabricmc.fabric-loader", "org.quiltmc.quilt-loader" }));
        Component game(list.get(), "net.minecraft");
        QVERIFY(!game.isKnownModloader());
        QVERIFY(game.knownConflictingComponents().isEmpty());
        game.setOrder(5);
        QCOMPARE(game.getOrder(), 5);
        QCOMPARE(Component(list.get(), "x").getOrder(), 0);
    }
};

// No window system is needed. The moc include below is, because the Q_OBJECT class is defined in a
// source file.
QTEST_GUILESS_MAIN(ComponentTest)
#include "tst_Component.moc"
