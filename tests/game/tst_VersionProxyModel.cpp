/*
 * Checks the proxy that turns a flat list of versions into a table with columns, marks, search,
 * filters and sorting. A test picks the roles and rows of a small in-memory list, hands it to the
 * proxy, and reads the result back through the ordinary model interface, mostly with the headers()
 * and column() helpers. The offered roles steer nearly everything: which columns exist, whether
 * icons appear and whether rows are sorted. Later tests change the list under a live proxy or swap
 * it for another. Many tests attach Qt's model tester before setting the source, so that the reset
 * is watched too.
 */
#include "game/VersionProxyModel.h"

#include "core/Filter.h"
#include "versions/meta/VersionList.h"

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QIcon>
#include <QPixmap>
#include <QSignalSpy>
#include <QStringListModel>
#include <QScopeGuard>
#include <QTest>

namespace {

// A constexpr copy, so that it can serve as a case label in TestList::data() beside the inherited
// role names.
constexpr int timeRole = Meta::VersionList::TimeRole;

// One line of the test list. It is filled by position in many tests, so the order of the fields
// must stay: name, type, recommended, latest, sort, parent.
struct Row {
    QString name;
    QString type = QStringLiteral("release");
    bool recommended = false;
    bool latest = false;
    // A higher number means a newer version. The release time is derived from it too, as a number
    // of days added to a fixed date.
    qint64 sort = 0;
    // Left empty for a version that belongs to no particular game version.
    QString parent;
};

// The object behind a row's version pointer. Its descriptor follows the same "id-" pattern as
// VersionIdRole, but its type is fixed to release, so a Row's own type shows through TypeRole
// alone.
class TestVersion final : public BaseVersion {
public:
    explicit TestVersion(QString name) : m_name(std::move(name)) {}
    QString descriptor() const override { return QStringLiteral("id-") + m_name; }
    QString name() const override { return m_name; }
    QString typeString() const override { return QStringLiteral("release"); }

private:
    QString m_name;
};

// A version list whose roles and rows the test chooses; every change is announced as a list
// model would.
class TestList final : public BaseVersionList {
public:
    // Rows go in through add(), which keeps the two parallel lists the same length from the start.
    TestList(RoleList roles, QList<Row> rows) : m_roles(std::move(roles))
    {
        for (const Row &row : rows)
            add(row);
    }

    // There is nothing to load: the rows exist from construction, so the task is null and
    // isLoaded() is true.
    Task::Ptr getLoadTask(bool) override { return {}; }
    bool isLoaded() override { return true; }
    // QList::at() does not accept an index out of range, so the caller must stay below count().
    BaseVersion::Ptr at(int index) const override { return m_versions.at(index); }
    int count() const override { return int(m_rows.size()); }
    // Does nothing, so the rows keep the order the test gave and any sorting seen in a test is the
    // proxy's work.
    void sortVersions() override {}
    RoleList providesRoles() const override { return m_roles; }

    // Answers nearly all roles whether or not m_roles offers them. This lets
    // passesProvidedRolesOnly() show that it is the proxy which holds back roles that are not
    // offered.
    QVariant data(const QModelIndex &index, int role) const override
    {
        // An invalid index or a row past the end gives an empty value instead of reaching into the
        // lists.
        if (!index.isValid() || index.row() >= count())
            return {};
        const Row &row = m_rows.at(index.row());
        switch (role) {
        case VersionPointerRole: return QVariant::fromValue(m_versions.at(index.row()));
        case VersionRole: return row.name;
        case VersionIdRole: return QStringLiteral("id-") + row.name;
        case ParentGameVersionRole: return row.parent;
        case RecommendedRole: return row.recommended;
        case LatestRole: return row.latest;
        case TypeRole: return row.type;
        // The prefixes differ from role to role, so a cell filled from the wrong role shows up in
        // a comparison.
        case BranchRole: return QStringLiteral("branch-") + row.name;
        case PathRole: return QStringLiteral("/opt/") + row.name;
        case JavaNameRole: return QStringLiteral("jn-") + row.name;
        case JavaMajorRole: return QStringLiteral("major-") + row.name;
        case ArchitectureRole: return QStringLiteral("arm64");
        // The exception among the roles: without SortRole in m_roles the key is withheld, so
        // nothing can be sorted by it.
        case SortRole: return m_roles.contains(SortRole) ? QVariant(row.sort) : QVariant();
        // The time is late in the evening UTC, so a conversion to a zone further east would move
        // it to the next day. A sort of 2 gives 2023-06-03 23:30.
        case timeRole: return QDateTime(QDate(2023, 6, 1), QTime(23, 30), Qt::UTC).addDays(row.sort);
        default: return {};
        }
    }

