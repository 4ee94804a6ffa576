/*
 * Converts between Qt dates and a double counting days from an epoch, with the time of day in the
 * fraction. The encoding functions take their day part from DateTimeFromQDate; the decoding ones
 * split the number at its truncated value, and FormatDateTime builds on them. Zero stands for no
 * date both ways, so midnight of the epoch day cannot be told from it.
 */
#include "datetime.h"

#include <cmath>

namespace platform {
namespace {
// Julian day of 1899-12-30, day 0 of the date-time the stored data uses; a
// constant, so it is ready even for other files' static initialisers.
constexpr qint64 kEpochJulianDay = 2415019;
inline QDate epoch() { return QDate::fromJulianDay(kEpochJulianDay); }
} // namespace

TDateTime DateTimeFromQDate(const QDate& d) {
    return d.isValid() ? static_cast<double>(d.toJulianDay() - kEpochJulianDay) : 0.0;
}

TDateTime EncodeDate(int year, int month, int day) { return DateTimeFromQDate(QDate(year, month, day)); }

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec) {
    const double days = EncodeDate(year, month, day);
    const double frac = (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + msec) / 86400000.0;
    // Before the epoch the fraction is subtracted, so its size still counts forward from midnight:
    // 1899-12-29 06:00 is -1.25, not -0.75.
    return days >= 0 ? days + frac : days - frac;
}

TDateTime DateTimeFromQDateTime(const QDateTime& dt) {
    if (!dt.isValid())
        return 0.0;
    const QTime t = dt.time();
    const QDate d = dt.date();
    return EncodeDateTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec());
}

QDate QDateFromDateTime(TDateTime dt) {
    if (dt == 0.0)
        return QDate();
    // Truncation, not floor, undoes that encoding: -1.25 falls on day -1. A bare time such as 0.5
    // gives 1899-12-30.
    return epoch().addDays(static_cast<qint64>(std::trunc(dt)));
}

QDateTime QDateTimeFromDateTime(TDateTime dt) {
    if (dt == 0.0)
        return QDateTime();
    const double whole = std::trunc(dt);
    const double frac = std::fabs(dt - whole);
    const qint64 ms = static_cast<qint64>(std::llround(frac * 86400000.0));
    return QDateTime(epoch().addDays(static_cast<qint64>(whole)), QTime(0, 0).addMSecs(static_cast<int>(ms)));
}

TDateTime DateOf(TDateTime dt) { return std::trunc(dt); }

QString FormatDateTime(const QString& mask, TDateTime dt) {
    const QDateTime v = QDateTimeFromDateTime(dt == 0.0 ? 0.0 : dt);
    // Zero is printed as the epoch at midnight: "dd/mm/yyyy" gives "30/12/1899", not an empty
    // text.
    const QDate d = dt == 0.0 ? epoch() : v.date();
    const QTime t = dt == 0.0 ? QTime(0, 0) : v.time();
    QString out;
    for (qsizetype i = 0; i < mask.size();) {
        auto starts = [&](const char* tok) { return mask.mid(i).startsWith(QLatin1String(tok), Qt::CaseInsensitive); };
        // "yyyy" must be tried before "yy", which would match each half of it and print the
        // two-digit year twice. Characters that start no token, a single "d" included, are copied
        // as they stand.
        if (starts("yyyy")) { out += QString::number(d.year()).rightJustified(4, QLatin1Char('0')); i += 4; }
        else if (starts("yy")) { out += QString::number(d.year() % 100).rightJustified(2, QLatin1Char('0')); i += 2; }
        else if (starts("dd")) { out += QString::number(d.day()).rightJustified(2, QLatin1Char('0')); i += 2; }
        else if (starts("mm")) { out += QString::number(d.month()).rightJustified(2, QLatin1Char('0')); i += 2; }
        else if (starts("hh")) { out += QString::number(t.hour()).rightJustified(2, QLatin1Char('0')); i += 2; }
        else if (starts("nn")) { out += QString::number(t.minute()).rightJustified(2, QLatin1Char('0')); i += 2; }
        else if (starts("ss")) { out += QString::number(t.second()).rightJustified(2, QLatin1Char('0')); i += 2; }
        else { out += mask.at(i); ++i; }
    }
    return out;
}

} // namespace platform
