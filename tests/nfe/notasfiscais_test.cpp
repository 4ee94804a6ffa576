// The document list: loading, cutting, the stored XML and a new entry.

#include "nfe/xml_helpers.h"
#include "nfe_fixtures.h"
#include "platform/errors.h"
#include "platform/win1252.h"
#include "testsupport.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace nfe;
using namespace nfetest;

namespace {
// Shared by the round-trip test and the one that keeps no text. An entry may hold more than one
// document, as the last does, so both tests loop up to Count() and don't assume one document for
// each file.
const char* const kFixturas[] = {
    "nfe55_normal.xml",
    "nfce65_simples.xml",
    "nfce65_cpf.xml",
    "nfe55_devolucao_interestadual.xml",
    "nfe55_combustivel_importacao.xml",
    "nfe310.xml",
    "nfe200.xml",
    "nfe_sem_proc.xml",
    "nfe_apostrofo.xml",
    "nfe_crlf.xml",
    "nfe_utf8_bom.xml",
    "nfe_iso88591.xml",
    "nfe_fora_win1252.xml",
    "nfe_dois_documentos.xml",
};
// Returned as bytes, because XMLOriginal is a QByteArray and is compared byte for byte.
QByteArray declaracao() {
    return CUTF8DeclaracaoXML.toLatin1();
}
} // namespace

// Fixes the defaults that Add() gives an entry before anything is loaded. The reader tests lean on
// them: a document without these tags still shows BRASIL and 1058 in its issuer.
TEST(NotasFiscais, NovaEntrada) {
    TNFeComponente c;
    NotaFiscal* nf = c.NotasFiscais.Add();
    EXPECT_EQ(nf->NFe.Ide.modelo, 55);
    EXPECT_DOUBLE_EQ(nf->NFe.infNFe.Versao, 4.0);
    EXPECT_EQ(nf->NFe.Ide.tpNF, TpcnTipoNFe::tnSaida);
    EXPECT_EQ(nf->NFe.Ide.indPag, TpcnIndicadorPagamento::ipVista);
    EXPECT_EQ(nf->NFe.Ide.verProc, "NFeComponente");
    // These three follow the component's settings, so they are compared with Configuracoes and not
    // with fixed values.
    EXPECT_EQ(nf->NFe.Ide.tpAmb, c.Configuracoes.Ambiente);
    EXPECT_EQ(nf->NFe.Ide.tpEmis, c.Configuracoes.FormaEmissao);
    EXPECT_EQ(nf->NFe.Ide.tpImp, c.Configuracoes.TipoDANFE);
    EXPECT_EQ(nf->NFe.Emit.EnderEmit.xPais, "BRASIL");
    EXPECT_EQ(nf->NFe.Emit.EnderEmit.cPais, 1058);
    EXPECT_EQ(nf->NFe.Emit.EnderEmit.nro, "SEM NUMERO");
    EXPECT_EQ(nf->NFe.Dest.EnderDest.xPais, "BRASIL");
    EXPECT_EQ(nf->NFe.Dest.EnderDest.cPais, 1058);
    // The model is taken from the settings when Add() runs: the entry above got 55, and the one
    // added after this change gets 65.
    c.Configuracoes.ModeloDF = TpcnModeloDF::moNFCe;
    EXPECT_EQ(c.NotasFiscais.Add()->NFe.Ide.modelo, 65);
    c.NotasFiscais.Clear();
    EXPECT_EQ(c.NotasFiscais.Count(), 0);
    // An index outside the list must throw and not give back a null pointer, so callers use
    // GetItem() without testing its result.
    EXPECT_THROW(c.NotasFiscais.GetItem(0), platform::EArgumentOutOfRange);
    try {
        // A list can't exist without its component. FAIL() is reached only if the constructor
        // accepts the null owner; it returns from the test and throws nothing, so the catch below
        // can't hide it.
        TNotasFiscais semDono(nullptr);
        FAIL();
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.message(), "AOwner deve ser do tipo TNFeComponente");
    }
}

