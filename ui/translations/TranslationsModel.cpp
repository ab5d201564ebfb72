/*
 * Keeps the interface languages as a Qt list model, installs the translators of the chosen one and
 * downloads its file. reloadLocalFiles() merges the index with the .qm and .po files of one
 * folder, and asks downloadIndex() for an index when there is none. A received index leads through
 * updateLanguage() to downloadTranslation(), and a finished download of the selected language to
 * selectLanguage(). A watcher on the folder triggers the reload too, so one change can arrive both
 * ways. The job pointers double as busy flags, so they are reset before follow-up work starts.
 */
#include "TranslationsModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QDateTime>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QMap>
#include <QPointer>
#include <QTranslator>
#include <QUrl>

#include <algorithm>

#include "POTranslator.h"
#include "TranslationsLogging.h"
#include "core/ApplicationServices.h"
#include "core/Config.h"
#include "core/Digest.h"
#include "core/Exception.h"
#include "core/FileSystem.h"
#include "core/GlobalSettingKeys.h"
#include "core/Json.h"
#include "core/QObjectPtr.h"
#include "core/SettingsObject.h"
#include "net/ChecksumValidator.h"
#include "net/Download.h"
#include "net/HttpMetaCache.h"
#include "net/NetJob.h"

namespace {

const QString baseLanguage = QStringLiteral("en_US");
const QString bundledLanguage = QStringLiteral("ru");
const QString indexFileName = QStringLiteral("index_v2.json");
const QString cacheBase = QStringLiteral("translations");
const qint64 indexRetryPauseMs = 60 * 1000;

// The key "de" gives "kvl_de.qm"; reloadLocalFiles() turns such a name back into the key.
QString localQmName(const QString &key)
{
    return QStringLiteral("kvl_") + key + QStringLiteral(".qm");
}

// Index members name files on the server and in the translations folder: anything that could
// leave the folder, change the address it is appended to, or name no file is refused.
bool isPlainFileName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c == u':' || c == u'?' || c == u'#' || c == u'%' || c.unicode() < 0x20)
            return false;
    }
    return true;
}

// Null when there are no application services, so the callers test the pointer before using it.
std::shared_ptr<SettingsObject> globalSettings()
{
    auto *application = ApplicationServices::instance();
    return application ? application->settings() : nullptr;
}

bool useSystemLocaleSetting()
{
    const auto settings = globalSettings();
    return settings && settings->get(GlobalSettingKeys::UseSystemLocale);
}

// Reads the index into `languages`; what it refuses is logged and left out, and the languages
// read before a broken member stay.
void readIndex(const QString &path, QMap<QString, LanguageEntry> &languages)
{
    QByteArray data;
    try {
        data = FS::read(path);
    } catch (const Exception &) {
        qCCritical(translationsLogC) << "Translations Download Failed: index file not readable";
        return;
    }
    try {
        const QJsonObject root = Json::requireObject(Json::requireDocument(data, QStringLiteral("Document")), QStringLiteral("Document"));
        const QString fileType = Json::requireIsType<QString>(root, QStringLiteral("file_type"));
        if (fileType != QLatin1String("KVL-TRANSLATION-INDEX")) {
            qCCritical(translationsLogC) << "Translations Download Failed: index file is of unknown file type" << fileType;
            return;
        }
        const int version = Json::requireIsType<int>(root, QStringLiteral("version"));
        if (version >= 3) {
            qCCritical(translationsLogC) << "Translations Download Failed: index file is of unknown format version" << fileType;
            return;
        }
        const QJsonObject members = Json::requireIsType<QJsonObject>(root, QStringLiteral("languages"));
        for (auto it = members.begin(); it != members.end(); ++it) {
            LanguageEntry language(it.key());
            const QJsonObject member = Json::requireIsType<QJsonObject>(it.value(), QStringLiteral("Value"));
            // A missing count reads as 0. With all three missing the total is 0, which
            // completeness() reports as 100 percent.
            language.translated = quint32(member.value(QStringLiteral("translated")).toInt(0));
            language.untranslated = quint32(member.value(QStringLiteral("untranslated")).toInt(0));
            language.fuzzy = quint32(member.value(QStringLiteral("fuzzy")).toInt(0));
            // Fuzzy strings count in the total but not as translated: 30 translated, 6
            // untranslated and 4 fuzzy give 40, shown as 75 percent.
            language.total = language.translated + language.untranslated + language.fuzzy;
            language.fileName = Json::requireIsType<QString>(member, QStringLiteral("file"));
            language.fileSha1 = Json::requireIsType<QString>(member, QStringLiteral("sha1"));
            language.fileSize = Json::requireIsType<int>(member, QStringLiteral("size"));
            // The key names the local file, "file" the address below the translations service.
            if (!isPlainFileName(it.key()) || !isPlainFileName(language.fileName)) {
                qCCritical(translationsLogC) << "Translations index: refused the language" << it.key() << "with the file"
                                             << language.fileName << "(not a plain file name)";
                continue;
            }
            if (!Digest::isWholeHex(language.fileSha1, QCryptographicHash::Sha1)) {
                qCCritical(translationsLogC) << "Translations index: refused the language" << it.key() << "with the SHA-1"
                                             << language.fileSha1 << "(not 40 hexadecimal digits)";
                continue;
            }
            // An index entry for the base language replaces the bare one the caller put in.
            languages.insert(language.key, language);
        }
    } catch (const Exception &) {
        qCCritical(translationsLogC) << "Translations Download Failed: index file could not be parsed as json";
    }
}

