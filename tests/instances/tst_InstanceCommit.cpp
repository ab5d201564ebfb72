#include <QCoreApplication>
#include <QDirIterator>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <unistd.h>

#include "support/ChildRun.h"
#include "support/TestFiles.h"
#include "TestInstanceFixtures.h"
#include "core/FileSystem.h"
#include "instances/InstanceCommit.h"
#include "instances/InstanceList.h"
#include "instances/InstanceTask.h"

using namespace TestInstances;

namespace {

const QString packId = QStringLiteral("Pack");

// An update of the pack, staged and ready to be committed over the installed instance.
class StagedUpdate final : public InstanceTask {
public:
    explicit StagedUpdate(const QStringList &filesToRemove)
    {
        setName(InstanceName(packId, QString()));
        setReplaceExisting(true, packId);
        setFilesToRemoveOnCommit(filesToRemove);
    }

protected:
    void executeTask() override {}
};

QStringList numbered(const QString &pattern, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << pattern.arg(i, 3, 10, QLatin1Char('0'));
    return out;
}

QString instancesIn(const QString &base)
{
    return FS::PathCombine(base, QStringLiteral("instances"));
}
QString rootIn(const QString &base)
{
    return FS::PathCombine(instancesIn(base), packId);
}
QString stagingIn(const QString &base)
{
    return FS::PathCombine(instancesIn(base), QStringLiteral(".tmp/abc123"));
}

enum class Version { Old, New, Neither };

// The files of the two versions of the pack, the files only one of them has, and the files of
// the player's that neither version names: some two hundred in all, in folders the update
// makes and folders it empties.
struct Pack {
    QStringList shared = QStringList{QStringLiteral("instance.cfg"), QStringLiteral("kvl-pack.json")} +
                         numbered(QStringLiteral("minecraft/mods/shared-%1.jar"), 110) +
                         numbered(QStringLiteral("minecraft/config/shared-%1.toml"), 10);
    QStringList oldOnly = numbered(QStringLiteral("minecraft/mods/old-%1.jar"), 20) +
                          numbered(QStringLiteral("minecraft/config/dropped/gone-%1.cfg"), 5);
    QStringList newOnly = numbered(QStringLiteral("minecraft/mods/new-%1.jar"), 20) +
                          numbered(QStringLiteral("minecraft/resourcepacks/added/deep/pack-%1.zip"), 5);
    QStringList players = {QStringLiteral("minecraft/saves/World/level.dat"), QStringLiteral("minecraft/options.txt"),
                           QStringLiteral("minecraft/screenshots/one.png"), QStringLiteral("minecraft/mods/mine.jar"),
                           QStringLiteral("minecraft/config/mine.toml")};

    QStringList files(Version version) const { return shared + (version == Version::New ? newOnly : oldOnly); }

    static QString tag(Version version) { return version == Version::New ? QStringLiteral("new") : QStringLiteral("old"); }

    // What `version` (or the player, for an empty tag) writes into `file`. The settings carry
    // an id, or the list would store one of its own when it loads the instance.
    static QByteArray content(const QString &tag, const QString &file)
    {
        if (file == QLatin1String("instance.cfg"))
            return "[General]\nConfigVersion=1.3\nname=Pack " + tag.toUtf8() + "\nuuid={6f1c3a52-8d0e-4b7a-9c55-2e4f7d9a1b30}\n";
        return tag.toUtf8() + ":" + file.toUtf8();
    }

    static bool holds(const QString &root, const QString &tag, const QString &file)
    {
        return TestFiles::read(FS::PathCombine(root, file)) == content(tag, file);
    }

    // The files of `version` and their folders, with the player's files and their folders.
    // An update leaves the folders of the files it drops, as it always has.
    QSet<QString> entries(Version version) const
    {
        QSet<QString> out;
        for (QString file : files(version) + players) {
            for (; file != QLatin1String("."); file = QFileInfo(file).path())
                out << file;
        }
        if (version == Version::New)
            out << QStringLiteral("minecraft/shaderpacks") << QStringLiteral("minecraft/config/dropped");
        return out;
    }

