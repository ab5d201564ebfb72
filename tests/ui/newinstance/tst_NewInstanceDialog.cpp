/*
 * Tests the new instance dialog's own rules, with stubs in place of the pages it normally makes:
 * the order of pages, names, groups, icons, who owns the task, window size and help. The stubs
 * write what happens to them into one shared record, and makers registered for the whole process
 * create them. init empties the record and installs the makers before a test builds its dialog. A
 * typical test suggests a pack with a stub task, closes the dialog while its modal loop runs, and
 * then inspects the extracted task and the icon folder.
 */
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "ui/dialogs/IconLibraryFixture.h"
#include "ui/newinstance/NewInstanceDialogDriver.h"
#include "core/Config.h"
#include "instances/InstanceList.h"
#include "instances/InstanceTask.h"
#include "instances/TestInstanceFixtures.h"
#include "net/NetTestSupport.h"
#include "support/ui/Mnemonics.h"
#include "support/ui/UiShots.h"
#include "support/ui/LinkRecorder.h"
#include "ui/dialogs/IconPickerDialog.h"
#include "ui/newinstance/NewInstanceDialog.h"
#include "ui/newinstance/import/PackImportPage.h"
#include "ui/newinstance/ImportPage.h"
#include "ui/newinstance/ModpackProviderBasePage.h"
#include "ui/pageframework/PageContainer.h"

// The new instance dialog over stand-in pages: each hands over a creation task the way the
// pack pages do, and the pack pages keep a search field.
namespace {

// The tests read its name, group and icon and follow when it is deleted; none of them runs it.
class StubTask final : public InstanceTask {
public:
    void executeTask() override { emitSucceeded(); }
};

// The stubs append to it while the dialog works, and the tests read it afterwards. The list of
// refusing pages goes the other way: a test fills it and the stubs obey.
struct PageRecord {
    QStringList made;
    // Holds the pages in the order they were asked, including one that refused.
    QStringList applied;
    QStringList refusing;
    QString url;
    QMap<QString, QString> extra;
    // Bare pointers for comparison. They dangle once their dialog is gone, so they must not be
    // followed later.
    QList<NewInstanceDialog *> dialogs;
};
// The makers receive nothing but the dialog, so the stubs reach the record through this pointer.
// It is set once in initTestCase and used without a null check.
PageRecord *g_record = nullptr;

// The label stands for the page's contents.
template <typename Base> class StubPageOf : public QLabel, public Base {
public:
    // Bases are initialised before members, so QLabel has its copy of the title before the title
    // is moved into m_title.
    StubPageOf(NewInstanceDialog *dialog, QString id, QString title, QString icon)
        : QLabel(title), m_dialog(dialog), m_id(std::move(id)), m_title(std::move(title)), m_icon(std::move(icon))
    {
        // Uses the member, because the parameter has already been moved from.
        g_record->made << m_id;
        g_record->dialogs << dialog;
    }
    // The last value names the page's help: "ftb" gives "Help-ftb", which the help test expects in
    // the opened address.
    PageInfo info() const override
    {
        return {m_id, m_title, QIcon::fromTheme(m_icon), QStringLiteral("Help-") + m_id};
    }
    // Notes the call before answering, so a refusing page still shows up in the record.
    bool apply() override
    {
        g_record->applied << m_id;
        return !g_record->refusing.contains(m_id);
    }

protected:
    // Not owned. It is open to derived stubs so that the import page can hand its task over.
    NewInstanceDialog *m_dialog;

private:
    QString m_id;
    QString m_title;
    QString m_icon;
};

using StubPage = StubPageOf<BasePage>;

// Adds the search interface that the dialog uses to carry a term from one pack page to the next.
// The visible field is the sole storage, so typed text and text set by the dialog are the same
// thing.
class StubPackPage final : public StubPageOf<ModpackProviderBasePage> {
public:
    StubPackPage(NewInstanceDialog *dialog, QString id, QString title, QString icon)
        : StubPageOf(dialog, std::move(id), std::move(title), std::move(icon))
    {
        search = new QLineEdit(this);
        search->setObjectName(QStringLiteral("search"));
        // Moved down so that the field does not cover the label's text.
        search->move(0, 30);
    }
    void setSearchTerm(QString term) override { search->setText(term); }
    // The spelling is that of the base class, and the override depends on it.
    QString getSerachTerm() const override { return search->text(); }

