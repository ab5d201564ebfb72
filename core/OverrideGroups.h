#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class SettingsObject;

// How an editor of settings saves one group of related keys. An instance's group stands behind
// its gates (the Override... keys of the instance); a global group has none. A value is
// written only when the user changed what its control showed at load, or when the group is
// being switched on, so that the controls, which showed the global values, become the
// instance's own: saving what nobody touched writes nothing.
namespace OverrideGroups {

struct Write {
    QString id;
    QVariant value;
    // The control now shows something else than it showed when the editor loaded.
    bool edited = false;
};

// Checked: every gate becomes true, and the keys are written (each edited one, or all of them
// when a gate was off until now). Unchecked: when a gate was on, every gate becomes false and
// the keys are reset, so the instance follows the global values again; otherwise nothing
// changes. Without gates only the edited keys are written.
void save(SettingsObject &settings, const QStringList &gates, bool checked, const QList<Write> &writes);

// Whether any gate is on.
bool anyOn(SettingsObject &settings, const QStringList &gates);

}  // namespace OverrideGroups
