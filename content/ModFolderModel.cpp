/*
 * Presents a mods folder as a table of 13 columns and keeps a graph of which mod needs which. A
 * parse task's details are stored under its ticket; onParseSucceeded() moves them into the mod,
 * and once no parse is pending onParseFinished() rebuilds both directions of the graph. Enabling
 * follows the requires direction and disabling the required-by direction, and a question decides
 * whether the related mods change too. The graph holds plain pointers, so a mod that is destroyed
 * has to be taken out of it.
 */
#include "ModFolderModel.h"

#include "LocalModParseTask.h"
#include "core/Seam.h"

#include <QBrush>
#include <QFileInfo>
#include <QSize>

namespace {

Seam<ModFolderModel::RelatedChangesQuestion> relatedChangesQuestion("ModFolderModel::relatedChangesQuestion");

// The metadata readers, unless a caller put something else in their place.
Task *readMetadata(int ticket, ResourceType type, const QFileInfo &file, QSharedPointer<ModDetails> result)
{
    auto *task = new LocalModParseTask(ticket, type, file);
    // Runs on the parsing thread, before the model hears of the success through its queue.
    QObject::connect(
        task, &Task::succeeded, task, [task, result] { *result = task->result()->details; }, Qt::DirectConnection);
    return task;
}

ModFolderModel::ParseTaskFactory &parseTaskFactory()
{
    // One factory serves all models, since it belongs to the function and not to an object.
    static ModFolderModel::ParseTaskFactory factory = readMetadata;
    return factory;
}

Mod *findById(const QSet<Mod *> &mods, const QString &modId)
{
    // A linear search; if two mods share an id, which one is found depends on the set's
    // unspecified order.
    for (Mod *mod : mods) {
        if (mod->mod_id() == modId)
            return mod;
    }
    return nullptr;
}

QStringList reqToList(const QSet<Mod *> &mods)
{
    QStringList names;
    for (const Mod *mod : mods)
        names.append(mod->name());
    return names;
}

}  // namespace

ModFolderModel::ModFolderModel(const QDir &dir, ResourceOwner *owner, bool isIndexed, bool createDir, QObject *parent)
    : ResourceFolderModel(dir, owner, isIndexed, createDir, parent)
{
    // The column lists below run in parallel, with the position as the column number. Adding or
    // moving a column means changing all of them, the count in columnCount() and the numbers used
    // in data() and in the dataChanged signals.
    m_columnNames = {"Enable",   "Image", "Name",    "Version",            "Last Modified", "Provider",   "Size",
                     "Side",     "Loaders", "Minecraft Versions", "Release Type", "Requires", "Required By"};
    m_translatedColumnNames = {tr("Enable"),   tr("Image"),   tr("Name"),
                               tr("Version"),  tr("Last Modified"), tr("Provider"),
                               tr("Size"),     tr("Side"),    tr("Loaders"),
                               tr("Minecraft Versions"), tr("Release Type"), tr("Requires"),
                               tr("Required By")};
    // The image column, position 1, has no order of its own and sorts by name.
    m_columnSortKeys = {SortType::ENABLED, SortType::NAME,     SortType::NAME,        SortType::VERSION,
                        SortType::DATE,    SortType::PROVIDER, SortType::SIZE,        SortType::SIDE,
                        SortType::LOADERS, SortType::MC_VERSIONS, SortType::RELEASE_TYPE, SortType::REQUIRES,
                        SortType::REQUIRED_BY};
    m_columnResizeModes = QList<ColumnResize>(13, ColumnResize::Interactive);
    m_columnResizeModes[2] = ColumnResize::Stretch;
    // Enable and Name, positions 0 and 2, are the two columns that cannot be hidden.
    m_hideableColumns = {false, true, false, true, true, true, true, true, true, true, true, true, true};
    m_columnToolTips = {tr("Is the mod enabled?"),
                        QString(),
                        tr("The name of the mod."),
                        tr("The version of the mod."),
                        tr("The date and time this mod was last changed (or added)."),
                        tr("The source provider of the mod."),
                        tr("The size of the mod."),
                        tr("On what environment the mod is running."),
                        tr("The mod loader."),
                        tr("The supported minecraft versions."),
                        tr("The release type."),
                        tr("For each mod, the number of other mods it depends on."),
                        tr("For each mod, the number of other mods which depend on it.")};
    connect(this, &ResourceFolderModel::parseFinished, this, &ModFolderModel::onParseFinished);
}

