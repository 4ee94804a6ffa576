// The one parse of a loaded text: where its documents end, whether it is
// XML, and which namespaces are of another fiscal document.

#include "nfe/eventos.h"
#include "nfe/notasfiscais.h"
#include "nfe_fixtures.h"
#include "platform/errors.h"

#include <gtest/gtest.h>

#include <string>

using namespace nfe;
using namespace nfetest;

namespace {

const QByteArray kProc = "<nfeProc><NFe><infNFe versao=\"4.00\" Id=\"NFe35261161234578000105550010000048011334455667\">"
                         "<ide><nNF>4801</nNF></ide></infNFe></NFe><protNFe><cStat>100</cStat></protNFe></nfeProc>";

// Another NF-e (number 9999, its key of that number, its protocol cStat 999),
// which the files below keep where it is no content.
const QByteArray kOutra = QByteArray(kProc)
                              .replace("0000048011334455667", "0000099991334455667")
                              .replace("4801</nNF>", "9999</nNF>")
                              .replace("<cStat>100<", "<cStat>999<");

struct Corte {
    const char* nome;
    QByteArray texto;
    int documentos;
    QByteArray ultimo; // how the first document's stored XML ends
    bool bemFormado;
};

class CorteDoTexto : public ::testing::TestWithParam<Corte> {};

// End tags in comments, CDATA sections and processing instructions neither
// cut a document nor make one.
TEST_P(CorteDoTexto, SoAMarcacaoCorta) {
    const Corte& c = GetParam();
    // as an import reads a file: only well-formed XML gives documents
    TNFeComponente arquivo;
    EXPECT_EQ(arquivo.NotasFiscais.LoadFromFileData(c.texto, QStringLiteral("c.xml"), true),
              c.bemFormado && c.documentos > 0);
    EXPECT_EQ(arquivo.NotasFiscais.BemFormado(), c.bemFormado);
    EXPECT_EQ(arquivo.NotasFiscais.Count(), c.bemFormado ? c.documentos : 0);
    // as a stored text is read again
    TNFeComponente componente;
    EXPECT_EQ(componente.NotasFiscais.LoadFromString(c.texto), c.documentos > 0);
    ASSERT_EQ(componente.NotasFiscais.Count(), c.documentos);
    if (c.documentos == 0)
        return;
    const NotaFiscal* nota = componente.NotasFiscais.GetItem(0);
    EXPECT_TRUE(nota->XMLOriginal.endsWith(c.ultimo)) << nota->XMLOriginal.right(60).toStdString();
    EXPECT_EQ(nota->NFe.infNFe.ID, QStringLiteral("NFe35261161234578000105550010000048011334455667"));
    EXPECT_EQ(nota->NFe.Ide.nNF, 4801);
    EXPECT_EQ(nota->NFe.procNFe.cStat, 100);
}

const Corte kCortes[] = {
    {"simples", kProc, 1, "</protNFe></nfeProc>", true},
    {"comentario_depois", kProc + "<!-- </NFe> -->", 1, "</protNFe></nfeProc>", true},
    {"comentario_dentro", QByteArray(kProc).replace("<protNFe>", "<!-- </nfeProc> --><protNFe>"), 1,
     "</protNFe></nfeProc>", true},
    {"cdata_dentro",
     QByteArray(kProc).replace("<ide>", "<infAdic><infCpl><![CDATA[</NFe></nfeProc>]]></infCpl></infAdic><ide>"), 1,
     "</protNFe></nfeProc>", true},
    {"instrucao_depois", kProc + "<?anotacao </NFe> ?>", 1, "</protNFe></nfeProc>", true},
    {"so_em_comentario", "<!--" + kProc + "-->", 0, {}, false},
    {"so_em_cdata", "<anexo><![CDATA[" + kProc + "]]></anexo>", 0, {}, true},
    {"escapado", "<anexo>" + QByteArray(kProc).replace("<", "&lt;") + "</anexo>", 0, {}, true},
    // another NF-e before the document, where it is no content: the
    // document is read as itself, and kept as its own element alone, right
    // behind the declaration
    {"outra_comentada_antes", "<!--" + kOutra + "-->" + kProc, 1, "?>" + kProc, true},
    {"inicio_de_outra_comentado_antes", "<!--" + kOutra.left(kOutra.indexOf("<ide>")) + "-->" + kProc, 1, "?>" + kProc,
     true},
    {"outra_em_instrucao_antes", "<?anexo " + kOutra + "?>" + kProc, 1, "?>" + kProc, true},
    {"outra_em_cdata_antes", "<lote><anexo><![CDATA[" + kOutra + "]]></anexo>" + kProc + "</lote>", 1, "?>" + kProc,
     true},
    // a comment inside a value is none of it
    {"comentario_no_numero", QByteArray(kProc).replace("4801</nNF>", "48<!-- x -->01</nNF>"), 1, "</protNFe></nfeProc>",
     true},
    // a wrapper left open after its documents: the documents stand
    {"embrulho_cortado", "<lote>" + kProc, 1, "</protNFe></nfeProc>", false},
};

INSTANTIATE_TEST_SUITE_P(Textos, CorteDoTexto, ::testing::ValuesIn(kCortes),
                         [](const ::testing::TestParamInfo<Corte>& info) { return std::string(info.param.nome); });

// A long text is handed to the parse a part at a time: the cases above, each
// repeated in one lot until it spans several parts, are cut and read as the
// short ones are wherever a part ends (the blanks in front move the ends),
// one document held at a time; the lot cut short keeps the documents before.
TEST(LeituraDoTexto, TextoLongoLidoComoOCurto) {
    for (const Corte& c : kCortes) {
        if (!c.bemFormado || c.documentos == 0)
            continue;
        for (const int desvio : {0, 333}) {
            SCOPED_TRACE(std::string(c.nome) + " desvio " + std::to_string(desvio));
            QByteArray texto = "<lote>" + QByteArray(desvio, ' ');
            int repeticoes = 0;
            for (; texto.size() < 135 * 1024; ++repeticoes)
                texto += c.texto + '\n';
            TNFeComponente arquivo;
            TNotasFiscais& notas = arquivo.NotasFiscais;
            notas.DefineLeitura(TNotasFiscais::TLeitura::UmPorVez);
            for (const bool inteiro : {true, false}) {
                EXPECT_TRUE(notas.LoadFromFileData(inteiro ? texto + "</lote>" : texto, QStringLiteral("c.xml")));
                ASSERT_EQ(notas.Documentos(), repeticoes * c.documentos);
                EXPECT_EQ(notas.Count(), 0);
                for (int i = 0; inteiro && i < notas.Documentos(); ++i) {
                    const NotaFiscal* nota = notas.LeDocumento(i);
                    ASSERT_EQ(nota->NFe.Ide.nNF, 4801) << i;
                    ASSERT_EQ(nota->NFe.procNFe.cStat, 100) << i;
                }
                EXPECT_EQ(notas.Count(), inteiro ? 1 : 0);
                EXPECT_THROW(notas.LeDocumento(notas.Documentos()), platform::EArgumentOutOfRange);
                // as an import reads a file: the lot cut short is no XML
                EXPECT_EQ(notas.LoadFromFileData(inteiro ? texto + "</lote>" : texto, QStringLiteral("c.xml"), true),
                          inteiro);
                EXPECT_EQ(notas.BemFormado(), inteiro);
            }
        }
    }
}

// In a file, an element named NFe of another namespace is no NF-e.
TEST(LeituraDoTexto, NFeDeOutroNamespace) {
    TNFeComponente arquivo;
    EXPECT_FALSE(arquivo.NotasFiscais.LoadFromFileData("<lote xmlns=\"urn:loja\"><NFe><infNFe/></NFe></lote>",
                                                       QStringLiteral("c.xml"), true));
    EXPECT_TRUE(arquivo.NotasFiscais.BemFormado());
    EXPECT_EQ(arquivo.NotasFiscais.Count(), 0);
}

TEST(LeituraDoTexto, DocumentoDoNamespace) {
    const struct {
        const char* uri;
        QString documento;
    } casos[] = {
        {"http://www.portalfiscal.inf.br/nfe", {}},
        {"http://www.portalfiscal.inf.br/nfe/wsdl/NFeRecepcaoEvento4", {}},
        {"urn:loja", {}},
        {"", {}},
        {"http://www.portalfiscal.inf.br/nfex", QStringLiteral("um documento fiscal de outro tipo (namespace "
                                                               "http://www.portalfiscal.inf.br/nfex)")},
        {"http://www.portalfiscal.inf.br/cte", QStringLiteral("um CT-e")},
        {"http://www.portalfiscal.inf.br/mdfe", QStringLiteral("um MDF-e")},
        {"http://www.portalfiscal.inf.br/nfcom", QStringLiteral("uma NFCom")},
        {"http://www.portalfiscal.inf.br/nf3e", QStringLiteral("uma NF3e")},
        {"http://www.portalfiscal.inf.br/bpe", QStringLiteral("um BP-e")},
        {"http://www.abrasf.org.br/nfse.xsd", QStringLiteral("uma NFS-e")},
        {"http://www.sped.fazenda.gov.br/nfse", QStringLiteral("uma NFS-e")},
    };
    for (const auto& c : casos)
        EXPECT_EQ(DocumentoDoNamespace(QString::fromLatin1(c.uri)), c.documento) << c.uri;
}

// The offsets the parse gives are the text's own, past declarations,
// references and characters it reads as blanks.
TEST(LeituraDoTexto, FinsNoTextoDoArquivo) {
    const QString texto = QStringLiteral("<?xml version=\"1.0\"?><a>&nbsp;&#1;\x01<NFe>x</NFe></a>");
    const TLeituraDoTexto leitura = LeituraDoTexto(texto);
    EXPECT_TRUE(leitura.BemFormado);
    EXPECT_EQ(leitura.Raiz, QStringLiteral("a"));
    ASSERT_EQ(leitura.FimNFe.size(), 1);
    EXPECT_EQ(leitura.FimNFe.first(), texto.indexOf(QStringLiteral("</NFe>")) + 6);
    // an entity the text declares is never expanded: the key it would give
    // is not read
    const TLeituraDoTexto declarada = LeituraDoTexto(QStringLiteral(
        "<!DOCTYPE a [<!ENTITY e \"35261161234578000105550010000048011334455667\">]><a><retEvento><infEvento>"
        "<cStat>135</cStat><chNFe>&e;</chNFe><tpEvento>110111</tpEvento></infEvento></retEvento></a>"));
    EXPECT_TRUE(declarada.Eventos.isEmpty());
}

// Where the comments, the processing instructions and the CDATA sections
// outside the NFe and protNFe elements lie: the text's own offsets, past a
// declaration it reads as blanks and beside character data.
TEST(LeituraDoTexto, ForaDoConteudoNoTextoDoArquivo) {
    const QString texto = QStringLiteral(
        "<?xml version=\"1.0\"?><!-- a --><lote>x<![CDATA[<NFe>]]>y<?pi z?><nfeProc><NFe><infNFe><infAdic>"
        "<infCpl><![CDATA[<b>]]><!--c--></infCpl></infAdic></infNFe></NFe><protNFe><xMotivo><![CDATA[ok]]>"
        "</xMotivo></protNFe><![CDATA[d]]></nfeProc></lote>");
    const auto trecho = [&](const QString& de, const QString& ate) {
        const qsizetype p = texto.indexOf(de);
        return std::pair<qsizetype, qsizetype>{p, texto.indexOf(ate, p) + ate.size()};
    };
    const TLeituraDoTexto leitura = LeituraDoTexto(texto);
    EXPECT_TRUE(leitura.BemFormado);
    const QList<std::pair<qsizetype, qsizetype>> esperados = {
        trecho(QStringLiteral("<!-- a"), QStringLiteral("-->")),
        trecho(QStringLiteral("<![CDATA[<NFe>"), QStringLiteral("]]>")),
        trecho(QStringLiteral("<?pi"), QStringLiteral("?>")),
        trecho(QStringLiteral("<!--c"), QStringLiteral("-->")), // a comment is none of an NF-e's data
        trecho(QStringLiteral("<![CDATA[d"), QStringLiteral("]]>")),
    };
    EXPECT_EQ(leitura.ForaDoConteudo, esperados);
}

// The markup rules the parse holds a text to, each case one rule broken or
// kept, inside a document of its own.
TEST(LeituraDoTexto, RegrasDaMarcacao) {
    const struct {
        const char* texto;
        bool bemFormado;
    } casos[] = {
        {"<a b='1' c=\"2\"/>", true},
        {"<a b='1' b='2'/>", false}, // an attribute given twice
        {"<a b='1'c='2'/>", false},  // no blank between attributes
        {"<a b='<'/>", false},       // "<" in a value
        {"<a b=1/>", false},         // a value without quotes
        {"<a>x]]>y</a>", false},     // "]]>" in character data
        {"<a><![CDATA[x]]>y]]></a>", false},
        {"<a><![CDATA[<b>]]></a>", true},
        {"<!-- a - b --><a/>", true},
        {"<!-- a -- b --><a/>", false}, // "--" in a comment
        {"<a/><?pi x?>", true},
        {"<?XML a?><a/>", false}, // a declaration's name for an instruction
        {"<1a/>", false},         // a name starting with a digit
        {"<a:b:c/>", false},      // a name of three parts
        {"<p:a></p:a >", true},
        {"<a></ a>", false},
        {"<a></b>", false},
        {"<\xc3\xa7\xc3\xa3o/>", true}, // "ção"
        {"<a\xc3\x97/>", false},        // "×" is no character of a name
        {"<a>&#x41;&#65;&lt;&apos;</a>", true},
        {"<a>&#X41;</a>", false}, // the hexadecimal reference is "&#x"
        {"<a>&#;</a>", false},
        {"<a>& b</a>", false},
        {"<a>&\xc3\xa7;</a>", false}, // an entity no document declares
        {"<!DOCTYPE a [<!ELEMENT a ANY>]><a/>", true},
        {"<!DOCTYPE a [ x ]><a/>", false},
        {"<a/>x</a>", false}, // an end tag of no element
    };
    for (const auto& c : casos)
        EXPECT_EQ(LeituraDoTexto(QString::fromUtf8(c.texto)).BemFormado, c.bemFormado) << c.texto;
}

// The stored text of each document of a lot, as the reading of the document
// keeps it, is given without reading the document, in any order.
TEST(LeituraDoTexto, TextoGuardadoSemLerODocumento) {
    const QByteArray lote = "<lote>" + kProc + "\n<!-- x -->" + kOutra + "</lote>";
    TNFeComponente componente;
    TNotasFiscais& notas = componente.NotasFiscais;
    notas.DefineLeitura(TNotasFiscais::TLeitura::UmPorVez);
    ASSERT_TRUE(notas.LoadFromFileData(lote, QStringLiteral("l.xml"), true));
    ASSERT_EQ(notas.Documentos(), 2);
    const QByteArray declaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    EXPECT_EQ(notas.XMLOriginalDoDocumento(1), declaracao + kOutra);
    EXPECT_EQ(notas.Count(), 0); // nothing was read
    for (const int i : {1, 0, 1}) {
        const QByteArray lido = notas.LeDocumento(i)->XMLOriginal;
        EXPECT_EQ(lido, declaracao + (i == 0 ? kProc : kOutra));
        EXPECT_EQ(notas.XMLOriginalDoDocumento(0), declaracao + kProc);
        EXPECT_EQ(notas.XMLOriginalDoDocumento(1), declaracao + kOutra);
    }
    EXPECT_THROW(notas.XMLOriginalDoDocumento(2), platform::EArgumentOutOfRange);
    EXPECT_THROW(notas.XMLOriginalDoDocumento(-1), platform::EArgumentOutOfRange);
}

} // namespace
