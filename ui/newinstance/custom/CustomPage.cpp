/*
 * Builds the page for an instance made of a game version and, if wanted, a mod loader. The upper
 * list feeds setSelectedVersion, and loaderFilterChanged then narrows the lower list to that game
 * version and the picked loader. A change of either selected version leads to suggestCurrent,
 * which gives the dialog a fresh creation task once the page is open. Both lists come from the
 * meta-data index through metaList: the game's when the page opens, a loader's once a game version
 * and a loader are chosen.
 */
#include "CustomPage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "CustomPageRules.h"
#include "core/Filter.h"
#include "core/GameServices.h"
#include "game/VanillaCreationTask.h"
#include "ui/newinstance/NewInstanceDialog.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/VersionSelectWidget.h"
#include "versions/meta/Index.h"
#include "versions/meta/VersionList.h"

namespace {

// The uid under which the index lists the game itself. Those of the loaders come from
// CustomPageRules::loaderUid.
const QString gameUid = QStringLiteral("net.minecraft");

// The application's list of a package; null without the meta-data index.
std::shared_ptr<BaseVersionList> metaList(const QString &uid)
{
    // Missing services count as a missing index, and the callers then leave their list widget as
    // it is.
    GameServices *services = GameServices::instance();
    Meta::Index *index = services ? services->metadataIndex() : nullptr;
    return index ? index->get(uid) : nullptr;
}

}  // namespace

// The page's widgets as plain pointers. They belong to their Qt parents, not to this struct, and
// setupUi must run before any of them is used.
struct CustomPage::Form {
    QScrollArea *scrollArea;
    QWidget *content;
    QHBoxLayout *minecraftLayout;
    VersionSelectWidget *versionList;
    QLabel *label;
    QCheckBox *releaseFilter;
    QCheckBox *snapshotFilter;
    QCheckBox *betaFilter;
    QCheckBox *alphaFilter;
    QCheckBox *experimentsFilter;
    QPushButton *refreshBtn;
    QFrame *line;
    QHBoxLayout *loaderLayout;
    VersionSelectWidget *loaderVersionList;
    QLabel *loaderLabel;
    QButtonGroup *loaderBtnGroup;
    QRadioButton *noneFilter;
    QRadioButton *neoForgeFilter;
    QRadioButton *forgeFilter;
    QRadioButton *fabricFilter;
    QRadioButton *quiltFilter;
    QRadioButton *liteLoaderFilter;
    QPushButton *loaderRefreshBtn;

