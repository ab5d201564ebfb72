#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>

// The ranks of an icon's picture sources; a higher rank shows in place of a lower one.
enum IconType : quint32 {
    BuiltIn = 0,       // looked up by name in the current icon theme
    Intermediate = 1,  // a slot between the two; nothing fills it yet
    FromFile = 2,      // an image file of the icons folder
    TypeCount = 3,     // the number of slots
    NoIcon = 4,        // no source at all
};

// Steps to the next lower rank (FromFile, Intermediate, BuiltIn, then NoIcon) and returns the
// rank it had; the values that are no slot stay as they are.
IconType operator--(IconType &type, int);

// One picture source of an icon.
struct IconVariant {
    // Null for a theme variant. A file variant's picture is read from its file at the first
    // question (fileIcon): reading every file of the icons folder when the list is built cost
    // the start two thirds of the list's time.
    mutable QIcon icon;
    QString themeName;  // empty for a file variant
    QString filePath;   // empty for a theme variant
    // A theme variant's own picture files, for an icon theme that lacks the name. The icon of
    // them is made at the first question: reading the files at start-up would load every
    // image plugin before the first window is drawn.
    QStringList builtInFiles;
    mutable QIcon builtIn;

    QIcon builtInIcon() const;
    // Null when the file holds no picture after all.
    QIcon fileIcon() const;
    // Every picture a file holds (an .ico holds several sizes); null when Qt cannot read it.
    static QIcon readFile(const QString &path);

    bool present() const { return !icon.isNull() || !filePath.isEmpty() || !themeName.isEmpty(); }
};

// One instance icon: its key and up to three ranked pictures, of which the highest present one
// shows, so a file named like a built-in icon covers it and deleting the file uncovers it.
struct KVLIcon {
    QString key;
    QString displayName;
    std::array<IconVariant, TypeCount> variants;
    IconType currentType = NoIcon;

    IconType type() const { return currentType; }
    // The display name, or the key when there is none.
    QString name() const;
    // `type` is one of the three slots.
    bool has(IconType type) const;
    // A theme picture is looked up at every call, so it follows a change of the icon theme.
    QIcon icon() const;
    void replace(IconType type, const QIcon &icon, const QString &path = QString());
    void replace(IconType type, const QString &themeName, const QStringList &builtInFiles = {});
    // Drops the picture of a slot; a theme name stays, so a built-in picture survives.
    void remove(IconType type);
    // Empty for a theme picture and when there is none.
    QString getFilePath() const;
    bool isBuiltIn() const { return currentType == BuiltIn; }

private:
    void raiseTo(IconType type);
};
