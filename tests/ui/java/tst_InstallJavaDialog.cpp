/*
 * Drives the Java install dialog against a fake web service that serves both the meta-data and a
 * small archive. One archive is packed before the first test; each test then gets its own
 * environment, server and install directory, which cleanup takes down in a fixed order. A test
 * calls serveMeta before it builds the dialog, since the pages fetch from those routes, then picks
 * a runtime through the Adoptium page and ends the dialog with done(). What it checks afterwards
 * is the dialog's state, the message boxes on screen, the requests the server saw and the contents
 * of the install directory.
 */
#include "game/GameTestSupport.h"
#include "game/InstanceTestSupport.h"
#include "core/INISettingsObject.h"
#include "support/FakeWebService.h"
#include "support/ui/BuiltInIconTheme.h"
#include "support/ui/PageIcons.h"
#include "support/ui/UiShots.h"

#include "java/JavaUtils.h"
#include "java/VersionList.h"
#include "ui/java/InstallJavaDialog.h"
#include "ui/java/InstallJavaPage.h"
#include "ui/pageframework/PageContainer.h"
#include "ui/widgets/VersionSelectWidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <algorithm>

namespace {

// Each record carries the same release time, so a date cannot tell two majors apart.
QJsonObject versionRecord(const QString &id)
{
    return QJsonObject{{"version", id}, {"releaseTime", "2024-01-01T00:00:00+00:00"}, {"type", "release"}};
}

// The uid doubles as the display name. Ids such as "java17" also name the per-version files, so an
// id added here needs a route in serveMeta too.
QByteArray versionList(const QString &uid, const QStringList &ids)
{
    QJsonArray versions;
    for (const QString &id : ids)
        versions << versionRecord(id);
    return QJsonDocument(QJsonObject{{"formatVersion", 1}, {"uid", uid}, {"name", uid}, {"versions", versions}}).toJson();
}

// Reads the rows of the view's own model, so majors that a filter hides are left out. The sort is
// by text, not by number: "Java 17" and "Java 21" come before "Java 8" because '1' and '2' sort
// before '8'. Expected lists have to be written in that order.
QStringList shownMajors(Java::InstallJavaPage *page)
{
    QStringList out;
    QAbstractItemModel *model = page->majorVersionSelector()->view()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        out << model->index(row, 0).data(BaseVersionList::JavaMajorRole).toString();
    out.sort();
    return out;
}

}  // namespace

class InstallJavaDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<GameTestEnvironment> env;
    std::unique_ptr<FakeWebService> server;
    std::unique_ptr<QTemporaryDir> javaDir;
    // Bytes of the packed runtime, filled once by initTestCase and then only read. serveMeta
    // serves them, and the tests that need a matching checksum hash them.
    QByteArray archive;

    // Sets up the whole meta-data tree. The two arguments steer the outcome: `downloadType`
    // decides whether the dialog accepts the runtime for download, and `hash` whether the
    // downloaded archive passes its check. The server must be running already, because the
    // runtime's address is built from it.
    void serveMeta(const QString &downloadType, const QString &hash)
    {
        QJsonArray packages;
        for (const char *uid : {"net.minecraft.java", "net.adoptium.java", "com.azul.java", "com.ibm.java"})
            packages << QJsonObject{{"uid", uid}, {"name", uid}};
        server->route("GET", "/v1/index.json",
                      FakeReply::json(QJsonDocument(QJsonObject{{"formatVersion", 1}, {"packages", packages}})));
        server->route("GET", "/v1/net.minecraft.java/index.json",
                      FakeReply::json(versionList("net.minecraft.java", {"java8", "java17"})));
        server->route("GET", "/v1/net.adoptium.java/index.json",
                      FakeReply::json(versionList("net.adoptium.java", {"java8", "java17", "java21"})));
        // The runtime is labelled with the platform key of the machine the test runs on, so it is
        // offered wherever the test is started. Its name matters as well: the installed directory
        // is called "temurin-17" after it.
        const QJsonObject runtime{
            {"name", "temurin-17"},
            {"vendor", "eclipse"},
            {"url", server->url("/jdk.tar.gz").toString()},
            {"releaseTime", "2024-01-01T00:00:00+00:00"},
            {"downloadType", downloadType},
            {"packageType", "jre"},
            {"runtimeOS", Java::VersionList::platformKey()},
            {"checksum", QJsonObject{{"type", "sha256"}, {"hash", hash}}},
            {"version", QJsonObject{{"major", 17}, {"minor", 0}, {"security", 9}}},
        };
        // The one version file with a runtime in it; pickRuntime relies on the list having exactly
        // this entry.
        const QJsonObject file{{"formatVersion", 1}, {"uid", "net.adoptium.java"}, {"version", "java17"},
                               {"name", "Java 17"}, {"releaseTime", "2024-01-01T00:00:00+00:00"},
                               {"runtimes", QJsonArray{runtime}}};
        // Every listed major has its file, so the majors the pages preselect load without a
        // failure box; only Adoptium's Java 17 has a runtime.
        for (const auto &[uid, major] : QList<std::pair<QString, QString>>{{"net.minecraft.java", "java8"},
                                                                           {"net.minecraft.java", "java17"},
                                                                           {"net.adoptium.java", "java8"},
                                                                           {"net.adoptium.java", "java21"}}) {
            const QJsonObject none{{"formatVersion", 1}, {"uid", uid}, {"version", major}, {"name", major},
                                   {"releaseTime", "2024-01-01T00:00:00+00:00"}, {"runtimes", QJsonArray()}};
            // For example, "net.adoptium.java" and "java8" give the route
            // /v1/net.adoptium.java/java8.json.
            server->route("GET", QStringLiteral("/v1/%1/%2.json").arg(uid, major), FakeReply::json(QJsonDocument(none)));
        }
        server->route("GET", "/v1/net.adoptium.java/java17.json", FakeReply::json(QJsonDocument(file)));
        server->route("GET", "/jdk.tar.gz", FakeReply::text(archive));
    }

    // Selecting the page is what makes it current, so the cast then sees the Adoptium page. The
    // result is null when the selected page is of another type.
    Java::InstallJavaPage *adoptium(Java::InstallDialog &dialog)
    {
        dialog.pageContainer()->selectPage("net.adoptium.java");
        return dynamic_cast<Java::InstallJavaPage *>(dialog.pageContainer()->selectedPage());
    }

    // Waits until the page lists its majors, picks Java 17 and its one runtime.
    bool pickRuntime(Java::InstallJavaPage *page)
    {
        // Two rows are enough to go on: the narrowed list holds Java 8 and 17, the full one Java
        // 21 as well, and Java 17 is in both.
        QTreeView *majors = page->majorVersionSelector()->view();
        if (!QTest::qWaitFor([majors] { return majors->model()->rowCount() >= 2; }, 20000))
            return false;
        // Looks the major up by its text, since its row depends on the sorting and on which majors
        // are hidden.
        for (int row = 0; row < majors->model()->rowCount(); ++row) {
            const QModelIndex index = majors->model()->index(row, 0);
            if (index.data(BaseVersionList::JavaMajorRole).toString() == "Java 17")
                majors->setCurrentIndex(index);
        }
        // The runtime list follows the chosen major. The other majors have empty runtime lists, so
        // exactly one row means that Java 17's file has arrived.
        QTreeView *runtimes = page->javaVersionSelector()->view();
        if (!QTest::qWaitFor([runtimes] { return runtimes->model()->rowCount() == 1; }, 20000))
            return false;
        runtimes->setCurrentIndex(runtimes->model()->index(0, 0));
        // Selecting the row must also have reached the page, which is what the dialog goes by; a
        // highlighted row alone does not count.
        return bool(page->selectedVersion());
    }

    // A message box is a window even when it has a parent, so the application's top-level widgets
    // include it. Nothing has to keep a pointer to a box for it to be found here.
    void closeMessageBoxes()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(widget))
                box->close();
        }
    }

    // Counts visible boxes only, because one that was closed may still exist until its deletion is
    // processed.
    int messageBoxCount() const
    {
        int count = 0;
        for (QWidget *widget : QApplication::topLevelWidgets())
            count += qobject_cast<QMessageBox *>(widget) && widget->isVisible() ? 1 : 0;
        return count;
    }

