#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "RunInApplication.h"
#include "accounts/OAuthRedirects.h"
#include "app/Application.h"
#include "app/ApplicationMainWindowHost.h"
#include "core/Config.h"
#include "instances/InstanceList.h"
#include "support/TestFiles.h"
#include "support/ui/UiShots.h"
#include "ui/instanceview/InstanceView.h"
#include "ui/mainwindow/MainWindow.h"

// The main window over the application's own host, with the questions the program itself
// installs: a question that nobody would answer shows up here as a box on the screen.
class MainWindowInApplicationTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ApplicationMainWindowHost> m_host;
    std::unique_ptr<MainWindow> m_window;

    InstanceView *grid() const { return m_window->findChild<InstanceView *>(); }

private slots:
    void initTestCase()
    {
        // One instance in the program's own instance folder, under its data folder.
        QVERIFY(TestFiles::write(QDir(QStringLiteral("instances")).filePath(QStringLiteral("shipped/instance.cfg")),
                                 "InstanceType=OneSix\nname=shipped\n"));
        APPLICATION->instances()->loadList();
    }

    void init()
    {
        m_host = std::make_unique<ApplicationMainWindowHost>();
        m_window = std::make_unique<MainWindow>(m_host.get());
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup()
    {
        m_window.reset();
        m_host.reset();
    }

    void renamingAsksThroughTheProgramsBox()
    {
        InstanceList *instances = APPLICATION->instances();
        QTRY_VERIFY(instances->getInstanceById(QStringLiteral("shipped")));
        const QModelIndex tile = grid()->model()->index(0, 0);
        QCOMPARE(tile.data(InstanceList::InstanceIDRole).toString(), QStringLiteral("shipped"));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualRect(tile).center());
        QString asked;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&]() {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            poll.stop();
            asked = box->windowTitle();
            UiShots::save(box, QStringLiteral("mainwindow"), QStringLiteral("rename-question-in-application"));
            QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
        });
        poll.start(20);
        QTest::keyClick(grid(), Qt::Key_F2);
        QWidget *editor = QApplication::focusWidget();
        QVERIFY(editor && editor != grid());
        QTest::keySequence(editor, QKeySequence::SelectAll);
        QTest::keyClicks(editor, QStringLiteral("Renamed"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(asked, QCoreApplication::translate("QObject", "Rename instance folder"));
        QTRY_VERIFY(instances->getInstanceById(QStringLiteral("Renamed")));
        QVERIFY(QDir(QStringLiteral("instances")).exists(QStringLiteral("Renamed")));
        UiShots::save(m_window.get(), QStringLiteral("mainwindow"), QStringLiteral("in-application"));
    }

    void aSignInReplyReachesTheWaitingSignIn()
    {
        QSignalSpy redirects(OAuthRedirects::instance(), &OAuthRedirects::redirectReceived);
        m_window->processURLs({QUrl(BuildConfig.binaryName + QStringLiteral("://oauth?code=c0de&state=st"))});
        QCOMPARE(redirects.size(), 1);
        const QVariantMap reply = redirects.at(0).at(0).toMap();
        QCOMPARE(reply.value(QStringLiteral("code")).toString(), QStringLiteral("c0de"));
        QCOMPARE(reply.value(QStringLiteral("state")).toString(), QStringLiteral("st"));
    }
};

int main(int argc, char **argv)
{
    return runInApplication<MainWindowInApplicationTest>(argc, argv);
}

#include "tst_MainWindowInApplication.moc"
