#pragma once

#include <QKeySequence>
#include <QTest>
#include <QWidget>

namespace Mnemonics {

// Presses Alt with the underlined letter of `text` as the interface language writes it, which
// may be a letter QTest's own key clicks cannot type (a Cyrillic one).
inline void press(QWidget *window, const QString &text)
{
    const QKeySequence sequence = QKeySequence::mnemonic(text);
    if (sequence.isEmpty())
        return;
    const auto key = Qt::Key(sequence[0].key());
    const QString letter = QKeySequence(key).toString().toLower();
    QTest::sendKeyEvent(QTest::Press, window, key, letter, Qt::AltModifier);
    QTest::sendKeyEvent(QTest::Release, window, key, letter, Qt::AltModifier);
}

}  // namespace Mnemonics
