// The NFS-e component: the municipality table and provider selection, the
// code tables, and reading ABRASF 2.02 files through the document list.

#include "nfse/leitor_nfse.h"
#include "nfse/nfsex.h"
#include "platform/municipios.h"
#include "platform/win1252.h"
#include "support/testsupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace nfse;

namespace {

// Returns the raw bytes of a fixture, undecoded, so tests can compare them with stored text or
// change the encoding themselves. QUORIX_TEST_DIR has to be a string literal, since it is joined
// to the path at compile time.
QByteArray Fixture(const char* nome) {
    QFile f(QStringLiteral(QUORIX_TEST_DIR "/fixtures/") + QLatin1String(nome));
    // ADD_FAILURE marks the test as failed but lets it run on, because the fatal ASSERT macros
    // need a function returning void. The caller then gets an empty array.
    if (!f.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "fixture " << nome;
    return f.readAll();
}

// A component over the built-in table (no override file), in production.
std::unique_ptr<TNFSeX> Componente(const QString& iniServicos = QStringLiteral("/nenhum/NFSeXServicos.ini")) {
    auto c = std::make_unique<TNFSeX>();
    // Set before any municipality code: SetCodigoMunicipio is what reads the table and picks the
    // provider, so a path given afterwards would come too late for that selection.
    c->Configuracoes()->Arquivos.IniServicos = iniServicos;
    // The environment decides which addresses and link apply; NfseCompleta expects the production
    // link.
    c->Configuracoes()->WebServices.Ambiente = TTipoAmbiente::taProducao;
    return c;
}

// The component most reading tests start from. Setting the code selects TNFSeProviderWebISS202
// from the built-in table, so a note can be loaded straight away.
std::unique_ptr<TNFSeX> Araguaina() {
    auto c = Componente();
    c->Configuracoes()->Geral.SetCodigoMunicipio(1702109);
    return c;
}

// Turns a call into its error message so that it can be compared as a value. An exception of
// another type passes through and fails the test, and whatever the call inside f returns is
// dropped.
QString Mensagem(const std::function<void()>& f) {
    try {
        f();
    } catch (const platform::Exception& e) {
        return e.message();
    }
    // A visible marker instead of an empty string, so that "nothing was thrown" differs from an
    // exception with an empty message.
    return QStringLiteral("<nenhum erro>");
}

// Widens each byte to one character without decoding UTF-8, the form in which the tests hand text
// to LoadFromString. The two UTF-8 bytes of "ç", C3 A7, become the two characters "Ã§"; the reader
// does the decoding.
QString Texto(const QByteArray& bytes) {
    return platform::fromWin1252(bytes);
}

// The fixture as text (UTF-8 decoded) with one replacement, back as UTF-8
// bytes widened one per character.
QString Variante(const QString& de, const QString& para) {
    QString t = QString::fromUtf8(Fixture("nfse-abrasf202.xml"));
    // Without this check, a fixture edited so that it lacks the searched text would leave the
    // replacement without effect, and the case would test the plain fixture.
    EXPECT_TRUE(t.contains(de)) << de.toStdString();
    // Replaces each occurrence, which some cases rely on: "TomadorServico>" matches both the
    // opening and the closing tag. It works on decoded text, so accented letters in the search
    // string match.
    t.replace(de, para);
    return Texto(t.toUtf8());
}

} // namespace

// ---- configuration -------------------------------------------------------------------------

class NfseConfiguracao : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no table is written to a
    // directory that could not be created.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Writes the table and returns its path. The QFile closes on return, which flushes the text
    // before a component opens it. The name is fixed, so a second call in the same test overwrites
    // the first table; a component still needing the earlier one must have read it by then.
    QString Tabela(const QByteArray& texto) {
        const QString caminho = dir.filePath(QStringLiteral("NFSeXServicos.ini"));
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
        return caminho;
    }
    // Lives as long as the fixture object and removes its files at the end, after the components
    // local to the test body are gone.
    QTemporaryDir dir;
};

// Municipality rows keyed by IBGE code, followed by sections named after providers that fill what
// a row lacks. Each row sets up one situation: 1702109 has its own addresses, 1100015 no provider,
// 1100023 an older version, 1100031 no version, 1100049 a version without a class, 1100056 its own
// Params, 1100064 neither addresses nor Params. The code 9999999 must stay absent, as the tests
// use it as the unknown one.
const QByteArray kTabelaTeste = "; tabela de teste\r\n"
                                "[1702109]\r\nNome=Araguaina\r\nUF=TO\r\nProvedor=WebISS\r\nVersao=2.02\r\n"
                                "ProRecepcionar=https://pro.teste.invalid/ws\r\n"
                                "ProLinkURL=https://pro.teste.invalid/%NumeroNFSe%\r\n"
                                "[1100015]\r\nNome=Alta Floresta\r\nUF=RO\r\nProvedor=\r\n"
                                "[1100023]\r\nNome=Ariquemes\r\nUF=RO\r\nProvedor=WebISS\r\nVersao=1.00\r\n"
                                "[1100031]\r\nNome=Cabixi\r\nUF=RO\r\nProvedor=WebISS\r\n"
                                "[1100049]\r\nNome=Cacoal\r\nUF=RO\r\nProvedor=WebISS\r\nVersao=2.01\r\n"
                                "[1100056]\r\nNome=Cerejeiras\r\nUF=RO\r\nProvedor=WebISS\r\nVersao=2.02\r\n"
                                "Params=Aliquota4Casas:|NaoDividir100:\r\n"
                                "[1100064]\r\nNome=Colorado\r\nUF=RO\r\nProvedor=WebISS\r\nVersao=2.02\r\n"
                                "[WebISS]\r\nProRecepcionar=https://secao.teste.invalid/ws\r\n"
                                "HomRecepcionar=https://secao-hom.teste.invalid/ws\r\n"
                                "ProLinkURL=https://secao.teste.invalid/link\r\nParams=NomeTagAtividadeEconomica:X\r\n"
                                "[PadraoNacional]\r\nProRecepcionar=https://nacional.teste.invalid/ws\r\n";

