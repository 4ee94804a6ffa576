#include "numberformat.h"

#include "platform/errors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace sped {
namespace {

[[noreturn]] void tooLarge() {
    throw platform::EOverflow(QStringLiteral("Valor numérico fora do intervalo que o campo pode representar"));
}

// Adds one to the decimal digit string (may grow by one digit).
void incrementDigits(std::string& digits) {
    int i = static_cast<int>(digits.size()) - 1;
    while (i >= 0 && digits[i] == '9') {
        digits[i] = '0';
        --i;
    }
    if (i < 0)
        digits.insert(digits.begin(), '1');
    else
        ++digits[i];
}

QString groupThousands(const QString& integerDigits) {
    QString out;
    const qsizetype n = integerDigits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char('.');
        out += integerDigits[i];
    }
    return out;
}

// How an exact half rounds: to the even neighbour (the masks) or away from
// zero (the plain form).
enum class TEmpate { Par, LongeDoZero };

// |raw| (four decimals) rounded to maxDec decimals, an exact half as
// `empate` says; with four or more decimals it stays as it is.
unsigned __int128 RoundedMagnitude(std::int64_t raw, int maxDec, TEmpate empate = TEmpate::Par) {
    const unsigned __int128 mag =
        raw < 0 ? static_cast<unsigned __int128>(-static_cast<__int128>(raw)) : static_cast<unsigned __int128>(raw);
    if (maxDec >= 4)
        return mag;
    unsigned __int128 unit = 1;
    for (int i = 0; i < 4 - maxDec; ++i)
        unit *= 10;
    unsigned __int128 scaled = mag / unit;
    const unsigned __int128 twice = (mag % unit) * 2;
    if (twice > unit || (twice == unit && (empate == TEmpate::LongeDoZero || scaled % 2 != 0)))
        scaled += 1;
    return scaled;
}

// A mask of placeholders only ("#0.00": "0" and "#", at most one point),
// read once: its integer digits always written, and its decimals.
struct TMascaraSimples {
    bool Simples = false; // false for any other mask
    int MinInt = 0;
    int MaxDec = 0;
    int MinDec = 0;
};

TMascaraSimples LeMascaraSimples(const QString& mask) {
    TMascaraSimples m;
    qsizetype point = -1;
    bool zeroSeen = false;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const char16_t c = mask[i].unicode();
        if (c == u'.') {
            if (point >= 0)
                return {};
            point = i;
        } else if (c != u'0' && c != u'#') {
            return {};
        } else if (point < 0) {
            zeroSeen = zeroSeen || c == u'0';
            if (zeroSeen)
                ++m.MinInt;
        } else if (c == u'0') {
            m.MinDec = ++m.MaxDec;
        } else {
            ++m.MaxDec;
        }
    }
    m.Simples = true;
    return m;
}

// The last mask read, per thread: the amounts of a file share one mask.
const TMascaraSimples& MascaraSimples(const QString& mask) {
    thread_local QString lida;
    thread_local TMascaraSimples m;
    thread_local bool temLida = false;
    // the same text is very often the very same string
    const bool mesma = temLida && mask.constData() == lida.constData() && mask.size() == lida.size();
    if (!mesma && (!temLida || mask != lida)) {
        m = LeMascaraSimples(mask);
        lida = mask;
        temLida = true;
    }
    return m;
}

// Characters EscreveMascaraSimples may write for the mask: a sign, the
// integer digits (twenty at most for a 64-bit count, more when the mask
// requires them), a comma and the decimals.
qsizetype TamanhoMascaraSimples(const TMascaraSimples& m) {
    return 2 + std::max(m.MinInt, 20) + m.MaxDec;
}

