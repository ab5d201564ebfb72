/*
 * Keeps the checked state of a pack version's optional mods and serves it to the view as a flat
 * model of three columns. A click arrives in setData, passes toggleMod for a possible warning and
 * ends in setMod, which carries the change on to group members, dependencies and dependents. The
 * mod name ties the shared state together: m_index maps it to a row, m_selection to its state and
 * m_dependents to the mods whose checking asked for it. A share code, the recommended set and
 * clearAll write m_selection in bulk and then report the whole check box column.
 */
#include "AtlOptionalModListModel.h"

#include <QColor>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include "core/ApplicationServices.h"
#include "core/Config.h"
#include "core/Json.h"
#include "modplatform/atlauncher/ATLPackIndex.h"
#include "net/ApiDownload.h"
#include "net/NetJob.h"

namespace {
Q_LOGGING_CATEGORY(atlModsC, "launcher.newinstance.atlauncher")
}

AtlOptionalModListModel::AtlOptionalModListModel(QWidget *parent, const ATLauncher::PackVersion &version,
                                                 QList<ATLauncher::VersionMod> mods)
    : QAbstractListModel(parent), m_parent(parent), m_version(version), m_mods(std::move(mods))
{
    // The index must be complete before the first setMod, which looks up dependencies in it. If a
    // name occurs twice, the last row wins, because insert overwrites the earlier entry.
    for (int row = 0; row < m_mods.size(); ++row)
        m_index.insert(m_mods.at(row).name, row);
    // A mod that an earlier selected mod pulled in as its dependency stays checked even when its
    // own flag is off: unchecking it would leave the earlier mod without what it needs.
    for (int row = 0; row < m_mods.size(); ++row) {
        // Rows are taken in list order, so when two preselected mods share a group, the later one
        // unchecks the earlier.
        const ATLauncher::VersionMod &mod = m_mods.at(row);
        if (!mod.selected)
            continue;
        // No view can be attached while the constructor runs, so the change signals are left out.
        setMod(mod, row, true, false);
    }
}

AtlOptionalModListModel::~AtlOptionalModListModel() = default;

QList<QString> AtlOptionalModListModel::getResult() const
{
    QList<QString> result;
    // Walks the list and not m_selection, because the map is sorted by name and would lose the
    // list order. Checked mods that are hidden are reported too.
    for (const ATLauncher::VersionMod &mod : m_mods)
        if (m_selection.value(mod.name))
            result << mod.name;
    return result;
}

int AtlOptionalModListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a row of this flat list, and rows have no children.
    return parent.isValid() ? 0 : int(m_mods.size());
}

int AtlOptionalModListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant AtlOptionalModListModel::data(const QModelIndex &index, int role) const
{
    const int row = index.row();
    if (!index.isValid() || row < 0 || row >= m_mods.size())
        return {};
    const ATLauncher::VersionMod &mod = m_mods.at(row);
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == NameColumn)
            return mod.name;
        if (index.column() == DescriptionColumn)
            return mod.description;
        return {};
    case Qt::ToolTipRole:
        if (index.column() == DescriptionColumn)
            return mod.description;
        return {};
    case Qt::ForegroundRole:
        // The mod's colour is a key into the version's colour table, and the # is added here: a
        // table value of ff8800 becomes #ff8800. The column is not tested, so the whole row takes
        // the colour.
        if (!mod.colour.isEmpty() && m_version.colours.contains(mod.colour))
            return QColor(QStringLiteral("#%1").arg(m_version.colours.value(mod.colour)));
        return {};
    case Qt::CheckStateRole:
        // A name without an entry yields false, so a mod nobody has touched reads as unchecked.
        if (index.column() == EnabledColumn)
            return m_selection.value(mod.name) ? Qt::Checked : Qt::Unchecked;
        return {};
    default: return {};
    }
}

bool AtlOptionalModListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // The value from the view is ignored, since toggleMod flips whatever m_selection holds. The
    // signal for the view comes from setMod.
    Q_UNUSED(value)
    if (role != Qt::CheckStateRole || !index.isValid() || index.row() >= m_mods.size())
        return false;
    toggleMod(m_mods.at(index.row()), index.row());
    return true;
}

