#pragma once

#include <QButtonGroup>
#include <QDialog>

#include <memory>

#include "modindex/ModIndex.h"

// Asks on which platform a resource without platform metadata is to be looked up, whether to
// fall back to the other platform, and whether the choice holds for the resources still to come.
class ChooseProviderDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChooseProviderDialog)

public:
    struct Answer {
        bool skipAll = false;
        bool confirmAll = false;
        bool tryOthers = false;
        ModPlatform::ResourceProvider chosen = ModPlatform::ResourceProvider::MODRINTH;
    };

    // `singleChoice` leaves out "Skip all" and "Confirm for all"; without `allowSkipping`
    // neither skip button is offered.
    explicit ChooseProviderDialog(QWidget *parent, bool single_choice = false, bool allow_skipping = true);
    ~ChooseProviderDialog() override;

    // Read after the dialog has run.
    Answer answer() const { return m_answer; }

    void setDescription(const QString &description);
    ModPlatform::ResourceProvider getSelectedProvider() const;
    void disableInput();

private slots:
    void skipOne();
    void skipAll();
    void confirmOne();
    void confirmAll();

private:
    void addProviders();

    struct Form;
    std::unique_ptr<Form> m_ui;
    QButtonGroup m_providers;
    Answer m_answer;
};
