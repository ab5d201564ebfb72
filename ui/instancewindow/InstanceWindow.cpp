#include "InstanceWindow.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QVBoxLayout>

#include "instances/BaseInstance.h"
#include "launch/LaunchTask.h"
#include "ui/pages/BasePage.h"
#include "ui/widgets/LogView.h"
#include "ui/pages/PageContainer.h"

namespace {

// The live log of the instance's game.
class ConsolePage final : public QWidget, public BasePage {
public:
    explicit ConsolePage(LogView *view)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
    }
    PageInfo info() const override
    {
        return {QStringLiteral("console"), InstanceWindow::tr("Minecraft Log"), QIcon::fromTheme(QStringLiteral("log")),
                QStringLiteral("Minecraft-Logs")};
    }
};

}  // namespace

InstanceWindow::InstanceWindow(BaseInstance *instance, QWidget *parent)
    : QMainWindow(parent), m_instance(instance), m_instanceId(instance ? instance->id() : QString())
{
    setObjectName(QStringLiteral("instanceWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(instance ? tr("%1 — Console").arg(instance->name()) : tr("Console"));
    m_console = new LogView;
    m_console->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_container = new PageContainer(this, QStringLiteral("console"), this);
    m_container->setParentContainer(this);
    setCentralWidget(m_container);
    if (instance) {
        connect(instance, &BaseInstance::launchTaskChanged, this, &InstanceWindow::followLaunch);
        followLaunch(instance->getLaunchTask());
    }
    resize(800, 600);
    show();
}

InstanceWindow::~InstanceWindow() = default;

QList<BasePage *> InstanceWindow::getPages()
{
    return {new ConsolePage(m_console)};
}

QString InstanceWindow::dialogTitle()
{
    return windowTitle();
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

BasePage *InstanceWindow::getPage(const QString &pageId)
{
    return m_container->getPage(pageId);
}

void InstanceWindow::refreshContainer()
{
    m_container->refreshContainer();
}

bool InstanceWindow::requestClose()
{
    return close();
}

void InstanceWindow::followLaunch(LaunchTask *task)
{
    // A new launch brings a new log; the window keeps showing the last one after the game ends.
    if (!task)
        return;
    m_log = task->getLogModel();
    m_console->setModel(m_log.get());
}

void InstanceWindow::closeEvent(QCloseEvent *event)
{
    // A page that refuses to apply keeps the window open; it says why itself.
    if (!m_container->prepareToClose()) {
        event->ignore();
        return;
    }
    emit isClosing();
    event->accept();
}
