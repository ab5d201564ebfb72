/*
 * Drives the skin dialog through its own widgets and checks what it shows, what it sends to a
 * local fake web service and what it leaves in the skins folder. For each test, init() builds a
 * temporary folder, the application services, the fake web service with its replies and an account
 * with one skin and two capes; cleanup() takes them down again. A test changes routes, account
 * data or environment first, then calls openDialog(), acts by mouse and keys, and reads back
 * widgets, recorded requests and files. The environment switch for the flat preview has to be set
 * before the dialog is built.
 */
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QJsonArray>
#include <QKeyEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QPointer>

#include "accounts/AuthFixture.h"
#include "accounts/SkinFixtures.h"
#include "accounts/skins/SkinModel.h"
#include "core/GlobalSettingKeys.h"
#include "core/INISettingsObject.h"
#include "support/LoopbackOnlyNetwork.h"
#include "support/TestFiles.h"
#include "support/TrashInTempDir.h"
#include "support/ui/ModalAnswerer.h"
#include "support/ui/FieldLabels.h"
#include "support/ui/RussianTexts.h"
#include "support/ui/UiShots.h"
#include "ui/skins/PreviewFixture.h"
#include "ui/skins/SkinManageDialog.h"
#include "ui/skins/SkinOpenGLWindow.h"

using namespace SkinFixtures;

namespace {

// The library orders skins as the player's language does; the tests use one that puts a before B.
void useEnglishCollation()
{
    // LC_ALL outranks LC_COLLATE and LANG, so the order does not depend on the machine. The tests
    // expect "fancy", "Notch", "Steve", while plain byte order would put the lower-case name last.
    qputenv("LC_ALL", "en_US.UTF-8");
}
// Runs during static initialisation, before QTEST_MAIN creates the application, so the variable is
// in place when Qt first reads the locale.
Q_CONSTRUCTOR_FUNCTION(useEnglishCollation)

// The application as the dialog sees it: the skins folder of the test, the network manager
// and the Microsoft client of the fake sign-in services.
class DialogApplication final : public ApplicationServices {
public:
    explicit DialogApplication(const QString &skins)
    {
        // The settings file lies in the temporary folder, which exists by now because m_dir is
        // declared before m_settings.
        m_settings = std::make_shared<INISettingsObject>(m_dir.filePath("settings.cfg"));
        m_settings->registerSetting(GlobalSettingKeys::SkinsDir, skins);
        m_settings->registerSetting(GlobalSettingKeys::RequestTimeout);
        m_settings->registerSetting(GlobalSettingKeys::NumberOfConcurrentDownloads);
        m_settings->registerSetting(GlobalSettingKeys::NumberOfManualRetries, 0);
        // Comes last, so whoever asks the instance for its settings finds them registered.
        ApplicationServices::setInstance(this);
    }
    ~DialogApplication() override
    {
        // Objects released with deleteLater() go now, while the instance and its network manager
        // still exist. Deleting one can post the deletion of another, hence several passes; the
        // event type is named because deferred deletions are otherwise left for an event loop.
        for (int i = 0; i < 5; i++)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ApplicationServices::setInstance(nullptr);
    }
    std::shared_ptr<SettingsObject> settings() const override { return m_settings; }
    QNetworkAccessManager *network() const override { return &m_network; }
    HttpMetaCache *metacache() const override { return nullptr; }
    QString getUserAgent() const override { return QStringLiteral("TorvellaHold/test"); }
    QString getFlameAPIKey() const override { return {}; }
    QString getModrinthAPIToken() const override { return {}; }
    QString getMSAClientID() const override { return QStringLiteral("test-client-id"); }
    int capabilities() const override { return SupportsMSA; }
    void updateCapabilities() override {}

    // Every request the dialog made, also those refused for leaving the machine.
    const LoopbackOnlyNetwork &requests() const { return m_network; }

private:
    // Declared first and therefore destroyed last: the settings object whose file lies here is
    // gone before the folder is removed.
    QTemporaryDir m_dir;
    std::shared_ptr<INISettingsObject> m_settings;
    // Mutable because network() is const yet has to hand out a pointer through which requests can
    // be made.
    mutable LoopbackOnlyNetwork m_network;
};

// Fully opaque, so it can be compared directly with a pixel of the stored image. init() serves a
// texture of this colour and importChooseAndUpload() looks for it in Notch.png.
constexpr QRgb notchColour = 0xff405060;

// Reads the names from Qt::UserRole in the order of the model's rows, so a comparison checks the
// sorting as well as the content.
QStringList rowNames(QListView *view)
{
    QStringList names;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        names << view->model()->index(row, 0).data(Qt::UserRole).toString();
    return names;
}

// Selects a skin as a player would, by a click in the middle of its row.
void clickRow(QListView *view, const QString &name)
{
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        const QModelIndex index = view->model()->index(row, 0);
        if (index.data(Qt::UserRole).toString() == name) {
            // A row scrolled out of view has a rectangle outside the viewport, where the click
            // would miss it.
            view->scrollTo(index);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
            return;
        }
    }
    // QFAIL records the failure and returns from this helper only; the calling test goes on to its
    // next check.
    QFAIL(qPrintable("no row " + name));
}

