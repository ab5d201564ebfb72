/*
 * Runs the icon picker as a modal dialog over a temporary icon library and checks the picked key,
 * the grid, the library's files and the desktop trash. Most tests hand whileModal two functions:
 * the steps to take while the dialog is open, and the execWithSelection call that blocks until
 * those steps accept or reject it. init builds a new library with two file icons for each test and
 * each data row, so removed or added icons do not carry over. Results that reach the library or
 * the view later are polled with the QTRY macros.
 */
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>

#include "IconLibraryFixture.h"
#include "support/ui/ModalAnswerer.h"
#include "support/ui/UiShots.h"
#include "support/ui/LinkRecorder.h"
#include "ui/dialogs/IconPickerDialog.h"
#include "ui/instanceview/ListViewDelegate.h"

// The icon picker over the launcher's icon library: preselection, picking by mouse, search,
// the keys of the grid, adding, removing and opening the folder of icons.
namespace {


// Looks the grid up by object name, which must stay the same in the dialog.
QListView *gridOf(IconPickerDialog &dialog)
{
    return dialog.findChild<QListView *>(QStringLiteral("iconView"));
}

QPushButton *buttonOf(IconPickerDialog &dialog, const char *name)
{
    return dialog.findChild<QPushButton *>(QString::fromLatin1(name));
}

// Reads the icon keys from Qt::UserRole; the display role holds the name shown under the tile.
QStringList selectedKeys(QListView *grid)
{
    QStringList keys;
    for (const QModelIndex &index : grid->selectionModel()->selectedIndexes())
        keys << index.data(Qt::UserRole).toString();
    return keys;
}

// Goes through the grid's own model, so rows hidden by the search are missing and the names come
// in the grid's order.
QStringList shownNames(QListView *grid)
{
    QStringList names;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        names << grid->model()->index(row, 0).data().toString();
    return names;
}

// Accepts the dialog, which lets the blocking execWithSelection call return.
void clickOk(IconPickerDialog &dialog)
{
    QTest::mouseClick(dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

// Makes the desktop trash unusable for as long as it lives: the trash folder is taken by a
// file, and so is the "files" folder of the working folder, where the desktop falls back to.
class BrokenTrash {
public:
    BrokenTrash() : m_oldCurrent(QDir::currentPath())
    {
        const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        // On a fresh test profile the data folder may not exist, and the blocking file could not
        // be created without it.
        QDir().mkpath(data);
        block(data + QStringLiteral("/Trash"));
        // The working folder becomes an empty temporary one, so the second blocking file never
        // lands among real files.
        QDir::setCurrent(m_current.path());
        block(m_current.filePath(QStringLiteral("files")));
    }
    // The old working folder is restored before m_current is destroyed, so the process does not
    // stand in a folder that is being deleted.
    ~BrokenTrash() { QDir::setCurrent(m_oldCurrent); }
    BrokenTrash(const BrokenTrash &) = delete;
    BrokenTrash &operator=(const BrokenTrash &) = delete;

private:
    // A file under the name of an expected folder keeps that folder from being created. If a
    // folder is there already, opening it for writing fails and nothing changes.
    static void block(const QString &path)
    {
        QFile blocker(path);
        if (blocker.open(QIODevice::WriteOnly))
            blocker.write("not a folder");
    }

    // Removes its folder, and the "files" blocker with it, when the object goes.
    QTemporaryDir m_current;
    QString m_oldCurrent;
};

}  // namespace

class IconPickerDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<IconLibraryFixture> m_library;

    // Borrowed from the fixture and valid only until cleanup() resets it.
    IconList *icons() const { return m_library->icons.get(); }

private slots:
    // Has to come before any test: BrokenTrash writes into the generic data folder, which must be
    // the test one.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        // The grid's filter follows the library's changes without losing track of its rows.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("inconsistent changes")));
        m_library = std::make_unique<IconLibraryFixture>();
        // The key of a file icon is its file name without the ending, so this one is "mypack".
        QVERIFY(m_library->addIcon(QStringLiteral("mypack.png"), QColor(200, 40, 40)));
        QVERIFY(m_library->addIcon(QStringLiteral("Another.png"), QColor(40, 40, 200)));
    }

    void cleanup() { m_library.reset(); }

