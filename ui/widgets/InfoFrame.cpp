/*
 * Shows the details of a selected mod or pack: picture, title, description, licence and issue
 * tracker. The updateWith methods turn the item's texts into HTML, and the setters put them into
 * labels, hide the empty ones and hide the whole frame when no text is left. Long descriptions and
 * licences are cut and end in a link that opens the full text in a message box. After each change
 * of text, size or scroll position, keepLinesWhole() masks lines that the edge of the visible part
 * cuts through.
 */
#include "InfoFrame.h"

#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

#include "ui/desktop/DesktopServices.h"
#include "content/DataPack.h"
#include "content/Mod.h"
#include "content/Resource.h"
#include "content/ResourcePack.h"
#include "content/TexturePack.h"
#include "net/SecureAddress.h"
#include "ui/messagebox/CustomMessageBox.h"

namespace {

// Longer texts are cut; the documents count their closing paragraph separator too.
constexpr int cutCount = 291;
// A cursor position in the laid-out document: characters 0 to 289 stay.
constexpr int descriptionCutPosition = 290;
// With the three dots this makes 290 characters, the longest licence text that is shown whole.
constexpr int licenseCutLength = 287;
// onLinkActivated() compares with this target by its text, so the two must change together. Both
// long labels use it.
const QString ellipsisLink = QStringLiteral("<a href=\"#mod_desc\">...</a>");

// Escapes nothing: both arguments must be fit for HTML already.
QString link(const QString &url, const QString &text)
{
    return QStringLiteral("<a href=\"") + url + QStringLiteral("\">") + text + QStringLiteral("</a>");
}

// A link only to a web address; anything else stays as text, so a pack cannot make the frame
// open a local file or another program.
QString webLink(const QString &url, const QString &textHtml)
{
    // The encoded form is what is checked and also what is linked, so the test and the click see
    // the same address. It is escaped afterwards because a query may hold an ampersand. The text
    // is inserted as it comes and must be HTML.
    const QString encoded = QString::fromLatin1(QUrl(url, QUrl::TolerantMode).toEncoded(QUrl::FullyEncoded));
    if (!SecureAddress::isWebLink(encoded))
        return textHtml;
    return link(encoded.toHtmlEscaped(), textHtml);
}

// An empty result means "no colour code", which renderCodes() relies on to try the tags next.
// Codes are matched in lower case: 'a' is a colour, 'A' is not.
QString colourOf(QChar code)
{
    switch (code.unicode()) {
        case '0': return QStringLiteral("#000000");
        case '1': return QStringLiteral("#0000AA");
        case '2': return QStringLiteral("#00AA00");
        case '3': return QStringLiteral("#00AAAA");
        case '4': return QStringLiteral("#AA0000");
        case '5': return QStringLiteral("#AA00AA");
        case '6': return QStringLiteral("#FFAA00");
        case '7': return QStringLiteral("#AAAAAA");
        case '8': return QStringLiteral("#555555");
        case '9': return QStringLiteral("#5555FF");
        case 'a': return QStringLiteral("#55FF55");
        case 'b': return QStringLiteral("#55FFFF");
        case 'c': return QStringLiteral("#FF5555");
        case 'd': return QStringLiteral("#FF55FF");
        case 'e': return QStringLiteral("#FFFF55");
        case 'f': return QStringLiteral("#FFFFFF");
        default: return {};
    }
}

// Like colourOf(), empty for a code it does not know; such a code stays visible in the text
// together with its marker.
QString tagOf(QChar code)
{
    switch (code.unicode()) {
        case 'l': return QStringLiteral("b");
        case 'm': return QStringLiteral("s");
        case 'n': return QStringLiteral("u");
        case 'o': return QStringLiteral("i");
        default: return {};
    }
}

// Works on single characters because renderCodes() mixes text with tags of its own, which must
// stay unescaped.
void appendEscaped(QString &out, QChar c)
{
    switch (c.unicode()) {
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '&': out += QStringLiteral("&amp;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        default: out += c;
    }
}

// `escape` is off for texts that the pack readers made HTML already (escaped, with their own
// colour spans).
QString renderCodes(const QString &text, bool escape)
{
    constexpr QChar marker(0x00A7);
    QString html = QStringLiteral("<html>");
    // The tags still open, innermost last. A new colour does not close the one before but nests
    // inside it, and the inner one wins. For the codes c, l, r around words, as in "§cred §lbold§r
    // plain", a span opens, then a b inside it; r closes the b before the span, and "plain" has no
    // style.
    QStringList open;
    const auto closeAll = [&] {
        while (!open.isEmpty())
            html += QStringLiteral("</%1>").arg(open.takeLast());
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A marker at the very end has no code after it and is kept as text, which also keeps the
        // read of the next character in range.
        if (c != marker || i + 1 == text.size()) {
            if (escape)
                appendEscaped(html, c);
            else
                html += c;
            continue;
        }
        // Steps over the code, so that it is not printed as text on the next turn.
        const QChar code = text.at(++i);
        if (const QString colour = colourOf(code); !colour.isEmpty()) {
            html += QStringLiteral("<span style=\"color: %1;\">").arg(colour);
            open << QStringLiteral("span");
        } else if (const QString tag = tagOf(code); !tag.isEmpty()) {
            html += QStringLiteral("<%1>").arg(tag);
            open << tag;
        } else if (code == u'r') {
            closeAll();
        } else {
            // An unknown code: both characters are kept.
            html += marker;
            if (escape)
                appendEscaped(html, code);
            else
                html += code;
        }
    }
    // Texts often end without a reset, so what is still open is closed here.
    closeAll();
    html += QStringLiteral("</html>");
    // Done last, for text and ready-made HTML alike: line feeds count as plain spaces in HTML.
    html.replace(u'\n', QStringLiteral("<br>"));
    return html;
}

// Trimmed, with every run of line feeds made one.
QString collapsed(const QString &text)
{
    static const QRegularExpression lineFeeds(QStringLiteral("\n+"));
    QString result = text.trimmed();
    result.replace(lineFeeds, QStringLiteral("\n"));
    return result;
}

void resetScrollBars(QScrollArea *area)
{
    area->horizontalScrollBar()->setValue(0);
    area->verticalScrollBar()->setValue(0);
}

QLabel *makeTextLabel(const QString &objectName, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::RichText);
    label->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    // Links go through the frame, which follows web links only.
    label->setOpenExternalLinks(false);
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    return label;
}

}  // namespace

