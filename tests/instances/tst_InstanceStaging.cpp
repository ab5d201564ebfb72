/*
 * Tests the path of a new instance from its staging folder into the instance folder. A test makes
 * a scripted task, and run wraps it through the fixture, executes the wrapper and returns its end
 * state. The inner task writes into the staging folder, and the wrapper then commits the result,
 * drops it or gives up. Tests check three places: the state and reason of the wrapper, the staging
 * folder, and the instance folder with its list. Questions raised on the way are answered from a
 * queue that a test fills beforehand.
 */
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "support/InstanceStagingFixture.h"
#include "support/TestFiles.h"
#include "TestInstanceFixtures.h"
#include "instances/InstanceCreationTask.h"
#include "instances/InstanceList.h"
#include "instances/InstanceStaging.h"
#include "instances/NullInstance.h"

using namespace TestInstances;

namespace {

// Writes a few files into its staging folder and ends as told.
class WritingTask final : public InstanceTask {
public:
    enum class End { Succeed, Fail, Abort };
    explicit WritingTask(End end = End::Succeed, QStringList files = {QStringLiteral("instance.cfg")})
        : m_end(end), m_files(std::move(files))
    {}
    // Set on entry to executeTask, so a test can tell a task that failed from one that was never
    // run.
    bool started = false;

protected:
    void executeTask() override
    {
        started = true;
        // The files are written before the end is chosen, so a failing or aborted task has
        // something in staging to be cleaned up.
        for (const QString &file : m_files)
            TestFiles::write(FS::PathCombine(stagingFolder(), file), "new");
        if (m_end == End::Fail)
            emitFailed(QStringLiteral("inner reason"));
        else if (m_end == End::Abort)
            emitAborted();
        else
            emitSucceeded();
    }

private:
    End m_end;
    QStringList m_files;
};

// A creation task whose steps are scripted by the test.
class ScriptedCreation final : public InstanceCreationTask {
public:
    // True means that the update did the whole job and createInstance is skipped; the default,
    // false, goes on to it.
    std::function<bool(ScriptedCreation &)> update = [](ScriptedCreation &) { return false; };
    // False makes createInstance return null, which ends the task as failed.
    std::function<bool(ScriptedCreation &)> create = [](ScriptedCreation &) { return true; };
    bool createCalled = false;

    // Opens the protected scheduling step to the test, which can then call it with or without
    // running the task.
    void schedule(const QDir &dir, const QString &path, bool checkDisabled = false)
    {
        scheduleToDelete(nullptr, dir, path, checkDisabled);
    }
    QStringList scheduled() const { return filesToRemove(); }
    void fail(const QString &message) { setError(message); }
    // Raises just the flag. The update step then still returns false, so the flag alone must keep
    // the task from going on to creation.
    void requestAbort() { m_abort = true; }
    void replace(const QString &id) { setReplaceExisting(true, id); }

protected:
    bool updateInstance() override { return update(*this); }
    std::unique_ptr<BaseInstance> createInstance() override
    {
        // Recorded before the script runs, so a creation that fails still counts as called.
        createCalled = true;
        if (!create(*this))
            return nullptr;
        // The staging folder is known only once the wrapper has prepared the task, so the paths
        // are built here and not in a constructor.
        const QString cfg = FS::PathCombine(stagingFolder(), QStringLiteral("instance.cfg"));
        TestFiles::write(FS::PathCombine(stagingFolder(), QStringLiteral("minecraft/mods/new.jar")), "new");
        return std::make_unique<NullInstance>(globalSettings(), std::make_unique<INISettingsObject>(cfg), stagingFolder());
    }
};

}  // namespace

class InstanceStagingTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::shared_ptr<SettingsObject> m_global;
    std::unique_ptr<InstanceStagingFixture> m_staging;

    QString instDir() const { return m_dir->filePath(QStringLiteral("instances")); }
    // What is left in staging: folders only, without the dot entries. An empty result means that a
    // run cleaned up after itself.
    QStringList staged() const { return m_staging->staged(QDir::Dirs | QDir::NoDotAndDotDot); }

    // The last wrapper, kept so the test can still look at its inner task.
    std::unique_ptr<Task> m_wrapper;

    // Runs the task in the list's staging and returns the wrapper's end state.
    Task::State run(InstanceTask *task, QString *reason = nullptr)
    {
        // Replaces the wrapper of the previous run, so a task pointer from an earlier run must not
        // be used after this. The pointer just passed in stays readable until the next run or
        // cleanup.
        m_wrapper = m_staging->wrap(task);
        Task *wrapper = m_wrapper.get();
        InstanceStagingFixture::run(*wrapper, 30000);
        if (reason)
            *reason = wrapper->failReason();
        return wrapper->getState();
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        InstanceList::setGameInstanceFactory(&makeGameLike);
    }

    void init()
    {
        // From here on questions take their answers from the queue that answerNextQuestion fills,
        // so no test waits for a person.
        answerQuestionsFromTheQueue();
        m_dir = std::make_unique<QTemporaryDir>();
        m_global = makeGlobalSettings(m_dir->filePath(QStringLiteral("global.cfg")));
        m_staging = std::make_unique<InstanceStagingFixture>(instDir(), m_global);
    }

    void cleanup()
    {
        // The wrapper came from the fixture's staging, so it goes before the fixture does.
        m_wrapper.reset();
        m_staging.reset();
    }

    void names_data()
    {
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("modified");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folderName");
        // The version belongs to the shown name but not to the folder: "Pack 1.2" lives in "Pack".
        QTest::newRow("pack with version") << "Pack" << "1.2" << "" << "Pack 1.2" << "Pack";
        // A chosen name replaces both, and the version is not appended to it.
        QTest::newRow("chosen name") << "Pack" << "1.2" << "Mine" << "Mine" << "Mine";
        QTest::newRow("no version") << "Pack" << "" << "" << "Pack" << "Pack";
    }
    void names()
    {
        QFETCH(QString, original);
        QFETCH(QString, version);
        QFETCH(QString, modified);
        QFETCH(QString, name);
        QFETCH(QString, folderName);
        InstanceName names(original, version);
        // An empty column means that nothing was chosen; setName is then not called at all.
        if (!modified.isEmpty())
            names.setName(modified);
        QCOMPARE(names.name(), name);
        QCOMPARE(names.modifiedName(), folderName);

        auto *task = new WritingTask;
        task->setName(names);
        QCOMPARE(run(task), Task::State::Succeeded);
        // The folder name is checked on disk as well, after a real commit, and not just on the
        // name object.
        QVERIFY(QFileInfo::exists(FS::PathCombine(instDir(), folderName, QStringLiteral("instance.cfg"))));
    }

    void commitsGetUniqueFoldersAndGroups()
    {
        QSignalSpy select(&m_staging->list(), &InstanceList::instanceSelectRequest);
        // Both rounds ask for the name "Pack". The first gets that folder; the second finds it
        // taken and gets "Pack(1)".
        for (int i = 0; i < 2; ++i) {
            auto *task = new WritingTask;
            task->setName(InstanceName(QStringLiteral("Pack"), QString()));
            // The second task sets an empty group name, which must leave the instance ungrouped
            // and not create a group without a name.
            task->setGroupName(i == 0 ? QStringLiteral("G") : QStringLiteral(""));
            QCOMPARE(run(task), Task::State::Succeeded);
        }
        QCOMPARE(select.count(), 2);
        QCOMPARE(select[1].at(0).toString(), QStringLiteral("Pack(1)"));
        // The rows may arrive after the task has ended, so the test waits for them and runs the
        // event loop meanwhile.
        QTRY_COMPARE_WITH_TIMEOUT(m_staging->list().rowCount(), 2, 20000);
        QCOMPARE(m_staging->list().getInstanceGroup(QStringLiteral("Pack")), QStringLiteral("G"));
        QCOMPARE(m_staging->list().getInstanceGroup(QStringLiteral("Pack(1)")), QString());
        QCOMPARE(m_staging->list().getGroups(), QList<QString>({QStringLiteral("G")}));
        QVERIFY(staged().isEmpty());
    }

    void failedAndAbortedTasksLeaveNothing_data()
    {
        // The enums travel as int, which spares registering them as metatypes; the test casts them
        // back.
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("state");
        QTest::newRow("fail") << int(WritingTask::End::Fail) << int(Task::State::Failed);
        QTest::newRow("abort") << int(WritingTask::End::Abort) << int(Task::State::AbortedByUser);
    }
    void failedAndAbortedTasksLeaveNothing()
    {
        QFETCH(int, end);
        QFETCH(int, state);
        auto *task = new WritingTask(WritingTask::End(end));
        task->setName(InstanceName(QStringLiteral("Half"), QString()));
        QString reason;
        QCOMPARE(int(run(task, &reason)), state);
        // The inner task's own reason must come through the wrapper unchanged. An abort carries no
        // reason to compare.
        if (state == int(Task::State::Failed))
            QCOMPARE(reason, QStringLiteral("inner reason"));
        QVERIFY(staged().isEmpty());
        QVERIFY(!QFileInfo::exists(FS::PathCombine(instDir(), QStringLiteral("Half"))));
    }

    void withoutStagingFolderTheTaskNeverStarts()
    {
        // A plain file in the place of the staging folder makes creating that folder impossible.
        TestFiles::write(m_staging->stagingDir(), "a file in the way");
        auto *task = new WritingTask;
        QString reason;
        QCOMPARE(run(task, &reason), Task::State::Failed);
        QCOMPARE(reason, QStringLiteral("Could not create staging folder"));
        // The failure has to come before the task runs, as it would have nowhere to write.
        QVERIFY(!task->started);
    }

    void blockedCommitGivesUpAndKeepsTheStagedFolder()
    {
        // Replacing an "instance" that is a plain file can never work.
        TestFiles::write(FS::PathCombine(instDir(), QStringLiteral("Blocked")), "file");
        auto *task = new WritingTask;
        task->setReplaceExisting(true, QStringLiteral("Blocked"));
        QString reason;
        QCOMPARE(run(task, &reason), Task::State::Failed);
        QCOMPARE(reason, QStringLiteral("Failed to commit instance, even after multiple retries. It is being blocked by something."));
        // Unlike after a failed task, the finished work stays in staging when just the commit is
        // blocked, so it is not lost.
        QCOMPARE(staged().size(), 1);
    }

    // Follows a whole update: the update step schedules an old file, creation writes new.jar to
    // staging, and the commit merges it into the installed folder. Files that are neither
    // scheduled nor part of the new version stay untouched.
    void replaceKeepsFolderGroupAndRemovesScheduledFilesAtCommit()
    {
        writeInstance(instDir(), QStringLiteral("Installed"), "name=Installed\n");
        const QString installed = FS::PathCombine(instDir(), QStringLiteral("Installed"));
        TestFiles::write(FS::PathCombine(installed, QStringLiteral("minecraft/mods/old.jar")), "old");
        TestFiles::write(FS::PathCombine(installed, QStringLiteral("minecraft/mods/kept.jar")), "kept");
        TestFiles::write(FS::PathCombine(installed, QStringLiteral("minecraft/options.txt")), "user");
        // The list must know the instance before it is given a group, and the group must still be
        // there after the commit.
        m_staging->list().loadList();
        m_staging->list().setInstanceGroup(QStringLiteral("Installed"), QStringLiteral("G"));

        auto *task = new ScriptedCreation;
        // The folder is captured by value because the script runs later, from within run.
        task->update = [installed](ScriptedCreation &self) {
            self.replace(QStringLiteral("Installed"));
            // With the last argument true, the name with ".disabled" added is scheduled too, since
            // the player may have switched the mod off.
            self.schedule(QDir(installed), QStringLiteral("minecraft/mods/old.jar"), true);
            // This path climbs out of the instance folder and must be refused: it is absent from
            // the scheduled list below.
            self.schedule(QDir(installed), QStringLiteral("../../outside.txt"));
            return false;
        };
        QStringList seenBeforeCommit;
        task->create = [&seenBeforeCommit, installed](ScriptedCreation &) {
            // The installed files must still be there while the new version is being made.
            if (QFileInfo::exists(FS::PathCombine(installed, QStringLiteral("minecraft/mods/old.jar"))))
                seenBeforeCommit << QStringLiteral("old.jar");
            return true;
        };
        QCOMPARE(run(task), Task::State::Succeeded);
        // The ".disabled" name is listed even though no such file exists here, so removing has to
        // cope with missing files.
        QCOMPARE(task->scheduled(), QStringList({FS::PathCombine(installed, QStringLiteral("minecraft/mods/old.jar")),
                                                 FS::PathCombine(installed, QStringLiteral("minecraft/mods/old.jar.disabled"))}));
        QCOMPARE(seenBeforeCommit, QStringList({QStringLiteral("old.jar")}));
        QVERIFY(!QFileInfo::exists(FS::PathCombine(installed, QStringLiteral("minecraft/mods/old.jar"))));
        QCOMPARE(TestFiles::read(FS::PathCombine(installed, QStringLiteral("minecraft/mods/kept.jar"))), QByteArray("kept"));
        QCOMPARE(TestFiles::read(FS::PathCombine(installed, QStringLiteral("minecraft/options.txt"))), QByteArray("user"));
        QCOMPARE(TestFiles::read(FS::PathCombine(installed, QStringLiteral("minecraft/mods/new.jar"))), QByteArray("new"));
        QCOMPARE(m_staging->list().getInstanceGroup(QStringLiteral("Installed")), QStringLiteral("G"));
        // Replacing must reuse the folder, not take a free name beside it as a new instance would.
        QVERIFY(!QFileInfo::exists(FS::PathCombine(instDir(), QStringLiteral("Installed(1)"))));
    }

    // Four ways through the creation task: the update does it all, the update is aborted, creation
    // fails with a message, and creation fails without one. None may leave a folder in staging.
    void creationSteps()
    {
        {
            auto *task = new ScriptedCreation;
            task->update = [](ScriptedCreation &) { return true; };
            QCOMPARE(run(task), Task::State::Succeeded);
            QVERIFY(!task->createCalled);
        }
        {
            auto *task = new ScriptedCreation;
            task->update = [](ScriptedCreation &self) {
                self.requestAbort();
                return false;
            };
            // An abort ends as aborted and not as failed, although the update step returned false
            // just as it does when creation should follow.
            QCOMPARE(run(task), Task::State::AbortedByUser);
            QVERIFY(!task->createCalled);
        }
        {
            auto *task = new ScriptedCreation;
            task->create = [](ScriptedCreation &self) {
                self.fail(QStringLiteral("no version"));
                return false;
            };
            QString reason;
            QCOMPARE(run(task, &reason), Task::State::Failed);
            // The message set by the task follows on a new line; without one, the sentence ends in
            // a full stop, as the next case shows.
            QCOMPARE(reason, QStringLiteral("Error while creating new instance:\nno version"));
        }
        {
            auto *task = new ScriptedCreation;
            task->create = [](ScriptedCreation &) { return false; };
            QString reason;
            QCOMPARE(run(task, &reason), Task::State::Failed);
            QCOMPARE(reason, QStringLiteral("Error while creating new instance."));
        }
        QVERIFY(staged().isEmpty());
    }

    void scheduleAsksAboutSavesOnce()
    {
        // The task is never run here, so it can live on the stack and needs no staging folder.
        ScriptedCreation task;
        const QDir dir(m_dir->path());
        QStringList asked;
        // A single No is queued for two files under "saves". The first call uses it up, the second
        // must reuse the remembered answer, and neither file is scheduled.
        answerNextQuestion(UserQuestion::No, false, &asked);
        task.schedule(dir, QStringLiteral("saves/World/level.dat"));
        task.schedule(dir, QStringLiteral("saves/Other/level.dat"));
        // The match takes case into account and needs the whole folder name, so neither "Saves/x"
        // nor "savesx" counts as a save. Both are scheduled without a question.
        task.schedule(dir, QStringLiteral("Saves/x"));
        task.schedule(dir, QStringLiteral("savesx"));
        // A name that is already disabled gets the opposite partner: the suffix is cut off, so
        // "mods/a.jar" joins the list after it.
        task.schedule(dir, QStringLiteral("mods/a.jar.disabled"), true);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(task.scheduled(), QStringList({dir.absoluteFilePath(QStringLiteral("Saves/x")),
                                                dir.absoluteFilePath(QStringLiteral("savesx")),
                                                dir.absoluteFilePath(QStringLiteral("mods/a.jar.disabled")),
                                                dir.absoluteFilePath(QStringLiteral("mods/a.jar"))}));
    }

    void updatePrompt()
    {
        // With the prompt switched off the answer is a new instance, and no answer needs to be
        // queued for it.
        m_global->set(QStringLiteral("SkipModpackUpdatePrompt"), true);
        QCOMPARE(askIfShouldUpdate(nullptr, QString(), m_global.get()), UpdateAnswer::CreateNew);
        m_global->set(QStringLiteral("SkipModpackUpdatePrompt"), false);
        // An answer has to be queued before the call that asks, because the call returns with it.
        answerNextQuestion(UserQuestion::Cancel);
        QCOMPARE(askIfShouldUpdate(nullptr, QString(), m_global.get()), UpdateAnswer::Cancel);
        answerNextQuestion(UserQuestion::Yes);
        QCOMPARE(askForChangingInstanceName(nullptr, QStringLiteral("a"), QStringLiteral("b")), NameAnswer::ChangeName);
    }

    void replaceExistingKeepsAnEarlierId()
    {
        WritingTask task;
        task.setReplaceExisting(true, QStringLiteral("First"));
        // Turning the replacement off without giving an id clears the flag but keeps the id set
        // before.
        task.setReplaceExisting(false);
        QCOMPARE(task.existingInstanceId(), QStringLiteral("First"));
        QVERIFY(!task.replacesExisting());
    }

    void stagingAreaIsClearedAtStart()
    {
        // Asking for a path also creates the folder, which stands here for one left behind by an
        // earlier run.
        const QString stale = m_staging->list().getStagedInstancePath();
        QVERIFY(QFileInfo::exists(stale));
        QVERIFY(m_staging->list().clearStagingArea());
        // Clearing removes the staging folder itself, not just what is in it.
        QVERIFY(!QFileInfo::exists(m_staging->stagingDir()));
    }
};

QTEST_GUILESS_MAIN(InstanceStagingTest)
#include "tst_InstanceStaging.moc"
