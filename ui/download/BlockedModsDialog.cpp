/*
 * Shows which files of a pack are still missing and pairs them with files found on disk, writing
 * the result straight into the caller's records. Files come from watched folders and from drops; a
 * name check picks the candidates in folders, whose paths gather in a pending set until one
 * hashing batch takes them. The digests come back through signals and are compared with the
 * records still unmatched, and a match redraws the texts. A change in a watched folder first
 * releases records whose file has gone, then scans that folder again. Once done has run, late
 * digests are ignored, because the caller may be reading the records.
 */
#include "BlockedModsDialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QMimeData>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "core/ApplicationServices.h"
#include "core/GlobalSettingKeys.h"
#include "core/SettingsObject.h"
#include "modindex/Hashing.h"
#include "ui/desktop/DesktopServices.h"
#include "ui/dialogs/GuiUtil.h"
#include "ui/download/WebLinks.h"
#include "ui/messagebox/CustomMessageBox.h"

namespace {
Q_LOGGING_CATEGORY(blockedModsC, "launcher.ui.download.blocked")

namespace Key = GlobalSettingKeys;

// The global setting now; its default where the program runs without settings.
template <typename SettingKeyType>
typename SettingKeyType::Value setting(const SettingKeyType &key)
{
    auto *application = ApplicationServices::instance();
    if (const auto settings = application ? application->settings() : nullptr)
        return settings->get(key);
    return key.defaultValue().template value<typename SettingKeyType::Value>();
}

QString downloadsDir()
{
    // An empty setting stands for the system's own download folder.
    const QString configured = setting(Key::DownloadsDir);
    return configured.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DownloadLocation) : configured;
}

// The path with links resolved where it exists, so that a folder reached through a link
// compares as itself.
QString resolved(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

// Names as people write them: case, separators and spacing do not count.
QString laxName(QString name)
{
    // For example, "Foo-Mod__1.2.jar" and "foo+mod 1.2.jar" both become "foo mod 1 2 jar": the
    // separators turn into spaces and simplified folds the doubled one.
    name = name.toLower();
    for (const QChar separator : {u'-', u'+', u'.', u'_'})
        name.replace(separator, u' ');
    return name.simplified();
}

// A text from a pack inside markup, also inside a quoted attribute.
QString escaped(const QString &text)
{
    // toHtmlEscaped leaves the apostrophe alone, so it is replaced here, and afterwards: done
    // first, the ampersand of the entity would itself be escaped.
    return text.toHtmlEscaped().replace(u'\'', QStringLiteral("&#39;"));
}

QString describe(const QList<BlockedMod> &mods)
{
    QStringList records;
    for (const BlockedMod &mod : mods) {
        // The arguments go into one arg call, which fills the places in a single pass; chained
        // calls would also replace a "%2" that happens to stand in a mod's name.
        records << QStringLiteral("{ name: \"%1\", websiteUrl: \"%2\", hash: \"%3\", matched: %4, localPath: \"%5\"}")
                       .arg(mod.name, mod.websiteUrl, mod.hash, mod.matched ? QStringLiteral("true") : QStringLiteral("false"),
                            mod.localPath);
    }
    return QStringLiteral("(") + records.join(QStringLiteral(", ")) + QStringLiteral(")");
}

// Found by its name, with nothing to check the file against.
bool uncheckedMatch(const BlockedMod &mod)
{
    return mod.matched && mod.hash.isEmpty();
}

}  // namespace

// The widgets of the dialog, held by plain pointers: they belong to their Qt parents, not to this
// struct. They can be used once setupUi has run.
struct BlockedModsDialog::Form {
    QLabel *labelDescription;
    QLabel *labelExplain;
    QTabWidget *tabWidget;
    QWidget *modsTab;
    QTextBrowser *textBrowserModsListing;
    QPushButton *openMissingButton;
    QWidget *foldersTab;
    QTextBrowser *textBrowserWatched;
    QPushButton *downloadFolderButton;
    QLabel *labelModsFound;
    QDialogButtonBox *buttonBox;