// Writes the sign, the integer digits and the decimals after a comma at
// `out` (room for TamanhoMascaraSimples characters), with the rules of the
// general walk below (an exact half as `empate` says); returns how many.
qsizetype EscreveMascaraSimples(std::int64_t raw, const TMascaraSimples& m, char16_t* out,
                                TEmpate empate = TEmpate::Par) {
    const bool negative = raw < 0;
    const unsigned __int128 scaled = RoundedMagnitude(raw, m.MaxDec, empate);
    const int haveDec = m.MaxDec < 4 ? m.MaxDec : 4;
    // digits of scaled, least significant first
    char digitos[48];
    int n = 0;
    // the magnitude of a 64-bit count, rounded, fits 64 unsigned bits
    for (auto v = static_cast<std::uint64_t>(scaled); v != 0; v /= 10)
        digitos[n++] = static_cast<char>('0' + static_cast<int>(v % 10));
    const auto digito = [&](int pos) { return static_cast<char16_t>(pos < n ? digitos[pos] : '0'); };
    // decimals: the four kept (or fewer), then zeros, trailing zeros dropped down to the required ones
    int decimais = m.MaxDec;
    while (decimais > m.MinDec && (decimais > haveDec || digito(haveDec - decimais) == u'0'))
        --decimais;
    const int inteiros = std::max(n - haveDec, m.MinInt);
    char16_t* p = out;
    if (negative && scaled != 0)
        *p++ = u'-';
    for (int pos = haveDec + inteiros - 1; pos >= haveDec; --pos)
        *p++ = digito(pos);
    if (decimais > 0) {
        *p++ = u',';
        for (int k = 1; k <= decimais; ++k)
            *p++ = k <= haveDec ? digito(haveDec - k) : u'0';
    }
    return p - out;
}

// The same appended to a text.
void AcrescentaMascaraSimples(std::int64_t raw, const TMascaraSimples& m, QString& out, TEmpate empate = TEmpate::Par) {
    const qsizetype antes = out.size();
    out.resize(antes + TamanhoMascaraSimples(m));
    const qsizetype escritos = EscreveMascaraSimples(raw, m, reinterpret_cast<char16_t*>(out.data()) + antes, empate);
    out.truncate(antes + escritos);
}

// The form of FormatTenThousandthsPlain written in integers, for a count
// below 10^17 ten-thousandths and at most 18 decimals.
bool PlainEmInteiros(std::int64_t raw, int decimals) {
    constexpr std::int64_t kExato = 100000000000000000; // 10^17
    return raw > -kExato && raw < kExato && decimals <= 18;
}

// A mask of one integer digit and `d` decimals always written.
TMascaraSimples MascaraPlain(int decimals) {
    const int d = decimals > 0 ? decimals : 0;
    return TMascaraSimples{true, 1, d, d};
}

QString FormatMaskGeral(std::int64_t raw, const QString& maskText);

// A positive finite value as an odd M (or any M for an integer value)
// times 2^-K, K >= 0; false for a value with more bits than this works in
// integers (below 2^-100, say).
bool BinarioExato(long double a, std::uint64_t& M, int& K) {
    int expoente = 0;
    const long double fracao = std::frexp(a, &expoente);    // a = fracao * 2^expoente, fracao in [0.5, 1)
    M = static_cast<std::uint64_t>(std::ldexp(fracao, 64)); // the 64 bits of the long double's mantissa
    int e = expoente - 64;
    while (e < 0 && (M & 1) == 0) {
        M >>= 1;
        ++e;
    }
    if (e >= 0) {
        if (e > 63 || (M >> (63 - e)) != 0)
            return false;
        M <<= e;
        e = 0;
    }
    K = -e;
    return K <= 120;
}

