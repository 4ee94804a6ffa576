/*
 * Scrambles and restores a password text as a chain of hexadecimal pairs, each depending on the
 * pair before it. Both directions take one key character per text character, starting from the
 * first, so they stay in step.
 */
#include "crypt.h"

#include "configuracao.h"
#include "platform/errors.h"
#include "platform/ui.h"

#include <QRandomGenerator>

namespace app {
namespace {

int hexByte(const QString& text, int pos) {
    bool ok = false;
    const QString digits = text.mid(pos, 2);
    // mid gives fewer than two characters near the end of the text, and toInt would accept a sign,
    // as in "+5"; both are refused.
    const int v = digits.size() == 2 ? digits.toInt(&ok, 16) : 0;
    if (!ok || digits.startsWith(QLatin1Char('+')) || digits.startsWith(QLatin1Char('-')))
        throw platform::EConvertError(QStringLiteral("'%1' não é um valor hexadecimal válido").arg(digits));
    return v;
}

QString hex2(int v) {
    return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QString Crypt(const QString& Action, const QString& Src, const QString& Key, const FonteAleatoria& random) {
    if (Src.isEmpty() || (Action != QLatin1String("C") && Action != QLatin1String("D")))
        return QString();
    if (Key.isEmpty())
        throw EConfiguracao(QStringLiteral("A chave de criptografia de senhas não está configurada."));
    const int keyLen = static_cast<int>(Key.size());
    int keyPos = 0;
    auto nextKey = [&] {
        const int k = Key.at(keyPos).unicode();
        keyPos = (keyPos + 1) % keyLen;
        return k;
    };

    if (Action == QLatin1String("C")) {
        int s = random ? random() : static_cast<int>(QRandomGenerator::global()->bounded(256));
        s &= 0xFF;
        QString dest = hex2(s);
        for (const QChar ch : Src) {
            platform::ProcessMessages();
            const int c = ch.unicode();
            // With s = 200, "A" (65) and key "K" (75): 265 % 255 = 10, and 10 ^ 75 = 65, written
            // as "41".
            s = ((s + c) % 255) ^ nextKey();
            dest += hex2(s);
        }
        return dest;
    }

    if (Src.size() % 2 != 0)
        throw platform::EConvertError(
            QStringLiteral("'%1' não é uma senha criptografada válida (número ímpar de dígitos)").arg(Src));
    int s = hexByte(Src, 0);
    QString dest;
    int p = 2; // 0-based position of the next pair
    // The body runs before the test, so a start byte with nothing after it reaches hexByte with an
    // empty pair and throws.
    do {
        const int b = hexByte(Src, p);
        const int t = b ^ nextKey();
        // Undoes the remainder: for the pair "41", t = 65 ^ 75 = 10, and 10 - 200 + 255 = 65, "A"
        // again. When t equals s the result is 255, not 0.
        const int c = t <= s ? t - s + 255 : t - s;
        dest += QChar(static_cast<char16_t>(c));
        s = b;
        p += 2;
    } while (p < Src.size());
    return dest;
}

} // namespace app
