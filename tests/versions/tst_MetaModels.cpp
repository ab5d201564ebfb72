/*
 * Checks the in-memory side of the metadata: how version lists, single versions and the index
 * sort, merge, look up and announce their content to views. No server or file is involved; the
 * helpers build versions by hand and small JSON texts feed the parsers. Many checks hold on to an
 * object, merge newer data and then compare pointers, because other code may keep such objects and
 * must see the update in place. Signal spies count resets, inserted rows and changed cells, so a
 * superfluous signal fails a test just as a missing one does.
 */
#include "versions/meta/Index.h"
#include "versions/meta/Version.h"
#include "versions/meta/VersionList.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

namespace {

using Meta::VersionList;

Meta::Version::Ptr version(const QString &id, qint64 time, const QString &type, const QString &parent = QString(),
                     bool recommended = false)
{
    auto out = std::make_shared<Meta::Version>(QStringLiteral("org.example"), id);
    out->setTime(time);
    out->setType(type);
    out->setRecommended(recommended);
    Meta::RequireSet requirements;
    if (!parent.isEmpty())
        requirements.insert({ QStringLiteral("net.minecraft"), parent, QString() });
    out->setRequires(requirements, {});
    return out;
}

// Version ids in row order, so one comparison covers both content and sorting.
QStringList ids(const VersionList &list)
{
    QStringList out;
    for (const auto &v : list.versions())
        out.append(v->version());
    return out;
}

// Malformed text gives an empty object here, not an error, so a typo in a test document shows up
// as a failure of the parser under test.
QJsonObject object(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

}  // namespace

class MetaModelsTest : public QObject {
    Q_OBJECT

private slots:
    void setVersionsSortsAndRecommends()
    {
        VersionList list("org.example");
        // Given oldest first and expected newest first: times 100, 200, 300 come out as c, b, a.
        // The newest release, c, becomes the recommended one.
        list.setVersions({ version("a", 100, "snapshot"), version("b", 200, "release"), version("c", 300, "release") });
        QCOMPARE(ids(list), (QStringList { "c", "b", "a" }));
        QCOMPARE(list.getRecommended()->descriptor(), QStringLiteral("c"));

        VersionList noRelease("org.example");
        noRelease.setVersions({ version("a", 1, "snapshot") });
        // A snapshot does not step in when there is no release, so the result is null and callers
        // have to check for it.
        QVERIFY(!noRelease.getRecommended());
    }

    void mergeKeepsIdentity()
    {
        VersionList list("org.example");
        list.setVersions({ version("1.0", 100, "release"), version("0.9", 50, "release") });
        // Held across the merge to prove that the object is updated and not replaced.
        const auto held = list.getVersion("1.0");

        auto fresh = std::make_shared<VersionList>("org.example");
        fresh->setVersions({ version("1.0", 150, "release"), version("1.1", 200, "snapshot") });
        QSignalSpy reset(&list, &QAbstractItemModel::modelReset);
        QSignalSpy timeChanged(held.get(), &Meta::Version::timeChanged);
        list.merge(fresh);
        QCOMPARE(reset.size(), 1);
        QCOMPARE(list.getVersion("1.0").get(), held.get());
        QCOMPARE(held->rawTime(), 150);
        QCOMPARE(timeChanged.size(), 1);
        // A merge does not sort again: 1.1 has the latest time, 200, but is appended after the
        // rows that were there. 0.9 stays although the fresh list lacks it.
        QCOMPARE(ids(list), (QStringList { "1.0", "0.9", "1.1" }));

        auto empty = std::make_shared<VersionList>("org.example");
        // Merging an empty list removes nothing.
        list.merge(empty);
        QCOMPARE(list.count(), 3);
    }

    void getVersionAnnouncesTheNewRow()
    {
        VersionList list("org.example");
        QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
        // Asking for an unknown id creates an empty entry for it, so this getter changes the model
        // and has to announce the row.
        const auto created = list.getVersion("2.0");
        QCOMPARE(inserted.size(), 1);
        // Argument 1 of rowsInserted is the first new row.
        QCOMPARE(inserted.at(0).at(1).toInt(), 0);
        QVERIFY(list.hasVersion("2.0"));
        QVERIFY(created->type().isEmpty());
        QCOMPARE(created->rawTime(), 0);
        QVERIFY(!created->data());
        QCOMPARE(list.getVersion("2.0").get(), created.get());
        // Still one: the second call found the existing entry.
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(list.rowCount(), 1);
    }

