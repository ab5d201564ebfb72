/*
 * Checks how a file or folder on disk is turned into a resource and how changes to the resource
 * act on the disk. The first tests cover what is read from the path: type, name, enabled state and
 * size. The later ones cover sorting, renaming to enable or disable, compatibility issues and
 * deletion together with the metadata record. All tests share one temporary folder and stay apart
 * by using different names or subfolders in it. Test mode and the trash helper are set up once,
 * before the first test runs.
 */
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "ContentFixture.h"
#include "content/Mod.h"
#include "content/Resource.h"
#include "support/TestFiles.h"
#include "support/TrashInTempDir.h"

using namespace content_fixture;

class ResourceTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;
    // Created in initTestCase() and not with the object, so that test mode is already on. Being
    // declared after m_tmp, it is destroyed before the temporary folder is removed.
    std::unique_ptr<TrashInTempDir> m_trash;

    // Builds a path inside the temporary folder without creating anything; the name may contain
    // subfolders.
    QString path(const QString &name) const { return QDir(m_tmp.path()).filePath(name); }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        m_trash = std::make_unique<TrashInTempDir>();
    }

    void parsesTheFileName_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<ResourceType>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("originalName");
        QTest::newRow("jar") << "Example.jar" << ResourceType::ZIPFILE << "Example" << true << "Example.jar";
        // Two suffixes are cut in turn: Example.jar.disabled gives the original name Example.jar,
        // and from that the type and the display name Example.
        QTest::newRow("disabled jar") << "Example.jar.disabled" << ResourceType::ZIPFILE << "Example" << false
                                      << "Example.jar";
        QTest::newRow("zip") << "pack.zip" << ResourceType::ZIPFILE << "pack" << true << "pack.zip";
        // Suffixes are matched with their letter case, so .JAR is an ordinary file that keeps its
        // full name.
        QTest::newRow("upper-case suffix") << "Example.JAR" << ResourceType::SINGLEFILE << "Example.JAR" << true
                                           << "Example.JAR";
        // An upper-case .DISABLED is not the marker either, so the file counts as enabled.
        QTest::newRow("upper-case disabled") << "Example.jar.DISABLED" << ResourceType::SINGLEFILE
                                             << "Example.jar.DISABLED" << true << "Example.jar.DISABLED";
        QTest::newRow("nilmod") << "pack.nilmod" << ResourceType::ZIPFILE << "pack" << true << "pack.nilmod";
        QTest::newRow("litemod") << "x.litemod" << ResourceType::LITEMOD << "x" << true << "x.litemod";
        QTest::newRow("plain file") << "notes.txt" << ResourceType::SINGLEFILE << "notes.txt" << true << "notes.txt";
    }
    void parsesTheFileName()
    {
        QFETCH(QString, fileName);
        // Five bytes, which the size check below expects.
        QVERIFY(TestFiles::write(path(fileName), "12345"));
        Resource resource{QFileInfo(path(fileName))};
        QFETCH(ResourceType, type);
        QFETCH(QString, name);
        QFETCH(bool, enabled);
        QFETCH(QString, originalName);
        QCOMPARE(resource.type(), type);
        QCOMPARE(resource.name(), name);
        QCOMPARE(resource.enabled(), enabled);
        QCOMPARE(resource.getOriginalFileName(), originalName);
        // The internal id is the name as it is on disk, so a disabled file keeps its .disabled
        // here, unlike in the original file name.
        QCOMPARE(resource.internalId(), fileName);
        QCOMPARE(resource.sizeValue(), 5);
        QVERIFY(resource.valid());
        // The rows share a folder, so without this Example.jar would still be there when
        // Example.jar.disabled is tested.
        QVERIFY(QFile::remove(path(fileName)));
    }

    void missingPathIsInvalid()
    {
        // A missing file is no error at construction; it shows through the type and valid().
        Resource resource{QFileInfo(path("gone.jar"))};
        QCOMPARE(resource.type(), ResourceType::UNKNOWN);
        QVERIFY(!resource.valid());
    }

    void foldersCountTheirVisibleEntries()
    {
        QVERIFY(TestFiles::write(path("one/a.txt")));
        // Must not be counted: the folder holds two files, but its size is 1.
        QVERIFY(TestFiles::write(path("one/.hidden")));
        QVERIFY(QDir().mkpath(path("empty")));
        Resource one{QFileInfo(path("one"))};
        QCOMPARE(one.type(), ResourceType::FOLDER);
        QCOMPARE(one.sizeValue(), 1);
        QCOMPARE(one.sizeText(), QStringLiteral("1 item"));
        Resource empty{QFileInfo(path("empty"))};
        QCOMPARE(empty.sizeText(), QStringLiteral("0 items"));

        // Mods differ: a folder named *.disabled is a disabled mod, though it cannot be enabled.
        QVERIFY(QDir().mkpath(path("X.disabled")));
        Mod folderMod{QFileInfo(path("X.disabled"))};
        QVERIFY(!folderMod.enabled());
        QVERIFY(!folderMod.enable(EnableAction::ENABLE));
    }

    void sortsByNameSizeAndEnabled()
    {
        QVERIFY(TestFiles::write(path("sort/The Mod.jar"), "1"));
        // The order ignores a leading The, also when it is misspelt as teh and followed by two
        // spaces. By their full names modc would come first, as m precedes t.
        QVERIFY(TestFiles::write(path("sort/teh  mod b.jar"), "1"));
        QVERIFY(TestFiles::write(path("sort/modc.jar"), "123456789"));
        QVERIFY(TestFiles::write(path("sort/off.jar.disabled")));
        QVERIFY(QDir().mkpath(path("sort/folder")));
        Resource theMod{QFileInfo(path("sort/The Mod.jar"))};
        Resource tehMod{QFileInfo(path("sort/teh  mod b.jar"))};
        Resource modc{QFileInfo(path("sort/modc.jar"))};
        Resource off{QFileInfo(path("sort/off.jar.disabled"))};
        Resource folder{QFileInfo(path("sort/folder"))};

        QVERIFY(theMod.compare(tehMod, SortType::NAME) < 0);  // "Mod" before "mod b"
        QVERIFY(tehMod.compare(modc, SortType::NAME) < 0);    // "mod b" before "modc"
        // The empty folder ranks below a file of one byte, and the file of nine bytes ranks above
        // both.
        QVERIFY(folder.compare(theMod, SortType::SIZE) < 0);
        QVERIFY(modc.compare(folder, SortType::SIZE) > 0);
        QVERIFY(modc.compare(theMod, SortType::SIZE) > 0);
        // Disabled resources come before enabled ones.
        QVERIFY(off.compare(modc, SortType::ENABLED) < 0);
        // Two enabled files are equal here; the name is not used to break the tie.
        QCOMPARE(modc.compare(theMod, SortType::ENABLED), 0);
        QVERIFY(theMod.applyFilter(QRegularExpression("Mo")));
        QVERIFY(!theMod.applyFilter(QRegularExpression("xyz")));
    }

    void enablesAndDisablesByRenaming()
    {
        QVERIFY(TestFiles::write(path("toggle/a.jar"), "new"));
        Resource resource{QFileInfo(path("toggle/a.jar"))};
        // Enabling what is already enabled returns false and leaves the file where it is.
        QVERIFY(!resource.enable(EnableAction::ENABLE));
        QVERIFY(QFileInfo::exists(path("toggle/a.jar")));

        // Disabling renames the file on disk, and the resource follows it: the id changes along
        // with the file name, so code that holds the old id must look it up again.
        QVERIFY(resource.enable(EnableAction::TOGGLE));
        QVERIFY(!resource.enabled());
        QCOMPARE(resource.internalId(), QStringLiteral("a.jar.disabled"));
        QVERIFY(QFileInfo::exists(path("toggle/a.jar.disabled")));
        QVERIFY(!QFileInfo::exists(path("toggle/a.jar")));

        QVERIFY(resource.enable(EnableAction::ENABLE));
        QVERIFY(resource.enabled());
        QCOMPARE(resource.internalId(), QStringLiteral("a.jar"));
    }

    void disablingBesideADisabledTwinKeepsAnEnableableName()
    {
        QVERIFY(TestFiles::write(path("twin/a.jar"), "new"));
        QVERIFY(TestFiles::write(path("twin/a.jar.disabled"), "old"));
        Resource resource{QFileInfo(path("twin/a.jar"))};
        // The usual name a.jar.disabled is taken by another file, which must not be overwritten.
        // The resource gets some other free name, and the checks leave open which one.
        QVERIFY(resource.enable(EnableAction::DISABLE));
        QVERIFY(!resource.enabled());
        QVERIFY(resource.internalId().endsWith(".disabled"));
        QCOMPARE(TestFiles::read(path("twin/a.jar.disabled")), QByteArray("old"));
        // With .disabled cut off, the new name must still end in a known archive suffix, or the
        // type would change.
        QCOMPARE(resource.type(), ResourceType::ZIPFILE);

        // Enabling works from the substitute name too. The contents, new and old, tell which file
        // ended up where.
        QVERIFY(resource.enable(EnableAction::ENABLE));
        QCOMPARE(TestFiles::read(resource.fileInfo().absoluteFilePath()), QByteArray("new"));
        QVERIFY(resource.fileInfo().fileName().endsWith(".jar"));
        QCOMPARE(TestFiles::read(path("twin/a.jar.disabled")), QByteArray("old"));
    }

    void issuesFollowTheGameVersion()
    {
        QVERIFY(TestFiles::write(path("issues/a.jar")));
        Resource resource{QFileInfo(path("issues/a.jar"))};
        FakeOwner owner;
        Packwiz::V1::Mod meta;
        meta.slug = "a";
        meta.project_id = "1";
        resource.setMetadata(meta);
        resource.updateIssues(&owner);
        // A record without game versions says nothing about compatibility, so it raises no issue.
        QVERIFY(resource.issues().isEmpty());

        meta.mcVersions = {"1.19.4"};
        resource.setMetadata(meta);
        // Called twice on purpose: the list must be built anew each time, or the same message
        // would appear twice.
        resource.updateIssues(&owner);
        resource.updateIssues(&owner);
        QCOMPARE(resource.issues(), QStringList{"Not marked as compatible with the instance's game version."});

        // The record stays as it was; just the owner's version changes, and the next update has to
        // clear the issue.
        owner.version = "1.19.4";
        resource.updateIssues(&owner);
        QVERIFY(resource.issues().isEmpty());
        // An update without an owner has no game version to compare with and must leave the list
        // empty.
        resource.updateIssues(nullptr);
        QVERIFY(resource.issues().isEmpty());
    }

    void destroyKeepsOrRemovesOnlyItsOwnMetadata()
    {
        const QDir index(path("destroy/.index"));
        QVERIFY(TestFiles::write(path("destroy/a.jar")));
        QVERIFY(TestFiles::write(path("destroy/b.jar")));
        QVERIFY(TestFiles::write(path("destroy/c.jar")));
        writeMetadata(index, "a", "a.jar");
        writeMetadata(index, "b", "b.jar");
        // A project whose slug happens to be the display name of an unrelated file.
        writeMetadata(index, "c", "other.jar");

        Resource a{QFileInfo(path("destroy/a.jar"))};
        a.setMetadata(Packwiz::V1::getIndexForMod(index, QStringLiteral("a")));
        // The second argument keeps the record: the file goes, but a.pw.toml stays.
        QVERIFY(a.destroy(index, true));
        QVERIFY(!a.valid());
        QVERIFY(!QFileInfo::exists(path("destroy/a.jar")));
        QVERIFY(QFileInfo::exists(index.filePath("a.pw.toml")));

        Resource b{QFileInfo(path("destroy/b.jar"))};
        b.setMetadata(Packwiz::V1::getIndexForMod(index, QStringLiteral("b")));
        // By default the record is removed along with the file.
        QVERIFY(b.destroy(index));
        QVERIFY(!QFileInfo::exists(index.filePath("b.pw.toml")));

        Resource c{QFileInfo(path("destroy/c.jar"))};
        // No metadata was set on this resource, and the record named c belongs to other.jar. A
        // match by display name alone must not delete it.
        QVERIFY(c.destroy(index, false, false));
        QVERIFY(QFileInfo::exists(index.filePath("c.pw.toml")));
    }
};

// Nothing here draws or holds pixmaps, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(ResourceTest)
#include "tst_Resource.moc"
