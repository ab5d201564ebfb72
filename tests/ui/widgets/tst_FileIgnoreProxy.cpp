/*
 * Runs the export tree end to end: real files in a temporary folder go through QFileSystemModel
 * into FileIgnoreProxy and on to a QTreeView. Tests click check boxes in the view, then read the
 * result from the proxy's check states, its list of blocked paths and filterFile(), which must
 * agree. The file model loads folders in the background, so a test has to expand a folder and wait
 * for its rows before it clicks or reads below it. The whole chain is rebuilt for every test
 * function and data row.
 */
#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <memory>

#include "core/FileIgnoreProxy.h"
#include "support/TestFiles.h"
#include "support/ui/FileTreeClicks.h"
#include "support/ui/UiShots.h"
#include "ui/widgets/FastFileIconProvider.h"

// The checkable folder tree of the exports over a real folder, clicked in a real tree view.
class FileIgnoreProxyTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // The model keeps only a pointer to the icon provider, so it is declared first and outlives
    // the model.
    FastFileIconProvider m_icons;
    std::unique_ptr<QFileSystemModel> m_model;
    std::unique_ptr<FileIgnoreProxy> m_proxy;
    // Watches the proxy during a whole test and turns a broken model rule, such as a wrong row
    // signal, into a test failure.
    std::unique_ptr<QAbstractItemModelTester> m_tester;
    std::unique_ptr<QTreeView> m_view;

    QString path(const QString &relative) const { return m_dir->filePath(relative); }

    // The proxy row of a path below the root, once the model has loaded its folder.
    QModelIndex row(const QString &relative)
    {
        const QModelIndex source = m_model->index(path(relative));
        return m_proxy->mapFromSource(source);
    }

    // Opens the folder in the view and waits until its rows are there.
    bool expand(const QString &relative, int rows)
    {
        m_view->expand(row(relative));
        // Waiting runs the event loop, which the model needs to deliver the rows it gathers in
        // another thread. The count is that of the proxy, so ignored entries must be left out of
        // it; any other number ends in false after ten seconds.
        return QTest::qWaitFor([&] { return m_proxy->rowCount(row(relative)) == rows; }, 10000);
    }

    Qt::CheckState state(const QString &relative)
    {
        // An invalid index gives an empty QVariant, which reads as 0, the value of Qt::Unchecked.
        // Expand the parent folder first, or a check for Unchecked passes without a row.
        return static_cast<Qt::CheckState>(row(relative).data(Qt::CheckStateRole).toInt());
    }

    void click(const QString &relative) { FileTreeClicks::clickCheckBox(*m_view, row(relative)); }

    // Keeps the order of the proxy's rows, which the sorting test compares.
    QStringList rowNames(const QModelIndex &parent)
    {
        QStringList names;
        for (int i = 0; i < m_proxy->rowCount(parent); ++i)
            names << m_proxy->index(i, 0, parent).data().toString();
        return names;
    }

