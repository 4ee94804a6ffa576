// Block 1 of the EFD-Contribuições file in the consolidated regime: the 1900
// documents the store issued in the month, grouped by model, series, codes
// and CFOP (a month without receipts one 1900 of model 65 at zero), and one
// 1900 per model and series for its cancelled documents ("02") and for its
// denied ones ("99", other situations). NFS-e have no series. Every 1900
// names the store's account.

#include "geracao_pis_cofins.h"

#include <map>
#include <tuple>

namespace pis_cofins {

namespace {

const QString kModeloNFSe = QStringLiteral("98");

} // namespace

void TGeracaoPisCofins::Gera_Bloco_1() {
    contrib::TBloco_1& bloco = *m_sped->Bloco_1();
    if (!RegimeConsolidadoEscolhido()) {
        bloco.Registro1001New()->IND_MOV = contrib::TIndMov::imSemDados;
        return;
    }
    bloco.Registro1001New()->IND_MOV = contrib::TIndMov::imComDados;
}

void TGeracaoPisCofins::Gera_1900_Da_Loja() {
    contrib::TBloco_1& bloco = *m_sped->Bloco_1();
    // block F grouped the store's receipts for 1900 too
    if (TEM_VALOR_F550 != QLatin1String("SIM"))
        Cds1900.EmptyDataSet();
    if (Cds1900.RecordCount() == 0) {
        // 1900 is written even without receipts in the month.
        contrib::TRegistro1900* r = bloco.Registro1900New();
        r->CNPJ = m_loja.CNPJ_COMPLETO;
        r->COD_MOD = QStringLiteral("65");
        r->SER = QString();
        r->SUB_SER = QString();
        r->COD_SIT = contrib::TCodSitF::csffRegular;
        r->VL_TOT_REC = Valor(0);
        r->QUANT_DOC = 0;
        r->CST_PIS = contrib::TCstPis::stpisNenhum;
        r->CST_COFINS = contrib::TCstCofins::stcofinsNenhum;
        r->CFOP = 0;
        r->INF_COMPL = QStringLiteral("Sem receita no período");
        r->COD_CTA = ContaDoRegistro();
    }

    m_acomp->MostraProgresso(Cds1900.RecordCount());
    for (int i = 0; i < Cds1900.RecordCount(); ++i) {
        m_acomp->ProcessaEventos();
        const TGrupoF550 g = GrupoF550(Cds1900, i);
        contrib::TRegistro1900* r = bloco.Registro1900New();
        r->CNPJ = m_loja.CNPJ_COMPLETO;
        r->COD_MOD = g.COD_MOD;
        r->SER = g.COD_MOD == kModeloNFSe ? QString() : QString::number(g.SERIE);
        r->SUB_SER = QString();
        r->COD_SIT = contrib::TCodSitF::csffRegular;
        r->VL_TOT_REC = Valor(g.VL_REC_COMP);
        r->QUANT_DOC = g.QTD;
        r->CST_PIS = g.CST_PIS;
        r->CST_COFINS = g.CST_COFINS;
        r->CFOP = g.CFOP;
        r->INF_COMPL = g.INFO_COMPL;
        r->COD_CTA = ContaDoRegistro();
        m_acomp->AvancaProgresso();
    }
    m_acomp->EscondeProgresso();

    // The cancelled and the denied documents, counted by model, series and
    // situation: the series is the document's own (an NFS-e has none).
    const QString denegada = QStringLiteral("DENEGADA");
    // model, series ("" for none), denied: the count
    std::map<std::tuple<QString, QString, bool>, int> contagem;
    for (const TDocumentoLido& d : m_documentos) {
        if (!d.Anulada)
            continue;
        m_acomp->ProcessaEventos();
        QString serie;
        if (d.Modelo != kModeloNFSe)
            serie = QString::number(d.NotasFiscais().front().Serie);
        ++contagem[{d.Modelo, serie, d.Situacao.trimmed() == denegada}];
    }
    for (const auto& [chave, quantidade] : contagem) {
        const auto& [modelo, serie, negada] = chave;
        contrib::TRegistro1900* r = bloco.Registro1900New();
        r->CNPJ = m_loja.CNPJ_COMPLETO;
        r->COD_MOD = modelo;
        r->SER = serie;
        r->SUB_SER = QString();
        r->COD_SIT = negada ? contrib::TCodSitF::csfOutros : contrib::TCodSitF::csfCancelado;
        r->VL_TOT_REC = Valor(0);
        r->QUANT_DOC = quantidade;
        r->CST_PIS = contrib::TCstPis::stpisNenhum;
        r->CST_COFINS = contrib::TCstCofins::stcofinsNenhum;
        r->CFOP = 0;
        if (modelo == kModeloNFSe)
            r->INF_COMPL = QStringLiteral("Nota de Serviço Cancelada");
        else
            r->INF_COMPL = negada ? QStringLiteral("Nota Fiscal Denegada") : QStringLiteral("Nota Fiscal Cancelada");
        r->COD_CTA = ContaDoRegistro();
    }
}

} // namespace pis_cofins
