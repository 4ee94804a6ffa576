// The NFS-e document model: defaults, the partial reset of Clear, the list
// setters and the viewing link.

#include "nfse/nfse_model.h"
#include "support/testsupport.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace nfse;

// Checks a TNFSe built directly in memory, with no XML and no component involved. Each test makes
// its own document, fills the fields it needs, calls one operation (Clear, a list setter or
// LinkNFSe) and compares the fields or text that come out. The tests share nothing through the
// documents; the one global they touch is Qt's default locale, which the link test sets and puts
// back at its end.
TEST(NfseModelo, ValoresIniciais) {
    TNFSe n;
    EXPECT_EQ(n.NaturezaOperacao, TnfseNaturezaOperacao::no1);
    EXPECT_EQ(n.RegimeEspecialTributacao, TnfseRegimeEspecialTributacao::retNenhum);
    EXPECT_EQ(n.OptanteSimplesNacional, TnfseSimNao::snNao);
    EXPECT_EQ(n.OptanteMEISimei, TnfseSimNao::snNao);
    EXPECT_EQ(n.IncentivadorCultural, TnfseSimNao::snNao);
    EXPECT_EQ(n.Producao, TnfseSimNao::snSim); // first member, not reset
    EXPECT_EQ(n.StatusRps, TStatusRPS::srNormal);
    EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snNormal);
    EXPECT_EQ(n.TipoEmissao, TTipoEmissao::teNormalNFSe);
    EXPECT_EQ(n.EmpreitadaGlobal, TEmpreitadaGlobal::EgOutros);
    EXPECT_EQ(n.Canhoto, TnfseCanhoto::tcNenhum);
    EXPECT_EQ(n.LogradouLocalPrestacaoServico, TLogradouroLocalPrestacaoServico::llpTomador);
    EXPECT_EQ(n.IdentificacaoRps.Tipo, TTipoRPS::trRPS);
    EXPECT_EQ(n.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stNormal);
    // The same enum starts the other way round here than in Servico.Valores: a fresh document
    // already reads stRetencao for the intermediary, so the flag says nothing until something has
    // set it.
    EXPECT_EQ(n.Intermediario.IssRetido, TnfseSituacaoTributaria::stRetencao);
    EXPECT_FALSE(n.Servico.PrestadoEmViasPublicas);
    EXPECT_EQ(n.DataEmissao, 0.0);
    EXPECT_EQ(n.Servico.Valores.ValorServicos, 0.0);
    EXPECT_EQ(n.Numero, "");
    EXPECT_EQ(n.Servico.ItemServico.Count(), 0);
    EXPECT_EQ(n.OptanteSN, TOptanteSN::osnNaoOptante);
    EXPECT_EQ(n.infNFSe.emit_.RazaoSocial, "");
    // New appends an item and returns a pointer to it, so this has to come after the check that
    // the list starts empty.
    EXPECT_EQ(n.Servico.ItemServico.New()->Unidade, "UN");
    n.Prestador.IdentificacaoPrestador.SetCnpj(QStringLiteral("12345678000190"));
    EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, "12345678000190");
    EXPECT_EQ(n.Prestador.IdentificacaoPrestador.Cnpj(), "12345678000190");
}