// The visible notices (non-modal message boxes) as title and text; they are closed.
QStringList takeNotices()
{
    QStringList notices;
    // Non-modal boxes do not block the test, so they are looked up among the top-level widgets;
    // hidden ones are passed over.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        if (box && box->isVisible()) {
            notices << box->windowTitle() + " | " + box->text();
            // A closed box is no longer visible, so the next call does not report it again.
            box->close();
        }
    }
    return notices;
}

// Searches all windows and not only the top-level ones, because the preview is embedded in the
// dialog. A null result means that no GL preview exists, which is what flatPreviewWithoutGl()
// checks for.
SkinOpenGLWindow *previewWindow()
{
    for (QWindow *window : QGuiApplication::allWindows())
        if (auto *preview = qobject_cast<SkinOpenGLWindow *>(window))
            return preview;
    return nullptr;
}

// The preview draws on its next frame; grabbing reads the last frame drawn.
QImage freshFrame(SkinOpenGLWindow *preview)
{
    // The spy is connected before the update is asked for, so the swap cannot be missed. When no
    // frame comes within ten seconds the result is a null image, which callers have to check.
    QSignalSpy swapped(preview, &QOpenGLWindow::frameSwapped);
    preview->update();
    if (!swapped.wait(10000))
        return {};
    // RGB32 has no alpha of its own, so what the framebuffer holds there does not reach the saved
    // pictures or the comparisons.
    return preview->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
}

// A widget grab leaves the embedded GL window blank; the shot gets the preview's own frame
// drawn in at its place, so the picture shows what the player sees.
void saveShotWithPreview(QWidget *dialog, const QString &name)
{
    // Only a run with the Russian translation looks for texts left in English. qFail() records the
    // failure without returning, so the picture is still saved for a look at the text.
    if (RussianTexts::russianInstalled()) {
        const QStringList english = RussianTexts::untranslated(dialog);
        if (!english.isEmpty())
            QTest::qFail(qPrintable(QStringLiteral("Not in Russian in skins/%1:\n  ").arg(name) + english.join(QStringLiteral("\n  "))),
                         __FILE__, __LINE__);
    }
    QImage shot = dialog->grab().toImage();
    if (SkinOpenGLWindow *preview = previewWindow()) {
        QWidget *container = nullptr;
        // The container is known by the window it holds or by the class Qt gives to such widgets.
        // Comparing with a QByteArray compares the characters; two plain char pointers would
        // compare addresses.
        for (QWidget *widget : dialog->findChildren<QWidget *>())
            if (widget->windowHandle() == preview || (widget->metaObject()->className() == QByteArray("QWindowContainer")))
                container = widget;
        const QImage frame = freshFrame(preview);
        if (container && !frame.isNull()) {
            QPainter painter(&shot);
            // mapTo() turns the container's top left corner into dialog coordinates, which are
            // those of the grabbed picture.
            painter.drawImage(container->mapTo(dialog, QPoint(0, 0)), frame);
        }
    }
    shot.save(QDir(UiShots::folder("skins")).filePath(name + ".png"));
}

// A text of the dialog as the run's language shows it.
QString dialogText(const char *source)
{
    // Expected texts go through the translation context of the dialog, so the comparisons hold in
    // any language; translate() gives back the source text when there is no translation.
    return QCoreApplication::translate("SkinManageDialog", source);
}

// A failure reason of the skin download, as the dialog passes it on.
QString downloadText(const char *source)
{
    return QCoreApplication::translate("PlayerSkinDownload", source);
}

// Method and path of the recorded requests in their order, for checks where the sequence matters
// and the bodies do not.
QList<QPair<QByteArray, QString>> calls(const FakeWebService &web)
{
    QList<QPair<QByteArray, QString>> out;
    for (const RecordedRequest &request : web.requests())
        out.append({request.method, request.path});
    return out;
}

}  // namespace

