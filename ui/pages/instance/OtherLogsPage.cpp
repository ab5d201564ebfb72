/*
 * Shows the log files of an instance or, when built without one, the launcher's live log and the
 * files in its logs folder. Choosing an entry sets m_currentFile and calls reload, which passes
 * the file through handleLine into a LogModel that the view reads through m_proxy. In launcher
 * mode an empty m_currentFile stands for the live log, while m_failedFile keeps a file that would
 * not open so that Reload can try it again. A folder watcher rebuilds the list while the page is
 * open.
 */
#include "OtherLogsPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

#include "InstancePages.h"
#include "LogPageTools.h"
#include "core/ApplicationServices.h"
#include "core/FileSystem.h"
#include "core/GZip.h"
#include "instances/BaseInstance.h"
#include "launch/LogModel.h"
#include "launch/LogParser.h"
#include "ui/InterfaceServices.h"
#include "ui/dialogs/GuiUtil.h"
#include "ui/messagebox/CustomMessageBox.h"
#include "ui/pageframework/BasePageContainer.h"
#include "ui/widgets/LogFormatProxyModel.h"
#include "ui/widgets/LogView.h"

namespace {

// Lists of more files than this go into a box's details instead of its text.
constexpr int filesInText = 5;

// Blocks until the box is answered and returns the button pressed. The box is owned here and
// destroyed on return, and `details` goes into its expandable part when not empty.
int execBox(QWidget *parent, const QString &title, const QString &text, QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton, const QString &details = QString())
{
    std::unique_ptr<QMessageBox> box(CustomMessageBox::selectable(parent, title, text, icon, buttons, defaultButton));
    if (!details.isEmpty())
        box->setDetailedText(details);
    return box->exec();
}

// Into the trash where there is one, else deleted.
bool removeLog(const QString &path, QString *error)
{
    // `error` is written only when both ways fail, and then holds the reason of the direct
    // deletion, not of the trash attempt.
    if (FS::trash(path))
        return true;
    QFile file(path);
    if (file.remove())
        return true;
    *error = file.errorString();
    return false;
}

}  // namespace

// The page's widgets and their layout. The pointers own nothing: the widgets are made with the
// page as parent, which deletes them.
struct OtherLogsPage::Form {
    QComboBox *selectLogBox;
    QPushButton *btnDelete;
    QPushButton *btnClean;
    LogPageTools::CheckBoxes checks;
    QPushButton *btnCopy;
    QPushButton *btnPaste;
    QPushButton *btnReload;
    LogView *text;
    LogPageTools::SearchRow search;

    void setupUi(OtherLogsPage *page)
    {
        page->setObjectName(QStringLiteral("OtherLogsPage"));
        auto *grid = new QGridLayout(page);
        grid->setObjectName(QStringLiteral("gridLayout"));
        grid->setContentsMargins(0, 0, 6, 0);

        auto *inner = new QGridLayout;
        inner->setObjectName(QStringLiteral("gridLayout_2"));
        selectLogBox = new QComboBox(page);
        selectLogBox->setObjectName(QStringLiteral("selectLogBox"));
        selectLogBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Sizes the box by a minimum length instead of its longest entry, so a long log path can't
        // widen the page.
        selectLogBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        inner->addWidget(selectLogBox, 0, 0, 1, 5);
        btnDelete = new QPushButton(page);
        btnDelete->setObjectName(QStringLiteral("btnDelete"));
        inner->addWidget(btnDelete, 0, 5);
        btnClean = new QPushButton(page);
        btnClean->setObjectName(QStringLiteral("btnClean"));
        inner->addWidget(btnClean, 0, 6);

        checks = LogPageTools::makeCheckBoxes(page);
        inner->addWidget(checks.trackLogCheckbox, 1, 0);
        inner->addWidget(checks.wrapCheckbox, 1, 1);
        inner->addWidget(checks.colorCheckbox, 1, 2);
        inner->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 3);
        btnCopy = new QPushButton(page);
        btnCopy->setObjectName(QStringLiteral("btnCopy"));
        inner->addWidget(btnCopy, 1, 4);
        btnPaste = new QPushButton(page);
        btnPaste->setObjectName(QStringLiteral("btnPaste"));
        inner->addWidget(btnPaste, 1, 5);
        btnReload = new QPushButton(page);
        btnReload->setObjectName(QStringLiteral("btnReload"));
        inner->addWidget(btnReload, 1, 6);
        grid->addLayout(inner, 0, 0, 1, 5);

