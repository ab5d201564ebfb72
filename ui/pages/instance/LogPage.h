#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

#include "core/QObjectPtr.h"
#include "ui/pageframework/BasePage.h"

class BaseInstance;
class LaunchTask;
class LogFormatProxyModel;
class LogModel;

// The live log of the instance's current launch, the window's console: it follows each new
// launch task of the instance and keeps the last launch's log after the game has ended. Its
// three check boxes travel with the log, so a new launch takes the choices the player made.
class LogPage final : public QWidget, public BasePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LogPage)

public:
    // `instance` must not be null.
    explicit LogPage(BaseInstance *instance, QWidget *parent = nullptr);
    ~LogPage() override;

    PageInfo info() const override;
    void retranslate() override;

    // Shows the log of `task`, or nothing for null. `initial`: the check boxes take the log's
    // states; otherwise the log takes theirs.
    void setInstanceLaunchTaskChanged(LaunchTask *task, bool initial);
    void modelStateToUI();
    void UIToModelState();

public slots:
    void on_btnPaste_clicked();
    void on_btnCopy_clicked();
    void on_btnClear_clicked();
    void on_btnBottom_clicked();
    void on_trackLogCheckbox_clicked(bool checked);
    void on_wrapCheckbox_clicked(bool checked);
    void on_colorCheckbox_clicked(bool checked);
    void on_findButton_clicked();
    void findActivated();
    void findNextActivated();
    void findPreviousActivated();
    void onInstanceLaunchTaskChanged(LaunchTask *task);

private:
    struct Form;
    std::unique_ptr<Form> m_ui;
    QPointer<BaseInstance> m_instance;
    QPointer<LaunchTask> m_process;
    LogFormatProxyModel *m_proxy = nullptr;
    // Our own hold on the log, so that it outlives the launch task that made it.
    shared_qobject_ptr<LogModel> m_model;
};
