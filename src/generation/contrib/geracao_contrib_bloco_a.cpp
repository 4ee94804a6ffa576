// Block A of the EFD-Contribuições file in the detailed regimes: one A100 per
// stored NFS-e of the period and, for an authorised one, its single A170
// item (the service code "S09" followed by the taker's code), with the
// service value as receipt, the unconditional discount and the contribution
// on their difference; an export of services carries code "08" and no base.
// Each taker becomes a participant for 0150.

#include "geracao_pis_cofins.h"
#include "receitas.h"

namespace pis_cofins {

namespace {

QVariant Quantia(double v) {
    return QVariant::fromValue(TGeracaoPisCofins::Valor(v));
}

// The taker of an NFS-e as a row of the participant table, under its code.
void GravaTomador(platform::TWorkTable& cds_0150, const TNFSeLida& n) {
    // A party already known from the month's NF-e keeps the data of its documents.
    if (cds_0150.Locate(n.CodigoTomador) >= 0)
        return;
    const int linha = cds_0150.Append();
    cds_0150.SetValue(linha, QStringLiteral("CHAVE"), n.CodigoTomador);
    cds_0150.SetValue(linha, QStringLiteral("COD_PART"), n.CodigoTomador);
    cds_0150.SetValue(linha, QStringLiteral("CNPJ_CPF"), n.CnpjCpfTomador);
    cds_0150.SetValue(linha, QStringLiteral("NOME"), n.NomeTomador);
    cds_0150.SetValue(linha, QStringLiteral("COD_PAIS"),
                      n.PaisTomador > 0 ? QString::number(n.PaisTomador) : QString());
    cds_0150.SetValue(linha, QStringLiteral("COD_MUN"), n.MunicipioTomador);
    cds_0150.SetValue(linha, QStringLiteral("IE"), n.IETomador);
    cds_0150.SetValue(linha, QStringLiteral("ENDERECO"), n.EnderecoTomador);
    cds_0150.SetValue(linha, QStringLiteral("NUM"), n.NumeroTomador);
    cds_0150.SetValue(linha, QStringLiteral("BAIRRO"), n.BairroTomador);
}

} // namespace

void TGeracaoPisCofins::Gera_Bloco_A() {
    contrib::TBloco_A& bloco = *m_sped->Bloco_A();
    bloco.RegistroA001New()->IND_MOV = contrib::TIndMov::imComDados;
    m_abertoA = false;
    const TAliquotasRegime aliquotas = AliquotasDoRegime(m_loja.TRIBUTACAO_COMPLETO);

    MostraProgressoDe([](const TDocumentoLido& d) { return d.BlocoA; });
    for (const TDocumentoLido& d : m_documentos) {
        if (!d.BlocoA)
            continue;
        m_acomp->ProcessaEventos();
        AbreEstabelecimentoA();
        const TNFSeLida& nfse = d.NotaServico();
        contrib::TRegistroA100* A100 = bloco.RegistroA100New();
        A100->IND_OPER = contrib::TIndOper::itoPrestado;
        A100->IND_EMIT = contrib::TIndEmit::iedfProprio;
        A100->COD_PART = nfse.CodigoTomador;
        A100->NUM_DOC = nfse.Numero;
        A100->DT_DOC = nfse.DataEmissao;
        A100->DT_EXE_SERV = nfse.DataEmissao;
        A100->IND_PGTO = contrib::TIndPgto::tpSemPagamento;
        GravaTomador(cds_0150, nfse);
        if (d.Situacao != QLatin1String("AUTORIZADA")) {
            A100->COD_SIT = contrib::TCodSit::sdfCancelado;
            for (QVariant* v : {&A100->VL_DOC, &A100->VL_DESC, &A100->VL_BC_PIS, &A100->VL_PIS, &A100->VL_BC_COFINS,
                                &A100->VL_COFINS, &A100->VL_PIS_RET, &A100->VL_COFINS_RET, &A100->VL_ISS})
                *v = Quantia(0);
            m_acomp->AvancaProgresso();
            continue;
        }
        const TReceitaNFSe& receita = nfse.Receita;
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
        A100->VL_ISS = Quantia(nfse.ValorIss);

        contrib::TRegistroA170* A170 = bloco.RegistroA170New();
        A170->NUM_ITEM = 1;
        A170->COD_ITEM = nfse.CodigoItemServico;
        A170->DESCR_COMPL = nfse.Discriminacao;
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

void TGeracaoPisCofins::AbreEstabelecimentoA() {
    if (m_abertoA)
        return;
    m_abertoA = true;
    m_sped->Bloco_A()->RegistroA010New()->CNPJ = m_loja.CNPJ_COMPLETO;
}

} // namespace pis_cofins
