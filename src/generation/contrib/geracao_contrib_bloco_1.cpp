// Block 1 of the EFD-Contribuições file: the 1900 documents the store issued
// in the month, grouped by model, series, codes and CFOP, and one 1900 per
// model and series for its cancelled documents ("02") and for its denied
// ones ("04"). NFS-e have no series. Written only when block F found
// receipts.

#include "geracao_pis_cofins.h"

#include "generation/comum/consultas.h"
#include "nfe/notasfiscais.h"

#include <QSqlQuery>

#include <map>
#include <tuple>

namespace pis_cofins {

namespace {

const QString kModeloNFSe = QStringLiteral("98");

} // namespace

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
        r->SER = g.COD_MOD == kModeloNFSe ? QString() : QString::number(g.SERIE);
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

    // The cancelled and the denied documents, counted by model, series and
    // situation: the series is the document's own (an NFS-e has none).
    const QString cancelada = QStringLiteral("CANCELADA");
    const QString denegada = QStringLiteral("DENEGADA");
    QVariantMap params = ParametrosPeriodo();
    params.insert(QStringLiteral(":ORIGEM"), QStringLiteral("Saida"));
    params.insert(QStringLiteral(":CANCELADA"), cancelada);
    params.insert(QStringLiteral(":DENEGADA"), denegada);
    QSqlQuery q = geracao::AbreConsulta(
        m_db,
        QStringLiteral("SELECT Modelo, Situacao, XML, Numero FROM sped_nfe_nfce_nfse_importada WHERE ") +
            FiltroPeriodo() +
            QStringLiteral(" AND Origem = :ORIGEM AND Situacao IN (:CANCELADA, :DENEGADA) ORDER BY Modelo"),
        params);
    // model, series ("" for none), denied: the count
    std::map<std::tuple<QString, QString, bool>, int> contagem;
    while (q.next()) {
        m_acomp->ProcessaEventos();
        const QString modelo = q.value(0).toString().trimmed();
        QString serie;
        if (modelo != kModeloNFSe) {
            const nfe::TNotasFiscais& lista = CarregaNFe(q.value(2), modelo, q.value(3).toString());
            serie = QString::number(lista.GetItem(0)->NFe.Ide.serie);
        }
        ++contagem[{modelo, serie, q.value(1).toString().trimmed() == denegada}];
    }
    m_nfe->NotasFiscais.Clear();
    for (const auto& [chave, quantidade] : contagem) {
        const auto& [modelo, serie, negada] = chave;
        contrib::TRegistro1900* r = bloco.Registro1900New();
        r->CNPJ = m_loja.CNPJ_COMPLETO;
        r->COD_MOD = modelo;
        r->SER = serie;
        r->SUB_SER = QString();
        r->COD_SIT = negada ? contrib::TCodSitF::csfDenegado : contrib::TCodSitF::csfCancelado;
        r->VL_TOT_REC = Valor(0);
        r->QUANT_DOC = quantidade;
        r->CST_PIS = contrib::TCstPis::stpisNenhum;
        r->CST_COFINS = contrib::TCstCofins::stcofinsNenhum;
        r->CFOP = 0;
        if (modelo == kModeloNFSe)
            r->INF_COMPL = QStringLiteral("Nota de Serviço Cancelada");
        else
            r->INF_COMPL = negada ? QStringLiteral("Nota Fiscal Denegada") : QStringLiteral("Nota Fiscal Cancelada");
        r->COD_CTA = QString();
    }
}

} // namespace pis_cofins
