// The NFS-e documents of one file: lone documents, lists, web-service answers
// and SOAP envelopes around them, and the reason a file holds none.

#include "nfse/arquivo_nfse.h"
#include "nfse/configuranfse.h"
#include "nfse/nfsex.h"
#include "nfseteste.h"
#include "platform/win1252.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace nfse;
using namespace nfseteste;

namespace {

// One row serves up to three tests: the reading of the file, the comparison of element and text
// for rows with documents, and the check that RespostasDoArquivo agrees with DocumentosDoArquivo.
// A row fills either documentos or erro and leaves the other empty, and both are compared.
struct Caso {
    // Becomes part of the googletest name, so it must be unique in its table and hold only ASCII
    // letters, digits and underscores.
    const char* nome;
    QByteArray arquivo;
    QStringList documentos; // number|situation (0 normal, 1 cancelled)|"substituida" or empty
    QString erro;           // without documents: the message; "…*" a prefix
};

// googletest finds this by argument lookup, so it has to stay in the namespace of Caso. Without it
// a failure would dump the row as raw bytes.
void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nome;
}

// The list declares no namespace, so inside an answer it takes the one of the element around it.
QString lista(std::initializer_list<QString> documentos) {
    QString r = QStringLiteral("<ListaNfse>");
    for (const QString& d : documentos)
        r += d;
    return r + QStringLiteral("</ListaNfse>");
}

// The other fields keep the defaults of Nfse, so rows differ by number unless a test sets more.
Nfse numero(const char* n) {
    Nfse r;
    r.numero = QString::fromLatin1(n);
    return r;
}

// Carries the cancellation and substitution blocks into a document: number 22 with Cancelamento()
// is the one expected to read back with situation 1.
Nfse comDepois(const char* n, const QString& depois) {
    Nfse r = numero(n);
    r.depois = depois;
    return r;
}

// The Nfse of a CompNfse alone, declaring the namespace itself.
QByteArray nfseSozinha(const char* n) {
    // The second argument false gives a CompNfse without a namespace of its own, so its opening
    // tag is bare and the literal removal below matches it.
    QString t = CompNfse(numero(n), false);
    t.remove(QStringLiteral("<CompNfse>"));
    t.remove(QStringLiteral("</CompNfse>"));
    // The wrapper is gone, so the namespace has to move to the Nfse tag. The search text must
    // match the generated tag exactly, since a replace that finds nothing changes nothing and
    // reports nothing.
    t.replace(QStringLiteral("<Nfse versao"), QStringLiteral("<Nfse xmlns=\"%1\" versao").arg(kAbrasf));
    return kDeclaracao + t.toUtf8();
}

// Declared ISO-8859-1, with HTML entities that XML does not define: read
// as the NFS-e reader reads them, once decoded.
QByteArray iso88591ComEntidades(const char* n) {
    // Arquivo returns UTF-8 bytes, so they become characters before the label is changed, and the
    // last step encodes them again as Latin-1. Label and bytes then agree.
    QString t = QString::fromUtf8(Arquivo(numero(n)));
    t.replace(QStringLiteral("UTF-8"), QStringLiteral("ISO-8859-1"));
    // If the generated description stopped being exactly this text, the replace would do nothing
    // and the row would still pass, without testing the entities.
    t.replace(QStringLiteral("<Discriminacao>Assessoria</Discriminacao>"),
              QStringLiteral("<Discriminacao>Servi&ccedil;o t&eacute;cnico</Discriminacao>"));
    return t.toLatin1();
}

// The result is well formed, with as many closing tags as opening ones, so depth alone makes the
// row with 300 levels unreadable.
QByteArray aninhado(int niveis) {
    return kDeclaracao + QByteArray("<a>").repeated(niveis) + QByteArray("</a>").repeated(niveis);
}

