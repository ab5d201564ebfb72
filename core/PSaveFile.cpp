#include "PSaveFile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>

#include "ApplicationServices.h"

namespace {

// QSaveFile, QTemporaryFile and QSettings name a companion "<target>.XXXXXX", six random letters.
// Only mixed-case suffixes count: a player's own "servers.dat.backup" or "x.jar.OLDONE" is theirs
// and must survive, while the few all-lower or all-upper companions left behind cost only space.
const QString companionSuffix = QStringLiteral("(?=[A-Za-z]*[A-Z])(?=[A-Za-z]*[a-z])[A-Za-z]{6}");

// The first save of a settings file writes its own companion "<target>.first-XXXXXX" through
// QSettings, which adds its own companion and lock to that name.
//
// A folder is listed once per process: a download of thousands of files into one folder would
// otherwise list it again for each of them. Companions appearing later belong to saves of this
// process that are in progress, not to interrupted ones.
void removeCompanions(const QString &target)
{
    static QMutex mutex;
    static QHash<QString, QStringList> namesByFolder;
    // Matched against what follows "<target>." in a name.
    static const QRegularExpression companionTail(QStringLiteral("^(%1|first-[A-Za-z]{6})(\\.%1|\\.lock)?$").arg(companionSuffix));

    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    QStringList matches;
    {
        QMutexLocker lock(&mutex);
        auto names = namesByFolder.find(folder);
        if (names == namesByFolder.end()) {
            static const QRegularExpression anyCompanion(QStringLiteral("\\.(%1|first-[A-Za-z]{6})(\\.%1|\\.lock)?$").arg(companionSuffix));
            QStringList found;
            for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort)) {
                if (anyCompanion.match(name).hasMatch())
                    found << name;
            }
            names = namesByFolder.insert(folder, found);
        }
        if (names->isEmpty())
            return;
        const QString prefix = info.fileName() + QLatin1Char('.');
        for (auto it = names->begin(); it != names->end();) {
            if (it->startsWith(prefix) && companionTail.match(QStringView(*it).mid(prefix.size())).hasMatch()) {
                matches << *it;
                it = names->erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const QString &name : std::as_const(matches))
        QFile::remove(folder + QLatin1Char('/') + name);
}

}  // namespace

PSaveFile::InProgress::InProgress(const QString &path) : m_prefix(QFileInfo(path).absoluteFilePath() + QLatin1Char('.'))
{
    if (ApplicationServices::addQSavePath(m_prefix))
        removeCompanions(path);
}

PSaveFile::InProgress::~InProgress()
{
    ApplicationServices::removeQSavePath(m_prefix);
}

PSaveFile::PSaveFile(const QString &path) : QSaveFile(path), m_inProgress(path) {}

PSaveFile::~PSaveFile() = default;

bool PSaveFile::commit()
{
    if (isOpen() && !flush()) {
        // Cancelling replaces the reason with its own; the player needs the real one.
        const QString reason = errorString();
        cancelWriting();
        QSaveFile::commit();
        setErrorString(reason);
        return false;
    }
    return QSaveFile::commit();
}

void PSaveFile::removeInterruptedSaves(const QString &path)
{
    const InProgress clearing(path);
}

bool PSaveFile::isCompanionName(const QString &fileName)
{
    static const QRegularExpression companion(QStringLiteral("^.+\\.[^.]+\\.%1$").arg(companionSuffix));
    return companion.match(fileName).hasMatch();
}
