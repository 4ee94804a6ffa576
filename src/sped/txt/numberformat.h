#pragma once

#include <QString>

#include <cstdint>

namespace sped {

// Number texts of the SPED fields, always in the comma form (decimal
// separator ",", thousands separator ".", "-" in front of negatives).

// The value with exactly `decimals` decimals (none when decimals <= 0) and at
// least one integer digit. The value is first reduced to 18 significant
// digits (nearest, ties to even, on its exact binary value), then rounded to
// `decimals` places with an exact half going away from zero. A result of zero
// carries no sign. Raises platform::EOverflow for values of 10^18 or more and
// for infinities and NaN.
QString FormatDecimalPlain(long double value, int decimals);

// FormatDecimalPlain of a count of ten-thousandths (raw / 10000 as a long
// double), in integers: below 10^17 ten-thousandths the long double's 18
// significant digits are the count's own, so the text is the count rounded
// to `decimals` places with an exact half going away from zero.
QString FormatTenThousandthsPlain(std::int64_t raw, int decimals);
// The same written at `out`, which has room for `capacity` characters;
// returns how many, or -1 (nothing written) when it is not written in
// integers or needs more room.
qsizetype WriteTenThousandthsPlain(std::int64_t raw, int decimals, char16_t* out, qsizetype capacity);

// The value rounded to four decimals (nearest, ties to even, on its exact
// binary value) as a count of ten-thousandths. Raises platform::EOverflow
// beyond the 64-bit range.
std::int64_t ToTenThousandths(long double value);

// A count of ten-thousandths formatted with a mask of "0" (digit always),
// "#" (digit when significant), "." (decimal separator) and "," (thousands
// grouping); other characters are copied. Rounding to the mask's decimals is to
// the nearest with an exact half going to the even neighbour; decimals beyond
// the fourth are "0". Only the first ";" section of the mask is used.
QString FormatMaskTenThousandths(std::int64_t raw, const QString& mask);
// The same appended to `out` (after a field's delimiter, say).
void AppendMaskTenThousandths(std::int64_t raw, const QString& mask, QString& out);
// The same written at `out` (room for `capacity` characters) for a mask of
// placeholders only ("#0.00"): returns how many, or -1 (nothing written) for
// another mask or a text that needs more room.
qsizetype WriteMaskTenThousandths(std::int64_t raw, const QString& mask, char16_t* out, qsizetype capacity);

} // namespace sped
