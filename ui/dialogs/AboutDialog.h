#pragma once

#include <QDialog>

#include <memory>

class Config;

// Tells which launcher this is: name, logo, version and build facts, the source repository,
// the copyright, the contributors and the licences of the launcher and of what it includes.
class AboutDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AboutDialog)
public:
    explicit AboutDialog(QWidget *parent = nullptr);
    // As above, telling the build facts of `config` rather than of this build.
    AboutDialog(const Config &config, QWidget *parent);
    ~AboutDialog() override;

private:
    struct Form;
    std::unique_ptr<Form> m_ui;
};