// The members live for one test function or one data row: init() fills them and cleanup() empties
// them. Dialogs are locals of the tests, so they are gone before cleanup() takes away the account
// and the services they use.
class SkinManageDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Has to outlive the account and the services, as cleanup() keeps to by resetting it after
    // them.
    std::unique_ptr<DialogApplication> m_app;
    std::unique_ptr<FakeAuthServices> m_services;
    MinecraftAccount::Ptr m_account;
    // Only the path: init() hands it to the settings and does not create the folder itself.
    QString m_skins;

    // Valid between init() and cleanup() only, since it reaches through m_services.
    FakeWebService &web() { return m_services->web; }
    QString skinFile(const QString &name) const { return QDir(m_skins).filePath(name); }

    // Shows the dialog without running it, so control returns to the test. The result is null when
    // the window does not appear, and the caller owns the dialog otherwise. Environment and
    // account changes have to come before this call.
    std::unique_ptr<SkinManageDialog> openDialog(const QString &shot = QString())
    {
        auto dialog = std::make_unique<SkinManageDialog>(nullptr, m_account);
        dialog->show();
        if (!QTest::qWaitForWindowExposed(dialog.get()))
            return nullptr;
        if (!shot.isEmpty())
            saveShotWithPreview(dialog.get(), shot);
        return dialog;
    }

    // Finds a widget by object name and type. A name that does not match gives null, so renaming a
    // widget in the dialog means renaming it here.
    template <typename T> T *child(SkinManageDialog &dialog, const char *name)
    {
        return dialog.findChild<T *>(QString::fromLatin1(name));
    }

    // Types the name key by key and clicks the button for player names. Tests look for notices
    // right after this call without waiting, which relies on the dialog finishing the import
    // within the click.
    void importUser(SkinManageDialog &dialog, const QString &name)
    {
        auto *line = child<QLineEdit>(dialog, "urlLine");
        // A failed import leaves its text in the field, and the new keys would be added to it.
        line->clear();
        QTest::keyClicks(line, name);
        QTest::mouseClick(child<QPushButton>(dialog, "userBtn"), Qt::LeftButton);
    }

    // Uses the same line as importUser(); only the button decides whether the text is taken as a
    // name or as a link.
    void importUrl(SkinManageDialog &dialog, const QString &url)
    {
        auto *line = child<QLineEdit>(dialog, "urlLine");
        line->clear();
        QTest::keyClicks(line, url);
        QTest::mouseClick(child<QPushButton>(dialog, "urlBtn"), Qt::LeftButton);
    }

