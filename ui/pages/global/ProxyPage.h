#pragma once

#include <QWidget>

#include <memory>

#include "ui/pageframework/BasePage.h"

class QAbstractButton;

// The "Proxy" page of the global settings: how the launcher's own traffic reaches the
// internet. Apply stores the choice, the password in the secret store, and switches the
// application's proxy at once.
class ProxyPage final : public QWidget, public BasePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProxyPage)

public:
    explicit ProxyPage(QWidget *parent = nullptr);
    ~ProxyPage() override;

    PageInfo info() const override;
    bool apply() override;
    void retranslate() override;

private slots:
    void proxyGroupChanged(QAbstractButton *button);

private:
    struct Form;

    void loadSettings();
    void applySettings();
    void updateCheckboxStuff();

    std::unique_ptr<Form> m_ui;
};