// Follows the selection through its outcomes: a class chosen, an error thrown, or neither. With
// the national layout the row no longer matters: 9999999, which is absent, and 1100015, which has
// no provider, both get the national class.
TEST_F(NfseConfiguracao, SelecaoPorCodigo) {
    struct Caso {
        int codigo;
        TLayoutNFSe layout;
        const char* classe; // "" none
        const char* erro;   // "" none
    };
    const Caso casos[] = {
        {1702109, TLayoutNFSe::lnfsProvedor, "TNFSeProviderWebISS202", ""},
        {1100015, TLayoutNFSe::lnfsProvedor, "",
         "CodIBGE/Município: [1100015/Alta Floresta] não está associado a nenhum Provedor."},
        {9999999, TLayoutNFSe::lnfsProvedor, "", "Código do Município [9999999] não Encontrado."},
        {1100023, TLayoutNFSe::lnfsProvedor, "TNFSeProviderWebISS", ""},
        {1100031, TLayoutNFSe::lnfsProvedor, "TNFSeProviderWebISS", ""},
        {1100049, TLayoutNFSe::lnfsProvedor, "", ""},
        {9999999, TLayoutNFSe::lnfsPadraoNacionalv1, "TNFSeProviderPadraoNacional", ""},
        {1100015, TLayoutNFSe::lnfsPadraoNacionalv1, "TNFSeProviderPadraoNacional", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        // A new component for each case, so a provider chosen by the previous one cannot be
        // mistaken for this one's.
        auto nfse = Componente(Tabela(kTabelaTeste));
        // The layout must be in place before the code is set, because setting the code makes the
        // selection and consults the layout.
        nfse->Configuracoes()->Geral.LayoutNFSe = c.layout;
        EXPECT_EQ(Mensagem([&] { nfse->Configuracoes()->Geral.SetCodigoMunicipio(c.codigo); }),
                  *c.erro ? QString::fromUtf8(c.erro) : QStringLiteral("<nenhum erro>"));
        // Checked after errors too. For 1100049 (WebISS 2.01) there is neither an error nor a
        // provider, and an empty class name stands for that.
        EXPECT_EQ(nfse->Provider() ? nfse->Provider()->NomeClasse() : QString(), QLatin1String(c.classe));
        if (c.layout == TLayoutNFSe::lnfsPadraoNacionalv1) {
            EXPECT_EQ(nfse->Configuracoes()->Geral.xProvedor, QStringLiteral("PadraoNacional"));
            EXPECT_EQ(nfse->Configuracoes()->Geral.Versao, TVersaoNFSe::ve100);
        }
    }
}

// Choosing a version without a class raises no error at selection time; the failure appears at the
// first reading.
TEST_F(NfseConfiguracao, SemProvedorALeituraFalha) {
    auto nfse = Componente(Tabela(kTabelaTeste));
    nfse->Configuracoes()->Geral.SetCodigoMunicipio(1100049); // WebISS 2.01: none
    EXPECT_EQ(Mensagem([&] { nfse->NotasFiscais().LoadFromString(Texto(Fixture("nfse-abrasf202.xml"))); }),
              QStringLiteral("Nenhum provedor selecionado"));
    // The note is added to the list before it is read and stays there when reading fails, so
    // callers that catch the error still find one entry.
    EXPECT_EQ(nfse->NotasFiscais().Count(), 1);
}

// Zero is stored as the code but makes no selection: the provider of the earlier municipality
// remains.
TEST_F(NfseConfiguracao, CodigoZeroNaoSeleciona) {
    auto nfse = Componente(Tabela(kTabelaTeste));
    nfse->Configuracoes()->Geral.SetCodigoMunicipio(1702109);
    // Kept for an identity check. Comparing pointers also catches a provider of the same class
    // built anew, which comparing class names would miss.
    const auto antes = nfse->Provider();
    nfse->Configuracoes()->Geral.SetCodigoMunicipio(0);
    EXPECT_EQ(nfse->Configuracoes()->Geral.CodigoMunicipio(), 0);
    EXPECT_EQ(nfse->Provider(), antes);
}

// An external table with content takes the place of the built-in one, here giving the same code
// another name and version. An empty file does not count as a table, so the built-in row for
// Araguaína is used.
TEST_F(NfseConfiguracao, ArquivoSubstituiATabelaEVazioNao) {
    auto nfse = Componente(Tabela("[1702109]\r\nNome=Outra\r\nUF=TO\r\nProvedor=WebISS\r\nVersao=1.00\r\n"));
    nfse->Configuracoes()->Geral.SetCodigoMunicipio(1702109);
    EXPECT_EQ(nfse->Configuracoes()->Geral.xMunicipio, QStringLiteral("Outra"));
    EXPECT_EQ(nfse->Provider()->NomeClasse(), QStringLiteral("TNFSeProviderWebISS"));

    // Overwrites the file the first component read. That is harmless here because its checks are
    // finished.
    auto vazio = Componente(Tabela(""));
    vazio->Configuracoes()->Geral.SetCodigoMunicipio(1702109);
    EXPECT_EQ(vazio->Configuracoes()->Geral.xMunicipio, QStringLiteral("Araguaina"));
    EXPECT_EQ(vazio->Configuracoes()->Geral.xUF, QStringLiteral("TO"));
    EXPECT_EQ(vazio->Configuracoes()->Geral.xProvedor, QStringLiteral("WebISS"));
    EXPECT_EQ(vazio->Provider()->NomeClasse(), QStringLiteral("TNFSeProviderWebISS202"));
}

TEST_F(NfseConfiguracao, ParamsEProvedorDeReserva) {
    auto nfse = Componente(Tabela(kTabelaTeste));
    nfse->Configuracoes()->Geral.SetCodigoMunicipio(1100056);
    // A reference into the provider now selected. The checks after the next SetCodigoMunicipio ask
    // for the provider again instead of using p, since a new selection may replace the object it
    // refers to.
    const TNFSeXConfigParams& p = nfse->Provider()->ConfigGeral()->Params;
    EXPECT_EQ(p.ParamsStr(), QStringLiteral("Aliquota4Casas:|NaoDividir100:"));
    // The text is split at "|" and the ":" after each name becomes "=", so
    // "Aliquota4Casas:|NaoDividir100:" gives two entries with empty values.
    EXPECT_EQ(p.Lista(), (QStringList{QStringLiteral("Aliquota4Casas="), QStringLiteral("NaoDividir100=")}));
    // Names match regardless of case and surrounding spaces.
    EXPECT_TRUE(p.TemParametro(QStringLiteral(" aliquota4casas ")));
    // A parameter can be present with an empty value, so presence has to be asked with
    // TemParametro and not judged by the value.
    EXPECT_EQ(p.ValorParametro(QStringLiteral("Aliquota4Casas")), QString());
    EXPECT_FALSE(p.TemParametro(QStringLiteral("NomeTagAtividadeEconomica"))); // own Params kept
    // Its addresses and link come from the provider's section.
    EXPECT_EQ(nfse->Provider()->ConfigWebServices()->Producao.Recepcionar,
              QStringLiteral("https://secao.teste.invalid/ws"));
    EXPECT_EQ(nfse->Provider()->ConfigWebServices()->Producao.LinkURL,
              QStringLiteral("https://secao.teste.invalid/link"));

    nfse->Configuracoes()->Geral.SetCodigoMunicipio(1100064);
    // Row 1100064 has no Params, so those of [WebISS] apply. The value is compared without regard
    // to case: the table holds "X" and the question is "x".
    EXPECT_TRUE(nfse->Provider()->ConfigGeral()->Params.ParamTemValor(QStringLiteral("NomeTagAtividadeEconomica"),
                                                                      QStringLiteral("x")));
    // The municipality's own address wins over the section's.
    nfse->Configuracoes()->Geral.SetCodigoMunicipio(1702109);
    EXPECT_EQ(nfse->Provider()->ConfigWebServices()->Producao.Recepcionar,
              QStringLiteral("https://pro.teste.invalid/ws"));
    // The fallback works address by address: row 1702109 gives ProRecepcionar but no
    // HomRecepcionar, so production comes from the row and homologation from the section.
    EXPECT_EQ(nfse->Provider()->ConfigWebServices()->Homologacao.Recepcionar,
              QStringLiteral("https://secao-hom.teste.invalid/ws"));
    // Three municipalities were selected in turn, yet the table was read once; later selections
    // reuse what was loaded.
    EXPECT_EQ(nfse->LeiturasDaTabela(), 1);
}

TEST(NfseTabela, SecaoDeAraguainaEmbutida) {
    QFile f(QStringLiteral(":/nfse/NFSeXServicos"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.contains("\r\n"));
    // With CRLF endings a blank line is "\r\n\r\n", so two adjacent line feeds would show that the
    // resource lost its carriage returns.
    EXPECT_FALSE(bytes.contains("\n\n"));
    auto nfse = Araguaina();
    const auto* ws = nfse->Provider()->ConfigWebServices();
    // The configuration keeps the placeholders as they are. They are filled when a note is read:
    // NfseCompleta expects 11222333000181/ABC123/123 in this same order.
    EXPECT_TRUE(
        ws->Producao.LinkURL.endsWith(QStringLiteral("/externo/nfse/visualizar/%Cnpj%/%CodVerif%/%NumeroNFSe%")));
    EXPECT_TRUE(
        ws->Homologacao.LinkURL.endsWith(QStringLiteral("/externo/nfse/visualizar/%Cnpj%/%CodVerif%/%NumeroNFSe%")));
    // "invalid" is a reserved top-level domain that does not resolve, so an address from this
    // table cannot reach a real service.
    EXPECT_TRUE(ws->Producao.Recepcionar.contains(QStringLiteral(".invalid/")));
    EXPECT_EQ(ws->VersaoDados, QStringLiteral("2.02"));
    EXPECT_EQ(nfse->Provider()->ConfigGeral()->Layout, TLayout::loABRASF);
    EXPECT_EQ(nfse->Provider()->ConfigGeral()->Params.ParamsStr(), QString());
}

TEST(NfseProvedor, SemComponenteEBaseNaoLe) {
    // The constructor itself throws, before there is any object to use.
    EXPECT_EQ(Mensagem([] { TNFSeProviderWebISS p(nullptr); }), QStringLiteral("Componente NFSeX não informado"));
    auto nfse = Componente();
    // The national provider can be selected but has no reader of its own, so the base class's
    // LerXml answers. The text is well-formed XML, which keeps a parser error from hiding that
    // message.
    nfse->Configuracoes()->Geral.LayoutNFSe = TLayoutNFSe::lnfsPadraoNacionalv1;
    nfse->Configuracoes()->Geral.SetCodigoMunicipio(1702109);
    EXPECT_EQ(Mensagem([&] { nfse->NotasFiscais().LoadFromString(QStringLiteral("<a/>")); }),
              QStringLiteral("TNFSeRClass.LerXml, não implementado"));
}

// Checks conversions between codes, enum values and descriptions. An unknown code gives value 0
// with ok false, while an empty code can be a valid entry, as with StrToSimNao, which gives 1 with
// ok true.
TEST(NfseProvedor, TabelasDeCodigos) {
    auto nfse = Araguaina();
    const INFSeXProvider& p = *nfse->Provider();
    bool ok = true;
    // Each case returns a string and reports through the bool, so conversions of different enums
    // in both directions fit one table.
    struct Caso {
        std::function<QString(bool&)> f;
        const char* esperado;
        bool ok;
    };
    // Gives the position in the enum, not the code. The two differ: exigibility code "8" is value
    // 7, and RPS type code "0" is value 3.
    const auto n = [](auto e) { return QString::number(static_cast<int>(e)); };
    const Caso casos[] = {
        {[&](bool& o) { return n(p.StrToSimNao(o, QString())); }, "1", true}, // snNao
        {[&](bool& o) {
             // The conversion to text has no success flag, so the case sets it; otherwise the
             // check would see what the previous case left in the shared variable.
             o = true;
             return p.SimNaoToStr(TnfseSimNao::snNao);
         },
         "2", true},
        {[&](bool& o) { return n(p.StrToSimNao(o, QStringLiteral("3"))); }, "0", false},
        {[&](bool& o) { return n(p.StrToSituacaoTributaria(o, QString())); }, "3", true}, // stNenhum
        {[&](bool& o) { return n(p.StrToSituacaoTributaria(o, QStringLiteral("9"))); }, "0", false},
        {[&](bool& o) { return n(p.StrToResponsavelRetencao(o, QString())); }, "3", true}, // last: rtNenhum
        {[&](bool& o) {
             // rtPrestador is written as an empty code, and reading an empty code gives rtNenhum,
             // the last entry that has it. Writing and reading back therefore does not restore
             // this value.
             o = true;
             return p.ResponsavelRetencaoToStr(TnfseResponsavelRetencao::rtPrestador);
         },
         "", true},
        {[&](bool& o) { return n(p.StrToRegimeEspecialTributacao(o, QStringLiteral("14"))); }, "14", true},
        {[&](bool& o) {
             // Value without a code of its own: it is written as an empty string, and its
             // description further down is empty too.
             o = true;
             return p.RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao::retFixo);
         },
         "", true},
        {[&](bool& o) { return n(p.StrToExigibilidadeISS(o, QStringLiteral("8"))); }, "7", true},
        {[&](bool& o) { return n(p.StrToTipoRPS(o, QStringLiteral("0"))); }, "3", true},
        {[&](bool& o) { return n(p.StrToTipoPessoa(o, QStringLiteral("5"))); }, "4", true},
        {[&](bool& o) { return n(p.StrToSituacaoTrib(o, QStringLiteral("NT"))); }, "4", true},
        {[&](bool& o) {
             o = true;
             return p.SituacaoTribToStr(TSituacaoTrib::tsFixo);
         },
         "", true},
        {[&](bool& o) { return n(p.StrToTributacao(o, QStringLiteral("t"))); }, "5", true},
        {[&](bool& o) { return n(p.StrToTipoDeducao(o, QStringLiteral("3"))); }, "5", true}, // tdPercentual
        {[&](bool& o) {
             o = true;
             return p.TipoDeducaoToStr(TTipoDeducao::tdSubEmpreitada);
         },
         "", true},
        {[&](bool& o) { return n(p.StrToTipoTributacaoRPS(o, QStringLiteral("P"))); }, "8", true},
        {[&](bool& o) {
             o = true;
             return p.TipoTributacaoRPSToStr(TTipoTributacaoRPS::ttRetidonoMun);
         },
         "", true},
        {[&](bool& o) {
             o = true;
             return p.SimNaoDescricao(TnfseSimNao::snNao);
         },
         "Não", true},
        {[&](bool& o) {
             o = true;
             return p.SituacaoTributariaDescricao(TnfseSituacaoTributaria::stNenhum);
         },
         "", true},
        {[&](bool& o) {
             // The description does not follow from the code: the code of rtPrestador is empty,
             // yet the description carries the number 3.
             o = true;
             return p.ResponsavelRetencaoDescricao(TnfseResponsavelRetencao::rtPrestador);
         },
         "3 - Prestador", true},
        {[&](bool& o) {
             o = true;
             return p.RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao::retOutros);
         },
         "14 - Outros/Sem Vinculo", true},
        {[&](bool& o) {
             o = true;
             return p.RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao::retFixo);
         },
         "", true},
        {[&](bool& o) {
             o = true;
             return p.ExigibilidadeISSDescricao(TnfseExigibilidadeISS::exiISSFixo);
         },
         "8 - ISS Fixo", true},
        {[&](bool& o) {
             o = true;
             return p.TributacaoDescricao(TTributacao::ttMEI);
         },
         "M - Micro Empreendedor Individual(MEI)", true},
    };
    int i = 0;
    for (const Caso& c : casos) {
        // The cases have no names, so their position in the table, counted from 0, identifies a
        // failure.
        SCOPED_TRACE(i++);
        // Must come before the check of ok, since this call is what sets it.
        EXPECT_EQ(c.f(ok), QString::fromUtf8(c.esperado));
        EXPECT_EQ(ok, c.ok);
    }
}

