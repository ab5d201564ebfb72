#pragma once

#include <QList>
#include <QString>

#include <compare>

class QDebug;

// Orders free-form version strings: game, loader, mod, library and pack versions. Not semantic
// versioning: separators are sections of their own, leading zeros vanish, a missing section is
// below a present one, a pre-release tail is below a missing one, and "+" ends the comparison.
class Version {
public:
    Version(QString str = QString());

    struct Section {
        enum class Type : quint8 { Absent = 0, Text = 1, Numeric = 2, PreRelease = 3 };

        Section() = default;
        Section(Type t, QString text) : type(t), value(std::move(text)) {}

        Type type = Type::Absent;
        QString value;

        std::strong_ordering operator<=>(const Section &other) const;
        bool operator==(const Section &other) const { return (*this <=> other) == 0; }
    };

    QString toString() const { return m_string; }
    bool isEmpty() const { return m_string.isEmpty(); }

    std::strong_ordering operator<=>(const Version &other) const;
    bool operator==(const Version &other) const { return (*this <=> other) == 0; }

    QList<Section> sections;

private:
    void parse();
    QString m_string;

    friend QDebug operator<<(QDebug debug, const Version &v);
};

QDebug operator<<(QDebug debug, const Version &v);