// Builds the table afresh on each call. Rows that give documents list them in file order, and the
// rest give the message expected instead. A new row also enters the other tests that call this
// function.
std::vector<Caso> casos() {
    const QString semNFSe = QStringLiteral("o arquivo não contém NFS-e");
    // The star stands for the XML parser's own wording, which is not compared.
    const QString ilegivel =
        QStringLiteral("o arquivo não pôde ser lido como XML (malformado, cortado ou aninhado demais): *");
    // Used both as it is and with its elements prefixed, and both rows expect the same three
    // documents, so the prefix must make no difference.
    const QByteArray faixa =
        Resposta(QStringLiteral("ConsultarNfseFaixaResposta"),
                 lista({CompNfse(numero("21"), false), CompNfse(comDepois("22", Cancelamento()), false),
                        CompNfse(numero("23"), false)}));
    // The same answer is read inside an envelope as elements, inside one as escaped text, on its
    // own, and cut to 300 bytes, so those rows differ in the wrapping alone.
    const QByteArray loteRps =
        Resposta(QStringLiteral("ConsultarLoteRpsResposta"),
                 QStringLiteral("<Situacao>4</Situacao>") + lista({CompNfse(numero("41"), false)}));
    // Some rows depend on small details. The CDATA row fills an empty result element by exact
    // text, so it relies on Soap writing that element with nothing inside. In the row with a cut
    // answer inside an envelope, the envelope itself is complete, so the message blames the XML
    // within outputXML and not the file. Unsupported layouts are reported with the root element:
    // tbnfd for one, and the answer's own root when a CompNfse has no InfNfse. The padrao_nacional
    // row stands among the failures but expects document 12.
    return {
        {"comp_nfse_sozinha", Arquivo(numero("1")), {QStringLiteral("1|0|")}, {}},
        {"nfse_sem_comp", nfseSozinha("2"), {QStringLiteral("2|0|")}, {}},
        {"lista_nfse",
         kDeclaracao + QStringLiteral("<ListaNfse xmlns=\"%1\">%2%3</ListaNfse>")
                           .arg(kAbrasf, CompNfse(numero("3"), false), CompNfse(numero("4"), false))
                           .toUtf8(),
         {QStringLiteral("3|0|"), QStringLiteral("4|0|")},
         {}},
        {"gerar_nfse_resposta",
         Resposta(QStringLiteral("GerarNfseResposta"),
                  lista({CompNfse(numero("10"), false)}) +
                      QStringLiteral("<ListaMensagemAlertaRetorno><MensagemRetorno><Codigo>A1</Codigo>"
                                     "<Mensagem>Aviso</Mensagem></MensagemRetorno></ListaMensagemAlertaRetorno>")),
         {QStringLiteral("10|0|")},
         {}},
        {"faixa_com_uma_cancelada",
         faixa,
         {QStringLiteral("21|0|"), QStringLiteral("22|1|"), QStringLiteral("23|0|")},
         {}},
        {"faixa_com_prefixo_qualquer",
         ComPrefixo(QString::fromUtf8(faixa), QStringLiteral("abrasf")).toUtf8(),
         {QStringLiteral("21|0|"), QStringLiteral("22|1|"), QStringLiteral("23|0|")},
         {}},
        {"prefixo_em_maiusculas",
         ComPrefixo(QString::fromUtf8(Arquivo(numero("5"))), QStringLiteral("NS2")).toUtf8(),
         {QStringLiteral("5|0|")},
         {}},
        {"sem_namespace", kDeclaracao + CompNfse(numero("6"), false).toUtf8(), {QStringLiteral("6|0|")}, {}},
        {"consultar_rps_resposta",
         Resposta(QStringLiteral("ConsultarNfseRpsResposta"), CompNfse(numero("31"), false)),
         {QStringLiteral("31|0|")},
         {}},
        {"lote_rps_resposta", loteRps, {QStringLiteral("41|0|")}, {}},
        {"servico_prestado_resposta",
         Resposta(QStringLiteral("ConsultarNfseServicoPrestadoResposta"),
                  lista({CompNfse(numero("51"), false), CompNfse(numero("52"), false)}) +
                      QStringLiteral("<ProximaPagina>2</ProximaPagina>")),
         {QStringLiteral("51|0|"), QStringLiteral("52|0|")},
         {}},
        {"substituir_nfse_resposta",
         Resposta(QStringLiteral("SubstituirNfseResposta"),
                  QStringLiteral("<RetSubstituicao><NfseSubstituida>%1</NfseSubstituida><NfseSubstituidora>%2"
                                 "</NfseSubstituidora></RetSubstituicao>")
                      .arg(CompNfse(comDepois("60", Cancelamento() + Substituicao(QStringLiteral("61"))), false),
                           CompNfse(numero("61"), false))),
         {QStringLiteral("60|1|substituida"), QStringLiteral("61|0|")},
         {}},
        {"soap_com_elementos", Soap(QStringLiteral("ConsultarLoteRps"), loteRps, false), {QStringLiteral("41|0|")}, {}},
        {"soap_escapada", Soap(QStringLiteral("ConsultarLoteRps"), loteRps, true), {QStringLiteral("41|0|")}, {}},
        {"soap_escapada_em_cdata",
         QByteArray(Soap(QStringLiteral("GerarNfse"), QByteArray(), false))
             .replace("<GerarNfseResult></GerarNfseResult>",
                      "<GerarNfseResult><![CDATA[" +
                          Resposta(QStringLiteral("GerarNfseResposta"), lista({CompNfse(numero("71"), false)})) +
                          "]]></GerarNfseResult>"),
         {QStringLiteral("71|0|")},
         {}},
        {"crlf_antes_da_declaracao", "\r\n" + Arquivo(numero("81")), {QStringLiteral("81|0|")}, {}},
        {"bom", "\xEF\xBB\xBF" + Arquivo(numero("82")), {QStringLiteral("82|0|")}, {}},
        {"brancos_e_bom", " \t\r\n\xEF\xBB\xBF\n" + Arquivo(numero("83")), {QStringLiteral("83|0|")}, {}},

        {"iso_8859_1_com_entidades_html", iso88591ComEntidades("84"), {QStringLiteral("84|0|")}, {}},

        {"vazio", QByteArray(), {}, QStringLiteral("o arquivo está vazio")},
        {"so_brancos", " \r\n\t", {}, QStringLiteral("o arquivo está vazio")},
        {"pdf", kPdf, {}, QStringLiteral("o arquivo é um PDF, não um XML de NFS-e")},
        {"cortado", Arquivo(numero("1")).left(200), {}, ilegivel},
        {"aninhado_demais", aninhado(300), {}, ilegivel},
        {"rps_sozinho", kRps, {}, semNFSe + QStringLiteral(": contém somente RPS")},
        {"resposta_de_erro",
         kErro,
         {},
         semNFSe + QStringLiteral(": é uma resposta de erro do sistema municipal (E160 - Arquivo em desacordo com o "
                                  "XML Schema)")},
        {"falha_soap",
         kDeclaracao + "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
                       "<faultcode>soap:Server</faultcode><faultstring>Serviço indisponível</faultstring></soap:Fault>"
                       "</soap:Body></soap:Envelope>",
         {},
         semNFSe + QStringLiteral(": é uma resposta de erro do sistema municipal (Serviço indisponível)")},
        {"padrao_nacional", kNacional, {QStringLiteral("12|0|")}, {}},
        {"layout_do_municipio",
         kDeclaracao + "<tbnfd><nfdok numeronfd=\"15\"><NewDataSet><NOTA_FISCAL><NumeroNota>15</NumeroNota>"
                       "</NOTA_FISCAL></NewDataSet></nfdok></tbnfd>",
         {},
         QStringLiteral("layout de NFS-e não suportado (elemento raiz tbnfd)")},
        {"comp_nfse_sem_inf_nfse",
         Resposta(QStringLiteral("ConsultarNfseResposta"),
                  QStringLiteral("<ListaNfse><CompNfse><Nfse><Numero>9</Numero></Nfse></CompNfse></ListaNfse>")),
         {},
         QStringLiteral("layout de NFS-e não suportado (elemento raiz ConsultarNfseResposta)")},
        {"nfe",
         kDeclaracao + "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe><infNFe Id=\"NFe1\"/></NFe>"
                       "</nfeProc>",
         {},
         semNFSe + QStringLiteral(": contém NF-e/NFC-e")},
        {"outro_xml", "<?xml version=\"1.0\"?><nota><numero>1</numero></nota>", {}, semNFSe},
        {"resposta_sem_documentos",
         Resposta(QStringLiteral("ConsultarNfseFaixaResposta"), QStringLiteral("<ListaNfse/>")),
         {},
         semNFSe},
        {"soap_escapada_cortada",
         Soap(QStringLiteral("ConsultarLoteRps"), loteRps.left(300), true),
         {},
         semNFSe + QStringLiteral(": o XML dentro do elemento outputXML não pôde ser lido (malformado ou cortado): *")},
    };
}

