/*
 * Tests the settings classes from single Setting objects up to INISettingsObject, which stores
 * them in an INI file. Tests typically seed a file, register settings on it, change them, and then
 * read the file again through a separate INIFile to see what was really written. Registration
 * comes before use, because an id nobody registered reads as nothing and cannot be set. Two-object
 * tests link a global and an instance file through overrides and passthroughs, and the last group
 * covers folder settings with their bookmark companions. All tests share one temporary folder,
 * which is emptied after each of them.
 */
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "core/INIFile.h"
#include "core/INISettingsObject.h"
#include "core/OverrideSetting.h"
#include "core/PassthroughSetting.h"
#include "core/SecurityBookmarkFileAccess.h"
#include "core/Setting.h"
#include "core/SettingKey.h"
#include "support/TestFiles.h"

namespace {

// Parses the file afresh on each call, so a check sees what is on disk and not what a settings
// object holds in memory.
INIFile onDisk(const QString &path)
{
    INIFile ini;
    ini.loadFile(path);
    return ini;
}

// One folder setting with its bookmark companion; the default lies outside the working
// folder so that the default rule is seen on its own.
struct FolderSettings {
    // The companion is found by name: the folder's id followed by "Bookmark". Both must be
    // registered before a folder outside the working folder can be set.
    explicit FolderSettings(const QString &file, const QString &defaultFolder) : settings(file)
    {
        settings.registerSetting("InstanceDir", defaultFolder);
        bookmark = settings.registerSetting("InstanceDirBookmark", QByteArray());
    }
    // Reads the companion directly, so a test can compare the stored bookmark with the folder that
    // the settings object reports.
    QByteArray stored() const { return bookmark->get().toByteArray(); }
    INISettingsObject settings;
    std::shared_ptr<Setting> bookmark;
};

}  // namespace

class SettingsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_oldCurrent;
    // Gives an absolute path in the shared temporary folder, so it stays valid whatever the
    // current directory is.
    QString path(const QString &relative) const { return m_dir.filePath(relative); }

