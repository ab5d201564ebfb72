#include "VarnoWindow.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFuture>
#include <QFutureWatcher>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include "branded/VarnoBrandingTextures.h"
#include "core/Config.h"
#include "ui/icons/IconUtils.h"

namespace {

// The picture panel: the valley behind a dark gradient, with rounded corners. The picture is
// decoded on a worker once the panel's first frame is out; that frame shows the panel's own
// colour under the same gradient. So the first frame neither shares the processor with the
// decode nor, when the decode is quick, waits for the picture's scaling. The picture takes no
// part in the layout: its arrival repaints the panel and moves nothing. It is scaled once for
// each size the panel takes: scaling it on every paint cost a good part of a frame.
class Landscape final : public QWidget {
public:
    explicit Landscape(QWidget *parent) : QWidget(parent)
    {
        QObject::connect(&m_decoding, &QFutureWatcher<QImage>::finished, this, [this] {
            m_full = m_decoding.result();
            m_pictureFor = QSize();
            update();
        });
    }
    ~Landscape() override { m_decoding.waitForFinished(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_decodeAsked) {
            m_decodeAsked = true;
            // Queued behind the rest of this frame.
            QTimer::singleShot(0, this, [this] {
                m_decoding.setFuture(QtConcurrent::run([] {
                    QImage image(QStringLiteral(":/varno/valley.jpg"));
                    return image.convertToFormat(QImage::Format_RGB32);
                }));
            });
        }
        const int w = width();
        const int h = height();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath frame;
        frame.addRoundedRect(QRectF(0, 0, w - 1, h - 1), 14, 14);
        painter.setClipPath(frame);
        painter.fillRect(rect(), QColor("#141414"));
        const QPixmap &picture = pictureFor(size(), devicePixelRatioF());
        if (!picture.isNull()) {
            const QSize shown = (QSizeF(picture.size()) / picture.devicePixelRatio()).toSize();
            painter.drawPixmap(QRect(QPoint((w - shown.width()) / 2, (h - shown.height()) / 2), shown), picture);
        }
        QLinearGradient shade(0, h, w, 0);
        shade.setColorAt(0, QColor(10, 10, 10, 248));
        shade.setColorAt(0.45, QColor(10, 10, 10, 145));
        shade.setColorAt(1, QColor(10, 10, 10, 35));
        painter.fillRect(rect(), shade);
        painter.setPen(QColor("#444443"));
        painter.drawPath(frame);
    }

private:
    // The picture covering a panel of this size, cropped by the panel's frame; null while the
    // decode runs.
    const QPixmap &pictureFor(const QSize &panel, qreal ratio)
    {
        const QSize wanted = (QSizeF(panel) * ratio).toSize();
        if (m_pictureFor == wanted && m_pictureRatio == ratio)
            return m_picture;
        m_pictureFor = wanted;
        m_pictureRatio = ratio;
        m_picture = m_full.isNull() || wanted.isEmpty()
                        ? QPixmap()
                        : QPixmap::fromImage(m_full.scaled(wanted, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
        m_picture.setDevicePixelRatio(ratio);
        return m_picture;
    }

    QFutureWatcher<QImage> m_decoding;
    bool m_decodeAsked = false;
    QImage m_full;
    QPixmap m_picture;
    QSize m_pictureFor;
    qreal m_pictureRatio = 0;
};

// A text label that measures a line it does not wrap once. QLabel finds its size hint and its
// minimum size hint by laying its text out three times over, at no width, at the widest and at a
// guessed one, which for a text that never wraps is three times the same shaping; the window's
// labels were shaped some forty times before the first frame for a dozen texts. The size is the
// one QLabel gives, taken from the same one layout, and kept until what it depends on changes.
// Wrapped texts, rich texts, pictures, indents and mnemonics go QLabel's own way.
class MeasuredLabel : public QLabel {
public:
    using QLabel::QLabel;

    QSize sizeHint() const override
    {
        if (const std::optional<QSize> size = lineSize())
            return *size;
        return QLabel::sizeHint();
    }

    QSize minimumSizeHint() const override
    {
        if (const std::optional<QSize> size = lineSize())
            return *size;
        return QLabel::minimumSizeHint();
    }

    // QLabel lays a wrapped text out anew for each width it is asked about, and the layouts ask
    // about the same few widths again on their way to the geometry: nine questions about four
    // widths before the first frame, some 270,000 instructions each. Each width's answer is the
    // one QLabel gives, kept until what QLabel's answer depends on changes.
    int heightForWidth(int width) const override
    {
        keepIfUnchanged();
        for (const auto &[asked, height] : std::as_const(m_heights)) {
            if (asked == width)
                return height;
        }
        const int height = QLabel::heightForWidth(width);
        // A window dragged wider and narrower asks about every width on the way: only the last
        // few are worth keeping.
        if (m_heights.size() == 8)
            m_heights.removeFirst();
        m_heights.append({width, height});
        return height;
    }

protected:
    void changeEvent(QEvent *event) override
    {
        QLabel::changeEvent(event);
        // A new style or screen can change what QLabel measures with beyond what the record holds.
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange || event->type() == QEvent::LayoutDirectionChange)
            forget();
    }

private:
    // Everything the kept sizes depend on.
    struct Inputs {
        QString text;
        QFont font;
        int dpi = 0;
        QMargins margins;
        int frame = 0;
        QSize minimum;
        int alignment = 0;
        bool wordWrap = false;
        int indent = 0;
        int margin = 0;
        Qt::TextFormat format = Qt::AutoText;
        bool buddy = false;
        qint64 pixmap = 0;
        bool operator==(const Inputs &) const = default;
    };

    // Drops the kept sizes when anything they were measured with has changed since.
    void keepIfUnchanged() const
    {
        Inputs now{text(),         font(),       logicalDpiY(), contentsMargins(), frameWidth(),
                   minimumSize(),  int(alignment()), wordWrap(), indent(),      margin(),
                   textFormat(),   buddy() != nullptr, pixmap().cacheKey()};
        if (m_inputs && *m_inputs == now)
            return;
        forget();
        m_inputs = std::move(now);
    }

    void forget() const
    {
        m_inputs.reset();
        m_lineSize = QSize();
        m_heights.clear();
    }

    std::optional<QSize> lineSize() const
    {
        ensurePolished();
        if (wordWrap() || textFormat() != Qt::PlainText || buddy() || indent() >= 0 || margin() != 0 || frameWidth() != 0
            || !pixmap().isNull())
            return std::nullopt;
        keepIfUnchanged();
        if (!m_lineSize.isValid()) {
            const QString shown = text();
            const QMargins margins = contentsMargins();
            const int flags = int(QStyle::visualAlignment(shown.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight, alignment())
                                  & ~(Qt::AlignVCenter | Qt::AlignHCenter))
                              | Qt::TextExpandTabs;
            const int width = 2000 - (margins.left() + margins.right());
            const QRect bounds = QFontMetrics(font()).boundingRect(0, 0, width, 2000, flags, shown);
            m_lineSize = (bounds.size() + QSize(margins.left() + margins.right(), margins.top() + margins.bottom())).expandedTo(minimumSize());
        }
        return m_lineSize;
    }

    mutable std::optional<Inputs> m_inputs;
    mutable QSize m_lineSize;
    mutable QList<std::pair<int, int>> m_heights;
};

// A line that shows its whole text when it fits and elides it only when it does not, at the
// width the layout gives it.
class ElidingLabel final : public MeasuredLabel {
public:
    using MeasuredLabel::MeasuredLabel;

