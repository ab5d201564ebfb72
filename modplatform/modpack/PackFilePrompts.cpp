/*
 * Passes questions about a pack's files to handlers that other code installs through
 * setHandlers(), and answers them itself when no handler is there. Each question has its own seam,
 * so one can be answered by a handler while another falls back. The fallbacks differ: untrusted
 * files are refused, files to be fetched by hand count as cancelled, and optional files are all
 * kept.
 */
#include "PackFilePrompts.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include "core/Seam.h"

namespace {
Q_LOGGING_CATEGORY(packPromptsC, "launcher.modpack.prompts")

using Handlers = PackFilePrompts::Handlers;
Seam<decltype(Handlers::confirmUntrustedFiles)> confirmUntrusted("PackFilePrompts::confirmUntrustedFiles");
Seam<decltype(Handlers::chooseOptionalFiles)> chooseOptional("PackFilePrompts::chooseOptionalFiles");
Seam<decltype(Handlers::supplyBlockedFiles)> supplyBlocked("PackFilePrompts::supplyBlockedFiles");
}  // namespace

void PackFilePrompts::setHandlers(Handlers handlers)
{
    confirmUntrusted.install(std::move(handlers.confirmUntrustedFiles));
    chooseOptional.install(std::move(handlers.chooseOptionalFiles));
    supplyBlocked.install(std::move(handlers.supplyBlockedFiles));
}

PackFilePrompts::Handlers PackFilePrompts::handlers()
{
    return {confirmUntrusted.get(), chooseOptional.get(), supplyBlocked.get()};
}

bool PackFilePrompts::confirmUntrustedFiles(QObject *parent, const QList<UntrustedFile> &files)
{
    if (const auto &handler = confirmUntrusted.get())
        return handler(parent, files);
    qCWarning(packPromptsC) << "Nobody to confirm" << files.size() << "untrusted files of the pack - refusing them.";
    return false;
}

// Lets a caller tell a missing handler from a refusal, since confirmUntrustedFiles() returns false
// for both.
bool PackFilePrompts::canConfirmUntrustedFiles()
{
    return confirmUntrusted.isInstalled();
}

QString PackFilePrompts::unconfirmedFilesText(const QList<UntrustedFile> &files)
{
    QStringList lines;
    for (const UntrustedFile &file : files) {
        // No hosts means that the file came within the archive. Otherwise all hosts share one
        // line, as in "mods/a.jar (from host1, host2)". Path and hosts go into one arg() call, so
        // a "%2" inside a path is not taken for a placeholder.
        if (file.hosts.isEmpty())
            lines << QCoreApplication::translate("PackFilePrompts", "%1 (inside the pack's archive)").arg(file.path);
        else
            lines << QCoreApplication::translate("PackFilePrompts", "%1 (from %2)").arg(file.path, file.hosts.join(QStringLiteral(", ")));
    }
    return QCoreApplication::translate("PackFilePrompts",
                                       "The pack holds files that do not come from a trusted download host, and this "
                                       "launcher cannot ask you to confirm them yet, so nothing was installed:\n%1")
        .arg(lines.join(QLatin1Char('\n')));
}

std::optional<QStringList> PackFilePrompts::chooseOptionalFiles(QObject *parent, const QStringList &entries)
{
    if (const auto &handler = chooseOptional.get())
        return handler(parent, entries);
    // Returns the full list and not an empty optional, so the caller sees a choice that was made.
    qCInfo(packPromptsC) << "Nobody to choose optional files - keeping all" << entries.size();
    return entries;
}

bool PackFilePrompts::supplyBlockedFiles(QObject *parent, const QString &title, const QString &text,
                                         QList<BlockedMod> &files, const QString &hashAlgorithm)
{
    // The handler gets the caller's own list by reference and can change its entries; without a
    // handler the list stays untouched.
    if (const auto &handler = supplyBlocked.get())
        return handler(parent, title, text, files, hashAlgorithm);
    qCWarning(packPromptsC) << "Nobody to supply" << files.size() << "files that must be fetched by hand - cancelling.";
    return false;
}

bool PackFilePrompts::canSupplyBlockedFiles()
{
    return supplyBlocked.isInstalled();
}
