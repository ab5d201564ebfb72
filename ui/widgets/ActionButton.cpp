/*
 * Keeps a tool button in step with one action: the constructor wires the click and then runs the
 * same copying step that later change signals of the action run. In default-action mode
 * QToolButton takes over the texts, icon and triggering itself.
 */
#include "ActionButton.h"

#include <QAction>
#include <QMenu>

ActionButton::ActionButton(QAction *action, QWidget *parent, bool useDefaultAction)
    : QToolButton(parent), m_action(action), m_useDefaultAction(useDefaultAction)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Styles that read it align the contents to the left.
    setProperty("_kde_toolButton_alignment", 1);
    // A default action is already triggered by a click, so connecting clicked in that mode too
    // would trigger it twice.
    if (m_useDefaultAction)
        setDefaultAction(action);
    else
        connect(this, &QToolButton::clicked, action, &QAction::trigger);
    connect(action, &QAction::changed, this, &ActionButton::actionChanged);
    actionChanged();
}

ActionButton::~ActionButton() = default;

void ActionButton::actionChanged()
{
    // The QPointer turns null once the action is destroyed.
    if (!m_action)
        return;
    setEnabled(m_action->isEnabled());
    if (m_action->menu<QMenu *>())
        setPopupMode(QToolButton::MenuButtonPopup);
    if (!m_useDefaultAction) {
        setChecked(m_action->isChecked());
        setCheckable(m_action->isCheckable());
        setText(m_action->text());
        setIcon(m_action->icon());
        setToolTip(m_action->toolTip());
        setHidden(!m_action->isVisible());
    }
    setFocusPolicy(Qt::NoFocus);
}
