// Block 1 of the EFD-Contribuições file: the 1900 documents the store issued
// in the month, grouped by model, series, codes and CFOP, and one 1900 per
// model for its cancelled documents. Written only when block F found receipts.

#include "geracao_pis_cofins.h"

#include "generation/icms_ipi/geracao_consultas.h"

#include <QSqlQuery>

namespace pis_cofins {

void TGeracaoPisCofins::Gera_Bloco_1() {
    contrib::TBloco_1& bloco = *m_sped->Bloco_1();
    if (TEM_VALOR_F550 != QLatin1String("SIM")) {
        bloco.Registro1001New()->IND_MOV = contrib::TIndMov::imSemDados;
        return;
    }
    bloco.Registro1001New()->IND_MOV = contrib::TIndMov::imComDados;
    AgrupaDocumentosEmitidos(TAgrupamentoF550::Bloco1);

    m_acomp->MostraProgresso(CdsF550.RecordCount());
    for (int i = 0; i < CdsF550.RecordCount(); ++i) {
        m_acomp->ProcessaEventos();
        const TGrupoF550 g = GrupoF550(i);
        contrib::TRegistro1900* r = bloco.Registro1900New();
        r->CNPJ = m_loja.CNPJ_COMPLETO;
        r->COD_MOD = g.COD_MOD;
        r->SER = QString::number(g.SERIE);
        r->SUB_SER = QString();
        r->COD_SIT = contrib::TCodSitF::csffRegular;
        r->VL_TOT_REC = Valor(g.VL_REC_COMP);
        r->QUANT_DOC = g.QTD;
        r->CST_PIS = g.CST_PIS;
        r->CST_COFINS = g.CST_COFINS;
        r->CFOP = g.CFOP;
        r->INF_COMPL = g.INFO_COMPL;
        r->COD_CTA = g.COD_CTA;
        m_acomp->AvancaProgresso();
    }
    m_acomp->EscondeProgresso();

    // The cancelled documents: one 1900 per model with their count.
    QVariantMap params = ParametrosPeriodo();
    params.insert(QStringLiteral(":ORIGEM"), QStringLiteral("Saida"));
    params.insert(QStringLiteral(":SITUACAO"), QStringLiteral("CANCELADA"));
    QSqlQuery q = icms_ipi::AbreConsulta(
        m_db,
        QStringLiteral("SELECT Modelo, COUNT(*) FROM sped_nfe_nfce_nfse_importada WHERE ") + FiltroPeriodo() +
            QStringLiteral(" AND Origem = :ORIGEM AND Situacao = :SITUACAO GROUP BY Modelo ORDER BY Modelo"),
        params);
    while (q.next()) {
        const QString modelo = q.value(0).toString().trimmed();
        const bool servico = modelo == QLatin1String("98");
        const bool nota = modelo == QLatin1String("55") || modelo == QLatin1String("65");
        contrib::TRegistro1900* r = bloco.Registro1900New();
        r->CNPJ = m_loja.CNPJ_COMPLETO;
        r->COD_MOD = modelo;
        r->SER = servico ? QStringLiteral("85") : QStringLiteral("1");
        r->SUB_SER = QString();
        r->COD_SIT = contrib::TCodSitF::csfCancelado;
        r->VL_TOT_REC = Valor(0);
        r->QUANT_DOC = q.value(1).toInt();
        r->CST_PIS = contrib::TCstPis::stpisNenhum;
        r->CST_COFINS = contrib::TCstCofins::stcofinsNenhum;
        r->CFOP = 0;
        r->INF_COMPL = nota ? QStringLiteral("Nota Fiscal Cancelada") : QStringLiteral("Nota de Serviço Cancelada");
        r->COD_CTA = QString();
    }
}

} // namespace pis_cofins
