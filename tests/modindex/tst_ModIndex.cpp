/*
 * Pins the texts, numbers, order and defaults of the ModPlatform enums, flags and records. Most
 * tests are pairs: a function ending in _data fills a table, and the slot of the same name runs
 * once per row, converting the value and, in several tests, converting it back. The tests share no
 * state, so they can run in any order. Values outside an enum are cast in on purpose to fix what
 * the conversions return for them.
 */
#include <QTest>

#include "modindex/ModIndex.h"

using namespace ModPlatform;

// QTest's columns and QFETCH carry values as meta types. The macro has to stand outside any
// namespace, hence the full names.
Q_DECLARE_METATYPE(ModPlatform::ModLoaderTypes)
Q_DECLARE_METATYPE(ModPlatform::ModLoaderType)
Q_DECLARE_METATYPE(ModPlatform::Side)
Q_DECLARE_METATYPE(ModPlatform::DependencyType)
Q_DECLARE_METATYPE(ModPlatform::ResourceType)

// The texts below are stored in metadata files and sent to the platforms, so each one is pinned.
class ModIndexTest : public QObject {
    Q_OBJECT

private slots:
    void loaderList_data()
    {
        QTest::addColumn<ModLoaderTypes>("flags");
        QTest::addColumn<QList<ModLoaderType>>("expected");

        // The flags hold no order, so the list has its own: Quilt comes first although its bit,
        // 32, is above Fabric's 16.
        QTest::newRow("Quilt before Fabric") << (Fabric | Quilt) << QList<ModLoaderType>{Quilt, Fabric};
        // DataPack is a flag but not a loader, so alone it gives the same empty list as no flags.
        QTest::newRow("data pack alone") << ModLoaderTypes(DataPack) << QList<ModLoaderType>{};
        QTest::newRow("no loader") << ModLoaderTypes() << QList<ModLoaderType>{};
        QTest::newRow("data pack is skipped among others") << (DataPack | Forge) << QList<ModLoaderType>{Forge};
        // 0xFFF sets the twelve bits from 1 to 2048, yet eleven loaders come back, since DataPack
        // is left out.
        QTest::newRow("every bit") << ModLoaderTypes(0xFFF)
                                   << QList<ModLoaderType>{NeoForge, Forge,  Cauldron,     LiteLoader, Quilt, Fabric,
                                                           Babric,   BTA,    LegacyFabric, Ornithe,    Rift};
    }
    void loaderList()
    {
        QFETCH(ModLoaderTypes, flags);
        QFETCH(QList<ModLoaderType>, expected);
        QCOMPARE(modLoaderTypesToList(flags), expected);
    }

    void loaderNames_data()
    {
        QTest::addColumn<int>("loader");
        QTest::addColumn<QString>("name");
        // Written as plain numbers, so that renumbering a loader makes a row fail even if its name
        // still converts both ways.
        QTest::addColumn<int>("fromName");  // what the name reads back as

        QTest::newRow("neoforge") << int(NeoForge) << "neoforge" << 1;
        QTest::newRow("forge") << int(Forge) << "forge" << 2;
        QTest::newRow("cauldron") << int(Cauldron) << "cauldron" << 4;
        QTest::newRow("liteloader") << int(LiteLoader) << "liteloader" << 8;
        QTest::newRow("fabric") << int(Fabric) << "fabric" << 16;
        QTest::newRow("quilt") << int(Quilt) << "quilt" << 32;
        // The one row whose loader has a name that doesn't lead back to it: "datapack" reads as 0.
        QTest::newRow("datapack is named but not read back") << int(DataPack) << "datapack" << 0;
        QTest::newRow("babric") << int(Babric) << "babric" << 128;
        QTest::newRow("bta") << int(BTA) << "bta-babric" << 256;
        QTest::newRow("legacy-fabric") << int(LegacyFabric) << "legacy-fabric" << 512;
        QTest::newRow("ornithe") << int(Ornithe) << "ornithe" << 1024;
        QTest::newRow("rift") << int(Rift) << "rift" << 2048;
        // Fabric and Forge together are 16 + 2 = 18, which is no single loader, so the name is
        // empty, and an empty name reads as 0.
        QTest::newRow("two bits have no name") << int(Fabric | Forge) << "" << 0;
        QTest::newRow("no loader") << 0 << "" << 0;
        // 1 << 12 is 4096, the first bit above Rift's 2048.
        QTest::newRow("unknown bit") << (1 << 12) << "" << 0;
    }
    void loaderNames()
    {
        QFETCH(int, loader);
        QFETCH(QString, name);
        QFETCH(int, fromName);
        QCOMPARE(getModLoaderAsString(ModLoaderType(loader)), name);
        QCOMPARE(int(getModLoaderFromString(name)), fromName);
    }