    // Appends one row. count() is read before the append, so with three rows present the new one
    // is announced as row 3.
    void add(const Row &row)
    {
        beginInsertRows({}, count(), count());
        m_rows.append(row);
        m_versions.append(std::make_shared<TestVersion>(row.name));
        endInsertRows();
    }
    // The index is a row of this list, not of the sorted proxy. Both lists must lose the same
    // entry, or later rows would pair with the wrong version object.
    void removeAt(int index)
    {
        beginRemoveRows({}, index, index);
        m_rows.removeAt(index);
        m_versions.removeAt(index);
        endRemoveRows();
    }
    // Changes the key but leaves the row where it is in the list; moving it in the table is up to
    // the proxy, which learns of it through the changed SortRole.
    void setSort(int index, qint64 sort)
    {
        m_rows[index].sort = sort;
        emit dataChanged(this->index(index), this->index(index), {SortRole});
    }
    // Swaps the whole content inside one reset. The version objects are rebuilt from the new rows
    // before the reset ends, so a view that reads at once finds both lists in step.
    void replaceAll(QList<Row> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        m_versions.clear();
        for (const Row &row : std::as_const(m_rows))
            m_versions.append(std::make_shared<TestVersion>(row.name));
        endResetModel();
    }

protected:
    void updateListData(QList<BaseVersion::Ptr>) override {}

private:
    RoleList m_roles;
    QList<Row> m_rows;
    // Runs parallel to m_rows: the entry at an index is the version object for the row at that
    // index.
    QList<BaseVersion::Ptr> m_versions;
};

using Roles = BaseVersionList::RoleList;

// The smallest set in use. It has no sort key, so lists built with it keep their own order.
const Roles baseRoles{BaseVersionList::VersionPointerRole, BaseVersionList::VersionRole, BaseVersionList::VersionIdRole,
                      BaseVersionList::TypeRole};
// The richer set, with sort key, release time, parent version and both marks. Of its nine roles
// just the version, the time and the type become columns.
const Roles metaRoles{BaseVersionList::VersionPointerRole, BaseVersionList::VersionRole,
                      BaseVersionList::VersionIdRole,      BaseVersionList::ParentGameVersionRole,
                      BaseVersionList::TypeRole,           timeRole,
                      BaseVersionList::SortRole,           BaseVersionList::RecommendedRole,
                      BaseVersionList::LatestRole};

// Collects one header text per column. A missing value becomes an empty string, so the length of
// the result still equals the column count.
QStringList headers(const QAbstractItemModel &model, int role = Qt::DisplayRole)
{
    QStringList out;
    for (int column = 0; column < model.columnCount(); ++column)
        out << model.headerData(column, Qt::Horizontal, role).toString();
    return out;
}

// Collects one cell per row, from top to bottom as shown. With the default role the text includes
// the installed mark; VersionRole gives the plain version.
QStringList column(const QAbstractItemModel &model, int col = 0, int role = Qt::DisplayRole)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out << model.index(row, col).data(role).toString();
    return out;
}

QList<Row> sorted(const QStringList &names)
{
    // The first name is the newest.
    QList<Row> rows;
    // Keys count down to 1: for "1.2" and "1.1" they are 2 and 1, so a proxy sorting newest first
    // keeps the order of the names.
    qint64 sort = names.size();
    for (const QString &name : names)
        rows.append(Row{name, QStringLiteral("release"), false, false, sort--, {}});
    return rows;
}

}  // namespace

