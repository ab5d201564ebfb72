#include "VarnoGameBranding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLoggingCategory>
#include <QRegularExpression>

#include "VarnoBrandingTextures.h"
#include "VarnoSite.h"
#include "core/FileSystem.h"

Q_LOGGING_CATEGORY(varnoBrandingLogC, "launcher.branded.branding")

namespace VarnoGameBranding {

namespace {

using namespace VarnoBrandingTextures;

QByteArray resource(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Outcome of reading what a game folder holds at a path.
enum class Existing { Read, Missing, Unreadable };

// A missing file reads as empty. An existing file that cannot be read is not: its content
// would be lost if it were treated as empty and replaced.
Existing readExisting(const QString &path, QByteArray &content)
{
    content.clear();
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return Existing::Missing;
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return Existing::Unreadable;
    content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Existing::Unreadable;
    return Existing::Read;
}

// The text put between the quotes of a JSON string.
QByteArray jsonEscaped(const QString &text)
{
    QByteArray out;
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20)
                out += QStringLiteral("\\u%1").arg(int(c), 4, 16, QLatin1Char('0')).toLatin1();
            else
                out += c;
        }
    }
    return out;
}

QString editFastCraft(QString text)
{
    static const QRegularExpression setting(QStringLiteral("^[ \\t]*enableFontRendererTweaks[ \\t]*=[^\\r\\n]*"),
                                            QRegularExpression::MultilineOption);
    const QString wanted = QStringLiteral("enableFontRendererTweaks = false");
    if (text.contains(setting))
        return text.replace(setting, wanted);
    const QString lineBreak = text.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    const QString header = QStringLiteral("[transparent tweaks]");
    const qsizetype at = text.indexOf(header);
    if (at < 0) {
        if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
            text += lineBreak;
        return text + header + lineBreak + wanted + lineBreak;
    }
    return text.insert(at + header.size(), lineBreak + wanted);
}

QString editSkinPort(QString text)
{
    const QString site = VarnoSite::baseUrl();
    const QStringList wantedLines{
        QStringLiteral("S:hostCustomServer2Skin=") + site + QStringLiteral("/api/textures/skin/%name%.png"),
        QStringLiteral("S:hostCustomServer2Cape=") + site + QStringLiteral("/api/textures/cape/%name%.png"),
        QStringLiteral("B:useCustomServer=false"),
        QStringLiteral("B:useCustomServer2=true"),
        QStringLiteral("B:useMojang=false"),
        QStringLiteral("B:useCrafatar=false"),
    };
    const QString block = QStringLiteral("client {");
    if (!text.contains(block))
        text += QStringLiteral("\nclient {\n}\n");
    for (const QString &wanted : wantedLines) {
        const QString key = wanted.left(wanted.indexOf(QLatin1Char('=')));
        const QRegularExpression line(QStringLiteral("^[ \\t]*") + QRegularExpression::escape(key) + QStringLiteral("=[^\\r\\n]*"),
                                      QRegularExpression::MultilineOption);
        const QString indented = QStringLiteral("    ") + wanted;
        if (text.contains(line))
            text.replace(line, indented);
        else
            text.insert(text.indexOf(block) + block.size(), QLatin1Char('\n') + indented);
    }
    return text;
}

QByteArray editOptions(const QByteArray &bytes)
{
    static const QRegularExpression langLine(QStringLiteral("^lang:"), QRegularExpression::MultilineOption);
    if (QString::fromUtf8(bytes).contains(langLine))
        return bytes;
    QByteArray out = bytes;
    if (!out.isEmpty() && !out.endsWith('\n'))
        out += '\n';
    return out + "lang:ru_RU\n";
}

