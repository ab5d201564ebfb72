/*
 * Checks how shortcuts are made for an instance: a missing instance is refused, the right icon key
 * is looked up and saved as a large picture, and the written file carries the launch arguments.
 * Before each test init() builds a new instance inside its own temporary folder, and cleanup()
 * takes both down afterwards. The tests start from the values of request() and change just the
 * field they are about. Results are read back from the instance's list of shortcuts and from the
 * files on disk.
 */
#include "game/InstanceTestSupport.h"
#include "instances/TestInstanceFixtures.h"
#include "support/ui/ModalAnswerer.h"

#include "core/GameServices.h"
#include "core/INISettingsObject.h"
#include "ui/desktop/ShortcutUtils.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The icon library as the shortcut code reaches it: one red picture, and the keys asked for.
class IconServices final : public GameServices {
public:
    // The object registers itself for its own lifetime, so a test needs just a local variable; the
    // destructor clears the pointer, which would otherwise dangle into the next test.
    IconServices() { GameServices::setInstance(this); }
    ~IconServices() override { GameServices::setInstance(nullptr); }
    Meta::Index *metadataIndex() override { return nullptr; }
    QIcon instanceIcon(const QString &key) const override
    {
        asked << key;
        QImage picture(32, 32, QImage::Format_ARGB32);
        // One flat colour, so the middle pixel is still pure red however the picture is scaled up.
        picture.fill(Qt::red);
        return QIcon(QPixmap::fromImage(picture));
    }
    // Mutable because instanceIcon() is const and yet records each key.
    mutable QStringList asked;
};

}  // namespace

class ShortcutUtilsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // Declared after the folder and so destroyed before it, the same order cleanup() uses.
    std::unique_ptr<MinecraftInstance> instance;

    // Usable only after init(), since it takes the pointer of the current instance. The slash in
    // the name is deliberate: it must survive in the registered name and in the written entry.
    ShortcutUtils::Shortcut request() const
    {
        ShortcutUtils::Shortcut shortcut;
        shortcut.instance = instance.get();
        shortcut.name = QStringLiteral("Join my/server");
        shortcut.targetLabel = QStringLiteral("server");
        shortcut.extraArguments = { "--server", "mc.example.invalid:25565", "--profile", "Steve" };
        shortcut.target = ShortcutTarget::Other;
        return shortcut;
    }

private slots:
    void init()
    {
        QStandardPaths::setTestModeEnabled(true);
        dir = std::make_unique<QTemporaryDir>();
        const QString root = dir->filePath("instances/inst");
        // The folder has to exist before the settings object is given a file inside it.
        QDir().mkpath(root);
        instance = std::make_unique<MinecraftInstance>(nullptr, std::make_unique<INISettingsObject>(root + "/instance.cfg"), root);
    }
    void cleanup()
    {
        instance.reset();
        dir.reset();
    }

    void withoutAnInstanceNothingHappens()
    {
        ShortcutUtils::Shortcut shortcut = request();
        shortcut.instance = nullptr;
        QVERIFY(!ShortcutUtils::createInstanceShortcut(shortcut, dir->filePath("s")));
        QVERIFY(!ShortcutUtils::createInstanceShortcutOnDesktop(shortcut));
        QVERIFY(!ShortcutUtils::createInstanceShortcutInApplications(shortcut));
        QVERIFY(!ShortcutUtils::createInstanceShortcutInOther(shortcut));
        // Looks at the top level alone, where "s" would have landed under any suffix; the
        // instances folder is a directory and is not counted.
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files).size(), 0);
    }

    void iconFromTheLibrary_data()
    {
        QTest::addColumn<QString>("recordKey");
        QTest::addColumn<QString>("asked");
        // An empty record key falls back to the instance's "creeper"; in the next row "tnt" wins
        // over it.
        QTest::newRow("the instance's own") << "" << "creeper";
        QTest::newRow("the record's") << "tnt" << "tnt";
    }
    void iconFromTheLibrary()
    {
        QFETCH(QString, recordKey);
        QFETCH(QString, asked);
        IconServices services;
        instance->setIconKey(QStringLiteral("creeper"));
        ShortcutUtils::Shortcut shortcut = request();
        shortcut.iconKey = recordKey;
        QVERIFY(ShortcutUtils::createInstanceShortcut(shortcut, dir->filePath("shortcuts/icon")));
        // Comparing the whole list also proves that the library was asked exactly once.
        QCOMPARE(services.asked, QStringList{asked});
        const QImage icon(instance->instanceRoot() + "/Icon.png");
        QCOMPARE(icon.size(), QSize(1024, 1024));
        QCOMPARE(icon.pixelColor(512, 512), QColor(Qt::red));
    }

    void shortcutLaunchesTheInstanceAndIsRegisteredOnce()
    {
        const QString path = dir->filePath("shortcuts/joiner");
        QVERIFY(ShortcutUtils::createInstanceShortcut(request(), path));
        const auto shortcuts = instance->shortcuts();
        QCOMPARE(shortcuts.size(), 1);
        QCOMPARE(shortcuts.first().name, QString("Join my/server"));
        QCOMPARE(shortcuts.first().target, ShortcutTarget::Other);
        QVERIFY(QFile::exists(shortcuts.first().filePath));
        QVERIFY(QFile::exists(instance->instanceRoot() + "/Icon.png"));

        // Opened through the registered path, so the test does not depend on the file name being
        // exactly the path passed in.
        QFile file(shortcuts.first().filePath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString entry = QString::fromUtf8(file.readAll());
        // Each argument is quoted by itself, and the extra ones follow the instance's uuid in the
        // order request() lists them.
        const QString args = QStringLiteral("\"--launch\" \"%1\" \"--server\" \"mc.example.invalid:25565\" \"--profile\" \"Steve\"")
                                 .arg(instance->uuid());
        QVERIFY2(entry.contains(args), qPrintable(entry));
        QVERIFY(entry.contains("Name=Join my/server\n"));

        // The same shortcut again is refused, and the first registration stays the only one.
        QStringList titles;
        // Set up before the call, because a modal box would hold the call until something answers
        // it.
        ModalAnswerer::answerNext(QMessageBox::Ok, false, &titles);
        QVERIFY(!ShortcutUtils::createInstanceShortcut(request(), path));
        QCOMPARE(titles, QStringList({ "Create Shortcut" }));
        QCOMPARE(instance->shortcuts().size(), 1);
    }
};

QTEST_MAIN(ShortcutUtilsTest)
#include "tst_ShortcutUtils.moc"
