/*
 * Checks how AccountData is read from and written to the JSON of the accounts file. Most tests
 * pass a literal object through parse() to resumeStateFromV3, then look at the fields, at the
 * certainty marks and at what saveState would write back. The table-driven ones vary a single
 * part, the type, a token or the profile, and expect a damaged token or profile to be dropped
 * while the account itself still loads. The tests share only constant fixtures and build their own
 * AccountData, so they don't depend on the order they run in.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include "accounts/AccountData.h"

namespace {

// Turns a fixture into the object the reader takes. A syntax error ends the run through qFatal: a
// mistyped fixture would otherwise become an empty object, and rows that expect a rejection would
// pass for the wrong reason.
QJsonObject parse(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("bad fixture: %s", qPrintable(error.errorString()));
    return document.object();
}

// Spliced as text into a larger object, so it must stay one complete JSON value. The chosen cape
// c2 is listed first and has no image, while c1 has one; the data values are base64, and
// profileDetails checks the decoded bytes.
const QByteArray fullProfile = R"({"id":"p1","name":"Steve","cape":"c2",
    "skin":{"id":"s1","url":"http:\/\/textures.minecraft.net/texture/abc","variant":"CLASSIC","data":"aGVsbG8="},
    "capes":[{"id":"c2","url":"u2","alias":"Two"},{"id":"c1","url":"http:\/\/example.invalid/x","alias":"One","data":"AAE="}]})";

}  // namespace

// QTest finds the private slots through the meta-object, which is why the moc output is included
// at the end. A slot ending in _data only supplies rows to the slot named without that suffix.
class AccountDataTest : public QObject {
    Q_OBJECT

private slots:
    // Saves a filled account, loads the result into a second object and compares the two, so a
    // field lost on either side shows up.
    void roundTrip()
    {
        AccountData data;
        data.type = AccountKind::MSA;
        data.clientId = "client";
        data.microsoftToken.token = "msa-access";
        data.microsoftToken.refreshToken = "msa-refresh";
        // Whole seconds, because that is what the file stores: the two times differ by 3600 and
        // must come back as the same numbers.
        data.microsoftToken.issueTime = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
        data.microsoftToken.expiry = QDateTime::fromSecsSinceEpoch(1700003600, Qt::UTC);
        data.xboxUserToken.token = "user";
        data.xboxUserToken.extra = {{"uhs", "hash"}};
        data.xstsToken.token = "xsts";
        data.gameToken.token = "game";
        data.profile.id = "p1";
        data.profile.name = "Steve";
        // The escape ends at P, which is no hex digit, so the array holds four bytes. The first is
        // not valid text by itself and survives JSON only if the image is encoded.
        data.profile.skin = {"s1", "https://x.invalid/s", "SLIM", QByteArray("\x89PNG", 4)};
        data.profile.capes.insert("b", {"b", "ub", "B", {}});
        data.profile.capes.insert("a", {"a", "ua", "A", "bytes"});
        data.profile.cape = "b";

        const QJsonObject saved = data.saveState();
        QCOMPARE(saved.value("type").toString(), "MSA");
        QCOMPARE(saved.value("msa").toObject().value("iat").toInteger(), 1700000000);
        QCOMPARE(saved.value("msa").toObject().value("exp").toInteger(), 1700003600);
        // The capes are written in order of id: a comes first although b was inserted first. Cape
        // b has no image, so its "data" key is left out rather than written empty.
        const QJsonArray capes = saved.value("profile").toObject().value("capes").toArray();
        QCOMPARE(capes.at(0).toObject().value("id").toString(), "a");
        QVERIFY(!capes.at(1).toObject().contains("data"));

        AccountData loaded;
        QVERIFY(loaded.resumeStateFromV3(saved));
        QCOMPARE(loaded.clientId, "client");
        QCOMPARE(loaded.microsoftToken.token, "msa-access");
        QCOMPARE(loaded.microsoftToken.refreshToken, "msa-refresh");
        QCOMPARE(loaded.microsoftToken.issueTime, data.microsoftToken.issueTime);
        // The source object never set this mark; loading a token sets it to Stored.
        QCOMPARE(loaded.microsoftToken.certainty, Certainty::Stored);
        QCOMPARE(loaded.xboxUserToken.extra.value("uhs").toString(), "hash");
        QCOMPARE(loaded.accessToken(), "game");
        QCOMPARE(loaded.profile.skin.data, data.profile.skin.data);
        QCOMPARE(loaded.profile.capes.value("a").data, QByteArray("bytes"));
        QCOMPARE(loaded.profile.cape, "b");
        QCOMPARE(loaded.profile.certainty, Certainty::Stored);
        QCOMPARE(loaded.certainty, Certainty::Stored);
        // Saving the loaded copy must give the same JSON again, which also covers saved keys that
        // have no check of their own above.
        QCOMPARE(loaded.saveState(), saved);
    }

    // The type must be a string in the exact spelling; "msa" in lower case is refused.
    void typeRules_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("missing") << QByteArray(R"({})") << false;
        QTest::newRow("number") << QByteArray(R"({"type":1})") << false;
        QTest::newRow("lower case") << QByteArray(R"({"type":"msa"})") << false;
        QTest::newRow("msa") << QByteArray(R"({"type":"MSA"})") << true;
        QTest::newRow("offline") << QByteArray(R"({"type":"Offline"})") << true;
    }
    void typeRules()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, accepted);
        AccountData data;
        data.gameToken.token = "kept";
        QCOMPARE(data.resumeStateFromV3(parse(json)), accepted);
        // A refused object leaves the account as it was, so "kept" remains. An accepted one
        // replaces the old state even where keys are missing: these rows have no "ygg", so the
        // game token ends up empty.
        QCOMPARE(data.gameToken.token, accepted ? QString() : QString("kept"));
    }

    // For an offline account the Microsoft keys are neither read nor cleared: the old client id
    // and token stay in memory, but the id is not saved. The access token is "0" whatever "ygg"
    // holds.
    void offlineIgnoresMicrosoftKeys()
    {
        AccountData data;
        data.clientId = "old";
        data.microsoftToken.token = "old-token";
        QVERIFY(data.resumeStateFromV3(parse(R"({"type":"Offline","msa-client-id":"new",
            "msa":{"token":"new-token"},"ygg":{"token":"offline"}})")));
        QCOMPARE(data.type, AccountKind::Offline);
        QCOMPARE(data.clientId, "old");
        QCOMPARE(data.microsoftToken.token, "old-token");
        QCOMPARE(data.accessToken(), "0");
        QVERIFY(!data.saveState().contains("msa-client-id"));
    }

    // The certainty column carries the enum as an int, and writtenBack tells whether saveState
    // still contains the token.
    void tokenReader_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("issued");  // -1: invalid
        QTest::addColumn<int>("certainty");
        QTest::addColumn<bool>("writtenBack");
        // The fraction is cut off, not rounded: 1700000000.9 becomes 1700000000.
        QTest::newRow("fraction truncated") << QByteArray(R"({"iat":1700000000.9,"token":"t"})")
                                            << qint64(1700000000) << int(Certainty::Stored) << true;
        // A time of the wrong type is treated as missing and does not cost the token.
        QTest::newRow("string time ignored") << QByteArray(R"({"iat":"1700000000","token":"t"})")
                                             << qint64(-1) << int(Certainty::Stored) << true;
        // Without an access token the entry counts as Absent, yet it is still saved, or the
        // refresh token would be lost.
        QTest::newRow("refresh token only") << QByteArray(R"({"refresh_token":"r"})")
                                            << qint64(-1) << int(Certainty::Absent) << true;
        // The times are read, but with neither an access token nor a refresh token there is
        // nothing worth saving.
        QTest::newRow("times only") << QByteArray(R"({"iat":5,"exp":6})")
                                    << qint64(5) << int(Certainty::Absent) << false;
        QTest::newRow("wrong types") << QByteArray(R"({"token":5,"refresh_token":[],"extra":"x"})")
                                     << qint64(-1) << int(Certainty::Absent) << false;
        // Times no save of ours wrote: beyond what a date holds, or before 1970.
        QTest::newRow("issue time of 1e17") << QByteArray(R"({"iat":1e17,"token":"t","refresh_token":"r"})")
                                            << qint64(-1) << int(Certainty::Absent) << false;
        // The issue time 5 is acceptable alone, but one time out of range drops the whole token,
        // so no issue time is expected either.
        QTest::newRow("expiry of 1.7e19") << QByteArray(R"({"iat":5,"exp":1.7e19,"token":"t"})")
                                          << qint64(-1) << int(Certainty::Absent) << false;
        QTest::newRow("expiry of 1e300") << QByteArray(R"({"exp":1e300,"token":"t"})")
                                         << qint64(-1) << int(Certainty::Absent) << false;
        QTest::newRow("issue time before 1970") << QByteArray(R"({"iat":-1,"token":"t"})")
                                                << qint64(-1) << int(Certainty::Absent) << false;
        // This second is still accepted for both times. It does not fit in 32 bits, which is why
        // the column is qint64.
        QTest::newRow("last second of the year 9999") << QByteArray(R"({"iat":253402300799,"exp":253402300799,"token":"t"})")
                                                      << qint64(253402300799) << int(Certainty::Stored) << true;
    }
    void tokenReader()
    {
        QFETCH(QByteArray, json);
        QFETCH(qint64, issued);
        QFETCH(int, certainty);
        QFETCH(bool, writtenBack);
        AccountData data;
        // The row becomes the value of "msa". Loading must succeed for all rows: a bad token never
        // rejects the account.
        QVERIFY(data.resumeStateFromV3(parse(R"({"type":"MSA","msa":)" + json + "}")));
        if (issued < 0)
            QVERIFY(!data.microsoftToken.issueTime.isValid());
        else
            QCOMPARE(data.microsoftToken.issueTime.toSecsSinceEpoch(), issued);
        QCOMPARE(int(data.microsoftToken.certainty), certainty);
        QCOMPARE(data.saveState().contains("msa"), writtenBack);
    }

    // "ygg" is the key of the game token; with saveToFile off it stays out of the file although it
    // has a value.
    void unsavedToken()
    {
        AccountData data;
        data.gameToken.token = "secret";
        data.gameToken.saveToFile = false;
        QVERIFY(!data.saveState().contains("ygg"));
    }

    // Each rejected row spoils one part of an otherwise readable profile. Empty strings are
    // allowed, missing keys and wrong types are not.
    void profileReader_data()
    {
        QTest::addColumn<QByteArray>("profile");
        QTest::addColumn<bool>("kept");
        QTest::newRow("complete") << fullProfile << true;
        QTest::newRow("no capes") << QByteArray(R"({"id":"p","name":"n","skin":{"id":"","url":"","variant":""}})") << false;
        QTest::newRow("no skin") << QByteArray(R"({"id":"p","name":"n","capes":[]})") << false;
        QTest::newRow("numeric name") << QByteArray(R"({"id":"p","name":1,"skin":{},"capes":[]})") << false;
        QTest::newRow("skin without variant") << QByteArray(R"({"id":"p","name":"n","skin":{"id":"","url":""},"capes":[]})") << false;
        // The image may be left out, but a "data" key that is present must hold a string; null
        // does not count as absent.
        QTest::newRow("null skin data") << QByteArray(R"({"id":"p","name":"n","skin":{"id":"","url":"","variant":"","data":null},"capes":[]})") << false;
        // One bad cape drops the whole profile, not just that cape.
        QTest::newRow("cape not object") << QByteArray(R"({"id":"p","name":"n","skin":{"id":"","url":"","variant":""},"capes":[1]})") << false;
        QTest::newRow("cape data number") << QByteArray(R"({"id":"p","name":"n","skin":{"id":"","url":"","variant":""},"capes":[{"id":"c","url":"","alias":"","data":3}]})") << false;
    }
    void profileReader()
    {
        QFETCH(QByteArray, profile);
        QFETCH(bool, kept);
        AccountData data;
        QVERIFY(data.resumeStateFromV3(parse(R"({"type":"MSA","profile":)" + profile + "}")));
        QCOMPARE(data.profile.certainty, kept ? Certainty::Stored : Certainty::Absent);
        // The certainty of the account follows that of its profile, also when the profile was
        // dropped.
        QCOMPARE(data.certainty, data.profile.certainty);
        QCOMPARE(data.profileId().isEmpty(), !kept);
    }

    void profileDetails()
    {
        AccountData data;
        QVERIFY(data.resumeStateFromV3(parse(R"({"type":"MSA","profile":)" + fullProfile + "}")));
        // The texture host is switched from http to https; the cape address on another host below
        // keeps its http.
        QCOMPARE(data.profile.skin.url, "https://textures.minecraft.net/texture/abc");
        QCOMPARE(data.profile.skin.data, QByteArray("hello"));
        QCOMPARE(data.profile.capes.value("c1").url, "http://example.invalid/x");
        QCOMPARE(data.profile.capes.value("c1").data, QByteArray("\x00\x01", 2));
        QCOMPARE(data.profile.cape, "c2");

        // Loads into the same object again, so the cape and the skin image of the first profile
        // must be cleared. "nope" matches no listed cape and is dropped.
        QVERIFY(data.resumeStateFromV3(parse(R"({"type":"MSA","profile":{"id":"p","name":"n","cape":"nope",
            "skin":{"id":"","url":"","variant":"","data":""},"capes":[]}})")));
        QVERIFY(data.profile.cape.isEmpty());
        QVERIFY(data.profile.skin.data.isEmpty());
        QVERIFY(!data.saveState().value("profile").toObject().value("skin").toObject().contains("data"));
    }

    // An empty id is good enough to load, but a profile without an id is not saved, so it is gone
    // after the next save.
    void emptyProfileIdNotWritten()
    {
        AccountData data;
        QVERIFY(data.resumeStateFromV3(parse(R"({"type":"MSA","profile":{"id":"","name":"n",
            "skin":{"id":"","url":"","variant":""},"capes":[]}})")));
        QCOMPARE(data.profile.certainty, Certainty::Stored);
        QVERIFY(!data.saveState().contains("profile"));
    }

    void displayTexts()
    {
        AccountData data;
        QCOMPARE(data.profileName(), "No Minecraft profile");
        QCOMPARE(getAccountStatus(AccountState::Expired), "Expired");
        // A value outside the enumerators must still give a text.
        QCOMPARE(getAccountStatus(AccountState(42)), "Unknown");
        // Checks the default levels of the log category; logging rules set in the environment can
        // change them.
        QVERIFY(!authCredentials().isDebugEnabled());
        QVERIFY(authCredentials().isWarningEnabled());
    }
};

QTEST_GUILESS_MAIN(AccountDataTest)
#include "tst_AccountData.moc"
