/*
 * Fills one process-wide configuration object while static initialisation runs and offers it to
 * readers through a const reference. The constructor sets the built-in values, lets environment
 * variables replace the service addresses, and then builds the values that depend on the outcome:
 * download hosts, update feed and user agent. The update switch and the version channel come last,
 * because they read the finished fields. Reloading repeats this whole sequence in a fresh object
 * and assigns it over the global one.
 */
#include "Config.h"

#include "BuildValues.h"

namespace {

// metaUrl -> META_URL. By hand rather than with a pattern: this runs while the library loads,
// in every process, and compiling a pattern for each of the fields cost more than the rest of
// the library's loading work.
QString environmentName(const char *field)
{
    // An underscore goes before a capital only when a lower-case letter or a digit precedes it, so
    // a run of capitals stays together: curseForgeCdnHost gives CURSE_FORGE_CDN_HOST, while a name
    // such as someURL would give SOME_URL.
    QString name;
    char previous = 0;
    // previous takes the current character before the pointer moves on. It starts as 0, which is
    // neither letter nor digit, so a name never begins with an underscore.
    for (const char *c = field; *c; previous = *c++) {
        const bool wordStart = *c >= 'A' && *c <= 'Z' && ((previous >= 'a' && previous <= 'z') || (previous >= '0' && previous <= '9'));
        if (wordStart)
            name += QLatin1Char('_');
        name += QLatin1Char(*c);
    }
    return name.toUpper();
}

}  // namespace

