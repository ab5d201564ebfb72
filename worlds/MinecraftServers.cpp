#include "MinecraftServers.h"

#include "core/FileSystem.h"
#include "instances/MinecraftTarget.h"
#include "worlds/nbt/io/stream_reader.h"
#include "worlds/nbt/io/stream_writer.h"
#include "worlds/nbt/nbt_tags.h"

#include <QFileInfo>

#include <sstream>

namespace MinecraftServers {
namespace {

// Names the game and old pack installers gave servers; an entry carrying one of them has no
// name of the user's own.
bool isPlaceholderName(const std::string &name)
{
    return name.empty() || name == "Minecraft Server" || name == "FTB Infinity Evolved";
}

bool sameServer(const MinecraftTarget &a, const MinecraftTarget &b)
{
    return a.port == b.port && a.address.compare(b.address, Qt::CaseInsensitive) == 0;
}

}  // namespace

std::unique_ptr<nbt::tag_compound> read(const QString &path)
{
    try {
        std::istringstream in(FS::read(path).toStdString());
        auto [name, root] = nbt::io::read_compound(in, endian::big);
        if (!name.empty())
            return nullptr;
        return std::move(root);
    } catch (...) {
        return nullptr;
    }
}

bool write(const QString &path, const nbt::tag_compound &root)
{
    if (!FS::ensureFilePathExists(path))
        return false;
    try {
        std::ostringstream out;
        nbt::io::write_tag("", root, out, endian::big);
        if (!out)
            return false;
        FS::write(path, QByteArray::fromStdString(out.str()));
        return true;
    } catch (...) {
        return false;
    }
}

bool ensureListed(const QString &path, const QString &name, const QString &address)
{
    std::unique_ptr<nbt::tag_compound> root;
    if (QFileInfo::exists(path)) {
        root = read(path);
        if (!root)
            return false;
    } else {
        root = std::make_unique<nbt::tag_compound>();
    }

    if (!root->has_key("servers"))
        root->insert("servers", nbt::tag_list(nbt::tag_type::Compound));
    if (!root->has_key("servers", nbt::tag_type::List))
        return false;
    auto &servers = root->at("servers").get_as<nbt::tag_list>();

    const MinecraftTarget wanted = MinecraftTarget::parse(address, false);
    for (nbt::value &element : servers) {
        if (element.get_type() != nbt::tag_type::Compound)
            return false;
        auto &entry = element.get_as<nbt::tag_compound>();
        if (!entry.has_key("ip", nbt::tag_type::String))
            continue;
        const QString ip = QString::fromStdString(static_cast<const std::string &>(entry.at("ip")));
        if (!sameServer(MinecraftTarget::parse(ip.trimmed(), false), wanted))
            continue;

        if (entry.has_key("name", nbt::tag_type::String)) {
            if (!isPlaceholderName(static_cast<const std::string &>(entry.at("name"))))
                return true;
        } else if (entry.has_key("name")) {
            // A name of another type is no name, but replacing it would change a tag the game
            // wrote in a way we do not understand.
            return false;
        }
        entry.put("name", name.toStdString());
        return write(path, *root);
    }

    // A list declared for another element type refuses the new compound.
    if (servers.el_type() != nbt::tag_type::Null && servers.el_type() != nbt::tag_type::Compound)
        return false;
    servers.push_back(nbt::tag_compound{{"ip", address.toStdString()}, {"name", name.toStdString()}});
    return write(path, *root);
}

}  // namespace MinecraftServers
