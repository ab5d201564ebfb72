/*
 * Checks how a join address splits into host and port, and how one server gets listed in a
 * servers.dat file without disturbing what is already there. The listing rows write a starting
 * file, call ensureListed on it and compare the stored bytes with an expected tree put through the
 * same NBT writer. The last tests make writes fail, through a blocked folder, an unwritable tree
 * or a file-size limit, and check that the old file survives.
 */
#include "core/GZip.h"
#include "instances/MinecraftTarget.h"
#include "worlds/MinecraftServers.h"
#include "worlds/nbt/io/stream_writer.h"
#include "worlds/nbt/nbt_tags.h"
#include "support/FileSizeLimit.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <sstream>

using namespace nbt;
using Tree = std::shared_ptr<tag_compound>;

namespace {

// Gives uncompressed big-endian NBT, the form in which starting and expected files are compared.
// The root name stays empty except in the row that checks that a named root is refused.
QByteArray serialized(const tag_compound &root, const std::string &rootName = "")
{
    std::ostringstream os;
    io::write_tag(rootName, root, os, endian::big);
    return QByteArray::fromStdString(os.str());
}

tag_compound server(const char *ip, const char *name)
{
    return tag_compound{{"ip", ip}, {"name", name}};
}

// The shared pointer lets a table row carry no tree at all, which ensuresListed() takes to mean
// that the file must stay unchanged.
Tree withServers(tag_list servers)
{
    return std::make_shared<tag_compound>(tag_compound{{"servers", std::move(servers)}});
}

const char *const branded = "Torvella Varno";
const char *const brandedAddress = "play.example.invalid";

}  // namespace

