#pragma once

#include "versions/BaseVersion.h"
#include "ui/pages/BasePage.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>

class QHBoxLayout;
class VersionSelectWidget;

namespace Meta {
class VersionList;
}

namespace Java {

class VersionList;

// One vendor package of runtimes: its major versions on the left, the runtimes of the selected
// major version that fit this system on the right.
class InstallJavaPage final : public QWidget, public BasePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InstallJavaPage)

public:
    InstallJavaPage(QString id, QString iconName, QString name, QWidget *parent = nullptr);
    ~InstallJavaPage() override = default;

    QString id() const override { return uid; }
    QString displayName() const override { return name; }
    QIcon icon() const override;
    bool apply() override { return true; }
    bool shouldDisplay() const override { return true; }
    QString helpPage() const override { return {}; }
    void openedImpl() override;
    void closedImpl() override {}
    void setParentContainer(BasePageContainer *container) override;
    void retranslate() override {}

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

private:
    const QString uid;
    const QString iconName;
    const QString name;
    bool loaded = false;

    QHBoxLayout *horizontalLayout = nullptr;
    VersionSelectWidget *majorVersionSelect = nullptr;
    VersionSelectWidget *javaVersionSelect = nullptr;
    QStringList m_recommendedMajors;
    bool m_recommend = true;
    // Kept alive while the selector shows it.
    std::shared_ptr<Meta::VersionList> m_majorList;
    QPointer<VersionList> m_runtimeList;
};

}  // namespace Java
