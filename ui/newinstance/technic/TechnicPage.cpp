/*
 * Lets the player search Technic packs, shows the chosen one and offers its install task to the
 * new instance dialog. Choosing a row copies the pack into m_current; suggestCurrent() fetches its
 * metadata, showPack() fills the description and version box, and selectVersion() builds the task.
 * A Solder pack needs one more request for its builds, after which showPack() runs again. Both
 * requests share m_pageJob, and their handlers act only while their own job is still the one
 * stored there. Nothing is suggested to the dialog unless the page is open.
 */
#include "TechnicPage.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLoggingCategory>
#include <QSpacerItem>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "TechnicListModel.h"
#include "core/ApplicationServices.h"
#include "core/Config.h"
#include "core/Json.h"
#include "core/StringUtils.h"
#include "modplatform/technic/SingleZipPackInstallTask.h"
#include "modplatform/technic/SolderPackInstallTask.h"
#include "modplatform/technic/SolderPackManifest.h"
#include "net/ApiDownload.h"
#include "net/NetJob.h"
#include "net/SecureAddress.h"
#include "ui/desktop/DesktopServices.h"
#include "ui/newinstance/NewInstanceDialog.h"
#include "ui/download/WebLinks.h"
#include "ui/messagebox/CustomMessageBox.h"
#include "ui/widgets/ProgressWidget.h"
#include "ui/widgets/ProjectItemDelegate.h"

namespace {
Q_LOGGING_CATEGORY(technicPageC, "launcher.newinstance.technic")

QNetworkAccessManager *network()
{
    auto *services = ApplicationServices::instance();
    // Null without application services, so the jobs and tasks built here may be given a null
    // manager.
    return services ? services->network() : nullptr;
}

QString pathSegment(const QString &text)
{
    // Encodes "/" and "?" as well, so "a/b" becomes "a%2Fb" and remains one segment of the path.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// An address the server named for a pack's files: https, or plain http to this machine only.
bool isUsableAddress(const QString &address)
{
    // Strict parsing makes a malformed address invalid instead of repairing it, and an address
    // without a host is refused too.
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() && SecureAddress::isHttpsOrLoopback(url);
}
}  // namespace

TechnicPage::TechnicPage(NewInstanceDialog *dialog, QWidget *parent) : QWidget(parent), m_dialog(dialog)
{
    setObjectName(QStringLiteral("TechnicPage"));
    resize(546, 405);
    m_verticalLayout = new QVBoxLayout(this);
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_searchEdit = new QLineEdit(this);
    m_searchEdit->setObjectName(QStringLiteral("searchEdit"));
    m_verticalLayout->addWidget(m_searchEdit);

    m_horizontalLayout = new QHBoxLayout();
    m_horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_packView = new QListView(this);
    m_packView->setObjectName(QStringLiteral("packView"));
    m_packView->setAlternatingRowColors(true);
    m_packView->setIconSize(QSize(48, 48));
    m_packView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_horizontalLayout->addWidget(m_packView, 1);
    m_packDescription = new QTextBrowser(this);
    m_packDescription->setObjectName(QStringLiteral("packDescription"));
    // The description is the pack author's text: only web links leave the page, to the browser.
    WebLinks::followWebLinksOnly(m_packDescription);
    m_horizontalLayout->addWidget(m_packDescription, 1);
    m_verticalLayout->addLayout(m_horizontalLayout);

    m_horizontalLayout2 = new QHBoxLayout();
    m_horizontalLayout2->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_horizontalLayout2->addItem(new QSpacerItem(1, 1, QSizePolicy::Preferred, QSizePolicy::Minimum));
    m_versionLabel = new QLabel(this);
    m_versionLabel->setObjectName(QStringLiteral("label"));
    m_versionLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_horizontalLayout2->addWidget(m_versionLabel);
    m_versionSelectionBox = new QComboBox(this);
    m_versionSelectionBox->setObjectName(QStringLiteral("versionSelectionBox"));
    m_versionLabel->setBuddy(m_versionSelectionBox);
    m_horizontalLayout2->addWidget(m_versionSelectionBox);
    m_verticalLayout->addLayout(m_horizontalLayout2);

    setTabOrder(m_searchEdit, m_packView);
    setTabOrder(m_packView, m_packDescription);
    setTabOrder(m_packDescription, m_versionSelectionBox);

    // Lets eventFilter() see the key presses of the search box before the box handles them.
    m_searchEdit->installEventFilter(this);
    m_model = new Technic::ListModel(this);
    m_packView->setModel(m_model);

    m_versionSelectionBox->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_versionSelectionBox->view()->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_versionSelectionBox->view()->parentWidget()->setMaximumHeight(300);

    m_searchTimer.setTimerType(Qt::CoarseTimer);
    // Fires once after the last restart, so a run of quick key presses ends in one search.
    m_searchTimer.setSingleShot(true);
    connect(&m_searchTimer, &QTimer::timeout, this, &TechnicPage::triggerSearch);

    m_fetchProgress = new ProgressWidget(this, false);
    m_fetchProgress->setHideWhenInactive(true);
    m_fetchProgress->setFixedHeight(24);
    m_fetchProgress->progressFormat(QString());
    // Index 1 puts the bar between the search box and the lists, although it is created after
    // both.
    m_verticalLayout->insertWidget(1, m_fetchProgress);

    // Must follow setModel(), which gives the view its selection model; before that there is none
    // to connect to.
    connect(m_packView->selectionModel(), &QItemSelectionModel::currentChanged, this, &TechnicPage::onSelectionChanged);
    connect(m_versionSelectionBox, &QComboBox::currentTextChanged, this, &TechnicPage::onVersionSelectionChanged);

    m_packView->setItemDelegate(new ProjectItemDelegate(this));
    retranslate();
}

TechnicPage::~TechnicPage() = default;

PageInfo TechnicPage::info() const
{
    return {QStringLiteral("technic"), QStringLiteral("Technic"), QIcon::fromTheme(QStringLiteral("technic")),
            QStringLiteral("Technic-platform")};
}

void TechnicPage::retranslate()
{
    m_searchEdit->setPlaceholderText(tr("Search and filter..."));
    m_versionLabel->setText(tr("Version selected:"));
    m_packView->setAccessibleName(tr("Packs"));
    m_packDescription->setAccessibleName(tr("Pack description"));
}

void TechnicPage::openedImpl()
{
    // Offers the pack chosen earlier again, as nothing is suggested while the page is closed. With
    // no pack chosen yet, m_current is still marked broken and the suggestion is cleared. The
    // search after it does nothing if the term is unchanged.
    suggestCurrent();
    triggerSearch();
}

void TechnicPage::setSearchTerm(QString term)
{
    m_searchEdit->setText(term);
}

QString TechnicPage::getSerachTerm() const
{
    return m_searchEdit->text();
}

bool TechnicPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_searchEdit && event->type() == QEvent::KeyPress) {
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        // Return searches at once, and returning true keeps the key from going any further. A
        // timer still running then does no harm, as the model ignores an unchanged term.
        if (keyEvent->key() == Qt::Key_Return) {
            triggerSearch();
            keyEvent->accept();
            return true;
        }
        if (m_searchTimer.isActive())
            m_searchTimer.stop();
        // The box has not taken in this key yet, but triggerSearch() reads the text when the 350
        // ms are over and so finds it there.
        m_searchTimer.start(350);
    }
    return QWidget::eventFilter(watched, event);
}

