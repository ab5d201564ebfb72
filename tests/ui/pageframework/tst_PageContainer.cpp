/*
 * Builds a real PageContainer over stub pages and checks which page it shows, lists, opens, closes
 * and asks. A test describes its pages as StubSpec values, StubProvider turns them into StubPage
 * widgets, and those write each call into the PageEvents log that the test class owns and init()
 * empties. The inner parts of the container, such as the side list, the header label and the page
 * area, are reached with findChild. Building a container already opens a page, so a test
 * interested only in later events clears the log or starts its signal spy afterwards.
 */
#include <QAbstractItemModelTester>
#include <QLabel>
#include <QListView>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QStandardPaths>
#include <QTest>

#include "core/Config.h"
#include "support/ui/LinkRecorder.h"
#include "support/ui/RussianTexts.h"
#include "support/ui/UiShots.h"
#include "ui/pageframework/PageContainer.h"
#include "ui/pageframework/PageContainer_p.h"

// The page container over stub pages whose answers each test chooses.
namespace {

// The answers a page will give. Tests fill it by position, as in StubSpec{"a", true, true,
// helpPage}, so the order of the fields matters. By default a page is shown and agrees to close.
struct StubSpec {
    QString id;
    bool shown = true;
    bool agrees = true;
    QString help;
    bool withIcon = false;
};

// What the pages were asked, in order: "open:a", "close:a", "apply:a", "retranslate:a".
struct PageEvents {
    QStringList log;
    // The ids logged for one kind, in the order of the calls: with "apply:a" and "close:a" in the
    // log, of("apply") gives just "a". The colon is part of the match, so a kind has to match in
    // full.
    QStringList of(const QString &kind) const
    {
        QStringList ids;
        for (const QString &entry : log) {
            if (entry.startsWith(kind + QLatin1Char(':')))
                ids << entry.mid(kind.size() + 1);
        }
        return ids;
    }
};

// Both a widget and a page, so tests cross between QWidget and BasePage with dynamic_cast. Being a
// QLabel, it also turns up when header() searches for labels.
class StubPage final : public QLabel, public BasePage {
public:
    // The log is not owned and must outlive the page.
    StubPage(StubSpec spec, PageEvents *events) : m_spec(std::move(spec)), m_events(events)
    {
        setText(QStringLiteral("The %1 page").arg(m_spec.id));
        RussianTexts::allowNames({text()});
        setAlignment(Qt::AlignCenter);
    }
    PageInfo info() const override
    {
        QIcon icon;
        if (m_spec.withIcon) {
            QPixmap red(64, 64);
            red.fill(Qt::red);
            icon = QIcon(red);
        }
        // The title is the id in capitals, so tests work out the expected header with toUpper():
        // page "c" has the title "C", and no page at all gives an empty text.
        return {m_spec.id, m_spec.id.toUpper(), icon, m_spec.help};
    }
    bool apply() override
    {
        // Logged before answering, so a page that refuses counts as asked too.
        m_events->log << QStringLiteral("apply:") + m_spec.id;
        return m_spec.agrees;
    }
    bool shouldDisplay() const override { return m_spec.shown; }
    void retranslate() override { m_events->log << QStringLiteral("retranslate:") + m_spec.id; }