private slots:
    // Test mode sends the standard paths to separate test locations, away from the user's own
    // settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        // Thumbs.db and THUMBS.DB are two entries only where the file system tells case apart; the
        // row count at the end of this method relies on that.
        for (const char *file : {"a/b/f1", "a/bc/f2", "a/bc/g", "a/x", "b", "logs/latest.log", "Thumbs.db", "THUMBS.DB", "mod.pw.toml",
                                 "file10", "File3", "file2", "big", "dirZ/y", "dirA/y"})
            QVERIFY(TestFiles::write(path(QString::fromLatin1(file)), "x"));
        // These two get sizes of their own, 5000 and 300 bytes, while the other files stay at one
        // byte. Sorting by size thus meets both different sizes and ties.
        QVERIFY(TestFiles::write(path("big"), QByteArray(5000, 'x')));
        QVERIFY(TestFiles::write(path("file10"), QByteArray(300, 'x')));

        m_model = std::make_unique<QFileSystemModel>();
        m_model->setIconProvider(&m_icons);
        m_proxy = std::make_unique<FileIgnoreProxy>(m_dir->path());
        m_proxy->setSourceModel(m_model.get());
        // The ignore rules are in place before setRootPath() starts the loading, so the first rows
        // to arrive are already filtered by them.
        m_proxy->ignoredNames << "Thumbs.db";
        m_proxy->ignoredSuffixes << ".pw.toml";
        m_proxy->ignoredPaths.insert("logs");
        m_tester = std::make_unique<QAbstractItemModelTester>(m_proxy.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        m_view = std::make_unique<QTreeView>();
        m_view->setModel(m_proxy.get());
        m_view->setSortingEnabled(true);
        m_view->sortByColumn(0, Qt::AscendingOrder);
        m_model->setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::AllDirs | QDir::Hidden);
        m_model->setRootPath(m_dir->path());
        // The view knows only proxy indexes, so the folder's index in the file model has to be
        // mapped.
        m_view->setRootIndex(m_proxy->mapFromSource(m_model->index(m_dir->path())));
        m_view->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        m_view->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        m_view->resize(500, 400);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        // Twelve entries lie at the top; logs, Thumbs.db and mod.pw.toml are ignored, which leaves
        // nine.
        QTRY_COMPARE_WITH_TIMEOUT(m_proxy->rowCount(m_view->rootIndex()), 9, 10000);
    }

    void cleanup()
    {
        // Users go before what they use: the view and the tester refer to the proxy, the proxy to
        // the model, and the model to the folder on disk.
        m_view.reset();
        m_tester.reset();
        m_proxy.reset();
        m_model.reset();
        m_dir.reset();
    }

    // Unchecking a folder leaves it and its rows out and marks its parent partly checked;
    // checking it again takes everything back.
    void uncheckAndCheckAFolder()
    {
        QVERIFY(expand("a", 3));
        QVERIFY(expand("a/b", 1));
        click("a/b");
        QCOMPARE(state("a/b"), Qt::Unchecked);
        // f1 was never clicked itself; it takes its state from the folder above it.
        QCOMPARE(state("a/b/f1"), Qt::Unchecked);
        QCOMPARE(state("a"), Qt::PartiallyChecked);
        QCOMPARE(state("a/x"), Qt::Checked);
        QVERIFY(m_proxy->filterFile(QFileInfo(path("a/b/f1"))));
        // "a/bc/f2" begins with the letters "a/b" but does not lie in that folder, so paths must
        // be matched by whole names and not as plain text.
        QVERIFY(!m_proxy->filterFile(QFileInfo(path("a/bc/f2"))));
        // A partly checked folder is worth opening, since its rows differ; a folder left out as a
        // whole is not.
        QVERIFY(m_proxy->shouldExpand(row("a")));
        QVERIFY(!m_proxy->shouldExpand(row("a/b")));
        QCoreApplication::sendPostedEvents();
        UiShots::save(m_view.get(), "dialogs", "FileIgnoreProxy");

        click("a/b");
        QCOMPARE(state("a/b"), Qt::Checked);
        QCOMPARE(state("a/b/f1"), Qt::Checked);
        QCOMPARE(state("a"), Qt::Checked);
        QCOMPARE(m_proxy->blockedPaths(), QStringList());
    }

    // Checking one file inside a left-out folder keeps every other row of the way out, also
    // the sibling whose name begins the name on the way ("a/b" on the way to "a/bc").
    void checkingInsideALeftOutFolder()
    {
        QVERIFY(expand("a", 3));
        QVERIFY(expand("a/bc", 2));
        // The click leaves out the whole of "a", so the next one has to split that into finer
        // entries.
        click("a");
        QCOMPARE(state("a/bc/f2"), Qt::Unchecked);
        click("a/bc/f2");
        QCOMPARE(state("a/bc/f2"), Qt::Checked);
        QCOMPARE(state("a/bc/g"), Qt::Unchecked);
        QCOMPARE(state("a/bc"), Qt::PartiallyChecked);
        QCOMPARE(state("a/b"), Qt::Unchecked);
        QCOMPARE(state("a/x"), Qt::Unchecked);
        QCOMPARE(state("a"), Qt::PartiallyChecked);
        // On the way to f2, "a" gives way to its other rows "a/b" and "a/x", and "a/bc" to its
        // other row "a/bc/g". No entry may remain for "a" or "a/bc", as either would leave f2 out
        // again.
        QCOMPARE(m_proxy->blockedPaths(), QStringList({"a/b", "a/bc/g", "a/x"}));
        QVERIFY(m_proxy->filterFile(QFileInfo(path("a/b/f1"))));
        QVERIFY(!m_proxy->filterFile(QFileInfo(path("a/bc/f2"))));
    }

    // Checking a partly checked folder drops every entry below it.
    void checkingAPartlyCheckedFolder()
    {
        QVERIFY(expand("a", 3));
        click("a/x");
        click("a/b");
        QCOMPARE(state("a"), Qt::PartiallyChecked);
        // A click on a partly checked box has to lead to Checked, not to Unchecked.
        click("a");
        QCOMPARE(state("a"), Qt::Checked);
        QCOMPARE(state("a/x"), Qt::Checked);
        QCOMPARE(m_proxy->blockedPaths(), QStringList());
    }

    void ignoredEntries_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("ignored");
        QTest::newRow("listed name") << "Thumbs.db" << true;
        // Listed names are compared with case, so the capital spelling stays in the tree.
        QTest::newRow("the name in capitals") << "THUMBS.DB" << false;
        QTest::newRow("ending") << "mod.pw.toml" << true;
        QTest::newRow("ignored folder") << "logs" << true;
        QTest::newRow("below the ignored folder") << "logs/latest.log" << true;
        QTest::newRow("plain file") << "b" << false;
    }
    void ignoredEntries()
    {
        QFETCH(QString, file);
        QFETCH(bool, ignored);
        QCOMPARE(m_proxy->filterFile(QFileInfo(path(file))), ignored);
        // Only top-level entries can be among the root's rows, so the entry below logs is tested
        // through filterFile() alone.
        if (!file.contains('/'))
            QCOMPARE(rowNames(m_view->rootIndex()).contains(file), !ignored);
    }

    // The ignore file: entries depth first in code-unit order, one line feed between them and
    // none at the end; read back without trimming anything.
    void ignoreFileFormat()
    {
        QVERIFY(expand("a", 3));
        // Clicked in the opposite order to the one expected in the file, so the order of clicks
        // cannot pass for the sorted one.
        click("b");
        click("a/x");
        const QString file = path("ignore");
        m_proxy->saveBlockedPathsToFile(file);
        QCOMPARE(TestFiles::read(file), QByteArray("a/x\nb"));

        QVERIFY(TestFiles::write(file, "a/x\r\nb\r\n"));
        m_proxy->loadBlockedPathsFromFile(file);
        // Loading replaces the entries left by the clicks. The carriage return stays part of each
        // entry, so "b\r" does not match the file b, which remains checked; the line feed at the
        // end adds no empty entry.
        QCOMPARE(m_proxy->blockedPaths(), QStringList({"a/x\r", "b\r"}));
        QVERIFY(!m_proxy->filterFile(QFileInfo(path("b"))));
        QCOMPARE(state("b"), Qt::Checked);

        // A later folder entry replaces the finer ones read before it; a missing file changes nothing.
        QVERIFY(TestFiles::write(file, "a/x\n\na/b/f1\na\n"));
        m_proxy->loadBlockedPathsFromFile(file);
        // The empty line leaves no entry, and "a" takes the place of both "a/x" and "a/b/f1".
        QCOMPARE(m_proxy->blockedPaths(), QStringList({"a"}));
        m_proxy->loadBlockedPathsFromFile(path("missing"));
        QCOMPARE(m_proxy->blockedPaths(), QStringList({"a"}));
        QCOMPARE(state("a"), Qt::Unchecked);
    }

    void sorting_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("expected");
        // Folders come before files. Case is ignored and digits count as numbers, so File3 stands
        // between file2 and file10.
        QTest::newRow("name ascending") << 0 << int(Qt::AscendingOrder)
                                        << QStringList{"a", "dirA", "dirZ", "b", "big", "file2", "File3", "file10", "THUMBS.DB"};
        // The names turn round within the folders and within the files, but the folders stay on
        // top.
        QTest::newRow("name descending") << 0 << int(Qt::DescendingOrder)
                                         << QStringList{"dirZ", "dirA", "a", "THUMBS.DB", "file10", "File3", "file2", "big", "b"};
        // Files of one byte tie and fall back to their names; file10 with 300 bytes and big with
        // 5000 follow.
        QTest::newRow("size ascending") << 1 << int(Qt::AscendingOrder)
                                        << QStringList{"a", "dirA", "dirZ", "b", "file2", "File3", "THUMBS.DB", "file10", "big"};
        // Only the sizes turn round: folders and tied files keep their ascending names.
        QTest::newRow("size descending") << 1 << int(Qt::DescendingOrder)
                                         << QStringList{"a", "dirA", "dirZ", "big", "file10", "b", "file2", "File3", "THUMBS.DB"};
    }
    void sorting()
    {
        QFETCH(int, column);
        QFETCH(int, order);
        QFETCH(QStringList, expected);
        m_view->sortByColumn(column, Qt::SortOrder(order));
        QCOMPARE(rowNames(m_view->rootIndex()), expected);
    }

    void sizes_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("nothing") << 0 << FileIgnoreProxy::tr("%Ln bytes", "file size", 0);
        // Without a translator tr() puts the number into the source text and picks no plural form,
        // so one byte needs a source text of its own.
        QTest::newRow("one") << 1 << FileIgnoreProxy::tr("%Ln byte", "file size", 1);
        QTest::newRow("two") << 2 << FileIgnoreProxy::tr("%Ln bytes", "file size", 2);
        QTest::newRow("just under a kibibyte") << 1023 << FileIgnoreProxy::tr("%Ln bytes", "file size", 1023);
        // Larger sizes are in units of the interface language, whatever the system speaks.
        QTest::newRow("several kibibytes") << 5000 << "4.88 " + QCoreApplication::translate("StringUtils", "KiB");
        // Two decimals are kept: 5000 / 1024 is 4.88, and this row is exactly 3 MiB.
        QTest::newRow("several mebibytes") << 3 * 1024 * 1024 << "3.00 " + QCoreApplication::translate("StringUtils", "MiB");
    }
    // The size column counts bytes as the language does: one byte, two bytes.
    void sizes()
    {
        QFETCH(int, bytes);
        QFETCH(QString, shown);
        QVERIFY(TestFiles::write(path("sizes/file"), QByteArray(bytes, 'x')));
        // The folder is made after the model has loaded the root, so its row turns up only once
        // the model notices the change.
        QTRY_VERIFY_WITH_TIMEOUT(row("sizes").isValid(), 10000);
        QVERIFY(expand("sizes", 1));
        // Looks the row up afresh on every try, because it may not be there yet; the empty text
        // given meanwhile keeps the wait going.
        const auto sizeShown = [this] {
            const QModelIndex file = row("sizes/file");
            return file.isValid() ? file.sibling(file.row(), 1).data().toString() : QString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(sizeShown(), shown, 10000);
    }

    // Only the name and the size show.
    void columns()
    {
        // QFileSystemModel itself has four columns; type and date must not come through.
        QCOMPARE(m_proxy->columnCount(m_view->rootIndex()), 2);
        QCOMPARE(m_proxy->headerData(1, Qt::Horizontal).toString(), m_model->headerData(1, Qt::Horizontal).toString());
    }
};

QTEST_MAIN(FileIgnoreProxyTest)
#include "tst_FileIgnoreProxy.moc"
