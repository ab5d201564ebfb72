/*
 * Keeps a list of entries in step with the tool bar's own actions: a button, separator or spacer
 * goes onto the bar and is recorded at the same place in m_entries. Callers name a position by
 * their own action, which getMatching() turns into an entry. Adding or removing an action marks
 * the right-click menu stale, and it is rebuilt when it is next opened. The saved state walks the
 * same entries in order, so both its flags and its hash depend on the sequence of the actions.
 */
#include "WideBar.h"

#include <QAction>
#include <QCryptographicHash>
#include <QMenu>
#include <QStyle>

#include "ActionButton.h"

WideBar::WideBar(const QString &title, QWidget *parent) : QToolBar(title, parent)
{
    setFloatable(false);
    setMovable(false);
    // With this policy Qt emits customContextMenuRequested on a right click instead of showing a
    // menu of its own, which is what brings up showVisibilityMenu().
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QToolBar::customContextMenuRequested, this, &WideBar::showVisibilityMenu);
}

WideBar::WideBar(QWidget *parent) : WideBar(QString(), parent) {}

WideBar::~WideBar() = default;

void WideBar::insertButton(QList<BarEntry>::iterator position, QAction *action)
{
    auto *button = new ActionButton(action, this, m_useDefaultAction);
    BarEntry entry;
    // The tool bar is changed first, while `position` still points at a valid entry; the insertion
    // into m_entries below invalidates it. The action returned here stands for the button on the
    // bar, so hiding it leaves the caller's action untouched.
    entry.barAction = position == m_entries.end() ? addWidget(button) : insertWidget(position->barAction, button);
    entry.menuAction = action;
    entry.type = BarEntry::Type::Action;
    m_entries.insert(position, entry);
    m_menuNeedsRebuild = true;
}

void WideBar::addAction(QAction *action)
{
    insertButton(m_entries.end(), action);
}

void WideBar::addSeparator()
{
    BarEntry entry;
    // Qualified because this class's method of the same name hides the base one. The menu is not
    // marked stale, since it lists action entries only.
    entry.barAction = QToolBar::addSeparator();
    entry.type = BarEntry::Type::Separator;
    m_entries.append(entry);
}

QList<WideBar::BarEntry>::iterator WideBar::getMatching(QAction *action)
{
    // Separators and spacers carry no action: a null one finds nothing.
    if (!action)
        return m_entries.end();
    // The iterator holds only until the next insertion into or removal from m_entries, so look it
    // up anew after each change.
    return std::find_if(m_entries.begin(), m_entries.end(), [action](const BarEntry &entry) { return entry.menuAction == action; });
}

void WideBar::insertActionBefore(QAction *before, QAction *action)
{
    const auto iter = getMatching(before);
    if (iter == m_entries.end())
        return;
    insertButton(iter, action);
}

void WideBar::insertActionAfter(QAction *after, QAction *action)
{
    const auto iter = getMatching(after);
    if (iter == m_entries.end())
        return;
    // After the last entry this appends.
    insertButton(iter + 1, action);
}

void WideBar::insertWidgetBefore(QAction *before, QWidget *widget)
{
    const auto iter = getMatching(before);
    if (iter == m_entries.end())
        return;
    // No entry is recorded, so the widget also stays out of createContextMenu(), the hash and the
    // saved flags.
    insertWidget(iter->barAction, widget);
}

void WideBar::insertSpacer(QAction *action)
{
    const auto iter = getMatching(action);
    if (iter == m_entries.end())
        return;
    auto *spacer = new QWidget(this);
    // Expanding in both directions, the empty widget takes up the free room and pushes the items
    // behind it towards the far end of the bar.
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    BarEntry entry;
    entry.barAction = insertWidget(iter->barAction, spacer);
    entry.type = BarEntry::Type::Spacer;
    m_entries.insert(iter, entry);
}

void WideBar::insertSeparator(QAction *before)
{
    const auto iter = getMatching(before);
    if (iter == m_entries.end())
        return;
    BarEntry entry;
    entry.barAction = QToolBar::insertSeparator(iter->barAction);
    entry.type = BarEntry::Type::Separator;
    m_entries.insert(iter, entry);
}

void WideBar::removeAction(QAction *action)
{
    const auto iter = getMatching(action);
    if (iter == m_entries.end())
        return;
    // Works on the bar's action alone: the caller's action is neither hidden nor deleted and can
    // be added again.
    iter->barAction->setVisible(false);
    QToolBar::removeAction(iter->barAction);
    m_entries.erase(iter);
    m_menuNeedsRebuild = true;
}

void WideBar::addContextMenuAction(QAction *action)
{
    m_contextMenuActions.append(action);
}

void WideBar::refreshButton(QAction *barAction)
{
    // Separators and spacers are not ActionButtons, so the cast gives null and they are passed
    // over.
    if (auto *button = qobject_cast<ActionButton *>(widgetForAction(barAction)))
        button->actionChanged();
}