// The system locale's language first, then the rest by name.
void sortLanguages(QList<LanguageEntry> &languages)
{
    // For the system locale de_AT both "de_AT" and "de" belong to the group at the top, sorted by
    // name between them.
    const QString system = QLocale::system().name();
    const QString systemLanguage = system.section(u'_', 0, 0);
    const auto inSystemGroup = [&](const LanguageEntry &language) { return language.key == system || language.key == systemLanguage; };
    std::stable_sort(languages.begin(), languages.end(), [&](const LanguageEntry &a, const LanguageEntry &b) {
        const bool aSystem = inSystemGroup(a);
        const bool bSystem = inSystemGroup(b);
        // The group decides only when the two differ in it; otherwise the names do, so the
        // comparison stays a consistent order.
        if (aSystem != bSystem)
            return aSystem;
        return a.displayName().toLower() < b.displayName().toLower();
    });
}

// Takes the translator out of the application while the object still exists, then deletes it. An
// empty pointer is fine, so callers need not know what is installed.
void dropTranslator(std::unique_ptr<QTranslator> &translator)
{
    if (!translator)
        return;
    QCoreApplication::removeTranslator(translator.get());
    translator.reset();
}

}  // namespace

struct TranslationsModel::Private {
    QDir dir;
    // Both can be chosen without any file in the folder, so the model has rows even before an
    // index was read.
    QList<LanguageEntry> languages{LanguageEntry(baseLanguage), LanguageEntry(bundledLanguage)};
    QString selectedKey = baseLanguage;
    std::unique_ptr<QTranslator> qtTranslator;
    std::unique_ptr<QTranslator> appTranslator;
    // Tells dlGood() which language the finished job was for.
    QString downloadingKey;
    // Set while a translation is being fetched; a request that comes in meanwhile goes to
    // nextDownload.
    shared_qobject_ptr<NetJob> downloadJob;
    shared_qobject_ptr<NetJob> indexJob;
    // Room for one waiting key: a later request overwrites an earlier one.
    QString nextDownload;
    QPointer<QFileSystemWatcher> watcher;
    // Set when an empty key was selected. Until the index arrives and a language is picked from
    // the system locale, folder changes do not rebuild the list.
    bool noLanguageSet = false;
    // While this is set, a request for the index is only remembered in indexWanted.
    bool indexDownloadHeld = false;
    bool indexWanted = false;
    // When the last index download failed; invalid when none has.
    QElapsedTimer lastIndexFailure;
    QString qtTranslationsPath = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // What the installed translators were made from; see sourcesOf.
    QString selectedSources;

    // Gives languages.end() for an unknown key. The iterator must not be kept across a change of
    // the list.
    QList<LanguageEntry>::iterator findLanguage(const QString &key)
    {
        return std::find_if(languages.begin(), languages.end(), [&](const LanguageEntry &language) { return language.key == key; });
    }

