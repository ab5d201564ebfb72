/*
 * Turns a launch profile and gathered launch values into text for the game. gameArguments() builds
 * the argument list and runs each element through expandTokens(); a caller puts that list into
 * Input, and build() writes it as "param" lines among the other entries. The functions share no
 * state apart from one compiled pattern.
 */
#include "LaunchScript.h"

#include "versions/LaunchProfile.h"

#include "instances/MinecraftTarget.h"

#include <QRegularExpression>

namespace LaunchScript {

QString expandTokens(const QString &text, const QMap<QString, QString> &tokens)
{
    // Inverted greediness makes ".+" stop at the first brace, so "${a}-${b}" gives two tokens, not
    // one.
    static const QRegularExpression tokenPattern(QStringLiteral("\\$\\{(.+)\\}"),
                                                 QRegularExpression::InvertedGreedinessOption);
    QString result;
    qsizetype tail = 0;
    auto it = tokenPattern.globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        // Copies the text between matches. For "a${x}b" the match spans 1 to 5: "a" is copied,
        // then the value, and the tail from 5 adds "b". Inserted values are not scanned again.
        result += QStringView(text).mid(tail, match.capturedStart() - tail);
        result += tokens.value(match.captured(1));
        tail = match.capturedEnd();
    }
    result += QStringView(text).mid(tail);
    return result;
}

QStringList gameArguments(const LaunchProfile &profile, const QMap<QString, QString> &tokens,
                          const MinecraftTarget *target)
{
    // The split comes before token replacement, so a value with blanks, such as a folder path,
    // stays one argument.
    QStringList args = profile.getMinecraftArguments().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const auto &tweaker : profile.getTweakers())
        args << QStringLiteral("--tweakClass") << tweaker;
    if (target) {
        // An address wins over a world. Address "host" with port 25565 becomes the single value
        // "host:25565" under quick play, otherwise separate server and port arguments. A world
        // without the singleplayer trait adds nothing.
        if (!target->address.isEmpty()) {
            if (profile.hasTrait(QStringLiteral("feature:is_quick_play_multiplayer")))
                args << QStringLiteral("--quickPlayMultiplayer") << target->address + ':' + QString::number(target->port);
            else
                args << QStringLiteral("--server") << target->address << QStringLiteral("--port")
                     << QString::number(target->port);
        } else if (!target->world.isEmpty() && profile.hasTrait(QStringLiteral("feature:is_quick_play_singleplayer"))) {
            args << QStringLiteral("--quickPlaySingleplayer") << target->world;
        }
    }
    for (auto &arg : args)
        arg = expandTokens(arg, tokens);
    return args;
}

std::optional<QString> build(const Input &input, QString *badKey)
{
    QString script;
    bool clean = true;
    auto line = [&](const char *key, const QString &value) {
        if (value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'))) {
            // Only the first offending key is reported; later ones find clean already false.
            if (clean && badKey)
                *badKey = QString::fromLatin1(key);
            clean = false;
        }
        script += QLatin1String(key) + QLatin1Char(' ') + value + QLatin1Char('\n');
    };
    if (!input.mainClass.isEmpty())
        line("mainClass", input.mainClass);
    if (!input.appletClass.isEmpty())
        line("appletClass", input.appletClass);
    if (input.target && !input.target->address.isEmpty()) {
        line("serverAddress", input.target->address);
        line("serverPort", QString::number(input.target->port));
    } else if (input.target && !input.target->world.isEmpty()) {
        line("worldName", input.target->world);
    }
    for (const auto &arg : input.arguments)
        line("param", arg);
    if (input.fullscreen && !input.legacy)
        line("param", QStringLiteral("--fullscreen"));
    line("windowTitle", input.windowTitle);
    line("windowParams", input.windowParams);
    line("launcherBrand", input.launcherBrand);
    line("launcherVersion", input.launcherVersion);
    line("instanceName", input.instanceName);
    line("instanceIconKey", input.instanceName);
    line("instanceIconPath", QStringLiteral("icon.png"));
    // Tests presence, not content: an empty user name still writes both lines.
    if (input.userName) {
        line("userName", *input.userName);
        line("sessionId", input.sessionId);
    }
    for (const auto &trait : input.traits)
        line("traits", trait);
    if (input.onlineFixes)
        line("onlineFixes", QStringLiteral("true"));
    line("launcher", input.legacy ? QStringLiteral("legacy") : QStringLiteral("standard"));
    if (!clean)
        return std::nullopt;
    return script;
}

}  // namespace LaunchScript