private slots:
    void initTestCase()
    {
        // The source directory lives only as long as this function, so the archive is read into
        // memory before it goes.
        QTemporaryDir src;
        QDir().mkpath(src.filePath("jdk-17/bin"));
        QFile java(src.filePath("jdk-17/bin/java"));
        QVERIFY(java.open(QIODevice::WriteOnly));
        java.write("#!/bin/sh\n");
        // Closing writes out the buffered bytes; tar would otherwise be free to read a file that
        // is still empty.
        java.close();
        java.setPermissions(java.permissions() | QFileDevice::ExeOwner);
        QProcess tar;
        // "-C" makes the archive's paths relative, so its single top directory is "jdk-17". The
        // installs test expects that name to be replaced by the runtime's own.
        tar.start("tar", {"-czf", src.filePath("jdk.tar.gz"), "-C", src.path(), "jdk-17"});
        QVERIFY(tar.waitForFinished(30000));
        QFile out(src.filePath("jdk.tar.gz"));
        QVERIFY(out.open(QIODevice::ReadOnly));
        archive = out.readAll();
    }

    void init()
    {
        // The order counts: the cache and the settings belong to the environment, and the server
        // has to be listening before its base address goes into the settings.
        env = std::make_unique<GameTestEnvironment>();
        env->cache()->addBase("java", env->path("cache/java"));
        server = std::make_unique<FakeWebService>();
        QVERIFY(server->start());
        env->set("MetaURLOverride", server->baseUrl() + "/v1/");
        javaDir = std::make_unique<QTemporaryDir>();
        // The locations are process-wide. The second one is where the dialog installs to, so a
        // fresh directory for each test lets a test check that nothing was left in it.
        JavaUtils::setStandaloneLocations({}, javaDir->path());
    }

    void cleanup()
    {
        closeMessageBoxes();
        // Takes the process-wide location back before the directory it names is removed below.
        JavaUtils::setStandaloneLocations({}, {});
        // Deferred deletions normally wait for the event loop, so they are delivered by hand.
        // Objects the dialog left for later are gone before the replies are looked at.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Lists the pages preselected may still be downloading; their answers are read into the
        // meta-data index of this test, so they must arrive before it goes.
        QTRY_VERIFY_WITH_TIMEOUT(std::ranges::all_of(env->network()->findChildren<QNetworkReply *>(),
                                                     [](QNetworkReply *reply) { return reply->isFinished(); }),
                                 20000);
        // Hands over what the finished replies have queued while the environment still exists. The
        // next call then deletes whatever that handling marked for deletion.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The server goes only now that no reply is still waiting for it.
        server.reset();
        env.reset();
        javaDir.reset();
    }

    void pagesAndRecommendedMajors()
    {
        serveMeta("archive", QString::fromLatin1(QCryptographicHash::hash(archive, QCryptographicHash::Sha256).toHex()));
        Java::InstallDialog dialog;
        QCOMPARE(dialog.windowTitle(), Java::InstallDialog::tr("Install Java"));
        QStringList ids;
        for (BasePage *page : dialog.pageContainer()->getPages())
            ids << page->id();
        // The order is checked along with the ids, as it is the order in which the player sees the
        // vendors.
        QCOMPARE(ids, (QStringList{"net.minecraft.java", "net.adoptium.java", "com.azul.java", "com.ibm.java"}));
        QVERIFY(!dialog.buttons()->button(QDialogButtonBox::Ok)->isEnabled());

        Java::InstallJavaPage *page = adoptium(dialog);
        QVERIFY(page);
        // The game vendor's own list names Java 8 and 17; Java 21 is hidden until asked for.
        QTRY_COMPARE_WITH_TIMEOUT(shownMajors(page), (QStringList{"Java 17", "Java 8"}), 20000);
        // No wait is needed after the switch: the majors are loaded already, and the check box
        // only changes the filter over them.
        dialog.findChild<QCheckBox *>()->setChecked(false);
        QCOMPARE(shownMajors(page), (QStringList{"Java 17", "Java 21", "Java 8"}));
        dialog.findChild<QCheckBox *>()->setChecked(true);
        QCOMPARE(shownMajors(page), (QStringList{"Java 17", "Java 8"}));

        QVERIFY(pickRuntime(page));
        QVERIFY(dialog.buttons()->button(QDialogButtonBox::Ok)->isEnabled());
        // The window has to be on screen before a picture of it can be taken.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        {
            // The vendors' pictures, in the launcher's own icons.
            BuiltInIconTheme icons;
            QCOMPARE(pagesWithoutIcon(&dialog), QStringList());
            QVERIFY(UiShots::save(&dialog, QStringLiteral("dialogs"), QStringLiteral("InstallJavaDialog")));
        }
        // Another page without a selected runtime disables it again.
        dialog.pageContainer()->selectPage("com.azul.java");
        QVERIFY(!dialog.buttons()->button(QDialogButtonBox::Ok)->isEnabled());
    }

    // A game instance narrows the majors to those its game version runs on, and nothing else is
    // asked; without a version file nothing is narrowed.
    void instanceNarrowsToItsGameVersion_data()
    {
        QTest::addColumn<bool>("withVersionFile");
        QTest::addColumn<QStringList>("shown");
        // Adoptium lists 8, 17 and 21. The instance's majors 17 and 21 drop Java 8 and let Java 21
        // in, although the vendor's list, which names only 8 and 17, would have hidden it.
        QTest::newRow("compatible 17 and 21") << true << QStringList{"Java 17", "Java 21"};
        QTest::newRow("no version file") << false << QStringList{"Java 17", "Java 21", "Java 8"};
    }
    void instanceNarrowsToItsGameVersion()
    {
        QFETCH(bool, withVersionFile);
        QFETCH(QStringList, shown);
        serveMeta("archive", QString(64, u'0'));
        auto global = std::make_shared<INISettingsObject>(env->path("global.cfg"));
        GameInstanceTests::registerGameSettings(*global);
        const QString root = env->path("instances/game");
        QDir().mkpath(root);
        MinecraftInstance instance(global, std::make_unique<INISettingsObject>(root + "/instance.cfg"), root);
        GameInstanceTests::writeLocalGame(instance, {{"compatibleJavaMajors", QJsonArray{17, 21}}});
        // The compatible majors are written in both rows, but the instance learns of them only by
        // resolving. Without that step the dialog has nothing to narrow by and shows all three.
        if (withVersionFile)
            QVERIFY(GameInstanceTests::resolveOffline(instance));
        Java::InstallDialog dialog(QString(), &instance);
        Java::InstallJavaPage *page = adoptium(dialog);
        QVERIFY(page);
        QTRY_COMPARE_WITH_TIMEOUT(shownMajors(page), shown, 20000);
    }

    void acceptWithoutSelectionStaysOpen()
    {
        serveMeta("archive", QString(64, u'0'));
        Java::InstallDialog dialog;
        dialog.show();
        // Calls done() directly, because the OK button is disabled here and could not be clicked.
        // The dialog must refuse by itself, without asking for the archive.
        dialog.done(QDialog::Accepted);
        QVERIFY(dialog.isVisible());
        QCOMPARE(server->requests("GET", "/jdk.tar.gz").size(), 0);
    }

    void installs()
    {
        serveMeta("archive", QString::fromLatin1(QCryptographicHash::hash(archive, QCryptographicHash::Sha256).toHex()));
        Java::InstallDialog dialog;
        dialog.show();
        QVERIFY(pickRuntime(adoptium(dialog)));
        // done() returns after the download and the unpacking have ended, so the checks below need
        // no waiting.
        dialog.done(QDialog::Accepted);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Covers two things at once: the archive's "jdk-17" became "temurin-17", and the
        // executable bit survived unpacking.
        QVERIFY(QFileInfo(javaDir->filePath("temurin-17/bin/java")).isExecutable());
        QCOMPARE(messageBoxCount(), 0);
    }

    void failedInstallLeavesNothing()
    {
        // A digest of the right length that was not taken from the archive, so the download
        // succeeds and the check after it fails.
        serveMeta("archive", QString(64, u'0'));
        Java::InstallDialog dialog;
        dialog.show();
        QVERIFY(pickRuntime(adoptium(dialog)));
        dialog.done(QDialog::Accepted);
        // The dialog still closes as accepted when the install fails; the message box is the only
        // sign of the failure.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(messageBoxCount(), 1);
        // Hidden entries are listed too, so a leftover temporary file or directory would also be
        // noticed.
        QCOMPARE(QDir(javaDir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    void failureStaysShownAfterTheDialogGoes()
    {
        serveMeta("archive", QString(64, u'0'));
        // Stands in for the window that opened the dialog, and outlives it.
        QWidget owner;
        auto *dialog = new Java::InstallDialog(QString(), nullptr, &owner);
        dialog->show();
        QVERIFY(pickRuntime(adoptium(*dialog)));
        dialog->done(QDialog::Accepted);
        // Callers throw the dialog away once it has closed; the failure must still be seen.
        delete dialog;
        QCOMPARE(messageBoxCount(), 1);
        closeMessageBoxes();
    }

    void unknownDownloadTypeIsRefused()
    {
        serveMeta("torrent", QString(64, u'0'));
        Java::InstallDialog dialog;
        dialog.show();
        QVERIFY(pickRuntime(adoptium(dialog)));
        dialog.done(QDialog::Accepted);
        // Unlike a failed checksum, an unknown type is refused before any download starts, so the
        // dialog stays open for another choice.
        QVERIFY(dialog.isVisible());
        QCOMPARE(messageBoxCount(), 1);
        QCOMPARE(server->requests("GET", "/jdk.tar.gz").size(), 0);
        QVERIFY(QDir(javaDir->path()).isEmpty());
    }
};

QTEST_MAIN(InstallJavaDialogTest)
#include "tst_InstallJavaDialog.moc"