constexpr unsigned __int128 Potencia10(int n) {
    unsigned __int128 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// M * 10^n / 2^K, its integer part and whether the rest is below, at or
// above one half (-1, 0, 1); false when M * 10^n does not fit 128 bits.
bool Escala(std::uint64_t M, int K, int n, unsigned __int128& inteiro, int& resto) {
    unsigned __int128 produto = 0;
    if (n > 38 || __builtin_mul_overflow(static_cast<unsigned __int128>(M), Potencia10(n), &produto))
        return false;
    inteiro = produto >> K;
    if (K == 0) {
        resto = -1;
        return true;
    }
    const unsigned __int128 sobra = produto - (inteiro << K);
    const unsigned __int128 metade = static_cast<unsigned __int128>(1) << (K - 1);
    resto = sobra < metade ? -1 : (sobra == metade ? 0 : 1);
    if (sobra == 0)
        resto = -2; // nothing left at all
    return true;
}

// FormatDecimalPlain worked out in integers, for the values whose exact
// binary form fits them (every amount of a file); false for the others,
// which take the general route.
bool DecimalEmInteiros(long double value, int d, QString& out) {
    if (d > 17)
        return false;
    const bool negative = std::signbit(value);
    unsigned __int128 arredondado = 0; // value * 10^d rounded
    if (value != 0) {
        std::uint64_t M = 0;
        int K = 0;
        if (!BinarioExato(std::fabs(value), M, K))
            return false;
        // 18 significant digits: N = value * 10^s rounded to the nearest, a
        // tie to the even one, with 10^17 <= value * 10^s < 10^18.
        int E = static_cast<int>(std::floor(std::log10(std::fabs(value))));
        unsigned __int128 N = 0;
        int resto = 0;
        int s = 0;
        for (int tentativa = 0;; ++tentativa) {
            s = 17 - E;
            if (s < 0 || tentativa == 3 || !Escala(M, K, s, N, resto))
                return false;
            if (N < Potencia10(17))
                ++s, --E;
            else if (N >= Potencia10(18))
                --s, ++E;
            else
                break;
        }
        if (resto == 1 || (resto == 0 && (N & 1) != 0))
            ++N;
        // N / 10^s rounded to d decimals, a half away from zero.
        if (s >= d) {
            const unsigned __int128 unidade = Potencia10(s - d);
            arredondado = N / unidade;
            if ((N % unidade) * 2 >= unidade && unidade > 1)
                ++arredondado;
        } else {
            arredondado = N * Potencia10(d - s);
        }
    }
    char texto[64];
    char* fim = texto + sizeof texto;
    char* p = fim;
    unsigned __int128 v = arredondado;
    const auto digito = [&] {
        *--p = static_cast<char>('0' + static_cast<int>(v % 10));
        v /= 10;
    };
    for (int casa = 0; casa < d; ++casa)
        digito();
    if (d > 0)
        *--p = ',';
    do
        digito();
    while (v != 0);
    if (negative && arredondado != 0)
        *--p = '-';
    out = QString::fromLatin1(p, fim - p);
    return true;
}

// ToTenThousandths in integers: the exact value times 10^4 rounded to the
// nearest, a tie to the even one; false when it does not fit them.
bool DecimosDeMilesimoEmInteiros(long double value, std::int64_t& raw) {
    if (value == 0) {
        raw = 0;
        return true;
    }
    std::uint64_t M = 0;
    int K = 0;
    unsigned __int128 inteiro = 0;
    int resto = 0;
    if (!BinarioExato(std::fabs(value), M, K) || !Escala(M, K, 4, inteiro, resto))
        return false;
    if (resto == 1 || (resto == 0 && (inteiro & 1) != 0))
        ++inteiro;
    if (inteiro > static_cast<unsigned __int128>(std::numeric_limits<std::int64_t>::max()))
        return false;
    raw = std::signbit(value) ? -static_cast<std::int64_t>(inteiro) : static_cast<std::int64_t>(inteiro);
    return true;
}

} // namespace

