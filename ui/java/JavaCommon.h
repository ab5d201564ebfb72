#pragma once

#include <QString>

#include "java/JavaChecker.h"

class QWidget;

// The checks between the user's Java settings and a launch.
namespace JavaCommon {

enum class JvmArgsProblem { None, MemoryOption, VersionOption };

// What is wrong with extra JVM arguments: heap and PermGen sizes have settings of their own,
// and a demanded Java version is refused.
JvmArgsProblem jvmArgsProblem(const QString &jvmargs);
// Shows the warning for a problem and returns false; true when the arguments may be used.
bool checkJVMArgs(const QString &jvmargs, QWidget *parent);

// The outcome boxes of the Java test; shown without waiting.
void javaWasOk(QWidget *parent, const JavaChecker::Result &result);
void javaArgsWereBad(QWidget *parent, const JavaChecker::Result &result);
void javaBinaryWasBad(QWidget *parent, const JavaChecker::Result &result);
void javaCheckNotFound(QWidget *parent);

}  // namespace JavaCommon