void ModFolderModel::setParseTaskFactory(ParseTaskFactory factory)
{
    // An empty factory brings the default reader back instead of leaving nothing to call.
    parseTaskFactory() = factory ? std::move(factory) : ParseTaskFactory(readMetadata);
}

Task *ModFolderModel::createParseTask(const Resource::Ptr &resource)
{
    const auto &factory = parseTaskFactory();
    if (!factory)
        return nullptr;
    // The ticket is read here but not advanced. The task and its result share it, which is how
    // onParseSucceeded() finds the right details.
    const int ticket = m_nextResolutionTicket.load();
    auto result = QSharedPointer<ModDetails>::create();
    Task *task = factory(ticket, resource->type(), resource->fileInfo(), result);
    // A factory that returns no task leaves no result behind.
    if (task)
        m_parseResults.insert(ticket, result);
    return task;
}

int ModFolderModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 13;
}

QVariant ModFolderModel::data(const QModelIndex &index, int role) const
{
    if (!validateIndex(index))
        return {};
    const int row = index.row();
    const int column = index.column();
    // createResource() makes only Mod objects; this cast and those in allMods(), selectedMods()
    // and onParseSucceeded() depend on that.
    const auto *mod = static_cast<const Mod *>(&at(row));

    if (role == Qt::DisplayRole) {
        switch (column) {
            case 3:
                if (mod->type() == ResourceType::SINGLEFILE)
                    return tr("File");
                if (mod->type() == ResourceType::FOLDER)
                    return tr("Folder");
                return mod->version();
            case 7: return mod->side();
            case 8: return mod->loaders();
            case 9: return mod->mcVersions();
            case 10: return mod->releaseType();
            case 11: return mod->requiresCount();
            case 12: return mod->requiredByCount();
            default: break;
        }
    }
    if (role == Qt::DecorationRole && column == 1)
        return mod->icon(QSize(32, 32), Qt::KeepAspectRatioByExpanding);
    if (role == Qt::BackgroundRole)
        return rowBackground(row);
    if (role == Qt::SizeHintRole && column == 1)
        return QSize(32, 32);

    // Translates to the base class's column numbers: column 6 here, Size, is asked of the base
    // class as column 4. A column without an entry, such as 7, Side, gives an empty value for the
    // roles not answered above.
    static const QHash<int, int> baseColumn = {{0, 0}, {2, 1}, {4, 2}, {5, 3}, {6, 4}};
    if (baseColumn.contains(column))
        return ResourceFolderModel::data(this->index(row, baseColumn[column]), role);
    return {};
}

bool ModFolderModel::isValid() const
{
    const QFileInfo info(m_dir.absolutePath());
    return info.isDir() && info.isReadable();
}

QList<Mod *> ModFolderModel::allMods() const
{
    QList<Mod *> mods;
    for (Resource *resource : allResources())
        mods.append(static_cast<Mod *>(resource));
    return mods;
}

QList<Mod *> ModFolderModel::selectedMods(const QModelIndexList &indexes) const
{
    QList<Mod *> mods;
    for (Resource *resource : selectedResources(indexes))
        mods.append(static_cast<Mod *>(resource));
    return mods;
}

QStringList ModFolderModel::requiresList(const QString &modId) const
{
    // An id the graph does not know gives an empty list, and value() adds no entry for it.
    return reqToList(m_requires.value(modId));
}

QStringList ModFolderModel::requiredByList(const QString &modId) const
{
    return reqToList(m_requiredBy.value(modId));
}

void ModFolderModel::onParseSucceeded(int ticket, QString resourceId)
{
    if (!m_activeParseTasks.contains(ticket))
        return;
    // Taken out before the row is looked up, so the result does not linger when the resource has
    // left the folder meanwhile.
    const QSharedPointer<ModDetails> result = m_parseResults.take(ticket);
    if (!m_resourcesIndex.contains(resourceId))
        return;
    // The row is looked up by id at this point because rows can shift while a task runs.
    const int row = m_resourcesIndex[resourceId];
    auto *mod = static_cast<Mod *>(&at(row));
    if (result)
        mod->finishResolvingWithDetails(std::move(*result));
    emit dataChanged(index(row, 11), index(row, 12));
}

