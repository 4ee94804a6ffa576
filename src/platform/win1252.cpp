#include "win1252.h"

#include <array>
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

} // namespace

QString fromWin1252(const QByteArray& bytes) {
    const auto& t = tables().toUnicode;
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* dst = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        dst[i] = QChar(t[static_cast<unsigned char>(bytes[i])]);
    return out;
}

QByteArray toWin1252(const QString& text) {
    const QChar* p = text.constData();
    const qsizetype n = text.size();
    QByteArray out(n, Qt::Uninitialized);
    char* dst = out.data();
    qsizetype o = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = p[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(p[i + 1].unicode())) {
            dst[o++] = '?'; // one character outside the code page
            ++i;
            continue;
        }
        const int b = encodeOne(u);
        dst[o++] = b < 0 ? '?' : static_cast<char>(b);
    }
    out.truncate(o);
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
