/*
 * Chooses a built-in cat picture by the day's distance from fixed dates in its own year.
 */
#include "BasicCatPack.h"

QString BasicCatPack::path(const QDate &today) const
{
    const int year = today.year();
    const auto daysTo = [&](int month, int day) { return today.daysTo(QDate(year, month, day)); };
    QString picture = QStringLiteral(":/backgrounds/%1").arg(m_id);
    // Order matters: 27 October to 4 November also lie within the birthday's 12 days.
    if (std::abs(daysTo(12, 25)) <= 4)
        picture += QStringLiteral("-xmas");
    else if (std::abs(daysTo(10, 31)) <= 4)
        picture += QStringLiteral("-spooky");
    else if (std::abs(daysTo(11, 1)) <= 12)
        picture += QStringLiteral("-bday");
    return picture;
}
