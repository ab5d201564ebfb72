/*
 * Drives the folder model over temporary folders through listing, parsing, toggling, installing,
 * deleting, watching and sorting. Small subclasses override the model's hooks to count merges,
 * record tickets or make a parse or preparation step fail. Scans and parses end later than the
 * call that starts them, so tests wait for updateFinished, for scanned() or in a polling QTRY
 * macro before they look at rows. init() only chooses a new path for each test; the folder itself
 * appears when a model is built on it or a file is written into it.
 */
#include <QDir>
#include <QMimeData>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "ContentFixture.h"
#include "content/ResourceFolderModel.h"
#include "content/ShaderPackFolderModel.h"
#include "support/TestFiles.h"
#include "support/TrashInTempDir.h"

using namespace content_fixture;

namespace {

// Reads nothing; fails for files whose name says so, as an unreadable pack would.
class FakeParseTask : public Task {
public:
    explicit FakeParseTask(bool fail) : m_fail(fail) {}

protected:
    void executeTask() override
    {
        if (m_fail)
            emitFailed("unreadable");
        else
            emitSucceeded();
    }

private:
    bool m_fail;
};

// Counts finished scans that reach the merge, not requests for one, and notes the ticket counter
// each time a parse is asked for.
class ParsingModel : public ResourceFolderModel {
public:
    using ResourceFolderModel::ResourceFolderModel;
    int scans = 0;
    QList<int> tickets;

protected:
    Task *createParseTask(const Resource::Ptr &resource) override
    {
        // Only reads the counter. A list without gaps or repeats therefore shows that the base
        // class raises it once per parse.
        tickets.append(m_nextResolutionTicket.load());
        // The name decides the outcome: bad.zip fails, good.zip succeeds.
        return new FakeParseTask(resource->name().startsWith("bad"));
    }
    void onUpdateSucceeded() override
    {
        ++scans;
        // This override would otherwise replace what the model itself does with a finished scan,
        // and no rows would appear.
        ResourceFolderModel::onUpdateSucceeded();
    }
};

class FailingStep : public Task {
protected:
    void executeTask() override { emitFailed("cannot prepare"); }
};

// A folder whose preparation step before each scan fails.
class UnpreparedModel : public ResourceFolderModel {
public:
    using ResourceFolderModel::ResourceFolderModel;
    // Stays 0 as long as a failed preparation keeps the scan from reaching its success hook; the
    // base hook is left out on purpose of the count, so rows cannot appear through it.
    int merges = 0;

protected:
    Task *createPreUpdateTask() override { return new FailingStep; }
    void onUpdateSucceeded() override { ++merges; }
};

QStringList ids(const ResourceFolderModel &model)
{
    QStringList result;
    for (const Resource *resource : model.allResources())
        result << resource->internalId();
    // Sorted so that comparisons do not depend on the order of the model's rows.
    result.sort();
    return result;
}

}  // namespace

class ResourceFolderModelTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;
    int m_case = 0;
    QDir m_dir;
    // Held by pointer so that it is built in initTestCase(), after test mode is switched on, and
    // lasts until the test object is destroyed.
    std::unique_ptr<TrashInTempDir> m_trash;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        m_trash = std::make_unique<TrashInTempDir>();
    }
    // The extra level leaves room beside the folder; the install test puts its source files at
    // <case>/source.
    void init() { m_dir = QDir(m_tmp.filePath(QString::number(++m_case) + "/resources")); }

    void listsTheFolderAndMergesChanges()
    {
        ParsingModel model(m_dir, nullptr, true, true);
        // Nothing has been written yet, so it is the model's constructor that creates the folder.
        QVERIFY(m_dir.exists());
        QVERIFY(TestFiles::write(m_dir.filePath("a.jar")));
        QVERIFY(TestFiles::write(m_dir.filePath("b.zip")));
        QVERIFY(TestFiles::write(m_dir.filePath(".hidden")));
        QVERIFY(scanned(model));
        QCOMPARE(ids(model), (QStringList{"a.jar", "b.zip"}));
        // Parses go on after the scan has ended; waiting lets the second scan start from a settled
        // model.
        QTRY_VERIFY_WITH_TIMEOUT(!model.hasPendingParseTasks(), 30000);
        const Resource::Ptr a = model.find("a.jar");
        // Keeping the old object alive matters for the later pointer comparison: a new object
        // cannot be given the same address meanwhile.
        const Resource::Ptr b = model.find("b.zip");
        QVERIFY(a && b && !model.find("c.jar"));

        // Unchanged files keep their objects; a touched one gets a new object and a new parse.
        QFile touched(m_dir.filePath("b.zip"));
        // Qt sets file times only on an open file. Going back a full hour makes the change visible
        // however coarse the file system's time stamps are.
        QVERIFY(touched.open(QIODevice::ReadWrite));
        QVERIFY(touched.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        touched.close();
        // Renamed behind the model's back, so the next scan meets an id it has not seen and makes
        // a new resource for it.
        QVERIFY(QFile::rename(m_dir.filePath("a.jar"), m_dir.filePath("a.jar.disabled")));
        QVERIFY(TestFiles::write(m_dir.filePath("c.jar")));
        QVERIFY(scanned(model));
        QCOMPARE(ids(model), (QStringList{"a.jar.disabled", "b.zip", "c.jar"}));
        QVERIFY(model.find("b.zip") != b);
        QCOMPARE(model.find("a.jar.disabled") == nullptr, false);
        // a and b, then the touched b, a.jar.disabled and c: one ticket each, never reused.
        QCOMPARE(model.tickets, (QList<int>{0, 1, 2, 3, 4}));
        QCOMPARE(model.rowCount(), 3);
    }

    void requestsDuringAScanGiveOneMoreScan()
    {
        ParsingModel model(m_dir, nullptr, false, true);
        QSignalSpy finished(&model, &ResourceFolderModel::updateFinished);
        // Only the call that starts a scan returns true. The three refused ones are remembered as
        // a single repeat: 1 scan + 1 repeat = 2 merges, with one updateFinished after the last.
        QVERIFY(model.update());
        QVERIFY(!model.update());
        QVERIFY(!model.update());
        QVERIFY(!model.update());
        QVERIFY(finished.wait(30000));
        QCOMPARE(model.scans, 2);
        QCOMPARE(finished.count(), 1);
    }

    void aModelDestroyedDuringAScanWaitsForIt()
    {
        // The shader-pack scan runs behind its migration step, handed back to this thread by
        // the pool: it must not outlive the model it builds resources for.
        QVERIFY(TestFiles::write(m_dir.filePath("a.zip")));
        QVERIFY(TestFiles::write(m_dir.filePath(".index/old.pw.toml")));
        {
            ShaderPackFolderModel model(m_dir, nullptr, true, true);
            QVERIFY(model.update());
            // Leaves a repeat waiting as well, so the destructor meets both a running scan and a
            // queued request.
            QVERIFY(!model.update());
        }
        // Delivers what is still queued for this thread, so that a callback which outlived the
        // model would show up here.
        QCoreApplication::processEvents();
        // The migration step ran to its end before the model was gone: the record has moved up out
        // of .index, and .index is removed.
        QVERIFY(QFileInfo::exists(m_dir.filePath("old.pw.toml")));
        QVERIFY(!QFileInfo::exists(m_dir.filePath(".index")));
    }

    void aFailedPreparationStillEndsTheScanCycle()
    {
        UnpreparedModel model(m_dir, nullptr, false, true);
        QVERIFY(TestFiles::write(m_dir.filePath("a.zip")));
        QVERIFY(scanned(model));
        // The second round is the real check. Had the first failure left the cycle open, the model
        // would still take itself to be scanning.
        QVERIFY(scanned(model));
        QCOMPARE(model.merges, 0);
        QCOMPARE(model.rowCount(), 0);
    }

    void aFailedParseDropsOnlyItsRow()
    {
        ParsingModel model(m_dir, nullptr, false, true);
        QVERIFY(TestFiles::write(m_dir.filePath("bad.zip")));
        QVERIFY(TestFiles::write(m_dir.filePath("good.zip")));
        QSignalSpy parsed(&model, &ResourceFolderModel::parseFinished);
        QVERIFY(scanned(model));
        // Two signals for two files: a failed parse reports its end just as a successful one does.
        QTRY_COMPARE_WITH_TIMEOUT(parsed.count(), 2, 30000);
        QCOMPARE(ids(model), QStringList{"good.zip"});
        // The row goes, but the file must stay on disk.
        QVERIFY(QFileInfo::exists(m_dir.filePath("bad.zip")));
    }

    void togglesThroughTheCheckBox()
    {
        // Declared before the model, which keeps a pointer to it, so that it is destroyed after
        // the model.
        FakeOwner owner;
        owner.root = m_dir.absolutePath();
        ResourceFolderModel model(m_dir, &owner, false, true);
        QVERIFY(TestFiles::write(m_dir.filePath("a.jar")));
        QVERIFY(scanned(model));
        // Reused after the renames. That works because the folder holds one file, whose row stays
        // 0 whatever its name.
        const QModelIndex check = model.index(0, 0);
        QCOMPARE(model.data(check, Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
        QVERIFY(model.setData(check, Qt::Unchecked, Qt::CheckStateRole));
        QCOMPARE(model.data(check, Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
        QCOMPARE(model.data(model.index(0, 0), Qt::ToolTipRole).toString(), QStringLiteral("a.jar.disabled"));
        QVERIFY(QFileInfo::exists(m_dir.filePath("a.jar.disabled")));

        // A running game without anyone to ask: nothing is renamed.
        owner.running = true;
        // The same call succeeds below once a callback answers yes; without one, a running game
        // means no.
        QVERIFY(!model.setData(check, Qt::Checked, Qt::CheckStateRole));
        QVERIFY(QFileInfo::exists(m_dir.filePath("a.jar.disabled")));
        model.setConfirmToggleWhileRunning([] { return true; });
        QVERIFY(model.setData(check, Qt::Checked, Qt::CheckStateRole));
        QVERIFY(QFileInfo::exists(m_dir.filePath("a.jar")));
        QVERIFY(!model.headerData(5, Qt::Horizontal).isValid());
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Name"));
    }

    void installsUninstallsAndDeletes()
    {
        ResourceFolderModel model(m_dir, nullptr, true, true);
        // init() has already raised the counter, so this is the sibling of the current test's
        // folder.
        const QString source = m_tmp.filePath(QString::number(m_case) + "/source");
        QVERIFY(TestFiles::write(source + "/a.jar", "new"));
        QVERIFY(TestFiles::write(source + "/pack/pack.mcmeta"));
        QVERIFY(TestFiles::write(m_dir.filePath("a.jar"), "old"));
        // Gives the folder install below a target that already exists. An existing file is
        // replaced, as a.jar shows, but this folder is refused.
        QVERIFY(TestFiles::write(m_dir.filePath("pack/other")));

        // The spy must exist before the install, whose own rescan sends the signal awaited here.
        QSignalSpy finished(&model, &ResourceFolderModel::updateFinished);
        QVERIFY(model.installResource(source + "/a.jar"));
        QVERIFY(finished.wait(30000));
        QCOMPARE(TestFiles::read(m_dir.filePath("a.jar")), QByteArray("new"));
        // Hidden files are listed too, which proves that the install left no temporary file
        // behind.
        QCOMPARE(m_dir.entryList(QDir::Files | QDir::Hidden), QStringList{"a.jar"});
        // Source and target are the same file here, so an overwrite would destroy the only copy.
        QVERIFY(!model.installResource(m_dir.filePath("a.jar")));
        QVERIFY(!model.installResource(source + "/pack"));
        QVERIFY(!model.installResource(source + "/missing.jar"));

        // Dropping files installs every local one.
        QMimeData mime;
        QVERIFY(TestFiles::write(source + "/b.jar"));
        QVERIFY(TestFiles::write(source + "/c.jar"));
        mime.setUrls({QUrl::fromLocalFile(source + "/b.jar"), QUrl::fromLocalFile(source + "/c.jar"),
                      QUrl("https://example.invalid/d.jar")});
        QVERIFY(model.dropMimeData(&mime, Qt::CopyAction, -1, -1, {}));
        // The remote URL is skipped, which leaves a.jar, pack, b.jar and c.jar: 4 rows.
        QTRY_COMPARE_WITH_TIMEOUT(model.rowCount(), 4, 30000);
        QMimeData text;
        text.setText("no urls");
        QVERIFY(!model.dropMimeData(&text, Qt::CopyAction, -1, -1, {}));

        // Rows follow the order of allResources(), so a position in that list serves as the row.
        // It is looked up afresh since each merge may move it.
        QVERIFY(model.setResourceEnabled({model.index(model.allResources().indexOf(model.find("b.jar").get()), 0)},
                                         EnableAction::DISABLE));
        // Asked for by its enabled name although the file is now b.jar.disabled; both names must
        // lead to it.
        QVERIFY(model.uninstallResource("b.jar"));
        QVERIFY(!QFileInfo::exists(m_dir.filePath("b.jar.disabled")));
        QVERIFY(!model.uninstallResource("nothing.jar"));
        QTRY_COMPARE_WITH_TIMEOUT(model.rowCount(), 3, 30000);

        const int row = int(model.allResources().indexOf(model.find("c.jar").get()));
        // Two cells of one row, as a row selection gives them, must delete one resource: 3 rows
        // become 2.
        QVERIFY(model.deleteResources({model.index(row, 0), model.index(row, 1)}));
        QVERIFY(!QFileInfo::exists(m_dir.filePath("c.jar")));
        QTRY_COMPARE_WITH_TIMEOUT(model.rowCount(), 2, 30000);
    }

    void twoModelsOfOneFolderAgree()
    {
        ResourceFolderModel first(m_dir, nullptr, false, true);
        ResourceFolderModel second(m_dir, nullptr, false, true);
        for (int i = 0; i < 20; ++i)
            QVERIFY(TestFiles::write(m_dir.filePath(QString("r%1.zip").arg(i))));
        QSignalSpy firstDone(&first, &ResourceFolderModel::updateFinished);
        QSignalSpy secondDone(&second, &ResourceFolderModel::updateFinished);
        // No update() is called in this test: starting to watch must itself bring the first scan.
        QVERIFY(first.startWatching());
        QVERIFY(second.startWatching());
        QVERIFY(!second.startWatching());
        // At least one, not exactly one, because a watcher may set off further scans.
        QTRY_VERIFY_WITH_TIMEOUT(firstDone.count() >= 1 && secondDone.count() >= 1, 30000);
        QCOMPARE(ids(first), ids(second));
        QCOMPARE(first.rowCount(), 20);

        // The watcher sees a file removed by someone else.
        QVERIFY(QFile::remove(m_dir.filePath("r0.zip")));
        // Each model has to notice the removal by itself: 20 files less one.
        QTRY_COMPARE_WITH_TIMEOUT(first.rowCount(), 19, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(second.rowCount(), 19, 30000);
        QVERIFY(first.stopWatching());
        QVERIFY(!first.stopWatching());
    }

    void proxySortsBySortKey()
    {
        ResourceFolderModel model(m_dir, nullptr, false, true);
        QVERIFY(TestFiles::write(m_dir.filePath("The Zeta.jar")));
        QVERIFY(TestFiles::write(m_dir.filePath("alpha.jar")));
        QVERIFY(QDir().mkpath(m_dir.filePath("beta")));
        QVERIFY(scanned(model));
        // The parent is the test object, which outlives the local model; hence the delete at the
        // end, while the model still exists.
        auto *proxy = model.createFilterProxyModel(this);
        proxy->setSourceModel(&model);
        // Column 1 is the name column.
        proxy->sort(1);
        QStringList sorted;
        for (int row = 0; row < proxy->rowCount(); ++row)
            sorted << proxy->index(row, 1).data().toString();
        // Comparing raw characters would put the capital T first. The displayed names have also
        // lost their .jar ending.
        QCOMPARE(sorted, (QStringList{"alpha", "beta", "The Zeta"}));
        // Found in beta and The Zeta but not in alpha, hence 2 rows.
        proxy->setFilterRegularExpression("eta");
        QCOMPARE(proxy->rowCount(), 2);
        delete proxy;
    }
};

QTEST_GUILESS_MAIN(ResourceFolderModelTest)
#include "tst_ResourceFolderModel.moc"
