/*
 * Builds the panel of search filters and keeps one shared filter record in step with its controls.
 * Versions run from the metadata list through a type filter and a model that reduces them to their
 * ids, then into a box with several choices (extended) or, behind an added "All Versions" row,
 * into one with a single choice. A changed control runs a slot that rebuilds its part of the
 * record, marks it as changed and emits filterChanged; getFilter hands out the record and clears
 * the mark. The constructor connects the slots before it loads versions and presets the controls,
 * so presets pass through the same slots as clicks.
 */
#include "ModFilterWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

#include "core/Filter.h"
#include "core/GameServices.h"
#include "core/Json.h"
#include "core/SettingsObject.h"
#include "versions/BaseVersionList.h"
#include "game/MinecraftInstance.h"
#include "game/PackProfile.h"
#include "game/MinecraftSettingKeys.h"
#include "game/VersionProxyModel.h"
#include "versions/meta/Index.h"
#include "versions/meta/VersionList.h"
#include "ui/widgets/CheckComboBox.h"

// The panel's controls. The pointers hold nothing usable until setupUi has run, and the widgets
// belong to their Qt parents, so destroying the form deletes none of them.
struct ModFilterWidget::Form {
    QGroupBox *categoryGroup;
    QGroupBox *loaderGroup;
    QCheckBox *neoForge;
    QCheckBox *forge;
    QCheckBox *fabric;
    QCheckBox *quilt;
    QPushButton *showMoreButton;
    QWidget *extendedModLoadersWidget;
    QCheckBox *liteLoader;
    QCheckBox *babric;
    QCheckBox *btaBabric;
    QCheckBox *legacyFabric;
    QCheckBox *ornithe;
    QCheckBox *rift;
    QGroupBox *minecraftVersionGroup;
    QCheckBox *showAllVersions;
    CheckComboBox *versions;
    QComboBox *version;
    QGroupBox *environmentGroup;
    QCheckBox *clientSide;
    QCheckBox *serverSide;
    QCheckBox *hideInstalled;
    QCheckBox *openSource;
    QGroupBox *releaseGroup;
    QCheckBox *releaseCb;
    QCheckBox *betaCb;
    QCheckBox *alphaCb;
    QCheckBox *unknownCb;

    // A check box under the others of `layout`.
    static QCheckBox *checkBox(QWidget *parent, QVBoxLayout *layout, const char *name)
    {
        auto *box = new QCheckBox(parent);
        box->setObjectName(QString::fromLatin1(name));
        layout->addWidget(box);
        return box;
    }

    // A group box with an empty vertical layout of its own, which layoutOf gives back for the
    // controls that go inside.
    static QGroupBox *group(QWidget *parent, QVBoxLayout *layout, const char *name, const char *layoutName)
    {
        auto *box = new QGroupBox(parent);
        box->setObjectName(QString::fromLatin1(name));
        layout->addWidget(box);
        auto *inner = new QVBoxLayout(box);
        inner->setObjectName(QString::fromLatin1(layoutName));
        return box;
    }

    // The cast is unchecked, so this is only for widgets whose layout is a QVBoxLayout, as group
    // makes them.
    static QVBoxLayout *layoutOf(QWidget *widget) { return static_cast<QVBoxLayout *>(widget->layout()); }

    void setupUi(ModFilterWidget *widget)
    {
        widget->setObjectName(QStringLiteral("ModFilterWidget"));
        widget->resize(310, 600);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(widget->sizePolicy().hasHeightForWidth());
        widget->setSizePolicy(policy);
        widget->setMinimumSize(QSize(275, 0));
        widget->setMaximumSize(QSize(310, QWIDGETSIZE_MAX));
        auto *verticalLayout_2 = new QVBoxLayout(widget);
        verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
        verticalLayout_2->setContentsMargins(0, 0, 0, 0);
        auto *scrollArea = new QScrollArea(widget);
        scrollArea->setObjectName(QStringLiteral("scrollArea"));
        scrollArea->setMinimumSize(QSize(275, 0));
        scrollArea->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContentsOnFirstShow);
        scrollArea->setWidgetResizable(true);
        auto *contents = new QWidget();
        contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
        // Only a starting size: the area was told to resize its contents, so it sets their
        // geometry itself once they are installed.
        contents->setGeometry(QRect(0, 0, 293, 816));
        auto *verticalLayout = new QVBoxLayout(contents);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

