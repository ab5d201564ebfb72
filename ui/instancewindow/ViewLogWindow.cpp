#include "ViewLogWindow.h"

#include <QCloseEvent>
#include <QFontDatabase>

#include "app/Application.h"
#include "launch/LogModel.h"
#include "ui/widgets/LogView.h"

ViewLogWindow::ViewLogWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("viewLogWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Launcher log"));
    auto *view = new LogView(this);
    view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto *application = qobject_cast<Application *>(QCoreApplication::instance());
    view->setModel(application ? application->logModel() : nullptr);
    setCentralWidget(view);
    resize(800, 600);
    show();
}

ViewLogWindow::~ViewLogWindow() = default;

void ViewLogWindow::closeEvent(QCloseEvent *event)
{
    emit isClosing();
    event->accept();
}