// ---- reading -----------------------------------------------------------------------------------

TEST(NfseLeitura, NfseCompleta) {
    auto nfse = Araguaina();
    const QByteArray bytes = Fixture("nfse-abrasf202.xml");
    ASSERT_TRUE(nfse->NotasFiscais().LoadFromString(Texto(bytes)));
    // This reference is used again after a second note is loaded below, so the test relies on
    // notes keeping their address while the list grows.
    const TNotaFiscal& nota = *nfse->NotasFiscais()[0];
    const TNFSe& n = nota.NFSe;
    EXPECT_EQ(n.Numero, QStringLiteral("123"));
    EXPECT_EQ(n.CodigoVerificacao, QStringLiteral("ABC123"));
    EXPECT_DOUBLE_EQ(n.DataEmissao, platform::EncodeDateTime(2024, 3, 15, 10, 20, 30));
    EXPECT_DOUBLE_EQ(n.ValoresNfse.ValorIss, 50.00);
    // The net value stated in ValoresNfse. It is separate from the 888.50 in Servico.Valores,
    // which comes from subtracting the withheld amounts.
    EXPECT_DOUBLE_EQ(n.ValoresNfse.ValorLiquidoNfse, 950.00);
    EXPECT_DOUBLE_EQ(n.ValoresNfse.Aliquota, 5);
    EXPECT_EQ(n.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stRetencao);
    // Since IssRetido says the tax is withheld, the withheld amount equals the ISS of 50.00; in
    // the cases with stNormal or no IssRetido it is 0.
    EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIssRetido, 50.00);
    // 1000.00 - 6.50 - 30.00 - 0 - 15.00 - 10.00 - 0 - 50.00 (ISS withheld) - 0 - 0
    EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorLiquidoNfse, 888.50);
    EXPECT_EQ(n.Servico.ItemListaServico, QStringLiteral("17.01"));
    EXPECT_EQ(n.Servico.Discriminacao, QStringLiteral("Assessoria técnica em gestão e administração"));
    EXPECT_EQ(n.Servico.MunicipioPrestacaoServico, QStringLiteral("Araguaína/TO"));
    EXPECT_EQ(n.Tomador.RazaoSocial, QStringLiteral("Silva & Filhos Comércio"));
    EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, QStringLiteral("12345678909"));
    EXPECT_EQ(n.Tomador.Endereco.xMunicipio, QStringLiteral("Palmas"));
    EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, QStringLiteral("11222333000181"));
    EXPECT_EQ(n.IdentificacaoRps.Numero, QStringLiteral("45"));
    EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snNormal);
    EXPECT_EQ(n.Link, QStringLiteral("https://araguaina.producao.webiss.invalid/externo/nfse/visualizar/"
                                     "11222333000181/ABC123/123"));
    // A text goes to one place or the other: once recognised as an NFS-e it is kept in XmlNfse and
    // the RPS text stays empty.
    EXPECT_EQ(nota.XmlRps, QString());
    // Narrowing the stored text gives the file's bytes; reloading reads alike.
    EXPECT_EQ(platform::toWin1252(nota.XmlNfse()), bytes);
    // Loading appends to the list instead of replacing it, so the second reading is found at index
    // 1.
    ASSERT_TRUE(nfse->NotasFiscais().LoadFromString(nota.XmlNfse()));
    const TNotaFiscal& outra = *nfse->NotasFiscais()[1];
    EXPECT_EQ(outra.XmlNfse(), nota.XmlNfse());
    EXPECT_EQ(outra.NFSe.Tomador.RazaoSocial, n.Tomador.RazaoSocial);
    EXPECT_EQ(outra.NFSe.Servico.Discriminacao, n.Servico.Discriminacao);
    EXPECT_DOUBLE_EQ(outra.NFSe.Servico.Valores.ValorLiquidoNfse, 888.50);
}

