/*
 * Runs the Java settings' test against small shell scripts that pose as Java binaries. javaScript
 * writes such a script, TestCheck runs it, and the tests then compare the message boxes found
 * under a parent widget with the arguments the script logged beside itself. The locations in
 * JavaUtils are process-wide: initTestCase points them at an empty check jar, and a test that
 * changes them has to put them back.
 */
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "ui/java/JavaCommon.h"
#include "ui/java/TestCheck.h"
#include "java/JavaUtils.h"

// The Java settings' test against stand-in "java" scripts: each prints the probe's properties
// for the version it claims, notes the arguments it got, and fails when told to.
class JavaTestCheckTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Numbers the scripts, so each row gets its own file and with it its own argument log. Runs of
    // different rows never end up in one log.
    int m_scripts = 0;

    // The order inside the script matters. The arguments are logged first, so a run is recorded
    // even when `behaviour` exits; the properties come last, so such an exit also keeps them from
    // being printed. Returns an empty path when the file cannot be written.
    QString javaScript(const QByteArray &version, const QByteArray &behaviour)
    {
        const QString path = m_dir.filePath(QStringLiteral("java-%1").arg(++m_scripts));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        // "$*" joins the arguments into one line and ">>" appends it, so the log has one line for
        // each run, in order.
        file.write("#!/bin/sh\necho \"$*\" >> \"$0.args\"\n" + behaviour + "\necho os.arch=amd64\necho java.version=" + version
                   + "\necho java.vendor=Test Vendor\n");
        // The system refuses to execute a file that is still open for writing, so it is closed
        // before anything starts it.
        file.close();
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        return path;
    }

    // Copies of a box's texts, which stay valid after the box itself has gone.
    struct Shown {
        QString title;
        QString text;
    };
    // Searches below `parent` only, so boxes that belong to other widgets do not disturb the
    // count.
    static QList<Shown> boxesOf(QWidget &parent)
    {
        QList<Shown> shown;
        for (auto *box : parent.findChildren<QMessageBox *>())
            shown.append({box->windowTitle(), box->text()});
        return shown;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The jar only has to exist: the scripts get its path as an argument and never open it.
        QFile jar(m_dir.filePath(QStringLiteral("JavaCheck.jar")));
        QVERIFY(jar.open(QIODevice::WriteOnly));
        jar.close();
        JavaUtils::setStandaloneLocations(jar.fileName(), m_dir.path());
    }

    void outcome_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<QByteArray>("behaviour");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("textHas");
        QTest::addColumn<QStringList>("textLacks");
        // One entry for each expected run, holding the arguments before "-jar". The first run is
        // bare and tests the binary alone; the second adds the player's arguments and the memory
        // options.
        QTest::addColumn<QStringList>("runs");

        // outcome passes 512, 2048 and 128. Both memory options carry 2048, and neither 512 nor
        // 128 shows up for Java 17.
        QTest::newRow("works") << QByteArray("17.0.2") << QByteArray() << "Java test success"
                               << QStringList{"Platform reported: amd64", "Java version reported: 17.0.2", "Java vendor reported: Test Vendor"}
                               << QStringList{"Warnings"} << QStringList{"", "-Dgood -Xms2048m -Xmx2048m"};
        // The 128 is passed on only for this old version. The version is known from the bare first
        // run, which is why the option can appear in the second.
        QTest::newRow("old java gets PermGen") << QByteArray("1.7.0_80") << QByteArray() << "Java test success" << QStringList()
                                               << QStringList() << QStringList{"", "-Dgood -Xms2048m -Xmx2048m -XX:PermSize=128m"};
        // Output on stderr does not fail the test but is shown as warnings. It has to be escaped,
        // or the message box would turn it into a working link.
        QTest::newRow("warnings are shown as text")
            << QByteArray("17") << QByteArray("echo '<a href=\"file:///x\">click</a>' >&2") << "Java test success"
            << QStringList{"Warnings:", "&lt;a href=&quot;file:///x&quot;&gt;click&lt;/a&gt;"} << QStringList{"<a href"}
            << QStringList{"", "-Dgood -Xms2048m -Xmx2048m"};
        // The script exits before it prints its properties, so the bare run fails and no second
        // run follows.
        QTest::newRow("binary fails") << QByteArray("17") << QByteArray("exit 1") << "Java test failure"
                                      << QStringList{"The specified Java binary didn't work."} << QStringList() << QStringList{""};
        // Fails only when "-Dgood" is among the arguments. The bare run passes and the second one
        // does not, which puts the blame on the arguments.
        QTest::newRow("arguments fail") << QByteArray("17")
                                        << QByteArray("case \"$*\" in *-Dgood*) echo 'Unrecognized option' >&2; exit 1;; esac")
                                        << "Java test failure"
                                        << QStringList{"didn't work with the arguments you provided", "Unrecognized option"} << QStringList()
                                        << QStringList{"", "-Dgood -Xms2048m -Xmx2048m"};
    }
    void outcome()
    {
        QFETCH(QByteArray, version);
        QFETCH(QByteArray, behaviour);
        QFETCH(QString, title);
        QFETCH(QStringList, textHas);
        QFETCH(QStringList, textLacks);
        QFETCH(QStringList, runs);
        const QString java = javaScript(version, behaviour);
        QWidget parent;
        JavaCommon::TestCheck check(&parent, java, QStringLiteral("-Dgood"), 512, 2048, 128);
        QSignalSpy finished(&check, &JavaCommon::TestCheck::finished);
        check.run();
        // The scripts run as separate processes, so the signal comes after run() has returned and
        // is waited for here.
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.size(), 1);

        const auto shown = boxesOf(parent);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].title, title);
        for (const QString &part : textHas)
            QVERIFY2(shown[0].text.contains(part), qPrintable(shown[0].text));
        for (const QString &part : textLacks)
            QVERIFY2(!shown[0].text.contains(part), qPrintable(shown[0].text));

        QFile args(java + QStringLiteral(".args"));
        QVERIFY(args.open(QIODevice::ReadOnly));
        // What came before the check jar, one line a run.
        QStringList got;
        // A line such as "-Dgood -Xms2048m -Xmx2048m -jar ..." is cut at "-jar" and trimmed. A
        // bare run starts with "-jar" and gives an empty string, which still counts as a run; the
        // empty piece after the last line break does not.
        for (const QByteArray &line : args.readAll().split('\n')) {
            if (!line.isEmpty())
                got << QString::fromUtf8(line.left(line.indexOf("-jar"))).trimmed();
        }
        QCOMPARE(got, runs);
    }

    // Refused arguments and a missing check jar end the test before any Java runs.
    void endsBeforeAnyRun_data()
    {
        QTest::addColumn<QString>("args");
        QTest::addColumn<bool>("jarPresent");
        QTest::addColumn<QString>("title");
        QTest::newRow("memory option in the arguments") << "-Xmx4G" << true << "JVM arguments warning";
        QTest::newRow("no check jar") << "" << false << "Java test failure";
    }
    void endsBeforeAnyRun()
    {
        QFETCH(QString, args);
        QFETCH(bool, jarPresent);
        QFETCH(QString, title);
        if (!jarPresent)
            JavaUtils::setStandaloneLocations(m_dir.filePath(QStringLiteral("absent.jar")), m_dir.path());
        const QString java = javaScript("17", QByteArray());
        QWidget parent;
        JavaCommon::TestCheck check(&parent, java, args, 512, 2048, 128);
        QSignalSpy finished(&check, &JavaCommon::TestCheck::finished);
        // The arguments warning waits for the player; answer it as soon as it is up.
        QString modalTitle;
        // Queued before run(), because a modal box blocks inside it. The box's own event loop
        // fires the timer, which notes the title and closes the box so that run() can return.
        QTimer::singleShot(0, this, [&modalTitle] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                modalTitle = box->windowTitle();
                box->accept();
            }
        });
        check.run();
        // No waiting here: with nothing to run, the signal has been sent by the time run()
        // returns.
        QCOMPARE(finished.size(), 1);
        const auto shown = boxesOf(parent);
        // The refused arguments are reported by the modal box, the missing jar by an ordinary box
        // under `parent`. Whichever appeared supplies the title, and an empty string stands for
        // neither.
        QCOMPARE(modalTitle.isEmpty() ? (shown.isEmpty() ? QString() : shown[0].title) : modalTitle, title);
        // The script writes its log as its first act, so no log means it was never started.
        QVERIFY(!QFile::exists(java + QStringLiteral(".args")));
        // Puts back the jar that initTestCase set, as the setting would otherwise carry over into
        // whatever runs next.
        JavaUtils::setStandaloneLocations(m_dir.filePath(QStringLiteral("JavaCheck.jar")), m_dir.path());
    }
};

QTEST_MAIN(JavaTestCheckTest)
#include "tst_JavaTestCheck.moc"