    void setupUi(BlockedModsDialog *dialog)
    {
        dialog->setObjectName(QStringLiteral("BlockedModsDialog"));
        dialog->resize(800, 500);
        dialog->setMinimumSize(700, 350);
        auto *verticalLayout = new QVBoxLayout(dialog);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

        labelDescription = new QLabel(dialog);
        labelDescription->setObjectName(QStringLiteral("labelDescription"));
        labelDescription->setTextFormat(Qt::RichText);
        labelDescription->setWordWrap(true);
        verticalLayout->addWidget(labelDescription);

        labelExplain = new QLabel(dialog);
        labelExplain->setObjectName(QStringLiteral("labelExplain"));
        labelExplain->setTextFormat(Qt::RichText);
        labelExplain->setWordWrap(true);
        verticalLayout->addWidget(labelExplain);

        tabWidget = new QTabWidget(dialog);
        tabWidget->setObjectName(QStringLiteral("tabWidget"));
        modsTab = new QWidget();
        modsTab->setObjectName(QStringLiteral("modsTab"));
        auto *modsLayout = new QVBoxLayout(modsTab);
        textBrowserModsListing = new QTextBrowser(modsTab);
        textBrowserModsListing->setObjectName(QStringLiteral("textBrowserModsListing"));
        textBrowserModsListing->setAcceptRichText(true);
        WebLinks::followWebLinksOnly(textBrowserModsListing);
        modsLayout->addWidget(textBrowserModsListing);
        auto *modsButtons = new QHBoxLayout();
        openMissingButton = new QPushButton(modsTab);
        openMissingButton->setObjectName(QStringLiteral("openMissingButton"));
        modsButtons->addWidget(openMissingButton);
        modsButtons->addStretch();
        modsLayout->addLayout(modsButtons);
        // The tabs are added without titles; retranslateUi finds them by their page and fills the
        // titles in.
        tabWidget->addTab(modsTab, QString());

        foldersTab = new QWidget();
        foldersTab->setObjectName(QStringLiteral("foldersTab"));
        auto *foldersLayout = new QVBoxLayout(foldersTab);
        textBrowserWatched = new QTextBrowser(foldersTab);
        textBrowserWatched->setObjectName(QStringLiteral("textBrowserWatched"));
        // Keeps the browser from navigating to a clicked folder itself. It still emits
        // anchorClicked, which the constructor connects to opening the folder on the desktop.
        textBrowserWatched->setOpenLinks(false);
        textBrowserWatched->setOpenExternalLinks(false);
        foldersLayout->addWidget(textBrowserWatched);
        auto *folderButtons = new QHBoxLayout();
        downloadFolderButton = new QPushButton(foldersTab);
        downloadFolderButton->setObjectName(QStringLiteral("downloadFolderButton"));
        folderButtons->addWidget(downloadFolderButton);
        folderButtons->addStretch();
        foldersLayout->addLayout(folderButtons);
        tabWidget->addTab(foldersTab, QString());
        tabWidget->setCurrentIndex(0);
        verticalLayout->addWidget(tabWidget, 1);

        auto *bottomLayout = new QHBoxLayout();
        bottomLayout->setObjectName(QStringLiteral("bottomLayout"));
        labelModsFound = new QLabel(dialog);
        labelModsFound->setObjectName(QStringLiteral("labelModsFound"));
        labelModsFound->setTextFormat(Qt::RichText);
        bottomLayout->addWidget(labelModsFound, 1);
        buttonBox = new QDialogButtonBox(dialog);
        buttonBox->setObjectName(QStringLiteral("buttonBox"));
        buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        bottomLayout->addWidget(buttonBox);
        verticalLayout->addLayout(bottomLayout);

        // Comes after the widgets exist, because it captions the tabs and the standard buttons.
        retranslateUi(dialog);
        // accept is virtual, so this reaches the dialog's override with its question about
        // unchecked files, although QDialog's method is named.
        QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
        QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
        QMetaObject::connectSlotsByName(dialog);
    }

    void retranslateUi(BlockedModsDialog *)
    {
        labelExplain->setText(BlockedModsDialog::tr(
            "<html><head/><body><p>Your configured global mods folder and default downloads folder are automatically checked "
            "for the downloaded mods and they will be copied to the instance if found.</p><p>Optionally, you may drag and "
            "drop the downloaded mods onto this dialog or add a folder to watch if you did not download the mods to a default "
            "location.</p><p><span style=\" font-weight:600;\">Click 'Open Missing' to open all the download links in the "
            "browser. </span></p></body></html>"));
        tabWidget->setTabText(tabWidget->indexOf(modsTab), BlockedModsDialog::tr("Blocked Mods"));
        tabWidget->setTabText(tabWidget->indexOf(foldersTab), BlockedModsDialog::tr("Watched Folders"));
        openMissingButton->setText(BlockedModsDialog::tr("Open Missing"));
        downloadFolderButton->setText(BlockedModsDialog::tr("Add Download Folder"));
        buttonBox->button(QDialogButtonBox::Ok)->setText(BlockedModsDialog::tr("OK"));
        buttonBox->button(QDialogButtonBox::Cancel)->setText(BlockedModsDialog::tr("Cancel"));
    }
};

