#pragma once

#include <QAbstractListModel>
#include <QString>

#include <memory>
#include <optional>

#include "LanguageEntry.h"

// The interface languages, in two columns (language and completeness), and the translators
// installed for the chosen one. "en_US" is the language the texts are written in and needs none;
// "ru" comes with the program; the others come from the translation index and the files that
// are downloaded into, or dropped in, the translations folder, which is watched.
class TranslationsModel final : public QAbstractListModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TranslationsModel)

public:
    // Held, the index is asked for only once releaseIndexDownload() is called: the program
    // starts with it held so that the request (and the network and digest set-up it brings)
    // waits until the window's first frame is on the screen.
    enum class IndexDownload { Now, Held };
    TranslationsModel(const QString &path, QObject *parent = nullptr, IndexDownload indexDownload = IndexDownload::Now);
    ~TranslationsModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Installs the key's translators in place of the previous ones; a key that is not listed
    // selects "en_US". True when the selection is "en_US" or a translator was installed.
    bool selectLanguage(QString key);
    QString selectedLanguage() const;
    // Invalid when the selected key has no row.
    QModelIndex selectedIndex() const;
    // Asks for a fresh translation file of a listed language.
    void updateLanguage(QString key);
    void setUseSystemLocale(bool useSystemLocale);
    void reloadLocalFiles();
    std::optional<LanguageEntry> findLanguageAsOptional(const QString &key) const;

    // A call while the index is being fetched (see indexDownloadRunning) does nothing.
    void downloadIndex();
    // True from the index request until its end is heard; the file itself may be in place a
    // moment before, since it is written on a network thread.
    bool indexDownloadRunning() const;
    // Asks for the index now if it was wanted while held.
    void releaseIndexDownload();
    void downloadTranslation(QString key);
    void downloadNext();

    // Where Qt's own translations are looked for; Qt's installed folder unless a caller (a test,
    // a bundle with its own copy) says otherwise.
    void setQtTranslationsPath(const QString &path);
    QString qtTranslationsPath() const;

private slots:
    void indexReceived();
    void indexFailed(QString reason);
    void dlFailed(QString reason);
    void dlGood();
    void translationDirChanged(const QString &path);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
