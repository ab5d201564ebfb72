#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "core/PackPaths.h"

class PackPathsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void placesInsideOrRefuses_data();
    void placesInsideOrRefuses();
    void linksOutAreOutside();
    void plainFileNames_data();
    void plainFileNames();
    void drives_data();
    void drives();
};

void PackPathsTest::placesInsideOrRefuses_data()
{
    QTest::addColumn<QString>("relative");
    // Relative to the game folder; empty when the path must be refused.
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << "mods/a.jar" << "mods/a.jar";
    QTest::newRow("climbs back in") << "mods/../x.jar" << "x.jar";
    QTest::newRow("dot parts") << "./mods/./a.jar" << "mods/a.jar";
    QTest::newRow("climbs out") << "../../x.jar" << "";
    QTest::newRow("climbs out by one") << "../x.jar" << "";
    QTest::newRow("sibling with the folder's prefix") << "../minecraft-x/f" << "";
    QTest::newRow("absolute") << "/etc/passwd" << "";
    QTest::newRow("the folder itself") << "." << "";
    QTest::newRow("empty") << "" << "";
    // On this system a backslash is part of a name, not a separator.
    QTest::newRow("backslash is no separator") << "..\\x.jar" << "..\\x.jar";
    QTest::newRow("drive letter") << "C:/x.jar" << "C-/x.jar";
}

void PackPathsTest::placesInsideOrRefuses()
{
    QFETCH(QString, relative);
    QFETCH(QString, expected);

    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString game = temp.filePath("minecraft");
    QVERIFY(QDir().mkpath(game));

    const QString placed = PackPaths::placeInside(game, relative);
    if (expected.isEmpty())
        QCOMPARE(placed, QString());
    else
        QCOMPARE(placed, QDir(game).filePath(expected));
}

void PackPathsTest::linksOutAreOutside()
{
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString game = temp.filePath("minecraft");
    QVERIFY(QDir().mkpath(game + "/config"));
    QVERIFY(QDir().mkpath(temp.filePath("elsewhere")));
    QVERIFY(QFile::link(temp.filePath("elsewhere"), game + "/mods"));
    QVERIFY(QFile::link(game + "/config", game + "/linked-config"));
    QVERIFY(QFile::link(temp.filePath("missing"), game + "/dangling"));

    QCOMPARE(PackPaths::placeInside(game, "mods/a.jar"), QString());
    QVERIFY(!PackPaths::liesInside(game, game + "/mods"));
    QVERIFY(!PackPaths::liesInside(game, game + "/dangling/a.jar"));
    // A link that stays inside is as good as the folder it leads to.
    QCOMPARE(PackPaths::placeInside(game, "linked-config/a.cfg"), game + "/linked-config/a.cfg");
    // Reached through a link to the game folder from outside, the folder's own files are inside.
    QVERIFY(QFile::link(game, temp.filePath("alias")));
    QVERIFY(PackPaths::liesInside(temp.filePath("alias"), temp.filePath("alias/config/a.cfg")));
}

void PackPathsTest::plainFileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("plain");

    QTest::newRow("jar") << "a.jar" << true;
    QTest::newRow("spaces and dots") << "My Mod 1.2.jar" << true;
    QTest::newRow("invalid characters become dashes") << "a:b?.jar" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("parent") << ".." << false;
    QTest::newRow("folder") << "mods/a.jar" << false;
    QTest::newRow("climbing") << "../a.jar" << false;
}

void PackPathsTest::plainFileNames()
{
    QFETCH(QString, name);
    QFETCH(bool, plain);
    QCOMPARE(PackPaths::isPlainFileName(name), plain);
}

void PackPathsTest::drives_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("drive");

    QTest::newRow("drive and slash") << "C:/x.jar" << true;
    QTest::newRow("drive and backslash") << "C:\\x.jar" << true;
    QTest::newRow("drive alone") << "d:" << true;
    QTest::newRow("drive-relative") << "c:x.jar" << true;
    QTest::newRow("drive part further in") << "mods/C:/x.jar" << true;
    QTest::newRow("drive part after a backslash") << "mods\\z:\\x.jar" << true;
    QTest::newRow("drive part at the end") << "mods/C:" << true;
    QTest::newRow("colon inside a later name") << "mods/a:b.jar" << false;
    QTest::newRow("two letters and a colon") << "CC:/x.jar" << false;
    QTest::newRow("digit and a colon") << "1:/x.jar" << false;
    QTest::newRow("letter outside ASCII") << QString::fromUtf8("\u00e9:/x.jar") << false;
    QTest::newRow("cleaned drive") << "C-/x.jar" << false;
    QTest::newRow("plain") << "mods/x.jar" << false;
    QTest::newRow("empty") << "" << false;
}

void PackPathsTest::drives()
{
    QFETCH(QString, path);
    QFETCH(bool, drive);
    QCOMPARE(PackPaths::namesADrive(path), drive);
}

QTEST_GUILESS_MAIN(PackPathsTest)
#include "tst_PackPaths.moc"
