#include <QFontDatabase>
#include <QIdentityProxyModel>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include "launch/LogModel.h"
#include "support/ui/UiShots.h"
#include "ui/widgets/LogView.h"

namespace {

// What the log pages put between the log and the view: a bold font for errors, and colours by
// level.
class LevelColours final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto level = MessageLevel::Enum(QIdentityProxyModel::data(index, Qt::UserRole).toInt());
        if (role == Qt::FontRole && level == MessageLevel::Error) {
            QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
            font.setBold(true);
            return font;
        }
        if (role == Qt::ForegroundRole && level == MessageLevel::Error)
            return QColor(Qt::red);
        if (role == Qt::BackgroundRole && level == MessageLevel::Warning)
            return QColor(Qt::yellow);
        return QIdentityProxyModel::data(index, role);
    }
};

void appendLines(LogModel &log, int count, const QString &prefix = QStringLiteral("line "))
{
    for (int i = 0; i < count; ++i)
        log.append(MessageLevel::Info, prefix + QString::number(i));
}

QTextCharFormat formatOfLine(const LogView &view, int line)
{
    const QTextBlock block = view.document()->findBlockByNumber(line);
    const auto formats = block.textFormats();
    return formats.isEmpty() ? QTextCharFormat() : formats.first().format;
}

// The font a line is drawn in: its own settings over the view's font.
QFont fontOfLine(const LogView &view, int line)
{
    return formatOfLine(view, line).font().resolve(view.document()->defaultFont());
}

// A view of a few lines' height in a shown window, where scrolling is real.
struct ShownView {
    LogModel log;
    LogView view;
    ShownView()
    {
        view.resize(400, 120);
        view.setModel(&log);
        view.show();
    }
    QScrollBar *bar() const { return view.verticalScrollBar(); }
};

}  // namespace