        categoryGroup = group(contents, verticalLayout, "categoryGroup", "categoryLayout");

        loaderGroup = group(contents, verticalLayout, "loaderGroup", "verticalLayout_4");
        QVBoxLayout *loaders = layoutOf(loaderGroup);
        neoForge = checkBox(loaderGroup, loaders, "neoForge");
        forge = checkBox(loaderGroup, loaders, "forge");
        fabric = checkBox(loaderGroup, loaders, "fabric");
        quilt = checkBox(loaderGroup, loaders, "quilt");
        showMoreButton = new QPushButton(loaderGroup);
        showMoreButton->setObjectName(QStringLiteral("showMoreButton"));
        loaders->addWidget(showMoreButton);
        extendedModLoadersWidget = new QWidget(loaderGroup);
        extendedModLoadersWidget->setObjectName(QStringLiteral("extendedModLoadersWidget"));
        // Stays folded away until onShowMoreClicked shows it.
        extendedModLoadersWidget->setVisible(false);
        auto *extended = new QVBoxLayout(extendedModLoadersWidget);
        extended->setObjectName(QStringLiteral("extendedModLoadersLayout"));
        extended->setContentsMargins(0, 0, 0, 0);
        liteLoader = checkBox(extendedModLoadersWidget, extended, "liteLoader");
        babric = checkBox(extendedModLoadersWidget, extended, "babric");
        btaBabric = checkBox(extendedModLoadersWidget, extended, "btaBabric");
        legacyFabric = checkBox(extendedModLoadersWidget, extended, "legacyFabric");
        ornithe = checkBox(extendedModLoadersWidget, extended, "ornithe");
        rift = checkBox(extendedModLoadersWidget, extended, "rift");
        loaders->addWidget(extendedModLoadersWidget);

        minecraftVersionGroup = group(contents, verticalLayout, "minecraftVersionGroup", "verticalLayout_3");
        QVBoxLayout *versionRows = layoutOf(minecraftVersionGroup);
        showAllVersions = checkBox(minecraftVersionGroup, versionRows, "showAllVersions");
        // Both version boxes are created in either mode, so later code can refer to them without a
        // null check; the constructor hides the one its mode doesn't use.
        versions = new CheckComboBox(minecraftVersionGroup);
        versions->setObjectName(QStringLiteral("versions"));
        versionRows->addWidget(versions);
        version = new QComboBox(minecraftVersionGroup);
        version->setObjectName(QStringLiteral("version"));
        versionRows->addWidget(version);

        environmentGroup = group(contents, verticalLayout, "environmentGroup", "verticalLayout_5");
        clientSide = checkBox(environmentGroup, layoutOf(environmentGroup), "clientSide");
        serverSide = checkBox(environmentGroup, layoutOf(environmentGroup), "serverSide");

        hideInstalled = checkBox(contents, verticalLayout, "hideInstalled");
        openSource = checkBox(contents, verticalLayout, "openSource");

        releaseGroup = group(contents, verticalLayout, "releaseGroup", "verticalLayout_6");
        QVBoxLayout *releases = layoutOf(releaseGroup);
        releaseCb = checkBox(releaseGroup, releases, "releaseCb");
        betaCb = checkBox(releaseGroup, releases, "betaCb");
        alphaCb = checkBox(releaseGroup, releases, "alphaCb");
        unknownCb = checkBox(releaseGroup, releases, "unknownCb");

        // Takes up the spare height, so the groups stay together at the top of a tall panel.
        verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
        scrollArea->setWidget(contents);
        verticalLayout_2->addWidget(scrollArea);

