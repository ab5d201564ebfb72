#pragma once

#include <QVariant>
#include <QWidget>

class QCheckBox;
class QLabel;
class QModelIndex;
class QTreeView;
class QVBoxLayout;
class Setting;

// Lets the user choose the interface language from the application's translations, and
// whether formats follow the system. A pick installs the language at once and fetches a newer
// file when one is due; the host stores "Language" itself, from getSelectedLanguageKey().
class LanguageSelectionWidget final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LanguageSelectionWidget)

public:
    // The host calls retranslate() once the widget is built.
    explicit LanguageSelectionWidget(QWidget *parent = nullptr);
    ~LanguageSelectionWidget() override = default;

    // Empty when no row is current.
    QString getSelectedLanguageKey() const;
    void retranslate();

public slots:
    void languageRowChanged(const QModelIndex &current, const QModelIndex &previous);
    void languageSettingChanged(const Setting &setting, const QVariant &value);

private:
    QVBoxLayout *m_verticalLayout = nullptr;
    QTreeView *m_languageView = nullptr;
    QLabel *m_helpUsLabel = nullptr;
    QCheckBox *m_formatCheckbox = nullptr;
};
