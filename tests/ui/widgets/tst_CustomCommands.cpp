/*
 * Fills a CustomCommands widget through initialize(), works its child widgets, found by object
 * name, and reads the outcome back through its getters. One table-driven test covers how the two
 * flags set up the box and the fields; the other ticks the box and types as a person would. Both
 * build their own widget, so no state passes between them.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include "support/ui/GroupBoxClicks.h"
#include "support/ui/UiShots.h"
#include "ui/widgets/CustomCommands.h"

// The three launch commands, with the override box of an instance's editor.
class CustomCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void modes_data()
    {
        QTest::addColumn<bool>("checkable");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("fieldsEnabled");
        // The flag is false here while the fields are expected enabled, so the row fails if the
        // flag counts without the box.
        QTest::newRow("global") << false << false << true;
        QTest::newRow("instance, overriding") << true << true << true;
        QTest::newRow("instance, following") << true << false << false;
    }
    // Without the box the fields stay enabled whatever the flag; greyed fields keep their text.
    void modes()
    {
        QFETCH(bool, checkable);
        QFETCH(bool, checked);
        QFETCH(bool, fieldsEnabled);
        CustomCommands widget;
        widget.initialize(checkable, checked, QStringLiteral("pre "), QStringLiteral(" wrap"), QStringLiteral("post"));
        auto *box = widget.findChild<QCheckBox *>(QStringLiteral("overrideCheckBox"));
        // isHidden() works on a widget that is never shown; isVisible() would be false in every
        // row.
        QCOMPARE(!box->isHidden(), checkable);
        auto *pre = widget.findChild<QLineEdit *>(QStringLiteral("preLaunchCmdTextBox"));
        QCOMPARE(pre->isEnabled(), fieldsEnabled);
        QCOMPARE(widget.checked(), fieldsEnabled);
        QCOMPARE(widget.prelaunchCommand(), QStringLiteral("pre "));
        QCOMPARE(widget.wrapperCommand(), QStringLiteral(" wrap"));
        QCOMPARE(widget.postexitCommand(), QStringLiteral("post"));
    }

    void typingAndToggling()
    {
        CustomCommands widget;
        widget.initialize(true, false, {}, {}, {});
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        clickIndicator(widget.findChild<QCheckBox *>(QStringLiteral("overrideCheckBox")));
        QVERIFY(widget.checked());
        auto *post = widget.findChild<QLineEdit *>(QStringLiteral("postExitCmdTextBox"));
        // A disabled line edit takes no keys, so the typed text also shows that ticking the box
        // enabled the field.
        QTest::keyClicks(post, QStringLiteral("echo done"));
        QCOMPARE(widget.postexitCommand(), QStringLiteral("echo done"));
        UiShots::save(&widget, QStringLiteral("settings"), QStringLiteral("CustomCommands"));
    }
};

QTEST_MAIN(CustomCommandsTest)
#include "tst_CustomCommands.moc"