// Each field gets a value other than its default before Clear runs; otherwise a field that Clear
// resets could not be told from one that was never touched.
TEST(NfseModelo, ClearEsvaziaOsItensEGuardaValoresETomador) {
    TNFSe n;
    n.NomeArq = QStringLiteral("nota.xml");
    n.Numero = QStringLiteral("123");
    n.CodigoVerificacao = QStringLiteral("ABC");
    n.IdentificacaoRps.Numero = QStringLiteral("12");
    n.IdentificacaoRps.Tipo = TTipoRPS::trCupom;
    n.RpsSubstituido.Numero = QStringLiteral("11");
    n.DataEmissao = platform::EncodeDate(2023, 5, 10);
    n.DataEmissaoRps = platform::EncodeDate(2023, 5, 9);
    n.NaturezaOperacao = TnfseNaturezaOperacao::no2;
    n.SituacaoNfse = TStatusNFSe::snCancelado;
    n.Servico.Discriminacao = QStringLiteral("Serviço");
    n.Servico.Valores.ValorServicos = 150;
    n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao;
    n.Servico.ItemServico.New()->Descricao = QStringLiteral("a");
    n.Servico.ItemServico.New();
    n.Servico.Deducao.New();
    n.Servico.Imposto.New();
    n.CondicaoPagamento.Parcelas.New();
    n.Quartos.New();
    n.email.New();
    n.Despesa.New();
    n.Genericos.New();
    n.Tomador.RazaoSocial = QStringLiteral("Tomador Ltda");
    n.Tomador.IdentificacaoTomador.CpfCnpj = QStringLiteral("11222333000181");
    n.ValoresNfse.ValorIss = 7.5;
    n.Link = QStringLiteral("http://x");
    n.ChaveAcesso = QStringLiteral("K");
    n.verAplic = QStringLiteral("1.0");

    n.Clear();

    EXPECT_EQ(n.NomeArq, "");
    EXPECT_EQ(n.Numero, "");
    EXPECT_EQ(n.CodigoVerificacao, "");
    EXPECT_EQ(n.IdentificacaoRps.Numero, "12"); // number and series stay
    // Clear resets only part of this structure: Tipo goes back from trCupom to trRPS while Numero
    // keeps "12". Code that reuses a document must write the RPS number again itself.
    EXPECT_EQ(n.IdentificacaoRps.Tipo, TTipoRPS::trRPS);
    EXPECT_EQ(n.RpsSubstituido.Numero, "");
    EXPECT_EQ(n.DataEmissao, 0.0);
    // The two issue dates part ways here: DataEmissao drops to 0, but the RPS keeps 9 May 2023
    // from the previous use.
    EXPECT_EQ(n.DataEmissaoRps, platform::EncodeDate(2023, 5, 9));
    EXPECT_EQ(n.NaturezaOperacao, TnfseNaturezaOperacao::no1);
    EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snNormal);
    EXPECT_EQ(n.verAplic, "");
    EXPECT_EQ(n.Servico.ItemServico.Count(), 0);
    EXPECT_EQ(n.Servico.Deducao.Count(), 0);
    EXPECT_EQ(n.CondicaoPagamento.Parcelas.Count(), 0);
    EXPECT_EQ(n.Quartos.Count(), 0);
    EXPECT_EQ(n.email.Count(), 0);
    EXPECT_EQ(n.Despesa.Count(), 0);
    EXPECT_EQ(n.Genericos.Count(), 0);
    // Kept.
    EXPECT_EQ(n.Servico.Imposto.Count(), 1);
    EXPECT_EQ(n.Servico.Discriminacao, u"Serviço"_qs);
    // Clear empties the item and deduction lists of the service but not its amounts, so a cleared
    // document still shows 150.00 until ValorServicos is written again.
    EXPECT_EQ(n.Servico.Valores.ValorServicos, 150.0);
    EXPECT_EQ(n.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stRetencao);
    EXPECT_EQ(n.Tomador.RazaoSocial, "Tomador Ltda");
    EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "11222333000181");
    EXPECT_EQ(n.ValoresNfse.ValorIss, 7.5);
    EXPECT_EQ(n.Link, "http://x");
    EXPECT_EQ(n.ChaveAcesso, "K");
}

// The setters replace a list and do not append to it: one old item plus a list of two must give a
// count of 2, with "velho" gone.
TEST(NfseModelo, ListasTrocadas) {
    TNFSe n;
    n.Servico.ItemServico.New()->Descricao = QStringLiteral("velho");
    TItemServicoCollection itens;
    itens.New()->Descricao = QStringLiteral("um");
    itens.New()->Descricao = QStringLiteral("dois");
    n.Servico.SetItemServico(std::move(itens));
    ASSERT_EQ(n.Servico.ItemServico.Count(), 2);
    EXPECT_EQ(n.Servico.ItemServico.Items(0)->Descricao, "um");
    EXPECT_EQ(n.Servico.ItemServico.Items(1)->Descricao, "dois");
    // Valid indexes run from 0 to Count() - 1, so with two items index 2 throws; it does not
    // return a null pointer.
    EXPECT_THROW(n.Servico.ItemServico.Items(2), platform::EArgumentOutOfRange);

    TParcelasCollection parcelas;
    parcelas.New()->Valor = 10;
    n.CondicaoPagamento.SetParcelas(std::move(parcelas));
    EXPECT_EQ(n.CondicaoPagamento.Parcelas.Items(0)->Valor, 10.0);

    TDeducaoCollection deducoes;
    deducoes.New()->ValorDeduzir = 3;
    n.Servico.SetDeducao(std::move(deducoes));
    EXPECT_EQ(n.Servico.Deducao.Items(0)->ValorDeduzir, 3.0);
    TGenericosCollection genericos;
    genericos.New()->Titulo = QStringLiteral("t");
    n.SetGenericos(std::move(genericos));
    EXPECT_EQ(n.Genericos.Items(0)->Titulo, "t");
}

