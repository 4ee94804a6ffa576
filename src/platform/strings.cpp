/*
 * Text functions that build and return a new value and leave their argument unchanged, with no
 * state shared between calls. Filters and checks compare explicit character ranges instead of
 * Unicode classes, so digits of other scripts and accented letters don't pass as plain ones.
 */
#include "strings.h"

namespace platform {

QString TrimLeft(const QString& s) {
    qsizetype i = 0;
    while (i < s.size() && s.at(i).unicode() <= 32)
        ++i;
    return s.mid(i);
}

QString TrimRight(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).unicode() <= 32)
        --n;
    return s.left(n);
}

QString Trim(const QString& s) {
    return TrimRight(TrimLeft(s));
}

QString OnlyNumber(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (QChar c : s)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out.append(c);
    return out;
}

QString CNPJAlfanumerico(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (QChar c : s)
        if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z'))
            out.append(c);
        else if (c >= u'a' && c <= u'z')
            out.append(QChar(c.unicode() - u'a' + u'A'));
    return out;
}

bool SoAlgarismosEMaiusculas(QStringView s) {
    for (const QChar c : s)
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z')))
            return false;
    return true;
}

int DigitoModulo11(QStringView s, int pesoMaximo) {
    // The empty text needs its own test because the character check accepts it. Past this point no
    // character has a code below '0', so the terms can't be negative.
    if (s.isEmpty() || !SoAlgarismosEMaiusculas(s))
        return -1;
    int soma = 0;
    int peso = 2;
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        // For "12" the sum is 2*2 + 1*3 = 7, so the digit is 11 - 7 = 4.
        soma += (s[i].unicode() - u'0') * peso;
        peso = peso == pesoMaximo ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    // Remainders 0 and 1 would give 11 and 10, which don't fit in one digit.
    return resto < 2 ? 0 : 11 - resto;
}

QString TiraAcentos(const QString& s) {
    // The two tables are matched by position: a letter added to one needs its counterpart at the
    // same index in the other.
    static const QString from = QStringLiteral("áàâãäéèêëíìîïóòôõöúùûüçñÁÀÂÃÄÉÈÊËÍÌÎÏÓÒÔÕÖÚÙÛÜÇÑ");
    static const QString to = QStringLiteral("aaaaaeeeeiiiiooooouuuucnAAAAAEEEEIIIIOOOOOUUUUCN");
    QString out = s;
    for (QChar& c : out) {
        const qsizetype i = from.indexOf(c);
        if (i >= 0)
            c = to.at(i);
    }
    return out;
}

QString PadLeft(const QString& s, int size, QChar c) {
    // Cutting keeps the start of the text here too: "12345" at size 3 gives "123", while "7"
    // padded with '0' gives "007".
    if (s.size() >= size)
        return s.left(size);
    return QString(size - s.size(), c) + s;
}

QString PadRight(const QString& s, int size, QChar c) {
    if (s.size() >= size)
        return s.left(size);
    return s + QString(size - s.size(), c);
}

QString TextoDoCampo(const QVariant& value) {
    if (value.isNull())
        return QString();
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    return value.toString();
}

} // namespace platform
