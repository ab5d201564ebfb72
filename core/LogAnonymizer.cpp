#include "LogAnonymizer.h"

#include <QDir>
#include <QList>
#include <QRegularExpression>

namespace {

struct Replacement {
    QRegularExpression pattern;
    QString text;
};

QList<Replacement> buildTable()
{
    const auto make = [](const QString &pattern, const QString &text) {
        QRegularExpression expression(pattern, QRegularExpression::CaseInsensitiveOption);
        expression.optimize();
        return Replacement{expression, text};
    };
    // The replacements hold no backslash before a digit, so none is read as a back-reference.
    return {
        make(QStringLiteral(R"(C:\\Users\\([^\\]+)\\)"), QStringLiteral(R"(C:\Users\********\)")),
        make(QStringLiteral(R"(C:\/Users\/([^\/]+)\/)"), QStringLiteral("C:/Users/********/")),
        make(QStringLiteral(R"((?<!\\w)\/home\/[^\/]+\/)"), QStringLiteral("/home/********/")),
        make(QStringLiteral(R"((?<!\\w)\/Users\/[^\/]+\/)"), QStringLiteral("/Users/********/")),
        make(QStringLiteral(R"(\(Session ID is [^\)]+\))"), QStringLiteral("(Session ID is <SESSION_TOKEN>)")),
        make(QStringLiteral(R"(new refresh token: "[^"]+")"), QStringLiteral(R"(new refresh token: "<TOKEN>")")),
        make(QStringLiteral(R"("device_code" :  "[^"]+")"), QStringLiteral(R"("device_code" :  "<DEVICE_CODE>")")),
    };
}

const QList<Replacement> &table()
{
    static const QList<Replacement> replacements = buildTable();
    return replacements;
}

// A home folder outside /home (/root, /var/home/name, a network home) escapes the table, so
// the actual one is replaced as well, at a path boundary only.
QRegularExpression homeFolderPattern()
{
    const QString home = QDir::homePath();
    if (home.size() < 2 || home == QLatin1String("/"))
        return {};
    QRegularExpression expression(QRegularExpression::escape(home) + QStringLiteral(R"((?=/|\s|$|["'\)]))"));
    expression.optimize();
    return expression;
}

}  // namespace

void anonymizeLog(QString &log)
{
    for (const Replacement &replacement : table())
        log.replace(replacement.pattern, replacement.text);
    static const QRegularExpression home = homeFolderPattern();
    if (!home.pattern().isEmpty())
        log.replace(home, QStringLiteral("********"));
}