void TechnicPage::triggerSearch()
{
    m_model->searchWithTerm(m_searchEdit->text());
    m_fetchProgress->watch(m_model->runningSearchJob().get());
}

void TechnicPage::onSelectionChanged(QModelIndex first, QModelIndex second)
{
    Q_UNUSED(second)
    m_versionSelectionBox->clear();
    // There is no current row, as after the reset that a new search makes.
    if (!first.isValid()) {
        if (isOpened())
            m_dialog->setSuggestedPack();
        return;
    }
    // A fresh copy without metadata, since the model does not fill that in; a pack chosen again is
    // therefore fetched again.
    m_current = first.data(Qt::UserRole).value<Technic::Modpack>();
    // The previous pack's install must not stay on offer while this one's details load.
    if (isOpened())
        m_dialog->setSuggestedPack();
    suggestCurrent();
}

void TechnicPage::suggestCurrent()
{
    if (!isOpened())
        return;
    // True for the empty pack the page starts with; packs from the search have the flag cleared.
    if (m_current.broken) {
        m_dialog->setSuggestedPack();
        return;
    }

    // The prefix sets these icons apart from other platforms' icons: "mypack.png" becomes
    // "technic_mypack.png".
    const QString editedLogoName = QStringLiteral("technic_") + m_current.logoName;
    m_model->getLogo(m_current.logoName, m_current.logoUrl,
                     [this, editedLogoName](const QString &logo) { m_dialog->setSuggestedIconFromFile(logo, editedLogoName); },
                     this);

    if (m_current.hasMetadata) {
        showPack();
        return;
    }

    auto job = shared_qobject_ptr<NetJob>(new NetJob(QStringLiteral("Technic::PackMeta(%1)").arg(m_current.name), network()));
    const QString slug = m_current.slug;
    // Both values go in with one arg() call, because an encoded slug may hold something like
    // "%20", which a second call could take for a place to fill.
    const QUrl url(BuildConfig.technicApiBaseUrl + QStringLiteral("modpack/%1?build=%2")
                                                       .arg(pathSegment(slug), pathSegment(BuildConfig.technicBuildName)),
                   QUrl::TolerantMode);
    auto [download, body] = Net::ApiDownload::makeByteArray(url);
    job->addNetAction(download);
    connect(job.get(), &Task::succeeded, this, [this, job = job.get(), body = body, slug] {
        // Another selection may have put its own job here since; the answer of this one is then
        // dropped.
        if (m_pageJob.get() != job)
            return;
        // Copied before the job is released, so the parsing does not depend on the job's buffer.
        const QByteArray bytes = *body;
        m_pageJob.reset();
        metadataLoaded(slug, bytes);
    });
    connect(job.get(), &Task::failed, this, [this, job = job.get()](const QString &reason) {
        if (m_pageJob.get() == job)
            showError(reason);
    });
    // Stored before start(), so that an end reported from inside start() still passes the
    // comparison in the handlers.
    m_pageJob = job;
    job->start();
}