// Reads each document back through the component: number, situation and
// whether it was the replaced one.
QStringList lidos(const QList<TDocumentoNFSe>& documentos) {
    // One component reads all the documents, and it is configured before the first load.
    TNFSeX componente;
    ConfiguraNFSe(componente);
    QStringList r;
    for (const TDocumentoNFSe& d : documentos) {
        // Notes would otherwise add up in the component, and index 0 below must be the document
        // just loaded.
        componente.NotasFiscais().Clear();
        componente.NotasFiscais().LoadFromString(d.Xml);
        // Refers to a note owned by the component, so it is used only within this turn, before the
        // next Clear.
        const TNFSe& n = componente.NotasFiscais()[0]->NFSe;
        // A cancelled note 60 that was replaced gives 60|1|substituida, and a normal note 21 gives
        // 21|0| with the last part empty.
        r << QStringLiteral("%1|%2|%3")
                 .arg(n.Numero)
                 .arg(static_cast<int>(n.SituacaoNfse))
                 .arg(d.Substituida ? QStringLiteral("substituida") : QString());
    }
    return r;
}

// What `leitura` gives, and the message of the EArquivoSemNFSe it raises
// instead (empty when none).
template <typename Leitura> auto leOuMotivo(Leitura&& leitura) {
    // Both halves start empty. When the reading raises, the list stays empty and the message is
    // filled, so a caller can compare both without knowing which happened.
    std::pair<decltype(leitura()), QString> r;
    try {
        r.first = leitura();
    } catch (const EArquivoSemNFSe& e) {
        // Only EArquivoSemNFSe is turned into text. Another exception passes through and fails the
        // test that made the call.
        r.second = e.message();
    }
    return r;
}

// Exact, or with each "*" standing for any text.
void confereMensagem(const QString& obtida, const QString& esperada) {
    // Most expected texts, the empty one included, have no star and must match in full, so a row
    // with documents also proves that no message was raised.
    if (!esperada.contains(QLatin1Char('*'))) {
        EXPECT_EQ(obtida, esperada);
        return;
    }
    // The text is split before escaping, since escaping first would turn the stars into literal
    // characters. Brackets and dots in the messages then match only themselves.
    QStringList partes = esperada.split(QLatin1Char('*'));
    for (QString& p : partes)
        p = QRegularExpression::escape(p);
    // The pattern is anchored at both ends, so text before or after the expected message fails.
    // The dot also has to match line breaks, as a parser message may contain them. An expected "x:
    // *" becomes the escaped "x: " followed by any text, even none.
    const QRegularExpression padrao(QRegularExpression::anchoredPattern(partes.join(QStringLiteral(".*"))),
                                    QRegularExpression::DotMatchesEverythingOption);
    EXPECT_TRUE(padrao.match(obtida).hasMatch()) << obtida.toStdString();
}

// Empty fixture that only carries the parameter. The plain tests further down use another suite
// name, because googletest does not allow TEST and TEST_P to share a suite.
class ArquivoNFSe : public ::testing::TestWithParam<Caso> {};

TEST_P(ArquivoNFSe, DocumentosOuMotivo) {
    const Caso& c = GetParam();
    // The lambda delays the call until leOuMotivo is inside its try block.
    const auto [documentos, erro] = leOuMotivo([&] { return DocumentosDoArquivo(c.arquivo); });
    // A refused file gives an empty list here, which matches the empty documentos of its row.
    EXPECT_EQ(lidos(documentos), c.documentos);
    confereMensagem(erro, c.erro);
}

