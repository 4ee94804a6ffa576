// NFS-e of the national standard, layouts 1.00 and 1.01, on hand-written
// files (tests/data/nfse-nacional): what the file splitter yields of each
// kind of document, and what the component reads of an NFS-e into the
// fields the import and the EFD-Contribuições blocks take, with the
// municipal provider configured as the import configures it.

#include "nfse/arquivo_nfse.h"
#include "nfse/configuranfse.h"
#include "nfse/leitor_nfse_nacional.h"
#include "nfse/nfsex.h"
#include "platform/datetime.h"

#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>

#include <functional>

using namespace nfse;

namespace {

// Runs national-standard XML through two paths and compares the results as text. The splitter path
// turns a file's bytes into a list of documents, each flattened to one line of its identification;
// the component path loads the XML into a TNFSe and flattens its fields to one line with resumo.
// Tables of cases hold the expected lines, and the remaining tests swap an element in a fixture or
// look at single fields. On the component path ConfiguraNFSe has to run before anything is loaded,
// since it sets up the provider that reads the XML.
const QString kLoja = QStringLiteral("11222333000181");
const QString kTomador = QStringLiteral("99888777000166");
const QString kOutro = QStringLiteral("44555666000177");
// The keys of the files' NFS-e: municipality, generator, registration type,
// the provider's CNPJ, the number in 13 digits, year-month, code, digit.
QString chave(int numero, const QString& cnpj = kLoja) {
    // The pieces add up to 50 digits: 9 fixed, 14 of the CNPJ, 13 of the number and 14 fixed.
    // chave(101) therefore holds 0000000000101 in the middle. The tail is constant, so the keys
    // carry 2601 even for the notes issued in February.
    return QStringLiteral("170210922") + cnpj + QStringLiteral("%1").arg(numero, 13, 10, QLatin1Char('0')) +
           QStringLiteral("26011234567890");
}

// The path starts at the source directory compiled in as a macro, so the working directory does
// not matter. The check is an EXPECT because ASSERT may only be used in functions returning void;
// a file that cannot be opened is reported by name and gives empty bytes. casosArquivo calls this
// while the tests are being registered, before any of them runs.
QByteArray arquivo(const char* nome) {
    QFile f(QStringLiteral(QUORIX_SOURCE_DIR "/tests/data/nfse-nacional/") + QLatin1String(nome));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome;
    return f.readAll();
}

// The documents of a file, with every XML document of it, in order.
QList<TDocumentoNFSe> documentos(const QByteArray& bytes) {
    // A file can yield more than one answer, each with its own list of documents. Joining them in
    // order lets a file with two notes in a row be compared as one list.
    QList<TDocumentoNFSe> r;
    for (const TRespostaNFSe& resposta : RespostasDoArquivo(bytes))
        r += resposta.Documentos;
    return r;
}

// There is no default label, so a compiler that checks enum switches can warn when a kind is added
// here without a text. The return after the switch serves a value outside the enum.
QString tipo(TTipoNacional t) {
    switch (t) {
    case TTipoNacional::tnNenhum:
        return QStringLiteral("municipal");
    case TTipoNacional::tnNFSe:
        return QStringLiteral("nfse");
    case TTipoNacional::tnEvento:
        return QStringLiteral("evento");
    case TTipoNacional::tnDPS:
        return QStringLiteral("dps");
    case TTipoNacional::tnPedRegEvento:
        return QStringLiteral("pedRegEvento");
    }
    return {};
}

// kind|key|number|tpAmb|provider|version|xml|group|substitute|effect|author
QString identificacao(const TDocumentoNFSe& d) {
    const TIdentificacaoNacional& n = d.Nacional;
    const TEventoNacional& e = n.Evento;
    // Cancela is asked first, so an event that answered yes to both would show as "cancela". An
    // event that does neither, such as the taker's confirmation, leaves the field empty.
    const QString efeito = e.Cancela()     ? QStringLiteral("cancela")
                           : e.Substitui() ? QStringLiteral("substitui")
                                           : QString();
    // Only the presence of the XML text goes into the line, not the text itself. The splitter
    // keeps it for an NFS-e, while a DPS, an event and an event request are expected as "sem xml".
    return QStringList{tipo(n.Tipo),
                       n.Chave,
                       n.Numero,
                       QString::number(n.TpAmb),
                       n.Prestador,
                       n.Versao,
                       d.Xml.isEmpty() ? QStringLiteral("sem xml") : QStringLiteral("xml"),
                       e.Grupo,
                       e.chSubstituta,
                       efeito,
                       e.Autor}
        .join(QLatin1Char('|'));
}

// The bytes are held here, not a file name, so that a case can also be put together in memory, as
// the one with several documents under a single element is. nome ends up in the test's name and so
// must be unique and made of letters, digits and underscores.
struct CasoArquivo {
    const char* nome;
    QByteArray bytes;
    QStringList documentos;
};

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the namespace of
// CasoArquivo. Without it a failure would print the parameter as raw bytes and not by its name.
void PrintTo(const CasoArquivo& c, std::ostream* os) {
    *os << c.nome;
}

// The line ends in four empty fields, since group, substitute, effect and author belong to events.
// nfse(1, "1.00", 2), for instance, is note 1 of the test environment.
QString nfse(int numero, const char* versao, int tpAmb = 1, const QString& prestador = kLoja) {
    return QStringLiteral("nfse|%1|%2|%3|%4|%5|xml||||")
        .arg(chave(numero, prestador))
        .arg(numero)
        .arg(tpAmb)
        .arg(prestador, QLatin1String(versao));
}

// Mind the order: the parameters run effect, author, substitute, while the line runs substitute,
// effect, author. Number and provider stay empty for an event; prestador only goes into the key,
// which is that of the note the event acts on. The environment is fixed at 1.
QString evento(int numero, const char* tipo, const char* versao, const char* grupo, const QString& efeito,
               const QString& autor, const QString& substituta = {}, const QString& prestador = kLoja) {
    return QStringLiteral("%1|%2||1||%3|sem xml|%4|%5|%6|%7")
        .arg(QLatin1String(tipo), chave(numero, prestador), QLatin1String(versao), QLatin1String(grupo), substituta,
             efeito, autor);
}

// The body of a file without its XML declaration.
QByteArray semDeclaracao(const QByteArray& bytes) {
    // XML allows a declaration only at the very start of a document, so it has to go before the
    // body is placed inside another element. The bytes must contain "?>": with indexOf at -1 the
    // cut would start at 1 and lose the first character.
    return bytes.mid(bytes.indexOf("?>") + 2);
}

// Most rows build the expected line with nfse or evento. The DPS row is written out in full
// because its key has another shape, 42 digits ending in the number 15, which chave cannot build.
std::vector<CasoArquivo> casosArquivo() {
    const QString cancela = QStringLiteral("cancela");
    // The event's group decides its effect: e101101, e105104 and e305101 cancel, e105102
    // substitutes, and e203202 does neither. Only the substitution names a second key: the event
    // acts on note 101 and gives note 105 as the one that takes its place.
    return {
        {"nfse_100", arquivo("nfse-100.xml"), {nfse(101, "1.00")}},
        {"nfse_100_retida", arquivo("nfse-100-retida.xml"), {nfse(102, "1.00")}},
        {"nfse_101", arquivo("nfse-101.xml"), {nfse(103, "1.01")}},
        {"nfse_101_retida_intermediario", arquivo("nfse-101-retida-intermediario.xml"), {nfse(104, "1.01")}},
        {"substituta", arquivo("nfse-substituta.xml"), {nfse(105, "1.01")}},
        {"homologacao", arquivo("nfse-homologacao.xml"), {nfse(1, "1.00", 2)}},
        {"outro_prestador", arquivo("nfse-outro-prestador.xml"), {nfse(201, "1.01", 1, kOutro)}},
        {"varias_nfse_seguidas", arquivo("varias-nfse.xml"), {nfse(106, "1.01"), nfse(107, "1.01")}},
        {"dps_sozinha",
         arquivo("dps.xml"),
         {QStringLiteral("dps|170210921122233300018100001000000000000015|15|1|11222333000181|1.01|sem xml||||")}},
        {"pedido_de_evento_sozinho",
         arquivo("pedregevento.xml"),
         {evento(103, "pedRegEvento", "1.01", "e101101", cancela, kLoja)}},
        {"cancelamento",
         arquivo("evento-cancelamento.xml"),
         {evento(101, "evento", "1.00", "e101101", cancela, kLoja)}},
        {"cancelamento_por_substituicao",
         arquivo("evento-substituicao.xml"),
         {evento(101, "evento", "1.01", "e105102", QStringLiteral("substitui"), kLoja, chave(105))}},
        {"cancelamento_por_oficio",
         arquivo("evento-oficio.xml"),
         {evento(102, "evento", "1.01", "e305101", cancela, QStringLiteral("98765432100"))}},
        {"cancelamento_deferido",
         arquivo("evento-deferido.xml"),
         {evento(104, "evento", "1.01", "e105104", cancela, QStringLiteral("98765432100"))}},
        {"confirmacao_do_tomador",
         arquivo("evento-confirmacao.xml"),
         {evento(103, "evento", "1.01", "e203202", {}, QStringLiteral("12345678909"))}},
        {"evento_de_outro_prestador",
         arquivo("evento-outro-prestador.xml"),
         {evento(201, "evento", "1.01", "e101101", cancela, kOutro, {}, kOutro)}},
        // Several documents under one element of another kind: each is found.
        {"nfse_e_evento_num_elemento",
         "<lote>" + semDeclaracao(arquivo("nfse-100.xml")) + semDeclaracao(arquivo("nfse-101.xml")) +
             semDeclaracao(arquivo("evento-cancelamento.xml")) + "</lote>",
         {nfse(101, "1.00"), nfse(103, "1.01"), evento(101, "evento", "1.00", "e101101", cancela, kLoja)}},
    };
}

// The plain TEST further down uses the same suite name without a clash, because the parameterised
// tests are registered under the prefix Arquivos/.
class NacionalNoArquivo : public ::testing::TestWithParam<CasoArquivo> {};

TEST_P(NacionalNoArquivo, CadaDocumentoComOQueONomeia) {
    const CasoArquivo& c = GetParam();
    QStringList obtidos;
    for (const TDocumentoNFSe& d : documentos(c.bytes))
        obtidos << identificacao(d);
    // The lists are compared whole, so a document that is missing, extra or out of order fails the
    // case just as a wrong field does.
    EXPECT_EQ(obtidos, c.documentos);
}

// The last argument names each test after its case, for example .../nfse_100; without it the tests
// would be numbered and a failure harder to trace to its row.
INSTANTIATE_TEST_SUITE_P(Arquivos, NacionalNoArquivo, ::testing::ValuesIn(casosArquivo()),
                         [](const auto& info) { return std::string(info.param.nome); });

// An element of the national namespace that is none of its documents is
// still refused by name.
TEST(NacionalNoArquivo, ElementoNacionalQueNaoEDocumentoRecusado) {
    // The message is checked as well as the type, hence try and catch in place of EXPECT_THROW.
    // FAIL leaves the test at once if nothing is thrown, and an exception of another type escapes
    // and is reported by GoogleTest.
    try {
        DocumentosDoArquivo("<infNFSe xmlns=\"http://www.sped.fazenda.gov.br/nfse\"><nNFSe>1</nNFSe></infNFSe>");
        FAIL() << "sem erro";
    } catch (const EArquivoSemNFSe& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("layout de NFS-e não suportado (elemento raiz infNFSe, padrão nacional)"));
    }
}