void WideBar::rebuildVisibilityMenu()
{
    // The extra actions belong to their callers and only leave the menu; the items are ours.
    for (QAction *item : std::as_const(m_menuItems))
        item->deleteLater();
    m_menuItems.clear();
    // clear() also deletes the heading separator of the previous build, because the menu owns it;
    // the caller's extra actions are merely taken out.
    m_barMenu->clear();
    m_barMenu->addActions(m_contextMenuActions);
    const QString heading = tr("Customize toolbar actions");
    m_barMenu->addSeparator()->setText(heading);
    // Styles that draw a separator's text leave it out of the menu's width.
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_MenuHMargin, nullptr, m_barMenu)
                             + style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, m_barMenu))
                        + m_barMenu->fontMetrics().height() * 2;
    m_barMenu->setMinimumWidth(m_barMenu->fontMetrics().horizontalAdvance(heading) + margins);
    for (const BarEntry &entry : std::as_const(m_entries)) {
        if (entry.type != BarEntry::Type::Action || !entry.menuAction)
            continue;
        auto *item = new QAction(entry.menuAction->icon(), entry.menuAction->text(), m_barMenu);
        item->setToolTip(entry.menuAction->toolTip());
        item->setCheckable(true);
        // Set before the signal is connected, so taking over the present visibility does not run
        // the handler.
        item->setChecked(entry.barAction->isVisible());
        // Bound to the caller's action, not to a place in the list: insertions do not redirect
        // it, and once that action has left the bar the item does nothing.
        const QPointer<QAction> target = entry.menuAction;
        connect(item, &QAction::toggled, this, [this, target](bool shown) {
            const auto found = getMatching(target.data());
            if (!target || found == m_entries.end())
                return;
            found->barAction->setVisible(shown);
            refreshButton(found->barAction);
        });
        m_barMenu->addAction(item);
        m_menuItems.append(item);
    }
    m_menuNeedsRebuild = false;
}

void WideBar::showVisibilityMenu(const QPoint &position)
{
    // Created on the first right click and kept from then on; only its content is rebuilt.
    if (!m_barMenu) {
        m_barMenu = new QMenu(this);
        m_barMenu->setTearOffEnabled(true);
    }
    if (m_menuNeedsRebuild)
        rebuildVisibilityMenu();
    // The signal gives the position in the bar's own coordinates, while popup() expects global
    // ones.
    m_barMenu->popup(mapToGlobal(position));
}

QMenu *WideBar::createContextMenu(QWidget *parent, const QString &title)
{
    auto *menu = new QMenu(title, parent);
    for (const BarEntry &entry : std::as_const(m_entries)) {
        if (entry.type == BarEntry::Type::Action) {
            // The caller's own actions go in, not copies, so triggering one here is the same as
            // triggering it elsewhere. The bar's visibility is not consulted: an action hidden on
            // the bar is still listed. Spacers turn into separators.
            if (entry.menuAction)
                menu->addAction(entry.menuAction.data());
        } else {
            menu->addSeparator();
        }
    }
    return menu;
}

QByteArray WideBar::getHash() const
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const BarEntry &entry : m_entries) {
        if (entry.type != BarEntry::Type::Action)
            continue;
        // Only the texts count, in bar order. Renaming, adding or moving an action therefore
        // changes the hash, while hiding one or inserting a separator does not. An action that has
        // been destroyed adds nothing.
        hash.addData(entry.menuAction ? entry.menuAction->text().toLatin1() : QByteArray());
    }
    return hash.result().toBase64();
}

bool WideBar::checkHash(const QByteArray &hash) const
{
    return hash == getHash();
}

QByteArray WideBar::getVisibilityState() const
{
    QByteArray state;
    for (const BarEntry &entry : m_entries) {
        if (entry.type != BarEntry::Type::Action)
            continue;
        // One digit for each action entry, in bar order. Three actions with the second one hidden
        // give "101", then a comma and the hash. Base64 has no comma, so the split in
        // setVisibilityState() is unambiguous.
        state.append(entry.barAction->isVisible() ? '1' : '0');
    }
    state.append(',');
    state.append(getHash());
    return state;
}

void WideBar::setVisibilityState(QByteArray &&state)
{
    // Splitting yields at least one part even for an empty state, so first() and last() are valid.
    // Without a comma both are the same text.
    const QList<QByteArray> parts = state.split(',');
    const QByteArray flags = parts.first();
    if (!checkHash(parts.last()))
        return;
    qsizetype index = 0;
    for (const BarEntry &entry : std::as_const(m_entries)) {
        if (entry.type != BarEntry::Type::Action)
            continue;
        // `index` counts action entries only, matching how the flags were written: for action,
        // separator, action the flags "10" show the first action, skip the separator and hide the
        // second. If the flags run out, the remaining actions keep their visibility.
        if (index == flags.size())
            break;
        entry.barAction->setVisible(flags.at(index) == '1');
        refreshButton(entry.barAction);
        ++index;
    }
}