private slots:
    void initTestCase()
    {
        // Test mode points QStandardPaths at separate locations, away from the user's own
        // settings.
        QStandardPaths::setTestModeEnabled(true);
        m_oldCurrent = QDir::currentPath();
    }
    void init()
    {
        // The current directory is part of what is tested: relative folders such as "inside"
        // resolve against it, and folders below it need no bookmark. Each test therefore starts in
        // a new, empty "work".
        QDir().mkpath(path("work"));
        QDir::setCurrent(path("work"));
    }
    void cleanup()
    {
        // Leave the folder before deleting it, so the process does not stay in a removed
        // directory. The root is then made again because m_dir keeps naming the same path for the
        // next test.
        QDir::setCurrent(m_oldCurrent);
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
    }

    void plainSetting()
    {
        INISettingsObject settings(path("s.cfg"));
        auto setting = settings.registerSetting(QStringList{"Width", "OldWidth"}, 640);
        QSignalSpy changed(&settings, &SettingsObject::SettingChanged);
        QSignalSpy reset(&settings, &SettingsObject::settingReset);
        QCOMPARE(setting->get().toInt(), 640);
        // 640 is already the value in force through the default, so setting it emits nothing and
        // does not even create the file.
        setting->set(640);
        QCOMPARE(changed.count(), 0);
        QVERIFY(!QFile::exists(path("s.cfg")));
        setting->reset();
        QCOMPARE(reset.count(), 1);

        // A Setting that belongs to no settings object has nowhere to store a value: set() has no
        // effect and get() keeps giving the default.
        Setting loose(QStringList{"Loose"}, "d");
        loose.set("x");
        QCOMPARE(loose.get().toString(), QString("d"));
    }

    // A key registers under its id and older ids with its default, and reads and writes its type.
    void typedKeys()
    {
        static constexpr SettingKey<int> width{"Width", 640, OlderIds("OldWidth", "OlderWidth")};
        static constexpr SettingKey<QString> title{"Title"};
        static constexpr SettingKey<QString> theme{"Theme", "dark"};
        static constexpr SettingKey<qint64> played{"Played", 0};
        static constexpr SettingKey<int> chosen{"Chosen", SettingDefault::None};
        static constexpr SettingKey<int> computed{"Computed", SettingDefault::AtRegistration};
        // Only the oldest of the three width ids is in the file, so reading has to go through the
        // whole list to find 800. 5000000000 is above 2147483647, the largest 32-bit int, so it
        // shows that the qint64 key keeps its full width.
        QVERIFY(TestFiles::write(path("s.cfg"), "[General]\nConfigVersion=1.3\nOlderWidth=800\nPlayed=5000000000\n"));

        INISettingsObject settings(path("s.cfg"));
        settings.registerSettings(width, title, theme, played, chosen);
        settings.registerSetting(computed, 7);
        QCOMPARE(settings.getSetting(width)->keyNames(), (QStringList{"Width", "OldWidth", "OlderWidth"}));
        QCOMPARE(settings.get(width), 800);
        QCOMPARE(settings.get(played), Q_INT64_C(5000000000));
        QCOMPARE(settings.get(title), QString());
        // A string key declared without a default has a null string as default, not merely an
        // empty one.
        QVERIFY(settings.getSetting(title)->defValue().toString().isNull());
        QCOMPARE(settings.get(theme), QString("dark"));
        // SettingDefault::None leaves an invalid variant, so "never chosen" can be told apart from
        // a stored 0.
        QVERIFY(!settings.variant(chosen).isValid());
        QCOMPARE(settings.get(computed), 7);
        // Asking for a key that is already registered returns the same object and makes no second
        // one.
        QCOMPARE(settings.getOrRegisterSetting(width), settings.getSetting(width));

        QVERIFY(settings.set(width, 1024));
        QVERIFY(settings.set(title, QStringLiteral("Mine")));
        QCOMPARE(onDisk(path("s.cfg")).value("Width").toString(), QString("1024"));
        QCOMPARE(onDisk(path("s.cfg")).value("Title").toString(), QString("Mine"));
        // The reset must end at the default 640. If OlderWidth=800 were still in the file, the
        // lookup would fall back to it and 800 would return.
        settings.reset(width);
        QCOMPARE(settings.get(width), 640);
        QVERIFY(!onDisk(path("s.cfg")).contains("OlderWidth"));
    }

    void keyFamilies_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("other");

        // The last column is a near miss for each pattern: extra text after the end, the suffix
        // missing, and the underscore missing.
        QTest::newRow("argument inside") << "UI/%1_Page/Columns" << "mods" << "UI/mods_Page/Columns" << "UI/mods_Page/ColumnsOverride";
        QTest::newRow("argument first") << "%1Bookmark" << "InstanceDir" << "InstanceDirBookmark" << "InstanceDir";
        QTest::newRow("argument last") << "WideBarVisibility_%1" << "main" << "WideBarVisibility_main" << "WideBarVisibilitymain";
    }

    // A family makes an id from its argument and knows its ids by their form.
    void keyFamilies()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, argument);
        QFETCH(QString, id);
        QFETCH(QString, other);

        // The array has a name so that the bytes behind constData() outlive the family, which is
        // used until the end of the test.
        const QByteArray latin1 = pattern.toLatin1();
        const SettingKeyFamily<bool> family(latin1.constData(), true);
        const auto key = family(argument);
        QCOMPARE(key.id(), id);
        QCOMPARE(key.ids(), QStringList{id});
        QCOMPARE(key.defaultValue(), QVariant(true));
        QVERIFY(family.matches(id));
        // An empty argument still counts as a member, so "UI/_Page/Columns" matches the first
        // pattern.
        QVERIFY(family.matches(family(QString()).id()));
        QVERIFY(!family.matches(other));

        INISettingsObject settings(path("s.cfg"));
        QCOMPARE(settings.getOrRegisterSetting(key)->id(), id);
        // Nothing is stored, so the true given to the family arrives here as the default of the
        // key made from it.
        QVERIFY(settings.get(key));
    }

    void registration()
    {
        INISettingsObject settings(path("s.cfg"));
        auto first = settings.registerSetting(QStringList{"Key", "Older"}, 1);
        QVERIFY(first);
        // An expected message has to be announced before the call that logs it, and Qt Test fails
        // the test if it never comes. Each announcement covers one message.
        QTest::ignoreMessage(QtCriticalMsg, "Failed to register setting Key. ID already exists.");
        QVERIFY(!settings.registerSetting("Key", 2));
        // An empty id list leaves nothing to register under, so it is refused like a taken id.
        QVERIFY(!settings.registerSetting(QStringList{}, 2));
        QCOMPARE(settings.getSetting("Key"), first);
        // Older ids serve only for finding stored values. They are not ids of the settings object,
        // and ids are compared with case.
        QVERIFY(!settings.contains("Older"));
        QVERIFY(!settings.contains("key"));
        // An id nobody registered reads as nothing and is not written, with a warning each time.
        QTest::ignoreMessage(QtWarningMsg, "Read of the setting Older, which nobody registered.");
        QVERIFY(!settings.get("Older").isValid());
        QTest::ignoreMessage(QtWarningMsg, "Error changing setting Older. Setting doesn't exist.");
        QVERIFY(!settings.set("Older", 5));
        // Reading this id logs two messages, a warning and then an error about changing it, where
        // the read of "Older" above logs one. The result is still an empty string.
        QTest::ignoreMessage(QtWarningMsg, "Read of the setting MissingDir, which nobody registered.");
        QTest::ignoreMessage(QtCriticalMsg, "Error changing setting MissingDir. Setting doesn't exist.");
        QCOMPARE(settings.get("MissingDir").toString(), QString());
        // The id exists already, so the 99 is ignored and the first object comes back with its own
        // default of 1.
        QCOMPARE(settings.getOrRegisterSetting("Key", 99), first);
        QCOMPARE(settings.getOrRegisterSetting("Fresh", 7)->get().toInt(), 7);
    }

    void overrideSetting()
    {
        INISettingsObject global(path("global.cfg"));
        INISettingsObject instance(path("instance.cfg"));
        auto globalArgs = global.registerSetting("JvmArgs", "-Xg");
        // The gate is an ordinary boolean setting of the instance. While it is false the override
        // shows the global value; while it is true it shows its own stored one.
        auto gate = instance.registerSetting("OverrideJavaArgs", false);
        auto args = instance.registerOverride(globalArgs, gate);
        QVERIFY(args);
        QCOMPARE(args->id(), QString("JvmArgs"));

        args->set("-Xown");  // stored, not visible while the gate is off
        QCOMPARE(args->get().toString(), QString("-Xg"));
        // The file is checked as well, because get() alone could not show that the hidden value
        // was kept.
        QCOMPARE(onDisk(path("instance.cfg")).value("JvmArgs").toString(), QString("-Xown"));
        gate->set(true);
        QCOMPARE(args->get().toString(), QString("-Xown"));
        QCOMPARE(globalArgs->get().toString(), QString("-Xg"));

        // An override that stores nothing follows the global value.
        args->reset();
        QCOMPARE(args->get().toString(), QString("-Xg"));
        globalArgs->set("-Xnew");
        QCOMPARE(args->get().toString(), QString("-Xnew"));
        // The default of an override is the current global value, "-Xnew", and not the default
        // "-Xg" that the global setting was registered with.
        QCOMPARE(args->defValue().toString(), QString("-Xnew"));
        // Overriding depends on the gate alone: it is still open here, although reset() has
        // removed the instance's own value.
        QVERIFY(static_cast<OverrideSetting *>(args.get())->isOverriding());

        // The override takes its id from the global setting, so a second one for JvmArgs meets a
        // taken id and gives a null pointer.
        QVERIFY(!instance.registerOverride(globalArgs, gate));
    }

    void passthroughSetting()
    {
        INISettingsObject global(path("global.cfg"));
        INISettingsObject instance(path("instance.cfg"));
        auto globalMem = global.registerSetting("MaxMem", 1024);
        // With no gate the passthrough is a plain alias: writes and resets go to the global
        // setting and the instance file never gets the key.
        auto alias = instance.registerPassthrough(globalMem, nullptr);
        alias->set(2048);
        QCOMPARE(globalMem->get().toInt(), 2048);
        QVERIFY(!onDisk(path("instance.cfg")).contains("MaxMem"));
        // Here the default is the one the global setting was registered with, even though 2048 is
        // now set. An override would report the current global value instead.
        QCOMPARE(alias->defValue().toInt(), 1024);
        QVERIFY(!static_cast<PassthroughSetting *>(alias.get())->isOverriding());
        alias->reset();
        QCOMPARE(globalMem->get().toInt(), 1024);

        auto globalMin = global.registerSetting("MinMem", 256);
        auto gate = instance.registerSetting("OverrideMemory", true);
        auto gated = instance.registerPassthrough(globalMin, gate);
        // With an open gate one write lands in two places, the global setting and the instance's
        // own file. The reset below has to clear both.
        gated->set(512);
        QCOMPARE(globalMin->get().toInt(), 512);
        QCOMPARE(onDisk(path("instance.cfg")).value("MinMem").toInt(), 512);
        gated->reset();
        QCOMPARE(globalMin->get().toInt(), 256);
        QVERIFY(!onDisk(path("instance.cfg")).contains("MinMem"));
    }

    // A key declared without asking for its Setting gets the object on first use: until then
    // its stored value, its older id and its gate must still hold as for one made at once.
    void declaredSettingsActLikeMadeOnes()
    {
        // The file holds a value for each way of declaring: a plain id, one stored under an older
        // id, and one hidden behind a gate that is off by default.
        QVERIFY(TestFiles::write(path("instance.cfg"), "[General]\nConfigVersion=1.3\nKept=stored\nOlderName=moved\nJvmArgs=-Xown\n"));
        INISettingsObject global(path("global.cfg"));
        auto globalArgs = global.registerSetting("JvmArgs", "-Xg");
        {
            // The inner scope destroys the instance object before the last two checks, so they
            // also cover anything it does on its way out.
            INISettingsObject instance(path("instance.cfg"));
            instance.declareSetting("Kept");
            static constexpr SettingKey<QString> renamed{"Renamed", "", OlderIds("OlderName")};
            instance.registerSettings(renamed);
            auto gate = instance.registerSetting("OverrideJavaArgs", false);
            instance.declareOverride(globalArgs, gate);
            // A declared id is taken from the moment of declaration, even though no Setting object
            // has been made for it yet.
            QTest::ignoreMessage(QtCriticalMsg, "Failed to register setting Kept. ID already exists.");
            QVERIFY(!instance.registerSetting("Kept", QString()));

            // A save for another key keeps what the declared ones hold in the file.
            instance.set("OverrideJavaArgs", true);
            // The save was caused by another key while "Kept" still had no object. Writing only
            // the settings already made would have lost it.
            QCOMPARE(onDisk(path("instance.cfg")).value("Kept").toString(), QString("stored"));
            QCOMPARE(instance.get("Kept").toString(), QString("stored"));
            QCOMPARE(instance.get("Renamed").toString(), QString("moved"));
            // Made after its gate opened, the override shows the instance's own value.
            QCOMPARE(instance.get("JvmArgs").toString(), QString("-Xown"));
            instance.set("OverrideJavaArgs", false);
            // Closing the gate must reach the override that was made late, so it shows the global
            // value again.
            QCOMPARE(instance.getSetting("JvmArgs")->get().toString(), QString("-Xg"));
        }
        QCOMPARE(globalArgs->get().toString(), QString("-Xg"));
        QCOMPARE(onDisk(path("instance.cfg")).value("Kept").toString(), QString("stored"));
    }

    // A default that is costly to find is found once, when the setting is first used; a stored
    // value still wins over it, and a taken id keeps the first declaration.
    void computedDefaultWaitsForFirstUse()
    {
        // One key has a stored value and the other has none, so both outcomes of a delayed default
        // are seen.
        QVERIFY(TestFiles::write(path("global.cfg"), "[General]\nStored=kept\n"));
        INISettingsObject settings(path("global.cfg"));
        static constexpr SettingKey<QString> fresh{"Fresh", SettingDefault::AtRegistration};
        static constexpr SettingKey<QString> stored{"Stored", SettingDefault::AtRegistration};
        // Counts the calls of the function that finds the default; the test turns on when this
        // number changes.
        int asked = 0;
        settings.declareSetting(fresh, [&asked] {
            ++asked;
            return QStringLiteral("found");
        });
        settings.declareSetting(stored, [] { return QStringLiteral("found"); });
        QTest::ignoreMessage(QtCriticalMsg, "Failed to register setting Fresh. ID already exists.");
        settings.declareSetting(fresh, [] { return QStringLiteral("other"); });
        // Neither the declaration nor the refused second one may run the function.
        QCOMPARE(asked, 0);

        QCOMPARE(settings.get(fresh), QStringLiteral("found"));
        QCOMPARE(settings.getSetting(fresh)->defValue().toString(), QStringLiteral("found"));
        // Both get() and defValue() have needed the default by now, but the result of the first
        // call is kept, so the count is 1.
        QCOMPARE(asked, 1);
        QCOMPARE(settings.get(stored), QStringLiteral("kept"));
        // Dropping the stored "kept" uncovers the default, so the function's value appears only
        // now.
        settings.reset(stored);
        QCOMPARE(settings.get(stored), QStringLiteral("found"));
    }

    void iniObjectWritesAndMigratesSynonyms()
    {
        QVERIFY(TestFiles::write(path("s.cfg"), "[General]\nConfigVersion=1.3\nOldKey=old\n"));
        INISettingsObject settings(path("s.cfg"));
        auto setting = settings.registerSetting(QStringList{"NewKey", "OldKey"}, "def");
        QCOMPARE(setting->get().toString(), QString("old"));
        // A write goes to the first id and removes the older ones, so the value moves from OldKey
        // to NewKey with the first change.
        setting->set("fresh");
        const INIFile written = onDisk(path("s.cfg"));
        QCOMPARE(written.value("NewKey").toString(), QString("fresh"));
        QVERIFY(!written.contains("OldKey"));
        // This gives "def" only because OldKey went with the earlier write; otherwise the reset
        // would bring "old" back.
        settings.reset("NewKey");
        QVERIFY(!onDisk(path("s.cfg")).contains("NewKey"));
        QCOMPARE(setting->get().toString(), QString("def"));
    }

    void unreadableFileIsKeptAside()
    {
        const QByteArray broken = "[General\nConfigVersion=1.3\nName=precious\n";
        QVERIFY(TestFiles::write(path("s.cfg"), broken));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("A format error occurred while loading INI file"));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Malformed line 1 in"));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Kept the unreadable settings file as .*s.cfg.unreadable"));
        INISettingsObject settings(path("s.cfg"));
        QVERIFY(!settings.wasRead());
        // read again, as each launch does, it is refused again
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("A format error occurred while loading INI file"));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Malformed line 1 in"));
        QVERIFY(!settings.reload());
        // The object stays usable after the failed read, and this write replaces s.cfg. The user's
        // old bytes survive only in the copy beside it, which must match exactly.
        settings.registerSetting("Name", "")->set("new");
        QCOMPARE(TestFiles::read(path("s.cfg.unreadable")), broken);
        QCOMPARE(onDisk(path("s.cfg")).value("Name").toString(), QString("new"));
    }

    void settingsFileIsOwnerOnly()
    {
        INISettingsObject settings(path("secret.cfg"));
        settings.registerSetting("ModrinthToken", "");
        settings.set("ModrinthToken", "mrp_abc");
        // Qt reports the current user's access in the User flags on top of the owner's, so those
        // are masked out. What remains must be read and write for the owner alone.
        QCOMPARE(QFile::permissions(path("secret.cfg")) & ~(QFile::ReadUser | QFile::WriteUser),
                 QFile::ReadOwner | QFile::WriteOwner);
    }

    void suspendedSavesWriteOnce()
    {
        // Held by pointer so that the object can be destroyed in the middle of the test.
        auto settings = std::make_unique<INISettingsObject>(path("s.cfg"));
        settings->registerSetting("A", 0);
        settings->registerSetting("B", 0);
        settings->registerSetting("C", 0);
        settings->suspendSave();
        settings->set("A", 1);
        settings->set("B", 2);
        settings->set("C", 3);
        // All three changes are in memory only; while saving is suspended not even an empty file
        // may appear.
        QVERIFY(!QFile::exists(path("s.cfg")));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("Saving INI settings to"));
        settings->resumeSave();
        QCOMPARE(onDisk(path("s.cfg")).value("C").toInt(), 3);
        // The file is removed so that an unneeded write would show: a second resumeSave() with
        // nothing pending must not create it again.
        QFile::remove(path("s.cfg"));
        settings->resumeSave();
        QVERIFY(!QFile::exists(path("s.cfg")));

        // A batch left suspended is written when the object goes.
        settings->suspendSave();
        settings->set("A", 10);
        // This is the pointer's reset(), which destroys the object and does not touch any setting.
        // The pending A=10 has to be written on the way.
        settings.reset();
        QCOMPARE(onDisk(path("s.cfg")).value("A").toInt(), 10);
    }

    void invalidValueRemovesKeysWithoutResetSignal()
    {
        INISettingsObject settings(path("s.cfg"));
        auto setting = settings.registerSetting(QStringList{"K", "OldK"}, "d");
        setting->set("v");
        // The spy starts after the first write, so it can only count what the invalid value
        // causes.
        QSignalSpy reset(&settings, &SettingsObject::settingReset);
        // An invalid variant removes the stored keys as reset() does, but without the settingReset
        // signal that reset() sends. Code that listens for resets will not hear of this.
        setting->set(QVariant());
        QVERIFY(!onDisk(path("s.cfg")).contains("K"));
        QCOMPARE(reset.count(), 0);
    }

    void candidatesTakeOverOlderFile()
    {
        QVERIFY(TestFiles::write(path("older.cfg"), "[General]\nConfigVersion=1.3\nName=from-older\n"));
        {
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression("Copied settings from .*older.cfg.* to .*new.cfg"));
            // The first path is the file in use and the later ones are places to take settings
            // from. new.cfg does not exist and missing.cfg is passed over, so older.cfg is copied.
            INISettingsObject settings(QStringList{path("new.cfg"), path("missing.cfg"), path("older.cfg")});
            QCOMPARE(settings.registerSetting("Name", "")->get().toString(), QString("from-older"));
        }
        QVERIFY(QFile::exists(path("older.cfg")));
        // The old file is changed after the copy to tell the two apart: "from-older" below can
        // only come from new.cfg, which now exists and is no longer replaced.
        QVERIFY(TestFiles::write(path("older.cfg"), "[General]\nConfigVersion=1.3\nName=changed\n"));
        INISettingsObject again(QStringList{path("new.cfg"), path("older.cfg")});
        QCOMPARE(again.registerSetting("Name", "")->get().toString(), QString("from-older"));
    }

    void setFilePathAndReload()
    {
        INISettingsObject settings(path("a.cfg"));
        auto name = settings.registerSetting("Name", "");
        name->set("one");
        // Changing the path writes nothing by itself; only the next save goes to the new file.
        settings.setFilePath(path("b.cfg"));
        QVERIFY(!QFile::exists(path("b.cfg")));
        settings.registerSetting("Other", 0)->set(1);
        // Only "Other" was set since the move, yet "Name" is here too: a save writes everything
        // the object holds, not just the changed key.
        QCOMPARE(onDisk(path("b.cfg")).value("Name").toString(), QString("one"));
        QCOMPARE(onDisk(path("a.cfg")).value("Other"), QVariant());

        // The file is rewritten behind the object's back. reload() must take the new values into
        // the existing Setting objects, and it does so without sending SettingChanged.
        QVERIFY(TestFiles::write(path("b.cfg"), "[General]\nConfigVersion=1.3\nName=outside\nOther=1\n"));
        QSignalSpy changed(&settings, &SettingsObject::SettingChanged);
        QVERIFY(settings.reload());
        QCOMPARE(name->get().toString(), QString("outside"));
        QCOMPARE(changed.count(), 0);
    }

    // ---------------------------------------------------------------- folder settings

    void folderBookmarks()
    {
        const QString defaultFolder = path("default");
        const QString outside = path("outside");
        QDir().mkpath(defaultFolder);
        QDir().mkpath(outside);
        // A relative path, so it is created in the working folder that init() made current.
        QDir().mkpath("inside");
        FolderSettings folder(path("s.cfg"), defaultFolder);

        QVERIFY(folder.settings.set("InstanceDir", outside));
        // In this build the bookmark is simply the folder's path in UTF-8, which makes it easy to
        // compare.
        QCOMPARE(folder.stored(), outside.toUtf8());
        QCOMPARE(folder.settings.get("InstanceDir").toString(), outside);

        // A folder below the working folder needs no bookmark, so the one left from "outside" must
        // be cleared. The setting keeps the relative text as given.
        QVERIFY(folder.settings.set("InstanceDir", "inside"));
        QVERIFY(folder.stored().isEmpty());
        QCOMPARE(folder.settings.get("InstanceDir").toString(), QString("inside"));

        QVERIFY(folder.settings.set("InstanceDir", outside));
        // The default folder is exempt as well, although it lies outside the working folder.
        // Setting "outside" first ensures there is a bookmark to clear.
        QVERIFY(folder.settings.set("InstanceDir", defaultFolder));
        QVERIFY(folder.stored().isEmpty());
        QCOMPARE(folder.settings.get("InstanceDir").toString(), defaultFolder);
    }

    // A folder that cannot be bookmarked is refused, so the stored text and the folder in force
    // never disagree.
    void missingFolderIsRefused()
    {
        const QString outside = path("outside");
        QDir().mkpath(outside);
        FolderSettings folder(path("s.cfg"), "instances");
        QVERIFY(folder.settings.set("InstanceDir", outside));
        QTest::ignoreMessage(QtCriticalMsg, "Error changing setting InstanceDir. Path doesn't exist.");
        QVERIFY(!folder.settings.set("InstanceDir", path("gone")));
        QCOMPARE(folder.settings.get("InstanceDir").toString(), outside);
        // Read from the Setting itself as well, so that the refusal is seen in the stored text and
        // not only in what the settings object reports.
        QCOMPARE(folder.settings.getSetting("InstanceDir")->get().toString(), outside);
        QCOMPARE(folder.stored(), outside.toUtf8());
    }

    void storedOutsideFolderWithoutBookmarkGetsOneOnRead()
    {
        const QString outside = path("chosen");
        QDir().mkpath(outside);
        // This is a file in which the folder was stored without a companion key. The first read
        // has to make the bookmark, since no set() ever will.
        QVERIFY(TestFiles::write(path("s.cfg"), "[General]\nConfigVersion=1.3\nJavaDir=" + outside.toUtf8() + "\n"));
        INISettingsObject settings(path("s.cfg"));
        settings.registerSetting("JavaDir", "java");
        auto bookmark = settings.registerSetting("JavaDirBookmark", QByteArray());
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("Creating bookmark for \"JavaDir\" at"));
        QCOMPARE(settings.get("JavaDir").toString(), outside);
        // The read has a side effect: it stored the new bookmark in the companion, which is why
        // JavaDirBookmark had to be registered before it.
        QCOMPARE(bookmark->get().toByteArray(), outside.toUtf8());

        settings.registerSetting("SkinsDir", "skins");
        QTest::ignoreMessage(QtCriticalMsg, "Error changing setting SkinsDir. Bookmark setting doesn't exist.");
        QVERIFY(TestFiles::write(path("t.cfg"), "[General]\nConfigVersion=1.3\nSkinsDir=" + outside.toUtf8() + "\n"));
        INISettingsObject other(path("t.cfg"));
        other.registerSetting("SkinsDir", "skins");
        // Without a registered SkinsDirBookmark there is nowhere to keep the bookmark, so the read
        // gives an empty string and not the outside folder from the file.
        QCOMPARE(other.get("SkinsDir").toString(), QString());
    }

    void bookmarkAccessBook()
    {
        SecurityBookmarkFileAccess access(false);
        const QString folder = path("f");
        QDir().mkpath(folder);
        // Only existing local paths can be bookmarked; a web address and a missing path both give
        // empty data.
        QVERIFY(access.urlToSecurityScopedBookmark(QUrl("https://example.invalid/x")).isEmpty());
        QVERIFY(access.pathToSecurityScopedBookmark(path("none")).isEmpty());
        QByteArray data = access.pathToSecurityScopedBookmark(folder);
        QCOMPARE(data, folder.toUtf8());
        // Asking again for the same folder returns the same data.
        QCOMPARE(access.pathToSecurityScopedBookmark(folder), data);
        // Making the bookmark already counts as using the folder, and a trailing slash does not
        // make it a different one.
        QVERIFY(access.isAccessingPath(folder));
        QVERIFY(access.isAccessingPath(folder + "/"));
        // Starts as true so that the check below proves the call really wrote to it.
        bool stale = true;
        // False here means that access had already begun with the bookmark's creation, not that
        // the bookmark is bad. After the stop further down, the same call returns true.
        QVERIFY(!access.startUsingSecurityScopedBookmark(data, stale));
        QCOMPARE(access.securityScopedBookmarkToURL(data, stale), QUrl::fromLocalFile(folder));
        QVERIFY(!stale);
        access.stopUsingSecurityScopedBookmark(data);
        QVERIFY(!access.isAccessingPath(folder));
        QByteArray never("/never/resolved");
        // Stopping a bookmark that was never started must pass without harm.
        access.stopUsingSecurityScopedBookmark(never);
        QByteArray empty;
        QVERIFY(!access.securityScopedBookmarkToURL(empty, stale).isValid());
        QVERIFY(access.startUsingSecurityScopedBookmark(data, stale));
    }
};

QTEST_GUILESS_MAIN(SettingsTest)
#include "tst_Settings.moc"
