#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include "ui/mainwindow/KonamiCode.h"

// The hidden key sequence of the main window's grid.
class KonamiCodeTest : public QObject {
    Q_OBJECT

private slots:
    void countsOnlyTheWholeSequence_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("triggers");
        const QList<int> code{Qt::Key_Up,   Qt::Key_Up,    Qt::Key_Down, Qt::Key_Down, Qt::Key_Left,
                              Qt::Key_Right, Qt::Key_Left, Qt::Key_Right, Qt::Key_B,   Qt::Key_A};
        QTest::newRow("the sequence") << code << 1;
        QTest::newRow("twice in a row") << code + code << 2;
        QTest::newRow("without the last key") << code.mid(0, 9) << 0;
        // The third Up breaks the run and does not count as a new first key.
        QTest::newRow("up, up, up restarts") << QList<int>{Qt::Key_Up} + code << 0;
        QTest::newRow("up, up, up then the sequence") << QList<int>{Qt::Key_Up, Qt::Key_Up, Qt::Key_Up} + code << 1;
        QTest::newRow("a wrong key in the middle") << code.mid(0, 5) + QList<int>{Qt::Key_X} + code.mid(5) << 0;
    }
    void countsOnlyTheWholeSequence()
    {
        QFETCH(QList<int>, keys);
        QFETCH(int, triggers);
        KonamiCode detector;
        QSignalSpy triggered(&detector, &KonamiCode::triggered);
        for (int key : keys) {
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
            detector.input(&release);  // releases are not keys of the sequence
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            detector.input(&press);
        }
        QCOMPARE(triggered.size(), triggers);
    }
};

QTEST_GUILESS_MAIN(KonamiCodeTest)
#include "tst_KonamiCode.moc"
