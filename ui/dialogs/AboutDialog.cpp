/*
 * Builds the about dialog in code and fills it from a Config and from documents in the program's
 * resources. Form creates the widgets and gives them their general texts; the constructor then
 * puts the configured values over them, so setupUi has to run first. Documents go through
 * readDocument, which turns a failed read into empty text, so a missing one leaves its tab blank
 * and the dialog still opens.
 */
#include "AboutDialog.h"

#include <algorithm>

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QSpacerItem>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextEdit>
#include <QVBoxLayout>

#include "ui/InterfaceServices.h"
#include "ui/Markdown.h"
#include "core/Config.h"
#include "core/StringUtils.h"

Q_LOGGING_CATEGORY(aboutDialogLogC, "launcher.ui.about")

struct AboutDialog::Form {
    // The pointers are null until setupUi has run. Qt's parent and child tree owns the widgets, so
    // Form deletes none of them.
    QLabel *icon;
    QLabel *title;
    QLabel *versionLabel;
    QTabWidget *tabWidget;
    QWidget *aboutTab;
    QLabel *aboutLabel;
    QLabel *urlLabel;
    QLabel *copyLabel;
    QLabel *platformLabel;
    QLabel *buildDateLabel;
    QLabel *commitLabel;
    QLabel *channelLabel;
    QWidget *creditsTab;
    QTextBrowser *creditsText;
    QWidget *licenseTab;
    QTextEdit *licenseText;
    QPushButton *aboutQt;
    QPushButton *closeButton;

    // A centred label whose text can be marked and copied with the mouse; the text cursor shows
    // that this is possible.
    static QLabel *selectableLabel(QWidget *parent, const char *name)
    {
        auto *label = new QLabel(parent);
        label->setObjectName(QString::fromLatin1(name));
        label->setAlignment(Qt::AlignCenter);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->setCursor(Qt::IBeamCursor);
        return label;
    }

    // Starts from the widget's current font and changes only the size, so family and style stay as
    // they were.
    static QFont pointFont(const QWidget *widget, int points)
    {
        QFont font = widget->font();
        font.setPointSize(points);
        return font;
    }

