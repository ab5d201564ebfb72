#include <QStandardPaths>
#include <QTest>

#include <algorithm>

#include "core/Seam.h"
#include "ui/InterfaceSeams.h"

// The one wiring place fills every seam the loaded libraries declare. A seam is found by being
// declared, not by being named here, so a seam added later that nobody fills fails this test.
namespace {

// Seams the program does not fill yet; the logic takes their safe answer. A seam leaves this
// list when install starts to fill it (the test below then says so).
const QStringList notFilledYet{
    // The icon library is not offered to pack imports: an imported pack keeps no icon of its own.
    QStringLiteral("PackImporters::iconStore.deleteIcon"),
    QStringLiteral("PackImporters::iconStore.iconFileExists"),
    QStringLiteral("PackImporters::iconStore.installIcon"),
};

QStringList sorted(QStringList names)
{
    std::sort(names.begin(), names.end());
    return names;
}

QStringList emptySeams()
{
    QStringList names;
    for (const SeamBase *seam : SeamBase::all()) {
        if (!seam->isInstalled())
            names << QString::fromLatin1(seam->name());
    }
    return sorted(names);
}

InterfaceSeams::Shell testShell()
{
    return {.restoreMainWindow = [] {}};
}

// How the empty seams differ from `expected`, as a person reads it; empty when they do not.
QString differences(const QStringList &expected)
{
    const QStringList empty = emptySeams();
    QStringList lines;
    for (const QString &name : empty) {
        if (!expected.contains(name))
            lines << QStringLiteral("nobody fills %1").arg(name);
    }
    for (const QString &name : expected) {
        if (!empty.contains(name))
            lines << QStringLiteral("%1 is filled now, or is no seam").arg(name);
    }
    return lines.join(QStringLiteral("; "));
}

}  // namespace

class InterfaceSeamsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void cleanup() { InterfaceSeams::remove(); }

    void installFillsEverySeam()
    {
        InterfaceSeams::install(testShell());
        const QString problems = differences(notFilledYet);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    // A seam that a library declares later, and that install does not fill, is named.
    void aSeamLeftOutIsNamed()
    {
        Seam<std::function<void()>> addedLater("Tests::addedLater");
        InterfaceSeams::install(testShell());
        QCOMPARE(differences(notFilledYet), QStringLiteral("nobody fills Tests::addedLater"));
        // What the application alone can give counts as much as the rest.
        InterfaceSeams::install({});
        QCOMPARE(differences(notFilledYet + QStringList{QStringLiteral("Tests::addedLater")}),
                 QStringLiteral("nobody fills LauncherPartLaunch::windowRestorer"));
    }

    // Every library's seams are on the list from the start, and remove empties what install
    // filled, so the application leaves nothing that points into it.
    void removeEmptiesWhatInstallFilled()
    {
        const QStringList before = emptySeams();
        for (const char *name : {"UserQuestion::asker", "NetJob::retryPrompt", "InstanceList::gameInstanceFactory",
                                 "LauncherPartLaunch::windowCloser", "FTB::PackInstallTask::curseForgeStepFactory",
                                 "IconPicking::picker"})
            QVERIFY2(before.contains(QString::fromLatin1(name)), name);
        InterfaceSeams::install(testShell());
        InterfaceSeams::remove();
        QCOMPARE(emptySeams(), before);
    }
};

QTEST_MAIN(InterfaceSeamsTest)
#include "tst_InterfaceSeams.moc"
