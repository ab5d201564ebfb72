/*
 * Builds the window around one instance's pages and keeps its Launch and Kill buttons in step with
 * the instance. Signals of the instance and applied global settings lead to updateButtons(), and a
 * start of the game also brings the console page forward. Closing goes through closeEvent(), where
 * the pages may refuse, and an accepted close stores the window's layout in the global settings
 * for the next window to restore. The instance is held by a QPointer, since it can be destroyed
 * while the window is still open.
 */
#include "InstanceWindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "core/ApplicationServices.h"
#include "core/GameServices.h"
#include "core/GlobalSettingKeys.h"
#include "core/SettingsObject.h"
#include "instances/LaunchMode.h"
#include "ui/InterfaceServices.h"
#include "ui/icons/IconList.h"
#include "ui/pageframework/PageContainer.h"
#include "ui/pages/instance/InstancePageProvider.h"
#include "ui/pages/instance/ManagedPackPage.h"

namespace {

std::shared_ptr<SettingsObject> globalSettings()
{
    // Null while there are no application services; both callers then skip restoring or storing
    // the layout.
    return ApplicationServices::instance() ? ApplicationServices::instance()->settings() : nullptr;
}

}  // namespace

// The id is copied so that instanceId() still answers after the instance is destroyed.
InstanceWindow::InstanceWindow(BaseInstance *instance, QWidget *parent)
    : QMainWindow(parent), m_instance(instance), m_instanceId(instance->id())
{
    setObjectName(QStringLiteral("InstanceWindow"));
    // Qt deletes the window after an accepted close, so it must be created with new and not on the
    // stack.
    setAttribute(Qt::WA_DeleteOnClose);

    const InterfaceServices *services = InterfaceServices::instance();
    if (const IconList *icons = services ? services->icons() : nullptr)
        setWindowIcon(icons->getIcon(instance->iconKey()));
    setWindowTitle(tr("Console window for ") + instance->name());

    {
        // The provider is destroyed at the end of this block, so the container has to take what it
        // needs from it during construction.
        InstancePageProvider provider(instance);
        m_container = new PageContainer(&provider, QStringLiteral("console"), this);
    }
    m_container->setParentContainer(this);
    setCentralWidget(m_container);
    setContentsMargins(0, 0, 0, 0);

    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->setContentsMargins(0, 0, 6, 6);

    auto *help = new QPushButton(tr("Help"));
    help->setObjectName(QStringLiteral("helpButton"));
    connect(help, &QPushButton::clicked, m_container, &PageContainer::help);
    buttons->addWidget(help);

    // The expanding spacer keeps Help at one end of the row and pushes the buttons added after it
    // to the other.
    buttons->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    m_launchButton = new QToolButton;
    m_launchButton->setObjectName(QStringLiteral("launchButton"));
    m_launchButton->setText(tr("&Launch"));
    m_launchButton->setToolTip(tr("Launch the instance"));
    m_launchButton->setPopupMode(QToolButton::MenuButtonPopup);
    m_launchButton->setMinimumWidth(80);
    buttons->addWidget(m_launchButton);
    connect(m_launchButton, &QToolButton::clicked, this, [this] {
        // The QPointer is checked on the click, not on connecting, because the instance may be
        // gone by then.
        if (GameServices *game = GameServices::instance(); game && m_instance)
            game->launchInstance(m_instance, LaunchMode::Normal);
    });

    m_killButton = new QPushButton(tr("&Kill"));
    m_killButton->setObjectName(QStringLiteral("killButton"));
    m_killButton->setToolTip(tr("Kill the running instance"));
    m_killButton->setShortcut(QKeySequence(tr("Ctrl+K")));
    buttons->addWidget(m_killButton);
    connect(m_killButton, &QPushButton::clicked, this, [this] {
        if (InterfaceServices *services = InterfaceServices::instance(); services && m_instance)
            services->killInstance(m_instance);
    });

    // Has to wait until the launch and kill buttons exist, as updateButtons() uses both without a
    // check.
    updateButtons();

    m_closeButton = new QPushButton(tr("Close"));
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    buttons->addWidget(m_closeButton);
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);

    m_container->addButtons(buttons);

    connect(instance, &BaseInstance::profilerChanged, this, &InstanceWindow::updateButtons);
    if (InterfaceServices *services = InterfaceServices::instance())
        services->onGlobalSettingsApplied(this, [this] { updateButtons(); });

    // Room for the page list's titles and a log's lines, until the player chose a size.
    resize(800, 600);
    if (const auto settings = globalSettings()) {
        // Without stored data the byte arrays are empty, both restore calls fail without effect,
        // and the 800 x 600 from above stays.
        restoreState(QByteArray::fromBase64(settings->get(GlobalSettingKeys::ConsoleWindowState).toUtf8()));
        restoreGeometry(QByteArray::fromBase64(settings->get(GlobalSettingKeys::ConsoleWindowGeometry).toUtf8()));
    }

    connect(instance, &BaseInstance::runningStatusChanged, this, &InstanceWindow::runningStateChanged);
    connect(instance, &BaseInstance::statusChanged, this, &InstanceWindow::on_instanceStatusChanged);

    // An update from the managed pack page replaces the instance's files, so the page has to be
    // able to close the window that shows them.
    if (auto *managed = dynamic_cast<ManagedPackPage *>(m_container->getPage(QStringLiteral("managed_pack"))))
        managed->setInstanceWindow(this);

    show();
}