private slots:
    // Sends the standard locations to test folders, so a run does not touch the user's own
    // settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // QTest calls this before each test function and again before each row of its data.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_skins = m_dir->filePath("skins");
        m_app = std::make_unique<DialogApplication>(m_skins);
        m_services = std::make_unique<FakeAuthServices>();
        QVERIFY(m_services->start());
        // Leads the profile lookup to the fake service; cleanup() removes the variable, so no
        // later test inherits the address of a stopped service.
        qputenv("TORVELLAHOLD_SESSION_SERVER_URL", web().baseUrl().toUtf8());
        // Each test starts with the GL preview allowed; those that do not need it set the variable
        // to "1" before opening the dialog.
        qunsetenv("TORVELLAHOLD_DISABLE_GLVULKAN");

        // The pattern covers both "skins" and "skins/active". The cape paths do not match it and
        // get their own routes below.
        for (const QByteArray method : {"POST", "PUT", "DELETE"})
            web().route(method, "/minecraft/profile/s*", FakeReply::json(QByteArray("{}")));
        web().route("PUT", "/minecraft/profile/capes/active", FakeReply::json(QByteArray("{}")));
        web().route("DELETE", "/minecraft/profile/capes/active", FakeReply::json(QByteArray("{}")));
        // First link of the import by name: the name gives the id, the id gives the session
        // profile, and the profile gives the texture address. userImportFailures() breaks this
        // chain at one step per row.
        web().route("GET", "/minecraft/profile/lookup/name/Notch",
                    FakeReply::json(QJsonDocument(QJsonObject{{"id", notchId}, {"name", "Notch"}})));
        // The "slim" here is what the index later holds as "SLIM" for Notch.
        web().route("GET", QStringLiteral("/session/minecraft/profile/") + notchId,
                    FakeReply::json(sessionProfile(web().baseUrl() + "/textures/notch", "slim")));
        web().route("GET", "/textures/notch", FakeReply::text(png(blank(64, 64, notchColour)), 200, "image/png"));
        web().route("GET", "/textures/cape-two", FakeReply::text(png(regionCape()), 200, "image/png"));
        web().route("GET", "/skins/fancy", FakeReply::text(png(regionSkin()), 200, "image/png"));
        // A valid PNG of the wrong size, so it is refused for its dimensions and not because it
        // cannot be decoded.
        web().route("GET", "/textures/big.png", FakeReply::text(png(blank(128, 128, 0xff000000)), 200, "image/png"));

        m_account = FakeAuthServices::storedAccount();
        AccountData *data = m_account->accountDataForSignIn();
        data->profile.skin = ProfileSkin{"s0", web().baseUrl() + "/textures/steve", "CLASSIC", png(blank(64, 64, 0xff777777))};
        // This cape brings its picture and has no address, while the next has an address and no
        // picture. Opening the dialog therefore has exactly one cape to download, c2.
        data->profile.capes.insert("c1", ProfileCape{"c1", "", "Migrator", png(regionCape())});
        data->profile.capes.insert("c2", ProfileCape{"c2", web().baseUrl() + "/textures/cape-two", "Vanilla", {}});
        // The worn cape; with "No Cape" at index 0, the box has to open on index 1.
        data->profile.cape = "c1";
    }

    // Also runs after a failed test. Leftover notices are closed first, so they do not count in
    // the next test; then the account goes before the services and the application, and the folder
    // goes last.
    void cleanup()
    {
        takeNotices();
        m_account.reset();
        qunsetenv("TORVELLAHOLD_SESSION_SERVER_URL");
        qunsetenv("TORVELLAHOLD_DISABLE_GLVULKAN");
        m_services.reset();
        m_app.reset();
        m_dir.reset();
    }

    // A player imports a skin by player name and one by link, picks the second, makes it slim
    // with a cape and presses OK: the upload and the cape change carry those choices, the folder
    // and its index hold the result, and the preview shows slim arms and the cape.
    void importChooseAndUpload()
    {
        // Fails at once where no context can be made, rather than at a pixel comparison further
        // on.
        QVERIFY2(SkinOpenGLWindow::hasOpenGL(), "no OpenGL context: the preview cannot be checked");
        auto dialog = openDialog("dialog-opened");
        QVERIFY(dialog);
        auto *view = child<QListView>(*dialog, "listView");
        auto *capes = child<QComboBox>(*dialog, "capeCombo");
        QCOMPARE(rowNames(view), QStringList{"Steve"});
        QCOMPARE(view->currentIndex().data(Qt::UserRole).toString(), QString("Steve"));
        QCOMPARE(capes->count(), 3);
        QCOMPARE(capes->itemText(0), dialogText("No Cape"));
        QCOMPARE(capes->itemText(1), QString("Migrator"));
        QCOMPARE(capes->itemText(2), QString("Vanilla"));
        QCOMPARE(capes->currentIndex(), 1);
        QVERIFY(!capes->itemIcon(2).isNull());
        QVERIFY(QFile::exists(skinFile("capes/c1.png")));
        QVERIFY(QFile::exists(skinFile("capes/c2.png")));
        // One request only: the picture of c1 came with the account.
        QCOMPARE(web().requests("GET", "/textures/cape-two").size(), 1);

        importUser(*dialog, "Notch");
        QCOMPARE(takeNotices(), QStringList{});
        // A successful import empties the line; after a failed one the text stays, as
        // userImportFailures() checks.
        QCOMPARE(child<QLineEdit>(*dialog, "urlLine")->text(), QString());
        QTRY_COMPARE(rowNames(view), (QStringList{"Notch", "Steve"}));

        importUrl(*dialog, web().baseUrl() + "/skins/fancy");
        QCOMPARE(takeNotices(), QStringList{});
        QTRY_COMPARE_WITH_TIMEOUT(rowNames(view), (QStringList{"fancy", "Notch", "Steve"}), 10000);

        clickRow(view, "fancy");
        // A skin imported by link has no cape, so the choice moves from the worn cape to "No
        // Cape".
        QCOMPARE(capes->currentIndex(), 0);
        // On the indicator: a radio button takes clicks on its circle and label only.
        auto *slim = child<QRadioButton>(*dialog, "alexBtn");
        QTest::mouseClick(slim, Qt::LeftButton, {}, QPoint(8, slim->height() / 2));
        capes->setFocus();
        // Two steps down from index 0: first "Migrator", then "Vanilla".
        QTest::keyClick(capes, Qt::Key_Down);
        QTest::keyClick(capes, Qt::Key_Down);
        QCOMPARE(capes->currentText(), QString("Vanilla"));
        QVERIFY(child<QRadioButton>(*dialog, "alexBtn")->isChecked());
        // Changing the model and the cape must not move the selection, or OK would upload another
        // skin.
        QCOMPARE(view->currentIndex().data(Qt::UserRole).toString(), QString("fancy"));
        QVERIFY(!child<QLabel>(*dialog, "capeImage")->pixmap().isNull());
        saveShotWithPreview(dialog.get(), "dialog-chosen");

        SkinOpenGLWindow *preview = previewWindow();
        QVERIFY(preview);
        const QImage front = freshFrame(preview);
        QVERIFY(!front.isNull());
        front.save(QDir(UiShots::folder("skins")).filePath("dialog-preview-front.png"));
        // The point lies just in front of the arm's face, at z = 2.01. The alpha bits are forced
        // on so that only the colour is compared.
        QCOMPARE(front.pixel(PreviewFixture::project({-6.5f, -6, 2.01f}, front.size())) | 0xff000000u, rightArm);
        // A slim arm is three pixels wide and a classic one four. The arm has to show at x = -6.5
        // but not at x = -7.6, which only the wider arm would reach.
        const QRgb edge = front.pixel(PreviewFixture::project({-7.6f, -6, 2.01f}, front.size())) | 0xff000000u;
        QVERIFY(edge != rightArm);
        // A drag of 360 pixels to the right has to turn the model until its back, and with it the
        // cape, is in view.
        QTest::mousePress(preview, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseMove(preview, QPoint(370, 10));
        QTest::mouseRelease(preview, Qt::LeftButton, {}, QPoint(370, 10));
        const QImage back = freshFrame(preview);
        QVERIFY(!back.isNull());
        back.save(QDir(UiShots::folder("skins")).filePath("dialog-preview-back.png"));
        QVERIFY(PreviewFixture::count(back, capeBack) > 200);
        // Shows that the cape's colour came into view through the turn and was not as plentiful
        // from the front.
        QVERIFY(PreviewFixture::count(front, capeBack) < PreviewFixture::count(back, capeBack));

        // Drops the requests made by opening and importing, so that sent[0] is the first one
        // caused by OK.
        web().clearRequests();
        auto *ok = child<QDialogButtonBox>(*dialog, "buttonBox")->button(QDialogButtonBox::Ok);
        QCOMPARE(ok->text(), dialogText("OK"));
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QVERIFY(!dialog->isVisible());

        const auto sent = calls(web());
        // At least two, because further requests such as the account refresh may follow. Only the
        // first two have a fixed place: the skin goes up before the cape is changed.
        QVERIFY(sent.size() >= 2);
        QCOMPARE(sent[0], (QPair<QByteArray, QString>{"POST", "/minecraft/profile/skins"}));
        QCOMPARE(sent[1], (QPair<QByteArray, QString>{"PUT", "/minecraft/profile/capes/active"}));
        const RecordedRequest upload = web().requests().at(0);
        // The uploaded bytes have to equal the served PNG, so the skin is not altered on its way
        // through the folder.
        QVERIFY(upload.body.contains(png(regionSkin())));
        // A form part is its header, an empty line and the value; matching all of it ties SLIM to
        // the field "variant".
        QVERIFY(upload.body.contains("name=\"variant\"\r\n\r\nSLIM\r\n"));
        QCOMPARE(web().requests().at(1).body, QByteArray("{\"capeId\":\"c2\"}"));

        // The dialog is destroyed before the folder is read, so the checks see what remains after
        // it has closed.
        dialog.reset();
        // QDir::Files leaves out the capes folder. QDir sorts by name without regard to case,
        // which puts "index.json" before "Notch.png".
        QCOMPARE(QDir(m_skins).entryList(QDir::Files), (QStringList{"fancy.png", "index.json", "Notch.png", "Steve.png"}));
        QCOMPARE(loadSkinImage(skinFile("Notch.png")).pixel(30, 30), notchColour);
        const QJsonArray entries = QJsonDocument::fromJson(TestFiles::read(skinFile("index.json"))).object().value("skins").toArray();
        QCOMPARE(entries.size(), 3);
        // The uploaded skin is expected with the address /skin.png and not with the link it was
        // imported from, /skins/fancy. Notch was not uploaded and has the texture address from the
        // session reply.
        QCOMPARE(entries[0].toObject(), (QJsonObject{{"name", "fancy"}, {"capeId", "c2"}, {"url", web().baseUrl() + "/skin.png"}, {"model", "SLIM"}}));
        QCOMPARE(entries[1].toObject(), (QJsonObject{{"name", "Notch"}, {"capeId", ""}, {"url", web().baseUrl() + "/textures/notch"}, {"model", "SLIM"}}));
        QCOMPARE(entries[2].toObject().value("name").toString(), QString("Steve"));
    }

    // Without OpenGL the flat preview stands in, and grows with the window.
    void flatPreviewWithoutGl()
    {
        // Set before openDialog(), as the kind of preview is settled when the dialog is built.
        qputenv("TORVELLAHOLD_DISABLE_GLVULKAN", "1");
        auto dialog = openDialog();
        QVERIFY(dialog);
        QVERIFY(!previewWindow());
        QLabel *flat = nullptr;
        // The flat preview has no object name, which tells it from named labels such as capeImage
        // that may hold a picture too.
        for (QLabel *label : dialog->findChildren<QLabel *>())
            if (label->objectName().isEmpty() && !label->pixmap().isNull())
                flat = label;
        QVERIFY(flat);
        const int before = flat->pixmap().width();
        dialog->resize(1400, 1000);
        // The new size reaches the label through later events, so the check is repeated until the
        // picture has grown.
        QTRY_VERIFY(flat->pixmap().width() > before);
        // The room the window gains goes to the pictures: the cape's label stays on its field.
        auto *capeLabel = child<QLabel>(*dialog, "capeLabel");
        auto *capes = child<QComboBox>(*dialog, "capeCombo");
        // The gap from the label's bottom edge to the box may be 12 pixels at most. The next check
        // limits the label's own height, since a stretched label would also close the gap.
        QVERIFY2(capes->y() - capeLabel->geometry().bottom() <= 12, qPrintable(QString::number(capes->y() - capeLabel->geometry().bottom())));
        QVERIFY(capeLabel->height() <= 2 * capeLabel->sizeHint().height());
        UiShots::save(dialog.get(), "skins", "dialog-flat-preview");
        importUser(*dialog, "Notch");
        QTRY_COMPARE(rowNames(child<QListView>(*dialog, "listView")), (QStringList{"Notch", "Steve"}));
    }

    // Each field says what goes in it, and its label's key reaches it; the one line of both
    // imports names both things it takes.
    void fieldsAreLabelled()
    {
        qputenv("TORVELLAHOLD_DISABLE_GLVULKAN", "1");
        auto dialog = openDialog();
        QVERIFY(dialog);
        QCOMPARE(FieldLabels::unlabelled(dialog.get()), QStringList());
        // The keys the labels mark, in the language they are drawn in (QTest spells only
        // Latin keys, so the event is sent as the keyboard sends it).
        const auto pressMnemonic = [&dialog, this](const char *label) {
            // The key is the letter after the ampersand: "&Cape" would give C. Qt's codes for
            // letter keys are those of the capitals, hence toUpper(). A text without an ampersand
            // gives index -1 and so its first letter.
            const QString text = child<QLabel>(*dialog, label)->text();
            const QChar key = text.at(text.indexOf(QLatin1Char('&')) + 1).toUpper();
            for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent event(type, key.unicode(), Qt::AltModifier, QString(key.toLower()));
                // Goes to the widget with the focus, as from a keyboard, or to the dialog when
                // nothing has the focus.
                QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : dialog.get(), &event);
            }
        };
        pressMnemonic("urlLabel");
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(*dialog, "urlLine"));
        pressMnemonic("capeLabel");
        QCOMPARE(QApplication::focusWidget(), child<QComboBox>(*dialog, "capeCombo"));
        QVERIFY(!child<QLineEdit>(*dialog, "urlLine")->placeholderText().isEmpty());
        UiShots::save(dialog.get(), "skins", "dialog-labels");
    }

    // However long the row's buttons are in the language, the field of both imports shows its
    // whole hint and a whole player name at the dialog's first size.
    void importFieldFitsItsText()
    {
        qputenv("TORVELLAHOLD_DISABLE_GLVULKAN", "1");
        auto dialog = openDialog();
        QVERIFY(dialog);
        auto *line = child<QLineEdit>(*dialog, "urlLine");
        const QFontMetrics metrics(line->font());
        // The text does not get the full width of the field, so 12 pixels are held back.
        const int room = line->width() - 12;
        QVERIFY2(metrics.horizontalAdvance(line->placeholderText()) <= room, qPrintable(QString::number(line->width())));
        // Sixteen characters, the longest a player name can be.
        QVERIFY2(metrics.horizontalAdvance(QStringLiteral("Anastasia_Varno1")) <= room, qPrintable(QString::number(line->width())));
        // Keeps the field from being made to fit simply by a very wide dialog.
        QVERIFY(dialog->width() <= 1280);
    }

    // The reason of each step that can fail is the download job's (tests/accounts); the dialog
    // shows it, or its own when the file fetched is no skin, and keeps the stored skin.
    void userImportFailures_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("reason");
        // The first column names the step whose reply is replaced; the steps before it keep the
        // good replies of init(). The expected reason is translated in the context of whichever
        // class words it.
        QTest::newRow("lookup not JSON") << "lookup" << QByteArray("<html>") << downloadText("failed to parse get user UUID response");
        QTest::newRow("skin not an image") << "texture" << QByteArray("nonsense") << dialogText("the skin is invalid");
        // The profile is well formed, but its texture address is plain http on another host, so
        // the import has to stop before fetching it.
        QTest::newRow("insecure skin address") << "session" << sessionProfile("http://198.51.100.7/textures/notch", "")
                                               << downloadText("failed to download skin");
    }
    void userImportFailures()
    {
        QFETCH(QString, route);
        QFETCH(QByteArray, reply);
        QFETCH(QString, reason);
        // A skin already stored under the name to be imported, in a colour no reply uses, so that
        // overwriting it would show.
        QVERIFY(save(blank(64, 64, 0xff112233), skinFile("Notch.png")));
        if (route == "lookup")
            web().route("GET", "/minecraft/profile/lookup/name/Notch", FakeReply::json(reply));
        else if (route == "session")
            web().route("GET", QStringLiteral("/session/minecraft/profile/") + notchId, FakeReply::json(reply));
        else
            web().route("GET", "/textures/notch", FakeReply::text(reply));
        qputenv("TORVELLAHOLD_DISABLE_GLVULKAN", "1");
        auto dialog = openDialog();
        QVERIFY(dialog);
        importUser(*dialog, "Notch");
        // Passing both values to one arg() call fills %1 and %2 together, so a percent sign in the
        // name or reason is not taken for a place marker.
        QCOMPARE(takeNotices(), QStringList{dialogText("Username not found") + " | "
                                            + dialogText("Unable to find the skin for '%1'\n because: %2.").arg("Notch", reason)});
        QCOMPARE(child<QLineEdit>(*dialog, "urlLine")->text(), QString("Notch"));
        // A failed import leaves the stored skin of that name alone.
        QCOMPARE(loadSkinImage(skinFile("Notch.png")).pixel(30, 30), 0xff112233u);
        // Hidden files are listed too, so a partial download left under a dot name would be
        // noticed.
        QCOMPARE(QDir(m_skins).entryList(QDir::Files | QDir::Hidden), (QStringList{"index.json", "Notch.png", "Steve.png"}));
    }

    // The typed name becomes the file name of the skin: one that cannot be is not looked up.
    // (The lookup takes any other name as one path segment: tests/accounts.)
    void userNameMustBeAFileName()
    {
        qputenv("TORVELLAHOLD_DISABLE_GLVULKAN", "1");
        auto dialog = openDialog();
        QVERIFY(dialog);
        // Opening the dialog fetches a cape, which must not count against the zero expected below.
        web().clearRequests();
        importUser(*dialog, "../evil");
        importUser(*dialog, "");
        QCOMPARE(takeNotices(), QStringList{});
        QCOMPARE(web().requestCount(), 0);
    }

    void urlImportFailures_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("notice");
        // Title and text of this notice are the same, so the text stands on both sides of the bar.
        const QString invalid = dialogText("Invalid url") + " | " + dialogText("Invalid url");
        const QString notASkin = dialogText("URL is not a valid skin") + " | ";
        QTest::newRow("empty") << "" << invalid;
        // "BASE" marks the service's address. QTest runs the data function before init(), when
        // there is no service to ask yet, so the test puts the address in.
        QTest::newRow("no file name") << "BASE/" << invalid;
        // A link whose last segment is ".." gives no usable file name, just as one ending in a
        // slash does not.
        QTest::newRow("dot dot") << "BASE/skins/.." << invalid;
        QTest::newRow("not a skin") << "BASE/textures/big.png" << notASkin + dialogText("Skin images must be 64x64 or 64x32 pixel PNG files.");
        QTest::newRow("missing") << "BASE/skins/missing.png"
                                 << notASkin + dialogText("Unable to download the skin: '%1'.").arg("BASE/skins/missing.png");
    }
    void urlImportFailures()
    {
        QFETCH(QString, link);
        QFETCH(QString, notice);
        link.replace("BASE", web().baseUrl());
        notice.replace("BASE", web().baseUrl());
        // The stored skin has the name that the "missing" link would import to, so a failed
        // download that replaced or removed it would show.
        QVERIFY(save(blank(64, 64, 0xff112233), skinFile("missing.png")));
        qputenv("TORVELLAHOLD_DISABLE_GLVULKAN", "1");
        auto dialog = openDialog();
        QVERIFY(dialog);
        // Takes one warning of any text off the log. It is also a demand: QTest fails the test if
        // no warning comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(".*"));
        importUrl(*dialog, link);
        QCOMPARE(takeNotices(), QStringList{notice});
        QCOMPARE(loadSkinImage(skinFile("missing.png")).pixel(30, 30), 0xff112233u);
        QCOMPARE(QDir(m_skins).entryList(QDir::Files | QDir::Hidden), (QStringList{"index.json", "missing.png", "Steve.png"}));
    }

    // Deleting asks first, No being the default; the skin the account wears is refused.
    void deletingSkins()
    {
        // Made before the dialog and kept to the end of the test, so the deletion lands where
        // trashed() can list it.
        TrashInTempDir trash;
        QVERIFY(save(regionSkin(), skinFile("other.png")));
        qputenv("TORVELLAHOLD_DISABLE_GLVULKAN", "1");
        auto dialog = openDialog();
        QVERIFY(dialog);
        auto *view = child<QListView>(*dialog, "listView");
        {
            // No answers are given, and the block ends the answerer's life, so each one holds only
            // the boxes of its own step.
            ModalAnswerer answerer({});
            // The worn skin is selected on opening, so Delete meets the refusal without a click
            // first.
            QTest::keyClick(view, Qt::Key_Delete);
            QCOMPARE(answerer.texts, QStringList{dialogText("Can not delete skin that is in use.")});
            QCOMPARE(answerer.titles, QStringList{dialogText("Delete error")});
        }
        clickRow(view, "other");
        {
            ModalAnswerer answerer({});
            QTest::keyClick(view, Qt::Key_Delete);
            QCOMPARE(answerer.texts, QStringList{dialogText("You are about to delete \"%1\".\nAre you sure?").arg("other")});
            // With no answer given the question ends on its default, and the file has to be there
            // still.
            QVERIFY(QFile::exists(skinFile("other.png")));
        }
        {
            ModalAnswerer answerer({QMessageBox::Yes});
            QTest::keyClick(view, Qt::Key_Delete);
        }
        QVERIFY(!QFile::exists(skinFile("other.png")));
        // The file is moved to the trash and not erased, so it can be brought back.
        QCOMPARE(trash.trashed(), QStringList{"other.png"});
        QCOMPARE(rowNames(view), QStringList{"Steve"});
    }

    void failedChanges_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QString>("message");
        QTest::newRow("upload refused") << "/minecraft/profile/skins" << dialogText("Failed to upload skin!");
        // Here the upload itself succeeds and only the token request fails, so the message has to
        // say that the skin was changed.
        QTest::newRow("refresh refused") << "/consumers/oauth2/v2.0/token"
                                         << dialogText("The skin was changed, but the account could not be refreshed.");
    }
    void failedChanges()
    {
        QFETCH(QString, failing);
        QFETCH(QString, message);
        // Registered after init(), so it has to win over the general POST route there; the other
        // requests keep their good replies.
        web().route("POST", failing, FakeReply::statusOnly(400));
        qputenv("TORVELLAHOLD_DISABLE_GLVULKAN", "1");
        auto dialog = openDialog();
        QVERIFY(dialog);
        ModalAnswerer answerer({});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(".*"));
        QTest::mouseClick(child<QDialogButtonBox>(*dialog, "buttonBox")->button(QDialogButtonBox::Ok), Qt::LeftButton);
        QCOMPARE(answerer.texts, QStringList{message});
        QCOMPARE(answerer.titles, QStringList{dialogText("Skin Upload")});
        // Rejected is also the result of a dialog that has not finished, so this says only that
        // the change was not accepted.
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
    }

    void resetSkin()
    {
        qputenv("TORVELLAHOLD_DISABLE_GLVULKAN", "1");
        auto dialog = openDialog();
        QVERIFY(dialog);
        web().clearRequests();
        QTest::mouseClick(child<QPushButton>(*dialog, "resetBtn"), Qt::LeftButton);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        // Only the first request is fixed; others may follow the reset.
        QCOMPARE(calls(web()).first(), (QPair<QByteArray, QString>{"DELETE", "/minecraft/profile/skins/active"}));
    }

    // The accounts page opens the dialog for its account with itself as parent and runs it;
    // Escape closes it without a request.
    void openedFromAccountsPage()
    {
        qputenv("TORVELLAHOLD_DISABLE_GLVULKAN", "1");
        QWidget page;
        auto *manage = new QPushButton(QStringLiteral("Manage Skins"), &page);
        // Neither Accepted (1) nor Rejected (0), so a dialog that never ran cannot pass for a
        // rejected one.
        int result = -1;
        connect(manage, &QPushButton::clicked, &page, [&] {
            SkinManageDialog dialog(&page, m_account);
            result = dialog.exec();
        });
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QWidget *parentSeen = nullptr;
        QTimer poll;
        // exec() keeps the click below from returning, so only a timer running in its event loop
        // can reach the dialog.
        connect(&poll, &QTimer::timeout, &page, [&] {
            auto *dialog = qobject_cast<SkinManageDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Stopped before the key is sent, so the timer cannot fire again while the dialog is
            // closing.
            poll.stop();
            parentSeen = dialog->parentWidget();
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        poll.start(10);
        web().clearRequests();
        QTest::mouseClick(manage, Qt::LeftButton);
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(parentSeen, &page);
        // Only uploads are counted, as opening the dialog may fetch a cape texture.
        QCOMPARE(web().requests("POST", "/minecraft/profile/skins").size(), 0);
    }

    // Cape textures the profile names are fetched over https or from this machine only: one
    // on another host over plain http, or a local file, is listed without a picture and never
    // asked for.
    void capesComeOnlyFromSafeAddresses()
    {
        // Added before the dialog is opened, since opening is what fetches the cape pictures.
        AccountData *data = m_account->accountDataForSignIn();
        data->profile.capes.insert("c3", ProfileCape{"c3", "http://198.51.100.9/textures/cape-three", "Plain", {}});
        data->profile.capes.insert("c4", ProfileCape{"c4", "file:///etc/hostname", "Local", {}});
        auto dialog = openDialog();
        QVERIFY(dialog);
        auto *capes = child<QComboBox>(*dialog, "capeCombo");
        // "No Cape", the two capes of init() and the two added here: a cape without a picture is
        // still offered.
        QCOMPARE(capes->count(), 5);
        QVERIFY(!capes->itemIcon(capes->findText("Vanilla")).isNull());
        QVERIFY(capes->itemIcon(capes->findText("Plain")).isNull());
        QVERIFY(capes->itemIcon(capes->findText("Local")).isNull());
        QCOMPARE(web().requests("GET", "/textures/cape-two").size(), 1);
        // The network records refused requests as well, so an empty list means that the dialog did
        // not even try.
        QCOMPARE(m_app->requests().requestedElsewhere(), QList<QUrl>());
        QVERIFY(!QFile::exists(skinFile("capes/c3.png")));
        QVERIFY(!QFile::exists(skinFile("capes/c4.png")));
    }

    void previewCapeSizes_data()
    {
        QTest::addColumn<QSize>("texture");
        QTest::newRow("64x32") << QSize(64, 32);
        QTest::newRow("22x17") << QSize(22, 17);
        QTest::newRow("128x64") << QSize(128, 64);
    }
    void previewCapeSizes()
    {
        QFETCH(QSize, texture);
        // scaled() ignores the aspect ratio by default, so the texture gets exactly the size of
        // the row, even 22x17.
        const QImage cape = regionCape().scaled(texture);
        // The picture's size must not follow the texture's; the second argument chooses between
        // the cape and the wings.
        QCOMPARE(previewCape(cape, false).size(), QSize(80, 128));
        QCOMPARE(previewCape(cape, true).size(), QSize(84, 114));
        // Scaling drops or repeats pixels, so exact colours are looked for only at the size
        // regionCape() is compared at here.
        if (texture == QSize(64, 32)) {
            const QImage back = previewCape(cape, false).toImage();
            // The middle of the 80x128 picture.
            QCOMPARE(back.pixel(40, 64) | 0xff000000u, capeBack);
            const QImage wings = previewCape(cape, true).toImage();
            // The middle of the 84x114 picture. Only alpha is checked, as a clear pixel's colour
            // means nothing.
            QCOMPARE(qAlpha(wings.pixel(42, 57)), 0);  // the clear column between the wings
            QCOMPARE(wings.pixel(20, 57) | 0xff000000u, wing);
            QCOMPARE(qAlpha(wings.pixel(20, 5)), 0);
        }
    }
};

// Creates the QApplication the widgets need and runs the private slots; the include after it
// brings in the meta-object code, as the class is declared in a source file.
QTEST_MAIN(SkinManageDialogTest)
#include "tst_SkinManageDialog.moc"
