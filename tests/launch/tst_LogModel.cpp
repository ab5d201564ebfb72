/*
 * Checks a line-limited log model through its calls and signals: lines go in with append and are
 * read back as rows, through data roles or as one text. The cases cover both behaviours at the
 * limit, dropping the oldest row or ending in an overflow message, and then changing the limit,
 * clearing and suspending. A fresh model is built for each test run, so no state passes between
 * them.
 */
#include <QSignalSpy>
#include <QTest>

#include "LaunchTestInstance.h"
#include "launch/LogModel.h"

namespace {
void appendAll(LogModel &model, const QStringList &lines, MessageLevel level = MessageLevel::Info)
{
    for (const QString &line : lines)
        model.append(level, line);
}
}  // namespace

class LogModelTest : public QObject {
    Q_OBJECT

private slots:
    void freshModel()
    {
        LogModel model;
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.getMaxLines(), 1000);
        QCOMPARE(int(model.previousLevel()), int(MessageLevel::Unknown));
        QVERIFY(!model.isOverFlow());
        QVERIFY(model.wrapLines());
        QVERIFY(model.colorLines());
        QCOMPARE(model.toPlainText(), QString());
    }

    void ringDropsOldest()
    {
        LogModel model;
        model.setMaxLines(3);
        appendAll(model, {"a", "b", "c"});
        // The spies start once the model is full, so they see the two overflowing appends and
        // nothing from the filling.
        QSignalSpy removed(&model, &QAbstractItemModel::rowsAboutToBeRemoved);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsAboutToBeInserted);
        appendAll(model, {"d", "e"});
        QCOMPARE(logRows(model), QStringList({"c", "d", "e"}));
        QCOMPARE(removed.size(), 2);
        // Argument 1 of these signals is the first row. An append to a full model removes row 0
        // first, leaving two rows, so the new line goes in at row 2.
        QCOMPARE(removed.at(0).at(1).toInt(), 0);
        QCOMPARE(inserted.size(), 2);
        QCOMPARE(inserted.at(1).at(1).toInt(), 2);
        QCOMPARE(model.toPlainText(), QStringLiteral("c\nd\ne\n"));
    }

    void stopOnOverflow_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("size 3") << 3 << QStringList({"a", "b", "FULL"});
        QTest::newRow("size 1") << 1 << QStringList({"FULL"});
    }
    void stopOnOverflow()
    {
        QFETCH(int, size);
        QFETCH(QStringList, expected);
        LogModel model;
        model.setMaxLines(size);
        model.setStopOnOverflow(true);
        model.setOverflowMessage(QStringLiteral("FULL"));
        // The last slot belongs to the overflow message: with size 3, a and b are stored, FULL
        // takes the place of c, and d and e are dropped.
        appendAll(model, {"a", "b", "c", "d", "e"});
        QCOMPARE(logRows(model), expected);
        QCOMPARE(model.data(model.index(size - 1), Qt::UserRole).toInt(), int(MessageLevel::Fatal));
        QVERIFY(model.isOverFlow());
        model.clear();
        model.append(MessageLevel::Warning, QStringLiteral("again"));
        // Clearing leaves the limit and the message in force. With size 1 the only slot is the
        // last one, so even the first new line turns into FULL.
        QCOMPARE(logRows(model).first(), size == 1 ? QStringLiteral("FULL") : QStringLiteral("again"));
    }

    void dataRoles()
    {
        LogModel model;
        model.append(MessageLevel::Warning, QStringLiteral("w"));
        QCOMPARE(model.data(model.index(0), Qt::UserRole).toInt(), int(MessageLevel::Warning));
        QCOMPARE(model.data(model.index(0), Qt::EditRole).toString(), QStringLiteral("w"));
        QVERIFY(!model.data(model.index(0), Qt::ToolTipRole).isValid());
        QVERIFY(!model.data(model.index(1), Qt::DisplayRole).isValid());
    }

    void shrinkAfterWrapAndGrow()
    {
        LogModel model;
        model.setMaxLines(5);
        appendAll(model, {"1", "2", "3", "4", "5", "6"});
        model.append(MessageLevel::Error, QStringLiteral("7"));
        QCOMPARE(int(model.previousLevel()), int(MessageLevel::Error));
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        model.setMaxLines(2);
        QCOMPARE(logRows(model), QStringList({"6", "7"}));
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed.at(0).at(1).toInt(), 0);
        QCOMPARE(removed.at(0).at(2).toInt(), 2);
        model.setMaxLines(10);
        model.append(MessageLevel::Info, QStringLiteral("8"));
        QCOMPARE(logRows(model), QStringList({"6", "7", "8"}));
        QCOMPARE(model.getMaxLines(), 10);
    }

    void suspendDrops()
    {
        LogModel model;
        model.suspend(true);
        // A line appended while suspended is discarded, not queued: resuming does not bring it
        // back.
        model.append(MessageLevel::Info, QStringLiteral("lost"));
        model.suspend(false);
        model.append(MessageLevel::Info, QStringLiteral("kept"));
        QCOMPARE(logRows(model), QStringList({"kept"}));
    }
};

QTEST_GUILESS_MAIN(LogModelTest)
#include "tst_LogModel.moc"
