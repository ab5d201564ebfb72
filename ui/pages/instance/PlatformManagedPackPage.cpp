/*
 * Drives a managed pack's page from fetch to update. parseManagedPack checks the pack id, asks the
 * platform's API for the version list and starts the request; a good answer goes to takeVersions,
 * a failure or abort to the base page's fail state. takeVersions fills the version box in list
 * order, so a box index is also an index into m_pack.versions, and suggestVersion and update rely
 * on that. The platform subclasses supply the API, labels and changelog text through virtual
 * methods.
 */
#include "PlatformManagedPackPage.h"

#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QRegularExpression>

#include "core/SettingsObject.h"
#include "core/StringUtils.h"
#include "instances/BaseInstance.h"
#include "instances/InstanceSettingKeys.h"
#include "modplatform/ResourceAPI.h"
#include "modplatform/modpack/PackFiles.h"
#include "ui/widgets/ProjectDescriptionPage.h"

namespace {

// Both platforms name projects with letters, digits, "-" and "_". The id goes into the path of
// the platform's address, so an id of another form (from an edited settings file) is never
// asked for.
bool isProjectId(const QString &id)
{
    // Built once, on the first call. An id such as "ab_1-c" passes; an empty one, or "a/b" with
    // its slash, does not.
    static const QRegularExpression form(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return form.match(id).hasMatch();
}

}  // namespace

PlatformManagedPackPage::PlatformManagedPackPage(BaseInstance *instance, BasePageContainer *window, QWidget *parent)
    : ManagedPackPage(instance, window, parent)
{
    connect(versionsComboBox(), &QComboBox::currentIndexChanged, this, &PlatformManagedPackPage::suggestVersion);
    connect(updateButton(), &QPushButton::clicked, this, &PlatformManagedPackPage::update);
    connect(updateFromFileButton(), &QPushButton::clicked, this, &PlatformManagedPackPage::updateFromFile);
}

PlatformManagedPackPage::~PlatformManagedPackPage()
{
    // The request's handlers reach this page and its client: neither may hear of it any more.
    if (m_fetchJob) {
        // Disconnecting comes first, because the abort would otherwise report to handlers that
        // hold a pointer to this page.
        m_fetchJob->disconnect();
        if (m_fetchJob->isRunning())
            m_fetchJob->abort();
    }
}

void PlatformManagedPackPage::parseManagedPack()
{
    qDebug() << "Parsing" << platformWord() << "pack";
    // Set by takeVersions only, so a failed or aborted fetch is tried again at the next call.
    if (m_loaded)
        return;
    if (m_fetchJob && m_fetchJob->isRunning())
        m_fetchJob->abort();

    // Starts from an empty pack, so no versions of an earlier attempt stay behind if this one
    // fails.
    m_pack = ModPlatform::IndexedPack();
    m_pack.addonId = m_inst->getManagedPackID();
    if (!isProjectId(m_pack.addonId.toString())) {
        qWarning() << "The managed pack id" << m_pack.addonId.toString() << "is no project id; its versions are not fetched";
        setFailState();
        return;
    }

    ResourceAPI::Callback<QList<ModPlatform::IndexedVersion>> callbacks;
    callbacks.on_succeed = [this](QList<ModPlatform::IndexedVersion> &versions) { takeVersions(versions); };
    callbacks.on_fail = [this](const QString &, int) { setFailState(); };
    callbacks.on_abort = [this] { setFailState(); };
    ResourceAPI::VersionSearchArgs args;
    // The request gets its own copy of the pack; later changes to m_pack do not reach it.
    args.pack = std::make_shared<ModPlatform::IndexedPack>(m_pack);
    args.resourceType = ModPlatform::ResourceType::MODPACK;
    args.includeChangelog = true;
    m_fetchJob = api().getProjectVersions(std::move(args), std::move(callbacks));
    // The API may return no job at all; the page then shows the fail state at once instead of
    // waiting for a callback.
    if (!m_fetchJob) {
        setFailState();
        return;
    }
    // Shown before the job starts, so that the answer replaces this text and not the other way
    // round.
    if (const QString text = fetchingText(); !text.isEmpty()) {
        changelogTextBrowser()->setText(text);
        changelogTextBrowser()->flush();
    }
    m_fetchJob->start();
}

void PlatformManagedPackPage::takeVersions(const QList<ModPlatform::IndexedVersion> &versions)
{
    // Stored before the box is filled: adding the first item makes it current, which fires
    // suggestVersion, and that reads m_pack.versions.
    m_pack.versions = versions;
    m_pack.versionsLoaded = true;

    QComboBox *box = versionsComboBox();
    // clear() would report index -1, and suggestVersion would take that for a failure.
    box->blockSignals(true);
    box->clear();
    box->blockSignals(false);
    for (const ModPlatform::IndexedVersion &version : versions) {
        QString label = version.displayString();
        if (isInstalledVersion(version))
            label = tr("%1 (Current)").arg(label);
        box->addItem(label, version.fileId);
    }
    // Called directly as well, so that an empty list, for which no item signal comes, still ends
    // in the fail state.
    suggestVersion();
    m_loaded = true;
}

void PlatformManagedPackPage::suggestVersion()
{
    const int index = versionsComboBox()->currentIndex();
    // With three versions the indexes 0 to 2 pass; -1 (nothing chosen) and 3 do not.
    if (m_pack.versions.isEmpty() || index < 0 || index >= m_pack.versions.size()) {
        setFailState();
        return;
    }
    changelogTextBrowser()->setHtml(StringUtils::htmlListPatch(changelogHtml(m_pack.versions.at(index))));
    // Images of the changelog shown before must not land in this one.
    changelogTextBrowser()->flush();
    ManagedPackPage::suggestVersion();
}

void PlatformManagedPackPage::update()
{
    const QString url = m_inst->settings()->get(InstanceSettingKeys::ManagedPackURL).trimmed();
    // A pack with a URL but no id has no platform versions to choose from, so it updates straight
    // from the URL, without version id or digest.
    if (m_inst->getManagedPackID().isEmpty() && !url.isEmpty()) {
        updatePack(QUrl(url, QUrl::TolerantMode), false, QString(), QString());
        return;
    }
    const int index = versionsComboBox()->currentIndex();
    if (m_pack.versions.isEmpty() || index < 0 || index >= m_pack.versions.size()) {
        setFailState();
        return;
    }
    const ModPlatform::IndexedVersion version = m_pack.versions.at(index);
    // Tolerant parsing mends common slips in an address, such as a raw space, which becomes %20.
    updatePack(QUrl(version.downloadUrl, QUrl::TolerantMode), true, version.fileId.toString(), updateVersionName(version),
               std::make_pair(PackFiles::hashAlgorithm(version.hash_type), version.hash));
}

void PlatformManagedPackPage::updateFromFile()
{
    const QUrl file = QFileDialog::getOpenFileUrl(this, tr("Choose update file"), QUrl::fromLocalFile(QDir::homePath()),
                                                  packFileFilter());
    // A cancelled dialog gives an empty URL.
    if (file.isEmpty())
        return;
    updatePack(file, false, QString(), QString());
}
