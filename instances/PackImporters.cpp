#include "PackImporters.h"

namespace {

struct Registry {
    PackImporters::CreationTaskFactory flame;
    PackImporters::CreationTaskFactory modrinth;
    PackImporters::TechnicProcessor technic;
    PackImporters::IconStore icons;
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

}  // namespace

void PackImporters::setFlameFactory(CreationTaskFactory factory)
{
    registry().flame = std::move(factory);
}

void PackImporters::setModrinthFactory(CreationTaskFactory factory)
{
    registry().modrinth = std::move(factory);
}

void PackImporters::setTechnicProcessor(TechnicProcessor processor)
{
    registry().technic = std::move(processor);
}

void PackImporters::setIconStore(IconStore store)
{
    registry().icons = std::move(store);
}

const PackImporters::CreationTaskFactory &PackImporters::flameFactory()
{
    return registry().flame;
}

const PackImporters::CreationTaskFactory &PackImporters::modrinthFactory()
{
    return registry().modrinth;
}

const PackImporters::TechnicProcessor &PackImporters::technicProcessor()
{
    return registry().technic;
}

const PackImporters::IconStore &PackImporters::iconStore()
{
    return registry().icons;
}
