#include "ViewLogWindow.h"

#include <QCloseEvent>
#include <QFontDatabase>

#include "ui/InterfaceServices.h"
#include "launch/LogModel.h"
#include "ui/widgets/LogView.h"

ViewLogWindow::ViewLogWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("viewLogWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Launcher log"));
    auto *view = new LogView(this);
    view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    view->setModel(InterfaceServices::instance() ? InterfaceServices::instance()->logModel() : nullptr);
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
