#pragma once

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

class LaunchProfile;
struct MinecraftTarget;

// The game's argument list and the launch script that the launch jar reads from its standard
// input: one "key value" line per entry. The game instance gathers the inputs.
namespace LaunchScript {

// Replaces each ${name} (shortest match) by its value; unknown names vanish.
QString expandTokens(const QString &text, const QMap<QString, QString> &tokens);

// The profile's argument template split at blanks, the tweak classes and the join arguments,
// each element with its tokens replaced. `target` may be null.
QStringList gameArguments(const LaunchProfile &profile, const QMap<QString, QString> &tokens,
                          const MinecraftTarget *target);

struct Input {
    QString mainClass;
    QString appletClass;
    // Server or world lines; may be null.
    const MinecraftTarget *target = nullptr;
    QStringList arguments;
    bool fullscreen = false;
    QString windowTitle;
    QString windowParams;
    QString launcherBrand;
    QString launcherVersion;
    QString instanceName;
    // Present for a launch with a session.
    std::optional<QString> userName;
    QString sessionId;
    QStringList traits;
    bool onlineFixes = false;
    bool legacy = false;
};

// The script text, ending with the "launcher" line. A value holding a line break would add
// lines of its own, so such an input yields no script; `badKey` then names the entry.
std::optional<QString> build(const Input &input, QString *badKey = nullptr);

}  // namespace LaunchScript
