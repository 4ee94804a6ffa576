/*
 * Does exact arithmetic on money held as whole counts of ten-thousandths. Floating-point input is
 * scaled and goes through roundHalfEven, while text, products and quotients become 128-bit
 * fractions that divRoundHalfEven reduces to 64 bits; both raise EOverflow when the rounded count
 * does not fit. Sums and differences need only an overflow check. RoundABNT stands apart: it
 * rounds a plain double through its decimal text and uses no Currency.
 */
#include "currency.h"

#include "errors.h"

#include <QStringList>
#include <algorithm>

#include <cfenv>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace platform {
namespace {

constexpr std::int64_t kScale = 10000;

[[noreturn]] void overflow() {
    throw EOverflow(QStringLiteral("Estouro de valor numérico (Currency)"));
}

std::int64_t roundHalfEven(long double scaled) {
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2233720368547758e18L)
        overflow();
    // Floor, unlike truncation, keeps frac from 0 up to 1 for negatives too: -2.5 gives r = -3 and
    // frac = 0.5, and as -3 is odd the result is -2.
    long double r = std::floor(scaled);
    const long double frac = scaled - r;
    if (frac > 0.5L || (frac == 0.5L && std::fmod(r, 2.0L) != 0.0L))
        r += 1.0L;
    return static_cast<std::int64_t>(r);
}

// Rounds num/den to the nearest integer, an exact half to the even one.
std::int64_t divRoundHalfEven(__int128 num, __int128 den) {
    if (den == 0)
        throw EOverflow(QStringLiteral("Divisão por zero"));
    if (den < 0) {
        num = -num;
        den = -den;
    }
    __int128 q = num / den;
    __int128 r = num % den;
    // Integer division truncates towards zero, so a negative remainder is brought to floor form
    // before the half test: -5/2 goes from q = -2, r = -1 to q = -3, r = 1, then ties and ends at
    // the even -2.
    if (r < 0) {
        q -= 1;
        r += den;
    }
    const __int128 twice = 2 * r;
    if (twice > den || (twice == den && (q % 2 != 0)))
        q += 1;
    if (q > std::numeric_limits<std::int64_t>::max() || q < std::numeric_limits<std::int64_t>::min())
        overflow();
    return static_cast<std::int64_t>(q);
}

} // namespace

Currency Currency::fromDouble(long double value) {
    return fromRaw(roundHalfEven(value * kScale));
}

Currency Currency::fromInt(std::int64_t value) {
    __int128 v = static_cast<__int128>(value) * kScale;
    if (v > std::numeric_limits<std::int64_t>::max() || v < std::numeric_limits<std::int64_t>::min())
        overflow();
    return fromRaw(static_cast<std::int64_t>(v));
}

Currency Currency::fromString(const QString& text) {
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool neg = false;
    if (t.startsWith(QLatin1Char('-'))) {
        neg = true;
        t.remove(0, 1);
    } else if (t.startsWith(QLatin1Char('+'))) {
        t.remove(0, 1);
    }
    const QStringList parts = t.split(QLatin1Char('.'));
    auto allDigits = [](const QString& s) {
        for (QChar c : s)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        return true;
    };
    // allDigits accepts an empty part, so the empty cases are tested apart: ".5" and "5." are
    // read, while "-", "." and "1.234,5" (two separators once the comma is replaced) are refused.
    if (t.isEmpty() || parts.size() > 2 || !allDigits(parts[0]) || (parts.size() == 2 && !allDigits(parts[1])) ||
        (parts[0].isEmpty() && (parts.size() == 1 || parts[1].isEmpty())))
        throw EConvertError(QStringLiteral("'%1' não é um valor numérico válido").arg(text));
    __int128 whole = 0;
    for (QChar c : parts[0]) {
        whole = whole * 10 + (c.unicode() - '0');
        if (whole > std::numeric_limits<std::int64_t>::max())
            overflow();
    }
    QString frac = parts.size() == 2 ? parts[1] : QString();
    // Decimals beyond the fourth are rounded half to even.
    __int128 num = whole;
    __int128 den = 1;
    for (QChar c : frac) {
        num = num * 10 + (c.unicode() - '0');
        den *= 10;
        if (den > static_cast<__int128>(1) << 100)
            break;
    }
    std::int64_t raw = divRoundHalfEven(num * kScale, den);
    if (neg)
        raw = -raw;
    return fromRaw(raw);
}

