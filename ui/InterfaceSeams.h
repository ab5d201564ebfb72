#pragma once

#include <functional>

// The one place where the program fills the logic's seams (core/Seam.h): questions as message
// boxes, menus from entries, failed downloads as the retry dialog, the pack questions, pickers,
// the pack importers of the other platforms, and the game's instance kind. The application calls install once at start-up; interface tests call
// it too, so they run on the seams the program ships with.
class InterfaceSeams {
public:
    // What only the application object can give.
    struct Shell {
        // Brings the launcher's main window back after a game that closed it.
        std::function<void()> restoreMainWindow;
    };

    static void install(Shell shell);
    // Empties again every seam that install fills: the safe answers return. A seam it does not
    // fill (a pack question that has no window yet) keeps what a test gave it.
    static void remove();
};
