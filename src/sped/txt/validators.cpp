/*
 * Decides whether a field's text is acceptable for a SPED record, answering true or false and
 * leaving the caller's string alone. The document checks clean the text with limpa, then test its
 * length and characters, and only then compute check digits or look the value up in the reference
 * tables. The one state kept here is a constant list of state codes.
 */
#include "validators.h"

#include "inscricaoestadual.h"
#include "platform/strings.h"
#include "referencedata.h"

namespace sped {
namespace {

// ".", "/" and "-" removed, upper case, trimmed.
QString limpa(const QString& documento) {
    QString s = documento;
    s.remove(u'.');
    s.remove(u'/');
    s.remove(u'-');
    // Trimming comes last, so a blank uncovered by a removed sign goes too: "12 -" gives "12".
    // Inner blanks stay and count in the length tests.
    return platform::Trim(s.toUpper());
}

bool allDigits(const QString& s) {
    // An empty text passes, so callers must test the length as well.
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The check digit of the first `n` characters of a document.
int modulo11(const QString& s, qsizetype n, int pesoMaximo) {
    return platform::DigitoModulo11(QStringView(s).left(n), pesoMaximo);
}

int digito(const QString& s, int i) {
    return s[i].unicode() - u'0';
}

bool ufValida(const QString& uf) {
    static const QStringList ufs = QStringLiteral("AC AL AP AM BA CE DF ES GO MA MT MS MG PA PB PR PE PI RJ RN RS RO "
                                                  "RR SC SP SE TO EX")
                                       .split(u' ');
    return ufs.contains(uf);
}

} // namespace

bool funChecaCNPJ(const QString& Documento) {
    if (Documento.isEmpty())
        return true;
    const QString s = limpa(Documento);
    // Fourteen zeros satisfy the modulo-11 rule, so they are refused separately.
    return s != QString(14, u'0') && DigitosCNPJConferem(s);
}

bool DigitosCNPJConferem(const QString& s) {
    // Twelve digits or capital letters (the alphanumeric CNPJ), then the two
    // check digits; modulo11 gives -1, which no digit matches, for any
    // other character.
    if (s.size() != 14 || !allDigits(s.right(2)))
        return false;
    // The second digit covers thirteen characters, the first check digit included. For
    // 11222333000181 the weighted sums are 102 and 120, the remainders 3 and 10, hence the digits
    // 8 and 1.
    return digito(s, 12) == modulo11(s, 12, 9) && digito(s, 13) == modulo11(s, 13, 9);
}

bool funChecaCPF(const QString& Documento) {
    if (Documento.isEmpty())
        return true;
    const QString s = limpa(Documento);
    // The length is tested first because s[0] needs a character to exist.
    return s.size() == 11 && s != QString(11, s[0]) && DigitosCPFConferem(s);
}

bool DigitosCPFConferem(const QString& s) {
    if (s.size() != 11 || !allDigits(s))
        return false;
    return digito(s, 9) == modulo11(s, 9, 11) && digito(s, 10) == modulo11(s, 10, 11);
}

bool funChecaUF(const QString& UF) {
    const QString uf = limpa(UF);
    return !uf.isEmpty() && ufValida(uf);
}

bool funChecaIE(const QString& IE, const QString& UF) {
    const QString ie = limpa(IE);
    // Unlike a CNPJ or CPF, an empty registration is refused.
    if (ie.isEmpty())
        return false;
    if (ie == QLatin1String("ISENTO"))
        return true;
    const QString uf = limpa(UF);
    return ufValida(uf) && InscricaoEstadualValida(ie, uf);
}

bool funChecaCEP(const QString& CEP, const QString& UF) {
    const QString cep = limpa(CEP);
    if (cep.size() != 8 || !allDigits(cep))
        return false;
    const QString uf = limpa(UF);
    if (uf.isEmpty())
        return true;
    if (!ufValida(uf))
        return false;
    // Leading zeros vanish here: "01310-100" is compared as 1310100. Both ends of a range belong
    // to it.
    const int n = cep.toInt();
    for (const FaixaCEP& f : FaixasCEP().value(uf))
        if (n >= f.inicio && n <= f.fim)
            return true;
    return false;
}

bool funChecaMUN(int Codigo) {
    return Codigo == 9999999 || MunicipiosIBGE().contains(Codigo);
}

bool funChecaGENERO(const QString& Genero) {
    return Genero.size() == 2 && allDigits(Genero);
}

bool funChecaCOD_CONS(const QString& Modelo, const QString& Classe) {
    // Only the model is upper-cased; the class must match exactly. Class "20" fails for model "06"
    // and passes for "29", while other models accept any class.
    const QString modelo = Modelo.toUpper();
    if (modelo == QLatin1String("06") || modelo == QLatin1String("28"))
        return QStringList({"01", "02", "03", "04", "05", "06", "07", "08"}).contains(Classe);
    if (modelo == QLatin1String("29"))
        return QStringList({"00", "01", "02", "03", "04", "05", "06", "07", "20", "21", "22", "23", "24",
                            "25", "26", "27", "80", "90", "91", "92", "93", "94", "95", "96", "97", "99"})
            .contains(Classe);
    return true;
}

QString funStrZero(const QString& Texto, int Tamanho) {
    // Pads on the left, so "7" with size 3 gives "007"; a longer text is returned whole, not cut.
    return Texto.size() < Tamanho ? QString(Tamanho - Texto.size(), u'0') + Texto : Texto;
}

} // namespace sped