// ---- the component ---------------------------------------------------------------------------

QString dataHora(TDateTime d) {
    // The text stops at whole seconds, so fractions of a second left by the floating-point date do
    // not show.
    return platform::QDateTimeFromDateTime(d).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// Two decimals hide the binary residue of sums and products: 1781.32 at 0.90 % is 16.03188 and is
// compared as 16.03.
QString valor(double v) {
    return QString::number(v, 'f', 2);
}

// What the rest of the program reads of a national NFS-e, in one line.
QString resumo(const TNFSe& n) {
    // The order of the fields must stay in step with the rows of casosLeitura, which are plain
    // text: a field added or moved here changes every row. Several amounts look repeated but are
    // not. ValorPis and ValorCofins of the service are the withheld amounts, while tribFed holds
    // the tax itself, so nfse-100.xml shows 0.00 and 0.00 in one place and 6.50 and 30.00 in the
    // other. The net value likewise appears once as computed and once as the document gives it.
    const TValores& v = n.Servico.Valores;
    return QStringList{n.Numero,
                       dataHora(n.DataEmissao),
                       dataHora(n.Competencia),
                       valor(v.ValorServicos),
                       valor(v.DescontoIncondicionado),
                       v.IssRetido == TnfseSituacaoTributaria::stRetencao ? QStringLiteral("retido")
                                                                          : QStringLiteral("normal"),
                       valor(v.ValorIss),
                       valor(v.ValorIssRetido),
                       valor(v.ValorLiquidoNfse),
                       valor(n.ValoresNfse.ValorLiquidoNfse),
                       valor(n.ValoresNfse.ValorIss),
                       valor(v.BaseCalculo),
                       valor(v.Aliquota),
                       valor(v.ValorPis),
                       valor(v.ValorCofins),
                       valor(v.ValorIr),
                       valor(v.ValorCsll),
                       n.Prestador.IdentificacaoPrestador.CpfCnpj,
                       n.Prestador.RazaoSocial,
                       n.Tomador.IdentificacaoTomador.CpfCnpj,
                       n.Tomador.RazaoSocial,
                       n.Intermediario.Identificacao.CpfCnpj,
                       n.Servico.Discriminacao,
                       n.Servico.ItemListaServico,
                       QString::number(static_cast<int>(n.SituacaoNfse)),
                       n.NfseSubstituida,
                       n.ChaveAcesso,
                       valor(v.tribFed.vPis),
                       valor(v.tribFed.vCofins),
                       n.Producao == TnfseSimNao::snSim ? QStringLiteral("producao") : QStringLiteral("teste")}
        .join(QLatin1Char('|'));
}

// Only the file's name is kept, since the test needs the bytes twice, once for the splitter and
// once for the national provider.
struct CasoLeitura {
    const char* nome;
    const char* arquivo;
    QString esperado;
};

void PrintTo(const CasoLeitura& c, std::ostream* os) {
    *os << c.nome;
}

// Each row: number|issued|competence|service|unconditional discount|ISS
// withheld or not|ISS|ISS withheld|net computed|net given|ISS given|base|
// rate|PIS|COFINS|IRRF|CSLL withheld|provider|name|taker|name|intermediary|
// description|item|situation|replaced key|key|PIS|COFINS of the service|
// environment. %1 is the document's key, %2 the replaced one's.
std::vector<CasoLeitura> casosLeitura() {
    const QString loja = QStringLiteral("11222333000181|Loja Demonstração Ltda|");
    // Both pieces end in a separator. A row that goes on with "|" after tomador therefore leaves
    // the intermediary empty, while the row of note 104 goes on with a CNPJ and fills it.
    const QString tomador = QStringLiteral("99888777000166|Tomador Serviços Ltda|");
    // A row without a replaced key has no %2, and QString warns when arg is given more values than
    // the text has markers; so the second value is passed only when there is one.
    const auto linha = [](const QString& modelo, const QString& a, const QString& b = {}) {
        return b.isEmpty() ? modelo.arg(a) : modelo.arg(a, b);
    };
    // The net is the service less the unconditional discount and whatever is withheld; a tax that
    // is merely due does not lower it. Note 201 shows this: 800.00 at 3 % gives an ISS of 24.00,
    // not withheld, and the net stays 800.00.
    return {
        // 1000.00 at 2 %: ISS 20.00 not withheld; PIS 6.50 and COFINS 30.00
        // not withheld; the provider's name from the issuer.
        {"nfse_100_sem_retencao", "nfse-100.xml",
         linha(QStringLiteral("101|2026-01-15 10:30:00|2026-01-15 00:00:00|1000.00|0.00|normal|20.00|0.00|"
                              "1000.00|1000.00|20.00|1000.00|2.00|0.00|0.00|0.00|0.00|") +
                   loja + tomador +
                   QStringLiteral("|Suporte técnico em informática - janeiro/2026|01.07|0||%1|6.50|30.00|producao"),
               chave(101))},
        // The taker withholds ISS 20.00, PIS 6.50, COFINS 30.00 (group
        // tribNac), IRRF 15.00 and CSLL 10.00: 1000.00 - 81.50 = 918.50 net.
        {"nfse_100_retida_grupo_tribNac", "nfse-100-retida.xml",
         linha(QStringLiteral("102|2026-01-20 15:45:00|2026-01-19 00:00:00|1000.00|0.00|retido|20.00|20.00|"
                              "918.50|918.50|20.00|1000.00|2.00|6.50|30.00|15.00|10.00|") +
                   loja + tomador + QStringLiteral("|Consultoria em sistemas|01.06|0||%1|6.50|30.00|producao"),
               chave(102))},
        // 2000.00 less 50.00 unconditional discount, 5 %: ISS 97.50 on
        // 1950.00; a taker by CPF.
        {"nfse_101_desconto", "nfse-101.xml",
         linha(QStringLiteral("103|2026-02-03 09:10:00|2026-02-02 00:00:00|2000.00|50.00|normal|97.50|0.00|"
                              "1950.00|1950.00|97.50|1950.00|5.00|0.00|0.00|0.00|0.00|") +
                   loja +
                   QStringLiteral("12345678909|José da Silva||Desenvolvimento de sistema de vendas|01.01|0||%1|"
                                  "12.68|58.50|producao"),
               chave(103))},
        // The intermediary withholds ISS 15.00 (3 % of 500.00) and the PIS
        // 3.25 alone (tpRetPisCofins 5): 500.00 - 18.25 = 481.75.
        {"nfse_101_retida_pelo_intermediario", "nfse-101-retida-intermediario.xml",
         linha(QStringLiteral("104|2026-02-10 13:55:00|2026-02-10 00:00:00|500.00|0.00|retido|15.00|15.00|"
                              "481.75|481.75|15.00|500.00|3.00|3.25|0.00|0.00|0.00|") +
                   loja + tomador + QStringLiteral("55444333000122|Manutenção de rede|01.07|0||%1|3.25|15.00|producao"),
               chave(104))},
        // It replaces NFS-e 101, named by its key; it is itself in force.
        {"substituta", "nfse-substituta.xml",
         linha(QStringLiteral("105|2026-01-22 10:58:00|2026-01-15 00:00:00|1100.00|0.00|normal|22.00|0.00|"
                              "1100.00|1100.00|22.00|1100.00|2.00|0.00|0.00|0.00|0.00|") +
                   loja + tomador +
                   QStringLiteral("|Suporte técnico em informática - janeiro/2026|01.07|0|%2|%1|0.00|0.00|producao"),
               chave(105), chave(101))},
        {"homologacao", "nfse-homologacao.xml",
         linha(QStringLiteral("1|2026-01-05 07:59:00|2026-01-05 00:00:00|100.00|0.00|normal|0.00|0.00|"
                              "100.00|100.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|") +
                   loja + tomador + QStringLiteral("|Teste de emissão|01.07|0||%1|0.00|0.00|teste"),
               chave(1))},
        {"outro_prestador", "nfse-outro-prestador.xml",
         linha(QStringLiteral("201|2026-01-25 08:55:00|2026-01-25 00:00:00|800.00|0.00|normal|24.00|0.00|"
                              "800.00|800.00|24.00|800.00|3.00|0.00|0.00|0.00|0.00|44555666000177|"
                              "Limpeza Norte Ltda|") +
                   tomador + QStringLiteral("|Limpeza mensal|07.02|0||%1|0.00|0.00|producao"),
               chave(201, kOutro))},
    };
}

class NacionalLido : public ::testing::TestWithParam<CasoLeitura> {};

// The document the splitter gives, read through the component set up for
// the municipality's own provider; its stored text read back again, as the
// EFD-Contribuições generation reads it; and the file read whole with the
// national provider selected: the same fields every time.
TEST_P(NacionalLido, CamposDaNFSe) {
    const CasoLeitura& c = GetParam();
    const QList<TDocumentoNFSe> docs = DocumentosDoArquivo(arquivo(c.arquivo));
    // ASSERT stops the test here, because docs[0] is indexed below and must not be reached with an
    // empty list.
    ASSERT_EQ(docs.size(), 1);
    TNFSeX componente;
    ConfiguraNFSe(componente);
    // Makes sure the note is really read by the municipal provider; with the national one selected
    // by mistake the first two readings would only repeat the third.
    ASSERT_EQ(componente.Provider()->NomeClasse(), QStringLiteral("TNFSeProviderWebISS202"));
    TNotasFiscais& notas = componente.NotasFiscais();
    // Takes the stored text together with the element already parsed. docs has to stay in scope
    // for the call, as the element is reached through it.
    notas.LoadFromNode(docs[0].Xml, *docs[0].Elemento);
    EXPECT_EQ(resumo(notas[0]->NFSe), c.esperado);
    // Copied before Clear, because the note it comes from is removed with the list.
    const QString gravado = notas[0]->XmlNfse();
    EXPECT_FALSE(gravado.isEmpty());

    // Empties the list so that index 0 below is the note read from the stored text and not the one
    // of the first reading.
    notas.Clear();
    notas.LoadFromString(gravado);
    EXPECT_EQ(resumo(notas[0]->NFSe), c.esperado) << "lida de novo";
    // Reading the stored text and storing it again must give the same text, so a note does not
    // change however many times it is saved and read.
    EXPECT_EQ(notas[0]->XmlNfse(), gravado);

    TNFSeX nacional;
    // The layout has to be chosen before ConfiguraNFSe runs, since the provider is checked to be
    // the national one right after it.
    nacional.Configuracoes()->Geral.LayoutNFSe = TLayoutNFSe::lnfsPadraoNacionalv1;
    ConfiguraNFSe(nacional);
    ASSERT_EQ(nacional.Provider()->NomeClasse(), QStringLiteral("TNFSeProviderPadraoNacional"));
    // fromLatin1 turns each byte into the character of the same code, so the loader receives the
    // file's bytes undecoded. The accented names expected in resumo show that they are decoded
    // further in.
    nacional.NotasFiscais().LoadFromString(QString::fromLatin1(arquivo(c.arquivo)));
    EXPECT_EQ(resumo(nacional.NotasFiscais()[0]->NFSe), c.esperado) << "provedor nacional";
}

INSTANTIATE_TEST_SUITE_P(Arquivos, NacionalLido, ::testing::ValuesIn(casosLeitura()),
                         [](const auto& info) { return std::string(info.param.nome); });

// Reads a fixture with one text replaced, through the municipal provider.
template <typename Confere>
void leComTroca(const char* nome, const QString& de, const QString& para, Confere confere, const QString& deDps = {},
                const QString& paraDps = {}) {
    // Decoded as UTF-8 here so that the replacement works on real characters, unlike the other
    // readings, which pass the bytes on as they are.
    QString texto = QString::fromUtf8(arquivo(nome));
    // A text that is not in the fixture would leave it unchanged, and the case would then test the
    // original file without anyone noticing.
    EXPECT_TRUE(texto.contains(de)) << nome;
    texto.replace(de, para);
    if (!deDps.isEmpty())
        texto.replace(deDps, paraDps);
    TNFSeX componente;
    ConfiguraNFSe(componente);
    // Back to UTF-8 and then byte by byte into characters, the same form in which an untouched
    // file is handed to the loader.
    componente.NotasFiscais().LoadFromString(QString::fromLatin1(texto.toUtf8()));
    // The note belongs to the component, which ends with this function, so the callback has to do
    // its checks now and must not keep the reference.
    confere(componente.NotasFiscais()[0]->NFSe);
}

// tribISSQN: 2 to 4 mean different things in 1.00 and 1.01; the element only
// an immunity carries (tpImunidade) or only an export (cPaisResult) decides,
// else the version.
TEST(NacionalLido, TributacaoDoISSPelosElementosEPelaVersao) {
    // paisResultado is the number the country's letters are turned into, 2496 for US and 6076 for
    // PT; 0 is expected where the element is absent.
    struct C {
        const char* nome;
        const char* arquivo;
        QString tribMun;
        TtribISSQN tribISSQN;
        TnfseExigibilidadeISS exigibilidade;
        int paisResultado;
    };
    // Both fixtures carry this element, so one search text serves all the cases; each puts its own
    // code there, followed by any element that goes with it.
    const QString de = QStringLiteral("<tribISSQN>1</tribISSQN>");
    // The rows pair the same code across versions: 2 alone is an export in 1.00 and an immunity in
    // 1.01, and 3 alone is non-incidence in 1.00 and an export in 1.01. The extra elements then
    // overrule the version: 2 with tpImunidade is an immunity even in 1.00, and 2 with cPaisResult
    // is an export even in 1.01.
    const std::vector<C> casos = {
        {"v100_2_exportacao", "nfse-100.xml", "<tribISSQN>2</tribISSQN><cPaisResult>US</cPaisResult>",
         TtribISSQN::tiExportacao, TnfseExigibilidadeISS::exiExportacao, 2496},
        {"v100_2_sozinho", "nfse-100.xml", "<tribISSQN>2</tribISSQN>", TtribISSQN::tiExportacao,
         TnfseExigibilidadeISS::exiExportacao, 0},
        {"v100_3_sozinho", "nfse-100.xml", "<tribISSQN>3</tribISSQN>", TtribISSQN::tiNaoIncidencia,
         TnfseExigibilidadeISS::exiNaoIncidencia, 0},
        {"v100_4_imunidade", "nfse-100.xml", "<tribISSQN>4</tribISSQN><tpImunidade>3</tpImunidade>",
         TtribISSQN::tiImunidade, TnfseExigibilidadeISS::exiImunidade, 0},
        {"v100_2_com_imunidade", "nfse-100.xml", "<tribISSQN>2</tribISSQN><tpImunidade>1</tpImunidade>",
         TtribISSQN::tiImunidade, TnfseExigibilidadeISS::exiImunidade, 0},
        {"v101_2_imunidade", "nfse-101.xml", "<tribISSQN>2</tribISSQN><tpImunidade>1</tpImunidade>",
         TtribISSQN::tiImunidade, TnfseExigibilidadeISS::exiImunidade, 0},
        {"v101_2_sozinho", "nfse-101.xml", "<tribISSQN>2</tribISSQN>", TtribISSQN::tiImunidade,
         TnfseExigibilidadeISS::exiImunidade, 0},
        {"v101_3_exportacao", "nfse-101.xml", "<tribISSQN>3</tribISSQN><cPaisResult>PT</cPaisResult>",
         TtribISSQN::tiExportacao, TnfseExigibilidadeISS::exiExportacao, 6076},
        {"v101_3_sozinho", "nfse-101.xml", "<tribISSQN>3</tribISSQN>", TtribISSQN::tiExportacao,
         TnfseExigibilidadeISS::exiExportacao, 0},
        {"v101_4_sozinho", "nfse-101.xml", "<tribISSQN>4</tribISSQN>", TtribISSQN::tiNaoIncidencia,
         TnfseExigibilidadeISS::exiNaoIncidencia, 0},
        {"v101_2_com_pais", "nfse-101.xml", "<tribISSQN>2</tribISSQN><cPaisResult>US</cPaisResult>",
         TtribISSQN::tiExportacao, TnfseExigibilidadeISS::exiExportacao, 2496},
        {"tributavel_suspensa", "nfse-101.xml",
         "<tribISSQN>1</tribISSQN><exigSusp><tpSusp>2</tpSusp><nProcesso>123</nProcesso></exigSusp>",
         TtribISSQN::tiOperacaoTributavel, TnfseExigibilidadeISS::exiSuspensaProcessoAdministrativo, 0},
    };
    for (const C& c : casos)
        leComTroca(c.arquivo, de, c.tribMun, [&](const TNFSe& n) {
            // All the rows run in one test, so each check prints the row's name; being EXPECTs,
            // they let the remaining rows run after a failure.
            EXPECT_EQ(n.Servico.Valores.tribMun.tribISSQN, c.tribISSQN) << c.nome;
            EXPECT_EQ(n.Servico.ExigibilidadeISS, c.exigibilidade) << c.nome;
            EXPECT_EQ(n.Servico.Valores.tribMun.cPaisResult, c.paisResultado) << c.nome;
        });
    // A 1.01 NFS-e of a DPS of 1.00: the DPS's own version reads its taxation.
    leComTroca(
        "nfse-101.xml", de, QStringLiteral("<tribISSQN>2</tribISSQN>"),
        [](const TNFSe& n) { EXPECT_EQ(n.Servico.Valores.tribMun.tribISSQN, TtribISSQN::tiExportacao); },
        QStringLiteral("<DPS versao=\"1.01\">"), QStringLiteral("<DPS versao=\"1.00\">"));
}

// tpRetPisCofins of 1.01: which of PIS 3.25, COFINS 15.00 and CSLL count as
// withheld. Codes 1 and 2 mean the same in 1.00.
TEST(NacionalLido, RetencaoFederalPeloCodigo) {
    struct C {
        const char* codigo;
        double pis, cofins;
        bool csll;
    };
    // PIS counts as withheld for 1, 3, 4, 5 and 9, COFINS for 1, 3, 4, 6 and 7, and CSLL for 3, 7,
    // 8 and 9. Codes 0 and 2 withhold nothing.
    const std::vector<C> casos = {{"0", 0, 0, false},    {"1", 3.25, 15, false}, {"2", 0, 0, false},
                                  {"3", 3.25, 15, true}, {"4", 3.25, 15, false}, {"5", 3.25, 0, false},
                                  {"6", 0, 15, false},   {"7", 0, 15, true},     {"8", 0, 0, true},
                                  {"9", 3.25, 0, true}};
    for (const C& c : casos)
        leComTroca("nfse-101-retida-intermediario.xml", QStringLiteral("<tpRetPisCofins>5</tpRetPisCofins>"),
                   QStringLiteral("<tpRetPisCofins>%1</tpRetPisCofins>").arg(QLatin1String(c.codigo)),
                   [&](const TNFSe& n) {
                       const TValores& v = n.Servico.Valores;
                       EXPECT_DOUBLE_EQ(v.ValorPis, c.pis) << c.codigo;
                       EXPECT_DOUBLE_EQ(v.ValorCofins, c.cofins) << c.codigo;
                       EXPECT_EQ(v.RetidoCsll, c.csll ? TnfseSimNao::snSim : TnfseSimNao::snNao) << c.codigo;
                       // The model's own flag looks at PIS and COFINS alone. Code 8 withholds only
                       // CSLL, so it gives trpcNaoRetido here although RetidoCsll is snSim.
                       EXPECT_EQ(v.tribFed.tpRetPisCofins,
                                 c.pis + c.cofins > 0 ? TtpRetPisCofins::trpcRetido : TtpRetPisCofins::trpcNaoRetido)
                           << c.codigo;
                   });
}

// Returns the component it was given, so that a test can load and read in one expression. The
// caller must keep that component in a variable: the note it then refers to lives inside it.
TNFSeX& lido(TNFSeX& componente, const char* nome) {
    ConfiguraNFSe(componente);
    componente.NotasFiscais().LoadFromString(QString::fromLatin1(arquivo(nome)));
    return componente;
}

// The national-layout parts of the model, the free text where each version
// puts it, and the IBS/CBS of 1.01 in the service's list of taxes.
TEST(NacionalLido, PartesDoPadraoNacional) {
    {
        // Each block has a component of its own, so nothing read from one fixture can pass for a
        // value of the next.
        TNFSeX c;
        const TNFSe& n = lido(c, "nfse-100.xml").NotasFiscais()[0]->NFSe;
        // The identifier is the 50-digit key with the prefix NFS, while ChaveAcesso in resumo is
        // the key alone.
        EXPECT_EQ(n.infNFSe.ID, QStringLiteral("NFS") + chave(101));
        EXPECT_EQ(n.infNFSe.nNFSe, QStringLiteral("101"));
        EXPECT_EQ(n.infNFSe.cStat, 100);
        EXPECT_EQ(n.infNFSe.ambGer, TambGer::agSistemaNacional);
        EXPECT_EQ(n.infNFSe.procEmi, TprocEmi::peWebFisco);
        EXPECT_EQ(n.infNFSe.nDFSe, QStringLiteral("5001"));
        // The municipality is a number here and in MunicipioIncidencia, but text in the address
        // and in CodigoMunicipio; the four checks expect the same 1702109.
        EXPECT_EQ(n.infNFSe.cLocIncid, 1702109);
        EXPECT_EQ(dataHora(n.infNFSe.dhProc), QStringLiteral("2026-01-15 10:31:05"));
        EXPECT_EQ(n.infNFSe.emit_.Identificacao.CpfCnpj, kLoja);
        EXPECT_EQ(n.infNFSe.emit_.Endereco.UF, QStringLiteral("TO"));
        EXPECT_DOUBLE_EQ(n.infNFSe.valores.ValorLiquidoNfse, 1000);
        EXPECT_EQ(n.Servico.Valores.tribMun.tpRetISSQN, TtpRetISSQN::trNaoRetido);
        EXPECT_DOUBLE_EQ(n.Servico.Valores.tribMun.pAliq, 2);
        EXPECT_EQ(n.Servico.Valores.tribFed.CST, TCST::cst01);
        // The federal total equals the PIS of 6.50 plus the COFINS of 30.00, and the municipal one
        // the ISS of 20.00.
        EXPECT_DOUBLE_EQ(n.Servico.Valores.totTrib.vTotTribFed, 36.5);
        EXPECT_DOUBLE_EQ(n.Servico.Valores.totTrib.vTotTribMun, 20);
        EXPECT_EQ(n.Tomador.Endereco.CodigoMunicipio, QStringLiteral("1702109"));
        EXPECT_EQ(n.Tomador.Endereco.UF, QStringLiteral("TO"));
        EXPECT_EQ(n.Tomador.Contato.Email, QStringLiteral("contato@tomador.com.br"));
        EXPECT_EQ(n.Servico.CodigoMunicipio, QStringLiteral("1702109"));
        EXPECT_EQ(n.Servico.MunicipioIncidencia, 1702109);
        EXPECT_EQ(n.Servico.CodigoNBS, QStringLiteral("115013000"));
        EXPECT_EQ(n.IdentificacaoRps.Numero, QStringLiteral("101"));
        EXPECT_EQ(n.tpEmit, TtpEmit::tePrestador);
        EXPECT_EQ(n.OptanteSimplesNacional, TnfseSimNao::snNao);
        // The 1.00 note brings no IBS or CBS, so the list stays empty; the 1.01 note below fills
        // it.
        EXPECT_TRUE(n.Servico.Imposto.Count() == 0);
    }
    {
        TNFSeX c;
        const TNFSe& n = lido(c, "nfse-100-retida.xml").NotasFiscais()[0]->NFSe;
        EXPECT_EQ(n.OutrasInformacoes, QStringLiteral("ISS retido pelo tomador."));
        // The sum of what the taker withholds: ISS 20.00, PIS 6.50, COFINS 30.00, IRRF 15.00 and
        // CSLL 10.00.
        EXPECT_DOUBLE_EQ(n.ValoresNfse.vTotalRet, 81.5);
        EXPECT_EQ(n.Servico.ResponsavelRetencao, TnfseResponsavelRetencao::rtTomador);
        EXPECT_EQ(n.Servico.Valores.totTrib.indTotTrib, TindTotTrib::indNao);
    }
    {
        TNFSeX c;
        const TNFSe& n = lido(c, "nfse-101.xml").NotasFiscais()[0]->NFSe;
        EXPECT_EQ(n.OutrasInformacoes, QStringLiteral("Pedido 7788."));
        // The 1.01 note carries two free texts, and they must stay in separate fields: the first
        // goes where the 1.00 note's only text went, the second here.
        EXPECT_EQ(n.InformacoesComplementares, QStringLiteral("Entrega em duas etapas."));
        EXPECT_EQ(n.Servico.CodigoTributacaoMunicipio, QStringLiteral("001"));
        EXPECT_EQ(n.Tomador.Endereco.xMunicipio.isEmpty(), false);
        // This note gives its total taxes as percentages, so pTotTribMun is filled where the 1.00
        // note had the amount vTotTribMun.
        EXPECT_DOUBLE_EQ(n.Servico.Valores.totTrib.pTotTribMun, 5);
        // 1781.32 at 0.10 % and at 0.90 %
        QStringList tributos;
        // The base of 1781.32 equals 1950.00 less ISS 97.50, PIS 12.68 and COFINS 58.50. It gives
        // 1.78 for the state IBS and 16.03 for the CBS. The municipal IBS keeps its entry though
        // its rate and amount are zero, and the order of the three is part of the check.
        for (int i = 0; i < n.Servico.Imposto.Count(); ++i) {
            const TImpostoCollectionItem* t = n.Servico.Imposto.Items(i);
            tributos << QStringLiteral("%1|%2|%3").arg(t->Descricao, valor(t->Aliquota), valor(t->Valor));
        }
        EXPECT_EQ(tributos, (QStringList{QStringLiteral("IBS UF|0.10|1.78"), QStringLiteral("IBS Municipal|0.00|0.00"),
                                         QStringLiteral("CBS|0.90|16.03")}));
    }
    {
        TNFSeX c;
        const TNFSe& n = lido(c, "nfse-101-retida-intermediario.xml").NotasFiscais()[0]->NFSe;
        EXPECT_EQ(n.Servico.ResponsavelRetencao, TnfseResponsavelRetencao::rtIntermediario);
        // stRetencao is also this field's default, so it is ResponsavelRetencao above that tells
        // who withholds.
        EXPECT_EQ(n.Intermediario.IssRetido, TnfseSituacaoTributaria::stRetencao);
        EXPECT_EQ(n.Intermediario.RazaoSocial, QStringLiteral("Intermediadora de Serviços Ltda"));
        EXPECT_EQ(n.Intermediario.CodigoMunicipio, QStringLiteral("1702109"));
        EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorRecebido, 500);
    }
    {
        TNFSeX c;
        const TNFSe& n = lido(c, "nfse-substituta.xml").NotasFiscais()[0]->NFSe;
        EXPECT_EQ(n.subst.chSubstda, chave(101));
        EXPECT_EQ(n.subst.cMotivo, TcMotivo::cmOutros);
        EXPECT_EQ(n.subst.xMotivo, QStringLiteral("Correção do valor do serviço prestado"));
        // The link runs backwards only: the new note names the one it replaces, and nothing has
        // replaced the new note itself.
        EXPECT_TRUE(n.NfseSubstituidora.isEmpty());
    }
}

