/*
 * Checks how JSON text is read, converted and written, and above all the wording of refusals. A
 * refusal surfaces twice, as a logged critical message and as a thrown exception, so a test
 * announces the message with ignoreMessage() and then provokes the exception. Table-driven tests
 * get their rows from the slot with the _data suffix and share one body. An announced message that
 * never comes fails the test too, so these lines are checks and not mere silencing.
 */
#include <QTemporaryDir>
#include <QTest>

#include "core/FileSystem.h"
#include "core/Json.h"

namespace {

// QJsonDocument takes only an array or object at the top level, so a bare value is wrapped first:
// 3.0 becomes [3.0] and element 0 is returned. Text that does not parse gives an empty array, and
// at(0) then yields an undefined value.
QJsonValue parseValue(const QByteArray &json)
{
    return QJsonDocument::fromJson("[" + json + "]").array().at(0);
}

}  // namespace

class JsonTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row, and the setting lasts only
    // for that run. The lookahead matches any text that does not begin with "Exception:".
    void init()
    {
        // Every refusal is logged when made; the texts are checked through the exceptions.
        QTest::failOnWarning(QRegularExpression("^(?!Exception:)"));
    }

    void documents()
    {
        // The expected text must match the whole message, including the quotation marks that come
        // from logging a QString. It has to be announced before the call that logs it.
        QTest::ignoreMessage(QtCriticalMsg, "Exception: \"Cfg is in the binary form of JSON, which is no longer read.\"");
        QVERIFY_THROWS_EXCEPTION(Json::JsonException, Json::requireDocument(QByteArray("qbjs{}"), "Cfg"));
        // The text is five characters long, so column 6 is the place just after its end, where the
        // closing brace was still awaited.
        QTest::ignoreMessage(QtCriticalMsg, "Exception: \"Cfg is not valid JSON: an object is not closed with } (line 1, column 6).\"");
        QVERIFY_THROWS_EXCEPTION(Json::JsonException, Json::requireDocument(QByteArray("{\"a\":"), "Cfg"));
        const auto doc = Json::requireDocument(QByteArray("[1]"), "Cfg");
        QCOMPARE(Json::requireArray(doc).size(), 1);
        QTest::ignoreMessage(QtCriticalMsg, "Exception: \"Cfg is not an object\"");
        QVERIFY_THROWS_EXCEPTION(Json::JsonException, Json::requireObject(doc, "Cfg"));
    }

    // A text that is not JSON is told as what is wrong and where, with the name it was read as;
    // the parser's own words go to the log only.
    void parseErrorsNameCauseAndPlace_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("cause");
        // The place is where parsing stopped, not where the bad value starts: nope begins at
        // column 7, but the report says 9.
        QTest::newRow("value") << QByteArray("{\"a\": nope}") << "pack.json"
                               << "pack.json is not valid JSON: a value is not valid (line 1, column 9).";
        QTest::newRow("missing comma, second line") << QByteArray("[1,\n 2 3]") << "list.json"
                                                    << "list.json is not valid JSON: a comma is missing between two values (line 2, column 5).";
        // The text has eight characters and the report says column 10, so a place can lie beyond
        // the end of the text.
        QTest::newRow("open string") << QByteArray("{\"a\": \"b") << "x" << "x is not valid JSON: a text is not closed with a quotation mark (line 1, column 10).";
        QTest::newRow("text after the end") << QByteArray("{} {}") << "x" << "x is not valid JSON: more text follows the end of the data (line 1, column 4).";
        // The name "Document" is turned into "The document" in the message, so that it reads as a
        // sentence.
        QTest::newRow("no name given") << QByteArray("[") << "Document" << "The document is not valid JSON: a list is not closed with ] (line 1, column 2).";
    }
    void parseErrorsNameCauseAndPlace()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, what);
        QFETCH(QString, cause);
        // The name is escaped because the dot in pack.json would otherwise match any character.
        // Only the start is compared, which keeps the test free of the parser's own wording.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QRegularExpression::escape(what) + " does not parse: "));
        QTest::ignoreMessage(QtCriticalMsg, qPrintable("Exception: \"" + cause + "\""));
        try {
            Json::requireDocument(json, what);
            // Without this a text that parses would skip the catch block and its comparison.
            QFAIL("parsed");
        } catch (const Json::JsonException &e) {
            QCOMPARE(e.cause(), cause);
        }
    }

    void fileRoundTripAndNamedErrors()
    {
        QTemporaryDir dir;
        // The folder "deep" does not exist in the fresh temporary directory, so write() has to
        // create it.
        const QString file = dir.filePath("deep/x.json");
        Json::write(QJsonObject{{"k", 1}}, file);
        QCOMPARE(Json::requireObject(Json::requireDocument(file, "x.json")).value("k").toInt(), 1);
        FS::write(file, "{\n  \"a\": 1,\n  \"b\" 2\n}");
        QTest::ignoreMessage(QtCriticalMsg, "Exception: \"x.json is not valid JSON: a colon is missing after a name (line 3, column 8).\"");
        QVERIFY_THROWS_EXCEPTION(Json::JsonException, Json::requireDocument(file, "x.json"));
        // With no name given, the file's path takes its place in the message. The path changes
        // with each run, hence the pattern.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Exception: \".*/deep/x.json is not valid JSON: "));
        QVERIFY_THROWS_EXCEPTION(Json::JsonException, Json::requireDocument(file));
        // A file that cannot be opened is a FileSystemException and not a JsonException, so a
        // caller that handles only the latter misses it.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Unable to open .*none.json for reading: the file or its folder does not exist\"$"));
        QVERIFY_THROWS_EXCEPTION(FS::FileSystemException, Json::requireDocument(dir.filePath("none.json"), "none"));
    }

    void valueTypes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("error");  // empty: accepted
        // JSON has a single number type, so 3.0 counts as the integer 3, while 3.5 is refused
        // instead of being rounded.
        QTest::newRow("int from 3.0") << QByteArray("3.0") << "int" << "";
        QTest::newRow("int from 3.5") << QByteArray("3.5") << "int" << "V is not an integer";
        // The refusal speaks of a double because an integer must first pass as a number.
        QTest::newRow("int from string") << QByteArray("\"3\"") << "int" << "V is not a double";
        QTest::newRow("string from number") << QByteArray("1") << "string" << "V is not a string";
        QTest::newRow("bool from number") << QByteArray("0") << "bool" << "V is not a bool";
        QTest::newRow("variant null") << QByteArray("null") << "variant" << "V is null or undefined";
        // Only the spelling that QUuid::toString() produces is accepted, lower case with braces.
        // The next two rows hold the same UUID in other spellings and are refused.
        QTest::newRow("uuid lower braces") << QByteArray("\"{67e55044-10b1-426f-9247-bb680e5fe0c8}\"") << "uuid" << "";
        QTest::newRow("uuid upper") << QByteArray("\"{67E55044-10B1-426F-9247-BB680E5FE0C8}\"") << "uuid" << "V is not a valid UUID";
        QTest::newRow("uuid no braces") << QByteArray("\"67e55044-10b1-426f-9247-bb680e5fe0c8\"") << "uuid" << "V is not a valid UUID";
        QTest::newRow("date ok") << QByteArray("\"2024-01-02T03:04:05Z\"") << "date" << "";
        QTest::newRow("date bad") << QByteArray("\"yesterday\"") << "date" << "V is not a ISO formatted date/time value";
        QTest::newRow("url bad") << QByteArray("\"http://exa mple.invalid\"") << "url" << "V is not a correctly formatted URL";
        // Bytes are stored as hex digits, two to a byte: 00ff becomes the bytes 0 and 255. The
        // expected value states its length because it begins with a zero byte.
        QTest::newRow("bytes ok") << QByteArray("\"00ff\"") << "bytes" << "";
        QTest::newRow("bytes non latin") << QByteArray("\"\u0416\"") << "bytes" << "V is not encodable as Latin1";
    }
    void valueTypes()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, type);
        QFETCH(QString, error);
        const QJsonValue value = parseValue(json);
        // Accepted rows must not announce a message, since one that never arrives would fail them.
        if (!error.isEmpty())
            QTest::ignoreMessage(QtCriticalMsg, qPrintable("Exception: \"" + error + "\""));
        try {
            // A type word added to the table needs a branch here, or its row reaches the final
            // check with nothing converted. String, bool, variant and url have only refused rows,
            // so their results are not compared.
            if (type == "int")
                QCOMPARE(Json::requireIsType<int>(value, "V"), 3);
            else if (type == "string")
                Json::requireIsType<QString>(value, "V");
            else if (type == "bool")
                Json::requireIsType<bool>(value, "V");
            else if (type == "variant")
                Json::requireIsType<QVariant>(value, "V");
            else if (type == "uuid")
                QVERIFY(!Json::requireIsType<QUuid>(value, "V").isNull());
            else if (type == "date")
                QCOMPARE(Json::requireIsType<QDateTime>(value, "V").date(), QDate(2024, 1, 2));
            else if (type == "url")
                Json::requireIsType<QUrl>(value, "V");
            else if (type == "bytes")
                QCOMPARE(Json::requireIsType<QByteArray>(value, "V"), QByteArray("\x00\xff", 2));
            // Getting here means nothing was thrown, which is right only for rows with an empty
            // error.
            QVERIFY2(error.isEmpty(), "expected a refusal");
        } catch (const Json::JsonException &e) {
            // An accepted row that throws fails here as well, because its expected text is empty.
            QCOMPARE(e.cause(), error);
        }
    }

    void members()
    {
        const QJsonObject parent{{"version", 2}, {"list", "text"}, {"objs", QJsonArray{QJsonObject{}, 1}}};
        QCOMPARE(Json::requireIsType<int>(parent, "version"), 2);
        // The message is the label, "s parent does not contain " and the label again. The default
        // label is the key in single quotes, which gives 'name's; the explicit label Name gives
        // Names.
        QTest::ignoreMessage(QtCriticalMsg, "Exception: \"'name's parent does not contain 'name'\"");
        QVERIFY_THROWS_EXCEPTION(Json::JsonException, Json::requireIsType<QString>(parent, "name"));
        QTest::ignoreMessage(QtCriticalMsg, "Exception: \"Names parent does not contain Name\"");
        QVERIFY_THROWS_EXCEPTION(Json::JsonException, Json::requireIsType<QString>(parent, "name", "Name"));
        QTest::ignoreMessage(QtCriticalMsg, "Exception: \"'version' is not a string\"");
        QVERIFY_THROWS_EXCEPTION(Json::JsonException, Json::requireIsType<QString>(parent, "version"));
        // A member that is a string and not an array counts as an empty list and does not throw.
        QVERIFY(Json::requireObjectList(parent, "list").isEmpty());
        // One element that is not an object, here the 1, refuses the whole list even though the
        // first element is fine.
        QTest::ignoreMessage(QtCriticalMsg, "Exception: \"Document is not an object\"");
        QVERIFY_THROWS_EXCEPTION(Json::JsonException, Json::requireObjectList(parent, "objs"));
    }

    void parseUntilGarbage()
    {
        QJsonParseError error;
        QString garbage;
        // The first seven characters form a complete document; the remaining eight are handed back
        // as garbage and the error is cleared.
        const auto doc = Json::parseUntilGarbage("{\"a\":1}trailing", &error, &garbage);
        QCOMPARE(doc.object().value("a").toInt(), 1);
        QCOMPARE(garbage, QString("trailing"));
        QCOMPARE(error.error, QJsonParseError::NoError);
        QString untouched = "keep";
        // A document that breaks off is a real error, not garbage, so the output string keeps its
        // old content.
        Json::parseUntilGarbage("{\"a\":", &error, &untouched);
        QCOMPARE(untouched, QString("keep"));
    }

    void conversions()
    {
        QJsonObject object{{"k", "old"}};
        // Empty values are not written: "k" keeps "old" instead of being cleared, and no key "l"
        // appears.
        Json::writeString(object, "k", "");
        Json::writeStringList(object, "l", {});
        QCOMPARE(object, (QJsonObject{{"k", "old"}}));
        Json::writeStringList(object, "l", {"a"});
        QCOMPARE(object.value("l").toArray().size(), 1);

        QCOMPARE(Json::toStringList("[\"a\",\"b\"]"), (QStringList{"a", "b"}));
        // Here the refusal is logged but not thrown, and one wrong element empties the whole
        // result: the valid "a" is dropped too.
        QTest::ignoreMessage(QtCriticalMsg, "Exception: \"Document is not a string\"");
        QCOMPARE(Json::toStringList("[\"a\",1]"), QStringList());
        QCOMPARE(Json::toStringList("{}"), QStringList());
        QCOMPARE(Json::fromStringList({"x"}), QString("[\"x\"]"));
        QCOMPARE(Json::toMap("{\"A\":\"1\"}").value("A").toString(), QString("1"));
        QCOMPARE(Json::toMap("nonsense"), QVariantMap());
        QCOMPARE(Json::fromMap({{"A", "1"}}), QString("{\"A\":\"1\"}"));
        // Each byte takes two digits, so the leading zero of 01 must stay for the text to be read
        // back.
        QCOMPARE(Json::toJson(QByteArray("\x01\xab", 2)).toString(), QString("01ab"));
        QCOMPARE(Json::toText(QJsonArray{1, 2}), QByteArray("[1,2]"));
    }
};

QTEST_GUILESS_MAIN(JsonTest)
#include "tst_Json.moc"
