#pragma once

#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>

// Clicks the text `text` in a text browser where the player sees it (the middle of its first
// characters); false when the browser does not show it.
inline bool clickText(QTextBrowser *browser, const QString &text)
{
    const QTextCursor found = browser->document()->find(text);
    if (found.isNull())
        return false;
    QTextCursor inside(browser->document());
    inside.setPosition(found.selectionStart() + qMin(2, int(text.size()) / 2));
    browser->ensureCursorVisible();
    const QRect rect = browser->cursorRect(inside);
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, rect.center());
    return true;
}