// A DPS read alone is the request it is, kept as an RPS; an event is no
// document: its reading names it.
TEST(NacionalLido, DpsEEventoPeloComponente) {
    TNFSeX c;
    // The number 15 goes to the RPS and the note's own number stays empty, as a request has no
    // NFS-e number yet. In the same way the text is found in XmlRps and not in XmlNfse, so code
    // that saves XmlNfse gets nothing from a DPS.
    const TNotaFiscal& nota = *lido(c, "dps.xml").NotasFiscais()[0];
    EXPECT_TRUE(nota.XmlNfse().isEmpty());
    EXPECT_FALSE(nota.XmlRps.isEmpty());
    EXPECT_EQ(nota.NFSe.IdentificacaoRps.Numero, QStringLiteral("15"));
    EXPECT_TRUE(nota.NFSe.Numero.isEmpty());
    EXPECT_DOUBLE_EQ(nota.NFSe.Servico.Valores.ValorServicos, 300);
    EXPECT_DOUBLE_EQ(nota.NFSe.Servico.Valores.Aliquota, 2);

    // Both pairs deduce to two const char pointers whatever the length of their texts, which is
    // what lets the braces form a single list to loop over.
    for (const auto& [nome, mensagem] :
         {std::pair{"evento-cancelamento.xml", "o XML é um evento de NFS-e do padrão nacional (elemento raiz evento), "
                                               "não uma NFS-e"},
          std::pair{"pedregevento.xml", "o XML é um pedido de registro de evento de NFS-e do padrão nacional "
                                        "(elemento raiz pedRegEvento), não uma NFS-e"}}) {
        TNFSeX e;
        ConfiguraNFSe(e);
        try {
            e.NotasFiscais().LoadFromString(QString::fromLatin1(arquivo(nome)));
            // ADD_FAILURE records the failure and goes on, so the second way of loading and the
            // second file are still tried; FAIL would end the whole test.
            ADD_FAILURE() << nome;
        } catch (const platform::Exception& erro) {
            EXPECT_EQ(erro.message(), QString::fromUtf8(mensagem));
        }
        // the splitter's entry, which has no text, gives the same
        const QList<TDocumentoNFSe> docs = DocumentosDoArquivo(arquivo(nome));
        try {
            // The same component is used again after it has thrown, and must refuse the event in
            // the same words when it gets the parsed element and no text.
            e.NotasFiscais().LoadFromNode(docs[0].Xml, *docs[0].Elemento);
            ADD_FAILURE() << nome;
        } catch (const platform::Exception& erro) {
            EXPECT_EQ(erro.message(), QString::fromUtf8(mensagem));
        }
    }
}