void TechnicPage::metadataLoaded(const QString &slug, const QByteArray &bytes)
{
    // The reply belongs to the pack it was asked for and must not fill in another one.
    if (m_current.slug != slug)
        return;

    QJsonParseError parseError {};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        qCWarning(technicPageC) << "Error while parsing JSON response from Technic at" << parseError.offset
                                << "reason:" << parseError.errorString();
        qCWarning(technicPageC) << bytes;
        return;
    }
    const QJsonObject object = document.object();
    // The key has to be there even for a Solder pack, where its value may be null or empty. This
    // return, like the others before hasMetadata is set, leaves the pack without metadata, so the
    // next suggestCurrent() asks again.
    if (!object.contains(QStringLiteral("url"))) {
        qCWarning(technicPageC) << "Json doesn't contain an url key";
        return;
    }
    // An empty "url" names no file: such a pack may still come from its Solder.
    const QJsonValue url = object.value(QStringLiteral("url"));
    // A zip address wins over a Solder one when the reply has both.
    if (url.isString() && !url.toString().isEmpty()) {
        m_current.url = url.toString();
        m_current.isSolder = false;
    }
    else {
        const QJsonValue solder = object.value(QStringLiteral("solder"));
        if (!solder.isString() || solder.toString().isEmpty()) {
            qCWarning(technicPageC) << "Json doesn't contain a valid url or solder key";
            return;
        }
        m_current.url = solder.toString();
        m_current.isSolder = true;
    }
    if (!isUsableAddress(m_current.url)) {
        qCWarning(technicPageC) << "The pack's address is neither https nor on this machine:" << m_current.url;
        // With the address emptied, selectVersion() has nothing to install and clears the
        // suggestion.
        m_current.url.clear();
        return;
    }

    // A missing key or a value that is not a string gives an empty text, so none of these fields
    // can make the pack fail.
    const auto text = [&object](const char *key) { return object.value(QLatin1String(key)).toString(); };
    m_current.minecraftVersion = text("minecraft");
    m_current.platformUrl = text("platformUrl");
    m_current.author = text("user");
    m_current.description = text("description");
    m_current.currentVersion = text("version");
    m_current.hasMetadata = true;
    showPack();
}