// What a reading gives of a document: its text and the fields the import,
// blocks A and F and the 0150 records take.
QString resumo(const TNotaFiscal& nota) {
    // Both readings go through this one function, so comparing two strings compares all these
    // fields at once, and a failure shows both lines. A field left out of the list is a field
    // whose difference goes unnoticed.
    const TNFSe& n = nota.NFSe;
    // Dates and amounts are written with six fixed decimals, so values that differ only beyond
    // that count as equal. The local name hides the numero function above.
    const auto numero = [](double v) { return QString::number(v, 'f', 6); };
    return QStringList{n.Numero,
                       n.CodigoVerificacao,
                       n.InfID.ID,
                       numero(n.DataEmissao),
                       numero(n.Competencia),
                       QString::number(static_cast<int>(n.SituacaoNfse)),
                       n.NfseSubstituidora,
                       n.NfseSubstituida,
                       numero(n.NfseCancelamento.DataHora),
                       numero(n.ValoresNfse.ValorLiquidoNfse),
                       numero(n.ValoresNfse.ValorIss),
                       numero(n.ValoresNfse.BaseCalculo),
                       numero(n.Servico.Valores.ValorServicos),
                       numero(n.Servico.Valores.ValorLiquidoNfse),
                       QString::number(static_cast<int>(n.Servico.Valores.IssRetido)),
                       n.Servico.ItemListaServico,
                       n.Servico.Discriminacao,
                       n.Prestador.IdentificacaoPrestador.CpfCnpj,
                       n.Tomador.IdentificacaoTomador.CpfCnpj,
                       n.Tomador.RazaoSocial,
                       n.OutrasInformacoes,
                       n.Link,
                       nota.XmlNfse()}
        .join(QLatin1Char('|'));
}

std::vector<Caso> casosComDocumentos() {
    std::vector<Caso> r;
    // Rows without documents are left out because DocumentosDoArquivo raises for them, and the
    // test fed by this list does not catch it.
    for (const Caso& c : casos())
        if (!c.documentos.isEmpty())
            r.push_back(c);
    return r;
}

// A document read from its element in the file's parse gives what the
// reading of its text gives.
class ElementoNFSe : public ::testing::TestWithParam<Caso> {};

TEST_P(ElementoNFSe, LidoComoOTexto) {
    // The list is kept for the whole test, since each entry supplies both the text and the element
    // that are read below.
    const QList<TDocumentoNFSe> documentos = DocumentosDoArquivo(GetParam().arquivo);
    TNFSeX componente;
    ConfiguraNFSe(componente);
    TNotasFiscais& notas = componente.NotasFiscais();
    for (const TDocumentoNFSe& d : documentos) {
        // The pointer is dereferenced below, so a null one must end the test here.
        ASSERT_NE(d.Elemento, nullptr);
        notas.Clear();
        ASSERT_TRUE(notas.LoadFromString(d.Xml));
        // Turned into a string at once, because the Clear that follows removes the note it was
        // taken from.
        const QString doTexto = resumo(*notas[0]);
        notas.Clear();
        // The text is passed along with the element, and XmlNfse is part of the summary, so the
        // stored text is compared too and not just the parsed fields.
        ASSERT_TRUE(notas.LoadFromNode(d.Xml, *d.Elemento));
        EXPECT_EQ(resumo(*notas[0]), doTexto);
    }
}

// The lambda replaces the default numbering with the row name, giving names such as
// Arquivos/ArquivoNFSe.DocumentosOuMotivo/bom that can be picked with a test filter.
INSTANTIATE_TEST_SUITE_P(Arquivos, ArquivoNFSe, ::testing::ValuesIn(casos()),
                         [](const auto& info) { return std::string(info.param.nome); });
INSTANTIATE_TEST_SUITE_P(Arquivos, ElementoNFSe, ::testing::ValuesIn(casosComDocumentos()),
                         [](const auto& info) { return std::string(info.param.nome); });

// A document cut out of an answer is a CompNfse of its own: the namespace it
// inherited is declared on it, nothing of the answer or the envelope comes
// along, and its accented text survives the escaped envelope.
TEST(ArquivoNFSeDocumento, CompNfseComONamespaceQueUsa) {
    // Accents and an ampersand are the characters most easily damaged here, since the answer is
    // escaped as text inside the envelope and must be unescaped exactly once.
    Nfse n = numero("41");
    n.razao = QStringLiteral("Comércio São João & Filhos");
    const QByteArray resposta = Resposta(QStringLiteral("ConsultarLoteRpsResposta"),
                                         QStringLiteral("<Situacao>4</Situacao>") + lista({CompNfse(n, false)}));
    const QList<TDocumentoNFSe> documentos =
        DocumentosDoArquivo(Soap(QStringLiteral("ConsultarLoteRps"), resposta, true));
    // The checks below index the list, so a wrong count stops the test first.
    ASSERT_EQ(documentos.size(), 1);
    // Xml holds UTF-8 with one character per byte. Converting to Windows-1252 recovers the bytes,
    // and fromUtf8 then gives the real characters the literals are written in.
    const QString xml = QString::fromUtf8(platform::toWin1252(documentos[0].Xml));
    EXPECT_TRUE(xml.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"))) << xml.toStdString();
    // The namespace was declared on the answer, outside the part that is kept, so it has to
    // reappear on CompNfse. Nfse directly after it must not repeat it.
    EXPECT_TRUE(xml.contains(QStringLiteral("<CompNfse xmlns=\"%1\"><Nfse versao=\"2.02\">").arg(kAbrasf)))
        << xml.toStdString();
    EXPECT_TRUE(xml.trimmed().endsWith(QStringLiteral("</CompNfse>")));
    // These are plain substring searches, so a document that used one of these words in a tag or a
    // value would fail as well.
    for (const char* fora : {"Envelope", "outputXML", "ConsultarLoteRpsResposta", "Situacao", "ListaNfse"})
        EXPECT_FALSE(xml.contains(QLatin1String(fora))) << fora;
    EXPECT_TRUE(xml.contains(QStringLiteral("Comércio São João &amp; Filhos")));
}

// Renamed to a prefix the reader knows, the namespace stays the same.
TEST(ArquivoNFSeDocumento, PrefixoDesconhecidoRenomeado) {
    // abrasf replaces the usual prefix throughout the file. The table already checks that such a
    // file is read; here the text handed out is what matters.
    const QByteArray arquivo = ComPrefixo(QString::fromUtf8(Arquivo(numero("5"))), QStringLiteral("abrasf")).toUtf8();
    const QList<TDocumentoNFSe> documentos = DocumentosDoArquivo(arquivo);
    ASSERT_EQ(documentos.size(), 1);
    const QString xml = documentos[0].Xml;
    // The declaration is renamed along with the tag. A prefix changed in one place and not in the
    // other would leave it undeclared, and the text would no longer be namespace well formed.
    EXPECT_TRUE(xml.contains(QStringLiteral("<ns1:CompNfse xmlns:ns1=\"%1\">").arg(kAbrasf))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("</ns1:InfNfse>")));
    // Covers the tags not checked one by one above, closing tags included.
    EXPECT_FALSE(xml.contains(QStringLiteral("abrasf:")));
}

