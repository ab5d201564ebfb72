/*
 * Keeps a resource page's column layout across sessions and in step between open pages. The header
 * state belongs to the instance; which columns are visible comes from the global settings, or from
 * the instance's own when its override is on. load() applies both to the tree and subscribes to
 * the shared visibility, and save() writes the tree's present layout back. The header menu's
 * entries change the override or a column and then call save(). Lambdas carry a copy of this small
 * object, so they do not depend on the original staying alive.
 */
#include "ResourceColumnLayout.h"

#include <QHeaderView>
#include <QTreeView>
#include <QVariantMap>

#include "EntryMenu.h"
#include "content/ResourceFolderModel.h"
#include "core/ApplicationServices.h"
#include "core/GlobalSettingKeys.h"
#include "core/Json.h"
#include "core/Setting.h"
#include "core/SettingsObject.h"

namespace {

std::shared_ptr<SettingsObject> globalSettings()
{
    auto *application = ApplicationServices::instance();
    return application ? application->settings() : nullptr;
}

// The settings keys of a page's column layout.
struct ColumnKeys {
    explicit ColumnKeys(const QString &id)
        : state(GlobalSettingKeys::PageColumns(id)),
          override(GlobalSettingKeys::PageColumnsOverride(id)),
          visibility(GlobalSettingKeys::PageColumnsVisibility(id))
    {}
    // Read and written in the instance's settings only, whether or not the override is on.
    FamilySettingKey<QString> state;
    FamilySettingKey<bool> override;
    // The same key is used in the global and in the instance's settings; the override decides
    // which of the two counts.
    FamilySettingKey<QString> visibility;
};

// Columns a page shows until the user chooses otherwise; hideable columns not named here start
// hidden.
QString defaultColumnVisibility()
{
    // Keyed by the names columnNames() gives, not by the translated ones the menu shows.
    QVariantMap shown;
    for (const char *name : {"Image", "Version", "Last Modified", "Provider", "Pack Format"})
        shown.insert(QString::fromLatin1(name), true);
    return Json::fromMap(shown);
}

// False without instance settings, so such a page uses the shared visibility.
bool overridesColumns(const std::shared_ptr<SettingsObject> &instance, const ColumnKeys &keys)
{
    return instance && instance->getOrRegisterSetting(keys.override)->get().toBool();
}

}  // namespace

ResourceColumnLayout::ResourceColumnLayout(ResourceFolderModel *model, QTreeView *tree) : m_model(model), m_tree(tree) {}

// A hideable column missing from the stored map counts as false and is hidden: with only "Version"
// set to true, a hideable "Provider" disappears. Columns that are not hideable are left as they
// are.
void ResourceColumnLayout::applyVisibility(const QString &visibility) const
{
    const QVariantMap shown = Json::toMap(visibility);
    const QStringList names = m_model->columnNames();
    const QList<bool> hideable = m_model->hideableColumns();
    for (int i = 0; i < names.size(); ++i) {
        if (hideable.value(i))
            m_tree->setColumnHidden(i, !shown.value(names[i]).toBool());
    }
}

void ResourceColumnLayout::save() const
{
    if (!m_model || !m_tree)
        return;
    const ColumnKeys keys(m_model->id());
    const auto instance = m_model->instanceSettings();
    if (instance)
        instance->set(keys.state, QString::fromLatin1(m_tree->header()->saveState().toBase64()));

    const auto settings = overridesColumns(instance, keys) ? instance : globalSettings();
    if (!settings)
        return;
    // Registered here too: the override may have been switched on since the page loaded.
    const auto setting = settings->getOrRegisterSetting(keys.visibility, defaultColumnVisibility());
    // Entries of columns this kind of model lacks belong to other kinds and stay.
    QVariantMap shown = Json::toMap(setting->get().toString());
    const QStringList names = m_model->columnNames();
    const QList<bool> hideable = m_model->hideableColumns();
    for (int i = 0; i < names.size(); ++i) {
        if (hideable.value(i))
            shown.insert(names[i], !m_tree->isColumnHidden(i));
    }
    // When this is the shared setting, a change reaches the trees whose load() connected to it.
    setting->set(Json::fromMap(shown));
}

