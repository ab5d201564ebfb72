#pragma once

class QTreeView;

// The column that names the rows (a mod, a world) takes the room the others leave, but never
// less than its names need: when the view is too narrow for all columns, the list scrolls
// sideways instead of cutting every name down to its first letter.
namespace ReadableColumn {

// Keeps `column` of the view readable from now on; a later call (another column, a new model)
// takes its place. The view must have its model already.
void keep(QTreeView *view, int column);

}  // namespace ReadableColumn