// Web addresses become the tool tip of the label. The "..." link has no scheme, so it is passed
// over, as is the empty link Qt reports when the pointer leaves one. The last address therefore
// stays until openLongText() clears it or another link is hovered.
void setupLinkToolTip(QLabel *label)
{
    QObject::connect(
        label, &QLabel::linkHovered, label,
        [label](const QString &link) {
            const QUrl url(link, QUrl::TolerantMode);
            if (url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")))
                label->setToolTip(link);
        },
        Qt::DirectConnection);
}

InfoFrame::InfoFrame(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("InfoFrame"));
    resize(527, 120);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    // The width is Qt's upper limit, so it is free; the height stops at 120 pixels and longer
    // texts scroll.
    setMaximumSize(16777215, 120);

    auto *horizontalLayout = new QHBoxLayout(this);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setContentsMargins(0, 0, 0, 0);

    m_iconLabel = new QLabel(this);
    m_iconLabel->setObjectName(QStringLiteral("iconLabel"));
    m_iconLabel->setMinimumSize(0, 0);
    m_iconLabel->setMaximumSize(64, 64);
    m_iconLabel->setScaledContents(false);
    m_iconLabel->setMargin(0);
    horizontalLayout->addWidget(m_iconLabel);

    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("scrollArea"));
    m_scrollArea->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The contents follow the width of the viewport, which lets the labels wrap instead of
    // scrolling sideways.
    m_scrollArea->setWidgetResizable(true);
    auto *contents = new QWidget();
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents_2"));
    contents->setGeometry(0, 0, 454, 117);
    auto *verticalLayout = new QVBoxLayout(contents);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_nameLabel = makeTextLabel(QStringLiteral("nameLabel"), contents);
    m_descriptionLabel = makeTextLabel(QStringLiteral("descriptionLabel"), contents);
    m_descriptionLabel->setToolTip(QString());
    m_issueTrackerLabel = makeTextLabel(QStringLiteral("issueTrackerLabel"), contents);
    m_licenseLabel = makeTextLabel(QStringLiteral("licenseLabel"), contents);
    for (QLabel *label : {m_nameLabel, m_descriptionLabel, m_issueTrackerLabel, m_licenseLabel}) {
        verticalLayout->addWidget(label);
        // The label is passed along because the description and the licence use the same target
        // for their "..." link.
        connect(label, &QLabel::linkActivated, this, [this, label](const QString &link) { onLinkActivated(label, link); });
    }
    m_scrollArea->setWidget(contents);
    horizontalLayout->addWidget(m_scrollArea);
    // The frame is lower than long texts: what it shows ends with whole lines at any scroll
    // position and size.
    m_scrollArea->viewport()->installEventFilter(this);
    // The viewport resizes with the frame, the contents when new texts are laid out; either can
    // move a line onto an edge.
    contents->installEventFilter(this);
    connect(m_scrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this, &InfoFrame::keepLinesWhole);

    // No picture yet: a shown empty label would leave a blank column before the texts.
    m_iconLabel->setHidden(true);
    m_descriptionLabel->setHidden(true);
    m_nameLabel->setHidden(true);
    m_licenseLabel->setHidden(true);
    m_issueTrackerLabel->setHidden(true);

    for (QLabel *label : {m_iconLabel, m_descriptionLabel, m_nameLabel, m_licenseLabel, m_issueTrackerLabel})
        setupLinkToolTip(label);

    updateHiddenState();
}