        // The controls were made without any text and get it here. It reaches through nearly every
        // pointer of the form, so it has to come after the last control is created.
        retranslateUi(widget);
        QMetaObject::connectSlotsByName(widget);
    }

    void retranslateUi(ModFilterWidget *widget)
    {
        widget->setWindowTitle(ModFilterWidget::tr("Form"));
        categoryGroup->setTitle(ModFilterWidget::tr("Categories"));
        loaderGroup->setTitle(ModFilterWidget::tr("Loaders"));
        neoForge->setText(ModFilterWidget::tr("NeoForge"));
        forge->setText(ModFilterWidget::tr("Forge"));
        fabric->setText(ModFilterWidget::tr("Fabric"));
        quilt->setText(ModFilterWidget::tr("Quilt"));
        showMoreButton->setText(ModFilterWidget::tr("Show More"));
        liteLoader->setText(ModFilterWidget::tr("LiteLoader"));
        babric->setText(ModFilterWidget::tr("Babric"));
        btaBabric->setText(ModFilterWidget::tr("BTA (Babric)"));
        legacyFabric->setText(ModFilterWidget::tr("Legacy Fabric"));
        ornithe->setText(ModFilterWidget::tr("Ornithe"));
        rift->setText(ModFilterWidget::tr("Rift"));
        minecraftVersionGroup->setTitle(ModFilterWidget::tr("Versions"));
        showAllVersions->setText(ModFilterWidget::tr("Show all versions"));
        environmentGroup->setTitle(ModFilterWidget::tr("Environments"));
        clientSide->setText(ModFilterWidget::tr("Client"));
        serverSide->setText(ModFilterWidget::tr("Server"));
        hideInstalled->setText(ModFilterWidget::tr("Hide installed items"));
        openSource->setText(ModFilterWidget::tr("Open source only"));
        releaseGroup->setTitle(ModFilterWidget::tr("Release type"));
        releaseCb->setText(ModFilterWidget::tr("Release"));
        betaCb->setText(ModFilterWidget::tr("Beta"));
        alphaCb->setText(ModFilterWidget::tr("Alpha"));
        unknownCb->setText(ModFilterWidget::tr("Unknown"));
    }
};

namespace {

// The user data of the "All Versions" row. onVersionFilterTextChanged recognises the row by it,
// since the text shown is translated and can't be compared.
const QString allVersions = QStringLiteral("all");

}  // namespace

// Text and user data are both the version's id, so what a box shows, what findText looks for and
// what ends up in the filter are the same string. Other roles give nothing, which keeps the list's
// other data out of the boxes.
QVariant VersionBasicModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::DisplayRole || role == Qt::UserRole)
        return QIdentityProxyModel::data(index, BaseVersionList::VersionIdRole);
    return {};
}