QString editNei(QString text)
{
    if (text.isEmpty())
        return QStringLiteral("keys\n{\n\tworld\n\t{\n\t\tchunkoverlay=0\n\t\tmoboverlay=0\n\t}\n}\n");
    static const QRegularExpression chunk(QStringLiteral("^[ \\t]*chunkoverlay=[^\\r\\n]*"), QRegularExpression::MultilineOption);
    static const QRegularExpression mob(QStringLiteral("^[ \\t]*moboverlay=[^\\r\\n]*"), QRegularExpression::MultilineOption);
    text.replace(chunk, QStringLiteral("\t\tchunkoverlay=0"));
    text.replace(mob, QStringLiteral("\t\tmoboverlay=0"));
    return text;
}

QByteArray editGuide(const QByteArray &bytes)
{
    const QByteArray welcome = QStringLiteral("§1§lWelcome to §1§lF§2§lT§4§lB §1§lInfinity Evolved!").toUtf8();
    if (!bytes.startsWith(welcome))
        return bytes;
    return QStringLiteral("§1§lWelcome to Torvella Varno!").toUtf8() + bytes.mid(welcome.size());
}

// One run over a game folder: the write rule, the managed check and the tally of files that
// had to be left alone because they could not be read.
class Run {
public:
    Run(const QString &gameFolder, const QSet<QString> &managed) : m_folder(gameFolder), m_managed(managed) {}

    bool managed(const QString &relative) const { return m_managed.contains(relative.toCaseFolded()); }

    void writeIfChanged(const QString &relative, const QByteArray &bytes)
    {
        if (bytes.isEmpty())
            throw FS::FileSystemException(QStringLiteral("Missing Torvella Varno resource: ") + relative);
        const QString path = m_folder.absoluteFilePath(relative);
        QByteArray existing;
        if (readExisting(path, existing) == Existing::Unreadable) {
            skipUnreadable(relative);
            return;
        }
        if (existing == bytes)
            return;
        FS::write(path, bytes);
    }

    void writeUnlessPackManaged(const QString &relative, const QByteArray &bytes)
    {
        if (!managed(relative))
            writeIfChanged(relative, bytes);
    }

    // An edit of an existing file; `edit` gets the current bytes (empty for a missing file).
    template <typename Edit>
    void editUnlessPackManaged(const QString &relative, Edit edit)
    {
        if (managed(relative))
            return;
        QByteArray existing;
        if (readExisting(m_folder.absoluteFilePath(relative), existing) == Existing::Unreadable) {
            skipUnreadable(relative);
            return;
        }
        const QByteArray edited = edit(existing);
        // An edit that leaves a missing file empty (the guide page) creates nothing.
        if (edited.isEmpty() && existing.isEmpty())
            return;
        writeIfChanged(relative, edited);
    }

    bool skippedAny() const { return m_skipped; }

private:
    void skipUnreadable(const QString &relative)
    {
        qCWarning(varnoBrandingLogC) << "Could not read" << relative << "in the game folder; it was left as it is";
        m_skipped = true;
    }

    QDir m_folder;
    const QSet<QString> &m_managed;
    bool m_skipped = false;
};

}  // namespace

