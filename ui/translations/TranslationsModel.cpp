#include "TranslationsModel.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>
#include <QUrl>

#include "core/ApplicationServices.h"
#include "core/Config.h"
#include "net/Download.h"
#include "net/HttpMetaCache.h"
#include "net/NetJob.h"

namespace {

const QString baseLanguage = QStringLiteral("en_US");
const QString bundledLanguage = QStringLiteral("ru");

QString localFile(const QString &folder, const QString &key)
{
    return QDir(folder).filePath(QStringLiteral("kvl_") + key + QStringLiteral(".qm"));
}

}  // namespace

TranslationsModel::TranslationsModel(const QString &folder, QObject *parent) : QObject(parent), m_folder(QDir(folder).absolutePath())
{
    QDir().mkpath(m_folder);
    m_watcher.addPath(m_folder);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &TranslationsModel::reloadLocalFiles);
    reloadLocalFiles();
}

TranslationsModel::~TranslationsModel()
{
    removeTranslators();
}

void TranslationsModel::reloadLocalFiles()
{
    QStringList languages = {baseLanguage, bundledLanguage};
    const QStringList files = QDir(m_folder).entryList({QStringLiteral("kvl_*.qm")}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        const QString key = file.mid(4, file.size() - 7);
        if (!key.isEmpty() && !languages.contains(key))
            languages << key;
    }
    m_languages = languages;
}

void TranslationsModel::removeTranslators()
{
    for (const auto &translator : m_translators)
        QCoreApplication::removeTranslator(translator.get());
    m_translators.clear();
}

bool TranslationsModel::installTranslator(const QString &file)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(file) || !QCoreApplication::installTranslator(translator.get()))
        return false;
    m_translators.push_back(std::move(translator));
    return true;
}

bool TranslationsModel::selectLanguage(const QString &wanted)
{
    const QString key = m_languages.contains(wanted) ? wanted : baseLanguage;
    if (key != wanted)
        qWarning() << "Language" << wanted << "is not available, using" << key;
    removeTranslators();
    m_selected = key;
    if (key == baseLanguage)
        return true;

    bool installed = false;
    // Qt's own texts (standard buttons, context menus) first, then the launcher's.
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    installed |= installTranslator(QDir(qtFolder).filePath(QStringLiteral("qtbase_") + key + QStringLiteral(".qm")));
    const QString local = localFile(m_folder, key);
    if (QFileInfo::exists(local))
        installed |= installTranslator(local);
    else if (key == bundledLanguage)
        installed |= installTranslator(QStringLiteral(":/varno/i18n/ru.qm"));
    if (!installed)
        qWarning() << "No translation could be loaded for" << key;
    return installed;
}

void TranslationsModel::downloadIndex()
{
    auto *application = ApplicationServices::instance();
    if (!application || !application->metacache() || m_indexJob)
        return;
    const QUrl url(BuildConfig.translationsBaseUrl + QStringLiteral("index_v2.json"));
    auto entry = application->metacache()->resolveEntry(QStringLiteral("translations"), QStringLiteral("index_v2.json"));
    m_indexJob = makeShared<NetJob>(QStringLiteral("Translations index"), application->network());
    m_indexJob->addNetAction(Net::Download::makeCached(url, entry));
    connect(m_indexJob.get(), &Task::failed, this, [](const QString &reason) { qWarning() << "Translations index download failed:" << reason; });
    connect(m_indexJob.get(), &Task::finished, this, [this] { m_indexJob.reset(); });
    m_indexJob->start();
}
