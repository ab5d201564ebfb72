#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include "modplatform/PackExportFixture.h"
#include "modplatform/PackImportFixture.h"
#include "support/ui/WhenModal.h"

#include "modindex/Hashing.h"
#include "modplatform/flame/FlamePackExportTask.h"
#include "modplatform/modrinth/ModrinthPackExportTask.h"
#include "ui/ApplicationLists.h"
#include "ui/InterfaceSeams.h"
#include "ui/dialogs/OptionalModDialog.h"
#include "ui/download/ButtonClicks.h"
#include "ui/download/UntrustedModsDialog.h"

using Provider = ModPlatform::ResourceProvider;

// Instances of either platform, made here as a player's would be, exported as a pack of their
// platform and installed again by the instance import with the importers and the optional-files
// dialog the program wires: the new instance has the same files with the same digests, the same
// game version and the same loader.
class PackRoundTripTest : public QObject, public PackImportFixture {
    Q_OBJECT

    PackExportInstance m_source;

    // SHA-512 of every file below a game folder, without the platform records, which each
    // import writes its own way.
    static QMap<QString, QString> digests(const QString &game)
    {
        QMap<QString, QString> out;
        for (const QString &file : filesBelow(game)) {
            if (!file.startsWith("mods/.index/"))
                out.insert(file, sha512(TestFiles::read(FS::PathCombine(game, file))));
        }
        return out;
    }

    // What Modrinth answers for the file: its version, with both digests of the file as the
    // platform gives them.
    void publishWithDigests(const PackFile &file)
    {
        publishOnModrinth(file);
        QJsonObject version = mrVersions.value(sha512(file.bytes));
        QJsonArray versionFiles = version.value("files").toArray();
        QJsonObject versionFile = versionFiles.first().toObject();
        QJsonObject hashes = versionFile.value("hashes").toObject();
        hashes.insert("sha1", sha1(file.bytes));
        versionFile.insert("hashes", hashes);
        versionFile.insert("size", file.bytes.size());
        versionFiles.replace(0, versionFile);
        version.insert("files", versionFiles);
        mrVersions.insert(sha1(file.bytes), version);
        mrVersions.insert(sha512(file.bytes), version);
    }

    // CurseForge knows these files of the game folder by their fingerprint.
    void answerFingerprints(const QList<QPair<QString, PackFile>> &known)
    {
        QJsonArray exactMatches;
        for (const auto &[path, file] : known) {
            const QString fingerprint = Hashing::hash(m_source.game(path), Hashing::Algorithm::Murmur2);
            exactMatches.append(QJsonObject{{"id", file.fileId},
                                            {"file", QJsonObject{{"fileFingerprint", fingerprint.toLongLong()},
                                                                 {"modId", file.projectId},
                                                                 {"id", file.fileId},
                                                                 {"isAvailable", true}}}});
        }
        curseForge->route("POST", "/v1/fingerprints",
                          FakeReply::json(QJsonDocument(QJsonObject{{"data", QJsonObject{{"exactMatches", exactMatches}}}})));
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        QVERIFY(setUp());
        // The program's wiring over the fixture's: its importers find the instances in the
        // application's list, which is the fixture's here.
        ApplicationLists::install(nullptr, &staging->list());
        InterfaceSeams::install({});
    }
    void cleanup()
    {
        InterfaceSeams::remove();
        ApplicationLists::install(nullptr, nullptr);
        m_source.instance.reset();
        tearDown();
    }

    void exportedAndImportedAgain_data()
    {
        QTest::addColumn<Provider>("provider");
        QTest::addColumn<QString>("loader");
        QTest::addColumn<QString>("loaderVersion");
        QTest::newRow("Modrinth, Fabric") << Provider::MODRINTH << "net.fabricmc.fabric-loader" << "0.15.0";
        QTest::newRow("Modrinth, Forge") << Provider::MODRINTH << "net.minecraftforge" << "47.2.0";
        QTest::newRow("CurseForge, Forge") << Provider::FLAME << "net.minecraftforge" << "47.2.0";
        QTest::newRow("CurseForge, Fabric") << Provider::FLAME << "net.fabricmc.fabric-loader" << "0.15.0";
    }

