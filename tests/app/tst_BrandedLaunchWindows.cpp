#include <QApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include "RunInApplication.h"
#include "app/Application.h"
#include "app/ApplicationVarnoHost.h"
#include "app/LaunchRegistry.h"
#include "instances/BaseInstance.h"
#include "instances/InstanceList.h"
#include "support/TestFiles.h"
#include "support/ui/UiShots.h"
#include "ui/branded/VarnoWindow.h"
#include "ui/instancewindow/InstanceWindow.h"
#include "ui/pageframework/BasePage.h"

// The branded window's launch as the program runs it, for a pack that cannot be launched now:
// a game that runs already brings its console forward, a pack that is broken but can be edited
// gets its window as it stands, neither starts a second launch, and the branded window hears
// that its launch has ended. And the branded window's icon, which it gets from the program once
// its first frame is out.
class BrandedLaunchWindowsTest : public QObject {
    Q_OBJECT

    BaseInstance *pack() const { return APPLICATION->instances()->getInstanceById(QStringLiteral("pack")); }

    static InstanceWindow *shownInstanceWindow()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *window = qobject_cast<InstanceWindow *>(widget); window && window->isVisible())
                return window;
        }
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        // A game of its own components, as an installed pack has them, so that its window
        // finds a version to show.
        const QDir root(QDir(QStringLiteral("instances")).filePath(QStringLiteral("pack")));
        QVERIFY(TestFiles::write(root.filePath(QStringLiteral("instance.cfg")), "InstanceType=OneSix\nname=Torvella Varno\n"));
        QVERIFY(TestFiles::write(root.filePath(QStringLiteral("patches/net.minecraft.json")),
                                 R"({"formatVersion": 1, "uid": "net.minecraft", "name": "Minecraft", "version": "1.7.10",
                                     "type": "release", "mainClass": "net.minecraft.client.main.Main"})"));
        QVERIFY(TestFiles::write(root.filePath(QStringLiteral("kvl-pack.json")),
                                 R"({"formatVersion": 1, "components": [{"uid": "net.minecraft", "version": "1.7.10",
                                     "cachedVersion": "1.7.10", "important": true}]})"));
        APPLICATION->instances()->loadList();
        QTRY_VERIFY(pack());
    }

    void cleanup()
    {
        if (BaseInstance *instance = pack()) {
            instance->setRunning(false);
            instance->setBroken(false);
        }
        if (InstanceWindow *window = shownInstanceWindow())
            window->close();
        QTRY_VERIFY(!shownInstanceWindow());
    }

    void brandedWindowCarriesTheProgramsIcon()
    {
        VarnoWindow *varno = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *window = qobject_cast<VarnoWindow *>(widget); window && window->isVisible())
                varno = window;
        }
        QVERIFY(varno);
        const QIcon icon = varno->windowIcon();
        QVERIFY(!icon.isNull());
        QImage expected(QStringLiteral(":/varno/icon.png"));
        QVERIFY(!expected.isNull());
        QCOMPARE(icon.pixmap(expected.size()).toImage().convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32));
    }

    // The window stands open at another page when the launch comes, as after a look at the
    // pack's version.
    void aPackThatCannotLaunchShowsItsWindow_data()
    {
        QTest::addColumn<bool>("running");
        QTest::addColumn<QString>("page");
        QTest::newRow("the game runs already: its console") << true << "console";
        QTest::newRow("broken, editable: the window as it stands") << false << "version";
    }
    void aPackThatCannotLaunchShowsItsWindow()
    {
        QFETCH(bool, running);
        QFETCH(QString, page);
        BaseInstance *instance = pack();
        QVERIFY(APPLICATION->showInstanceWindow(instance, QStringLiteral("version")));
        InstanceWindow *window = shownInstanceWindow();
        QVERIFY(window);
        QCOMPARE(window->selectedPage()->id(), QStringLiteral("version"));
        if (running)
            instance->setRunning(true);
        else
            instance->setBroken(true);
        QVERIFY(!instance->canLaunch());

        ApplicationVarnoHost host;
        QSignalSpy finished(&host, &VarnoWindowHost::managedLaunchFinished);
        QVERIFY(host.launch(instance, QStringLiteral("play.torvellavarno.example"), QStringLiteral("Player"), QStringLiteral("token"),
                            QString()));
        QCOMPARE(shownInstanceWindow(), window);
        QCOMPARE(window->selectedPage()->id(), page);
        QCOMPARE(APPLICATION->launches()->runningInstances(), 0);
        // The branded window hears that this launch has ended, and is ready again.
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toString(), QString());
        UiShots::save(window, QStringLiteral("instance-window"), QStringLiteral("branded-launch-") + page);
    }
};

int main(int argc, char **argv)
{
    return runInApplication<BrandedLaunchWindowsTest>(argc, argv);
}

#include "tst_BrandedLaunchWindows.moc"