    // Every file and folder below `folder`, relative to it.
    static QSet<QString> entriesBelow(const QString &folder)
    {
        QSet<QString> out;
        const QDir base(folder);
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << base.relativeFilePath(it.next());
        return out;
    }

    // Which version the instance at `root` is: every file of it as that version wrote it, the
    // player's files as they were and nothing else in the folder. `why` says what is wrong when
    // it is neither.
    Version installed(const QString &root, QString *why) const
    {
        for (const QString &file : players) {
            if (!holds(root, QStringLiteral("player"), file)) {
                *why = QStringLiteral("the player's %1 is lost or changed").arg(file);
                return Version::Neither;
            }
        }
        const QSet<QString> present = entriesBelow(root);
        for (const Version version : {Version::Old, Version::New}) {
            const QStringList mine = files(version);
            if (present == entries(version) &&
                std::all_of(mine.begin(), mine.end(), [&](const QString &file) { return holds(root, tag(version), file); }))
                return version;
        }
        int oldFiles = 0;
        int newFiles = 0;
        QStringList torn;
        for (const QString &file : shared + oldOnly + newOnly) {
            const bool isOld = holds(root, tag(Version::Old), file);
            const bool isNew = holds(root, tag(Version::New), file);
            oldFiles += isOld;
            newFiles += isNew;
            if (!isOld && !isNew && QFileInfo::exists(FS::PathCombine(root, file)))
                torn << file;
        }
        QStringList strays(present.begin(), present.end());
        strays.removeIf([&](const QString &entry) { return entries(Version::Old).contains(entry) || entries(Version::New).contains(entry); });
        *why = QStringLiteral("%1 files of the old version, %2 of the new one; torn: %3; others: %4")
                   .arg(oldFiles)
                   .arg(newFiles)
                   .arg(torn.mid(0, 5).join(QLatin1String(", ")), strays.mid(0, 5).join(QLatin1String(", ")));
        return Version::Neither;
    }
};

// Children that play their parts side by side; each is killed or runs to its end.
class Children {
public:
    void start(const QStringList &part) { m_children.push_back(ChildRun::start(part)); }

    // Waits for all of them. `killed` tells for each whether it was killed, `output` what it
    // printed; false when one of them hung.
    bool finish(QList<bool> *killed, QList<QByteArray> *output = nullptr)
    {
        bool ended = true;
        for (const auto &child : m_children) {
            if (!child->waitForFinished(60000)) {
                child->kill();
                child->waitForFinished();
                ended = false;
            }
            killed->append(child->exitStatus() == QProcess::CrashExit);
            if (output)
                output->append(child->readAllStandardOutput());
            if (child->exitStatus() == QProcess::NormalExit && child->exitCode() != 0)
                qWarning().noquote() << child->readAllStandardError();
        }
        m_children.clear();
        return ended;
    }

private:
    std::vector<std::unique_ptr<QProcess>> m_children;
};

}  // namespace

class InstanceCommitTest : public QObject {
    Q_OBJECT

    Pack m_pack;
    // The installed old version with the player's files, and the new version staged, made
    // once: each run gets links to these files, as the commit only ever renames them.
    std::unique_ptr<QTemporaryDir> m_template;

    bool makeTemplate()
    {
        m_template = std::make_unique<QTemporaryDir>();
        const auto write = [](const QString &folder, const QStringList &files, const QString &tag) {
            for (const QString &file : files) {
                if (!TestFiles::write(FS::PathCombine(folder, file), Pack::content(tag, file)))
                    return false;
            }
            return true;
        };
        const QString base = m_template->path();
        return write(rootIn(base), m_pack.files(Version::Old), Pack::tag(Version::Old)) &&
               write(rootIn(base), m_pack.players, QStringLiteral("player")) &&
               write(stagingIn(base), m_pack.files(Version::New), Pack::tag(Version::New)) &&
               // A folder of the new version that holds nothing yet.
               QDir().mkpath(FS::PathCombine(stagingIn(base), QStringLiteral("minecraft/shaderpacks")));
    }

