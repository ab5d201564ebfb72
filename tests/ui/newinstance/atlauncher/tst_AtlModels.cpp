/*
 * Checks that a served ATLauncher pack list becomes the right rows, and that the local filter
 * model searches and orders them. A new fixture starts a fake server before each test and each
 * data row. A test gives it a reply, lets the list model request it over the event loop, and
 * compares the names in the order the model yields them. Functions ending in _data fill the rows
 * that their partners fetch, so the column names in both have to agree.
 */
#include <QAbstractItemModelTester>
#include <QIcon>
#include <QSize>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTest>

#include "AtlListFixture.h"
#include "ui/newinstance/atlauncher/AtlFilterModel.h"
#include "ui/newinstance/atlauncher/AtlListModel.h"
#include "ui/widgets/ProjectItemDelegate.h"

// The ATLauncher pack list as the server sends it, and the local search and sort over it.
class AtlModelsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<AtlListFixture> m_atl;

    // Reads column 0 from the top row down, so the result holds the visible order as well as the
    // names, for the list model and the filter alike.
    static QStringList names(const QAbstractItemModel &model)
    {
        QStringList out;
        for (int row = 0; row < model.rowCount(); ++row)
            out << model.index(row, 0).data().toString();
        return out;
    }

    // Fills the model from the reply and waits until the request is over.
    static void waitForList(Atl::ListModel &model)
    {
        model.request();
        // Loading has to be reported at once, before the event loop has run. Otherwise the wait
        // below could succeed on a model that never started, and an expected empty list would pass
        // without a reply.
        QVERIFY(model.isLoading());
        // Keeps processing events while it waits, which lets the reply arrive. A failed check in
        // this helper returns from the helper only; the test that called it goes on.
        QTRY_VERIFY_WITH_TIMEOUT(!model.isLoading(), 10000);
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        m_atl = std::make_unique<AtlListFixture>();
        QVERIFY(m_atl->started);
    }

    void cleanup()
    {
        m_atl.reset();
    }

    void listsOnlyInstallablePacks_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("listed");

        // Takes the pack by value, so a and b stay as they are and each row changes its own copy.
        auto with = [](QJsonObject pack, const char *key, const QJsonValue &value) {
            pack[key] = value;
            return pack;
        };
        const QJsonObject a = AtlListFixture::pack(1, 1, "Alpha");
        const QJsonObject b = AtlListFixture::pack(2, 2, "Beta");
        auto doc = [](const QJsonArray &array) { return QJsonDocument(array).toJson(); };

        QTest::newRow("public packs in reply order")
            << doc({b, a}) << QStringList{"Beta", "Alpha"};
        // The comparison is case-sensitive: Alpha with "private" disappears, Beta with "Private"
        // stays.
        QTest::newRow("only exactly private is hidden")
            << doc({with(a, "type", "private"), with(b, "type", "Private"), with(AtlListFixture::pack(3, 3, "Gamma"), "type", "public")})
            << QStringList{"Beta", "Gamma"};
        QTest::newRow("no versions") << doc({with(a, "versions", QJsonArray()), b}) << QStringList{"Beta"};
        QTest::newRow("system pack") << doc({with(a, "system", true), b}) << QStringList{"Beta"};
        QTest::newRow("system not a boolean counts as false") << doc({with(a, "system", "yes"), b}) << QStringList{"Alpha", "Beta"};
        QJsonObject noPosition = b;
        noPosition.remove("position");
        // Alpha is complete here and still absent from the result: a required key lacking in one
        // entry rejects the reply as a whole, not that entry alone.
        QTest::newRow("one entry without position drops the reply") << doc({a, noPosition}) << QStringList{};
        QTest::newRow("an object instead of an array") << QJsonDocument(a).toJson() << QStringList{};
        QTest::newRow("not JSON") << QByteArray("[{\"id\": 1,") << QStringList{};
    }
    void listsOnlyInstallablePacks()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, listed);
        Atl::ListModel model;
        // Watches the model from before the request on, so signals that don't match the rows fail
        // the test during loading too.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        m_atl->server.route("GET", "/atl/launcher/json/packsnew.json", FakeReply::json(reply));
        waitForList(model);
        QCOMPARE(names(model), listed);
    }

    void rowsGiveTheDelegateRoles()
    {
        Atl::ListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // 60 + 1 + 4 + 4 + 50 = 119 characters with the tag counted, which is above the 100 a tool
        // tip may have, so the second row needs the shortening.
        const QString longText = QString(60, 'a') + " bbbb<br>" + QString(50, 'c');
        m_atl->serveList(QJsonArray{AtlListFixture::pack(1, 1, "My Pack!", {"1.12.2"}, "Short"),
                                    AtlListFixture::pack(2, 2, "Second", {"1.7.10"}, longText),
                                    AtlListFixture::pack(3, 3, "Third", {"1.16.5"}, "Machines and <b>more</b><br>to build")});
        waitForList(model);
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.columnCount(), 1);
        const QModelIndex first = model.index(0, 0);
        QCOMPARE(first.data(Qt::DisplayRole).toString(), QStringLiteral("My Pack!"));
        QCOMPARE(first.data(ProjectItemDelegate::TitleRole).toString(), QStringLiteral("My Pack!"));
        QCOMPARE(first.data(ProjectItemDelegate::DescriptionRole).toString(), QStringLiteral("Short"));
        QCOMPARE(first.data(ProjectItemDelegate::InstalledRole), QVariant(false));
        QCOMPARE(first.data(Qt::ToolTipRole).toString(), QStringLiteral("Short"));
        QCOMPARE(first.data(Qt::SizeHintRole).toSize(), QSize(0, 58));
        QVERIFY(first.data(Qt::DecorationRole).canConvert<QIcon>());
        const auto pack = first.data(Qt::UserRole).value<ATLauncher::IndexedPack>();
        QCOMPARE(pack.id, 1);
        // The logo's file name is derived from the pack name: "My Pack!" loses its blank and its
        // exclamation mark, goes to lower case and gets the ending .png.
        QCOMPARE(pack.safeName, QStringLiteral("mypack.png"));
        QCOMPARE(Atl::ListModel::logoUrl(pack), m_atl->server.baseUrl() + "/atl/launcher/images/mypack.png");
        QVERIFY(!first.data(Qt::WhatsThisRole).isValid());
        // Cut at the blank inside the head: the line break lies after the 97th character.
        QCOMPARE(model.index(1, 0).data(Qt::ToolTipRole).toString(), QString(60, 'a') + "...");
        // The description is the platform's markup: the row reads it as the description pane
        // shows it, not its tags.
        QCOMPARE(model.index(2, 0).data(ProjectItemDelegate::DescriptionRole).toString(), QStringLiteral("Machines and more\nto build"));

        // Row 7 of a list of three, and the invalid index, for every role.
        QStandardItemModel other(8, 1);
        // model.index(7, 0) lies outside the three rows and comes back invalid, with row -1. The
        // index from the other model is valid and keeps its row 7, so it tests the range check
        // inside data() itself. The row in the text tells the two cases apart.
        for (int role : {int(Qt::DisplayRole), int(Qt::DecorationRole), int(Qt::UserRole), 259, 1000}) {
            QCOMPARE(model.data(model.index(7, 0), role).toString(), QStringLiteral("INVALID INDEX -1"));
            QCOMPARE(model.data(other.index(7, 0), role).toString(), QStringLiteral("INVALID INDEX 7"));
        }
    }

    void toolTipCutsLongDescriptions_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("toolTip");
        const QString hundred = QString(100, 'x');
        QTest::newRow("exactly 100 characters") << hundred << hundred;
        // 97 characters and three dots make exactly 100. The cut falls back to this fixed length
        // when the head has neither a break nor a blank.
        QTest::newRow("101 without breaks") << QString(101, 'x') << QString(97, 'x') + "...";
        QTest::newRow("a line break in the head")
            << QString(40, 'x') + "<br>" + QString(70, 'y') << QString(40, 'x') + "...";
        QTest::newRow("a blank after the line break is outside the text")
            << QString(40, 'x') + "<br>" + QString(20, 'y') + " " + QString(50, 'z') << QString(40, 'x') + "...";
        // Both a break and a blank are in the head here. The break leaves 41 characters, then the
        // blank at position 10 shortens them to the ten x.
        QTest::newRow("a blank before the line break")
            << QString(10, 'x') + " " + QString(30, 'w') + "<br>" + QString(70, 'y') << QString(10, 'x') + "...";
        QTest::newRow("a blank beyond the head is not looked at")
            << QString(97, 'x') + " tail" << QString(97, 'x') + "...";
    }
    void toolTipCutsLongDescriptions()
    {
        QFETCH(QString, description);
        QFETCH(QString, toolTip);
        const QString cut = Atl::ListModel::toolTipOf(description);
        QCOMPARE(cut, toolTip);
        QVERIFY(cut.size() <= 100);
    }

    void filterAndSort_data()
    {
        QTest::addColumn<QString>("term");
        QTest::addColumn<int>("sorting");
        QTest::addColumn<QStringList>("shown");
        const int popularity = Atl::FilterModel::SortByPopularity;
        const int game = Atl::FilterModel::SortByGameVersion;
        const int name = Atl::FilterModel::SortByName;
        QTest::newRow("popularity, ascending position")
            << "" << popularity << QStringList{"Pack 10", "Pack 9", "Tech World", "Other 42", "Same A", "Same B"};
        // Versions compare by their numbers: 1.20.1, 1.16.5, 1.12.2 twice, 1.7.10, 1.6.4. As plain
        // text 1.7.10 would come before 1.20.1. Pack 10 lists two versions and is ranked by
        // 1.20.1, the first of them.
        QTest::newRow("game version, newest first; equal ones keep the reply order")
            << "" << game << QStringList{"Pack 10", "Tech World", "Same A", "Same B", "Other 42", "Pack 9"};
        QTest::newRow("names in natural order") << "" << name
                                                << QStringList{"Other 42", "Pack 9", "Pack 10", "Same A", "Same B", "Tech World"};
        QTest::newRow("trimmed, any case") << "  tech  " << popularity << QStringList{"Tech World"};
        QTest::newRow("descriptions are not searched") << "hidden" << popularity << QStringList{};
        QTest::newRow("#42 is the id") << "#42" << popularity << QStringList{"Other 42"};
        QTest::newRow("#042 is no id") << "#042" << popularity << QStringList{};
        // The source holds the ids 42 and 421, both beginning with 4, and neither may match.
        QTest::newRow("#4 is not a prefix") << "#4" << popularity << QStringList{};
        QTest::newRow("# alone") << "#" << popularity << QStringList{};
        QTest::newRow("a number without # is a name") << "42" << popularity << QStringList{"Other 42"};
    }
    void filterAndSort()
    {
        QFETCH(QString, term);
        QFETCH(int, sorting);
        QFETCH(QStringList, shown);

        Atl::ListModel source;
        // "Pack 9" and "Tech World" share their position and "Pack 9" comes first in the reply.
        m_atl->serveList(QJsonArray{AtlListFixture::pack(421, 4, "Same A", {"1.12.2"}),
                                    AtlListFixture::pack(6, 2, "Pack 9", {"1.6.4"}, "hidden words"),
                                    AtlListFixture::pack(3, 1, "Pack 10", {"1.20.1", "1.7.10"}),
                                    AtlListFixture::pack(42, 3, "Other 42", {"1.7.10"}),
                                    AtlListFixture::pack(5, 5, "Same B", {"1.12.2"}),
                                    AtlListFixture::pack(7, 2, "Tech World", {"1.16.5"})});
        waitForList(source);
        QCOMPARE(source.rowCount(), 6);

        Atl::FilterModel filter;
        QAbstractItemModelTester tester(&filter, QAbstractItemModelTester::FailureReportingMode::QtTest);
        filter.setSourceModel(&source);
        // Qt is asked for descending order once, and the sorting is chosen afterwards, so
        // setSorting() has to reorder a proxy that is sorted already. Popularity and names are
        // still expected lowest first under this descending order.
        filter.sort(0, Qt::DescendingOrder);
        filter.setSorting(Atl::FilterModel::Sorting(sorting));
        filter.setSearchTerm(term);
        QCOMPARE(names(filter), shown);
        QCOMPARE(filter.getCurrentSorting(), Atl::FilterModel::Sorting(sorting));
    }

    void sortingsAreListedByLabel()
    {
        Atl::FilterModel filter;
        QCOMPARE(filter.getAvailableSortings().keys(),
                 QStringList({"Sort by Game Version", "Sort by Name", "Sort by Popularity"}));
        QCOMPARE(filter.translateCurrentSorting(), QStringLiteral("Sort by Popularity"));
        filter.setSorting(Atl::FilterModel::SortByName);
        QCOMPARE(filter.translateCurrentSorting(), QStringLiteral("Sort by Name"));
        // A value outside the enumeration has no label and gives an empty string.
        filter.setSorting(Atl::FilterModel::Sorting(7));
        QCOMPARE(filter.translateCurrentSorting(), QString());
    }
};

QTEST_MAIN(AtlModelsTest)
#include "tst_AtlModels.moc"