QString Currency::toString() const {
    const bool neg = m_raw < 0;
    // Unsigned negation also gives the magnitude of the lowest 64-bit value, which has no positive
    // counterpart. The sign is written apart, or -0.5 would lose it with its whole part of 0.
    const unsigned long long a =
        neg ? 0ULL - static_cast<unsigned long long>(m_raw) : static_cast<unsigned long long>(m_raw);
    return QStringLiteral("%1%2.%3")
        .arg(neg ? QStringLiteral("-") : QString())
        .arg(a / kScale)
        .arg(a % kScale, 4, 10, QLatin1Char('0'));
}

Currency Currency::operator-() const {
    if (m_raw == std::numeric_limits<std::int64_t>::min())
        overflow();
    return fromRaw(-m_raw);
}

Currency& Currency::operator+=(Currency other) {
    if (__builtin_add_overflow(m_raw, other.m_raw, &m_raw))
        overflow();
    return *this;
}

Currency& Currency::operator-=(Currency other) {
    if (__builtin_sub_overflow(m_raw, other.m_raw, &m_raw))
        overflow();
    return *this;
}

Currency operator*(Currency a, Currency b) {
    // The product carries the scale twice, so one is divided out: 0.5 * 0.0003 is 5000 * 3 / 10000
    // = 1.5, which ties to 2, or 0.0002.
    return Currency::fromRaw(divRoundHalfEven(static_cast<__int128>(a.m_raw) * b.m_raw, kScale));
}

Currency operator/(Currency a, Currency b) {
    // Scaling the dividend first keeps four decimals: 1 / 3 is 100000000 / 30000, giving 3333. A
    // zero divisor raises EOverflow in divRoundHalfEven.
    return Currency::fromRaw(divRoundHalfEven(static_cast<__int128>(a.m_raw) * kScale, b.m_raw));
}

double RoundABNT(double value, int digits) {
    if (!std::isfinite(value) || digits < 0)
        return value;
    // Shortest decimal text that reads back as the same double.
    char buf[512];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed);
    if (res.ec != std::errc())
        return value;
    const char* const fim = res.ptr;
    const char* const ponto = std::find(static_cast<const char*>(buf), fim, '.');
    // With no decimals to drop the value is already rounded; past this test ponto[1 + digits] is a
    // real digit.
    if (ponto == fim || fim - ponto - 1 <= digits)
        return value;
    // The integer digits and the decimals kept, behind a place for a carry's "1".
    char out[sizeof buf + 2];
    char* o = out + 1;
    o = std::copy(static_cast<const char*>(buf), ponto, o);
    if (digits > 0) {
        *o++ = '.';
        o = std::copy(ponto + 1, ponto + 1 + digits, o);
    }
    const char next = ponto[1 + digits];
    const char ultimo = digits > 0 ? ponto[digits] : ponto[-1];
    const bool restNonZero = std::any_of(ponto + 2 + digits, fim, [](char c) { return c != '0'; });
    // To two decimals, 2.675 is a tie and goes up to 2.68 because 7 is odd, 2.665 stays at 2.66,
    // and 2.6651 goes up for the digit after the 5.
    const bool up = next > '5' || (next == '5' && (restNonZero || (ultimo - '0') % 2 != 0));
    char* inicio = out + 1;
    if (up) {
        // The carry runs left over nines and the point: 9.995 keeps "9.99", which turns into
        // "0.00", and the spare place in front takes the 1 for "10.00".
        char* p = o - 1;
        for (; p >= out + 1 && (*p == '9' || *p == '.'); --p)
            if (*p == '9')
                *p = '0';
        if (p < out + 1) {
            out[0] = '1';
            inicio = out;
        } else {
            ++*p;
        }
    }
    double result = 0;
    std::from_chars(inicio, o, result);
    return value < 0 ? -result : result;
}

} // namespace platform