    void setupUi(AboutDialog *dialog)
    {
        dialog->setObjectName(QStringLiteral("AboutDialog"));
        // The height of 600 is also the upper bound when the constructor fits the dialog to its
        // contents, and the minimum of 400 is the lower one.
        dialog->resize(573, 600);
        dialog->setMinimumSize(450, 400);
        auto *verticalLayout = new QVBoxLayout(dialog);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

        auto *horizontalLayout = new QHBoxLayout();
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        // This spacer and its twin after the icon share the spare width equally, which keeps the
        // fixed-size icon in the middle.
        horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        icon = new QLabel(dialog);
        icon->setObjectName(QStringLiteral("icon"));
        icon->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        icon->setMinimumSize(64, 64);
        icon->setBaseSize(64, 64);
        icon->setText(QString());
        horizontalLayout->addWidget(icon);
        horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        verticalLayout->addLayout(horizontalLayout);

        title = new QLabel(dialog);
        title->setObjectName(QStringLiteral("title"));
        title->setFont(pointFont(title, 15));
        title->setAlignment(Qt::AlignCenter);
        verticalLayout->addWidget(title);

        versionLabel = selectableLabel(dialog, "versionLabel");
        // With an alignment the layout leaves the label at its own width instead of stretching it,
        // so the text cursor appears over the text and not across the whole row.
        verticalLayout->addWidget(versionLabel, 0, Qt::AlignHCenter);

        tabWidget = new QTabWidget(dialog);
        tabWidget->setObjectName(QStringLiteral("tabWidget"));
        // The pages are made without a parent; addTab hands each one to the tab widget, which owns
        // it from then on. Their titles stay empty until retranslateUi.
        aboutTab = new QWidget();
        aboutTab->setObjectName(QStringLiteral("aboutTab"));
        auto *verticalLayout_5 = new QVBoxLayout(aboutTab);
        verticalLayout_5->setObjectName(QStringLiteral("verticalLayout_5"));
        aboutLabel = new QLabel(aboutTab);
        aboutLabel->setObjectName(QStringLiteral("aboutLabel"));
        aboutLabel->setAlignment(Qt::AlignCenter);
        aboutLabel->setWordWrap(true);
        verticalLayout_5->addWidget(aboutLabel);
        urlLabel = new QLabel(aboutTab);
        urlLabel->setObjectName(QStringLiteral("urlLabel"));
        urlLabel->setFont(pointFont(urlLabel, 10));
        urlLabel->setAlignment(Qt::AlignCenter);
        // The address can be followed by mouse or keyboard but not marked as text. It opens in the
        // browser because the constructor also turns on external links.
        urlLabel->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        verticalLayout_5->addWidget(urlLabel);
        copyLabel = new QLabel(aboutTab);
        copyLabel->setObjectName(QStringLiteral("copyLabel"));
        QFont copyFont = pointFont(copyLabel, 8);
        copyFont.setKerning(true);
        copyLabel->setFont(copyFont);
        copyLabel->setAlignment(Qt::AlignCenter);
        verticalLayout_5->addWidget(copyLabel);
        auto *line = new QFrame(aboutTab);
        line->setObjectName(QStringLiteral("line"));
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        verticalLayout_5->addWidget(line);
        platformLabel = selectableLabel(aboutTab, "platformLabel");
        buildDateLabel = selectableLabel(aboutTab, "buildDateLabel");
        commitLabel = selectableLabel(aboutTab, "commitLabel");
        channelLabel = selectableLabel(aboutTab, "channelLabel");
        // The order in this list is the order on the tab.
        for (QLabel *label : {platformLabel, buildDateLabel, commitLabel, channelLabel})
            verticalLayout_5->addWidget(label, 0, Qt::AlignHCenter);
        // Takes up the spare height below the labels, so they stay together at the top when the
        // dialog grows.
        verticalLayout_5->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
        tabWidget->addTab(aboutTab, QString());

        creditsTab = new QWidget();
        creditsTab->setObjectName(QStringLiteral("creditsTab"));
        auto *verticalLayout_2 = new QVBoxLayout(creditsTab);
        verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
        creditsText = new QTextBrowser(creditsTab);
        creditsText->setObjectName(QStringLiteral("creditsText"));
        // Without this the text browser would try to load a clicked link as its own next document.
        creditsText->setOpenExternalLinks(true);
        verticalLayout_2->addWidget(creditsText);
        tabWidget->addTab(creditsTab, QString());

        licenseTab = new QWidget();
        licenseTab->setObjectName(QStringLiteral("licenseTab"));
        auto *verticalLayout_3 = new QVBoxLayout(licenseTab);
        verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
        licenseText = new QTextEdit(licenseTab);
        licenseText->setObjectName(QStringLiteral("licenseText"));
        QFont mono(QStringLiteral("DejaVu Sans Mono"));
        licenseText->setFont(mono);
        licenseText->setReadOnly(true);
        // setReadOnly sets these flags anew, so it has to come before this call; the other way
        // round the link flags set here could be lost.
        licenseText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse |
                                             Qt::LinksAccessibleByKeyboard);
        licenseText->setMinimumSize(0, 0);
        verticalLayout_3->addWidget(licenseText);
        tabWidget->addTab(licenseTab, QString());
        tabWidget->setCurrentIndex(0);
        verticalLayout->addWidget(tabWidget);

        auto *horizontalLayout_2 = new QHBoxLayout();
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        aboutQt = new QPushButton(dialog);
        aboutQt->setObjectName(QStringLiteral("aboutQt"));
        aboutQt->setAutoFillBackground(false);
        horizontalLayout_2->addWidget(aboutQt);
        horizontalLayout_2->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        closeButton = new QPushButton(dialog);
        closeButton->setObjectName(QStringLiteral("closeButton"));
        horizontalLayout_2->addWidget(closeButton);
        verticalLayout->addLayout(horizontalLayout_2);