// A slot ending in _data fills the table for the slot without that suffix, which Qt Test then runs
// once for each row.
class MinecraftServersTest : public QObject {
    Q_OBJECT

private slots:
    void parsesJoinAddresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("port");
        QTest::newRow("bare host") << "example.invalid" << "example.invalid" << 25565;
        QTest::newRow("host and port") << "example.invalid:25566" << "example.invalid" << 25566;
        // A port that cannot be read falls back to 25565, yet the text after the colon is still
        // cut from the address.
        QTest::newRow("port not a number") << "example.invalid:abc" << "example.invalid" << 25565;
        // 70000 does not fit the 16 bits of a port; cut down to them it would become 4464, so the
        // default has to step in before any narrowing.
        QTest::newRow("port too large") << "example.invalid:70000" << "example.invalid" << 25565;
        QTest::newRow("bracketed v6 with port") << "[::1]:25570" << "::1" << 25570;
        QTest::newRow("bracketed v6 without port") << "[::1]" << "::1" << 25565;
        // Several colons without brackets mean an IPv6 address, so the last group is not split off
        // as port 1.
        QTest::newRow("bare v6") << "::1" << "::1" << 25565;
        // With no host between the brackets the port is dropped too: 25570 gives way to the
        // default.
        QTest::newRow("empty brackets") << "[]:25570" << "" << 25565;
        // Without the closing bracket the text is kept whole as the address, opening bracket
        // included.
        QTest::newRow("unclosed bracket") << "[::1" << "[::1" << 25565;
    }
    void parsesJoinAddresses()
    {
        QFETCH(QString, text);
        QFETCH(QString, address);
        QFETCH(int, port);
        const MinecraftTarget target = MinecraftTarget::parse(text, false);
        QCOMPARE(target.address, address);
        QCOMPARE(int(target.port), port);
        QVERIFY(target.world.isEmpty());

        // The same texts are parsed again as world names. They must come through untouched even
        // when they look like an address, with the address empty and the port 0 instead of 25565.
        const MinecraftTarget world = MinecraftTarget::parse(text, true);
        QCOMPARE(world.world, text);
        QVERIFY(world.address.isEmpty());
        QCOMPARE(int(world.port), 0);
    }

    void ensuresListed_data()
    {
        QTest::addColumn<QByteArray>("before");  // null: no file
        QTest::addColumn<bool>("listed");
        QTest::addColumn<Tree>("after");  // null: the file stays byte for byte

        QTest::newRow("no file") << QByteArray() << true << withServers(tag_list{server(brandedAddress, branded)});

        // Addresses match regardless of letter case and surrounding spaces, and a name the player
        // chose is not replaced.
        QTest::newRow("own name kept")
            << serialized(*withServers(tag_list{server("  PLAY.Example.Invalid  ", "My server")})) << true << Tree();

        // Port 25566 makes this a different server from the address without a port, so a new entry
        // goes to the end of the list.
        QTest::newRow("other port appends")
            << serialized(*withServers(tag_list{server("play.example.invalid:25566", "Other")})) << true
            << withServers(tag_list{server("play.example.invalid:25566", "Other"), server(brandedAddress, branded)});

        // An address without a port stands for 25565, so both spellings are the same server and no
        // second entry appears.
        QTest::newRow("explicit default port matches")
            << serialized(*withServers(tag_list{server("play.example.invalid:25565", "Mine")})) << true << Tree();

        // A matching entry that still has a stock name is renamed in place; its position and the
        // entry before it stay as they were.
        QTest::newRow("placeholder renamed")
            << serialized(*withServers(tag_list{server("a.invalid", "A"), server(brandedAddress, "Minecraft Server")})) << true
            << withServers(tag_list{server("a.invalid", "A"), server(brandedAddress, branded)});

        // Stock names are compared with case, unlike addresses, so this one counts as the player's
        // own.
        QTest::newRow("placeholder differing in case kept")
            << serialized(*withServers(tag_list{server(brandedAddress, "minecraft server")})) << true << Tree();

        QTest::newRow("pack placeholder renamed") << serialized(*withServers(tag_list{server(brandedAddress, "FTB Infinity Evolved")}))
                                                  << true << withServers(tag_list{server(brandedAddress, branded)});

        const tag_compound unnamed{{"ip", brandedAddress}, {"icon", "aWNvbg=="}, {"acceptTextures", static_cast<signed char>(1)}, {"hidden", 0}};
        tag_compound named = unnamed;
        named.put("name", branded);
        QTest::newRow("missing name added, other keys kept")
            << serialized(tag_compound{{"servers", tag_list{unnamed}}, {"extra", 5}}) << true
            << std::make_shared<tag_compound>(tag_compound{{"servers", tag_list{named}}, {"extra", 5}});

        // Both entries match and both have an empty name, but the second must stay empty.
        QTest::newRow("only the first match")
            << serialized(*withServers(tag_list{server(brandedAddress, ""), server(brandedAddress, "")})) << true
            << withServers(tag_list{server(brandedAddress, branded), server(brandedAddress, "")});

        QTest::newRow("no servers key") << serialized(tag_compound{{"other", "x"}}) << true
                                        << std::make_shared<tag_compound>(tag_compound{{"other", "x"}, {"servers", tag_list{server(brandedAddress, branded)}}});

        // A default-constructed list has no content type yet; adding the first entry has to turn
        // it into a list of compounds.
        QTest::newRow("untyped empty list") << serialized(*withServers(tag_list())) << true
                                            << withServers(tag_list{server(brandedAddress, branded)});

        // An ip that is absent or not a string means no match, not a damaged file: the entries
        // stay and the new one follows them.
        QTest::newRow("entry without ip passed over")
            << serialized(*withServers(tag_list{tag_compound{{"name", "x"}}, tag_compound{{"ip", 5}}})) << true
            << withServers(tag_list{tag_compound{{"name", "x"}}, tag_compound{{"ip", 5}}, server(brandedAddress, branded)});

        // Files and trees it does not understand are never written.
        QTest::newRow("zero bytes") << QByteArray("") << false << Tree();
        // The last three bytes are the letter of the name and the end bytes of the entry and of
        // the root, so the name announces one byte that is not there.
        QTest::newRow("truncated") << serialized(*withServers(tag_list{server("a.invalid", "A")})).chopped(3) << false << Tree();
        // The list itself is fine here; the root name alone makes the file one to leave alone.
        QTest::newRow("root with a name") << serialized(*withServers(tag_list()), "root") << false << Tree();
        // The content would be accepted uncompressed, so this row shows that compression by itself
        // leads to a refusal.
        QByteArray gzipped;
        GZip::zip(serialized(*withServers(tag_list())), gzipped);
        QTest::newRow("gzip-compressed") << gzipped << false << Tree();
        QTest::newRow("servers not a list") << serialized(tag_compound{{"servers", 1}}) << false << Tree();
        QTest::newRow("element not a compound") << serialized(tag_compound{{"servers", tag_list{tag_list{1}}}}) << false << Tree();
        QTest::newRow("list of another type") << serialized(tag_compound{{"servers", tag_list{1, 2}}}) << false << Tree();
        // Unlike an ip of the wrong type, a non-string name on the matching entry gives up on the
        // whole file.
        QTest::newRow("name of another type")
            << serialized(*withServers(tag_list{tag_compound{{"ip", brandedAddress}, {"name", 3}}})) << false << Tree();
    }
    void ensuresListed()
    {
        QFETCH(QByteArray, before);
        QFETCH(bool, listed);
        QFETCH(Tree, after);

        QTemporaryDir dir;
        const QString path = dir.filePath("game/servers.dat");
        // Null and empty differ here: QByteArray() leaves out both folder and file, while
        // QByteArray("") creates a file of zero bytes.
        if (!before.isNull()) {
            QVERIFY(QDir().mkpath(dir.filePath("game")));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(before);
        }

        QCOMPARE(MinecraftServers::ensureListed(path, branded, brandedAddress), listed);

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray stored = file.readAll();
        // Covers the refused files as well as those where the server was already listed. Hex keeps
        // a mismatch readable.
        if (!after) {
            QCOMPARE(stored.toHex(' '), before.toHex(' '));
            return;
        }
        QCOMPARE(stored.toHex(' '), serialized(*after).toHex(' '));
        const auto back = MinecraftServers::read(path);
        QVERIFY(back);
        // Checked apart from the bytes because a list that started without a type must now be
        // typed.
        QCOMPARE(back->at("servers").get_as<tag_list>().el_type(), tag_type::Compound);
        // A second run finds the server and writes nothing.
        QVERIFY(MinecraftServers::ensureListed(path, branded, brandedAddress));
        QVERIFY(file.seek(0));
        QCOMPARE(file.readAll(), stored);
    }

    void writeFailsWithoutTouchingAnything()
    {
        QTemporaryDir dir;
        // The folder that would hold the file is a file.
        QFile blocker(dir.filePath("game"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // A folder cannot be made where a regular file has the same name, so the write has to
        // report failure.
        QVERIFY(!MinecraftServers::write(dir.filePath("game/servers.dat"), tag_compound{}));
        QVERIFY(!MinecraftServers::ensureListed(dir.filePath("game/servers.dat"), branded, brandedAddress));

        // Reading a missing file gives no tree, although ensureListed() treats the same case as an
        // empty list and creates the file.
        QVERIFY(!MinecraftServers::read(dir.filePath("missing.dat")));
    }

    // A write that fails leaves the old file as it was, byte for byte, and nothing beside it:
    // refused before the first byte, cut off by a full disk while writing, or when the commit
    // writes out a small file from the buffer. A file-size limit fails the write for any user.
    void failedWriteKeepsTheOldFile_data()
    {
        QTest::addColumn<Tree>("tree");
        QTest::addColumn<int>("limit");
        auto refused = std::make_shared<tag_compound>();
        // A string's length is stored in 16 bits, so 70000 characters exceed the 65535 that can be
        // written. The limit of -1 means that no file-size limit is set.
        refused->put("name", std::string(70000, 'x'));
        QTest::newRow("refused before the first byte") << refused << -1;
        tag_list many;
        // Each entry takes 33 bytes, so the list comes to about 66000 bytes against a limit of
        // 200.
        for (int i = 0; i < 2000; ++i)
            many.push_back(server("many.invalid", "Many"));
        QTest::newRow("fails while writing") << withServers(std::move(many)) << 200;
        // The old file takes 46 bytes and this tree 73, so a limit of 60 lies between them.
        QTest::newRow("fails in the commit") << withServers(tag_list{server("b.invalid", "B"), server("c.invalid", "C")}) << 60;
    }
    void failedWriteKeepsTheOldFile()
    {
        QFETCH(Tree, tree);
        QFETCH(int, limit);
        QTemporaryDir dir;
        const QString path = dir.filePath("servers.dat");
        QVERIFY(MinecraftServers::write(path, *withServers(tag_list{server("a.invalid", "A")})));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray good = file.readAll();
        if (limit >= 0) {
            // The old content must fit the limit and the new must not, or the row would not test a
            // write that the limit stops.
            QVERIFY(good.size() < limit);
            QVERIFY(serialized(*tree).size() > limit);
            // Qt Test fails the row if this announced message does not arrive, so the error has to
            // be logged as well as returned.
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Exception: .*servers.dat: "));
        }
        // Starts as true so that only a failure reported by write() can satisfy the check below.
        bool written = true;
        {
            // The limit lives only in this block, so it is gone before the results are checked;
            // rows without a limit leave the optional empty.
            std::optional<FileSizeLimit> small;
            if (limit >= 0) {
                small.emplace(rlim_t(limit));
                QVERIFY(small->active());
            }
            written = MinecraftServers::write(path, *tree);
        }
        QVERIFY(!written);
        QVERIFY(file.seek(0));
        QCOMPARE(file.readAll().toHex(' '), good.toHex(' '));
        // Hidden entries are listed too, so a leftover temporary file would show up.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"servers.dat"});
    }
};

QTEST_GUILESS_MAIN(MinecraftServersTest)
#include "tst_MinecraftServers.moc"
