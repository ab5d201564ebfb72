/*
 * Drives a ReviewMessageBox through its widgets and checks what it shows, what it copies and which
 * resources it reports as deselected. Each test builds its own box, appends res_info entries and
 * then finds rows, buttons and labels by text or object name. The helpers above the class do that
 * lookup and send the key presses, so the tests depend on those object names and on column 0
 * holding the row text. Expected strings go through the same translation context as the box, which
 * keeps the comparisons valid in another interface language.
 */
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTreeWidget>

#include "support/ui/UiShots.h"
#include "ui/download/ReviewMessageBox.h"

namespace {

using Info = ReviewMessageBox::res_info;

// A row or title as the box words it in the interface language.
QString shown(const char *text, const QString &value = {})
{
    // The text must match the source string in the ReviewMessageBox context, or the lookup falls
    // back to the text itself. With a value, "Filename: %1" and "d.jar" give "Filename: d.jar"
    // when untranslated; a null value leaves the text without substitution.
    const QString translated = QCoreApplication::translate("ReviewMessageBox", text);
    return value.isNull() ? translated : translated.arg(value);
}

QTreeWidget *tree(QWidget *box)
{
    return box->findChild<QTreeWidget *>(QStringLiteral("modTreeWidget"));
}

QPushButton *toggle(QWidget *box)
{
    return box->findChild<QPushButton *>(QStringLiteral("toggleDepsButton"));
}

QTreeWidgetItem *row(QWidget *box, const QString &name)
{
    // Without Qt::MatchRecursive only top-level items are searched, so "Sodium" finds the
    // resource's own row and not a child that names it. A missing name gives nullptr, which
    // callers use unchecked.
    const auto found = tree(box)->findItems(name, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

// Ticks or unticks a top-level row the way a player does: Space on the current row.
void flip(QWidget *box, const QString &name)
{
    QTreeWidget *list = tree(box);
    list->setFocus();
    // The key press acts on the current item, so the row has to be made current before Space is
    // sent.
    list->setCurrentItem(row(box, name), 0);
    QTest::keyClick(list, Qt::Key_Space);
}

QStringList childTexts(QTreeWidgetItem *item)
{
    // Collects direct children only, in display order; grandchildren such as the names under
    // "Required by:" need a second call.
    QStringList texts;
    for (int i = 0; i < item->childCount(); ++i)
        texts << item->child(i)->text(0);
    return texts;
}

}  // namespace

class ReviewMessageBoxTest : public QObject {
    Q_OBJECT

private slots:
    // Redirects the standard paths to test locations before any box is created, keeping the user's
    // real settings and data out of the run.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void rowsShowTheirDetailsAndDependencies()
    {
        QWidget parent;
        // The stack-allocated parent owns the box and deletes it at the end of the test, so no
        // smart pointer is used here.
        ReviewMessageBox *box = ReviewMessageBox::create(&parent, "Confirm mods to download");
        QCOMPARE(box->parent(), &parent);
        QCOMPARE(box->windowTitle(), QString("Confirm mods to download"));
        // Replaces the title given to create() and puts the resource word into the labels.
        box->retranslateUi("mods");
        QCOMPARE(box->windowTitle(), shown("Confirm %1 selection", "mods"));
        QCOMPARE(box->findChild<QLabel *>("explainLabel")->text(), shown("You're about to download the following %1:", "mods"));
        QCOMPARE(box->findChild<QLabel *>("onlyCheckedLabel")->text(), shown("Only %1 with a check will be downloaded!", "mods"));

        box->appendResource(Info{ "Sodium", "sodium-0.5.jar", "modrinth", {}, "release", true });
        box->appendResource(Info{ "Fabric API", "fabric-api.jar", "modrinth", { "Sodium" }, "beta", true });
        box->appendResource(Info{ "Cloth Config", "cloth.jar", "curseforge", { "A", "B", "C" }, "alpha", false });

        QTreeWidgetItem *plain = row(box, "Sodium");
        QCOMPARE(childTexts(plain), (QStringList{ shown("Filename: %1", "sodium-0.5.jar"), shown("Provider: %1", "modrinth"), shown("Version Type: %1", "release") }));
        QCOMPARE(plain->checkState(0), Qt::Checked);
        QVERIFY(plain->toolTip(0).isEmpty());

        QTreeWidgetItem *one = row(box, "Fabric API");
        // A single requiring name is written inline and sits before the version type, giving four
        // children instead of three.
        QCOMPARE(childTexts(one), (QStringList{ shown("Filename: %1", "fabric-api.jar"), shown("Provider: %1", "modrinth"), shown("Required by: %1", "Sodium"),
                                                shown("Version Type: %1", "beta") }));

        QTreeWidgetItem *three = row(box, "Cloth Config");
        // With several names, the child at index 2 becomes a bare heading and the names move one
        // level below it.
        QCOMPARE(childTexts(three).at(2), QString(QCoreApplication::translate("ReviewMessageBox", "Required by:")));
        QCOMPARE(childTexts(three->child(2)), (QStringList{ "A", "B", "C" }));
        QCOMPARE(three->checkState(0), Qt::Unchecked);
        QCOMPARE(three->toolTip(0), QString(QCoreApplication::translate("ReviewMessageBox", "Mod was disabled as it may be already installed.")));
        // An invalid QVariant means the detail row has no check state at all, which differs from
        // being unticked.
        QCOMPARE(three->child(0)->data(0, Qt::CheckStateRole), QVariant());

        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box));
        QVERIFY(toggle(box)->isVisible());
        three->setExpanded(true);
        three->child(2)->setExpanded(true);
        UiShots::save(box, "download", "ReviewMessageBox-dependencies");
        // The entry appended with false as its last field counts as deselected without any click.
        QCOMPARE(box->deselectedResources(), QStringList{ "Cloth Config" });
    }