// The log view over a log model: one line per row, the model's fonts and colours, the ring
// log's dropped lines, following the newest line, and search.
class LogViewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Every row is one line ending in a block break; later rows are appended, a reset (the
    // page's clear) empties the view.
    void rowsBecomeLines()
    {
        LogModel log;
        log.append(MessageLevel::Info, QStringLiteral("Starting"));
        log.append(MessageLevel::Error, QStringLiteral("Broken <b>mod</b> & more"));
        LogView view;
        view.setModel(&log);
        QCOMPARE(view.toPlainText(), QStringLiteral("Starting\nBroken <b>mod</b> & more\n"));
        log.append(MessageLevel::Info, QStringLiteral("Done"));
        QCOMPARE(view.document()->blockCount(), 4);
        QCOMPARE(view.document()->findBlockByNumber(2).text(), QStringLiteral("Done"));
        QVERIFY(!view.document()->isUndoRedoEnabled());
        // Typing would add lines that no row stands for.
        QTest::keyClicks(&view, QStringLiteral("typed"));
        QCOMPARE(view.document()->blockCount(), 4);
        log.clear();
        QCOMPARE(view.toPlainText(), QString());
        QCOMPARE(view.model(), &log);
    }

    void coloursAndFonts_data()
    {
        QTest::addColumn<bool>("colorLines");
        QTest::newRow("colours on") << true;
        QTest::newRow("colours off") << false;
    }

    // With colours off the model's colours are left out but its fonts still apply; switching
    // renders every line again, setting the same value again changes nothing.
    void coloursAndFonts()
    {
        QFETCH(bool, colorLines);
        LogModel log;
        log.append(MessageLevel::Info, QStringLiteral("plain"));
        log.append(MessageLevel::Error, QStringLiteral("error"));
        log.append(MessageLevel::Warning, QStringLiteral("warning"));
        LevelColours proxy;
        proxy.setSourceModel(&log);
        LogView view;
        view.setColorLines(colorLines);
        view.setModel(&proxy);

        const QTextCharFormat plain = formatOfLine(view, 0);
        const QTextCharFormat error = formatOfLine(view, 1);
        const QTextCharFormat warning = formatOfLine(view, 2);
        QVERIFY(!plain.hasProperty(QTextFormat::ForegroundBrush));
        QVERIFY(error.font().bold());
        QVERIFY(!plain.font().bold());
        // One font for every level: the model's font gives its weight, never another family or
        // size, so the lines stay in the view's font (the console's) and keep its width.
        view.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        for (int line = 0; line < 3; ++line) {
            QCOMPARE(fontOfLine(view, line).family(), view.font().family());
            QCOMPARE(fontOfLine(view, line).pointSizeF(), view.font().pointSizeF());
        }
        view.setFont(QFont());
        QCOMPARE(fontOfLine(view, 1).family(), fontOfLine(view, 0).family());
        QCOMPARE(error.hasProperty(QTextFormat::ForegroundBrush), colorLines);
        QCOMPARE(warning.hasProperty(QTextFormat::BackgroundBrush), colorLines);
        if (colorLines) {
            QCOMPARE(error.foreground().color(), QColor(Qt::red));
            QCOMPARE(warning.background().color(), QColor(Qt::yellow));
        }
        view.resize(300, 100);
        UiShots::save(&view, QStringLiteral("dialogs"), colorLines ? QStringLiteral("LogView-colours") : QStringLiteral("LogView-plain"));

        QSignalSpy changed(view.document(), &QTextDocument::contentsChange);
        view.setColorLines(colorLines);
        QCOMPARE(changed.size(), 0);
        view.setColorLines(!colorLines);
        QVERIFY(!changed.isEmpty());
        QCOMPARE(formatOfLine(view, 1).hasProperty(QTextFormat::ForegroundBrush), !colorLines);
        QVERIFY(formatOfLine(view, 1).font().bold());
        QCOMPARE(view.toPlainText(), QStringLiteral("plain\nerror\nwarning\n"));
    }

    void ringLog_data()
    {
        QTest::addColumn<int>("ring");
        QTest::addColumn<int>("lines");
        QTest::newRow("not yet full") << 10 << 7;
        QTest::newRow("just full") << 10 << 10;
        QTest::newRow("wrapped") << 10 << 25;
        QTest::newRow("one line") << 1 << 4;
    }

    // A full ring drops its oldest line for each new one, and so does the view: it shows the
    // same lines as the model and never grows past the ring.
    void ringLog()
    {
        QFETCH(int, ring);
        QFETCH(int, lines);
        ShownView shown;
        shown.log.setMaxLines(ring);
        appendLines(shown.log, lines);
        QCOMPARE(shown.view.document()->blockCount(), qMin(ring, lines) + 1);
        QCOMPARE(shown.view.toPlainText(), shown.log.toPlainText());
        QCoreApplication::processEvents();
        QCOMPARE(shown.bar()->value(), shown.bar()->maximum());
    }

    // A reader scrolled up in a full ring keeps the lines in sight while older ones leave
    // above them and new ones come below.
    void readerKeepsHisPlaceInAFullRing()
    {
        ShownView shown;
        shown.log.setMaxLines(80);
        appendLines(shown.log, 80);
        QCoreApplication::processEvents();
        shown.bar()->setValue(shown.bar()->maximum() - 20);
        const QString topLine = shown.view.cursorForPosition(QPoint(2, 2)).block().text();
        QVERIFY(!topLine.isEmpty());
        appendLines(shown.log, 5, QStringLiteral("new "));
        QCoreApplication::processEvents();
        QCOMPARE(shown.view.cursorForPosition(QPoint(2, 2)).block().text(), topLine);
        QCOMPARE(shown.view.document()->blockCount(), 81);
    }

    void following_data()
    {
        QTest::addColumn<bool>("stoppedFirst");
        QTest::addColumn<int>("offset");  // lines above the bottom when the next line comes
        QTest::addColumn<bool>("follows");
        QTest::newRow("at the bottom") << false << 0 << true;
        QTest::newRow("one step up") << false << 1 << true;
        QTest::newRow("two steps up") << false << 2 << false;
        QTest::newRow("stopped, one step up") << true << 1 << false;
        QTest::newRow("stopped, back at the bottom") << true << 0 << true;
    }

    // While following, a reader one step from the bottom is still followed; once stopped,
    // only the very bottom starts it again. A stopped view does not move.
    void following()
    {
        QFETCH(bool, stoppedFirst);
        QFETCH(int, offset);
        QFETCH(bool, follows);
        ShownView shown;
        appendLines(shown.log, 60);
        QCoreApplication::processEvents();
        QVERIFY(shown.bar()->maximum() > 10);
        QCOMPARE(shown.bar()->value(), shown.bar()->maximum());
        if (stoppedFirst) {
            shown.bar()->setValue(shown.bar()->maximum() - 5);
            shown.log.append(MessageLevel::Info, QStringLiteral("while reading"));
            QCoreApplication::processEvents();
            QCOMPARE(shown.bar()->value(), shown.bar()->maximum() - 6);
        }
        shown.bar()->setValue(shown.bar()->maximum() - offset);
        const int before = shown.bar()->value();
        shown.log.append(MessageLevel::Info, QStringLiteral("next"));
        QCoreApplication::processEvents();
        if (follows)
            QCOMPARE(shown.bar()->value(), shown.bar()->maximum());
        else
            QCOMPARE(shown.bar()->value(), before);
    }

    // However many batches arrive in one event-loop turn, the view scrolls once.
    void oneScrollPerTurn()
    {
        ShownView shown;
        appendLines(shown.log, 40);
        QCoreApplication::processEvents();
        QSignalSpy moved(shown.bar(), &QScrollBar::valueChanged);
        for (int batch = 0; batch < 5; ++batch)
            appendLines(shown.log, 3, QStringLiteral("batch %1 ").arg(batch));
        QCOMPARE(moved.size(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(moved.size(), 1);
        QCOMPARE(shown.bar()->value(), shown.bar()->maximum());
        UiShots::save(&shown.view, QStringLiteral("dialogs"), QStringLiteral("LogView-following"));
    }

    void findNext_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("backwards");
        QTest::addColumn<bool>("fromEnd");
        QTest::addColumn<QList<int>>("starts");  // selection start after each search; -1 nothing selected
        // "alpha\nbeta\nalpha\n": the alphas start at 0 and 11, beta at 6.
        QTest::newRow("forwards, wrapping") << "alpha" << false << false << QList<int>{0, 11, 0};
        QTest::newRow("backwards, wrapping") << "alpha" << true << true << QList<int>{11, 0, 11};
        QTest::newRow("single match wraps to itself") << "beta" << false << false << QList<int>{6, 6};
        QTest::newRow("backwards from the end") << "beta" << true << true << QList<int>{6, 6};
        QTest::newRow("nowhere") << "gamma" << false << false << QList<int>{-1};
        QTest::newRow("empty text") << "" << false << true << QList<int>{-1};
    }

    // Search goes on from the cursor and wraps around once.
    void findNext()
    {
        QFETCH(QString, what);
        QFETCH(bool, backwards);
        QFETCH(bool, fromEnd);
        QFETCH(QList<int>, starts);
        LogModel log;
        for (const char *line : {"alpha", "beta", "alpha"})
            log.append(MessageLevel::Info, QString::fromLatin1(line));
        LogView view;
        view.setModel(&log);
        QTextCursor cursor = view.textCursor();
        cursor.movePosition(fromEnd ? QTextCursor::End : QTextCursor::Start);
        view.setTextCursor(cursor);
        const int startPosition = cursor.position();
        for (int expected : starts) {
            view.findNext(what, backwards);
            if (expected < 0) {
                QVERIFY(!view.textCursor().hasSelection());
                QCOMPARE(view.textCursor().position(), startPosition);
            } else {
                QCOMPARE(view.textCursor().selectedText(), what);
                QCOMPARE(view.textCursor().selectionStart(), expected);
            }
        }
    }

    // A destroyed model leaves an empty view without a model; a new model replaces the old
    // one's lines, and the old one no longer reaches the view.
    void modelsComeAndGo()
    {
        LogView view;
        auto first = std::make_unique<LogModel>();
        first->append(MessageLevel::Info, QStringLiteral("first"));
        view.setModel(first.get());
        LogModel second;
        second.append(MessageLevel::Info, QStringLiteral("second"));
        view.setModel(&second);
        QCOMPARE(view.toPlainText(), QStringLiteral("second\n"));
        first->append(MessageLevel::Info, QStringLiteral("stale"));
        first.reset();
        QCOMPARE(view.toPlainText(), QStringLiteral("second\n"));
        QCOMPARE(view.model(), &second);

        auto third = std::make_unique<LogModel>();
        third->append(MessageLevel::Info, QStringLiteral("third"));
        view.setModel(third.get());
        third.reset();
        QVERIFY(!view.model());
        QCOMPARE(view.toPlainText(), QString());
    }

    void wordWrap()
    {
        LogView view;
        view.setWordWrap(false);
        QCOMPARE(view.lineWrapMode(), QPlainTextEdit::NoWrap);
        QCOMPARE(view.horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        view.setWordWrap(true);
        QCOMPARE(view.lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(view.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(view.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    }
};

QTEST_MAIN(LogViewTest)
#include "tst_LogView.moc"
