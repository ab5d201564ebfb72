#pragma once

#include <QMap>
#include <QVariant>
#include <QWidget>

#include <memory>

// Edits the extra environment of the game as a table of names and values. It holds no settings:
// its owner hands it the variables and the override state and reads them back.
class EnvironmentVariables final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EnvironmentVariables)

public:
    explicit EnvironmentVariables(QWidget *parent = nullptr);
    ~EnvironmentVariables() override;

    // `instance` shows the override box; unchecked it greys the table.
    void initialize(bool instance, bool override, const QMap<QString, QVariant> &value);
    void retranslate();

    bool override() const;
    // The rows from top to bottom as they are sorted; of two rows with one name the lower wins.
    // Names and values as typed, not trimmed.
    QMap<QString, QVariant> value() const;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addRow();
    void removeSelected();

    struct Form;
    std::unique_ptr<Form> m_ui;
};
