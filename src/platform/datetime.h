#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace platform {

// The date-time the stored data uses: days since 1899-12-30 as a double, the
// time of day as the fraction; 0 means "no date".
using TDateTime = double;

TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec = 0);
TDateTime DateTimeFromQDate(const QDate& d);       // invalid date gives 0
TDateTime DateTimeFromQDateTime(const QDateTime& dt);
QDate QDateFromDateTime(TDateTime dt);             // 0 gives a null QDate
QDateTime QDateTimeFromDateTime(TDateTime dt);
TDateTime DateOf(TDateTime dt);                    // drops the time of day

// Masks of "dd", "mm", "yyyy", "hh", "nn" (minutes) and "ss".
QString FormatDateTime(const QString& mask, TDateTime dt);

} // namespace platform
