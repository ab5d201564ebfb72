#pragma once

#include <QString>

class QWidget;

// The checks between the user's Java settings and a launch.
namespace JavaCommon {

enum class JvmArgsProblem { None, MemoryOption, VersionOption };

// What is wrong with extra JVM arguments: heap and PermGen sizes have settings of their own,
// and a demanded Java version is refused.
JvmArgsProblem jvmArgsProblem(const QString &jvmargs);
// Shows the warning for a problem and returns false; true when the arguments may be used.
bool checkJVMArgs(const QString &jvmargs, QWidget *parent);

}  // namespace JavaCommon
