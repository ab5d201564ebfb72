#pragma once

#include <QMainWindow>
#include <QPointer>

#include "core/QObjectPtr.h"

class BaseInstance;
class LaunchTask;
class LogModel;
class LogView;
class QCloseEvent;

// An instance's own window. For now it holds one page, the game console, which follows the
// log of the instance's current launch. It shows itself and is deleted when closed.
class InstanceWindow final : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InstanceWindow)

public:
    explicit InstanceWindow(BaseInstance *instance, QWidget *parent = nullptr);
    ~InstanceWindow() override;

    // Applies each page in order; false when one refuses.
    bool saveAll();
    // Unknown page ids leave the current page.
    void selectPage(const QString &pageId);
    QString instanceId() const { return m_instanceId; }

signals:
    void isClosing();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void followLaunch(LaunchTask *task);

    QPointer<BaseInstance> m_instance;
    const QString m_instanceId;
    LogView *m_console = nullptr;
    // Kept so the console still shows the last game's log after its launch is gone.
    shared_qobject_ptr<LogModel> m_log;
};
