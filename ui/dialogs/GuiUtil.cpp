/*
 * Helpers for dialogs that send logs or screenshots to a web service, fill the clipboard and ask
 * for files to open. Both uploads follow one path: ask the player, run the task behind a progress
 * dialog, check the link, copy it to the clipboard and return it. They give back nullopt when the
 * player declines or the upload yields no link. The file pickers share one routine and a table of
 * last used folders that lives as long as the program.
 */
#include "GuiUtil.h"

#include <QApplication>
#include <QDebug>
#include <QClipboard>
#include <QFileDialog>
#include <QHash>
#include <QImage>
#include <QMessageBox>
#include <QMimeData>
#include <QSet>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

#include "core/ApplicationServices.h"
#include "core/FileSystem.h"
#include "core/LogAnonymizer.h"
#include "core/SettingsObject.h"
#include "net/NetJob.h"
#include "net/PasteUpload.h"
#include "net/ScreenshotUpload.h"
#include "ui/messagebox/CustomMessageBox.h"
#include "ui/dialogs/ProgressDialog.h"
#include "core/GlobalSettingKeys.h"

namespace {

// Taken from the paste table, so the questions and the truncation banner name the service the same
// way.
QString logServiceName()
{
    return PasteUpload::PasteTypes[PasteUpload::LogFormPaste].serviceName;
}

// The texts of these functions, under the name lupdate files them.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(GuiUtil)
};

// Keyed by the caller's context and kept in memory alone. Access is not locked, which fits its use
// by dialogs on the GUI thread.
QHash<QString, QString> &rememberedFolders()
{
    static QHash<QString, QString> folders;
    return folders;
}