    void setFullText(const QString &text)
    {
        m_fullText = text;
        elide();
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        MeasuredLabel::resizeEvent(event);
        elide();
    }

    void changeEvent(QEvent *event) override
    {
        MeasuredLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange)
            elide();
    }

private:
    void elide() { setText(fontMetrics().elidedText(m_fullText, Qt::ElideRight, contentsRect().width())); }

    QString m_fullText;
};

// A headline that keeps its full size where its lines fit and, where the layout gives it less
// width, steps its font down a point at a time until every line fits: it never clips a line.
class FittingLabel final : public MeasuredLabel {
public:
    explicit FittingLabel(const QString &text, QWidget *parent) : MeasuredLabel(text, parent)
    {
        // The width is the panel's; only the lines' height follows the font.
        setSizePolicy(QSizePolicy::Ignored, sizePolicy().verticalPolicy());
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        MeasuredLabel::resizeEvent(event);
        fit();
    }

private:
    void fit()
    {
        if (m_fullSize == 0)
            m_fullSize = font().pointSize();
        const QStringList lines = text().split(QLatin1Char('\n'));
        const int room = contentsRect().width();
        QFont fitted = font();
        for (int size = m_fullSize; size >= 1; --size) {
            fitted.setPointSize(size);
            const QFontMetrics metrics(fitted);
            if (std::all_of(lines.cbegin(), lines.cend(), [&](const QString &line) { return metrics.horizontalAdvance(line) <= room; }))
                break;
        }
        if (fitted.pointSize() != font().pointSize())
            setFont(fitted);
    }