void TechnicPage::showPack()
{
    QString text;
    // A platform address that is empty or not a web link is not turned into a link; the name then
    // stands as plain text.
    if (m_current.platformUrl.isEmpty() || !SecureAddress::isWebLink(m_current.platformUrl))
        text = m_current.name.toHtmlEscaped();
    else
        text = QStringLiteral("<a href=\"%1\">%2</a>").arg(m_current.platformUrl.toHtmlEscaped(), m_current.name.toHtmlEscaped());
    if (!m_current.author.isEmpty())
        text += QStringLiteral("<br>") + tr(" by ") + m_current.author.toHtmlEscaped();
    // The description is HTML and goes in as it is, unlike the name and the author, which are
    // escaped as plain text.
    text += QStringLiteral("<br><br>") + m_current.description;
    m_packDescription->setHtml(StringUtils::htmlListPatch(text));

    // Emptying the box also empties m_selectedVersion through onVersionSelectionChanged(). The
    // first item added becomes the current one and sets the version again.
    m_versionSelectionBox->clear();
    if (m_current.isSolder) {
        // Trailing slashes would double up with the "/modpack/" added below: a base ending in
        // "api//" is cut to "api". The trimmed address is also the one the install task gets.
        while (m_current.url.endsWith(QLatin1Char('/')))
            m_current.url.chop(1);
        if (m_current.hasVersions) {
            // Added from the back, so builds 1.0, 1.1 and 1.2 are listed as 1.2, 1.1, 1.0.
            for (auto it = m_current.versions.crbegin(); it != m_current.versions.crend(); ++it)
                m_versionSelectionBox->addItem(*it);
            // If the recommended build is not in the list, this changes nothing and the topmost
            // entry remains chosen.
            m_versionSelectionBox->setCurrentText(m_current.recommended);
        }
        else {
            // Stands in the box until the builds arrive, so the pack can already be installed in
            // its current version meanwhile.
            m_versionSelectionBox->addItem(m_current.currentVersion);
            auto job = shared_qobject_ptr<NetJob>(new NetJob(QStringLiteral("Technic::SolderMeta(%1)").arg(m_current.name), network()));
            const QUrl url(m_current.url + QStringLiteral("/modpack/") + pathSegment(m_current.slug), QUrl::TolerantMode);
            auto [download, body] = Net::ApiDownload::makeByteArray(url);
            job->addNetAction(download);
            const QString slug = m_current.slug;
            connect(job.get(), &Task::succeeded, this, [this, job = job.get(), body = body, slug] {
                // A build list of a pack no longer chosen would be offered for the current one.
                if (m_pageJob.get() == job && m_current.slug == slug)
                    onSolderLoaded(body);
            });
            connect(job.get(), &Task::failed, this, [this, job = job.get()](const QString &reason) {
                if (m_pageJob.get() == job)
                    showError(reason);
            });
            m_pageJob = job;
            job->start();
        }
    }
    else {
        m_versionSelectionBox->addItem(m_current.currentVersion);
    }
    // Called directly as well, so the dialog is brought up to date even when filling the box
    // reported no change of text.
    selectVersion();
}

void TechnicPage::onSolderLoaded(QByteArray *body)
{
    const QByteArray bytes = *body;
    m_pageJob.reset();
    m_current.versions.clear();

    // Used when the build list cannot be read. The box already shows the current version, and
    // storing it as the one known build keeps a later showPack() from asking the server again.
    const auto fallback = [this] {
        m_current.hasVersions = true;
        m_current.versions = {m_current.currentVersion};
    };
    QJsonParseError parseError {};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        qCWarning(technicPageC) << "Error while parsing JSON response from Solder at" << parseError.offset
                                << "reason:" << parseError.errorString();
        qCWarning(technicPageC) << bytes;
        fallback();
        return;
    }
    TechnicSolder::Pack pack;
    try {
        QJsonObject object = document.object();
        TechnicSolder::loadPack(pack, object);
    } catch (const Json::JsonException &e) {
        qCCritical(technicPageC) << "Couldn't parse Solder pack metadata:" << e.cause();
        fallback();
        return;
    }
    // Set before showPack(), which would otherwise request the builds once more instead of listing
    // them.
    m_current.hasVersions = true;
    m_current.recommended = pack.recommended;
    m_current.versions.append(pack.builds);
    m_versionSelectionBox->clear();
    showPack();
}

void TechnicPage::onVersionSelectionChanged(QString data)
{
    // The box reports an empty text when it is cleared. The version is forgotten, but the dialog
    // is left alone here, since the code that clears the box updates it.
    if (data.isEmpty()) {
        m_selectedVersion.clear();
        return;
    }
    m_selectedVersion = data;
    selectVersion();
}

void TechnicPage::selectVersion()
{
    if (!isOpened())
        return;
    // Without an address or a version there is no task to build, and an earlier suggestion must
    // not remain.
    if (m_current.broken || m_current.url.isEmpty() || m_selectedVersion.isEmpty()) {
        m_dialog->setSuggestedPack();
        return;
    }
    // The page keeps no pointer to the task; it goes straight to the dialog. A Solder install
    // needs the slug and the version to find its build, while a single zip is given by its address
    // alone, so the selected version reaches the dialog there just as a label.
    InstanceTask *task = nullptr;
    if (m_current.isSolder)
        task = new Technic::SolderPackInstallTask(network(), QUrl(m_current.url), m_current.slug, m_selectedVersion,
                                                  m_current.minecraftVersion);
    else
        task = new Technic::SingleZipPackInstallTask(QUrl(m_current.url), m_current.minecraftVersion);
    m_dialog->setSuggestedPack(m_current.name, m_selectedVersion, task);
}

void TechnicPage::showError(const QString &reason)
{
    // Done before the box opens: exec() runs its own event loop, in which another selection can
    // start a new job, and a reset afterwards would throw that job away.
    m_pageJob.reset();
    QMessageBox *box = CustomMessageBox::selectable(this, tr("Error"), reason, QMessageBox::Critical);
    box->exec();
    delete box;
}