    // A folder with the update staged over the installed instance; null when it cannot be made.
    std::unique_ptr<QTemporaryDir> setUpUpdate() const
    {
        auto dir = std::make_unique<QTemporaryDir>();
        const QDir from(m_template->path());
        QDirIterator it(m_template->path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString source = it.next();
            const QString target = dir->filePath(from.relativeFilePath(source));
            if (it.fileInfo().isDir() ? !QDir().mkpath(target)
                                      : ::link(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) != 0)
                return nullptr;
        }
        return dir;
    }

    // The update staged over the installed instance, its commit killed before `step`, which is
    // well into its changes: some of the old files are aside, some of the new ones in place.
    std::unique_ptr<QTemporaryDir> cutOffUpdate(int step = 60) const
    {
        auto dir = setUpUpdate();
        if (!dir)
            return nullptr;
        Children children;
        children.start({QStringLiteral("commit"), dir->path(), QString::number(step)});
        QList<bool> killed;
        if (!children.finish(&killed) || !killed.first())
            return nullptr;
        return dir;
    }

    // Every file below `folder` with its bytes, links by where they lead, so that a comparison
    // shows any change.
    static QMap<QString, QByteArray> snapshot(const QString &folder)
    {
        QMap<QString, QByteArray> out;
        const QDir base(folder);
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QFileInfo info = it.fileInfo();
            out.insert(base.relativeFilePath(path), info.isSymLink() ? ("-> " + info.symLinkTarget().toUtf8())
                                                    : info.isDir()   ? QByteArray("/")
                                                                     : TestFiles::read(path));
        }
        return out;
    }

    static QByteArray journalNaming(const QString &path, bool old, bool replacement)
    {
        return "{\"files\":[{\"path\":\"" + path.toUtf8() + "\",\"old\":" + (old ? "true" : "false") +
               ",\"new\":" + (replacement ? "true" : "false") + "}],\"folders\":[]}";
    }

    // The instance list of the next start over the instances folder in `base`, loaded.
    static std::unique_ptr<InstanceList> startList(const QString &base)
    {
        auto list = std::make_unique<InstanceList>(makeGlobalSettings(FS::PathCombine(base, QStringLiteral("global.cfg"))), instancesIn(base));
        list->loadList();
        return list;
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(makeTemplate());
    }

    // The commit of an update killed before one of its changes, at every change of its start
    // and its end and at every seventh in between, where each file's renames repeat; in the
    // second row at other ones in between, and the recovery at the next start killed as well.
    // Once the list of the following start has loaded, the instance is the old version whole
    // until the commit has gone far enough, and the new one whole from there on, with the
    // player's own files kept all along.
    void killedCommitLeavesOneWholeVersion_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<bool>("recoveryKilled");
        QTest::newRow("recovered at the next start") << 0 << false;
        QTest::newRow("recovery killed as well") << 3 << true;
    }
    void killedCommitLeavesOneWholeVersion()
    {
        QFETCH(int, offset);
        QFETCH(bool, recoveryKilled);

        // The commit run to its end, counting its changes.
        const auto whole = setUpUpdate();
        QVERIFY(whole);
        Children children;
        children.start({QStringLiteral("commit"), whole->path(), QStringLiteral("0")});
        QList<bool> killed;
        QList<QByteArray> output;
        QVERIFY(children.finish(&killed, &output));
        QVERIFY(!killed.first());
        const int steps = output.first().trimmed().toInt();
        QVERIFY2(steps > m_pack.shared.size() + m_pack.oldOnly.size() + m_pack.newOnly.size(), output.first().constData());
        QString why;
        QVERIFY2(m_pack.installed(rootIn(whole->path()), &why) == Version::New, qPrintable(why));
        QVERIFY(!QFileInfo::exists(stagingIn(whole->path())));
        QVERIFY(startList(whole->path())->getInstanceById(packId));

        constexpr int ends = 12;
        constexpr int stride = 7;
        QList<int> points;
        for (int step = 1; step <= steps; ++step) {
            if (step <= ends || step > steps - ends || step % stride == offset)
                points.append(step);
        }
        bool updated = false;
        constexpr int batch = 8;
        for (int first = 0; first < points.size(); first += batch) {
            std::vector<std::pair<int, std::unique_ptr<QTemporaryDir>>> runs;
            for (const int step : points.mid(first, batch)) {
                runs.emplace_back(step, setUpUpdate());
                QVERIFY(runs.back().second);
                children.start({QStringLiteral("commit"), runs.back().second->path(), QString::number(step)});
            }
            killed.clear();
            QVERIFY(children.finish(&killed));
            for (int i = 0; i < int(runs.size()); ++i)
                QVERIFY2(killed.at(i), qPrintable(QStringLiteral("not killed before step %1").arg(runs.at(i).first)));
            if (recoveryKilled) {
                // Halfway through undoing what the commit did, or at the very start of the
                // recovery, where the clean-up after a finished commit is.
                for (const auto &[step, dir] : runs)
                    children.start({QStringLiteral("start"), dir->path(), QString::number(step % 2 ? 1 + step % 4 : 1 + step / 2)});
                killed.clear();
                QVERIFY(children.finish(&killed));
            }
            for (const auto &[step, dir] : runs) {
                const auto list = startList(dir->path());
                const Version version = m_pack.installed(rootIn(dir->path()), &why);
                QVERIFY2(version != Version::Neither, qPrintable(QStringLiteral("killed before step %1: %2").arg(step).arg(why)));
                QVERIFY2(version == Version::New || !updated, qPrintable(QStringLiteral("the old version is back after step %1").arg(step)));
                updated = version == Version::New;
                const BaseInstance *instance = list->getInstanceById(packId);
                QVERIFY2(instance, qPrintable(QStringLiteral("killed before step %1: the instance is not listed").arg(step)));
                QCOMPARE(instance->name(), QStringLiteral("Pack ") + Pack::tag(version));
            }
        }
        QVERIFY(updated);
        qInfo().noquote() << QStringLiteral("killed at %1 of the %2 steps of the commit").arg(points.size()).arg(steps);
    }

    // A commit that finds what a cut-off one left undoes that one before it changes anything:
    // the folder it left holds the player's original files.
    void newCommitFirstUndoesTheCutOffOne()
    {
        const auto dir = cutOffUpdate();
        QVERIFY(dir);
        const QString root = rootIn(dir->path());
        QVERIFY(QFileInfo::exists(FS::PathCombine(root, QString::fromLatin1(InstanceCommit::FolderName))));
        const QString staging = dir->filePath(QStringLiteral("another"));
        QVERIFY(TestFiles::write(FS::PathCombine(staging, QStringLiteral("minecraft/mods/extra.jar")), "extra"));

        QVERIFY(InstanceCommit::commit(root, staging, {}));
        const QString extra = FS::PathCombine(root, QStringLiteral("minecraft/mods/extra.jar"));
        QCOMPARE(TestFiles::read(extra), QByteArray("extra"));
        QVERIFY(QFile::remove(extra));
        QString why;
        QVERIFY2(m_pack.installed(root, &why) == Version::Old, qPrintable(why));
    }

    // A journal that recovery cannot trust leaves the commit folder and what lies beside the
    // instance exactly as they are, for a person to look at, and the recovery says it failed.
    void recoveryLeavesAJournalItCannotTrust_data()
    {
        QTest::addColumn<QByteArray>("journal");
        QTest::newRow("unreadable") << QByteArray("\x93\x00{\"files\":[{\"pa");
        QTest::newRow("a file beside the instance") << journalNaming(QStringLiteral("../victim"), false, true);
        QTest::newRow("a file beside the instance, aside") << journalNaming(QStringLiteral("../victim"), true, false);
        QTest::newRow("an absolute path") << journalNaming(FS::PathCombine(QDir::tempPath(), QStringLiteral("victim")), false, true);
    }
    void recoveryLeavesAJournalItCannotTrust()
    {
        QFETCH(QByteArray, journal);
        const auto dir = cutOffUpdate();
        QVERIFY(dir);
        const QString root = rootIn(dir->path());
        const QString work = FS::PathCombine(root, QString::fromLatin1(InstanceCommit::FolderName));
        QVERIFY(TestFiles::write(FS::PathCombine(work, QStringLiteral("journal.json")), journal));
        QVERIFY(TestFiles::write(FS::PathCombine(instancesIn(dir->path()), QStringLiteral("victim")), "beside"));
        const QMap<QString, QByteArray> before = snapshot(instancesIn(dir->path()));
        QVERIFY(before.contains(QStringLiteral("Pack/.instance-commit/old/minecraft/mods/old-000.jar")));

        QVERIFY(!InstanceCommit::recover(root));
        QCOMPARE(snapshot(instancesIn(dir->path())), before);
    }

    // A link where a commit keeps its own folders is not the commit's: recovery moves nothing
    // through it, neither the instance's files out nor outside files in, and takes the commit as
    // not made, removing the link and never what it leads to.
    void recoveryFollowsNoLinkInTheCommitFolder_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("leadsTo");
        QTest::addColumn<bool>("old");
        QTest::newRow("the replaced files' folder") << QStringLiteral(".instance-commit/old") << QString() << true;
        QTest::newRow("a folder inside the replaced files' folder") << QStringLiteral(".instance-commit/old/minecraft")
                                                                    << QStringLiteral("minecraft") << true;
        QTest::newRow("the new files' folder") << QStringLiteral(".instance-commit/new") << QString() << false;
        QTest::newRow("a folder inside the new files' folder") << QStringLiteral(".instance-commit/new/minecraft/mods")
                                                               << QStringLiteral("minecraft/mods") << false;
        QTest::newRow("the commit folder") << QStringLiteral(".instance-commit") << QStringLiteral("work") << true;
    }
    void recoveryFollowsNoLinkInTheCommitFolder()
    {
        QFETCH(QString, link);
        QFETCH(QString, leadsTo);
        QFETCH(bool, old);
        const QTemporaryDir dir;
        const QString root = dir.filePath(QStringLiteral("instance"));
        const QString outside = dir.filePath(QStringLiteral("outside"));
        const QString file = QStringLiteral("minecraft/mods/a.jar");
        QVERIFY(TestFiles::write(FS::PathCombine(root, file), "instance"));
        QVERIFY(TestFiles::write(FS::PathCombine(outside, file), "outside"));
        QVERIFY(TestFiles::write(FS::PathCombine(outside, QStringLiteral("work/old"), file), "outside"));
        QVERIFY(QDir().mkpath(QFileInfo(FS::PathCombine(root, link)).path()));
        QVERIFY(QFile::link(FS::PathCombine(outside, leadsTo), FS::PathCombine(root, link)));
        const QString work = FS::PathCombine(root, QString::fromLatin1(InstanceCommit::FolderName));
        QVERIFY(TestFiles::write(FS::PathCombine(work, QStringLiteral("journal.json")), journalNaming(file, old, true)));
        const QMap<QString, QByteArray> outsideBefore = snapshot(outside);

        QVERIFY(InstanceCommit::recover(root));
        QCOMPARE(TestFiles::read(FS::PathCombine(root, file)), QByteArray("instance"));
        QCOMPARE(snapshot(outside), outsideBefore);
        QVERIFY(!QFileInfo(work).exists() && !QFileInfo(work).isSymLink());
    }

    // Files to remove outside the instance are left alone, also in a folder beside it whose name
    // is as long as the instance's, where the part after the folder names a file the instance
    // has as well.
    void removalOutsideTheInstanceRemovesNothing_data()
    {
        QTest::addColumn<QString>("removed");
        QTest::newRow("a sibling as long as the instance") << QStringLiteral("Pacx/minecraft/mods/keep.jar");
        QTest::newRow("the sibling through the instance") << QStringLiteral("Pack/../Pacx/minecraft/mods/keep.jar");
        QTest::newRow("a sibling sharing the instance's name") << QStringLiteral("Pack-x/minecraft/mods/keep.jar");
    }
    void removalOutsideTheInstanceRemovesNothing()
    {
        QFETCH(QString, removed);
        const QTemporaryDir dir;
        const QString root = dir.filePath(packId);
        const QString file = QStringLiteral("minecraft/mods/keep.jar");
        for (const QString &folder : {packId, QStringLiteral("Pacx"), QStringLiteral("Pack-x")})
            QVERIFY(TestFiles::write(dir.filePath(FS::PathCombine(folder, file)), folder.toUtf8()));
        const QString staging = dir.filePath(QStringLiteral("staging"));
        QVERIFY(TestFiles::write(FS::PathCombine(staging, QStringLiteral("minecraft/mods/new.jar")), "new"));
        const QMap<QString, QByteArray> before = snapshot(dir.path());

        QVERIFY(InstanceCommit::commit(root, staging, {dir.filePath(removed)}));
        QMap<QString, QByteArray> expected = before;
        for (auto it = expected.begin(); it != expected.end();)
            it = it.key().startsWith(QLatin1String("staging")) ? expected.erase(it) : std::next(it);
        expected.insert(QStringLiteral("Pack/minecraft/mods/new.jar"), "new");
        QCOMPARE(snapshot(dir.path()), expected);
    }

    // A commit that fails halfway (here a file where the replaced mods go aside) is undone at
    // once: the instance is the old version whole and the staged files are back, so that the
    // commit can be tried again, and then it goes through.
    void failedCommitIsUndoneAndCanBeRetried()
    {
        const auto dir = setUpUpdate();
        QVERIFY(dir);
        const QString root = rootIn(dir->path());
        const QString blocker = FS::PathCombine(root, QString::fromLatin1(InstanceCommit::FolderName)) + QStringLiteral("/old/minecraft/mods");
        InstanceCommit::setStepObserver([&blocker, placed = false]() mutable {
            if (!placed)
                placed = TestFiles::write(blocker, "in the way");
        });
        const auto list = startList(dir->path());
        QStringList remove;
        for (const QString &file : m_pack.oldOnly)
            remove << FS::PathCombine(list->instanceDir(), packId, file);
        StagedUpdate update(remove);
        QString staging = stagingIn(dir->path());
        QVERIFY(!list->commitStagedInstance(staging, update, QString(), update));
        InstanceCommit::setStepObserver({});

        QString why;
        QCOMPARE(m_pack.installed(root, &why), Version::Old);
        QCOMPARE(Pack::entriesBelow(staging), Pack::entriesBelow(stagingIn(m_template->path())));
        for (const QString &file : m_pack.files(Version::New))
            QVERIFY2(Pack::holds(staging, Pack::tag(Version::New), file), qPrintable(file));

        QVERIFY(list->commitStagedInstance(staging, update, QString(), update));
        QVERIFY2(m_pack.installed(root, &why) == Version::New, qPrintable(why));
        QVERIFY(!QFileInfo::exists(staging));
    }
};

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList part = ChildRun::part();
    if (!part.isEmpty()) {
        // The next start ("start"), or the commit of the update ("commit"), killed before its
        // step number part[2]; 0 lets it run to its end and print how many steps it took.
        const QString base = part.value(1);
        const int killAt = part.value(2).toInt();
        int steps = 0;
        InstanceCommit::setStepObserver([&steps, killAt] {
            if (++steps == killAt)
                std::raise(SIGKILL);
        });
        InstanceList list(makeGlobalSettings(FS::PathCombine(base, QStringLiteral("global.cfg"))), instancesIn(base));
        list.loadList();
        if (part.value(0) == QLatin1String("commit")) {
            QStringList remove;
            for (const QString &file : Pack().oldOnly)
                remove << FS::PathCombine(list.instanceDir(), packId, file);
            steps = 0;
            StagedUpdate update(remove);
            QString staging = stagingIn(base);
            if (!list.commitStagedInstance(staging, update, QString(), update))
                return 3;
        }
        std::printf("%d\n", steps);
        return 0;
    }
    InstanceCommitTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_InstanceCommit.moc"