    // A child widget of the page, deleted along with it.
    QLineEdit *search = nullptr;
};

class StubImportPage final : public StubPageOf<ImportPage> {
public:
    using StubPageOf::StubPageOf;
    // Hands a task over within the call, so a dialog opened with a link can already offer OK when
    // its constructor returns.
    void setUrl(const QString &url) override
    {
        g_record->url = url;
        m_dialog->setSuggestedPack(QStringLiteral("Imported pack"), new StubTask);
    }
    void setExtraInfo(const QMap<QString, QString> &extra) override { g_record->extra = extra; }
};

// The pages as the program's own would be: each with the picture of its source.
void installStubPages()
{
    using Page = NewInstanceDialog::Page;
    // A stub carries the name of the page it stands for, as that page's context translates it.
    auto plain = [](const char *id, const char *title, const char *icon, const char *context) {
        // Captures bare character pointers, which is fine for the string literals passed below.
        // The title is translated when the page is made, not when the maker is installed.
        return [id, title, icon, context](NewInstanceDialog *dialog) -> BasePage * {
            return new StubPage(dialog, id, QCoreApplication::translate(context, title), icon);
        };
    };
    auto pack = [](const char *id, const char *title, const char *icon) {
        // These titles are names of platforms and are used untranslated.
        return [id, title, icon](NewInstanceDialog *dialog) -> BasePage * { return new StubPackPage(dialog, id, title, icon); };
    };
    // The makers are static and shared by later dialogs, so what is installed here lasts until
    // removeStubPages.
    NewInstanceDialog::setPageMaker(Page::Custom, plain("vanilla", "Custom", "minecraft", "CustomPage"));
    NewInstanceDialog::setPageMaker(Page::Import, [](NewInstanceDialog *dialog) -> BasePage * {
        return new StubImportPage(dialog, QStringLiteral("import"), QCoreApplication::translate("ImportPage", "Import"), QStringLiteral("viewfolder"));
    });
    NewInstanceDialog::setPageMaker(Page::Atl, pack("atl", "ATLauncher", "atlauncher"));
    NewInstanceDialog::setPageMaker(Page::Flame, pack("flame", "CurseForge", "flame"));
    NewInstanceDialog::setPageMaker(Page::Ftb, pack("ftb", "FTB", "ftb_logo"));
    // Takes a picture of its own, as do the two other FTB pages, because the page list test
    // rejects two rows with the same picture.
    NewInstanceDialog::setPageMaker(Page::LegacyFtb, pack("legacy_ftb", "FTB Legacy", "ftb_logo_legacy"));
    NewInstanceDialog::setPageMaker(Page::FtbImportApp, plain("import_ftb", "FTB App Import", "ftb_glow", "FTBImportAPP::ImportFTBPage"));
    NewInstanceDialog::setPageMaker(Page::Modrinth, pack("modrinth", "Modrinth", "modrinth"));
    NewInstanceDialog::setPageMaker(Page::Technic, pack("technic", "Technic", "technic"));
}

// Walks the enum by number, so it needs Custom to be the first page, Technic the last, and no gaps
// between them. A page outside that range would keep its stub for the next test.
void removeStubPages()
{
    for (int page = int(NewInstanceDialog::Page::Custom); page <= int(NewInstanceDialog::Page::Technic); ++page)
        NewInstanceDialog::setPageMaker(NewInstanceDialog::Page(page), {});
}

// Returns null when no child has that object name and type. Several callers use the result
// directly, so a renamed widget shows up as a crash.
template <typename T> T *child(QWidget &parent, const char *name)
{
    return parent.findChild<T *>(QString::fromLatin1(name));
}

using NewInstanceDialogDriver::button;
using NewInstanceDialogDriver::clickPage;
using NewInstanceDialogDriver::pageIds;

// Brings icons to one size and one pixel format, since images in different formats do not compare
// as equal.
QImage pictureOf(const QIcon &icon)
{
    return icon.pixmap(32).toImage().convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

class NewInstanceDialogTest : public QObject {
    Q_OBJECT

    PageRecord m_record;
    std::unique_ptr<TestApplication> m_app;
    std::unique_ptr<IconLibraryFixture> m_library;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<InstanceList> m_instances;

    // The dialog gets bare pointers to the instance and icon lists, so it has to be destroyed
    // before cleanup releases them.
    std::unique_ptr<NewInstanceDialog> makeDialog(const QString &group = QString(), const QString &url = QString(),
                                                  const QMap<QString, QString> &extra = {})
    {
        return std::make_unique<NewInstanceDialog>(group, url, extra, nullptr, m_instances.get(), m_library->icons.get());
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // Set once for the whole class. It comes before init, which loads an instance list for
        // every test.
        InstanceList::setGameInstanceFactory(&TestInstances::makeGameLike);
        g_record = &m_record;
    }

    void init()
    {
        // Emptied in place: the record keeps its address, and g_record stays valid.
        m_record = {};
        installStubPages();
        m_app = std::make_unique<TestApplication>();
        m_app->settings()->registerSetting(GlobalSettingKeys::NewInstanceGeometry);
        m_library = std::make_unique<IconLibraryFixture>();
        m_dir = std::make_unique<QTemporaryDir>();
        const QString instDir = m_dir->filePath(QStringLiteral("instances"));
        // The instances are written before loadList reads the folder. Their groups can be assigned
        // only after that, since the group calls name them by id.
        QVERIFY(TestInstances::writeInstance(instDir, QStringLiteral("a"), "name=A\n"));
        QVERIFY(TestInstances::writeInstance(instDir, QStringLiteral("b"), "name=B\n"));
        m_instances = std::make_unique<InstanceList>(TestInstances::makeGlobalSettings(m_dir->filePath(QStringLiteral("g.cfg"))), instDir);
        m_instances->loadList();
        m_instances->setInstanceGroup(QStringLiteral("a"), QStringLiteral("Vanilla"));
        m_instances->setInstanceGroup(QStringLiteral("b"), QStringLiteral("Modded"));
    }

    void cleanup()
    {
        // The list goes before the temporary folder it was loaded from, because the folder is
        // deleted together with its object.
        m_instances.reset();
        m_dir.reset();
        m_library.reset();
        m_app.reset();
        removeStubPages();
    }

    // The two rows differ by "flame" alone: without a key that page is left out and the others
    // keep their order.
    void listsThePagesInOrder_data()
    {
        QTest::addColumn<QString>("flameKey");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("with a CurseForge key")
            << "key" << QStringList{"vanilla", "import", "atl", "flame", "ftb", "legacy_ftb", "import_ftb", "modrinth", "technic"};
        QTest::newRow("without") << "" << QStringList{"vanilla", "import", "atl", "ftb", "legacy_ftb", "import_ftb", "modrinth", "technic"};
    }
    void listsThePagesInOrder()
    {
        QFETCH(QString, flameKey);
        QFETCH(QStringList, ids);
        // Set before the dialog is built, because the dialog decides in its constructor which
        // pages to make.
        m_app->flameKey = flameKey;
        auto dialog = makeDialog();
        QCOMPARE(pageIds(*dialog), ids);
        // The pages were made in the order they are listed, and all of them by the time the
        // constructor returned.
        QCOMPARE(m_record.made, ids);
        for (NewInstanceDialog *maker : m_record.dialogs)
            QCOMPARE(maker, dialog.get());
        QCOMPARE(dialog->windowTitle(), QCoreApplication::translate("NewInstanceDialog", "New Instance"));
        QCOMPARE(dialog->dialogTitle(), QCoreApplication::translate("NewInstanceDialog", "New Instance"));
        QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
        QCOMPARE(dialog->container()->selectedPage()->id(), QStringLiteral("vanilla"));
        // No page has handed over a task yet, so there is nothing to accept.
        QVERIFY(!button(*dialog, QDialogButtonBox::Ok)->isEnabled());
        QCOMPARE(button(*dialog, QDialogButtonBox::Ok)->text(), QCoreApplication::translate("NewInstanceDialog", "OK"));
        QVERIFY(button(*dialog, QDialogButtonBox::Ok)->isDefault());
        QCOMPARE(button(*dialog, QDialogButtonBox::Cancel)->text(), QCoreApplication::translate("NewInstanceDialog", "Cancel"));
        QCOMPARE(button(*dialog, QDialogButtonBox::Help)->text(), QCoreApplication::translate("NewInstanceDialog", "Help"));
        // A focused button with autoDefault takes over the Return key. Switched off, Return still
        // means OK after Help had the focus.
        QVERIFY(!button(*dialog, QDialogButtonBox::Help)->autoDefault());

        // Each row of the side list shows its own page's picture: one picture for all of them
        // would leave the player only the names.
        auto *list = dialog->container()->findChild<QListView *>();
        QCOMPARE(list->model()->rowCount(), ids.size());
        QList<QImage> pictures;
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QIcon icon = list->model()->index(row, 0).data(Qt::DecorationRole).value<QIcon>();
            const QImage picture = pictureOf(icon);
            const QString page = ids.at(row);
            // An icon can be non-null and still draw nothing. Comparing with a transparent image
            // of the same size and format catches that.
            QImage nothing(picture.size(), picture.format());
            nothing.fill(Qt::transparent);
            QVERIFY2(!icon.isNull() && !picture.isNull() && picture != nothing, qPrintable(page));
            // Compares with the pictures of the rows above, so by the last row every pair has been
            // checked.
            QVERIFY2(!pictures.contains(picture), qPrintable(page));
            pictures << picture;
        }
    }

    // The unnamed entry is at 0 and the groups follow by name, so Vanilla is at 2 although init
    // assigned it first. A group that does not exist yet is added at 1.
    void placesTheInitialGroup_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("current");
        QTest::newRow("existing") << "Vanilla" << QStringList{"", "Modded", "Vanilla"} << 2;
        QTest::newRow("new one goes second") << "Fresh" << QStringList{"", "Fresh", "Modded", "Vanilla"} << 1;
        QTest::newRow("none") << "" << QStringList{"", "Modded", "Vanilla"} << 0;
    }
    void placesTheInitialGroup()
    {
        QFETCH(QString, group);
        QFETCH(QStringList, items);
        QFETCH(int, current);
        auto dialog = makeDialog(group);
        auto *box = child<QComboBox>(*dialog, "groupBox");
        QStringList shown;
        for (int i = 0; i < box->count(); ++i)
            shown << box->itemText(i);
        QCOMPARE(shown, items);
        QCOMPARE(box->currentIndex(), current);
        // The group comes back as it was given, whether it was known or new.
        QCOMPARE(dialog->instGroup(), group);
        QCOMPARE(box->lineEdit()->placeholderText(), QCoreApplication::translate("NewInstanceDialog", "No group"));
    }