bool apply(const QString &gameFolder, const QString &serverAddress, const QSet<QString> &packManagedPaths)
{
    const QImage artwork(QStringLiteral(":/varno/valley.jpg"));
    const QImage icon(QStringLiteral(":/varno/icon.png"));
    if (artwork.isNull() || icon.isNull()) {
        qCWarning(varnoBrandingLogC) << "Could not read the Torvella Varno artwork";
        return false;
    }
    QByteArray mainMenu = resource(QStringLiteral(":/varno/mainmenu.json"));
    // The address lands inside a JSON string, so it is escaped: a quote in it must not end the
    // string and change the layout.
    mainMenu.replace("@SERVER_ADDRESS@", jsonEscaped(serverAddress));

    Run run(gameFolder, packManagedPaths);
    try {
        run.writeIfChanged(QString::fromLatin1(DockIconPath), resource(QStringLiteral(":/varno/icon.png")));
        run.writeIfChanged(QString::fromLatin1(AuthAgentPath), resource(QStringLiteral(":/varno/authlib-injector/authlib-injector-1.2.8.jar")));
        run.writeIfChanged(QStringLiteral("licenses/authlib-injector-LICENSE.txt"), resource(QStringLiteral(":/varno/authlib-injector/LICENSE.txt")));
        run.writeIfChanged(QStringLiteral("licenses/Inter-OFL.txt"), resource(QStringLiteral(":/varno/font/OFL.txt")));

        const auto picture = [&run](const QString &relative, auto draw, const char *format) {
            // Drawing costs more than the managed check, so a managed picture is not drawn.
            if (!run.managed(relative))
                run.writeIfChanged(relative, encodeImage(draw(), format));
        };
        picture(QStringLiteral("resources/assets/fml/textures/gui/torvella-varno.png"), [&] { return drawSplashLogo(artwork, icon); }, "PNG");
        picture(QStringLiteral("resources/assets/fml/textures/gui/torvella-mark.png"), [&] { return drawSplashMark(icon); }, "PNG");
        picture(QStringLiteral("config/torvella-splash/assets/minecraft/textures/font/torvella-splash.png"), [] { return drawSplashFontSheet(); }, "PNG");
        picture(QStringLiteral("resources/torvellavarno/background.jpg"), [&] { return drawMenuBackground(artwork); }, "JPEG");
        picture(QStringLiteral("resources/torvellavarno/logo.png"), [&] { return drawMenuLogo(icon); }, "PNG");
        const std::pair<const char *, QString> buttons[] = {
            {"play", QStringLiteral("На сервер")},
            {"options", QStringLiteral("Настройки")},
            {"singleplayer", QStringLiteral("Одиночная игра")},
            {"multiplayer", QStringLiteral("Сетевая игра")},
            {"quit", QStringLiteral("Выйти из игры")},
        };
        for (const auto &[name, text] : buttons) {
            const bool wide = qstrcmp(name, "play") == 0;
            picture(QStringLiteral("resources/torvellavarno/%1.png").arg(QLatin1String(name)),
                    [&label = text, wide] { return drawMenuButton(label, wide); }, "PNG");
        }

        run.writeUnlessPackManaged(QStringLiteral("config/CustomMainMenu/mainmenu.json"), mainMenu);
        run.writeUnlessPackManaged(QStringLiteral("config/splash.properties"), resource(QStringLiteral(":/varno/splash.properties")));
        run.editUnlessPackManaged(QStringLiteral("config/fastcraft.ini"),
                                  [](const QByteArray &bytes) { return editFastCraft(QString::fromLatin1(bytes)).toLatin1(); });
        run.writeUnlessPackManaged(QStringLiteral("mods/SkinPort-1.7.10-v10d.jar"), resource(QStringLiteral(":/varno/skinport/SkinPort-1.7.10-v10d.jar")));
        run.writeUnlessPackManaged(QStringLiteral("licenses/SkinPort-LICENSE.txt"), resource(QStringLiteral(":/varno/skinport/SkinPort-LICENSE.txt")));
        run.editUnlessPackManaged(QStringLiteral("config/skinport.cfg"),
                                  [](const QByteArray &bytes) { return editSkinPort(QString::fromUtf8(bytes)).toUtf8(); });
        run.editUnlessPackManaged(QStringLiteral("options.txt"), editOptions);
        run.editUnlessPackManaged(QStringLiteral("config/NEI/client.cfg"),
                                  [](const QByteArray &bytes) { return editNei(QString::fromUtf8(bytes)).toUtf8(); });
        run.editUnlessPackManaged(QStringLiteral("modpack/expert/guide/01-Getting Started/01-First Days.txt"), editGuide);
    } catch (const FS::FileSystemException &e) {
        qCWarning(varnoBrandingLogC).noquote() << "Could not apply the Torvella Varno interface:" << e.cause();
        return false;
    }
    return !run.skippedAny();
}

}  // namespace VarnoGameBranding
