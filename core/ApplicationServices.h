#pragma once

#include <QString>

#include <memory>

class HttpMetaCache;
class QNetworkAccessManager;
class SettingsObject;

// What the foundation (core/ and net/) needs of the application object. The foundation may not
// include the application shell, so the shell's Application implements this interface and
// registers itself with setInstance() at construction. Code that runs without an application
// (tests, helper programs) finds instance() null and does without.
//
// The save-path registry and the sandbox query are mechanisms rather than application state:
// they live here and work with or without a registered application.
class ApplicationServices {
public:
    // Capability flags of updateCapabilities().
    enum Capability { SupportsMSA = 1 << 0, SupportsFlame = 1 << 1, SupportsGameMode = 1 << 2, SupportsMangoHud = 1 << 3 };

    virtual ~ApplicationServices();

    // Null while no application has registered itself.
    static ApplicationServices *instance();
    static void setInstance(ApplicationServices *application);

    // The global settings, owned by the application for the whole run.
    virtual std::shared_ptr<SettingsObject> settings() const = 0;
    // The shared network manager; not owned by the caller.
    virtual QNetworkAccessManager *network() const = 0;
    // The one HTTP meta cache, loaded before the first download.
    virtual HttpMetaCache *metacache() const = 0;
    virtual QString getUserAgent() const = 0;
    virtual QString getFlameAPIKey() const = 0;
    // A null text when there is no token, so callers can test for it.
    virtual QString getModrinthAPIToken() const = 0;
    virtual QString getMSAClientID() const = 0;
    // The flags computed by updateCapabilities (Capability values).
    virtual int capabilities() const = 0;
    virtual void updateCapabilities() = 0;

    // Temporary files of atomic saves: a prefix is registered while a save is in progress so
    // folder scans can leave the companion file alone. Counted per prefix; thread-safe.
    // True when no other save of that prefix is in progress.
    static bool addQSavePath(const QString &prefix);
    static void removeQSavePath(const QString &prefix);
    static bool checkQSavePath(const QString &path);

    // Whether the program runs inside a Flatpak sandbox, where the desktop trash is out of reach.
    static bool isFlatpak();
};
