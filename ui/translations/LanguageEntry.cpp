/*
 * Turns a language key into an entry and works out what a list shows for it: a name, a percentage
 * and whether two entries look the same.
 */
#include "LanguageEntry.h"

LanguageEntry::LanguageEntry(const QString &key) : key(key), locale(key), upToDate(key == QLatin1String("en_US")) {}

QString LanguageEntry::displayName() const
{
    QString name;
    // Keys with a fixed name are tested before the locale is asked.
    if (key == QLatin1String("ja_KANJI"))
        name = locale.nativeLanguageName() + QStringLiteral(" (漢字)");
    else if (key == QLatin1String("es_UY"))
        name = QStringLiteral("Español de Latinoamérica");
    else if (key == QLatin1String("en_NZ"))
        name = QStringLiteral("New Zealand English");
    else if (key == QLatin1String("en@pirate"))
        name = QStringLiteral("Tongue of the High Seas");
    else if (key == QLatin1String("en@uwu"))
        name = QStringLiteral("Cute Engwish");
    else if (key == QLatin1String("tok"))
        name = QStringLiteral("toki pona");
    else if (key == QLatin1String("nan"))
        name = QStringLiteral("閩南語");
    else
        name = locale.nativeLanguageName();
    return name.isEmpty() ? key : name;
}

float LanguageEntry::completeness() const
{
    // Keeps the division from dividing by zero; 30 translated of 40 give 75.
    if (total == 0)
        return 100.0f;
    return float(translated) * 100.0f / float(total);
}

bool LanguageEntry::operator==(const LanguageEntry &other) const
{
    // upToDate is not compared either, so entries that differ only there count as equal.
    return key == other.key && fileName == other.fileName && fileSize == other.fileSize && fileSha1 == other.fileSha1
           && translated == other.translated && fuzzy == other.fuzzy && total == other.total && localFileType == other.localFileType;
}
