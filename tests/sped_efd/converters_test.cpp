#include "sped/efd/efdblocos.h"

#include <gtest/gtest.h>

using namespace efd;

namespace {

template <typename F> QString MensagemDe(F AChamada) {
    try {
        AChamada();
    } catch (const ESPEDFiscalException& e) {
        return e.message();
    }
    return QStringLiteral("<nada>");
}

template <typename E> E Invalido() {
    return static_cast<E>(200);
}

} // namespace

TEST(Conversores, StrToCodVerReadsEveryCodeAndBack) {
    for (int i = 0; i <= 16; ++i) {
        const QString codigo = QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        const TVersaoLeiauteSPEDFiscal v = StrToCodVer(codigo);
        EXPECT_EQ(Ord(v), i);
        EXPECT_EQ(CodVerToStr(v), codigo);
    }
    EXPECT_EQ(StrToCodVer("001"), TVersaoLeiauteSPEDFiscal::vlVersao100);
    EXPECT_EQ(StrToCodVer("015"), TVersaoLeiauteSPEDFiscal::vlVersao114);
    EXPECT_EQ(StrToCodVer("016"), TVersaoLeiauteSPEDFiscal::vlVersao115);
    EXPECT_EQ(StrToCodVer("017"), TVersaoLeiauteSPEDFiscal::vlVersao116);
    EXPECT_EQ(CodVerToStr(Invalido<TVersaoLeiauteSPEDFiscal>()), QString());
}

TEST(Conversores, StrToCodVerRejectsUnknownCodes) {
    for (const char* codigo : {"018", "17", "", " 017", "000"})
        EXPECT_EQ(MensagemDe([&] { StrToCodVer(QString::fromLatin1(codigo)); }),
                  QStringLiteral("Versão desconhecida. Versao \"%1\" não é um valor válido.").arg(codigo));
}

TEST(Conversores, TextToMemberFallsBackToFirstMemberForNoNumberOrOutOfRange) {
    struct Caso {
        const char* texto;
        TCodSit sit;
        TIndOper oper;
        TIndEmit emite;
    };
    const Caso casos[] = {
        {"00", TCodSit::sdRegular, TIndOper::tpEntradaAquisicao, TIndEmit::edEmissaoPropria},
        {"1", TCodSit::sdExtempRegular, TIndOper::tpSaidaPrestacao, TIndEmit::edTerceiros},
        {"08", TCodSit::sdRegimeEspecNEsp, TIndOper::tpEntradaAquisicao, TIndEmit::edEmissaoPropria},
        {"9", TCodSit::sdRegular, TIndOper::tpEntradaAquisicao, TIndEmit::edEmissaoPropria},
        {"-1", TCodSit::sdRegular, TIndOper::tpEntradaAquisicao, TIndEmit::edEmissaoPropria},
        {"x", TCodSit::sdRegular, TIndOper::tpEntradaAquisicao, TIndEmit::edEmissaoPropria},
        {"", TCodSit::sdRegular, TIndOper::tpEntradaAquisicao, TIndEmit::edEmissaoPropria},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(StrToCodSit(c.texto), c.sit);
        EXPECT_EQ(StrToIndOper(c.texto), c.oper);
        EXPECT_EQ(StrToIndEmit(c.texto), c.emite);
    }
}

TEST(Conversores, StrToTipoItemAndStrToIndFrt) {
    EXPECT_EQ(StrToTipoItem("99"), TTipoItem::tiOutras);
    EXPECT_EQ(StrToTipoItem("09"), TTipoItem::tiServicos);
    EXPECT_EQ(StrToTipoItem("10"), TTipoItem::tiOutrosInsumos);
    EXPECT_EQ(StrToTipoItem("abc"), TTipoItem::tiMercadoriaRevenda);
    EXPECT_EQ(StrToTipoItem("42"), TTipoItem::tiMercadoriaRevenda);
    EXPECT_EQ(StrToIndFrt("9"), TIndFrt::tfSemCobrancaFrete);
    EXPECT_EQ(StrToIndFrt(""), TIndFrt::tfNenhum);
    EXPECT_EQ(StrToIndFrt("2"), TIndFrt::tfPorContaTerceiros);
    EXPECT_EQ(StrToIndFrt("4"), TIndFrt::tfProprioPorContaDestinatario);
    EXPECT_EQ(StrToIndFrt("7"), TIndFrt::tfPorContaEmitente);
    EXPECT_EQ(StrToIndFrt("x"), TIndFrt::tfPorContaEmitente);
}