TEST(NotasFiscais, ArquivoComUmDocumento) {
    TNFeComponente c;
    ASSERT_TRUE(c.NotasFiscais.LoadFromFile(fixture("nfe55_normal.xml")));
    const NotaFiscal* nf = c.NotasFiscais.GetItem(0);
    EXPECT_EQ(nf->NomeArq, fixture("nfe55_normal.xml"));
    // the file is the declaration and one nfeProc: stored exactly as it is
    EXPECT_EQ(nf->XMLOriginal, bytesDe("nfe55_normal.xml"));
    EXPECT_TRUE(nf->XMLOriginal.endsWith("</nfeProc>"));
    EXPECT_EQ(nf->XMLAssinado, nf->XMLOriginal);
    // A document of the other kind: XMLAssinado stays empty here, where the one above has it equal
    // to XMLOriginal.
    TNFeComponente sem;
    ASSERT_TRUE(sem.NotasFiscais.LoadFromFile(fixture("nfe_sem_proc.xml")));
    EXPECT_TRUE(sem.NotasFiscais.GetItem(0)->XMLAssinado.isEmpty());
    // Loading adds to the list and does not replace it, so the reloaded document lands at index 1.
    // It came from a string and therefore has no file name.
    EXPECT_TRUE(sem.NotasFiscais.LoadFromString(sem.NotasFiscais.GetItem(0)->XMLOriginal));
    EXPECT_EQ(sem.NotasFiscais.GetItem(1)->NomeArq, "");
}

// Stored XML must be a fixed point: loading XMLOriginal again gives the same bytes and the same
// fields, whatever encoding or line ends the file had.
TEST(NotasFiscais, XMLOriginalRecarregaIgual) {
    for (const char* arquivo : kFixturas) {
        SCOPED_TRACE(arquivo);
        TNFeComponente a;
        ASSERT_TRUE(a.NotasFiscais.LoadFromFile(fixture(QString::fromLatin1(arquivo))));
        for (int i = 0; i < a.NotasFiscais.Count(); ++i) {
            const NotaFiscal* original = a.NotasFiscais.GetItem(i);
            EXPECT_TRUE(original->XMLOriginal.startsWith(declaracao()));
            // fromUtf8() turns a malformed sequence into U+FFFD, which encodes back as other
            // bytes. Text that survives the trip unchanged was therefore well formed.
            EXPECT_TRUE(QString::fromUtf8(original->XMLOriginal).toUtf8() == original->XMLOriginal); // valid UTF-8
            TNFeComponente b;
            ASSERT_TRUE(b.NotasFiscais.LoadFromString(original->XMLOriginal));
            // Each stored text holds one document, even when its file held two, so the reload
            // gives exactly one entry.
            ASSERT_EQ(b.NotasFiscais.Count(), 1);
            const NotaFiscal* relido = b.NotasFiscais.GetItem(0);
            EXPECT_EQ(relido->XMLOriginal, original->XMLOriginal);
            const TNFe& x = original->NFe;
            const TNFe& y = relido->NFe;
            EXPECT_EQ(y.infNFe.ID, x.infNFe.ID);
            EXPECT_EQ(y.Emit.xNome, x.Emit.xNome);
            EXPECT_EQ(y.Dest.xNome, x.Dest.xNome);
            EXPECT_EQ(y.Total.ICMSTot.vNF, x.Total.ICMSTot.vNF);
            EXPECT_EQ(y.procNFe.cStat, x.procNFe.cStat);
            EXPECT_EQ(y.InfAdic.infCpl, x.InfAdic.infCpl);
            // ASSERT and not EXPECT, since the loop below indexes both lists with the same k.
            ASSERT_EQ(y.Det.Count(), x.Det.Count());
            for (int k = 0; k < x.Det.Count(); ++k) {
                EXPECT_EQ(y.Det.Items(k)->Prod.xProd, x.Det.Items(k)->Prod.xProd);
                EXPECT_EQ(y.Det.Items(k)->Imposto.ICMS.vICMS, x.Det.Items(k)->Imposto.ICMS.vICMS);
            }
        }
    }
}

