#pragma once

#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include "content/PixmapCache.h"

namespace reader_fixture {

// One temporary folder per test, with a fresh numbered sub-folder for every case.
struct CaseFolders {
    QTemporaryDir tmp;
    int count = 0;

    QString next(const QString &name) { return tmp.filePath(QString::number(++count) + "/" + name); }
};

// Case folders for readers that store images: the pixmap cache they go through lives as long
// as the test object, which QTEST_MAIN makes after the application object the cache needs.
struct ImageCaseFolders : CaseFolders {
    PixmapCache pixmaps;
};

// The readers' warnings a case expects, each matched as a fragment of one message.
inline void expectWarnings(const QStringList &warnings)
{
    for (const QString &warning : warnings)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(warning)));
}

}  // namespace reader_fixture
