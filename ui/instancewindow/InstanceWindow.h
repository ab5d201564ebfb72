#pragma once

#include <QMainWindow>
#include <QPointer>

#include "instances/BaseInstance.h"
#include "ui/pageframework/BasePageContainer.h"

class PageContainer;
class QCloseEvent;
class QPushButton;
class QToolButton;

// The window of one instance: its pages in a page container, with Help, Launch, Kill and Close
// below. It opens at the game's log, so it is also the game console. It shows itself, and is
// deleted when closed; the instance going away closes it without applying the pages.
class InstanceWindow final : public QMainWindow, public BasePageContainer {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InstanceWindow)

public:
    // `instance` must not be null.
    explicit InstanceWindow(BaseInstance *instance, QWidget *parent = nullptr);
    ~InstanceWindow() override;

    // Every page applies in order; false at the first refusal.
    bool saveAll();
    QString instanceId() const { return m_instanceId; }

    // An unknown or unlisted page id shows the first listed page.
    bool selectPage(const QString &pageId) override;
    BasePage *selectedPage() const override;
    void refreshContainer() override;
    // Applies every page, then closes the window; false, and open, when a page refuses.
    bool requestClose() override;

signals:
    void isClosing();

public slots:
    void runningStateChanged(bool running);
    void on_instanceStatusChanged(BaseInstance::Status oldStatus, BaseInstance::Status newStatus);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void updateButtons();

    QPointer<BaseInstance> m_instance;
    const QString m_instanceId;
    // The instance is gone: closing applies no page.
    bool m_doNotSave = false;
    PageContainer *m_container = nullptr;
    QPushButton *m_closeButton = nullptr;
    QToolButton *m_launchButton = nullptr;
    QPushButton *m_killButton = nullptr;
};
