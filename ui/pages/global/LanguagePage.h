#pragma once

#include <QWidget>

#include "ui/pageframework/BasePage.h"

class LanguageSelectionWidget;

// The "Language" page of the global settings: the language pick is live at once and stored
// on apply; the regional-formats box is stored at once.
class LanguagePage final : public QWidget, public BasePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LanguagePage)

public:
    explicit LanguagePage(QWidget *parent = nullptr);
    ~LanguagePage() override = default;

    PageInfo info() const override;
    bool apply() override;
    void retranslate() override;

private:
    LanguageSelectionWidget *m_languageWidget = nullptr;
};
