#pragma once

#include <QCoreApplication>
#include <QHash>
#include <QTranslator>

// Puts the description's link texts of one translation context into another language while it
// is installed, as a translation made for those texts would; every other text stays as it is.
class LinkTextTranslation final : public QTranslator {
public:
    explicit LinkTextTranslation(QByteArray context) : m_context(std::move(context)) { QCoreApplication::installTranslator(this); }
    ~LinkTextTranslation() override { QCoreApplication::removeTranslator(this); }
    Q_DISABLE_COPY_MOVE(LinkTextTranslation)

    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        if (m_context != context)
            return {};
        static const QHash<QByteArray, QString> texts{{"Issues: <a href=%1>%1</a>", QStringLiteral("Ошибки: <a href=%1>%1</a>")},
                                                      {"Wiki: <a href=%1>%1</a>", QStringLiteral("Вики: <a href=%1>%1</a>")},
                                                      {"Source code: <a href=%1>%1</a>", QStringLiteral("Исходники: <a href=%1>%1</a>")},
                                                      {"Discord: <a href=%1>%1</a>", QStringLiteral("Дискорд: <a href=%1>%1</a>")}};
        return texts.value(QByteArray(source));
    }

private:
    QByteArray m_context;
};
