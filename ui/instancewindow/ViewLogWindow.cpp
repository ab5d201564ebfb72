/*
 * Shows one log page in a window of its own and tells the page when it opens and closes. The
 * constructor calls opened() and closeEvent() calls closed(), so the two stay paired however the
 * window is closed.
 */
#include "ViewLogWindow.h"

#include <QCloseEvent>
#include <QIcon>
#include <QShortcut>

#include "ui/pages/instance/InstancePages.h"
#include "ui/pages/instance/OtherLogsPage.h"

ViewLogWindow::ViewLogWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("ViewLogWindow"));
    m_page = new OtherLogsPage(QStringLiteral("launcher-logs"), tr("Launcher Logs"), QStringLiteral("Launcher-Logs"), nullptr, parent);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(InstancePages::themeIcon(QStringLiteral("log")));
    setWindowTitle(tr("View Launcher Logs"));
    // The window becomes the page's parent here and deletes it along with itself.
    setCentralWidget(m_page);
    // Never below what the page needs to show its controls whole, in any language.
    setMinimumSize(m_page->size().expandedTo(m_page->minimumSizeHint()));
    setContentsMargins(6, 6, 0, 6);
    for (const QKeySequence &key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto *shortcut = new QShortcut(key, this);
        // close() is used rather than deletion, so that the keys also pass through closeEvent().
        connect(shortcut, &QShortcut::activated, this, &QWidget::close);
    }
    m_page->opened();
    show();
}

ViewLogWindow::~ViewLogWindow() = default;

void ViewLogWindow::closeEvent(QCloseEvent *event)
{
    // The page is told first, while it surely still exists; no page can refuse this close.
    m_page->closed();
    emit isClosing();
    event->accept();
}
