#include <QDir>
#include <QTest>

#include "RunInApplication.h"
#include "app/Application.h"
#include "instances/InstanceList.h"
#include "support/TestFiles.h"
#include "support/ui/PageIcons.h"
#include "support/ui/UiShots.h"
#include "ui/instancewindow/InstanceWindow.h"

// The instance window as the program shows it, with the look the program applies at start: no
// icon theme was chosen in this fresh data folder, and every page still has its picture.
class InstanceWindowInApplicationTest : public QObject {
    Q_OBJECT

private slots:
    void everyPageHasItsIcon()
    {
        QVERIFY(TestFiles::write(QDir(QStringLiteral("instances")).filePath(QStringLiteral("plain/instance.cfg")),
                                 "InstanceType=OneSix\nname=Plain\n"));
        // No components: nothing to fetch from the (closed) meta-data service on the way in.
        QVERIFY(TestFiles::write(QDir(QStringLiteral("instances")).filePath(QStringLiteral("plain/kvl-pack.json")),
                                 R"({"formatVersion": 1, "components": []})"));
        APPLICATION->instances()->loadList();
        BaseInstance *instance = APPLICATION->instances()->getInstanceById(QStringLiteral("plain"));
        QVERIFY(instance);
        InstanceWindow *window = APPLICATION->showInstanceWindow(instance);
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(pagesWithoutIcon(window), QStringList());
        QVERIFY(UiShots::save(window, QStringLiteral("instance-window"), QStringLiteral("InstanceWindow-in-application")));
        window->close();
    }
};

int main(int argc, char **argv)
{
    return runInApplication<InstanceWindowInApplicationTest>(argc, argv);
}

#include "tst_InstanceWindowInApplication.moc"
