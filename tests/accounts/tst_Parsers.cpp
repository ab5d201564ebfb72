/*
 * Feeds hand-written JSON replies to the static functions of Parsers and checks both what they
 * return and what they leave in the object they fill. A slot ending in _data fills a table, and
 * the slot of the same name without the suffix runs once per row and reads it with QFETCH. Several
 * tests hold the parsers to one rule: a refused reply leaves the caller's object as it was. The
 * tests share nothing but the texture host variable, set before the first of them and removed
 * after the last.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <limits>

#include "accounts/AccountData.h"
#include "accounts/steps/Parsers.h"
#include "core/Json.h"

namespace {

// Builds a reply in the shape of the session server's: the textures object is itself JSON, packed
// as base64 into the value of a property, so the parser has to decode twice. With withProperty
// false there is no properties array at all, which is not the same as an empty textures object.
QByteArray sessionProfile(const QString &id, const QJsonObject &textures, bool withProperty = true)
{
    QJsonObject reply{{"id", id}, {"name", "Notch"}};
    if (withProperty) {
        // Base64 is plain ASCII, so turning it into a QString with fromLatin1 below loses nothing.
        const QByteArray payload = QJsonDocument(QJsonObject{{"textures", textures}}).toJson().toBase64();
        reply["properties"] = QJsonArray{QJsonObject{{"name", "textures"}, {"value", QString::fromLatin1(payload)}}};
    }
    return QJsonDocument(reply).toJson();
}

}  // namespace

class ParsersTest : public QObject {
    Q_OBJECT

    static inline const QString classicUrl = "https://textures.example.invalid/texture/1a4af718455d4aab528e7a61f86fa25e6a369d1768dcb13f7df319a713eb810b";
    // This address and the one above are what the parser is expected to fill in when the textures
    // object has no SKIN. Both carry the host that initTestCase puts into the environment.
    static inline const QString slimUrl = "https://textures.example.invalid/texture/83cee5ca6afcdb171285aa00e8049c297b2dbeba0efb8ff970a5677a1b644032";

private slots:
    // The texture addresses here are only parsed; a reserved host name keeps it that way.
    void initTestCase() { qputenv("TORVELLAHOLD_TEXTURE_HOST", "textures.example.invalid"); }
    void cleanupTestCase() { qunsetenv("TORVELLAHOLD_TEXTURE_HOST"); }

    // Whole numbers (XErr codes) truncate toward zero; only what fits 64 bits converts.
    void wholeNumbers_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("whole");
        QTest::newRow("fraction") << QJsonValue(2.9) << true << qint64(2);
        QTest::newRow("negative fraction") << QJsonValue(-2.9) << true << qint64(-2);
        // Text is refused even when it holds digits; out then keeps the 7 it started with, which
        // is why the refused rows expect 7.
        QTest::newRow("text") << QJsonValue("3") << false << qint64(7);
        // This is 2^63 - 1024. Doubles just under 2^63 lie 1024 apart, so no double comes closer
        // to the limit and still fits.
        QTest::newRow("largest double below 2^63") << QJsonValue(9223372036854774784.0) << true << qint64(9223372036854774784);
        // The range is not symmetric: -2^63 is itself a qint64, while +2^63 in the next row is one
        // more than the largest.
        QTest::newRow("-2^63") << QJsonValue(-9223372036854775808.0) << true << std::numeric_limits<qint64>::min();
        // Converting a double outside the range of qint64 is undefined behaviour in C++, so the
        // value has to be refused before the cast, not judged by its result.
        QTest::newRow("2^63") << QJsonValue(9223372036854775808.0) << false << qint64(7);
        QTest::newRow("1e19") << QJsonValue(1e19) << false << qint64(7);
        QTest::newRow("1e300") << QJsonValue(1e300) << false << qint64(7);
        QTest::newRow("-1e300") << QJsonValue(-1e300) << false << qint64(7);
    }
    void wholeNumbers()
    {
        QFETCH(QJsonValue, value);
        QFETCH(bool, ok);
        QFETCH(qint64, whole);
        qint64 out = 7;  // kept when the value is refused
        QCOMPARE(Parsers::getNumber(value, out), ok);
        QCOMPARE(out, whole);
    }

    void dateTimes()
    {
        QDateTime time;
        // The failing text goes first, while time is still invalid, so the check after it shows
        // that nothing was written.
        QVERIFY(!Parsers::getDateTime(QJsonValue("not a date"), time));
        QVERIFY(!time.isValid());
        QVERIFY(Parsers::getDateTime(QJsonValue("2026-12-16T20:00:00Z"), time));
        // Seconds since the epoch are compared, so the result does not depend on the time zone
        // form the parser stores.
        QCOMPARE(time.toSecsSinceEpoch(), QDateTime(QDate(2026, 12, 16), QTime(20, 0), Qt::UTC).toSecsSinceEpoch());
    }

    void xTokenClaims_data()
    {
        QTest::addColumn<QByteArray>("xui");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("xid");
        // The first object has no uhs, so the claims come from the second one, and xid must be
        // "second" and not a leftover "first".
        QTest::newRow("later claim has the hash") << QByteArray(R"([{"xid":"first"},{"uhs":"h","xid":"second"}])") << true << "second";
        // Without an xid in the chosen object the lookup in token.extra gives an invalid value,
        // which reads as the empty string expected here.
        QTest::newRow("non-objects skipped") << QByteArray(R"([1,"x",{"uhs":"h"}])") << true << "";
        // One member that is not a string fails the whole reply, although the hash itself is
        // present.
        QTest::newRow("numeric member fails") << QByteArray(R"([{"uhs":"h","age":3}])") << false << "";
        QTest::newRow("no hash anywhere") << QByteArray(R"([{"xid":"a"}])") << false << "";
        QTest::newRow("not an array") << QByteArray(R"({"uhs":"h"})") << false << "";
    }
    void xTokenClaims()
    {
        QFETCH(QByteArray, xui);
        QFETCH(bool, ok);
        QFETCH(QString, xid);
        // The xui text is pasted in raw, so a row can hold any JSON value. The last two braces
        // close DisplayClaims and the reply.
        QByteArray reply = R"({"IssueInstant":"2026-12-16T20:00:00Z","NotAfter":"2026-12-17T20:00:00Z",)"
                           R"("Token":"t","DisplayClaims":{"xui":)" + xui + "}}";
        Token token;
        QCOMPARE(Parsers::parseXTokenResponse(reply, token, "UToken"), ok);
        if (ok) {
            QCOMPARE(token.extra.value("uhs").toString(), "h");
            QCOMPARE(token.extra.value("xid").toString(), xid);
            QCOMPARE(token.certainty, Certainty::Confirmed);
            // From 20:00 on one day to 20:00 on the next is 24 * 3600 = 86400 seconds.
            QCOMPARE(token.issueTime.secsTo(token.expiry), 86400);
        }
    }

    void mojangLogin()
    {
        // One token goes through both calls: the refused reply must leave it alone, and the good
        // one may replace only what it carries.
        Token token;
        token.token = "old";
        token.refreshToken = "kept";
        QByteArray withoutName = R"({"expires_in":86400.9,"access_token":"new"})";
        QVERIFY(!Parsers::parseMojangResponse(withoutName, token));
        QCOMPARE(token.token, "old");
        QVERIFY(!token.issueTime.isValid());  // nothing written from a reply that failed

        QByteArray good = R"({"expires_in":86400.9,"username":"u","access_token":"new"})";
        QVERIFY(Parsers::parseMojangResponse(good, token));
        QCOMPARE(token.token, "new");
        // The reply has no refresh token, so the stored one has to survive.
        QCOMPARE(token.refreshToken, "kept");
        // The fraction of 86400.9 is cut off, as in wholeNumbers.
        QCOMPARE(token.issueTime.secsTo(token.expiry), 86400);
        QCOMPARE(token.certainty, Certainty::Confirmed);
    }

    // The login reply's lifetime: the service grants a day; nothing below none or above a week.
    void mojangLifetime_data()
    {
        // The lifetime is kept as raw bytes and pasted into the reply, so the JSON reader sees
        // each number exactly as it is spelled here.
        QTest::addColumn<QByteArray>("expiresIn");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("seconds");
        QTest::newRow("a day and a fraction") << QByteArray("86400.9") << true << qint64(86400);
        // Zero is a lifetime too: the expiry is then valid and equal to the issue time.
        QTest::newRow("none") << QByteArray("0") << true << qint64(0);
        // The limit is inclusive: 7 * 86400 = 604800 passes, and one second more is refused.
        QTest::newRow("a week") << QByteArray("604800") << true << qint64(604800);
        QTest::newRow("a second past a week") << QByteArray("604801") << false << qint64(0);
        QTest::newRow("negative") << QByteArray("-1") << false << qint64(0);
        // This one fits 64 bits, so the whole-number conversion alone would let it through; the
        // limit of a week is what stops it. Counted in milliseconds it would be 1e20, past the
        // range of qint64.
        QTest::newRow("1e17") << QByteArray("1e17") << false << qint64(0);
        QTest::newRow("2^63") << QByteArray("9223372036854775808") << false << qint64(0);
        QTest::newRow("1e300") << QByteArray("1e300") << false << qint64(0);
    }
    void mojangLifetime()
    {
        QFETCH(QByteArray, expiresIn);
        QFETCH(bool, ok);
        QFETCH(qint64, seconds);
        Token token;
        token.token = "old";
        QByteArray reply = R"({"expires_in":)" + expiresIn + R"(,"username":"u","access_token":"new"})";
        QCOMPARE(Parsers::parseMojangResponse(reply, token), ok);
        // The access token shows which way the reply went: "new" if it was taken, "old" if nothing
        // was written.
        QCOMPARE(token.token, ok ? "new" : "old");
        if (ok) {
            QVERIFY(token.expiry.isValid());
            QCOMPARE(token.issueTime.secsTo(token.expiry), seconds);
        } else {
            QVERIFY(!token.expiry.isValid());
        }
    }

    void rollout_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("ok");
        QTest::newRow("on") << QByteArray(R"({"feature":"msamigration","rollout":true})") << true;
        // The feature name is compared with its letter case.
        QTest::newRow("letter case") << QByteArray(R"({"feature":"MSAmigration","rollout":true})") << false;
        // A number is not taken for a bool, so 1 does not count as true.
        QTest::newRow("rollout not bool") << QByteArray(R"({"feature":"msamigration","rollout":1})") << false;
    }
    void rollout()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, ok);
        bool result = false;
        QCOMPARE(Parsers::parseRolloutResponse(reply, result), ok);
        // The result starts as false, so this covers both outcomes: the accepted row must set it
        // to true and the refused ones must leave it.
        QCOMPARE(result, ok);
    }

    void gameProfile()
    {
        // The old values are there to show what a new reply replaces and what it keeps: the skin
        // as a whole, one cape the reply does not name and one it does.
        MinecraftProfile profile;
        profile.skin = {"old", "old-url", "CLASSIC", "old-bytes"};
        profile.capes.insert("kept", {"kept", "u", "Kept", "cape-bytes"});
        profile.capes.insert("c2", {"c2", "u", "Old", "stale"});
        // Three skins are active. s0 has no variant and is passed over, s1 is the first complete
        // one and is taken, and s2, though complete, comes too late. Of the capes, c1 is worn but
        // has no address, and c2 is complete but not worn.
        QByteArray reply = R"({"id":"p","name":"Steve",
            "skins":[{"id":"s0","state":"ACTIVE","url":"u"},
                     {"id":"s1","state":"ACTIVE","url":"http:\/\/textures.example.invalid/t/1","variant":"SLIM"},
                     {"id":"s2","state":"ACTIVE","url":"u2","variant":"CLASSIC"}],
            "capes":[{"id":"c1","state":"ACTIVE"},{"id":"c2","state":"INACTIVE","url":"u","alias":"New"}]})";
        QVERIFY(Parsers::parseMinecraftProfile(reply, profile));
        QCOMPARE(profile.skin.id, "s1");
        QCOMPARE(profile.skin.url, "https://textures.example.invalid/t/1");
        // The stored bytes belonged to the old skin and must not stay beside the new address.
        QVERIFY(profile.skin.data.isEmpty());
        QCOMPARE(profile.cape, "c1");  // worn, but without an address it is not listed
        // "kept" is not in the reply and stays, so capes are merged here, while the session
        // profile replaces them.
        QCOMPARE(profile.capes.keys(), (QStringList{"c2", "kept"}));
        QCOMPARE(profile.capes.value("c2").alias, "New");
        QVERIFY(profile.capes.value("c2").data.isEmpty());

        // The second reply goes into the same profile. Without an active skin the earlier s1
        // stays, but without capes the worn cape is cleared.
        QByteArray noActive = R"({"id":"p","name":"Steve","skins":[{"id":"x","state":"INACTIVE","url":"u","variant":"v"}]})";
        QVERIFY(Parsers::parseMinecraftProfile(noActive, profile));
        QCOMPARE(profile.skin.id, "s1");
        QVERIFY(profile.cape.isEmpty());
    }

    void sessionProfileModels_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("variant");
        // The profile id decides the default model: certain single bits turn it from CLASSIC to
        // SLIM, and the rows set them one at a time.
        QTest::newRow("zeros") << QString(32, '0') << "CLASSIC";
        QTest::newRow("bit 0") << QString(31, '0') + "1" << "SLIM";
        // Eight hex digits make 32 bits, so the eighth digit ends with bit 32 of the first 64-bit
        // half. Set alone it gives SLIM as well, so looking at the last digit of the id is not
        // enough.
        QTest::newRow("bit 32 of the first half") << QString(7, '0') + "1" + QString(24, '0') << "SLIM";
        // This is the id of the "bit 0" row with dashes, which must not change the answer.
        QTest::newRow("with dashes") << "00000000-0000-0000-0000-000000000001" << "SLIM";
        // The id ends in an odd digit but does not have 32 of them, so the bits are not consulted
        // and CLASSIC stands.
        QTest::newRow("other length") << "1" << "CLASSIC";
    }
    void sessionProfileModels()
    {
        QFETCH(QString, id);
        QFETCH(QString, variant);
        MinecraftProfile profile;
        // An empty textures object is a valid reply, and it is what makes the parser use its
        // defaults.
        QByteArray reply = sessionProfile(id, QJsonObject{});
        QVERIFY(Parsers::parseMinecraftProfileMojang(reply, profile));
        QCOMPARE(profile.skin.variant, variant);
        QCOMPARE(profile.skin.url, variant == "SLIM" ? slimUrl : classicUrl);
        QCOMPARE(profile.skin.id, "00000000-0000-0000-0000-000000000000");
        QCOMPARE(profile.certainty, Certainty::Confirmed);
    }

    void sessionProfileTextures()
    {
        MinecraftProfile profile;
        // The old cape must be gone afterwards, as this reply replaces the list.
        profile.capes.insert("old", {});
        QByteArray reply = sessionProfile(QString(32, '0'),
            QJsonObject{{"SKIN", QJsonObject{{"url", "http://textures.example.invalid/texture/x"},
                                             {"metadata", QJsonObject{{"model", "slim"}}}}},
                        {"CAPE", QJsonObject{{"url", "http://example.invalid/cape"}}}});
        QVERIFY(Parsers::parseMinecraftProfileMojang(reply, profile));
        // The skin's address is raised to https, while the cape's address below stays as it was
        // sent.
        QCOMPARE(profile.skin.url, "https://textures.example.invalid/texture/x");
        // The model is kept in the spelling of the reply, in lower case, unlike the "SLIM" of the
        // default.
        QCOMPARE(profile.skin.variant, "slim");
        // The reply gives the cape no id, so the fixed word "cape" serves as its key and as the id
        // of the worn cape.
        QCOMPARE(profile.capes.keys(), QStringList{"cape"});
        QCOMPARE(profile.capes.value("cape").url, "http://example.invalid/cape");
        QCOMPARE(profile.cape, "cape");
    }

    void sessionProfileFailures_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("warning");
        QTest::newRow("no properties") << sessionProfile("id", {}, false) << "No texture payload data";
        QTest::newRow("payload not base64")
            << QByteArray(R"({"id":"i","name":"n","properties":[{"name":"textures","value":"!!!"}]})") << "No texture payload data";
        QTest::newRow("skin url not string") << sessionProfile("id", QJsonObject{{"SKIN", QJsonObject{{"url", 1}}}})
                                             << "Skin url is not a string";
        QTest::newRow("name missing") << QByteArray(R"({"id":"i"})") << "Minecraft profile name is not a string";
    }
    void sessionProfileFailures()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, warning);
        MinecraftProfile profile;
        profile.skin.url = "kept";
        // This has to come before the call. It is a check as well: the test fails if the announced
        // warning never appears.
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
        QVERIFY(!Parsers::parseMinecraftProfileMojang(reply, profile));
        QCOMPARE(profile.skin.url, "kept");
        // A refused reply must not leave the profile marked as confirmed.
        QCOMPARE(profile.certainty, Certainty::Absent);
    }

    void sessionProfileSecondPropertyUsed()
    {
        const QByteArray payload = QJsonDocument(QJsonObject{{"textures", QJsonObject{}}}).toJson().toBase64();
        // The first textures property cannot be decoded. The parser has to go on to the next
        // instead of failing there, although the same kind of payload is refused when it is the
        // only one.
        const QJsonArray properties{QJsonObject{{"name", "textures"}, {"value", "%%%"}},
                                    QJsonObject{{"name", "textures"}, {"value", QString::fromLatin1(payload)}}};
        QByteArray reply = QJsonDocument(QJsonObject{{"id", "i"}, {"name", "n"}, {"properties", properties}}).toJson();
        MinecraftProfile profile;
        QVERIFY(Parsers::parseMinecraftProfileMojang(reply, profile));
        QCOMPARE(profile.name, "n");
    }

    void sessionProfileNotAnObject()
    {
        MinecraftProfile profile;
        QByteArray reply = "[1]";
        // A reply that is JSON but no object is reported by an exception and not by a false
        // result, so callers have to handle both. QFAIL is reached only if nothing was thrown.
        try {
            Parsers::parseMinecraftProfileMojang(reply, profile);
            QFAIL("no exception");
        } catch (const Json::JsonException &error) {
            QCOMPARE(error.cause(), "mojang minecraft profile is not an object");
        }
    }
};

// The parsers need no window system, so a QCoreApplication is enough. The moc file is included
// because the class with Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(ParsersTest)
#include "tst_Parsers.moc"
