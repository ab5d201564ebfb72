#pragma once

#include <QWidget>

#include <memory>

#include "ui/pageframework/BasePage.h"

// The "Services" page of the global settings: the paste service, the server overrides, the
// user agent and the platform credentials. Server addresses are stored on https (only this
// machine may stay on http); the credentials go to the secret store.
class APIPage final : public QWidget, public BasePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(APIPage)

public:
    explicit APIPage(QWidget *parent = nullptr);
    ~APIPage() override;

    PageInfo info() const override;
    bool apply() override;
    void retranslate() override;

private:
    struct Form;

    void loadSettings();
    // False when a credential could not be stored.
    bool applySettings();
    void updateBaseURLPlaceholder(int index);
    void updateBaseURLNote(int index);
    void resetBaseURLNote();

    std::unique_ptr<Form> m_ui;
    // The paste kind the base URL was loaded or last typed for; another kind shows the note.
    int m_baseUrlTypeIndex = 0;
};
