/*
 * Checks the PackPaths functions that decide whether a path named by a pack may be used and where
 * it lands. Most tests run a table of texts against one yes-or-no or text answer and touch no
 * files. Placing a path and following links need real folders, so those tests build a game folder
 * inside a temporary one. The rows expect Unix-like behaviour, such as a backslash being allowed
 * in a name.
 */
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "core/PackPaths.h"

class PackPathsTest : public QObject {
    Q_OBJECT

private slots:
    // Test mode points QStandardPaths at separate test folders, so the user's own are left alone.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void placesInsideOrRefuses_data();
    void placesInsideOrRefuses();
    void linksOutAreOutside();
    void plainFileNames_data();
    void plainFileNames();
    void drives_data();
    void drives();
    void misleadingParts_data();
    void misleadingParts();
    void onePart_data();
    void onePart();
    void lengths_data();
    void lengths();
    void clashes_data();
    void clashes();
};

void PackPathsTest::placesInsideOrRefuses_data()
{
    QTest::addColumn<QString>("relative");
    // Relative to the game folder; empty when the path must be refused.
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << "mods/a.jar" << "mods/a.jar";
    // The parent part cancels "mods", so the path may pass through ".." as long as it ends inside.
    QTest::newRow("climbs back in") << "mods/../x.jar" << "x.jar";
    QTest::newRow("dot parts") << "./mods/./a.jar" << "mods/a.jar";
    QTest::newRow("climbs out") << "../../x.jar" << "";
    QTest::newRow("climbs out by one") << "../x.jar" << "";
    // "minecraft-x" begins with "minecraft", so comparing the bare text of the two paths would
    // wrongly take it for inside.
    QTest::newRow("sibling with the folder's prefix") << "../minecraft-x/f" << "";
    QTest::newRow("absolute") << "/etc/passwd" << "";
    // A file has to land below the folder, so the folder's own path is refused.
    QTest::newRow("the folder itself") << "." << "";
    QTest::newRow("empty") << "" << "";
    // On this system a backslash is part of a name, not a separator.
    QTest::newRow("backslash is no separator") << "..\\x.jar" << "..\\x.jar";
    // The colon becomes a dash, which leaves an ordinary folder named "C-".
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
    // QCOMPARE treats a null and an empty QString as equal, so a refusal may be either.
    if (expected.isEmpty())
        QCOMPARE(placed, QString());
    else
        QCOMPARE(placed, QDir(game).filePath(expected));
}

void PackPathsTest::linksOutAreOutside()
{
    // The game folder gets three links: "mods" leads to a folder beside it, "linked-config" to one
    // within it, and "dangling" to a target that is never created.
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString game = temp.filePath("minecraft");
    QVERIFY(QDir().mkpath(game + "/config"));
    QVERIFY(QDir().mkpath(temp.filePath("elsewhere")));
    QVERIFY(QFile::link(temp.filePath("elsewhere"), game + "/mods"));
    QVERIFY(QFile::link(game + "/config", game + "/linked-config"));
    QVERIFY(QFile::link(temp.filePath("missing"), game + "/dangling"));

    // As text this path is inside; only following the link shows that the file would land in
    // "elsewhere".
    QCOMPARE(PackPaths::placeInside(game, "mods/a.jar"), QString());
    QVERIFY(!PackPaths::liesInside(game, game + "/mods"));
    // The target does not exist, but it would lie outside, so a link that cannot be resolved must
    // not count as inside.
    QVERIFY(!PackPaths::liesInside(game, game + "/dangling/a.jar"));
    // A link that stays inside is as good as the folder it leads to.
    QCOMPARE(PackPaths::placeInside(game, "linked-config/a.cfg"), game + "/linked-config/a.cfg");
    // Reached through a link to the game folder from outside, the folder's own files are inside.
    QVERIFY(QFile::link(game, temp.filePath("alias")));
    // Both arguments go through the alias, so the folder and the path have to be resolved alike.
    // a.cfg does not exist, so the answer rests on the folders above it.
    QVERIFY(PackPaths::liesInside(temp.filePath("alias"), temp.filePath("alias/config/a.cfg")));
}

