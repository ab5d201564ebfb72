#pragma once

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "support/StandInGame.h"
#include "support/TestFiles.h"
#include "support/ui/GroupBoxClicks.h"

// What a player sets on an instance's settings page for a launch to show it, and what the
// stand-in game's run in the instance's game folder then recorded.
namespace InstanceSettingsInput {

template <typename T>
T *find(QWidget *widget, const char *name)
{
    auto *child = widget->findChild<T *>(QLatin1String(name));
    if (!child)
        qWarning() << "no" << name;
    return child;
}

// Types the text into the field after selecting what it holds; a line feed is Return.
inline void typeInto(QWidget *field, const QString &text)
{
    field->setFocus();
    if (auto *spin = qobject_cast<QSpinBox *>(field))
        spin->selectAll();
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClicks(field, lines.at(i));
    }
}

// Overrides the window size (1024x700), the heap (768 MiB), the JVM arguments, the custom
// commands (a pre-launch "touch pre.txt" and a wrapper that records the environment, the Java
// command line and the launch script) and adds the environment variable TH_PAGE_VAR=value.
// `page` shows the instance's settings and has been exposed.
inline void setLaunchValues(QWidget *page)
{
    clickGroupCheck(find<QGroupBox>(page, "windowSizeGroupBox"));
    typeInto(find<QSpinBox>(page, "windowWidthSpinBox"), QStringLiteral("1024"));
    typeInto(find<QSpinBox>(page, "windowHeightSpinBox"), QStringLiteral("700"));

    auto *tabs = find<QTabWidget>(page, "settingsTabs");
    tabs->setCurrentIndex(1);
    clickGroupCheck(find<QGroupBox>(page, "memoryGroupBox"));
    typeInto(find<QSpinBox>(page, "maxMemSpinBox"), QStringLiteral("768"));
    clickGroupCheck(find<QGroupBox>(page, "javaArgumentsGroupBox"));
    typeInto(find<QPlainTextEdit>(page, "jvmArgsTextBox"), QStringLiteral("-Dth.first=1\n-Dth.second=2"));

    tabs->setCurrentIndex(3);
    auto *commands = find<QWidget>(page, "customCommands");
    clickIndicator(commands->findChild<QCheckBox *>(QStringLiteral("overrideCheckBox")));
    typeInto(find<QLineEdit>(page, "preLaunchCmdTextBox"), QStringLiteral("touch pre.txt"));
    typeInto(find<QLineEdit>(page, "wrapperCmdTextBox"),
             QStringLiteral("sh -c \"env > env.txt; echo $@ > java.txt; ") + StandInGame::scriptRecordingWrapper(QStringLiteral("script.txt")).mid(7));

    tabs->setCurrentIndex(4);
    auto *variables = find<QWidget>(page, "environmentVariables");
    clickIndicator(variables->findChild<QCheckBox *>(QStringLiteral("overrideCheckBox")));
    QTest::mouseClick(find<QPushButton>(variables, "add"), Qt::LeftButton);
    auto *list = find<QTreeWidget>(variables, "list");
    // The new row's name is open for editing, all of it selected.
    auto *editor = list->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    QCOMPARE(editor->selectedText(), QStringLiteral("ENV_VAR"));
    QTest::keyClicks(editor, QStringLiteral("TH_PAGE_VAR"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor hands its text over from the event loop.
    QTRY_COMPARE(list->topLevelItem(0)->text(0), QStringLiteral("TH_PAGE_VAR"));
}

// The stand-in game ran in `gameRoot` with what setLaunchValues set.
inline void verifyLaunchValues(const QString &gameRoot)
{
    QVERIFY(QFile::exists(gameRoot + QStringLiteral("/pre.txt")));
    const QString java = QString::fromUtf8(TestFiles::read(gameRoot + QStringLiteral("/java.txt")));
    QVERIFY2(java.contains(QStringLiteral("-Dth.first=1 -Dth.second=2")), qPrintable(java));
    QVERIFY2(java.contains(QStringLiteral("-Xmx768m")), qPrintable(java));
    const QString env = QString::fromUtf8(TestFiles::read(gameRoot + QStringLiteral("/env.txt")));
    QVERIFY2(env.split(QLatin1Char('\n')).contains(QStringLiteral("TH_PAGE_VAR=value")), qPrintable(env));
    const QStringList script = QString::fromUtf8(TestFiles::read(gameRoot + QStringLiteral("/script.txt"))).split(QLatin1Char('\n'));
    QVERIFY2(script.contains(QStringLiteral("windowParams 1024x700")), qPrintable(script.join('\n')));
    QVERIFY(!StandInGame::recordedArguments(gameRoot).isEmpty());
}

}  // namespace InstanceSettingsInput
