/*
 * Holds the choices for an instance copy as independent flags: no setter checks or changes another
 * flag. The defaults take everything along and ask for a plain copy. InstanceCopyTask reads the
 * flags once, in its constructor, and decides which combinations count.
 */
#pragma once

#include <QString>
#include <QStringList>

// What an instance copy takes along and how it makes the files.
struct InstanceCopyPrefs {
public:
    // True when everything that can be left out is taken (the dialog's select-all box).
    bool allTrue() const;
    // A null text when nothing is excluded.
    QString getSelectedFiltersAsRegex() const;
    // The additional filters are taken as names below the game folder and go in unescaped, so they
    // are read as regular expression text.
    QString getSelectedFiltersAsRegex(const QStringList &additionalFilters) const;

    bool isCopySavesEnabled() const { return copySaves; }
    bool isKeepPlaytimeEnabled() const { return keepPlaytime; }
    bool isCopyGameOptionsEnabled() const { return copyGameOptions; }
    bool isCopyResourcePacksEnabled() const { return copyResourcePacks; }
    bool isCopyShaderPacksEnabled() const { return copyShaderPacks; }
    bool isCopyServersEnabled() const { return copyServers; }
    bool isCopyModsEnabled() const { return copyMods; }
    bool isCopyScreenshotsEnabled() const { return copyScreenshots; }
    bool isUseSymLinksEnabled() const { return useSymLinks; }
    bool isLinkRecursivelyEnabled() const { return linkRecursively; }
    bool isUseHardLinksEnabled() const { return useHardLinks; }
    bool isDontLinkSavesEnabled() const { return dontLinkSaves; }
    bool isUseCloneEnabled() const { return useClone; }

    void enableCopySaves(bool b) { copySaves = b; }
    void enableKeepPlaytime(bool b) { keepPlaytime = b; }
    void enableCopyGameOptions(bool b) { copyGameOptions = b; }
    void enableCopyResourcePacks(bool b) { copyResourcePacks = b; }
    void enableCopyShaderPacks(bool b) { copyShaderPacks = b; }
    void enableCopyServers(bool b) { copyServers = b; }
    void enableCopyMods(bool b) { copyMods = b; }
    void enableCopyScreenshots(bool b) { copyScreenshots = b; }
    void enableUseSymLinks(bool b) { useSymLinks = b; }
    void enableLinkRecursively(bool b) { linkRecursively = b; }
    void enableUseHardLinks(bool b) { useHardLinks = b; }
    void enableDontLinkSaves(bool b) { dontLinkSaves = b; }
    void enableUseClone(bool b) { useClone = b; }

private:
    bool copySaves = true;
    // Has no part in the filter expression; when it is off, the copy task resets the time played
    // afterwards.
    bool keepPlaytime = true;
    bool copyGameOptions = true;
    bool copyResourcePacks = true;
    bool copyShaderPacks = true;
    bool copyServers = true;
    bool copyMods = true;
    bool copyScreenshots = true;
    bool useSymLinks = false;
    bool linkRecursively = false;
    // Counts only together with linkRecursively.
    bool useHardLinks = false;
    // Counts only with linkRecursively and copySaves both on; the saves are then copied while the
    // rest is linked.
    bool dontLinkSaves = false;
    // Goes before both kinds of links when several are on.
    bool useClone = false;
};
