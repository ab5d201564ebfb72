#include "PackFilePrompts.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(packPromptsC, "launcher.modpack.prompts")

PackFilePrompts::Handlers &installedHandlers()
{
    static PackFilePrompts::Handlers handlers;
    return handlers;
}
}  // namespace

void PackFilePrompts::setHandlers(Handlers handlers)
{
    installedHandlers() = std::move(handlers);
}

PackFilePrompts::Handlers PackFilePrompts::handlers()
{
    return installedHandlers();
}

bool PackFilePrompts::confirmUntrustedFiles(QObject *parent, const QStringList &files)
{
    if (const auto &handler = installedHandlers().confirmUntrustedFiles)
        return handler(parent, files);
    qCWarning(packPromptsC) << "Nobody to confirm" << files.size() << "files the pack brings itself - refusing them.";
    return false;
}

std::optional<QStringList> PackFilePrompts::chooseOptionalFiles(QObject *parent, const QStringList &entries)
{
    if (const auto &handler = installedHandlers().chooseOptionalFiles)
        return handler(parent, entries);
    qCInfo(packPromptsC) << "Nobody to choose optional files - keeping all" << entries.size();
    return entries;
}

bool PackFilePrompts::supplyBlockedFiles(QObject *parent, const QString &title, const QString &text,
                                         QList<BlockedMod> &files, const QString &hashAlgorithm)
{
    if (const auto &handler = installedHandlers().supplyBlockedFiles)
        return handler(parent, title, text, files, hashAlgorithm);
    qCWarning(packPromptsC) << "Nobody to supply" << files.size() << "files that must be fetched by hand - cancelling.";
    return false;
}

bool PackFilePrompts::canSupplyBlockedFiles()
{
    return bool(installedHandlers().supplyBlockedFiles);
}