// Exchanges the source within one model reset and passes its signals on, shifted by the row added
// at the top. The base class does no such forwarding of rows, so a change signal that isn't
// connected here would leave the views with outdated rows.
void AllVersionProxyModel::setSourceModel(QAbstractItemModel *model)
{
    beginResetModel();
    // Has to come before the base call: afterwards sourceModel() is the new model, and the old
    // one's signals would still arrive here.
    if (sourceModel())
        disconnect(sourceModel(), nullptr, this, nullptr);
    QAbstractProxyModel::setSourceModel(model);
    if (model) {
        // Every source row sits one row lower, behind the "All Versions" row.
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &AllVersionProxyModel::beginResetModel);
        connect(model, &QAbstractItemModel::modelReset, this, &AllVersionProxyModel::endResetModel);
        connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this,
                [this](const QModelIndex &parent, int first, int last) {
                    // Source rows 0 to 2 are announced as rows 1 to 3. Rows below a parent are
                    // left out because this model is flat; the matching end calls make the same
                    // test, so begin and end stay paired.
                    if (!parent.isValid())
                        beginInsertRows({}, first + 1, last + 1);
                });
        connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &parent) {
            if (!parent.isValid())
                endInsertRows();
        });
        connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [this](const QModelIndex &parent, int first, int last) {
                    if (!parent.isValid())
                        beginRemoveRows({}, first + 1, last + 1);
                });
        connect(model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex &parent) {
            if (!parent.isValid())
                endRemoveRows();
        });
        // Moves and column changes are rare in a version list; they start the rows afresh.
        connect(model, &QAbstractItemModel::rowsAboutToBeMoved, this, &AllVersionProxyModel::beginResetModel);
        connect(model, &QAbstractItemModel::rowsMoved, this, &AllVersionProxyModel::endResetModel);
        connect(model, &QAbstractItemModel::columnsAboutToBeInserted, this, &AllVersionProxyModel::beginResetModel);
        connect(model, &QAbstractItemModel::columnsInserted, this, &AllVersionProxyModel::endResetModel);
        connect(model, &QAbstractItemModel::columnsAboutToBeRemoved, this, &AllVersionProxyModel::beginResetModel);
        connect(model, &QAbstractItemModel::columnsRemoved, this, &AllVersionProxyModel::endResetModel);
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles) {
                    // Only the source's first column is shown here, so a change that starts
                    // further right concerns no row of this model.
                    if (topLeft.column() == 0)
                        emit dataChanged(index(topLeft.row() + 1, 0), index(bottomRight.row() + 1, 0), roles);
                });
        // Persistent indexes have to follow their rows through a sort. Each one is stored beside a
        // persistent index of its source row, which the source itself keeps current while it
        // rearranges. If proxy row 3 stands for source row 2 and a sort moves that to source row
        // 0, the index ends up at proxy row 1.
        connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] {
            emit layoutAboutToBeChanged();
            m_layoutProxies = persistentIndexList();
            m_layoutSources.clear();
            for (const QModelIndex &proxy : std::as_const(m_layoutProxies))
                m_layoutSources << QPersistentModelIndex(mapToSource(proxy));
        });
        connect(model, &QAbstractItemModel::layoutChanged, this, [this] {
            QModelIndexList moved;
            for (int i = 0; i < m_layoutProxies.size(); ++i) {
                // The "All Versions" row has no source and stays where it is.
                moved << (m_layoutProxies.at(i).row() == 0 ? m_layoutProxies.at(i) : mapFromSource(m_layoutSources.at(i)));
            }
            // Old and new indexes are matched by position, so the loop above adds exactly one
            // entry for each stored proxy, the top row included.
            changePersistentIndexList(m_layoutProxies, moved);
            m_layoutProxies.clear();
            m_layoutSources.clear();
            emit layoutChanged();
        });
    }
    endResetModel();
}

int AllVersionProxyModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // Three source rows make four here, and without a source the "All Versions" row remains as the
    // only one.
    return (sourceModel() ? sourceModel()->rowCount() : 0) + 1;
}

int AllVersionProxyModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QModelIndex AllVersionProxyModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!hasIndex(row, column, parent))
        return {};
    return createIndex(row, column);
}

QModelIndex AllVersionProxyModel::parent(const QModelIndex &) const
{
    return {};
}

// The inverse of mapFromSource: proxy row 5 is source row 4. The top row has no counterpart and
// gives an invalid index, so data and flags must deal with row 0 before they map.
QModelIndex AllVersionProxyModel::mapToSource(const QModelIndex &proxyIndex) const
{
    if (!proxyIndex.isValid() || proxyIndex.row() == 0 || !sourceModel())
        return {};
    return sourceModel()->index(proxyIndex.row() - 1, 0);
}

QModelIndex AllVersionProxyModel::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!sourceIndex.isValid() || sourceIndex.column() != 0)
        return {};
    return index(sourceIndex.row() + 1, 0);
}

QVariant AllVersionProxyModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    if (index.row() == 0) {
        if (role == Qt::DisplayRole)
            return tr("All Versions");
        if (role == Qt::UserRole)
            return allVersions;
        return {};
    }
    return mapToSource(index).data(role);
}

Qt::ItemFlags AllVersionProxyModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // An invalid source index would report no flags at all, and the row could then not be chosen.
    if (index.row() == 0)
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    return mapToSource(index).flags();
}

// An empty version list in the filter means no restriction. Otherwise one common entry is enough,
// compared as whole strings: a wanted "1.20" isn't met by a list that holds only "1.20.1".
bool ModFilterWidget::Filter::matchesAnyVersion(const QStringList &gameVersions) const
{
    if (versions.empty())
        return true;
    for (const Version &version : versions) {
        if (gameVersions.contains(version.toString()))
            return true;
    }
    return false;
}

