/*
 * Gives one test its own surroundings for a translations model: settings, a temporary folder, a
 * meta cache and a local HTTP fake whose address travels through an environment variable. A test
 * fills the folder with writeFile, takes contents from the static builders, then calls makeModel
 * and looks at what is listed, installed or requested. The environment variable and the default
 * locale belong to the whole process, so the destructor puts them back and two fixtures must not
 * overlap.
 */
#pragma once

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

#include "support/LoopbackOnlyNetwork.h"
#include "core/Config.h"
#include "core/SettingsObject.h"
#include "net/HttpMetaCache.h"
#include "net/NetTestSupport.h"
#include "support/FakeWebService.h"
#include "ui/translations/TranslationsModel.h"

// What the translations model needs around it: the application's settings, network and meta
// cache, a translations folder and the translation service as a local fake.
class TranslationsFixture {
public:
    TranslationsFixture()
    {
        // Redirects Qt's standard writable locations to test folders, so the user's own files stay
        // out of the run.
        QStandardPaths::setTestModeEnabled(true);
        app.settings()->registerSetting(QStringLiteral("Language"), QStringLiteral("ru"));
        app.settings()->registerSetting(QStringLiteral("UseSystemLocale"), false);
        // Just the path is set here; writeFile creates the folder when it first needs it.
        folder = dir.filePath(QStringLiteral("translations"));
        cache = std::make_unique<HttpMetaCache>(dir.filePath(QStringLiteral("metacache")));
        cache->addBase(QStringLiteral("translations"), folder);
        cache->Load();
        // Lends a plain pointer; the unique_ptr member stays the owner.
        app.cache = cache.get();
        app.networkManager = &network;
        service.start();
        // The order matters: start() before the address is read, and the reload after the variable
        // is set. With it the model's index request arrives at the fake as /i18n/index_v2.json.
        qputenv("TORVELLAHOLD_TRANSLATIONS_BASE_URL", (service.baseUrl() + QStringLiteral("/i18n/")).toUtf8());
        Config::reloadOverrides();
    }
    ~TranslationsFixture()
    {
        qunsetenv("TORVELLAHOLD_TRANSLATIONS_BASE_URL");
        Config::reloadOverrides();
        // Choosing a language changes the process-wide default locale, which would otherwise leak
        // into the next test.
        QLocale::setDefault(QLocale::c());
    }
    TranslationsFixture(const TranslationsFixture &) = delete;
    TranslationsFixture &operator=(const TranslationsFixture &) = delete;

    // A model over the folder, checked by the model tester for as long as it lives.
    std::unique_ptr<TranslationsModel> makeModel()
    {
        auto model = std::make_unique<TranslationsModel>(folder);
        // The tester is a child of the model and is deleted with it, so no pointer is kept. A
        // broken model contract is reported as a test failure.
        new QAbstractItemModelTester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest, model.get());
        return model;
    }

    // The keys of the rows, in row order.
    static QStringList keysOf(const TranslationsModel &model)
    {
        QStringList keys;
        for (int row = 0; row < model.rowCount(); ++row)
            keys << model.data(model.index(row, 0), Qt::UserRole).toString();
        return keys;
    }

    // One "languages" member of an index.
    static QJsonObject language(const QString &file, const QByteArray &body, int translated = 0, int untranslated = 0, int fuzzy = 0)
    {
        // Checksum and size come from the body, so a route serving the same body passes the
        // download check; the body "fr" gives size 2.
        return QJsonObject{{"file", file},
                           {"sha1", QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Sha1).toHex())},
                           {"size", int(body.size())},
                           {"translated", translated},
                           {"untranslated", untranslated},
                           {"fuzzy", fuzzy}};
    }
    static QByteArray index(const QJsonObject &languages, int version = 2, const QString &fileType = QStringLiteral("KVL-TRANSLATION-INDEX"))
    {
        return QJsonDocument(QJsonObject{{"file_type", fileType}, {"version", version}, {"languages", languages}}).toJson();
    }

    bool writeFile(const QString &name, const QByteArray &content) const
    {
        QDir().mkpath(folder);
        QFile file(QDir(folder).filePath(name));
        // A short write counts as failure too. WriteOnly truncates, so writing the same name again
        // replaces the file.
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    }
    QByteArray readFile(const QString &name) const
    {
        QFile file(QDir(folder).filePath(name));
        // A missing file and an empty one both come back as an empty array.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A gettext file with one entry.
    static QByteArray po(const QByteArray &context, const QByteArray &source, const QByteArray &translation)
    {
        // The texts are inserted as they are, so a quote or backslash in them has to be escaped by
        // the caller.
        return "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\nmsgctxt \"" + context + "\"\nmsgid \"" + source
               + "\"\nmsgstr \"" + translation + "\"\n";
    }
    // The same entry compiled by Qt's own converter; empty when it fails.
    QByteArray qm(const QByteArray &context, const QByteArray &source, const QByteArray &translation) const
    {
        // Both work files lie beside the translations folder, not in it, so the model does not see
        // them.
        const QString input = dir.filePath(QStringLiteral("in.ts"));
        const QString output = dir.filePath(QStringLiteral("out.qm"));
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\"><context><name>" + context
                   + "</name><message><source>" + source + "</source><translation>" + translation
                   + "</translation></message></context></TS>\n");
        // Closing flushes the text to disk before the other process reads it.
        file.close();
        QProcess lconvert;
        lconvert.start(QLibraryInfo::path(QLibraryInfo::BinariesPath) + QStringLiteral("/lconvert"), {QStringLiteral("-i"), input, QStringLiteral("-o"), output});
        // waitForFinished is also false when the program could not be started.
        if (!lconvert.waitForFinished(60000) || lconvert.exitCode() != 0)
            return {};
        QFile result(output);
        return result.open(QIODevice::ReadOnly) ? result.readAll() : QByteArray();
    }

    static QString translate(const char *context, const char *source) { return QCoreApplication::translate(context, source); }

    TestApplication app;
    QTemporaryDir dir;
    QString folder;
    LoopbackOnlyNetwork network;
    std::unique_ptr<HttpMetaCache> cache;
    FakeWebService service;
};
