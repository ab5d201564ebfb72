#pragma once

// The logic asks the player and shows menus only through seams; this installs the interface's
// side of each: questions as message boxes, menus from entries, tree views for the column
// layouts, failed downloads as the retry dialog. The application does it at start-up;
// interface tests do it before they start.
class InterfaceSeams {
public:
    static void install();
    static void remove();
};