QVariant AtlOptionalModListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case EnabledColumn: return QString();
    case NameColumn: return QCoreApplication::translate("AtlOptionalModListModel", "Name");
    case DescriptionColumn: return QCoreApplication::translate("AtlOptionalModListModel", "Description");
    default: return {};
    }
}

Qt::ItemFlags AtlOptionalModListModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractListModel::flags(index);
    // Without this flag the standard delegate would draw the box but ignore clicks on it.
    if (index.isValid() && index.column() == EnabledColumn)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

void AtlOptionalModListModel::useShareCode(const QString &code)
{
    auto *services = ApplicationServices::instance();
    auto job = shared_qobject_ptr<NetJob>(new NetJob(QStringLiteral("Atl::Request"), services ? services->network() : nullptr));
    // The typed code is one path segment, whatever it holds.
    const QUrl url(BuildConfig.atlApiBaseUrl + QStringLiteral("share-codes/")
                   + QString::fromLatin1(QUrl::toPercentEncoding(code)));
    // The body points to the buffer that receives the reply, and it is read once the job has
    // succeeded.
    auto [download, body] = Net::ApiDownload::makeByteArray(url);
    job->addNetAction(download);
    // A reply to a replaced request is no longer the player's choice.
    connect(job.get(), &Task::succeeded, this, [this, job = job.get(), body = body] {
        // The job is captured as a bare address for comparison. A shared pointer held by the job's
        // own connection would keep the job alive.
        if (m_jobPtr.get() == job)
            shareCodeSuccess(body);
    });
    connect(job.get(), &Task::failed, this, [this, job = job.get()](const QString &reason) {
        if (m_jobPtr.get() == job)
            shareCodeFailure(reason);
    });
    // Stored before the start, so that a reply arriving during start() already passes the checks
    // above. The assignment also lets go of an earlier request.
    m_jobPtr = job;
    job->start();
}

void AtlOptionalModListModel::shareCodeSuccess(QByteArray *body)
{
    // Copied before the job is released, because the buffer may go with it.
    const QByteArray bytes = *body;
    m_jobPtr.reset();

    QJsonParseError parseError {};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    // Each early return from here on leaves the selection as it was and puts the reason in the
    // log.
    if (parseError.error != QJsonParseError::NoError) {
        qCWarning(atlModsC) << "Error while parsing JSON response from ATL at" << parseError.offset
                            << "reason:" << parseError.errorString();
        qCWarning(atlModsC) << bytes;
        return;
    }
    ATLauncher::ShareCodeResponse response;
    try {
        // A reply that is valid JSON but no object, such as an array, gives an empty object here,
        // and the loader has to judge it.
        QJsonObject object = document.object();
        ATLauncher::loadShareCodeResponse(response, object);
    } catch (const Json::JsonException &e) {
        qCDebug(atlModsC) << QString::fromUtf8(bytes);
        qCWarning(atlModsC) << "Error while reading response from ATLauncher:" << e.cause();
        return;
    }
    if (response.error) {
        qCWarning(atlModsC) << "ATLauncher API Response Error" << response.message;
        return;
    }
    // Everything is cleared first, so a mod the code does not mention ends up unchecked: with A
    // and B checked and a code that lists just B as selected, B alone remains.
    for (const ATLauncher::VersionMod &mod : std::as_const(m_mods))
        m_selection[mod.name] = false;
    // Names of mods outside this version stay out of the selection, so the result never holds them.
    for (const ATLauncher::ShareCodeMod &mod : std::as_const(response.data.mods.optional))
        if (m_index.contains(mod.name))
            m_selection[mod.name] = mod.selected;
    notifyAll();
}

void AtlOptionalModListModel::shareCodeFailure(const QString &reason)
{
    Q_UNUSED(reason)
    m_jobPtr.reset();
}