void ResourceColumnLayout::load() const
{
    if (!m_model || !m_tree)
        return;
    const ColumnKeys keys(m_model->id());
    const auto instance = m_model->instanceSettings();
    if (instance) {
        const auto state = instance->getOrRegisterSetting(keys.state);
        m_tree->header()->restoreState(QByteArray::fromBase64(state->get().toString().toLatin1()));
    }

    // Visibility comes after restoreState(), because a header's saved state also holds its hidden
    // sections and would otherwise undo the choice made here.
    const QString defaults = defaultColumnVisibility();
    const auto global = globalSettings();
    const auto settings = overridesColumns(instance, keys) ? instance : global;
    applyVisibility(settings ? settings->getOrRegisterSetting(keys.visibility, defaults)->get().toString() : defaults);

    if (!global)
        return;
    // Every open page of this kind follows a change of the shared visibility unless its
    // instance keeps its own. The connection lives as long as the tree.
    const auto shared = global->getOrRegisterSetting(keys.visibility, defaults);
    QObject::connect(shared.get(), &Setting::SettingChanged, m_tree, [layout = *this, keys](const Setting &, const QVariant &value) {
        // The override is looked up at each change rather than once in load(), so switching it
        // takes effect without a new connection.
        if (!layout.m_model || !layout.m_tree || overridesColumns(layout.m_model->instanceSettings(), keys))
            return;
        layout.applyVisibility(value.toString());
    });
}

QList<MenuEntry> ResourceColumnLayout::headerMenuEntries() const
{
    if (!m_model || !m_tree)
        return {};
    const ColumnKeys keys(m_model->id());
    QList<MenuEntry> entries;

    MenuEntry overrideEntry;
    overrideEntry.text = tr("Override Columns Visibility");
    overrideEntry.checkable = true;
    overrideEntry.checked = overridesColumns(m_model->instanceSettings(), keys);
    // The override is set before save(), which reads it to choose its target. Switching it on
    // copies the tree's present visibility into the instance; switching it off writes that
    // visibility to the global settings, where other pages of this kind pick it up.
    overrideEntry.chosen = [layout = *this, keys](bool on) {
        if (!layout.m_model)
            return;
        if (const auto instance = layout.m_model->instanceSettings())
            instance->set(keys.override, on);
        layout.save();
    };
    entries << overrideEntry << MenuEntry::separatorTitled(tr("Show / Hide Columns"));

    const QList<bool> hideable = m_model->hideableColumns();
    for (int column = 0; column < m_model->columnCount(); ++column) {
        // value() gives false past the end of the list, so a column without an entry there is not
        // offered, just as applyVisibility() leaves it alone.
        if (!hideable.value(column))
            continue;
        MenuEntry entry;
        entry.text = m_model->translatedColumnName(column);
        entry.checkable = true;
        entry.checked = !m_tree->isColumnHidden(column);
        entry.chosen = [layout = *this, column](bool shown) {
            if (!layout.m_model || !layout.m_tree)
                return;
            layout.m_tree->setColumnHidden(column, !shown);
            // Showing or hiding one column measures every contents-sized column again. This comes
            // before save(), so the stored header state has the new widths.
            const QList<ResourceFolderModel::ColumnResize> modes = layout.m_model->columnResizeModes();
            for (int i = 0; i < modes.size(); ++i) {
                if (modes[i] == ResourceFolderModel::ColumnResize::ResizeToContents)
                    layout.m_tree->resizeColumnToContents(i);
            }
            layout.save();
        };
        entries << entry;
    }
    return entries;
}

QMenu *ResourceColumnLayout::createHeaderContextMenu() const
{
    if (!m_model || !m_tree)
        return nullptr;
    // The entries are built anew for each menu, so the check marks show the tree and the override
    // as they are now.
    return EntryMenu::make(m_tree, headerMenuEntries());
}
