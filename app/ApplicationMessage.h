#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// A command that a second copy of the launcher hands to the running one over the
// single-instance socket. The only command is "activate" (show the main window).
struct ApplicationMessage {
    QString command;
    QHash<QString, QString> args;

    // Compact JSON: {"args":{...},"command":"..."}.
    QByteArray serialize() const;
    // Throws Json::JsonException on bytes that are not a JSON object.
    void parse(const QByteArray &input);
};