class VersionProxyModelTest : public QObject {
    Q_OBJECT

private slots:
    // The expected columns come in one fixed order however the roles are listed: path,
    // architecture, version still gives Version, Architecture, Path.
    void columnsFollowTheProvidedRoles_data()
    {
        QTest::addColumn<Roles>("roles");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("base roles") << baseRoles << QStringList{"Version", "Type"};
        QTest::newRow("path, architecture, version in any order")
            << Roles{BaseVersionList::PathRole, BaseVersionList::ArchitectureRole, BaseVersionList::VersionRole}
            << QStringList{"Version", "Architecture", "Path"};
        QTest::newRow("every column")
            << Roles{BaseVersionList::TypeRole,         BaseVersionList::BranchRole,   timeRole,
                     BaseVersionList::JavaMajorRole,    BaseVersionList::JavaNameRole, BaseVersionList::PathRole,
                     BaseVersionList::ArchitectureRole, BaseVersionList::VersionRole}
            << QStringList{"Version",     "Architecture",  "Path",   "Java Name",
                           "Major Version", "Released", "Branch", "Type"};
        QTest::newRow("meta-data list") << metaRoles << QStringList{"Version", "Released", "Type"};
        // A list can offer roles without a single column; the table then has no headers but is
        // still expected to count two rows.
        QTest::newRow("no column roles") << Roles{BaseVersionList::VersionPointerRole} << QStringList{};
    }
    void columnsFollowTheProvidedRoles()
    {
        QFETCH(Roles, roles);
        QFETCH(QStringList, expected);
        TestList list(roles, sorted({"1.2", "1.1"}));
        VersionProxyModel proxy;
        // Reports a broken model contract as a test failure. It is attached while the proxy is
        // still empty, so it also follows the change of source.
        QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        proxy.setSourceModel(&list);
        QCOMPARE(headers(proxy), expected);
        QCOMPARE(proxy.rowCount(), 2);
        QVERIFY(!proxy.headerData(0, Qt::Vertical, Qt::DisplayRole).isValid());
        // The index is one past the last column; for the row without columns it is column 0.
        QVERIFY(!proxy.headerData(int(expected.size()), Qt::Horizontal, Qt::DisplayRole).isValid());
        // Without columns there is no valid first cell, so the checks below would have nothing to
        // stand on.
        if (expected.isEmpty())
            return;
        // Nothing below a row: the table is flat.
        const QModelIndex first = proxy.index(0, 0);
        QCOMPARE(proxy.rowCount(first), 0);
        QCOMPARE(proxy.columnCount(first), 0);
        QVERIFY(!proxy.index(0, 0, first).isValid());
        QVERIFY(!proxy.index(0, int(expected.size())).isValid());
    }

    // Builds a one-row list with all eight column roles and compares tooltips and cells in column
    // order.
    void headerToolTipsAndCells()
    {
        const Roles every{BaseVersionList::VersionRole,  BaseVersionList::ArchitectureRole,
                          BaseVersionList::PathRole,     BaseVersionList::JavaNameRole,
                          BaseVersionList::JavaMajorRole, timeRole,
                          BaseVersionList::BranchRole,   BaseVersionList::TypeRole};
        TestList list(every, {Row{"17", "jre", false, false, 2, {}}});
        VersionProxyModel proxy;
        proxy.setSourceModel(&list);
        QCOMPARE(headers(proxy, Qt::ToolTipRole),
                 (QStringList{"The name of the version.", "CPU Architecture", "Filesystem path to this version",
                              "The alternative name of the Java version", "The Java major version",
                              "Release date of this version", "The version's branch", "The version's type"}));
        QStringList cells;
        for (int col = 0; col < proxy.columnCount(); ++col)
            cells << proxy.index(0, col).data().toString();
        // The release time 2023-06-03 23:30 UTC shows as its date alone.
        QCOMPARE(cells, (QStringList{"17", "arm64", "/opt/17", "jn-17", "major-17", "2023-06-03", "branch-17", "jre"}));
        // The text alone could come from a string. Column 5 must hold a real date, with the time
        // dropped.
        QCOMPARE(proxy.index(0, 5).data().userType(), QMetaType::QDate);
    }

