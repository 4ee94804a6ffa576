// Block C of the generation: one C100 per stored document, C170 for the items
// of received NF-e, the C190 groups with the document's ICMS totals, the
// participants, the ICMS-ST table per state and the running ICMS totals.

#include "geracao_icms_ipi.h"

#include "platform/consulta.h"
#include "platform/funcoes.h"

#include "generation/comum/consultas.h"
#include "generation/comum/leituraadiante.h"
#include "generation/comum/linhadomes.h"
#include "generation/comum/participante.h"
#include "imports/tabelaimportada.h"
#include "nfe/chavexml.h"
#include "nfe/eventos.h"
#include "nfe/nfe_conversao.h"
#include "nfe/notasfiscais.h"
#include "platform/currency.h"
#include "platform/errors.h"
#include "platform/ui.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <array>
#include <cmath>

namespace icms_ipi {

using platform::Currency;
using platform::RoundABNT;
using platform::TWorkTable;

namespace {

// An error while one item is handled: block C reports the document's key.
struct TErroItem {
    QString CHV_NFE;
    QString Causa;
};

// A document that cannot enter the file as it is stored (no readable NF-e, a
// CFOP without conversion): the message names the document and what to mend.
struct TErroDocumento {
    QString Mensagem;
};

// A received item whose CFOP has no conversion row: gathered with the
// period's others (m_semConversao), the walk goes on.
struct TItemSemConversao {
    QString Cfop;
    int nItem;
    QString Documento;
    QString Emitente;
};

bool CfopDevolucao(const QString& cfop) {
    return cfop == QLatin1String("1202") || cfop == QLatin1String("2202") || cfop == QLatin1String("1411") ||
           cfop == QLatin1String("2411");
}

// The CFOP of an NF-e issued for an operation already documented by a
// consumer's receipt (an NFC-e): a customer who asks for an NF-e afterwards.
bool CfopDeCupom(const QString& cfop) {
    return cfop == QLatin1String("5929") || cfop == QLatin1String("6929");
}

// An ICMS code of tax charged before by substitution: "60", or "60" after
// the goods' origin digit (a conversion row may give "060").
bool EhCst60(const QString& codigo) {
    return (codigo.size() == 2 || codigo.size() == 3) && codigo.endsWith(QLatin1String("60"));
}

// The converted CFOPs of a purchase for resale under ICMS-ST: their row's
// CST_ICMS is read (code 60: no ICMS credit).
bool CfopCompraSt(const QString& cfop) {
    return cfop == QLatin1String("1401") || cfop == QLatin1String("1403") || cfop == QLatin1String("2401") ||
           cfop == QLatin1String("2403");
}

// The entries whose ICMS-ST the store may credit: a return of its own sale
// under ST, a refund of ST.
bool CfopComCreditoSt(const QString& cfop) {
    return cfop == QLatin1String("1410") || cfop == QLatin1String("1411") || cfop == QLatin1String("2410") ||
           cfop == QLatin1String("2411") || cfop == QLatin1String("1603") || cfop == QLatin1String("2603");
}

// The ICMS-ST of an analytic group to E210 by its CFOP, as the validator
// adds it: returns (field 04), refunds (05), other entries (06), exits (08).
bool CfopDevolucaoSt(const QString& cfop) {
    static const QSet<QString> cfops{QStringLiteral("1410"), QStringLiteral("1411"), QStringLiteral("1414"),
                                     QStringLiteral("1415"), QStringLiteral("1660"), QStringLiteral("1661"),
                                     QStringLiteral("1662"), QStringLiteral("2410"), QStringLiteral("2411"),
                                     QStringLiteral("2414"), QStringLiteral("2415"), QStringLiteral("2660"),
                                     QStringLiteral("2661"), QStringLiteral("2662")};
    return cfops.contains(cfop);
}

// Shortest decimal text of a rate with the regional separator (18 -> "18").
QString TextoAliquota(double v) {
    // a whole rate is its digits (the usual case: 0, 12, 18)
    if (v >= 0 && v < 1e15 && !std::signbit(v) && v == std::trunc(v))
        return QString::number(static_cast<qint64>(v));
    QString s = QString::number(v, 'g', 15);
    s.replace(QLatin1Char('.'), QLocale::system().decimalPoint());
    return s;
}

bool CstReducao(const QString& codigo) {
    bool ok = false;
    const int n = codigo.trimmed().toInt(&ok);
    return ok && (n == 20 || n == 70);
}

// The ICMS code of the file: the goods' origin digit before a two-digit
// taxation code ("00" of imported goods of origin 2 is "200"); a three-digit
// code (CSOSN) and an empty one stay as they are.
QString CstComOrigem(nfe::TpcnOrigemMercadoria orig, const QString& codigo) {
    if (codigo.size() != 2)
        return codigo;
    return nfe::OrigToStr(orig) + codigo;
}

// The widths an analytic group keeps of its key and of its code and CFOP.
constexpr int kLarguraChaveDoGrupo = 200;
constexpr int kLarguraCodigoDoGrupo = 20;

// The walk's flag of a received row with XML, whose items register 0200 lists.
constexpr int kRecebidaComXml = 1;

// From January 2023 the EFD ICMS/IPI has no C100 of a denied NF-e nor of a
// voided number (codes 04 and 05 are discontinued): their rows stay stored
// and the files of earlier periods still write them.
bool SemDenegadasNemInutilizadas(const QDate& inicio) {
    return inicio >= QDate(2023, 1, 1);
}

bool EhModeloNFe(const QString& modelo) {
    const QString m = modelo.trimmed();
    return m == QLatin1String("55") || m == QLatin1String("65");
}

} // namespace

void TGeracaoICMSIPI::carregaConversoes() {
    m_conversoes = std::make_unique<TConversoes>();
    QSqlQuery q = platform::AbreConsulta(
        m_db, QStringLiteral("SELECT CfopSaida, CfopEntrada, CST_ICMS FROM sped_cfopconversao ORDER BY ID"));
    while (platform::ProximaLinha(q)) {
        const QString saida = q.value(0).toString().trimmed();
        const QString entrada = q.value(1).isNull() ? QStringLiteral("0") : q.value(1).toString().trimmed();
        m_conversoes->CfopEntrada.Adiciona(saida, entrada);
        if (CfopCompraSt(entrada))
            m_conversoes->CstIcms.Adiciona(saida, q.value(2).toString().trimmed());
    }
    q = platform::AbreConsulta(
        m_db, QStringLiteral("SELECT CST_IPI_SAIDA, CST_PIS_SAIDA, CST_COFINS_SAIDA, CST_IPI_ENTRADA, "
                             "CST_PIS_ENTRADA, CST_COFINS_ENTRADA FROM sped_cst_conversao ORDER BY ID"));
    while (platform::ProximaLinha(q)) {
        const QString chave = q.value(0).toString().trimmed() + QLatin1Char('|') + q.value(1).toString().trimmed() +
                              QLatin1Char('|') + q.value(2).toString().trimmed();
        m_conversoes->CstEntrada.Adiciona(
            chave, {q.value(3).toString().trimmed(), q.value(4).toString().trimmed(), q.value(5).toString().trimmed()});
    }
}

void TGeracaoICMSIPI::guardaItensRecebidos(const nfe::TNotasFiscais& lista, bool autorizada) {
    for (int d = 0; d < lista.Count(); ++d) {
        const nfe::TNFe& NFe = lista.GetItem(d)->NFe;
        // a supplier's cancelled document is not written (trataDocumento)
        if (!autorizada && NFe.Emit.CNPJCPF != m_loja.CNPJ_COMPLETO)
            continue;
        const QString parte = NFe.Dest.CNPJCPF != m_loja.CNPJ_COMPLETO ? NFe.Emit.CNPJCPF : NFe.Dest.CNPJCPF;
        for (int i = 0; i < NFe.Det.Count(); ++i) {
            const auto& prod = NFe.Det.GetItem(i)->Prod;
            m_itensRecebidos.push_back({parte, prod.cProd, prod.xProd, prod.cEAN, prod.uCom, prod.NCM});
        }
    }
    m_fimDosRecebidos.push_back(m_itensRecebidos.size());
}

bool TGeracaoICMSIPI::Gera_Bloco_C() {
    sVL_TOT_DEBITOS = 0;
    sVL_TOT_CREDITOS_NOVO = 0;
    m_itensRecebidos.clear();
    m_fimDosRecebidos.clear();
    CdsE200.EmptyDataSet();
    cds_0150.EmptyDataSet();
    m_difal.clear();
    m_creditoCompraSt.clear();
    carregaConversoes();
    m_semConversao.Limpa();

    efd::TBloco_C& bloco = *m_sped->Bloco_C();
    efd::TRegistroC001* C001 = bloco.RegistroC001New();
    C001->IND_MOV = m_opcoes.Zerado ? efd::TIndMov::imSemDados : efd::TIndMov::imComDados;

    // Rows without XML are read too: an NF-e or NFC-e whose stored text holds
    // no document stops the run instead of leaving the file unnoticed.
    const QString filtro = QStringLiteral(" FROM sped_nfe_nfce_nfse_importada WHERE ") +
                           geracao::FiltroPeriodoEmissao() + QStringLiteral(" AND Loja = :LOJA");
    const QVariantMap params{{QStringLiteral(":INI"), geracao::TextoData(m_opcoes.Inicio)},
                             {QStringLiteral(":FIM"), geracao::TextoData(m_opcoes.Final)},
                             {QStringLiteral(":LOJA"), m_loja.COD_LOJA}};
    const int total =
        platform::AbreConsulta(m_db, QStringLiteral("SELECT COUNT(*)") + filtro, params, true).value(0).toInt();
    // The received rows with XML are the ones register 0200 takes its items
    // from: the database tells them apart with its own comparison.
    QVariantMap paramsLinhas = params;
    paramsLinhas.insert(QStringLiteral(":ORIGEM"), QStringLiteral("Entrada"));
    QSqlQuery q = platform::AbreConsulta(
        m_db,
        QStringLiteral("SELECT ") +
            geracao::ColunasDoMes(QStringLiteral("CASE WHEN Origem = :ORIGEM AND XML IS NOT NULL THEN %1 ELSE 0 END")
                                      .arg(kRecebidaComXml)) +
            filtro + QStringLiteral(" ORDER BY ID"),
        paramsLinhas);
    m_acomp->MostraProgresso(total);
    bool ok = true;
    m_falhaBlocoC.clear();
    const auto falha = [&](const QString& mensagem, const QString& caixa) {
        m_acomp->AdicionaLinha(mensagem);
        m_falhaBlocoC = caixa;
        ok = false;
    };
    // Every row's XML is read as NF-e, ahead of the row being treated, but a
    // voided number's, which holds the authority's answer.
    geracao::TLinhasAdiante leitura(q, geracao::ColunaXml, [](const QList<QVariant>& v) {
        return v.at(geracao::ColunaSituacao).toString() != importacao::kSituacaoInutilizada;
    });
    while (ok && leitura.Proxima()) {
        m_acomp->ProcessaEventos();
        const geracao::TLinhaDoMes linha = geracao::LinhaDoMes(leitura);
        if (linha.Situacao == importacao::kSituacaoInutilizada) {
            try {
                if (!SemDenegadasNemInutilizadas(m_opcoes.Inicio))
                    gravaInutilizado(linha);
            } catch (const TErroDocumento& e) {
                falha(e.Mensagem, e.Mensagem);
            }
            m_acomp->AvancaProgresso();
            continue;
        }
        const bool documentoNFe = EhModeloNFe(linha.Modelo);
        nfe::TNotasFiscais* carregada = nullptr;
        try {
            carregada = &leitura.NotasFiscais();
        } catch (const std::exception& e) {
            if (!documentoNFe)
                throw;
            const QString mensagem = linha.MensagemXmlIlegivel(geracao::CausaDoErro(e));
            falha(mensagem, mensagem);
            break;
        }
        nfe::TNotasFiscais& lista = *carregada;
        if (documentoNFe && lista.Count() == 0) {
            const QString mensagem = linha.MensagemXmlSemNFe();
            falha(mensagem, mensagem);
            break;
        }
        if (linha.Marcas == kRecebidaComXml)
            guardaItensRecebidos(lista, linha.Situacao == QLatin1String("AUTORIZADA"));
        m_gruposC190.clear();
        for (int i = 0; ok && i < lista.Count(); ++i) {
            m_acomp->ProcessaEventos();
            const nfe::TNFe& NFe = lista.GetItem(i)->NFe;
            try {
                trataDocumento(NFe, linha);
            } catch (const TErroDocumento& e) {
                falha(e.Mensagem, e.Mensagem);
            } catch (const TErroItem& e) {
                falha(e.Causa, QStringLiteral("Erro Chave de Acesso: ") + e.CHV_NFE);
            } catch (const std::exception& e) {
                if (platform::EhConexaoPerdida(e))
                    throw;
                falha(geracao::CausaDoErro(e), QStringLiteral("Erro NF-e/NFC-e: ") + QString::number(NFe.Ide.nNF) +
                                                   QStringLiteral(".......ORIGEM:  ") + linha.Origem);
            }
        }
        m_acomp->AvancaProgresso();
    }
    // every CFOP the period lacks, at once
    if (ok && !m_semConversao.Vazio())
        falha(m_semConversao.Mensagem(), m_semConversao.Mensagem());
    m_acomp->EscondeProgresso();
    avisaCreditoCompraSt();
    m_conversoes.reset();
    // A month without documents says so: the opener never announces data
    // that is not below it.
    if (C001->RegistroC100.Count() == 0)
        C001->IND_MOV = efd::TIndMov::imSemDados;
    return ok;
}

void TGeracaoICMSIPI::gravaInutilizado(const geracao::TLinhaDoMes& linha) {
    // The series is the answer's: the stored text is read as the import read it.
    const QList<nfe::TInutilizacaoNFe> respostas = nfe::LeituraDoTexto(linha.TextoXml()).Inutilizacoes;
    bool serieLida = false;
    const int serie = respostas.isEmpty() ? 0 : respostas.first().serie.toInt(&serieLida);
    if (!serieLida)
        throw TErroDocumento{QStringLiteral("Número inutilizado %1 (modelo %2): o XML armazenado não traz a resposta "
                                            "da SEFAZ à inutilização. Importe o arquivo da inutilização novamente.")
                                 .arg(linha.Numero.trimmed(), linha.Modelo)};
    // Its identification only: no key, no dates, no amounts, no children.
    efd::TRegistroC100* C100 = m_sped->Bloco_C()->RegistroC100New();
    C100->IND_OPER = efd::StrToIndOper(QStringLiteral("1"));
    C100->IND_EMIT = efd::StrToIndEmit(QStringLiteral("0"));
    C100->COD_MOD = linha.Modelo;
    C100->COD_SIT = efd::StrToCodSit(QStringLiteral("05"));
    C100->SER = QString::number(serie);
    C100->NUM_DOC = linha.Numero.trimmed();
}

void TGeracaoICMSIPI::trataDocumento(const nfe::TNFe& NFe, const geracao::TLinhaDoMes& linha) {
    efd::TBloco_C& bloco = *m_sped->Bloco_C();
    const QString& origem = linha.Origem;
    const QString& situacao = linha.Situacao;
    const bool entrada = origem == QLatin1String("Entrada");
    const bool saida = origem == QLatin1String("Saida");
    const int modelo = NFe.Ide.modelo;

    // A document the store issued itself (an entry NF-e of its own, one it
    // sent to itself) is of own issue, its party the recipient.
    const bool propria = saida || NFe.Emit.CNPJCPF == m_loja.CNPJ_COMPLETO;
    const QString parteCnpj = propria ? NFe.Dest.CNPJCPF : NFe.Emit.CNPJCPF;

    // A supplier's cancelled document (its cancellation met after it was
    // stored) is no entry of the store, nor a document of its own issue.
    if (situacao != QLatin1String("AUTORIZADA") && !propria)
        return;
    if (situacao == QLatin1String("DENEGADA") && SemDenegadasNemInutilizadas(m_opcoes.Inicio))
        return;
    efd::TRegistroC100* C100 = bloco.RegistroC100New();
    if (situacao != QLatin1String("AUTORIZADA")) {
        C100->COD_MOD = QString::number(modelo);
        C100->SER = QString::number(NFe.Ide.serie);
        C100->COD_SIT =
            efd::StrToCodSit(situacao == QLatin1String("DENEGADA") ? QStringLiteral("04") : QStringLiteral("02"));
        C100->IND_EMIT = efd::StrToIndEmit(QStringLiteral("0"));
        C100->NUM_DOC = QString::number(NFe.Ide.nNF);
        C100->CHV_NFE = geracao::ChaveNFe(NFe);
        C100->IND_OPER = efd::StrToIndOper(QStringLiteral("1"));
        return;
    }

    // An NF-e the store issued for the operation of an NFC-e (every item of
    // CFOP 5929 or 6929) is a document of a specific rule (COD_SIT 08) that
    // books no ICMS: the NFC-e carries the debit.
    int itensDeCupom = 0;
    for (int i = 0; i < NFe.Det.Count(); ++i)
        itensDeCupom += CfopDeCupom(NFe.Det.GetItem(i)->Prod.CFOP) ? 1 : 0;
    const bool emitidaParaCupom = saida && modelo == 55 && itensDeCupom > 0 && itensDeCupom == NFe.Det.Count();

    double somaBC = 0, somaICMS = 0, somaBCST = 0, somaST = 0;
    // the ICMS-ST of the entries without its credit, booked in the goods' value
    Currency stNoValor;
    C100->IND_EMIT = efd::StrToIndEmit(propria ? QStringLiteral("0") : QStringLiteral("1"));
    // the store is never its own participant
    if (modelo != 65 && parteCnpj != m_loja.CNPJ_COMPLETO)
        C100->COD_PART = geracao::GravaParticipante(cds_0150, NFe, propria);
    C100->COD_MOD = QString::number(modelo);
    if (NFe.Ide.finNFe == nfe::TpcnFinalidadeNFe::fnComplementar)
        C100->COD_SIT = efd::StrToCodSit(QStringLiteral("06"));
    else if (NFe.Ide.dEmi >= m_dtIni)
        C100->COD_SIT = efd::StrToCodSit(NFe.Avulsa.CNPJ.isEmpty() && !emitidaParaCupom ? QStringLiteral("00")
                                                                                        : QStringLiteral("08"));
    else
        C100->COD_SIT = efd::StrToCodSit(QStringLiteral("01"));
    // a document of an earlier month (COD_SIT 01) adds nothing to the month's ICMS-ST
    const bool extemporaneo = NFe.Ide.finNFe != nfe::TpcnFinalidadeNFe::fnComplementar && NFe.Ide.dEmi < m_dtIni;
    C100->SER = QString::number(NFe.Ide.serie);
    C100->NUM_DOC = QString::number(NFe.Ide.nNF);
    C100->CHV_NFE = geracao::ChaveNFe(NFe);
    C100->DT_DOC = NFe.Ide.dEmi;
    C100->DT_E_S = NFe.Ide.dEmi;
    const auto& tot = NFe.Total.ICMSTot;
    C100->VL_DOC = tot.vNF;
    C100->VL_MERC = tot.vProd;
    C100->VL_DESC = tot.vDesc;
    C100->VL_FRT = tot.vFrete;
    C100->VL_SEG = tot.vSeg;
    C100->VL_OUT_DA = tot.vOutro;
    C100->IND_PGTO = NFe.Cobr.Dup.Count() > 0 ? efd::TIndPgto::tpPrazo : efd::TIndPgto::tpVista;
    const auto frete = NFe.Transp.modFrete;
    C100->IND_FRT = efd::StrToIndFrt(
        frete == nfe::TpcnModalidadeFrete::mfSemFrete ? QStringLiteral("9") : QString::number(static_cast<int>(frete)));
    if (modelo == 65) {
        C100->VL_IPI = Currency();
        C100->VL_PIS = Currency();
        C100->VL_COFINS = Currency();
    } else {
        C100->VL_IPI = tot.vIPI;
        C100->VL_PIS = tot.vPIS;
        C100->VL_COFINS = tot.vCOFINS;
    }
    C100->VL_PIS_ST = Currency();
    C100->VL_COFINS_ST = Currency();

    const QString crt = nfe::CRTToStr(NFe.Emit.CRT);
    const QString ufParte = propria ? NFe.Dest.EnderDest.UF : NFe.Emit.EnderEmit.UF;
    const bool outraUF = ufParte != m_loja.UF_COMPLETO;
    for (int i = 0; i < NFe.Det.Count(); ++i) {
        const nfe::TDetCollectionItem& det = *NFe.Det.GetItem(i);
        try {
            m_acomp->ProcessaEventos();
            const TIcmsDoItem item = icmsDoItem(NFe, det, entrada, propria, crt, C100->CHV_NFE);
            stNoValor += item.StNoValor;
            if (entrada && !propria && CfopCompraSt(item.Cfop) && item.VlIcms > Currency())
                somaCreditoCompraSt(det.Prod.CFOP, item);
            if (entrada && modelo != 65) {
                gravaC170(det, item, outraUF);
                if (!item.St60) {
                    somaBC = RoundABNT(somaBC + item.VlBcIcms.toDouble());
                    somaICMS = RoundABNT(somaICMS + item.VlIcms.toDouble());
                    somaBCST = RoundABNT(somaBCST + item.VlBcIcmsSt.toDouble());
                    somaST = RoundABNT(somaST + item.VlIcmsSt.toDouble());
                }
            }
            somaAoGrupo(det, item);
            // ICMS-ST per state of the other party; a party abroad ("EX")
            // is in no state
            if (!ufParte.isEmpty() && ufParte != QLatin1String("EX"))
                linhaStDaUf(ufParte);
        } catch (const TItemSemConversao& semConversao) {
            m_semConversao.Registra(semConversao.Cfop, semConversao.nItem, semConversao.Documento,
                                    semConversao.Emitente);
        } catch (const std::exception& e) {
            if (platform::EhConexaoPerdida(e))
                throw;
            throw TErroItem{C100->CHV_NFE, geracao::CausaDoErro(e)};
        }
    }

    // The last item tells the operation, and whether an issued document
    // (not a return) adds its ICMS to the debits.
    if (NFe.Det.Count() > 0) {
        const bool devolucao = CfopDevolucao(NFe.Det.GetItem(NFe.Det.Count() - 1)->Prod.CFOP);
        C100->IND_OPER = efd::StrToIndOper(entrada || devolucao ? QStringLiteral("0") : QStringLiteral("1"));
        if (saida && !devolucao && !emitidaParaCupom)
            sVL_TOT_DEBITOS += tot.vICMS.toDouble();
    }
    // a document without items has no party's state: its totals are
    // written as those of another state
    const bool outraUFDoDocumento = NFe.Det.Count() > 0 ? outraUF : !m_loja.UF_COMPLETO.isEmpty();
    for (const TGrupoC190& g : m_gruposC190) {
        efd::TRegistroC190* C190 = bloco.RegistroC190New();
        const auto valor = [](double v) { return Currency::fromDouble(v); };
        C190->CST_ICMS = g.CST_ICMS;
        C190->CFOP = g.CFOP;
        C190->ALIQ_ICMS = valor(g.ALIQ_ICMS);
        C190->VL_ICMS = emitidaParaCupom ? Currency() : valor(g.VL_ICMS);
        C190->VL_OPR = valor(g.VL_OPR);
        C190->VL_BC_ICMS = emitidaParaCupom ? Currency() : valor(g.VL_BC_ICMS);
        C190->VL_BC_ICMS_ST = outraUFDoDocumento ? valor(g.VL_BC_ICMS_ST) : Currency();
        C190->VL_ICMS_ST = outraUFDoDocumento ? valor(g.VL_ICMS_ST) : Currency();
        C190->VL_RED_BC = valor(g.VL_RED_BC);
        C190->VL_IPI = valor(g.VL_IPI);
        // by the participant's state: an NFC-e has none
        if (!extemporaneo && modelo != 65 && NFe.Det.Count() > 0 && !ufParte.isEmpty() &&
            ufParte != QLatin1String("EX"))
            somaStDoGrupo(ufParte, C190->CFOP, Currency(C190->VL_ICMS_ST).toDouble());
        sVL_TOT_CREDITOS_NOVO = RoundABNT(sVL_TOT_CREDITOS_NOVO + Currency(C190->VL_ICMS).toDouble());
    }
    if (!entrada) {
        C100->VL_BC_ICMS = emitidaParaCupom ? Currency() : tot.vBC;
        C100->VL_ICMS = emitidaParaCupom ? Currency() : tot.vICMS;
        C100->VL_BC_ICMS_ST = outraUFDoDocumento ? tot.vBCST : Currency();
        C100->VL_ICMS_ST = outraUFDoDocumento ? tot.vST : Currency();
    } else {
        C100->VL_MERC = tot.vProd + stNoValor;
        C100->VL_BC_ICMS = somaBC;
        C100->VL_ICMS = somaICMS;
        C100->VL_BC_ICMS_ST = outraUFDoDocumento ? Currency(somaBCST) : Currency();
        C100->VL_ICMS_ST = outraUFDoDocumento ? Currency(somaST) : Currency();
    }
    gravaC101(NFe, *C100, propria, ufParte);
    if (emitidaParaCupom)
        confereCupomReferido(NFe, C100->CHV_NFE);
    else if (saida && modelo == 55 && itensDeCupom > 0)
        log(QStringLiteral("- "),
            QStringLiteral("Atenção! A NF-e %1 tem itens de CFOP 5929/6929 (emitida para operação já documentada por "
                           "NFC-e) ao lado de itens de outros CFOP: foi escriturada como documento regular, com o ICMS "
                           "de todos os itens no débito do mês. Confira se o ICMS desses itens já está na NFC-e da "
                           "operação.")
                .arg(nfe::IdentificaDocumento(NFe, C100->CHV_NFE)));
}

void TGeracaoICMSIPI::confereCupomReferido(const nfe::TNFe& NFe, const QString& chave) {
    const QString documento = nfe::IdentificaDocumento(NFe, chave);
    const QString escriturada =
        QStringLiteral("A NF-e %1, de CFOP 5929/6929, foi escriturada com COD_SIT 08 e sem ICMS (o débito é o da NFC-e "
                       "da operação)")
            .arg(documento);
    QStringList cupons;
    for (int i = 0; i < NFe.Ide.NFref.Count(); ++i) {
        const QString ref = NFe.Ide.NFref.GetItem(i)->refNFe.trimmed();
        // the model of a key is at its positions 21-22
        if (ref.size() == 44 && ref.mid(20, 2) == QLatin1String("65") && !cupons.contains(ref))
            cupons << ref;
    }
    if (cupons.isEmpty()) {
        log(QStringLiteral("- "), QStringLiteral("Atenção! %1, mas não referencia (refNFe) a NFC-e dessa operação: "
                                                 "confira se o ICMS da operação está debitado em outro documento.")
                                      .arg(escriturada));
        return;
    }
    const importacao::TTabelaImportada tabela(m_db);
    for (const QString& cupom : std::as_const(cupons)) {
        bool autorizada = false;
        for (const importacao::TLinhaImportada& l : tabela.ProcuraChave(cupom, m_loja.COD_LOJA))
            autorizada = autorizada || l.Situacao == QLatin1String("AUTORIZADA");
        if (!autorizada)
            log(QStringLiteral("- "),
                QStringLiteral(
                    "Atenção! %1, mas a NFC-e que ela referencia, número %2 da série %3 (chave %4), não está "
                    "entre as NFC-e autorizadas gravadas da loja: o ICMS da operação não é debitado em "
                    "nenhum documento. Importe a NFC-e com \"Importar XML NF-e/NFC-e Saída\" e gere o "
                    "arquivo novamente.")
                    .arg(escriturada, QString::number(cupom.mid(25, 9).toLongLong()),
                         QString::number(cupom.mid(22, 3).toInt()), cupom));
    }
}

TGeracaoICMSIPI::TIcmsDoItem TGeracaoICMSIPI::icmsDoItem(const nfe::TNFe& NFe, const nfe::TDetCollectionItem& det,
                                                         bool entrada, bool propria, const QString& crt,
                                                         const QString& chave) const {
    const auto& prod = det.Prod;
    const auto& icms = det.Imposto.ICMS;
    TIcmsDoItem item;
    // A received item books the CFOP the store converts the supplier's to;
    // one of the store's own documents keeps its own.
    item.Cfop = prod.CFOP;
    if (entrada && !propria) {
        item.Cfop = m_conversoes->CfopEntrada.Valor(prod.CFOP);
        if (item.Cfop.isEmpty() || item.Cfop == QLatin1String("0"))
            throw TItemSemConversao{prod.CFOP, prod.nItem, nfe::IdentificaDocumento(NFe, chave), NFe.Emit.CNPJCPF};
    }
    // the code a conversion row books for a supplier's CFOP (an item of the
    // store's own documents keeps its own)
    QString cst = entrada && !propria ? m_conversoes->CstIcms.Valor(prod.CFOP) : QString();
    if (cst.isEmpty()) {
        if (crt != QLatin1String("1"))
            cst = nfe::CSTICMSToStr(icms.CST);
        else if (icms.CSOSN != nfe::TpcnCSOSNIcms::csosn101 && icms.CSOSN != nfe::TpcnCSOSNIcms::csosn102)
            cst = nfe::CSOSNIcmsToStr(icms.CSOSN);
        else
            cst = m_loja.TRIBUTACAO_COMPLETO != 0 ? QStringLiteral("90") : QStringLiteral("900");
    }
    item.St60 = EhCst60(cst);
    const bool reducao = cst.size() == 2 && CstReducao(cst);
    item.Cst = CstComOrigem(icms.orig, cst);
    if (!item.St60) {
        item.VlBcIcms = icms.vBC;
        item.AliqIcms = icms.pICMS;
        item.VlIcms = icms.vICMS;
        item.VlBcIcmsSt = icms.vBCST;
        item.VlIcmsSt = icms.vICMSST;
    }
    // An entry books the ICMS-ST charged by its supplier only where the
    // store may credit it; otherwise (code 60 among them) the ST is part of
    // the goods' cost, in their value, and no ST amount is written.
    if (entrada && (item.St60 || !CfopComCreditoSt(item.Cfop))) {
        item.StSemCredito = !item.St60;
        item.StNoValor = icms.vICMSST;
        item.VlBcIcmsSt = Currency();
        item.VlIcmsSt = Currency();
    }

    // analytic group of the item: an item of CFOP 1556 or 2556 with code 60
    // and rate 0 joins the group of its code with rate 20
    QString aliquota = TextoAliquota(icms.pICMS.toDouble());
    if (item.St60 && aliquota == QLatin1String("0") &&
        (item.Cfop == QLatin1String("1556") || item.Cfop == QLatin1String("2556")))
        aliquota = QStringLiteral("20");
    item.Grupo = item.Cfop + QLatin1Char('|') + item.Cst + QLatin1Char('|') + aliquota;
    // the operation's value with the accessory expenses, ST and IPI, as the
    // document's total counts it
    const Currency acessorias = prod.vProd + prod.vFrete + prod.vSeg + prod.vOutro;
    item.VlOpr = (acessorias + icms.vICMSST + icms.vFCPST + det.Imposto.IPI.vIPI - prod.vDesc).toDouble();
    // what the base reduction left out of the base
    item.VlRedBC = reducao ? (acessorias - prod.vDesc - icms.vBC).toDouble() : 0.0;
    return item;
}

void TGeracaoICMSIPI::gravaC170(const nfe::TDetCollectionItem& det, const TIcmsDoItem& item, bool outraUF) {
    const auto& prod = det.Prod;
    const auto& imposto = det.Imposto;
    const std::array<QString, 3> cstEntrada = m_conversoes->CstEntrada.Valor(
        nfe::CSTIPIToStr(imposto.IPI.CST) + QLatin1Char('|') + nfe::CSTPISToStr(imposto.PIS.CST) + QLatin1Char('|') +
        nfe::CSTCOFINSToStr(imposto.COFINS.CST));
    efd::TRegistroC170* C170 = m_sped->Bloco_C()->RegistroC170New();
    C170->NUM_ITEM = QString::number(prod.nItem);
    C170->COD_ITEM = prod.cProd + QStringLiteral("_C") + geracao::DigitosDescricao(prod.xProd);
    C170->DESCR_COMPL = platform::RemoverTracoEmPe(prod.xProd);
    C170->QTD = prod.qCom.toDouble();
    C170->UNID = prod.uCom;
    C170->VL_ITEM = prod.vProd + item.StNoValor;
    C170->VL_DESC = prod.vDesc;
    C170->IND_MOV = efd::TIndMovFisica::mfSim;
    C170->CST_ICMS = item.Cst;
    C170->CFOP = item.Cfop;
    if (!item.St60) {
        C170->VL_BC_ICMS = item.VlBcIcms;
        C170->ALIQ_ICMS = item.AliqIcms;
        C170->VL_ICMS = item.VlIcms;
        C170->VL_BC_ICMS_ST = outraUF ? item.VlBcIcmsSt : Currency();
        C170->VL_ICMS_ST = outraUF ? item.VlIcmsSt : Currency();
        C170->ALIQ_ST = item.StSemCredito ? Currency() : imposto.ICMS.pICMSST;
    }
    C170->IND_APUR = efd::TApuracaoIPI::iaMensal;
    C170->CST_IPI = cstEntrada[0];
    C170->VL_BC_IPI = imposto.IPI.vBC;
    C170->ALIQ_IPI = imposto.IPI.pIPI;
    C170->VL_IPI = imposto.IPI.vIPI;
    C170->CST_PIS = cstEntrada[1];
    C170->VL_BC_PIS = imposto.PIS.vBC;
    C170->ALIQ_PIS_PERC = imposto.PIS.pPIS;
    C170->VL_PIS = imposto.PIS.vPIS;
    C170->CST_COFINS = cstEntrada[2];
    C170->VL_BC_COFINS = imposto.COFINS.vBC;
    C170->ALIQ_COFINS_PERC = imposto.COFINS.pCOFINS;
    C170->VL_COFINS = imposto.COFINS.vCOFINS;
}

void TGeracaoICMSIPI::somaAoGrupo(const nfe::TDetCollectionItem& det, const TIcmsDoItem& item) {
    const double vIPI = det.Imposto.IPI.vIPI.toDouble();
    // a document's items fall in a few groups: the earliest of the same key
    const auto g = std::find_if(m_gruposC190.begin(), m_gruposC190.end(),
                                [&](const TGrupoC190& grupo) { return grupo.Chave == item.Grupo; });
    if (g == m_gruposC190.end()) {
        TGrupoC190& novo = m_gruposC190.emplace_back();
        novo.Chave = item.Grupo.left(kLarguraChaveDoGrupo);
        novo.CST_ICMS = item.Cst.left(kLarguraCodigoDoGrupo);
        novo.CFOP = item.Cfop.left(kLarguraCodigoDoGrupo);
        novo.ALIQ_ICMS = item.AliqIcms.toDouble();
        novo.VL_OPR = item.VlOpr;
        novo.VL_RED_BC = item.VlRedBC;
        novo.VL_BC_ICMS = item.VlBcIcms.toDouble();
        novo.VL_BC_ICMS_ST = item.VlBcIcmsSt.toDouble();
        novo.VL_ICMS = item.VlIcms.toDouble();
        novo.VL_ICMS_ST = item.VlIcmsSt.toDouble();
        novo.VL_IPI = vIPI;
        return;
    }
    g->CST_ICMS = item.Cst.left(kLarguraCodigoDoGrupo);
    g->CFOP = item.Cfop.left(kLarguraCodigoDoGrupo);
    g->VL_OPR += item.VlOpr;
    g->VL_RED_BC += item.VlRedBC;
    if (!item.St60) {
        g->VL_BC_ICMS += item.VlBcIcms.toDouble();
        g->VL_BC_ICMS_ST += item.VlBcIcmsSt.toDouble();
        g->VL_ICMS += item.VlIcms.toDouble();
        g->VL_ICMS_ST += item.VlIcmsSt.toDouble();
        g->ALIQ_ICMS = item.AliqIcms.toDouble();
    } else {
        // an item of ICMS charged before empties the group's own amounts
        g->VL_BC_ICMS = g->VL_BC_ICMS_ST = g->VL_ICMS = g->VL_ICMS_ST = g->ALIQ_ICMS = 0.0;
    }
    g->VL_IPI += vIPI;
}

int TGeracaoICMSIPI::linhaStDaUf(const QString& uf) {
    const TColunasE200& c = m_colE200;
    int e = CdsE200.Locate(uf);
    if (e < 0) {
        e = CdsE200.Append();
        CdsE200.SetValue(e, c.UF, uf);
        for (const int col : {c.VL_DEVOL_ST, c.VL_RESSARC_ST, c.VL_OUT_CRED_ST, c.VL_RETENCAO_ST})
            CdsE200.SetValue(e, col, 0.0);
    }
    CdsE200.SetValue(e, c.DT_INI, m_opcoes.Inicio);
    CdsE200.SetValue(e, c.DT_FIN, m_opcoes.Final);
    return e;
}

void TGeracaoICMSIPI::somaStDoGrupo(const QString& uf, const QString& cfop, double vlIcmsSt) {
    const TColunasE200& c = m_colE200;
    int col = -1;
    if (cfop.startsWith(QLatin1Char('5')) || cfop.startsWith(QLatin1Char('6')))
        col = c.VL_RETENCAO_ST;
    else if (CfopDevolucaoSt(cfop))
        col = c.VL_DEVOL_ST;
    else if (cfop == QLatin1String("1603") || cfop == QLatin1String("2603"))
        col = c.VL_RESSARC_ST;
    else if (cfop.startsWith(QLatin1Char('1')) || cfop.startsWith(QLatin1Char('2')))
        col = c.VL_OUT_CRED_ST;
    if (col < 0 || vlIcmsSt == 0)
        return;
    const int e = linhaStDaUf(uf);
    CdsE200.SetValue(e, col, platform::RoundABNT(CdsE200.AsFloat(e, col) + vlIcmsSt));
}

void TGeracaoICMSIPI::somaCreditoCompraSt(const QString& cfopFornecedor, const TIcmsDoItem& item) {
    TCreditoCompraSt& r = m_creditoCompraSt[cfopFornecedor];
    r.CfopEntrada = item.Cfop;
    r.CstIcms = m_conversoes->CstIcms.Valor(cfopFornecedor);
    r.Valor = RoundABNT(r.Valor + item.VlIcms.toDouble());
}

void TGeracaoICMSIPI::avisaCreditoCompraSt() {
    QStringList cfops = m_creditoCompraSt.keys();
    cfops.sort();
    for (const QString& cfop : std::as_const(cfops)) {
        const TCreditoCompraSt& r = m_creditoCompraSt.value(cfop);
        log(QStringLiteral("- "),
            QStringLiteral("Atenção! A linha de sped_cfopconversao do CFOP %1 (entrada %2, CST_ICMS %3) escritura "
                           "compras para revenda com substituição tributária com crédito de ICMS: %4 creditados no "
                           "mês. Quem compra mercadoria com o ICMS retido por substituição não tem esse crédito: "
                           "confira a linha (com CST_ICMS 60 a compra é escriturada sem crédito).")
                .arg(cfop, r.CfopEntrada,
                     r.CstIcms.isEmpty() ? QStringLiteral("vazio, que mantém o CST do fornecedor") : r.CstIcms,
                     geracao::TextoValor(r.Valor)));
    }
}

} // namespace icms_ipi