// What an event gives besides its kind: reason, dates and sequence.
TEST(NacionalLido, EventoRegistrado) {
    const QList<TDocumentoNFSe> docs = DocumentosDoArquivo(arquivo("evento-cancelamento.xml"));
    ASSERT_EQ(docs.size(), 1);
    const TEventoNacional& e = docs[0].Nacional.Evento;
    // The identifier is EVT, the key of the note, the event's code 101101 and the sequence in
    // three digits, 001, which matches the group e101101 and the nSeqEvento of 1 checked below.
    EXPECT_EQ(e.Id, QStringLiteral("EVT") + chave(101) + QStringLiteral("101101001"));
    EXPECT_EQ(e.tpEvento, TtpEvento::teCancelamento);
    EXPECT_EQ(e.cMotivo, QStringLiteral("1"));
    EXPECT_EQ(e.xMotivo, QStringLiteral("Erro na emissão da NFS-e"));
    EXPECT_EQ(e.nSeqEvento, 1);
    EXPECT_EQ(dataHora(e.dhEvento), QStringLiteral("2026-01-16 08:00:00"));
    // The moment of the event and that of its processing are two seconds apart in the fixture, so
    // a mix-up of the two fields would show.
    EXPECT_EQ(dataHora(e.dhProc), QStringLiteral("2026-01-16 08:00:02"));
    const QList<TDocumentoNFSe> confirmacao = DocumentosDoArquivo(arquivo("evento-confirmacao.xml"));
    EXPECT_EQ(confirmacao[0].Nacional.Evento.tpEvento, TtpEvento::teConfirmacaoTomador);
    // a group the code table lacks is kept by its name
    QByteArray outro = arquivo("evento-confirmacao.xml");
    // Replaces every occurrence, the opening and the closing tag alike, so the XML stays well
    // formed.
    outro.replace("e203202", "e999999");
    // Copied by value on purpose: the list returned by DocumentosDoArquivo is a temporary that
    // ends with this statement, and a reference into it would dangle.
    const TEventoNacional desconhecido = DocumentosDoArquivo(outro)[0].Nacional.Evento;
    EXPECT_EQ(desconhecido.tpEvento, TtpEvento::teNenhum);
    EXPECT_EQ(desconhecido.Grupo, QStringLiteral("e999999"));
    // An unknown event has no effect on the note, so a code added to the standard later is not
    // taken for a cancellation.
    EXPECT_FALSE(desconhecido.Cancela() || desconhecido.Substitui());
}

} // namespace
