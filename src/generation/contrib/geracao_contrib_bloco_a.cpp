// Block A of the EFD-Contribuições file in the detailed regimes: one A100 per
// stored NFS-e of the period and, for an authorised one, its single A170
// item (the service code "S09" followed by the taker's code), with the
// service value as receipt, the unconditional discount and the contribution
// on their difference; an export of services carries code "08" and no base.
// Each taker becomes a participant for 0150.

#include "geracao_pis_cofins.h"
#include "receitas.h"

#include "generation/comum/consultas.h"
#include "nfse/nfsex.h"
#include "platform/funcoes.h"

#include <QSqlQuery>

namespace pis_cofins {

namespace {

QVariant Quantia(double v) {
    return QVariant::fromValue(TGeracaoPisCofins::Valor(v));
}

// The taker of an NFS-e as a row of the participant table, under its code;
// a taker abroad keeps its country and has no CNPJ/CPF.
void GravaTomador(platform::TWorkTable& cds_0150, const nfse::TNFSe& n) {
    const QString codigo = TGeracaoPisCofins::CodigoTomador(n);
    const auto& t = n.Tomador;
    const bool exterior = ExportacaoDeServicos(n) && t.IdentificacaoTomador.CpfCnpj.trimmed().isEmpty();
    // A party already known from the month's NF-e keeps the data of its documents.
    if (cds_0150.Locate(codigo) >= 0)
        return;
    const int linha = cds_0150.Append();
    cds_0150.SetValue(linha, QStringLiteral("CHAVE"), codigo);
    const int pais = t.Endereco.CodigoPais > 0 ? t.Endereco.CodigoPais : 1058;
    cds_0150.SetValue(linha, QStringLiteral("COD_PART"), codigo);
    cds_0150.SetValue(linha, QStringLiteral("CNPJ_CPF"),
                      exterior ? QString() : t.IdentificacaoTomador.CpfCnpj.trimmed());
    cds_0150.SetValue(linha, QStringLiteral("NOME"), TGeracaoPisCofins::TextoCampo(t.RazaoSocial));
    cds_0150.SetValue(linha, QStringLiteral("COD_PAIS"), QString::number(pais));
    cds_0150.SetValue(linha, QStringLiteral("COD_MUN"), t.Endereco.CodigoMunicipio.toInt());
    cds_0150.SetValue(linha, QStringLiteral("IE"), t.IdentificacaoTomador.InscricaoEstadual);
    cds_0150.SetValue(linha, QStringLiteral("ENDERECO"), TGeracaoPisCofins::TextoCampo(t.Endereco.Endereco));
    cds_0150.SetValue(linha, QStringLiteral("NUM"), platform::CopyReverse(t.Endereco.Numero, 1, 7));
    cds_0150.SetValue(linha, QStringLiteral("BAIRRO"), TGeracaoPisCofins::TextoCampo(t.Endereco.Bairro));
}

} // namespace

void TGeracaoPisCofins::Gera_Bloco_A() {
    ConfiguraNFSe();
    contrib::TBloco_A& bloco = *m_sped->Bloco_A();
    bloco.RegistroA001New()->IND_MOV = contrib::TIndMov::imComDados;
    bloco.RegistroA010New()->CNPJ = m_loja.CNPJ_COMPLETO;
    const TAliquotasRegime aliquotas = AliquotasDoRegime(m_loja.TRIBUTACAO_COMPLETO);

    const QString filtro = QStringLiteral(" FROM sped_nfe_nfce_nfse_importada WHERE ") + FiltroPeriodo() +
                           QStringLiteral(" AND Modelo = '98'");
    const QVariantMap params = ParametrosPeriodo();
    QSqlQuery q = geracao::AbreComProgresso(m_db, *m_acomp, QStringLiteral("Situacao, XML, Numero"), filtro, params);
    while (q.next()) {
        m_acomp->ProcessaEventos();
        const nfse::TNFSe& nfse = CarregaNFSe(q.value(1), q.value(2).toString());
        contrib::TRegistroA100* A100 = bloco.RegistroA100New();
        A100->IND_OPER = contrib::TIndOper::itoPrestado;
        A100->IND_EMIT = contrib::TIndEmit::iedfProprio;
        A100->COD_PART = CodigoTomador(nfse);
        A100->NUM_DOC = nfse.Numero;
        A100->DT_DOC = nfse.DataEmissao;
        A100->DT_EXE_SERV = nfse.DataEmissao;
        A100->IND_PGTO = contrib::TIndPgto::tpSemPagamento;
        GravaTomador(cds_0150, nfse);
        if (q.value(0).toString() != QLatin1String("AUTORIZADA")) {
            A100->COD_SIT = contrib::TCodSit::sdfCancelado;
            for (QVariant* v : {&A100->VL_DOC, &A100->VL_DESC, &A100->VL_BC_PIS, &A100->VL_PIS, &A100->VL_BC_COFINS,
                                &A100->VL_COFINS, &A100->VL_PIS_RET, &A100->VL_COFINS_RET, &A100->VL_ISS})
                *v = Quantia(0);
            m_acomp->AvancaProgresso();
            continue;
        }
        const TReceitaNFSe receita = ReceitaDaNFSe(nfse);
        // An export of services bears no contribution: code 08 without base.
        const QString cst = receita.Exportacao ? QStringLiteral("08") : QStringLiteral("01");
        const QString natureza = receita.Exportacao ? kNaturezaExportacaoServicos : QString();
        const TTributoLinha pis = TributoLinha(cst, receita.Base, aliquotas.Pis);
        const TTributoLinha cofins = TributoLinha(cst, receita.Base, aliquotas.Cofins);
        ApuracaoDetalhada.Pis.SomaReceita(cst, pis, receita.Servicos, natureza);
        ApuracaoDetalhada.Cofins.SomaReceita(cst, cofins, receita.Servicos, natureza);

        A100->COD_SIT = contrib::TCodSit::sdfRegular;
        A100->VL_DOC = Quantia(receita.Servicos);
        A100->VL_DESC = Quantia(receita.DescontoIncondicionado);
        A100->VL_BC_PIS = Quantia(pis.Base);
        A100->VL_PIS = Quantia(pis.Valor);
        A100->VL_BC_COFINS = Quantia(cofins.Base);
        A100->VL_COFINS = Quantia(cofins.Valor);
        A100->VL_PIS_RET = Quantia(receita.PisRetido);
        A100->VL_COFINS_RET = Quantia(receita.CofinsRetido);
        A100->VL_ISS = Quantia(nfse.ValoresNfse.ValorIss);

        contrib::TRegistroA170* A170 = bloco.RegistroA170New();
        A170->NUM_ITEM = 1;
        A170->COD_ITEM = CodigoItemServico(nfse);
        A170->DESCR_COMPL = TextoCampo(nfse.Servico.Discriminacao);
        A170->VL_ITEM = Quantia(receita.Servicos);
        A170->VL_DESC = Quantia(receita.DescontoIncondicionado);
        A170->NAT_BC_CRED = contrib::TNatBcCred::bccVazio;
        A170->IND_ORIG_CRED = contrib::TIndOrigCred::opcVazio;
        A170->CST_PIS = CstPisDoCodigo(cst);
        A170->VL_BC_PIS = Quantia(pis.Base);
        A170->ALIQ_PIS = Quantia(pis.Aliquota);
        A170->VL_PIS = Quantia(pis.Valor);
        A170->CST_COFINS = CstCofinsDoCodigo(cst);
        A170->VL_BC_COFINS = Quantia(cofins.Base);
        A170->ALIQ_COFINS = Quantia(cofins.Aliquota);
        A170->VL_COFINS = Quantia(cofins.Valor);
        A170->COD_CTA = ContaDoRegistro();
        m_acomp->AvancaProgresso();
    }
    m_acomp->EscondeProgresso();
}

} // namespace pis_cofins
