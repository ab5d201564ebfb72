#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QToolBar>

class QMenu;

// The tool bar of the instance pages and the main window: wide buttons, text beside icon, and
// a right-click menu in which the user hides or shows each action. Which actions are shown is
// saved and restored as a short state text that is tied to the action texts.
class WideBar final : public QToolBar {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WideBar)
    Q_PROPERTY(bool useDefaultAction MEMBER m_useDefaultAction)

public:
    explicit WideBar(const QString &title, QWidget *parent = nullptr);
    explicit WideBar(QWidget *parent = nullptr);
    ~WideBar() override;

    void addAction(QAction *action);
    void addSeparator();

    // Each of these does nothing when `before`/`after` is not on the bar.
    void insertSpacer(QAction *action);
    void insertSeparator(QAction *before);
    void insertActionBefore(QAction *before, QAction *action);
    void insertActionAfter(QAction *after, QAction *action);
    // A plain widget, not listed in the visibility menu.
    void insertWidgetBefore(QAction *before, QWidget *widget);
    void removeAction(QAction *action);

    // A new menu of the bar's actions, owned by the caller.
    QMenu *createContextMenu(QWidget *parent = nullptr, const QString &title = QString());
    // Shown above the visibility items; not owned.
    void addContextMenuAction(QAction *action);

    QByteArray getVisibilityState() const;
    // A state saved for other action texts is ignored as a whole.
    void setVisibilityState(QByteArray &&state);
    QByteArray getHash() const;
    bool checkHash(const QByteArray &hash) const;

    // One item of the bar: the tool bar's own action and, for an action item, the caller's.
    struct BarEntry {
        enum class Type { None, Action, Separator, Spacer };
        QAction *barAction = nullptr;
        QPointer<QAction> menuAction;
        Type type = Type::None;
    };
    // The entry showing `action`, or the end of the entries.
    QList<BarEntry>::iterator getMatching(QAction *action);

private:
    void showVisibilityMenu(const QPoint &position);
    void rebuildVisibilityMenu();
    void refreshButton(QAction *barAction);
    // A button for `action` in front of `position` (the end: appended), and its entry there.
    void insertButton(QList<BarEntry>::iterator position, QAction *action);

    QList<BarEntry> m_entries;
    QList<QAction *> m_contextMenuActions;
    QMenu *m_barMenu = nullptr;
    QList<QAction *> m_menuItems;
    bool m_menuNeedsRebuild = true;
    bool m_useDefaultAction = false;
};