QString FormatDecimalPlain(long double value, int decimals) {
    if (!std::isfinite(value) || std::fabs(value) >= 1e18L)
        tooLarge();
    const int d = decimals > 0 ? decimals : 0;
    if (QString inteiros; DecimalEmInteiros(value, d, inteiros))
        return inteiros;
    const bool negative = std::signbit(value);
    // 18 significant digits, correctly rounded from the exact binary value.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17Le", std::fabs(value));
    // buf: "D.DDDDDDDDDDDDDDDDDe+XX"
    std::string mant;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            mant += *p;
    const int exp10 = std::atoi(p + 1); // value = 0.mant * 10^(exp10 + 1)
    int intDigits = exp10 + 1;
    if (mant.find_first_not_of('0') == std::string::npos)
        intDigits = 1, mant = "0";
    // Build the digit string of value * 10^d with a rounding digit.
    const int keep = intDigits + d; // digits of mant before the rounding point
    std::string kept;
    char next = '0';
    if (keep <= 0) {
        kept = "0";
        next = keep == 0 ? mant[0] : '0';
    } else {
        for (int i = 0; i < keep; ++i)
            kept += i < static_cast<int>(mant.size()) ? mant[i] : '0';
        next = keep < static_cast<int>(mant.size()) ? mant[keep] : '0';
    }
    if (next >= '5')
        incrementDigits(kept);
    // Split into integer and decimal parts.
    while (static_cast<int>(kept.size()) < d + 1)
        kept.insert(kept.begin(), '0');
    std::string intPart = kept.substr(0, kept.size() - d);
    const std::string decPart = kept.substr(kept.size() - d);
    const auto firstNonZero = intPart.find_first_not_of('0');
    intPart = firstNonZero == std::string::npos ? "0" : intPart.substr(firstNonZero);
    const bool zero = intPart == "0" && decPart.find_first_not_of('0') == std::string::npos;
    std::string digits = intPart;
    if (d > 0)
        digits += ',' + decPart;
    QString out = QString::fromLatin1(digits.c_str());
    if (negative && !zero)
        out.prepend(QLatin1Char('-'));
    return out;
}

QString FormatTenThousandthsPlain(std::int64_t raw, int decimals) {
    if (!PlainEmInteiros(raw, decimals))
        return FormatDecimalPlain(static_cast<long double>(raw) / 10000.0L, decimals);
    QString out;
    AcrescentaMascaraSimples(raw, MascaraPlain(decimals), out, TEmpate::LongeDoZero);
    return out;
}

qsizetype WriteTenThousandthsPlain(std::int64_t raw, int decimals, char16_t* out, qsizetype capacity) {
    if (!PlainEmInteiros(raw, decimals))
        return -1;
    const TMascaraSimples m = MascaraPlain(decimals);
    if (TamanhoMascaraSimples(m) > capacity)
        return -1;
    return EscreveMascaraSimples(raw, m, out, TEmpate::LongeDoZero);
}

std::int64_t ToTenThousandths(long double value) {
    if (!std::isfinite(value) || std::fabs(value) >= 1e15L)
        tooLarge();
    if (std::int64_t inteiros = 0; DecimosDeMilesimoEmInteiros(value, inteiros))
        return inteiros;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4Lf", value);
    __int128 raw = 0;
    bool negative = false;
    for (const char* p = buf; *p; ++p) {
        if (*p == '-')
            negative = true;
        else if (*p >= '0' && *p <= '9')
            raw = raw * 10 + (*p - '0');
    }
    if (negative)
        raw = -raw;
    if (raw > std::numeric_limits<std::int64_t>::max() || raw < std::numeric_limits<std::int64_t>::min())
        tooLarge();
    return static_cast<std::int64_t>(raw);
}

QString FormatMaskTenThousandths(std::int64_t raw, const QString& maskText) {
    QString out;
    AppendMaskTenThousandths(raw, maskText, out);
    return out;
}

void AppendMaskTenThousandths(std::int64_t raw, const QString& maskText, QString& out) {
    const TMascaraSimples& simples = MascaraSimples(maskText);
    if (simples.Simples)
        AcrescentaMascaraSimples(raw, simples, out);
    else
        out += FormatMaskGeral(raw, maskText);
}

qsizetype WriteMaskTenThousandths(std::int64_t raw, const QString& maskText, char16_t* out, qsizetype capacity) {
    const TMascaraSimples& simples = MascaraSimples(maskText);
    if (!simples.Simples || TamanhoMascaraSimples(simples) > capacity)
        return -1;
    return EscreveMascaraSimples(raw, simples, out);
}