TEST(Conversores, MemberToCode) {
    EXPECT_EQ(CodSitToStr(TCodSit::sdRegular), "00");
    EXPECT_EQ(CodSitToStr(TCodSit::sdRegimeEspecNEsp), "08");
    EXPECT_EQ(IndPerfilToStr(TIndPerfil::pfPerfilC), "C");
    EXPECT_EQ(IndPerfilToStr(TIndPerfil::pfNenhum), "");
    EXPECT_EQ(IndOperToStr(TIndOper::tpSaidaPrestacao), "1");
    EXPECT_EQ(IndEmitToStr(TIndEmit::edEmissaoPropria), "0");
    EXPECT_EQ(IndEmitToStr(TIndEmit::edTerceiros), "1");
    EXPECT_EQ(IndFormaPagtoToStr(TIndicadorFormaPagto::fpgPosPago), "1");
    EXPECT_EQ(TipoFaturamentoDOCeToStr(TTipoFaturamentoDocumentoEletronico::tfdeCofaturamento), "2");
    EXPECT_EQ(GrupoTensaoToStr(TGrupoTensao::gtNenhum), "");
    EXPECT_EQ(GrupoTensaoToStr(TGrupoTensao::gtA1), "01");
    EXPECT_EQ(GrupoTensaoToStr(TGrupoTensao::gtB4b), "14");
    EXPECT_EQ(MovimentoBensToStr(TMovimentoBens::mbcSI), "SI");
    EXPECT_EQ(MovimentoBensToStr(TMovimentoBens::mbcOT), "OT");
    EXPECT_EQ(MotivoRessarcimentoToStr(TMotivoRessarcimento::tmrNenhum), "");
    EXPECT_EQ(MotivoRessarcimentoToStr(TMotivoRessarcimento::tmrVendaSimpleNacional), "6");
    EXPECT_EQ(MotivoRessarcimentoToStr(TMotivoRessarcimento::tmrOutros), "9");
    EXPECT_EQ(IndicadorDeducaoToStr(TIndicadorDeducao::tidDecisaoAdministrativa), "2");
    EXPECT_EQ(IndicadorDeducaoToStr(TIndicadorDeducao::tidOutros), "9");
    EXPECT_EQ(IndicadorProcessoToStr(TIndicadorProcesso::tipOutros), "9");
    EXPECT_EQ(IndicadorObrigacaoToStr(TIndicadorObrigacao::tioISSUniprofissionais), "2");
    EXPECT_EQ(TipoLigacaoToInt(TTpLigacao::tlNenhum), 0);
    EXPECT_EQ(TipoLigacaoToInt(TTpLigacao::tlTrifasico), 3);
    EXPECT_EQ(FinalidadeEmissaoDocEletToStr(TFinalidadeEmissaoDocumentoEletronico::fedcNaoDefinida), "");
    EXPECT_EQ(FinalidadeEmissaoDocEletToStr(TFinalidadeEmissaoDocumentoEletronico::fedcNormalComAjuste), "3");
    EXPECT_EQ(IndicadorDestinatarioAcessanteToInt(TIndicadorDestinatarioAcessante::iedaContribuinteICMS), 1);
    EXPECT_EQ(IndicadorDestinatarioAcessanteToInt(TIndicadorDestinatarioAcessante::iedaNaoContribuinte), 9);
    EXPECT_EQ(FinEmissaoFatEletToStr(TFinEmissaoFaturaEletronica::ffcNaoDefinida), "");
    EXPECT_EQ(FinEmissaoFatEletToStr(TFinEmissaoFaturaEletronica::ffcNormal), "0");
    EXPECT_EQ(FinEmissaoFatEletToStr(TFinEmissaoFaturaEletronica::ffcAjuste), "4");
    EXPECT_EQ(TipoItemToStr(TTipoItem::tiOutras), "99");
    EXPECT_EQ(TipoItemToStr(TTipoItem::tiOutrosInsumos), "10");
    EXPECT_EQ(ConhecEmbarqueToStr(TConhecEmbarque::ceRExpressas), "06");
    EXPECT_EQ(ConhecEmbarqueToStr(TConhecEmbarque::ceCOutros), "99");
}

TEST(Conversores, ValuesOutsideTheTypeRaiseWithTheirMessages) {
    EXPECT_EQ(MensagemDe([] { FinalidadeEmissaoDocEletToStr(Invalido<TFinalidadeEmissaoDocumentoEletronico>()); }),
              "TFinalidadeEmissaoDocumentoEletronico com valor inválido.");
    EXPECT_EQ(MensagemDe([] { IndicadorDestinatarioAcessanteToInt(Invalido<TIndicadorDestinatarioAcessante>()); }),
              "TIndicadorDestinatarioAcessante com valor inválido.");
    EXPECT_EQ(MensagemDe([] { FinEmissaoFatEletToStr(Invalido<TFinEmissaoFaturaEletronica>()); }),
              "TFinEmissaoFaturaEletronica com valor inválido");
}

TEST(Conversores, MemberOrderIsTheWrittenOrdinal) {
    EXPECT_EQ(Ord(TIndMov::imSemDados), 1);
    EXPECT_EQ(Ord(TIndAtiv::atOutros), 1);
    EXPECT_EQ(Ord(TOrigemProcesso::opOutros), 4);
    EXPECT_EQ(Ord(TIndFrt::tfNenhum), 6);
    EXPECT_EQ(Ord(TTpAssinante::assOutros), 6);
    EXPECT_EQ(Ord(TMotivoRessarcimento::tmrOutros), 9);
    TOpenBlocos abertura;
    EXPECT_EQ(abertura.IND_MOV, TIndMov::imComDados);
}
