#pragma once

#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QImage;
class QObject;
class QWidget;

// The log service's line limit and how much of a longer log is kept.
constexpr int logServiceLineLimit = 25000;
constexpr int logServiceKeptHead = 10000;
constexpr int logServiceKeptTail = 14900;

// A text of more than the log service's line limit, shortened to its start, a banner and its
// end; a shorter text unchanged.
QString truncateLogForLogService(const QString &log);

namespace GuiUtil {

// The window a question about `object` belongs over: the object itself when it is a widget,
// else the nearest widget among its parents; null for none.
QWidget *windowOf(QObject *object);

// Asks, uploads the anonymised text to the configured paste service and puts the link on the
// clipboard. Nothing when the user stopped or the upload failed.
std::optional<QString> uploadPaste(const QString &name, const QString &text, QWidget *parentWidget);
// Throws FS::FileSystemException when the file cannot be read.
std::optional<QString> uploadPaste(const QString &name, const QFileInfo &filePath, QWidget *parentWidget);
void setClipboardText(QString text);
void setClipboardImage(const QImage &image);
// The files as file addresses ("text/uri-list"), for a file manager to paste.
void setClipboardFiles(const QStringList &paths);
// Asks, uploads the screenshots to the image host (several as one album) and puts the link on
// the clipboard; `uploading` hears true when the upload starts and false when it has ended.
// Nothing when the user stopped or the upload failed.
std::optional<QString> uploadScreenshots(const QList<QFileInfo> &files, QWidget *parentWidget,
                                         const std::function<void(bool)> &uploading = {});
// The last folder of each context is offered again for the rest of the run.
QString BrowseForFile(const QString &context, const QString &caption, const QString &filter, const QString &defaultPath,
                      QWidget *parentWidget);
QStringList BrowseForFiles(const QString &context, const QString &caption, const QString &filter, const QString &defaultPath,
                           QWidget *parentWidget);

}  // namespace GuiUtil