    // A source that is not a version list must leave the table empty, even though this string list
    // has two rows of its own.
    void notAVersionListIsNoList()
    {
        TestList list(baseRoles, sorted({"1.0"}));
        VersionProxyModel proxy;
        QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        proxy.setSourceModel(&list);
        QCOMPARE(proxy.columnCount(), 2);
        // Created after the first source was set, so it counts only the swap, which must cause
        // exactly one reset.
        QSignalSpy reset(&proxy, &QAbstractItemModel::modelReset);
        QStringListModel other(QStringList{"a", "b"});
        proxy.setSourceModel(&other);
        QCOMPARE(reset.size(), 1);
        QCOMPARE(proxy.columnCount(), 0);
        QCOMPARE(proxy.rowCount(), 0);
        // A null source is allowed and also gives an empty table.
        proxy.setSourceModel(nullptr);
        QCOMPARE(proxy.rowCount(), 0);
    }

    // The three names contain one another as prefixes: "1.20" starts both others and "1.20.1"
    // starts "1.20.10". Only the equal name may be marked.
    void installedMark_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("exact match only") << "1.20.1" << QStringList{"1.20.10", "1.20.1 (installed)", "1.20"};
        // An empty current version marks no row.
        QTest::newRow("no current version") << "" << QStringList{"1.20.10", "1.20.1", "1.20"};
        QTest::newRow("a version not listed") << "1.7" << QStringList{"1.20.10", "1.20.1", "1.20"};
    }
    // The mark belongs to the display text and must not leak into the version role, which is read
    // at the end.
    void installedMark()
    {
        QFETCH(QString, current);
        QFETCH(QStringList, shown);
        TestList list(baseRoles, sorted({"1.20.10", "1.20.1", "1.20"}));
        VersionProxyModel proxy;
        proxy.setSourceModel(&list);
        proxy.setCurrentVersion(current);
        QCOMPARE(column(proxy), shown);
        // Callers read the plain text through the role of the list.
        QCOMPARE(proxy.index(1, 0).data(BaseVersionList::VersionRole).toString(), QStringLiteral("1.20.1"));
    }

    void searchAndFilters_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("typeIs");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("all") << "" << "" << QStringList{"1.20.1", "1.20-pre1", "1.19-Pre2", "1.18"};
        QTest::newRow("search ignores case") << "PRE" << "" << QStringList{"1.20-pre1", "1.19-Pre2"};
        QTest::newRow("search is a substring") << "20" << "" << QStringList{"1.20.1", "1.20-pre1"};
        // The version 1.20.1 is set as current, so its cell reads "1.20.1 (installed)", yet a
        // search for that word finds nothing.
        QTest::newRow("search never sees the mark") << "installed" << "" << QStringList{};
        QTest::newRow("filter alone") << "" << "snapshot" << QStringList{"1.20-pre1", "1.19-Pre2"};
        QTest::newRow("search and filter") << "1.20" << "snapshot" << QStringList{"1.20-pre1"};
        // Every id in the list starts with "id-", so a search that looked at ids would return all
        // four rows.
        QTest::newRow("search by the version only") << "id-" << "" << QStringList{};
    }
    // Search and filter must both pass for a row to stay: "1.20" matches two rows, and the
    // snapshot filter leaves 1.20-pre1.
    void searchAndFilters()
    {
        QFETCH(QString, search);
        QFETCH(QString, typeIs);
        QFETCH(QStringList, shown);
        QList<Row> rows = sorted({"1.20.1", "1.20-pre1", "1.19-Pre2", "1.18"});
        // Only the two middle rows are snapshots; the other two keep the release type from
        // sorted().
        rows[1].type = rows[2].type = QStringLiteral("snapshot");
        TestList list(metaRoles, rows);
        VersionProxyModel proxy;
        QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        proxy.setSourceModel(&list);
        proxy.setCurrentVersion(QStringLiteral("1.20.1"));
        proxy.setSearch(search);
        // An empty type means no filter at all. An equality filter on empty text would instead
        // hide every row here, as each has a type.
        if (!typeIs.isEmpty())
            proxy.setFilter(BaseVersionList::TypeRole, Filters::equals(typeIs));
        // Read through VersionRole so that the installed mark does not enter the comparison.
        QCOMPARE(column(proxy, 0, BaseVersionList::VersionRole), shown);
        QCOMPARE(proxy.search(), search);
    }

    // Setting a filter for a role a second time replaces the first. If both were kept, no row
    // could be beta and alpha at once and the table would be empty.
    void laterFilterReplacesAndClearDropsAll()
    {
        QList<Row> rows = sorted({"b1", "r1", "a1"});
        rows[0].type = QStringLiteral("beta");
        rows[2].type = QStringLiteral("alpha");
        TestList list(metaRoles, rows);
        VersionProxyModel proxy;
        QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        proxy.setSourceModel(&list);
        proxy.setFilter(BaseVersionList::TypeRole, Filters::equals("beta"));
        proxy.setFilter(BaseVersionList::TypeRole, Filters::equals("alpha"));
        QCOMPARE(column(proxy), QStringList{"a1"});
        QCOMPARE(proxy.filters().size(), 1);
        proxy.setSearch("zzz");
        QCOMPARE(proxy.rowCount(), 0);
        // Drops the search text together with the filters. Were the search kept, "zzz" would still
        // hide all rows.
        proxy.clearFilters();
        QCOMPARE(column(proxy), (QStringList{"b1", "r1", "a1"}));
        QVERIFY(proxy.search().isEmpty());
        QVERIFY(proxy.filters().isEmpty());
    }

    // A filter reads the role as text; a role the row has no value for reads as empty.
    void filterSeesEmptyTextForAbsentValues()
    {
        // The third row, "loader-any", keeps an empty parent and stands for the absent value.
        QList<Row> rows = sorted({"loader-a", "loader-b", "loader-any"});
        rows[0].parent = QStringLiteral("1.12.2");
        rows[1].parent = QStringLiteral("1.20.1");
        TestList list(metaRoles, rows);
        VersionProxyModel proxy;
        proxy.setSourceModel(&list);
        // loader-a passes because its parent is equal, loader-any because its parent is empty;
        // loader-b has 1.20.1 and is hidden.
        proxy.setFilter(BaseVersionList::ParentGameVersionRole, Filters::equalsOrEmpty("1.12.2"));
        QCOMPARE(column(proxy), (QStringList{"loader-a", "loader-any"}));
        // Empty text does not contain "1.20", so loader-any drops out this time, while 1.20.1
        // matches as a substring.
        proxy.setFilter(BaseVersionList::ParentGameVersionRole, Filters::contains("1.20"));
        QCOMPARE(column(proxy), QStringList{"loader-b"});
    }

    // Expected icons and tooltips for the version column, by offered roles. A placeholder keeps a
    // place where an icon could stand; an empty string means no decoration.
    void marksAndToolTips_data()
    {
        QTest::addColumn<Roles>("roles");
        QTest::addColumn<QStringList>("icons");
        QTest::addColumn<QStringList>("tips");
        // Rows: recommended, latest, plain.
        QTest::newRow("recommended and latest")
            << metaRoles << QStringList{"star", "bug", "placeholder"}
            << QStringList{"Recommended", "Latest", "id-plain"};
        Roles recommendedOnly = baseRoles;
        recommendedOnly << BaseVersionList::RecommendedRole;
        // The newest row falls back to placeholder and id, since the list does not offer the
        // latest role even though the row has the flag set.
        QTest::newRow("no latest role") << recommendedOnly << QStringList{"star", "placeholder", "placeholder"}
                                        << QStringList{"Recommended", "id-new", "id-plain"};
        Roles latestOnly = baseRoles;
        latestOnly << BaseVersionList::LatestRole;
        // The latest role has no effect by itself: without the recommended role no row gets an
        // icon and the tooltips stay plain ids.
        QTest::newRow("latest without recommended") << latestOnly << QStringList{"", "", ""}
                                                    << QStringList{"id-rec", "id-new", "id-plain"};
        QTest::newRow("base roles") << baseRoles << QStringList{"", "", ""}
                                    << QStringList{"id-rec", "id-new", "id-plain"};
    }
    // Reads the decoration back as a short word, so that icon, placeholder and nothing can be
    // compared as text.
    void marksAndToolTips()
    {
        QFETCH(Roles, roles);
        QFETCH(QStringList, icons);
        QFETCH(QStringList, tips);
        const QStringList oldPaths = QIcon::themeSearchPaths();
        const QString oldTheme = QIcon::themeName();
        // The theme settings are global to the application. The guard puts them back even when a
        // failed check returns early from the test.
        const auto restore = qScopeGuard([&] {
            QIcon::setThemeSearchPaths(oldPaths);
            QIcon::setThemeName(oldTheme);
        });
        QIcon::setThemeSearchPaths({QStringLiteral(":/icons")});
        QIcon::setThemeName(QStringLiteral("flat"));
        // Given newest first with keys 3, 2, 1, so the rows stand in the same order whether or not
        // the roles include a sort key.
        const QList<Row> rows{Row{"rec", "release", true, false, 3, {}}, Row{"new", "snapshot", false, true, 2, {}},
                              Row{"plain", "release", false, false, 1, {}}};
        TestList list(roles, rows);
        VersionProxyModel proxy;
        proxy.setSourceModel(&list);
        const QIcon star = QIcon::fromTheme("star");
        const QIcon bug = QIcon::fromTheme("bug");
        // Null icons share the same cache key, so without both icons the comparison below could
        // not tell star from bug.
        QVERIFY(!star.isNull() && !bug.isNull());
        for (int row = 0; row < 3; ++row) {
            const QVariant decoration = proxy.index(row, 0).data(Qt::DecorationRole);
            QString kind;
            if (decoration.userType() == QMetaType::QIcon)
                kind = decoration.value<QIcon>().cacheKey() == star.cacheKey() ? "star"
                       : decoration.value<QIcon>().cacheKey() == bug.cacheKey() ? "bug" : "other icon";
            else if (decoration.userType() == QMetaType::QPixmap) {
                const QImage image = decoration.value<QPixmap>().toImage();
                // The placeholder is recognised by its size of 16 by 16 and a fully transparent
                // pixel in the middle.
                kind = image.size() == QSize(16, 16) && image.pixelColor(8, 8).alpha() == 0 ? "placeholder" : "other";
            }
            QCOMPARE(kind, icons.at(row));
            QCOMPARE(proxy.index(row, 0).data(Qt::ToolTipRole).toString(), tips.at(row));
        }
        // Only the version column is marked; the others show the id.
        QCOMPARE(proxy.index(0, proxy.columnCount() - 1).data(Qt::ToolTipRole).toString(), QStringLiteral("id-rec"));
        QVERIFY(!proxy.index(0, proxy.columnCount() - 1).data(Qt::DecorationRole).isValid());
    }

    // The cell is in the Type column, to show that the list's roles can be read from any column
    // and not just the first.
    void passesProvidedRolesOnly()
    {
        TestList list(baseRoles, sorted({"1.0"}));
        VersionProxyModel proxy;
        proxy.setSourceModel(&list);
        const QModelIndex cell = proxy.index(0, 1);
        QCOMPARE(cell.data(BaseVersionList::VersionPointerRole).value<BaseVersion::Ptr>()->name(), QStringLiteral("1.0"));
        QCOMPARE(cell.data(BaseVersionList::VersionIdRole).toString(), QStringLiteral("id-1.0"));
        // TestList itself would answer false here and a path below, so the invalid values show
        // that the proxy checks the offered roles first.
        QVERIFY(!cell.data(BaseVersionList::RecommendedRole).isValid());
        QVERIFY(!cell.data(BaseVersionList::PathRole).isValid());
    }

    // With several recommended rows the lowest one wins: flags on rows 1 and 3 give row 3. With no
    // flag, or with flags the list does not offer, row 0 is returned.
    void recommendedRow_data()
    {
        QTest::addColumn<Roles>("roles");
        QTest::addColumn<QList<bool>>("recommended");
        QTest::addColumn<int>("row");
        QTest::newRow("last of several") << metaRoles << QList<bool>{false, true, false, true, false} << 3;
        QTest::newRow("only one") << metaRoles << QList<bool>{false, false, true, false, false} << 2;
        QTest::newRow("none") << metaRoles << QList<bool>{false, false, false, false, false} << 0;
        QTest::newRow("role absent") << baseRoles << QList<bool>{false, true, false, true, false} << 0;
        // An empty table has no row to fall back on, so the index is invalid and its row is -1.
        QTest::newRow("empty table") << metaRoles << QList<bool>{} << -1;
    }
    void recommendedRow()
    {
        QFETCH(Roles, roles);
        QFETCH(QList<bool>, recommended);
        QFETCH(int, row);
        QStringList names;
        // Five flags give the names "5" down to "1", which sorted() keys from 5 to 1, so table
        // rows and flag positions agree.
        for (int i = 0; i < recommended.size(); ++i)
            names << QString::number(recommended.size() - i);
        QList<Row> rows = sorted(names);
        for (int i = 0; i < rows.size(); ++i)
            rows[i].recommended = recommended.at(i);
        TestList list(roles, rows);
        VersionProxyModel proxy;
        proxy.setSourceModel(&list);
        const QModelIndex found = proxy.getRecommended();
        QCOMPARE(found.row(), row);
        QCOMPARE(found.isValid(), row >= 0);
        if (found.isValid())
            QCOMPARE(found.column(), 0);
    }

    // Rows as shown are 1.21, 1.20, 1.20, 1.19 and 1.20-pre. The lookup matches the whole name and
    // its case, and an absent name gives an invalid index.
    void versionRow_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("row");
        QTest::newRow("unique") << "1.19" << 3;
        QTest::newRow("twice: the lower one") << "1.20" << 2;
        QTest::newRow("absent") << "1.7" << -1;
        QTest::newRow("other case") << "1.20-PRE" << -1;
    }
    void versionRow()
    {
        QFETCH(QString, version);
        QFETCH(int, row);
        // The constant role set is copied before the sort key is added, so the other tests still
        // see it unchanged.
        TestList list(Roles(baseRoles) << BaseVersionList::SortRole, sorted({"1.21", "1.20", "1.20", "1.19", "1.20-pre"}));
        VersionProxyModel proxy;
        proxy.setSourceModel(&list);
        QCOMPARE(proxy.getVersion(version).row(), row);
        // The mark does not hide the version.
        proxy.setCurrentVersion(version);
        // The cell now reads with "(installed)" if the version is listed, so the lookup must
        // compare the plain version and not the display text.
        QCOMPARE(proxy.getVersion(version).row(), row);
    }

    // The list holds a, b, c with rising keys 1, 2, 3. Sorting therefore turns the order round,
    // and an untouched order is plainly visible.
    void sortsNewestFirstOrKeepsTheListOrder_data()
    {
        QTest::addColumn<bool>("withSortKey");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("sort key, descending") << true << QStringList{"c", "b", "a"};
        QTest::newRow("no sort key: list order") << false << QStringList{"a", "b", "c"};
    }
    void sortsNewestFirstOrKeepsTheListOrder()
    {
        QFETCH(bool, withSortKey);
        QFETCH(QStringList, shown);
        Roles roles = baseRoles;
        if (withSortKey)
            roles << BaseVersionList::SortRole;
        QList<Row> rows{Row{"a", "release", false, false, 1, {}}, Row{"b", "release", false, false, 2, {}},
                        Row{"c", "release", false, false, 3, {}}};
        TestList list(roles, rows);
        VersionProxyModel proxy;
        proxy.setSourceModel(&list);
        QCOMPARE(column(proxy), shown);
    }

    // Views stay in step with the list: rows added and removed, a new sort key, a reset.
    void followsTheList()
    {
        TestList list(metaRoles, sorted({"3", "2", "1"}));
        VersionProxyModel proxy;
        QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        proxy.setSourceModel(&list);
        proxy.setFilter(BaseVersionList::TypeRole, Filters::equals("release"));

        // Key 10 is above the existing keys 3, 2 and 1, so "4" appears at the top although the
        // list appends it at the end.
        list.add(Row{"4", "release", false, false, 10, {}});
        // Its key of 11 is the highest of all, so only the release filter can keep it out of the
        // table.
        list.add(Row{"hidden", "snapshot", false, false, 11, {}});
        QCOMPARE(column(proxy), (QStringList{"4", "3", "2", "1"}));

        // "1" becomes the newest: the row moves, and a persistent index on it follows.
        const QPersistentModelIndex one = proxy.index(3, 0);
        QSignalSpy changed(&proxy, &QAbstractItemModel::dataChanged);
        // Index 2 is the list's own row for "1"; in the table the same version stood at row 3 and
        // now moves to row 0.
        list.setSort(2, 100);
        QCOMPARE(column(proxy), (QStringList{"1", "4", "3", "2"}));
        QCOMPARE(one.row(), 0);
        QCOMPARE(one.data(BaseVersionList::VersionRole).toString(), QStringLiteral("1"));
        QVERIFY(!changed.isEmpty());
        // The last signal must span the row from the first to the last column, so a view repaints
        // whole rows and not just one cell.
        const QList<QVariant> last = changed.last();
        QCOMPARE(last.at(0).toModelIndex().column(), 0);
        QCOMPARE(last.at(1).toModelIndex().column(), proxy.columnCount() - 1);

        // Row 0 of the list is "3", which stood third in the table; the others keep their order.
        list.removeAt(0);
        QCOMPARE(column(proxy), (QStringList{"1", "4", "2"}));
        // The filter is still set after the reset, and both new rows pass it as releases.
        list.replaceAll(sorted({"x", "y"}));
        QCOMPARE(column(proxy), (QStringList{"x", "y"}));
    }

    // Filters, search and the mark outlive a change of list; the columns follow the new one.
    void anotherListKeepsFiltersAndFlags()
    {
        // The first list offers the recommended and latest roles and the second does not, which is
        // what makes a leftover flag visible at the end.
        TestList meta(metaRoles, sorted({"2.0", "1.0"}));
        Roles plainRoles = baseRoles;
        plainRoles << BaseVersionList::SortRole;
        TestList plain(plainRoles, sorted({"2.0", "2.0-beta", "1.0"}));
        VersionProxyModel proxy;
        QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        proxy.setSourceModel(&meta);
        // Search and mark are set while the first list is active and not set again after the swap.
        proxy.setSearch("2.0");
        proxy.setCurrentVersion("2.0");
        proxy.setSourceModel(&plain);
        QCOMPARE(headers(proxy), (QStringList{"Version", "Type"}));
        // 1.0 is hidden by the search carried over, and 2.0-beta stays as it contains "2.0". The
        // mark goes to the exact match alone.
        QCOMPARE(column(proxy), (QStringList{"2.0 (installed)", "2.0-beta"}));
        // The flags stay on from the earlier list: the rows keep their placeholder.
        QCOMPARE(proxy.index(0, 0).data(Qt::DecorationRole).userType(), QMetaType::QPixmap);
    }
};

// Icons and pixmaps are used above, and QPixmap needs a GUI application object, so the guiless
// main would not do here.
QTEST_MAIN(VersionProxyModelTest)
#include "tst_VersionProxyModel.moc"
