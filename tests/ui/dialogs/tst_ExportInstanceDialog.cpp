/*
 * Drives the instance export dialog with real mouse clicks over a temporary instance folder and
 * checks what ends up on disk. init() builds the files, links and icon before each test row;
 * treeOf() and Tree then turn a path such as "minecraft/config" into a row that can be read or
 * clicked. Tests that reach the file question create the objects that answer modal dialogs before
 * OK is pressed, because a modal dialog can hold up the click's own call until it is closed.
 * SaveIcon() is also tested alone, by comparing folder listings from before and after the call.
 */
#include <QApplication>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QTreeView>

#include <functional>
#include <memory>

#include "core/INISettingsObject.h"
#include "game/MinecraftInstance.h"
#include "support/ArchiveContent.h"
#include "support/TestFiles.h"
#include "support/ui/FileDialogAnswerer.h"
#include "support/ui/FileTreeClicks.h"
#include "support/ui/ModalAnswerer.h"
#include "support/ui/ModelRows.h"
#include "support/ui/UiShots.h"
#include "ui/dialogs/ExportInstanceDialog.h"
#include "ui/dialogs/ProgressDialog.h"
#include "ui/icons/IconList.h"
#include "ui/icons/KVLIcon.h"

namespace {

// Adds one square pixmap per size, in the order given. An empty list returns an icon without
// pixmaps, which is how saveIcon() gets an icon that has no sizes.
QIcon sizedIcon(const QList<int> &sizes)
{
    QIcon icon;
    for (int size : sizes) {
        QImage image(size, size, QImage::Format_ARGB32);
        // A QImage made from a size and a format starts with undefined pixels, so it is filled
        // before it becomes a pixmap.
        image.fill(Qt::green);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

}  // namespace

// The instance export over a real instance folder: the tree the player unchecks, the zip read
// back, the ignore file kept for the next export and the icon written beside the files.
class ExportInstanceDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared after m_dir: members are destroyed in reverse order, so the folder outlives the
    // instance and the icon list even without cleanup().
    std::unique_ptr<MinecraftInstance> m_instance;
    std::unique_ptr<IconList> m_icons;

    // Without an argument this is the instance folder itself, with no trailing slash. It reads
    // m_instance, so it works only between init() and cleanup().
    QString root(const QString &relative = QString()) const
    {
        return relative.isEmpty() ? m_instance->instanceRoot() : m_instance->instanceRoot() + "/" + relative;
    }
    // The zip goes to "out", beside the instances folder and not inside it, so an export never
    // finds its own output among the files to pack.
    QString output(const QString &name = QStringLiteral("export.zip")) const { return m_dir->filePath("out/" + name); }

    // Holds borrowed pointers into a dialog, so a Tree must not be used after its dialog is gone.
    struct Tree {
        QTreeView *view = nullptr;
        QAbstractItemModel *model = nullptr;
        QModelIndex row(const QString &relative) const
        {
            // Rows may be added while a folder fills. A persistent index follows such changes,
            // where a plain QModelIndex could go stale between two steps of the loop.
            QPersistentModelIndex index = view->rootIndex();
            for (const QString &name : relative.split('/')) {
                // The folder is opened before its child is waited for, as its rows may arrive only
                // later. For "minecraft/config/kept.cfg" the root, minecraft and config are
                // opened, and the file's row is returned.
                view->expand(index);
                index = ModelRows::waitForChild(*model, index, name);
            }
            return index;
        }
        // An invalid index gives an empty variant, whose number is 0, the value of Qt::Unchecked.
        // A row that was not found therefore reads as unchecked.
        Qt::CheckState state(const QString &relative) const { return Qt::CheckState(row(relative).data(Qt::CheckStateRole).toInt()); }
        void click(const QString &relative) const { FileTreeClicks::clickCheckBox(*view, row(relative)); }
    };

    // Finds the view by its object name, so renaming the widget in the dialog breaks these tests.
    // If there is no such view, both pointers stay null.
    static Tree treeOf(ExportInstanceDialog &dialog)
    {
        Tree tree;
        tree.view = dialog.findChild<QTreeView *>("treeView");
        tree.model = tree.view ? tree.view->model() : nullptr;
        return tree;
    }

    // Clicks the button instead of calling accept() or reject(), so the button's connection and
    // its enabled state are tested too. The box must contain the button asked for.
    static void press(ExportInstanceDialog &dialog, QDialogButtonBox::StandardButton which)
    {
        QTest::mouseClick(dialog.findChild<QDialogButtonBox *>("buttonBox")->button(which), Qt::LeftButton);
    }

private slots:
    // Moves the standard settings and data locations to test folders, so a run does not touch the
    // files of the user who starts it.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Runs before each test function and again for each data row, so no row sees files written by
    // another. If a check fails here, Qt Test skips the test itself.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        // The extra "instances" level lets a link point outside the instance in two ways: to a
        // sibling instance within that folder, or to "elsewhere" beyond it.
        const QString instanceRoot = m_dir->filePath("instances/inst");
        QVERIFY(QDir().mkpath(instanceRoot + "/minecraft"));
        QVERIFY(QDir().mkpath(m_dir->filePath("out")));
        m_instance = std::make_unique<MinecraftInstance>(nullptr, std::make_unique<INISettingsObject>(instanceRoot + "/instance.cfg"), instanceRoot);
        // The slash cannot be part of a file name; zipLacksWhatIsLeftOut() expects it to become a
        // dash in the proposed name.
        m_instance->setName("My/Pack");
        // Each file holds its own path as content. The names mix what the export never offers with
        // near misses: "THUMBS.DB" differs from the hidden names only in case and must stay.
        for (const char *file : {"minecraft/options.txt", "minecraft/logs/latest.log", "minecraft/crash-reports/crash.txt", "minecraft/.fabric/remap",
                                 "minecraft/.cache/c", "minecraft/Thumbs.db", "minecraft/thumbs.db", "minecraft/saves/THUMBS.DB",
                                 "minecraft/config/blocked.cfg", "minecraft/config/kept.cfg"})
            QVERIFY(TestFiles::write(root(QString::fromLatin1(file)), file));
        QVERIFY(TestFiles::write(m_dir->filePath("elsewhere/secret.txt"), "secret"));
        QVERIFY(TestFiles::write(m_dir->filePath("instances/other/shared.txt"), "shared"));
        // QFile::link() takes the target first and the new link second.
        QVERIFY(QFile::link(m_dir->filePath("elsewhere/secret.txt"), root("minecraft/outside.txt")));
        QVERIFY(QFile::link(m_dir->filePath("instances/other/shared.txt"), root("minecraft/shared.txt")));

        // The picture is saved before the list over its folder is built. Its base name, "creeper",
        // is the icon key given to the instance below.
        QImage picture(32, 32, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        QVERIFY(QDir().mkpath(m_dir->filePath("icons")));
        QVERIFY(picture.save(m_dir->filePath("icons/creeper.png")));
        m_icons = std::make_unique<IconList>(QStringList(), m_dir->filePath("icons"));
        m_instance->setIconKey("creeper");
    }

    // Removes message boxes left open by a test, so they cannot get in the way of the next one.
    // topLevelWidgets() returns its list by value, so deleting a box does not disturb the loop.
    void cleanup()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMessageBox *>(widget))
                delete widget;
        }
        // The order matters: QTemporaryDir deletes its folder when destroyed, so the objects that
        // work in that folder go first.
        m_icons.reset();
        m_instance.reset();
        m_dir.reset();
    }

    // What the player unchecks and what is never offered is missing from the zip, and nothing
    // else: a link out of the instances folder is left out and named, one inside is followed.
    void zipLacksWhatIsLeftOut()
    {
        ExportInstanceDialog dialog(m_instance.get(), nullptr, m_icons.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const Tree tree = treeOf(dialog);
        QVERIFY(tree.row("minecraft/config/blocked.cfg").isValid());
        // Unchecks one of the two files in config, which leaves the folder itself partially
        // checked.
        tree.click("minecraft/config/blocked.cfg");
        QCOMPARE(tree.state("minecraft/config"), Qt::PartiallyChecked);
        // child() is asked without waiting, so a "not there" counts only once minecraft is filled;
        // finding blocked.cfg above has already loaded that folder.
        for (const char *hidden : {"logs", "crash-reports", ".fabric", ".cache", "Thumbs.db", "thumbs.db"})
            QVERIFY2(!ModelRows::child(*tree.model, tree.row("minecraft"), QString::fromLatin1(hidden)).isValid(), hidden);
        QVERIFY(tree.row("minecraft/saves/THUMBS.DB").isValid());
        // Delivers pending layout and update events, so the picture shows the final state.
        QCoreApplication::sendPostedEvents();
        UiShots::save(&dialog, "dialogs", "ExportInstanceDialog");

        FileDialogAnswerer files(output());
        ModalAnswerer boxes({QMessageBox::Ok});
        press(dialog, QDialogButtonBox::Ok);
        QTRY_VERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(files.answered);
        QCOMPARE(files.caption, ExportInstanceDialog::tr("Export %1").arg("My/Pack"));
        QCOMPARE(files.proposed, QString("My-Pack.zip"));
        QCOMPARE(files.nameFilters, QStringList{"Zip (*.zip)"});

        const QMap<QString, QByteArray> zip = archiveContent(output());
        // QMap returns its keys sorted, so the expected list is sorted too. The comparison is
        // exact: an extra entry such as .packignore would fail it as surely as a missing one.
        QCOMPARE(zip.keys(), QStringList({"creeper.png", "instance.cfg", "minecraft/config/kept.cfg", "minecraft/options.txt",
                                          "minecraft/saves/THUMBS.DB", "minecraft/shared.txt"}));
        // The link's entry holds the content of its target, so the file was followed and not
        // stored as a link.
        QCOMPARE(zip.value("minecraft/shared.txt"), QByteArray("shared"));
        QCOMPARE(QImage::fromData(zip.value("creeper.png")).pixelColor(3, 3), QColor(Qt::red));
        QCOMPARE(boxes.texts.size(), 1);
        // The box names just the link that was left out, by its path below the instance folder and
        // on a line of its own.
        QVERIFY2(boxes.texts.first().endsWith("\nminecraft/outside.txt"), qPrintable(boxes.texts.first()));
        QCOMPARE(TestFiles::read(root(".packignore")), QByteArray("minecraft/config/blocked.cfg"));
    }

    // The choice survives a Cancel: the next dialog shows the folder unchecked and opens the
    // folder that holds it by itself.
    void cancelKeepsTheChoice()
    {
        {
            // The inner block destroys the first dialog before the second one opens, so the choice
            // can only come back through the instance folder.
            ExportInstanceDialog dialog(m_instance.get(), nullptr, m_icons.get());
            dialog.show();
            const Tree tree = treeOf(dialog);
            tree.click("minecraft/config");
            press(dialog, QDialogButtonBox::Cancel);
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        }
        // Unchecking a whole folder is stored as one line for the folder, not as one for each of
        // its two files.
        QCOMPARE(TestFiles::read(root(".packignore")), QByteArray("minecraft/config"));

        ExportInstanceDialog again(m_instance.get(), nullptr, m_icons.get());
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        const Tree tree = treeOf(again);
        const QPersistentModelIndex minecraft = ModelRows::waitForChild(*tree.model, tree.view->rootIndex(), "minecraft");
        // Checked before a deeper path is looked up: row() opens the folders on its way, so asking
        // for "minecraft/config" first would hide a folder that did not open by itself.
        QTRY_VERIFY(tree.view->isExpanded(minecraft));
        QCOMPARE(tree.state("minecraft"), Qt::PartiallyChecked);
        QCOMPARE(tree.state("minecraft/config"), Qt::Unchecked);
        QCOMPARE(tree.state("minecraft/options.txt"), Qt::Checked);
        QCoreApplication::sendPostedEvents();
        UiShots::save(&again, "dialogs", "ExportInstanceDialog-remembered");
    }

    // Cancelling the file question writes neither a zip nor the icon.
    void cancelledFileQuestion()
    {
        ExportInstanceDialog dialog(m_instance.get(), nullptr, m_icons.get());
        dialog.show();
        FileDialogAnswerer files{QString()};
        press(dialog, QDialogButtonBox::Ok);
        QTRY_VERIFY(files.answered);
        QTRY_VERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // Hidden files are listed too, so a temporary file left under a dotted name would also
        // fail the test.
        QCOMPARE(QDir(m_dir->filePath("out")).entryList(QDir::Files | QDir::Hidden), QStringList());
        QVERIFY(!QFile::exists(root("creeper.png")));
        // The ignore file is written although nothing was unchecked and no zip was made.
        QVERIFY(QFile::exists(root(".packignore")));
    }

    // A chosen name without ".zip" is used as it is.
    void chosenNameUnchanged()
    {
        ExportInstanceDialog dialog(m_instance.get(), nullptr, m_icons.get());
        dialog.show();
        FileDialogAnswerer files(output("backup"));
        ModalAnswerer boxes({QMessageBox::Ok});
        press(dialog, QDialogButtonBox::Ok);
        QTRY_VERIFY(!dialog.isVisible());
        QVERIFY(archiveContent(output("backup")).contains("minecraft/options.txt"));
        QVERIFY(!QFile::exists(output("backup.zip")));
    }

    // Abort keeps the zip of an earlier export as it was, also when it is clicked after the
    // worker has compressed the last file and before the new zip takes the older one's place.
    // The test sets the order itself: it clicks as soon as the worker has taken its first file,
    // some twenty megabytes before its end, and in the second row only once the worker is done,
    // holding the interface thread so that the worker's end is not taken first.
    void abortedExportKeepsTheOlderZip_data()
    {
        QTest::addColumn<bool>("workerDone");
        QTest::newRow("while the files are compressed") << false;
        QTest::newRow("once the zip is built, before it replaces the older one") << true;
    }
    void abortedExportKeepsTheOlderZip()
    {
        QFETCH(bool, workerDone);
        QVERIFY(TestFiles::write(output(), "an older export"));
        auto *random = QRandomGenerator::global();
        // Makes 300 files of 64 KiB, 19,660,800 bytes in all. Random bytes hardly compress, which
        // keeps the worker busy long enough for the click to reach it halfway.
        for (int i = 0; i < 300; ++i) {
            QByteArray bulk(64 * 1024, Qt::Uninitialized);
            // fillRange() counts 32-bit numbers, not bytes: 65,536 / 4 = 16,384 fill the buffer
            // exactly.
            random->fillRange(reinterpret_cast<quint32 *>(bulk.data()), bulk.size() / 4);
            QVERIFY(TestFiles::write(root(QStringLiteral("minecraft/bulk/%1.bin").arg(i)), bulk));
        }

        ExportInstanceDialog dialog(m_instance.get(), nullptr, m_icons.get());
        dialog.show();
        FileDialogAnswerer files(output());
        // QFileDialog asks whether to replace the older zip.
        ModalAnswerer boxes({QMessageBox::Yes});
        // Shows that the click took place. A QVERIFY that fails inside the lambda leaves only the
        // lambda, so without this flag the test could go on as if Abort had been clicked.
        bool aborted = false;
        // A named std::function, so that the lambda can schedule itself again. It captures locals
        // by reference and must not run after the test function has returned.
        std::function<void()> abortOnceShown = [&] {
            // While the file dialog or the replace question is on top, the cast gives null and the
            // function tries again later.
            auto *progress = qobject_cast<ProgressDialog *>(QApplication::activeModalWidget());
            QPushButton *abort = progress ? progress->findChild<QPushButton *>("skipButton") : nullptr;
            auto *bar = progress ? progress->findChild<QProgressBar *>() : nullptr;
            // Once the worker has taken its first file.
            if (!abort || !abort->isVisible() || abort->text() != ProgressDialog::tr("Abort") || !bar || bar->value() <= 0) {
                // Goes back to the event loop instead of waiting here, so that dialogs can open
                // and the worker's progress can arrive between two tries.
                QTimer::singleShot(0, this, abortOnceShown);
                return;
            }
            // Laid out and drawn, so that the click lands on the button.
            QVERIFY(QTest::qWaitForWindowExposed(progress));
            // waitForDone() blocks without handling events, so a finish signal queued for this
            // thread stays queued. mouseClick() then delivers its event directly, and Abort is
            // handled first.
            if (workerDone)
                QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
            QTest::mouseClick(abort, Qt::LeftButton);
            aborted = true;
        };
        // Scheduled before OK is pressed, since the click may not return until the export is over.
        QTimer::singleShot(0, this, abortOnceShown);
        press(dialog, QDialogButtonBox::Ok);
        QTRY_VERIFY(!dialog.isVisible());
        QVERIFY(aborted);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(TestFiles::read(output()), QByteArray("an older export"));
        QCOMPARE(QDir(m_dir->filePath("out")).entryList(QDir::Files | QDir::Hidden), QStringList{"export.zip"});
    }

    // "written" is the one new file expected in the instance folder, or empty for none, and "side"
    // is its edge length. For {16, 64, 32} that is 64, so taking the first or the last size would
    // fail. An icon from a file keeps that file's name, "creeper-file.png", and not the key
    // "creeper".
    void saveIcon_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("variant");
        QTest::addColumn<QList<int>>("sizes");
        QTest::addColumn<QString>("written");
        QTest::addColumn<int>("side");
        QTest::newRow("built in") << "grass" << int(BuiltIn) << QList<int>{} << QString() << 0;
        QTest::newRow("from a file") << "creeper" << int(FromFile) << QList<int>{} << "creeper-file.png" << 32;
        QTest::newRow("in memory, the largest size") << "enderman" << int(Intermediate) << QList<int>{16, 64, 32} << "enderman.png" << 64;
        QTest::newRow("in memory without sizes") << "enderman" << int(Intermediate) << QList<int>{} << QString() << 0;
        QTest::newRow("a key that leaves the folder") << "../evil" << int(Intermediate) << QList<int>{16} << QString() << 0;
        QTest::newRow("a key with a folder") << "sub/evil" << int(Intermediate) << QList<int>{16} << QString() << 0;
    }
    void saveIcon()
    {
        QFETCH(QString, key);
        QFETCH(int, variant);
        QFETCH(QList<int>, sizes);
        QFETCH(QString, written);
        QFETCH(int, side);
        // The folder has to exist: without it a write to "sub/evil.png" would fail by itself, and
        // the test would pass without the key having been refused.
        QVERIFY(QDir().mkpath(root("sub")));
        // The parent folder is listed as well, because "../evil" seen from the instance folder
        // would land there.
        const QStringList before = QDir(m_dir->filePath("instances")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const QStringList beforeInside = QDir(root()).entryList(QDir::Files);
        m_instance->setIconKey(key);
        KVLIcon entry;
        entry.key = key;
        if (variant == BuiltIn) {
            entry.replace(BuiltIn, key);
        } else if (variant == FromFile) {
            QImage picture(32, 32, QImage::Format_ARGB32);
            picture.fill(Qt::red);
            QVERIFY(picture.save(m_dir->filePath("icons/creeper-file.png")));
            entry.replace(FromFile, QIcon(m_dir->filePath("icons/creeper-file.png")), m_dir->filePath("icons/creeper-file.png"));
        } else {
            entry.replace(IconType(variant), sizedIcon(sizes));
        }
        SaveIcon(m_instance.get(), &entry);

        QStringList after = QDir(root()).entryList(QDir::Files);
        for (const QString &file : beforeInside)
            after.removeAll(file);
        // Setting the icon key may write the settings file after the first listing, so
        // instance.cfg does not count as a new file.
        after.removeAll("instance.cfg");
        QCOMPARE(after, written.isEmpty() ? QStringList() : QStringList{written});
        QCOMPARE(QDir(m_dir->filePath("instances")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        QCOMPARE(QDir(root("sub")).entryList(QDir::Files), QStringList());
        if (!written.isEmpty())
            QCOMPARE(QImage(root(written)).size(), QSize(side, side));
    }
};

// Supplies main() with a QApplication, which widgets need. The .moc file is included below because
// the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(ExportInstanceDialogTest)
#include "tst_ExportInstanceDialog.moc"
