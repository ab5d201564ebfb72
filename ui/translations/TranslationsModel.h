#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include "core/QObjectPtr.h"

class QTranslator;
class NetJob;

// The interface languages and the translators installed for the chosen one. "en_US" is the
// language the texts are written in and needs none; "ru" comes with the program; any other
// comes from a compiled translation file in the translations folder.
class TranslationsModel final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TranslationsModel)

public:
    explicit TranslationsModel(const QString &folder, QObject *parent = nullptr);
    ~TranslationsModel() override;

    QStringList languages() const { return m_languages; }
    // Installs the key's translators in place of the previous ones; a key that is not
    // available selects "en_US". True when the selection is "en_US" or a translator was installed.
    bool selectLanguage(const QString &key);
    QString selectedLanguage() const { return m_selected; }
    // Fetches the translation index into the cache, for the language settings to offer.
    void downloadIndex();

private slots:
    void reloadLocalFiles();

private:
    void removeTranslators();
    bool installTranslator(const QString &file);

    QString m_folder;
    QString m_selected = QStringLiteral("en_US");
    QStringList m_languages;
    std::vector<std::unique_ptr<QTranslator>> m_translators;
    QFileSystemWatcher m_watcher;
    shared_qobject_ptr<NetJob> m_indexJob;
};