    // The match is exact: a capital letter or a leading space gives 0, the same as no loader.
    void loaderFromString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("loader");
        QTest::newRow("exact") << "fabric" << int(Fabric);
        QTest::newRow("capital first letter") << "Fabric" << 0;
        QTest::newRow("upper case") << "FORGE" << 0;
        QTest::newRow("surrounding space") << " quilt" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("datapack") << "datapack" << 0;
    }
    void loaderFromString()
    {
        QFETCH(QString, text);
        QFETCH(int, loader);
        QCOMPARE(int(getModLoaderFromString(text)), loader);
    }

    void providers()
    {
        QCOMPARE(QByteArray(ProviderCapabilities::name(ResourceProvider::MODRINTH)), QByteArray("modrinth"));
        // The stored name differs from the constant, so neither can be derived from the other.
        QCOMPARE(QByteArray(ProviderCapabilities::name(ResourceProvider::FLAME)), QByteArray("curseforge"));
        // For an unknown provider name() gives a null pointer, while readableName() and hashType()
        // below give empty values.
        QCOMPARE(ProviderCapabilities::name(ResourceProvider(2)), nullptr);

        QCOMPARE(ProviderCapabilities::readableName(ResourceProvider::MODRINTH), QStringLiteral("Modrinth"));
        QCOMPARE(ProviderCapabilities::readableName(ResourceProvider::FLAME), QStringLiteral("CurseForge"));
        QCOMPARE(ProviderCapabilities::readableName(ResourceProvider(7)), QString());

        // The comparison covers the order of the hash types too. The extra parentheses keep the
        // macro from splitting its arguments at the comma inside the braces.
        QCOMPARE(ProviderCapabilities::hashType(ResourceProvider::MODRINTH), (QStringList{"sha512", "sha1"}));
        QCOMPARE(ProviderCapabilities::hashType(ResourceProvider::FLAME), (QStringList{"sha1", "md5", "murmur2"}));
        QCOMPARE(ProviderCapabilities::hashType(ResourceProvider(2)), QStringList());

        // The id may be a number or a text.
        QCOMPARE(getMetaURL(ResourceProvider::FLAME, 238222), QStringLiteral("https://www.curseforge.com/projects/238222"));
        QCOMPARE(getMetaURL(ResourceProvider::MODRINTH, QStringLiteral("sodium")), QStringLiteral("https://modrinth.com/mod/sodium"));
        // An unknown provider gets the Modrinth form of the address, not an empty text.
        QCOMPARE(getMetaURL(ResourceProvider(5), QStringLiteral("x")), QStringLiteral("https://modrinth.com/mod/x"));
        QCOMPARE(QMetaType::fromType<ResourceProvider>().name(), "ModPlatform::ResourceProvider");
        // fromName() finds a type only under a registered name, so the optional must be registered
        // with exactly this spelling.
        QCOMPARE(QMetaType::fromName("std::optional<ModPlatform::ModLoaderTypes>"), QMetaType::fromType<std::optional<ModLoaderTypes>>());
    }

    void sides_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Side>("side");
        QTest::newRow("client") << "client" << ClientSide;
        QTest::newRow("server") << "server" << ServerSide;
        QTest::newRow("both") << "both" << UniversalSide;
        // Text that isn't exactly "client" or "server" means both sides; no row reads back as
        // NoSide.
        QTest::newRow("Client is not client") << "Client" << UniversalSide;
        QTest::newRow("empty") << "" << UniversalSide;
        QTest::newRow("unknown word") << "optional" << UniversalSide;
    }
    void sides()
    {
        QFETCH(QString, text);
        QFETCH(Side, side);
        QCOMPARE(SideUtils::fromString(text), side);
    }

    void sideTexts()
    {
        QCOMPARE(SideUtils::toString(ClientSide), QStringLiteral("client"));
        QCOMPARE(SideUtils::toString(ServerSide), QStringLiteral("server"));
        QCOMPARE(SideUtils::toString(UniversalSide), QStringLiteral("both"));
        // NoSide doesn't survive a round trip: it is written as an empty text, and sides_data
        // expects an empty text to read as UniversalSide.
        QCOMPARE(SideUtils::toString(NoSide), QString());
        QCOMPARE(SideUtils::toString(Side(9)), QString());
    }

    void dependencyTypes_data()
    {
        QTest::addColumn<DependencyType>("type");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << DependencyType::REQUIRED << "REQUIRED";
        QTest::newRow("1") << DependencyType::OPTIONAL << "OPTIONAL";
        QTest::newRow("2") << DependencyType::INCOMPATIBLE << "INCOMPATIBLE";
        QTest::newRow("3") << DependencyType::EMBEDDED << "EMBEDDED";
        QTest::newRow("4") << DependencyType::TOOL << "TOOL";
        QTest::newRow("5") << DependencyType::INCLUDE << "INCLUDE";
        QTest::newRow("6") << DependencyType::UNKNOWN << "UNKNOWN";
        // A value past the last entry is written like UNKNOWN.
        QTest::newRow("out of range") << DependencyType(7) << "UNKNOWN";
    }
    void dependencyTypes()
    {
        QFETCH(DependencyType, type);
        QFETCH(QString, text);
        QCOMPARE(DependencyTypeUtils::toString(type), text);
        // The value 7 is left out of the way back: its text is "UNKNOWN", which reads as UNKNOWN
        // and not as 7.
        if (int(type) <= 6)
            QCOMPARE(DependencyTypeUtils::fromString(text), type);
    }

    // Case is ignored here, unlike in the loader, side and release type names. Unmatched text
    // gives UNKNOWN.
    void dependencyTypeFromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<DependencyType>("type");
        QTest::newRow("lower case") << "required" << DependencyType::REQUIRED;
        QTest::newRow("mixed case") << "Embedded" << DependencyType::EMBEDDED;
        QTest::newRow("empty") << "" << DependencyType::UNKNOWN;
        QTest::newRow("other word") << "needed" << DependencyType::UNKNOWN;
    }
    void dependencyTypeFromText()
    {
        QFETCH(QString, text);
        QFETCH(DependencyType, type);
        QCOMPARE(DependencyTypeUtils::fromString(text), type);
    }

    void releaseTypes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("backToText");
        QTest::newRow("release") << "release" << 1 << "release";
        QTest::newRow("beta") << "beta" << 2 << "beta";
        QTest::newRow("alpha") << "alpha" << 3 << "alpha";
        // A failed match gives type 0, which is written as "unknown", so the original text is
        // lost.
        QTest::newRow("capital first letter") << "Release" << 0 << "unknown";
        // Reads as 0 just like other unmatched words, so the text still comes back unchanged.
        QTest::newRow("unknown is no entry") << "unknown" << 0 << "unknown";
        QTest::newRow("empty") << "" << 0 << "unknown";
    }
    void releaseTypes()
    {
        QFETCH(QString, text);
        QFETCH(int, type);
        QFETCH(QString, backToText);
        const IndexedVersionType read = IndexedVersionType::fromString(text);
        QCOMPARE(int(read.type), type);
        QCOMPARE(read.toString(), backToText);
        // 4 is one above alpha; it keeps its number but is written as "unknown".
        QCOMPARE(IndexedVersionType{IndexedVersionType::VersionType(4)}.toString(), QStringLiteral("unknown"));
    }

    void resourceTypeNames_data()
    {
        QTest::addColumn<ResourceType>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("importable");
        QTest::newRow("mod") << ResourceType::MOD << "mod" << true;
        QTest::newRow("resource pack") << ResourceType::RESOURCE_PACK << "resource pack" << true;
        QTest::newRow("shader pack") << ResourceType::SHADER_PACK << "shader pack" << true;
        // A modpack has an empty name, whereas UNKNOWN has a text of its own; neither can be
        // imported.
        QTest::newRow("modpack") << ResourceType::MODPACK << "" << false;
        QTest::newRow("data pack") << ResourceType::DATA_PACK << "data pack" << true;
        QTest::newRow("world save") << ResourceType::WORLD_SAVE << "world save" << true;
        QTest::newRow("texture pack") << ResourceType::TEXTURE_PACK << "texture pack" << true;
        QTest::newRow("unknown") << ResourceType::UNKNOWN << "unknown" << false;
    }
    void resourceTypeNames()
    {
        QFETCH(ResourceType, type);
        QFETCH(QString, name);
        QFETCH(bool, importable);
        QCOMPARE(ResourceTypeUtils::getName(type), name);
        // The count is 1 for a member of the set and 0 otherwise.
        QCOMPARE(ImportableResourceTypes.count(type) == 1, importable);
    }

    // The label is the name, then " for " and a game version unless the name holds one from the
    // list, then the dash, the number unless the name holds it, and the type in brackets unless it
    // is 0. The dash stays even when nothing follows it.
    void displayString_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("mcVersions");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("label");

        const QString dash = QString::fromUtf8(" \u2014 ");
        // "Foo 0.5.3" holds neither "1.20.1" nor the whole number "mc1.20.1-0.5.3", so both are
        // added.
        QTest::newRow("every part") << "Foo 0.5.3" << "mc1.20.1-0.5.3" << QStringList{"1.20.1"} << 1
                                    << "Foo 0.5.3 for 1.20.1" + dash + "mc1.20.1-0.5.3 [release]";
        QTest::newRow("name holds the game version") << "Foo 1.20.1" << "" << QStringList{"1.20.1"} << 0 << "Foo 1.20.1" + dash;
        // The second entry, "1.20", is in the name, which is enough to drop the " for " part.
        QTest::newRow("any game version in the name") << "Foo 1.20" << "2.0" << QStringList{"1.19", "1.20"} << 2
                                                      << "Foo 1.20" + dash + "2.0 [beta]";
        // The number is dropped, but the dash ends in a space and the bracket starts with one, so
        // two spaces meet.
        QTest::newRow("name holds the number") << "Foo 2.1" << "2.1" << QStringList{} << 3 << "Foo 2.1" + dash + " [alpha]";
        // "V2" isn't found in "Foo v2" because case counts, so the number is repeated.
        QTest::newRow("case-sensitive number") << "Foo v2" << "V2" << QStringList{} << 0 << "Foo v2" + dash + "V2";
        // 4 has no name of its own, yet as it isn't 0 it still gets a bracket.
        QTest::newRow("type above alpha") << "Foo" << "" << QStringList{} << 4 << "Foo" + dash + " [unknown]";
    }
    void displayString()
    {
        QFETCH(QString, name);
        QFETCH(QString, number);
        QFETCH(QStringList, mcVersions);
        QFETCH(int, type);
        QFETCH(QString, label);
        IndexedVersion version;
        version.version = name;
        version.version_number = number;
        version.mcVersion = mcVersions;
        // The cast lets the row with 4 through, which no named entry covers.
        version.version_type.type = IndexedVersionType::VersionType(type);
        QCOMPARE(version.displayString(), label);
    }

    void recordDefaults()
    {
        const IndexedPack pack;
        // A pack nobody has filled already names MODRINTH, so the provider can't tell whether it
        // was set.
        QCOMPARE(pack.provider, ResourceProvider::MODRINTH);
        // NoSide marks a side not yet set, which is distinct from the UniversalSide that an empty
        // text reads as.
        QCOMPARE(pack.side, NoSide);
        QVERIFY(!pack.versionsLoaded);
        QVERIFY(!pack.extraDataLoaded);
        QVERIFY(pack.addonId.isNull());

        const IndexedVersion version;
        QVERIFY(!version.addonId.isValid());
        QVERIFY(!version.fileId.isValid());
        // Versions start out preferred but not selected.
        QVERIFY(version.is_preferred);
        QVERIFY(!version.is_currently_selected);
        QCOMPARE(version.side, NoSide);
        QCOMPARE(version.version_type.type, IndexedVersionType::VersionType::Unknown);
        QCOMPARE(version.loaders, ModLoaderTypes());

        const Dependency dependency;
        QCOMPARE(dependency.type, DependencyType::UNKNOWN);
        QVERIFY(dependency.version.isEmpty());

        // Checked when compiling, so a changed underlying type or an added data member stops the
        // build.
        static_assert(sizeof(ResourceProvider) == 1 && sizeof(Side) == 1 && sizeof(DependencyType) == 1);
        // Two bytes are enough for a single loader up to 2048; the flag set built from it takes
        // four.
        static_assert(sizeof(IndexedVersionType) == 1 && sizeof(ModLoaderType) == 2 && sizeof(ModLoaderTypes) == 4);
    }
};

// The checks are plain value conversions, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(ModIndexTest)
#include "tst_ModIndex.moc"
