#include "win1252.h"

#include <QStringDecoder>

#include <array>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace platform {
namespace {

// Characters of the bytes 0x80 to 0x9F; the rest of the code page is the
// byte's own code. The five unassigned bytes keep their own code too.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

struct Tables {
    std::array<char16_t, 256> toUnicode{};
    std::unordered_map<char16_t, unsigned char> fromUnicode;
    Tables() {
        for (int b = 0; b < 256; ++b) {
            const char16_t u = (b >= 0x80 && b <= 0x9F) ? kHigh[b - 0x80] : static_cast<char16_t>(b);
            toUnicode[b] = u;
            if (b >= 0x80)
                fromUnicode.emplace(u, static_cast<unsigned char>(b));
        }
    }
};

const Tables& tables() {
    static const Tables t;
    return t;
}

inline int encodeOne(char16_t u) {
    // ASCII and 0xA0 to 0xFF are their own bytes.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    const auto& map = tables().fromUnicode;
    auto it = map.find(u);
    return it == map.end() ? -1 : it->second;
}

// Length of the well-formed UTF-8 sequence that starts at d[0] (n bytes
// left), 0 when none does: the lead byte and its continuation bytes as the
// shortest form of a code point up to U+10FFFF outside the surrogates gives
// them (C2-DF; E0 A0-BF, E1-EC, ED 80-9F, EE-EF; F0 90-BF, F1-F3, F4 80-8F;
// then 80-BF). ASCII is not asked about.
qsizetype utf8Sequence(const unsigned char* d, qsizetype n) {
    const unsigned char b = d[0];
    qsizetype length = 0;
    unsigned char low = 0x80, high = 0xBF; // the second byte's range
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        if (b == 0xE0)
            low = 0xA0;
        else if (b == 0xED)
            high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0)
            low = 0x90;
        else if (b == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (n < length || d[1] < low || d[1] > high)
        return 0;
    for (qsizetype k = 2; k < length; ++k)
        if (d[k] < 0x80 || d[k] > 0xBF)
            return 0;
    return length;
}

// Offset of the first byte at or after `from` that starts no well-formed
// UTF-8 sequence; the size when there is none. ASCII is passed over eight
// bytes at a time.
qsizetype firstNotUtf8(const unsigned char* d, qsizetype n, qsizetype from) {
    qsizetype i = from;
    while (i < n) {
        while (i + 8 <= n) {
            std::uint64_t eight = 0;
            std::memcpy(&eight, d + i, 8);
            if ((eight & 0x8080808080808080ULL) != 0)
                break;
            i += 8;
        }
        if (i >= n)
            break;
        if (d[i] < 0x80) {
            ++i;
            continue;
        }
        const qsizetype length = utf8Sequence(d + i, n - i);
        if (length == 0)
            return i;
        i += length;
    }
    return n;
}

} // namespace

QString fromUtf8OrWin1252(const QByteArray& bytes, qsizetype* win1252Bytes, qsizetype* firstWin1252) {
    const auto* d = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype bad = firstNotUtf8(d, n, 0);
    if (win1252Bytes)
        *win1252Bytes = 0;
    if (firstWin1252)
        *firstWin1252 = bad < n ? bad : -1;
    // Each valid stretch goes through Qt's decoder, which reads a
    // well-formed stretch as this rule does; told to keep a byte-order mark
    // (it drops one at the start of what it decodes otherwise). No stretch
    // gives more characters than it has bytes.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
    if (bad == n)
        return decoder(QByteArrayView(bytes));
    const auto& table = tables().toUnicode;
    QString out(n, Qt::Uninitialized);
    QChar* dst = out.data();
    qsizetype from = 0;
    qsizetype count = 0;
    for (;;) {
        dst = decoder.appendToBuffer(dst, QByteArrayView(bytes.constData() + from, bad - from));
        if (bad == n)
            break;
        *dst++ = QChar(table[d[bad]]);
        ++count;
        from = bad + 1;
        bad = firstNotUtf8(d, n, from);
    }
    out.truncate(dst - out.constData());
    if (win1252Bytes)
        *win1252Bytes = count;
    return out;
}

QString fromWin1252(const QByteArray& bytes) {
    const auto& t = tables().toUnicode;
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* dst = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        dst[i] = QChar(t[static_cast<unsigned char>(bytes[i])]);
    return out;
}

char* toWin1252(QStringView text, char* out) {
    const QChar* p = text.data();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = p[i].unicode();
        if (u < 0x80) {
            *out++ = static_cast<char>(u);
            continue;
        }
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(p[i + 1].unicode())) {
            *out++ = '?'; // one character outside the code page
            ++i;
            continue;
        }
        const int b = encodeOne(u);
        *out++ = b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

QByteArray toWin1252(const QString& text) {
    QByteArray out(text.size(), Qt::Uninitialized);
    out.truncate(toWin1252(QStringView(text), out.data()) - out.constData());
    return out;
}

bool hasWin1252Form(QChar c) {
    return encodeOne(c.unicode()) >= 0;
}

QChar narrowToWin1252(QChar c) {
    return hasWin1252Form(c) ? c : QLatin1Char('?');
}

QString narrowToWin1252(const QString& text) {
    return fromWin1252(toWin1252(text));
}

} // namespace platform
