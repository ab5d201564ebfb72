#pragma once

#include <QWidget>

#include <memory>

// Edits the three commands of a launch: before it, wrapped around the game, and after it. It
// holds no settings: its owner hands it the values and the override state and reads them back.
class CustomCommands final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CustomCommands)

public:
    explicit CustomCommands(QWidget *parent = nullptr);
    ~CustomCommands() override;

    // `checkable` shows the override box (an instance's editor); unchecked it greys the fields.
    void initialize(bool checkable, bool checked, const QString &prelaunch, const QString &wrapper, const QString &postexit);
    void retranslate();

    bool checked() const;
    // As typed.
    QString prelaunchCommand() const;
    QString wrapperCommand() const;
    QString postexitCommand() const;

private:
    struct Form;
    std::unique_ptr<Form> m_ui;
};
