#include "currency.h"

#include "errors.h"

#include <QStringList>

#include <charconv>
#include <cfenv>
#include <cmath>
#include <limits>
#include <string>

namespace platform {
namespace {

constexpr std::int64_t kScale = 10000;

[[noreturn]] void overflow() { throw EOverflow(QStringLiteral("Estouro de valor numérico (Currency)")); }

std::int64_t roundHalfEven(long double scaled) {
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2233720368547758e18L)
        overflow();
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

Currency Currency::fromDouble(long double value) { return fromRaw(roundHalfEven(value * kScale)); }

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
    const unsigned long long a = neg ? 0ULL - static_cast<unsigned long long>(m_raw) : static_cast<unsigned long long>(m_raw);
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
    return Currency::fromRaw(divRoundHalfEven(static_cast<__int128>(a.m_raw) * b.m_raw, kScale));
}

Currency operator/(Currency a, Currency b) {
    return Currency::fromRaw(divRoundHalfEven(static_cast<__int128>(a.m_raw) * kScale, b.m_raw));
}

double RoundABNT(double value, int digits) {
    if (!std::isfinite(value) || digits < 0)
        return value;
    // Shortest decimal text that reads back as the same double.
    char buf[512];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed);
    if (res.ec != std::errc())
        return value;
    std::string text(buf, res.ptr);
    std::string intPart = text;
    std::string fracPart;
    if (auto dot = text.find('.'); dot != std::string::npos) {
        intPart = text.substr(0, dot);
        fracPart = text.substr(dot + 1);
    }
    if (static_cast<int>(fracPart.size()) <= digits)
        return value;
    std::string kept = intPart + fracPart.substr(0, digits);
    const char next = fracPart[digits];
    const std::string rest = fracPart.substr(digits + 1);
    const bool restNonZero = rest.find_first_not_of('0') != std::string::npos;
    bool up = false;
    if (next > '5')
        up = true;
    else if (next == '5')
        up = restNonZero || ((kept.back() - '0') % 2 != 0);
    if (up) {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[i] == '9') {
            kept[i] = '0';
            --i;
        }
        if (i < 0)
            kept = "1" + kept;
        else
            ++kept[i];
    }
    const std::size_t cut = kept.size() - static_cast<std::size_t>(digits);
    const std::string out = digits > 0 ? kept.substr(0, cut) + "." + kept.substr(cut) : kept;
    double result = 0;
    std::from_chars(out.data(), out.data() + out.size(), result);
    return value < 0 ? -result : result;
}

} // namespace platform
