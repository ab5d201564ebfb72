#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What the launch log prints about the machine. Read from /proc and /sys; a value that cannot
// be read is logged as a warning and answered with a neutral value (empty text, 0).
namespace HardwareInfo {

QString cpuInfo();
quint64 totalRamMiB();
quint64 availableRamMiB();
// One "GPU: ..." entry per graphics adapter, or a single entry that says discovery failed.
QStringList gpuInfo();

// The readers behind the queries above, given the file contents, so that every machine's
// format can be checked.
QString cpuModelFromCpuInfo(const QByteArray &procCpuInfo);
// The value of one "Key:   1234 kB" line of /proc/meminfo in MiB; 0 when missing.
quint64 memInfoMiB(const QByteArray &procMemInfo, const QByteArray &key);
// Adapters from the output of "lspci -mm" (quoted fields: slot, class, vendor, device, ...).
QStringList gpusFromLspci(const QByteArray &lspciOutput);

}  // namespace HardwareInfo