    // The folder's files that selecting `key` reads, with their sizes and times: the same text
    // means selecting it again would install the very same translators. The base and the
    // bundled language read nothing from the folder.
    QString sourcesOf(const QString &key)
    {
        QString sources = key;
        if (key == baseLanguage || key == bundledLanguage)
            return sources;
        const auto language = findLanguage(key);
        // The type belongs in the text because a new file can be on disk before the list knows it:
        // the value is 0 at first and 1 for a .qm after the reload, and that difference makes
        // translationDirChanged() select again. A key that is not listed gives -1.
        sources += u' ' + QString::number(language == languages.end() ? -1 : int(language->localFileType));
        // A compiled file of 5120 bytes adds its name, size and time, so the whole text looks like
        // "de 1 kvl_de.qm 5120 1000".
        for (const QString &name : {QStringLiteral("kvl_") + key + QStringLiteral(".qm"), key + QStringLiteral(".po")}) {
            const QFileInfo file(dir.filePath(name));
            if (file.exists())
                sources += u' ' + name + u' ' + QString::number(file.size()) + u' '
                           + QString::number(file.lastModified().toMSecsSinceEpoch());
        }
        return sources;
    }
};

TranslationsModel::TranslationsModel(const QString &path, QObject *parent, IndexDownload indexDownload)
    : QAbstractListModel(parent), d(std::make_unique<Private>())
{
    // Has to be known before reloadLocalFiles() below, which may ask for the index.
    d->indexDownloadHeld = indexDownload == IndexDownload::Held;
    d->dir.setPath(path);
    // The stored key is only noted here; translators are installed by selectLanguage().
    if (const auto settings = globalSettings(); settings && settings->contains(GlobalSettingKeys::Language))
        d->selectedKey = settings->get(GlobalSettingKeys::Language);
    FS::ensureFolderPathExists(path);
    reloadLocalFiles();
    d->watcher = new QFileSystemWatcher(this);
    connect(d->watcher, &QFileSystemWatcher::directoryChanged, this, &TranslationsModel::translationDirChanged);
    // canonicalPath() is empty for a folder that does not exist, so this relies on the folder
    // having been created above.
    d->watcher->addPath(d->dir.canonicalPath());
}

TranslationsModel::~TranslationsModel()
{
    // Application texts first: it is consulted first while both are installed.
    dropTranslator(d->appTranslator);
    dropTranslator(d->qtTranslator);
}

int TranslationsModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: the testers and views ask for the children of a row too.
    return parent.isValid() ? 0 : int(d->languages.size());
}

int TranslationsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant TranslationsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= d->languages.size())
        return QVariant();
    const LanguageEntry &language = d->languages.at(index.row());
    // A lambda, so the text is built only for the roles that return it.
    const auto toolTip = [&] {
        return tr("%1:\n%2 translated\n%3 fuzzy\n%4 total").arg(language.key).arg(language.translated).arg(language.fuzzy).arg(language.total);
    };
    switch (role) {
    case Qt::UserRole: return language.key;
    case Qt::ToolTipRole: return toolTip();
    case Qt::DisplayRole:
        if (index.column() == 0)
            return language.displayName();
        // One decimal place: 30 of 40 strings show as "75.0%". The last percent sign has no digit
        // after it and stays as it is.
        if (index.column() == 1)
            return QStringLiteral("%1%").arg(double(language.completeness()), 3, 'f', 1);
        qCWarning(translationsLogC) << "TranslationModel::data not implemented when role is DisplayRole";
        return toolTip();
    default: return QVariant();
    }
}

QVariant TranslationsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole) {
        if (section == 0)
            return tr("Language");
        if (section == 1)
            return tr("Completeness");
    } else if (role == Qt::ToolTipRole) {
        if (section == 0)
            return tr("The native language name.");
        if (section == 1)
            return tr("Completeness is the percentage of fully translated strings, not counting automatically guessed ones.");
    }
    // Other sections and roles get the default of the base class.
    return QAbstractListModel::headerData(section, orientation, role);
}

