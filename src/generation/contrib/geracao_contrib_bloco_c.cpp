// Block C of the EFD-Contribuições file in the detailed regimes: one C100 per
// stored NF-e/NFC-e of the period with its items (C170 of received documents
// and returns, C170 groups of issued NF-e, C175 groups of issued NFC-e) and
// the participants for 0150; then the sales by item of the issued NF-e
// (C180) and, for a Lucro Real store, the purchases grouped by product (C190).

#include "geracao_pis_cofins.h"

#include "generation/comum/conversoes.h"
#include "generation/comum/participante.h"
#include "generation/icms_ipi/geracao_consultas.h"
#include "nfe/nfe_conversao.h"
#include "nfe/notasfiscais.h"

#include <QHash>
#include <QSqlQuery>
#include <vector>

namespace pis_cofins {

using platform::Currency;

// The four look-ups of the block, read once per run: the entry CFOP of an
// exit CFOP (empty for a null one) and each entry code by its exit code alone.
struct TGeracaoPisCofins::TConversoesBlocoC {
    geracao::TMapaConversao<> Cfop;
    geracao::TMapaConversao<> CstIpi;
    geracao::TMapaConversao<> CstPis;
    geracao::TMapaConversao<> CstCofins;
};

namespace {

const QString kAutorizada = QStringLiteral("AUTORIZADA");

bool CfopDevolucao(const QString& cfop) {
    return cfop == QLatin1String("1202") || cfop == QLatin1String("2202") || cfop == QLatin1String("1411") ||
           cfop == QLatin1String("2411");
}

bool CfopEspecial(const QString& cfop) {
    return cfop == QLatin1String("1556") || cfop == QLatin1String("2556") || cfop == QLatin1String("1551") ||
           cfop == QLatin1String("2551");
}

// The member of an enumeration whose code is `codigo`, or `padrao`.
template <typename E> E MembroDoCodigo(const QString& codigo, QString (*texto)(E), E ultimo, E padrao) {
    static const QHash<QString, E> membros = [&] {
        QHash<QString, E> m;
        for (int i = 0; i <= static_cast<int>(ultimo); ++i)
            m.insert(texto(static_cast<E>(i)), static_cast<E>(i));
        return m;
    }();
    return membros.value(codigo, padrao);
}

contrib::TCstIcms CstIcms(const QString& codigo) {
    return MembroDoCodigo(codigo, &contrib::CstIcmsToStr,
                          contrib::TCstIcms::sticmsTributacaoMonofasicaCombustiveisCobradoAnteriormente,
                          contrib::TCstIcms::sticmsNenhum);
}

// The ICMS code of a direct C170: the taxation code of a regular issuer, the
// CSOSN of a Simples Nacional one; a code outside the lists stays empty.
contrib::TCstIcms CstIcmsDoItem(const nfe::TNFe& NFe, const nfe::TDetCollectionItem& det) {
    const auto& icms = det.Imposto.ICMS;
    if (nfe::CRTToStr(NFe.Emit.CRT) != QLatin1String("1")) {
        static const QStringList codigos{QStringLiteral("00"), QStringLiteral("10"), QStringLiteral("20"),
                                         QStringLiteral("40"), QStringLiteral("41"), QStringLiteral("60"),
                                         QStringLiteral("70"), QStringLiteral("90")};
        const QString c = nfe::CSTICMSToStr(icms.CST);
        return codigos.contains(c) ? CstIcms(QLatin1Char('0') + c) : contrib::TCstIcms::sticmsNenhum;
    }
    static const QStringList csosn{QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("103"),
                                   QStringLiteral("201"), QStringLiteral("202"), QStringLiteral("203"),
                                   QStringLiteral("300"), QStringLiteral("400"), QStringLiteral("500"),
                                   QStringLiteral("900")};
    const QString c = nfe::CSOSNIcmsToStr(icms.CSOSN);
    return csosn.contains(c) ? CstIcms(c) : contrib::TCstIcms::sticmsNenhum;
}

contrib::TCstIpi CstIpiDireto(const QString& convertido) {
    static const QStringList codigos{QStringLiteral("00"), QStringLiteral("01"), QStringLiteral("02"),
                                     QStringLiteral("03"), QStringLiteral("04"), QStringLiteral("05"),
                                     QStringLiteral("49")};
    if (!codigos.contains(convertido))
        return contrib::TCstIpi::stipiEntradaRecuperacaoCredito;
    return MembroDoCodigo(convertido, &contrib::CstIpiToStr, contrib::TCstIpi::stipiOutrasSaidas,
                          contrib::TCstIpi::stipiEntradaRecuperacaoCredito);
}

// The PIS/COFINS position of a direct C170's converted code ("74" books as
// "08"); any other code is the first member, "01".
int PosicaoDireta(const QString& convertido) {
    static const QStringList codigos{
        QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("04"), QStringLiteral("05"), QStringLiteral("06"),
        QStringLiteral("07"), QStringLiteral("08"), QStringLiteral("09"), QStringLiteral("70"), QStringLiteral("71"),
        QStringLiteral("72"), QStringLiteral("73"), QStringLiteral("98"), QStringLiteral("99")};
    const QString c = convertido == QLatin1String("74") ? QStringLiteral("08") : convertido;
    return TGeracaoPisCofins::PosicaoCst(c, codigos).value_or(0);
}

// The codes an issued document's groups map to a position; another code
// leaves the group's position unset.
const QStringList& CodigosDosGrupos() {
    static const QStringList codigos{QStringLiteral("49"), QStringLiteral("01"), QStringLiteral("02"),
                                     QStringLiteral("03"), QStringLiteral("04"), QStringLiteral("05"),
                                     QStringLiteral("06"), QStringLiteral("07"), QStringLiteral("08"),
                                     QStringLiteral("98"), QStringLiteral("99")};
    return codigos;
}

// The PIS/COFINS position of a purchase group; any other code is "01".
int PosicaoCompra(const QString& codigo) {
    static const QStringList codigos{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("04"),
                                     QStringLiteral("05"), QStringLiteral("06"), QStringLiteral("07"),
                                     QStringLiteral("70"), QStringLiteral("71"), QStringLiteral("72"),
                                     QStringLiteral("73"), QStringLiteral("98"), QStringLiteral("99")};
    return TGeracaoPisCofins::PosicaoCst(codigo, codigos).value_or(0);
}

QVariant Numero(const Currency& v) {
    return QVariant::fromValue(v);
}

// A group row's column, added to or set.
void AdicionaColuna(platform::TWorkTable& t, int linha, const char* coluna, double v) {
    const QString c = QString::fromLatin1(coluna);
    t.SetValue(linha, c, t.AsFloat(linha, c) + v);
}

// The position kept in a group row, or a failure naming the group's codes.
int PosicaoDoGrupo(const platform::TWorkTable& t, int linha, const char* coluna) {
    const QString texto = t.AsString(linha, QString::fromLatin1(coluna));
    if (texto.isEmpty()) {
        const QString chave = t.AsString(linha, QStringLiteral("CHAVE"));
        throw platform::Exception(
            QStringLiteral("o grupo do CFOP %1 tem os códigos PIS %2 e COFINS %3, que não formam grupo no bloco C")
                .arg(t.AsString(linha, QStringLiteral("CFOP")), chave.mid(chave.size() - 4, 2), chave.right(2)));
    }
    return texto.toInt();
}

// One C191 or C195: a supplier's purchases of a product under one code, CFOP and rate.
struct TCompra {
    QString CNPJ_CPF_PART;
    int CST = 0;
    int CFOP = 0;
    Currency ALIQ;
    double VL_ITEM = 0;
    double VL_DESC = 0;
    double VL_BC = 0;
    double VL = 0;
    QString COD_CTA;
};

class TComprasDoProduto {
public:
    TCompra& Grupo(const QString& cnpj, int cst, int cfop, const Currency& aliq) {
        const QString chave = cnpj + QLatin1Char('|') + QString::number(cst) + QLatin1Char('|') +
                              QString::number(cfop) + QLatin1Char('|') + aliq.toString();
        auto it = m_indices.constFind(chave);
        if (it != m_indices.constEnd())
            return m_grupos[*it];
        m_indices.insert(chave, static_cast<int>(m_grupos.size()));
        TCompra g;
        g.CNPJ_CPF_PART = cnpj;
        g.CST = cst;
        g.CFOP = cfop;
        g.ALIQ = aliq;
        m_grupos.push_back(g);
        return m_grupos.back();
    }
    const std::vector<TCompra>& Grupos() const { return m_grupos; }

private:
    QHash<QString, int> m_indices;
    std::vector<TCompra> m_grupos;
};

// The fields C181 and C185 share: the item's CFOP, value and discount.
void PreencheVenda(contrib::TCamposVendaConsolidada& r, const nfe::TDetCollectionItem& det) {
    r.CFOP = det.Prod.CFOP;
    r.VL_ITEM = det.Prod.vProd;
    r.VL_DESC = Numero(det.Prod.vDesc);
}

// The fields C191 and C195 share: the supplier, CFOP, value and discount of a purchase group.
void PreencheCompra(contrib::TCamposCompraConsolidada& r, const TCompra& g) {
    r.CNPJ_CPF_PART = g.CNPJ_CPF_PART;
    r.CFOP = g.CFOP;
    r.VL_ITEM = Currency::fromDouble(g.VL_ITEM);
    r.VL_DESC = Numero(Currency::fromDouble(g.VL_DESC));
}

void SomaCompra(TCompra& g, double item, double desc, double base, double valor, const QString& conta) {
    g.VL_ITEM += item;
    g.VL_DESC += desc;
    g.VL_BC += base;
    g.VL += valor;
    g.COD_CTA = conta;
}

} // namespace

void TGeracaoPisCofins::Gera_Bloco_C() {
    cds_0150.EmptyDataSet();
    TConversoesBlocoC conversoes;
    QSqlQuery c = icms_ipi::AbreConsulta(
        m_db, QStringLiteral("SELECT CfopSaida, COALESCE(CfopEntrada, '') FROM sped_cfopconversao ORDER BY ID"));
    while (c.next())
        conversoes.Cfop.Adiciona(c.value(0).toString().trimmed(), c.value(1).toString().trimmed());
    c = icms_ipi::AbreConsulta(m_db, QStringLiteral("SELECT CST_IPI_SAIDA, CST_IPI_ENTRADA, CST_PIS_SAIDA, "
                                                    "CST_PIS_ENTRADA, CST_COFINS_SAIDA, CST_COFINS_ENTRADA FROM "
                                                    "sped_cst_conversao ORDER BY ID"));
    while (c.next()) {
        const auto texto = [&](int i) { return c.value(i).toString().trimmed(); };
        conversoes.CstIpi.Adiciona(texto(0), texto(1));
        conversoes.CstPis.Adiciona(texto(2), texto(3));
        conversoes.CstCofins.Adiciona(texto(4), texto(5));
    }

    contrib::TBloco_C& bloco = *m_sped->Bloco_C();
    bloco.RegistroC001New()->IND_MOV = contrib::TIndMov::imComDados;
    contrib::TRegistroC010* C010 = bloco.RegistroC010New();
    C010->CNPJ = m_loja.CNPJ_COMPLETO;
    C010->IND_ESCRI = contrib::TIndEscrituracao::IndEscriConsolidado;
    ZeraTotais();

    const QString filtro = QStringLiteral(" FROM sped_nfe_nfce_nfse_importada WHERE ") + FiltroPeriodo() +
                           QStringLiteral(" AND Modelo <> '98'");
    const QVariantMap params = ParametrosPeriodo();
    CdsItensSped.EmptyDataSet();
    QSqlQuery q = icms_ipi::AbreComProgresso(m_db, *m_acomp, QStringLiteral("Origem, Modelo, XML, Situacao, Numero"),
                                             filtro, params);
    while (q.next()) {
        m_acomp->ProcessaEventos();
        const QString origem = q.value(0).toString();
        nfe::TNotasFiscais& lista = CarregaNFe(q.value(2), q.value(1).toString(), q.value(4).toString());
        for (int i = 0; i < lista.Count(); ++i) {
            const nfe::TNFe& NFe = lista.GetItem(i)->NFe;
            try {
                trataDocumentoC(NFe, origem, q.value(3).toString(), conversoes);
            } catch (const EDocumentoGeracao&) {
                throw;
            } catch (const std::exception& e) {
                // the run stops here: the cause in the log, the document in the message
                log(QStringLiteral("- "), icms_ipi::CausaDoErro(e));
                throw EDocumentoGeracao(QStringLiteral("Erro na NF-e/NFC-e - ORGEM:  ") + origem +
                                        QStringLiteral(" - Número:  ") + QString::number(NFe.Ide.nNF));
            }
        }
        m_acomp->AvancaProgresso();
    }
    m_acomp->EscondeProgresso();
    Gera_Vendas_Por_Item();
    Gera_Compras_Por_Item(conversoes);
}

void TGeracaoPisCofins::trataDocumentoC(const nfe::TNFe& NFe, const QString& origem, const QString& situacao,
                                        const TConversoesBlocoC& conversoes) {
    contrib::TBloco_C& bloco = *m_sped->Bloco_C();
    const bool saida = origem == QLatin1String("Saida");
    const int modelo = NFe.Ide.modelo;
    contrib::TRegistroC100* C100 = bloco.RegistroC100New();
    if (situacao != kAutorizada) {
        C100->COD_MOD = QString::number(modelo);
        C100->SER = QString::number(NFe.Ide.serie);
        C100->COD_SIT = contrib::StrToCodSit(QStringLiteral("02"));
        C100->IND_EMIT = contrib::TEmitente::edEmissaoPropria;
        C100->NUM_DOC = QString::number(NFe.Ide.nNF);
        C100->CHV_NFE = icms_ipi::ChaveNFe(NFe);
        C100->IND_OPER = contrib::TIndTipoOper::tpSaidaPrestacao;
        return;
    }

    CdsItensSped_C175.EmptyDataSet();
    CdsItensSped_C170.EmptyDataSet();
    C100->IND_EMIT = saida ? contrib::TEmitente::edEmissaoPropria : contrib::TEmitente::edTerceiros;
    if (modelo != 65) {
        C100->COD_PART = saida ? NFe.Dest.CNPJCPF : NFe.Emit.CNPJCPF;
        geracao::GravaParticipante(cds_0150, NFe, saida);
    }
    C100->COD_MOD = QString::number(modelo);
    if (NFe.Ide.dEmi >= m_dtIni)
        C100->COD_SIT = contrib::StrToCodSit(NFe.Avulsa.CNPJ.isEmpty() ? QStringLiteral("00") : QStringLiteral("08"));
    else
        C100->COD_SIT = contrib::StrToCodSit(QStringLiteral("01"));
    C100->SER = QString::number(NFe.Ide.serie);
    C100->NUM_DOC = QString::number(NFe.Ide.nNF);
    C100->CHV_NFE = icms_ipi::ChaveNFe(NFe);
    C100->DT_DOC = NFe.Ide.dEmi;
    C100->DT_E_S = NFe.Ide.dSaiEnt > 0 ? NFe.Ide.dSaiEnt : NFe.Ide.dEmi;
    const auto& tot = NFe.Total.ICMSTot;
    C100->VL_DOC = tot.vProd - tot.vDesc;
    C100->IND_PGTO = NFe.Cobr.Dup.Count() == 0 ? contrib::TIndPgto::tpVista : contrib::TIndPgto::tpPrazo;
    C100->VL_DESC = tot.vDesc;
    C100->VL_ABAT_NT = Currency();
    C100->VL_MERC = tot.vProd;
    const auto frete = NFe.Transp.modFrete;
    C100->IND_FRT = contrib::StrToIndFrt(
        frete == nfe::TpcnModalidadeFrete::mfSemFrete ? QStringLiteral("9") : QString::number(static_cast<int>(frete)));
    C100->VL_FRT = tot.vFrete;
    C100->VL_SEG = tot.vSeg;
    C100->VL_OUT_DA = tot.vOutro;
    C100->VL_BC_ICMS = tot.vBC;
    C100->VL_ICMS = tot.vICMS;
    C100->VL_BC_ICMS_ST = tot.vBCST;
    C100->VL_ICMS_ST = tot.vST;
    C100->VL_IPI = tot.vIPI;
    C100->VL_PIS = tot.vPIS;
    C100->VL_COFINS = tot.vCOFINS;
    C100->VL_PIS_ST = Currency();
    C100->VL_COFINS_ST = Currency();
    C100->IND_OPER = contrib::TIndTipoOper::tpEntradaAquisicao;

    for (int i = 0; i < NFe.Det.Count(); ++i) {
        m_acomp->ProcessaEventos();
        const nfe::TDetCollectionItem& det = *NFe.Det.GetItem(i);
        const auto& prod = det.Prod;
        const auto& imp = det.Imposto;
        // every item overwrites it: the last one decides the document's
        C100->IND_OPER = saida && !CfopDevolucao(prod.CFOP) ? contrib::TIndTipoOper::tpSaidaPrestacao
                                                            : contrib::TIndTipoOper::tpEntradaAquisicao;
        const bool saidaAgrupada = C100->IND_OPER == contrib::TIndTipoOper::tpSaidaPrestacao;
        if (!saidaAgrupada) {
            // A received item books the entry CFOP of its conversion; a return
            // of an issued document already bears an entry CFOP of its own.
            QString cfop = prod.CFOP;
            if (!saida) {
                cfop = conversoes.Cfop.Valor(prod.CFOP);
                if (cfop.isEmpty())
                    throw EDocumentoGeracao(geracao::MensagemCfopSemConversao(
                        prod.CFOP, prod.nItem, icms_ipi::IdentificaDocumento(NFe, C100->CHV_NFE), NFe.Emit.CNPJCPF));
            }
            const auto& icms = imp.ICMS;
            contrib::TRegistroC170* C170 = bloco.RegistroC170New();
            C170->NUM_ITEM = QString::number(prod.nItem);
            C170->COD_ITEM = CodigoItem(prod.cProd, prod.xProd);
            C170->DESCR_COMPL = TextoCampo(prod.xProd);
            C170->QTD = prod.qCom.toDouble();
            C170->UNID = prod.uCom;
            C170->VL_ITEM = prod.vProd;
            C170->VL_DESC = prod.vDesc;
            C170->IND_MOV = contrib::TIndMovFisica::mfSim;
            C170->CST_ICMS = CstIcmsDoItem(NFe, det);
            C170->CFOP = cfop;
            C170->VL_BC_ICMS = icms.vBC;
            C170->ALIQ_ICMS = icms.pICMS;
            C170->VL_ICMS = icms.vICMS;
            C170->VL_BC_ICMS_ST = icms.vBCST;
            C170->ALIQ_ST = icms.pICMSST;
            C170->VL_ICMS_ST = icms.vICMSST;
            C170->IND_APUR = contrib::TApuracaoIPI::iaMensal;
            C170->CST_IPI = CstIpiDireto(conversoes.CstIpi.Valor(nfe::CSTIPIToStr(imp.IPI.CST)));
            C170->VL_BC_IPI = imp.IPI.vBC;
            C170->ALIQ_IPI = imp.IPI.pIPI;
            C170->VL_IPI = imp.IPI.vIPI;
            C170->CST_PIS = CstPisDaPosicao(PosicaoDireta(conversoes.CstPis.Valor(nfe::CSTPISToStr(imp.PIS.CST))));
            C170->VL_BC_PIS = Numero(Currency());
            C170->ALIQ_PIS_PERC = Numero(imp.PIS.pPIS);
            C170->VL_PIS = Numero(imp.PIS.vPIS);
            C170->CST_COFINS =
                CstCofinsDaPosicao(PosicaoDireta(conversoes.CstCofins.Valor(nfe::CSTCOFINSToStr(imp.COFINS.CST))));
            C170->VL_BC_COFINS = Numero(Currency());
            C170->ALIQ_COFINS_PERC = Numero(imp.COFINS.pCOFINS);
            C170->VL_COFINS = Numero(imp.COFINS.vCOFINS);
            C170->COD_CTA = ContaDoRegistro();
            continue;
        }

        // the item's group of the issued document
        const QString pis = nfe::CSTPISToStr(imp.PIS.CST);
        const QString cofins = nfe::CSTCOFINSToStr(imp.COFINS.CST);
        const QString chave = prod.CFOP + QString::number(NFe.Ide.nNF) + pis + cofins;
        const double valor = (prod.vProd - prod.vDesc).toDouble();
        platform::TWorkTable& grupos = modelo == 65 ? CdsItensSped_C175 : CdsItensSped_C170;
        int g = grupos.Locate(chave);
        if (g < 0) {
            g = grupos.Append();
            grupos.SetValue(g, QStringLiteral("CHAVE"), chave);
        }
        grupos.SetValue(g, QStringLiteral("CFOP"), prod.CFOP);
        if (const auto p = PosicaoCst(pis, CodigosDosGrupos()))
            grupos.SetValue(g, QStringLiteral("CST_PIS"), QString::number(*p));
        if (const auto p = PosicaoCst(cofins, CodigosDosGrupos()))
            grupos.SetValue(g, QStringLiteral("CST_COFINS"), QString::number(*p));
        if (modelo == 65) {
            AdicionaColuna(grupos, g, "VALOR_OPERACAO", valor);
            grupos.SetValue(g, QStringLiteral("COD_CTA"), ContaDoRegistro());
            grupos.SetValue(g, QStringLiteral("INFO_COMPL"), QString::number(NFe.Ide.nNF));
            grupos.SetValue(g, QStringLiteral("ALIQ_PIS"), imp.PIS.pPIS.toDouble());
            grupos.SetValue(g, QStringLiteral("ALIQ_COFINS"), imp.COFINS.pCOFINS.toDouble());
        } else {
            grupos.SetValue(g, QStringLiteral("CODIGO_ITEM"), CodigoItem(prod.cProd, prod.xProd));
            grupos.SetValue(g, QStringLiteral("CODIGO_CONTA_ANALITICA"), ContaDoRegistro());
            grupos.SetValue(g, QStringLiteral("ALIQ_PIS_PERC"), imp.PIS.pPIS.toDouble());
            grupos.SetValue(g, QStringLiteral("ALIQ_COFINS_PERC"), imp.COFINS.pCOFINS.toDouble());
            AdicionaColuna(grupos, g, "QTD", prod.qCom.toDouble());
            AdicionaColuna(grupos, g, "VALOR_TOTAL", valor);
            AdicionaColuna(grupos, g, "VL_BC_PIS", imp.PIS.vBC.toDouble());
            AdicionaColuna(grupos, g, "VL_BC_COFINS", imp.COFINS.vBC.toDouble());
            AdicionaColuna(grupos, g, "VL_PIS", imp.PIS.vPIS.toDouble());
            AdicionaColuna(grupos, g, "VL_COFINS", imp.COFINS.vCOFINS.toDouble());
        }
    }

    if (!saida || C100->IND_OPER != contrib::TIndTipoOper::tpSaidaPrestacao)
        return;
    if (modelo == 65) {
        const platform::TWorkTable& t = CdsItensSped_C175;
        for (int g = 0; g < t.RecordCount(); ++g) {
            contrib::TRegistroC175* C175 = bloco.RegistroC175New();
            C175->CFOP = t.AsString(g, QStringLiteral("CFOP"));
            C175->VL_OPR = Numero(Valor(t.AsFloat(g, QStringLiteral("VALOR_OPERACAO"))));
            C175->CST_PIS = CstPisDaPosicao(PosicaoDoGrupo(t, g, "CST_PIS"));
            C175->CST_COFINS = CstCofinsDaPosicao(PosicaoDoGrupo(t, g, "CST_COFINS"));
            C175->ALIQ_PIS = Numero(Valor(t.AsFloat(g, QStringLiteral("ALIQ_PIS"))));
            C175->ALIQ_COFINS = Numero(Valor(t.AsFloat(g, QStringLiteral("ALIQ_COFINS"))));
            for (QVariant* v : {&C175->VL_BC_PIS, &C175->VL_BC_COFINS, &C175->VL_PIS, &C175->VL_COFINS})
                *v = Numero(Currency());
            C175->COD_CTA = t.AsString(g, QStringLiteral("COD_CTA"));
            C175->INFO_COMPL = t.AsString(g, QStringLiteral("INFO_COMPL"));
        }
        return;
    }
    const platform::TWorkTable& t = CdsItensSped_C170;
    for (int g = 0; g < t.RecordCount(); ++g) {
        const auto valor = [&](const char* coluna) { return Numero(Valor(t.AsFloat(g, QString::fromLatin1(coluna)))); };
        contrib::TRegistroC170* C170 = bloco.RegistroC170New();
        C170->NUM_ITEM = QString::number(g + 1);
        C170->COD_ITEM = t.AsString(g, QStringLiteral("CODIGO_ITEM"));
        C170->CFOP = t.AsString(g, QStringLiteral("CFOP"));
        C170->VL_ITEM = Valor(t.AsFloat(g, QStringLiteral("VALOR_TOTAL")));
        C170->QTD = t.AsFloat(g, QStringLiteral("QTD"));
        C170->CST_PIS = CstPisDaPosicao(PosicaoDoGrupo(t, g, "CST_PIS"));
        C170->CST_COFINS = CstCofinsDaPosicao(PosicaoDoGrupo(t, g, "CST_COFINS"));
        C170->ALIQ_PIS_PERC = valor("ALIQ_PIS_PERC");
        C170->ALIQ_COFINS_PERC = valor("ALIQ_COFINS_PERC");
        C170->VL_BC_PIS = valor("VL_BC_PIS");
        C170->VL_BC_COFINS = valor("VL_BC_COFINS");
        C170->VL_PIS = valor("VL_PIS");
        C170->VL_COFINS = valor("VL_COFINS");
        C170->COD_CTA = t.AsString(g, QStringLiteral("CODIGO_CONTA_ANALITICA"));
    }
}

void TGeracaoPisCofins::Gera_Vendas_Por_Item() {
    contrib::TBloco_C& bloco = *m_sped->Bloco_C();
    // Only authorised documents are sales: a cancelled or denied NF-e sold nothing.
    const QString filtro = QStringLiteral(" FROM sped_nfe_nfce_nfse_importada WHERE Origem = 'Saida' AND Modelo = '55' "
                                          "AND Situacao = 'AUTORIZADA' AND ") +
                           FiltroPeriodo();
    const QVariantMap params = ParametrosPeriodo();
    QSqlQuery q = icms_ipi::AbreComProgresso(m_db, *m_acomp, QStringLiteral("Modelo, XML, Numero"), filtro, params);
    while (q.next()) {
        nfe::TNotasFiscais& lista = CarregaNFe(q.value(1), q.value(0).toString(), q.value(2).toString());
        for (int i = 0; i < lista.Count(); ++i) {
            const nfe::TNFe& NFe = lista.GetItem(i)->NFe;
            for (int j = 0; j < NFe.Det.Count(); ++j) {
                m_acomp->ProcessaEventos();
                const nfe::TDetCollectionItem& det = *NFe.Det.GetItem(j);
                const auto& prod = det.Prod;
                const auto& pis = det.Imposto.PIS;
                const auto& cofins = det.Imposto.COFINS;
                contrib::TRegistroC180* C180 = bloco.RegistroC180New();
                C180->COD_MOD = QStringLiteral("55");
                C180->DT_DOC_INI = m_dtIni;
                C180->DT_DOC_FIN = m_dtFin;
                C180->COD_ITEM = prod.cProd.left(20);
                C180->COD_NCM = prod.NCM;
                C180->VL_TOT_ITEM = prod.vProd;
                // the codes of the NF-e and of the file list the same codes in the same order
                contrib::TRegistroC181* C181 = bloco.RegistroC181New();
                C181->CST_PIS = static_cast<contrib::TCstPis>(static_cast<int>(pis.CST));
                PreencheVenda(*C181, det);
                C181->VL_BC_PIS = Numero(pis.vBC);
                C181->ALIQ_PIS = Numero(pis.pPIS);
                C181->VL_PIS = Numero(pis.vPIS);
                C181->COD_CTA = ContaDoRegistro();
                contrib::TRegistroC185* C185 = bloco.RegistroC185New();
                C185->CST_COFINS = static_cast<contrib::TCstCofins>(static_cast<int>(cofins.CST));
                PreencheVenda(*C185, det);
                C185->VL_BC_COFINS = Numero(cofins.vBC);
                C185->ALIQ_COFINS = Numero(cofins.pCOFINS);
                C185->VL_COFINS = Numero(cofins.vCOFINS);
                C185->COD_CTA = ContaDoRegistro();
            }
        }
        m_acomp->AvancaProgresso();
    }
    m_acomp->EscondeProgresso();
}

void TGeracaoPisCofins::Gera_Compras_Por_Item(const TConversoesBlocoC& conversoes) {
    CdsItensSped.EmptyDataSet();
    if (m_loja.TRIBUTACAO_COMPLETO != 1)
        return;
    contrib::TBloco_C& bloco = *m_sped->Bloco_C();
    // Only authorised documents are purchases (the import stores no other received one).
    const QString filtro = QStringLiteral(" FROM sped_nfe_nfce_nfse_importada WHERE Origem = 'Entrada' AND Modelo = "
                                          "'55' AND Situacao = 'AUTORIZADA' AND ") +
                           FiltroPeriodo();
    const QVariantMap params = ParametrosPeriodo();
    QSqlQuery q = icms_ipi::AbreComProgresso(m_db, *m_acomp, QStringLiteral("Modelo, XML, Numero"), filtro, params);
    // Under a product, one C191 and one C195 per supplier, code, CFOP and rate, each with its own sums.
    QHash<QString, TComprasDoProduto> comprasPis, comprasCofins;
    while (q.next()) {
        nfe::TNotasFiscais& lista = CarregaNFe(q.value(1), q.value(0).toString(), q.value(2).toString());
        for (int i = 0; i < lista.Count(); ++i) {
            const nfe::TNFe& NFe = lista.GetItem(i)->NFe;
            for (int j = 0; j < NFe.Det.Count(); ++j) {
                m_acomp->ProcessaEventos();
                const nfe::TDetCollectionItem& det = *NFe.Det.GetItem(j);
                const auto& prod = det.Prod;
                const auto& pis = det.Imposto.PIS;
                const auto& cofins = det.Imposto.COFINS;
                const QString convertido = conversoes.Cfop.Valor(prod.CFOP);
                bool numerico = false;
                const int cfop = convertido.toInt(&numerico);
                if (!numerico)
                    throw EDocumentoGeracao(geracao::MensagemCfopSemConversao(
                        prod.CFOP, prod.nItem, icms_ipi::IdentificaDocumento(NFe, icms_ipi::ChaveNFe(NFe)),
                        NFe.Emit.CNPJCPF));
                const bool especial = CfopEspecial(convertido);
                const QString item = prod.cProd.left(20);
                int linha = CdsItensSped.Locate(item);
                if (linha < 0) {
                    linha = CdsItensSped.Append();
                    CdsItensSped.SetValue(linha, QStringLiteral("COD_ITEM"), item);
                }
                CdsItensSped.SetValue(linha, QStringLiteral("COD_MOD"), QStringLiteral("55"));
                CdsItensSped.SetValue(linha, QStringLiteral("DT_REF_INI"), m_opcoes.Inicio);
                CdsItensSped.SetValue(linha, QStringLiteral("DT_REF_FIN"), m_opcoes.Final);
                CdsItensSped.SetValue(linha, QStringLiteral("COD_NCM"), prod.NCM);
                const double valor = (prod.vProd - prod.vDesc).toDouble();
                AdicionaColuna(CdsItensSped, linha, "VL_TOT_ITEM", valor);
                const int cstPis = especial ? PosicaoCompra(QStringLiteral("99"))
                                            : PosicaoCompra(conversoes.CstPis.Valor(nfe::CSTPISToStr(pis.CST)));
                const int cstCofins = especial
                                          ? PosicaoCompra(QStringLiteral("99"))
                                          : PosicaoCompra(conversoes.CstCofins.Valor(nfe::CSTCOFINSToStr(cofins.CST)));
                SomaCompra(comprasPis[item].Grupo(NFe.Emit.CNPJCPF, cstPis, cfop, pis.pPIS), valor,
                           prod.vDesc.toDouble(), pis.vBC.toDouble(), pis.vPIS.toDouble(), ContaDoRegistro());
                SomaCompra(comprasCofins[item].Grupo(NFe.Emit.CNPJCPF, cstCofins, cfop, cofins.pCOFINS), valor,
                           prod.vDesc.toDouble(), cofins.vBC.toDouble(), cofins.vCOFINS.toDouble(), ContaDoRegistro());
            }
        }
        m_acomp->AvancaProgresso();
    }
    m_acomp->EscondeProgresso();

    for (int linha = 0; linha < CdsItensSped.RecordCount(); ++linha) {
        m_acomp->ProcessaEventos();
        const QString item = CdsItensSped.AsString(linha, QStringLiteral("COD_ITEM"));
        contrib::TRegistroC190* C190 = bloco.RegistroC190New();
        C190->COD_MOD = CdsItensSped.AsString(linha, QStringLiteral("COD_MOD"));
        C190->DT_REF_INI = m_dtIni;
        C190->DT_REF_FIN = m_dtFin;
        C190->COD_ITEM = item;
        C190->COD_NCM = CdsItensSped.AsString(linha, QStringLiteral("COD_NCM"));
        C190->VL_TOT_ITEM = Valor(CdsItensSped.AsFloat(linha, QStringLiteral("VL_TOT_ITEM")));
        // the summed bases stay in the groups: the registers carry zero bases
        for (const TCompra& g : comprasPis[item].Grupos()) {
            contrib::TRegistroC191* C191 = bloco.RegistroC191New();
            PreencheCompra(*C191, g);
            C191->CST_PIS = CstPisDaPosicao(g.CST);
            C191->VL_BC_PIS = Numero(Currency());
            C191->ALIQ_PIS = Numero(g.ALIQ);
            C191->VL_PIS = Numero(Valor(g.VL));
            C191->COD_CTA = g.COD_CTA;
        }
        for (const TCompra& g : comprasCofins[item].Grupos()) {
            contrib::TRegistroC195* C195 = bloco.RegistroC195New();
            PreencheCompra(*C195, g);
            C195->CST_COFINS = CstCofinsDaPosicao(g.CST);
            C195->VL_BC_COFINS = Numero(Currency());
            C195->ALIQ_COFINS = Numero(g.ALIQ);
            C195->VL_COFINS = Valor(g.VL);
            C195->COD_CTA = g.COD_CTA;
        }
    }
}

} // namespace pis_cofins
