#pragma once

#include <QLocale>
#include <QString>
#include <QtGlobal>

// Which file of the translations folder serves a language; a larger value wins when both exist.
enum class LocalFileType : quint8 {
    None = 0,
    Qm = 1,  // "kvl_" + key + ".qm", compiled
    Po = 2,  // key + ".po", gettext
};

// One interface language: its key, what the translation index says about its file, and which
// local file serves it.
struct LanguageEntry {
    LanguageEntry() = default;
    explicit LanguageEntry(const QString &key);

    QString key;
    QLocale locale;
    // Only the language the texts are written in never needs a download.
    bool upToDate = false;
    QString fileName;
    qint64 fileSize = 0;
    QString fileSha1;
    quint32 translated = 0;
    quint32 untranslated = 0;
    quint32 fuzzy = 0;
    quint32 total = 0;
    LocalFileType localFileType = LocalFileType::None;

    // The name in the language itself; the key when the locale knows none.
    QString displayName() const;
    // Percent of fully translated strings; 100 when the index gives no counts.
    float completeness() const;

    // Whether the list shows the same thing for both: the locale follows the key, and the
    // untranslated count only feeds the total.
    bool operator==(const LanguageEntry &other) const;
};