        text = new LogView(page);
        text->setObjectName(QStringLiteral("text"));
        // Disabled until there is a log to show; setControlsEnabled switches it on together with
        // the buttons.
        text->setEnabled(false);
        text->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse | Qt::LinksAccessibleByKeyboard
                                      | Qt::LinksAccessibleByMouse);
        text->setCenterOnScroll(false);
        grid->addWidget(text, 1, 0, 1, 5);

        search = LogPageTools::addSearchRow(page, grid, 2);

        QWidget::setTabOrder(selectLogBox, btnReload);
        QWidget::setTabOrder(btnReload, btnCopy);
        QWidget::setTabOrder(btnCopy, btnPaste);
        QWidget::setTabOrder(btnPaste, btnDelete);
        QWidget::setTabOrder(btnDelete, btnClean);
        QWidget::setTabOrder(btnClean, checks.trackLogCheckbox);
        QWidget::setTabOrder(checks.trackLogCheckbox, checks.wrapCheckbox);
        QWidget::setTabOrder(checks.wrapCheckbox, checks.colorCheckbox);
        QWidget::setTabOrder(checks.colorCheckbox, text);
        QWidget::setTabOrder(text, search.searchBar);
        QWidget::setTabOrder(search.searchBar, search.findButton);
        QWidget::setTabOrder(search.findButton, search.btnBottom);

        retranslateUi(page);
        // Connects slots named on_<object name>_<signal> to the child widgets, so the object names
        // above must match the slot names, and the widgets must exist by now. Renaming either side
        // breaks the connection without a compile error.
        QMetaObject::connectSlotsByName(page);
    }

    // Leaves out the reload button, whose text depends on what is shown: callers follow up with
    // setReloadIsClear.
    void retranslateUi(OtherLogsPage *)
    {
        btnDelete->setText(OtherLogsPage::tr("&Delete Selected"));
        btnDelete->setToolTip(OtherLogsPage::tr("Delete the selected log"));
        btnClean->setText(OtherLogsPage::tr("Delete &All"));
        btnClean->setToolTip(OtherLogsPage::tr("Delete all the logs"));
        checks.trackLogCheckbox->setText(OtherLogsPage::tr("Keep updating"));
        checks.wrapCheckbox->setText(OtherLogsPage::tr("Wrap lines"));
        checks.colorCheckbox->setText(OtherLogsPage::tr("Color lines"));
        btnCopy->setText(OtherLogsPage::tr("&Copy"));
        btnCopy->setToolTip(OtherLogsPage::tr("Copy the whole log into the clipboard"));
        btnPaste->setText(OtherLogsPage::tr("&Upload"));
        btnPaste->setToolTip(OtherLogsPage::tr("Upload the log to the paste service configured in preferences"));
        search.searchBar->setPlaceholderText(OtherLogsPage::tr("Search"));
        search.findButton->setText(OtherLogsPage::tr("&Find"));
        search.btnBottom->setText(OtherLogsPage::tr("&Bottom"));
        search.btnBottom->setToolTip(OtherLogsPage::tr("Scroll all the way to bottom"));
    }

    // The reload button is the live log's Clear while the launcher's own log is shown.
    void setReloadIsClear(bool clear)
    {
        btnReload->setText(clear ? OtherLogsPage::tr("Clear") : OtherLogsPage::tr("&Reload"));
        btnReload->setToolTip(clear ? OtherLogsPage::tr("Clear the log") : OtherLogsPage::tr("Reload the contents of the log from the disk"));
    }
};

