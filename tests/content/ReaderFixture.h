#pragma once

#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace reader_fixture {

// One temporary folder per test, with a fresh numbered sub-folder for every case.
struct CaseFolders {
    QTemporaryDir tmp;
    int count = 0;

    QString next(const QString &name) { return tmp.filePath(QString::number(++count) + "/" + name); }
};

// The readers' warnings a case expects, each matched as a fragment of one message.
inline void expectWarnings(const QStringList &warnings)
{
    for (const QString &warning : warnings)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(warning)));
}

}  // namespace reader_fixture
