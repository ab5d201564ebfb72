#pragma once

class QPainter;
class QRect;
class QString;
class QWidget;

// The text an empty view shows in its place ("No versions are currently available.",
// "Welcome!"): a panel in the view's own palette, so that it reads as part of the window on
// light and dark themes alike.
namespace PlaceholderText {

// Paints `text` centred in `bounds` (viewport coordinates of `view`), word-wrapped; nothing
// when the panel lies outside `exposed`.
void paint(QPainter &painter, const QWidget &view, const QRect &bounds, const QString &text, const QRect &exposed);

}  // namespace PlaceholderText