// Binds `mods` by reference, so the caller's list has to outlive the dialog. Only the widgets and
// connections are made here; looking through the folders waits for the event loop.
BlockedModsDialog::BlockedModsDialog(QWidget *parent, const QString &title, const QString &text, QList<BlockedMod> &mods,
                                     const QString &hashType)
    : QDialog(parent),
      m_ui(std::make_unique<Form>()),
      m_mods(mods),
      m_watcher(new QFileSystemWatcher(this)),
      m_hashingTask(new ConcurrentTask(QStringLiteral("MakeHashesTask"), setting(Key::NumberOfConcurrentTasks))),
      m_hashType(hashType)
{
    connect(m_hashingTask.get(), &Task::finished, this, &BlockedModsDialog::hashTaskFinished);

    m_ui->setupUi(this);

    connect(m_ui->openMissingButton, &QPushButton::clicked, this, [this] { openAll(true); });
    connect(m_ui->downloadFolderButton, &QPushButton::clicked, this, &BlockedModsDialog::addDownloadFolder);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &BlockedModsDialog::directoryChanged);

    qCDebug(blockedModsC).noquote() << "[Blocked Mods Dialog] Mods List:" << describe(m_mods);

    // Runs once the event loop turns, so the window can appear before the folders are walked. The
    // dialog may have ended by then, in which case no watch is set up and no record touched. The
    // update after the scan adds the watched folders to their tab.
    QTimer::singleShot(0, this, [this] {
        if (m_ended)
            return;
        setupWatch();
        scanPaths();
        update();
    });

    setWindowTitle(title);
    m_ui->labelDescription->setText(text);
    connect(m_ui->textBrowserWatched, &QTextBrowser::anchorClicked, this, [](const QUrl &url) {
        // Only the folders the dialog itself listed are links there.
        if (url.isLocalFile())
            DesktopServices::openUrl(url);
    });
    setAcceptDrops(true);

    // Fills the texts for the time before the first scan: the records as the caller gave them, and
    // no watched folders yet.
    update();
}

// Defined here, where Form is complete, because the unique_ptr has to delete it.
BlockedModsDialog::~BlockedModsDialog() = default;

// The records keep what was found also when this returns false, since they are changed during the
// run and not on acceptance.
bool BlockedModsDialog::supply(QObject *parent, const QString &title, const QString &text, QList<BlockedMod> &mods,
                               const QString &hashType)
{
    BlockedModsDialog dialog(GuiUtil::windowOf(parent), title, text, mods, hashType);
    dialog.setModal(true);
    return dialog.exec() == QDialog::Accepted;
}

void BlockedModsDialog::done(int result)
{
    // Set before the base class hides the dialog and emits its signals, so that whatever runs from
    // there already sees the end. OK, Cancel and closing the window all come through here.
    m_ended = true;
    QDialog::done(result);
    disconnect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &BlockedModsDialog::directoryChanged);
    // A file hashed after the end would change records the installer already reads.
    disconnect(m_hashingTask.get(), nullptr, this, nullptr);
    // Aborted after the disconnect, so the batch ending now does not reach hashTaskFinished. The
    // hashers have connections of their own, which the disconnect does not cover; checkMatchHash
    // drops their results by m_ended.
    if (m_hashingTask->isRunning())
        m_hashingTask->abort();
}

