#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QStringListModel>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "support/ui/UiShots.h"
#include "ui/widgets/CheckComboBox.h"

// The multi-choice combo box over plain models that know nothing of check states.
namespace {

const QStringList gameVersions{"1.21", "1.20.1", "1.19.2", "1.18.2"};

QModelIndex rowOf(const CheckComboBox &combo, const QString &text)
{
    return combo.model()->index(combo.findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive), 0);
}

// The closed face as drawn, to compare with a plain combo that shows the expected text.
QImage drawnFace(QComboBox &combo)
{
    combo.resize(220, combo.sizeHint().height());
    return combo.grab().toImage();
}

}  // namespace

class CheckComboBoxTest : public QObject {
    Q_OBJECT

    QStringListModel m_source{gameVersions};

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Check states come from the checked texts alone; every write of the state flips.
    void modelKeepsStatesByText()
    {
        QStringListModel source(QStringList{"1.20.1", "1.19.2", "1.20.1"});
        CheckComboModel model;
        model.setSourceModel(&source);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy changed(&model, &CheckComboModel::checkStateChanged);
        QSignalSpy dataChanged(&model, &QAbstractItemModel::dataChanged);

        const QModelIndex first = model.index(0, 0);
        QVERIFY(model.flags(first).testFlag(Qt::ItemIsUserCheckable));
        QVERIFY(model.flags(first).testFlag(Qt::ItemIsEnabled));
        QCOMPARE(first.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        // The value written does not matter: Unchecked checks an unchecked item.
        QVERIFY(model.setData(first, Qt::Unchecked, Qt::CheckStateRole));
        QCOMPARE(first.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        // Items with the same text share the state.
        QCOMPARE(model.index(2, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(model.index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QVERIFY(model.setData(model.index(2, 0), Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(first.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QCOMPARE(changed.size(), 2);
        QCOMPARE(dataChanged.size(), 2);

        // Only the text passes through; the source's other roles do not.
        QCOMPARE(first.data(Qt::DisplayRole).toString(), QStringLiteral("1.20.1"));
        QVERIFY(!first.data(Qt::EditRole).isValid());
        // Other roles are written to the source.
        QVERIFY(model.setData(model.index(1, 0), QStringLiteral("1.19.4"), Qt::EditRole));
        QCOMPARE(source.stringList().at(1), QStringLiteral("1.19.4"));
    }

    // The face shows the checked texts in the order of checking, or the default text.
    void face_data()
    {
        QTest::addColumn<QStringList>("check");
        QTest::addColumn<QString>("defaultText");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("shows");
        QTest::newRow("nothing checked") << QStringList() << "All Versions" << ", " << "All Versions";
        QTest::newRow("nothing checked, no default") << QStringList() << "" << ", " << "";
        QTest::newRow("order of checking") << QStringList{"1.20.1", "1.19.2"} << "All Versions" << ", " << "1.20.1, 1.19.2";
        QTest::newRow("own separator") << QStringList{"1.18.2", "1.21"} << "" << " | " << "1.18.2 | 1.21";
    }
    void face()
    {
        QFETCH(QStringList, check);
        QFETCH(QString, defaultText);
        QFETCH(QString, separator);
        QFETCH(QString, shows);
        CheckComboBox combo;
        combo.setSourceModel(&m_source);
        combo.setDefaultText(defaultText);
        combo.setSeparator(separator);
        QCOMPARE(combo.defaultText(), defaultText);
        QCOMPARE(combo.separator(), separator);
        for (const QString &text : check)
            combo.setItemCheckState(combo.findText(text), Qt::Checked);
        QCOMPARE(combo.checkedItems(), check);
        for (int row = 0; row < combo.count(); ++row)
            QCOMPARE(combo.itemCheckState(row), check.contains(combo.itemText(row)) ? Qt::Checked : Qt::Unchecked);

        QComboBox plain;
        plain.addItem(shows);
        QCOMPARE(drawnFace(combo), drawnFace(plain));
        QVERIFY(UiShots::save(&combo, QStringLiteral("dialogs"), QStringLiteral("CheckComboBox-") + QTest::currentDataTag()));
    }

    // Each named item is written Checked, which flips it; unknown texts are skipped.
    void setCheckedItems_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("set");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("check two") << QStringList() << QStringList{"1.19.2", "1.21"} << QStringList{"1.19.2", "1.21"};
        QTest::newRow("a checked one flips off") << QStringList{"1.21", "1.20.1"} << QStringList{"1.21"} << QStringList{"1.20.1"};
        QTest::newRow("unknown text changes nothing") << QStringList{"1.21"} << QStringList{"1.7.10"} << QStringList{"1.21"};
        QTest::newRow("case counts") << QStringList() << QStringList{"1.21", "1.20.1-PRE"} << QStringList{"1.21"};
    }
    void setCheckedItems()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, set);
        QFETCH(QStringList, after);
        CheckComboBox combo;
        QVERIFY(combo.checkedItems().isEmpty());
        combo.setSourceModel(&m_source);
        combo.setCheckedItems(before);
        combo.setCheckedItems(set);
        QCOMPARE(combo.checkedItems(), after);
    }

    // A person opens the list, clicks three items, and the list stays open until a key closes it.
    void popupStaysOpenAcrossClicks()
    {
        QDialog dialog;
        auto *combo = new CheckComboBox(&dialog);
        combo->setSourceModel(&m_source);
        combo->setDefaultText(QStringLiteral("All Versions"));
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        auto *layout = new QVBoxLayout(&dialog);
        layout->addWidget(combo);
        layout->addWidget(buttons);
        dialog.resize(260, 200);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QSignalSpy checked(combo, &CheckComboBox::checkedItemsChanged);

        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
        QAbstractItemView *view = combo->view();
        QTRY_VERIFY(view->isVisible());
        for (const QString &text : {"1.21", "1.19.2", "1.18.2"}) {
            const QPoint at = view->visualRect(rowOf(*combo, text)).center();
            QTest::mouseMove(view->viewport(), at);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
            QVERIFY(view->isVisible());
        }
        QCOMPARE(combo->checkedItems(), (QStringList{"1.21", "1.19.2", "1.18.2"}));
        // One activation tells twice, with the same list.
        QCOMPARE(checked.size(), 6);
        QCOMPARE(checked.at(4).at(0).toStringList(), combo->checkedItems());
        QCOMPARE(checked.at(5).at(0).toStringList(), combo->checkedItems());
        QVERIFY(UiShots::save(view->window(), QStringLiteral("dialogs"), QStringLiteral("CheckComboBox-popup")));

        // Return closes the list, leaves the item under the cursor as it is, and goes no further:
        // the dialog's OK is not pressed.
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_VERIFY(!view->isVisible());
        QCOMPARE(combo->checkedItems(), (QStringList{"1.21", "1.19.2", "1.18.2"}));
        QTest::keyClick(combo, Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        QVERIFY(UiShots::save(&dialog, QStringLiteral("dialogs"), QStringLiteral("CheckComboBox-closed")));

        // Escape closes the list and passes on: over the closed combo it cancels the dialog.
        QTest::keyClick(combo, Qt::Key_Up);
        QTRY_VERIFY(view->isVisible());
        QTest::keyClick(view, Qt::Key_Escape);
        QTRY_VERIFY(!view->isVisible());
        QTest::keyClick(combo, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(combo->checkedItems(), (QStringList{"1.21", "1.19.2", "1.18.2"}));
    }

    // The wheel over the closed combo changes nothing.
    void wheelChangesNothing()
    {
        CheckComboBox combo;
        combo.setSourceModel(&m_source);
        combo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&combo));
        QSignalSpy checked(&combo, &CheckComboBox::checkedItemsChanged);
        QSignalSpy current(&combo, &QComboBox::currentIndexChanged);
        const QPointF at = combo.rect().center();
        for (const int delta : {-120, 120, -120}) {
            QWheelEvent wheel(at, combo.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QVERIFY(QCoreApplication::sendEvent(&combo, &wheel));
        }
        QCOMPARE(current.size(), 0);
        QCOMPARE(checked.size(), 0);
        QCOMPARE(combo.currentIndex(), 0);
    }

    // Checked texts outlive the rows that show them; row changes announce the unchanged list.
    void rowChangesKeepTheCheckedTexts()
    {
        QStandardItemModel source;
        for (const QString &text : gameVersions)
            source.appendRow(new QStandardItem(text));
        CheckComboBox combo;
        combo.setSourceModel(&source);
        combo.setCheckedItems({"1.20.1", "1.18.2"});
        QSignalSpy checked(&combo, &CheckComboBox::checkedItemsChanged);
        const QList<QStandardItem *> removed = source.takeRow(1);
        QCOMPARE(checked.size(), 1);
        QCOMPARE(checked.at(0).at(0).toStringList(), (QStringList{"1.20.1", "1.18.2"}));
        QCOMPARE(combo.findText(QStringLiteral("1.20.1")), -1);
        source.appendRow(new QStandardItem(QStringLiteral("1.20.1")));
        QCOMPARE(checked.size(), 2);
        QCOMPARE(checked.at(1).at(0).toStringList(), (QStringList{"1.20.1", "1.18.2"}));
        QCOMPARE(combo.itemCheckState(combo.findText(QStringLiteral("1.20.1"))), Qt::Checked);
        qDeleteAll(removed);
    }
};

QTEST_MAIN(CheckComboBoxTest)
#include "tst_CheckComboBox.moc"
