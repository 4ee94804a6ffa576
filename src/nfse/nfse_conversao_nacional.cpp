// Event descriptions, the country table look-ups and the plain-text
// extraction of one element of an XML text.

#include "nfse/nfse_conversao_nacional.h"

#include "nfse/paises.h"

namespace nfse {

namespace {

// The text of the element `chave` ignoring letter case; the key of the
// opening tag must be followed by a blank or ">".
QString separaDados(const QString& texto, const QString& chave, bool mantemChave) {
    const QString abre = QLatin1Char('<') + chave;
    qsizetype ini = -1;
    // Passes over longer names that merely begin with the key: looking for "Valor", it skips
    // "<ValorIss>" and resumes one character further on.
    for (qsizetype p = texto.indexOf(abre, 0, Qt::CaseInsensitive); p >= 0;
         p = texto.indexOf(abre, p + 1, Qt::CaseInsensitive)) {
        const qsizetype depois = p + abre.size();
        if (depois < texto.size() && (texto.at(depois) == QLatin1Char(' ') || texto.at(depois) == QLatin1Char('>'))) {
            ini = p;
            break;
        }
    }
    if (ini < 0)
        return {};
    const QString fecha = QStringLiteral("</") + chave + QLatin1Char('>');
    // The first closing tag after the opening one ends the element, so a nested element of the
    // same name would end it early.
    const qsizetype fim = texto.indexOf(fecha, ini, Qt::CaseInsensitive);
    if (fim < 0)
        return {};
    if (mantemChave)
        return texto.mid(ini, fim + fecha.size() - ini);
    // The content starts after the first ">", which also skips the attributes of the opening tag.
    const qsizetype conteudo = texto.indexOf(QLatin1Char('>'), ini) + 1;
    return texto.mid(conteudo, fim - conteudo);
}

} // namespace

QString tpEventoToDesc(TtpEvento t) {
    using E = TtpEvento;
    // There is no default branch, so a compiler with switch warnings can report a member added
    // without a description. teNenhum leaves the switch and gets the empty text.
    switch (t) {
    case E::teCancelamento:
        return QStringLiteral("Cancelamento de NFS-e");
    case E::teCancelamentoSubstituicao:
        return QStringLiteral("Cancelamento de NFS-e por Substituicao");
    case E::teAnaliseParaCancelamento:
        return QStringLiteral("Solicitacao de Analise Fiscal para Cancelamento de NFS-e");
    case E::teCancelamentoDeferido:
        return QStringLiteral("Cancelamento de NFS-e Deferido por Análise Fiscal");
    case E::teCancelamentoIndeferido:
        return QStringLiteral("Cancelamento de NFS-e Indeferido por Análise Fiscal");
    case E::teConfirmacaoPrestador:
        return QStringLiteral("Confirmação do Prestador");
    case E::teConfirmacaoTomador:
        return QStringLiteral("Confirmação do Tomador");
    case E::teConfirmacaoIntermediario:
        return QStringLiteral("Confirmação do Intermediário");
    case E::teConfirmacaoTacita:
        return QStringLiteral("Confirmação Tácita");
    case E::teRejeicaoPrestador:
        return QStringLiteral("Rejeição do Prestador");
    case E::teRejeicaoTomador:
        return QStringLiteral("Rejeição do Tomador");
    case E::teRejeicaoIntermediario:
        return QStringLiteral("Rejeição do Intermediário");
    case E::teAnulacaoRejeicao:
        return QStringLiteral("Anulação da Rejeição");
    case E::teCancelamentoPorOficio:
        return QStringLiteral("Cancelamento de NFS-e por Ofício");
    case E::teBloqueioPorOficio:
        return QStringLiteral("Bloqueio de NFS-e por Ofício");
    case E::teDesbloqueioPorOficio:
        return QStringLiteral("Desbloqueio de NFS-e por Ofício");
    case E::teNenhum:
        break;
    }
    return {};
}

QString CodIBGEPaisToSiglaISO2(int t) {
    // A linear search in table order, in which the first row with the code wins.
    for (const TPais& p : kPaises)
        if (p.codigo == t)
            return QString::fromLatin1(p.sigla);
    return QStringLiteral("ZZ");
}

int SiglaISO2ToCodIBGEPais(const QString& t) {
    for (const TPais& p : kPaises)
        if (t == QLatin1String(p.sigla))
            return p.codigo;
    return -1;
}

// Tries the name without a prefix first, case-sensitively. If the opening or closing tag is not
// found, and PermitePrefixo is set, it finds out the prefix in use and leaves the extraction to
// separaDados, which ignores letter case.
QString SepararDados(const QString& AString, const QString& Chave, bool MantemChave, bool PermitePrefixo) {
    const qsizetype ini = AString.indexOf(QLatin1Char('<') + Chave);
    if (ini >= 0) {
        const qsizetype barra =
            AString.indexOf(QLatin1Char('/') + Chave + (MantemChave ? QString() : QStringLiteral(">")), ini);
        if (barra >= 0) {
            // barra is the position of "/", so the 2 counts that character and the final ">". In
            // "<Num>12</Num>" barra is 8, and 8 + 3 + 2 gives all 13 characters.
            if (MantemChave)
                return AString.mid(ini, barra + Chave.size() + 2 - ini);
            const qsizetype conteudo = AString.indexOf(QLatin1Char('>'), ini) + 1;
            // The 1 leaves out the "<" before the slash: in "<Num>12</Num>" the content starts at
            // 5 and its length is 8 - 1 - 5 = 2.
            return AString.mid(conteudo, barra - 1 - conteudo);
        }
    }
    if (!PermitePrefixo)
        return {};
    const qsizetype doisPontos = AString.indexOf(QLatin1Char(':') + Chave);
    if (doisPontos <= 0)
        return {};
    // The prefix is what stands between the nearest "<" to the left and the colon: "<ns2:Num>" has
    // them at 0 and 4, which gives "ns2", and separaDados then looks for "ns2:Num".
    const qsizetype menor = AString.lastIndexOf(QLatin1Char('<'), doisPontos);
    const QString prefixo = AString.mid(menor + 1, doisPontos - menor - 1);
    return separaDados(AString, prefixo + QLatin1Char(':') + Chave, MantemChave);
}

} // namespace nfse
