/*
 * Checks when renaming an instance also renames its folder, and what has to follow when it does.
 * Each test starts with one instance, A, in a temporary folder, sets InstRenamingMode or queues an
 * answer to the expected question, and then calls rename(). The outcome is read from the returned
 * path, the files on disk and the question titles gathered in m_titles. Answers must be queued
 * before the call that asks for them.
 */
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "support/TestFiles.h"
#include "TestInstanceFixtures.h"
#include "instances/InstanceDirUpdate.h"
#include "instances/InstanceList.h"

using namespace TestInstances;

class InstanceDirUpdateTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::shared_ptr<SettingsObject> m_global;
    std::unique_ptr<InstanceList> m_list;
    QStringList m_titles;

    QString instDir() const { return m_dir->filePath(QStringLiteral("instances")); }
    BaseInstance *inst(const QString &id) const { return m_list->getInstanceById(id); }
    // Passes the instance's current name as the old one and doesn't change it, so a test can
    // rename A several times in a row. The result is the new root folder, or an empty string when
    // the folder stays where it is.
    QString rename(const QString &id, const QString &newName)
    {
        return askToUpdateInstanceDirName(inst(id), inst(id)->name(), newName, nullptr, m_global.get(), m_list.get());
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        InstanceList::setGameInstanceFactory(&makeGameLike);
    }

    void init()
    {
        // Installed before anything can ask, since no user is there to answer in a run without a
        // GUI.
        answerQuestionsFromTheQueue();
        m_dir = std::make_unique<QTemporaryDir>();
        writeInstance(instDir(), QStringLiteral("A"), "name=A\n");
        m_global = makeGlobalSettings(m_dir->filePath(QStringLiteral("global.cfg")));
        m_list = std::make_unique<InstanceList>(m_global, instDir());
        m_list->loadList();
        m_titles.clear();
    }

    // The list goes first, before the next init() replaces the settings and deletes the folder it
    // was built on.
    void cleanup() { m_list.reset(); }

    void nothingToDo()
    {
        // An unchanged name ends the matter before the renaming mode counts; the mode is still at
        // its default.
        QCOMPARE(rename(QStringLiteral("A"), QStringLiteral("A")), QString());
        m_global->set(QStringLiteral("InstRenamingMode"), QStringLiteral("MetadataOnly"));
        QCOMPARE(rename(QStringLiteral("A"), QStringLiteral("B")), QString());
        QVERIFY(QFileInfo::exists(FS::PathCombine(instDir(), QStringLiteral("A"))));
        QVERIFY(m_titles.isEmpty());
    }

    void physicalRenameReplacesInvalidCharacters()
    {
        m_global->set(QStringLiteral("InstRenamingMode"), QStringLiteral("PhysicalDir"));
        // A slash would split the name into two folder levels, so B/C has to become the single
        // folder B-C.
        const QString newRoot = rename(QStringLiteral("A"), QStringLiteral("B/C"));
        QCOMPARE(newRoot, FS::PathCombine(instDir(), QStringLiteral("B-C")));
        QVERIFY(QFileInfo::exists(FS::PathCombine(newRoot, QStringLiteral("instance.cfg"))));
    }

    void rememberedNo()
    {
        // The second argument makes the answer a remembered one: No is then stored as
        // MetadataOnly. The later rename to C has no answer queued and must not ask, so the title
        // count stays at 1.
        answerNextQuestion(UserQuestion::No, true, &m_titles);
        QCOMPARE(rename(QStringLiteral("A"), QStringLiteral("B")), QString());
        QCOMPARE(m_global->get(QStringLiteral("InstRenamingMode")).toString(), QStringLiteral("MetadataOnly"));
        QCOMPARE(m_titles, QStringList({QStringLiteral("Rename instance folder")}));
        QCOMPARE(rename(QStringLiteral("A"), QStringLiteral("C")), QString());
        QCOMPARE(m_titles.size(), 1);
    }

    void runningInstanceKeepsItsFolder()
    {
        m_global->set(QStringLiteral("InstRenamingMode"), QStringLiteral("PhysicalDir"));
        inst(QStringLiteral("A"))->setRunning(true);
        // Even in PhysicalDir mode a running instance only gets a notice, answered with Ok, and
        // its folder isn't touched.
        answerNextQuestion(UserQuestion::Ok, false, &m_titles);
        QCOMPARE(rename(QStringLiteral("A"), QStringLiteral("B")), QString());
        QCOMPARE(m_titles, QStringList({QStringLiteral("Cannot rename instance folder")}));
        inst(QStringLiteral("A"))->setRunning(false);
    }

    void linkedInstancesAreAskedAndFollow()
    {
        const QString rootA = FS::PathCombine(instDir(), QStringLiteral("A"));
        TestFiles::write(FS::PathCombine(rootA, QStringLiteral("minecraft/mods/a.jar")), "jar");
        const QString rootL = FS::PathCombine(instDir(), QStringLiteral("L"));
        writeInstance(instDir(), QStringLiteral("L"), "name=L\nlinkedInstances=[\"A\"]\n");
        // QFile::link() doesn't create missing parent folders, so the mods folder has to exist
        // first.
        QDir().mkpath(FS::PathCombine(rootL, QStringLiteral("minecraft/mods")));
        QVERIFY(QFile::link(FS::PathCombine(rootA, QStringLiteral("minecraft/mods/a.jar")),
                            FS::PathCombine(rootL, QStringLiteral("minecraft/mods/a.jar"))));
        TestFiles::write(FS::PathCombine(rootL, QStringLiteral("minecraft/allowed_symlinks.txt")),
                         (FS::PathCombine(rootA, QStringLiteral("minecraft")) + QStringLiteral("\n")).toUtf8());
        // init() loaded the list before L was written, so it must be read again for L and its link
        // to A to be known.
        m_list->loadList();
        m_global->set(QStringLiteral("InstRenamingMode"), QStringLiteral("PhysicalDir"));

        // Declining must leave A in place, which also keeps the setup intact for the second
        // attempt below.
        answerNextQuestion(UserQuestion::No, false, &m_titles);
        QCOMPARE(rename(QStringLiteral("A"), QStringLiteral("B")), QString());
        QCOMPARE(m_titles, QStringList({QStringLiteral("There are linked instances")}));
        QVERIFY(QFileInfo::exists(rootA));

        answerNextQuestion(UserQuestion::Yes, false, &m_titles);
        // L's mod link holds the full path through A and would dangle after the move. Reading
        // "jar" through it afterwards shows that it was pointed at B.
        const QString rootB = rename(QStringLiteral("A"), QStringLiteral("B"));
        QCOMPARE(rootB, FS::PathCombine(instDir(), QStringLiteral("B")));
        // The linking instance still reads its mod, and knows the new id and folder.
        QCOMPARE(TestFiles::read(FS::PathCombine(rootL, QStringLiteral("minecraft/mods/a.jar"))), QByteArray("jar"));
        QCOMPARE(inst(QStringLiteral("L"))->getLinkedInstances(), QStringList({QStringLiteral("B")}));
        // The allowed entry changes only in its instance part: the path ending in A/minecraft
        // becomes the one ending in B/minecraft.
        QCOMPARE(TestFiles::read(FS::PathCombine(rootL, QStringLiteral("minecraft/allowed_symlinks.txt"))),
                 (FS::PathCombine(rootB, QStringLiteral("minecraft")) + QStringLiteral("\n")).toUtf8());
    }
};

QTEST_GUILESS_MAIN(InstanceDirUpdateTest)
#include "tst_InstanceDirUpdate.moc"