// A null `instance` selects launcher mode. No log is loaded here: the list is filled and the first
// entry shown when the page is opened.
OtherLogsPage::OtherLogsPage(QString id, QString displayName, QString helpPage, BaseInstance *instance, QWidget *parent)
    : QWidget(parent),
      m_id(std::move(id)),
      m_displayName(std::move(displayName)),
      m_helpPage(std::move(helpPage)),
      m_ui(std::make_unique<Form>()),
      m_instance(instance),
      m_launcherMode(!instance)
{
    if (instance) {
        m_basePath = instance->gameRoot();
        m_logSearchPaths = instance->getLogFileSearchPaths();
    } else {
        // The data folder, which start-up made the working folder.
        m_basePath = QDir::currentPath();
        // Search folders are full paths, while the entries in the box are relative to m_basePath
        // and are joined to it again before a file is touched.
        m_logSearchPaths = {FS::PathCombine(m_basePath, QStringLiteral("logs"))};
    }
    m_ui->setupUi(this);
    m_ui->setReloadIsClear(false);

    m_proxy = new LogFormatProxyModel(this);
    if (!m_launcherMode) {
        // An instance page keeps this one model and refills it for each file, so its limits are
        // set once below. The launcher page borrows the shared live model instead, and reload
        // makes a separate one for each file.
        m_model = new LogModel(this);
        m_ui->checks.trackLogCheckbox->hide();
    } else {
        m_model = InterfaceServices::instance() ? InterfaceServices::instance()->logModel() : nullptr;
    }
    m_proxy->setFont(LogFormatProxyModel::consoleFont());
    m_ui->text->setFont(m_proxy->font());
    m_ui->text->setModel(m_proxy);
    if (instance) {
        SettingsObject *settings = instance->settings().get();
        m_model->setMaxLines(getConsoleMaxLines(settings));
        m_model->setStopOnOverflow(shouldStopOnConsoleOverflow(settings));
        // The number in the message is read back from the model, so the limit has to be set before
        // this line.
        m_model->setOverflowMessage(tr("Cannot display this log since the log length surpassed %1 lines.").arg(m_model->getMaxLines()));
    } else {
        // The live model already has its own state, so the check boxes follow it here. After a
        // later change of model it goes the other way, through UIToModelState.
        modelStateToUI();
    }
    m_proxy->setSourceModel(m_model);

    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &OtherLogsPage::populateSelectLogBox);
    LogPageTools::addFindKeys(this, m_ui->search.searchBar);
}

// m_fileModel is destroyed with the members, but the view and the proxy are children of the page
// and are deleted later, by the base destructor. Without these two calls they would still point at
// a model that is gone.
OtherLogsPage::~OtherLogsPage()
{
    // The view lets go of the models before they go.
    m_ui->text->setModel(nullptr);
    m_proxy->setSourceModel(nullptr);
}

PageInfo OtherLogsPage::info() const
{
    return {m_id, m_displayName, InstancePages::themeIcon(QStringLiteral("log")), m_helpPage};
}

void OtherLogsPage::retranslate()
{
    m_ui->retranslateUi(this);
    // Clear applies to the live log alone. With a failed file m_currentFile is empty too, but the
    // button then retries that file and has to stay Reload.
    m_ui->setReloadIsClear(launcherMode() && m_currentFile.isEmpty() && m_failedFile.isEmpty());
    // The first entry is the only translated one in the box; the others are file paths.
    if (launcherMode() && m_ui->selectLogBox->count() > 0)
        m_ui->selectLogBox->setItemText(0, tr("Current logs"));
}

void OtherLogsPage::openedImpl()
{
    // Folders are watched only while the page is open. A folder that can't be watched is logged
    // and skipped, and its files are still listed.
    for (const QString &folder : std::as_const(m_logSearchPaths)) {
        if (m_watcher.addPath(folder))
            qDebug() << "Started watching" << folder;
        else
            qDebug() << "Failed to start watching" << folder;
    }
    // Changes made while the page was closed were not reported, so the list is rebuilt on each
    // opening.
    populateSelectLogBox();
}

void OtherLogsPage::closedImpl()
{
    for (const QString &folder : std::as_const(m_logSearchPaths)) {
        if (m_watcher.removePath(folder))
            qDebug() << "Stopped watching" << folder;
        else
            qDebug() << "Failed to stop watching" << folder;
    }
}

