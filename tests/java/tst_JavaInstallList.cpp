/*
 * Checks how the Java list finds, probes and sorts runtimes. Tests put scripts posing as bin/java,
 * or a link to a real JDK, into a temporary folder, load a list and wait for its task with
 * waitLoaded before they read the rows. The folder reaches the list through the global locations
 * in JavaUtils, so init sets them before a list is made and cleanup clears them again. The last
 * test needs no files and sorts records in memory with sortJavas.
 */
#include "java/JavaInstall.h"
#include "java/JavaInstallList.h"
#include "java/JavaUtils.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <random>

namespace {

const QString checkJar = QStringLiteral(TH_JARS_DIR "/JavaCheck.jar");

// Relies on each entry being a JavaInstall, since the cast gives null for anything else.
QStringList paths(JavaInstallList &list)
{
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out << std::dynamic_pointer_cast<JavaInstall>(list.at(i))->path;
    return out;
}

// Waits up to a minute for the running load. With no current task there is nothing to wait for,
// and isLoaded alone decides. The local pointer keeps the task alive after the list lets go of it,
// so its success can still be read.
bool waitLoaded(JavaInstallList &list)
{
    Task::Ptr task = list.getCurrentTask();
    if (!task)
        return list.isLoaded();
    QSignalSpy finished(task.get(), &Task::finished);
    // A spy made after the task ended would never see the signal, so the finished state is asked
    // first.
    if (!task->isFinished() && !finished.wait(60000))
        return false;
    return list.isLoaded() && task->wasSuccessful();
}

}  // namespace

class JavaInstallListTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_javaDir;

    // A managed runtime whose bin/java answers like a JVM with these properties.
    void fakeRuntime(const QString &name, const QByteArray &arch, const QByteArray &version)
    {
        const QString bin = m_javaDir->filePath(name + "/bin");
        // A failing QVERIFY leaves only this helper; the calling test goes on.
        QVERIFY(QDir().mkpath(bin));
        QFile file(bin + "/java");
        QVERIFY(file.open(QIODevice::WriteOnly));
        // An empty architecture makes a program that runs but prints no properties, which the list
        // must leave out.
        if (arch.isEmpty())
            file.write("#!/bin/sh\necho not a jvm\n");
        else
            file.write("#!/bin/sh\necho os.arch=" + arch + "\necho java.version=" + version + "\necho java.vendor=Test\n");
        file.close();
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    }

    QString canonical(const QString &name) const
    {
        // The list reports paths with links resolved, so the expected path is resolved too. The
        // folder must exist already, or canonicalPath returns an empty string.
        return QDir(m_javaDir->filePath(name)).canonicalPath() + "/bin/java";
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        m_javaDir = std::make_unique<QTemporaryDir>();
        JavaUtils::setStandaloneLocations(checkJar, m_javaDir->path());
    }

    void cleanup()
    {
        // The location is cleared before the folder it names is deleted.
        JavaUtils::setStandaloneLocations({}, {});
        m_javaDir.reset();
    }

    void sortedManagedRuntimes()
    {
        fakeRuntime("x64-17", "x86_64", "17.0.9");
        fakeRuntime("arm-21", "aarch64", "21.0.1");
        fakeRuntime("arm-8", "aarch64", "1.8.0_392");
        fakeRuntime("jdk-10", "x86_64", "21");
        fakeRuntime("jdk-2", "x86_64", "21");
        fakeRuntime("not-java", "", "");

        JavaInstallList list(nullptr, true);
        list.load();
        QVERIFY(waitLoaded(list));
        // aarch64 comes first, with 1.8.0_392 before 21.0.1, then x86_64 with 17.0.9 before the
        // two of version 21. Those tie on version and are ordered by path, where jdk-2 precedes
        // jdk-10. not-java is missing, which leaves five of six.
        QCOMPARE(paths(list), (QStringList{canonical("arm-8"), canonical("arm-21"), canonical("x64-17"),
                                           canonical("jdk-2"), canonical("jdk-10")}));

        const auto first = std::dynamic_pointer_cast<JavaInstall>(list.at(0));
        QCOMPARE(first->architecture, QStringLiteral("aarch64"));
        // In the old numbering the major version is the second number, so 1.8.0_392 is read as 8.
        QCOMPARE(first->version.major(), 8);
        QVERIFY(first->is64Bit);

        // What the version selectors read.
        QCOMPARE(list.rowCount(), 5);
        const QModelIndex row2 = list.index(2, 0);
        QCOMPARE(list.data(row2, BaseVersionList::VersionRole).toString(), QStringLiteral("17.0.9"));
        QCOMPARE(list.data(row2, BaseVersionList::VersionIdRole).toString(), QStringLiteral("17.0.9"));
        // Only the first row is recommended, as the getRecommended check below shows.
        QCOMPARE(list.data(row2, BaseVersionList::RecommendedRole).toBool(), false);
        QCOMPARE(list.data(row2, BaseVersionList::PathRole).toString(), canonical("x64-17"));
        QCOMPARE(list.data(row2, BaseVersionList::ArchitectureRole).toString(), QStringLiteral("x86_64"));
        // Row 2 gives -2, its row number negated.
        QCOMPARE(list.data(row2, BaseVersionList::SortRole).toInt(), -2);
        QCOMPARE(list.data(row2, BaseVersionList::VersionPointerRole).value<BaseVersion::Ptr>(), list.at(2));
        QVERIFY(!list.data(row2, BaseVersionList::TypeRole).isValid());
        // The last row is 4, so this index is invalid and the list answers with an empty value.
        QVERIFY(!list.data(list.index(5, 0), BaseVersionList::VersionRole).isValid());
        QCOMPARE(list.providesRoles(), (BaseVersionList::RoleList{256, 258, 257, 260, 264, 267}));
        QCOMPARE(list.findVersion("17.0.9"), list.at(2));
        QCOMPARE(list.getRecommended(), list.at(0));
    }

    void emptyFolder()
    {
        JavaInstallList list(nullptr, true);
        Task::Ptr task = list.getLoadTask();
        // With nothing to probe the load may already be over, so the task returned above is
        // accepted as proof too.
        QVERIFY(waitLoaded(list) || (task && task->wasSuccessful()));
        QVERIFY(list.isLoaded());
        QCOMPARE(list.count(), 0);
        QVERIFY(!list.getRecommended());
    }

    void loadLifecycle()
    {
        fakeRuntime("jdk", "x86_64", "17");
        JavaInstallList list(nullptr, true);
        list.load();
        Task::Ptr running = list.getCurrentTask();
        QVERIFY(running);
        // A second load during a running one must join it instead of starting another, and
        // getLoadTask must return the same task.
        list.load();
        QCOMPARE(list.getCurrentTask(), running);
        QCOMPARE(list.getLoadTask(), running);
        QVERIFY(waitLoaded(list));
        QCOMPARE(list.count(), 1);
        QVERIFY(!list.getCurrentTask());

        // A reload keeps the old rows until the new ones arrive.
        fakeRuntime("jdk-21", "x86_64", "21");
        // With no load running, getLoadTask starts a new one even though the list was already
        // loaded.
        Task::Ptr reload = list.getLoadTask();
        QVERIFY(reload);
        // running still holds the old task, so the new one cannot have the same address by chance.
        QVERIFY(reload != running);
        QVERIFY(!list.isLoaded());
        QCOMPARE(list.count(), 1);
        QVERIFY(waitLoaded(list));
        QCOMPARE(list.count(), 2);
    }

    void realRuntimeIsDetected()
    {
        // canonicalPath is empty when the folder does not exist, and the test is then skipped.
        const QString jdk = QDir("/usr/lib/jvm/default-java").canonicalPath();
        if (jdk.isEmpty())
            QSKIP("no default-java on this machine");
        QVERIFY(QFile::link(jdk, m_javaDir->filePath("system")));
        JavaInstallList list(nullptr, true);
        list.load();
        QVERIFY(waitLoaded(list));
        QCOMPARE(list.count(), 1);
        const auto java = std::dynamic_pointer_cast<JavaInstall>(list.at(0));
        // The runtime was found through the link named system but is listed under the folder the
        // link leads to.
        QCOMPARE(java->path, jdk + "/bin/java");
        QVERIFY(java->version.major() >= 11);
        QVERIFY(java->is64Bit);
    }

    // Records that differ only in letter case are each "greater" than the other; the sort must
    // still end and keep exactly the list's own entries.
    void sortWithCaseTwins()
    {
        QList<BaseVersion::Ptr> entries;
        // The three remainders give 2 x 2 x 7 = 28 different records and repeat every 42 steps, so
        // the 200 entries hold full duplicates as well as case twins. The version java cannot be
        // read as a number.
        for (int i = 0; i < 200; ++i) {
            const QString arch = (i % 2) ? "AArch64" : "aarch64";
            const QString version = (i % 3) ? "17" : "java";
            entries << JavaInstall::Ptr(new JavaInstall(QString("/opt/JDK-%1").arg(i % 7), JavaVersion(version), arch));
        }
        // The fixed seed makes a failure repeatable.
        std::mt19937 random(42);
        std::shuffle(entries.begin(), entries.end(), random);
        QList<BaseVersion::Ptr> sorted = entries;
        std::sort(sorted.begin(), sorted.end(), sortJavas);
        QCOMPARE(sorted.size(), entries.size());
        // The entries are compared as pointers. Together with the equal size this means that no
        // entry was lost or doubled.
        for (const auto &entry : entries)
            QVERIFY(sorted.contains(entry));
        // No entry may sort before its predecessor.
        for (int i = 1; i < sorted.size(); ++i)
            QVERIFY(!sortJavas(sorted[i], sorted[i - 1]));
        // std::sort needs a comparison that never puts an entry before itself; otherwise it may
        // run past the ends of the range.
        for (const auto &entry : entries)
            QVERIFY(!sortJavas(entry, entry));
    }
};

QTEST_GUILESS_MAIN(JavaInstallListTest)
#include "tst_JavaInstallList.moc"