// Missing files do not hold the dialog open: the same button then reads Skip. Only matches made by
// name alone lead to a question, and any answer but Yes returns to the dialog with the records
// unchanged by it.
void BlockedModsDialog::accept()
{
    QStringList unchecked;
    for (const BlockedMod &mod : std::as_const(m_mods)) {
        // The message is shown as markup with line breaks, so the paths are escaped before they
        // are joined.
        if (uncheckedMatch(mod))
            unchecked << mod.localPath.toHtmlEscaped();
    }
    if (!unchecked.isEmpty()) {
        QMessageBox *box = CustomMessageBox::selectable(
            this, tr("Files not checked"),
            tr("The pack gives no digest for these files, so they were found by their names alone and could not be "
               "checked:<br/>%1<br/><br/>Use them anyway?")
                .arg(unchecked.join(QStringLiteral("<br/>"))),
            QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        const int answer = box->exec();
        box->deleteLater();
        if (answer != QMessageBox::Yes)
            return;
    }
    QDialog::accept();
}

void BlockedModsDialog::dragEnterEvent(QDragEnterEvent *event)
{
    // Qt delivers the drop only if the drag was accepted here.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void BlockedModsDialog::dropEvent(QDropEvent *event)
{
    for (QUrl url : event->mimeData()->urls()) {
        // A bare path without a scheme would fail the isLocalFile test below, so it is read as a
        // file path.
        if (url.scheme().isEmpty())
            url.setScheme(QStringLiteral("file"));
        if (!url.isLocalFile())
            continue;
        const QString filePath = url.toLocalFile();
        qCDebug(blockedModsC) << "[Blocked Mods Dialog] Dropped file:" << filePath;
        // A dropped file skips the name check, so one that was renamed can still be recognised by
        // its digest. For a record without a digest, the scan of the file's folder below does the
        // matching, by exact name.
        addHashTask(filePath);
        const QString folder = QFileInfo(filePath).absolutePath();
        qCDebug(blockedModsC) << "[Blocked Mods Dialog] Adding watch path:" << folder;
        m_watcher->addPath(folder);
    }
    // Starts the hashing as well: addHashTask has only noted the dropped paths.
    scanPaths();
    update();
    event->acceptProposedAction();
}

// Hides QWidget::update: a plain update() in this class rebuilds the listing, the folder tab, the
// summary and the OK button's caption from the records and the watcher, rather than scheduling a
// repaint. Call it after changing either of them.
void BlockedModsDialog::update()
{
    QString listing;
    for (const BlockedMod &mod : std::as_const(m_mods)) {
        QString status;
        // Tested before the plain match, because an unchecked match is matched too and would
        // otherwise be shown in green.
        if (uncheckedMatch(mod))
            status = tr("<span style=\"color:#b06000\"> &#x26A0; Found at %1, not checked: the pack gives no digest </span>")
                         .arg(escaped(mod.localPath));
        else if (mod.matched)
            status = tr("<span style=\"color:green\"> &#x2714; Found at %1 </span>").arg(escaped(mod.localPath));
        else
            status = tr("<span style=\"color:red\"> &#x2718; Not Found </span>");
        // An address that is no web page is shown, never made a link.
        listing += tr("%1: %2 <p>Hash: %3 %4</p> <br/>").arg(escaped(mod.name), WebLinks::anchor(mod.websiteUrl), escaped(mod.hash), status);
    }
    m_ui->textBrowserModsListing->setText(listing);

    QString watched;
    // Read back from the watcher, so a folder it could not add is not listed as watched.
    for (const QString &folder : m_watcher->directories())
        watched += QStringLiteral("<a href=\"%1\">%2</a><br/>").arg(escaped(QUrl::fromLocalFile(folder).toString()), escaped(folder));
    m_ui->textBrowserWatched->setText(watched);

    QPushButton *ok = m_ui->buttonBox->button(QDialogButtonBox::Ok);
    if (allModsMatched()) {
        m_ui->labelModsFound->setText(QStringLiteral("<span style=\"color:green\">✔</span>") + tr("All mods found"));
        m_ui->openMissingButton->setDisabled(true);
        ok->setText(tr("OK"));
    } else {
        m_ui->labelModsFound->setText(tr("Please download the missing mods."));
        m_ui->openMissingButton->setDisabled(false);
        // Only the caption changes; the button keeps its role and still ends in accept.
        ok->setText(tr("Skip"));
    }
}

void BlockedModsDialog::setupWatch()
{
    watchPath(downloadsDir(), setting(Key::DownloadsDirWatchRecursive));
    watchPath(setting(Key::CentralModsDir), true);
}

// Adds a folder and, if asked, the folders below it. The watcher reports changes in just the
// folders it was given, so a tree /mods/a/b needs three entries: /mods, /mods/a and /mods/a/b.
void BlockedModsDialog::watchPath(const QString &path, bool watchRecursive)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isDir() || !info.isReadable()) {
        qCWarning(blockedModsC) << "[Blocked Mods Dialog] Failed to add Watch Path (unable to read):" << path;
        return;
    }
    // Comparing real paths keeps a folder reached through a link from being added twice, and stops
    // the recursion where a link leads back to a folder already watched.
    const QString canonical = info.canonicalFilePath();
    if (m_watcher->directories().contains(canonical))
        return;
    qCDebug(blockedModsC) << "[Blocked Mods Dialog] Adding Watch Path:" << path;
    m_watcher->addPath(canonical);
    if (!watchRecursive)
        return;
    // The iterator lists direct subfolders only; going deeper is left to the recursive call, so
    // that deeper folders pass the same checks.
    QDirIterator it(canonical, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::NoIteratorFlags);
    while (it.hasNext())
        watchPath(QFileInfo(it.next()).canonicalFilePath(), true);
}

