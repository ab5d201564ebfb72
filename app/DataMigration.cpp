#include "DataMigration.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>

#include "DataMigrationTask.h"
#include "core/Config.h"
#include "core/FileSystem.h"
#include "core/Filter.h"
#include "ui/dialogs/ProgressDialog.h"

namespace DataMigration {

namespace {

// The texts are found under the namespace's name, where lupdate files the tr() calls made in it.
// The texts of these functions, under the name lupdate files them.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(DataMigration)
};

void setDoNotMigrate(const QString &markerPath)
{
    QFile marker(markerPath);
    if (!marker.open(QIODevice::WriteOnly))
        qWarning() << "setDoNotMigrate failed; Failed to open file" << marker.fileName() << "for writing:" << marker.errorString();
}

}  // namespace

bool offer(const QString &currentData, const QString &oldData, const QString &name, const QString &configFile)
{
    const QString nomigratePath = FS::PathCombine(currentData, name + QStringLiteral("_nomigrate.txt"));
    const bool oldDataPresent = QFileInfo::exists(FS::PathCombine(oldData, configFile)) ||
                                QFileInfo::exists(FS::PathCombine(oldData, BuildConfig.configFileName));
    if (!oldDataPresent || QFileInfo::exists(nomigratePath)) {
        qDebug() << "<> No migration needed from" << name;
        return false;
    }

    const bool currentExists = QFileInfo::exists(FS::PathCombine(currentData, BuildConfig.configFileName));
    QString message;
    if (currentExists) {
        message = Texts::tr("Old data from %1 was found, but you already have existing data for %2. Sadly you will need to migrate yourself. Do "
                     "you want to be reminded of the pending data migration next time you start %2?")
                      .arg(name, BuildConfig.productDisplayName);
    } else {
        message = Texts::tr("It looks like you used %1 before. Do you want to migrate your data to the new location of %2?")
                      .arg(name, BuildConfig.productDisplayName);
        const QFileInfo oldLog(FS::PathCombine(oldData, name + QStringLiteral("-0.log")));
        if (oldLog.exists())
            message = Texts::tr("It looks like you used %1 on %2 before. Do you want to migrate your data to the new location of %3?")
                          .arg(name, QLocale().toString(oldLog.lastModified().date(), QLocale::LongFormat), BuildConfig.productDisplayName);
    }

    const auto answer = QMessageBox::question(nullptr, BuildConfig.productDisplayName, message, QMessageBox::Yes | QMessageBox::No,
                                              QMessageBox::Yes);
    if (answer != QMessageBox::Yes) {
        qDebug() << "<> Migration declined for" << name;
        setDoNotMigrate(nomigratePath);
        return currentExists;
    }
    if (currentExists) {
        qWarning() << "<> Migration was skipped, due to existing data";
        return true;
    }

    ProgressDialog dialog;
    DataMigrationTask task(oldData, currentData, selection(configFile));
    if (dialog.execWithTask(&task)) {
        qDebug() << "<> Migration succeeded";
        setDoNotMigrate(nomigratePath);
    } else {
        QMessageBox::critical(nullptr, BuildConfig.productDisplayName, Texts::tr("Migration failed! Reason: %1").arg(task.failReason()));
    }
    return true;
}

PathFilter selection(const QString &configFile)
{
    return Filters::any({
        Filters::equals(configFile),
        Filters::equals(BuildConfig.configFileName),
        Filters::startsWith(QStringLiteral("logs/")),
        Filters::equals(QStringLiteral("accounts.json")),
        Filters::startsWith(QStringLiteral("accounts/")),
        Filters::startsWith(QStringLiteral("assets/")),
        Filters::startsWith(QStringLiteral("icons/")),
        Filters::startsWith(QStringLiteral("instances/")),
        Filters::startsWith(QStringLiteral("libraries/")),
        Filters::startsWith(QStringLiteral("mods/")),
        Filters::startsWith(QStringLiteral("themes/")),
    });
}

}  // namespace DataMigration
