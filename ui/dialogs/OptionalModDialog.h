#pragma once

#include <QDialog>
#include <QStringList>

#include <memory>
#include <optional>

// Asks which optional files of a pack being installed are to be enabled: one check box per
// file, all unchecked at first; the installer installs the others disabled.
class OptionalModDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OptionalModDialog)
public:
    OptionalModDialog(QWidget *parent, const QStringList &fileNames);
    ~OptionalModDialog() override;

    // The names left checked, in list order; read after an accepted run.
    QStringList getResult() const;

    // Runs the dialog modally over the window of `parent` (any object; null for none): the
    // names left checked, or nothing when the player cancelled. The pack installs' handler.
    static std::optional<QStringList> choose(QObject *parent, const QStringList &fileNames);

private:
    struct Form;
    std::unique_ptr<Form> m_ui;
};