void PackPathsTest::plainFileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("plain");

    QTest::newRow("jar") << "a.jar" << true;
    QTest::newRow("spaces and dots") << "My Mod 1.2.jar" << true;
    // The name as given is accepted, since cleaning it still leaves a single file name.
    QTest::newRow("invalid characters become dashes") << "a:b?.jar" << true;
    QTest::newRow("empty") << "" << false;
    // "." and ".." hold no separator, so looking for slashes alone would let them through.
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
    // At the very start a letter and a colon are enough, whatever follows.
    QTest::newRow("drive-relative") << "c:x.jar" << true;
    QTest::newRow("drive part further in") << "mods/C:/x.jar" << true;
    // A backslash separates parts here, although placeInside keeps it as part of a name on this
    // system.
    QTest::newRow("drive part after a backslash") << "mods\\z:\\x.jar" << true;
    QTest::newRow("drive part at the end") << "mods/C:" << true;
    // Further in, the colon must end its part: "mods/C:" names a drive, "mods/a:b.jar" does not.
    QTest::newRow("colon inside a later name") << "mods/a:b.jar" << false;
    QTest::newRow("two letters and a colon") << "CC:/x.jar" << false;
    QTest::newRow("digit and a colon") << "1:/x.jar" << false;
    // This is a letter to Unicode, so the check has to be for A to Z and not for letters in
    // general.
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

void PackPathsTest::misleadingParts_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("misleading");

    // Windows drops dots and spaces at the end of a name, so ".. " could be read there as ".." and
    // climb a folder.
    QTest::newRow("dot dot space") << ".. /x.jar" << true;
    QTest::newRow("dot dot space further in") << "mods/.. /x.jar" << true;
    // Three dots are not a parent part to Qt, so cleaning the path would leave them in place.
    QTest::newRow("three dots") << "mods/.../x.jar" << true;
    QTest::newRow("spaces only") << "mods/   /x.jar" << true;
    QTest::newRow("name ending in a dot") << "mods/a.jar." << true;
    QTest::newRow("folder ending in a space") << "config /a.toml" << true;
    QTest::newRow("after a backslash") << "mods\\.. \\x.jar" << true;
    // Exactly "." and ".." are exempt, because resolving the path deals with them.
    QTest::newRow("dot parts are resolved, not misread") << "./mods/../x.jar" << false;
    QTest::newRow("dots inside a name") << "mods/a..b.jar" << false;
    // Only the end of a part counts; a dot in front is kept by every system.
    QTest::newRow("leading dot") << ".minecraft/options.txt" << false;
    QTest::newRow("space inside") << "mods/My Mod.jar" << false;
    QTest::newRow("empty") << "" << false;
}

void PackPathsTest::misleadingParts()
{
    QFETCH(QString, path);
    QFETCH(bool, misleading);
    QCOMPARE(PackPaths::hasMisleadingPart(path), misleading);
}

void PackPathsTest::onePart_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("onePart");

    QTest::newRow("version") << "1.20.1" << true;
    QTest::newRow("loader id") << "forge-47.2.0" << true;
    QTest::newRow("slash") << "1.20.1/x" << false;
    // Either slash splits the text, whatever system the test runs on.
    QTest::newRow("backslash") << "1.20.1\\x" << false;
    QTest::newRow("dot dot") << ".." << false;
    // Two dots in a row are refused anywhere in the text, even where they form no part of their
    // own.
    QTest::newRow("dot dot inside") << "1..2" << false;
    QTest::newRow("empty") << "" << false;
}

void PackPathsTest::onePart()
{
    QFETCH(QString, text);
    QFETCH(bool, onePart);
    QCOMPARE(PackPaths::staysOnePart(text), onePart);
}