    int m_fullSize = 0;
};

// Under the window's style sheet a widget does not take its parent's font when it is made, only
// once it is polished: the brand family is set on each text's own widget, so that what the
// layout measures before the first frame is the font that is drawn, and no other font is
// resolved for it.
void useBrandFamily(QWidget *widget)
{
    if (const QString family = VarnoBrandingTextures::brandFamily(); !family.isEmpty()) {
        QFont font = widget->font();
        font.setFamily(family);
        widget->setFont(font);
    }
}

template <typename Label = MeasuredLabel>
Label *makeLabel(const QString &text, int pointSize, int weight, QWidget *parent)
{
    auto *label = new Label(text, parent);
    label->setTextFormat(Qt::PlainText);
    useBrandFamily(label);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setWeight(QFont::Weight(weight));
    label->setFont(font);
    return label;
}

QPushButton *makeButton(const QString &text, const char *property, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setCursor(Qt::PointingHandCursor);
    useBrandFamily(button);
    if (property)
        button->setProperty(property, true);
    return button;
}

// A dialog is a window of its own: the style sheet gives it the application's font, so the
// brand family is set on each of its widgets.
void useBrandFont(QWidget *dialog)
{
    for (QWidget *widget : dialog->findChildren<QWidget *>())
        useBrandFamily(widget);
}

// The style sheet's colours that the drawn icons share: the accent, the error text and the ink
// of the primary button.
const QColor AccentColour(0xc9, 0xe5, 0xa8);
const QColor WarningColour(0xff, 0xac, 0xac);
const QColor InkColour(0x11, 0x11, 0x11);

// A message box's icon in the window's flat look, drawn at the screen's scale: a disc with an
// "i" for a notice, a rounded triangle with an "!" for a warning.
QPixmap boxIcon(bool warning, qreal ratio)
{
    constexpr int Side = 40;
    QPixmap pixmap(QSize(Side, Side) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    if (warning) {
        // The wide round-joined outline rounds the triangle's corners.
        painter.setPen(QPen(WarningColour, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(WarningColour);
        painter.drawPolygon(QPolygonF{QPointF(20, 6), QPointF(35.5, 32.5), QPointF(4.5, 32.5)});
        painter.setPen(Qt::NoPen);
        painter.setBrush(InkColour);
        painter.drawRoundedRect(QRectF(18.25, 13.5, 3.5, 11), 1.75, 1.75);
        painter.drawEllipse(QPointF(20, 28.5), 2, 2);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(AccentColour);
        painter.drawEllipse(QRectF(2, 2, 36, 36));
        painter.setBrush(InkColour);
        painter.drawEllipse(QPointF(20, 12.5), 2.25, 2.25);
        painter.drawRoundedRect(QRectF(18.25, 17, 3.5, 13), 1.75, 1.75);
    }
    return pixmap;
}

// The names that a line break must never part, each held together by no-break spaces.
QString keepNamesWhole(QString text)
{
    for (const char *name : {"Java 8", "Torvella Varno", "Torvella ID"})
        text.replace(QLatin1String(name), QString::fromLatin1(name).replace(QLatin1Char(' '), QChar::Nbsp));
    return text;
}

// Each paragraph with its last two words held together, so that none ends on a word alone.
QString withoutLoneLastWords(const QString &text)
{
    QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (QString &paragraph : paragraphs) {
        if (const qsizetype space = paragraph.lastIndexOf(QLatin1Char(' ')); space > 0)
            paragraph[space] = QChar::Nbsp;
    }
    return paragraphs.join(QLatin1Char('\n'));
}

// After a change of the properties the style sheet keys on, so that its rules apply at once.
void repolish(QWidget *widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

}  // namespace

VarnoWindow::VarnoWindow(VarnoWindowHost *host) : QWidget(nullptr), m_flow(new VarnoFlow(host, this))
{
    build();
    follow();
    // The first frame shows the first state; the server status and the update check go out
    // once it is on the screen (event()), so that neither the requests nor their answers hold
    // it up.
    m_flow->begin();
}

VarnoWindow::~VarnoWindow() = default;

QImage VarnoWindow::headerPicture()
{
    // In the pixel format a pixmap takes, so that the picture is scaled as a pixmap of it was.
    // A caller that comes while another makes it waits for that one.
    static const QImage picture = IconUtils::readOwnPng(QStringLiteral(":/varno/icon.png"))
                                      .convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                      .scaled(36, 36, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return picture;
}

void VarnoWindow::build()
{
    setObjectName(QStringLiteral("varnoWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(BuildConfig.testProfile ? tr("Torvella Varno — Тест") : QStringLiteral("Torvella Varno"));
    if (const QString family = VarnoBrandingTextures::brandFamily(); !family.isEmpty()) {
        QFont windowFont = font();
        windowFont.setFamily(family);
        setFont(windowFont);
    }
    resize(1060, 655);
    setMinimumSize(790, 585);
    if (QFile sheet(QStringLiteral(":/varno/varno.qss")); sheet.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(sheet.readAll()));

    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(16, 16, 16, 16);
    outer->setSpacing(12);
    auto *landscape = new Landscape(this);
    landscape->setObjectName(QStringLiteral("landscape"));
    auto *gamePanel = new QWidget(this);
    gamePanel->setObjectName(QStringLiteral("gamePanel"));
    gamePanel->setAttribute(Qt::WA_StyledBackground);
    gamePanel->setMinimumWidth(355);
    outer->addWidget(landscape, 5);
    outer->addWidget(gamePanel, 4);

    auto *picture = new QVBoxLayout(landscape);
    picture->setContentsMargins(34, 30, 30, 33);
    picture->setSpacing(10);
    auto *header = new QHBoxLayout;
    auto *headerIcon = new QLabel(landscape);
    headerIcon->setPixmap(QPixmap::fromImage(headerPicture()));
    header->addWidget(headerIcon);
    header->addSpacing(4);
    header->addWidget(makeLabel(QStringLiteral("Torvella Varno"), 15, 600, landscape));
    header->addStretch();
    picture->addLayout(header);
    picture->addStretch();
    auto *banner = makeLabel(QStringLiteral("TORVELLA VARNO SARNEL"), 10, 600, landscape);
    QFont bannerFont = banner->font();
    bannerFont.setLetterSpacing(QFont::AbsoluteSpacing, 2.0);
    banner->setFont(bannerFont);
    banner->setProperty("accent", true);
    picture->addWidget(banner);
    auto *headline = makeLabel<FittingLabel>(tr("С нуля до") + QLatin1Char('\n') + tr("своей фабрики"), 36, 700, landscape);
    headline->setObjectName(QStringLiteral("headline"));
    picture->addWidget(headline);
    // Like the headline, its two lines step down a point rather than break in the smallest
    // window, where a wrap left "Строй базу," alone on a line.
    auto *text = makeLabel<FittingLabel>(withoutLoneLastWords(tr("Строй базу, автоматизируй производство") + QLatin1Char('\n')
                                                              + tr("и исследуй новые миры с друзьями.")),
                                         12, 400, landscape);
    text->setWordWrap(true);
    picture->addWidget(text);

    auto *panel = new QVBoxLayout(gamePanel);
    // Slimmer at the top and bottom than at the sides: the smallest window needs the height for
    // the gaps between the card, the heading, the message and the bar.
    panel->setContentsMargins(29, 22, 29, 18);
    panel->setSpacing(10);

    auto *account = new QFrame(gamePanel);
    account->setObjectName(QStringLiteral("account"));
    auto *accountRow = new QHBoxLayout(account);
    accountRow->setContentsMargins(13, 9, 10, 9);
    accountRow->setSpacing(10);
    auto *accountText = new QVBoxLayout;
    accountText->setSpacing(3);
    accountText->addWidget(makeLabel(QStringLiteral("Torvella ID"), 11, 600, account));
    m_accountName = makeLabel<ElidingLabel>(QString(), 10, 400, account);
    m_accountName->setProperty("muted", true);
    // The name takes the room the card has, not the room its whole text would like.
    m_accountName->setSizePolicy(QSizePolicy::Ignored, m_accountName->sizePolicy().verticalPolicy());
    accountText->addWidget(m_accountName);
    accountRow->addLayout(accountText, 1);
    m_accountButton = makeButton(QString(), "quiet", account);
    // The button's two words take the same room, so that the name beside it keeps its width.
    int accountButtonWidth = 0;
    for (State shown : {WaitingForBrowser, Ready}) {
        m_accountButton->setText(VarnoFlow::controlsOf(shown).accountText);
        accountButtonWidth = std::max(accountButtonWidth, m_accountButton->sizeHint().width());
    }
    m_accountButton->setMinimumWidth(accountButtonWidth);
    accountRow->addWidget(m_accountButton, 0, Qt::AlignVCenter);
    panel->addWidget(account);
    // The card and the server's heading stay apart when the window leaves no room to stretch.
    panel->addSpacing(6);
    panel->addStretch(2);
    auto *serverHeading = makeLabel(tr("Игровой сервер"), 25, 700, gamePanel);
    serverHeading->setObjectName(QStringLiteral("serverHeading"));
    panel->addWidget(serverHeading);
    m_serverChoice = new QRadioButton(QStringLiteral("Torvella Varno"), gamePanel);
    m_serverChoice->setCursor(Qt::PointingHandCursor);
    useBrandFamily(m_serverChoice);
    m_serverChoice->setChecked(true);
    m_serverChoice->setObjectName(QStringLiteral("serverChoice"));
    m_serverChoice->setProperty("reach", QStringLiteral("unknown"));
    panel->addWidget(m_serverChoice);
    m_serverStatus = makeLabel(tr("Проверяем сервер…"), 11, 600, gamePanel);
    m_serverStatus->setProperty("muted", true);
    panel->addWidget(m_serverStatus);
    m_serverDetails = makeLabel(QString(), 10, 400, gamePanel);
    m_serverDetails->setProperty("muted", true);
    panel->addWidget(m_serverDetails);
    panel->addStretch(3);

    m_message = makeLabel(QString(), 11, 400, gamePanel);
    m_message->setWordWrap(true);
    m_message->setMinimumHeight(3 * QFontMetrics(m_message->font()).lineSpacing());
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    panel->addWidget(m_message);
    // The message's last line keeps clear of the bar under it.
    panel->addSpacing(4);
    m_progress = new QProgressBar(gamePanel);
    m_progress->setTextVisible(false);
    m_progress->setObjectName(QStringLiteral("progress"));
    m_progress->setAccessibleName(tr("Ход подготовки игры"));
    panel->addWidget(m_progress);
    m_primaryButton = makeButton(QString(), "primary", gamePanel);
    // Marked as the window's default button; keyPressEvent gives it Return and Enter.
    m_primaryButton->setDefault(true);
    panel->addWidget(m_primaryButton);
    m_launcherUpdateButton = makeButton(tr("Проверить обновление лаунчера"), "quiet", gamePanel);
    panel->addWidget(m_launcherUpdateButton);
    m_nicknameButton = makeButton(tr("Проверить игровой ник"), "quiet", gamePanel);
    panel->addWidget(m_nicknameButton);

    auto *bottom = new QHBoxLayout;
    // The quiet buttons' padding already parts their texts; a narrow gap lets the three keep
    // their whole texts in the smallest panel.
    bottom->setSpacing(4);
    auto *siteButton = makeButton(tr("Сайт сервера ↗"), "quiet", gamePanel);
    siteButton->setObjectName(QStringLiteral("siteButton"));
    bottom->addWidget(siteButton);
    bottom->addStretch();
    auto *settingsButton = makeButton(tr("Настройки"), "quiet", gamePanel);
    settingsButton->setObjectName(QStringLiteral("settingsButton"));
    bottom->addWidget(settingsButton);
    m_logButton = makeButton(tr("Журнал"), "quiet", gamePanel);
    m_logButton->setObjectName(QStringLiteral("logButton"));
    bottom->addWidget(m_logButton);
    panel->addLayout(bottom);

    // What a state hides keeps its room, so that no block of the panel moves between states.
    for (QWidget *changing : QList<QWidget *>{m_accountButton, m_progress, m_launcherUpdateButton, m_nicknameButton}) {
        QSizePolicy policy = changing->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        changing->setSizePolicy(policy);
    }

    m_primaryButton->setObjectName(QStringLiteral("primaryButton"));
    m_accountButton->setObjectName(QStringLiteral("accountButton"));
    m_nicknameButton->setObjectName(QStringLiteral("nicknameButton"));
    m_launcherUpdateButton->setObjectName(QStringLiteral("launcherUpdateButton"));
    m_message->setObjectName(QStringLiteral("message"));
    m_accountName->setObjectName(QStringLiteral("accountName"));
    m_serverDetails->setObjectName(QStringLiteral("serverDetails"));
    m_serverStatus->setObjectName(QStringLiteral("serverStatus"));

    // Tab walks the panel as it is read, from the account at the top to the links at the bottom.
    const QList<QWidget *> readingOrder{m_accountButton,        m_serverChoice, m_primaryButton, m_launcherUpdateButton,
                                        m_nicknameButton,       siteButton,     settingsButton,  m_logButton};
    for (qsizetype i = 1; i < readingOrder.size(); ++i)
        setTabOrder(readingOrder[i - 1], readingOrder[i]);

    connect(m_launcherUpdateButton, &QPushButton::clicked, m_flow, &VarnoFlow::checkLauncherUpdate);
    connect(m_nicknameButton, &QPushButton::clicked, m_flow, &VarnoFlow::refreshPlayerProfile);
    connect(settingsButton, &QPushButton::clicked, this, &VarnoWindow::openSettings);
    connect(siteButton, &QPushButton::clicked, m_flow, [this] { m_flow->openSite(QString()); });
    connect(m_logButton, &QPushButton::clicked, m_flow, &VarnoFlow::openLog);
    connect(m_primaryButton, &QPushButton::clicked, m_flow, &VarnoFlow::primaryAction);
    connect(m_accountButton, &QPushButton::clicked, m_flow, &VarnoFlow::accountAction);
}

void VarnoWindow::follow()
{
    connect(m_flow, &VarnoFlow::stateChanged, this, &VarnoWindow::present);
    connect(m_flow, &VarnoFlow::stateChanged, this, &VarnoWindow::stateChanged);
    connect(m_flow, &VarnoFlow::primaryTextChanged, m_primaryButton, &QPushButton::setText);
    connect(m_flow, &VarnoFlow::messageChanged, this, &VarnoWindow::showMessage);
    connect(m_flow, &VarnoFlow::progressChanged, this, &VarnoWindow::showProgress);
    connect(m_flow, &VarnoFlow::accountChanged, this, [this](const QString &name, const QString &toolTip) {
        m_accountName->setToolTip(toolTip);
        static_cast<ElidingLabel *>(m_accountName)->setFullText(name);
    });
    connect(m_flow, &VarnoFlow::packStatusChanged, m_serverDetails, &QLabel::setText);
    connect(m_flow, &VarnoFlow::launcherUpdateOfferChanged, this, [this](const QString &text, bool shown, bool enabled) {
        changeControls(false, [this, &text, shown, enabled] {
            m_launcherUpdateButton->setText(text);
            m_launcherUpdateButton->setVisible(shown);
            m_launcherUpdateButton->setEnabled(enabled);
        });
    });
    connect(m_flow, &VarnoFlow::serverStatusChanged, this, &VarnoWindow::showServerStatus);
    connect(m_flow, &VarnoFlow::attentionWanted, this, &VarnoWindow::attend);
    m_flow->setAsker([this](const VarnoFlow::Question &question) { return ask(question); });
}

void VarnoWindow::present(State state)
{
    const bool newState = m_presented != int(state);
    m_presented = int(state);
    changeControls(newState, [this, state] {
        const VarnoFlow::Controls controls = VarnoFlow::controlsOf(state);
        m_accountButton->setVisible(controls.accountShown);
        m_accountButton->setText(controls.accountText);
        m_primaryButton->setEnabled(controls.primaryEnabled);
        m_nicknameButton->setVisible(controls.nicknameShown);
        m_serverChoice->setEnabled(controls.serverChoiceEnabled);
        m_progress->setVisible(controls.progressShown);
        m_progress->setRange(0, 0);
    });
}

// Qt hands the focus of a control that is disabled or hidden to the next one in the chain, which
// would leave Space and Return on whatever follows (the site's link). Instead, a new state and
// a control taken from under the focus both bring the focus to the main button; while that is
// disabled, the focus waits on the log's button: a control the player sees the ring on, which
// changes nothing, and the log is what there is to look at while the work runs.
void VarnoWindow::changeControls(bool newState, const std::function<void()> &change)
{
    QWidget *had = focusWidget();
    change();
    const bool displaced = had && (!had->isEnabled() || !had->isVisibleTo(this));
    if (!newState && !displaced)
        return;
    if (m_primaryButton->isEnabled())
        m_primaryButton->setFocus(Qt::OtherFocusReason);
    else if (displaced || !had)
        m_logButton->setFocus(Qt::OtherFocusReason);
}

void VarnoWindow::showMessage(const QString &text, bool error)
{
    m_message->setProperty("error", error);
    m_message->setProperty("muted", !error);
    repolish(m_message);
    m_message->setText(keepNamesWhole(text));
}

void VarnoWindow::showProgress(qint64 done, qint64 total)
{
    // Nothing done yet tells the player nothing: the bar moves as busy until the first step.
    if (total <= 0 || done <= 0) {
        m_progress->setRange(0, 0);
        return;
    }
    m_progress->setRange(0, 100);
    m_progress->setValue(int(std::clamp(double(done) * 100.0 / double(total), 0.0, 100.0)));
}

void VarnoWindow::showServerStatus(const QString &text, VarnoServerStatus::Reach reach)
{
    const bool online = reach == VarnoServerStatus::Reach::Online;
    m_serverStatus->setProperty("accent", online);
    m_serverStatus->setProperty("muted", !online);
    repolish(m_serverStatus);
    m_serverStatus->setText(text);
    // The dot beside the server's name: neutral until the site has said whether it is up.
    m_serverChoice->setProperty("reach", online                                   ? QStringLiteral("online")
                                         : reach == VarnoServerStatus::Reach::Offline ? QStringLiteral("offline")
                                                                                      : QStringLiteral("unknown"));
    repolish(m_serverChoice);
}

void VarnoWindow::attend(VarnoFlow::Attention attention)
{
    switch (attention) {
    case VarnoFlow::Attention::BringForward:
        showNormal();
        raise();
        activateWindow();
        break;
    case VarnoFlow::Attention::ShowIfHidden:
        if (isHidden())
            show();
        return;
    case VarnoFlow::Attention::FocusPrimary:
        break;
    }
    m_primaryButton->setFocus();
}

bool VarnoWindow::ask(const VarnoFlow::Question &question)
{
    const bool launcherUpdate = question.kind == VarnoFlow::Question::Kind::LauncherUpdateRequired;
    QMessageBox box(launcherUpdate ? QMessageBox::Information : QMessageBox::Warning, question.title, keepNamesWhole(question.text),
                    QMessageBox::NoButton, this);
    box.setObjectName(launcherUpdate ? QStringLiteral("launcherUpdateRequired") : QStringLiteral("resourcePacksWarning"));
    box.setIconPixmap(boxIcon(!launcherUpdate, devicePixelRatioF()));
    auto *accept = box.addButton(question.acceptText, QMessageBox::AcceptRole);
    auto *reject = box.addButton(question.rejectText, QMessageBox::RejectRole);
    box.setDefaultButton(question.acceptIsDefault ? accept : reject);
    useBrandFont(&box);
    box.exec();
    return box.clickedButton() == accept;
}

bool VarnoWindow::event(QEvent *event)
{
    if (event->type() == QEvent::Paint && !m_checksQueued) {
        m_checksQueued = true;
        // Queued behind the rest of the frame: the children's paint and the flush.
        QTimer::singleShot(0, m_flow, &VarnoFlow::startChecks);
    }
    return QWidget::event(event);
}

void VarnoWindow::closeEvent(QCloseEvent *event)
{
    switch (m_flow->closeRequested()) {
    case VarnoFlow::CloseAnswer::Hide:
        hide();
        event->ignore();
        return;
    case VarnoFlow::CloseAnswer::Stay:
        event->ignore();
        return;
    case VarnoFlow::CloseAnswer::Close:
        emit isClosing();
        event->accept();
        return;
    }
}

void VarnoWindow::keyPressEvent(QKeyEvent *event)
{
    const bool enter = (event->key() == Qt::Key_Return && event->modifiers() == Qt::NoModifier)
                       || (event->key() == Qt::Key_Enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier);
    if (!enter) {
        QWidget::keyPressEvent(event);
        return;
    }
    // As in a dialog: a focused button takes Return itself, every other control hands it to the
    // default button.
    auto *focused = qobject_cast<QPushButton *>(focusWidget());
    QPushButton *pressed = focused ? focused : m_primaryButton;
    if (pressed->isEnabled() && pressed->isVisible())
        pressed->click();
    event->accept();
}

void VarnoWindow::openSettings()
{
    const VarnoFlow::GameSettings current = m_flow->gameSettings();
    const MemoryFigures figures = m_flow->machineMemoryFigures();

    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("varnoSettings"));
    dialog.setWindowTitle(tr("Настройки"));
    dialog.setMinimumWidth(470);
    auto *layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(24, 22, 24, 20);
    layout->setSpacing(12);
    layout->addWidget(makeLabel(tr("Настройки игры"), 21, 700, &dialog));

    auto *memoryRow = new QHBoxLayout;
    auto *memoryLabel = makeLabel(tr("Память Minecraft"), 12, 600, &dialog);
    auto *memory = new QSpinBox(&dialog);
    memory->setRange(1024, figures.maximum);
    memory->setSingleStep(512);
    memory->setSuffix(tr(" МБ"));
    memory->setValue(current.maxMemory);
    memoryLabel->setBuddy(memory);
    memory->setAccessibleName(memoryLabel->text());
    memoryRow->addWidget(memoryLabel);
    memoryRow->addStretch();
    memoryRow->addWidget(memory);
    layout->addLayout(memoryRow);

    auto *hint = makeLabel(tr("Рекомендуется %1 МБ. Изменения применятся при следующем запуске.").arg(figures.recommended), 11, 400, &dialog);
    hint->setProperty("muted", true);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    auto *fullscreen = new QCheckBox(tr("Запускать в полноэкранном режиме"), &dialog);
    fullscreen->setChecked(current.fullscreen);
    layout->addWidget(fullscreen);

    auto *buttons = new QDialogButtonBox(&dialog);
    auto *defaults = buttons->addButton(tr("По умолчанию"), QDialogButtonBox::ResetRole);
    buttons->addButton(tr("Отмена"), QDialogButtonBox::RejectRole);
    buttons->addButton(makeButton(tr("Сохранить"), "primary", &dialog), QDialogButtonBox::AcceptRole);
    layout->addWidget(buttons);
    connect(defaults, &QPushButton::clicked, &dialog, [memory, fullscreen, figures] {
        memory->setValue(figures.recommended);
        fullscreen->setChecked(false);
    });
    useBrandFont(&dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    if (dialog.exec() == QDialog::Accepted)
        m_flow->saveGameSettings({memory->value(), fullscreen->isChecked()});
}