    // Changes only what shouldDisplay() will answer; the container notices when refreshContainer()
    // asks again.
    void setShown(bool shown) { m_spec.shown = shown; }
    void showHeaderInfo(const QString &extra) const { setHeaderInfo(extra); }

protected:
    void openedImpl() override { m_events->log << QStringLiteral("open:") + m_spec.id; }
    void closedImpl() override { m_events->log << QStringLiteral("close:") + m_spec.id; }

private:
    StubSpec m_spec;
    PageEvents *m_events;
};

class StubProvider final : public BasePageProvider {
public:
    StubProvider(QList<StubSpec> specs, PageEvents *events) : m_specs(std::move(specs)), m_events(events) {}
    // Every call makes new pages without a parent. The container they are given to becomes their
    // parent widget and so deletes them with itself.
    QList<BasePage *> getPages() override
    {
        QList<BasePage *> pages;
        for (const StubSpec &spec : m_specs)
            pages << new StubPage(spec, m_events);
        return pages;
    }
    QString dialogTitle() override { return QStringLiteral("Stub pages"); }

private:
    QList<StubSpec> m_specs;
    PageEvents *m_events;
};

// Stands for the window around a container, so a page's close request can be seen.
class StubWindow final : public BasePageContainer {
public:
    bool selectPage(const QString &) override { return false; }
    BasePage *selectedPage() const override { return nullptr; }
    void refreshContainer() override {}
    // Answers true, unlike a container without a window, so the test can tell that the answer came
    // from here.
    bool requestClose() override
    {
        ++closeRequests;
        return true;
    }
    int closeRequests = 0;
};

// Keeps the order of the ids. Hidden ones stay in the list with shown set to false: specs({"a",
// "b"}, {"b"}) describes two pages, of which "b" is not displayed.
QList<StubSpec> specs(const QStringList &ids, const QStringList &hidden = {})
{
    QList<StubSpec> list;
    for (const QString &id : ids)
        list << StubSpec{id, !hidden.contains(id)};
    return list;
}

// An empty string stands for no selected page, which lets the data tables write that case as "".
QString shownId(const PageContainer &container)
{
    return container.selectedPage() ? container.selectedPage()->id() : QString();
}

QLabel *header(const PageContainer &container)
{
    // The header is the container's only label that is not a page.
    for (QLabel *label : container.findChildren<QLabel *>()) {
        // findChildren returns the stub pages as well, since they are labels; the cast to BasePage
        // sorts them out.
        if (!dynamic_cast<BasePage *>(label))
            return label;
    }
    return nullptr;
}

QStringList listedTitles(const PageContainer &container)
{
    QStringList titles;
    // Reads the model behind the view and not PageModel, so hidden pages are missing here and row
    // numbers count listed pages only.
    const QAbstractItemModel *model = container.findChild<PageView *>()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        titles << model->index(row, 0).data().toString();
    return titles;
}

}  // namespace

class PageContainerTest : public QObject {
    Q_OBJECT

    PageEvents m_events;

private slots:
    // Sends QStandardPaths to separate test locations, so a run stays away from the user's own
    // settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { m_events = {}; }

