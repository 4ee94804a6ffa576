#pragma once

#include <QString>
#include <compare>
#include <cstdint>

namespace platform {

// Fixed-point amount with four decimals: a signed 64-bit count of
// ten-thousandths, the exact money type of every amount in this system.
// Conversions from floating point round to the nearest ten-thousandth, an
// exact half going to the even neighbour; results that do not fit raise
// EOverflow.
class Currency {
public:
    constexpr Currency() = default;

    static constexpr Currency fromRaw(std::int64_t tenThousandths) {
        Currency c;
        c.m_raw = tenThousandths;
        return c;
    }
    static Currency fromDouble(long double value);
    static Currency fromInt(std::int64_t value);
    // Reads "1234.5678", "-0,5" (point or comma); throws EConvertError.
    static Currency fromString(const QString& text);

    // Implicit construction from plain numbers, so amounts take literals.
    Currency(double value) : Currency(fromDouble(value)) {}
    Currency(int value) : Currency(fromInt(value)) {}

    constexpr std::int64_t raw() const { return m_raw; }
    long double toLongDouble() const { return static_cast<long double>(m_raw) / 10000.0L; }
    double toDouble() const { return static_cast<double>(m_raw) / 10000.0; }
    // Decimal text with a point and exactly four decimals: "-12.3400".
    QString toString() const;
    bool isZero() const { return m_raw == 0; }

    Currency operator-() const;
    Currency& operator+=(Currency other);
    Currency& operator-=(Currency other);
    friend Currency operator+(Currency a, Currency b) { return a += b; }
    friend Currency operator-(Currency a, Currency b) { return a -= b; }
    // Product and quotient are rounded to four decimals (half to even).
    friend Currency operator*(Currency a, Currency b);
    friend Currency operator/(Currency a, Currency b);

    friend constexpr bool operator==(Currency a, Currency b) = default;
    friend constexpr auto operator<=>(Currency a, Currency b) = default;

private:
    std::int64_t m_raw = 0;
};

// ABNT NBR 5891 rounding of a value to `digits` decimals (default 2):
// a dropped part below half goes down, above half goes up, and exactly half
// rounds to make the last kept digit even. Works on the value's shortest
// decimal form, so 2.675 (held as 2.67499999...) rounds as the text 2.675.
double RoundABNT(double value, int digits = 2);

} // namespace platform