// A load that keeps no text reads every document's fields as one that keeps it.
TEST(NotasFiscais, SemGuardarOTextoOsMesmosCampos) {
    for (const char* arquivo : kFixturas) {
        SCOPED_TRACE(arquivo);
        QFile f(fixture(QString::fromLatin1(arquivo)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        TNFeComponente a, b;
        // Turned off on b alone and before its load; a keeps the text and serves as the reference.
        b.NotasFiscais.DefineGuardaXMLOriginal(false);
        ASSERT_TRUE(a.NotasFiscais.LoadFromString(bytes));
        ASSERT_TRUE(b.NotasFiscais.LoadFromString(bytes));
        ASSERT_EQ(b.NotasFiscais.Count(), a.NotasFiscais.Count());
        for (int i = 0; i < a.NotasFiscais.Count(); ++i) {
            const NotaFiscal* x = a.NotasFiscais.GetItem(i);
            const NotaFiscal* y = b.NotasFiscais.GetItem(i);
            // Checked on a as well, so the empty text in b is known to come from the setting and
            // not from the input.
            EXPECT_FALSE(x->XMLOriginal.isEmpty());
            EXPECT_TRUE(y->XMLOriginal.isEmpty());
            EXPECT_TRUE(y->XMLAssinado.isEmpty());
            EXPECT_EQ(y->NFe.infNFe.ID, x->NFe.infNFe.ID);
            EXPECT_EQ(y->NFe.Emit.xNome, x->NFe.Emit.xNome);
            EXPECT_EQ(y->NFe.Total.ICMSTot.vNF, x->NFe.Total.ICMSTot.vNF);
            EXPECT_EQ(y->NFe.procNFe.cStat, x->NFe.procNFe.cStat);
            // This field isn't compared by the round-trip test above, so a difference between the
            // two ways of loading shows only here.
            EXPECT_EQ(y->NFe.cStatCancelamento, x->NFe.cStatCancelamento);
            ASSERT_EQ(y->NFe.Det.Count(), x->NFe.Det.Count());
            for (int k = 0; k < x->NFe.Det.Count(); ++k)
                EXPECT_EQ(y->NFe.Det.Items(k)->Prod.xProd, x->NFe.Det.Items(k)->Prod.xProd);
        }
    }
}

TEST(NotasFiscais, Codificacoes) {
    // xProd is the decoded field, held to what Windows-1252 can show. U+2615 has no place there
    // and reads as a single question mark, while accented letters come through from UTF-8 and from
    // ISO-8859-1 alike.
    struct Caso {
        const char* arquivo;
        QString xProd;
    } casos[] = {
        {"nfe_utf8_bom.xml", u"AÇÚCAR CRISTAL 5KG"_qs},
        {"nfe_iso88591.xml", u"FEIJÃO CARIOCA 1KG"_qs},
        {"nfe_fora_win1252.xml", u"CAFÉ ? GOURMET 500G"_qs},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.arquivo);
        TNFeComponente c;
        ASSERT_TRUE(c.NotasFiscais.LoadFromFile(fixture(caso.arquivo)));
        EXPECT_EQ(c.NotasFiscais.GetItem(0)->NFe.Det.Items(0)->Prod.xProd, caso.xProd);
    }
    // the byte-order mark is dropped, not read as a character
    TNFeComponente bom;
    ASSERT_TRUE(bom.NotasFiscais.LoadFromFile(fixture("nfe_utf8_bom.xml")));
    // The UTF-8 mark is three bytes long (EF BB BF), hence mid(3). All that follows it must be
    // stored unchanged.
    EXPECT_EQ(bom.NotasFiscais.GetItem(0)->XMLOriginal, bytesDe("nfe_utf8_bom.xml").mid(3));
    // a character outside Windows-1252 stays in the stored XML
    TNFeComponente fora;
    ASSERT_TRUE(fora.NotasFiscais.LoadFromFile(fixture("nfe_fora_win1252.xml")));
    EXPECT_EQ(fora.NotasFiscais.GetItem(0)->XMLOriginal, bytesDe("nfe_fora_win1252.xml"));
    // C3 89 is É and E2 98 95 is U+2615, the character that the field shows as a question mark.
    // Only the field loses it, so the document can still be written out whole.
    EXPECT_TRUE(fora.NotasFiscais.GetItem(0)->XMLOriginal.contains("CAF\xC3\x89 \xE2\x98\x95 GOURMET"));
    // ISO-8859-1 is decoded by its declaration, which gives way to the UTF-8 one
    TNFeComponente iso;
    ASSERT_TRUE(iso.NotasFiscais.LoadFromFile(fixture("nfe_iso88591.xml")));
    const QByteArray arquivo = bytesDe("nfe_iso88591.xml");
    // Makes sure the file opens with this declaration directly followed by the root, because the
    // expected value below is cut at the first end of a declaration.
    ASSERT_TRUE(arquivo.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><nfeProc"));
    // Expected text is the UTF-8 declaration plus the rest of the file converted from Latin-1. For
    // example, Ã is the single byte C3 in the file and becomes C3 83 in the stored XML.
    EXPECT_EQ(iso.NotasFiscais.GetItem(0)->XMLOriginal,
              declaracao() + QString::fromLatin1(arquivo.mid(arquivo.indexOf("?>") + 2)).toUtf8());
}

TEST(NotasFiscais, VariosDocumentos) {
    TNFeComponente c;
    ASSERT_TRUE(c.NotasFiscais.LoadFromFile(fixture("nfe_dois_documentos.xml")));
    ASSERT_EQ(c.NotasFiscais.Count(), 2);
    const NotaFiscal* primeiro = c.NotasFiscais.GetItem(0);
    const NotaFiscal* segundo = c.NotasFiscais.GetItem(1);
    EXPECT_TRUE(primeiro->XMLOriginal.endsWith("</nfeProc>"));
    // The cut leaves nothing between the declaration and the root: the second document starts
    // cleanly, with no rest of the first before it.
    EXPECT_TRUE(segundo->XMLOriginal.startsWith(declaracao() + "<nfeProc"));
    EXPECT_EQ(primeiro->NFe.Ide.nNF, 1001);
    EXPECT_EQ(segundo->NFe.Ide.nNF, 1002);
    // the second document's own declaration does not make it decoded twice
    EXPECT_EQ(segundo->NFe.Dest.xNome, u"MARIA DA CONCEIÇÃO"_qs);
    // Every entry from one file carries that file's name, so NomeArq does not identify a single
    // document.
    EXPECT_EQ(segundo->NomeArq, fixture("nfe_dois_documentos.xml"));

    // a bare NFe followed by an nfeProc: two documents, each its own
    // element (the nfeProc's protocol is none of the bare NFe's)
    const QByteArray nua = documento("<ide><nNF>1</nNF></ide>");
    const QByteArray proc = "<nfeProc><NFe><infNFe versao=\"4.00\" Id=\"NFe2\"><ide><nNF>2</nNF></ide></infNFe></NFe>"
                            "<protNFe><cStat>100</cStat></protNFe></nfeProc>";
    TNFeComponente juntos;
    ASSERT_TRUE(juntos.NotasFiscais.LoadFromString(nua + proc));
    ASSERT_EQ(juntos.NotasFiscais.Count(), 2);
    EXPECT_EQ(juntos.NotasFiscais.GetItem(0)->NFe.Ide.nNF, 1);
    EXPECT_EQ(juntos.NotasFiscais.GetItem(0)->NFe.procNFe.cStat, 0);
    EXPECT_EQ(juntos.NotasFiscais.GetItem(1)->NFe.Ide.nNF, 2);
    EXPECT_EQ(juntos.NotasFiscais.GetItem(1)->NFe.procNFe.cStat, 100);
    // The input had no declaration, so one is put in front; the nfeProc itself is kept as it was.
    EXPECT_EQ(juntos.NotasFiscais.GetItem(1)->XMLOriginal, declaracao() + proc);
}

// Text without an NFe is a normal outcome and gives false with an empty list. A file that doesn't
// exist is an error and throws.
TEST(NotasFiscais, TextosSemDocumento) {
    for (const char* arquivo : {"evento_cancelamento.xml", "nfse.xml"}) {
        TNFeComponente c;
        EXPECT_FALSE(c.NotasFiscais.LoadFromFile(fixture(arquivo))) << arquivo;
        EXPECT_EQ(c.NotasFiscais.Count(), 0);
    }
    TNFeComponente c;
    EXPECT_FALSE(c.NotasFiscais.LoadFromString(QByteArray()));
    EXPECT_THROW(c.NotasFiscais.LoadFromFile(fixture("nao_existe.xml")), platform::EFileError);
    // An infNFe with no body, loaded with the second argument true, must throw and not just return
    // false.
    EXPECT_THROW(c.NotasFiscais.LoadFromString(documento(""), true), platform::Exception);
    QBuffer buffer;
    // The data has to be set before open(), as QBuffer ignores setData() while it is open.
    buffer.setData(bytesDe("nfce65_cpf.xml"));
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    EXPECT_TRUE(c.NotasFiscais.LoadFromStream(buffer));
    // Index 0 is the document from the stream, which shows that the failed loads above left no
    // entry in c.
    EXPECT_EQ(c.NotasFiscais.GetItem(0)->NFe.Ide.nNF, 1002);
}

TEST(NotasFiscais, ArquivoSemDeclaracaoETomadoComoUTF8) {
    QTemporaryDir dir;
    const QString caminho = dir.filePath("sem_declaracao.xml");
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(documento("<emit><xNome>A\xE7\xE3o</xNome></emit>"));
    // Closed before the load, so that all buffered bytes have reached the disk when the list opens
    // the same path.
    f.close();
    TNFeComponente c;
    ASSERT_TRUE(c.NotasFiscais.LoadFromFile(caminho));
    EXPECT_EQ(c.NotasFiscais.GetItem(0)->NFe.Emit.xNome, "A??o");
    // The stored text gains the declaration that the file lacks.
    EXPECT_TRUE(c.NotasFiscais.GetItem(0)->XMLOriginal.startsWith(declaracao() + "<NFe>"));
}

TEST(NotasFiscais, NamespaceEEntidades) {
    // The xmlns attributes must not keep the reader from finding nfeProc, NFe and protNFe. In
    // xNome, a doubly escaped ampersand loses one level only, where a second pass would leave a
    // bare ampersand. The aacute entity isn't predefined in XML, yet it must still read as á.
    const QByteArray com =
        "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe "
        "xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\" Id=\"NFe1\">"
        "<emit><xNome>A &amp;amp; B &aacute;</xNome></emit></infNFe></NFe>"
        "<protNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><cStat>100</cStat></protNFe></nfeProc>";
    TNFeComponente c;
    ASSERT_TRUE(c.NotasFiscais.LoadFromString(com));
    const TNFe& n = c.NotasFiscais.GetItem(0)->NFe;
    EXPECT_EQ(n.procNFe.cStat, 100);
    // each value is decoded once: an escaped entity reads as its text
    EXPECT_EQ(n.Emit.xNome, u"A &amp; B á"_qs);
}
