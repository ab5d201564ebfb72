/*
 * Checks what is reported about the machine: architecture keys, default heap size, processor,
 * memory, graphics cards and memory pressure. Apart from thisMachine, the tests hand fixed text or
 * numbers to the functions that interpret them, so the hardware they run on does not matter.
 * thisMachine reads the live system and mostly checks that its values fit together.
 */
#include <QTest>

#include "core/HardwareInfo.h"
#include "core/MacOSHardwareInfo.h"
#include "core/SysInfo.h"

class SystemInfoTest : public QObject {
    Q_OBJECT

private slots:
    void javaArchitecture_data()
    {
        QTest::addColumn<QString>("architecture");
        QTest::addColumn<QString>("key");
        QTest::newRow("arm64") << "arm64" << "linux-arm64";
        QTest::newRow("x86_64") << "x86_64" << "linux-x64";
        QTest::newRow("i386") << "i386" << "linux-x86";
        // A name with no translation is passed on after the prefix, not rejected.
        QTest::newRow("riscv") << "riscv" << "linux-riscv";
    }
    void javaArchitecture()
    {
        QFETCH(QString, architecture);
        QFETCH(QString, key);
        QCOMPARE(SysInfo::javaArchitectureFor(architecture), key);
    }

    void defaultHeap_data()
    {
        QTest::addColumn<quint64>("memory");
        QTest::addColumn<int>("heap");
        // Two thirds of the memory, rounded down and capped at 4096: 6143 * 2 / 3 is 4095.33 and
        // gives 4095, 6144 gives exactly 4096, and 65536 stops at the cap.
        QTest::newRow("6143 MiB truncates") << quint64(6143) << 4095;
        QTest::newRow("6144 MiB caps") << quint64(6144) << 4096;
        QTest::newRow("64 GiB caps") << quint64(65536) << 4096;
        QTest::newRow("2048 MiB") << quint64(2048) << 1365;
        QTest::newRow("unknown memory") << quint64(0) << 0;
    }
    void defaultHeap()
    {
        QFETCH(quint64, memory);
        QFETCH(int, heap);
        QCOMPARE(SysInfo::maxJvmMemFor(memory), heap);
    }

    void thisMachine()
    {
        // Read from the real /proc of the test machine: values must be there and consistent.
        QCOMPARE(SysInfo::currentSystem(), QStringLiteral("linux"));
        const quint64 total = HardwareInfo::totalRamMiB();
        QVERIFY(total > 0);
        QVERIFY(HardwareInfo::availableRamMiB() <= total);
        QCOMPARE(SysInfo::defaultMaxJvmMem(), SysInfo::maxJvmMemFor(total));
        for (const QString &gpu : HardwareInfo::gpuInfo())
            QVERIFY2(gpu.startsWith(QLatin1String("GPU")), qPrintable(gpu));
        // The levels are 1, 2 and 4; 3 is not one of them and has no name either, as
        // memoryPressure checks.
        QVERIFY(QList<int>({1, 2, 4}).contains(MacOSHardwareInfo::memoryPressureLevel()));
    }

    void cpuModel_data()
    {
        QTest::addColumn<QByteArray>("cpuinfo");
        QTest::addColumn<QString>("model");
        QTest::newRow("x86") << QByteArray("processor\t: 0\nvendor_id\t: GenuineIntel\nmodel\t\t: 154\nmodel name\t: 12th Gen Intel(R) Core(TM) i7-1260P\n")
                             << "12th Gen Intel(R) Core(TM) i7-1260P";
        // With no model name line the Hardware value is used, even though a Model line follows.
        QTest::newRow("arm board") << QByteArray("processor\t: 0\nBogoMIPS\t: 108.00\n\nHardware\t: BCM2835\nModel\t\t: Raspberry Pi 4 Model B Rev 1.4\n")
                                   << "BCM2835";
        QTest::newRow("nothing") << QByteArray("processor\t: 0\n") << QString();
    }
    void cpuModel()
    {
        QFETCH(QByteArray, cpuinfo);
        QFETCH(QString, model);
        QCOMPARE(HardwareInfo::cpuModelFromCpuInfo(cpuinfo), model);
    }

