#pragma once

#include <QString>
#include <QStringList>

// Reads desktop entries back in the tests that write them.
namespace DesktopEntryText {

// The raw value of the first line `key=...`; empty when there is none.
inline QString valueOf(const QString &entry, const QString &key)
{
    for (const QString &line : entry.split(u'\n')) {
        if (line.startsWith(key + u'='))
            return line.mid(key.size() + 1);
    }
    return {};
}

// Reads an Exec value back the way a desktop does, and as strictly as the format asks: string
// escapes first, then the quoting of arguments, then the doubled percent sign. An argument
// holding a reserved character must be quoted, and inside the quotes each ", `, $ and \ must
// have its backslash. Text that breaks a rule reads as one word "<malformed Exec: why>", so a
// comparison with the expected words fails and shows the reason.
inline QStringList execArguments(const QString &value)
{
    const auto malformed = [](const QString &why, qsizetype at) {
        return QStringList{QStringLiteral("<malformed Exec: %1 at %2>").arg(why).arg(at)};
    };
    QString unescaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'\\') {
            unescaped += value[i];
            continue;
        }
        if (i + 1 == value.size())
            return malformed(QStringLiteral("a backslash ends the value"), i);
        const QChar next = value[++i];
        if (next == u'n')
            unescaped += u'\n';
        else if (next == u't')
            unescaped += u'\t';
        else if (next == u'r')
            unescaped += u'\r';
        else if (next == u's')
            unescaped += u' ';
        else if (next == u'\\')
            unescaped += u'\\';
        else
            return malformed(QStringLiteral("the string escape \\%1").arg(next), i - 1);
    }

    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QStringList args;
    QString current;
    bool quoted = false;
    bool inWord = false;
    bool closed = false;  // the word's quotes ended: only a space may follow
    for (qsizetype i = 0; i < unescaped.size(); ++i) {
        const QChar c = unescaped[i];
        if (quoted) {
            if (c == u'"') {
                quoted = false;
                closed = true;
            } else if (c == u'\\') {
                const QChar next = i + 1 < unescaped.size() ? unescaped[i + 1] : QChar();
                if (next != u'"' && next != u'`' && next != u'$' && next != u'\\')
                    return malformed(QStringLiteral("a backslash before %1 inside quotes").arg(next.isNull() ? QStringLiteral("the end") : QString(next)), i);
                current += next;
                ++i;
            } else if (c == u'`' || c == u'$') {
                return malformed(QStringLiteral("an unescaped %1 inside quotes").arg(c), i);
            } else if (c == u'%') {
                if (i + 1 == unescaped.size() || unescaped[i + 1] != u'%')
                    return malformed(QStringLiteral("a field code"), i);
                current += u'%';
                ++i;
            } else {
                current += c;
            }
            continue;
        }
        if (c == u' ') {
            if (inWord)
                args << current;
            current.clear();
            inWord = false;
            closed = false;
            continue;
        }
        if (closed)
            return malformed(QStringLiteral("text after a closing quote"), i);
        if (c == u'"') {
            if (inWord)
                return malformed(QStringLiteral("a quote inside a word"), i);
            quoted = true;
            inWord = true;
        } else if (c == u'%') {
            if (i + 1 == unescaped.size() || unescaped[i + 1] != u'%')
                return malformed(QStringLiteral("a field code"), i);
            current += u'%';
            ++i;
            inWord = true;
        } else if (reserved.contains(c)) {
            return malformed(QStringLiteral("the unquoted reserved character %1").arg(c), i);
        } else {
            current += c;
            inWord = true;
        }
    }
    if (quoted)
        return malformed(QStringLiteral("an unclosed quote"), unescaped.size());
    if (inWord)
        args << current;
    return args;
}

}  // namespace DesktopEntryText