void AtlOptionalModListModel::selectRecommended()
{
    for (const ATLauncher::VersionMod &mod : std::as_const(m_mods))
        m_selection[mod.name] = mod.recommended;
    notifyAll();
}

void AtlOptionalModListModel::clearAll()
{
    for (const ATLauncher::VersionMod &mod : std::as_const(m_mods))
        m_selection[mod.name] = false;
    notifyAll();
}

void AtlOptionalModListModel::notifyAll()
{
    // Without rows the last index would be asked for row -1 and be invalid.
    if (m_mods.isEmpty())
        return;
    emit dataChanged(index(0, EnabledColumn), index(int(m_mods.size()) - 1, EnabledColumn));
}

void AtlOptionalModListModel::toggleMod(const ATLauncher::VersionMod &mod, int index)
{
    // The warning is asked for when switching on, not when switching off. It is a key into the
    // version's warning table, and a key with no entry there opens no box.
    const bool enable = !m_selection.value(mod.name);
    if (enable && !mod.warning.isEmpty() && m_version.warnings.contains(mod.warning)) {
        QMessageBox box(QMessageBox::Warning, tr("Warning"),
                        tr("%1<br><br>%2")
                            .arg(m_version.warnings.value(mod.warning).toHtmlEscaped(),
                                 tr("Are you sure that you want to enable this mod?")),
                        QMessageBox::Yes | QMessageBox::No, m_parent);
        // The message is HTML for the sake of its line breaks, which is why the pack's own text is
        // escaped above.
        box.setTextFormat(Qt::RichText);
        box.setDefaultButton(static_cast<QPushButton *>(nullptr));
        if (box.exec() != QMessageBox::Yes)
            return;
    }
    setMod(mod, index, enable, true);
}

// Recurses until no state changes any more. A mod already in the wanted state returns at once
// without a signal. The row must be the mod's place in m_mods, because the group loop uses it to
// leave the mod itself out.
void AtlOptionalModListModel::setMod(const ATLauncher::VersionMod &mod, int row, bool enable, bool notify)
{
    if (m_selection.value(mod.name) == enable)
        return;
    // Stored first, so that a cycle of dependencies finds the mod done and ends.
    m_selection[mod.name] = enable;

    if (enable && !mod.group.isEmpty()) {
        // The other group members are unchecked through setMod, so whatever depends on them is
        // unchecked as well.
        for (int other = 0; other < m_mods.size(); ++other) {
            if (other != row && m_mods.at(other).group == mod.group)
                setMod(m_mods.at(other), other, false, notify);
        }
    }

    for (const QString &dependencyName : mod.depends) {
        const auto found = m_index.constFind(dependencyName);
        // A dependency that is not in the list of optional mods has no row to change.
        if (found == m_index.constEnd())
            continue;
        const int dependencyRow = found.value();
        const ATLauncher::VersionMod &dependency = m_mods.at(dependencyRow);
        if (enable) {
            setMod(dependency, dependencyRow, true, notify);
            // Recorded even if the dependency was checked before, so that unchecking one of its
            // users does not take it away from another.
            m_dependents[dependencyName].append(mod.name);
        }
        else {
            QList<QString> &dependents = m_dependents[dependencyName];
            dependents.removeAll(mod.name);
            // An ordinary dependency stays checked, while a hidden one or a library goes with its
            // last user. If A and B both need library L, its list is [A, B]: unchecking A leaves
            // [B] and L stays, then unchecking B empties the list and L goes.
            if (dependents.isEmpty() && (dependency.hidden || dependency.library))
                setMod(dependency, dependencyRow, false, notify);
        }
    }

    if (!enable) {
        // Each call removes its mod from this list: walk a copy.
        const QList<QString> dependents = m_dependents.value(mod.name);
        for (const QString &dependentName : dependents) {
            const auto found = m_index.constFind(dependentName);
            if (found != m_index.constEnd())
                setMod(m_mods.at(found.value()), found.value(), false, notify);
        }
    }

    if (notify)
        emit dataChanged(index(row, EnabledColumn), index(row, EnabledColumn));
}