std::unique_ptr<ModFilterWidget> ModFilterWidget::create(MinecraftInstance *instance, bool extended)
{
    return std::unique_ptr<ModFilterWidget>(new ModFilterWidget(instance, extended));
}

// The instance may be null, in which case nothing is preset from it and the controls that need one
// are hidden. The extended form offers several versions at once, more loaders, the environment and
// the open source choice; the plain one offers a single version and the first four loaders.
ModFilterWidget::ModFilterWidget(MinecraftInstance *instance, bool extended)
    : m_ui(std::make_unique<Form>()), m_instance(instance), m_filter(std::make_shared<Filter>())
{
    m_ui->setupUi(this);
    // Shown once the platform has given categories to choose from.
    m_ui->categoryGroup->hide();

    m_versionsProxy = new VersionProxyModel(this);
    // Agrees with the unticked showAllVersions box. onShowAllVersionsChanged sets the same filter
    // again when the tick is removed, so the two places have to change together.
    m_versionsProxy->setFilter(BaseVersionList::TypeRole, Filters::equals(QStringLiteral("release")));
    auto *basicModel = new VersionBasicModel(this);
    basicModel->setSourceModel(m_versionsProxy);

    if (extended) {
        if (!m_instance)
            m_ui->environmentGroup->hide();
        m_ui->versions->setSourceModel(basicModel);
        m_ui->versions->setSeparator(QStringLiteral(", "));
        // This box needs no "All Versions" row: with nothing checked the filter's version list is
        // empty, which matchesAnyVersion takes as any version.
        m_ui->versions->setDefaultText(tr("All Versions"));
        m_ui->version->hide();
    } else {
        auto *allModel = new AllVersionProxyModel(this);
        // The single choice can't be "nothing checked", so asking for any version needs a row of
        // its own.
        allModel->setSourceModel(basicModel);
        m_ui->version->setModel(allModel);
        m_ui->versions->hide();
        m_ui->showAllVersions->hide();
        m_ui->environmentGroup->hide();
        m_ui->openSource->hide();
    }
    m_ui->versions->setStyleSheet(QStringLiteral("combobox-popup: 0;"));
    m_ui->version->setStyleSheet(QStringLiteral("combobox-popup: 0;"));

    connect(m_ui->showAllVersions, &QCheckBox::stateChanged, this, &ModFilterWidget::onShowAllVersionsChanged);
    // Both signals of this box lead to one slot, which ignores the index and reads the checked
    // items afresh. Where both fire for one change, setField finds the second result equal and
    // stays silent.
    connect(m_ui->versions, &QComboBox::currentIndexChanged, this, &ModFilterWidget::onVersionFilterChanged);
    connect(m_ui->versions, &CheckComboBox::checkedItemsChanged, this, [this] { onVersionFilterChanged(0); });
    connect(m_ui->version, &QComboBox::currentTextChanged, this, &ModFilterWidget::onVersionFilterTextChanged);
    for (const auto &[box, flag] : loaderBoxes())
        connect(box, &QCheckBox::stateChanged, this, &ModFilterWidget::onLoadersFilterChanged);
    connect(m_ui->showMoreButton, &QPushButton::clicked, this, &ModFilterWidget::onShowMoreClicked);

    if (extended) {
        connect(m_ui->clientSide, &QCheckBox::stateChanged, this, &ModFilterWidget::onSideFilterChanged);
        connect(m_ui->serverSide, &QCheckBox::stateChanged, this, &ModFilterWidget::onSideFilterChanged);
    } else {
        m_ui->showMoreButton->hide();
        // Hidden boxes still count: loaderBoxes lists them, so a loader preset from the instance
        // stays in the filter though the player can't see its box here.
        m_ui->extendedModLoadersWidget->hide();
    }

    connect(m_ui->hideInstalled, &QCheckBox::stateChanged, this, &ModFilterWidget::onHideInstalledFilterChanged);
    connect(m_ui->openSource, &QCheckBox::stateChanged, this, &ModFilterWidget::onOpenSourceFilterChanged);
    for (QCheckBox *box : {m_ui->releaseCb, m_ui->betaCb, m_ui->alphaCb, m_ui->unknownCb})
        connect(box, &QCheckBox::stateChanged, this, &ModFilterWidget::onReleaseFilterChanged);

    hide();
    // The versions have to be in the boxes before prepareBasicFilter looks for the instance's own
    // version there.
    loadVersionList();
    prepareBasicFilter();
}