void BlockedModsDialog::scanPaths()
{
    // Hashing is held back while the folders are scanned, so that the candidates of all of them go
    // into one batch.
    for (const QString &folder : m_watcher->directories())
        scanPath(folder, false);
    runHashTask();
}

// Looks at the files directly in `path`, hidden ones included, and not below it: subfolders that
// matter are watched and scanned as entries of their own.
void BlockedModsDialog::scanPath(const QString &path, bool startHashing)
{
    QDirIterator it(path, QDir::Files | QDir::Hidden, QDirIterator::NoIteratorFlags);
    while (it.hasNext()) {
        const QString file = it.next();
        if (checkValidPath(file))
            addHashTask(file);
    }
    if (startHashing)
        runHashTask();
}

// Answers whether a file is worth hashing, which spares digests for unrelated files in a full
// downloads folder. As a side effect it settles a record without a digest at once when the names
// agree apart from case.
bool BlockedModsDialog::checkValidPath(const QString &path)
{
    const QString fileName = QFileInfo(path).fileName();
    const QString laxFileName = laxName(fileName);
    for (BlockedMod &mod : m_mods) {
        if (fileName.compare(mod.name, Qt::CaseInsensitive) == 0) {
            if (!mod.matched && mod.hash.isEmpty()) {
                matchTo(mod, path);
                update();
                // Already matched by name, and there is no digest to compare, so hashing would add
                // nothing.
                return false;
            }
            qCDebug(blockedModsC) << "[Blocked Mods Dialog] Name match found:" << mod.name << "| From path:" << path;
            return true;
        }
        // A loose resemblance only earns the file a digest check. It never matches a record by
        // itself, not even one without a digest.
        if (laxFileName == laxName(mod.name)) {
            qCDebug(blockedModsC) << "[Blocked Mods Dialog] Lax name match found:" << mod.name << "| From path:" << path;
            return true;
        }
    }
    return false;
}

void BlockedModsDialog::addHashTask(const QString &path)
{
    qCDebug(blockedModsC) << "[Blocked Mods Dialog] adding a Hash task for" << path << "to the pending set.";
    // Being a set, it takes a path once, for instance when a dropped file is found again by the
    // scan of its folder.
    m_pendingHashPaths.insert(path);
}

// Hashes the pending files in one batch, with one batch at a time. If A is being hashed when B and
// C turn up, they stay in the pending set and the flag makes hashTaskFinished call this again,
// which then takes both.
void BlockedModsDialog::runHashTask()
{
    if (m_hashingTask->isRunning()) {
        qCDebug(blockedModsC) << "[Blocked Mods Dialog] queueing another run of the hashing task" << m_pendingHashPaths;
        m_rehashPending = true;
        return;
    }
    m_rehashPending = false;
    if (m_pendingHashPaths.isEmpty())
        return;
    qCDebug(blockedModsC) << "[Blocked Mods Dialog] there are pending hash tasks, building and running tasks";
    // The batch of the last run has ended: it starts afresh with this run's files.
    m_hashingTask->clear();
    // Emptied before the batch is built, so that paths found while it runs gather for the next
    // one.
    const QSet<QString> paths = std::exchange(m_pendingHashPaths, {});
    for (const QString &path : paths)
        buildHashTask(path);
    m_hashingTask->start();
}

void BlockedModsDialog::buildHashTask(const QString &path)
{
    qCDebug(blockedModsC) << "[Blocked Mods Dialog] Creating Hash task for path:" << path;
    const Hashing::Hasher::Ptr hasher = Hashing::createHasher(path, m_hashType);
    // The lambda holds a plain pointer, since a shared one stored in the hasher's own connection
    // would keep the hasher alive. The pointer is valid when used, as the hasher itself is
    // emitting then.
    Hashing::Hasher *raw = hasher.get();
    connect(raw, &Task::succeeded, this, [this, raw, path] { checkMatchHash(raw->getResult(), path); });
    // A file that cannot be read changes no record: its mod stays listed as not found.
    connect(raw, &Task::failed, this, [path] { qCDebug(blockedModsC) << "Failed to hash path:" << path; });
    m_hashingTask->addTask(hasher);
}

