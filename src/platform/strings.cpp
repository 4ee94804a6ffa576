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

QString TiraAcentos(const QString& s) {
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
