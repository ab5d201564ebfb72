#pragma once

#include <QPointer>
#include <QWidget>

#include "ui/pageframework/BasePage.h"

class DataPackPage;
class MinecraftInstance;
class QVBoxLayout;

// The instance page of the data pack folder that an instance shares with all its worlds. It is
// listed while the instance setting "GlobalDataPacksEnabled" is on, and shows a data pack page
// over the folder the instance gives it, built anew whenever the folder settings change.
class GlobalDataPackPage final : public QWidget, public BasePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GlobalDataPackPage)

public:
    // `instance` must outlive the page.
    explicit GlobalDataPackPage(MinecraftInstance *instance, QWidget *parent = nullptr);
    ~GlobalDataPackPage() override;

    // The inner page's title, icon and help; empty without one. The id is "datapacks" always.
    PageInfo info() const override;
    bool apply() override;
    bool shouldDisplay() const override;

    // Drops the inner page and, while the setting is on, builds one over the folder now set.
    void updateContent();
    // Null while the folder is switched off or no container has taken the page.
    DataPackPage *innerPage() const { return m_inner; }

protected:
    void openedImpl() override;
    void closedImpl() override;
    void attachedImpl() override;

private:
    // Closes (when shown), applies and deletes the inner page.
    void dropInner();
    bool isShownPage() const;

    MinecraftInstance *m_instance;
    QVBoxLayout *m_layout;
    QPointer<DataPackPage> m_inner;
};