InstanceWindow::~InstanceWindow() = default;

void InstanceWindow::updateButtons()
{
    // Applied global settings can still call this after the instance is gone.
    if (!m_instance)
        return;
    m_launchButton->setEnabled(m_instance->canLaunch());
    m_killButton->setEnabled(m_instance->isRunning());
    // The menu is emptied and refilled rather than replaced. QToolButton does not take ownership
    // of its menu, so a new one is made a child of the window.
    QMenu *menu = m_launchButton->menu();
    if (menu)
        menu->clear();
    else
        menu = new QMenu(this);
    m_instance->populateLaunchMenu(menu);
    m_launchButton->setMenu(menu);
}

// When the game stops, the buttons and pages are refreshed but the selected page stays, so a
// reader of the log is not moved away.
void InstanceWindow::runningStateChanged(bool running)
{
    updateButtons();
    m_container->refreshContainer();
    if (running)
        selectPage(QStringLiteral("console"));
}

void InstanceWindow::on_instanceStatusChanged(BaseInstance::Status, BaseInstance::Status newStatus)
{
    if (newStatus == BaseInstance::Status::Gone) {
        // Must be set before close(), which runs closeEvent() at once; otherwise the pages would
        // be applied to an instance that is gone.
        m_doNotSave = true;
        close();
    }
}

bool InstanceWindow::saveAll()
{
    return m_container->saveAll();
}

bool InstanceWindow::selectPage(const QString &pageId)
{
    return m_container->selectPage(pageId);
}

BasePage *InstanceWindow::selectedPage() const
{
    return m_container->selectedPage();
}

void InstanceWindow::refreshContainer()
{
    m_container->refreshContainer();
}

// close() passes through closeEvent(), which calls prepareToClose() once more, so pages must cope
// with being asked twice in a row.
bool InstanceWindow::requestClose()
{
    if (!m_container->prepareToClose())
        return false;
    close();
    return true;
}

void InstanceWindow::closeEvent(QCloseEvent *event)
{
    // A page that refuses keeps the window open; it says why itself.
    if (!m_doNotSave && !m_container->prepareToClose()) {
        event->ignore();
        return;
    }
    if (const auto settings = globalSettings()) {
        // State and geometry are binary, and Base64 lets them survive being stored as a string;
        // the constructor decodes them the same way. A refused close does not get here and stores
        // nothing.
        settings->set(GlobalSettingKeys::ConsoleWindowState, QString::fromUtf8(saveState().toBase64()));
        settings->set(GlobalSettingKeys::ConsoleWindowGeometry, QString::fromUtf8(saveGeometry().toBase64()));
    }
    // Sent while the window is still whole, since deletion follows only after the close event was
    // accepted.
    emit isClosing();
    event->accept();
}