        // Runs after all tabs have been added, because it finds each tab's index through its page.
        retranslateUi(dialog);

        // Each call places the second widget right after the first, so the chain has to be built
        // from front to back: tabs, credits, licence, About Qt, Close.
        QWidget::setTabOrder(tabWidget, creditsText);
        QWidget::setTabOrder(creditsText, licenseText);
        QWidget::setTabOrder(licenseText, aboutQt);
        QWidget::setTabOrder(aboutQt, closeButton);
        // Connects slots of the dialog named after the pattern on_object_signal, so the object
        // names have to be set before it. The two buttons are connected by hand in the
        // constructor.
        QMetaObject::connectSlotsByName(dialog);
    }

    void retranslateUi(AboutDialog *)
    {
        title->setText(AboutDialog::tr("Launcher"));
        aboutLabel->setText(AboutDialog::tr(
            "<html><head/><body><p>A custom launcher that makes managing Minecraft easier by allowing you to have multiple "
            "instances of Minecraft at once.</p></body></html>"));
        urlLabel->setText(AboutDialog::tr("GIT URL"));
        copyLabel->setText(AboutDialog::tr("COPYRIGHT"));
        platformLabel->setText(AboutDialog::tr("Platform:"));
        buildDateLabel->setText(AboutDialog::tr("Build Date:"));
        commitLabel->setText(AboutDialog::tr("Commit:"));
        channelLabel->setText(AboutDialog::tr("Channel:"));
        tabWidget->setTabText(tabWidget->indexOf(aboutTab), AboutDialog::tr("About"));
        tabWidget->setTabText(tabWidget->indexOf(creditsTab), AboutDialog::tr("Credits"));
        tabWidget->setTabText(tabWidget->indexOf(licenseTab), AboutDialog::tr("License"));
        aboutQt->setText(AboutDialog::tr("About Qt"));
        closeButton->setText(AboutDialog::tr("Close"));
    }
};