// A document type declaration could give the taker a name the NFS-e does
// not carry: the file is refused, naming the declaration, also when the
// answer holding it is given as text inside an envelope.
TEST(ArquivoNFSeDocumento, DeclaracaoDeTipoRecusada) {
    Nfse n = numero("7");
    // A placeholder is used while the document is built, and the entity reference takes its place
    // afterwards, so the reference reaches the file exactly as written.
    n.razao = QStringLiteral("RAZAO_DO_TOMADOR");
    QByteArray arquivo = Arquivo(n);
    arquivo.replace("RAZAO_DO_TOMADOR", "&r;");
    // The type declaration goes between the XML declaration and the root element, where XML allows
    // it.
    arquivo.replace(kDeclaracao, kDeclaracao + "<!DOCTYPE CompNfse [<!ENTITY r \"Tomador Entidade Ltda\">]>");
    // The message quotes the whole declaration, including the part in square brackets, so the
    // expected text must follow the line above character by character.
    const QString esperado = QStringLiteral(
        "o XML traz uma declaração <!DOCTYPE (<!DOCTYPE CompNfse [<!ENTITY r \"Tomador Entidade Ltda\">]>), que "
        "nenhuma NFS-e traz: as entidades e os valores que ela define não seriam lidos, e as NFS-e dele não foram "
        "importadas");
    // The second form holds the same file as escaped text. There the envelope has no type
    // declaration itself, so the check must also be made on the text inside.
    for (const QByteArray& a : {arquivo, Soap(QStringLiteral("GerarNfse"), arquivo, true)}) {
        const auto [documentos, erro] = leOuMotivo([&] { return DocumentosDoArquivo(a); });
        EXPECT_TRUE(documentos.isEmpty());
        EXPECT_EQ(erro, esperado);
    }
}

} // namespace