// Builds the wanted languages in a map, then brings the rows in line with it: vanished keys are
// removed, changed entries are updated in place, and what remains in the map is appended and
// sorted. The model is not reset, so views can keep their indexes to surviving rows.
void TranslationsModel::reloadLocalFiles()
{
    QMap<QString, LanguageEntry> languages;
    // Put in before the index is read, so the base language stays listed whatever the index names.
    languages.insert(baseLanguage, LanguageEntry(baseLanguage));

    const QString indexPath = d->dir.absoluteFilePath(indexFileName);
    if (!QFileInfo::exists(indexPath)) {
        // Local files count only with an index; the download comes back through the watcher.
        // A failed download touches the folder too (its save file comes and goes), so right
        // after a failure the watcher's rebuild must not ask again: that would loop for as long
        // as the service is unreachable.
        if (!d->lastIndexFailure.isValid() || d->lastIndexFailure.hasExpired(indexRetryPauseMs))
            downloadIndex();
        return;
    }
    readIndex(indexPath, languages);
    // The program brings this language itself, so it stays listed even when the index leaves it
    // out.
    if (!languages.contains(bundledLanguage))
        languages.insert(bundledLanguage, LanguageEntry(bundledLanguage));

    const QFileInfoList files =
        d->dir.entryInfoList({QStringLiteral("kvl_*.qm"), QStringLiteral("*.po")}, QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo &file : files) {
        // completeSuffix() starts at the first dot, where baseName() ends, so "kvl_de.old.qm" has
        // the suffix "old.qm" and is skipped.
        const QString suffix = file.completeSuffix();
        QString key;
        LocalFileType type;
        if (suffix == QLatin1String("qm")) {
            // Cuts off the four characters of "kvl_".
            key = file.baseName().mid(4);
            type = LocalFileType::Qm;
        } else if (suffix == QLatin1String("po")) {
            key = file.baseName();
            type = LocalFileType::Po;
        } else {
            continue;
        }
        const auto known = languages.find(key);
        if (known != languages.end()) {
            // The listing is unsorted; taking the maximum gives the same result whichever of the
            // two files comes first.
            known->localFileType = std::max(known->localFileType, type);
        } else if (type == LocalFileType::Po) {
            // Only a .po file can add a language the index does not name; a .qm for an unknown key
            // is ignored.
            LanguageEntry language(key);
            language.localFileType = LocalFileType::Po;
            languages.insert(key, language);
        }
    }

    // The row advances only when it is kept, because a removal moves the next language into the
    // same row.
    for (int row = 0; row < d->languages.size();) {
        LanguageEntry &current = d->languages[row];
        const auto fresh = languages.find(current.key);
        if (fresh == languages.end()) {
            beginRemoveRows(QModelIndex(), row, row);
            d->languages.removeAt(row);
            endRemoveRows();
            continue;
        }
        // Entries that compare equal cause no signal, so a reload without changes leaves the views
        // alone. The key is the same on both sides and need not be copied.
        if (!(*fresh == current)) {
            current.fileName = fresh->fileName;
            current.fileSize = fresh->fileSize;
            current.fileSha1 = fresh->fileSha1;
            current.translated = fresh->translated;
            current.fuzzy = fresh->fuzzy;
            current.total = fresh->total;
            current.localFileType = fresh->localFileType;
            emit dataChanged(index(row, 0), index(row, 0), {});
        }
        // Known keys leave the map, so that only the new languages remain for the insertion below.
        languages.erase(fresh);
        ++row;
    }
    // Names follow from the key, so updates and removals do not disturb the order; only new rows
    // call for a sort.
    if (languages.isEmpty())
        return;

    const int first = int(d->languages.size());
    // The range is inclusive: with 2 rows present and 3 new ones it is 2 to 4.
    beginInsertRows(QModelIndex(), first, first + int(languages.size()) - 1);
    for (const LanguageEntry &language : std::as_const(languages))
        d->languages.append(language);
    endInsertRows();

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Persistent indexes hold row numbers, which the sort makes stale. The key under each is noted
    // first and looked up again afterwards, which works because a key occurs only once in the
    // list.
    const QModelIndexList before = persistentIndexList();
    QStringList keysBefore;
    for (const QModelIndex &index : before)
        keysBefore.append(d->languages.at(index.row()).key);
    sortLanguages(d->languages);
    QModelIndexList after;
    for (qsizetype i = 0; i < before.size(); ++i) {
        const auto moved = d->findLanguage(keysBefore.at(i));
        // The column is carried over, as sorting moves whole rows.
        after.append(index(int(moved - d->languages.begin()), before.at(i).column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Replaces the installed translators by those for `key`. The result is true when Qt's texts or the
// application's were installed, or when the base language needs neither; the key becomes the
// selected one even when the result is false.
bool TranslationsModel::selectLanguage(QString key)
{
    const std::optional<LanguageEntry> language = findLanguageAsOptional(key);
    // An empty key also falls back to the base language below, but the flag lets indexReceived()
    // make a better choice later.
    if (key.isEmpty())
        d->noLanguageSet = true;
    if (!language) {
        qCWarning(translationsLogC) << "Selected invalid language" << key << ", defaulting to" << baseLanguage;
        key = baseLanguage;
    }

    dropTranslator(d->appTranslator);
    dropTranslator(d->qtTranslator);

    QLocale::setDefault(useSystemLocaleSetting() ? QLocale::system() : QLocale(key));

    // The texts in the code are already in this language, so no translator is needed. An unknown
    // key has become the base language and returns here too, so `language` holds a value from this
    // point on.
    if (key == baseLanguage) {
        d->selectedKey = key;
        d->selectedSources = d->sourcesOf(key);
        return true;
    }

    // Qt's own texts: the installed translation, else the bundled stand-in for Russian.
    d->qtTranslator = std::make_unique<QTranslator>();
    // The second name is tried only if the first fails to load, and the .po file only if both do.
    if (!d->qtTranslator->load(QStringLiteral("qtbase_") + key, d->qtTranslationsPath)
        && !d->qtTranslator->load(QStringLiteral("qt_") + key, d->qtTranslationsPath) && key == bundledLanguage)
        d->qtTranslator = std::make_unique<POTranslator>(QStringLiteral(":/varno/i18n/qt-ru.po"));
    // Gives false for an empty translator, which is what a failed load leaves behind. Qt asks the
    // translator installed last first, so this one goes in before the application's.
    bool result = QCoreApplication::installTranslator(d->qtTranslator.get());
    if (!result)
        d->qtTranslator.reset();

    if (key == bundledLanguage) {
        // Russian always comes from the program itself, whatever lies in the folder.
        auto translator = std::make_unique<QTranslator>();
        // Ownership passes to the model only after the install succeeded; otherwise the local
        // pointer deletes the translator.
        if (translator->load(QStringLiteral(":/varno/i18n/ru.qm")) && QCoreApplication::installTranslator(translator.get())) {
            d->appTranslator = std::move(translator);
            result = true;
        }
    } else if (language->localFileType == LocalFileType::Qm) {
        auto translator = std::make_unique<QTranslator>();
        // QTranslator adds the ".qm" ending itself, so the name is given without it.
        if (translator->load(QStringLiteral("kvl_") + key, d->dir.path())) {
            qCDebug(translationsLogC) << "Loading Application Language File for" << key.toLocal8Bit().constData() << "...";
            if (QCoreApplication::installTranslator(translator.get())) {
                d->appTranslator = std::move(translator);
                result = true;
            } else {
                qCCritical(translationsLogC) << "Installing Application Language File failed.";
            }
        }
    } else if (language->localFileType == LocalFileType::Po) {
        qCDebug(translationsLogC) << "Loading Application Language File for" << key.toLocal8Bit().constData() << "...";
        auto translator = std::make_unique<POTranslator>(FS::PathCombine(d->dir.path(), key + QStringLiteral(".po")));
        // The file was parsed in the constructor, so this already tells whether the reading got to
        // its end.
        if (translator->isEmpty()) {
            qCCritical(translationsLogC) << "Loading Application Language File failed.";
        } else if (QCoreApplication::installTranslator(translator.get())) {
            d->appTranslator = std::move(translator);
            result = true;
        } else {
            qCCritical(translationsLogC) << "Installing Application Language File failed.";
        }
    }
    d->selectedKey = key;
    // Recorded after a failed load as well, so folder notices do not repeat the attempt until the
    // files change.
    d->selectedSources = d->sourcesOf(key);
    return result;
}

QString TranslationsModel::selectedLanguage() const
{
    return d->selectedKey;
}

QModelIndex TranslationsModel::selectedIndex() const
{
    // The selected key may be absent from the list, for instance when the settings name a language
    // the index does not have.
    const auto found = d->findLanguage(d->selectedKey);
    if (found == d->languages.end())
        return QModelIndex();
    return index(int(found - d->languages.begin()), 0);
}

void TranslationsModel::updateLanguage(QString key)
{
    if (key == baseLanguage) {
        qCWarning(translationsLogC) << "Cannot update builtin language" << key;
        return;
    }
    // Returns without a warning, because indexReceived() comes here in the normal course of things
    // when this language is selected.
    if (key == bundledLanguage)
        return;
    const auto found = d->findLanguage(key);
    if (found == d->languages.end()) {
        qCWarning(translationsLogC) << "Cannot update invalid language" << key;
        return;
    }
    if (!found->upToDate)
        downloadTranslation(key);
}

// Stores the choice if there are settings and changes the default locale either way; the installed
// translators stay as they are.
void TranslationsModel::setUseSystemLocale(bool useSystemLocale)
{
    if (const auto settings = globalSettings())
        settings->set(GlobalSettingKeys::UseSystemLocale, useSystemLocale);
    QLocale::setDefault(useSystemLocale ? QLocale::system() : QLocale(d->selectedKey));
}

// Hands out a copy, which stays valid when a reload changes the list.
std::optional<LanguageEntry> TranslationsModel::findLanguageAsOptional(const QString &key) const
{
    const auto found = d->findLanguage(key);
    if (found == d->languages.end())
        return std::nullopt;
    return *found;
}

// Takes effect at the next selectLanguage(); the path is not part of sourcesOf(), so a folder
// notice alone does not bring it in.
void TranslationsModel::setQtTranslationsPath(const QString &path)
{
    d->qtTranslationsPath = path;
}

QString TranslationsModel::qtTranslationsPath() const
{
    return d->qtTranslationsPath;
}

void TranslationsModel::translationDirChanged(const QString &path)
{
    qCDebug(translationsLogC) << "Dir changed:" << path;
    // The reload comes before the comparison below, since sourcesOf() looks at the local file type
    // that the reload updates.
    if (!d->noLanguageSet)
        reloadLocalFiles();
    // Downloads into the folder come and go as save files: installing the same translators
    // again would only make every window lay out its texts anew, once per notice.
    if (d->sourcesOf(d->selectedKey) == d->selectedSources)
        return;
    selectLanguage(d->selectedKey);
}

void TranslationsModel::downloadIndex()
{
    if (d->indexDownloadHeld) {
        d->indexWanted = true;
        return;
    }
    // A request during a running job is dropped, not queued.
    if (d->indexJob || d->downloadJob)
        return;
    auto *application = ApplicationServices::instance();
    if (!application || !application->metacache() || !application->network()) {
        qCDebug(translationsLogC) << "No network in this run: the translations index is not downloaded";
        return;
    }
    qCDebug(translationsLogC) << "Downloading Translations Index...";
    d->indexJob = makeShared<NetJob>(QStringLiteral("Translations Index"), application->network(), -1);
    auto entry = application->metacache()->resolveEntry(cacheBase, indexFileName);
    entry->stale = true;
    d->indexJob->addNetAction(Net::Download::makeCached(QUrl(BuildConfig.translationsBaseUrl + indexFileName), entry));
    d->indexJob->setAskRetry(false);
    // Connected before start(), so the outcome of a job that ends at once is not missed.
    connect(d->indexJob.get(), &Task::failed, this, &TranslationsModel::indexFailed);
    connect(d->indexJob.get(), &Task::succeeded, this, &TranslationsModel::indexReceived);
    d->indexJob->start();
}

bool TranslationsModel::indexDownloadRunning() const
{
    return bool(d->indexJob);
}

void TranslationsModel::releaseIndexDownload()
{
    // Cleared first, or downloadIndex() would only note the wish again.
    d->indexDownloadHeld = false;
    // exchange() clears the wish as it reads it, so one release starts at most one request.
    if (std::exchange(d->indexWanted, false))
        downloadIndex();
}

void TranslationsModel::indexReceived()
{
    qCDebug(translationsLogC) << "Got translations index!";
    // Must come before the reload: if the index file is still absent, that calls downloadIndex(),
    // which does nothing while this pointer is set.
    d->indexJob.reset();
    reloadLocalFiles();
    if (d->noLanguageSet) {
        QString key = QLocale::system().name();
        // With the system locale de_AT and no such key in the list, "de" is tried; if that is
        // unknown too, selectLanguage() falls back to the base language.
        if (d->findLanguage(key) == d->languages.end())
            key = key.section(u'_', 0, 0);
        selectLanguage(key);
        // Saves the selected key and not the local one, which selectLanguage() may have replaced
        // by the base language.
        if (const auto settings = globalSettings())
            settings->set(GlobalSettingKeys::Language, d->selectedKey);
        d->noLanguageSet = false;
    }
    // Only the selected language is fetched here; others wait for a call of updateLanguage().
    if (d->selectedKey != baseLanguage)
        updateLanguage(d->selectedKey);
}

void TranslationsModel::indexFailed(QString reason)
{
    qCCritical(translationsLogC) << "Translations Index Download Failed:" << reason;
    d->indexJob.reset();
    // Starts the pause that reloadLocalFiles() checks: for the next 60 seconds a folder change
    // does not ask for the index again.
    d->lastIndexFailure.start();
}

void TranslationsModel::downloadTranslation(QString key)
{
    // One translation is fetched at a time; downloadNext() picks the waiting key up when the
    // running job ends, whether well or not.
    if (d->downloadJob) {
        d->nextDownload = key;
        return;
    }
    const std::optional<LanguageEntry> language = findLanguageAsOptional(key);
    if (!language) {
        qCWarning(translationsLogC) << "Will not download an unknown translation" << key;
        return;
    }
    // A language known only from a local .po file has nothing to fetch.
    if (!isPlainFileName(key) || !isPlainFileName(language->fileName)) {
        qCWarning(translationsLogC) << "Will not download a translation the index does not name a file for" << key;
        return;
    }
    auto *application = ApplicationServices::instance();
    if (!application || !application->metacache() || !application->network()) {
        qCDebug(translationsLogC) << "No network in this run: the translation" << key << "is not downloaded";
        return;
    }
    d->downloadingKey = key;
    // The cache entry goes by the local name made from the key, while the address below uses the
    // file name from the index; the two need not match.
    auto entry = application->metacache()->resolveEntry(cacheBase, localQmName(key));
    entry->stale = true;
    auto download = Net::Download::makeCached(QUrl(BuildConfig.translationsBaseUrl + language->fileName), entry);
    // The save file is committed only after the validators passed, so a wrong body never
    // replaces the translation already there.
    download->addValidator(new Net::ChecksumValidator(QCryptographicHash::Sha1, language->fileSha1));
    download->setProgress(download->getProgress(), language->fileSize);
    d->downloadJob = makeShared<NetJob>(QStringLiteral("Translation for ") + key, application->network(), -1);
    d->downloadJob->addNetAction(download);
    d->downloadJob->setAskRetry(false);
    connect(d->downloadJob.get(), &Task::succeeded, this, &TranslationsModel::dlGood);
    connect(d->downloadJob.get(), &Task::failed, this, &TranslationsModel::dlFailed);
    d->downloadJob->start();
}

void TranslationsModel::dlGood()
{
    qCDebug(translationsLogC) << "Got translation:" << d->downloadingKey;
    // Another language may have been selected while the job ran; then the new file is left for
    // later and the translators stay.
    if (d->downloadingKey == d->selectedKey)
        selectLanguage(d->selectedKey);
    // Released before downloadNext(), which would otherwise find the slot busy and merely queue
    // the key again.
    d->downloadJob.reset();
    downloadNext();
}

void TranslationsModel::dlFailed(QString reason)
{
    qCCritical(translationsLogC) << "Translations Download Failed:" << reason;
    // A failure ends this download only; a waiting key still gets its turn.
    d->downloadJob.reset();
    downloadNext();
}

void TranslationsModel::downloadNext()
{
    if (d->nextDownload.isEmpty())
        return;
    // Taken first: the download it starts may find the slot busy and queue a key of its own.
    const QString key = std::exchange(d->nextDownload, QString());
    downloadTranslation(key);
}