Config::Config()
{
    applicationName = QStringLiteral("TorvellaHold");
    binaryName = QStringLiteral("quarnlauncher");
    productDisplayName = QStringLiteral("Torvella Varno");
    // Marked for translation so that the About dialog can show them in the interface language;
    // the log and a build that sets its own keep them as they are.
    legalNotice = QStringLiteral(QT_TRANSLATE_NOOP("Config",
        "Torvella Varno is a community server and is not affiliated with Mojang Studios or Microsoft.\n"
        "Minecraft is a trademark of Mojang Studios.\n"
        "This launcher is free software, licensed under the GNU General Public License, version 3."));
    siteDomain = QStringLiteral("torvellavarno.example");
    configFileName = QStringLiteral("quarnlauncher.cfg");
    sourceRepositoryUrl = QStringLiteral("https://git.torvellavarno.example/launcher/torvellahold");
    reverseDnsId = QStringLiteral("example.torvellavarno.TorvellaHold");
    iconFileName = reverseDnsId + QStringLiteral(".svg");
    // Must be set before applyEnvironmentOverrides(), which puts it in front of every variable
    // name.
    environmentPrefix = QStringLiteral("TORVELLAHOLD");

    // versionString() reads these three, so they have to be set before the user agent and the
    // source-control fallback are made.
    versionMajor = TH_VERSION_MAJOR;
    versionMinor = TH_VERSION_MINOR;
    versionPatch = TH_VERSION_PATCH;
    buildNumber = 10;
    testProfile = false;

    // applyEnvironmentOverrides() builds the same text again to learn whether the site was moved.
    // A change of form here, such as another scheme, has to be made there too.
    siteUrl = QStringLiteral("https://") + siteDomain;
    gameServerAddress = QStringLiteral("play.torvellavarno.example:25565");

    buildPlatform = QStringLiteral(QT_TRANSLATE_NOOP("Config", "unknown"));
    buildArtifact = QString();
    buildDate = QStringLiteral(TH_BUILD_DATE);
    compilerName = QStringLiteral(TH_COMPILER_NAME);
    compilerVersion = QStringLiteral(TH_COMPILER_VERSION);
    systemName = QStringLiteral(TH_SYSTEM_NAME);
    systemVersion = QStringLiteral(TH_SYSTEM_VERSION);
    systemProcessor = QStringLiteral(TH_SYSTEM_PROCESSOR);
    artifactUpdateSource = QString();
    // Verifies the update feed's signatures; a public key, not a secret.
    updateFeedPublicKey = QStringLiteral("q7Vt3xJ2kQe9mWZ0bH5cR8uY1sN4pLdA6fG2iK0oTvE=");

    gitCommit = QStringLiteral(TH_GIT_COMMIT);
    gitTag = QStringLiteral(TH_GIT_TAG);
    gitRefspec = QStringLiteral(TH_GIT_REFSPEC);

    helpUrl = siteUrl + QStringLiteral("/wiki");
    helpPageUrlTemplate = siteUrl + QStringLiteral("/wiki/help-pages/%1");
    newsPageUrl = siteUrl + QStringLiteral("/news");
    bugTrackerUrl = sourceRepositoryUrl + QStringLiteral("/issues");
    translationsProjectUrl = QStringLiteral("https://translate.torvellavarno.example/projects/torvellahold/");
    matrixUrl = QStringLiteral("https://matrix.to/#/#torvellavarno:torvellavarno.example");
    discordUrl = siteUrl + QStringLiteral("/discord");
    redditUrl = siteUrl + QStringLiteral("/reddit");
    imageUploadClientId = QStringLiteral("5b97b0713fba4a3");
    msaClientId = QString();
    curseForgeApiKey = QString();
    glfwLibraryName = QStringLiteral("libglfw.so.3");
    openalLibraryName = QStringLiteral("libopenal.so.1");
    technicBuildName = QStringLiteral("ostrevo");

    // Web services. Every address below can be overridden from the environment.
    newsFeedUrl = siteUrl + QStringLiteral("/news/feed.xml");
    loginSuccessUrl = siteUrl + QStringLiteral("/login-success");
    // An override replaces the whole string and nothing here adds or strips a final slash, so it
    // should end the way the built-in value does.
    metaUrl = QStringLiteral("https://meta.torvellavarno.example/v1/");
    assetsBaseUrl = QStringLiteral("https://resources.download.minecraft.net/");
    librariesBaseUrl = QStringLiteral("https://libraries.minecraft.net/");
    imageUploadBaseUrl = QStringLiteral("https://api.imgur.com/3/");
    imageUploadSiteUrl = QStringLiteral("https://imgur.com");
    fmlLibrariesBaseUrl = QStringLiteral("https://files.torvellavarno.example/fmllibs/");
    translationsBaseUrl = QStringLiteral("https://i18n.torvellavarno.example/");
    ftbApiBaseUrl = QStringLiteral("https://api.feed-the-beast.com/v1/modpacks/public");
    legacyFtbBaseUrl = QStringLiteral("https://dist.creeper.host/FTB2/");
    atlDownloadBaseUrl = QStringLiteral("https://download.nodecdn.net/containers/atl/");
    atlApiBaseUrl = QStringLiteral("https://api.atlauncher.com/v1/");
    technicApiBaseUrl = QStringLiteral("https://api.technicpack.net/");
    modrinthStagingApiUrl = QStringLiteral("https://staging-api.modrinth.com/v2");
    modrinthApiUrl = QStringLiteral("https://api.modrinth.com/v2");
    modrinthCdnHost = QStringLiteral("cdn.modrinth.com");
    curseForgeApiUrl = QStringLiteral("https://api.curseforge.com/v1");
    curseForgeCdnHost = QStringLiteral("edge.forgecdn.net");

    // Has to follow the assignments above, which would otherwise undo the overrides, and precede
    // the lines below, which read modrinthCdnHost, siteUrl and updateFeedUrl as overridden.
    applyEnvironmentOverrides();
    // Built on the download host as overridden, so that the pack import and the pack export
    // trust the same hosts.
    trustedModpackHosts = {modrinthCdnHost, QStringLiteral("github.com"), QStringLiteral("raw.githubusercontent.com"),
                           QStringLiteral("gitlab.com")};
    // The feed follows the site unless it is overridden itself.
    if (updateFeedUrl.isEmpty())
        updateFeedUrl = siteUrl + QStringLiteral("/updates/linux-") + systemProcessor + QStringLiteral("/appcast.xml");

    // Carries the plain version without the channel, for instance TorvellaHold/11.1.1.
    userAgent = applicationName + QLatin1Char('/') + versionString();
    deriveComputedFields();
}

