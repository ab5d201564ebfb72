#pragma once

#include <QString>

// Keys that describe this machine to the rule evaluation of version files and to the choice
// of managed Java runtimes.
namespace SysInfo {

// The operating-system key of version-file rules and natives ("linux" here).
QString currentSystem();
// The processor architecture as the toolkit names it ("x86_64", "arm64", ...).
QString useQTForArch();
// The platform key under which managed Java runtimes are offered for this machine.
QString getSupportedJavaArchitecture();
// Same rules for a given architecture name, so they can be checked for every machine.
QString javaArchitectureFor(const QString &architecture);
// The default maximum Java heap in MiB, from the physical memory.
int defaultMaxJvmMem();
// Same rule for a given amount of memory in MiB.
int maxJvmMemFor(quint64 totalMiB);

}  // namespace SysInfo

// Whether the process runs translated from another processor architecture. Linux has no
// such layer for this program, so the answer is always false here.
bool rosettaDetect();
