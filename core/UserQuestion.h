#pragma once

#include <QList>
#include <QString>

#include <functional>

class QObject;

// A question that the logic puts to the player. The logic never shows a window: the interface
// installs an asker at start-up that shows the question as a message box over `parent`.
// Without an asker nothing is shown, `safeAnswer` is taken and the log says so.
struct UserQuestion {
    enum class Icon { NoIcon, Information, Warning, Critical, Question };
    // The standard answers. The values are the message box's own, so the interface maps them
    // one to one.
    enum Button : int { NoButton = 0, Ok = 0x00000400, Yes = 0x00004000, No = 0x00010000, Cancel = 0x00400000 };
    // How an extra answer stands beside the standard ones (the message box's button roles).
    enum class Role { Accept = 0, Reject = 1, Destructive = 2, Action = 3, Help = 4, Yes = 5, No = 6, Reset = 7, Apply = 8 };
    // How the text can be selected: not at all (the box's own default), with the mouse and its
    // links followed, or with the mouse and the keyboard.
    enum class TextSelection { None, MouseAndLinks, MouseAndKeyboard };

    struct Choice {
        QString text;
        Role role = Role::Accept;
    };

    struct Answer {
        // The standard answer given, NoButton when an extra answer or nothing was chosen.
        int button = NoButton;
        // The index in `choices` of the extra answer given, -1 for none.
        int choice = -1;
        // Whether the check box was ticked; false without one.
        bool checked = false;
    };

    // The window to show the question over; may be null.
    QObject *parent = nullptr;
    Icon icon = Icon::Question;
    QString title;
    QString text;
    // Standard answers (Button values), shown before the extra ones.
    int buttons = Ok;
    int defaultButton = NoButton;
    QList<Choice> choices;
    // A check box under the text, shown when not empty ("Remember my choice").
    QString checkBoxText;
    TextSelection selection = TextSelection::MouseAndLinks;
    // Taken when no asker is installed.
    Answer safeAnswer;

    using Asker = std::function<Answer(const UserQuestion &)>;

    // The asker answers every question from now on; an empty one takes it away again.
    static void setAsker(Asker asker);
    static bool hasAsker();
    // Blocks until the player has answered, as a modal box does.
    static Answer ask(const UserQuestion &question);
};