ModFilterWidget::~ModFilterWidget() = default;

// The one table that ties each loader box to its flag. Connecting, presetting and reading the
// boxes all go through it, so a new loader box takes effect only once it has an entry here.
QList<std::pair<QCheckBox *, ModPlatform::ModLoaderType>> ModFilterWidget::loaderBoxes() const
{
    return {
        {m_ui->neoForge, ModPlatform::NeoForge},     {m_ui->forge, ModPlatform::Forge},
        {m_ui->fabric, ModPlatform::Fabric},         {m_ui->quilt, ModPlatform::Quilt},
        {m_ui->liteLoader, ModPlatform::LiteLoader}, {m_ui->babric, ModPlatform::Babric},
        {m_ui->btaBabric, ModPlatform::BTA},         {m_ui->legacyFabric, ModPlatform::LegacyFabric},
        {m_ui->ornithe, ModPlatform::Ornithe},       {m_ui->rift, ModPlatform::Rift},
    };
}

// Hands out the live record, not a copy: a caller that keeps the pointer sees later changes of the
// controls in it. Clearing the mark here is what lets changedSinceRead tell whether anything
// changed after the last call.
std::shared_ptr<ModFilterWidget::Filter> ModFilterWidget::getFilter()
{
    changedSinceRead = false;
    return m_filter;
}

// Stores a control's new value and reports it only if it differs. The comparison has to come
// before the move, which empties the value, and the signal last, so that a listener calling
// getFilter already finds the new value and the mark set.
template <typename T>
void ModFilterWidget::setField(T &field, T value)
{
    const bool changed = !(value == field);
    field = std::move(value);
    noteChange(changed);
    if (changed)
        emit filterChanged();
}

void ModFilterWidget::noteChange(bool changed)
{
    // Only a search that reads the record may clear this; an unchanged control must not undo an
    // earlier change nobody has read yet.
    if (changed)
        changedSinceRead = true;
}

// Fetches the game's version list and waits a limited time for it. Without the services or their
// index it returns early, and the boxes keep only what they hold without a source.
void ModFilterWidget::loadVersionList()
{
    GameServices *services = GameServices::instance();
    Meta::Index *index = services ? services->metadataIndex() : nullptr;
    if (!index)
        return;
    m_versionList = index->get(QStringLiteral("net.minecraft"));
    if (!m_versionList->isLoaded()) {
        // The owner's page is being built; it may wait this long for the versions to offer.
        QEventLoop loop;
        QTimer timeout;
        timeout.setSingleShot(true);
        timeout.setTimerType(Qt::CoarseTimer);
        connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
        if (const Task::Ptr task = m_versionList->getLoadTask()) {
            // Without a list there is nothing to pick, so the controls of the extended form are
            // greyed out. This can also happen after the wait below has ended, since the
            // connection lasts as long as the widget and the task.
            connect(task.get(), &Task::failed, this, [this] {
                m_ui->versions->setEnabled(false);
                m_ui->showAllVersions->setEnabled(false);
            });
            connect(task.get(), &Task::finished, &loop, &QEventLoop::quit);
            // The task may already be under way for someone else; then its end is merely awaited.
            if (!task->isRunning())
                task->start();
            // A task may end inside start(). Its finished signal then reaches a loop that isn't
            // running yet, where quit has no effect, and exec would sit out the whole 4000 ms for
            // nothing.
            if (!task->isFinished()) {
                timeout.start(4000);
                // Ends with the task or with the timer, whichever comes first. Other events are
                // handled meanwhile, so unrelated slots can run while this widget is still being
                // constructed.
                loop.exec();
            }
        }
        timeout.stop();
    }
    // Done after a timeout or a failure as well, so rows the list announces later can still come
    // down through the proxies into the boxes.
    m_versionsProxy->setSourceModel(m_versionList.get());
}