    void withoutDependenciesTheToggleStaysHidden()
    {
        ReviewMessageBox *box = ReviewMessageBox::create(nullptr, "t");
        // No parent was passed, so the test has to own the box itself.
        std::unique_ptr<ReviewMessageBox> owner(box);
        box->retranslateUi("resource packs");
        box->appendResource(Info{ "Faithful", "faithful.zip", "curseforge", {}, "release", true });
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box));
        QVERIFY(!toggle(box)->isVisible());
        UiShots::save(box, "download", "ReviewMessageBox-plain");
    }

    // The flag starts ticked, so the first press unticks every dependency row whatever the
    // player did to them; the second ticks them again. Direct picks are left alone.
    void toggleFlipsDependencyRowsOnly()
    {
        std::unique_ptr<ReviewMessageBox> box(ReviewMessageBox::create(nullptr, "t"));
        box->appendResource(Info{ "mine", "m.jar", "modrinth", {}, "release", true });
        box->appendResource(Info{ "depA", "a.jar", "modrinth", { "mine" }, "release", false });
        box->appendResource(Info{ "depB", "b.jar", "modrinth", { "mine" }, "release", true });
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));

        flip(box.get(), "mine");
        // "mine" was just unticked and "depA" started that way, while "depB" is still ticked. The
        // list follows the order of appending.
        QCOMPARE(box->deselectedResources(), (QStringList{ "mine", "depA" }));
        QTest::mouseClick(toggle(box.get()), Qt::LeftButton);
        QCOMPARE(box->deselectedResources(), (QStringList{ "mine", "depA", "depB" }));
        QTest::mouseClick(toggle(box.get()), Qt::LeftButton);
        QCOMPARE(box->deselectedResources(), QStringList{ "mine" });
    }

    void copyTakesTheRawValue_data()
    {
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QString>("copied");
        // The first path element names a top-level row and the rest are child texts to descend
        // through. Labelled rows copy just the value, "d.jar" here, while the heading over several
        // names copies its own text.
        QTest::newRow("file name") << QStringList{ "dep", shown("Filename: %1", "d.jar") } << "d.jar";
        QTest::newRow("top row") << QStringList{ "dep" } << "dep";
        QTest::newRow("required by several") << QStringList{ "dep", shown("Required by:") } << shown("Required by:");
        QTest::newRow("one requiring pick") << QStringList{ "solo", shown("Required by: %1", "x") } << "x";
    }

    void copyTakesTheRawValue()
    {
        QFETCH(QStringList, path);
        QFETCH(QString, copied);
        std::unique_ptr<ReviewMessageBox> box(ReviewMessageBox::create(nullptr, "t"));
        box->appendResource(Info{ "dep", "d.jar", "modrinth", { "x", "y" }, "release", true });
        box->appendResource(Info{ "solo", "s.jar", "modrinth", { "x" }, "release", true });
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        QApplication::setActiveWindow(box.get());

        QTreeWidgetItem *item = row(box.get(), path.takeFirst());
        for (const QString &text : path) {
            for (int i = 0; i < item->childCount(); ++i) {
                if (item->child(i)->text(0) == text)
                    item = item->child(i);
            }
        }
        // A child text that matched nothing would leave item on its parent, so this stops the test
        // before it copies from the wrong row.
        if (!path.isEmpty())
            QCOMPARE(item->text(0), path.last());
        // Empties the clipboard so text left by an earlier data row cannot satisfy the comparison.
        QApplication::clipboard()->clear();
        tree(box.get())->setCurrentItem(item, 0);
        tree(box.get())->setFocus();
        QTest::keySequence(tree(box.get()), QKeySequence::Copy);
        // Retries for a while, because the clipboard may not be updated the moment the key press
        // returns.
        QTRY_COMPARE(QApplication::clipboard()->text(), copied);
    }

    void buttonsEndTheBox_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }

    void buttonsEndTheBox()
    {
        QFETCH(bool, ok);
        std::unique_ptr<ReviewMessageBox> box(ReviewMessageBox::create(nullptr, "t"));
        box->appendResource(Info{ "a", "a.jar", "modrinth", {}, "release", true });
        QVERIFY(box->isModal());
        // show() returns at once, unlike exec(), so the test can go on to click a button and read
        // result() afterwards.
        box->show();
        auto *buttons = box->findChild<QDialogButtonBox *>("buttonBox");
        QCOMPARE(buttons->button(QDialogButtonBox::Ok)->text(), QString(QCoreApplication::translate("ReviewMessageBox", "OK")));
        QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), QString(QCoreApplication::translate("ReviewMessageBox", "Cancel")));
        QTest::mouseClick(buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel), Qt::LeftButton);
        QCOMPARE(box->result(), ok ? int(QDialog::Accepted) : int(QDialog::Rejected));
        // Ending the box either way leaves the ticks alone, so the one ticked resource is still
        // not reported after Cancel.
        QVERIFY(box->deselectedResources().isEmpty());
    }
};

// Supplies main() with the application object the widgets need. The .moc include must follow
// because the Q_OBJECT class is defined in this source file rather than a header.
QTEST_MAIN(ReviewMessageBoxTest)
#include "tst_ReviewMessageBox.moc"