    void preferredAndParentLookups()
    {
        VersionList list("org.example");
        list.setVersions({ version("r5", 5, "release", "1.20.1"), version("s10", 10, "snapshot", "1.20.1"),
                           version("other", 20, "release", "1.19.4", true), version("rec", 3, "release", "1.20.1", true) });
        // For parent 1.20.1 the candidates are s10, r5 and rec. The snapshot is newest with time
        // 10, but a release is preferred, and r5 with time 5 beats rec with 3.
        QCOMPARE(list.getLatestForParent("net.minecraft", "1.20.1")->descriptor(), QStringLiteral("r5"));
        // The recommended flag outweighs age here, and "other" is passed over because its parent
        // is 1.19.4.
        QCOMPARE(list.getRecommendedForParent("net.minecraft", "1.20.1")->descriptor(), QStringLiteral("rec"));
        QVERIFY(!list.getRecommendedForParent("net.minecraft", "1.18"));
        QVERIFY(!list.getLatestForParent("net.minecraft", "1.18"));

        // Two releases of the same time: the later one in row order wins.
        VersionList ties("org.example");
        ties.setVersions({ version("x", 7, "release", "1.0"), version("y", 7, "release", "1.0") });
        // The order of equal times is read from the list and not assumed, so the check does not
        // depend on how the sort treats ties.
        const QString first = ties.versions().at(0)->version();
        const QString second = ties.versions().at(1)->version();
        QCOMPARE(ties.getLatestForParent("net.minecraft", "1.0")->descriptor(), second);
        Q_UNUSED(first);
    }

    void roles()
    {
        VersionList list("org.example");
        // The ids differ only in case: "java17" is turned into "Java 17" for display, while
        // "Java17" is passed through as it is.
        list.setVersions({ version("java17", 30, "release", "1.20.1"), version("Java17", 20, "beta") });
        const QModelIndex first = list.index(0);
        const QModelIndex second = list.index(1);
        QCOMPARE(list.data(first, BaseVersionList::JavaMajorRole).toString(), QStringLiteral("Java 17"));
        QCOMPARE(list.data(second, BaseVersionList::JavaMajorRole).toString(), QStringLiteral("Java17"));
        QCOMPARE(list.data(first, BaseVersionList::ParentGameVersionRole).toString(), QStringLiteral("1.20.1"));
        // This version has no requirement, so there is no parent to report.
        QVERIFY(!list.data(second, BaseVersionList::ParentGameVersionRole).isValid());
        QCOMPARE(list.data(first, BaseVersionList::SortRole).toLongLong(), 30);
        QCOMPARE(list.data(first, VersionList::TimeRole).toDateTime().toSecsSinceEpoch(), 30);
        QVERIFY(!list.data(first, BaseVersionList::LatestRole).isValid());
        // The list has rows 0 and 1, so index 2 is invalid and must give an empty value.
        QVERIFY(!list.data(list.index(2), BaseVersionList::VersionRole).isValid());

        QVERIFY(!list.data(second, BaseVersionList::RecommendedRole).toBool());
        // Recommends by version id from outside, without setting the flag on the version itself.
        list.addExternalRecommends({ "Java17" });
        QVERIFY(list.data(second, BaseVersionList::RecommendedRole).toBool());
        QCOMPARE(list.roleNames().value(VersionList::UidRole), QByteArray("uid"));
        QCOMPARE(list.roleNames().value(BaseVersionList::SortRole), QByteArray("sort"));
        QCOMPARE(list.providesRoles().size(), 12);

        QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
        // A change made on the version object has to reach the views through the list: one signal,
        // for row 1, naming only the role that changed.
        list.versions().at(1)->setType("release");
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 1);
        QCOMPARE(changed.at(0).at(2).value<QList<int>>(), QList<int> { BaseVersionList::TypeRole });
    }

