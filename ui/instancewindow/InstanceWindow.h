#pragma once

#include <QMainWindow>
#include <QPointer>

#include "core/QObjectPtr.h"
#include "ui/pages/BasePageContainer.h"
#include "ui/pages/BasePageProvider.h"

class BaseInstance;
class LaunchTask;
class LogModel;
class LogView;
class PageContainer;
class QCloseEvent;

// An instance's own window, a page container whose pages sit in an inner one. For now it
// holds one page, the game console, which follows the log of the instance's current launch.
// It shows itself and is deleted when closed.
class InstanceWindow final : public QMainWindow, public BasePageContainer, public BasePageProvider {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InstanceWindow)

public:
    explicit InstanceWindow(BaseInstance *instance, QWidget *parent = nullptr);
    ~InstanceWindow() override;

    // Applies each page in order; false when one refuses.
    bool saveAll();
    // An unknown page id shows the first page.
    bool selectPage(const QString &pageId) override;
    BasePage *selectedPage() const override;
    BasePage *getPage(const QString &pageId) override;
    void refreshContainer() override;
    bool requestClose() override;
    QString instanceId() const { return m_instanceId; }

    QList<BasePage *> getPages() override;
    QString dialogTitle() override;

signals:
    void isClosing();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void followLaunch(LaunchTask *task);

    QPointer<BaseInstance> m_instance;
    const QString m_instanceId;
    LogView *m_console = nullptr;
    PageContainer *m_container = nullptr;
    // Kept so the console still shows the last game's log after its launch is gone.
    shared_qobject_ptr<LogModel> m_log;
};
