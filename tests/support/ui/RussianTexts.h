#pragma once

#include <QStringList>

class QWidget;

// What a player reads in a window drawn with the Russian interface, held against the
// translation the program ships: every window title, label, button, tab, list header, page
// name and tool tip is either Russian, or a text that ru.ts itself keeps as it is (a product
// name, a format, a key name), or a name the test put into the window (a mod, a pack, a file,
// a player).
namespace RussianTexts {

// True while the program's Russian translator is installed.
bool russianInstalled();

// Names the tests put into the windows they draw; they count as Russian for the rest of the run.
void allowNames(const QStringList &names);

// The visible texts of the widget and its visible children that a Russian player would read in
// English, each as "<what>: <text>". Empty when everything is Russian.
QStringList untranslated(QWidget *root);

// Installs the program's Russian translators (its own and Qt's), as the program does at start.
void installRussian();

}  // namespace RussianTexts
