// Block A of the EFD-Contribuições file in the detailed regimes: one A100 per
// stored NFS-e of the period and, for an authorised one, its single A170
// item, the service code "S09" followed by the taker.

#include "geracao_pis_cofins.h"
#include "importacaonfse.h"

#include "generation/icms_ipi/geracao_consultas.h"
#include "nfse/nfsex.h"

#include <QSqlQuery>

namespace pis_cofins {

void TGeracaoPisCofins::Gera_Bloco_A() {
    ConfiguraNFSe();
    contrib::TBloco_A& bloco = *m_sped->Bloco_A();
    bloco.RegistroA001New()->IND_MOV = contrib::TIndMov::imComDados;
    bloco.RegistroA010New()->CNPJ = m_loja.CNPJ_COMPLETO;

    const QString filtro = QStringLiteral(" FROM sped_nfe_nfce_nfse_importada WHERE ") + FiltroPeriodo() +
                           QStringLiteral(" AND Modelo = '98'");
    const QVariantMap params = ParametrosPeriodo();
    QSqlQuery q = icms_ipi::AbreComProgresso(m_db, *m_acomp, QStringLiteral("Situacao, XML, Numero"), filtro, params);
    while (q.next()) {
        m_acomp->ProcessaEventos();
        const nfse::TNFSe& nfse = CarregaNFSe(q.value(1), q.value(2).toString());
        contrib::TRegistroA100* A100 = bloco.RegistroA100New();
        A100->IND_OPER = contrib::TIndOper::itoPrestado;
        A100->IND_EMIT = contrib::TIndEmit::iedfProprio;
        A100->COD_PART = nfse.Tomador.IdentificacaoTomador.CpfCnpj;
        A100->NUM_DOC = nfse.Numero;
        A100->DT_DOC = nfse.DataEmissao;
        A100->DT_EXE_SERV = nfse.DataEmissao;
        A100->IND_PGTO = contrib::TIndPgto::tpSemPagamento;
        for (QVariant* v : {&A100->VL_DESC, &A100->VL_BC_PIS, &A100->VL_PIS, &A100->VL_BC_COFINS, &A100->VL_COFINS,
                            &A100->VL_PIS_RET, &A100->VL_COFINS_RET})
            *v = QVariant::fromValue(platform::Currency());
        if (q.value(0).toString() != QLatin1String("AUTORIZADA")) {
            A100->COD_SIT = contrib::TCodSit::sdfCancelado;
            A100->VL_DOC = QVariant::fromValue(platform::Currency());
            A100->VL_ISS = QVariant::fromValue(platform::Currency());
        } else {
            const auto& valores = nfse.ValoresNfse;
            const double valorDoc = ValorDaNFSe(nfse);
            A100->COD_SIT = contrib::TCodSit::sdfRegular;
            A100->VL_DOC = QVariant::fromValue(Valor(valorDoc));
            A100->VL_ISS = QVariant::fromValue(Valor(valores.ValorIss));
            contrib::TRegistroA170* A170 = bloco.RegistroA170New();
            A170->NUM_ITEM = 1;
            A170->COD_ITEM = QStringLiteral("S09") + nfse.Tomador.IdentificacaoTomador.CpfCnpj;
            A170->DESCR_COMPL = TextoCampo(nfse.Servico.Discriminacao);
            A170->VL_ITEM = A100->VL_DOC;
            A170->VL_DESC = QVariant::fromValue(platform::Currency());
            A170->NAT_BC_CRED = contrib::TNatBcCred::bccVazio;
            A170->IND_ORIG_CRED = contrib::TIndOrigCred::opcVazio;
            A170->CST_PIS = contrib::TCstPis::stpisValorAliquotaNormal;
            A170->VL_BC_PIS = QVariant::fromValue(platform::Currency());
            A170->ALIQ_PIS = QVariant::fromValue(Valor(AliquotaPis));
            A170->VL_PIS = QVariant::fromValue(platform::Currency());
            A170->CST_COFINS = contrib::TCstCofins::stcofinsValorAliquotaNormal;
            A170->VL_BC_COFINS = QVariant::fromValue(platform::Currency());
            A170->ALIQ_COFINS = QVariant::fromValue(Valor(AliquotaCofins));
            A170->VL_COFINS = QVariant::fromValue(platform::Currency());
            A170->COD_CTA = ContaDoRegistro();
        }
        m_acomp->AvancaProgresso();
    }
    m_acomp->EscondeProgresso();
}

} // namespace pis_cofins
