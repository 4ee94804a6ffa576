#pragma once

#include <QString>
#include <QStringBuilder>
#include <QStringView>

#include <algorithm>
#include <utility>

namespace sped {

// A field of a record line as the line's builder joins it (Reg(...) + s(...)
// + m(...)): the delimiter, then the field's text, which is either a stored
// text shared as it is or a short text written into the field itself. A
// line joined from such fields is made in one allocation, and a field costs
// none. The delimiter is a view of the engine's own, so a field lives only
// within the expression that builds its line (or is made a QString).
class TCampo {
public:
    // The longest text written into the field itself.
    static constexpr qsizetype kCurto = 40;

    // The delimiter alone: an empty field.
    explicit TCampo(QStringView ADelimitador) : FDelimitador(ADelimitador) {}
    // The delimiter, then the text.
    TCampo(QStringView ADelimitador, QString ATexto) : FDelimitador(ADelimitador), FTexto(std::move(ATexto)) {}

    // Where a short text is written (room for kCurto characters), and how
    // many were written there.
    char16_t* Escrita() { return FCurto; }
    void Escritos(qsizetype ATamanho) { FTamCurto = ATamanho; }

    // The field's text, without the delimiter.
    QStringView Texto() const { return FTamCurto > 0 ? QStringView(FCurto, FTamCurto) : QStringView(FTexto); }

    qsizetype size() const { return FDelimitador.size() + FTexto.size() + FTamCurto; }
    void appendTo(QChar*& AOut) const {
        AOut = std::copy(FDelimitador.begin(), FDelimitador.end(), AOut);
        const QStringView texto = Texto();
        AOut = std::copy(texto.begin(), texto.end(), AOut);
    }
    operator QString() const {
        QString campo(size(), Qt::Uninitialized);
        QChar* out = campo.data();
        appendTo(out);
        return campo;
    }

private:
    QStringView FDelimitador;
    QString FTexto;
    qsizetype FTamCurto = 0;
    char16_t FCurto[kCurto];
};

} // namespace sped

template <> struct QConcatenable<sped::TCampo> {
    using type = sped::TCampo;
    using ConvertTo = QString;
    enum { ExactSize = true };
    static qsizetype size(const sped::TCampo& ACampo) { return ACampo.size(); }
    static inline void appendTo(const sped::TCampo& ACampo, QChar*& AOut) { ACampo.appendTo(AOut); }
};