void ModFolderModel::onParseFinished()
{
    // Edges need the details of the whole folder, so nothing is built while a parse is pending.
    if (hasPendingParseTasks())
        return;
    // Results of tasks that never succeeded are of no more use.
    m_parseResults.clear();

    // The list keeps the row order that the signals at the end need; the set does not.
    const QList<Mod *> list = allMods();
    const QSet<Mod *> mods(list.begin(), list.end());
    m_requires.clear();
    m_requiredBy.clear();
    // Writes both directions together, so that the maps mirror each other: if A needs B, the
    // requires set of A holds B and the required-by set of B holds A. An edge found by both routes
    // below is still counted once, because these are sets.
    const auto addEdge = [this](Mod *mod, Mod *dependency) {
        m_requires[mod->mod_id()].insert(dependency);
        m_requiredBy[dependency->mod_id()].insert(mod);
    };
    // Edges come by two routes: the ids named in the mod's own file, and the projects its platform
    // record marks as required.
    for (Mod *mod : mods) {
        for (const QString &dependencyId : mod->dependencies()) {
            // A dependency that is not in this folder adds no edge, so the counts cover present
            // mods only.
            if (Mod *dependency = findById(mods, dependencyId))
                addEdge(mod, dependency);
        }
        const auto metadata = std::as_const(*mod).metadata();
        if (!metadata)
            continue;
        for (const auto &dependency : metadata->dependencies) {
            if (dependency.type != ModPlatform::DependencyType::REQUIRED)
                continue;
            for (Mod *other : mods) {
                const auto otherMeta = std::as_const(*other).metadata();
                // A project id means something only within its provider, so both must agree.
                if (otherMeta && otherMeta->provider == metadata->provider &&
                    otherMeta->project_id.toString() == dependency.addonId.toString()) {
                    addEdge(mod, other);
                    // One mod is enough to satisfy a project, so the first match ends the search.
                    break;
                }
            }
        }
    }
    for (int row = 0; row < list.size(); ++row) {
        Mod *mod = list[row];
        const int requiredBy = int(m_requiredBy.value(mod->mod_id()).size());
        const int requires_ = int(m_requires.value(mod->mod_id()).size());
        // Only rows whose counts changed are announced, which spares the views needless updates.
        if (requiredBy != mod->requiredByCount() || requires_ != mod->requiresCount()) {
            mod->setRequiredByCount(requiredBy);
            mod->setRequiresCount(requires_);
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        }
    }
}

ModFolderModel::~ModFolderModel()
{
    // Mods that go while the workers finish take themselves out of the graph: it must still be
    // there, so the waiting happens before this class's members go.
    finishPendingWork();
}

Resource *ModFolderModel::createResource(const QFileInfo &file)
{
    auto *mod = new Mod(file);
    // The graph refers to mods it does not own; a mod that goes takes itself out of it. The
    // pointer is only used as a key once the object is gone.
    connect(mod, &QObject::destroyed, &m_graphGuard, [this, mod] { forget(mod); });
    return mod;
}

void ModFolderModel::forget(Mod *gone)
{
    // Goes through every set, because the mod's id can no longer be read to find its neighbours. A
    // set filed under that id stays until the next rebuild.
    for (auto *relation : {&m_requires, &m_requiredBy}) {
        for (auto &set : *relation)
            set.remove(gone);
    }
}

// Walks the relation level by level and returns the mods whose state differs from the wanted one.
// Mods already in that state are left out but still walked through: if A requires B and B requires
// C, with B enabled and C disabled, enabling A gives just C.
QSet<Mod *> ModFolderModel::collectMods(const QSet<Mod *> &mods, const Relation &relation, QSet<QString> &seen,
                                        bool shouldBeEnabled) const
{
    QSet<Mod *> result;
    QSet<Mod *> next;
    for (Mod *mod : mods) {
        const QString id = mod->mod_id();
        // Ends cycles: if A and B require each other, the level of B finds A already seen and goes
        // no further.
        if (seen.contains(id))
            continue;
        seen.insert(id);
        for (Mod *related : relation.value(id)) {
            // A mod of the current level is either part of the selection or was judged one level
            // up.
            if (findById(mods, related->mod_id()))
                continue;
            if (seen.contains(related->mod_id()))
                continue;
            if (related->enabled() != shouldBeEnabled)
                result.insert(related);
            next.insert(related);
        }
    }
    // The next level holds only ids not seen yet, so the depth is bounded by the number of
    // different ids.
    if (!next.isEmpty())
        result |= collectMods(next, relation, seen, shouldBeEnabled);
    return result;
}

QModelIndexList ModFolderModel::indexesOf(const QSet<Mod *> &mods) const
{
    QModelIndexList indexes;
    for (const Mod *mod : mods) {
        // A mod without a row in the model is skipped.
        if (const auto row = m_resourcesIndex.find(mod->internalId()); row != m_resourcesIndex.end())
            indexes.append(index(*row, 0));
    }
    return indexes;
}

