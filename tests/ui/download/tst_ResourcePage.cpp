/*
 * Drives the download dialogs for mods and shader packs with synthetic clicks and keys against
 * faked Modrinth and CurseForge services, and checks the widgets, the picked tasks and the
 * requests that reached the fakes. A test usually fills the fakes with serve(), builds a dialog
 * with openDialog(), waits for its first results in showAndLoad(), and then works on widgets found
 * by object name. The fakes have to be filled before the dialog is shown, because a first search
 * with an empty text goes out without any input. A Fixture made anew for each test owns the
 * services, the instance and its folders, so a dialog must be gone before the fixture is.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QStandardPaths>
#include <QTest>
#include <QTextBrowser>

#include "DownloadFixture.h"
#include "content/ModFolderModel.h"
#include "core/ConcurrentTask.h"
#include "modindex/Packwiz.h"
#include "support/ui/LinkRecorder.h"
#include "support/ui/ModalAnswerer.h"
#include "support/ui/BuiltInIconTheme.h"
#include "support/ui/LinkTextTranslation.h"
#include "support/ui/UiShots.h"
#include "ui/download/ModDownloadDialog.h"
#include "ui/download/ResourcePage.h"
#include "ui/download/ShaderPackDownloadDialog.h"
#include "content/ShaderPackFolderModel.h"
#include "ui/widgets/ModFilterWidget.h"

using namespace DownloadFixture;
using namespace ResourceDownload;

namespace {

// The release made from this pair publishes the digest of these bytes, which
// wrongBytesLeaveTheFolder relies on when it then serves other bytes under the same name.
const Published sodiumJar{"sodium.jar", "sodium bytes"};

// Searches the whole subtree, not just direct children, and gives null when no descendant has both
// the type and the object name. The names passed in are therefore tied to the names the pages give
// their widgets.
template <typename T>
T *child(QWidget *page, const char *name)
{
    return page->findChild<T *>(QString::fromLatin1(name));
}

// The pages contain list views of their own, so the type alone does not single out the dialog's
// platform list. Comparing the runtime class name does, and spares the test the widget's header; a
// subclass with its own meta object would not match.
QListView *pageList(QWidget *dialog)
{
    for (auto *view : dialog->findChildren<QListView *>()) {
        if (QLatin1String(view->metaObject()->className()) == QLatin1String("PageView"))
            return view;
    }
    return nullptr;
}

// Rows follow the order of the dialog's pages: in the mod dialog row 1 is CurseForge. The click
// goes to the viewport because visualRect() is in viewport coordinates.
void clickPage(QWidget *dialog, int row)
{
    QListView *pages = pageList(dialog);
    QTest::mouseClick(pages->viewport(), Qt::LeftButton, {}, pages->visualRect(pages->model()->index(row, 0)).center());
}

// Nothing is scrolled first, so the row has to be in view already for its centre to be a place
// that can be clicked.
void clickRow(QListView *view, int row)
{
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row, 0)).center());
}

// Texts come back in box order. The item data is appended to `data`, which is not cleared, so
// callers pass an empty list; an item without data would read as 0, the same as the index of a
// first version.
QStringList boxItems(QComboBox *box, QList<int> *data = nullptr)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i) {
        items << box->itemText(i);
        if (data)
            *data << box->itemData(i).toInt();
    }
    return items;
}

// Takes the fixture's release and overwrites the fields the version box depends on. The file's
// bytes are its own name, so two files with different names also differ in content and digest.
QJsonObject version(const QString &project, const QString &id, const QString &number, const QString &type, const QStringList &loaders,
                    Fixture &f, const QString &file)
{
    QJsonObject v = f.modrinthRelease(project, {file, file.toUtf8()}, {}, loaders);
    v.insert("id", id);
    v.insert("name", "Version " + number);
    v.insert("version_number", number);
    v.insert("version_type", type);
    return v;
}

}  // namespace

// Only the fixture is replaced between tests. The parent widget, the icon theme and the launcher
// interface are members of the test object and last for the whole run.
class ResourcePageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Fixture> m_fixture;
    // Parent of the dialogs made here, which are nonetheless owned by the tests' local variables.
    // Qt detaches a child that is deleted first, so the parent does not delete them again.
    QWidget m_parent;
    BuiltInIconTheme m_icons;
    LauncherInterface m_launcher;

    // Sodium with three versions (the middle one for Forge only), Lithium whose only version
    // is for Forge, a project whose texts try to pass markup, and on CurseForge Cloth Config.
    void serve(int extraHits = 0)
    {
        // `extraHits` lengthens the search result with plain projects: serve() gives 3 hits, and
        // serve(22) gives 3 + 22 = 25, the full page that scrollingFetchesTheNextPage needs.
        Fixture &f = *m_fixture;
        QJsonObject sodium = modrinthProject("AANobbMI", "Sodium", "sodium");
        QJsonObject lithium = modrinthProject("gvQqBUqZ", "Lithium", "lithium");
        QJsonObject markup = modrinthProject("mk", "<b>Bold</b> & co", "markup");
        // The tags sit in the name and in a donation platform, and the script addresses in a
        // donation and in the issues link, so that one description shows how each of these places
        // is treated.
        markup.insert("donation_urls", QJsonArray{QJsonObject{{"id", "a"}, {"platform", "<img src=x>"}, {"url", "javascript:alert(1)"}},
                                                  QJsonObject{{"id", "b"}, {"platform", "Fund"}, {"url", "https://fund.example/x"}}});
        markup.insert("issues_url", "javascript:alert(2)");
        markup.insert("body", "Body **text**");
        QList<QJsonObject> projects{sodium, lithium, markup};
        for (int i = 0; i < extraHits; ++i)
            projects << modrinthProject(QString("x%1").arg(i), QString("Extra %1").arg(i), QString("extra-%1").arg(i));
        // Sodium's third version has the type "other", for which the box is expected to show no
        // label: "Version 3.0", against "Version 1.0 [release]". The extra projects get no version
        // lists, so tests should not wait for versions of those rows.
        f.serveModrinth("/v2/search", projects,
                        {{"AANobbMI", QJsonArray{version("AANobbMI", "v-a", "1.0", "release", {"fabric"}, f, "sodium-1.jar"),
                                                 version("AANobbMI", "v-b", "2.0", "beta", {"forge"}, f, "sodium-2.jar"),
                                                 version("AANobbMI", "v-c", "3.0", "other", {"fabric"}, f, "sodium-3.jar")}},
                         {"gvQqBUqZ", QJsonArray{version("gvQqBUqZ", "v-l", "1.0", "release", {"forge"}, f, "lithium.jar")}},
                         {"mk", QJsonArray{}}});
        QJsonObject cloth = flameModProject(348521, "cloth-config");
        cloth.insert("name", "Cloth Config");
        f.serveFlame({cloth}, {{348521, QJsonArray{f.flameRelease(348521, 4000001, {"cloth.jar", "cloth"})}}});
        // These categories become the check boxes that filterPanel waits for; "adventure" is the
        // one it clicks.
        f.services.modrinth.route("GET", "/v2/tag/category",
                                  FakeReply::json(QJsonDocument(QJsonArray{QJsonObject{{"name", "adventure"}, {"project_type", "mod"}},
                                                                           QJsonObject{{"name", "worldgen"}, {"project_type", "mod"}}})));
    }

    // Finds a row by the project name, read from the role after Qt::UserRole, so tests do not
    // depend on the order of the hits. Only rows already loaded are searched, and -1 means the
    // name is not among them.
    int rowOf(ResourcePage *page, const QString &name)
    {
        QAbstractItemModel *model = child<QListView>(page, "packView")->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, 0).data(Qt::UserRole + 1).toString() == name)
                return row;
        }
        return -1;
    }

    // `suppress` is set only by changeVersionMode. The dialog receives raw pointers into the
    // fixture; as a local of the test it is destroyed before cleanup() resets the fixture.
    std::unique_ptr<ModDownloadDialog> openDialog(bool suppress = false)
    {
        auto dialog = std::make_unique<ModDownloadDialog>(&m_parent, m_fixture->instance->loaderModList(), m_fixture->instance.get(), suppress);
        return dialog;
    }

    // The row count must match exactly, so it has to agree with what serve() was given: 3 by
    // default. The result is false if the window does not appear or the count is not reached
    // within 20 seconds.
    bool showAndLoad(ModDownloadDialog &dialog, int rows)
    {
        dialog.show();
        if (!QTest::qWaitForWindowExposed(&dialog))
            return false;
        auto *view = child<QListView>(dialog.selectedPage(), "packView");
        return QTest::qWaitFor([view, rows] { return view->model()->rowCount() == rows; }, 20000);
    }

private slots:
    void initTestCase()
    {
        // Makes QStandardPaths answer with test locations, which keeps the run away from the
        // user's own settings and data.
        QStandardPaths::setTestModeEnabled(true);
        m_parent.resize(1800, 1000);
    }
    void init()
    {
        m_fixture = std::make_unique<Fixture>();
        QVERIFY(m_fixture->services.listening());
        // A Fabric instance is what makes the Forge-only versions in serve() fall out of the
        // version box.
        QVERIFY(m_fixture->makeInstance("net.fabricmc.fabric-loader"));
    }
    // QtTest calls this after a failed test as well. The test function has returned by then, so
    // its dialogs no longer point into the fixture.
    void cleanup() { m_fixture.reset(); }

    // Keys restart a 350 ms wait, so quick typing searches once; Return searches at once, the
    // keypad's Enter does not.
    void typingSearchesOnce()
    {
        serve();
        auto dialog = openDialog();
        QVERIFY(showAndLoad(*dialog, 3));
        ResourcePage *page = dialog->selectedPage();
        auto *search = child<QLineEdit>(page, "searchEdit");
        QCOMPARE(search->placeholderText(),
                 QCoreApplication::translate("ResourceDownload::ResourcePage", "Search for %1...").arg(QCoreApplication::translate("ResourceDownload::ModPage", "mods")));
        QCOMPARE(search->hasFocus(), true);
        // Collects the texts of the searches received so far, in order of arrival. Comparing the
        // whole list catches a surplus search as well as a missing one: a request for "s" or "so"
        // would show up as an extra entry.
        const auto queries = [this] {
            QStringList texts;
            for (const auto &request : m_fixture->services.modrinth.requests("GET", "/v2/search"))
                texts << request.query.queryItemValue("query", QUrl::FullyDecoded);
            return texts;
        };
        QCOMPARE(queries(), QStringList{""});

        QElapsedTimer sinceLastKey;
        QTest::keyClicks(search, "sod");
        // Started after the page has handled the last key, so this clock runs slightly behind the
        // page's own 350 ms wait. The bound below is 340 for that reason.
        sinceLastKey.start();
        QTRY_COMPARE(queries(), (QStringList{"", "sod"}));
        QVERIFY2(sinceLastKey.elapsed() >= 340, qPrintable(QString::number(sinceLastKey.elapsed())));
        // The search must be over before the next key, or the isRunning() check after Return could
        // be satisfied by this older job.
        QTRY_VERIFY(!page->model()->activeSearchJob()->isRunning());

        QTest::keyClick(search, Qt::Key_I);
        QTest::keyClick(search, Qt::Key_Return);
        // Checked without letting the event loop run in between, so a search that only began when
        // the typing wait ran out would fail here.
        QVERIFY(page->model()->activeSearchJob()->isRunning());
        QCOMPARE(search->text(), QString("sodi"));
        QTRY_COMPARE(queries(), (QStringList{"", "sod", "sodi"}));
        QTRY_VERIFY(!page->model()->activeSearchJob()->isRunning());

        // Kept only to compare identity: the same job object after the keypad's Enter means that
        // no new search was started by it. The text is still searched once the wait has passed, as
        // the last comparison shows.
        Task *before = page->model()->activeSearchJob().get();
        QTest::keyClick(search, Qt::Key_U);
        QTest::keyClick(search, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(page->model()->activeSearchJob().get(), before);
        QTRY_COMPARE(queries(), (QStringList{"", "sod", "sodi", "sodiu"}));
    }

    // Reaching the end of a full page asks for the next one.
    void scrollingFetchesTheNextPage()
    {
        serve(22);
        auto dialog = openDialog();
        QVERIFY(showAndLoad(*dialog, 25));
        auto *view = child<QListView>(dialog->selectedPage(), "packView");
        view->setFocus();
        QTest::keyClick(view, Qt::Key_End);
        // One request came from opening the dialog and one from reaching the end. The offset of
        // the second equals the 25 rows already in the list.
        QTRY_COMPARE(m_fixture->services.modrinth.requests("GET", "/v2/search").size(), 2);
        QCOMPARE(m_fixture->services.modrinth.requests("GET", "/v2/search").last().query.queryItemValue("offset"), QString("25"));
    }

    // The version box offers what passes the filters, each item naming its index in the
    // project's whole list; the installed version says so. Versions and details load once.
    void versionBoxAndButton()
    {
        serve();
        Fixture &f = *m_fixture;
        ModFolderModel *mods = f.instance->loaderModList();
        TestFiles::write(mods->dir().filePath("sodium-1.jar"), "installed");
        // The record names version "v-a" of the project, and the test expects that to be enough
        // for the installed mark: neither the hash "x" nor the bytes written above belong to the
        // served release.
        Packwiz::V1::Mod record = installedRecord(ModPlatform::ResourceProvider::MODRINTH, "sodium", "AANobbMI", "v-a", "sha512", "x",
                                                  ModPlatform::Fabric);
        record.filename = "sodium-1.jar";
        QVERIFY(Packwiz::V1::updateModIndex(mods->indexDir(), record));
        // Created before update() so that the finished signal cannot slip past between the call
        // and the wait.
        QSignalSpy updated(mods, &ResourceFolderModel::updateFinished);
        QVERIFY(mods->update());
        QVERIFY(updated.wait(20000));

        auto dialog = openDialog();
        QVERIFY(showAndLoad(*dialog, 3));
        ResourcePage *page = dialog->selectedPage();
        auto *view = child<QListView>(page, "packView");
        auto *box = child<QComboBox>(page, "versionSelectionBox");
        auto *button = child<QPushButton>(page, "resourceSelectionButton");
        QVERIFY(view->model()->index(rowOf(page, "Sodium"), 0).data(Qt::UserRole + 3).toBool());
        // At the dialog's size the installed title shows whole beside the check box and the
        // icon, in the rows' larger bold font.
        QFont titleFont = view->font();
        titleFont.setBold(true);
        titleFont.setPointSizeF(titleFont.pointSizeF() + 2);
        // The icon is taken to be as wide as the row is high, so the title's left edge follows
        // from the style's check box and the first row's height instead of a fixed width.
        const int titleLeft = 5 + view->style()->pixelMetric(QStyle::PM_IndicatorWidth) + view->visualRect(view->model()->index(0, 0)).height();
        QVERIFY2(titleLeft + QFontMetrics(titleFont).horizontalAdvance("Sodium [installed]") <= view->viewport()->width(),
                 qPrintable(QString::number(view->viewport()->width())));

        clickRow(view, rowOf(page, "Sodium"));
        // The click has only sent the request; no reply can have been handled yet, so the button
        // must show the loading text and be disabled.
        QCOMPARE(button->text(), QString(QCoreApplication::translate("ResourceDownload::ResourcePage", "Loading versions...")));
        QVERIFY(!button->isEnabled());
        QTRY_VERIFY(button->isEnabled());
        QList<int> data;
        QCOMPARE(boxItems(box, &data),
                 (QStringList{"Version 1.0 [release]" + QCoreApplication::translate("ResourceDownload::ResourcePage", " [installed]", "Mod version select"), "Version 3.0"}));
        // The Forge version at index 1 is filtered out, so box position and list index part ways:
        // the box's row 1 carries index 2.
        QCOMPARE(data, (QList<int>{0, 2}));
        QCOMPARE(button->text(), QCoreApplication::translate("ResourceDownload::ResourcePage", "Select %1 for download").arg(QCoreApplication::translate("ResourceDownload::ModPage", "mod")));
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(box->currentIndex(), 1);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(button->text(), QCoreApplication::translate("ResourceDownload::ResourcePage", "Deselect %1 for download").arg(QCoreApplication::translate("ResourceDownload::ModPage", "mod")));
        QCOMPARE(dialog->getTasks().size(), 1);
        // The box stood at row 1, whose data is 2, and the task got the third file. Using the box
        // position as the index would have given sodium-2.jar.
        QCOMPARE(dialog->getTasks().first()->getVersion().fileName, QString("sodium-3.jar"));
        UiShots::save(dialog.get(), "download", "ResourcePage-versions");

        // Lithium's only version is for Forge.
        clickRow(view, rowOf(page, "Lithium"));
        QTRY_COMPARE(boxItems(box), QStringList{QCoreApplication::translate("ResourceDownload::ResourcePage", "No valid version found.")});
        // The placeholder carries -1, which is no index into the version list, so it can be told
        // from a real item by its data alone.
        QCOMPARE(box->itemData(0).toInt(), -1);
        QCOMPARE(button->text(), QString(QCoreApplication::translate("ResourceDownload::ResourcePage", "Cannot select invalid version :(")));
        QVERIFY(!button->isEnabled());
        // Has to exist before the key press that brings up the message box, since it records the
        // title and text checked below.
        ModalAnswerer answerer({});
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_COMPARE(answerer.titles, QStringList{QCoreApplication::translate("ResourceDownload::ResourcePage", "No versions available")});
        QCOMPARE(answerer.texts, QStringList{QCoreApplication::translate("ResourceDownload::ResourcePage",
                                                                 "No versions for '%1' are available.\nThe author likely blocked third-party launchers.")
                                                         .arg("Lithium")});
        // Failing to pick Lithium leaves the earlier pick of Sodium alone.
        QCOMPARE(dialog->getTasks().size(), 1);

        // Back to Sodium: its versions and details are not asked for again.
        clickRow(view, rowOf(page, "Sodium"));
        QTRY_VERIFY(button->isEnabled());
        // Both counts cover the whole test, in which Sodium was clicked twice, so 1 means the
        // second visit was answered from what the page already had.
        QCOMPARE(f.services.modrinth.requests("GET", "/v2/project/AANobbMI/version").size(), 1);
        QCOMPARE(f.services.modrinth.requests("GET", "/v2/project/AANobbMI").size(), 1);

        // A toggle of the picked row removes the pick whatever version it was.
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Return);
        QVERIFY(dialog->getTasks().isEmpty());
        QVERIFY(!child<QDialogButtonBox>(dialog.get(), "buttonBox")->button(QDialogButtonBox::Ok)->isEnabled());
    }

    // What the platform sends is text: names and donation platforms are escaped, and only web
    // addresses become links.
    void descriptionEscapesThePlatformsTexts()
    {
        serve();
        // The link lines are the page's own translatable texts.
        LinkTextTranslation russian("ResourceDownload::ResourcePage");
        auto dialog = openDialog();
        QVERIFY(showAndLoad(*dialog, 3));
        ResourcePage *page = dialog->selectedPage();
        auto *description = child<QTextBrowser>(page, "packDescription");
        clickRow(child<QListView>(page, "packView"), rowOf(page, "<b>Bold</b> & co"));
        // The donation line marks the point at which the whole description can be read; before it
        // the browser may hold only part of the text.
        QTRY_VERIFY(description->toPlainText().contains(QCoreApplication::translate("ResourceDownload::ResourcePage", "Donate information: ").trimmed()));
        const QString text = description->toPlainText();
        // The plain text still shows the tags. Had they been read as markup, the text would begin
        // with "Bold & co". The body below is the opposite case: its Markdown is rendered and the
        // asterisks disappear.
        QVERIFY2(text.startsWith("<b>Bold</b> & co"), qPrintable(text));
        QVERIFY(text.contains("<img src=x>, Fund"));
        QVERIFY(text.contains("Ошибки: javascript:alert(2)"));
        QVERIFY(text.contains("Body text"));
        // Link targets do not appear in the plain text, so they are looked up in the HTML. The
        // issues address is printed above and yet must not turn up here as a target.
        const QString html = description->toHtml();
        QVERIFY(!html.contains("href=\"javascript"));
        QVERIFY(html.contains("href=\"https://fund.example/x\""));
        UiShots::save(dialog.get(), "download", "ResourcePage-description");
    }

    // Links to a project of the kind open in the dialog's page of that platform; other links
    // open on the desktop, and other schemes nowhere. CurseForge redirects go to their target.
    void linksInTheDescription()
    {
        serve();
        LinkRecorder desktop;
        auto dialog = openDialog();
        QVERIFY(showAndLoad(*dialog, 3));
        // The other platform's page runs its own search, hence a second wait for its single hit.
        clickPage(dialog.get(), 1);
        ResourcePage *curseForge = dialog->selectedPage();
        QCOMPARE(curseForge->id(), QString("curseforge"));
        QTRY_COMPARE(child<QListView>(curseForge, "packView")->model()->rowCount(), 1);
        clickRow(child<QListView>(curseForge, "packView"), 0);

        // A further path segment after the slug means the address is not taken as a project link,
        // although its start is the same as the one used further down.
        curseForge->openUrl(QUrl("https://modrinth.com/mod/sodium/versions"));
        QCOMPARE(desktop.opened, QList<QUrl>{QUrl("https://modrinth.com/mod/sodium/versions")});
        curseForge->openUrl(QUrl("javascript:alert(1)"));
        // The parameter name is compared with its case: `remoteurl` is not `remoteUrl`, so nothing
        // opens and the count stays at 1.
        curseForge->openUrl(QUrl("/linkout?remoteurl=https%253A%252F%252Fexample.com"));
        QCOMPARE(desktop.opened.size(), 1);
        // The target is percent-encoded twice: %253A becomes %3A and then a colon, %252F becomes
        // %2F and then a slash.
        curseForge->openUrl(QUrl("/linkout?remoteUrl=https%253A%252F%252Fexample.com%252Fa%2520b"));
        QCOMPARE(desktop.opened.last(), QUrl("https://example.com/a%20b"));
        // Emptied so that the check after the jump to Modrinth proves that this one link did not
        // also go to the desktop.
        desktop.opened.clear();

        curseForge->openUrl(QUrl("https://modrinth.com/mod/sodium/"));
        ResourcePage *modrinth = dialog->selectedPage();
        QCOMPARE(modrinth->id(), QString("modrinth"));
        QCOMPARE(child<QLineEdit>(modrinth, "searchEdit")->text(), QString("sodium"));
        auto *view = child<QListView>(modrinth, "packView");
        // No row is clicked after the jump: the slug is put in the search field, and the project
        // becomes current by itself when the results arrive.
        QTRY_VERIFY(view->currentIndex().isValid());
        QCOMPARE(view->currentIndex().data(Qt::UserRole + 1).toString(), QString("Sodium"));
        QVERIFY(desktop.opened.isEmpty());

        // The project shown already: the desktop.
        modrinth->openUrl(QUrl("https://www.modrinth.com/mod/sodium"));
        QCOMPARE(desktop.opened, QList<QUrl>{QUrl("https://www.modrinth.com/mod/sodium")});
    }

    // The path decides what counts as a project of this dialog's kind. A mc-mods link goes to the
    // desktop here, while a customization link switches to the CurseForge page and puts the slug
    // in its search field.
    void linkPatternsOfTheShaderPages()
    {
        serve();
        LinkRecorder desktop;
        ShaderPackFolderModel folder(QDir(m_fixture->tmp.filePath("shaders")), m_fixture->instance.get(), true, true);
        ShaderPackDownloadDialog dialog(&m_parent, &folder, m_fixture->instance.get());
        dialog.show();
        ResourcePage *page = dialog.selectedPage();
        auto *view = child<QListView>(page, "packView");
        // The fake answers any search with the same three hits, so the shader pack page lists what
        // serve() made for mods.
        QTRY_COMPARE(view->model()->rowCount(), 3);
        QVERIFY(!child<QPushButton>(page, "resourceFilterButton")->isVisible());
        clickRow(view, 0);
        page->openUrl(QUrl("https://www.curseforge.com/minecraft/mc-mods/jei"));
        QCOMPARE(desktop.opened.size(), 1);
        page->openUrl(QUrl("https://www.curseforge.com/minecraft/customization/complementary"));
        QCOMPARE(dialog.selectedPage()->id(), QString("curseforge"));
        QCOMPARE(child<QLineEdit>(dialog.selectedPage(), "searchEdit")->text(), QString("complementary"));
    }

    // The filter panel: its button hides and shows it, the platform's categories fill it, and
    // a changed filter searches at once.
    void filterPanel()
    {
        serve();
        auto dialog = openDialog();
        QVERIFY(showAndLoad(*dialog, 3));
        ResourcePage *page = dialog->selectedPage();
        auto *filter = page->findChild<ModFilterWidget *>();
        QVERIFY(filter && filter->isVisible());
        auto *button = child<QPushButton>(page, "resourceFilterButton");
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!filter->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(filter->isVisible());

        QCheckBox *adventure = nullptr;
        // QTRY_VERIFY evaluates its expression again on each try, so the lambda searches afresh
        // until the category reply has created the box, and the assignment keeps the pointer for
        // the click below. Names are compared without case because the panel may word them
        // differently from the service.
        QTRY_VERIFY((adventure = [filter]() -> QCheckBox * {
            for (auto *box : filter->findChildren<QCheckBox *>()) {
                if (box->text().compare("adventure", Qt::CaseInsensitive) == 0)
                    return box;
            }
            return nullptr;
        }()) != nullptr);
        // Counted just before the click, so the difference of one belongs to the changed filter
        // and not to searches made earlier.
        const int before = int(m_fixture->services.modrinth.requests("GET", "/v2/search").size());
        adventure->click();
        QTRY_COMPARE(int(m_fixture->services.modrinth.requests("GET", "/v2/search").size()), before + 1);
        QVERIFY(m_fixture->services.modrinth.requests("GET", "/v2/search").last().query.queryItemValue("facets", QUrl::FullyDecoded).contains("categories:adventure"));

        // The CurseForge panel offers one game version and no environment.
        clickPage(dialog.get(), 1);
        auto *flameFilter = dialog->selectedPage()->findChild<ModFilterWidget *>();
        QVERIFY(flameFilter && flameFilter != filter);
        QVERIFY(!flameFilter->findChild<QWidget *>("versions")->isVisible());
        UiShots::save(dialog.get(), "download", "ResourcePage-filter");
    }

    // Change-version mode: the page offers the versions of the one project and Reinstall.
    void changeVersionMode()
    {
        serve();
        auto dialog = openDialog(true);
        auto meta = std::make_shared<Packwiz::V1::Mod>();
        meta->name = "Sodium";
        meta->provider = ModPlatform::ResourceProvider::MODRINTH;
        meta->project_id = "AANobbMI";
        // Set before show(): the dialog then appears without its platform list and result list,
        // and no search request is made, which the count of 0 further down confirms.
        dialog->setResourceMetadata(meta);
        QCOMPARE(dialog->windowTitle(), QCoreApplication::translate("ResourceDownload::ResourceDownloadDialog", "Change %1 version").arg("Sodium"));
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QVERIFY(!pageList(dialog.get())->isVisible());
        QVERIFY(!child<QDialogButtonBox>(dialog.get(), "buttonBox")->isVisible());
        ResourcePage *page = dialog->selectedPage();
        QVERIFY(!child<QListView>(page, "packView")->isVisible());
        auto *buttons = child<QDialogButtonBox>(page, "projectButtonBox");
        QPushButton *reinstall = buttons->button(QDialogButtonBox::Ok);
        QCOMPARE(reinstall->text(), QString(QCoreApplication::translate("ResourceDownload::ResourcePage", "Reinstall")));
        QTRY_VERIFY(reinstall->isEnabled());
        QCOMPARE(m_fixture->services.modrinth.requests("GET", "/v2/search").size(), 0);
        UiShots::save(dialog.get(), "download", "ResourcePage-change-version");
        QTest::mouseClick(reinstall, Qt::LeftButton);
        // A single click both picks the version and accepts the dialog; there is no separate
        // confirmation, since the dialog's own button box is hidden in this mode.
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(dialog->getTasks().size(), 1);
        QCOMPARE(dialog->getTasks().first()->getVersion().fileName, QString("sodium-1.jar"));

        // An id the platform does not know.
        auto unknown = openDialog(true);
        // The same metadata object is changed and handed to a second dialog, which does no harm
        // because the first has finished. serve() defines no project with this id.
        meta->project_id = "nope";
        unknown->setResourceMetadata(meta);
        unknown->show();
        auto *description = child<QTextBrowser>(unknown->selectedPage(), "packDescription");
        QTRY_COMPARE(description->toPlainText(), QString(QCoreApplication::translate("ResourceDownload::ResourcePage", "The resource was not found")));
        QVERIFY(!child<QDialogButtonBox>(unknown->selectedPage(), "projectButtonBox")->button(QDialogButtonBox::Ok)->isEnabled());
    }

    void pagesFollowTheLoaders_data()
    {
        QTest::addColumn<int>("loaders");
        // A column of its own, because a loader value of 0 could not tell an instance with no
        // loader set at all from an empty set; false leaves the optional unset.
        QTest::addColumn<bool>("hasLoader");
        QTest::addColumn<bool>("curseForge");
        QTest::addColumn<QStringList>("pages");
        using namespace ModPlatform;
        QTest::newRow("no loader") << 0 << false << true << QStringList();
        QTest::newRow("cauldron alone") << int(Cauldron) << true << true << QStringList();
        // Modrinth alone although a CurseForge key is present, so the result depends on the loader
        // as well as on the key. With Fabric it is the key that decides about the second page.
        QTest::newRow("liteloader") << int(LiteLoader) << true << true << QStringList{"modrinth"};
        QTest::newRow("fabric") << int(Fabric) << true << true << QStringList{"modrinth", "curseforge"};
        QTest::newRow("neoforge") << int(NeoForge) << true << true << QStringList{"modrinth", "curseforge"};
        QTest::newRow("fabric without key") << int(Fabric) << true << false << QStringList{"modrinth"};
        QTest::newRow("rift") << int(Rift) << true << true << QStringList{"modrinth"};
    }

    void pagesFollowTheLoaders()
    {
        QFETCH(int, loaders);
        QFETCH(bool, hasLoader);
        QFETCH(bool, curseForge);
        QFETCH(QStringList, pages);
        std::optional<ModPlatform::ModLoaderTypes> set;
        if (hasLoader)
            set = ModPlatform::ModLoaderTypes::fromInt(loaders);
        QCOMPARE(ModDownloadDialog::pageIdsFor(set, curseForge), pages);
    }

    // Closing with picks asks first; No keeps the dialog and its picks. The size is kept.
    void closingAsksAndKeepsTheSize()
    {
        serve();
        auto dialog = openDialog();
        QVERIFY(showAndLoad(*dialog, 3));
        ResourcePage *page = dialog->selectedPage();
        auto *view = child<QListView>(page, "packView");
        view->setFocus();
        view->setCurrentIndex(view->model()->index(rowOf(page, "Sodium"), 0));
        QTest::keyClick(view, Qt::Key_Return);
        // The pick needs the project's versions, which load after the row becomes current, so the
        // task shows up some time after the key press.
        QTRY_COMPARE(dialog->getTasks().size(), 1);

        {
            // The block removes this answerer before the one that says Yes is set up, so the two
            // do not compete for the second question.
            ModalAnswerer no({QMessageBox::No});
            QTest::keyClick(dialog.get(), Qt::Key_Escape);
            QTRY_COMPARE(no.texts, QStringList{QCoreApplication::translate("ResourceDownload::ResourceDownloadDialog",
                                                                      "You have %1 selected resources.\nAre you sure you want to close this dialog?")
                                                              .arg(1)});
            QVERIFY(dialog->isVisible());
        }
        QCOMPARE(dialog->getTasks().size(), 1);

        dialog->resize(1000, 700);
        ModalAnswerer yes({QMessageBox::Yes});
        QTest::mouseClick(child<QDialogButtonBox>(dialog.get(), "buttonBox")->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        QTRY_VERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));

        // Read before the new dialog is shown: the size is restored while it is being built, from
        // what the closed one stored.
        auto again = openDialog();
        QCOMPARE(again->size(), QSize(1000, 700));
    }

    // Bytes that do not match the published digest never reach the folder.
    void wrongBytesLeaveTheFolder()
    {
        Fixture &f = *m_fixture;
        QJsonObject v = f.modrinthRelease("AANobbMI", sodiumJar);
        // Replaced only after the release was built, so the published digest belongs to the old
        // bytes while the download delivers these.
        f.files.insert(sodiumJar.name, "tampered bytes");
        f.serveModrinth("/v2/search", {modrinthProject("AANobbMI", "Sodium", "sodium")}, {{"AANobbMI", QJsonArray{v}}});
        auto dialog = openDialog();
        QVERIFY(showAndLoad(*dialog, 1));
        auto *view = child<QListView>(dialog->selectedPage(), "packView");
        view->setFocus();
        view->setCurrentIndex(view->model()->index(0, 0));
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_COMPARE(dialog->getTasks().size(), 1);

        ConcurrentTask job(QStringLiteral("downloads"));
        job.addTask(dialog->getTasks().first());
        // True here means that the job ended, not that it succeeded; the outcome is checked
        // separately in the next two lines.
        QVERIFY(run(job));
        QVERIFY(!job.wasSuccessful());
        QVERIFY(!dialog->getTasks().first()->wasSuccessful());
        const QDir folder = f.instance->loaderModList()->dir();
        // The listing takes in files of any name, so a partly written download left in the folder
        // would fail the test too. The index is checked as well, since a record without its jar
        // would make the mod look installed.
        QCOMPARE(folder.entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
        QCOMPARE(QDir(f.instance->loaderModList()->indexDir()).entryList({"*.pw.toml"}, QDir::Files), QStringList());
    }
};

QTEST_MAIN(ResourcePageTest)
#include "tst_ResourcePage.moc"
