// Block M of the EFD-Contribuições file: the dispatch by bookkeeping regime,
// the consolidated computation (the month's PIS/Pasep and COFINS on the
// bases block F left, by contribution and rate, with its receipts without
// incidence by code) and the writers both regimes share: M205/M605 with the
// store's revenue codes and M400/M410 and M800/M810 of the receipts without
// incidence, which name the store's account.

#include "geracao_pis_cofins.h"
#include "receitas.h"

#include "platform/funcoes.h"

#include <algorithm>
#include <map>
#include <vector>

namespace pis_cofins {

namespace {

// The generic nature of the tables of exempt (07), non-incident (08) and
// suspended (09) receipts, for a receipt whose own nature nothing gives.
const QString kNaturezaGenerica = QStringLiteral("999");

// The nature every zero-rate receipt (06) is declared under, whatever the product.
const QString kNaturezaAliquotaZero = QStringLiteral("219");

// Supplies the table number quoted in the log line about generic natures. Any code other than 06,
// 07 and 08 falls through to the last return, so a further code with a table of its own needs its
// own test above it.
QString TabelaDaNatureza(const QString& cst) {
    if (cst == QLatin1String("06"))
        return QStringLiteral("4.3.13");
    if (cst == QLatin1String("07"))
        return QStringLiteral("4.3.14");
    if (cst == QLatin1String("08"))
        return QStringLiteral("4.3.15");
    return QStringLiteral("4.3.16");
}

} // namespace

// Fills the total fields M200 and M600 share. The detailed computation calls it for a
// non-cumulative store too and then overwrites the non-cumulative fields and zeroes the cumulative
// ones, so it has to run before those assignments; the final total is the field that store keeps
// from here.
void TGeracaoPisCofins::TotaisCumulativos(contrib::TCamposTotalContribuicao& r,
                                          const platform::Currency& contribuicao) {
    const platform::Currency zero;
    r.VL_TOT_CONT_NC_PER = zero;
    r.VL_TOT_CRED_DESC = zero;
    r.VL_TOT_CRED_DESC_ANT = zero;
    r.VL_TOT_CONT_NC_DEV = zero;
    r.VL_RET_NC = zero;
    r.VL_OUT_DED_NC = zero;
    r.VL_CONT_NC_REC = zero;
    r.VL_TOT_CONT_CUM_PER = contribuicao;
    r.VL_RET_CUM = zero;
    r.VL_OUT_DED_CUM = zero;
    // Withholdings and deductions are zero above, so the amount to collect equals the period's
    // contribution: 6.50 due gives 6.50 here and in the final total.
    r.VL_CONT_CUM_REC = contribuicao;
    r.VL_TOT_CONT_REC = contribuicao;
}

// Fills the fields M210 and M610 have in common; the rate and quantity fields carry the tax's name
// and are set by the caller. The contribution code given here is a default, so a caller with a
// code of its own must assign it after this call.
void TGeracaoPisCofins::ContribuicaoCumulativa(contrib::TCamposContribuicao& r, const platform::Currency& receita,
                                               const platform::Currency& base, const platform::Currency& contribuicao) {
    const platform::Currency zero;
    r.COD_CONT = contrib::TCodCont::ccAcumAliqBasica;
    r.VL_REC_BRT = receita;
    r.VL_BC_CONT = base;
    r.VL_BC_CONT_AJUS = base;
    r.VL_CONT_APUR = contribuicao;
    r.VL_AJUS_ACRES = zero;
    r.VL_AJUS_REDUC = zero;
    // A QVariant holding 0.0 is a stated zero, unlike the null QVariant the consolidated writer
    // gives the rate per quantity.
    r.VL_CONT_DIFER = QVariant(0.0);
    r.VL_CONT_DIFER_ANT = QVariant(0.0);
    r.VL_CONT_PER = contribuicao;
}

// Finds the nature from the code alone, or for 08 also from the export flag. Block F calls it for
// each receipt without incidence, the detailed regimes only for a receipt that brings no nature.
// Code 04 reads the store's settings, which hold separate values for PIS/Pasep and COFINS.
QString TGeracaoPisCofins::NaturezaDaReceita(const QString& cst, bool cofins, bool exportacaoServicos) const {
    const QString c = cst.trimmed();
    if (c == QLatin1String("04"))
        return cofins ? m_loja.CODIGO_NATUREZA_RECEITA_REGISTRO_M810 : m_loja.CODIGO_NATUREZA_RECEITA_REGISTRO_M410;
    if (c == QLatin1String("06"))
        return kNaturezaAliquotaZero;
    // Must stay ahead of the generic test below, which also matches 08 and would give an export of
    // services the generic nature.
    if (c == QLatin1String("08") && exportacaoServicos)
        return kNaturezaExportacaoServicos;
    if (c == QLatin1String("07") || c == QLatin1String("08") || c == QLatin1String("09"))
        return kNaturezaGenerica;
    // An empty nature is a result the caller handles: Gera_Receitas_Sem_Incidencia logs a warning
    // and still writes the register with the nature blank.
    return {};
}

// Groups each contribution's receipts by code, then writes one parent register per code followed
// by one child per nature. The two lists are grouped separately because the same receipt may carry
// different codes for PIS/Pasep and COFINS.
void TGeracaoPisCofins::Gera_Receitas_Sem_Incidencia(const QList<TReceitaSemIncidencia>& pis,
                                                     const QList<TReceitaSemIncidencia>& cofins) {
    contrib::TBloco_M& bloco = *m_sped->Bloco_M();
    // The receipts of each code in code order, their natures in the order
    // they first come.
    struct TCodigo {
        double total = 0;
        QList<TReceitaSemIncidencia> naturezas;
    };
    // Receipts of 100 and 25 under code 08 with nature 999, and one of 50 under 08 with another
    // nature, give one code with a total of 175 and two natures, of 125 and 50. The map yields the
    // code order; the list keeps the natures as they arrive.
    const auto agrupa = [](const QList<TReceitaSemIncidencia>& receitas) {
        std::map<QString, TCodigo> codigos;
        for (const TReceitaSemIncidencia& r : receitas) {
            // The key is trimmed so that padded and unpadded forms of a code meet in one group; a
            // code seen for the first time starts with a zero total and no natures.
            TCodigo& c = codigos[r.Cst.trimmed()];
            c.total = Soma(c.total, r.Valor);
            auto n = std::find_if(c.naturezas.begin(), c.naturezas.end(),
                                  [&](const TReceitaSemIncidencia& x) { return x.Natureza == r.Natureza; });
            if (n == c.naturezas.end())
                c.naturezas.append({r.Cst.trimmed(), r.Natureza, r.Valor});
            else
                n->Valor = Soma(n->Valor, r.Valor);
        }
        return codigos;
    };
    // Only logs, without stopping the generation. The nature of 04 comes from the store's
    // settings, so that message names the setting to fill in; for other codes no setting exists
    // and the user is sent to the file itself.
    const auto semNatureza = [&](const QString& cst, const char* registro, const char* configuracao) {
        if (cst == QLatin1String("04"))
            log(QStringLiteral("- "),
                QStringLiteral("Atenção! %1 em branco: o registro %2 do CST 04 foi gravado sem natureza da receita. "
                               "Informe o código em \"Configurar Empresa\" e gere o arquivo novamente.")
                    .arg(QString::fromUtf8(configuracao), QString::fromLatin1(registro)));
        else
            log(QStringLiteral("- "),
                QStringLiteral("Atenção! CST %1: natureza da receita não conhecida, o registro %2 foi gravado sem "
                               "ela. Informe-a no arquivo antes de transmiti-lo.")
                    .arg(cst, QString::fromLatin1(registro)));
    };
    // A generic nature, and the one nature of every zero-rate receipt, is
    // the accountant's to replace by the operation's own.
    const auto generica = [&](const QString& cst, const TReceitaSemIncidencia& n, const char* registro) {
        const bool fixa = cst == QLatin1String("06") && n.Natureza == kNaturezaAliquotaZero;
        // Code 04 is left out because its nature is the store's own choice, even if it equals the
        // generic one. An empty nature matches neither constant, so it gets no second warning
        // after semNatureza.
        if (cst == QLatin1String("04") || (n.Natureza != kNaturezaGenerica && !fixa))
            return;
        // The amount is shown with two decimals and a comma, without a thousands separator: 1234.5
        // becomes 1234,50.
        log(QStringLiteral("- "),
            QStringLiteral("Atenção! CST %1: a receita de %2 foi declarada no registro %3 sob a natureza genérica %4 "
                           "(tabela %5). Troque-a pela natureza própria da operação, se houver, antes de transmitir o "
                           "arquivo.")
                .arg(cst, QString::number(n.Valor, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')),
                     QString::fromLatin1(registro), n.Natureza, TabelaDaNatureza(cst)));
    };

    for (const auto& [cst, c] : agrupa(pis)) {
        // The test is on the code's total, so a code at zero or below loses its children and its
        // warnings as well. Within a code that passes, natures are not tested one by one.
        if (c.total <= 0)
            continue;
        // The M410 calls below name no parent, so the M400 of a code has to be opened before them.
        contrib::TRegistroM400* m400 = bloco.RegistroM400New();
        m400->CST_PIS = CstPisDoCodigo(cst);
        m400->VL_TOT_REC = Valor(c.total);
        m400->COD_CTA = ContaDoRegistro();
        m400->DESC_COMPL = QString();
        for (const TReceitaSemIncidencia& n : c.naturezas) {
            if (n.Natureza.isEmpty())
                semNatureza(cst, "M410", "Código Natureza da Receita no M410");
            generica(cst, n, "M410");
            contrib::TRegistroM410* m410 = bloco.RegistroM410New();
            m410->NAT_REC = n.Natureza;
            m410->VL_REC = Valor(n.Valor);
            m410->COD_CTA = ContaDoRegistro();
            m410->DESC_COMPL = QString();
        }
    }
    // Same steps as for PIS/Pasep; a change to one loop normally belongs in the other.
    for (const auto& [cst, c] : agrupa(cofins)) {
        if (c.total <= 0)
            continue;
        contrib::TRegistroM800* m800 = bloco.RegistroM800New();
        m800->CST_COFINS = CstCofinsDoCodigo(cst);
        m800->VL_TOT_REC = Valor(c.total);
        m800->COD_CTA = ContaDoRegistro();
        m800->DESC_COMPL = QString();
        for (const TReceitaSemIncidencia& n : c.naturezas) {
            if (n.Natureza.isEmpty())
                semNatureza(cst, "M810", "Código Natureza da Receita no M810");
            generica(cst, n, "M810");
            contrib::TRegistroM810* m810 = bloco.RegistroM810New();
            m810->NAT_REC = n.Natureza;
            m810->VL_REC = Valor(n.Valor);
            m810->COD_CTA = ContaDoRegistro();
            m810->DESC_COMPL = QString();
        }
    }
}

// Writes one M205 and one M605 even when the debit is zero. The caller passes the number of the
// M200/M600 field that holds the amount, "12" for a cumulative store and "08" for a non-cumulative
// one, with the same amounts it put in those totals.
void TGeracaoPisCofins::Gera_Receitas_M205_M605(const QString& numCampo, const platform::Currency& pis,
                                                const platform::Currency& cofins) {
    contrib::TBloco_M& bloco = *m_sped->Bloco_M();
    const auto semCodigo = [&](const QString& codigo, const char* registro) {
        if (codigo.trimmed().isEmpty())
            log(QStringLiteral("- "),
                QStringLiteral("Atenção! Código de receita do registro %1 em branco: informe-o em \"Configurar "
                               "Empresa\" e gere o arquivo novamente.")
                    .arg(QString::fromLatin1(registro)));
    };
    // A code of the other regime's contributions pays a debit the store
    // does not owe: the log names the codes of its own regime.
    const bool naoCumulativo = AliquotasDoRegime(m_loja.TRIBUTACAO_COMPLETO).NaoCumulativo;
    // The store's own codes serve only as advice in the message; the comparison is made against
    // the other regime's.
    const TCodigosReceita proprios = CodigosReceita(naoCumulativo);
    const TCodigosReceita outros = CodigosReceita(!naoCumulativo);
    const auto deOutroRegime = [&](const QString& codigo, const QString& doOutro, const char* registro) {
        // Only a match with the other regime's code is reported; any other unexpected code goes by
        // without a message.
        if (platform::PegarNumeros(codigo) != doOutro)
            return;
        // The contribution named is the opposite of the store's regime, since the code found
        // belongs to the other one.
        log(QStringLiteral("- "),
            QStringLiteral("Atenção! O código de receita %1 do registro %2 é da contribuição %3, e a empresa é do %4: "
                           "os códigos do seu regime são %5 (M205, PIS/Pasep) e %6 (M605, COFINS). Corrija-o em "
                           "\"Configurar Empresa\" e gere o arquivo novamente.")
                .arg(codigo, QString::fromLatin1(registro),
                     naoCumulativo ? QStringLiteral("cumulativa") : QStringLiteral("não cumulativa"),
                     naoCumulativo ? QStringLiteral("regime não cumulativo (Lucro Real)")
                                   : QStringLiteral("regime cumulativo (Lucro Presumido)"),
                     proprios.Pis, proprios.Cofins));
    };
    contrib::TRegistroM205* m205 = bloco.RegistroM205New();
    m205->NUM_CAMPO = numCampo;
    m205->COD_REC = m_loja.CODIGO_RECEITA_REGISTRO_M205.trimmed();
    m205->VL_DEBITO = pis;
    semCodigo(m205->COD_REC, "M205");
    deOutroRegime(m205->COD_REC, outros.Pis, "M205");
    contrib::TRegistroM605* m605 = bloco.RegistroM605New();
    m605->NUM_CAMPO = numCampo;
    m605->COD_REC = m_loja.CODIGO_RECEITA_REGISTRO_M605.trimmed();
    m605->VL_DEBITO = cofins;
    semCodigo(m605->COD_REC, "M605");
    deOutroRegime(m605->COD_REC, outros.Cofins, "M605");
}

// Each branch reads sums gathered earlier: the consolidated one those of block F, the detailed one
// those of the written lines. Those blocks must therefore be generated before this one.
void TGeracaoPisCofins::Gera_Bloco_M() {
    if (RegimeConsolidadoEscolhido())
        Gera_Bloco_M_Consolidado();
    else
        Gera_Bloco_M_Detalhado();
}

// Computes the lines of both contributions before opening any register, because M200 and M600 need
// the sum of the lines that are written after them.
void TGeracaoPisCofins::Gera_Bloco_M_Consolidado() {
    contrib::TBloco_M& bloco = *m_sped->Bloco_M();
    // One M210/M610 per contribution and rate of block F's taxed groups
    // (gross, their unconditional discounts showing as the difference to the
    // base), of the cumulative regime that alone takes this bookkeeping; a
    // month without one declares the basic rate at zero.
    struct TLinha {
        // The rows are built by position in the lambda below, so the order of these fields must
        // match the braces there.
        contrib::TCodCont Codigo = contrib::TCodCont::ccAcumAliqBasica;
        double Aliquota = 0;
        platform::Currency Receita, Base, Valor;
    };
    // Each amount is base times rate over 100: a base of 1000 at 0.65 gives 6.50. The total adds
    // the converted amounts, so it agrees with the lines written. It is added to, not reset, and
    // must come in at zero.
    const auto linhas = [](const TApuracaoContribuicao& contribuicoes, double basica, platform::Currency& total) {
        std::vector<TLinha> r;
        // Block F also leaves rows of code 05 on a zero base; they give a line with receipts and
        // no contribution, and their presence is enough to prevent the zero line below.
        for (const auto& d : contribuicoes.Debitos)
            r.push_back({CodigoContribuicao(d.Cst, false), d.Aliquota, Valor(d.Receita), Valor(d.Base),
                         Valor(d.Base * d.Aliquota / 100)});
        if (r.empty())
            r.push_back({contrib::TCodCont::ccAcumAliqBasica, basica, Valor(0), Valor(0), Valor(0)});
        for (const TLinha& l : r)
            total += l.Valor;
        return r;
    };
    platform::Currency pis, cofins;
    const std::vector<TLinha> linhasPis = linhas(CONTRIBUICOES_PIS, AliquotaPis, pis);
    const std::vector<TLinha> linhasCofins = linhas(CONTRIBUICOES_COFINS, AliquotaCofins, cofins);

    bloco.RegistroM001New()->IND_MOV = contrib::TIndMov::imComDados;

    TotaisCumulativos(*bloco.RegistroM200New(), pis);
    for (const TLinha& l : linhasPis) {
        contrib::TRegistroM210* m210 = bloco.RegistroM210New();
        ContribuicaoCumulativa(*m210, l.Receita, l.Base, l.Valor);
        // Replaces the default code ContribuicaoCumulativa has just set, so it must stay after
        // that call.
        m210->COD_CONT = l.Codigo;
        m210->ALIQ_PIS = QVariant(l.Aliquota);
        m210->QUANT_BC_PIS = QVariant(0.0);
        m210->VL_AJUS_REDUC_BC_PIS = Valor(0);
        m210->ALIQ_PIS_QUANT = QVariant();
    }

    Gera_Receitas_Sem_Incidencia(RECEITAS_SEM_INCIDENCIA_PIS, RECEITAS_SEM_INCIDENCIA_COFINS);

    TotaisCumulativos(*bloco.RegistroM600New(), cofins);
    for (const TLinha& l : linhasCofins) {
        contrib::TRegistroM610* m610 = bloco.RegistroM610New();
        ContribuicaoCumulativa(*m610, l.Receita, l.Base, l.Valor);
        m610->COD_CONT = l.Codigo;
        m610->ALIQ_COFINS = QVariant(l.Aliquota);
        m610->QUANT_BC_COFINS = QVariant(0.0);
        m610->VL_AJUS_REDUC_BC_COFINS = Valor(0);
        m610->ALIQ_COFINS_QUANT = QVariant();
    }

    // Receives the same totals as M200 and M600, which keeps the debits equal to the amounts to
    // collect stated there.
    Gera_Receitas_M205_M605(QStringLiteral("12"), pis, cofins);
}

} // namespace pis_cofins