// A text without a closing InfNfse tag is taken as an RPS: both the text and the file path go to
// the RPS fields, and their NFS-e counterparts stay empty.
TEST(NfseLeitura, RpsSozinho) {
    auto nfse = Araguaina();
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("46-rps.xml"));
    // Copied under another name, so the path expected in NomeArqRps is that of the file actually
    // loaded.
    QFile::copy(QStringLiteral(QUORIX_TEST_DIR "/fixtures/rps-abrasf202-rps.xml"), caminho);
    ASSERT_TRUE(nfse->NotasFiscais().LoadFromFile(caminho));
    const TNotaFiscal& nota = *nfse->NotasFiscais()[0];
    EXPECT_EQ(nota.XmlNfse(), QString());
    EXPECT_EQ(platform::toWin1252(nota.XmlRps), Fixture("rps-abrasf202-rps.xml"));
    EXPECT_EQ(nota.NomeArqRps, caminho);
    EXPECT_EQ(nota.NomeArq, QString());
    EXPECT_EQ(nota.NFSe.IdentificacaoRps.Numero, QStringLiteral("46"));
    EXPECT_EQ(nota.NFSe.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stNormal);
    EXPECT_DOUBLE_EQ(nota.NFSe.Servico.Valores.ValorIssRetido, 0);
    EXPECT_EQ(nota.NFSe.Tomador.RazaoSocial, QStringLiteral("João da Silva"));
}

