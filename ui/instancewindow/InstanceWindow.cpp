#include "InstanceWindow.h"

#include <QCloseEvent>
#include <QFontDatabase>

#include "instances/BaseInstance.h"
#include "launch/LaunchTask.h"
#include "ui/widgets/LogView.h"

InstanceWindow::InstanceWindow(BaseInstance *instance, QWidget *parent)
    : QMainWindow(parent), m_instance(instance), m_instanceId(instance ? instance->id() : QString())
{
    setObjectName(QStringLiteral("instanceWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(instance ? tr("%1 — Console").arg(instance->name()) : tr("Console"));
    m_console = new LogView(this);
    m_console->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setCentralWidget(m_console);
    if (instance) {
        connect(instance, &BaseInstance::launchTaskChanged, this, &InstanceWindow::followLaunch);
        followLaunch(instance->getLaunchTask());
    }
    resize(800, 600);
    show();
}

InstanceWindow::~InstanceWindow() = default;

bool InstanceWindow::saveAll()
{
    // The console has nothing to apply.
    return true;
}

void InstanceWindow::selectPage(const QString &pageId)
{
    Q_UNUSED(pageId)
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
    emit isClosing();
    event->accept();
}
