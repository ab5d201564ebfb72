#pragma once

#include "versions/BaseVersion.h"
#include "ui/pageframework/MetaVersionPage.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QHBoxLayout;
class VersionSelectWidget;

namespace Java {

class VersionList;

// One vendor package of runtimes: its major versions on the left, the runtimes of the selected
// major version that fit this system on the right.
class InstallJavaPage final : public QWidget, public MetaVersionPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InstallJavaPage)

public:
    InstallJavaPage(QString id, QString iconName, QString name, QWidget *parent = nullptr);
    ~InstallJavaPage() override = default;

    void setSelectedVersion(BaseVersion::Ptr version);
    // Null when nothing is selected.
    BaseVersion::Ptr selectedVersion() const;
    void selectSearch();
    void loadList();

    VersionSelectWidget *majorVersionSelector() const { return majorVersionSelect; }
    VersionSelectWidget *javaVersionSelector() const { return javaVersionSelect; }

public slots:
    void setRecommendedMajors(const QStringList &majors);
    void recommendedFilterChanged();
    void setRecommend(bool recommend);

signals:
    void selectionChanged();

protected:
    VersionSelectWidget *packageSelector() override { return majorVersionSelect; }
    QAbstractItemView *acceptingView() override;
    void prepareList(Meta::VersionList &list) override;

private:
    QHBoxLayout *horizontalLayout = nullptr;
    VersionSelectWidget *majorVersionSelect = nullptr;
    VersionSelectWidget *javaVersionSelect = nullptr;
    QStringList m_recommendedMajors;
    bool m_recommend = true;
    QPointer<VersionList> m_runtimeList;
};

}  // namespace Java
