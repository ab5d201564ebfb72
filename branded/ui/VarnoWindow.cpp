#include "VarnoWindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "core/BuildConfig.h"

VarnoWindow::VarnoWindow() : QWidget(nullptr)
{
    setObjectName(QStringLiteral("VarnoWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(BuildConfig.productDisplayName);
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(BuildConfig.productDisplayName, this);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    resize(960, 600);
}

void VarnoWindow::closeEvent(QCloseEvent *event)
{
    emit isClosing();
    event->accept();
}