    void memInfo()
    {
        const QByteArray meminfo = "MemTotal:       16318412 kB\nMemFree:         1234567 kB\nMemAvailable:    8159206 kB\n";
        // kB become MiB by dividing by 1024 and dropping the rest: 16318412 / 1024 is 15935.9, so
        // 15935.
        QCOMPARE(HardwareInfo::memInfoMiB(meminfo, "MemTotal"), quint64(15935));
        QCOMPARE(HardwareInfo::memInfoMiB(meminfo, "MemAvailable"), quint64(7967));
        // The key must match a whole name: Mem begins all three lines but is none of them, and
        // gives 0 as a value that is not a number does.
        QCOMPARE(HardwareInfo::memInfoMiB(meminfo, "Mem"), quint64(0));
        QCOMPARE(HardwareInfo::memInfoMiB("MemTotal: lots kB\n", "MemTotal"), quint64(0));
    }

    void gpus()
    {
        const QByteArray output =
            "00:02.0 \"VGA compatible controller\" \"Intel Corporation\" \"Alder Lake-P GT2 [Iris Xe Graphics]\" -r0c -p00 \"Lenovo\" \"Device 3f8f\"\n"
            "00:14.0 \"USB controller\" \"Intel Corporation\" \"Alder Lake PCH USB 3.2 xHCI Host Controller\" -r01 -p30 \"Lenovo\" \"Device 3f8f\"\n"
            "01:00.0 \"3D controller\" \"NVIDIA Corporation\" \"GA107M [GeForce RTX 3050 Mobile]\" -ra1 \"Lenovo\" \"Device 3f8f\"\n";
        // The device class decides: the VGA and 3D controllers are kept and the USB one dropped.
        // Only vendor and device name follow the GPU prefix; the quoted subsystem fields at the
        // end are left out.
        QCOMPARE(HardwareInfo::gpusFromLspci(output),
                 QStringList({"GPU: Intel Corporation Alder Lake-P GT2 [Iris Xe Graphics]", "GPU: NVIDIA Corporation GA107M [GeForce RTX 3050 Mobile]"}));
        QCOMPARE(HardwareInfo::gpusFromLspci("00:14.0 \"USB controller\" \"Intel\" \"xHCI\"\n"), QStringList());
    }

    void memoryPressure_data()
    {
        QTest::addColumn<QByteArray>("pressure");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("readable");
        // The same in the first three rows, which still expect different levels, so the level
        // follows the full line: an avg10 of 0 gives 1, 7.5 gives 2 and 60 gives 4.
        const QByteArray some = "some avg10=40.00 avg60=1.00 avg300=0.00 total=1\n";
        QTest::newRow("idle") << some + "full avg10=0.00 avg60=0.00 avg300=0.00 total=0\n" << 1 << "Green" << true;
        QTest::newRow("warning") << some + "full avg10=7.50 avg60=0.00 avg300=0.00 total=0\n" << 2 << "Yellow" << true;
        QTest::newRow("critical") << some + "full avg10=60.00 avg60=0.00 avg300=0.00 total=0\n" << 4 << "Red" << true;
        QTest::newRow("unreadable") << QByteArray("garbage") << 1 << "Green" << false;
    }
    void memoryPressure()
    {
        QFETCH(QByteArray, pressure);
        QFETCH(int, level);
        QFETCH(QString, name);
        QFETCH(bool, readable);
        // Starts as the opposite of the expected value, so a flag that is never written fails the
        // check.
        bool ok = !readable;
        const quint8 found = MacOSHardwareInfo::levelFromPressure(pressure, &ok);
        QCOMPARE(int(found), level);
        QCOMPARE(ok, readable);
        QCOMPARE(MacOSHardwareInfo::memoryPressureLevelName(found), name);
        QCOMPARE(MacOSHardwareInfo::memoryPressureLevelName(3), QString());
    }
};

QTEST_GUILESS_MAIN(SystemInfoTest)
#include "tst_SystemInfo.moc"