void PackPathsTest::lengths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("fault");  // a text the fault holds; empty: it fits

    QTest::newRow("short") << "/tmp/a/b.jar" << "";
    QTest::newRow("name of 255 bytes") << "/tmp/" + QString(255, 'n') << "";
    // The limit holds for each name by itself; the leading "/tmp/" does not count towards the 256.
    QTest::newRow("name of 256 bytes") << "/tmp/" + QString(256, 'n') << "longer than a file name may be";
    // Counted as stored: two bytes for each of these letters.
    QTest::newRow("name of 128 two-byte letters") << "/tmp/" + QString(128, QChar(0x00e9)) << "longer than a file name may be";
    // 2047 * 2 + 1 = 4095 bytes, in names of one byte each, so only the total length can be at
    // fault. Linux's limit of 4096 includes the closing null byte, which makes this the longest
    // path that fits.
    QTest::newRow("path of 4095 bytes") << QString("/a").repeated(2047) + "b" << "";
    QTest::newRow("path of 4096 bytes") << QString("/a").repeated(2048) << "longer than this system allows";
}

void PackPathsTest::lengths()
{
    QFETCH(QString, path);
    QFETCH(QString, fault);
    const QString found = PackPaths::lengthFault(path);
    if (fault.isEmpty())
        QCOMPARE(found, QString());
    else
        QVERIFY2(found.contains(fault), qPrintable(found));
}

void PackPathsTest::clashes_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QStringList>("duplicate");  // the pair, earlier first; empty: none
    QTest::addColumn<QStringList>("below");      // the file and the path below it; empty: none

    // The same file name in two folders is no clash, since whole paths are compared.
    QTest::newRow("distinct") << QStringList{"mods/a.jar", "mods/b.jar", "config/a.jar"} << QStringList{} << QStringList{};
    QTest::newRow("exact twice") << QStringList{"mods/a.jar", "mods/b.jar", "mods/a.jar"} << QStringList{"mods/a.jar", "mods/a.jar"}
                                 << QStringList{};
    // Windows and, by default, macOS take these for one file. The pair is reported in the spelling
    // it was given.
    QTest::newRow("differing in case") << QStringList{"mods/A.jar", "Mods/a.JAR"} << QStringList{"mods/A.jar", "Mods/a.JAR"}
                                       << QStringList{};
    // "./mods/x/../a.jar" resolves to "mods/a.jar" for the comparison, but it too is reported as
    // given.
    QTest::newRow("one through dot parts") << QStringList{"mods/a.jar", "./mods/x/../a.jar"}
                                           << QStringList{"mods/a.jar", "./mods/x/../a.jar"} << QStringList{};
    // The file comes first in the pair and the path below it second, even though the list has them
    // the other way round.
    QTest::newRow("a file below a file") << QStringList{"config/x", "config"} << QStringList{} << QStringList{"config", "config/x"};
    QTest::newRow("deeper, in another case") << QStringList{"Mods", "mods/sub/a.jar"} << QStringList{}
                                             << QStringList{"Mods", "mods/sub/a.jar"};
    // "mods-old" begins with "mods", but a path is below another only if a slash follows the
    // shared text.
    QTest::newRow("a sibling sharing the prefix") << QStringList{"mods", "mods-old/a.jar"} << QStringList{} << QStringList{};
}

void PackPathsTest::clashes()
{
    QFETCH(QStringList, paths);
    QFETCH(QStringList, duplicate);
    QFETCH(QStringList, below);
    // Turns a missing pair into an empty list, so one comparison covers both outcomes and a
    // failure prints the paths.
    const auto pair = [](const std::optional<std::pair<QString, QString>> &found) {
        return found ? QStringList{found->first, found->second} : QStringList{};
    };
    // Both checks run on every row, so the duplicate rows also show that equal paths do not count
    // as one below the other.
    QCOMPARE(pair(PackPaths::firstDuplicate(paths)), duplicate);
    QCOMPARE(pair(PackPaths::firstBelowAnother(paths)), below);
}

QTEST_GUILESS_MAIN(PackPathsTest)
#include "tst_PackPaths.moc"