void BlockedModsDialog::hashTaskFinished()
{
    qCDebug(blockedModsC) << "[Blocked Mods Dialog] All hash tasks finished";
    if (m_rehashPending) {
        qCDebug(blockedModsC) << "[Blocked Mods Dialog] task finished with a rehash pending, rerunning";
        // After the batch has settled, so that it can be started again.
        QTimer::singleShot(0, this, &BlockedModsDialog::runHashTask);
    }
}

void BlockedModsDialog::checkMatchHash(const QString &hash, const QString &path)
{
    qCDebug(blockedModsC) << "[Blocked Mods Dialog] Checking for match on hash:" << hash << "| From path:" << path;
    // A hasher that ended with the dialog reports too late: the installer reads the records now.
    if (hash.isEmpty() || m_ended)
        return;
    for (BlockedMod &mod : m_mods) {
        // Hex digests may differ in case, so "AB12" equals "ab12". Records without a digest cannot
        // match here, because an empty `hash` has been turned away above.
        if (!mod.matched && mod.hash.compare(hash, Qt::CaseInsensitive) == 0) {
            matchTo(mod, path);
            qCDebug(blockedModsC) << "[Blocked Mods Dialog] Hash match found:" << mod.name << hash << "| From path:" << path;
            update();
            return;
        }
    }
}

// Records the find and, if the setting to move files is on, whether this one may be moved: only a
// file inside the downloads folder, at any depth, qualifies. Callers redraw afterwards.
void BlockedModsDialog::matchTo(BlockedMod &mod, const QString &path)
{
    mod.matched = true;
    mod.localPath = path;
    if (!setting(Key::MoveModsFromDownloadsDir))
        return;
    // With the separator, a sibling folder that merely shares the name's start is no part of it.
    const QString downloads = resolved(downloadsDir());
    // Both paths have their links resolved, so they compare alike. With downloads at /dl,
    // /dl/x/a.jar is moved and /dl2/a.jar is not.
    mod.move = resolved(path).startsWith(downloads + QLatin1Char('/'));
}

void BlockedModsDialog::directoryChanged(const QString &path)
{
    qCDebug(blockedModsC) << "[Blocked Mods Dialog] Directory changed:" << path;
    // Comes before the scan: only unmatched records take a new file, so one whose file was renamed
    // or deleted has to be released first to be found again under its new path.
    validateMatchedMods();
    scanPath(path, true);
}

void BlockedModsDialog::validateMatchedMods()
{
    bool changed = false;
    // Goes through the records of all folders, not just the one that changed, and redraws once at
    // the end if any was released.
    for (BlockedMod &mod : m_mods) {
        if (mod.matched && !QFileInfo(mod.localPath).isFile()) {
            qCDebug(blockedModsC) << "[Blocked Mods Dialog] File" << mod.localPath << "for mod" << mod.name
                                  << "has vanshed! marking as not matched.";
            mod.localPath.clear();
            mod.matched = false;
            changed = true;
        }
    }
    if (changed)
        update();
}

void BlockedModsDialog::addDownloadFolder()
{
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Select directory where you downloaded the mods"),
                                                             QStandardPaths::writableLocation(QStandardPaths::DownloadLocation),
                                                             QFileDialog::ShowDirsOnly);
    // Empty when the player cancelled the selection.
    if (folder.isEmpty())
        return;
    qCDebug(blockedModsC) << "[Blocked Mods Dialog] Adding watch path:" << folder;
    m_watcher->addPath(folder);
    scanPath(folder, true);
    // Needed even if the scan found nothing, so that the new folder appears in the watched list.
    update();
}

void BlockedModsDialog::openAll(bool missingOnly)
{
    for (const BlockedMod &mod : std::as_const(m_mods)) {
        // A file found by name alone counts as found, so its page is not opened when only missing
        // ones are wanted.
        if (!missingOnly || !mod.matched)
            WebLinks::openIfWebLink(QUrl(mod.websiteUrl, QUrl::TolerantMode));
    }
}

bool BlockedModsDialog::allModsMatched() const
{
    // True for an empty list too, which then reads as all mods found.
    return std::all_of(m_mods.begin(), m_mods.end(), [](const BlockedMod &mod) { return mod.matched; });
}
