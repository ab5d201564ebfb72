/*
 * Splits a version string into typed sections and orders two versions by walking their section
 * lists side by side. The constructor runs `parse` once, so the sections are ready before the
 * first comparison. The first pair of sections that differs decides; the kept original string
 * plays no part in the order.
 */
#include "Version.h"

#include <QDebug>

namespace {

std::strong_ordering compareText(const QString &a, const QString &b)
{
    const int order = QString::compare(a, b, Qt::CaseSensitive);
    return order < 0 ? std::strong_ordering::less : order > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
}

}  // namespace

Version::Version(QString str) : m_string(std::move(str))
{
    parse();
}

// A section runs for as long as the characters belong to its type: "1.020-pre1+x" gives 1, ".",
// 20, "-pre" and 1, and the "+" ends the parse.
void Version::parse()
{
    using Type = Section::Type;
    const QString &s = m_string;
    const qsizetype length = s.size();
    qsizetype pos = 0;
    while (pos < length) {
        const QChar x = s.at(pos);
        if (x == QLatin1Char('+'))
            break;  // build metadata plays no part
        const qsizetype start = pos;
        Type type;
        if (x == QLatin1Char('-') || x == QLatin1Char(' ')) {
            ++pos;
            // A dash or space starts a pre-release tail only before a non-digit: "1.0-rc" has one,
            // while in "1.0-5" the dash is a Text section and 5 stays numeric.
            type = (pos < length && !s.at(pos).isDigit()) ? Type::PreRelease : Type::Text;
        } else {
            type = x.isDigit() ? Type::Numeric : Type::Text;
        }
        while (pos < length) {
            const QChar c = s.at(pos);
            const bool digit = c.isDigit();
            bool belongs = false;
            switch (type) {
            case Type::Numeric:
                belongs = digit;
                break;
            case Type::Text:
                belongs = !digit && c != QLatin1Char('+') && c != QLatin1Char('-');
                break;
            case Type::PreRelease:
                belongs = !digit && c != QLatin1Char('+');
                break;
            case Type::Absent:
                break;
            }
            if (!belongs)
                break;
            ++pos;
        }
        QString text = s.mid(start, pos - start);
        if (text.isEmpty())
            continue;
        if (type == Type::Numeric) {
            qsizetype zeros = 0;
            while (zeros < text.size() && text.at(zeros) == QLatin1Char('0'))
                ++zeros;
            // Zero ends up as an empty value, which is shorter than any other number and so still
            // sorts below 1.
            text.remove(0, zeros);
        }
        sections.append(Section(type, text));
    }
}

std::strong_ordering Version::Section::operator<=>(const Section &other) const
{
    if (type == Type::Numeric && other.type == Type::Numeric) {
        // With leading zeros gone the longer number is the larger: 10 beats 9 without a conversion
        // that could overflow.
        if (value.size() != other.value.size())
            return value.size() < other.value.size() ? std::strong_ordering::less : std::strong_ordering::greater;
        return compareText(value, other.value);
    }
    if (type == Type::Absent)
        return other.type == Type::PreRelease ? std::strong_ordering::greater : std::strong_ordering::less;
    if (other.type == Type::Absent)
        return type == Type::PreRelease ? std::strong_ordering::less : std::strong_ordering::greater;
    // Mixed types are compared as text, so "-pre" sorts below "." and 1.0-pre comes before 1.0.1.
    return compareText(value, other.value);
}

std::strong_ordering Version::operator<=>(const Version &other) const
{
    static const Section absent;
    const qsizetype count = qMax(sections.size(), other.sections.size());
    for (qsizetype i = 0; i < count; ++i) {
        // 1.0 against 1.0.1 meets Absent against "." at index 3 and is therefore less.
        const Section &a = i < sections.size() ? sections.at(i) : absent;
        const Section &b = i < other.sections.size() ? other.sections.at(i) : absent;
        const auto order = a <=> b;
        if (order != 0)
            return order;
    }
    return std::strong_ordering::equal;
}

QDebug operator<<(QDebug debug, const Version &v)
{
    const QDebugStateSaver saver(debug);
    debug.nospace() << "Version{ string: " << v.m_string << ", sections: [ ";
    bool first = true;
    for (const auto &section : v.sections) {
        if (!first)
            debug << ", ";
        debug << section.value;
        first = false;
    }
    debug << " ]" << " }";
    return debug;
}