    void versionMerges()
    {
        auto kept = version("1.0", 10, "release", "1.20.1", true);
        // Marks the version as one whose recommended flag counts. The merge source below lacks
        // this mark, so its false is ignored; fromList carries it, and there false takes effect.
        kept->setProvidesRecommendations();
        // A version file does not speak for the recommendation.
        auto fromFile = version("1.0", 10, "release", "1.20.1", false);
        QSignalSpy typeChanged(kept.get(), &Meta::Version::typeChanged);
        QSignalSpy timeChanged(kept.get(), &Meta::Version::timeChanged);
        kept->mergeFromList(fromFile);
        QVERIFY(kept->isRecommended());
        // Equal values are not announced, which spares views needless updates.
        QCOMPARE(typeChanged.size(), 0);
        QCOMPARE(timeChanged.size(), 0);

        auto fromList = version("1.0", 10, "release", "1.19", false);
        fromList->setProvidesRecommendations();
        kept->mergeFromList(fromList);
        QVERIFY(!kept->isRecommended());
        // Same uid, other "equals": the old requirement stays.
        QCOMPARE(kept->requiredSet().begin()->equals, QStringLiteral("1.20.1"));

        auto data = std::make_shared<VersionFile>();
        data->name = "Example";
        kept->setData(data);
        // The source has no data; the merge must not wipe what is already attached.
        kept->merge(version("1.0", 10, "release"));
        QCOMPARE(kept->data().get(), data.get());
        QCOMPARE(kept->name(), QStringLiteral("Example"));
        // Without data the name falls back to the uid.
        QCOMPARE(version("x", 1, "")->name(), QStringLiteral("org.example"));
        QCOMPARE(version("x", 1, "")->time(), QDateTime(QDate(1970, 1, 1), QTime(0, 0, 1), QTimeZone::utc()));
    }

    // Milliseconds are cut off towards zero: 1.999 s gives 1, and 0.999 s before the epoch gives
    // 0, not -1. The offset row is 08:39:46 in UTC.
    void recordTimes_data()
    {
        QTest::addColumn<QString>("releaseTime");
        QTest::addColumn<qint64>("seconds");
        QTest::newRow("after the epoch") << "1970-01-01T00:00:01.999Z" << qint64(1);
        QTest::newRow("just before the epoch") << "1969-12-31T23:59:59.001Z" << qint64(0);
        QTest::newRow("with offset") << "2017-09-18T10:39:46+02:00" << qint64(1505723986);
    }
    void recordTimes()
    {
        QFETCH(QString, releaseTime);
        QFETCH(qint64, seconds);
        // "yes" is a string and not a bool: it reads as not recommended and does not fail the
        // record. The missing type likewise gives an empty text.
        QJsonObject record { { "version", "1" }, { "releaseTime", releaseTime }, { "recommended", "yes" } };
        const auto parsed = Meta::readVersionRecord("org.example", record);
        QCOMPARE(parsed->rawTime(), seconds);
        QVERIFY(!parsed->isRecommended());
        QVERIFY(parsed->type().isEmpty());
    }

    void indexRowsAndNames()
    {
        Meta::Index index;
        QSignalSpy reset(&index, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(&index, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&index, &QAbstractItemModel::dataChanged);

        // The first parse fills an empty index in one go, so views get a reset and no single row
        // insertions.
        index.parse(object(R"({"formatVersion":1,"packages":[{"uid":"net.minecraft","name":"Minecraft"},{"uid":"org.lwjgl"}]})"));
        QCOMPARE(reset.size(), 1);
        QCOMPARE(index.rowCount(), 2);
        const auto held = index.get("net.minecraft");
        QVERIFY(index.get("org.lwjgl")->sha256().isEmpty());
        // A package without a name is shown by its uid.
        QCOMPARE(index.data(index.index(1), Qt::DisplayRole).toString(), QStringLiteral("org.lwjgl"));

        // Later documents are merged: net.fabricmc is inserted as row 2, the renamed package
        // changes in row 0, and org.lwjgl stays although this document leaves it out.
        index.parse(object(R"({"formatVersion":1,"packages":[{"uid":"net.minecraft","name":"Minecraft Java"},{"uid":"net.fabricmc"}]})"));
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(inserted.at(0).at(1).toInt(), 2);
        QCOMPARE(index.rowCount(), 3);
        QCOMPARE(index.get("net.minecraft").get(), held.get());
        QCOMPARE(held->name(), QStringLiteral("Minecraft Java"));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 0);
        QVERIFY(index.hasUid("org.lwjgl"));

        // As with a version list, asking for an unknown uid adds a row for it.
        index.get("com.example.new");
        QCOMPARE(inserted.size(), 2);
        QVERIFY(index.hasUid("com.example.new"));

        // Column 1 does not exist, as the index has the name column only.
        QVERIFY(!index.data(index.index(0, 1), Qt::DisplayRole).isValid());
        QVERIFY(!index.headerData(0, Qt::Vertical, Qt::DisplayRole).isValid());
        QCOMPARE(index.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Name"));
    }
};

QTEST_GUILESS_MAIN(MetaModelsTest)
#include "tst_MetaModels.moc"
