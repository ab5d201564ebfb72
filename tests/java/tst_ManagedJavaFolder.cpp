/*
 * Checks how an installed executable is traced back to its entry in the managed Java folder and
 * how that entry is deleted. One temporary tree serves all tests: two real runtimes whose names
 * share a prefix, and a link to a third one outside the folder. Qt Test runs the slots in the
 * order of their declaration, so removeEntry(), which deletes parts of the tree, has to stay last.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "java/ManagedJavaFolder.h"

// Which entry of the managed Java folder holds a runtime, and removing that entry alone.
class ManagedJavaFolderTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString java() const { return m_dir.filePath(QStringLiteral("java")); }

private slots:
    void initTestCase()
    {
        for (const char *folder : {"java/jdk/bin", "java/jdk-21/bin", "elsewhere/jdk-8/bin"})
            QVERIFY(QDir().mkpath(m_dir.filePath(QLatin1String(folder))));
        QVERIFY(QFile::link(m_dir.filePath(QStringLiteral("elsewhere/jdk-8")), m_dir.filePath(QStringLiteral("java/linked"))));
    }

    void entryHolding_data()
    {
        QTest::addColumn<QString>("install");
        QTest::addColumn<QString>("entry");
        // The install paths are resolved ones, so the rows need the resolved root in case the
        // temporary folder lies behind a link.
        const QString root = QFileInfo(m_dir.path()).canonicalFilePath();
        // "java/jdk" is a textual prefix of this path too. The match has to end at a separator, or
        // the wrong runtime would be picked and later deleted.
        QTest::newRow("a sibling sharing the prefix") << root + QStringLiteral("/java/jdk-21/bin/java") << QStringLiteral("java/jdk-21");
        QTest::newRow("the shorter name") << root + QStringLiteral("/java/jdk/bin/java") << QStringLiteral("java/jdk");
        QTest::newRow("a linked runtime, by its target") << root + QStringLiteral("/elsewhere/jdk-8/bin/java") << QStringLiteral("java/linked");
        // No jdk-17 folder exists; "jdk" alone must not claim the path.
        QTest::newRow("a prefix without separator") << root + QStringLiteral("/java/jdk-17/bin/java") << QString();
        QTest::newRow("outside the folder") << QStringLiteral("/usr/bin/java") << QString();
    }
    void entryHolding()
    {
        QFETCH(QString, install);
        QFETCH(QString, entry);
        const QString found = ManagedJavaFolder::entryHolding(java(), install);
        // A linked runtime is found by its target, but the result is the link's own path in the
        // managed folder. An empty string means that no entry holds the install.
        QCOMPARE(found, entry.isEmpty() ? QString() : QDir(m_dir.filePath(entry)).absolutePath());
    }

    // A linked entry goes without its target; a folder goes whole.
    void removeEntry()
    {
        QVERIFY(ManagedJavaFolder::removeEntry(m_dir.filePath(QStringLiteral("java/linked"))));
        // isSymLink() looks at the link itself, whereas exists() follows it, so this proves that
        // the link is gone and not just its target.
        QVERIFY(!QFileInfo(m_dir.filePath(QStringLiteral("java/linked"))).isSymLink());
        QVERIFY(QFileInfo::exists(m_dir.filePath(QStringLiteral("elsewhere/jdk-8/bin"))));
        QVERIFY(ManagedJavaFolder::removeEntry(m_dir.filePath(QStringLiteral("java/jdk"))));
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("java/jdk"))));
        QVERIFY(QFileInfo::exists(m_dir.filePath(QStringLiteral("java/jdk-21/bin"))));
    }
};

QTEST_GUILESS_MAIN(ManagedJavaFolderTest)
#include "tst_ManagedJavaFolder.moc"