QStringList browse(bool single, const QString &context, const QString &caption, const QString &filter, const QString &defaultPath,
                   QWidget *parentWidget)
{
    QFileDialog dialog(parentWidget, caption);
    // A set, because two locations can resolve to the same folder, which would otherwise appear
    // twice in the sidebar. Its order is not fixed, so neither is the order of these entries.
    QSet<QString> places;
    for (const auto location : {QStandardPaths::DesktopLocation, QStandardPaths::DocumentsLocation, QStandardPaths::DownloadLocation,
                                QStandardPaths::HomeLocation}) {
        const QString path = QStandardPaths::writableLocation(location);
        // Also drops a location the system cannot name, since an empty path does not exist.
        if (QFileInfo(path).exists())
            places.insert(path);
    }
    QList<QUrl> sidebar;
    for (const QString &place : places)
        sidebar << QUrl::fromLocalFile(place);
    sidebar << QUrl::fromLocalFile(defaultPath);
    dialog.setSidebarUrls(sidebar);
    dialog.setFileMode(single ? QFileDialog::ExistingFile : QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(filter);
    // A folder remembered for this context wins over the caller's default. If it has been deleted
    // since, the check below fails and the dialog keeps its own starting folder; the default path
    // is not tried again.
    const QString start = rememberedFolders().value(context, defaultPath);
    if (!start.isEmpty() && QFileInfo(start).isDir())
        dialog.setDirectory(start);
    const int result = dialog.exec();
    // Stored before the result is looked at, so the folder the player browsed to is remembered
    // even after cancelling.
    rememberedFolders().insert(context, dialog.directory().absolutePath());
    if (result != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

}  // namespace

QString truncateLogForLogService(const QString &log)
{
    // A final line break yields an empty last piece, so "a\nb\n" counts as three here. The tail
    // below takes that into account.
    const QStringList lines = log.split(QLatin1Char('\n'));
    if (lines.size() <= logServiceLineLimit)
        return log;
    const QString dashes(60, QLatin1Char('-'));
    // The joined head has no line break at its end, so the first of these ten closes its last line
    // and nine blank lines follow. The whole banner adds 25 line breaks, which count towards the
    // service's limit if the kept sizes are changed.
    QString banner = QString(10, QLatin1Char('\n'));
    banner += dashes + QLatin1Char('\n');
    banner += QStringLiteral("----------------------- Log truncated ----------------------\n");
    banner += dashes + QLatin1Char('\n');
    banner += QStringLiteral("----- Middle portion omitted to fit ") + logServiceName() + QStringLiteral(" size limits ----\n");
    banner += dashes + QLatin1Char('\n');
    banner += QString(10, QLatin1Char('\n'));
    // One piece more than the tail size is kept, to make up for the empty piece after a final line
    // break. With a tail of 2, "a\nb\nc\n" splits into four pieces, and the last three give back
    // "b\nc\n", two full lines.
    return lines.mid(0, logServiceKeptHead).join(QLatin1Char('\n')) + banner +
           lines.mid(lines.size() - (logServiceKeptTail + 1)).join(QLatin1Char('\n'));
}

namespace GuiUtil {

// Starts with the object itself and climbs through its parents to the first widget. A null object,
// or a chain without a widget, gives nullptr.
QWidget *windowOf(QObject *object)
{
    for (; object; object = object->parent()) {
        if (auto *widget = qobject_cast<QWidget *>(object))
            return widget->window();
    }
    return nullptr;
}

// Reads the whole file before the player is asked anything. Bytes that are not valid UTF-8 become
// replacement characters.
std::optional<QString> uploadPaste(const QString &name, const QFileInfo &filePath, QWidget *parentWidget)
{
    return uploadPaste(name, QString::fromUtf8(FS::read(filePath.absoluteFilePath())), parentWidget);
}

std::optional<QString> uploadPaste(const QString &name, const QString &text, QWidget *parentWidget)
{
    // Through the services interface, so the upload works with whatever application is running.
    auto *application = ApplicationServices::instance();
    if (!application)
        return std::nullopt;
    ProgressDialog dialog(parentWidget);
    auto settings = application->settings();
    int pasteType = settings->get(GlobalSettingKeys::PastebinType);
    // A kind set while the program runs may be outside the table; the default kind stands in.
    if (pasteType < 0 || pasteType >= int(PasteUpload::PasteTypes.size()))
        pasteType = PasteUpload::LogFormPaste;
    // An address set by the player takes precedence; otherwise the chosen kind supplies its own.
    // The kind is checked first because it indexes the table here.
    QString baseUrl = settings->get(GlobalSettingKeys::PastebinCustomAPIBase);
    if (baseUrl.isEmpty())
        baseUrl = PasteUpload::PasteTypes[size_t(pasteType)].defaultBaseUrl;

    bool shouldTruncate = false;
    if (const QUrl url(baseUrl); url.isValid()) {
        const auto answer = QMessageBox::warning(
            parentWidget, Texts::tr("Confirm Upload"),
            Texts::tr("You are about to upload \"%1\" to %2.\nYou should double-check for personal information.\n\nAre you sure?").arg(name, url.host()),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return std::nullopt;

        // Counts breaks, which is one less than the pieces truncateLogForLogService counts. Text
        // that passes this test is therefore always long enough to be cut there.
        const qsizetype lineBreaks = text.count(QLatin1Char('\n'));
        // Compares the address and not the kind, so a log sent to a server of the player's own is
        // not offered for trimming.
        if (baseUrl == PasteUpload::PasteTypes[PasteUpload::LogFormPaste].defaultBaseUrl && lineBreaks > logServiceLineLimit) {
            // arg() fills the lowest-numbered marker left in its own piece of text. The middle
            // piece starts at %2, so its three calls fill %2, %3 and %4 in that order, and their
            // sequence must not change.
            const auto truncate = QMessageBox::warning(
                parentWidget, Texts::tr("Confirm Truncation"),
                Texts::tr("The log has %1 lines, exceeding ").arg(lineBreaks) + logServiceName() +
                    Texts::tr("' limit of %2.\nThe launcher can keep the first %3 and last %4 lines, trimming the middle.\n\nIf you choose 'No', ")
                        .arg(logServiceLineLimit)
                        .arg(logServiceKeptHead)
                        .arg(logServiceKeptTail) +
                    logServiceName() +
                    Texts::tr(" will only keep the first %2 lines, cutting off potentially useful info like crashes at the end.\n\nProceed with "
                       "truncation?")
                        .arg(logServiceLineLimit),
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No);
            if (truncate == QMessageBox::Cancel)
                return std::nullopt;
            // Yes trims the middle; No still uploads, with the text in full.
            shouldTruncate = truncate == QMessageBox::Yes;
        }
    }

    const QString uploadText = shouldTruncate ? truncateLogForLogService(text) : text;
    auto job = makeShared<NetJob>(QStringLiteral("Log Upload"), application->network());
    // Held here as well as added to the job, because the link is read from it once the job is
    // over.
    auto paste = makeShared<PasteUpload>(uploadText, baseUrl, PasteUpload::PasteType(pasteType));
    job->addNetAction(paste);

    // Connected before the dialog runs the job, so an early failure is reported too.
    QObject::connect(job.get(), &Task::failed, [parentWidget](const QString &reason) {
        CustomMessageBox::selectable(parentWidget, Texts::tr("Failed to upload logs!"), reason, QMessageBox::Critical)->show();
    });
    QObject::connect(job.get(), &Task::aborted, [parentWidget] {
        CustomMessageBox::selectable(parentWidget, Texts::tr("Logs upload aborted"), Texts::tr("The task has been aborted by the user."),
                                     QMessageBox::Information)
            ->show();
    });

    // No message here: the two handlers above have the failed and aborted cases.
    if (dialog.execWithTask(job.get()) != QDialog::Accepted)
        return std::nullopt;

    // The upload only succeeds with an http or https link; the box below shows it as rich text.
    const QString link = paste->uploadLink();
    if (link.isEmpty()) {
        CustomMessageBox::selectable(parentWidget, Texts::tr("Failed to upload logs!"), QStringLiteral("The upload link is empty"),
                                     QMessageBox::Critical)
            ->show();
        return std::nullopt;
    }
    setClipboardText(link);
    // Owned here because exec() blocks until the box is closed. The link is escaped so that an
    // ampersand or a quote in it cannot break the href attribute.
    std::unique_ptr<QMessageBox> done(CustomMessageBox::selectable(
        parentWidget, Texts::tr("Upload finished"),
        Texts::tr("The <a href=\"%1\">link to the uploaded log</a> has been placed in your clipboard.").arg(link.toHtmlEscaped()),
        QMessageBox::Information));
    done->exec();
    return link;
}

// Takes a copy, since anonymizeLog changes the text in place; the caller's string, such as the
// link uploadPaste returns, stays as it was.
void setClipboardText(QString text)
{
    anonymizeLog(text);
    QApplication::clipboard()->setText(text);
}

void setClipboardImage(const QImage &image)
{
    QApplication::clipboard()->setImage(image);
}

void setClipboardFiles(const QStringList &paths)
{
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    // Proper file addresses: a path with spaces, "#" or "%" in it stays one file.
    auto *data = new QMimeData();
    data->setUrls(urls);
    // The clipboard takes ownership of the data, so it must not be deleted here.
    QApplication::clipboard()->setMimeData(data);
}

std::optional<QString> uploadScreenshots(const QList<QFileInfo> &files, QWidget *parentWidget, const std::function<void(bool)> &uploading)
{
    auto *application = ApplicationServices::instance();
    // With nothing to send, this ends before a question is asked or the callback is run.
    if (files.isEmpty() || !application)
        return std::nullopt;
    const QString host = ScreenshotUpload::host();
    // The two texts number their markers differently: for a single file %1 is the host, for
    // several %1 is the count and %2 the host.
    const QString question =
        files.size() == 1
            ? Texts::tr("You are about to upload the selected screenshot to %1.\nYou should double-check for personal information.\n\nAre you sure?")
                  .arg(host)
            : Texts::tr("You are about to upload %1 screenshots to %2.\nYou should double-check for personal information.\n\nAre you sure?")
                  .arg(files.size())
                  .arg(host);
    std::unique_ptr<QMessageBox> ask(CustomMessageBox::selectable(parentWidget, Texts::tr("Confirm Upload"), question,
                                                                  QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No,
                                                                  QMessageBox::No));
    // Anything but Yes declines, and No is the preselected button.
    if (ask->exec() != QMessageBox::Yes)
        return std::nullopt;

    ScreenshotUpload upload(files, application->network());
    ProgressDialog dialog(parentWidget);
    dialog.setSkipButton(true, Texts::tr("Abort"));
    QObject::connect(upload.task().get(), &Task::failed, [parentWidget](const QString &reason) {
        CustomMessageBox::selectable(parentWidget, Texts::tr("Failed to upload screenshots!"), reason, QMessageBox::Critical)->show();
    });
    QObject::connect(upload.task().get(), &Task::aborted, [parentWidget] {
        CustomMessageBox::selectable(parentWidget, Texts::tr("Screenshots upload aborted"), Texts::tr("The task has been aborted by the user."),
                                     QMessageBox::Information)
            ->show();
    });
    // The callback is optional and runs in pairs: true just before the upload, false as soon as
    // the dialog returns. A player who declined above triggers neither.
    if (uploading)
        uploading(true);
    const int result = dialog.execWithTask(upload.task());
    // Comes before the result is checked, so a caller that disabled something for the upload gets
    // its signal after a failure or an abort as well.
    if (uploading)
        uploading(false);
    if (result != QDialog::Accepted)
        return std::nullopt;

    const QString link = upload.link();
    if (link.isEmpty()) {
        std::unique_ptr<QMessageBox> failed(CustomMessageBox::selectable(parentWidget, Texts::tr("Failed to upload screenshots!"),
                                                                         Texts::tr("Unknown error"), QMessageBox::Warning));
        failed->exec();
        return std::nullopt;
    }
    qDebug() << "ImgurUpload link" << link;
    setClipboardText(link);
    // The marker stays open in both texts and is filled below with the escaped link.
    const QString text = upload.isAlbum()
                             ? Texts::tr("The <a href=\"%1\">link  to the uploaded album</a> has been placed in your clipboard.")
                             : Texts::tr("The <a href=\"%1\">link  to the uploaded screenshot</a> has been placed in your clipboard.");
    std::unique_ptr<QMessageBox> done(
        CustomMessageBox::selectable(parentWidget, Texts::tr("Upload finished"), text.arg(link.toHtmlEscaped()), QMessageBox::Information));
    done->exec();
    return link;
}

// value(0) turns the empty list of a cancelled dialog into an empty string instead of reading past
// its end.
QString BrowseForFile(const QString &context, const QString &caption, const QString &filter, const QString &defaultPath, QWidget *parentWidget)
{
    return browse(true, context, caption, filter, defaultPath, parentWidget).value(0);
}

// Returns an empty list on cancel. It shares the remembered folder with BrowseForFile when both
// are given the same context.
QStringList BrowseForFiles(const QString &context, const QString &caption, const QString &filter, const QString &defaultPath,
                           QWidget *parentWidget)
{
    return browse(false, context, caption, filter, defaultPath, parentWidget);
}

}  // namespace GuiUtil