QModelIndexList ModFolderModel::getAffectedMods(const QModelIndexList &indexes, EnableAction action) const
{
    // TOGGLE has no single direction to follow, so it gets no preview.
    if (indexes.isEmpty() || action == EnableAction::TOGGLE)
        return {};
    const QList<Mod *> selected = selectedMods(indexes);
    const QSet<Mod *> start(selected.begin(), selected.end());
    QSet<QString> seen;
    // Enabling concerns what the selection needs; disabling concerns what needs the selection.
    if (action == EnableAction::ENABLE)
        return indexesOf(collectMods(start, m_requires, seen, true));
    return indexesOf(collectMods(start, m_requiredBy, seen, false));
}

void ModFolderModel::setRelatedChangesAsker(RelatedChangesQuestion question)
{
    relatedChangesQuestion.install(std::move(question));
}

bool ModFolderModel::setResourceEnabled(const QModelIndexList &indexes, EnableAction action)
{
    if (indexes.isEmpty())
        return false;
    QSet<Mod *> toEnable;
    QSet<Mod *> toDisable;
    for (Mod *mod : selectedMods(indexes)) {
        // TOGGLE is settled for each mod by its own state, so a mixed selection fills both sets.
        const bool enable = action == EnableAction::ENABLE || (action == EnableAction::TOGGLE && !mod->enabled());
        (enable ? toEnable : toDisable).insert(mod);
    }
    // Shared by both walks, with enabling first: if A is being enabled and needs B, B is not
    // listed for disabling on account of another mod that B requires.
    QSet<QString> seen;
    const QSet<Mod *> requiredToEnable = collectMods(toEnable, m_requires, seen, true);
    const QSet<Mod *> requiredToDisable = collectMods(toDisable, m_requiredBy, seen, false);

    if (!requiredToEnable.isEmpty() || !requiredToDisable.isEmpty()) {
        // A question set on this model takes precedence over the one installed for all models.
        const RelatedChangesQuestion &ask = m_askRelated ? m_askRelated : relatedChangesQuestion.get();
        // With no question to ask, the answer is No: the selection changes alone and the related
        // mods stay as they are.
        const RelatedChangesAnswer answer = ask ? ask(int(requiredToEnable.size()), int(requiredToDisable.size())) : RelatedChangesAnswer::No;
        // Nothing has been renamed yet, so cancelling leaves the folder untouched.
        if (answer == RelatedChangesAnswer::Cancel)
            return false;
        if (answer == RelatedChangesAnswer::Yes) {
            toEnable |= requiredToEnable;
            toDisable |= requiredToDisable;
        }
    }
    // Indexes first: renaming changes the ids they are found by.
    const QModelIndexList disableIndexes = indexesOf(toDisable);
    const QModelIndexList enableIndexes = indexesOf(toEnable);
    // Both results are stored before they are combined; joining the calls directly with && would
    // skip the enabling after a failed disabling.
    const bool disabled = ResourceFolderModel::setResourceEnabled(disableIndexes, EnableAction::DISABLE);
    const bool enabled = ResourceFolderModel::setResourceEnabled(enableIndexes, EnableAction::ENABLE);
    return disabled && enabled;
}

bool ModFolderModel::deleteResources(const QModelIndexList &indexes)
{
    // The graph is corrected whatever the result, since a deletion that failed in part may still
    // have removed some files.
    const bool result = ResourceFolderModel::deleteResources(indexes);
    const QList<Mod *> mods = allMods();
    for (int row = 0; row < mods.size(); ++row) {
        Mod *mod = mods[row];
        const QString id = mod->mod_id();
        for (auto *relation : {&m_requiredBy, &m_requires}) {
            auto &set = (*relation)[id];
            // The disk decides: an edge goes when the other mod's file no longer exists, even if
            // its object is still alive.
            set.removeIf([](Mod *other) { return !QFileInfo::exists(other->fileInfo().absoluteFilePath()); });
        }
        const int requiredBy = int(m_requiredBy.value(id).size());
        const int requires_ = int(m_requires.value(id).size());
        if (requiredBy != mod->requiredByCount() || requires_ != mod->requiresCount()) {
            mod->setRequiredByCount(requiredBy);
            mod->setRequiresCount(requires_);
            emit dataChanged(index(row, 11), index(row, 12));
        }
    }
    return result;
}
