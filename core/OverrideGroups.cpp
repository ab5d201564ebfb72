/*
 * Saves or clears a group of settings according to how its gates stood before the call, which is
 * why the gates are read before the first of them is written.
 */
#include "OverrideGroups.h"

#include <algorithm>

#include "SettingsObject.h"

namespace OverrideGroups {

bool anyOn(SettingsObject &settings, const QStringList &gates)
{
    return std::any_of(gates.begin(), gates.end(), [&settings](const QString &gate) { return settings.get(gate).toBool(); });
}

void save(SettingsObject &settings, const QStringList &gates, bool checked, const QList<Write> &writes)
{
    if (!checked) {
        if (!anyOn(settings, gates))
            return;
        for (const QString &gate : gates)
            settings.set(gate, false);
        for (const Write &write : writes)
            settings.reset(write.id);
        return;
    }
    // Taken before the loop below sets the gates, after which it would tell nothing. An empty list
    // counts as all on, which is why a group without gates writes only what was edited.
    const bool allOn = std::all_of(gates.begin(), gates.end(), [&settings](const QString &gate) { return settings.get(gate).toBool(); });
    for (const QString &gate : gates)
        settings.set(gate, true);
    for (const Write &write : writes) {
        if (write.edited || !allOn)
            settings.set(write.id, write.value);
    }
}

}  // namespace OverrideGroups
