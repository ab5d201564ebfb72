/*
 * Gathers the processor, memory and graphics facts of a Linux machine as text and numbers. The
 * public queries read a file or run a program, then hand the raw bytes to parsers that touch
 * nothing but their arguments. Graphics adapters come from lspci when it runs successfully,
 * otherwise from the PCI entries in sysfs. No state is kept between calls, so each query reads the
 * system afresh and the calls may come in any order.
 */
#include "HardwareInfo.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// An unreadable file gives an empty array, which the parsers treat like a file that lacks the
// wanted key.
QByteArray readProcFile(const QString &path)
{
    QFile file(path);
    // Files in /proc report a size of 0, so read until the end instead of by size.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString lspciProgram()
{
    QString program = QStandardPaths::findExecutable(QStringLiteral("lspci"));
    // The first search covers only PATH, which for ordinary users often leaves out the sbin
    // directories where some distributions install lspci.
    if (program.isEmpty())
        program = QStandardPaths::findExecutable(QStringLiteral("lspci"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    return program;
}

// Without lspci the PCI class and ids in /sys still tell how many adapters there are.
QStringList gpusFromSysfs()
{
    QStringList result;
    const QDir devices(QStringLiteral("/sys/bus/pci/devices"));
    for (const QString &entry : devices.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString base = devices.filePath(entry);
        const QByteArray pciClass = readProcFile(base + QStringLiteral("/class")).trimmed();
        // 0x03xxxx is the display controller class.
        if (!pciClass.startsWith("0x03"))
            continue;
        // The files hold text such as "0x1234" and a newline; trimming and dropping the prefix
        // leaves "1234", so the entry reads "GPU: PCI device 1234:5678".
        const QString vendor = QString::fromLatin1(readProcFile(base + QStringLiteral("/vendor")).trimmed()).remove(QStringLiteral("0x"));
        const QString device = QString::fromLatin1(readProcFile(base + QStringLiteral("/device")).trimmed()).remove(QStringLiteral("0x"));
        result << QStringLiteral("GPU: PCI device %1:%2").arg(vendor, device);
    }
    return result;
}

}  // namespace

namespace HardwareInfo {

// The keys form the outer loop, so a filled "model name" anywhere in the text wins over a
// "Hardware" line above it. The processor block repeats per core; the first non-empty value ends
// the search.
QString cpuModelFromCpuInfo(const QByteArray &procCpuInfo)
{
    // x86 names the processor in "model name"; many ARM kernels only in "Hardware" or "Model".
    for (const QByteArray key : {QByteArray("model name"), QByteArray("Hardware"), QByteArray("Model")}) {
        for (const QByteArray &line : procCpuInfo.split('\n')) {
            const int colon = line.indexOf(':');
            if (colon < 0 || line.left(colon).trimmed() != key)
                continue;
            const QString value = QString::fromUtf8(line.mid(colon + 1)).trimmed();
            if (!value.isEmpty())
                return value;
        }
    }
    return {};
}

quint64 memInfoMiB(const QByteArray &procMemInfo, const QByteArray &key)
{
    for (const QByteArray &line : procMemInfo.split('\n')) {
        const int colon = line.indexOf(':');
        // The key must match exactly, without the colon, so "MemTotal" cannot pick up another
        // entry that merely begins the same way.
        if (colon < 0 || line.left(colon) != key)
            continue;
        QByteArray value = line.mid(colon + 1).trimmed();
        const bool inKiB = value.endsWith("kB");
        if (inKiB)
            value.chop(2);
        bool ok = false;
        const quint64 number = value.trimmed().toULongLong(&ok);
        if (!ok)
            return 0;
        // Shifting rounds down: "16384000 kB" gives 16384000 >> 10 = 16000 MiB. A number without
        // the suffix is taken as bytes, hence the shift by 20.
        return inKiB ? number >> 10 : number >> 20;
    }
    return 0;
}

QStringList gpusFromLspci(const QByteArray &lspciOutput)
{
    // Captures the text between each pair of quotes. The slot at the start of a line is unquoted
    // and so not captured, which makes field 0 the class, 1 the vendor and 2 the device. An empty
    // pair still counts as a field and keeps these positions.
    static const QRegularExpression field(QStringLiteral(R"re("([^"]*)")re"));
    QStringList result;
    for (const QByteArray &rawLine : lspciOutput.split('\n')) {
        const QString line = QString::fromUtf8(rawLine);
        QStringList fields;
        for (auto it = field.globalMatch(line); it.hasNext();)
            fields << it.next().captured(1);
        if (fields.size() < 3)
            continue;
        const QString &deviceClass = fields.at(0);
        if (!deviceClass.contains(QLatin1String("VGA"), Qt::CaseInsensitive) && !deviceClass.contains(QLatin1String("3D"))
            && !deviceClass.contains(QLatin1String("Display"), Qt::CaseInsensitive))
            continue;
        const QString name = fields.size() > 2 ? QStringLiteral("%1 %2").arg(fields.at(1), fields.at(2)).trimmed() : fields.at(1);
        result << QStringLiteral("GPU: ") + name;
    }
    return result;
}

QString cpuInfo()
{
    const QString model = cpuModelFromCpuInfo(readProcFile(QStringLiteral("/proc/cpuinfo")));
    if (model.isEmpty())
        qWarning() << "Could not get CPU model: /proc/cpuinfo";
    return model;
}

quint64 totalRamMiB()
{
    const quint64 total = memInfoMiB(readProcFile(QStringLiteral("/proc/meminfo")), "MemTotal");
    // 0 doubles as the failure value, since the parser returns it for a missing key or an
    // unreadable number.
    if (total == 0)
        qWarning() << "Could not get total RAM: /proc/meminfo";
    return total;
}

quint64 availableRamMiB()
{
    return memInfoMiB(readProcFile(QStringLiteral("/proc/meminfo")), "MemAvailable");
}

QStringList gpuInfo()
{
    const QString program = lspciProgram();
    if (!program.isEmpty()) {
        QProcess lspci;
        lspci.start(program, {QStringLiteral("-mm")});
        // Blocks the caller for up to ten seconds. A failed start, a timeout, a crash or a
        // non-zero exit code all lead to the warning and then to sysfs.
        if (lspci.waitForFinished(10000) && lspci.exitStatus() == QProcess::NormalExit && lspci.exitCode() == 0)
            return gpusFromLspci(lspci.readAllStandardOutput());
        qWarning().nospace() << "Command '" << program << " -mm' failed: " << lspci.errorString();
    }
    const QStringList fromSysfs = gpusFromSysfs();
    if (!fromSysfs.isEmpty())
        return fromSysfs;
    return {QStringLiteral("GPU discovery failed: could not read from lspci or /sys")};
}

}  // namespace HardwareInfo
