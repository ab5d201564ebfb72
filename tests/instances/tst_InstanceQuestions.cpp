/*
 * Checks the questions the instance code puts to the player, with nobody to answer and with an
 * asker installed. The asker is global state, so init and cleanup both clear it around each test.
 * The data rows name a question and the title expected in the log, and one test function branches
 * on that name to call the matching helper. The last test installs an asker that records the
 * question and picks a choice.
 */
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "TestInstanceFixtures.h"
#include "core/UserQuestion.h"
#include "instances/InstanceDirUpdate.h"
#include "instances/InstanceList.h"
#include "instances/InstanceTask.h"

using namespace TestInstances;

// The instance code asks the player only through the asker the interface installs. Without one,
// nothing waits for an answer that cannot come: each question takes the answer that changes
// nothing, and the log says that nobody was asked.
class InstanceQuestionsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::shared_ptr<SettingsObject> m_global;
    std::unique_ptr<InstanceList> m_list;

    QString instDir() const { return m_dir->filePath(QStringLiteral("instances")); }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        InstanceList::setGameInstanceFactory(&makeGameLike);
    }

    void init()
    {
        // An empty asker means that none is installed, which safeAnswerWithoutAsker requires.
        UserQuestion::setAsker({});
        m_dir = std::make_unique<QTemporaryDir>();
        writeInstance(instDir(), QStringLiteral("A"), "name=A\n");
        // The link to "A" is what gives checkLinkedInstances a reason to ask.
        writeInstance(instDir(), QStringLiteral("B"), "name=B\nlinkedInstances=[\"A\"]\n");
        m_global = makeGlobalSettings(m_dir->filePath(QStringLiteral("global.cfg")));
        m_list = std::make_unique<InstanceList>(m_global, instDir());
        m_list->loadList();
    }

    void cleanup()
    {
        m_list.reset();
        // The asker from askerAnswers holds a reference to a local list, so it must not stay
        // installed once that test has returned.
        UserQuestion::setAsker({});
    }

    void safeAnswerWithoutAsker_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("title");
        QTest::newRow("update the pack") << "update" << "Similar modpack was found!";
        QTest::newRow("change the name") << "name" << "Change instance name";
        QTest::newRow("delete the saves") << "saves" << "Delete Existing Save Files";
        QTest::newRow("rename the folder") << "rename" << "Rename instance folder";
        QTest::newRow("go on with linked instances") << "linked" << "There are linked instances";
    }

    void safeAnswerWithoutAsker()
    {
        QFETCH(QString, question);
        QFETCH(QString, title);
        QVERIFY(!UserQuestion::hasAsker());
        // This must come before the call. It also makes the test fail if the warning does not
        // appear, and the title is escaped so that its characters match literally.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Nobody to ask.*%1").arg(QRegularExpression::escape(title))));

        if (question == "update") {
            QCOMPARE(askIfShouldUpdate(nullptr, QString(), m_global.get()), UpdateAnswer::Cancel);
        } else if (question == "name") {
            QCOMPARE(askForChangingInstanceName(nullptr, QStringLiteral("Pack 1.0"), QStringLiteral("Pack 2.0")), NameAnswer::KeepName);
        } else if (question == "saves") {
            QCOMPARE(askIfShouldDeleteSaves(nullptr), DeleteSavesAnswer::KeepSaves);
        } else if (question == "rename") {
            BaseInstance *a = m_list->getInstanceById(QStringLiteral("A"));
            // An empty result means that no rename took place. The two checks after it confirm
            // this on disk, and the last one that the renaming mode still asks next time.
            QCOMPARE(askToUpdateInstanceDirName(a, QStringLiteral("A"), QStringLiteral("C"), nullptr, m_global.get(), m_list.get()), QString());
            QVERIFY(QFileInfo::exists(FS::PathCombine(instDir(), QStringLiteral("A"))));
            QVERIFY(!QFileInfo::exists(FS::PathCombine(instDir(), QStringLiteral("C"))));
            QCOMPARE(m_global->get(QStringLiteral("InstRenamingMode")).toString(), QStringLiteral("AskEverytime"));
        } else {
            // False means that the caller must not go on, here with deleting "A" while "B" links
            // to it.
            QVERIFY(!checkLinkedInstances(QStringLiteral("A"), nullptr, QStringLiteral("Deleting"), m_list.get()));
        }
    }

    // An installed asker sees the question as the instance code put it, and its answer counts.
    void askerAnswers()
    {
        QList<UserQuestion> seen;
        UserQuestion::setAsker([&seen](const UserQuestion &question) {
            seen << question;
            UserQuestion::Answer answer;
            // The answer is an index into the question's choices: 0 is the update of the existing
            // instance, and 1 would be "Create new instance".
            answer.choice = 0;
            return answer;
        });
        QCOMPARE(askIfShouldUpdate(nullptr, QStringLiteral(" (1.2)"), m_global.get()), UpdateAnswer::UpdateExisting);
        QCOMPARE(seen.size(), 1);
        // Cancel is the one standard button; the two real options are choices with their own text.
        QCOMPARE(seen.first().buttons, int(UserQuestion::Cancel));
        QCOMPARE(seen.first().choices.size(), 2);
        QCOMPARE(seen.first().choices.at(1).text, QStringLiteral("Create new instance"));
        // The version text brings its own leading space and brackets, so "same modpack", " (1.2)"
        // and "." join without a gap; an empty version leaves no stray space.
        QVERIFY(seen.first().text.contains(QStringLiteral("same modpack (1.2).")));
    }
};

QTEST_GUILESS_MAIN(InstanceQuestionsTest)
#include "tst_InstanceQuestions.moc"
