/*
 * Shows one vendor package as two pickers side by side and keeps the right one in step with the
 * left. Selecting a major version on the left builds a runtime list for it, which the right picker
 * then shows; the page's own selection is read from the right picker alone. Changes in either
 * picker reach listeners through the same signal. The recommended majors and the switch that
 * applies them meet in one filter on the left picker.
 */
#include "InstallJavaPage.h"

#include "core/Filter.h"
#include "versions/meta/VersionList.h"
#include "java/VersionList.h"
#include "ui/widgets/VersionSelectWidget.h"

#include <QHBoxLayout>
#include <QTreeView>

namespace Java {

InstallJavaPage::InstallJavaPage(QString id, QString iconName, QString name, QWidget *parent)
    : QWidget(parent), MetaVersionPage({std::move(id), std::move(name), QIcon::fromTheme(iconName), QString()})
{
    setObjectName(QStringLiteral("VersionSelectWidget"));
    horizontalLayout = new QHBoxLayout(this);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setContentsMargins(0, 0, 0, 0);

    majorVersionSelect = new VersionSelectWidget(this);
    majorVersionSelect->setEmptyString(tr("No Java versions are currently available in the meta."));
    majorVersionSelect->setEmptyErrorString(tr("Couldn't load or download the Java version lists!"));
    horizontalLayout->addWidget(majorVersionSelect, 1);

    javaVersionSelect = new VersionSelectWidget(this);
    javaVersionSelect->setEmptyString(tr("No Java versions are currently available for your OS."));
    javaVersionSelect->setEmptyErrorString(tr("Couldn't load or download the Java version lists!"));
    horizontalLayout->addWidget(javaVersionSelect, 4);

    // The runtimes are swapped before the signal goes out, so a listener that asks for
    // selectedVersion() reads the new list.
    connect(majorVersionSelect, &VersionSelectWidget::selectedVersionChanged, this, [this](BaseVersion::Ptr version) {
        setSelectedVersion(std::move(version));
        emit selectionChanged();
    });
    connect(javaVersionSelect, &VersionSelectWidget::selectedVersionChanged, this, &InstallJavaPage::selectionChanged);
}

QAbstractItemView *InstallJavaPage::acceptingView()
{
    return javaVersionSelect->view();
}

void InstallJavaPage::prepareList(Meta::VersionList &list)
{
    list.setProvidedRoles({BaseVersionList::JavaMajorRole, BaseVersionList::RecommendedRole,
                           BaseVersionList::VersionPointerRole});
}

void InstallJavaPage::setSelectedVersion(BaseVersion::Ptr version)
{
    // A null version, or one of another kind, leaves the runtimes on the right as they are.
    auto metaVersion = std::dynamic_pointer_cast<Meta::Version>(version);
    if (!metaVersion)
        return;
    auto *runtimes = new VersionList(metaVersion, this);
    // The picker moves to the new list before the old one is given up, and deleteLater() keeps the
    // old one alive until control returns to the event loop.
    javaVersionSelect->initialize(runtimes);
    if (m_runtimeList)
        m_runtimeList->deleteLater();
    m_runtimeList = runtimes;
    javaVersionSelect->selectCurrent();
}

BaseVersion::Ptr InstallJavaPage::selectedVersion() const
{
    return javaVersionSelect->selectedVersion();
}

void InstallJavaPage::selectSearch()
{
    javaVersionSelect->selectSearch();
}

void InstallJavaPage::loadList()
{
    majorVersionSelect->loadList(true);
    // The right picker has no list until a major version has been selected.
    if (javaVersionSelect->versionList())
        javaVersionSelect->loadList(true);
}

void InstallJavaPage::setRecommendedMajors(const QStringList &majors)
{
    m_recommendedMajors = majors;
    recommendedFilterChanged();
}

void InstallJavaPage::setRecommend(bool recommend)
{
    m_recommend = recommend;
    recommendedFilterChanged();
}

void InstallJavaPage::recommendedFilterChanged()
{
    // Turning the switch off hands over an empty list but keeps the stored majors for when it is
    // turned on again.
    majorVersionSelect->setFilter(BaseVersionList::JavaMajorRole,
                                  Filters::equalsAny(m_recommend ? m_recommendedMajors : QStringList()));
}

}  // namespace Java