// Lists the files folder by folder, newest first within each, as paths relative to m_basePath.
// With a base of /game and a search folder /game/logs, the file latest.log becomes
// logs/latest.log.
QStringList OtherLogsPage::getPaths() const
{
    const QDir base(m_basePath);
    QStringList paths;
    for (const QString &folder : m_logSearchPaths) {
        const QDir dir(folder);
        QStringList filters{QStringLiteral("*.log"), QStringLiteral("*.log.gz")};
        // The game folder itself holds text files of every kind; only its logs are offered.
        if (QDir::cleanPath(dir.absolutePath()) != QDir::cleanPath(base.absolutePath()))
            filters << QStringLiteral("*.txt");
        const QFileInfoList entries = dir.entryInfoList(filters, QDir::Files | QDir::Readable, QDir::Time);
        for (const QFileInfo &entry : entries)
            paths << base.relativeFilePath(entry.absoluteFilePath());
    }
    return paths;
}

// Rebuilds the list and tries to keep the selection. It runs on opening and whenever a watched
// folder changes, so it can happen while the player is reading a log.
void OtherLogsPage::populateSelectLogBox()
{
    const QString previous = m_currentFile;
    {
        // Clearing and filling the box moves its current index, and each move would otherwise run
        // the selection slot and load a file.
        const QSignalBlocker blocker(m_ui->selectLogBox);
        m_ui->selectLogBox->clear();
        if (launcherMode())
            m_ui->selectLogBox->addItem(tr("Current logs"));
        m_ui->selectLogBox->addItems(getPaths());
    }
    // If the file shown is still listed, it is selected again without a reload, so the text and
    // the scroll position stay as they are. New content of that file appears only after Reload.
    if (!previous.isEmpty()) {
        const int index = m_ui->selectLogBox->findText(previous, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        if (index != -1) {
            const QSignalBlocker blocker(m_ui->selectLogBox);
            m_ui->selectLogBox->setCurrentIndex(index);
            setControlsEnabled(true);
            return;
        }
        // The file shown has vanished from the list: the controls go off until the call below has
        // settled on another entry.
        setControlsEnabled(false);
    } else if (launcherMode()) {
        m_ui->selectLogBox->setCurrentIndex(0);
        setControlsEnabled(true);
    }
    // Called by hand because the signals were blocked. The box has put itself on its first entry,
    // if there is one: the live log in launcher mode, else the newest file of the first folder
    // that has any. An empty list gives index -1, which clears the view.
    on_selectLogBox_currentIndexChanged(m_ui->selectLogBox->currentIndex());
}

void OtherLogsPage::on_selectLogBox_currentIndexChanged(int index)
{
    // Any new selection gives up the pending retry of a file that failed to open.
    m_failedFile.clear();
    // In launcher mode entry 0 is the live log, whatever its translated text says, so it is told
    // by position and not by name.
    if (launcherMode() && index == 0) {
        m_currentFile.clear();
        reload();
        setControlsEnabled(true);
        return;
    }
    const QString file = index >= 0 ? m_ui->selectLogBox->itemText(index) : QString();
    // The list may be older than the disk, so the file is checked again before it becomes the
    // current one.
    if (!file.isEmpty() && QFileInfo(FS::PathCombine(m_basePath, file)).isFile()) {
        m_currentFile = file;
        reload();
        // A file that failed to open leaves only Reload enabled.
        if (m_failedFile.isEmpty())
            setControlsEnabled(true);
        return;
    }
    m_currentFile.clear();
    m_ui->text->clear();
    setControlsEnabled(false);
}

// Sets the buttons for what is shown, going by m_currentFile, so that has to be up to date before
// the call. In launcher mode a file gets Reload and the delete buttons but no tracking, while the
// live log gets Clear and tracking but no deletion.
void OtherLogsPage::setControlsEnabled(bool enabled)
{
    if (!launcherMode()) {
        m_ui->btnDelete->setEnabled(enabled);
        m_ui->btnClean->setEnabled(enabled);
    } else if (!m_currentFile.isEmpty()) {
        m_ui->setReloadIsClear(false);
        m_ui->btnDelete->setEnabled(enabled);
        m_ui->btnClean->setEnabled(enabled);
        m_ui->checks.trackLogCheckbox->setEnabled(false);
    } else {
        m_ui->setReloadIsClear(true);
        m_ui->btnDelete->setEnabled(false);
        m_ui->btnClean->setEnabled(false);
        m_ui->checks.trackLogCheckbox->setEnabled(enabled);
    }
    m_ui->btnReload->setEnabled(enabled);
    m_ui->btnCopy->setEnabled(enabled);
    m_ui->btnPaste->setEnabled(enabled);
    m_ui->text->setEnabled(enabled);
}

// Puts the proxy back on the view once its source model is ready, and opens the log at its end.
void OtherLogsPage::attachView()
{
    m_ui->text->setModel(m_proxy);
    m_ui->text->scrollToBottom();
    // Once laid out the document is taller than now: the bottom is then where it should open.
    QMetaObject::invokeMethod(m_ui->text, &LogView::scrollToBottom, Qt::QueuedConnection);
}

void OtherLogsPage::showMessage(const QString &text)
{
    // Off the model first: lines the model gets later would land under the message.
    m_ui->text->setModel(nullptr);
    // Without the model the document is filled directly, so it is given the log font here.
    m_ui->text->document()->setDefaultFont(m_proxy->font());
    m_ui->text->setPlainText(text);
}

// Shows what m_currentFile names, reading it from the start each time. It ends in one of three
// ways: the log in the view, a message in place of the log, or, when the file can't be opened, an
// error box with m_failedFile set.
void OtherLogsPage::reload()
{
    if (m_currentFile.isEmpty()) {
        if (!launcherMode()) {
            setControlsEnabled(false);
            return;
        }
        // After a file was shown m_model points at that file's model, so the live one is fetched
        // again. It is null without the interface services, which is why the slots test m_model
        // before use.
        m_model = InterfaceServices::instance() ? InterfaceServices::instance()->logModel() : nullptr;
        m_proxy->setSourceModel(m_model);
        attachView();
        UIToModelState();
        setControlsEnabled(true);
        return;
    }

    const QString path = FS::PathCombine(m_basePath, m_currentFile);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Has to come before m_currentFile is cleared: in launcher mode an empty name would be
        // taken for the live log and turn the button into Clear.
        setControlsEnabled(false);
        m_ui->btnReload->setEnabled(true);
        // Kept, so that Reload tries this file again rather than acting on no file at all.
        m_failedFile = m_currentFile;
        m_currentFile.clear();
        // The box comes last because it runs its own event loop, in which a folder change can call
        // back into this page; the two names are settled by then.
        execBox(this, tr("Error"), tr("Unable to open %1 for reading: %2").arg(m_failedFile, file.errorString()), QMessageBox::Critical,
                QMessageBox::Ok);
        return;
    }
    // For a .gz file this is the packed size; the unpacked text may be much larger.
    if (file.size() > maxFileSize) {
        // m_currentFile stays set, so the file can still be deleted or reloaded from this page.
        showMessage(tr("The file (%1) is too big. You may want to open it in a viewer optimized for large files.").arg(file.fileName()));
        return;
    }

    // The view is detached while the model fills, so it doesn't have to follow each added line.
    m_ui->text->setModel(nullptr);
    if (launcherMode()) {
        const auto settings = ApplicationServices::instance() ? ApplicationServices::instance()->settings() : nullptr;
        // The proxy lets go of the last file's model before it is replaced.
        m_proxy->setSourceModel(nullptr);
        // A file gets a model of its own in launcher mode. Reusing m_model could empty the shared
        // live log through the clear below and mix the file's lines into it.
        m_fileModel = std::make_unique<LogModel>();
        if (settings) {
            m_fileModel->setMaxLines(getConsoleMaxLines(settings.get()));
            m_fileModel->setStopOnOverflow(shouldStopOnConsoleOverflow(settings.get()));
        }
        m_fileModel->setOverflowMessage(tr("Cannot display this log since the log length surpassed %1 lines.").arg(m_fileModel->getMaxLines()));
        m_model = m_fileModel.get();
    }
    m_model->clear();
    // Keeps the level of the last file's final line from carrying over to the first line of this
    // one.
    m_previousLevel = MessageLevel::Unknown;

    if (path.endsWith(QLatin1String(".gz"))) {
        // Bytes until their line ends: a character split between two blocks is decoded whole.
        QByteArray pending;
        // The callback gets the unpacked text in blocks that end anywhere and returns false to
        // stop the reading. With blocks "ab\ncd" and "ef\n", the first yields the line "ab" and
        // leaves "cd" pending; the second completes it to "cdef".
        const QString error = GZip::readGzFileByBlocks(&file, [this, &pending](const QByteArray &block) {
            qsizetype start = 0;
            for (qsizetype end = block.indexOf('\n'); end != -1; end = block.indexOf('\n', start)) {
                pending.append(block.constData() + start, end - start);
                start = end + 1;
                const bool full = handleLine(QString::fromUtf8(pending));
                // Emptied before the possible stop, so that the check after the reading finds no
                // leftover and adds nothing to a full model.
                pending.clear();
                if (full)
                    return false;
            }
            pending.append(block.constData() + start, block.size() - start);
            return true;
        });
        if (!error.isEmpty()) {
            showMessage(tr("The file (%1) encountered an error when reading: %2.").arg(file.fileName(), error));
            return;
        }
        // The last line of a file may have no line end, and is still waiting here.
        if (!pending.isEmpty())
            handleLine(QString::fromUtf8(pending));
    } else {
        // At most 12 MiB: read at once, then cut into lines, which is much quicker than a read per line.
        const QByteArray content = file.readAll();
        qsizetype start = 0;
        while (start < content.size()) {
            qsizetype end = content.indexOf('\n', start);
            // Moves `end` past the line end, or to the end of the content if there is none. For
            // "a\nb" the first piece is 0 to 2, "a\n", and the second is 2 to 3, "b", after which
            // the loop ends.
            end = end == -1 ? content.size() : end + 1;
            if (handleLine(QString::fromUtf8(content.constData() + start, end - start)))
                break;
            start = end;
        }
    }

    // The proxy was given no source before loading, so it gets the filled model here in one go. On
    // an instance page its source never changed.
    if (launcherMode())
        m_proxy->setSourceModel(m_model);
    attachView();
    if (launcherMode()) {
        // The new model knows nothing of the check boxes, so their state is copied to it.
        UIToModelState();
        setControlsEnabled(true);
    }
}

