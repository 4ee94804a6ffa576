/*
 * Tells whether a state registration number is valid for a Brazilian state, given by its
 * two-letter code. InscricaoEstadualValida rejects text that is not all digits, apart from SP
 * numbers starting with P, and hands the rest to the state's rule. A rule recomputes the check
 * digits as weighted sums of the digits before them and compares them with those in the text. The
 * digit helpers test neither length nor characters, so each rule must settle the length before it
 * reads a position.
 */
#include "inscricaoestadual.h"

#include <functional>
#include <initializer_list>
#include <vector>

namespace sped {
namespace {

// Accepts only ASCII 0 to 9, which keeps dig's subtraction within 0..9; QChar::isDigit would let
// digits of other scripts through. Empty text is refused.
bool allDigits(const QString& s) {
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return !s.isEmpty();
}

int dig(const QString& s, int i) {
    return s[i].unicode() - u'0';
}

// Digits of s starting at `from`, times the weights, summed.
int weighted(const QString& s, int from, const std::vector<int>& w) {
    // The number of weights sets how many digits are read, so s needs at least from + w.size()
    // characters. "123" with {4, 3, 2} gives 4 + 6 + 6 = 16.
    int sum = 0;
    for (size_t k = 0; k < w.size(); ++k)
        sum += dig(s, from + static_cast<int>(k)) * w[k];
    return sum;
}

// top, top - 1, ..., 2
std::vector<int> descending(int top) {
    // Holds top - 1 weights, so callers pass the number of digits plus one: descending(9) covers
    // eight digits.
    std::vector<int> w;
    for (int i = top; i >= 2; --i)
        w.push_back(i);
    return w;
}

// The usual modulus 11 digit: 0 for remainders 0 and 1, else 11 - r.
int m11(int sum) {
    const int r = sum % 11;
    return r < 2 ? 0 : 11 - r;
}

bool startsWithAny(const QString& s, std::initializer_list<const char*> prefixes) {
    for (const char* p : prefixes)
        if (s.startsWith(QLatin1String(p)))
            return true;
    return false;
}

// 9 digits, check digit M11 of digits 1-8 with weights 9..2.
bool nineDigitsM11(const QString& s) {
    // The size test comes first so that dig(s, 8) exists. "123456789" passes: the sum is 156, the
    // remainder 2 and the digit 9.
    return s.size() == 9 && dig(s, 8) == m11(weighted(s, 0, descending(9)));
}

// Two check digits of AC and DF.
bool thirteenDigitsTwoM11(const QString& s) {
    // The second sum has twelve weights and so includes the first check digit.
    return s.size() == 13 && dig(s, 11) == m11(weighted(s, 0, {4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})) &&
           dig(s, 12) == m11(weighted(s, 0, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
}

bool ieAP(const QString& s) {
    if (s.size() != 9 || !s.startsWith(QLatin1String("03")))
        return false;
    const int n = s.left(8).toInt();
    int p = 0, d = 0;
    // p is added to the sum, and d replaces a result of 11. For 03017001 the sum 67 plus 9 is 76,
    // remainder 10, so the digit is 1. Above 3019022 both stay 0.
    if (n <= 3017000)
        p = 5, d = 0;
    else if (n <= 3019022)
        p = 9, d = 1;
    const int x = 11 - (p + weighted(s, 0, descending(9))) % 11;
    const int dv = x == 10 ? 0 : (x == 11 ? d : x);
    return dig(s, 8) == dv;
}

bool ieBA(const QString& s) {
    if (s.size() != 8 && s.size() != 9)
        return false;
    const int base = static_cast<int>(s.size()) - 2;
    // The deciding digit is the first of eight or the second of nine: 0 to 5 and 8 select modulus
    // 10, while 6, 7 and 9 select modulus 11.
    const int choice = dig(s, s.size() == 8 ? 0 : 1);
    const bool mod10 = choice <= 5 || choice == 8;
    auto dv = [mod10](int sum) {
        if (mod10) {
            const int r = sum % 10;
            return r == 0 ? 0 : 10 - r;
        }
        return m11(sum);
    };
    // The last digit is computed first, because the one before it depends on it. For 12345663 the
    // base 123456 sums to 77, giving 3; then 1234563 sums to 104, giving 6.
    const int dv2 = dv(weighted(s, 0, descending(base + 1)));
    if (dig(s, base + 1) != dv2)
        return false;
    QString withDv2 = s.left(base) + QChar(u'0' + dv2);
    return dig(s, base) == dv(weighted(withDv2, 0, descending(base + 2)));
}

bool ieGO(const QString& s) {
    if (s.size() != 9)
        return false;
    const int prefix = s.left(2).toInt();
    if (!(prefix == 10 || prefix == 11 || prefix == 15 || (prefix >= 20 && prefix <= 29)))
        return false;
    const int n = s.left(8).toInt();
    // This one number is accepted with either digit, whatever its sum.
    if (n == 11094402)
        return dig(s, 8) == 0 || dig(s, 8) == 1;
    const int r = weighted(s, 0, descending(9)) % 11;
    int dv = 11 - r;
    // Remainder 1 would give 10, which is no digit; it becomes 1 inside the listed range and 0
    // outside it.
    if (r == 0)
        dv = 0;
    else if (r == 1)
        dv = (n >= 10103105 && n <= 10119997) ? 1 : 0;
    return dig(s, 8) == dv;
}

bool ieMT(const QString& s) {
    if (s.size() < 9 || s.size() > 11)
        return false;
    // Leading zeros bring 9 or 10 digits to 11, lining them up with the weights without changing
    // the sum.
    const QString p = s.rightJustified(11, u'0');
    return dig(p, 10) == m11(weighted(p, 0, {3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
}

bool ieMG(const QString& s) {
    if (s.size() != 13)
        return false;
    // A zero goes in after the third digit for the first check digit only; the second uses the
    // number as written.
    const QString twelve = s.left(3) + u'0' + s.mid(3, 8);
    int sum = 0;
    for (int i = 0; i < 12; ++i) {
        const int prod = dig(twelve, i) * (i % 2 == 0 ? 1 : 2);
        // Adds the digits of the product, not the product: 8 times 2 is 16 and counts as 7.
        sum += prod / 10 + prod % 10;
    }
    const int dv1 = (10 - sum % 10) % 10;
    return dig(s, 11) == dv1 && dig(s, 12) == m11(weighted(s, 0, {3, 2, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
}

bool iePR(const QString& s) {
    return s.size() == 10 && dig(s, 8) == m11(weighted(s, 0, {3, 2, 7, 6, 5, 4, 3, 2})) &&
           dig(s, 9) == m11(weighted(s, 0, {4, 3, 2, 7, 6, 5, 4, 3, 2}));
}

bool iePE(const QString& s) {
    if (s.size() == 9)
        return dig(s, 7) == m11(weighted(s, 0, descending(8))) && dig(s, 8) == m11(weighted(s, 0, descending(9)));
    if (s.size() == 14) {
        // x runs from 1 to 11, and 10 and 11 become 0 and 1. Remainder 0 therefore gives 1, where
        // m11 would give 0.
        int x = 11 - weighted(s, 0, {5, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4, 3, 2}) % 11;
        if (x > 9)
            x -= 10;
        return dig(s, 13) == x;
    }
    return false;
}

bool ieRN(const QString& s) {
    if (!s.startsWith(QLatin1String("20")))
        return false;
    if (s.size() == 9)
        return nineDigitsM11(s);
    return s.size() == 10 && dig(s, 9) == m11(weighted(s, 0, descending(10)));
}

bool ieRO(const QString& s) {
    auto dv = [](int sum) {
        int x = 11 - sum % 11;
        return x >= 10 ? x - 10 : x;
    };
    if (s.size() == 14)
        return dig(s, 13) == dv(weighted(s, 0, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    // The sum starts at the fourth digit, so the first three have no influence on the result.
    if (s.size() == 9)
        return dig(s, 8) == dv(weighted(s, 3, {6, 5, 4, 3, 2}));
    return false;
}

bool ieRR(const QString& s) {
    // The remainder is itself the check digit: 24000000 sums to 2 + 8 = 10, and 10 % 9 requires a
    // final 1.
    return s.size() == 9 && s.startsWith(QLatin1String("24")) &&
           dig(s, 8) == weighted(s, 0, {1, 2, 3, 4, 5, 6, 7, 8}) % 9;
}

bool ieSP(const QString& s) {
    const std::vector<int> w1{1, 3, 4, 5, 6, 7, 8, 10};
    if (s.startsWith(u'P')) {
        const QString d = s.mid(1);
        // The caller let this text through without its digit test, so allDigits must come before
        // dig. Only the ninth digit after the P is verified. In both forms the final % 10 turns a
        // remainder of 10 into 0.
        return d.size() == 12 && allDigits(d) && dig(d, 8) == weighted(d, 0, w1) % 11 % 10;
    }
    return s.size() == 12 && dig(s, 8) == weighted(s, 0, w1) % 11 % 10 &&
           dig(s, 11) == weighted(s, 0, {3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2}) % 11 % 10;
}

bool ieTO(const QString& s) {
    if (s.size() == 9)
        return nineDigitsM11(s);
    if (s.size() != 11)
        return false;
    const QString type = s.mid(2, 2);
    if (type != QLatin1String("01") && type != QLatin1String("02") && type != QLatin1String("03") &&
        type != QLatin1String("99"))
        return false;
    // The type code in the third and fourth positions is checked above but left out of the sum,
    // leaving eight digits for eight weights.
    const QString eight = s.left(2) + s.mid(4, 6);
    return dig(s, 10) == m11(weighted(eight, 0, descending(9)));
}

} // namespace

bool InscricaoEstadualValida(const QString& ie, const QString& uf) {
    // The comparison is case-sensitive: a lower-case "p" fails the digit test, and a lower-case
    // state code matches no rule below.
    const bool rural = uf == QLatin1String("SP") && ie.startsWith(u'P');
    if (!rural && !allDigits(ie))
        return false;
    if (uf == QLatin1String("AC"))
        return ie.startsWith(QLatin1String("01")) && thirteenDigitsTwoM11(ie);
    if (uf == QLatin1String("DF"))
        return thirteenDigitsTwoM11(ie);
    if (uf == QLatin1String("AL"))
        return ie.startsWith(QLatin1String("24")) && nineDigitsM11(ie);
    if (uf == QLatin1String("MA"))
        return ie.startsWith(QLatin1String("12")) && nineDigitsM11(ie);
    if (uf == QLatin1String("MS"))
        return ie.startsWith(QLatin1String("28")) && nineDigitsM11(ie);
    if (uf == QLatin1String("PA"))
        return startsWithAny(ie, {"15", "75"}) && nineDigitsM11(ie);
    for (const char* plain : {"AM", "CE", "ES", "PB", "PI", "SC", "SE"})
        if (uf == QLatin1String(plain))
            return nineDigitsM11(ie);
    if (uf == QLatin1String("AP"))
        return ieAP(ie);
    if (uf == QLatin1String("BA"))
        return ieBA(ie);
    if (uf == QLatin1String("GO"))
        return ieGO(ie);
    if (uf == QLatin1String("MT"))
        return ieMT(ie);
    if (uf == QLatin1String("MG"))
        return ieMG(ie);
    if (uf == QLatin1String("PR"))
        return iePR(ie);
    if (uf == QLatin1String("PE"))
        return iePE(ie);
    if (uf == QLatin1String("RJ"))
        return ie.size() == 8 && dig(ie, 7) == m11(weighted(ie, 0, {2, 7, 6, 5, 4, 3, 2}));
    if (uf == QLatin1String("RN"))
        return ieRN(ie);
    if (uf == QLatin1String("RS"))
        return ie.size() == 10 && dig(ie, 9) == m11(weighted(ie, 0, {2, 9, 8, 7, 6, 5, 4, 3, 2}));
    if (uf == QLatin1String("RO"))
        return ieRO(ie);
    if (uf == QLatin1String("RR"))
        return ieRR(ie);
    if (uf == QLatin1String("SP"))
        return ieSP(ie);
    if (uf == QLatin1String("TO"))
        return ieTO(ie);
    return false; // "EX" and anything else: no registration rule
}

} // namespace sped
