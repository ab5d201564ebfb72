#pragma once

#include <QString>
#include <QStringList>

// Everything fixed when the program is built: names, versions, build facts, source-control
// data, the update feed, links and the base address of every web service. Filled during static
// initialisation and never changed by the program afterwards, so any thread may read it.
//
// Service addresses can be pointed elsewhere, as the tests do with their local fakes on
// 127.0.0.1: set TORVELLAHOLD_<FIELD> in the environment, <FIELD> being the field's name in
// upper case with underscores (metaUrl: TORVELLAHOLD_META_URL, modrinthCdnHost:
// TORVELLAHOLD_MODRINTH_CDN_HOST). The environment is read at start; a test that learns its
// fake's port only while running sets the variable and calls Config::reloadOverrides().
class Config {
public:
    Config();

    QString applicationName;
    QString binaryName;
    QString productDisplayName;
    QString legalNotice;
    QString siteDomain;
    QString configFileName;
    QString sourceRepositoryUrl;
    QString reverseDnsId;
    QString iconFileName;
    QString environmentPrefix;

    int versionMajor = 0;
    int versionMinor = 0;
    int versionPatch = 0;
    int buildNumber = 0;
    bool testProfile = false;

    QString siteUrl;
    QString gameServerAddress;
    QString versionChannel;
    bool updatesEnabled = false;
    bool javaDownloaderEnabled = false;

    QString buildPlatform;
    QString buildArtifact;
    QString buildDate;
    QString compilerName;
    QString compilerVersion;
    QString systemName;
    QString systemVersion;
    QString systemProcessor;
    QString artifactUpdateSource;
    QString updateFeedPublicKey;
    QString updateFeedUrl;
    QString userAgent;

    QString gitCommit;
    QString gitTag;
    QString gitRefspec;

    QString newsFeedUrl;
    QString newsPageUrl;
    QString helpUrl;
    QString helpPageUrlTemplate;  // "%1" is the page name
    QString loginSuccessUrl;
    QString imageUploadClientId;
    QString msaClientId;
    QString curseForgeApiKey;
    QString metaUrl;
    QString glfwLibraryName;
    QString openalLibraryName;
    QString bugTrackerUrl;
    QString translationsProjectUrl;
    QString matrixUrl;
    QString discordUrl;
    QString redditUrl;
    QString assetsBaseUrl;
    QString librariesBaseUrl;
    QString imageUploadBaseUrl;
    // The image host's public site, where an uploaded album is shown ("/a/" and its id).
    QString imageUploadSiteUrl;
    QString fmlLibrariesBaseUrl;
    QString translationsBaseUrl;
    QString ftbApiBaseUrl;
    QString legacyFtbBaseUrl;
    QString atlDownloadBaseUrl;
    QString atlApiBaseUrl;
    QString technicApiBaseUrl;
    QString technicBuildName;
    QString modrinthStagingApiUrl;
    QString modrinthApiUrl;
    QStringList trustedModpackHosts;
    QString modrinthCdnHost;
    QString curseForgeApiUrl;
    QString curseForgeCdnHost;

    // "11.1.1": the three version numbers, without the build number.
    QString versionString() const;
    // The version, then "-" and the channel unless the channel is "stable" or the tag is the version.
    QString printableVersionString() const;
    QString compilerID() const;
    QString systemID() const;

    // The switches, the source-control fallback and the channel, from the fields as they are.
    // The constructor ends with it.
    void deriveComputedFields();

    // Builds the global configuration anew, reading the environment overrides again. For tests
    // only, before the code under test reads any field.
    static void reloadOverrides();

private:
    void applyEnvironmentOverrides();
};

extern const Config &BuildConfig;