    // OK needs both a task and a name that is not blank. The columns give the suggestion, the
    // typed text and the expected outcome.
    void okFollowsTaskAndName_data()
    {
        QTest::addColumn<bool>("withTask");
        QTest::addColumn<QString>("suggested");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("name");
        // A typed name is kept, but cannot enable OK without a task.
        QTest::newRow("no task") << false << "Pack" << "Mine" << false << "Mine";
        QTest::newRow("suggested name") << true << "Pack" << "" << true << "Pack";
        // Typed blanks count as nothing typed, and the suggestion is trimmed: " Pack " gives
        // "Pack".
        QTest::newRow("spaces fall back to the suggestion") << true << " Pack " << "   " << true << "Pack";
        QTest::newRow("no name at all") << true << "" << "" << false << "";
        QTest::newRow("spaces and no suggestion") << true << "" << "   " << false << "";
        QTest::newRow("typed name wins") << true << "Pack" << "  Mine " << true << "Mine";
    }
    void okFollowsTaskAndName()
    {
        QFETCH(bool, withTask);
        QFETCH(QString, suggested);
        QFETCH(QString, typed);
        QFETCH(bool, ok);
        QFETCH(QString, name);
        auto dialog = makeDialog();
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        // A task given here belongs to the dialog. The null stands for a page with nothing
        // selected.
        dialog->setSuggestedPack(suggested, withTask ? new StubTask : nullptr);
        auto *nameBox = child<QLineEdit>(*dialog, "instNameTextBox");
        // The placeholder shows the suggestion untrimmed; trimming happens when the name is read.
        QCOMPARE(nameBox->placeholderText(), suggested);
        QTest::keyClicks(nameBox, typed);
        QCOMPARE(button(*dialog, QDialogButtonBox::Ok)->isEnabled(), ok);
        QCOMPARE(dialog->instName(), name);
        // Switching pages re-evaluates, and changes nothing here.
        QVERIFY(clickPage(*dialog, QStringLiteral("modrinth")));
        QCOMPARE(button(*dialog, QDialogButtonBox::Ok)->isEnabled(), ok);
        if (ok) {
            // Return in the name field triggers the default button. It is tried just in the rows
            // where that button is enabled.
            QTest::keyClick(nameBox, Qt::Key_Return);
            QCOMPARE(dialog->result(), int(QDialog::Accepted));
        }
    }

