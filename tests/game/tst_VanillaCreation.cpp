/*
 * Runs the creation task for a vanilla game instance from end to end against a fake web service
 * and checks what lands on disk. Each run gets its own environment, server and published metadata,
 * and the two URL overrides point the code at that server. The task is wrapped by the staging
 * fixture and run to its end, then the result is read back three ways: through the instance list,
 * through the component list, and from the stored JSON. The same checks run with and without a
 * loader component.
 */
#include "game/InstanceTestSupport.h"
#include "game/ProfileTestSupport.h"
#include "support/InstanceStagingFixture.h"

#include "versions/BaseVersion.h"
#include "game/Component.h"
#include "game/VanillaCreationTask.h"
#include "instances/InstanceList.h"
#include "core/GlobalSettingKeys.h"

#include <QCryptographicHash>
#include <QTest>

namespace {

// A version whose display name differs from its id, as the version lists give them.
class NamedVersion final : public BaseVersion {
public:
    NamedVersion(QString id, QString name) : m_id(std::move(id)), m_name(std::move(name)) {}
    // The descriptor ends up as the stored component version, while name() appears in the status
    // text, so the two must differ for a mix-up to show.
    QString descriptor() const override { return m_id; }
    QString name() const override { return m_name; }
    QString typeString() const override { return QStringLiteral("release"); }

private:
    QString m_id, m_name;
};

}  // namespace

// Holds the environment, server and metadata as pointers so that init() can build them afresh for
// each data row and cleanup() can drop them in a fixed order.
class VanillaCreationTest : public QObject {
    Q_OBJECT

    std::unique_ptr<GameTestEnvironment> env;
    std::unique_ptr<FakeWebService> server;
    std::unique_ptr<FakeMetaServer> meta;

private slots:
    // Runs once for the whole class, unlike init(), which Qt Test calls again before each data
    // row.
    void initTestCase() { MinecraftInstance::registerWithInstanceList(); }

    void init()
    {
        // The order matters: the settings are registered before they are set, and the server is
        // started before its base URL is read.
        env = std::make_unique<GameTestEnvironment>();
        GameInstanceTests::registerGameSettings(*env->settings());
        env->settings()->registerSetting(GlobalSettingKeys::InstRenamingMode);
        server = std::make_unique<FakeWebService>();
        QVERIFY(server->start());
        env->set("MetaURLOverride", server->baseUrl() + "/v1/");
        env->set("ResourceURLOverride", server->baseUrl() + "/objects/");

        // The metadata is built on the running server and published last, after the game and the
        // loader version have been added.
        meta = std::make_unique<FakeMetaServer>(*server);
        meta->addGameWithFiles("1.20.1");
        meta->addVersion("org.example.loader", { { "version", "2.0" }, { "name", "Example Loader" } });
        meta->publish();
    }
    void cleanup()
    {
        // Teardown reverses init(): the metadata was built on the server, and the settings in the
        // environment carry the server's address.
        meta.reset();
        server.reset();
        env.reset();
    }

    void createsACompleteInstanceThroughStaging_data()
    {
        QTest::addColumn<bool>("withLoader");
        QTest::newRow("game only") << false;
        QTest::newRow("with a loader") << true;
    }
    void createsACompleteInstanceThroughStaging()
    {
        QFETCH(bool, withLoader);
        const QString instances = env->path("instances");
        InstanceStagingFixture staging(instances, env->settings());
        InstanceList &list = staging.list();

        auto version = std::make_shared<NamedVersion>("1.20.1", "Minecraft 1.20.1 (release)");
        // The loader is passed as a component id plus a version; without it the shorter
        // constructor is used and one component is expected instead of two.
        auto *task = withLoader ? new VanillaCreationTask(version, "org.example.loader",
                                                          std::make_shared<NamedVersion>("2.0", "Loader 2.0"))
                                : new VanillaCreationTask(version);
        task->setName("Fresh World");
        task->setIconKey("grass");
        QStringList statuses;
        // Connected before the run, since a status emitted earlier would be lost.
        connect(task, &Task::status, this, [&statuses](const QString &text) { statuses << text; });
        const std::unique_ptr<Task> wrapper = staging.wrap(task);
        QVERIFY(InstanceStagingFixture::run(*wrapper, 30000));
        // Checked apart from run() so that a failed task prints its own reason.
        QVERIFY2(wrapper->wasSuccessful(), qPrintable(wrapper->failReason()));
        QVERIFY(statuses.contains("Creating instance from version Minecraft 1.20.1 (release)"));

        // The single folder name doubles as the instance id below. QDir::Hidden is not given, so
        // hidden folders are not counted.
        const auto folders = QDir(instances).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(folders.size(), 1);
        // The cast gives null for an unknown id as well as for another instance type, and the next
        // check stops the test in both cases.
        auto *instance = dynamic_cast<MinecraftInstance *>(list.getInstanceById(folders.first()));
        QVERIFY(instance);
        QCOMPARE(instance->name(), QString("Fresh World"));
        QCOMPARE(instance->iconKey(), QString("grass"));
        QVERIFY(QFile::exists(instance->instanceRoot() + "/instance.cfg"));
        QVERIFY(QDir(instance->gameRoot()).exists());

        auto *components = instance->getPackProfile();
        QVERIFY(components->load().success);
        QCOMPARE(components->size(), withLoader ? 2 : 1);
        QCOMPARE(components->getComponent(0)->getID(), QString("net.minecraft"));
        if (withLoader) {
            QCOMPARE(components->getComponent(1)->getID(), QString("org.example.loader"));
        }
        // Reads the raw file as well, to check what was written and not just what the loader of
        // components makes of it.
        QFile file(instance->instanceRoot() + "/kvl-pack.json");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const auto stored = QJsonDocument::fromJson(file.readAll()).object().value("components").toArray();
        // The component keeps the version's id, the status its display name.
        QCOMPARE(stored.at(0).toObject().value("version").toString(), QString("1.20.1"));
        QCOMPARE(stored.at(0).toObject().value("important").toBool(), true);
        if (withLoader) {
            QCOMPARE(stored.at(1).toObject().value("version").toString(), QString("2.0"));
            // A missing key also reads as false here, so this passes whether the flag is stored as
            // false or left out.
            QCOMPARE(stored.at(1).toObject().value("important").toBool(), false);
        }
        // The game files came with the instance.
        QVERIFY(QFile::exists(env->path("assets/indexes/5.json")));
        // Both paths lie beside the instances folder, not inside the new instance.
        QVERIFY(QFile::exists(env->path("libraries/com/mojang/minecraft/1.20.1/minecraft-1.20.1-client.jar")));
    }
};

QTEST_GUILESS_MAIN(VanillaCreationTest)
#include "tst_VanillaCreation.moc"