// Each case changes one thing in the fixture and compares one string taken from the resulting
// note, against a new component.
TEST(NfseLeitura, Variantes) {
    const QString tomadorCpfCnpj =
        QStringLiteral("<Cpf>12345678909</Cpf>\n                <Cnpj>99888777000166</Cnpj>");
    const QString discr = QStringLiteral("<Discriminacao>Assessoria técnica em gestão e administração</Discriminacao>");
    const auto comDiscr = [&](const QString& d) {
        return Variante(discr, QStringLiteral("<Discriminacao>%1</Discriminacao>").arg(d));
    };
    QString ns2 = QString::fromUtf8(Fixture("nfse-abrasf202.xml"));
    // Prefixes opening and closing tags whose name starts with a capital: "<Nfse" becomes
    // "<ns2:Nfse". The XML declaration begins with "<?" and is left alone.
    ns2.replace(QRegularExpression(QStringLiteral("<(/?)([A-Z])")), QStringLiteral("<\\1ns2:\\2"));
    // Binds the prefix to the namespace; without it the document would use an undeclared prefix.
    ns2.replace(QStringLiteral("xmlns="), QStringLiteral("xmlns:ns2="));
    QString latin1 = QString::fromUtf8(Fixture("nfse-abrasf202.xml"));
    // The declaration has to agree with the bytes, which are produced below with toLatin1, one
    // byte for each accented letter that is not written as an entity.
    latin1.replace(QStringLiteral("UTF-8"), QStringLiteral("ISO-8859-1"));
    latin1.replace(QStringLiteral("técnica em gestão e administração"),
                   QStringLiteral("t&eacute;cnica em gest&atilde;o e administra&ccedil;&atilde;o"));
    const QString abrasfNs = QStringLiteral(R"(<CompNfse xmlns="http://www.abrasf.org.br/nfse.xsd">)");

    struct Caso {
        const char* nome;
        QString texto;
        // Reduces a note to one string, so cases about unrelated fields share the same comparison.
        std::function<QString(const TNotaFiscal&)> campo;
        QString esperado;
    };
    // The fixture's taker carries both a CPF and a CNPJ. The CPF is used when it has content; with
    // an empty Cpf element the reader falls back to the CNPJ.
    const auto tomador = [](const TNotaFiscal& n) { return n.NFSe.Tomador.IdentificacaoTomador.CpfCnpj; };
    // Value 1 is the cancelled state, reached in two ways: an NfseCancelamento after the Nfse, or
    // status 2 in the RPS.
    const auto situacao = [](const TNotaFiscal& n) { return QString::number(static_cast<int>(n.NFSe.SituacaoNfse)); };
    // Joins the enum position and the withheld amount. IssRetido 2 gives "1 0" (stNormal), while a
    // missing element gives "3 0" (stNenhum): absence is not read as "not withheld".
    const auto issRetido = [](const TNotaFiscal& n) {
        return QStringLiteral("%1 %2")
            .arg(static_cast<int>(n.NFSe.Servico.Valores.IssRetido))
            .arg(n.NFSe.Servico.Valores.ValorIssRetido);
    };
    const auto discriminacao = [](const TNotaFiscal& n) { return n.NFSe.Servico.Discriminacao; };
    // Items are parsed out of Discriminacao when it holds a JSON array or the "{[Name=value]...}"
    // form. Numbers are printed in their short form, so 100.00 shows as 100. Text with braces that
    // fits neither form yields no items and stays as the description.
    const auto itens = [](const TNotaFiscal& n) {
        QStringList r;
        for (const auto& i : n.NFSe.Servico.ItemServico)
            r << QStringLiteral("%1|%2|%3").arg(i->Descricao).arg(i->Quantidade).arg(i->ValorTotal);
        return r.join(QLatin1Char(';'));
    };
    // Some cases pin down what is not understood. In "NS2 no fechamento" the upper-case prefix is
    // not removed, so the text is stored as an RPS without a number. In "raiz de lista" two notes
    // under a common root give one note with empty fields and no error; reading several notes is
    // the work of LoadFromLoteNfse.
    const Caso casos[] = {
        {"ns2", Texto(ns2.toUtf8()), [](const TNotaFiscal& n) { return n.NFSe.Numero + n.XmlRps; },
         QStringLiteral("123")},
        {"tomador com cpf", Variante(QStringLiteral("TomadorServico>"), QStringLiteral("Tomador>")), tomador,
         QStringLiteral("12345678909")},
        {"cpf vazio", Variante(QStringLiteral("<Cpf>12345678909</Cpf>"), QStringLiteral("<Cpf></Cpf>")), tomador,
         QStringLiteral("99888777000166")},
        {"cancelada",
         Variante(QStringLiteral("</Nfse>"),
                  QStringLiteral("</Nfse><NfseCancelamento><Confirmacao><DataHora>2024-03-20T08:00:00</DataHora></"
                                 "Confirmacao></NfseCancelamento>")),
         situacao, QStringLiteral("1")},
        {"iss retido 2",
         Variante(QStringLiteral("<IssRetido>1</IssRetido>"), QStringLiteral("<IssRetido>2</IssRetido>")), issRetido,
         QStringLiteral("1 0")},
        {"iss retido ausente", Variante(QStringLiteral("<IssRetido>1</IssRetido>"), QString()), issRetido,
         QStringLiteral("3 0")},
        {"rps status 2", Variante(QStringLiteral("<Status>1</Status>"), QStringLiteral("<Status>2</Status>")), situacao,
         QStringLiteral("1")},
        {"NS2 no fechamento",
         Variante(QStringLiteral("<InfNfse Id=\"nfse123\">"),
                  QStringLiteral("<NS2:InfNfse xmlns:NS2=\"http://www.abrasf.org.br/nfse.xsd\" Id=\"nfse123\">"))
             .replace(QStringLiteral("</InfNfse>"), QStringLiteral("</NS2:InfNfse>")),
         [](const TNotaFiscal& n) {
             // Tells by which field is filled whether the text was taken as an NFS-e or as an RPS.
             return QStringLiteral("%1|%2").arg(n.NFSe.Numero,
                                                n.XmlNfse().isEmpty() ? QStringLiteral("rps") : QStringLiteral("nfse"));
         },
         QStringLiteral("|rps")},
        {"lista json",
         comDiscr(QStringLiteral(R"([{"Descricao":"Item A","ValorUnitario":10.5,"Quantidade":2,"ValorTotal":21}])")),
         itens, QStringLiteral("Item A|2|21")},
        {"lista tabulada",
         comDiscr(QStringLiteral("{[Descricao=Consulta][ItemServico=04.01][Quantidade=2][ValorUnitario=50.00]["
                                 "ValorServico=100.00][ValorBaseCalculo=100.00][Aliquota=2.00]}")),
         itens, QStringLiteral("Consulta|2|100")},
        {"chaves que não são json", comDiscr(QStringLiteral(R"(Pacote {"mensal": [sem aspas]} fim)")),
         [&](const TNotaFiscal& n) { return itens(n) + QLatin1Char('#') + n.NFSe.Servico.Discriminacao; },
         QStringLiteral(R"(#Pacote {"mensal": [sem aspas]} fim)")},
        {"lt br gt", comDiscr(QStringLiteral("Linha 1&lt;br&gt;Linha 2")), discriminacao,
         QStringLiteral("Linha 1<br>Linha 2")},
        {"quot no atributo", Variante(QStringLiteral("Id=\"nfse123\""), QStringLiteral("Id=\"n&quot;1\"")),
         [](const TNotaFiscal& n) { return n.NFSe.InfID.ID; }, QStringLiteral("n\"1")},
        {"referencia decimal", comDiscr(QStringLiteral("Servi&#231;o")), discriminacao, QStringLiteral("Serviço")},
        {"entidades html em iso-8859-1", Texto(latin1.toLatin1()), discriminacao,
         QStringLiteral("Assessoria técnica em gestão e administração")},
        {"raiz de lista",
         Texto(QByteArray("<ListaNfse>") + Fixture("nfse-abrasf202.xml").mid(39) +
               Fixture("nfse-abrasf202.xml").mid(39) + "</ListaNfse>"),
         [](const TNotaFiscal& n) { return n.NFSe.Numero + QLatin1Char('|') + n.NFSe.Tomador.RazaoSocial; },
         QStringLiteral("|")},
        {"tomador no exterior",
         Variante(
             QStringLiteral("</Endereco>\n            <Contato>"),
             QStringLiteral("</Endereco><EnderecoExterior><CodigoPais>249</CodigoPais><EnderecoCompletoExterior>5th "
                            "Avenue</EnderecoCompletoExterior></EnderecoExterior><Contato>")),
         [](const TNotaFiscal& n) {
             // An EnderecoExterior with country 249 sets the state to "EX" and supplies the
             // address; with country 1058, in the next case, the state from Endereco remains.
             return n.NFSe.Tomador.Endereco.UF + QLatin1Char('|') + n.NFSe.Tomador.Endereco.Endereco;
         },
         QStringLiteral("EX|5th Avenue")},
        {"tomador no brasil",
         Variante(
             QStringLiteral("</Endereco>\n            <Contato>"),
             QStringLiteral("</Endereco><EnderecoExterior><CodigoPais>1058</CodigoPais></EnderecoExterior><Contato>")),
         [](const TNotaFiscal& n) { return n.NFSe.Tomador.Endereco.UF; }, QStringLiteral("TO")},
    };
    Q_UNUSED(tomadorCpfCnpj)
    Q_UNUSED(abrasfNs)
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto nfse = Araguaina();
        EXPECT_EQ(Mensagem([&] { nfse->NotasFiscais().LoadFromString(c.texto); }), QStringLiteral("<nenhum erro>"));
        // Fatal, because the next line indexes the list. It ends the whole test, so the cases
        // after a wrong count do not run.
        ASSERT_EQ(nfse->NotasFiscais().Count(), 1);
        EXPECT_EQ(c.campo(*nfse->NotasFiscais()[0]), c.esperado);
    }
}

