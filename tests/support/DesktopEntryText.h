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

// Reads an Exec value back the way a desktop does: string escapes first, then the quoting of
// arguments, then the doubled percent sign.
inline QStringList execArguments(const QString &value)
{
    QString unescaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\\' && i + 1 < value.size()) {
            const QChar next = value[++i];
            unescaped += next == u'n' ? u'\n' : next == u't' ? u'\t' : next == u'r' ? u'\r' : next == u's' ? u' ' : next;
        } else {
            unescaped += value[i];
        }
    }
    QStringList args;
    QString current;
    bool quoted = false;
    bool inWord = false;
    for (qsizetype i = 0; i < unescaped.size(); ++i) {
        const QChar c = unescaped[i];
        if (quoted && c == u'\\' && i + 1 < unescaped.size()) {
            current += unescaped[++i];
        } else if (c == u'"') {
            quoted = !quoted;
            inWord = true;
        } else if (c == u' ' && !quoted) {
            if (inWord)
                args << current;
            current.clear();
            inWord = false;
        } else if (c == u'%' && i + 1 < unescaped.size() && unescaped[i + 1] == u'%') {
            current += u'%';
            ++i;
            inWord = true;
        } else {
            current += c;
            inWord = true;
        }
    }
    if (inWord)
        args << current;
    return args;
}

}  // namespace DesktopEntryText