void Config::applyEnvironmentOverrides()
{
    // A variable that is set but empty still counts as set and empties its field. For
    // updateFeedUrl that means the constructor then builds the default feed address.
    const auto override = [this](const char *field, QString &value) {
        const QByteArray name = (environmentPrefix + QLatin1Char('_') + environmentName(field)).toLatin1();
        if (qEnvironmentVariableIsSet(name.constData()))
            value = qEnvironmentVariable(name.constData());
    };
// The variable's name is made from the member's own name, so renaming a field also renames the
// variable that overrides it.
#define TH_OVERRIDE(field) override(#field, field)
    TH_OVERRIDE(siteUrl);
    TH_OVERRIDE(gameServerAddress);
    TH_OVERRIDE(updateFeedUrl);
    TH_OVERRIDE(newsFeedUrl);
    TH_OVERRIDE(loginSuccessUrl);
    TH_OVERRIDE(metaUrl);
    TH_OVERRIDE(assetsBaseUrl);
    TH_OVERRIDE(librariesBaseUrl);
    TH_OVERRIDE(imageUploadBaseUrl);
    TH_OVERRIDE(imageUploadSiteUrl);
    TH_OVERRIDE(fmlLibrariesBaseUrl);
    TH_OVERRIDE(translationsBaseUrl);
    TH_OVERRIDE(ftbApiBaseUrl);
    TH_OVERRIDE(legacyFtbBaseUrl);
    TH_OVERRIDE(atlDownloadBaseUrl);
    TH_OVERRIDE(atlApiBaseUrl);
    TH_OVERRIDE(technicApiBaseUrl);
    TH_OVERRIDE(modrinthStagingApiUrl);
    TH_OVERRIDE(modrinthApiUrl);
    TH_OVERRIDE(modrinthCdnHost);
    TH_OVERRIDE(curseForgeApiUrl);
    TH_OVERRIDE(curseForgeCdnHost);
#undef TH_OVERRIDE
    // A site moved elsewhere takes the addresses built on it along.
    const QString site = QStringLiteral("https://") + siteDomain;
    if (siteUrl != site) {
        for (QString *derived : {&newsFeedUrl, &loginSuccessUrl, &newsPageUrl, &helpUrl, &helpPageUrlTemplate})
            if (derived->startsWith(site))
                derived->replace(0, site.size(), siteUrl);
    }
}

void Config::deriveComputedFields()
{
    // Either route is enough, but each needs both its halves: a key with a feed, or an update
    // source with an artifact name.
    updatesEnabled = (!updateFeedPublicKey.isEmpty() && !updateFeedUrl.isEmpty()) ||
                     (!artifactUpdateSource.isEmpty() && !buildArtifact.isEmpty());
    javaDownloaderEnabled = true;

    // One marker or an empty refspec replaces all three values together, so that they agree with
    // each other. Such a build then counts as a stable release whose tag equals its version, and
    // printableVersionString() adds no suffix.
    if (gitRefspec == QLatin1String("GITDIR-NOTFOUND") || gitTag == QLatin1String("GITDIR-NOTFOUND") || gitRefspec.isEmpty() ||
        gitTag == QLatin1String("GIT-NOTFOUND")) {
        gitRefspec = QStringLiteral("refs/heads/stable");
        gitTag = versionString();
        gitCommit = QString();
    }

    // On a branch the channel is the branch name: refs/heads/develop gives develop. Otherwise the
    // first eight characters of the commit stand in. The prefix is removed from a temporary copy,
    // because QString::remove changes the string it is called on and gitRefspec must stay whole.
    static const QString heads = QStringLiteral("refs/heads/");
    if (gitRefspec.startsWith(heads))
        versionChannel = QString(gitRefspec).remove(heads);
    else if (!gitCommit.isEmpty())
        versionChannel = gitCommit.left(8);
    else
        versionChannel = QStringLiteral("unknown");
}

QString Config::versionString() const
{
    return QStringLiteral("%1.%2.%3").arg(versionMajor).arg(versionMinor).arg(versionPatch);
}

QString Config::printableVersionString() const
{
    // With version 11.1.1 and channel develop, a tag named nightly gives 11.1.1-develop, while the
    // tag 11.1.1 gives just 11.1.1.
    QString version = versionString();
    if (versionChannel != QLatin1String("stable") && gitTag != version)
        version += QLatin1Char('-') + versionChannel;
    return version;
}

QString Config::compilerID() const
{
    // Without a version the name stands alone, with no dangling dash after it.
    if (compilerVersion.isEmpty())
        return compilerName;
    return QStringLiteral("%1 - %2").arg(compilerName, compilerVersion);
}

QString Config::systemID() const
{
    // All three go into one arg() call, which replaces the markers in a single pass, so a percent
    // sign and digit inside a value are not taken for a marker.
    return QStringLiteral("%1 %2 %3").arg(systemName, systemVersion, systemProcessor);
}

namespace {
// The order of static initialisation between source files is not fixed, so a static initialiser
// elsewhere must not count on these fields being filled yet.
Config globalBuildConfig;
}  // namespace

// Readers get const access only, while the object behind the reference stays assignable for
// reloadOverrides().
const Config &BuildConfig = globalBuildConfig;

void Config::reloadOverrides()
{
    // Assigning into the same object keeps BuildConfig valid, but strings copied from it earlier
    // keep their old values. Nothing locks here, so no other thread may be reading meanwhile.
    globalBuildConfig = Config();
}