namespace {

// The cut of a file into the XML documents that follow one another at its
// top level: each piece byte for byte, or the file whole.
struct CasoCorte {
    // Also the test name, under the same googletest limits as in Caso.
    const char* nome;
    QByteArray arquivo;
    std::vector<QByteArray> pecas; // empty: the file whole, one piece
};

void PrintTo(const CasoCorte& c, std::ostream* os) {
    *os << c.nome;
}

// Each row pairs a file with its pieces, and the rows with an empty list are files that must not
// be cut at all.
std::vector<CasoCorte> casosDeCorte() {
    const QByteArray utf8 = kDeclaracao;
    const QByteArray latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
    const QByteArray bom = "\xEF\xBB\xBF";
    // A piece keeps its byte order mark, XML declaration and document type, but blanks, comments
    // and instructions between documents are dropped. A document without a declaration takes over
    // the one at the start, unless it has a byte order mark. An unfinished document ends where the
    // next of its name begins: in the row with a and b, the first piece is the opening a, b and x.
    // Tags inside comments, CDATA and attributes do not count. The UTF-16 row gives its length, 18
    // bytes, because the literal contains zero bytes and would otherwise end at the first one.
    return {
        {"dois_vazios", "<a/><b/>", {"<a/>", "<b/>"}},
        {"brancos_e_comentario_entre", "<a>1</a>\r\n<!-- <b/> -->\n<b>2</b>\n", {"<a>1</a>", "<b>2</b>"}},
        {"bom_e_declaracao_antes_de_cada",
         bom + utf8 + "<a/>\r\n" + bom + utf8 + "<b/>\r\n",
         {bom + utf8 + "<a/>", bom + utf8 + "<b/>"}},
        {"declaracao_so_no_inicio_vale_para_todos",
         latin1 + "<a>\xE9</a><b>\xE9</b>",
         {latin1 + "<a>\xE9</a>", latin1 + "<b>\xE9</b>"}},
        {"bom_sem_declaracao_nao_herda", latin1 + "<a/>" + bom + "<b/>", {latin1 + "<a/>", bom + "<b/>"}},
        {"declaracao_propria_depois_de_outra", latin1 + "<a/>" + utf8 + "<b/>", {latin1 + "<a/>", utf8 + "<b/>"}},
        {"prefixos",
         "<p:a xmlns:p=\"u\"><p:x/></p:a><p:a xmlns:p=\"u\"/>",
         {"<p:a xmlns:p=\"u\"><p:x/></p:a>", "<p:a xmlns:p=\"u\"/>"}},
        {"marcacao_dentro_de_comentario_cdata_e_instrucao",
         "<a><!-- </a><z> --><![CDATA[</a><y>]]><?p </a> ?></a><b/>",
         {"<a><!-- </a><z> --><![CDATA[</a><y>]]><?p </a> ?></a>", "<b/>"}},
        {"marcacao_dentro_de_atributos",
         "<a t=\"/>\" u='</a>'>x > y</a><b/>",
         {"<a t=\"/>\" u='</a>'>x > y</a>", "<b/>"}},
        {"tipo_de_documento_no_segundo",
         "<a/><!DOCTYPE b [<!ENTITY e \"]>\"><!-- ] -->]><b>&e;</b>",
         {"<a/>", "<!DOCTYPE b [<!ENTITY e \"]>\"><!-- ] -->]><b>&e;</b>"}},
        {"instrucao_entre_os_documentos", "<a/><?xml-stylesheet href=\"x\"?><b/>", {"<a/>", "<b/>"}},
        // One document, or not a run of complete documents: the file whole.
        {"um_so", utf8 + "<a><b/></a>\n<!-- <c/> -->\n", {}},
        {"aninhado_com_o_mesmo_nome", "<a><a/><a></a></a>", {}},
        // A document that does not end runs to the next of its name, or to
        // an XML declaration, or to the end.
        {"segundo_cortado", "<a/><b><c/>", {"<a/>", "<b><c/>"}},
        {"cortado_ate_o_proximo_do_seu_nome", "<a><b>x<a>y</a>\n<a/>", {"<a><b>x", "<a>y</a>", "<a/>"}},
        {"cortado_ate_a_proxima_declaracao", utf8 + "<a><b>" + utf8 + "<c/>", {utf8 + "<a><b>", utf8 + "<c/>"}},
        {"texto_entre_os_documentos", "<a/>x<b/>", {}},
        {"fechamento_de_outro_nome", "<a></b><c/>", {}},
        {"um_so_cortado", utf8 + "<a><b>", {}},
        {"declaracao_sem_documento_no_fim", "<a/><b/>" + utf8, {}},
        {"comentario_sem_fim", "<a/><!-- <b/>", {}},
        {"utf16", QByteArray("\xFF\xFE<\0a\0/\0>\0<\0b\0/\0>\0", 18), {}},
        {"vazio", QByteArray(), {}},
    };
}

// Empty fixture, present so that googletest can hand over each row.
class CorteNFSe : public ::testing::TestWithParam<CasoCorte> {};

TEST_P(CorteNFSe, PecasByteAByte) {
    const CasoCorte& c = GetParam();
    const QList<QByteArray> pecas = DocumentosSeguidos(c.arquivo);
    // An empty list in the row stands for the whole file as one piece, so an empty file is
    // expected to give one empty piece rather than none.
    const std::vector<QByteArray> esperadas = c.pecas.empty() ? std::vector<QByteArray>{c.arquivo} : c.pecas;
    // Copied into a standard vector so that both sides have the same type. Comparing bytes also
    // catches lost line ends or changed encodings.
    EXPECT_EQ(std::vector<QByteArray>(pecas.cbegin(), pecas.cend()), esperadas);
}

INSTANTIATE_TEST_SUITE_P(Arquivos, CorteNFSe, ::testing::ValuesIn(casosDeCorte()),
                         [](const auto& info) { return std::string(info.param.nome); });

// A file of several answers one after another, each read as a file of its
// own: what each gives (its documents as `lidos` writes them, a lone
// cancellation as "cancela <number> <provider>", or "!" and why it has
// none), or why the file gives nothing.
struct CasoRespostas {
    // Expectations for a file with several answers. The lines follow the order of the answers, and
    // an answer that fails still takes a line, so a broken one cannot go missing unnoticed.
    const char* nome;
    QByteArray arquivo;
    QStringList respostas; // one line per answer, documents separated by ","; "*" any text
    QString erro;          // "…*" a prefix
};

void PrintTo(const CasoRespostas& c, std::ostream* os) {
    *os << c.nome;
}

// Returned as characters rather than bytes so that the rows can cut it, replace parts of it or
// remove its declaration before it is encoded.
QString gerar(const char* n) {
    return QString::fromUtf8(Resposta(QStringLiteral("GerarNfseResposta"), lista({CompNfse(numero(n), false)})));
}

// Here the CompNfse stands directly in the answer, with no list around it.
QString consultarRps(const Nfse& n) {
    return QString::fromUtf8(Resposta(QStringLiteral("ConsultarNfseRpsResposta"), CompNfse(n, false)));
}

// The separator is written after every answer, the last one included, so a file built with it also
// ends with it.
QByteArray seguidas(const QStringList& respostas, const QByteArray& entre = "\r\n") {
    QByteArray r;
    for (const QString& t : respostas)
        r += t.toUtf8() + entre;
    return r;
}

// Without its declaration.
QString semDeclaracao(QString t) {
    // Works on its own copy and removes only the exact text of kDeclaracao. A declaration
    // relabelled to another encoding would stay, so relabelling has to come after this call or be
    // done on another answer.
    return t.remove(QString::fromUtf8(kDeclaracao));
}

// Covers files whose answers all succeed, files where some fail, and files that give nothing. Only
// the last kind fills erro.
std::vector<CasoRespostas> casosDeRespostas() {
    const QString semNFSe = QStringLiteral("o arquivo não contém NFS-e");
    const QString erroMunicipal = semNFSe + QStringLiteral(": é uma resposta de erro do sistema municipal (E160 - "
                                                           "Arquivo em desacordo com o XML Schema)");
    QStringList vinte;
    QStringList vinteLidas;
    // Numbers run from 1001 to 1020, so an answer lost, repeated or out of order shows in the
    // result.
    for (int i = 1; i <= 20; ++i) {
        // Kept in a variable because gerar receives a pointer into it.
        const QByteArray n = QByteArray::number(1000 + i);
        vinte << gerar(n.constData());
        vinteLidas << QString::fromLatin1(n) + QStringLiteral("|0|");
    }
    // This answer holds no CompNfse, only the confirmation of a cancellation, so what can be read
    // from it is the number cancelled and the provider. It has no XML declaration; the row that
    // uses it adds one.
    const QString cancelamento =
        QStringLiteral("<CancelarNfseResposta xmlns=\"%1\"><RetCancelamento><NfseCancelamento><Confirmacao><Pedido>"
                       "<InfPedidoCancelamento Id=\"c9\"><IdentificacaoNfse><Numero>31</Numero><CpfCnpj><Cnpj>%2"
                       "</Cnpj></CpfCnpj></IdentificacaoNfse><CodigoCancelamento>1</CodigoCancelamento>"
                       "</InfPedidoCancelamento></Pedido><DataHora>2024-03-20T08:00:00</DataHora></Confirmacao>"
                       "</NfseCancelamento></RetCancelamento></CancelarNfseResposta>")
            .arg(kAbrasf, kPrestador);
    // A single answer with two documents, which is why its expected line has two entries separated
    // by a comma.
    const QString substituicao = QString::fromUtf8(
        Resposta(QStringLiteral("SubstituirNfseResposta"),
                 QStringLiteral("<RetSubstituicao><NfseSubstituida>%1</NfseSubstituida>"
                                "<NfseSubstituidora>%2</NfseSubstituidora></RetSubstituicao>")
                     .arg(CompNfse(comDepois("60", Cancelamento() + Substituicao(QStringLiteral("61"))), false),
                          CompNfse(numero("61"), false))));
    // One character here, which becomes the three bytes EF BB BF when seguidas encodes the text as
    // UTF-8.
    const QString bom = QStringLiteral("\uFEFF");
    // The words after the first star come from the XML parser, which found more content after the
    // first root element. They show that the file was parsed whole and not cut.
    const QString ilegivel = QStringLiteral(
        "o arquivo não pôde ser lido como XML (malformado, cortado ou aninhado demais): *Extra content*");
    // Takes the line of the file where the broken answer starts, counted from 1.
    const auto quebrada = [](int linha) {
        return QStringLiteral("começa na linha %1 e não pôde ser lido como XML (malformado ou cortado): *").arg(linha);
    };
    // Six CompNfse after one declaration, one a line, the fourth cut inside
    // its taker.
    QByteArray seisCompNfse = kDeclaracao + "\n";
    // Filled in step with the file below, so the expected lines and the answers cannot drift
    // apart.
    QStringList seisLidas;
    for (const char* n : {"91", "92", "93", "94", "95", "96"}) {
        QString comp = CompNfse(numero(n));
        if (QLatin1String(n) == QLatin1String("94")) {
            // The opening tag has 9 characters, so adding 12 keeps it and the 3 that follow. The
            // cut falls inside the taker and leaves several elements open.
            comp.truncate(comp.indexOf(QStringLiteral("<Tomador>")) + 12);
            seisLidas << QStringLiteral("!") + quebrada(5);
        } else {
            seisLidas << QString::fromLatin1(n) + QStringLiteral("|0|");
        }
        // The line break is added after the cut document too, so the next one still starts on a
        // line of its own and the count holds.
        seisCompNfse += comp.toUtf8() + "\n";
    }
    // Relies on the root element following the declaration without a break. If it did not, nothing
    // would be inserted and the row would fail by reading number 82 normally.
    const QString comDeclaracaoDeTipo =
        gerar("82").replace(QStringLiteral("?><GerarNfseResposta"),
                            QStringLiteral("?><!DOCTYPE GerarNfseResposta [<!ENTITY r \"T\">]><GerarNfseResposta"));
    return {
        {"vinte_gerar_nfse_resposta", seguidas(vinte), vinteLidas, {}},
        {"bom_antes_de_cada_resposta",
         seguidas({bom + consultarRps(numero("31")), bom + consultarRps(numero("32")), bom + gerar("33")}),
         {QStringLiteral("31|0|"), QStringLiteral("32|0|"), QStringLiteral("33|0|")},
         {}},
        {"so_a_primeira_com_declaracao",
         seguidas({consultarRps(numero("31")), semDeclaracao(consultarRps(numero("32")))}, "\n\n"),
         {QStringLiteral("31|0|"), QStringLiteral("32|0|")},
         {}},
        {"substituicao_cancelamento_soap_e_prefixo",
         seguidas(
             {substituicao, QString::fromUtf8(kDeclaracao) + cancelamento,
              QString::fromUtf8(Soap(QStringLiteral("ConsultarNfseRps"), consultarRps(numero("34")).toUtf8(), true)),
              ComPrefixo(consultarRps(numero("35")), QStringLiteral("abrasf"))}),
         {QStringLiteral("60|1|substituida,61|0|"), QStringLiteral("cancela 31 ") + kPrestador, QStringLiteral("34|0|"),
          QStringLiteral("35|0|")},
         {}},
        {"uma_resposta_de_erro_entre_outras",
         seguidas({gerar("41"), QString::fromUtf8(kErro), gerar("43")}),
         {QStringLiteral("41|0|"), QStringLiteral("!") + erroMunicipal, QStringLiteral("43|0|")},
         {}},
        {"so_respostas_sem_nfse", seguidas({QString::fromUtf8(kErro), QString::fromUtf8(kRps)}), {}, erroMunicipal},
        // A broken answer loses only itself, named by its line.
        {"segunda_cortada",
         seguidas({gerar("51"), gerar("52").left(300)}),
         {QStringLiteral("51|0|"), QStringLiteral("!") + quebrada(2)},
         {}},
        {"segunda_malformada",
         seguidas({gerar("51"), gerar("52").replace(QStringLiteral("<ListaNfse>"), QStringLiteral("<ListaNfse a>"))}),
         {QStringLiteral("51|0|"), QStringLiteral("!") + quebrada(2)},
         {}},
        {"seis_comp_nfse_a_quarta_cortada", seisCompNfse, seisLidas, {}},
        {"declaracao_de_tipo_numa_delas",
         seguidas({gerar("81"), comDeclaracaoDeTipo, gerar("83")}),
         {QStringLiteral("81|0|"),
          QStringLiteral("!o XML traz uma declaração <!DOCTYPE (<!DOCTYPE GerarNfseResposta [<!ENTITY r \"T\">]>), "
                         "que nenhuma NFS-e traz: as entidades e os valores que ela define não seriam lidos, e as "
                         "NFS-e dele não foram importadas"),
          QStringLiteral("83|0|")},
         {}},
        {"texto_entre_as_respostas", seguidas({gerar("51"), gerar("52")}, "fim\n"), {}, ilegivel},
    };
}

// Writes each answer as one line of text, in the notation the rows use.
QStringList respostasLidas(const QList<TRespostaNFSe>& respostas) {
    QStringList r;
    for (const TRespostaNFSe& resposta : respostas) {
        // An answer without documents must carry its reason, which stands in for them here.
        if (resposta.Documentos.isEmpty()) {
            r << QStringLiteral("!") + resposta.Motivo;
            continue;
        }
        QStringList documentos;
        for (const TDocumentoNFSe& d : resposta.Documentos) {
            // A lone cancellation is recognised by this number being filled. It is not loaded
            // through the component, because it has no note to read; its two fields are written
            // directly.
            if (d.NumeroCancelado.isEmpty())
                documentos << lidos({d});
            else
                documentos << QStringLiteral("cancela %1 %2").arg(d.NumeroCancelado, d.PrestadorCancelado);
        }
        // Joining keeps one line per answer however many documents it has, so the count of lines
        // equals the count of answers.
        r << documentos.join(QLatin1Char(','));
    }
    return r;
}

class RespostasNFSe : public ::testing::TestWithParam<CasoRespostas> {};

TEST_P(RespostasNFSe, CadaUmaComoUmArquivo) {
    const CasoRespostas& c = GetParam();
    // If the file is refused, respostas stays empty and the message is compared at the end.
    const auto [respostas, erro] = leOuMotivo([&] { return RespostasDoArquivo(c.arquivo); });
    const QStringList lidas = respostasLidas(respostas);
    // The loop below indexes both lists, so the counts must agree first. All the lines read are
    // printed, to show which answer is extra or absent.
    ASSERT_EQ(lidas.size(), c.respostas.size()) << lidas.join(QLatin1Char('\n')).toStdString();
    // Compared through confereMensagem because the reasons in these lines may contain stars.
    for (qsizetype i = 0; i < lidas.size(); ++i)
        confereMensagem(lidas[i], c.respostas[i]);
    confereMensagem(erro, c.erro);
}

INSTANTIATE_TEST_SUITE_P(Arquivos, RespostasNFSe, ::testing::ValuesIn(casosDeRespostas()),
                         [](const auto& info) { return std::string(info.param.nome); });

// A file of one document is read as DocumentosDoArquivo reads it: the same
// documents, or the same refusal.
TEST(RespostasNFSeUmDocumento, ComoDocumentosDoArquivo) {
    for (const Caso& c : casos()) {
        // All rows run within a single test, so this trace is what tells which file a failure
        // belongs to.
        SCOPED_TRACE(c.nome);
        const auto [respostas, erro] = leOuMotivo([&] { return RespostasDoArquivo(c.arquivo); });
        const auto [documentos, erroDoArquivo] = leOuMotivo([&] { return DocumentosDoArquivo(c.arquivo); });
        // Holds for both outcomes: two equal messages when the file is refused, two empty ones
        // when it is read.
        EXPECT_EQ(erro, erroDoArquivo);
        // A refused file has nothing more to compare. Going on would fail the count of one answer
        // below.
        if (documentos.isEmpty()) {
            EXPECT_TRUE(respostas.isEmpty());
            continue;
        }
        // Needed before index 0 is used. An envelope, a list or a substitution still counts as one
        // answer, however many documents it contains.
        ASSERT_EQ(respostas.size(), 1);
        EXPECT_EQ(lidos(respostas[0].Documentos), lidos(documentos));
        EXPECT_EQ(respostas[0].Documentos.size(), documentos.size());
    }
}

// The name of the taker of an answer that came without its own declaration
// after one declaring ISO-8859-1 keeps its accents.
TEST(RespostasNFSeUmDocumento, DeclaracaoHerdadaLeOsAcentos) {
    // The accented name is in the second answer, the one that has to inherit its encoding from the
    // first.
    Nfse acentuada = numero("33");
    acentuada.razao = QStringLiteral("Padaria São José");
    // Only the first answer is relabelled and the second loses its UTF-8 declaration, after which
    // everything is encoded as Latin-1. An é is then the single byte E9, which read as UTF-8 would
    // not give the letter back.
    const QByteArray arquivo =
        QString(consultarRps(numero("31")).replace(QStringLiteral("UTF-8"), QStringLiteral("ISO-8859-1")) +
                semDeclaracao(consultarRps(acentuada)))
            .toLatin1();
    const QList<TRespostaNFSe> respostas = RespostasDoArquivo(arquivo);
    // Both counts are checked before the indexing below, so a file that was not cut in two fails
    // here.
    ASSERT_EQ(respostas.size(), 2);
    ASSERT_EQ(respostas[1].Documentos.size(), 1);
    TNFSeX componente;
    ConfiguraNFSe(componente);
    ASSERT_TRUE(componente.NotasFiscais().LoadFromString(respostas[1].Documentos[0].Xml));
    // Compares the field after loading, so it covers the cut, the inherited encoding and the
    // reading by the component together.
    EXPECT_EQ(componente.NotasFiscais()[0]->NFSe.Tomador.RazaoSocial, QStringLiteral("Padaria São José"));
}

} // namespace