    // A version is added to the suggested name but not to a typed one. A later hand-over without a
    // version has to drop the earlier "5.0".
    void handsTheNamedTaskOver_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("versionDroppedAfter");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        QTest::newRow("name and version") << "5.0" << false << "" << "Fabulously Optimized 5.0";
        QTest::newRow("typed name") << "5.0" << false << "  My Pack  " << "My Pack";
        QTest::newRow("later hand-over without version") << "5.0" << true << "" << "Fabulously Optimized";
    }
    void handsTheNamedTaskOver()
    {
        QFETCH(QString, version);
        QFETCH(bool, versionDroppedAfter);
        QFETCH(QString, typed);
        QFETCH(QString, name);
        auto dialog = makeDialog(QStringLiteral("Modded"));
        // A QPointer turns null when its object is deleted, which lets the test see who deletes
        // the task and when.
        QPointer<InstanceTask> first = new StubTask;
        dialog->setSuggestedPack(QStringLiteral("Fabulously Optimized"), version, first);
        QPointer<InstanceTask> task = first;
        if (versionDroppedAfter) {
            task = new StubTask;
            dialog->setSuggestedPack(QStringLiteral("Fabulously Optimized"), task);
            // The replaced task is gone as soon as the call returns, without a turn of the event
            // loop.
            QVERIFY(!first);
        }
        QTest::keyClicks(child<QLineEdit>(*dialog, "instNameTextBox"), typed);
        auto *group = child<QComboBox>(*dialog, "groupBox");
        group->setFocus();
        // Selects "Modded" so that the typed text replaces it and is not added to it.
        group->lineEdit()->selectAll();
        QTest::keyClicks(group, QStringLiteral("Speedrun "));
        // The click runs while exec() is showing the dialog, so the dialog closes through its
        // modal loop as it does in the program.
        whileModal(*dialog, [&] { QTest::mouseClick(button(*dialog, QDialogButtonBox::Ok), Qt::LeftButton); }, [&] { return dialog->exec(); });
        QCOMPARE(dialog->result(), int(QDialog::Accepted));

        std::unique_ptr<InstanceTask> extracted(dialog->extractTask());
        QCOMPARE(extracted.get(), task.data());
        QCOMPARE(extracted->name(), name);
        // Keeps the pack's own name, without the version and whatever the user typed.
        QCOMPARE(extracted->originalName(), QStringLiteral("Fabulously Optimized"));
        // The blank at the end is kept, while names are trimmed.
        QCOMPARE(extracted->groupName(), QStringLiteral("Speedrun "));
        QCOMPARE(extracted->iconKey(), QStringLiteral("default"));
        // The caller owns it now.
        dialog.reset();
        // The dialog is destroyed by now, and the task lives on in "extracted". A dialog that
        // still deleted it would have turned this pointer null.
        QVERIFY(task);
    }

    // The other half of the ownership rule: a task that was not extracted is deleted along with
    // the dialog.
    void theDialogDeletesWhatItStillHolds()
    {
        auto dialog = makeDialog();
        QPointer<InstanceTask> task = new StubTask;
        dialog->setSuggestedPack(QStringLiteral("Pack"), task);
        // Handing over the same task again must not delete it as if it were the previous one.
        dialog->setSuggestedPack(QStringLiteral("Pack"), task.data());
        QVERIFY(task);
        whileModal(*dialog, [&] { QTest::keyClick(dialog.get(), Qt::Key_Escape); }, [&] { return dialog->exec(); });
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        dialog.reset();
        QVERIFY(!task);
    }

    // The key is the file name up to its last dot, so "atl_pack.v2.png" gives "atl_pack.v2". Names
    // with a separator, and names that leave no usable key, are refused; the icon then stays
    // "default".
    void aSuggestedIconFileBecomesTheKey_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("installed");
        QTest::newRow("platform key") << "modrinth_AANobbMI.png" << "modrinth_AANobbMI" << true;
        QTest::newRow("two dots") << "atl_pack.v2.png" << "atl_pack.v2" << true;
        QTest::newRow("no dot") << "technic_icon" << "technic_icon" << true;
        QTest::newRow("parent folder") << "../escaped.png" << "default" << false;
        QTest::newRow("sub-folder") << "sub/inner.png" << "default" << false;
        // The C++ literal holds one backslash. It is refused like a slash, whatever the system's
        // own separator is.
        QTest::newRow("backslash") << "a\\b.png" << "default" << false;
        QTest::newRow("dot dot") << ".." << "default" << false;
        QTest::newRow("no key") << ".png" << "default" << false;
        QTest::newRow("empty") << "" << "default" << false;
    }
    void aSuggestedIconFileBecomesTheKey()
    {
        QFETCH(QString, target);
        QFETCH(QString, key);
        QFETCH(bool, installed);
        // The picture is valid in every row, so a refusal can be due only to the target name.
        const QString source = m_library->path(QStringLiteral("download/icon.png"));
        QVERIFY(IconLibraryFixture::writePicture(source, QColor(12, 200, 150)));
        auto dialog = makeDialog();
        dialog->setSuggestedPack(QStringLiteral("Pack"), new StubTask);
        // Comes after the pack, because the icon belongs to the current suggestion. The file is
        // copied later, when the dialog is accepted.
        dialog->setSuggestedIconFromFile(source, target);
        whileModal(*dialog, [&] { QTest::mouseClick(button(*dialog, QDialogButtonBox::Ok), Qt::LeftButton); }, [&] { return dialog->exec(); });
        QCOMPARE(dialog->iconKey(), key);
        std::unique_ptr<InstanceTask> task(dialog->extractTask());
        QCOMPARE(task->iconKey(), key);
        // Lists the files directly in the icons folder, under their full names with the extension.
        const QStringList files = QDir(m_library->iconsDir()).entryList(QDir::Files);
        QCOMPARE(files.contains(target), installed);
        // Nothing lands beside the icons folder.
        QVERIFY(!QFile::exists(m_library->path(QStringLiteral("escaped.png"))));
        // The library notices a new file on its own schedule, hence the wait. The row without an
        // extension is left out of this check.
        if (installed && target.endsWith(QLatin1String(".png")))
            QTRY_VERIFY(m_library->icons->iconFileExists(key));
    }

    // Follows one pending icon through selecting a pack, clearing the selection and selecting
    // again, to show that it cannot reach an instance it was not meant for.
    void noSelectionDropsThePendingIcon()
    {
        const QString source = m_library->path(QStringLiteral("download/icon.png"));
        QVERIFY(IconLibraryFixture::writePicture(source, QColor(12, 200, 150)));
        auto dialog = makeDialog();
        auto *iconButton = child<QToolButton>(*dialog, "iconButton");
        const QImage grass = pictureOf(m_library->icons->getIcon(QStringLiteral("default")));
        // Before a suggestion, the button shows the library's "default" picture, which serves
        // below as the mark of a dropped icon.
        QCOMPARE(pictureOf(iconButton->icon()), grass);
        dialog->setSuggestedPack(QStringLiteral("Pack"), new StubTask);
        dialog->setSuggestedIconFromFile(source, QStringLiteral("modrinth_x.png"));
        // The button shows the picture straight from the source file, before anything has been
        // copied into the library.
        QVERIFY(pictureOf(iconButton->icon()) != grass);
        // A null task means that nothing is selected. It takes away the pending icon as well as
        // the offer.
        dialog->setSuggestedPack(QStringLiteral("Pack"), nullptr);
        QCOMPARE(pictureOf(iconButton->icon()), grass);
        QVERIFY(!button(*dialog, QDialogButtonBox::Ok)->isEnabled());
        // A new task for a pack of the same name must not bring the dropped icon back.
        dialog->setSuggestedPack(QStringLiteral("Pack"), new StubTask);
        whileModal(*dialog, [&] { QTest::mouseClick(button(*dialog, QDialogButtonBox::Ok), Qt::LeftButton); }, [&] { return dialog->exec(); });
        QCOMPARE(dialog->iconKey(), QStringLiteral("default"));
        QVERIFY(!QFile::exists(QDir(m_library->iconsDir()).filePath(QStringLiteral("modrinth_x.png"))));
    }

    // The picture is copied on accepting, so after Cancel the library has to be as it was.
    void rejectLeavesThePendingIconAlone()
    {
        const QString source = m_library->path(QStringLiteral("download/icon.png"));
        QVERIFY(IconLibraryFixture::writePicture(source, QColor(12, 200, 150)));
        auto dialog = makeDialog();
        dialog->setSuggestedPack(QStringLiteral("Pack"), new StubTask);
        dialog->setSuggestedIconFromFile(source, QStringLiteral("modrinth_x.png"));
        whileModal(*dialog, [&] { QTest::mouseClick(button(*dialog, QDialogButtonBox::Cancel), Qt::LeftButton); }, [&] { return dialog->exec(); });
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QVERIFY(!QFile::exists(QDir(m_library->iconsDir()).filePath(QStringLiteral("modrinth_x.png"))));
    }

    // Opens the icon picker from inside the dialog's own modal run, so two modal loops are nested.
    // The suggested icon must already be selected in the picker, and the user's own pick must then
    // win over it.
    void theIconButtonPicksFromTheLibrary()
    {
        const QString source = m_library->path(QStringLiteral("download/icon.png"));
        QVERIFY(IconLibraryFixture::writePicture(source, QColor(12, 200, 150)));
        auto dialog = makeDialog();
        dialog->setSuggestedPack(QStringLiteral("Pack"), new StubTask);
        dialog->setSuggestedIconFromFile(source, QStringLiteral("flame_42.png"));
        QString preselected;
        whileModal(
            *dialog,
            [&] {
                // The suggested icon is installed first, so that the picker offers it.
                QTimer::singleShot(0, [&] {
                    // Runs inside the picker's event loop. It waits because the timer may fire
                    // before the picker has become the active modal window.
                    QTRY_VERIFY(qobject_cast<IconPickerDialog *>(QApplication::activeModalWidget()));
                    auto *picker = qobject_cast<IconPickerDialog *>(QApplication::activeModalWidget());
                    auto *grid = picker->findChild<QListView *>(QStringLiteral("iconView"));
                    // The suggested file has just been added to the library, and its row may
                    // appear a little later.
                    QTRY_VERIFY(rowWith(grid, Qt::UserRole, QStringLiteral("flame_42")).isValid());
                    // Read before another row is chosen, which would change it.
                    preselected = picker->pickedIconKey;
                    QVERIFY(UiShots::save(picker, QStringLiteral("dialogs"), QStringLiteral("NewInstanceDialog-icon-picker")));
                    QVERIFY(clickRow(grid, Qt::UserRole, QStringLiteral("tnt"), true));
                });
                // Does not return until the picker is closed. The timer above therefore has to be
                // set first, and the lines below already see the picked key.
                QTest::mouseClick(child<QToolButton>(*dialog, "iconButton"), Qt::LeftButton);
                QCOMPARE(dialog->iconKey(), QStringLiteral("tnt"));
                QCOMPARE(pictureOf(child<QToolButton>(*dialog, "iconButton")->icon()),
                         pictureOf(m_library->icons->getIcon(QStringLiteral("tnt"))));
                QTest::mouseClick(button(*dialog, QDialogButtonBox::Ok), Qt::LeftButton);
            },
            [&] { return dialog->exec(); });
        // Compared out here, because a failed check inside the lambda would leave just the lambda
        // and not the test.
        QCOMPARE(preselected, QStringLiteral("flame_42"));
        std::unique_ptr<InstanceTask> task(dialog->extractTask());
        QCOMPARE(task->iconKey(), QStringLiteral("tnt"));
        // The suggested picture stays in the library although another icon was picked: it was
        // installed when the picker opened.
        QVERIFY(QFile::exists(QDir(m_library->iconsDir()).filePath(QStringLiteral("flame_42.png"))));
    }

    // A picture from a file is already pending when the key is suggested. "default" and a key with
    // a path in it leave that picture in place; "tnt" replaces it.
    void aSuggestedKeyIsTheIconShownAndGiven_data()
    {
        QTest::addColumn<QString>("suggested");
        QTest::addColumn<QString>("key");
        QTest::newRow("default changes nothing") << "default" << "flame_1";
        QTest::newRow("a key of the library") << "tnt" << "tnt";
        QTest::newRow("no plain name") << "../tnt" << "flame_1";
    }
    void aSuggestedKeyIsTheIconShownAndGiven()
    {
        QFETCH(QString, suggested);
        QFETCH(QString, key);
        const QString source = m_library->path(QStringLiteral("download/icon.png"));
        QVERIFY(IconLibraryFixture::writePicture(source, QColor(12, 200, 150)));
        auto dialog = makeDialog();
        dialog->setSuggestedPack(QStringLiteral("Pack"), new StubTask);
        dialog->setSuggestedIconFromFile(source, QStringLiteral("flame_1.png"));
        // Given after the file, so that it meets a pending import it may have to replace.
        dialog->setSuggestedIcon(suggested);
        whileModal(*dialog, [&] { QTest::mouseClick(button(*dialog, QDialogButtonBox::Ok), Qt::LeftButton); }, [&] { return dialog->exec(); });
        std::unique_ptr<InstanceTask> task(dialog->extractTask());
        QCOMPARE(task->iconKey(), key);
        // The file import went ahead only where no other key was suggested.
        QCOMPARE(QFile::exists(QDir(m_library->iconsDir()).filePath(QStringLiteral("flame_1.png"))), key == QLatin1String("flame_1"));
        if (key == QLatin1String("tnt"))
            QCOMPARE(pictureOf(child<QToolButton>(*dialog, "iconButton")->icon()), pictureOf(m_library->icons->getIcon(key)));
    }

    void keyboardReachesTheForm()
    {
        auto dialog = makeDialog(QStringLiteral("Modded"));
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        // Keyboard focus goes to widgets of the active window, so the dialog has to be active
        // before focus is checked.
        QApplication::setActiveWindow(dialog.get());
        auto *icon = child<QToolButton>(*dialog, "iconButton");
        auto *name = child<QLineEdit>(*dialog, "instNameTextBox");
        auto *group = child<QComboBox>(*dialog, "groupBox");
        icon->setFocus();
        // Sent to whichever widget holds the focus, so each step starts from where the last one
        // really ended.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), name);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The group box is editable, and the focus may be reported on the box or on the line edit
        // inside it. Either one counts.
        QVERIFY(QApplication::focusWidget() == group || QApplication::focusWidget() == group->lineEdit());
        // The labels' mnemonics, as the interface language writes them, reach their fields.
        Mnemonics::press(dialog.get(), QCoreApplication::translate("NewInstanceDialog", "&Name:"));
        QCOMPARE(QApplication::focusWidget(), name);
        Mnemonics::press(dialog.get(), QCoreApplication::translate("NewInstanceDialog", "&Group:"));
        QVERIFY(QApplication::focusWidget() == group || QApplication::focusWidget() == group->lineEdit());
        QCOMPARE(name->maxLength(), 128);
    }

    // A term typed on one pack page must appear on the next one visited, even when pages without a
    // search field are opened in between.
    void theSearchTravelsBetweenPackPages()
    {
        auto dialog = makeDialog();
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QVERIFY(clickPage(*dialog, QStringLiteral("modrinth")));
        // Gets from the page interface back to the stub, and gives null if another kind of page is
        // selected.
        auto *modrinth = dynamic_cast<StubPackPage *>(dialog->container()->selectedPage());
        QVERIFY(modrinth);
        QTest::keyClicks(modrinth->search, QStringLiteral("sodium"));
        // This page and the import page have no search field, so the dialog has to remember the
        // term across both of them.
        QVERIFY(clickPage(*dialog, QStringLiteral("vanilla")));
        QVERIFY(clickPage(*dialog, QStringLiteral("import")));
        QVERIFY(clickPage(*dialog, QStringLiteral("technic")));
        auto *technic = dynamic_cast<StubPackPage *>(dialog->container()->selectedPage());
        QVERIFY(technic);
        QCOMPARE(technic->search->text(), QStringLiteral("sodium"));
        // Changes the term on the second page, so the next one shows whether the latest term is
        // carried on or the first one.
        technic->search->clear();
        QTest::keyClicks(technic->search, QStringLiteral("tekkit"));
        QVERIFY(clickPage(*dialog, QStringLiteral("atl")));
        QCOMPARE(dynamic_cast<StubPackPage *>(dialog->container()->selectedPage())->search->text(), QStringLiteral("tekkit"));
    }

    void aLinkOpensTheImportPage()
    {
        const QMap<QString, QString> extra{{"pack_id", "AANobbMI"}, {"pack_version_id", "9"}};
        auto dialog = makeDialog(QString(), QStringLiteral("https://example.invalid/pack.mrpack"), extra);
        // The dialog has not been shown yet: the page is chosen and the link passed on during
        // construction.
        QCOMPARE(dialog->container()->selectedPage()->id(), QStringLiteral("import"));
        QCOMPARE(m_record.url, QStringLiteral("https://example.invalid/pack.mrpack"));
        QCOMPARE(m_record.extra, extra);
        // The import page handed its task over at once.
        QVERIFY(button(*dialog, QDialogButtonBox::Ok)->isEnabled());
        QCOMPARE(dialog->instName(), QStringLiteral("Imported pack"));
    }

    // The import page the program makes: its whole form, the link in its address field.
    void aLinkOpensTheProgramsImportPage()
    {
        // Replaces the stub for the import page alone. cleanup removes this maker too, and the
        // next init installs the stubs again.
        NewInstanceDialog::setPageMaker(NewInstanceDialog::Page::Import,
                                        [](NewInstanceDialog *dialog) -> BasePage * { return new PackImportPage(dialog); });
        const QString link = QStringLiteral("https://example.invalid/pack.mrpack");
        auto dialog = makeDialog(QString(), link);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QCOMPARE(dialog->container()->selectedPage()->id(), QStringLiteral("import"));
        auto *address = child<QLineEdit>(*dialog, "modpackEdit");
        QVERIFY(address && address->isVisible());
        QCOMPARE(address->text(), link);
        QVERIFY(child<QPushButton>(*dialog, "modpackBtn")->isVisible());
        QVERIFY(child<QLabel>(*dialog, "modpackLabel")->isVisible());
        QVERIFY(UiShots::save(dialog.get(), QStringLiteral("dialogs"), QStringLiteral("NewInstanceDialog")));
    }

    void closingAppliesThePagesButNeverStaysOpen_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    void closingAppliesThePagesButNeverStaysOpen()
    {
        QFETCH(bool, accept);
        // The third page refuses to apply. It is added after init has emptied the record and
        // before the dialog can ask.
        m_record.refusing << QStringLiteral("atl");
        auto dialog = makeDialog();
        dialog->setSuggestedPack(QStringLiteral("Pack"), new StubTask);
        const QDialogButtonBox::StandardButton which = accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel;
        whileModal(*dialog, [&] { QTest::mouseClick(button(*dialog, which), Qt::LeftButton); }, [&] { return dialog->exec(); });
        QCOMPARE(dialog->result(), int(accept ? QDialog::Accepted : QDialog::Rejected));
        // The pages are asked in order up to the first refusal, and those after "atl" are not
        // reached. The dialog closes with its normal result all the same.
        QCOMPARE(m_record.applied, (QStringList{"vanilla", "import", "atl"}));
        // The geometry is stored for OK and Cancel alike, even after a page refused.
        QVERIFY(!m_app->settings()->get(QStringLiteral("NewInstanceGeometry")).toString().isEmpty());
    }

    void geometryIsKept()
    {
        // Declared outside the block, so that the first dialog is destroyed before the second one
        // is built and reads the stored geometry.
        QSize stored;
        {
            auto dialog = makeDialog();
            dialog->resize(900, 640);
            whileModal(*dialog, [&] { QTest::keyClick(dialog.get(), Qt::Key_Escape); }, [&] { return dialog->exec(); });
            // Read back after closing instead of assuming 900 by 640, since the layout or the
            // window system may have adjusted the size.
            stored = dialog->size();
        }
        auto dialog = makeDialog();
        QCOMPARE(dialog->size(), stored);
    }

    // Three states without a usable geometry: no such setting, a setting with nothing in it, and a
    // stored text that is not a geometry. They all lead to the same height.
    void withoutAStoredGeometryTheHeightFitsTheScreen_data()
    {
        QTest::addColumn<bool>("registered");
        QTest::addColumn<QString>("stored");
        QTest::newRow("no setting") << false << QString();
        QTest::newRow("nothing stored yet") << true << QString();
        QTest::newRow("not a geometry") << true << QStringLiteral("bm90IGEgZ2VvbWV0cnk=");
    }
    void withoutAStoredGeometryTheHeightFitsTheScreen()
    {
        QFETCH(bool, registered);
        QFETCH(QString, stored);
        // The application from init has the setting registered already, so it is replaced. The old
        // one is destroyed before the new one is made.
        m_app.reset();
        m_app = std::make_unique<TestApplication>();
        if (registered) {
            m_app->settings()->registerSetting(GlobalSettingKeys::NewInstanceGeometry);
            m_app->settings()->set(GlobalSettingKeys::NewInstanceGeometry, stored);
        } else {
            // A settings object without the key is a mistake the settings point out; the dialog
            // still opens at the screen's height.
            QTest::ignoreMessage(QtWarningMsg, "Read of the setting NewInstanceGeometry, which nobody registered.");
        }
        auto dialog = makeDialog();
        const int available = QGuiApplication::primaryScreen()->availableGeometry().height();
        // The screen's height is capped at 760 before 50 is taken off: 1080 available pixels give
        // 710, and 700 give 650.
        QCOMPARE(dialog->height(), qMin(available, 760) - 50);
    }

    void helpOpensTheShownPagesHelp()
    {
        if (BuildConfig.helpPageUrlTemplate.isEmpty())
            QSKIP("this build has no help site");
        // The recorder is told which scheme to catch, so the link ends up in its list and not in a
        // browser.
        const QString scheme = QUrl(BuildConfig.helpPageUrlTemplate).scheme();
        LinkRecorder catcher({scheme});
        auto dialog = makeDialog();
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        // Opens a page other than the first, which shows that the help address follows the visible
        // page.
        QVERIFY(clickPage(*dialog, QStringLiteral("ftb")));
        QTest::mouseClick(button(*dialog, QDialogButtonBox::Help), Qt::LeftButton);
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl(BuildConfig.helpPageUrlTemplate.arg(QStringLiteral("Help-ftb")))});
        // Help opens beside the dialog and must not close it as OK and Cancel do.
        QVERIFY(dialog->isVisible());
    }
};

QTEST_MAIN(NewInstanceDialogTest)
#include "tst_NewInstanceDialog.moc"
