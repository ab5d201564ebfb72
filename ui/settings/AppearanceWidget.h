#pragma once

#include <QTextCharFormat>
#include <QWidget>

#include <memory>

// Edits how the launcher looks: widget theme, icon theme and background cat, which apply and
// are stored the moment they are picked, and the console font and cat look, stored only by
// applySettings(). The simple layout (the setup wizard's) shows only the two theme rows and the
// icon preview, and its host never applies it.
class AppearanceWidget : public QWidget {
    Q_OBJECT

public:
    explicit AppearanceWidget(bool simple, QWidget *parent = nullptr);
    ~AppearanceWidget() override;

    // Stores the console font and size, the cat opacity and the cat scaling.
    void applySettings();
    void retranslateUi();

private:
    struct Form;

    void loadSettings();
    void loadThemeSettings();
    void updateConsolePreview();
    void updateCatPreview();
    void applyIconTheme(int index);
    void applyWidgetTheme(int index);
    void applyCatTheme(int index);

    std::unique_ptr<Form> m_ui;
    QTextCharFormat m_defaultFormat;
    bool m_simpleLayout;
};
