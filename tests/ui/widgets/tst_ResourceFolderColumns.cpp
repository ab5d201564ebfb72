/*
 * Checks how ResourceColumnLayout decides which columns of a resource page are shown, and where it
 * stores that choice. A Page bundles an instance's settings, a folder model and a tree view, and
 * loads the layout as it is built; the tests then hide columns, save or use the header menu and
 * look at both settings stores. Visibility lives in the application's settings under a JSON map
 * from column name to shown or not, unless the instance sets the override and keeps its own map.
 * The header's state goes to the instance.
 */
#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QMenu>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "content/ContentFixture.h"
#include "content/ResourceFolderModel.h"
#include "content/TexturePackFolderModel.h"
#include "core/INISettingsObject.h"
#include "core/Json.h"
#include "net/NetTestSupport.h"
#include "ui/widgets/ResourceColumnLayout.h"

using namespace content_fixture;

namespace {

const QString visibilityKey = QStringLiteral("UI/resource_Page/ColumnsVisibility");
const QString overrideKey = QStringLiteral("UI/resource_Page/ColumnsOverride");

// One instance with its own settings file and a page showing its folder model.
struct Page {
    // The settings and the override must be in place before load() runs, since load() decides then
    // whose visibility to apply.
    Page(const QString &root, bool overrides)
    {
        owner.root = root;
        owner.settings = std::make_shared<INISettingsObject>(root + "/instance.cfg");
        if (overrides) {
            owner.settings->registerSetting(overrideKey, false);
            owner.settings->set(overrideKey, true);
        }
        model = std::make_unique<ResourceFolderModel>(QDir(root + "/resources"), &owner, false, true);
        view.setModel(model.get());
        // The layout object is a temporary: load, save and the menu each get a new one, so nothing
        // may depend on it living on.
        ResourceColumnLayout(model.get(), &view).load();
    }

    // Reads the live view and not the settings, so it also shows changes that reach an open page
    // from elsewhere.
    QList<int> hidden() const
    {
        QList<int> columns;
        for (int i = 0; i < model->columnCount(); ++i) {
            if (view.isColumnHidden(i))
                columns << i;
        }
        return columns;
    }

    // The order matters on destruction: the view goes first, then the model, and last the owner
    // that the model was given a pointer to.
    FakeOwner owner;
    std::unique_ptr<ResourceFolderModel> model;
    QTreeView view;
};

}  // namespace

class ResourceFolderColumnsTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;
    // Gives every test its own subfolder of the shared temporary folder, so one test's
    // instance.cfg is not read by the next.
    int m_case = 0;
    std::unique_ptr<TestApplication> m_app;

    QString root() { return m_tmp.filePath(QString::number(m_case)); }
    QString root(const QString &name) { return m_tmp.filePath(QString::number(m_case) + "/" + name); }
    // A value of true means shown, the opposite of Qt's isColumnHidden().
    QVariantMap globalVisibility() { return Json::toMap(m_app->settings()->get(visibilityKey).toString()); }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
    }
    void init()
    {
        ++m_case;
        m_app = std::make_unique<TestApplication>();
    }
    // Drops the old application before init() makes the next; assigning over it there would have
    // two alive for a moment.
    void cleanup() { m_app.reset(); }

    void sizeStartsHiddenAndNothingElse()
    {
        Page page(root(), false);
        // Columns 2, 3 and 4 are Last Modified, Provider and Size on this page.
        QCOMPARE(page.hidden(), QList<int>{4});

        // The texture-pack page starts with the same default: Image shown, Size hidden.
        FakeOwner owner;
        owner.root = root();
        // Texture packs have Image as column 1 and Size as column 5, so the default has to land on
        // a different number here.
        owner.settings = page.owner.settings;
        TexturePackFolderModel textures(QDir(root() + "/texturepacks"), &owner, false, true);
        QTreeView view;
        view.setModel(&textures);
        ResourceColumnLayout(&textures, &view).load();
        QVERIFY(!view.isColumnHidden(1));
        QVERIFY(view.isColumnHidden(5));
    }

    void savingKeepsTheColumnsOfOtherKinds()
    {
        m_app->settings()->registerSetting(visibilityKey, QString());
        // Size is left out on purpose: a column the stored map does not mention falls back to its
        // default, hidden.
        m_app->settings()->set(visibilityKey, QStringLiteral(R"({"Version":true,"Provider":true,"Last Modified":true})"));
        Page page(root(), false);
        QCOMPARE(page.hidden(), QList<int>{4});

        page.view.setColumnHidden(3, true);
        page.view.setColumnHidden(4, false);
        ResourceColumnLayout(page.model.get(), &page.view).save();
        // Version is not this page's to write and must survive the save. Provider turns false,
        // Last Modified stays, and Size gains an entry.
        const QVariantMap expected{{"Version", true}, {"Provider", false}, {"Last Modified", true}, {"Size", true}};
        QCOMPARE(globalVisibility(), expected);

        // The header state went to the instance and brings the layout back on a new page.
        const QString state = page.owner.settings->get("UI/resource_Page/Columns").toString();
        QVERIFY(!state.isEmpty());
        // A fresh view has nothing hidden, so whatever is hidden after load() came from the
        // settings.
        QTreeView again;
        again.setModel(page.model.get());
        ResourceColumnLayout(page.model.get(), &again).load();
        QVERIFY(again.isColumnHidden(3));
        QVERIFY(!again.isColumnHidden(4));
        QCOMPARE(again.header()->saveState().toBase64(), state.toLatin1());
    }

    void onlyInstancesWithoutTheOverrideShareTheVisibility()
    {
        Page first(root("first"), false);
        Page second(root("second"), false);
        Page own(root("own"), true);

        first.view.setColumnHidden(2, true);
        ResourceColumnLayout(first.model.get(), &first.view).save();
        // The second page is not loaded again: a save in one instance reaches pages that are
        // already open.
        QCOMPARE(second.hidden(), (QList<int>{2, 4}));
        QCOMPARE(own.hidden(), QList<int>{4});

        // The overriding instance writes its own settings and leaves the others alone.
        own.view.setColumnHidden(3, true);
        ResourceColumnLayout(own.model.get(), &own.view).save();
        QCOMPARE(second.hidden(), (QList<int>{2, 4}));
        QCOMPARE(globalVisibility().value("Provider").toBool(), true);
        QCOMPARE(Json::toMap(own.owner.settings->get(visibilityKey).toString()).value("Provider").toBool(), false);
        // Last Modified is shown on the overriding page, so true here would mean that its save had
        // leaked into the shared map.
        QCOMPARE(globalVisibility().value("Last Modified").toBool(), false);
    }

    void headerMenuShowsHidesAndOverrides()
    {
        Page page(root(), false);
        // The caller owns the returned menu.
        std::unique_ptr<QMenu> menu(ResourceColumnLayout(page.model.get(), &page.view).createHeaderContextMenu());
        const QList<QAction *> actions = menu->actions();
        QStringList texts;
        for (const QAction *action : actions)
            texts << action->text();
        // The first two columns are not offered. The entries for columns 2 to 4 happen to have the
        // same numbers as actions, which the indexes below rely on.
        QCOMPARE(texts, (QStringList{"Override Columns Visibility", "Show / Hide Columns", "Last Modified", "Provider", "Size"}));
        QVERIFY(actions[1]->isSeparator());
        QVERIFY(!actions[0]->isChecked());
        QVERIFY(actions[3]->isChecked());
        QVERIFY(!actions[4]->isChecked());

        // Triggering an entry both changes the view and stores the result; no save() call follows.
        actions[4]->trigger();
        QVERIFY(!page.view.isColumnHidden(4));
        QCOMPARE(globalVisibility().value("Size").toBool(), true);

        // From now on this instance keeps its own visibility, starting from what it shows.
        actions[0]->trigger();
        QCOMPARE(page.owner.settings->get(overrideKey).toBool(), true);
        actions[3]->trigger();
        QVERIFY(page.view.isColumnHidden(3));
        QCOMPARE(globalVisibility().value("Provider").toBool(), true);
        const QVariantMap own = Json::toMap(page.owner.settings->get(visibilityKey).toString());
        QCOMPARE(own.value("Provider").toBool(), false);
        // Size was shown before the override was switched on, so the instance's own map must have
        // taken that over.
        QCOMPARE(own.value("Size").toBool(), true);
    }
};

QTEST_MAIN(ResourceFolderColumnsTest)
#include "tst_ResourceFolderColumns.moc"
