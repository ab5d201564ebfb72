#pragma once

#include <QWidget>

#include <memory>

#include "ui/pageframework/BasePage.h"

class BaseInstance;

// Free-text notes about one instance: an editor filled from the instance's notes when the page
// is built, written back when the page is applied and only when the player changed them.
class NotesPage final : public QWidget, public BasePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NotesPage)
public:
    // `instance` must outlive the page.
    explicit NotesPage(BaseInstance *instance, QWidget *parent = nullptr);
    ~NotesPage() override;

    PageInfo info() const override;
    bool apply() override;

private:
    struct Form;
    std::unique_ptr<Form> m_ui;
    BaseInstance *m_inst;
};