// Adds one line to the model and returns true when the model is over its limit, which tells the
// readers in reload to stop. Empty lines are dropped.
bool OtherLogsPage::handleLine(QString line)
{
    // The order matters for "\r\n": the line feed has to go before the carriage return is at the
    // end.
    if (line.endsWith(QLatin1Char('\n')))
        line.chop(1);
    if (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    if (line.isEmpty())
        return false;
    if (launcherMode()) {
        // Taking the level modifies the string it is given, so it works on a copy and the line is
        // added whole.
        QString stripped = line;
        m_previousLevel = MessageLevel::takeFromLauncherLine(stripped);
    } else {
        // The level of the line before is passed in as context for the guess, so lines have to
        // arrive in file order.
        m_previousLevel = LogParser::guessLevel(line, m_previousLevel);
    }
    m_model->append(m_previousLevel, line);
    return m_model->isOverFlow();
}

// Does one of three things: retries the file that failed to open, reads the current file again,
// or, for the live log, clears the model.
void OtherLogsPage::on_btnReload_clicked()
{
    if (!m_failedFile.isEmpty()) {
        m_currentFile = m_failedFile;
        m_failedFile.clear();
        reload();
        // If the file failed again, reload has emptied m_currentFile and set m_failedFile anew,
        // and only Reload stays enabled.
        if (!m_currentFile.isEmpty())
            setControlsEnabled(true);
        return;
    }
    if (!launcherMode() || !m_currentFile.isEmpty()) {
        reload();
        return;
    }
    if (m_model)
        m_model->clear();
    if (BasePageContainer *container = parentContainer())
        container->refreshContainer();
}

void OtherLogsPage::on_btnPaste_clicked()
{
    // The live log has no file name, so the page's own name is used for it.
    const QString name = m_currentFile.isEmpty() ? displayName() : m_currentFile;
    // Sends the text in the view, not the file: lines the model did not keep are missing, and a
    // message shown in place of the log is sent as it stands.
    GuiUtil::uploadPaste(name, m_ui->text->toPlainText(), this);
}

void OtherLogsPage::on_btnCopy_clicked()
{
    GuiUtil::setClipboardText(m_ui->text->toPlainText());
}

void OtherLogsPage::on_btnDelete_clicked()
{
    // With no current file there is nothing to delete; joining an empty name would give the base
    // folder itself.
    if (m_currentFile.isEmpty()) {
        setControlsEnabled(false);
        return;
    }
    const int answer = execBox(this, tr("Confirm Deletion"),
                               tr("You are about to delete \"%1\".\nThis may be permanent and it will be gone from the logs folder.\n\nAre you sure?")
                                   .arg(m_currentFile),
                               QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    QString error;
    // On success the list isn't touched here: the watcher reports the change of the folder, and
    // populateSelectLogBox then moves on to another entry.
    if (!removeLog(FS::PathCombine(m_basePath, m_currentFile), &error))
        execBox(this, tr("Error"), tr("Unable to delete %1: %2").arg(m_currentFile, error), QMessageBox::Critical, QMessageBox::Ok);
}

void OtherLogsPage::on_btnClean_clicked()
{
    // Read from the disk again, so the question and the deletion work on the same list, including
    // files that appeared since the box was filled.
    const QStringList paths = getPaths();
    if (paths.isEmpty())
        return;
    const QString joined = paths.join(QLatin1Char('\n'));
    // Five files are named in the question itself; with six the question is general and the names
    // go into the details.
    const bool listed = paths.size() <= filesInText;
    const int answer = execBox(this, tr("Confirm Cleanup"),
                               listed ? tr("Are you sure you want to delete all these files?\n%1").arg(joined)
                                      : tr("Are you sure you want to delete all log files?"),
                               QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, listed ? QString() : joined);
    if (answer != QMessageBox::Ok)
        return;
    QStringList failed;
    for (const QString &path : paths) {
        qDebug() << "Deleting log" << path;
        QString error;
        // One failure doesn't stop the rest; the failed paths are gathered and reported together,
        // with the same limit for naming them in the text.
        if (!removeLog(FS::PathCombine(m_basePath, path), &error))
            failed << path;
    }
    if (failed.isEmpty())
        return;
    const QString failedJoined = failed.join(QLatin1Char('\n'));
    if (failed.size() <= filesInText)
        execBox(this, tr("Error"), tr("Couldn't delete some files:\n%1").arg(failedJoined), QMessageBox::Critical, QMessageBox::Ok);
    else
        execBox(this, tr("Error"), tr("Couldn't delete some files!"), QMessageBox::Critical, QMessageBox::Ok, QMessageBox::NoButton, failedJoined);
}

void OtherLogsPage::on_btnBottom_clicked()
{
    m_ui->text->scrollToBottom();
}

void OtherLogsPage::modelStateToUI()
{
    LogPageTools::modelStateToUI(m_ui->checks, m_ui->text, m_model);
}

void OtherLogsPage::UIToModelState()
{
    LogPageTools::UIToModelState(m_ui->checks, m_model);
}

void OtherLogsPage::on_trackLogCheckbox_clicked(bool checked)
{
    // Tracking is the opposite of suspending, hence the negation.
    if (m_model)
        m_model->suspend(!checked);
}

void OtherLogsPage::on_wrapCheckbox_clicked(bool checked)
{
    m_ui->text->setWordWrap(checked);
    // The setting goes to the model as well as the view, so that the shared live model keeps it
    // for the next page that reads its state.
    if (m_model)
        m_model->setLineWrap(checked);
    m_ui->text->scrollToBottom();
}

void OtherLogsPage::on_colorCheckbox_clicked(bool checked)
{
    m_ui->text->setColorLines(checked);
    if (m_model)
        m_model->setColorLines(checked);
    m_ui->text->scrollToBottom();
}

void OtherLogsPage::on_findButton_clicked()
{
    // With Shift held the search goes backwards, as findPreviousActivated does.
    m_ui->text->findNext(m_ui->search.searchBar->text(), LogPageTools::shiftHeld());
}

void OtherLogsPage::findActivated()
{
    LogPageTools::focusSearchBar(m_ui->search.searchBar);
}

void OtherLogsPage::findNextActivated()
{
    m_ui->text->findNext(m_ui->search.searchBar->text(), false);
}

void OtherLogsPage::findPreviousActivated()
{
    m_ui->text->findNext(m_ui->search.searchBar->text(), true);
}
