#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

#include <memory>

#include "modplatform/modpack/PackFilePrompts.h"

// The confirmation before a pack brings files from outside the platforms: files it carries
// itself and files from hosts outside the trusted list. OK can be pressed only once the player
// has ticked the confirmation, which unlocks three seconds after the dialog was made.
class UntrustedModsDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UntrustedModsDialog)

public:
    UntrustedModsDialog(const QStringList &mods, QWidget *parent = nullptr);
    ~UntrustedModsDialog() override;

    // One entry per file: its path, and where it comes from (its hosts, or the pack's archive).
    static QStringList entries(const QList<UntrustedFile> &files);
    // Runs the dialog modally over the window of `parent` (any object; null for none): the pack
    // installs' handler. True when the player confirmed.
    static bool confirm(QObject *parent, const QList<UntrustedFile> &files);

private:
    struct Form;
    std::unique_ptr<Form> m_ui;
};