    void preselectsTheCallersKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<bool>("removable");
        QTest::addColumn<QString>("picked");
        // The alias is resolved before OK: the caller passes "default" and gets "grass" back.
        QTest::newRow("default stands for grass") << "default" << QStringList{"grass"} << false << "grass";
        QTest::newRow("built-in") << "creeper" << QStringList{"creeper"} << false << "creeper";
        QTest::newRow("file of the icons folder") << "mypack" << QStringList{"mypack"} << true << "mypack";
        // Nothing is selected for a key the library lacks, yet OK hands that key back unchanged
        // instead of an empty one or some other icon.
        QTest::newRow("unknown key") << "gone" << QStringList{} << true << "gone";
    }
    void preselectsTheCallersKey()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, selected);
        QFETCH(bool, removable);
        QFETCH(QString, picked);
        IconPickerDialog dialog(nullptr, icons());
        // The first function runs while the second blocks in the dialog's event loop; the second's
        // return value is the dialog result.
        const int result = whileModal(
            dialog,
            [&] {
                QListView *grid = gridOf(dialog);
                QCOMPARE(selectedKeys(grid), selected);
                QCOMPARE(buttonOf(dialog, "removeButton")->isEnabled(), removable);
                // Polled because the scroll to the selected tile may follow the first layout. The
                // guard keeps first() off an empty selection for the unknown key.
                if (!selected.isEmpty())
                    QTRY_VERIFY(grid->viewport()->rect().intersects(grid->visualRect(grid->selectionModel()->selectedIndexes().first())));
                if (key == QLatin1String("mypack"))
                    QVERIFY(UiShots::save(&dialog, QStringLiteral("dialogs"), QStringLiteral("IconPickerDialog")));
                clickOk(dialog);
            },
            [&] { return dialog.execWithSelection(key); });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(dialog.pickedIconKey, picked);
        QCOMPARE(dialog.windowTitle(), IconPickerDialog::tr("Pick icon"));
    }

    void namesWrapAtBoundaries_data()
    {
        // The key serves twice: it preselects the icon, and it is the text the joined lines must
        // give again.
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("oneWordTooLong");
        QTest::newRow("built-in, one underscore") << "enderman_legacy" << false;
        QTest::newRow("built-in, enderpearl") << "enderpearl_legacy" << false;
        QTest::newRow("three underscores") << "my_big_modded_pack" << false;
        QTest::newRow("built-in, long first part") << "netherstar_legacy" << false;
        QTest::newRow("spaces") << "My big modded pack" << false;
        QTest::newRow("no place to break") << "supercalifragilisticexpialidocious" << true;
    }
    // A name that does not fit one line of its tile breaks after an underscore or a space, where
    // the player reads a new word, and only a word longer than the tile is cut inside.
    void namesWrapAtBoundaries()
    {
        QFETCH(QString, key);
        QFETCH(bool, oneWordTooLong);
        // These files are added in all rows, the built-in ones too, so the library is the same
        // whichever name is looked at.
        QVERIFY(m_library->addIcon(QStringLiteral("My big modded pack.png"), QColor(40, 160, 40)));
        QVERIFY(m_library->addIcon(QStringLiteral("my_big_modded_pack.png"), QColor(40, 160, 160)));
        QVERIFY(m_library->addIcon(QStringLiteral("supercalifragilisticexpialidocious.png"), QColor(160, 160, 40)));
        IconPickerDialog dialog(nullptr, icons());
        QStringList lines;
        const int result = whileModal(
            dialog,
            [&] {
                QListView *grid = gridOf(dialog);
                QTRY_VERIFY(!grid->selectionModel()->selectedIndexes().isEmpty());
                const QModelIndex index = grid->selectionModel()->selectedIndexes().first();
                auto *delegate = qobject_cast<ListViewDelegate *>(grid->itemDelegate());
                QVERIFY(delegate);
                // Filled from the grid and the tile's real rectangle, so the delegate wraps with
                // the font and width that the grid uses.
                QStyleOptionViewItem option;
                option.initFrom(grid);
                option.rect = grid->visualRect(index);
                lines = delegate->nameLines(option, index);
                if (key == QLatin1String("enderman_legacy"))
                    QVERIFY(UiShots::save(&dialog, QStringLiteral("dialogs"), QStringLiteral("IconPickerDialog-names")));
                clickOk(dialog);
            },
            [&] { return dialog.execWithSelection(key); });
        QCOMPARE(result, int(QDialog::Accepted));
        // Each name here is meant to need a second line; if one fitted on a single line, the loop
        // below would check nothing.
        QVERIFY2(lines.size() >= 2, qPrintable(lines.join(u'|')));
        // Joined without a separator, the lines must give the name again. So no character is lost
        // or shortened, and the underscore or space stays at the end of the line it closes.
        QCOMPARE(lines.join(QString()), key);
        // Leaves out the last line, which ends with the name and not at a break. For "enderman_"
        // followed by "legacy", only the first line is tested, and its "_" passes.
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            const QChar last = lines.at(i).back();
            QVERIFY2(oneWordTooLong || last == u'_' || last == u' ', qPrintable(lines.join(u'|')));
        }
    }

    void picksWithTheMouse()
    {
        IconPickerDialog dialog(nullptr, icons());
        const int result = whileModal(
            dialog,
            [&] {
                QListView *grid = gridOf(dialog);
                QPushButton *remove = buttonOf(dialog, "removeButton");
                // The pick follows the click at once, before OK; an icon from the icons folder
                // also enables the remove button.
                QVERIFY(clickRow(grid, Qt::UserRole, QStringLiteral("Another")));
                QCOMPARE(dialog.pickedIconKey, QStringLiteral("Another"));
                QVERIFY(remove->isEnabled());
                // Built-in icons cannot be removed, so the button has to go off again when the
                // pick moves to one.
                QVERIFY(clickRow(grid, Qt::UserRole, QStringLiteral("enderman")));
                QCOMPARE(dialog.pickedIconKey, QStringLiteral("enderman"));
                QVERIFY(!remove->isEnabled());
                // A click into empty space keeps the pick.
                grid->scrollToBottom();
                // Scrolled to the end, the corner two pixels inside the view lies beyond the last
                // tile.
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->viewport()->rect().bottomRight() - QPoint(2, 2));
                QCOMPARE(dialog.pickedIconKey, QStringLiteral("enderman"));
                // No OK follows: this click, with true as its last argument, has to accept the
                // dialog by itself, and the result below depends on it.
                QVERIFY(clickRow(grid, Qt::UserRole, QStringLiteral("tnt"), true));
            },
            [&] { return dialog.execWithSelection(QStringLiteral("default")); });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(dialog.pickedIconKey, QStringLiteral("tnt"));
    }

    void cancelRejects()
    {
        IconPickerDialog dialog(nullptr, icons());
        const int result = whileModal(
            dialog,
            [&] {
                // Picks another icon first, so Escape has to reject even with a new pick made.
                QVERIFY(clickRow(gridOf(dialog), Qt::UserRole, QStringLiteral("tnt")));
                QTest::keyClick(&dialog, Qt::Key_Escape);
            },
            [&] { return dialog.execWithSelection(QStringLiteral("mypack")); });
        QCOMPARE(result, int(QDialog::Rejected));
    }

    void searchNarrowsTheGrid_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");
        // Matching ignores case and looks inside the name, so "GRASS" finds both icons with
        // "grass" in them.
        QTest::newRow("any case") << "GRASS" << QStringList{"grass", "grass_legacy"};
        QTest::newRow("part of a file icon's name") << "yPa" << QStringList{"mypack"};
        QTest::newRow("nothing") << "zzz" << QStringList{};
    }
    void searchNarrowsTheGrid()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, shown);
        IconPickerDialog dialog(nullptr, icons());
        // Watches the filtered model through typing, clearing and closing, and turns a break of
        // the item model rules into a test failure.
        QAbstractItemModelTester tester(gridOf(dialog)->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        whileModal(
            dialog,
            [&] {
                auto *search = dialog.findChild<QLineEdit *>();
                QCOMPARE(search->placeholderText(), IconPickerDialog::tr("Search..."));
                QTest::keyClicks(search, typed);
                QStringList names = shownNames(gridOf(dialog));
                // The order of the grid is not the point here; the expected lists are written in
                // sorted order.
                names.sort();
                QCOMPARE(names, shown);
                if (!shown.isEmpty()) {
                    // Picking from the narrowed grid must give the key of the tile shown, not of
                    // whatever stands in that row of the full library.
                    QVERIFY(clickRow(gridOf(dialog), Qt::DisplayRole, shown.first()));
                    QCOMPARE(dialog.pickedIconKey, shown.first());
                }
                search->clear();
                // An empty search must bring back the whole library, with no row lost in the
                // filtering.
                QCOMPARE(gridOf(dialog)->model()->rowCount(), icons()->rowCount());
                dialog.reject();
            },
            [&] { return dialog.execWithSelection(QStringLiteral("default")); });
    }

    void plusAndDeleteActOnlyInTheGrid()
    {
        // Lies outside the icons folder, so the icon can only appear in the library by being
        // added.
        const QString added = m_library->path(QStringLiteral("outside/sunset.png"));
        QVERIFY(IconLibraryFixture::writePicture(added, QColor(250, 150, 30)));
        IconPickerDialog dialog(nullptr, icons());
        QString fileDialogTitle;
        whileModal(
            dialog,
            [&] {
                auto *search = dialog.findChild<QLineEdit *>();
                QListView *grid = gridOf(dialog);
                search->setFocus();
                // With the focus in the search field, plus is plain text, and Delete has nothing
                // to remove behind the cursor. The checks below show that no file dialog came up
                // and that the preselected icon still has its file.
                QTest::keyClick(search, Qt::Key_Plus);
                QTest::keyClick(search, Qt::Key_Delete);
                QCOMPARE(search->text(), QStringLiteral("+"));
                QCOMPARE(QApplication::activeModalWidget(), &dialog);
                QVERIFY(icons()->iconFileExists(QStringLiteral("mypack")));
                // The "+" filter hides mypack, whose name has no plus; clearing it brings the tile
                // back before the grid gets the Delete key.
                search->clear();

                // Delete in the grid trashes the picked icon's file.
                grid->setFocus();
                QTest::keyClick(grid, Qt::Key_Delete);
                // The library drops the entry only after it notices the missing file, so the index
                // is polled until it is -1.
                QTRY_COMPARE(icons()->getIconIndex(QStringLiteral("mypack")), -1);
                QCOMPARE(m_library->trash.trashed(), QStringList{"mypack.png"});

                // Plus opens the file dialog; the chosen file joins the library.
                QTimer::singleShot(0, [&] {
                    // Runs inside the file dialog's event loop. The timer is set before the key
                    // press below because that press does not return until the file dialog has
                    // closed.
                    QTRY_VERIFY(qobject_cast<QFileDialog *>(QApplication::activeModalWidget()));
                    auto *files = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
                    fileDialogTitle = files->windowTitle();
                    QVERIFY(files->nameFilters().first().startsWith(IconPickerDialog::tr("Icons %1").arg(QStringLiteral("(*."))));
                    // This child belongs to Qt's own file dialog; a native one has no such widget
                    // to type into.
                    auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                    QVERIFY(name);
                    name->setText(added);
                    QTest::keyClick(name, Qt::Key_Return);
                });
                QTest::keyClick(grid, Qt::Key_Plus);
                // The file dialog is closed by now, but the new icon may reach the library a
                // moment later.
                QTRY_VERIFY(icons()->getIconIndex(QStringLiteral("sunset")) >= 0);
                dialog.reject();
            },
            [&] { return dialog.execWithSelection(QStringLiteral("mypack")); });
        QCOMPARE(fileDialogTitle, IconPickerDialog::tr("Select Icons"));
        // The picture is stored in the icons folder under its own file name, so the library does
        // not depend on the place it came from.
        QVERIFY(QFile::exists(QDir(m_library->iconsDir()).filePath(QStringLiteral("sunset.png"))));
    }

    void removeAsksBeforeDeletingForGood_data()
    {
        QTest::addColumn<bool>("trashWorks");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("kept");
        // With a working trash no question may come up, so the answer in this row goes unused.
        QTest::newRow("trashed") << true << QMessageBox::No << false << false;
        QTest::newRow("no trash, delete") << false << QMessageBox::Yes << true << false;
        QTest::newRow("no trash, keep") << false << QMessageBox::No << true << true;
    }
    void removeAsksBeforeDeletingForGood()
    {
        QFETCH(bool, trashWorks);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(bool, asked);
        QFETCH(bool, kept);
        std::unique_ptr<BrokenTrash> broken;
        // Made before the dialog opens and kept until the test returns, so the trash is unusable
        // during the whole removal.
        if (!trashWorks)
            broken = std::make_unique<BrokenTrash>();
        const QString file = QDir(m_library->iconsDir()).filePath(QStringLiteral("mypack.png"));
        IconPickerDialog dialog(nullptr, icons());
        // Ready before the click, since the question blocks the removal until it is answered.
        ModalAnswerer answerer({answer});
        whileModal(
            dialog,
            [&] {
                QTest::mouseClick(buttonOf(dialog, "removeButton"), Qt::LeftButton);
                dialog.reject();
            },
            [&] { return dialog.execWithSelection(QStringLiteral("mypack")); });
        // The question comes once when the trash fails and not at all when it works.
        QCOMPARE(answerer.texts.size(), asked ? 1 : 0);
        if (asked)
            QCOMPARE(answerer.texts.first(), IconPickerDialog::tr("The icon \"%1\" could not be moved to the trash.\nDelete it permanently?").arg("mypack"));
        // Without a trash, "Yes" deletes the file for good and "No" leaves it where it was.
        QCOMPARE(QFile::exists(file), kept);
        // Only a working trash may receive the file; after a permanent deletion it must not turn
        // up there.
        QCOMPARE(m_library->trash.trashed().contains(QStringLiteral("mypack.png")), trashWorks);
    }

    void removingABuiltInDoesNothing()
    {
        IconPickerDialog dialog(nullptr, icons());
        // Has no answers to give because no question is expected; the empty list of texts below
        // confirms that.
        ModalAnswerer answerer({});
        const int before = icons()->rowCount();
        whileModal(
            dialog,
            [&] {
                // The Delete key is used because the remove button is disabled for a built-in
                // icon; the key has to respect the same rule.
                gridOf(dialog)->setFocus();
                QTest::keyClick(gridOf(dialog), Qt::Key_Delete);
                dialog.reject();
            },
            [&] { return dialog.execWithSelection(QStringLiteral("grass")); });
        QVERIFY(answerer.texts.isEmpty());
        QCOMPARE(icons()->rowCount(), before);
        QVERIFY(m_library->trash.trashed().isEmpty());
    }

    void opensTheFolderOfThePickedIcon_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("folder");
        // An icon in a sub-folder opens that sub-folder; an icon directly in the icons folder, or
        // a built-in one, which has no file there, opens the icons folder itself.
        QTest::newRow("file in a sub-folder") << "deep" << "sub";
        QTest::newRow("file") << "mypack" << "";
        QTest::newRow("built-in") << "creeper" << "";
    }
    void opensTheFolderOfThePickedIcon()
    {
        QFETCH(QString, key);
        QFETCH(QString, folder);
        // The key leaves the sub-folder out: "sub/deep.png" is found as "deep".
        QVERIFY(m_library->addIcon(QStringLiteral("sub/deep.png"), QColor(10, 200, 10)));
        LinkRecorder catcher({QStringLiteral("file")});
        IconPickerDialog dialog(nullptr, icons());
        whileModal(
            dialog,
            [&] {
                QTest::mouseClick(buttonOf(dialog, "folderButton"), Qt::LeftButton);
                dialog.reject();
            },
            [&] { return dialog.execWithSelection(key); });
        // Both paths are cleaned, so a trailing slash or a "." part makes no difference to the
        // comparison.
        const QString expected = QDir::cleanPath(folder.isEmpty() ? m_library->iconsDir() : QDir(m_library->iconsDir()).filePath(folder));
        QCOMPARE(catcher.opened.size(), 1);
        QCOMPARE(QDir::cleanPath(catcher.opened.first().toLocalFile()), expected);
    }

    void droppedFilesJoinTheLibrary()
    {
        const QString dropped = m_library->path(QStringLiteral("outside/dropped.png"));
        QVERIFY(IconLibraryFixture::writePicture(dropped, QColor(90, 10, 90)));
        IconPickerDialog dialog(nullptr, icons());
        whileModal(
            dialog,
            [&] {
                // Item views take drag and drop through their viewport, so the events go there and
                // not to the list view.
                QWidget *viewport = gridOf(dialog)->viewport();
                QMimeData data;
                data.setUrls({QUrl::fromLocalFile(dropped)});
                const QPoint at = viewport->rect().center();
                // Enter, move and drop come in the order of a real drag, since a view decides on
                // the way whether it accepts the data. The events only point to the mime data,
                // which must outlive them; sendEvent delivers each before it returns.
                QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(viewport, &enter);
                QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(viewport, &move);
                QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(viewport, &drop);
                QTRY_VERIFY(icons()->getIconIndex(QStringLiteral("dropped")) >= 0);
                // The library having the icon is not enough: the filtered grid must show a row for
                // it as well.
                QVERIFY(rowWith(gridOf(dialog), Qt::UserRole, QStringLiteral("dropped")).isValid());
                dialog.reject();
            },
            [&] { return dialog.execWithSelection(QStringLiteral("default")); });
    }
};

// Runs the test slots under a QApplication; the moc output included below belongs to the Q_OBJECT
// class defined in this source file.
QTEST_MAIN(IconPickerDialogTest)
#include "tst_IconPickerDialog.moc"