// When the first attempt to parse fails and the text with decoded entities succeeds, the note
// keeps the decoded one. Storing the original would leave a text that needs the same repair at
// each reading.
TEST(NfseLeitura, TextoQueParseouEOGuardado) {
    auto nfse = Araguaina();
    QString latin1 = QString::fromUtf8(Fixture("nfse-abrasf202.xml"));
    latin1.replace(QStringLiteral("UTF-8"), QStringLiteral("ISO-8859-1"));
    latin1.replace(QStringLiteral("técnica"), QStringLiteral("t&eacute;cnica"));
    const QString texto = Texto(latin1.toLatin1());
    // "&eacute;" is no XML entity: the decoded text is the one that parsed.
    nfse->NotasFiscais().LoadFromString(texto);
    const TNotaFiscal& nota = *nfse->NotasFiscais()[0];
    // The expected text is the normalised form, not the input: the stored XML may differ from what
    // was passed in.
    EXPECT_EQ(nota.XmlNfse(), TNFSeRClass::NormatizarXml(texto));
    EXPECT_EQ(nota.NFSe.Servico.Discriminacao, QStringLiteral("Assessoria técnica em gestão e administração"));
    // The stored text reads the same again.
    nfse->NotasFiscais().LoadFromString(nota.XmlNfse());
    EXPECT_EQ(nfse->NotasFiscais()[1]->XmlNfse(), nota.XmlNfse());
    EXPECT_EQ(nfse->NotasFiscais()[1]->NFSe.Servico.Discriminacao, nota.NFSe.Servico.Discriminacao);
}