InfoFrame::~InfoFrame() = default;

bool InfoFrame::eventFilter(QObject *watched, QEvent *event)
{
    // Watches without consuming: the event still reaches its widget.
    if ((watched == m_scrollArea->viewport() || watched == m_scrollArea->widget())
        && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        keepLinesWhole();
    return QFrame::eventFilter(watched, event);
}

// Draws the visible part of the labels into an image, looks for rows of ink touching the top and
// bottom edges, and masks the viewport down to what lies between. The mask hides pixels but moves
// nothing, so layout and scroll position stay as they are.
void InfoFrame::keepLinesWhole()
{
    QWidget *viewport = m_scrollArea->viewport();
    QWidget *contents = m_scrollArea->widget();
    const QSize size = viewport->size();
    // An empty size would give a null image. The flag stops a nested call: rendering can make Qt
    // deliver pending resize events, which come back here through eventFilter().
    if (!contents || size.isEmpty() || m_keepingLinesWhole)
        return;
    const QScopedValueRollback guard(m_keepingLinesWhole, true);
    // Where the lines lie is what the labels draw: rich text with colour codes, links and
    // pictures leaves no simpler measure. The rows of the visible part that the labels ink on
    // a transparent ground are the lines; a row of ink at an edge is a line cut there.
    QImage ink(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, which would count as ink.
    ink.fill(Qt::transparent);
    // mapTo() places each label relative to the viewport, with a negative y when it is scrolled
    // up, so image rows equal viewport rows. DrawChildren without the background flag leaves the
    // ground transparent.
    for (QLabel *label : {m_nameLabel, m_descriptionLabel, m_issueTrackerLabel, m_licenseLabel}) {
        if (!label->isHidden())
            label->render(&ink, label->mapTo(viewport, QPoint(0, 0)), QRegion(), QWidget::DrawChildren);
    }
    // Faint pixels, up to an alpha of 24, count as ground, so soft glyph edges do not make a row
    // inked. The cast fits the 32-bit image format.
    const auto inked = [&ink](int y) {
        const auto *row = reinterpret_cast<const QRgb *>(ink.constScanLine(y));
        return std::any_of(row, row + ink.width(), [](QRgb pixel) { return qAlpha(pixel) > 24; });
    };
    // A picture or a run of ink taller than two lines has no line edge to keep: left as it is.
    const int reach = 2 * fontMetrics().lineSpacing();
    // Counts inked rows from the top and gives up one past the reach. With a line spacing of 15
    // the reach is 30: a cut line of 8 rows gives top 8 and is hidden, while a picture of 40 rows
    // stops the count at 31 and top returns to 0.
    int top = 0;
    while (top < size.height() && top <= reach && inked(top))
        ++top;
    if (top > reach)
        top = 0;
    // The same from below; bottom is exclusive. It stops at top, so the height of the mask cannot
    // turn negative. In a viewport 100 high with 4 inked rows at the end, bottom becomes 96.
    int bottom = size.height();
    while (bottom > top && size.height() - bottom <= reach && inked(bottom - 1))
        --bottom;
    if (size.height() - bottom > reach)
        bottom = size.height();
    // Nothing is cut: an earlier mask must go, or it would keep hiding rows that are whole now.
    if (top == 0 && bottom == size.height())
        viewport->clearMask();
    else
        viewport->setMask(QRegion(0, top, size.width(), bottom - top));
}

// For texts with raw codes. Texts that are HTML already go to renderCodes() with escaping off, or
// their tags would show as text.
QString InfoFrame::renderColorCodes(const QString &text)
{
    return renderCodes(text, true);
}

void InfoFrame::updateHiddenState()
{
    // isHidden() tells whether a label itself was hidden. isVisible() would be false for all of
    // them while the frame is hidden, and the frame would never come back.
    setHidden(m_nameLabel->isHidden() && m_descriptionLabel->isHidden() && m_licenseLabel->isHidden() && m_issueTrackerLabel->isHidden());
}

// An empty text hides the label and leaves its old text in place. The label's state is set before
// the frame's, which is derived from it.
void InfoFrame::setLabelText(QLabel *label, const QString &text)
{
    if (!text.isEmpty())
        label->setText(text);
    label->setHidden(text.isEmpty());
    updateHiddenState();
    scheduleKeepLinesWhole();
}

void InfoFrame::scheduleKeepLinesWhole()
{
    // New texts are laid out on the next pass of the event loop.
    QMetaObject::invokeMethod(this, &InfoFrame::keepLinesWhole, Qt::QueuedConnection);
}

// The common start of the two long texts: shows or hides the label and drops the tool tip of the
// previous text. False means the text is empty and the caller has nothing to set.
bool InfoFrame::openLongText(QLabel *label, const QString &text)
{
    label->setHidden(text.isEmpty());
    updateHiddenState();
    scheduleKeepLinesWhole();
    if (text.isEmpty())
        return false;
    label->setToolTip(QString());
    return true;
}

void InfoFrame::setName(const QString &text)
{
    // A new name stands for a new item, so the texts start at the top again.
    resetScrollBars(m_scrollArea);
    setLabelText(m_nameLabel, text);
}

void InfoFrame::setIssueTracker(const QString &text)
{
    setLabelText(m_issueTrackerLabel, text);
}

void InfoFrame::setDescription(const QString &text)
{
    if (!openLongText(m_descriptionLabel, text))
        return;

    const QString shortText = collapsed(text);
    // Parsed as HTML so that the length counts the characters shown, not the tags. 289 visible
    // characters count as 290 and stay whole; 290 count as 291 and take the path below.
    QTextDocument document;
    document.setHtml(text);
    if (document.characterCount() < cutCount) {
        // Set on both paths, since the label may still have the format of the previous text.
        m_descriptionLabel->setTextFormat(Qt::AutoText);
        m_descriptionLabel->setText(shortText);
        return;
    }
    m_descriptionLabel->setTextFormat(Qt::RichText);
    // The text as it came, for the box that the "..." link opens.
    m_description = text;
    QTextCursor cursor(&document);
    // The anchor stays at the end while the position goes back to 290, which selects the tail: of
    // 400 characters, those from 290 on are removed and the link takes their place. Cutting the
    // document instead of the string keeps the tags balanced, as toHtml() writes them anew.
    cursor.movePosition(QTextCursor::End);
    cursor.setPosition(descriptionCutPosition, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.insertHtml(ellipsisLink);
    m_descriptionLabel->setText(document.toHtml());
}

void InfoFrame::setLicense(const QString &text)
{
    if (!openLongText(m_licenseLabel, text))
        return;

    const QString shortText = collapsed(text);
    // Measured on the string itself: 290 characters stay whole, 291 are cut to 287 and the dots.
    if (shortText.size() < cutCount) {
        m_licenseLabel->setTextFormat(Qt::AutoText);
        m_licenseLabel->setText(shortText);
        return;
    }
    m_licenseLabel->setTextFormat(Qt::RichText);
    // The uncollapsed text is kept for the box, so it shows the original line feeds.
    m_license = text;
    m_licenseLabel->setText(QStringLiteral("<html><body>") + shortText.left(licenseCutLength) + ellipsisLink +
                            QStringLiteral("</body></html>"));
}

// A null picture hides the label. The picture has no say in whether the frame is shown:
// updateHiddenState() looks at the texts alone.
void InfoFrame::setImage(const QPixmap &image)
{
    if (image.isNull()) {
        m_iconLabel->setHidden(true);
        return;
    }
    m_iconLabel->setHidden(false);
    m_iconLabel->setPixmap(image);
}

// Goes through the setters with empty values, so each label is hidden and, after the last one, the
// frame too.
void InfoFrame::clear()
{
    setName(QString());
    setDescription(QString());
    setImage(QPixmap());
    setLicense(QString());
    setIssueTracker(QString());
}

void InfoFrame::resetScroll()
{
    resetScrollBars(m_scrollArea);
}

void InfoFrame::onLinkActivated(QLabel *label, const QString &link)
{
    // The frame's own link is handled before the address check, which is for links that leave the
    // program.
    if (link == QLatin1String("#mod_desc")) {
        if (label == m_descriptionLabel && !m_description.isEmpty())
            descriptionEllipsisHandler(link);
        else if (label == m_licenseLabel && !m_license.isEmpty())
            licenseEllipsisHandler(link);
        return;
    }
    // Checked again at the click because ready-made HTML from a pack can hold links that never
    // went through webLink().
    if (SecureAddress::isWebLink(link))
        DesktopServices::openUrl(QUrl(link, QUrl::StrictMode));
    else
        qWarning() << "Not following a link that is no web address:" << link;
}

void InfoFrame::showFullText(const QString &text)
{
    // One box at a time: while it is open, another "..." link replaces its text. show() does not
    // block, so the frame stays usable beside it.
    if (m_currentBox) {
        m_currentBox->setText(text);
        return;
    }
    m_currentBox = CustomMessageBox::selectable(this, QString(), text, QMessageBox::NoIcon, QMessageBox::Ok, QMessageBox::NoButton);
    // Closing the box resets the pointer, so the next click makes a new box instead of writing
    // into the closed one.
    connect(m_currentBox, &QMessageBox::finished, this, &InfoFrame::boxClosed);
    m_currentBox->show();
}

void InfoFrame::descriptionEllipsisHandler(const QString &)
{
    showFullText(m_description);
}

void InfoFrame::licenseEllipsisHandler(const QString &)
{
    showFullText(m_license);
}

void InfoFrame::boxClosed(int)
{
    m_currentBox = nullptr;
}

void InfoFrame::updateWithMod(const Mod &mod)
{
    // A plain folder has no details to show; clearing also removes those of the item before it.
    if (mod.type() == ResourceType::FOLDER) {
        clear();
        return;
    }

    // Both branches yield HTML: renderColorCodes() escapes the name itself, the id is escaped
    // here. That is what webLink() expects as its text.
    const QString name = mod.name().isEmpty() ? mod.internalId().toHtmlEscaped() : renderColorCodes(mod.name());
    QString title = mod.homepage().isEmpty() ? name : webLink(mod.homepage(), name);
    if (const QStringList authors = mod.authors(); !authors.isEmpty()) {
        QStringList escaped;
        for (const QString &author : authors)
            escaped << author.toHtmlEscaped();
        title += QStringLiteral(" by ") + escaped.join(QStringLiteral(", "));
    }
    setName(title);

    // Tested before rendering because the result always holds the html tags and is never empty, so
    // the label would not be hidden.
    setDescription(mod.description().isEmpty() ? QString() : renderColorCodes(mod.description()));
    setImage(mod.icon(QSize(64, 64), Qt::IgnoreAspectRatio));

    QString licenses;
    // A licence with name and address becomes a link under its name; with a name alone, plain
    // text; with an address alone, a link that shows the address. A description follows unless it
    // repeats the name: "Custom" described as "Custom" appears once.
    for (const ModLicense &license : mod.licenses()) {
        if (!licenses.isEmpty())
            licenses += u'\n';
        const QString name = license.name.toHtmlEscaped();
        if (!license.name.isEmpty() && !license.url.isEmpty())
            licenses += webLink(license.url, name);
        else if (!license.name.isEmpty())
            licenses += name;
        else if (!license.url.isEmpty())
            licenses += webLink(license.url, license.url.toHtmlEscaped());
        if (!license.description.isEmpty() && license.description != license.name)
            licenses += u' ' + license.description.toHtmlEscaped();
    }
    setLicense(licenses.isEmpty() ? QString() : tr("License: %1").arg(licenses));

    const QString issues = mod.issueTracker();
    // An entry that is no web address is still shown, as plain text.
    setIssueTracker(issues.isEmpty() ? QString() : tr("Report issues to: ") + webLink(issues, issues.toHtmlEscaped()));
}

namespace {

// The title of a pack or resource, linked when it has a homepage; unlike a mod's, it names no
// authors.
QString resourceTitle(const Resource &resource)
{
    const QString name = InfoFrame::renderColorCodes(resource.name());
    return resource.homepage().isEmpty() ? name : webLink(resource.homepage(), name);
}

}  // namespace

// Sets the name and removes the picture; the other labels keep their contents until their setters
// or clear() are called.
void InfoFrame::updateWithResource(const Resource &resource)
{
    setName(resourceTitle(resource));
    setImage(QPixmap());
}

void InfoFrame::updateWithResourcePack(const ResourcePack &pack)
{
    setName(resourceTitle(pack));
    // This description is HTML when it arrives, so it is not escaped again; codes in it are still
    // rendered.
    setDescription(renderCodes(pack.description(), false));
    setImage(pack.image(QSize(64, 64), Qt::IgnoreAspectRatio));
}

void InfoFrame::updateWithTexturePack(const TexturePack &pack)
{
    setName(resourceTitle(pack));
    // Unlike the other two packs, this description is raw text and is escaped.
    setDescription(renderColorCodes(pack.description()));
    setImage(pack.image(QSize(64, 64), Qt::IgnoreAspectRatio));
}

void InfoFrame::updateWithDataPack(const DataPack &pack)
{
    // Rendered directly, without resourceTitle(), so the name of a data pack is never a link.
    setName(renderColorCodes(pack.name()));
    setDescription(renderCodes(pack.description(), false));
    setImage(pack.image(QSize(64, 64), Qt::IgnoreAspectRatio));
}
