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