void ModFilterWidget::prepareBasicFilter()
{
    m_filter->openSource = false;
    // Without an instance there are no installed items to hide and no loaders or version to start
    // from.
    if (!m_instance) {
        m_ui->hideInstalled->hide();
        return;
    }
    m_filter->side = ModPlatform::NoSide;
    m_filter->hideInstalled = false;

    ModPlatform::ModLoaderTypes loaders;
    const SettingsObjectPtr settings = m_instance->settings();
    PackProfile *profile = m_instance->getPackProfile();
    // The instance's own choice of loaders takes precedence over those its pack supports. With
    // neither, the set stays empty and no loader box is ticked.
    if (settings && settings->get(MinecraftSettingKeys::OverrideModDownloadLoaders)) {
        for (const QString &name : Json::toStringList(settings->get(MinecraftSettingKeys::ModDownloadLoaders)))
            loaders |= ModPlatform::getModLoaderFromString(name);
    } else if (profile) {
        loaders = profile->getSupportedModLoaders().value_or(ModPlatform::ModLoaderTypes());
    }
    // Each box that changes runs onLoadersFilterChanged, which rebuilds the record's loaders from
    // the boxes alone. The full set is therefore assigned after this loop; before it, a flag
    // without a box would be overwritten.
    for (const auto &[box, flag] : loaderBoxes())
        box->setChecked(loaders.testFlag(flag));
    // Loaders without a box of their own still narrow the search.
    m_filter->loaders = loaders;

    const QString gameVersion = profile ? profile->getComponentVersion(QStringLiteral("net.minecraft")) : QString();
    // The record gets the version directly, yet presetting a box can run its slot, which replaces
    // this entry by what the box then holds. An id that the single box doesn't offer makes
    // findText return -1, which leaves that box without a selection.
    m_filter->versions.push_back(Version(gameVersion));
    m_ui->versions->setCheckedItems({gameVersion});
    m_ui->version->setCurrentIndex(m_ui->version->findText(gameVersion, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void ModFilterWidget::onVersionFilterChanged(int)
{
    QStringList checked = m_ui->versions->checkedItems();
    // setField compares the lists entry by entry, so the same choice must come in the same order
    // each time. Any fixed order will do: that "1.10" sorts before "1.9" as text does no harm.
    checked.sort(Qt::CaseSensitive);
    std::vector<Version> versions;
    versions.reserve(checked.size());
    for (const QString &text : std::as_const(checked))
        versions.emplace_back(text);
    setField(m_filter->versions, std::move(versions));
}

void ModFilterWidget::onVersionFilterTextChanged(const QString &version)
{
    m_filter->versions.clear();
    // No choice (a box left empty when the version list could not be had) asks for no version,
    // not for a version without a name that nothing matches.
    if (!version.isEmpty() && m_ui->version->currentData(Qt::UserRole).toString() != allVersions)
        m_filter->versions.emplace_back(version);
    // Unlike setField this makes no comparison, so each call counts as a change, even if the
    // rebuilt list equals the one before.
    noteChange(true);
    emit filterChanged();
}

void ModFilterWidget::onLoadersFilterChanged()
{
    // Starts from nothing rather than from the record, so a loader whose box was unticked drops
    // out.
    ModPlatform::ModLoaderTypes loaders;
    for (const auto &[box, flag] : loaderBoxes()) {
        if (box->isChecked())
            loaders |= flag;
    }
    setField(m_filter->loaders, loaders);
}

void ModFilterWidget::onSideFilterChanged()
{
    const bool client = m_ui->clientSide->isChecked();
    const bool server = m_ui->serverSide->isChecked();
    // With neither box ticked this remains, the same value prepareBasicFilter sets, so clearing
    // both ticks brings back the starting state.
    ModPlatform::Side side = ModPlatform::NoSide;
    if (client && server)
        side = ModPlatform::UniversalSide;
    else if (client)
        side = ModPlatform::ClientSide;
    else if (server)
        side = ModPlatform::ServerSide;
    setField(m_filter->side, side);
}

void ModFilterWidget::onHideInstalledFilterChanged()
{
    setField(m_filter->hideInstalled, m_ui->hideInstalled->isChecked());
}

void ModFilterWidget::onOpenSourceFilterChanged()
{
    setField(m_filter->openSource, m_ui->openSource->isChecked());
}

void ModFilterWidget::onReleaseFilterChanged()
{
    using Type = ModPlatform::IndexedVersionType::VersionType;
    std::vector<ModPlatform::IndexedVersionType> releases;
    // The order of this table fixes the order of the result: ticking beta first and release second
    // still gives release, beta. Equal choices thus compare equal in setField.
    const std::pair<QCheckBox *, Type> boxes[] = {
        {m_ui->releaseCb, Type::Release}, {m_ui->betaCb, Type::Beta}, {m_ui->alphaCb, Type::Alpha}, {m_ui->unknownCb, Type::Unknown}};
    for (const auto &[box, type] : boxes) {
        if (box->isChecked())
            releases.push_back(ModPlatform::IndexedVersionType{type});
    }
    setField(m_filter->releases, std::move(releases));
}

void ModFilterWidget::onShowAllVersionsChanged()
{
    // Changes only which versions are offered. The record itself changes only if a version box
    // alters its selection in response.
    if (m_ui->showAllVersions->isChecked())
        m_versionsProxy->clearFilters();
    else
        m_versionsProxy->setFilter(BaseVersionList::TypeRole, Filters::equals(QStringLiteral("release")));
}

void ModFilterWidget::onShowMoreClicked()
{
    m_ui->extendedModLoadersWidget->show();
    // The button goes once it has done its work, so the further loaders stay open from then on.
    m_ui->showMoreButton->hide();
}

// Replaces the category boxes by one for each given category. The old boxes are deleted at once,
// so this must not be called from a listener of filterChanged while one of them is being toggled:
// that box would be destroyed in the middle of its own signal.
void ModFilterWidget::setCategories(const QList<ModPlatform::Category> &categories)
{
    m_categories = categories;
    // The boxes of an earlier list go with its layout, so only the latest categories are offered.
    qDeleteAll(m_ui->categoryGroup->findChildren<QCheckBox *>(Qt::FindDirectChildrenOnly));
    // A widget takes a new layout only when it has none; with the old one in place the next line
    // would not install its layout.
    delete m_ui->categoryGroup->layout();
    auto *layout = new QVBoxLayout(m_ui->categoryGroup);

    for (const ModPlatform::Category &category : categories) {
        QString name = category.name;
        // A single ampersand in a button's text marks a shortcut key, so it is doubled to be
        // shown. "food-&-drink" becomes "food && drink" and, with the capitalising font, reads
        // "Food & Drink". Only the label is altered; the filter works with the id.
        name.replace(QLatin1Char('-'), QLatin1Char(' ')).replace(QLatin1Char('&'), QStringLiteral("&&"));
        auto *box = new QCheckBox(name, m_ui->categoryGroup);
        QFont font = box->font();
        font.setCapitalization(QFont::Capitalize);
        box->setFont(font);
        // A category still wanted from the earlier list shows as it counts.
        box->setChecked(m_filter->categoryIds.contains(category.id));
        layout->addWidget(box);
        // Connected after setChecked on purpose: restoring a tick would otherwise append an id
        // that is already in the list, and a later untick, which removes one entry, would leave
        // the other behind. The id is captured by value because the loop's reference is gone when
        // the box is clicked.
        connect(box, &QCheckBox::toggled, this, [this, id = category.id](bool checked) {
            if (checked)
                m_filter->categoryIds.append(id);
            else
                m_filter->categoryIds.removeOne(id);
            noteChange(true);
            emit filterChanged();
        });
    }
    // An empty box would only ask the player to look for choices that are not there.
    m_ui->categoryGroup->setVisible(!categories.isEmpty());
}
