#include "validators.h"

#include "inscricaoestadual.h"
#include "platform/strings.h"
#include "referencedata.h"

#include <vector>

namespace sped {
namespace {

// ".", "/" and "-" removed, upper case, trimmed.
QString limpa(const QString& documento) {
    QString s = documento;
    s.remove(u'.');
    s.remove(u'/');
    s.remove(u'-');
    return platform::Trim(s.toUpper());
}

bool allDigits(const QString& s) {
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

int modulo11(const QString& s, const std::vector<int>& pesos) {
    int soma = 0;
    for (size_t i = 0; i < pesos.size(); ++i)
        soma += (s[static_cast<qsizetype>(i)].unicode() - u'0') * pesos[i];
    const int r = soma % 11;
    return r < 2 ? 0 : 11 - r;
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
    return s != QString(14, u'0') && DigitosCNPJConferem(s);
}

bool DigitosCNPJConferem(const QString& s) {
    if (s.size() != 14 || !allDigits(s))
        return false;
    return digito(s, 12) == modulo11(s, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}) &&
           digito(s, 13) == modulo11(s, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
}

bool funChecaCPF(const QString& Documento) {
    if (Documento.isEmpty())
        return true;
    const QString s = limpa(Documento);
    return s.size() == 11 && s != QString(11, s[0]) && DigitosCPFConferem(s);
}

bool DigitosCPFConferem(const QString& s) {
    if (s.size() != 11 || !allDigits(s))
        return false;
    return digito(s, 9) == modulo11(s, {10, 9, 8, 7, 6, 5, 4, 3, 2}) &&
           digito(s, 10) == modulo11(s, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2});
}

bool funChecaUF(const QString& UF) {
    const QString uf = limpa(UF);
    return !uf.isEmpty() && ufValida(uf);
}

bool funChecaIE(const QString& IE, const QString& UF) {
    const QString ie = limpa(IE);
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
    return Texto.size() < Tamanho ? QString(Tamanho - Texto.size(), u'0') + Texto : Texto;
}

} // namespace sped
