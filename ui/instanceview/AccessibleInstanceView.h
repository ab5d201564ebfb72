#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// The accessibility factory of the instance grid, installed once at start-up. It describes
// only the grid's own view class and answers none for every other widget.
QAccessibleInterface *groupViewAccessibleFactory(const QString &classname, QObject *object);