    // Which page a container opens at, and what selectPage answers afterwards.
    void selecting_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<QString>("defaultId");
        QTest::addColumn<QString>("opensAt");
        QTest::addColumn<QString>("select");
        // Tells whether some page could be shown, not whether it is the one asked for: "zzz"
        // answers true and shows "a". It is false in the two rows where no page is listed.
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QString>("shownAfter");
        const QStringList abc{"a", "b", "c"};
        QTest::newRow("the named page") << abc << QStringList() << "b" << "b" << "c" << true << "c";
        QTest::newRow("empty default shows the first") << abc << QStringList() << "" << "a" << "b" << true << "b";
        QTest::newRow("unknown id shows the first listed") << abc << QStringList() << "c" << "c" << "zzz" << true << "a";
        // Naming a hidden page leads to the first listed one, both as the default id and in
        // selectPage().
        QTest::newRow("hidden id shows the first listed") << abc << QStringList{"b"} << "b" << "a" << "b" << true << "a";
        QTest::newRow("the first listed skips hidden ones") << abc << QStringList{"a"} << "zzz" << "b" << "a" << true << "b";
        QTest::newRow("nothing listed shows nothing") << abc << abc << "a" << "" << "a" << false << "";
        QTest::newRow("no pages at all") << QStringList() << QStringList() << "a" << "" << "a" << false << "";
    }
    void selecting()
    {
        QFETCH(QStringList, ids);
        QFETCH(QStringList, hidden);
        QFETCH(QString, defaultId);
        QFETCH(QString, opensAt);
        QFETCH(QString, select);
        QFETCH(bool, selected);
        QFETCH(QString, shownAfter);
        StubProvider provider(specs(ids, hidden), &m_events);
        PageContainer container(&provider, defaultId);
        QCOMPARE(shownId(container), opensAt);
        QCOMPARE(container.selectPage(select), selected);
        QCOMPARE(shownId(container), shownAfter);
        // With no page selected the header has to be empty, as "" in capitals is still "".
        QCOMPARE(header(container)->text(), shownAfter.toUpper());
        // Exactly the shown page is open.
        for (BasePage *page : container.getPages())
            QCOMPARE(page->isOpened(), page->id() == shownAfter);
    }

    // A hidden page stays in the container: reachable by id, known to the window, not listed.
    void hiddenPagesStayInTheContainer()
    {
        StubProvider provider(specs({"a", "b", "c"}, {"b"}), &m_events);
        PageContainer container(&provider, QStringLiteral("a"));
        QCOMPARE(listedTitles(container), (QStringList{"A", "C"}));
        QCOMPARE(container.getPages().size(), 3);
        BasePage *hidden = container.getPage(QStringLiteral("b"));
        QVERIFY(hidden);
        // Places in PageModel count hidden pages: "b" is at 1 and "c" at 2, although "C" is in row
        // 1 of the side list.
        QCOMPARE(container.findChild<PageModel *>()->pages().indexOf(hidden), 1);
        QCOMPARE(hidden->parentContainer(), &container);
        QCOMPARE(dynamic_cast<QWidget *>(hidden)->parentWidget(), &container);
        // An unknown id gives null here, whereas selectPage() falls back to another page.
        QCOMPARE(container.getPage(QStringLiteral("zzz")), nullptr);
        // Every page has its own place in the page area, after the empty one.
        auto *area = container.findChild<QStackedLayout *>();
        QVERIFY(area);
        // Place 0 in the area belongs to no page, so pages a, b and c sit at 1, 2 and 3: one more
        // than their places in PageModel.
        QList<int> places;
        for (BasePage *page : container.getPages())
            places << area->indexOf(dynamic_cast<QWidget *>(page));
        QCOMPARE(places, (QList<int>{1, 2, 3}));
        // Showing the hidden page by its place in the list reaches its own place in the area.
        container.showPage(1);
        QCOMPARE(area->currentWidget(), dynamic_cast<QWidget *>(hidden));
    }

    // A person clicks the rows of the side list.
    void clickingARowShowsItsPage()
    {
        StubProvider provider(specs({"a", "b", "c"}, {"b"}), &m_events);
        PageContainer container(&provider);
        // Made after the container has opened at "a", so that first selection is not counted. The
        // event log was running before and does hold its "open:a".
        QSignalSpy changed(&container, &PageContainer::selectedPageChanged);
        container.resize(600, 400);
        container.show();
        // The click needs a window that is laid out and on screen, as it is aimed at the rectangle
        // of a row.
        QVERIFY(QTest::qWaitForWindowExposed(&container));
        auto *list = container.findChild<PageView *>();
        // Row 1 of the side list is "c", because the hidden "b" takes no row.
        const QModelIndex second = list->model()->index(1, 0);
        // Sent to the viewport, which is the widget that receives an item view's mouse events and
        // whose coordinates visualRect() uses.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(second).center());
        QCOMPARE(shownId(container), QStringLiteral("c"));
        QCOMPARE(header(container)->text(), QStringLiteral("C"));
        QVERIFY(dynamic_cast<QWidget *>(container.selectedPage())->isVisible());
        QVERIFY(!dynamic_cast<QWidget *>(container.getPage(QStringLiteral("a")))->isVisible());
        QCOMPARE(changed.size(), 1);
        // The signal carries the page that was left first, then the page now shown.
        QCOMPARE(changed[0][0].value<BasePage *>(), container.getPage(QStringLiteral("a")));
        QCOMPARE(changed[0][1].value<BasePage *>(), container.getPage(QStringLiteral("c")));
        // The old page is closed before the new one is opened.
        QCOMPARE(m_events.log, (QStringList{"open:a", "close:a", "open:c"}));
        // One key press goes from "c" straight to "a", past the hidden page.
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(shownId(container), QStringLiteral("a"));
        QVERIFY(UiShots::save(&container, QStringLiteral("dialogs"), QStringLiteral("PageContainer")));
    }

    // refreshContainer re-asks shouldDisplay; the shown page is left only when it disappears.
    void refreshing_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("hideNow");
        QTest::addColumn<QString>("shownAfter");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<int>("changes");
        // The changes column counts selectedPageChanged signals: one for a move, however many
        // pages were hidden at once.
        QTest::newRow("shown page hidden moves to the first") << "c" << QStringList{"c"} << "a"
                                                              << QStringList{"close:c", "open:a"} << 1;
        QTest::newRow("first hidden too moves to the first left") << "a" << QStringList{"a", "b"} << "c"
                                                                   << QStringList{"close:a", "open:c"} << 1;
        // Hiding "a" moves "c" from row 2 to row 1 of the list. That must not pass for a new
        // selection: no page is closed or opened, and no signal is sent.
        QTest::newRow("another page hidden changes nothing") << "c" << QStringList{"a"} << "c" << QStringList() << 0;
        // The shown page is closed and none is opened in its place, which still counts as one
        // change.
        QTest::newRow("every page hidden shows none") << "b" << QStringList{"a", "b", "c"} << ""
                                                      << QStringList{"close:b"} << 1;
    }
    void refreshing()
    {
        QFETCH(QString, shown);
        QFETCH(QStringList, hideNow);
        QFETCH(QString, shownAfter);
        QFETCH(QStringList, events);
        QFETCH(int, changes);
        StubProvider provider(specs({"a", "b", "c"}), &m_events);
        PageContainer container(&provider, shown);
        // Drops the "open" entry that building the container has logged.
        m_events.log.clear();
        QSignalSpy changed(&container, &PageContainer::selectedPageChanged);
        for (const QString &id : hideNow)
            static_cast<StubPage *>(container.getPage(id))->setShown(false);
        container.refreshContainer();
        QCOMPARE(shownId(container), shownAfter);
        QCOMPARE(m_events.log, events);
        QCOMPARE(changed.size(), changes);
        QCOMPARE(header(container)->text(), shownAfter.toUpper());
        // The side list points at the page shown.
        auto *list = container.findChild<PageView *>();
        // When no page is left the current index is invalid, so its text is empty and matches the
        // empty header.
        QCOMPARE(list->currentIndex().data().toString(), shownAfter.toUpper());
        // The signal's first argument is the page that was left. getPage() still finds it,
        // although it is hidden by now. In the row without a change there is no signal to look
        // into.
        if (changes)
            QCOMPARE(changed[0][0].value<BasePage *>(), container.getPage(shown));

        // Showing the pages again lists them in the provider's order, the shown page kept.
        for (const QString &id : hideNow)
            static_cast<StubPage *>(container.getPage(id))->setShown(true);
        container.refreshContainer();
        QCOMPARE(listedTitles(container), (QStringList{"A", "B", "C"}));
        // The page shown at that moment stays: where "c" had given way to "a", its return does not
        // bring it back. Only when no page was shown does the refresh pick the first listed one.
        QCOMPARE(shownId(container), shownAfter.isEmpty() ? QStringLiteral("a") : shownAfter);
    }

    // A page puts extra text after its title; only the shown page may.
    void headerInfo_data()
    {
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("header");
        QTest::newRow("the shown page") << "b" << "B (3 of 7)";
        QTest::newRow("a page not shown") << "a" << "B";
        QTest::newRow("a page not listed") << "c" << "B";
        QTest::newRow("a page of no container") << "x" << "B";
    }
    void headerInfo()
    {
        QFETCH(QString, sender);
        QFETCH(QString, header);
        StubProvider provider(specs({"a", "b", "c"}, {"c"}), &m_events);
        PageContainer container(&provider, QStringLiteral("b"));
        // Has the same id as the shown page but was never given to the container. The header
        // staying "B" shows that an equal id is not enough.
        StubPage loose(StubSpec{QStringLiteral("b")}, &m_events);
        // "x" is not among the container's ids, so getPage() would give null for it; the loose
        // page is used instead.
        const auto *page = sender == u"x" ? &loose : static_cast<StubPage *>(container.getPage(sender));
        page->showHeaderInfo(QStringLiteral(" (3 of 7)"));
        // The local column variable hides the helper function of the same name, hence the leading
        // colons.
        QCOMPARE(::header(container)->text(), header);
        // Switching pages shows the bare title of the new page.
        container.selectPage(QStringLiteral("a"));
        QCOMPARE(::header(container)->text(), QStringLiteral("A"));
        // Back at "b" the header is "B" and not "B (3 of 7)": the extra text lasts only until the
        // next switch.
        container.selectPage(QStringLiteral("b"));
        QCOMPARE(::header(container)->text(), QStringLiteral("B"));
        QVERIFY(::header(container)->font().bold());
    }

    // Help opens the shown page's help page on the help site through the desktop.
    void help_data()
    {
        QTest::addColumn<QString>("helpPage");
        QTest::addColumn<QString>("opened");
        QTest::newRow("a help page") << "Instance-settings" << "/wiki/help-pages/Instance-settings";
        QTest::newRow("no help page") << "" << "";
    }
    void help()
    {
        QFETCH(QString, helpPage);
        QFETCH(QString, opened);
        // Made before help() is called, so that the link ends up in its list.
        LinkRecorder browser({QStringLiteral("http"), QStringLiteral("https")});
        StubProvider provider({StubSpec{"a", true, true, helpPage}}, &m_events);
        PageContainer container(&provider);
        container.help();
        // A page without a help page must open nothing, not even the bare site.
        if (opened.isEmpty()) {
            QVERIFY(browser.opened.isEmpty());
            return;
        }
        QCOMPARE(browser.opened, QList<QUrl>{QUrl(BuildConfig.siteUrl + opened)});
    }

    // Closing asks every page in order and stops at the first that refuses.
    void prepareToClose_data()
    {
        QTest::addColumn<QString>("refusing");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<bool>("agreed");
        QTest::newRow("all agree") << "" << QStringList{"a", "b", "c", "d"} << true;
        QTest::newRow("the third refuses") << "c" << QStringList{"a", "b", "c"} << false;
        QTest::newRow("the first refuses") << "a" << QStringList{"a"} << false;
        // Page "d" is hidden in every row. It is asked like the others, so its refusal stops the
        // closing although no row of the side list stands for it.
        QTest::newRow("a hidden page refuses too") << "d" << QStringList{"a", "b", "c", "d"} << false;
    }
    void prepareToClose()
    {
        QFETCH(QString, refusing);
        QFETCH(QStringList, asked);
        QFETCH(bool, agreed);
        // The shown page is "b", neither the first nor a refusing one in any row, so its state
        // afterwards depends on the overall answer alone.
        QList<StubSpec> list = specs({"a", "b", "c", "d"}, {"d"});
        for (StubSpec &spec : list)
            spec.agrees = spec.id != refusing;
        StubProvider provider(list, &m_events);
        PageContainer container(&provider, QStringLiteral("b"));

        m_events.log.clear();
        // saveAll() asks the same pages in the same order but leaves the shown page open even when
        // all agree.
        QCOMPARE(container.saveAll(), agreed);
        QCOMPARE(m_events.of(QStringLiteral("apply")), asked);
        QVERIFY(container.getPage(QStringLiteral("b"))->isOpened());

        // Cleared again, as the apply entries of saveAll() would otherwise be counted a second
        // time.
        m_events.log.clear();
        QCOMPARE(container.prepareToClose(), agreed);
        QCOMPARE(m_events.of(QStringLiteral("apply")), asked);
        // A refusal leaves the shown page open; agreement closes it but keeps it the shown one.
        QCOMPARE(container.getPage(QStringLiteral("b"))->isOpened(), !agreed);
        // Only the shown page was open, so it is the only one that gets a close event; the others
        // are asked but not closed.
        QCOMPARE(m_events.of(QStringLiteral("close")), agreed ? QStringList{"b"} : QStringList());
        QCOMPARE(shownId(container), QStringLiteral("b"));
    }

    // Rows show each title and an icon; a page without an icon keeps the row's height.
    void rows()
    {
        QList<StubSpec> list = specs({"a", "b"});
        // Page "a" has a picture and "b" has none, which gives one row of each kind.
        list[0].withIcon = true;
        StubProvider provider(list, &m_events);
        PageContainer container(&provider);
        container.show();
        QVERIFY(QTest::qWaitForWindowExposed(&container));
        auto *model = container.findChild<PageModel *>();
        QVERIFY(model);
        // One tester watches the full page model and the other the model behind the view, so both
        // are checked while the test reads them.
        QAbstractItemModelTester modelTester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        auto *list_view = container.findChild<PageView *>();
        QAbstractItemModelTester filterTester(list_view->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(list_view->iconSize(), QSize(24, 24));

        const QIcon withIcon = model->index(0).data(Qt::DecorationRole).value<QIcon>();
        // The middle pixel of the 48 by 48 picture is enough, as the page's icon is plain red.
        QCOMPARE(withIcon.pixmap(48, 48).toImage().pixelColor(24, 24), QColor(Qt::red));
        // The selected page keeps its picture's colours: the style's selected form lays the
        // selection colour over it, which washes an icon out on the selection bar.
        QCOMPARE(withIcon.pixmap(48, 48, QIcon::Selected).toImage().pixelColor(24, 24), QColor(Qt::red));
        const QIcon placeholder = model->index(1).data(Qt::DecorationRole).value<QIcon>();
        QVERIFY(!placeholder.isNull());
        // The placeholder has the list's icon size, so it takes the same room as a real icon, and
        // its middle pixel is fully transparent.
        QCOMPARE(placeholder.availableSizes(), QList<QSize>{QSize(24, 24)});
        QCOMPARE(placeholder.pixmap(24, 24).toImage().pixelColor(12, 12).alpha(), 0);
        QVERIFY(!model->index(0).data(Qt::ToolTipRole).isValid());

        for (int row = 0; row < 2; ++row)
            QVERIFY(list_view->visualRect(list_view->model()->index(row, 0)).height() >= 32);
        // The list is wide enough for its titles and never scrolls sideways.
        QVERIFY(list_view->sizeHint().width() > list_view->sizeHintForColumn(0));
        QCOMPARE(list_view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // A dynamic property that KDE's widget style reads to draw a list as a side panel. It is
        // set from the start, and useSidebarStyle(false) takes it back.
        QCOMPARE(list_view->property("_kde_side_panel_view").toBool(), true);
        container.useSidebarStyle(false);
        QCOMPARE(list_view->property("_kde_side_panel_view").toBool(), false);
    }

    // A page's close request goes to the window around the container, when there is one.
    void requestCloseReachesTheWindow()
    {
        StubProvider provider(specs({"a"}), &m_events);
        PageContainer container(&provider);
        // Asks through the container that the page itself knows, which is the way a page sends its
        // request.
        BasePageContainer *owner = container.getPage(QStringLiteral("a"))->parentContainer();
        // With no window around it the container answers false.
        QVERIFY(!owner->requestClose());
        StubWindow window;
        container.setParentContainer(&window);
        QVERIFY(owner->requestClose());
        QCOMPARE(window.closeRequests, 1);
    }

    // A language change re-reads the header and lets every page re-read its texts.
    void languageChangeRetranslates()
    {
        StubProvider provider(specs({"a", "b"}, {"b"}), &m_events);
        PageContainer container(&provider);
        // A wrong text on purpose: only re-reading the page's title can bring back "A".
        header(container)->setText(QStringLiteral("stale"));
        QEvent change(QEvent::LanguageChange);
        // sendEvent() delivers before it returns, so the results can be compared at once and the
        // event may live on the stack.
        QCoreApplication::sendEvent(&container, &change);
        QCOMPARE(header(container)->text(), QStringLiteral("A"));
        // The hidden "b" is told as well, so its texts are up to date if it is shown later.
        QCOMPARE(m_events.of(QStringLiteral("retranslate")), (QStringList{"a", "b"}));
    }
};

// The pages and the container are widgets, so they need the QApplication that this main creates
// before the first test runs.
QTEST_MAIN(PageContainerTest)
#include "tst_PageContainer.moc"
