/*
 * Fills a TexturePack from its pack.txt and pack.png. process() picks the folder or the zip reader
 * by the pack's type, and both hand the raw bytes to processPackTXT and processPackPNG, which
 * store the results in the pack. BASIC is done once the description is read, while FULL goes on to
 * the image. The processPackPNG without data opens the pack again for the image alone.
 */
#include "TexturePackUtils.h"

#include <QDebug>

#include "ResourceFiles.h"
#include "TexturePack.h"
#include "core/FileSystem.h"
#include "core/archive/ArchiveReader.h"

namespace {

void warnPackPNG(const TexturePack &pack)
{
    qWarning() << "Texture pack at" << pack.fileInfo().filePath() << "does not have a valid pack.png";
}

}  // namespace

namespace TexturePackUtils {

bool process(TexturePack &pack, ProcessingLevel level)
{
    switch (pack.type()) {
        case ResourceType::FOLDER: return processFolder(pack, level);
        case ResourceType::ZIPFILE: return processZIP(pack, level);
        default: qWarning() << "Invalid type for resource pack parse task!"; return false;
    }
}

bool processFolder(TexturePack &pack, ProcessingLevel level)
{
    auto description = ResourceFiles::readFile(FS::PathCombine(pack.fileInfo().filePath(), QStringLiteral("pack.txt")));
    // pack.txt is required at both levels: without it the image is not even looked for.
    if (!description)
        return false;
    processPackTXT(pack, std::move(*description));
    if (level == ProcessingLevel::BASIC)
        return true;
    auto image = ResourceFiles::readFile(FS::PathCombine(pack.fileInfo().filePath(), QStringLiteral("pack.png")),
                                         ResourceFiles::maxImageSize);
    // At FULL a missing or undecodable image makes the result false, though the description set
    // above stays in the pack.
    return image && processPackPNG(pack, std::move(*image));
}

bool processZIP(TexturePack &pack, ProcessingLevel level)
{
    auto archive = ResourceFiles::openArchive(pack.fileInfo().filePath());
    bool txtFound = false;
    bool pngFound = false;
    // Entries come in archive order, so either file may turn up first; the two flags remember
    // which has been seen.
    return archive.parse([&](KVLZip::ArchiveReader::File *file, bool &stop) {
        const QString name = file->filename();
        // The whole entry name is compared, so "sub/pack.txt" does not count.
        if (!txtFound && name == QLatin1String("pack.txt")) {
            txtFound = true;
            auto data = ResourceFiles::readEntry(file);
            // If pack.png came first, pack.txt ends the walk; if pack.txt comes first, only BASIC
            // stops here and FULL goes on to look for the image.
            stop = pngFound || level == ProcessingLevel::BASIC;
            if (!data)
                return false;
            return processPackTXT(pack, std::move(*data));
        }
        if (!pngFound && name == QLatin1String("pack.png")) {
            pngFound = true;
            auto data = ResourceFiles::readEntry(file, ResourceFiles::maxImageSize);
            stop = txtFound;
            return data && processPackPNG(pack, std::move(*data));
        }
        // Any other entry, or a repeated one of the two names, is passed over unread.
        file->skip();
        return true;
    });
}

bool processPackTXT(TexturePack &pack, QByteArray &&rawData)
{
    // Bytes that are not valid UTF-8 turn into replacement characters instead of an error, so this
    // step cannot fail; an empty file gives an empty description.
    pack.setDescription(QString::fromUtf8(rawData));
    return true;
}

bool processPackPNG(const TexturePack &pack, QByteArray &&rawData)
{
    const QImage image = ResourceFiles::decodeImage(rawData);
    // Returning before setImage leaves the image the pack already had untouched.
    if (image.isNull()) {
        qWarning() << "Failed to parse pack.png.";
        return false;
    }
    pack.setImage(image);
    return true;
}

bool processPackPNG(const TexturePack &pack)
{
    // Stays empty when the file or entry cannot be read, so that case and a failed decode share
    // the warning at the end.
    std::optional<QByteArray> data;
    switch (pack.type()) {
        case ResourceType::ZIPFILE: {
            auto archive = ResourceFiles::openArchive(pack.fileInfo().filePath());
            if (const auto file = archive.goToFile(QStringLiteral("pack.png")))
                data = ResourceFiles::readEntry(file.get(), ResourceFiles::maxImageSize);
            break;
        }
        case ResourceType::FOLDER:
            data = ResourceFiles::readFile(FS::PathCombine(pack.fileInfo().filePath(), QStringLiteral("pack.png")),
                                           ResourceFiles::maxImageSize);
            break;
        default: qWarning() << "Invalid type for resource pack parse task!"; return false;
    }
    if (data && processPackPNG(pack, std::move(*data)))
        return true;
    warnPackPNG(pack);
    return false;
}

bool validate(QFileInfo file)
{
    // A temporary pack, gone after the call: only the verdict gets out.
    TexturePack pack(file);
    return process(pack, ProcessingLevel::BASIC) && pack.valid();
}

}  // namespace TexturePackUtils
