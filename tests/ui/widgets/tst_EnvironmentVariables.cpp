#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "support/ui/UiShots.h"
#include "ui/widgets/EnvironmentVariables.h"

// The table of the game's extra environment, as a person edits it.
class EnvironmentVariablesTest : public QObject {
    Q_OBJECT

    static QTreeWidget *list(EnvironmentVariables &widget) { return widget.findChild<QTreeWidget *>(QStringLiteral("list")); }
    static QPushButton *button(EnvironmentVariables &widget, const char *name)
    {
        return widget.findChild<QPushButton *>(QLatin1String(name));
    }
    static QStringList names(EnvironmentVariables &widget)
    {
        QStringList out;
        for (int row = 0; row < list(widget)->topLevelItemCount(); ++row)
            out << list(widget)->topLevelItem(row)->text(0);
        return out;
    }

private slots:
    void modes_data()
    {
        QTest::addColumn<bool>("instance");
        QTest::addColumn<bool>("override");
        QTest::addColumn<bool>("boxShown");
        QTest::addColumn<bool>("tableEnabled");
        QTest::newRow("global") << false << true << false << true;
        QTest::newRow("instance, overriding") << true << true << true << true;
        QTest::newRow("instance, following") << true << false << true << false;
    }
    // The override box shows only for an instance; unchecked it greys the table, which keeps
    // its rows. Values that are no text (a number from a hand-edited file) come back as text.
    void modes()
    {
        QFETCH(bool, instance);
        QFETCH(bool, override);
        QFETCH(bool, boxShown);
        QFETCH(bool, tableEnabled);
        EnvironmentVariables widget;
        widget.initialize(instance, override, {{QStringLiteral("B"), 2}, {QStringLiteral("A"), QStringLiteral("x y")}});
        QCOMPARE(!widget.findChild<QCheckBox *>(QStringLiteral("overrideCheckBox"))->isHidden(), boxShown);
        QCOMPARE(list(widget)->isEnabled(), tableEnabled);
        QCOMPARE(widget.override(), override);
        QCOMPARE(names(widget), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
        const QMap<QString, QVariant> expected{{QStringLiteral("A"), QStringLiteral("x y")}, {QStringLiteral("B"), QStringLiteral("2")}};
        QCOMPARE(widget.value(), expected);
        QCOMPARE(widget.value().value(QStringLiteral("B")).typeId(), QMetaType::QString);
    }

    // A new row is "ENV_VAR" with "value", sorted in, selected alone, its name open for edit.
    // Of two rows with one name the lower one wins; an emptied name stays as an empty name.
    void addAndRead()
    {
        EnvironmentVariables widget;
        widget.initialize(false, true, {{QStringLiteral("ENV_VAR"), QStringLiteral("first")}, {QStringLiteral("Z"), QStringLiteral("z")}});
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        QTest::mouseClick(button(widget, "add"), Qt::LeftButton);
        QCOMPARE(names(widget), (QStringList{QStringLiteral("ENV_VAR"), QStringLiteral("ENV_VAR"), QStringLiteral("Z")}));
        const QList<QTreeWidgetItem *> selected = list(widget)->selectedItems();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first()->text(1), QStringLiteral("value"));
        auto *editor = list(widget)->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("ENV_VAR"));
        UiShots::save(&widget, QStringLiteral("settings"), QStringLiteral("EnvironmentVariables"));
        QTest::keyClick(editor, Qt::Key_Escape);

        const QString lowerValue = list(widget)->topLevelItem(1)->text(1);
        QCOMPARE(widget.value().value(QStringLiteral("ENV_VAR")).toString(), lowerValue);
        list(widget)->topLevelItem(2)->setText(0, QString());
        QVERIFY(widget.value().contains(QString()));
    }

    // Delete in the table removes every selected row; Remove does the same; Clear empties it.
    void removeAndClear()
    {
        EnvironmentVariables widget;
        widget.initialize(true, true, {{QStringLiteral("A"), 1}, {QStringLiteral("B"), 2}, {QStringLiteral("C"), 3}});
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        list(widget)->topLevelItem(0)->setSelected(true);
        list(widget)->topLevelItem(2)->setSelected(true);
        QTest::keyClick(button(widget, "clear"), Qt::Key_Delete);
        QCOMPARE(names(widget).size(), 3);
        QTest::keyClick(list(widget), Qt::Key_Delete);
        QCOMPARE(names(widget), QStringList{QStringLiteral("B")});
        list(widget)->topLevelItem(0)->setSelected(true);
        QTest::mouseClick(button(widget, "remove"), Qt::LeftButton);
        QVERIFY(names(widget).isEmpty());
        widget.initialize(true, true, {{QStringLiteral("A"), 1}});
        QTest::mouseClick(button(widget, "clear"), Qt::LeftButton);
        QVERIFY(widget.value().isEmpty());
    }
};

QTEST_MAIN(EnvironmentVariablesTest)
#include "tst_EnvironmentVariables.moc"
