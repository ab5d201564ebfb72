/*
 * Shows news entries as a list of titles beside the chosen article. The constructor fills the list
 * and a hash from title to entry; a change of the current row sends its title to showArticle(),
 * which looks the entry up and fills the heading and the page. Links from both the heading and the
 * page end in openLink(), which decides whether to scroll, open the desktop browser or refuse. The
 * window's geometry is read from the global settings at construction and written back when the
 * dialog finishes.
 */
#include "NewsDialog.h"

#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "ui/desktop/DesktopServices.h"
#include "core/ApplicationServices.h"
#include "core/SettingsObject.h"
#include "net/SecureAddress.h"
#include "ui/widgets/ProjectDescriptionPage.h"
#include "core/GlobalSettingKeys.h"

namespace {


// Null when there is no application object, so callers test the result; the dialog then works
// without remembering its geometry.
std::shared_ptr<SettingsObject> globalSettings()
{
    auto *application = ApplicationServices::instance();
    return application ? application->settings() : nullptr;
}

// The feed's texts go into markup: they must stay text, also inside the quoted address.
QString attributeEscaped(const QString &text)
{
    // toHtmlEscaped() leaves the single quote alone, yet showArticle() puts the address between
    // single quotes, where one would end the attribute. The quote is replaced last: done first,
    // the & of its entity would itself be escaped and "&#39;" would turn into "&amp;#39;".
    return text.toHtmlEscaped().replace(u'\'', QStringLiteral("&#39;"));
}

}  // namespace

NewsDialog::NewsDialog(const QList<NewsEntryPtr> &entries, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NewsDialog"));
    resize(800, 500);
    setSizeGripEnabled(true);
    setWindowTitle(tr("News"));

    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    auto *horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    auto *leftVerticalLayout = new QVBoxLayout();
    leftVerticalLayout->setObjectName(QStringLiteral("leftVerticalLayout"));
    m_articleList = new QListWidget(this);
    m_articleList->setObjectName(QStringLiteral("articleListWidget"));
    m_articleList->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    leftVerticalLayout->addWidget(m_articleList);
    horizontalLayout->addLayout(leftVerticalLayout);

    auto *rightVerticalLayout = new QVBoxLayout();
    rightVerticalLayout->setObjectName(QStringLiteral("rightVerticalLayout"));
    m_titleLabel = new QLabel(tr("Placeholder"), this);
    m_titleLabel->setObjectName(QStringLiteral("articleTitleLabel"));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    // The feed names the link: it is followed only when it is a web address.
    m_titleLabel->setOpenExternalLinks(false);
    m_titleLabel->setTextInteractionFlags(Qt::TextBrowserInteraction);
    connect(m_titleLabel, &QLabel::linkActivated, this, [this](const QString &link) { openLink(QUrl(link)); });
    rightVerticalLayout->addWidget(m_titleLabel);
    m_content = new ProjectDescriptionPage(this);
    m_content->setObjectName(QStringLiteral("currentArticleContentBrowser"));
    m_content->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse | Qt::LinksAccessibleByKeyboard |
                                       Qt::LinksAccessibleByMouse);
    // Links of an article open in the desktop browser; the page itself never navigates away.
    m_content->setOpenLinks(false);
    connect(m_content, &QTextBrowser::anchorClicked, this, &NewsDialog::openLink);
    rightVerticalLayout->addWidget(m_content);
    horizontalLayout->addLayout(rightVerticalLayout);
    verticalLayout->addLayout(horizontalLayout);

    auto *gridLayout = new QGridLayout();
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_toggleButton = new QPushButton(tr("Hide article list"), this);
    m_toggleButton->setObjectName(QStringLiteral("toggleListButton"));
    gridLayout->addWidget(m_toggleButton, 0, 0);
    m_closeButton = new QPushButton(tr("Close"), this);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    QSizePolicy closePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    closePolicy.setHorizontalStretch(10);
    m_closeButton->setSizePolicy(closePolicy);
    // Makes Enter close the dialog.
    m_closeButton->setDefault(true);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::accept);
    gridLayout->addWidget(m_closeButton, 0, 1);
    verticalLayout->addLayout(gridLayout);

    for (const NewsEntryPtr &entry : entries) {
        if (!entry)
            continue;
        // The row's text is the key by which showArticle() finds the entry again, so it must stay
        // exactly the title used in the hash.
        m_articleList->addItem(entry->title);
        m_entries.insert(entry->title, entry);
    }

    connect(m_articleList, &QListWidget::currentTextChanged, this, &NewsDialog::selectedArticleChanged);
    connect(m_toggleButton, &QPushButton::clicked, this, &NewsDialog::toggleArticleList);

    // isHidden() tells whether the list itself was hidden, not whether it is on screen. The dialog
    // is not shown yet, so isVisible() would give false here and could not serve as the starting
    // state.
    m_articleListHidden = m_articleList->isHidden();

    // Selecting a row does not make it the current one, so no currentTextChanged arrives and the
    // first article has to be shown by a direct call.
    if (QListWidgetItem *first = m_articleList->item(0)) {
        first->setSelected(true);
        showArticle(first->text());
    } else {
        // Without entries nothing would replace the placeholder text given to the label above.
        m_titleLabel->clear();
    }

    // finished comes however the dialog is ended, by the button, Escape or the window's close box.
    // The geometry is binary, so it is stored as Base64 text.
    connect(this, &QDialog::finished, this, [this] {
        if (const auto settings = globalSettings(); settings && settings->contains(GlobalSettingKeys::NewsGeometry))
            settings->set(GlobalSettingKeys::NewsGeometry, QString::fromLatin1(saveGeometry().toBase64()));
    });
    // Runs last so that a stored geometry overrides the default size; restoreGeometry() refuses
    // data it cannot read, and the default then stays.
    if (const auto settings = globalSettings(); settings && settings->contains(GlobalSettingKeys::NewsGeometry))
        restoreGeometry(QByteArray::fromBase64(settings->get(GlobalSettingKeys::NewsGeometry).toLatin1()));
}

NewsDialog::~NewsDialog() = default;

void NewsDialog::showArticle(const QString &title)
{
    // A title that is not in the hash gives a null entry, and the article already on display
    // stays.
    const NewsEntryPtr entry = m_entries.value(title);
    if (!entry)
        return;
    // Both values go in through one arg() call, so percent signs in the address are not taken for
    // place markers. With two chained calls, an address containing "%1F" would have the title
    // inserted at its "%1".
    m_titleLabel->setText(QStringLiteral("<a href='%1'>%2</a>").arg(attributeEscaped(entry->link), title.toHtmlEscaped()));
    m_content->setText(entry->content);
    m_content->flush();
}

void NewsDialog::selectedArticleChanged(const QString &title)
{
    showArticle(title);
}

void NewsDialog::toggleArticleList()
{
    m_articleListHidden = !m_articleListHidden;
    m_articleList->setHidden(m_articleListHidden);
    m_toggleButton->setText(m_articleListHidden ? tr("Show article list") : tr("Hide article list"));
}

void NewsDialog::openLink(const QUrl &url)
{
    // A bare fragment such as "#changes" has no scheme and no path, so it points into the article
    // on display and scrolls there; with a path in front, as in "page#changes", it goes on to the
    // check below.
    if (url.isRelative() && url.path().isEmpty() && url.hasFragment()) {
        m_content->scrollToAnchor(url.fragment());
        return;
    }
    if (SecureAddress::isWebLink(url.toString(QUrl::FullyEncoded)))
        DesktopServices::openUrl(url);
    else
        qWarning() << "Not following a news link that is no web address:" << url.toString();
}