TEST(NfseModelo, LinkNFSe) {
    // A default-constructed QLocale takes the current default, so this must run before setDefault
    // or there would be nothing to restore.
    const QLocale anterior;
    // The decimal comma of "1234,5" and the day-first date 10/05/2023 expected below are Brazilian
    // forms, so the test fixes the locale and does not depend on the machine's.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    TNFSe n;
    n.Numero = QStringLiteral("987");
    // The hyphen and the dot make the two code markers differ: %CodVerif% gives AB-12.c and
    // %CodVerifSoAlfanum% gives AB12c.
    n.CodigoVerificacao = QStringLiteral("AB-12.c");
    n.ChaveAcesso = QStringLiteral("CH");
    n.DataEmissao = platform::EncodeDateTime(2023, 5, 10, 14, 30, 0);
    n.Servico.Valores.ValorLiquidoNfse = 1234.5;
    n.Prestador.IdentificacaoPrestador.CpfCnpj = QStringLiteral("12345678000190");
    n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = QStringLiteral("555");

    EXPECT_EQ(n.LinkNFSe(nullptr), "");

    TLinkNFSeParam p;
    // The date marker carries its format after the colon. It stands here twice with the same
    // format, and both are filled.
    p.ProLinkURL = QStringLiteral("https://nfse/?v=%CodVerif%&a=%CodVerifSoAlfanum%&n=%NumeroNFSe%&k=%ChaveAcesso%"
                                  "&s=%ValorServico%&c=%Cnpj%&i=%InscMunic%&m=%xMunicipio%&d=%DataEmissao:yyyymmdd%"
                                  "&e=%DataEmissao:yyyymmdd%");
    // The municipality goes into the link in lower case without spaces or hyphen but with its
    // accents: "São José-SC" becomes "sãojosésc".
    p.xMunicipio = u"São José-SC"_qs;
    // The empty verification code comes from the document.
    EXPECT_EQ(n.LinkNFSe(&p), u"https://nfse/?v=AB-12.c&a=AB12c&n=987&k=CH&s=1234,5&c=12345678000190&i=555"
                              u"&m=sãojosésc&d=20230510&e=20230510"_qs);

    // Values given in the parameter win over the document's: XYZ replaces AB-12.c, and 1 replaces
    // 987.
    p.CodVerificacao = QStringLiteral("XYZ");
    p.NumNFSe = QStringLiteral("1");
    p.ProLinkURL = QStringLiteral("%CodVerif%/%NumeroNFSe%/%DataEmissao:%/%DataEmissao:yyyy%");
    // An empty format is the Brazilian date; only the first placeholder is filled.
    EXPECT_EQ(n.LinkNFSe(&p), "XYZ/1/10/05/2023/%DataEmissao:yyyy%");

    // A link without markers, and the test environment's empty one, as they are.
    p.ProLinkURL = QStringLiteral("https://nfse/consulta?x=1");
    EXPECT_EQ(n.LinkNFSe(&p), "https://nfse/consulta?x=1");
    // Ambiente 1 selects HomLinkURL. That is still empty here, and ProLinkURL, though filled, is
    // not used in its place.
    p.Ambiente = 1;
    EXPECT_EQ(n.LinkNFSe(&p), QString());

    p.Ambiente = 1; // test environment, empty template
    EXPECT_EQ(n.LinkNFSe(&p), "");
    p.HomLinkURL = QStringLiteral("hom/%NumeroNFSe%");
    EXPECT_EQ(n.LinkNFSe(&p), "hom/1");
    // EXPECT goes on after a failed check, so the locale is put back even then and later tests in
    // the process do not inherit the Brazilian one.
    QLocale::setDefault(anterior);
}
