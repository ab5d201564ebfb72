/*
 * Keeps the pack importers and the icon functions in file-wide slots, so the static setters and
 * getters work on one shared set without any PackImporters object. A setter moves its function
 * into the slot, and the matching getter reads it back when an import needs it. The icon store has
 * no slot of its own: it is held as three separate functions.
 */
#include "PackImporters.h"

#include "core/Seam.h"

namespace {

using IconStore = PackImporters::IconStore;

Seam<PackImporters::CreationTaskFactory> flame("PackImporters::flameFactory");
Seam<PackImporters::CreationTaskFactory> modrinth("PackImporters::modrinthFactory");
Seam<PackImporters::TechnicProcessor> technic("PackImporters::technicProcessor");
// Taking the type from the IconStore field keeps slot and field in step when a signature changes.
Seam<decltype(IconStore::iconFileExists)> iconFileExists("PackImporters::iconStore.iconFileExists");
Seam<decltype(IconStore::deleteIcon)> deleteIcon("PackImporters::iconStore.deleteIcon");
Seam<decltype(IconStore::installIcon)> installIcon("PackImporters::iconStore.installIcon");

}  // namespace

void PackImporters::setFlameFactory(CreationTaskFactory factory)
{
    flame.install(std::move(factory));
}

void PackImporters::setModrinthFactory(CreationTaskFactory factory)
{
    modrinth.install(std::move(factory));
}

void PackImporters::setTechnicProcessor(TechnicProcessor processor)
{
    technic.install(std::move(processor));
}

void PackImporters::setIconStore(IconStore store)
{
    iconFileExists.install(std::move(store.iconFileExists));
    deleteIcon.install(std::move(store.deleteIcon));
    installIcon.install(std::move(store.installIcon));
}

const PackImporters::CreationTaskFactory &PackImporters::flameFactory()
{
    return flame.get();
}

const PackImporters::CreationTaskFactory &PackImporters::modrinthFactory()
{
    return modrinth.get();
}

const PackImporters::TechnicProcessor &PackImporters::technicProcessor()
{
    return technic.get();
}

PackImporters::IconStore PackImporters::iconStore()
{
    // Put together from the three slots on each call, hence returned by value.
    return {iconFileExists.get(), deleteIcon.get(), installIcon.get()};
}
