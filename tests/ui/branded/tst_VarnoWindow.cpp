#include <QApplication>
#include <QCryptographicHash>
#include <QScopeGuard>
#include <QCheckBox>
#include <QColor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLockFile>
#include <QJsonObject>
#include <QHash>
#include <QLabel>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyleOptionButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <optional>

#include "branded/BrandedTestSupport.h"
#include "branded/FakeVarnoHost.h"
#include "branded/VarnoBrandingTextures.h"
#include "branded/VarnoGameBranding.h"
#include "branded/VarnoResourcePacks.h"
#include "branded/VarnoUpdateCheck.h"
#include "branded/VarnoWindowHost.h"
#include "ui/branded/VarnoWindow.h"
#include "core/Config.h"
#include "core/INISettingsObject.h"
#include "core/Task.h"
#include "instances/InstanceList.h"
#include "instances/TestInstanceFixtures.h"
#include "support/FakeWebService.h"
#include "support/TestFiles.h"
#include "support/ui/RussianTexts.h"
#include "support/ui/WhenModal.h"
#include "worlds/MinecraftServers.h"

namespace {

const QByteArray Token = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJK-_0123";  // 43 characters

template <typename T>
T *child(QWidget *window, const char *name)
{
    return window->findChild<T *>(QString::fromLatin1(name));
}

// The relative luminance of a colour, as contrast ratios are figured.
double luminance(QRgb colour)
{
    const auto linear = [](int channel) {
        const double value = channel / 255.0;
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) + 0.0722 * linear(qBlue(colour));
}

// The contrast ratio between the darkest and the lightest pixel of `area` (in widget
// coordinates), or between `against` and the pixel of `area` that differs most from it.
double strongestContrast(const QImage &picture, const QRect &area, std::optional<QRgb> against = std::nullopt)
{
    const qreal ratio = picture.devicePixelRatio();
    const QRect pixels(area.topLeft() * ratio, area.size() * ratio);
    double darkest = 1.0;
    double lightest = 0.0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const double value = luminance(picture.pixel(x, y));
            darkest = std::min(darkest, value);
            lightest = std::max(lightest, value);
        }
    }
    if (against) {
        const double other = luminance(*against);
        return std::max((std::max(other, lightest) + 0.05) / (std::min(other, lightest) + 0.05),
                        (std::max(other, darkest) + 0.05) / (std::min(other, darkest) + 0.05));
    }
    return (lightest + 0.05) / (darkest + 0.05);
}

// An icon as its main colour, when one colour fills at least half of its opaque pixels, as a
// flat icon's does; "shaded" for a bitmap of gradients and bevels.
QString mainColour(const QPixmap &icon)
{
    const QImage image = icon.toImage().convertToFormat(QImage::Format_ARGB32);
    QHash<QRgb, int> counts;
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (const QRgb pixel = image.pixel(x, y); qAlpha(pixel) == 255) {
                ++opaque;
                ++counts[pixel];
            }
        }
    }
    for (auto count = counts.cbegin(); count != counts.cend(); ++count) {
        if (2 * count.value() >= opaque)
            return QColor(count.key()).name();
    }
    return QStringLiteral("shaded");
}

// Each visible label and button of `window` whose text needs more room than its contents
// rect gives it, as "name «text»: needed in room".
QStringList clippedTexts(QWidget *window)
{
    QStringList clipped;
    const auto note = [&clipped](QWidget *widget, const QString &text, const QSize &needed, const QRect &room) {
        if (needed.width() <= room.width() && needed.height() <= room.height())
            return;
        clipped << QStringLiteral("%1 «%2»: %3x%4 in %5x%6")
                       .arg(widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) : widget->objectName(),
                            QString(text).replace(QLatin1Char('\n'), QLatin1String(" / ")))
                       .arg(needed.width())
                       .arg(needed.height())
                       .arg(room.width())
                       .arg(room.height());
    };
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisible())
            continue;
        const QFontMetrics metrics = widget->fontMetrics();
        if (auto *label = qobject_cast<QLabel *>(widget); label && !label->text().isEmpty()) {
            // Laid out as the label draws it: broken at words when it wraps, at its line breaks.
            const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
            const int flags = int(label->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop | (label->wordWrap() ? Qt::TextWordWrap : 0);
            note(label, label->text(), metrics.boundingRect(QRect(0, 0, room.width(), 100000), flags, label->text()).size(), room);
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget); button && !button->text().isEmpty()) {
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            const QStyle::SubElement contents = qobject_cast<QPushButton *>(button) ? QStyle::SE_PushButtonContents
                                                : qobject_cast<QRadioButton *>(button) ? QStyle::SE_RadioButtonContents
                                                                                       : QStyle::SE_CheckBoxContents;
            const QRect room = button->style()->subElementRect(contents, &option, button);
            note(button, button->text(), metrics.size(Qt::TextShowMnemonic, button->text()), room);
        }
    }
    return clipped;
}

// The lines of a label as it draws its text: broken at its line breaks and, when it wraps, where
// a line's width runs out.
QStringList wrappedLines(const QLabel *label)
{
    QString text = label->text();
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, label->font());
    QTextOption option;
    option.setWrapMode(label->wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(label->contentsRect().width());
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

}  // namespace

class VarnoWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    FakeWebService m_site;
    QPointer<VarnoWindow> m_window;
    FakeVarnoHost *m_host = nullptr;

    QString shots() const { return QStringLiteral(TH_BIN_DIR "/../varno-window"); }

    // The base pack as an installed instance, and its game folder.
    QString addPack(const QString &versionId = QStringLiteral("99"))
    {
        const QString instances = m_dir->filePath("instances");
        TestInstances::writeInstance(instances, "varno",
                                     "name=Torvella Varno\nInstanceType=OneSix\nManagedPack=true\nManagedPackType=ftb\nManagedPackID=23\n"
                                     "ManagedPackVersionID=" + versionId.toUtf8() + "\n");
        QDir().mkpath(QDir(instances).filePath("varno/minecraft"));
        return QDir(instances).filePath("varno/minecraft");
    }

    void makeWindow(bool session = false, const QString &nickname = QString(), bool shown = true)
    {
        m_host = new FakeVarnoHost(m_dir->path(), m_site.url("/api/launcher/minecraft-session/"));
        m_host->session = session;
        m_host->nickname = nickname;
        m_window = new VarnoWindow(m_host);
        if (shown)
            m_window->show();
    }

    // For the pictures of what is not the server's status: the site has answered the window's
    // first checks, as it has a moment after the window opens (the server up, no manifest), so
    // that they neither show «Проверяем сервер…» nor answer into the state under test.
    void waitForTheFirstChecks()
    {
        m_site.route("GET", "/api/status/", FakeReply::json(QByteArray(R"({"online":true,"players":12,"maxPlayers":100})")));
        QTRY_COMPARE(child<QRadioButton>(m_window, "serverChoice")->property("reach").toString(), QStringLiteral("online"));
        QTRY_VERIFY(!m_window->findChild<VarnoUpdateCheck *>()->inFlight());
    }

    // A box as the test notes it: title, text, default button and icon colour, and any text a
    // Russian player would read in English.
    static QString described(QMessageBox *box)
    {
        const QStringList english = RussianTexts::untranslated(box);
        return box->windowTitle() + " / " + QString(box->text()).replace(QChar::Nbsp, QLatin1Char(' ')) + " / "
               + (box->defaultButton() ? box->defaultButton()->text() : QString()) + " / " + mainColour(box->iconPixmap()) + " icon"
               + (english.isEmpty() ? QString() : " / in English: " + english.join(", "));
    }

    // Once the next modal box is up: notes its title, text and default button into `seen`,
    // saves its picture as `shot` and presses the button `choice`.
    void answerNextBox(const QString &choice, const QString &shot, QStringList &seen)
    {
        QTimer::singleShot(10, this, [this, choice, shot, &seen] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box) {
                answerNextBox(choice, shot, seen);
                return;
            }
            seen << described(box);
            box->grab().save(QDir(shots()).filePath(shot));
            for (QAbstractButton *button : box->buttons()) {
                if (button->text() == choice)
                    button->click();
            }
        });
    }

    // As answerNextBox, answered by `key` where the box's keyboard focus is; notes too whether
    // the box is wide enough for its title beside the frame's buttons.
    void answerNextBoxByKey(Qt::Key key, const QString &shot, QStringList &seen)
    {
        whenModal<QMessageBox>(this, [this, key, shot, &seen](QMessageBox *box) {
            const int titleRoom = box->fontMetrics().horizontalAdvance(box->windowTitle()) + 160;
            seen << described(box) + " / " + (box->width() >= titleRoom ? "title fits" : "title cut");
            box->grab().save(QDir(shots()).filePath(shot));
            QWidget *focus = QApplication::focusWidget();
            QTest::keyClick(focus && box->isAncestorOf(focus) ? focus : box, key);
        });
    }

    // Where each named block of the game panel sits in the window; hidden ones are left out.
    QMap<QString, QRect> panelBlocks() const
    {
        QMap<QString, QRect> blocks;
        for (QWidget *block : child<QWidget>(m_window, "gamePanel")->findChildren<QWidget *>()) {
            if (!block->objectName().isEmpty() && !block->objectName().startsWith("qt_") && block->isVisible())
                blocks.insert(block->objectName(), QRect(block->mapTo(m_window, QPoint()), block->size()));
        }
        return blocks;
    }

    // Puts the window into `state` as the flow would, signed in from the profile check on, and
    // lets the layout follow before the picture is taken; the smallest window's pictures are kept
    // as `name`-NN.png.
    void showState(int state, const QSize &size, const QString &name = QStringLiteral("smallest"))
    {
        m_host->session = state >= VarnoWindow::CheckingProfile;
        m_window->setState(VarnoWindow::State(state));
        QCoreApplication::sendPostedEvents();
        const QImage shot = m_window->grab().toImage();
        QCOMPARE(shot.size(), size);
        if (size != QSize(1060, 655))
            QVERIFY(shot.save(QDir(shots()).filePath(QStringLiteral("%1-%2.png").arg(name).arg(state, 2, 10, QLatin1Char('0')))));
    }

    QString primaryText() const { return child<QPushButton>(m_window, "primaryButton")->text(); }
    QString focused() const { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("<nothing>"); }

    // The window made the active one, as the window manager does when it is shown or a box on
    // it closes.
    void activate()
    {
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
    }

    // A key pressed as the player presses it: where the keyboard focus is.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *target = QApplication::focusWidget();
        QVERIFY2(target, "nothing has the keyboard focus");
        QTest::keyClick(target, key, modifiers);
    }

    // Tab pressed until `name` has the focus; fails after a whole round without it.
    void tabTo(const QString &name)
    {
        for (int presses = 0; presses < 20 && focused() != name; ++presses)
            press(Qt::Key_Tab);
        QCOMPARE(focused(), name);
    }
    // The words of the message line as the player reads them; where its lines may break is
    // namesAreNeverParted's concern.
    QString message() const { return child<QLabel>(m_window, "message")->text().replace(QChar::Nbsp, QLatin1Char(' ')); }
    bool messageIsError() const { return child<QLabel>(m_window, "message")->property("error").toBool(); }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // The branded window's program speaks Russian only: the texts that reach the window from
        // below it (a failed transfer, Qt's own) come in Russian as they do for a player.
        RussianTexts::installRussian();
        // Names the window shows as they are in every language: the sign-in service's and the
        // server's banner.
        RussianTexts::allowNames({QStringLiteral("Torvella ID"), QStringLiteral("TORVELLA VARNO SARNEL")});
        InstanceList::setGameInstanceFactory(&TestInstances::makeGameLike);
        QVERIFY(m_site.start());
        // The window asks the site for the server's status as soon as it is built.
        qputenv("TORVELLAHOLD_SITE_URL", m_site.baseUrl().toUtf8());
        Config::reloadOverrides();
        QVERIFY(QDir().mkpath(shots()));
    }

    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    void cleanup()
    {
        // Whatever state a test left the window in, a player reads it in Russian.
        const QStringList english = m_window ? RussianTexts::untranslated(m_window) : QStringList();
        delete m_window;
        m_site.clearRoutes();
        m_site.clearRequests();
        QVERIFY2(english.isEmpty(), qPrintable(english.join(QLatin1Char('\n'))));
    }

    void eachStateIsPresented_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("session");
        QTest::addColumn<bool>("pack");
        QTest::addColumn<QString>("primary");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("accountButton");  // empty: hidden

        QTest::newRow("00 signed out") << 0 << false << false << "Войти через Torvella ID" << true
                                       << "Войдите с почтой и паролем Torvella ID, чтобы начать играть." << "";
        QTest::newRow("01 waiting for browser") << 1 << false << false << "Открыть страницу входа снова" << true
                                                << QStringLiteral("Подтвердите вход на сайте. Код для сверки — 123 456.") << "Отмена";
        QTest::newRow("02 starting sign-in") << 2 << false << false << "Открываем страницу входа" << false
                                             << "Готовим запрос на сайте Torvella Varno…" << "Отмена";
        QTest::newRow("03 checking profile") << 3 << true << false << "Проверяем игровой профиль" << false
                                             << "Получаем ваш ник с сайта Torvella Varno…" << "Выйти";
        QTest::newRow("04 nickname needed") << 4 << true << false << "Выбрать ник на сайте" << true
                                            << "Выберите игровой ник на сайте. Затем вернитесь и нажмите «Проверить игровой ник»."
                                            << "Выйти";
        QTest::newRow("05 profile failed") << 5 << true << false << "Повторить проверку" << true
                                           << "Не удалось проверить игровой профиль." << "Выйти";
        QTest::newRow("06 ready, first launch") << 6 << true << false << "Играть" << true
                                                << "При первом запуске лаунчер скачает сборку и Java 8." << "Выйти";
        QTest::newRow("06 ready, pack installed") << 6 << true << true << "Играть" << true << "Ваш игровой ник · Steve_TV" << "Выйти";
        QTest::newRow("07 checking updates") << 7 << true << true << "Проверяем обновления" << false
                                             << "Проверяем версии лаунчера и сборки…" << "";
        QTest::newRow("08 updating pack") << 8 << true << true << "Обновляем сборку" << false
                                          << "Загружаем изменения для Torvella Varno…" << "";
        QTest::newRow("09 installing pack") << 9 << true << false << "Скачиваем сборку" << false
                                            << "Устанавливаем сборку Torvella Varno…" << "";
        QTest::newRow("10 preparing game") << 10 << true << true << "Готовим игру" << false
                                           << "Проверяем Java и загружаем файлы Minecraft…" << "";
        QTest::newRow("11 game running") << 11 << true << true << "Игра запущена" << false
                                         << "Подключаем Minecraft к Torvella Varno." << "";
    }

    void eachStateIsPresented()
    {
        QFETCH(int, state);
        QFETCH(bool, session);
        QFETCH(bool, pack);
        QFETCH(QString, primary);
        QFETCH(bool, enabled);
        QFETCH(QString, message);
        QFETCH(QString, accountButton);
        if (pack)
            addPack();
        makeWindow(session, session ? QStringLiteral("Steve_TV") : QString());
        waitForTheFirstChecks();
        m_window->setState(VarnoWindow::State(state));

        QCOMPARE(primaryText(), primary);
        QCOMPARE(child<QPushButton>(m_window, "primaryButton")->isEnabled(), enabled);
        QCOMPARE(this->message(), message);
        QVERIFY(!messageIsError());
        auto *account = child<QPushButton>(m_window, "accountButton");
        QCOMPARE(account->isVisible() ? account->text() : QString(), accountButton);
        QCOMPARE(child<QPushButton>(m_window, "nicknameButton")->isVisible(), state == VarnoWindow::NicknameNeeded);
        QCOMPARE(m_window->findChild<QProgressBar *>()->isVisible(), state >= 8 && state <= 10);
        QCOMPARE(m_window->findChild<QRadioButton *>()->isEnabled(), state == 0 || state == 6);
        QCOMPARE(child<QPushButton>(m_window, "launcherUpdateButton")->isEnabled(), state == 0 || state == 4 || state == 5 || state == 6);
        QCOMPARE(child<QLabel>(m_window, "serverDetails")->text(),
                 pack ? QStringLiteral("Minecraft 1.7.10  ·  Сборка установлена") : QStringLiteral("Minecraft 1.7.10  ·  Java 8"));
        // Let the layout follow the new texts, as the event loop does before the window paints.
        QCoreApplication::sendPostedEvents();
        auto *accountName = child<QLabel>(m_window, "accountName");
        if (session) {
            // The fake's long name is wider than the card.
            QVERIFY(accountName->text().endsWith(QChar(0x2026)));
            QVERIFY(accountName->fontMetrics().horizontalAdvance(accountName->text()) <= accountName->contentsRect().width());
        } else {
            QCOMPARE(accountName->text(), QStringLiteral("Вход не выполнен"));
        }
        const QImage shot = m_window->grab().toImage();
        QCOMPARE(shot.size(), QSize(1060, 655));
        QVERIFY(shot.save(QDir(shots()).filePath(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-') + ".png")));
    }

    // No block of the game panel moves or changes its size from one state to the next, at the
    // window's first size and at its smallest.
    void panelBlocksStayInPlace_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("first size") << QSize(1060, 655);
        QTest::newRow("smallest size") << QSize(790, 585);
    }

    void panelBlocksStayInPlace()
    {
        QFETCH(QSize, size);
        addPack();
        makeWindow(false, QStringLiteral("Steve_TV"));
        waitForTheFirstChecks();
        m_window->resize(size);
        QMap<QString, QRect> first;
        QMap<QString, int> firstState;
        QStringList moved;
        for (int state = VarnoWindow::SignedOut; state <= VarnoWindow::GameRunning; ++state) {
            showState(state, size);
            const QMap<QString, QRect> blocks = panelBlocks();
            for (auto block = blocks.cbegin(); block != blocks.cend(); ++block) {
                if (!first.contains(block.key())) {
                    first.insert(block.key(), block.value());
                    firstState.insert(block.key(), state);
                } else if (block.value() != first.value(block.key())) {
                    const auto where = [](const QRect &r) { return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); };
                    moved << QStringLiteral("%1: %2 in state %3, %4 in state %5")
                                 .arg(block.key(), where(first.value(block.key())))
                                 .arg(firstState.value(block.key()))
                                 .arg(where(block.value()))
                                 .arg(state);
                }
            }
        }
        // Every block was seen.
        QCOMPARE(first.size(), 15);
        QVERIFY2(moved.isEmpty(), qPrintable(moved.join(QLatin1Char('\n'))));
    }

    // The first frame does not wait for the background picture: the picture panel shows its own
    // colour, and the picture comes when it is decoded, without moving or resizing anything.
    void firstFrameComesBeforeThePicture()
    {
        addPack();
        makeWindow(false, QStringLiteral("Steve_TV"));
        const auto geometry = [this] {
            QMap<QString, QRect> blocks;
            for (QWidget *block : m_window->findChildren<QWidget *>()) {
                if (!block->objectName().isEmpty() && !block->objectName().startsWith("qt_") && block->isVisible())
                    blocks.insert(block->objectName(), QRect(block->mapTo(m_window, QPoint()), block->size()));
            }
            return blocks;
        };
        auto *landscape = child<QWidget>(m_window, "landscape");
        QVERIFY(landscape);
        // The decoded picture reaches the panel through the event loop, which has not run yet.
        const QImage pending = m_window->grab().toImage();
        const QMap<QString, QRect> before = geometry();
        QVERIFY(pending.save(QDir(shots()).filePath("picture-pending.png")));
        // The band between the header and the headline holds no text: without the picture it is
        // the panel's dark colour under its shade, with the picture it holds the mountains.
        const QRect panel(landscape->mapTo(m_window, QPoint()), landscape->size());
        const QRect band(panel.left() + 20, panel.top() + panel.height() * 3 / 10, panel.width() - 40, panel.height() / 4);
        QVERIFY2(strongestContrast(pending, band) < 1.3, "the picture panel drew a picture before it was decoded");

        // Other changes of the frame may come first: the wait is for the mountains.
        QTRY_VERIFY_WITH_TIMEOUT(strongestContrast(m_window->grab().toImage(), band) > 2, 20000);
        const QImage arrived = m_window->grab().toImage();
        QVERIFY(arrived.save(QDir(shots()).filePath("picture-arrived.png")));
        QVERIFY2(strongestContrast(arrived, band) > 2, "the picture never showed");
        QCOMPARE(geometry(), before);
        QVERIFY(before.contains("landscape") && before.contains("gamePanel") && before.contains("primaryButton"));
    }

    // Every text of the window is in the brand family from the moment the window is made, not
    // only once it is polished: the layout takes its sizes (the account button's reserved width
    // among them) before the first frame, and a size taken in the system's font does not fit the
    // text that is drawn.
    void everyTextIsInTheBrandFamily_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::newRow("as built") << false;
        QTest::newRow("on the screen") << true;
    }

    void everyTextIsInTheBrandFamily()
    {
        QFETCH(bool, shown);
        makeWindow(false, QString(), shown);
        if (shown)
            QVERIFY(QTest::qWaitForWindowExposed(m_window));
        const QString family = VarnoBrandingTextures::brandFamily();
        QVERIFY(!family.isEmpty());
        QStringList others;
        for (QWidget *widget : m_window->findChildren<QWidget *>()) {
            auto *label = qobject_cast<QLabel *>(widget);
            // The header's icon is a picture: no font measures it.
            if ((label && label->pixmap().isNull()) || qobject_cast<QAbstractButton *>(widget)) {
                if (widget->font().family() != family)
                    others << QStringLiteral("%1: %2").arg(widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                                                          : widget->objectName(),
                                                          widget->font().family());
            }
        }
        QVERIFY2(others.isEmpty(), qPrintable(others.join(QLatin1Char('\n'))));
    }

    // Every label and button shows its whole text in every state, at the window's first size
    // and at its smallest, before and after the pack is installed; the headline keeps its full
    // size where that fits.
    void noTextIsClipped_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("pack");
        QTest::addColumn<bool>("fullHeadline");
        QTest::newRow("first size") << QSize(1060, 655) << true << true;
        QTest::newRow("first size, first launch") << QSize(1060, 655) << false << true;
        QTest::newRow("smallest size") << QSize(790, 585) << true << false;
        QTest::newRow("smallest size, first launch") << QSize(790, 585) << false << false;
    }

    void noTextIsClipped()
    {
        QFETCH(QSize, size);
        QFETCH(bool, pack);
        QFETCH(bool, fullHeadline);
        if (pack)
            addPack();
        makeWindow(false, QStringLiteral("Steve_TV"));
        waitForTheFirstChecks();
        m_window->resize(size);
        QMap<QString, QStringList> statesOf;  // each clipped text and the states it is clipped in
        for (int state = VarnoWindow::SignedOut; state <= VarnoWindow::GameRunning; ++state) {
            showState(state, size, pack ? QStringLiteral("smallest") : QStringLiteral("smallest-first-launch"));
            for (const QString &text : clippedTexts(m_window))
                statesOf[text] << QString::number(state);
            // Nothing touches its neighbour: the card and the server's heading, the message and
            // the bar under it.
            const QRect card = child<QWidget>(m_window, "account")->geometry();
            const QRect heading = child<QWidget>(m_window, "serverHeading")->geometry();
            if (heading.top() - card.bottom() < 16)
                statesOf[QStringLiteral("(the card touches the server's heading)")] << QString::number(state);
            auto *bar = child<QWidget>(m_window, "progress");
            if (bar->isVisible() && bar->geometry().top() - child<QWidget>(m_window, "message")->geometry().bottom() < 14)
                statesOf[QStringLiteral("(the message sits on the bar)")] << QString::number(state);
        }
        QStringList clipped;
        for (auto text = statesOf.cbegin(); text != statesOf.cend(); ++text)
            clipped << QStringLiteral("%1, in states %2").arg(text.key(), text.value().join(QStringLiteral(", ")));
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
        QCOMPARE(child<QLabel>(m_window, "headline")->font().pointSize() == 36, fullHeadline);
    }

    // The card shows the whole name when the room it has holds it, and elides only what does
    // not fit; the room follows the window's size.
    void accountNameElidesOnlyWhatDoesNotFit_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("elided");
        const QString middle = QStringLiteral("Анастасия Торвелльская-Варнова");
        QTest::newRow("short") << "Steve" << QSize(1060, 655) << false;
        QTest::newRow("wider than a short name, within the card") << middle << QSize(1060, 655) << false;
        QTest::newRow("the same, in the smallest window") << middle << QSize(790, 585) << true;
        QTest::newRow("very long") << "Анастасия Торвелльская-Варновская из долины Северного ветра" << QSize(1060, 655) << true;
    }

    void accountNameElidesOnlyWhatDoesNotFit()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QFETCH(bool, elided);
        makeWindow(true, "Steve_TV");
        waitForTheFirstChecks();
        m_host->name = name;
        m_window->setState(VarnoWindow::Ready);
        m_window->resize(size);
        QCoreApplication::sendPostedEvents();
        auto *label = child<QLabel>(m_window, "accountName");
        const QString shown = label->text();
        if (elided) {
            QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
            QVERIFY(name.startsWith(shown.chopped(1)));
            QVERIFY(label->fontMetrics().horizontalAdvance(shown) <= label->contentsRect().width());
        } else {
            QCOMPARE(shown, name);
        }
        QVERIFY(m_window->grab().save(QDir(shots()).filePath(QStringLiteral("account-%1.png").arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-')))));
    }

    // No line break parts a name or the sign-in code, at any width from the smallest window to
    // the first size; in the smallest window no paragraph of the tagline ends on a word alone.
    void namesAreNeverParted_data()
    {
        QTest::addColumn<bool>("pack");
        QTest::newRow("pack installed") << true;
        QTest::newRow("first launch") << false;
    }

    void namesAreNeverParted()
    {
        QFETCH(bool, pack);
        if (pack)
            addPack();
        makeWindow(false, QStringLiteral("Steve_TV"));
        waitForTheFirstChecks();
        const QStringList names{QStringLiteral("Java 8"), QStringLiteral("Torvella Varno"), QStringLiteral("Torvella ID"), QStringLiteral("123 456")};
        QStringList parted;
        for (int width = 790; width <= 1060; width += 10) {
            m_window->resize(width, 585 + (width - 790) * 70 / 270);
            for (int state = VarnoWindow::SignedOut; state <= VarnoWindow::GameRunning; ++state) {
                m_host->session = state >= VarnoWindow::CheckingProfile;
                m_window->setState(VarnoWindow::State(state));
                QCoreApplication::sendPostedEvents();
                for (QLabel *label : m_window->findChildren<QLabel *>()) {
                    if (!label->isVisible() || !label->wordWrap())
                        continue;
                    const QStringList lines = wrappedLines(label);
                    QString words = lines.join(QLatin1Char(' '));
                    words.replace(QChar::Nbsp, QLatin1Char(' '));
                    for (const QString &name : names) {
                        if (!words.contains(name))
                            continue;
                        const bool whole = std::any_of(lines.cbegin(), lines.cend(), [&name](QString line) {
                            return line.replace(QChar::Nbsp, QLatin1Char(' ')).contains(name);
                        });
                        if (!whole)
                            parted << QStringLiteral("«%1» at width %2 in state %3: %4").arg(name).arg(width).arg(state).arg(lines.join(" / "));
                    }
                }
            }
        }
        parted.removeDuplicates();
        QVERIFY2(parted.isEmpty(), qPrintable(parted.join(QLatin1Char('\n'))));

        m_window->resize(790, 585);
        QCoreApplication::sendPostedEvents();
        const QList<QLabel *> labels = m_window->findChildren<QLabel *>();
        const auto tagline = std::find_if(labels.cbegin(), labels.cend(),
                                          [](const QLabel *label) { return label->text().startsWith(QStringLiteral("Строй базу")); });
        QVERIFY(tagline != labels.cend());
        // Each of its paragraphs, as wrapped.
        for (const QString &paragraph : (*tagline)->text().split(QLatin1Char('\n'))) {
            QLabel alone(paragraph, *tagline);
            alone.setFont((*tagline)->font());
            alone.setWordWrap(true);
            alone.setGeometry((*tagline)->geometry());
            const QString last = wrappedLines(&alone).last();
            QVERIFY2(last.contains(QLatin1Char(' ')) || last.contains(QChar::Nbsp), qPrintable(wrappedLines(&alone).join(" / ")));
            // Even here each paragraph keeps to its one line, at a size that still reads.
            QVERIFY2(wrappedLines(&alone).size() == 1, qPrintable(wrappedLines(&alone).join(" / ")));
        }
        QVERIFY((*tagline)->font().pointSize() >= 10);
        QVERIFY(m_window->grab().save(QDir(shots()).filePath(pack ? "lines-smallest.png" : "lines-smallest-first-launch.png")));
    }

    // In the busy states the main button cannot be pressed, and still the player sees where the
    // keyboard is: on a control that can be pressed, wearing the ring the controls wear. The pack
    // is installed, as it is when the window updates, prepares or runs it.
    void busyStatesShowTheFocus_data()
    {
        QTest::addColumn<int>("state");
        QTest::newRow("starting sign-in") << int(VarnoWindow::StartingSignIn);
        QTest::newRow("checking profile") << int(VarnoWindow::CheckingProfile);
        QTest::newRow("checking updates") << int(VarnoWindow::CheckingUpdates);
        QTest::newRow("updating") << int(VarnoWindow::UpdatingPack);
        QTest::newRow("installing") << int(VarnoWindow::InstallingPack);
        QTest::newRow("preparing") << int(VarnoWindow::PreparingGame);
        QTest::newRow("running") << int(VarnoWindow::GameRunning);
    }
    void busyStatesShowTheFocus()
    {
        QFETCH(int, state);
        addPack();
        makeWindow(true, "Steve_TV");
        waitForTheFirstChecks();
        m_window->setState(VarnoWindow::Ready);
        activate();
        m_window->setState(VarnoWindow::State(state));
        QWidget *focus = QApplication::focusWidget();
        QVERIFY2(focus, "nothing has the keyboard focus");
        QTRY_VERIFY(focus->isVisible());
        QVERIFY2(qobject_cast<QAbstractButton *>(focus) && focus->isEnabled(), qPrintable(focused()));
        const QImage picture = focus->grab().toImage();
        // The ring: the colour of a focused control's border, on the focus holder's left edge.
        const QColor ring(0xc9, 0xe5, 0xa8);
        bool ringed = false;
        for (int x = 0; x < 4 && !ringed; ++x) {
            const QColor seen = picture.pixelColor(x, picture.height() / 2);
            ringed = qAbs(seen.red() - ring.red()) < 24 && qAbs(seen.green() - ring.green()) < 24 && qAbs(seen.blue() - ring.blue()) < 24;
        }
        QVERIFY2(ringed, qPrintable(focused()));
        QVERIFY(m_window->grab().save(QDir(shots()).filePath(QStringLiteral("focus-busy-%1.png").arg(state))));
    }

    // The player's way through the window by keyboard alone: after every change of state, and
    // whenever a control is taken from under the focus, the focus is on the main button, so that
    // Space and Return press it; nothing else is pressed on the way.
    void keyboardCourse_data()
    {
        QTest::addColumn<QString>("course");
        QTest::newRow("signed in") << "sign-in";
        QTest::newRow("update check failed") << "check failed";
        QTest::newRow("launcher update checked") << "launcher check";
        QTest::newRow("signed out") << "sign-out";
    }

    void keyboardCourse()
    {
        QFETCH(QString, course);
        const QString main = QStringLiteral("primaryButton");
        if (course == "sign-in") {
            makeWindow();
            activate();
            QCOMPARE(focused(), main);
            press(Qt::Key_Return);
            QCOMPARE(m_host->calls, QStringList{"signIn"});
            emit m_host->waitingForBrowser();
            QCOMPARE(focused(), main);
            emit m_host->exchangingCode();
            // The main button is disabled now: the keys reach only the log, which changes
            // nothing on the road.
            QCOMPARE(focused(), QStringLiteral("logButton"));
            press(Qt::Key_Space);
            press(Qt::Key_Return);
            QVERIFY(m_host->opened.isEmpty());
            QCOMPARE(m_host->calls.count(QStringLiteral("signIn")), 1);
            m_host->session = true;
            emit m_host->signedIn();
            QCOMPARE(m_window->state(), VarnoWindow::CheckingProfile);
            m_host->nickname = QStringLiteral("Steve_TV");
            emit m_host->playerProfileLoaded(QString());
            QCOMPARE(m_window->state(), VarnoWindow::Ready);
            QCOMPARE(focused(), main);
            // Return on a control that is not a button presses the default button.
            tabTo(QStringLiteral("serverChoice"));
            press(Qt::Key_Return);
            QCOMPARE(m_window->state(), VarnoWindow::CheckingUpdates);
        } else if (course == "check failed") {
            const QString game = addPack();
            QVERIFY(TestFiles::write(QDir(game).filePath("config/torvella-resource-packs-v5"), "4\n"));
            m_site.route("GET", "/updates/releases.json", FakeReply::statusOnly(500));
            makeWindow(true, "Steve_TV");
            m_window->setState(VarnoWindow::Ready);
            QTRY_VERIFY(!m_window->findChild<VarnoUpdateCheck *>()->inFlight());
            activate();
            press(Qt::Key_Space);
            QCOMPARE(m_window->state(), VarnoWindow::CheckingUpdates);
            QTRY_COMPARE_WITH_TIMEOUT(message(), QStringLiteral("Не удалось проверить обновления. Повторите попытку."), 15000);
            QCOMPARE(focused(), main);
            // Space tries again.
            press(Qt::Key_Space);
            QCOMPARE(m_window->state(), VarnoWindow::CheckingUpdates);
            QVERIFY(m_host->opened.isEmpty());
        } else if (course == "launcher check") {
            FakeReply slow = FakeReply::json(manifestJson(0, {}, BuildConfig.buildNumber));
            slow.delayMs = 300;
            m_site.route("GET", "/updates/releases.json", slow);
            makeWindow(true, "Steve_TV");
            m_window->setState(VarnoWindow::Ready);
            activate();
            tabTo(QStringLiteral("launcherUpdateButton"));
            press(Qt::Key_Space);
            QCOMPARE(message(), QStringLiteral("Проверяем версию лаунчера…"));
            QTRY_COMPARE_WITH_TIMEOUT(message(), QStringLiteral("У вас актуальная версия лаунчера."), 15000);
            QCOMPARE(focused(), main);
            QVERIFY(m_host->opened.isEmpty());
        } else if (course == "sign-out") {
            makeWindow(true, "Steve_TV");
            m_window->setState(VarnoWindow::Ready);
            activate();
            tabTo(QStringLiteral("accountButton"));
            press(Qt::Key_Space);
            QCOMPARE(m_window->state(), VarnoWindow::SignedOut);
            QCOMPARE(focused(), main);
            press(Qt::Key_Return);
            QCOMPARE(m_host->calls.last(), QStringLiteral("signIn"));
        }
    }

    // Tab walks the controls as they are read, top to bottom and left to right, and Shift+Tab
    // walks them back.
    void tabOrderFollowsReadingOrder_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QStringList>("order");
        const QStringList bottom{"primaryButton", "launcherUpdateButton", "siteButton", "settingsButton", "logButton"};
        QTest::newRow("signed out") << 0 << QStringList{"serverChoice"} + bottom;
        QTest::newRow("waiting for the browser") << 1 << QStringList{"accountButton", "primaryButton", "siteButton", "settingsButton", "logButton"};
        QTest::newRow("ready") << 6 << QStringList{"accountButton", "serverChoice"} + bottom;
        QTest::newRow("nickname needed") << 4
                                         << QStringList{"accountButton", "primaryButton", "launcherUpdateButton", "nicknameButton",
                                                        "siteButton", "settingsButton", "logButton"};
    }

    void tabOrderFollowsReadingOrder()
    {
        QFETCH(int, state);
        QFETCH(QStringList, order);
        makeWindow(state >= VarnoWindow::CheckingProfile, "Steve_TV");
        m_window->setState(VarnoWindow::State(state));
        activate();
        QCOMPARE(focused(), QStringLiteral("primaryButton"));
        QStringList round;
        do {
            round << focused();
            press(Qt::Key_Tab);
        } while (focused() != QStringLiteral("primaryButton") && round.size() < 20);
        // The round, from the top of the window.
        std::rotate(round.begin(), std::find(round.begin(), round.end(), order.first()), round.end());
        QCOMPARE(round, order);
        QStringList back;
        do {
            press(Qt::Key_Backtab);
            back.prepend(focused());
        } while (focused() != QStringLiteral("primaryButton") && back.size() < 20);
        std::rotate(back.begin(), std::find(back.begin(), back.end(), order.first()), back.end());
        QCOMPARE(back, order);
    }

    // The keyboard focus is the branded ring along each control's rounded edge, and nothing is
    // drawn inside it: no square box of the platform's highlight.
    void focusIsARing_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QColor>("ring");
        QTest::newRow("main button") << "primaryButton" << QColor("#778f5d");
        QTest::newRow("quiet button") << "settingsButton" << QColor("#c9e5a8");
        QTest::newRow("account button") << "accountButton" << QColor("#c9e5a8");
        QTest::newRow("server choice") << "serverChoice" << QColor("#c9e5a8");
    }

    void focusIsARing()
    {
        QFETCH(QString, control);
        QFETCH(QColor, ring);
        makeWindow(true, "Steve_TV");
        m_window->setState(VarnoWindow::Ready);
        activate();
        tabTo(control);
        auto *widget = child<QWidget>(m_window, control.toLatin1().constData());
        const QImage shot = widget->grab().toImage();
        QVERIFY(shot.save(QDir(shots()).filePath(QStringLiteral("focus-%1.png").arg(control))));
        const qreal ratio = shot.devicePixelRatio();
        // The ring: the middle of the top and the bottom edge.
        for (const QPoint &edge : {QPoint(widget->width() / 2, 0), QPoint(widget->width() / 2, widget->height() - 1)})
            QCOMPARE(QColor(shot.pixel(edge * ratio)).name(), ring.name());
        // Nowhere a tint of the platform's highlight blue: the window's colours are greys, the
        // green accent and the red of errors, none with blue as its strongest part.
        QStringList blue;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const QColor pixel(shot.pixel(x, y));
                if (pixel.blue() > pixel.red() + 10 && pixel.blue() > pixel.green())
                    blue << QStringLiteral("%1 at %2,%3").arg(pixel.name()).arg(x).arg(y);
            }
        }
        QVERIFY2(blue.isEmpty(), qPrintable(QStringLiteral("%1 bluish pixels, the first %2").arg(blue.size()).arg(blue.value(0))));
    }

    void signInSignalsMoveTheWindow()
    {
        makeWindow(true);
        // A stored session checks the profile at start.
        QCOMPARE(m_window->state(), VarnoWindow::CheckingProfile);
        QCOMPARE(m_host->calls, QStringList{"refreshPlayerProfile"});

        emit m_host->playerProfileLoaded(QString());
        QCOMPARE(m_window->state(), VarnoWindow::NicknameNeeded);
        QVERIFY(child<QPushButton>(m_window, "launcherUpdateButton")->isEnabled());
        child<QPushButton>(m_window, "primaryButton")->click();
        QCOMPARE(m_host->opened.value(0), QUrl(BuildConfig.siteUrl + "/account/#profile"));

        emit m_host->playerProfileLoaded(QStringLiteral("Сайт не ответил."));
        QCOMPARE(m_window->state(), VarnoWindow::ProfileFailed);
        QCOMPARE(message(), QStringLiteral("Сайт не ответил."));
        QVERIFY(messageIsError());

        m_host->nickname = QStringLiteral("Steve_TV");
        emit m_host->playerProfileLoaded(QString());
        QCOMPARE(m_window->state(), VarnoWindow::Ready);
        QVERIFY(!messageIsError());

        m_window->setState(VarnoWindow::UpdatingPack);
        emit m_host->signedOut();
        emit m_host->failed(QStringLiteral("ignored"));
        QCOMPARE(m_window->state(), VarnoWindow::UpdatingPack);

        m_window->setState(VarnoWindow::Ready);
        emit m_host->failed(QStringLiteral("Вход отменён на сайте."));
        QCOMPARE(m_window->state(), VarnoWindow::SignedOut);
        QCOMPARE(message(), QStringLiteral("Вход отменён на сайте."));

        emit m_host->waitingForBrowser();
        QCOMPARE(m_window->state(), VarnoWindow::WaitingForBrowser);
        child<QPushButton>(m_window, "accountButton")->click();
        QCOMPARE(m_host->calls.last(), QStringLiteral("cancel"));
        QCOMPARE(m_window->state(), VarnoWindow::SignedOut);
        emit m_host->exchangingCode();
        QCOMPARE(m_window->state(), VarnoWindow::StartingSignIn);

        m_host->session = true;
        emit m_host->signedIn();
        QCOMPARE(m_window->state(), VarnoWindow::CheckingProfile);
        m_window->setState(VarnoWindow::Ready);
        child<QPushButton>(m_window, "accountButton")->click();
        QCOMPARE(m_window->state(), VarnoWindow::SignedOut);
    }

    void closingHidesWhileWorkGoesOn()
    {
        makeWindow();
        QSignalSpy closing(m_window.data(), &VarnoWindow::isClosing);
        emit m_host->waitingForBrowser();
        QVERIFY(!m_window->close());
        QVERIFY(m_window->isHidden());
        m_host->session = true;
        emit m_host->signedIn();
        QVERIFY(m_window->isVisible());
        QCOMPARE(m_window->state(), VarnoWindow::CheckingProfile);

        m_window->setState(VarnoWindow::GameRunning);
        QVERIFY(!m_window->close());
        QVERIFY(m_window->isHidden());
        emit m_host->managedLaunchFinished(QString());
        QVERIFY(m_window->isVisible());
        QCOMPARE(m_window->state(), VarnoWindow::Ready);
        QVERIFY(!messageIsError());
        QCOMPARE(closing.count(), 0);

        QVERIFY(m_window->close());
        QCOMPARE(closing.count(), 1);
        QCOMPARE(m_host->calls.last(), QStringLiteral("cancel"));
        QTRY_VERIFY(m_window.isNull());
    }

    void progressBar_data()
    {
        QTest::addColumn<qint64>("done");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("value");
        QTest::newRow("a quarter") << qint64(50) << qint64(200) << 100 << 25;
        // An empty track would look like a halt: until the first step the bar moves as busy.
        QTest::newRow("nothing done yet") << qint64(0) << qint64(200) << 0 << -1;
        QTest::newRow("unknown total") << qint64(10) << qint64(0) << 0 << -1;
        QTest::newRow("more than the total") << qint64(300) << qint64(200) << 100 << 100;
    }

    void progressBar()
    {
        QFETCH(qint64, done);
        QFETCH(qint64, total);
        QFETCH(int, maximum);
        QFETCH(int, value);
        makeWindow(true, "Steve_TV");
        m_window->setState(VarnoWindow::PreparingGame);
        auto *bar = m_window->findChild<QProgressBar *>();
        bar->reset();
        m_window->setProgress(done, total);
        QCOMPARE(bar->maximum(), maximum);
        if (maximum > 0)
            QCOMPARE(bar->value(), value);
    }

    void packRevisionIsShown()
    {
        const QString game = addPack();
        QVERIFY(TestFiles::write(QDir(game).filePath(".torvella-pack-revision"), "5"));
        makeWindow(true, "Steve_TV");
        QCOMPARE(child<QLabel>(m_window, "serverDetails")->text(), QStringLiteral("Minecraft 1.7.10  ·  Сборка 5"));
    }

    void onlyTheServersPackCounts()
    {
        addPack(QStringLiteral("98"));
        makeWindow(true, "Steve_TV");
        QVERIFY(!m_window->installedPack());
        QCOMPARE(child<QLabel>(m_window, "serverDetails")->text(), QStringLiteral("Minecraft 1.7.10  ·  Java 8"));
    }

    void memoryFigures_data()
    {
        QTest::addColumn<quint64>("total");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("recommended");
        QTest::newRow("8 GiB") << quint64(8192) << 6144 << 4096;
        QTest::newRow("4 GiB") << quint64(4096) << 2048 << 2048;
        QTest::newRow("2 GiB") << quint64(2048) << 1024 << 1024;
        QTest::newRow("3000 MiB") << quint64(3000) << 1024 << 1024;
        QTest::newRow("64 GiB") << quint64(65536) << 16384 << 4096;
        QTest::newRow("unknown") << quint64(0) << 16384 << 4096;
    }

    void memoryFigures()
    {
        QFETCH(quint64, total);
        QFETCH(int, maximum);
        QFETCH(int, recommended);
        const int defaultMax = total >= 6144 ? 4096 : int(total / 1.5);
        const auto figures = VarnoWindow::memoryFigures(total, defaultMax);
        QCOMPARE(figures.maximum, maximum);
        QCOMPARE(figures.recommended, recommended);
    }

    void settingsDialogSavesMemoryAndFullScreen_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("maxAfter");
        QTest::addColumn<int>("minAfter");
        QTest::newRow("below the minimum") << true << 1024 << 1024 << 1024;
        QTest::newRow("above the minimum") << true << 4096 << 4096 << 2048;
        QTest::newRow("above the machine's maximum") << true << 99999 << 6144 << 2048;
        QTest::newRow("cancelled") << false << 1024 << 8000 << 2048;
    }

    void settingsDialogSavesMemoryAndFullScreen()
    {
        QFETCH(bool, accept);
        QFETCH(int, chosen);
        QFETCH(int, maxAfter);
        QFETCH(int, minAfter);
        makeWindow(true, "Steve_TV");
        auto settings = m_host->settings();
        settings->set("MinMemAlloc", 2048);
        settings->set("MaxMemAlloc", 8000);
        bool seen = false;
        QString title;
        QTimer::singleShot(0, this, [&] {
            auto *dialog = m_window->findChild<QDialog *>("varnoSettings");
            QVERIFY(dialog);
            seen = true;
            auto *memory = dialog->findChild<QSpinBox *>();
            // A stored value above what the machine allows is shown clamped.
            QCOMPARE(memory->value(), 6144);
            QCOMPARE(memory->maximum(), 6144);
            QVERIFY(dialog->findChild<QLabel *>(QString(), Qt::FindChildrenRecursively));
            memory->setValue(chosen);
            dialog->findChild<QCheckBox *>()->setChecked(true);
            title = dialog->windowTitle();
            dialog->adjustSize();
            dialog->grab().save(QDir(shots()).filePath("settings-dialog.png"));
            if (accept) {
                dialog->accept();
            } else {
                // Escape closes it without saving, wherever the focus is in it.
                dialog->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(dialog));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            }
        });
        m_window->openSettings();
        QVERIFY(seen);
        QCOMPARE(title, QStringLiteral("Настройки"));
        QCOMPARE(settings->get("MaxMemAlloc").toInt(), maxAfter);
        QCOMPARE(settings->get("MinMemAlloc").toInt(), minAfter);
        QCOMPARE(settings->get("VarnoFullscreen").toBool(), accept);
        QVERIFY(!m_window->findChild<QDialog *>("varnoSettings"));
    }

    // The dialog's three buttons are of one height; the full-screen box and its tick stand out
    // from the dialog and from each other.
    void settingsDialogButtonsAndTick()
    {
        makeWindow(true, "Steve_TV");
        QList<int> heights;
        double tick = 0;
        double box = 0;
        bool focused = false;
        QTimer::singleShot(0, this, [&] {
            auto *dialog = m_window->findChild<QDialog *>("varnoSettings");
            if (!dialog)
                return;
            for (QAbstractButton *button : dialog->findChild<QDialogButtonBox *>()->buttons())
                heights << button->height();
            auto *fullscreen = dialog->findChild<QCheckBox *>();
            QStyleOptionButton option;
            option.initFrom(fullscreen);
            const QRect indicator = fullscreen->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, fullscreen)
                                        .translated(fullscreen->mapTo(dialog, QPoint()));
            fullscreen->setChecked(false);
            QImage picture = dialog->grab().toImage();
            const QRgb background = picture.pixel(QPoint(indicator.left() - 3, indicator.center().y()) * picture.devicePixelRatio());
            box = strongestContrast(picture, indicator, background);
            fullscreen->setChecked(true);
            dialog->activateWindow();
            const bool active = QTest::qWaitForWindowActive(dialog);
            fullscreen->setFocus();
            focused = active && fullscreen->hasFocus();
            picture = dialog->grab().toImage();
            picture.save(QDir(shots()).filePath("settings-dialog-fullscreen-focused.png"));
            // Inside the box's frame: the tick on the box's own fill.
            tick = strongestContrast(picture, indicator.adjusted(3, 3, -3, -3));
            dialog->reject();
        });
        m_window->openSettings();
        QCOMPARE(heights.size(), 3);
        QStringList faults;
        if (heights != QList<int>(3, heights.first()))
            faults << QStringLiteral("buttons of heights %1, %2 and %3").arg(heights[0]).arg(heights[1]).arg(heights[2]);
        if (box < 3.0)
            faults << QStringLiteral("the box stands out from the dialog by %1:1 only").arg(box, 0, 'f', 2);
        if (tick < 4.5)
            faults << QStringLiteral("the tick stands out from the box by %1:1 only").arg(tick, 0, 'f', 2);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
        QVERIFY(focused);
    }

    // What failed goes to the log with its reason, while the window says what it always said.
    void failuresReachTheLog_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("line");  // a pattern of the window's log line
        const QString checkFailed = QStringLiteral("Не удалось проверить версию лаунчера. Попробуйте ещё раз.");
        QTest::newRow("sign-in failed") << "sign-in" << "Вход отменён на сайте."
                                        << "^launcher\\.branded\\.window Sign-in failed: Вход отменён на сайте\\.$";
        QTest::newRow("profile check failed") << "profile" << "Сайт не ответил."
                                              << "^launcher\\.branded\\.window The player profile could not be checked: Сайт не ответил\\.$";
        QTest::newRow("launcher check refused") << "check refused" << checkFailed
                                                << "^launcher\\.branded\\.window The launcher check failed: .*HTTP status 503";
        QTest::newRow("launcher check without an answer")
            << "check dropped" << checkFailed << "^launcher\\.branded\\.window The launcher check failed: .*HTTP status 0 \\S";
        QTest::newRow("site link not opened") << "site" << "При первом запуске лаунчер скачает сборку и Java 8."
                                              << "^launcher\\.branded\\.window No program on this system opened http://127\\.0\\.0\\.1:\\d+/?$";
    }

    void failuresReachTheLog()
    {
        QFETCH(QString, failure);
        QFETCH(QString, message);
        QFETCH(QString, line);
        FakeReply dropped;
        dropped.delivery = FakeReply::Delivery::Dropped;
        m_site.route("GET", "/updates/releases.json", failure == "check refused" ? FakeReply::statusOnly(503) : dropped);
        makeWindow(true, "Steve_TV");
        m_window->setState(VarnoWindow::Ready);
        QTRY_VERIFY(!m_window->findChild<VarnoUpdateCheck *>()->inFlight());
        LogCapture log;
        if (failure == "sign-in") {
            emit m_host->failed(message);
        } else if (failure == "profile") {
            emit m_host->playerProfileLoaded(message);
        } else if (failure == "site") {
            m_host->openAccepted = false;
            QTest::mouseClick(child<QPushButton>(m_window, "siteButton"), Qt::LeftButton);
            QCOMPARE(m_host->opened.size(), 1);
        } else {
            QTest::mouseClick(child<QPushButton>(m_window, "launcherUpdateButton"), Qt::LeftButton);
        }
        QTRY_COMPARE_WITH_TIMEOUT(this->message(), message, 15000);
        const QRegularExpression pattern(line);
        QTRY_VERIFY2(std::any_of(log.lines().cbegin(), log.lines().cend(), [&](const QString &logged) { return pattern.match(logged).hasMatch(); }),
                     qPrintable(log.lines().join('\n')));
    }

    // A message that needs more lines than the one before it at the same width gets them: the
    // panel does not keep the height it measured for the earlier text. (The smallest window has
    // room for three lines only.)
    void longerMessageGetsItsLines()
    {
        makeWindow(true, "Steve_TV");
        m_window->setState(VarnoWindow::Ready);
        QTRY_VERIFY(!m_window->findChild<VarnoUpdateCheck *>()->inFlight());
        const QString shorter = QStringLiteral("Вход отменён на сайте.");
        emit m_host->failed(shorter);
        QTRY_COMPARE(message(), shorter);
        QTRY_VERIFY2(clippedTexts(m_window).isEmpty(), qPrintable(clippedTexts(m_window).join(QLatin1Char('\n'))));
        const QString longer = QStringLiteral("Сайт не подтвердил вход: срок действия ссылки истёк, пока окно браузера оставалось "
                                              "открытым. Закройте это окно, нажмите «Войти» ещё раз и завершите вход в течение "
                                              "десяти минут; если ссылка снова устареет, проверьте время на этом компьютере.");
        emit m_host->failed(longer);
        QTRY_COMPARE(message(), longer);
        auto *label = child<QLabel>(m_window, "message");
        QVERIFY2(wrappedLines(label).size() > 3, "the longer message must need more lines than the label's least height holds");
        QTRY_VERIFY2(clippedTexts(m_window).isEmpty(), qPrintable(clippedTexts(m_window).join(QLatin1Char('\n'))));
    }

    void launchRequestsTheGameSession_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("token");
        QTest::addColumn<QString>("nickname");
        QTest::addColumn<int>("endState");
        QTest::addColumn<QString>("error");

        const QString refused = QStringLiteral("Не удалось подтвердить доступ к серверу. Попробуйте ещё раз.");
        QTest::newRow("accepted") << 200 << Token << "Steve_TV" << 10 << QString();
        QTest::newRow("nickname in other letter case") << 200 << Token << "steve_tv" << 6 << refused;
        QTest::newRow("token of 42") << 200 << Token.left(42) << "Steve_TV" << 6 << refused;
        QTest::newRow("token of 44") << 200 << Token + "x" << "Steve_TV" << 6 << refused;
        QTest::newRow("token with a plus") << 200 << QByteArray(Token).replace(0, 1, "+") << "Steve_TV" << 6 << refused;
        QTest::newRow("token with a trailing line break") << 200 << Token + "\n" << "Steve_TV" << 6 << refused;
        QTest::newRow("status other than 200") << 202 << Token << "Steve_TV" << 6 << refused;
        QTest::newRow("session ended") << 401 << Token << "Steve_TV" << 0 << "Сеанс Torvella ID закончился. Войдите снова.";
    }

    void launchRequestsTheGameSession()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, token);
        QFETCH(QString, nickname);
        QFETCH(int, endState);
        QFETCH(QString, error);
        const QString game = addPack();
        // The resource packs are set up already.
        QVERIFY(TestFiles::write(QDir(game).filePath("config/torvella-resource-packs-v5"), "4\n"));
        m_site.route("POST", "/api/launcher/minecraft-session/",
                     FakeReply::json(QJsonDocument(QJsonObject{{"accessToken", QString::fromLatin1(token)}, {"nickname", nickname}}), status));
        makeWindow(true, "Steve_TV");
        m_window->setState(VarnoWindow::Ready);
        QList<VarnoWindow::State> states;
        connect(m_window.data(), &VarnoWindow::stateChanged, this, [&](VarnoWindow::State state) {
            states << state;
            // The game folder is prepared before the site is asked.
            if (state == VarnoWindow::PreparingGame) {
                QVERIFY(QFileInfo::exists(QDir(game).filePath(VarnoGameBranding::AuthAgentPath)));
                QVERIFY(QFileInfo::exists(QDir(game).filePath("servers.dat")));
                QVERIFY(m_site.requests("POST", "/api/launcher/minecraft-session/").isEmpty());
            }
        });
        child<QPushButton>(m_window, "primaryButton")->click();
        QTRY_VERIFY_WITH_TIMEOUT(states.contains(VarnoWindow::PreparingGame), 15000);
        QCOMPARE(states.first(), VarnoWindow::CheckingUpdates);
        QTRY_COMPARE_WITH_TIMEOUT(m_site.requests("POST", "/api/launcher/minecraft-session/").size(), 1, 15000);
        if (endState == VarnoWindow::PreparingGame) {
            QTRY_COMPARE(m_host->launches.size(), 1);
            QCOMPARE(message(), QStringLiteral("Подтверждаем доступ к серверу Torvella Varno…"));
            QCOMPARE(m_host->launches.first(),
                     (QStringList{BuildConfig.gameServerAddress, "Steve_TV", QString::fromLatin1(token),
                                  QDir(game).absoluteFilePath(VarnoGameBranding::AuthAgentPath)}));
            QCOMPARE(m_window->state(), VarnoWindow::PreparingGame);
            emit m_host->managedGameStarted();
            QCOMPARE(m_window->state(), VarnoWindow::GameRunning);
            m_window->grab().save(QDir(shots()).filePath("11-game-running-after-launch.png"));
            emit m_host->managedLaunchFinished(QStringLiteral("Java crashed"));
            QCOMPARE(m_window->state(), VarnoWindow::Ready);
            QCOMPARE(message(), QStringLiteral("Ошибка запуска Minecraft: Java crashed"));
            QVERIFY(messageIsError());
        } else {
            QTRY_COMPARE(int(m_window->state()), endState);
            QCOMPARE(message(), error);
            QVERIFY(messageIsError());
            QVERIFY(m_host->launches.isEmpty());
            QCOMPARE(m_host->calls.contains("signOut"), status == 401);
        }
        const QString requestBody = QString::fromUtf8(m_site.requests("POST", "/api/launcher/minecraft-session/").value(0).body);
        QCOMPARE(requestBody, QStringLiteral("{}"));
    }

    // The first frame shows the first state before anything goes to the site: the server
    // status and the update check wait for it, then go out once each.
    void checksWaitForTheFirstFrame()
    {
        makeWindow(false, QString(), false);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(m_window->state(), VarnoWindow::SignedOut);
        QVERIFY(!m_window->flow()->findChild<VarnoServerStatus *>()->inFlight());
        QVERIFY(!m_window->flow()->findChild<VarnoUpdateCheck *>()->inFlight());
        QCOMPARE(child<QLabel>(m_window, "serverStatus")->text(), QStringLiteral("Проверяем сервер…"));

        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        QTRY_COMPARE(m_site.requests("GET", "/api/status/").size(), 1);
        QTRY_COMPARE(m_site.requests("GET", "/updates/releases.json").size(), 1);
        // Later frames send nothing more.
        QTRY_VERIFY(!m_window->flow()->findChild<VarnoServerStatus *>()->inFlight());
        QTRY_VERIFY(!m_window->flow()->findChild<VarnoUpdateCheck *>()->inFlight());
        m_window->repaint();
        QCoreApplication::sendPostedEvents();
        QVERIFY(!m_window->flow()->findChild<VarnoServerStatus *>()->inFlight());
        QVERIFY(!m_window->flow()->findChild<VarnoUpdateCheck *>()->inFlight());
    }

    void serverStatusLine_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("dot");  // the colour of the dot beside the server's name
        const QString neutral = QStringLiteral("#8a8a87");
        QTest::newRow("online") << 200 << QByteArray(R"({"online":true,"players":12,"maxPlayers":100})")
                                << QStringLiteral("●  Онлайн  ·  12 / 100 игроков") << true << "#c9e5a8";
        QTest::newRow("offline") << 200 << QByteArray(R"({"online":false})") << QStringLiteral("○  Сервер недоступен") << false << "#ffacac";
        QTest::newRow("not a bool") << 200 << QByteArray(R"({"online":"yes","players":3})") << QStringLiteral("○  Статус неизвестен")
                                    << false << neutral;
        QTest::newRow("server error") << 500 << QByteArray(R"({"online":true})") << QStringLiteral("○  Статус неизвестен") << false << neutral;
    }

    void serverStatusLine()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        QFETCH(bool, online);
        QFETCH(QString, dot);
        m_site.route("GET", "/api/status/", FakeReply::json(body, status));
        makeWindow();
        auto *label = child<QLabel>(m_window, "serverStatus");
        auto *choice = child<QRadioButton>(m_window, "serverChoice");
        const auto dotColour = [this, choice] {
            QStyleOptionButton option;
            option.initFrom(choice);
            const QRect indicator = choice->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, choice);
            const QImage shot = choice->grab().toImage();
            return QColor(shot.pixel(indicator.center() * shot.devicePixelRatio())).name();
        };
        QCOMPARE(label->text(), QStringLiteral("Проверяем сервер…"));
        QCOMPARE(dotColour(), QStringLiteral("#8a8a87"));
        QTRY_COMPARE(label->text(), text);
        QCOMPARE(label->property("accent").toBool(), online);
        QCOMPARE(label->property("muted").toBool(), !online);
        QCOMPARE(dotColour(), dot);
        // One request in flight at a time.
        m_window->refreshServerStatus();
        m_window->refreshServerStatus();
        QTRY_COMPARE(m_site.requests("GET", "/api/status/").size(), 2);
        QCoreApplication::processEvents();
        QCOMPARE(m_site.requests("GET", "/api/status/").size(), 2);
        QCoreApplication::sendPostedEvents();
        m_window->grab().save(QDir(shots()).filePath(QStringLiteral("status-%1.png").arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'))));
    }

    // First launch of a pack: the texture pack is fetched and both packs set up on a worker
    // before the site is asked for the game session. A failed set-up asks the player first, says
    // why in its second line, and goes on with the launch on Return; Escape cancels. A build that
    // pins no texture pack sets up the font pack alone and says nothing of textures.
    void resourcePacksComeBeforeTheLaunch_data()
    {
        QTest::addColumn<QString>("archive");  // served, refused, or not pinned in this build
        QTest::addColumn<int>("key");          // the answer to the box; 0: no box
        QTest::addColumn<int>("endState");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QByteArray>("marker");  // after a set-up without a box
        // What the player can do about it; the address and the status go to the log.
        const QString refused = QStringLiteral("Наборы ресурсов / Не удалось подготовить текстуры и шрифт.\nСервер не прислал текстуры. "
                                               "Попробуйте позже. / Играть с текущими текстурами / #ffacac icon / title fits");
        QTest::newRow("set up") << "served" << 0 << 10 << QString() << QByteArray("4\n");
        QTest::newRow("download refused, Return plays with current textures") << "refused" << int(Qt::Key_Return) << 10 << refused
                                                                               << QByteArray();
        QTest::newRow("download refused, Escape cancels") << "refused" << int(Qt::Key_Escape) << 6 << refused << QByteArray();
        QTest::newRow("no texture pack in this build") << "not pinned" << 0 << 10 << QString() << QByteArray("font only\n");
    }

    void resourcePacksComeBeforeTheLaunch()
    {
        QFETCH(QString, archive);
        QFETCH(int, key);
        QFETCH(int, endState);
        QFETCH(QString, box);
        QFETCH(QByteArray, marker);
        const QByteArray pinned = "not really a zip, but pinned";
        if (archive != "not pinned") {
            qputenv("TORVELLAHOLD_VARNO_TEXTURE_PACK_URL", m_site.url("/texture.zip").toString().toUtf8());
            qputenv("TORVELLAHOLD_VARNO_TEXTURE_PACK_SHA256", QCryptographicHash::hash(pinned, QCryptographicHash::Sha256).toHex());
            qputenv("TORVELLAHOLD_VARNO_TEXTURE_PACK_SIZE", QByteArray::number(pinned.size()));
        }
        const auto restore = qScopeGuard([] {
            qunsetenv("TORVELLAHOLD_VARNO_TEXTURE_PACK_URL");
            qunsetenv("TORVELLAHOLD_VARNO_TEXTURE_PACK_SHA256");
            qunsetenv("TORVELLAHOLD_VARNO_TEXTURE_PACK_SIZE");
        });
        const QString game = addPack();
        // With the pack folder in place only the font pack and the selection remain to be done.
        if (archive == "served")
            QVERIFY(TestFiles::write(QDir(game).filePath("resourcepacks/Classic Faithful 32x/pack.mcmeta"), "{}"));
        else
            m_site.route("GET", "/texture.zip", FakeReply::statusOnly(404));
        m_site.route("POST", "/api/launcher/minecraft-session/",
                     FakeReply::json(QJsonDocument(QJsonObject{{"accessToken", QString::fromLatin1(Token)}, {"nickname", "Steve_TV"}})));
        makeWindow(true, "Steve_TV");
        m_window->setState(VarnoWindow::Ready);
        activate();

        QStringList boxes;
        if (key)
            answerNextBoxByKey(Qt::Key(key), QStringLiteral("resource-packs-warning-%1.png").arg(archive).replace(' ', '-'), boxes);
        QStringList primaryTexts;
        connect(m_window.data(), &VarnoWindow::stateChanged, this, [&](VarnoWindow::State state) {
            // The texts the flow puts over the state's own right after it.
            if (state == VarnoWindow::InstallingPack)
                QTimer::singleShot(0, this, [&] { primaryTexts << primaryText(); });
        });
        QStringList messages;
        connect(m_window->flow(), &VarnoFlow::messageChanged, this, [&messages](const QString &text) { messages << text; });
        press(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(int(m_window->state()), endState, 20000);
        QCOMPARE(primaryTexts.value(0), archive == "refused" ? QStringLiteral("Скачиваем текстуры") : QStringLiteral("Подготавливаем ресурсы"));
        if (archive == "not pinned")
            QCOMPARE(messages.filter(QRegularExpression(QStringLiteral("текстур|Faithful"))), QStringList());
        else if (archive == "served")
            QVERIFY(messages.contains(QStringLiteral("Устанавливаем текстуры и шрифт.")));
        if (box.isEmpty()) {
            QCOMPARE(TestFiles::read(QDir(game).filePath("config/torvella-resource-packs-v5")), marker);
            QVERIFY(boxes.isEmpty());
        } else {
            QCOMPARE(boxes, QStringList{box});
            QVERIFY(VarnoResourcePacks::needsSetup(game));
        }
        QCOMPARE(m_host->calls.contains("requestMinecraftSession"), endState == VarnoWindow::PreparingGame);
        if (endState == VarnoWindow::Ready) {
            // The box is closed; once the window is active again (the window manager's part), the
            // focus is where Return plays.
            activate();
            QCOMPARE(focused(), QStringLiteral("primaryButton"));
        }
    }

    void logButtonOpensTheGameLogOnceTheGameStarted()
    {
        const QString game = addPack();
        makeWindow(true, "Steve_TV");
        auto *log = child<QPushButton>(m_window, "logButton");
        QVERIFY(TestFiles::write(QDir(game).filePath("logs/latest.log"), "[main/INFO]: started\n"));
        log->click();
        QCOMPARE(m_host->calls.last(), QStringLiteral("showLogWindow"));
        emit m_host->managedGameStarted();
        log->click();
        QCOMPARE(m_host->opened.value(0), QUrl::fromLocalFile(QDir(game).filePath("logs/latest.log")));
    }

    void basePackInstall_data()
    {
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("error");
        const QString failed = QStringLiteral("Не удалось установить сборку. Попробуйте ещё раз. Подробности в журнале.");
        QTest::newRow("failed") << "fail" << failed;
        QTest::newRow("done, but no pack found") << "succeed" << failed;
        QTest::newRow("aborted") << "abort" << QString();
        QTest::newRow("not available in this build") << "none" << failed;
    }

    void basePackInstall()
    {
        QFETCH(QString, outcome);
        QFETCH(QString, error);
        makeWindow(true, "Steve_TV");
        QPointer<HeldTask> task = outcome == "none" ? nullptr : new HeldTask(true);
        m_host->install.reset(task.data());
        m_window->setState(VarnoWindow::Ready);
        child<QPushButton>(m_window, "primaryButton")->click();
        if (task) {
            QTRY_COMPARE(m_window->state(), VarnoWindow::InstallingPack);
            QVERIFY(task->isRunning());
            task->setProgress(1, 4);
            QCOMPARE(m_window->findChild<QProgressBar *>()->value(), 25);
            if (outcome == "fail")
                task->fail();
            else if (outcome == "succeed")
                task->succeed();
            else
                task->abort();
        }
        QTRY_COMPARE(m_window->state(), VarnoWindow::Ready);
        // An aborted install says nothing.
        QCOMPARE(messageIsError(), !error.isEmpty());
        if (!error.isEmpty())
            QCOMPARE(message(), error);
        QTRY_VERIFY(task.isNull());
    }

    // Closing during a long job aborts it when it can be aborted; otherwise the window stays.
    void closingDuringAnInstall_data()
    {
        QTest::addColumn<bool>("abortable");
        QTest::newRow("abortable") << true;
        QTest::newRow("not abortable") << false;
    }

    void closingDuringAnInstall()
    {
        QFETCH(bool, abortable);
        makeWindow(true, "Steve_TV");
        auto *task = new HeldTask(abortable);
        m_host->install.reset(task);
        m_window->setState(VarnoWindow::Ready);
        child<QPushButton>(m_window, "primaryButton")->click();
        QTRY_COMPARE(m_window->state(), VarnoWindow::InstallingPack);
        QSignalSpy closing(m_window.data(), &VarnoWindow::isClosing);
        QCOMPARE(m_window->close(), abortable);
        QCOMPARE(closing.count(), abortable ? 1 : 0);
        if (abortable) {
            QTRY_VERIFY(m_window.isNull());
        } else {
            QVERIFY(m_window->isVisible());
            task->succeed();
        }
    }

    void busyPackIsNotLaunched()
    {
        const QString game = addPack();
        QVERIFY(TestFiles::write(QDir(game).filePath("config/torvella-resource-packs-v5"), "4\n"));
        makeWindow(true, "Steve_TV");
        BaseInstance *pack = m_window->installedPack();
        QVERIFY(pack);
        pack->setRunning(true);
        m_window->launchGame(pack);
        QCOMPARE(m_window->state(), VarnoWindow::Ready);
        QCOMPARE(message(), QStringLiteral("Клиент сейчас занят. Попробуйте чуть позже."));
        QVERIFY(!m_host->calls.contains("requestMinecraftSession"));
    }
    // "Играть" first asks for the manifest: a pack behind it is updated and the player presses
    // again; a current pack is played; a check that fails says so and stays ready.
    void playButtonChecksForUpdates_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("installed");  // the revision file; empty: none
        QTest::addColumn<QList<int>>("states");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("revisionAfter");

        const QString failed = QStringLiteral("Не удалось проверить обновления. Повторите попытку.");
        const QByteArray behind = manifestJson(3, {{"mods/a.jar", "alpha"}, {"config/b.cfg", "beta"}});
        QTest::newRow("no manifest yet, fresh pack") << FakeReply::statusOnly(404) << "" << QList<int>{7, 10} << QString() << "<missing>";
        QTest::newRow("pack current") << FakeReply::json(manifestJson(3)) << "3" << QList<int>{7, 10} << QString() << "3";
        QTest::newRow("pack behind") << FakeReply::json(behind) << "2" << QList<int>{7, 8, 6} << QString() << "3";
        QTest::newRow("interrupted update of the revision") << FakeReply::json(behind) << "-3" << QList<int>{7, 8, 6} << QString() << "3";
        QTest::newRow("older than an interrupted update") << FakeReply::json(manifestJson(2)) << "-3" << QList<int>{7, 6} << failed << "-3";
        QTest::newRow("404 with a pack at 3") << FakeReply::statusOnly(404) << "3" << QList<int>{7, 6} << failed << "3";
        QTest::newRow("server error") << FakeReply::statusOnly(500) << "3" << QList<int>{7, 6} << failed << "3";
    }

    void playButtonChecksForUpdates()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, installed);
        QFETCH(QList<int>, states);
        QFETCH(QString, error);
        QFETCH(QString, revisionAfter);
        const QString game = addPack();
        QVERIFY(TestFiles::write(QDir(game).filePath("config/torvella-resource-packs-v5"), "4\n"));
        if (!installed.isEmpty())
            QVERIFY(TestFiles::write(QDir(game).filePath(".torvella-pack-revision"), installed.toUtf8()));
        serveManifest(m_site, 3, {{"mods/a.jar", "alpha"}, {"config/b.cfg", "beta"}});
        m_site.route("GET", "/updates/releases.json", reply);
        m_site.route("POST", "/api/launcher/minecraft-session/",
                     FakeReply::json(QJsonDocument(QJsonObject{{"accessToken", QString::fromLatin1(Token)}, {"nickname", "Steve_TV"}})));
        makeWindow(true, "Steve_TV");
        m_window->setState(VarnoWindow::Ready);
        // The check of the start has answered.
        QTRY_VERIFY(!m_site.requests("GET", "/updates/releases.json").isEmpty());
        QTRY_VERIFY(!m_window->findChild<VarnoUpdateCheck *>()->inFlight());
        QList<int> seen;
        connect(m_window.data(), &VarnoWindow::stateChanged, this, [&](VarnoWindow::State state) { seen << int(state); });
        child<QPushButton>(m_window, "primaryButton")->click();
        QTRY_COMPARE_WITH_TIMEOUT(seen, states, 20000);
        QCOMPARE(messageIsError(), !error.isEmpty());
        if (!error.isEmpty())
            QCOMPARE(message(), error);
        QCOMPARE(TestFiles::read(QDir(game).filePath(".torvella-pack-revision")), revisionAfter.toUtf8());
        if (states.contains(VarnoWindow::UpdatingPack)) {
            QCOMPARE(TestFiles::read(QDir(game).filePath("mods/a.jar")), QByteArray("alpha"));
            QCOMPARE(TestFiles::read(QDir(game).filePath("config/b.cfg")), QByteArray("beta"));
            // Back in the ready state, the updated pack is played with the next press.
            QCOMPARE(primaryText(), QStringLiteral("Играть"));
            QCOMPARE(child<QLabel>(m_window, "serverDetails")->text(), QStringLiteral("Minecraft 1.7.10  ·  Сборка 3"));
            QVERIFY(!QFileInfo::exists(QDir(game).filePath(".torvella-pack-update.lock")));
        }
        QCOMPARE(m_host->calls.contains("requestMinecraftSession"), states.contains(VarnoWindow::PreparingGame));
    }

    // A stored manifest newer than the pack turns the ready button into the update.
    void outdatedPackIsOffered_data()
    {
        QTest::addColumn<int>("installed");
        QTest::addColumn<QString>("primary");
        QTest::addColumn<QString>("message");
        QTest::newRow("behind") << 4 << "Обновить сборку" << "Доступна версия сборки 5.";
        QTest::newRow("current") << 5 << "Играть" << "Ваш игровой ник · Steve_TV";
    }

    void outdatedPackIsOffered()
    {
        QFETCH(int, installed);
        QFETCH(QString, primary);
        QFETCH(QString, message);
        const QString game = addPack();
        QVERIFY(TestFiles::write(QDir(game).filePath(".torvella-pack-revision"), QByteArray::number(installed)));
        serveManifest(m_site, 5);
        makeWindow(true, "Steve_TV");
        m_window->setState(VarnoWindow::Ready);
        QTRY_VERIFY(!m_site.requests("GET", "/updates/releases.json").isEmpty());
        QTRY_VERIFY(!m_window->findChild<VarnoUpdateCheck *>()->inFlight());
        QCOMPARE(primaryText(), primary);
        QCOMPARE(this->message(), message);
        if (installed == 4) {
            QCoreApplication::sendPostedEvents();
            m_window->grab().save(QDir(shots()).filePath("06-ready,-pack-outdated.png"));
        }
    }

    // The launcher-update button: a manual check with its own messages, never an error unless
    // the check failed. This build runs on no system the published launcher is made for.
    void manualLauncherCheck_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("error");
        QTest::newRow("same launcher") << FakeReply::json(manifestJson(0, {}, BuildConfig.buildNumber)) << "У вас актуальная версия лаунчера."
                                       << false;
        QTest::newRow("newer launcher, not for this system")
            << FakeReply::json(manifestJson(0, {}, BuildConfig.buildNumber + 1)) << "Для вашей версии macOS обновлений нет." << false;
        QTest::newRow("check failed") << FakeReply::statusOnly(503) << "Не удалось проверить версию лаунчера. Попробуйте ещё раз." << true;
    }

    void manualLauncherCheck()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, message);
        QFETCH(bool, error);
        FakeReply slow = reply;
        slow.delayMs = 300;
        m_site.route("GET", "/updates/releases.json", slow);
        makeWindow(true, "Steve_TV");
        m_window->setState(VarnoWindow::Ready);
        auto *button = child<QPushButton>(m_window, "launcherUpdateButton");
        // Pressed while the check of the start is in flight: one request serves both.
        button->click();
        QCOMPARE(this->message(), QStringLiteral("Проверяем версию лаунчера…"));
        QVERIFY(!button->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(this->message(), message, 15000);
        QCOMPARE(messageIsError(), error);
        QVERIFY(button->isEnabled());
        QCOMPARE(m_site.requests("GET", "/updates/releases.json").size(), 1);
        QVERIFY(!m_host->calls.contains("triggerUpdateCheck"));
    }

    // A fresh install is at revision 0: the update to the manifest's revision follows it and
    // goes on to the launch by itself. All by keyboard: once the game has ended, the focus is
    // back on the main button.
    void installedPackIsUpdatedAndPlayed()
    {
        serveManifest(m_site, 2, {{"mods/a.jar", "alpha"}});
        m_site.route("POST", "/api/launcher/minecraft-session/",
                     FakeReply::json(QJsonDocument(QJsonObject{{"accessToken", QString::fromLatin1(Token)}, {"nickname", "Steve_TV"}})));
        makeWindow(true, "Steve_TV");
        auto *task = new HeldTask(true);
        m_host->install.reset(task);
        m_window->setState(VarnoWindow::Ready);
        activate();
        QList<int> seen;
        connect(m_window.data(), &VarnoWindow::stateChanged, this, [&](VarnoWindow::State state) { seen << int(state); });
        press(Qt::Key_Return);
        QTRY_COMPARE(m_window->state(), VarnoWindow::InstallingPack);
        const QString game = addPack();
        QVERIFY(TestFiles::write(QDir(game).filePath("config/torvella-resource-packs-v5"), "4\n"));
        task->succeed();
        QTRY_COMPARE_WITH_TIMEOUT(m_host->launches.size(), 1, 20000);
        QCOMPARE(seen, (QList<int>{7, 9, 8, 10}));
        QCOMPARE(TestFiles::read(QDir(game).filePath(".torvella-pack-revision")), QByteArray("2"));
        QCOMPARE(TestFiles::read(QDir(game).filePath("mods/a.jar")), QByteArray("alpha"));
        emit m_host->managedGameStarted();
        emit m_host->managedLaunchFinished(QString());
        QCOMPARE(m_window->state(), VarnoWindow::Ready);
        QCOMPARE(focused(), QStringLiteral("primaryButton"));
        press(Qt::Key_Space);
        QCOMPARE(m_window->state(), VarnoWindow::CheckingUpdates);
    }

    // Every failure of a pack update ends ready, with the lock released, and says why.
    void packUpdateFailures_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("error");
        QTest::newRow("lock held") << "lock" << "Не удалось начать обновление. Проверьте, не открыт ли лаунчер в другом окне.";
        QTest::newRow("game running") << "running" << "Закройте Minecraft, чтобы обновить сборку.";
        QTest::newRow("object missing") << "download" << "Не удалось скачать обновление сборки. Повторите попытку.";
        QTest::newRow("cache is a file") << "cache" << "Не удалось подготовить папку обновления. Проверьте доступ к папке игры.";
    }

    void packUpdateFailures()
    {
        QFETCH(QString, fault);
        QFETCH(QString, error);
        const QString game = addPack();
        QVERIFY(TestFiles::write(QDir(game).filePath(".torvella-pack-revision"), "1"));
        serveManifest(m_site, 2, {{"mods/a.jar", "alpha"}});
        if (fault == "download")
            m_site.route("GET", "/updates/objects/" + QCryptographicHash::hash("alpha", QCryptographicHash::Sha256).toHex(),
                         FakeReply::statusOnly(404));
        if (fault == "cache")
            QVERIFY(TestFiles::write(QDir(game).filePath(".torvella-update-cache"), "not a folder"));
        QLockFile other(QDir(game).filePath(".torvella-pack-update.lock"));
        if (fault == "lock")
            QVERIFY(other.tryLock(0));
        makeWindow(true, "Steve_TV");
        if (fault == "running")
            m_window->installedPack()->setRunning(true);
        m_window->setState(VarnoWindow::Ready);
        child<QPushButton>(m_window, "primaryButton")->click();
        QTRY_COMPARE_WITH_TIMEOUT(message(), error, 15000);
        QCOMPARE(m_window->state(), VarnoWindow::Ready);
        QVERIFY(messageIsError());
        QCOMPARE(TestFiles::read(QDir(game).filePath(".torvella-pack-revision")), QByteArray("1"));
        other.unlock();
        QVERIFY(!QFileInfo::exists(QDir(game).filePath(".torvella-pack-update.lock")));
        QVERIFY(!m_host->calls.contains("requestMinecraftSession"));
    }

    // The box that stops the game for a newer launcher, and where its button leads: the
    // self-updater when the build has one, else the site's download page.
    void launcherUpdateIsRequired_data()
    {
        QTest::addColumn<bool>("updater");
        QTest::addColumn<bool>("accept");
        QTest::newRow("self-updater") << true << true;
        QTest::newRow("download page") << false << true;
        QTest::newRow("later") << true << false;
    }

    void launcherUpdateIsRequired()
    {
        QFETCH(bool, updater);
        QFETCH(bool, accept);
        serveManifest(m_site, 0, {}, BuildConfig.buildNumber + 1);
        makeWindow(true, "Steve_TV");
        m_host->updater = updater;
        m_window->setState(VarnoWindow::Ready);
        QTRY_VERIFY(!m_site.requests("GET", "/updates/releases.json").isEmpty());
        QTRY_VERIFY(!m_window->findChild<VarnoUpdateCheck *>()->inFlight());
        QStringList boxes;
        answerNextBox(accept ? "Обновить лаунчер" : "Позже", "launcher-update-required.png", boxes);
        m_window->requireLauncherUpdate();
        QCOMPARE(boxes, QStringList{"Доступно обновление / Вышла новая версия Torvella Varno. Обновите лаунчер, чтобы начать игру. / "
                                    "Обновить лаунчер / #c9e5a8 icon"});
        QCOMPARE(m_window->state(), VarnoWindow::Ready);
        QCOMPARE(message(), QStringLiteral("Обновите лаунчер до версии %1, чтобы начать игру.").arg(BuildConfig.buildNumber + 1));
        QVERIFY(!messageIsError());
        QCOMPARE(m_host->calls.contains("triggerUpdateCheck"), accept && updater);
        QCOMPARE(m_host->opened, accept && !updater ? QList<QUrl>{QUrl(m_site.baseUrl() + "/download/")} : QList<QUrl>{});
        QVERIFY(!m_host->calls.contains("requestMinecraftSession"));
    }
    // Closing the window while the pack update downloads aborts it and closes the window; the
    // folder keeps its revision and the lock is released.
    void closingDuringAPackUpdate()
    {
        const QString game = addPack();
        QVERIFY(TestFiles::write(QDir(game).filePath(".torvella-pack-revision"), "1"));
        serveManifest(m_site, 2, {{"mods/a.jar", "alpha"}});
        FakeReply silent;
        silent.delivery = FakeReply::Delivery::Silent;
        m_site.route("GET", "/updates/objects/" + QCryptographicHash::hash("alpha", QCryptographicHash::Sha256).toHex(), silent);
        makeWindow(true, "Steve_TV");
        m_window->setState(VarnoWindow::Ready);
        child<QPushButton>(m_window, "primaryButton")->click();
        QTRY_COMPARE_WITH_TIMEOUT(m_window->state(), VarnoWindow::UpdatingPack, 15000);
        QTRY_VERIFY(!m_site.requests("GET", "/updates/objects/" + QCryptographicHash::hash("alpha", QCryptographicHash::Sha256).toHex())
                         .isEmpty());
        QSignalSpy closing(m_window.data(), &VarnoWindow::isClosing);
        QVERIFY(m_window->close());
        QCOMPARE(closing.count(), 1);
        QTRY_VERIFY(m_window.isNull());
        QCOMPARE(TestFiles::read(QDir(game).filePath(".torvella-pack-revision")), QByteArray("1"));
        QVERIFY(!QFileInfo::exists(QDir(game).filePath(".torvella-pack-update.lock")));
    }
};

QTEST_MAIN(VarnoWindowTest)
#include "tst_VarnoWindow.moc"