    void setupUi(CustomPage *page)
    {
        using FormParts::named;
        page->setObjectName(QStringLiteral("CustomPage"));
        page->resize(815, 607);
        auto *outer = new QVBoxLayout(page);
        outer->setContentsMargins(0, 0, 0, 0);
        scrollArea = named<QScrollArea>(page, "scrollArea");
        // Lets the content grow with the page. When the page is too small for the form, the area
        // scrolls.
        scrollArea->setWidgetResizable(true);
        scrollArea->setFrameShape(QFrame::NoFrame);
        content = named<QWidget>(scrollArea, "content");
        auto *column = new QVBoxLayout(content);
        scrollArea->setWidget(content);
        outer->addWidget(scrollArea);

        // Made without a parent, and owned by the column once addLayout has taken it.
        minecraftLayout = new QHBoxLayout();
        minecraftLayout->setObjectName(QStringLiteral("minecraftLayout"));
        versionList = named<VersionSelectWidget>(content, "versionList");
        versionList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        minecraftLayout->addWidget(versionList);
        auto *filters = new QVBoxLayout();
        label = named<QLabel>(content, "label");
        label->setAlignment(Qt::AlignCenter);
        filters->addWidget(label);
        releaseFilter = named<QCheckBox>(content, "releaseFilter");
        // Releases are the one type shown at the start. The constructor's call of filterChanged
        // turns this into the list's filter.
        releaseFilter->setChecked(true);
        snapshotFilter = named<QCheckBox>(content, "snapshotFilter");
        betaFilter = named<QCheckBox>(content, "betaFilter");
        alphaFilter = named<QCheckBox>(content, "alphaFilter");
        experimentsFilter = named<QCheckBox>(content, "experimentsFilter");
        for (QCheckBox *box : {releaseFilter, snapshotFilter, betaFilter, alphaFilter, experimentsFilter})
            filters->addWidget(box);
        // Takes up the spare height, so the refresh button sits at the bottom.
        filters->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
        refreshBtn = named<QPushButton>(content, "refreshBtn");
        filters->addWidget(refreshBtn);
        minecraftLayout->addLayout(filters);
        column->addLayout(minecraftLayout);

        line = named<QFrame>(content, "line");
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        column->addWidget(line);

        loaderLayout = new QHBoxLayout();
        loaderLayout->setObjectName(QStringLiteral("loaderLayout"));
        loaderVersionList = named<VersionSelectWidget>(content, "loaderVersionList");
        loaderVersionList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        loaderLayout->addWidget(loaderVersionList);
        auto *loaders = new QVBoxLayout();
        loaderLabel = named<QLabel>(content, "loaderLabel");
        loaderLabel->setAlignment(Qt::AlignCenter);
        loaders->addWidget(loaderLabel);
        // The group handles exclusiveness and signals but places nothing, so each button is added
        // to it and to the layout.
        loaderBtnGroup = new QButtonGroup(page);
        loaderBtnGroup->setObjectName(QStringLiteral("loaderBtnGroup"));
        loaderBtnGroup->setExclusive(true);
        noneFilter = named<QRadioButton>(content, "noneFilter");
        // Checked before the page connects to the group, so this does not count as a choice of the
        // player.
        noneFilter->setChecked(true);
        neoForgeFilter = named<QRadioButton>(content, "neoForgeFilter");
        forgeFilter = named<QRadioButton>(content, "forgeFilter");
        fabricFilter = named<QRadioButton>(content, "fabricFilter");
        quiltFilter = named<QRadioButton>(content, "quiltFilter");
        liteLoaderFilter = named<QRadioButton>(content, "liteLoaderFilter");
        for (QRadioButton *button : {noneFilter, neoForgeFilter, forgeFilter, fabricFilter, quiltFilter, liteLoaderFilter}) {
            loaderBtnGroup->addButton(button);
            loaders->addWidget(button);
        }
        loaders->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
        loaderRefreshBtn = named<QPushButton>(content, "loaderRefreshBtn");
        loaders->addWidget(loaderRefreshBtn);
        loaderLayout->addLayout(loaders);
        column->addLayout(loaderLayout);

        QWidget::setTabOrder(releaseFilter, snapshotFilter);
        QWidget::setTabOrder(snapshotFilter, betaFilter);
        QWidget::setTabOrder(betaFilter, alphaFilter);
        QWidget::setTabOrder(alphaFilter, experimentsFilter);
        QWidget::setTabOrder(experimentsFilter, refreshBtn);

        retranslateUi();
        QMetaObject::connectSlotsByName(page);
    }

    // Sets the texts that do not change with the selection. The loader list's empty text does, so
    // the page sets that itself.
    void retranslateUi()
    {
        label->setText(CustomPage::tr("Filter"));
        releaseFilter->setText(CustomPage::tr("Releases"));
        snapshotFilter->setText(CustomPage::tr("Snapshots"));
        betaFilter->setText(CustomPage::tr("Betas"));
        alphaFilter->setText(CustomPage::tr("Alphas"));
        experimentsFilter->setText(CustomPage::tr("Experiments"));
        refreshBtn->setText(CustomPage::tr("Refresh"));
        loaderLabel->setText(CustomPage::tr("Mod Loader"));
        noneFilter->setText(CustomPage::tr("None"));
        neoForgeFilter->setText(CustomPage::tr("NeoForge"));
        forgeFilter->setText(CustomPage::tr("Forge"));
        fabricFilter->setText(CustomPage::tr("Fabric"));
        quiltFilter->setText(CustomPage::tr("Quilt"));
        liteLoaderFilter->setText(CustomPage::tr("LiteLoader"));
        loaderRefreshBtn->setText(CustomPage::tr("Refresh"));
    }
};

