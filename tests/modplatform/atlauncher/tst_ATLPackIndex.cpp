#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "support/ReaderChecks.h"
#include "modplatform/atlauncher/ATLPackIndex.h"

namespace {

QJsonObject parse(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// A valid pack entry with one member replaced (given as JSON text) or removed ("-").
QJsonObject packEntry(const QString &key = QString(), const QByteArray &value = QByteArray())
{
    QJsonObject obj = parse(R"({"id": 7, "position": 3, "name": "Sky Factory 4", "type": "public",
        "versions": [{"version": "4.2.4", "minecraft": "1.12.2"}, {"version": "4.2.3", "minecraft": "1.12.2"}],
        "system": false, "description": "Skyblock"})");
    if (key.isEmpty())
        return obj;
    if (value == "-")
        obj.remove(key);
    else
        obj[key] = QJsonDocument::fromJson("[" + value + "]").array().at(0);
    return obj;
}

}  // namespace

class ATLPackIndexTest : public QObject {
    Q_OBJECT

private slots:
    void readsAWholeEntry()
    {
        QJsonObject obj = packEntry();
        ATLauncher::IndexedPack pack;
        ATLauncher::loadIndexedPack(pack, obj);
        QCOMPARE(pack.id, 7);
        QCOMPARE(pack.position, 3);
        QCOMPARE(pack.name, QString("Sky Factory 4"));
        QCOMPARE(pack.type, ATLauncher::PackType::Public);
        QCOMPARE(pack.versions.size(), 2);
        QCOMPARE(pack.versions.at(1).version, QString("4.2.3"));
        QCOMPARE(pack.versions.at(0).minecraft, QString("1.12.2"));
        QCOMPARE(pack.system, false);
        QCOMPARE(pack.description, QString("Skyblock"));
        QCOMPARE(pack.safeName, QString("skyfactory4.png"));
        // The browsing pages hand packs around in variants.
        QCOMPARE(QVariant::fromValue(pack).value<ATLauncher::IndexedPack>().name, pack.name);
    }

    void packRules_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("value");
        // empty: no exception
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("safeName");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("versions");
        QTest::addColumn<bool>("system");

        QTest::newRow("punctuation only") << "name" << QByteArray(R"(" !?- ")") << "" << ".png" << 0 << 2 << false;
        QTest::newRow("accents removed") << "name" << QByteArray(R"("Café Modé 2")") << "" << "cafmod2.png" << 0 << 2 << false;
        QTest::newRow("private") << "type" << QByteArray(R"("private")") << "" << "skyfactory4.png" << 1 << 2 << false;
        QTest::newRow("Private in capitals is public") << "type" << QByteArray(R"("Private")") << "" << "skyfactory4.png" << 0 << 2 << false;
        QTest::newRow("empty versions") << "versions" << QByteArray("[]") << "" << "skyfactory4.png" << 0 << 0 << false;
        QTest::newRow("system") << "system" << QByteArray("true") << "" << "skyfactory4.png" << 0 << 2 << true;
        QTest::newRow("system not a bool") << "system" << QByteArray(R"("yes")") << "" << "skyfactory4.png" << 0 << 2 << false;
        QTest::newRow("description a number") << "description" << QByteArray("5") << "" << "skyfactory4.png" << 0 << 2 << false;
        QTest::newRow("no type") << "type" << QByteArray("-") << "'type's parent does not contain 'type'" << "" << 0 << 0 << false;
        QTest::newRow("no versions") << "versions" << QByteArray("-") << "'versions's parent does not contain 'versions'" << "" << 0 << 0 << false;
        QTest::newRow("version not an object") << "versions" << QByteArray(R"(["4.2"])") << "Value is not an object" << "" << 0 << 0 << false;
        QTest::newRow("version without minecraft") << "versions" << QByteArray(R"([{"version": "1"}])")
                                                   << "'minecraft's parent does not contain 'minecraft'" << "" << 0 << 0 << false;
        QTest::newRow("id a string") << "id" << QByteArray(R"("7")") << "'id' is not a double" << "" << 0 << 0 << false;
        QTest::newRow("no position") << "position" << QByteArray("-") << "'position's parent does not contain 'position'" << "" << 0 << 0 << false;
        QTest::newRow("name a number") << "name" << QByteArray("4") << "'name' is not a string" << "" << 0 << 0 << false;
    }

    void packRules()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, value);
        QFETCH(QString, error);
        QJsonObject obj = packEntry(key, value);
        ATLauncher::IndexedPack pack;
        QCOMPARE(jsonErrorOf([&] { ATLauncher::loadIndexedPack(pack, obj); }), error);
        if (!error.isEmpty())
            return;
        QTEST(pack.safeName, "safeName");
        QTEST(int(pack.type), "type");
        QTEST(int(pack.versions.size()), "versions");
        QTEST(pack.system, "system");
    }

    void shareCodes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("message");
        // "name=selected" of each optional mod
        QTest::addColumn<QStringList>("mods");

        QTest::newRow("found") << QByteArray(R"({"error": false, "code": 200, "message": null, "data": {"pack": "P",
            "version": "1.0", "mods": {"optional": [{"selected": true, "name": "JEI"}, {"selected": false, "name": "Opti"}]}}})")
                               << "" << "" << QStringList { "JEI=1", "Opti=0" };
        QTest::newRow("error without data") << QByteArray(R"({"error": true, "code": 404, "message": "No such code"})") << ""
                                            << "No such code" << QStringList();
        QTest::newRow("no message") << QByteArray(R"({"error": true, "code": 500})") << "" << "" << QStringList();
        QTest::newRow("no data") << QByteArray(R"({"error": false, "code": 200})")
                                 << "'data's parent does not contain 'data'" << "" << QStringList();
        QTest::newRow("message a number") << QByteArray(R"({"error": true, "code": 500, "message": 5})")
                                          << "'message' is not a string" << "" << QStringList();
        QTest::newRow("error a string") << QByteArray(R"({"error": "no", "code": 500})") << "'error' is not a bool" << ""
                                        << QStringList();
        QTest::newRow("mod without selected") << QByteArray(R"({"error": false, "code": 200, "data": {"pack": "P",
            "version": "1.0", "mods": {"optional": [{"name": "JEI"}]}}})")
                                              << "'selected's parent does not contain 'selected'" << "" << QStringList();
        QTest::newRow("optional not an array") << QByteArray(R"({"error": false, "code": 200, "data": {"pack": "P",
            "version": "1.0", "mods": {"optional": {}}}})")
                                               << "'optional' is not an array" << "" << QStringList();
    }

    void shareCodes()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, error);
        QJsonObject obj = parse(json);
        QVERIFY(!obj.isEmpty());
        ATLauncher::ShareCodeResponse response;
        QCOMPARE(jsonErrorOf([&] { ATLauncher::loadShareCodeResponse(response, obj); }), error);
        if (!error.isEmpty())
            return;
        QTEST(response.message, "message");
        QStringList mods;
        for (const auto &mod : response.data.mods.optional)
            mods << mod.name + "=" + QString::number(mod.selected);
        QTEST(mods, "mods");
        if (!response.error) {
            QCOMPARE(response.data.pack, QString("P"));
            QCOMPARE(response.data.version, QString("1.0"));
        }
    }
};

QTEST_GUILESS_MAIN(ATLPackIndexTest)
#include "tst_ATLPackIndex.moc"