namespace {

// The whole document, or empty (with a warning) when it cannot be read.
QString readDocument(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(aboutDialogLogC) << "Failed to open file" << file.fileName() << "for reading:" << file.errorString();
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

// The project's authors from the list it keeps in its tree, a paragraph each. The commit
// history is no list of authors: its identities are whatever each machine's git was set to.
QString authorsHtml()
{
    QStringList paragraphs;
    // Blank lines and lines that start with # are skipped. The lines "# Team", "" and "A & B" give
    // the single paragraph "<p>A &amp; B</p>"; the escaping also keeps text in angle brackets
    // visible instead of letting it pass for a tag.
    for (const QString &line : readDocument(QStringLiteral(":/documents/authors.txt")).split(u'\n')) {
        const QString author = line.trimmed();
        if (!author.isEmpty() && !author.startsWith(u'#'))
            paragraphs << QStringLiteral("<p>") + author.toHtmlEscaped() + QStringLiteral("</p>");
    }
    return paragraphs.join(u'\n');
}

QString creditsHtml(const Config &config)
{
    // The four texts are filled in by one arg call, so a percent sign with a digit in an author's
    // line stays as written; chained calls would take it for a place marker. Empty text is left
    // alone, since arg would warn about the missing markers.
    QString text = readDocument(QStringLiteral(":/documents/credits.html"));
    if (!text.isEmpty())
        text = text.arg(QObject::tr("%1 Developers").arg(config.productDisplayName), authorsHtml(),
                        QObject::tr("Ostrevo Developers"), QObject::tr("With special thanks to"));
    return StringUtils::htmlListPatch(text);
}

QString licenseHtml()
{
    // The licence is kept as Markdown and converted here; when it could not be read, no conversion
    // is asked for.
    const QString text = readDocument(QStringLiteral(":/documents/COPYING.md"));
    return StringUtils::htmlListPatch(text.isEmpty() ? text : markdownToHTML(text));
}

// The launcher's logo; the program's window icon where the logo is not among the resources.
QIcon logo()
{
    QIcon icon;
    if (InterfaceServices::instance())
        icon = InterfaceServices::instance()->logo();
    // Asks for sizes and not isNull, because an icon made from a file that does not exist is not
    // null. The same test catches the empty icon left when there are no interface services.
    if (icon.availableSizes().isEmpty())
        icon = QApplication::windowIcon();
    return icon;
}

// A text of the build configuration in the interface language where the program ships its
// translation (the default notice and platform), else as the build gave it.
QString fromBuild(const QString &text)
{
    // translate gives back its source text when it finds no translation, which is what lets
    // unknown build texts through unchanged.
    return QCoreApplication::translate("Config", text.toUtf8().constData());
}

// Decides on the bare value, because the text with its heading is never empty: without a commit it
// would still read "Commit: ". A hidden label takes no room in the layout, so the dialog's size
// hint shrinks with it.
void showOrHide(QLabel *label, const QString &value, const QString &text)
{
    if (value.isEmpty())
        label->setVisible(false);
    else
        label->setText(text);
}

}  // namespace

AboutDialog::AboutDialog(QWidget *parent) : AboutDialog(BuildConfig, parent) {}

// The configuration is read only while the constructor runs; the connections made at its end do
// not use it.
AboutDialog::AboutDialog(const Config &config, QWidget *parent) : QDialog(parent), m_ui(std::make_unique<Form>())
{
    m_ui->setupUi(this);
    setWindowTitle(tr("About %1").arg(config.productDisplayName));

    m_ui->creditsText->setHtml(creditsHtml(config));
    m_ui->licenseText->setHtml(licenseHtml());

    m_ui->urlLabel->setOpenExternalLinks(true);
    m_ui->icon->setPixmap(logo().pixmap(64, 64));
    // Set before the name, so that a product name with markup characters is shown as it is written
    // and not read as rich text.
    m_ui->title->setTextFormat(Qt::PlainText);
    m_ui->title->setText(config.productDisplayName);
    m_ui->versionLabel->setText(config.printableVersionString());

    // Only the platform goes through fromBuild; commit, date and channel are shown as the build
    // gave them.
    showOrHide(m_ui->platformLabel, config.buildPlatform, tr("Platform") + QStringLiteral(": ") + fromBuild(config.buildPlatform));
    showOrHide(m_ui->commitLabel, config.gitCommit, tr("Commit: %1").arg(config.gitCommit));
    showOrHide(m_ui->buildDateLabel, config.buildDate, tr("Build date: %1").arg(config.buildDate));
    showOrHide(m_ui->channelLabel, config.versionChannel, tr("Channel") + QStringLiteral(": ") + config.versionChannel);

    // Escaped because it goes into HTML twice, as the link's target and as its text; a plain
    // quotation mark would end the href early. The single arg call fills both places.
    const QString repository = config.sourceRepositoryUrl.toHtmlEscaped();
    m_ui->urlLabel->setText(QStringLiteral("<html><head/><body><p><a href=\"%1\">%1</a></p></body></html>").arg(repository));
    // All texts have to be in place before the height is fitted below, as the size hint measures
    // them. With the bounds 400 and 600, a hint of 480 gives 480, one of 350 gives 400 and one of
    // 700 gives 600.
    m_ui->copyLabel->setText(fromBuild(config.legalNotice));

    // The licence scrolls in any height, so the dialog opens as tall as the about tab needs
    // (never taller than its default) instead of leaving that tab an empty band.
    resize(width(), std::clamp(sizeHint().height(), minimumHeight(), height()));

    // For a dialog, close ends in a rejection, the same result as the Escape key.
    connect(m_ui->closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(m_ui->aboutQt, &QPushButton::clicked, qApp, &QApplication::aboutQt);
}

// Defined here, where Form is complete: the unique_ptr needs the full type to delete it.
AboutDialog::~AboutDialog() = default;
