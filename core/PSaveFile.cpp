#include "PSaveFile.h"

#include <QFileInfo>

#include "ApplicationServices.h"

PSaveFile::PSaveFile(const QString &path)
    : QSaveFile(path), m_prefix(QFileInfo(path).absoluteFilePath() + QLatin1Char('.'))
{
    ApplicationServices::addQSavePath(m_prefix);
}

PSaveFile::~PSaveFile()
{
    ApplicationServices::removeQSavePath(m_prefix);
}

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
