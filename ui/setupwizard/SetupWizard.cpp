/*
 * Frames the setup pages: it sets the wizard's options and button texts, swaps the button row to
 * suit each page, and fits the window height to the content. Page changes arrive through
 * currentIdChanged and clicks on Refresh through one shared connection, both ending at the current
 * BaseWizardPage. Height is handled in two phases split by m_fitted: the first show may only
 * shrink the window, later layout changes may only grow it.
 */
#include "SetupWizard.h"

#include <QAbstractButton>
#include <QEvent>
#include <QShowEvent>

#include "core/Config.h"
#include "ui/setupwizard/BaseWizardPage.h"

namespace {

// Both the size the wizard starts with and, by its height, the upper limit of the automatic
// fitting.
const QSize defaultSize(620, 660);

}  // namespace

SetupWizard::SetupWizard(QWidget *parent) : QWizard(parent)
{
    setObjectName(QStringLiteral("SetupWizard"));
    resize(defaultSize);
    setMinimumSize(300, 400);
    setWizardStyle(QWizard::ClassicStyle);
    // With independent pages, going back does not clean a page up, so its input stays and
    // initializePage is not run again on return. The custom button must be enabled here for
    // Refresh to appear in a layout.
    setOptions(QWizard::IndependentPages | QWizard::NoCancelButton | QWizard::HaveCustomButton1);
    retranslate();

    connect(this, &QWizard::currentIdChanged, this, &SetupWizard::pageChanged);
    // One connection for the wizard's life: each click refreshes the page current at that
    // moment, once.
    connect(this, &QWizard::customButtonClicked, this, [this](int which) {
        if (which != QWizard::CustomButton1)
            return;
        if (BaseWizardPage *page = getCurrentBasePage())
            page->refresh();
    });
}

void SetupWizard::retranslate()
{
    setButtonText(QWizard::NextButton, tr("&Next >"));
    setButtonText(QWizard::BackButton, tr("< &Back"));
    setButtonText(QWizard::FinishButton, tr("&Finish"));
    setButtonText(QWizard::CustomButton1, tr("&Refresh"));
    setWindowTitle(tr("%1 Quick Setup").arg(BuildConfig.productDisplayName));
}

BaseWizardPage *SetupWizard::getBasePage(int id)
{
    // A dynamic_cast is needed because qobject_cast requires Q_OBJECT, which BaseWizardPage lacks.
    return dynamic_cast<BaseWizardPage *>(page(id));
}

BaseWizardPage *SetupWizard::getCurrentBasePage()
{
    return dynamic_cast<BaseWizardPage *>(currentPage());
}

void SetupWizard::pageChanged(int id)
{
    // The id is -1 when the wizard has no current page.
    if (id == -1)
        return;
    BaseWizardPage *basePage = getBasePage(id);
    if (!basePage)
        return;
    // setButtonLayout replaces the whole row, so both lists name all the navigation buttons. The
    // stretch pushes them to the right, leaving Refresh at the left edge.
    if (basePage->wantsRefreshButton())
        setButtonLayout({QWizard::CustomButton1, QWizard::Stretch, QWizard::BackButton, QWizard::NextButton, QWizard::FinishButton});
    else
        setButtonLayout({QWizard::Stretch, QWizard::BackButton, QWizard::NextButton, QWizard::FinishButton});
}

void SetupWizard::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWizard::changeEvent(event);
}

void SetupWizard::showEvent(QShowEvent *event)
{
    // Spontaneous show events come from the window system, for instance on restoring a minimized
    // window, and must not undo the user's size.
    if (!m_fitted && !event->spontaneous()) {
        m_fitted = true;
        resize(width(), qMin(fittedHeight(), height()));
    }
    QWizard::showEvent(event);
}

bool SetupWizard::event(QEvent *event)
{
    // The base class handles the layout request first, so the size hint below is read after that.
    const bool handled = QWizard::event(event);
    if (event->type() == QEvent::LayoutRequest && m_fitted && height() < fittedHeight())
        resize(width(), fittedHeight());
    return handled;
}

int SetupWizard::fittedHeight() const
{
    // With the limits 400 and 660, a hint of 250 gives 400, 520 stays 520 and 900 gives 660.
    return qBound(minimumHeight(), sizeHint().height(), defaultSize.height());
}