    void exportedAndImportedAgain()
    {
        QFETCH(Provider, provider);
        QFETCH(QString, loader);
        QFETCH(QString, loaderVersion);

        // As the instance list has it: nobody opened the instance, so its component list is unread.
        QVERIFY(m_source.createUnread(env->path("source/inst"),
                                      PackExportInstance::componentsFile({{"net.minecraft", "1.20.1"}, {loader, loaderVersion}})));
        const PackFile alpha{10, 100, "alpha.jar", "alpha mod"};
        const PackFile beta{20, 200, "beta.jar", "beta mod"};
        const PackFile looks{30, 300, "looks.zip", resourcePackZip(), 12};
        for (const PackFile &file : {alpha, beta, looks}) {
            publish(file);
            if (provider == Provider::MODRINTH)
                publishWithDigests(file);
        }
        QVERIFY(m_source.write("mods/alpha.jar", alpha.bytes));
        // Installed from its platform: its record names it.
        if (provider == Provider::MODRINTH)
            QVERIFY(m_source.describe("alpha.jar", provider, "mr10", "v100", "alpha", "Alpha", fileUrl(alpha)));
        else
            QVERIFY(m_source.describe("alpha.jar", provider, alpha.projectId, alpha.fileId, "alpha", "Alpha"));
        // Switched off by the player; a pack carries it as an optional file that stays off.
        QVERIFY(m_source.write("mods/beta.jar.disabled", beta.bytes));
        QVERIFY(m_source.write("resourcepacks/looks.zip", looks.bytes));
        // Files of the player's own that no platform knows travel in the overrides.
        QVERIFY(m_source.write("mods/local.jar", "a mod of my own"));
        QVERIFY(m_source.write("config/alpha.toml", "a = 1\n"));
        QVERIFY(m_source.write("options.txt", "lang:en_us\n"));
        const QMap<QString, QString> before = digests(m_source.game());
        const QStringList componentsBefore = components(m_source.instance->instanceRoot());

        QVERIFY(QDir().mkpath(env->path("exports")));
        std::unique_ptr<Task> exportTask;
        QString pack;
        if (provider == Provider::MODRINTH) {
            pack = env->path("exports/Pack.mrpack");
            exportTask = std::make_unique<ModrinthPackExportTask>("Pack", "1.0", "", true, m_source.instance.get(), pack,
                                                                  KVLZip::FilterFileFunction());
        } else {
            answerFingerprints({{"mods/beta.jar.disabled", beta}, {"resourcepacks/looks.zip", looks}});
            pack = env->path("exports/Pack.zip");
            FlamePackExportOptions options;
            options.name = "Pack";
            options.version = "1.0";
            options.author = "Someone";
            options.optionalFiles = true;
            options.instance = m_source.instance.get();
            options.outputPath = pack;
            exportTask = std::make_unique<FlamePackExportTask>(std::move(options));
        }
        QVERIFY(PlatformFakes::run(*exportTask, 60000));
        QVERIFY2(exportTask->wasSuccessful(), qPrintable(exportTask->failReason()));

        // The player leaves the optional file unchosen, as it was.
        QStringList offered;
        whenModal<OptionalModDialog>(this, [&offered](OptionalModDialog *dialog) {
            auto *list = dialog->findChild<QListWidget *>("list");
            for (int row = 0; row < list->count(); ++row)
                offered << list->item(row)->text() + (list->item(row)->checkState() == Qt::Checked ? " ticked" : "");
            QTest::mouseClick(dialog->findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        // The player's own mod comes inside the pack's archive: the player confirms it.
        QStringList untrusted;
        whenModal<UntrustedModsDialog>(this, [&untrusted](UntrustedModsDialog *dialog) {
            auto *list = dialog->findChild<QListWidget *>("modList");
            for (int row = 0; row < list->count(); ++row)
                untrusted << list->item(row)->text();
            auto *confirm = dialog->findChild<QCheckBox *>("confirmCheckbox");
            QTRY_VERIFY_WITH_TIMEOUT(confirm->isEnabled(), 10000);
            clickIndicator(confirm);
            QTest::mouseClick(dialog->findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        const Outcome imported = import(pack, {}, "Pack", "1.0");
        QCOMPARE(imported.reason, QString());
        QCOMPARE(imported.state, Task::State::Succeeded);
        const QString root = onlyInstance();
        QVERIFY(!root.isEmpty());

        QCOMPARE(components(root), componentsBefore);
        QCOMPARE(digests(FS::PathCombine(root, "minecraft")), before);
        QCOMPARE(offered, QStringList({"mods/beta.jar"}));
        QVERIFY2(untrusted.contains("mods/local.jar (inside the pack's archive)"), qPrintable(untrusted.join("; ")));
        // The platform's files were entries of the pack that the import fetched, not overrides.
        for (const PackFile &file : {alpha, beta, looks})
            QCOMPARE(fileRequests(file.name), 1);
    }
};

QTEST_MAIN(PackRoundTripTest)
#include "tst_PackRoundTrip.moc"
