#pragma once

#include <QWizardPage>

// A page of the setup wizard. It stores its answer in validatePage when the user goes on, and
// renews its texts on a change of language. The wizard tells its pages apart from others by
// their type, so this class adds no meta-object of its own.
class BaseWizardPage : public QWizardPage {
public:
    explicit BaseWizardPage(QWidget *parent = nullptr) : QWizardPage(parent) {}
    ~BaseWizardPage() override = default;

    // Whether the wizard shows its Refresh button while this page is current.
    virtual bool wantsRefreshButton() { return false; }
    virtual void refresh() {}
    virtual void retranslate() = 0;

protected:
    void changeEvent(QEvent *event) override;
};