CustomPage::CustomPage(NewInstanceDialog *dialog, QWidget *parent)
    : QWidget(parent), m_dialog(dialog), m_ui(std::make_unique<Form>())
{
    m_ui->setupUi(this);
    connect(m_ui->versionList, &VersionSelectWidget::selectedVersionChanged, this, &CustomPage::setSelectedVersion);
    // The check boxes got their first state before the connections below existed, so the filter is
    // applied once by hand.
    filterChanged();
    for (QCheckBox *box : {m_ui->alphaFilter, m_ui->betaFilter, m_ui->snapshotFilter, m_ui->releaseFilter, m_ui->experimentsFilter})
        connect(box, &QCheckBox::stateChanged, this, &CustomPage::filterChanged);
    connect(m_ui->refreshBtn, &QPushButton::clicked, this, &CustomPage::refresh);
    connect(m_ui->loaderVersionList, &VersionSelectWidget::selectedVersionChanged, this, &CustomPage::setSelectedLoaderVersion);
    connect(m_ui->loaderBtnGroup, &QButtonGroup::buttonToggled, this, [this](QAbstractButton *, bool checked) {
        // The group is exclusive: the button that goes off toggles as well, before the new one.
        if (checked)
            loaderFilterChanged();
    });
    connect(m_ui->loaderRefreshBtn, &QPushButton::clicked, this, &CustomPage::loaderRefresh);
    // No game version is selected yet, so this puts the loader list into its empty state with the
    // fitting text.
    loaderFilterChanged();
}

// Defined here because destroying m_ui needs the complete Form.
CustomPage::~CustomPage() = default;

PageInfo CustomPage::info() const
{
    return {QStringLiteral("vanilla"), tr("Custom"), QIcon::fromTheme(QStringLiteral("minecraft")), QStringLiteral("Vanilla-platform")};
}

void CustomPage::retranslate()
{
    m_ui->retranslateUi();
    // Worked out again, since the text depends on the current choice as well as on the language.
    m_ui->loaderVersionList->setEmptyString(loaderEmptyText());
}

QString CustomPage::loaderEmptyText() const
{
    // The game version is tested first, because without one the choice of a loader has no effect.
    // The last text covers a loader that has nothing for the chosen game version.
    if (!m_selectedVersion)
        return tr("No Minecraft version is selected.");
    if (m_ui->noneFilter->isChecked())
        return tr("No mod loader is selected.");
    return tr("No versions are currently available for Minecraft %1").arg(m_selectedVersion->descriptor());
}

void CustomPage::openedImpl()
{
    // The flag is set just when a list was found, so a page opened without an index tries again at
    // its next opening.
    if (!m_initialised) {
        m_gameList = metaList(gameUid);
        if (m_gameList) {
            // The widget gets a bare pointer, and m_gameList holds the shared ownership beside it.
            m_ui->versionList->initialize(m_gameList.get());
            m_initialised = true;
        }
    }
    suggestCurrent();
}

void CustomPage::refresh()
{
    // Until openedImpl has attached a list there is nothing to reload.
    if (m_ui->versionList->versionList())
        m_ui->versionList->loadList(true);
}

void CustomPage::loaderRefresh()
{
    // With None picked, the widget may still hold the list of a loader picked earlier. Its rows
    // are filtered out, so it is not reloaded.
    if (m_ui->noneFilter->isChecked() || !m_ui->loaderVersionList->versionList())
        return;
    m_ui->loaderVersionList->loadList(true);
}