TEST(NfseLeitura, Erros) {
    // Cutting at 300 bytes leaves elements open, so the text starts as valid XML and fails for
    // lack of its end.
    const QString malformado = Texto(Fixture("nfse-abrasf202.xml").left(300));
    const QString naoXml = QStringLiteral("isto não é xml");
    // Gets the XML layer's own message for the same normalised text. The test thus requires the
    // list to pass that message on unchanged, without fixing its wording here.
    const auto erroDaCamada = [](const QString& texto) {
        TXmlDocument d;
        return Mensagem([&] { d.LoadFromXml(TNFSeRClass::NormatizarXml(texto)); });
    };
    struct Caso {
        const char* nome;
        QString texto;
        QString erro;
    };
    const Caso casos[] = {
        {"vazio", QString(), QStringLiteral("Arquivo xml não carregado.")},
        {"malformado", malformado, erroDaCamada(malformado)},
        {"não xml", naoXml, erroDaCamada(naoXml)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto nfse = Araguaina();
        EXPECT_FALSE(c.erro.isEmpty());
        // Guards the comparison below: if the XML layer accepted the text, both sides could be the
        // "no error" marker and the case would pass without testing a failure.
        EXPECT_NE(c.erro, QStringLiteral("<nenhum erro>"));
        EXPECT_EQ(Mensagem([&] { nfse->NotasFiscais().LoadFromString(c.texto); }), c.erro);
        // As with a missing provider, the failed reading leaves its note in the list, here with no
        // number.
        ASSERT_EQ(nfse->NotasFiscais().Count(), 1);
        EXPECT_EQ(nfse->NotasFiscais()[0]->NFSe.Numero, QString());
    }
}

TEST(NfseLeitura, LoteDeTresEBusca) {
    auto nfse = Araguaina();
    // The declaration takes 38 characters and the line break after it makes 39. What remains can
    // be repeated within one text, where a second declaration would not be allowed.
    const QByteArray corpo = Fixture("nfse-abrasf202.xml").mid(39); // without the declaration
    QByteArray lote = Fixture("nfse-abrasf202.xml").left(39);
    // The numbers are out of order on purpose of the checks below: the list must keep the order of
    // the text, and the search for "200" must go by number, finding the third note. Each copy
    // starts from corpo because replace changes its array in place; the RPS number 45 is
    // untouched, so the three notes share it.
    for (const char* numero : {"300", "100", "200"})
        lote += QByteArray(corpo).replace("<Numero>123</Numero>", QByteArray("<Numero>") + numero + "</Numero>") + "\n";
    // The notes follow one another without a common root, which is not a well-formed document as a
    // whole, so they have to be separated before each is parsed.
    ASSERT_TRUE(nfse->NotasFiscais().LoadFromLoteNfse(Texto(lote)));
    ASSERT_EQ(nfse->NotasFiscais().Count(), 3);
    EXPECT_EQ(nfse->NotasFiscais()[0]->NomeArq, QStringLiteral("300-nfse.xml"));
    EXPECT_EQ(nfse->NotasFiscais()[1]->NomeArq, QStringLiteral("100-nfse.xml"));
    EXPECT_EQ(nfse->NotasFiscais()[2]->NomeArq, QStringLiteral("200-nfse.xml"));
    // Fatal, so that the pointer is not dereferenced on the next line when the search finds
    // nothing.
    ASSERT_NE(nfse->NotasFiscais().FindByNFSe(QStringLiteral("200")), nullptr);
    EXPECT_EQ(nfse->NotasFiscais().FindByNFSe(QStringLiteral("200"))->NFSe.Numero, QStringLiteral("200"));
    EXPECT_EQ(nfse->NotasFiscais().FindByNFSe(QStringLiteral("999")), nullptr);
    EXPECT_EQ(nfse->NotasFiscais().FindByRps(QStringLiteral("45"))->NFSe.IdentificacaoRps.Numero, QStringLiteral("45"));
}

TEST(NfseLeitura, NomeLongo) {
    auto nfse = Araguaina();
    nfse->Configuracoes()->Arquivos.NomeLongoNFSe = true;
    // The state appears in the key as a number: 17 is the IBGE code for TO.
    nfse->Configuracoes()->WebServices.UF = QStringLiteral("TO");
    nfse->NotasFiscais().LoadFromString(Texto(Fixture("nfse-abrasf202.xml")));
    // State 17, March 2024, the provider's CNPJ, model 56, number 123 in 15 digits.
    EXPECT_EQ(nfse->GetNumID(&nfse->NotasFiscais()[0]->NFSe), QStringLiteral("1724031122233300018156"
                                                                             "000000000000123"));
    // A null note is refused with a message instead of being dereferenced.
    EXPECT_EQ(Mensagem([&] { nfse->GetNumID(nullptr); }),
              QStringLiteral("Não foi informado o objeto TNFSe para gerar a chave!"));
}

TEST(NfseLeitura, NormalizacoesDoLeitor) {
    // The result has the form "NN.NN" whatever the input. A lone "7" is taken as the item and gets
    // subitem 01, not as "00.07"; an empty code becomes "00.01"; digits beyond the fourth are
    // dropped.
    EXPECT_EQ(TNFSeRClass::NormatizarItemListaServico(QStringLiteral("1.01")), QStringLiteral("01.01"));
    EXPECT_EQ(TNFSeRClass::NormatizarItemListaServico(QStringLiteral("7")), QStringLiteral("07.01"));
    EXPECT_EQ(TNFSeRClass::NormatizarItemListaServico(QString()), QStringLiteral("00.01"));
    EXPECT_EQ(TNFSeRClass::NormatizarItemListaServico(QStringLiteral("101010")), QStringLiteral("10.10"));
    // Rates may come as a fraction or as a percentage; both end as a percentage, so 0.05 and 5
    // give the same 5.
    EXPECT_DOUBLE_EQ(TNFSeRClass::NormatizarAliquota(0.05), 5);
    EXPECT_DOUBLE_EQ(TNFSeRClass::NormatizarAliquota(5), 5);
    EXPECT_EQ(platform::MunicipioIBGE(1702109).Nome, QStringLiteral("Araguaína"));
    // An unknown code gives a record with empty fields, not an error, so callers have to test for
    // the empty name.
    EXPECT_EQ(platform::MunicipioIBGE(9999999).Nome, QString());
    EXPECT_EQ(platform::MunicipioIBGE(0).UF, QString());
}

// Whether a text is an NFS-e: the closing tag of InfNfse in the text with the
// known prefixes removed and lower-cased.
TEST(NFSeRClass, TipodeXMLLeituraPeloFechamentoDeInfNfse) {
    TNFSe nfse;
    // The kind of a text is decided from the text alone, so the reader works here with nullptr as
    // its first argument and an empty note.
    const TNFSeRClass leitor(nullptr, nfse);
    // Includes texts where lower-casing and case-insensitive comparison part ways: U+017F folds to
    // "s" but is already lower case, so it must not match, and U+0130 lower-cases to "i" plus a
    // combining dot. Others show that the search is for "/infnfse>" as plain text: "a/infNFSe>"
    // matches although it is no tag, while "</InfNfse" without its ">" does not.
    const QStringList textos = {
        QString(),
        QStringLiteral("<a></a>"),
        QStringLiteral("<CompNfse><InfNfse Id=\"1\"></InfNfse></CompNfse>"),
        QStringLiteral("<ns1:InfNfse></ns1:InfNfse>"),
        QStringLiteral("<tc:InfNfse></tc:InfNfse>"),
        QStringLiteral("<abc:InfNfse></abc:InfNfse>"),
        QStringLiteral("</ns2:ns1:InfNfse>"),
        QStringLiteral("</ns1:ns2:InfNfse>"),
        QStringLiteral("<x></INFNFSE></x>"),
        QStringLiteral("<x>a/infNFSe></x>"),
        QStringLiteral("</InfNfse"),
        QStringLiteral("</Inf Nfse>"),
        QStringLiteral("</\u0130nfNfse>"),
        QStringLiteral("</infnf\u017Fe>"),
        QStringLiteral("</\u212AnfNfse>"),
        QStringLiteral("<InfRps></InfRps>"),
    };
    // The expected answer is computed from the definition, so the method may be implemented in
    // another way as long as it agrees on each of these texts.
    for (const QString& t : textos)
        EXPECT_EQ(leitor.TipodeXMLLeitura(t),
                  RemoverPrefixosDesnecessarios(t).toLower().contains(QLatin1String("/infnfse>")))
            << t.toStdString();
    // Two answers fixed as literals, because the loop would not notice a change in
    // RemoverPrefixosDesnecessarios that altered both sides alike: "ns1" is a known prefix, "abc"
    // is not.
    EXPECT_TRUE(leitor.TipodeXMLLeitura(QStringLiteral("</ns1:InfNfse>")));
    EXPECT_FALSE(leitor.TipodeXMLLeitura(QStringLiteral("</abc:InfNfse>")));
}
