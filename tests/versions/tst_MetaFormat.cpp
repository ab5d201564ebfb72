/*
 * Checks the edge cases of the metadata JSON format and the behaviour that version lists inherit
 * from their base class. The metadata tests send small JSON objects through the format check and
 * through reading and writing requirements, where bad input has to end in an exception. The list
 * test fills a minimal subclass by hand and reads it back through lookup, model roles and
 * comparison. The slots share no state.
 */
#include "versions/BaseVersionList.h"
#include "versions/meta/JsonFormat.h"
#include "versions/meta/ParseException.h"

#include "core/Exception.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

QJsonObject object(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// Id and name are set separately, so a test can tell which of the two a lookup or role returns.
class NamedVersion : public BaseVersion {
public:
    NamedVersion(QString id, QString name) : m_id(std::move(id)), m_name(std::move(name)) {}
    QString descriptor() const override { return m_id; }
    QString name() const override { return m_name; }
    QString typeString() const override { return QStringLiteral("kind"); }

private:
    QString m_id;
    QString m_name;
};

// Implements just what the base class leaves open. Tests assign versions directly, without model
// signals, so no view or proxy should be attached. The at() method does not check its index, so
// callers have to stay within count().
class FixedList : public BaseVersionList {
public:
    QList<BaseVersion::Ptr> versions;
    Task::Ptr getLoadTask(bool) override { return {}; }
    bool isLoaded() override { return true; }
    BaseVersion::Ptr at(int index) const override { return versions.at(index); }
    int count() const override { return versions.size(); }
    void sortVersions() override {}

protected:
    void updateListData(QList<BaseVersion::Ptr>) override {}
};

}  // namespace

class MetaFormatTest : public QObject {
    Q_OBJECT

private slots:
    void formatVersion_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("known");
        QTest::newRow("1") << QByteArray(R"({"formatVersion":1})") << true;
        QTest::newRow("0") << QByteArray(R"({"formatVersion":0})") << true;
        // A fraction is not a whole number, so it reads as 0, which is an accepted version.
        QTest::newRow("1.5 reads as 0") << QByteArray(R"({"formatVersion":1.5})") << true;
        QTest::newRow("2") << QByteArray(R"({"formatVersion":2})") << false;
        QTest::newRow("-1") << QByteArray(R"({"formatVersion":-1})") << false;
        // A missing field is refused, unlike an explicit 0.
        QTest::newRow("missing") << QByteArray("{}") << false;
        QTest::newRow("string") << QByteArray(R"({"formatVersion":"1"})") << false;
        // 1e12 does not fit into an int, and the row expects it to be accepted just like 1.5.
        QTest::newRow("huge") << QByteArray(R"({"formatVersion":1e12})") << true;
    }
    void formatVersion()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, known);
        // Stays empty when nothing is thrown, so one comparison covers both outcomes.
        QString error;
        try {
            Meta::requireKnownFormat(object(json));
        } catch (const Meta::ParseException &e) {
            error = e.cause();
        }
        QCOMPARE(error, known ? QString() : QStringLiteral("Unknown format version!"));
        // With false as second argument a missing version counts as Version1, whereas
        // requireKnownFormat() refuses the same empty object.
        QCOMPARE(Meta::parseFormatVersion(QJsonObject(), false), Meta::MetadataVersion::Version1);
    }

    void requirements()
    {
        Meta::RequireSet set;
        // The uid "x" comes twice and the first entry wins, so equals stays "1". The set is
        // ordered by uid, which puts "a" in front.
        Meta::parseRequires(object(R"({"requires":[{"uid":"x","equals":"1"},{"uid":"x","equals":"2"},{"uid":"a","suggests":"3"}]})"),
                            &set, "requires");
        QCOMPARE(set.size(), size_t(2));
        QCOMPARE(set.begin()->uid, QStringLiteral("a"));
        QCOMPARE(std::next(set.begin())->equals, QStringLiteral("1"));

        QJsonObject out;
        Meta::serializeRequires(out, &set, "requires");
        // Fields that are not set are left out instead of being written as empty strings.
        QCOMPARE(out, object(R"({"requires":[{"uid":"a","suggests":"3"},{"uid":"x","equals":"1"}]})"));

        QJsonObject empty;
        Meta::RequireSet none;
        // Neither an empty set nor a null pointer may add a key to the object.
        Meta::serializeRequires(empty, &none, "conflicts");
        Meta::serializeRequires(empty, nullptr, "requires");
        QVERIFY(empty.isEmpty());

        // In turn: the value is not an array, an entry is not an object, and an entry lacks its
        // uid.
        for (const char *bad : { R"({"requires":{}})", R"({"requires":[5]})", R"({"requires":[{"equals":"1"}]})" }) {
            Meta::RequireSet target;
            bool threw = false;
            try {
                Meta::parseRequires(object(bad), &target, "requires");
            } catch (const Exception &) {
                threw = true;
            }
            QVERIFY2(threw, bad);
        }
    }

    void versionListBase()
    {
        FixedList list;
        QCOMPARE(list.rowCount(), 0);
        QVERIFY(!list.getRecommended());
        QVERIFY(!list.findVersion("a"));

        // Two entries share the id "1", which shows that findVersion() returns the first match.
        list.versions = { std::make_shared<NamedVersion>("1", "java8"), std::make_shared<NamedVersion>("2", "Java 8"),
                          std::make_shared<NamedVersion>("1", "openjdk") };
        QCOMPARE(list.findVersion("1")->name(), QStringLiteral("java8"));
        QCOMPARE(list.getRecommended()->name(), QStringLiteral("java8"));
        // "java8" is rewritten to "Java 8", so both spellings give the same major version. A name
        // like "openjdk" is passed through unchanged.
        QCOMPARE(list.data(list.index(0), BaseVersionList::JavaMajorRole).toString(), QStringLiteral("Java 8"));
        QCOMPARE(list.data(list.index(1), BaseVersionList::JavaMajorRole).toString(), QStringLiteral("Java 8"));
        QCOMPARE(list.data(list.index(2), BaseVersionList::JavaMajorRole).toString(), QStringLiteral("openjdk"));
        QCOMPARE(list.data(list.index(1), BaseVersionList::VersionIdRole).toString(), QStringLiteral("2"));
        QCOMPARE(list.data(list.index(1), BaseVersionList::TypeRole).toString(), QStringLiteral("kind"));
        // Three versions end at index 2, so index 3 is out of range and must give an invalid value
        // without reaching at().
        QVERIFY(!list.data(list.index(3), BaseVersionList::VersionRole).isValid());
        for (int role : { int(BaseVersionList::RecommendedRole), int(BaseVersionList::PathRole), int(BaseVersionList::SortRole) })
            QVERIFY(!list.data(list.index(0), role).isValid());

        const auto names = list.roleNames();
        QVERIFY(!names.contains(BaseVersionList::VersionPointerRole));
        QVERIFY(!names.contains(BaseVersionList::SortRole));
        // The plain numbers pin the role values: Qt::UserRole is 256, so these are offsets 10 and
        // 11. Inserting a role before them in the enum would break this.
        QCOMPARE(names.value(266), QByteArray("javaMajor"));
        QCOMPARE(names.value(267), QByteArray("architecture"));

        // "B" (66) sorts before "a" (97) by character code; a comparison of names that ignores
        // case would reverse them.
        NamedVersion upper("x", "B"), lower("y", "a");
        QVERIFY(upper < lower);
        QVERIFY(lower > upper);
    }
};

QTEST_GUILESS_MAIN(MetaFormatTest)
#include "tst_MetaFormat.moc"