void CustomPage::filterChanged()
{
    // The pattern is built from all five boxes each time, so one changed box replaces the whole
    // filter on the version type.
    CustomPageRules::TypeChoice choice;
    choice.alpha = m_ui->alphaFilter->isChecked();
    choice.beta = m_ui->betaFilter->isChecked();
    choice.snapshot = m_ui->snapshotFilter->isChecked();
    choice.release = m_ui->releaseFilter->isChecked();
    choice.experiments = m_ui->experimentsFilter->isChecked();
    m_ui->versionList->setFilter(BaseVersionList::TypeRole, Filters::regexp(QRegularExpression(CustomPageRules::typePattern(choice))));
}

// Runs when a loader button goes on, when the game version changes and once from the constructor.
void CustomPage::loaderFilterChanged()
{
    using CustomPageRules::Loader;
    VersionSelectWidget *loaders = m_ui->loaderVersionList;
    if (!m_selectedVersion || m_ui->noneFilter->isChecked()) {
        // Filters the rows away instead of detaching the list, so a former loader's versions no
        // longer show.
        loaders->setExactFilter(BaseVersionList::ParentGameVersionRole, CustomPageRules::noVersion);
        loaders->setEmptyString(loaderEmptyText());
        loaders->setEmptyMode(VersionListView::EmptyList);
        return;
    }
    const QString gameVersion = m_selectedVersion->descriptor();
    const std::pair<QRadioButton *, Loader> buttons[] = {{m_ui->neoForgeFilter, Loader::NeoForge},
                                                        {m_ui->forgeFilter, Loader::Forge},
                                                        {m_ui->fabricFilter, Loader::Fabric},
                                                        {m_ui->quiltFilter, Loader::Quilt},
                                                        {m_ui->liteLoaderFilter, Loader::LiteLoader}};
    for (const auto &[button, loader] : buttons) {
        // The group is exclusive, so at most one button gets past this test.
        if (!button->isChecked())
            continue;
        // The loader is passed along with the game version, because both take part in choosing the
        // value to filter on.
        loaders->setExactFilter(BaseVersionList::ParentGameVersionRole, CustomPageRules::parentGameVersionFilter(loader, gameVersion));
        m_selectedLoader = CustomPageRules::loaderUid(loader);
    }
    if (!m_selectedLoader.isEmpty()) {
        // Kept in the member because the widget receives just a bare pointer.
        m_loaderList = metaList(m_selectedLoader);
        if (m_loaderList) {
            loaders->initialize(m_loaderList.get());
            // A change of the selected row comes back through setSelectedLoaderVersion, which
            // renews the suggestion.
            loaders->selectRecommended();
        }
    }
    loaders->setEmptyString(loaderEmptyText());
}

void CustomPage::setSelectedVersion(BaseVersion::Ptr version)
{
    m_selectedVersion = std::move(version);
    // Suggests the new game version at once. The filtering that follows can change the selected
    // loader version, and that signal then suggests again.
    suggestCurrent();
    loaderFilterChanged();
}

void CustomPage::setSelectedLoaderVersion(BaseVersion::Ptr version)
{
    m_selectedLoaderVersion = std::move(version);
    suggestCurrent();
}

void CustomPage::suggestCurrent()
{
    // No task is made for a closed page. openedImpl calls this again, so a choice made earlier is
    // not lost.
    if (!isOpened())
        return;
    if (!m_selectedVersion) {
        m_dialog->setSuggestedPack();
        return;
    }
    // The loader version the list shows as current is the one the instance gets.
    const BaseVersion::Ptr loaderVersion = m_ui->loaderVersionList->selectedVersion();
    // A loader needs both its uid and a version. If either is missing, the task creates an
    // instance of the plain game.
    InstanceTask *task = loaderVersion && !m_selectedLoader.isEmpty()
                             ? new VanillaCreationTask(m_selectedVersion, m_selectedLoader, loaderVersion)
                             : new VanillaCreationTask(m_selectedVersion);
    // The version's descriptor serves as the suggested name, so picking 1.20.1 suggests an
    // instance called 1.20.1.
    m_dialog->setSuggestedPack(m_selectedVersion->descriptor(), task);
    m_dialog->setSuggestedIcon(QStringLiteral("default"));
}
