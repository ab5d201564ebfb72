/*
 * Feeds small JSON texts to TechnicSolder::loadPack and loadPackBuild and compares what they leave
 * behind. Each data row gives the text, the expected cause of a Json::JsonException and the
 * expected fields. The target object is declared outside the try block, so the fields read before
 * a throw are compared too. The rows thereby pin the order in which the keys are read as well as
 * the messages.
 */
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTest>

#include "core/Json.h"
#include "modplatform/technic/SolderPackManifest.h"

namespace {

// Text that does not parse gives an empty object here, so a typo in a row's JSON shows up as a
// missing key and not as a parse error.
QJsonObject object(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

}  // namespace

class SolderPackManifestTest : public QObject {
    Q_OBJECT

private slots:
    void pack_data()
    {
        QTest::addColumn<QByteArray>("json");
        // A null QString equals an empty one, so "" matches a run in which nothing was thrown.
        QTest::addColumn<QString>("error");  // empty: reads
        QTest::addColumn<QString>("recommended");
        QTest::addColumn<QStringList>("builds");

        QTest::newRow("builds in reply order, extra keys ignored")
            << QByteArray(R"({"recommended":"1.0.2","latest":"1.1","builds":["1.1","1.0.2","0.9"],"name":"x","url":7})") << ""
            << "1.0.2" << QStringList{ "1.1", "1.0.2", "0.9" };
        QTest::newRow("no builds") << QByteArray(R"({"recommended":"","latest":"","builds":[]})") << "" << "" << QStringList{};
        QTest::newRow("recommended missing")
            << QByteArray(R"({"latest":"1","builds":[]})") << "'recommended's parent does not contain 'recommended'" << "" << QStringList{};
        // The recommended build is still "1" after the throw, because it is read before latest.
        // Latest must be present and a string, though its value is not compared.
        QTest::newRow("latest not a string")
            << QByteArray(R"({"recommended":"1","latest":2,"builds":[]})") << "'latest' is not a string" << "1" << QStringList{};
        QTest::newRow("builds not an array")
            << QByteArray(R"({"recommended":"1","latest":"2","builds":"1"})") << "'builds' is not an array" << "1" << QStringList{};
        // Builds are appended one by one: "1" is in the list when the number 2 throws. The message
        // names no key, since the failing value is an array element.
        QTest::newRow("a number among the builds: what came before stays")
            << QByteArray(R"({"recommended":"1","latest":"2","builds":["1",2]})") << "Value is not a string" << "1" << QStringList{ "1" };
    }
    void pack()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, error);
        QFETCH(QString, recommended);
        QFETCH(QStringList, builds);
        TechnicSolder::Pack pack;
        QJsonObject obj = object(json);
        QString thrown;
        try {
            TechnicSolder::loadPack(pack, obj);
        } catch (const Json::JsonException &e) {
            thrown = e.cause();
        }
        QCOMPARE(thrown, error);
        QCOMPARE(pack.recommended, recommended);
        QCOMPARE(pack.builds, builds);
    }

    void build_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("minecraft");
        QTest::addColumn<QStringList>("mods");  // name|version|md5|url

        // Name, md5 and url must be strings, but version is lenient: the number 3 in "cfg" and the
        // absent key in "bare" both read as empty.
        QTest::newRow("archives in order")
            << QByteArray(R"({"minecraft":"1.12.2","mods":[)"
                          R"({"name":"base","version":"1.0","md5":"0123456789abcdef0123456789abcdef","url":"s/base.zip","extra":1},)"
                          R"({"name":"cfg","version":3,"md5":"","url":"s/cfg.zip"},)"
                          R"({"name":"bare","md5":"","url":"s/bare.zip"}]})")
            << "" << "1.12.2"
            << QStringList{ "base|1.0|0123456789abcdef0123456789abcdef|s/base.zip", "cfg|||s/cfg.zip",
                            "bare|||s/bare.zip" };
        QTest::newRow("empty minecraft and no archives") << QByteArray(R"({"minecraft":"","mods":[]})") << "" << "" << QStringList{};
        QTest::newRow("mods missing, after minecraft was read")
            << QByteArray(R"({"minecraft":"1.7.10"})") << "'mods's parent does not contain 'mods'" << "1.7.10" << QStringList{};
        QTest::newRow("minecraft not a string") << QByteArray(R"({"minecraft":null,"mods":[]})") << "'minecraft' is not a string" << ""
                                                << QStringList{};
        QTest::newRow("a string among the mods")
            << QByteArray(R"({"minecraft":"1","mods":[{"name":"a","md5":"","url":"u"},"b"]})") << "Value is not an object" << "1"
            << QStringList{ "a|||u" };
        // The mod joins the list after its keys have been read, so a throw halfway through leaves
        // no partial entry, unlike the complete "a" in the row above.
        QTest::newRow("an entry without url is not appended")
            << QByteArray(R"({"minecraft":"1","mods":[{"name":"a","md5":""}]})") << "'url's parent does not contain 'url'" << "1"
            << QStringList{};
        QTest::newRow("md5 not a string") << QByteArray(R"({"minecraft":"1","mods":[{"name":"a","md5":5,"url":"u"}]})")
                                          << "'md5' is not a string" << "1" << QStringList{};
    }
    void build()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, error);
        QFETCH(QString, minecraft);
        QFETCH(QStringList, mods);
        TechnicSolder::PackBuild build;
        QJsonObject obj = object(json);
        QString thrown;
        try {
            TechnicSolder::loadPackBuild(build, obj);
        } catch (const Json::JsonException &e) {
            thrown = e.cause();
        }
        QCOMPARE(thrown, error);
        QCOMPARE(build.minecraft, minecraft);
        // Joins each mod into one string so that a mismatch prints readably. Empty fields keep
        // their bars: name "cfg", no version, no md5 and url "s/cfg.zip" give "cfg|||s/cfg.zip".
        QStringList read;
        for (const auto &mod : build.mods)
            read << QStringList{ mod.name, mod.version, mod.md5, mod.url }.join('|');
        QCOMPARE(read, mods);
    }
};

QTEST_GUILESS_MAIN(SolderPackManifestTest)
#include "tst_SolderPackManifest.moc"