namespace {

// Any other mask: its placeholders, separators and quoted texts walked.
QString FormatMaskGeral(std::int64_t raw, const QString& maskText) {
    QString mask = maskText;
    const qsizetype section = mask.indexOf(QLatin1Char(';'));
    if (section >= 0)
        mask.truncate(section);
    const qsizetype point = mask.indexOf(QLatin1Char('.'));
    const QString intMask = point >= 0 ? mask.left(point) : mask;
    const QString decMask = point >= 0 ? mask.mid(point + 1) : QString();

    // Integer placeholders from the first "0" on are required digits.
    int minInt = 0;
    const qsizetype firstZero = intMask.indexOf(QLatin1Char('0'));
    if (firstZero >= 0)
        for (qsizetype i = firstZero; i < intMask.size(); ++i)
            if (intMask[i] == QLatin1Char('0') || intMask[i] == QLatin1Char('#'))
                ++minInt;
    const bool thousands = intMask.contains(QLatin1Char(','));
    // Decimal placeholders: all count, up to the last "0" they are required.
    int maxDec = 0;
    int minDec = 0;
    for (QChar c : decMask) {
        if (c == QLatin1Char('0'))
            minDec = ++maxDec;
        else if (c == QLatin1Char('#'))
            ++maxDec;
    }

    const bool negative = raw < 0;
    const unsigned __int128 scaled = RoundedMagnitude(raw, maxDec);
    // Digits of scaled, then the decimals beyond the fourth as zeros.
    std::string all;
    {
        unsigned __int128 v = scaled;
        do {
            all.insert(all.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
            v /= 10;
        } while (v != 0);
    }
    const int haveDec = maxDec < 4 ? maxDec : 4;
    while (static_cast<int>(all.size()) <= haveDec)
        all.insert(all.begin(), '0');
    std::string intDigits = all.substr(0, all.size() - haveDec);
    std::string decDigits = all.substr(all.size() - haveDec);
    decDigits.append(static_cast<size_t>(maxDec - haveDec), '0');
    const bool zero =
        intDigits.find_first_not_of('0') == std::string::npos && decDigits.find_first_not_of('0') == std::string::npos;
    // Optional decimals drop their trailing zeros.
    while (static_cast<int>(decDigits.size()) > minDec && !decDigits.empty() && decDigits.back() == '0')
        decDigits.pop_back();
    const auto nz = intDigits.find_first_not_of('0');
    intDigits = nz == std::string::npos ? std::string() : intDigits.substr(nz);
    while (static_cast<int>(intDigits.size()) < minInt)
        intDigits.insert(intDigits.begin(), '0');
    QString intText = QString::fromLatin1(intDigits.c_str());
    if (thousands)
        intText = groupThousands(intText);

    // Walk the mask: the integer part goes where the first placeholder is, the
    // decimals at the point; other characters are copied.
    QString out;
    bool intDone = false;
    bool inQuote = false;
    QChar quote;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        if (inQuote) {
            if (c == quote)
                inQuote = false;
            else
                out += c;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            inQuote = true;
            quote = c;
            continue;
        }
        const bool placeholder = c == QLatin1Char('0') || c == QLatin1Char('#');
        if (i < point || point < 0) {
            if (placeholder || c == QLatin1Char(',')) {
                if (!intDone) {
                    if (negative && !zero)
                        out += QLatin1Char('-');
                    out += intText;
                    intDone = true;
                }
                continue;
            }
            out += c;
        } else if (i == point) {
            if (!intDone) {
                if (negative && !zero)
                    out += QLatin1Char('-');
                out += intText;
                intDone = true;
            }
            if (!decDigits.empty())
                out += QLatin1Char(',') + QString::fromLatin1(decDigits.c_str());
        } else if (!placeholder) {
            out += c;
        }
    }
    if (!intDone) {
        if (negative && !zero)
            out += QLatin1Char('-');
        out += intText;
    }
    return out;
}

} // namespace

} // namespace sped
