#pragma once

#include <QObject>

// What a window that shows settings hears of the global settings dialog, whoever opened it:
// the dialog is about to open (save what you hold, so the dialog reads it), and its pages were
// applied (read again what follows the global values).
class GlobalSettingsEvents final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GlobalSettingsEvents)

public:
    explicit GlobalSettingsEvents(QObject *parent = nullptr) : QObject(parent) {}

signals:
    void aboutToOpen();
    void applied();
};
