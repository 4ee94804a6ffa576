// Files as issuing systems write them: declarations with and without an
// encoding, decimal character references, and the document's own
// cancellation event carried in the same file.

#include "nfe/xml_helpers.h"
#include "nfe_fixtures.h"
#include "platform/win1252.h"
#include "testsupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace nfe;
using namespace nfetest;

namespace {

// Checks that loading NF-e XML gives the same fields and a normalised stored text, whatever byte
// encoding or event layout the input has. One parameterised suite writes kDocumento to a temporary
// file behind differing declarations, loads it, then loads the stored XMLOriginal again. The other
// joins kNFe, kProt and event fragments into a single text and checks the resulting cancellation
// status. Both keys and fragments hang on kChave, which has to stay above kNFe and kProt because
// constants in one source file are initialised in order of definition.
const QString kChave = QStringLiteral("35261161234578000105550010000048011334455667");

// One document whose texts carry letters of Latin-1.
const QString kDocumento =
    u"<nfeProc versao=\"4.00\"><NFe><infNFe versao=\"4.00\" Id=\"NFe35261161234578000105550010000048011334455667\">"
    "<ide><natOp>VENDA DE PRODUÇÃO</natOp><nNF>4801</nNF></ide>"
    "<emit><CNPJ>61234578000105</CNPJ><xNome>INDÚSTRIA DE AÇÚCAR SÃO JOSÉ LTDA</xNome></emit>"
    "<dest><CPF>52998224725</CPF><xNome>MARIA DA CONCEIÇÃO</xNome></dest>"
    "<det nItem=\"1\"><prod><cProd>1</cProd><xProd>AÇÚCAR CRISTAL ORGÂNICO</xProd></prod></det>"
    "<total><ICMSTot><vNF>10.00</vNF></ICMSTot></total>"
    "<infAdic><infCpl>Entrega à vista; não há frete</infCpl></infAdic></infNFe></NFe>"
    "<protNFe versao=\"4.00\"><infProt><chNFe>35261161234578000105550010000048011334455667</chNFe>"
    "<cStat>100</cStat></infProt></protNFe></nfeProc>"_qs;

// Compares the fields that hold accented letters with the literals in kDocumento. It must return
// void because ASSERT_EQ returns from the function on failure; that stops Items(0) from being
// reached on an empty list, but the calling test carries on.
void EsperaTextos(const TNFe& n) {
    EXPECT_EQ(n.Ide.natOp, u"VENDA DE PRODUÇÃO"_qs);
    EXPECT_EQ(n.Emit.xNome, u"INDÚSTRIA DE AÇÚCAR SÃO JOSÉ LTDA"_qs);
    EXPECT_EQ(n.Dest.xNome, u"MARIA DA CONCEIÇÃO"_qs);
    ASSERT_EQ(n.Det.Count(), 1);
    EXPECT_EQ(n.Det.Items(0)->Prod.xProd, u"AÇÚCAR CRISTAL ORGÂNICO"_qs);
    EXPECT_EQ(n.InfAdic.infCpl, u"Entrega à vista; não há frete"_qs);
    // The protocol stands after the accented texts, so a status of 100 also shows that reading got
    // past them.
    EXPECT_EQ(n.procNFe.cStat, 100);
}

// Parses to its end with Qt's XML parser; the error text otherwise.
QString ErroDoParser(const QByteArray& xml) {
    QXmlStreamReader leitor(xml);
    // atEnd() also turns true once the reader meets an error, so malformed input ends the loop
    // too.
    while (!leitor.atEnd())
        leitor.readNext();
    // An empty result means well-formed, which is why callers compare with QString().
    return leitor.hasError() ? leitor.errorString() : QString();
}

// Returns the path even when writing fails: ADD_FAILURE marks the test as failed without leaving
// the function. The QFile is closed as it goes out of scope, so the bytes are on file before the
// caller loads them.
QString Grava(const QTemporaryDir& dir, const QString& nome, const QByteArray& dados) {
    const QString caminho = dir.filePath(nome);
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(dados) != dados.size())
        ADD_FAILURE() << "não gravou " << caminho.toStdString();
    return caminho;
}

// One way of writing the same document. The declaration and the conversion are separate, so a case
// can pair a declaration with bytes it doesn't describe.
struct Codificacao {
    const char* nome;
    const char* declaracao;
    QByteArray (*bytes)(const QString&);
};

// GoogleTest finds this overload through the argument's namespace and prints the case name in
// place of the struct's raw bytes.
void PrintTo(const Codificacao& c, std::ostream* os) {
    *os << c.nome;
}

QByteArray utf8(const QString& t) {
    return t.toUtf8();
}
// The letters of kDocumento have the same byte values in Latin-1 and Windows-1252, so for it this
// case and the Windows-1252 ones differ in their declarations, not in the body.
QByteArray latin1(const QString& t) {
    return t.toLatin1();
}
QByteArray win1252(const QString& t) {
    return platform::toWin1252(t);
}

class Codificacoes : public ::testing::TestWithParam<Codificacao> {};

TEST_P(Codificacoes, CamposIguaisEXMLOriginalBemFormado) {
    const Codificacao& c = GetParam();
    QTemporaryDir dir;
    // The declaration is plain ASCII and is joined as bytes; the conversion applies to the
    // document alone.
    const QString caminho = Grava(dir, "nota.xml", QByteArray(c.declaracao) + c.bytes(kDocumento));
    TNFeComponente arquivo;
    ASSERT_TRUE(arquivo.NotasFiscais.LoadFromFile(caminho));
    ASSERT_EQ(arquivo.NotasFiscais.Count(), 1);
    // The reference points into arquivo, which must therefore outlive the later comparisons.
    const NotaFiscal& nota = *arquivo.NotasFiscais.GetItem(0);
    EsperaTextos(nota.NFe);

    // One declaration, the UTF-8 one, in front of the document in UTF-8.
    EXPECT_EQ(nota.XMLOriginal, CUTF8DeclaracaoXML.toLatin1() + kDocumento.toUtf8());
    EXPECT_EQ(nota.XMLOriginal.count("<?xml"), 1);
    EXPECT_EQ(ErroDoParser(nota.XMLOriginal), QString());

    // The stored text re-read, and imported again as a file, is the same document.
    TNFeComponente relido;
    ASSERT_TRUE(relido.NotasFiscais.LoadFromString(nota.XMLOriginal));
    EsperaTextos(relido.NotasFiscais.GetItem(0)->NFe);
    // Storing has to be stable: loading a stored text must neither add a second declaration nor
    // convert the letters again.
    EXPECT_EQ(relido.NotasFiscais.GetItem(0)->XMLOriginal, nota.XMLOriginal);
    TNFeComponente reimportado;
    ASSERT_TRUE(reimportado.NotasFiscais.LoadFromFile(Grava(dir, "guardada.xml", nota.XMLOriginal)));
    EsperaTextos(reimportado.NotasFiscais.GetItem(0)->NFe);
    EXPECT_EQ(reimportado.NotasFiscais.GetItem(0)->XMLOriginal, nota.XMLOriginal);
}

// GoogleTest needs names that are unique and made of letters, digits and underscores, so keep new
// case names to that form.
INSTANTIATE_TEST_SUITE_P(
    Declaracoes, Codificacoes,
    ::testing::Values(Codificacao{"sem_encoding_utf8", "<?xml version=\"1.0\"?>", utf8},
                      Codificacao{"sem_encoding_bytes_windows1252", "<?xml version=\"1.0\"?>", win1252},
                      Codificacao{"iso_8859_1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", latin1},
                      Codificacao{"windows_1252", "<?xml version='1.0' encoding='windows-1252' standalone='yes'?>",
                                  win1252},
                      Codificacao{"sem_declaracao", "", utf8},
                      Codificacao{"utf8_declarado", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", utf8}),
    [](const ::testing::TestParamInfo<Codificacao>& info) { return std::string(info.param.nome); });

TEST(ArquivosReais, ReferenciasDecimaisSaoCaracteres) {
    // Mixes decimal and hexadecimal references, with and without leading zeros: &#199; and
    // &#x00C7; both give Ç, &#xC3; and &#195; both give Ã. The ampersand comes both as &amp; and
    // as &#38;.
    const QByteArray texto =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" +
        documento(u"<emit><xNome>A&#199;OUGUE S&#xC3;O JO&#195;O &amp; FILHOS</xNome></emit>"
                  "<det nItem=\"1\"><prod><xProd>P&#195;O DE A&#x00C7;&#218;CAR &#216; 10CM &#38; CIA</xProd></prod>"
                  "</det><total/><infAdic><infCpl>CAF&#201; &#9749;&#10;FIM</infCpl></infAdic>"_qs);
    TNFeComponente c;
    ASSERT_TRUE(c.NotasFiscais.LoadFromString(texto));
    const TNFe& n = c.NotasFiscais.GetItem(0)->NFe;
    EXPECT_EQ(n.Emit.xNome, u"AÇOUGUE SÃO JOÃO & FILHOS"_qs);
    ASSERT_EQ(n.Det.Count(), 1);
    EXPECT_EQ(n.Det.Items(0)->Prod.xProd, u"PÃO DE AÇÚCAR Ø 10CM & CIA"_qs);
    // a character outside Windows-1252 reads as "?"; a line break stays written
    EXPECT_EQ(n.InfAdic.infCpl, u"CAFÉ ?&#10;FIM"_qs);
}

// ---- the document's own cancellation event ----

QString ProcEvento(const QString& chave, const char* tpEvento, int cStat) {
    // Here the event type element stands in the request (evento) and the status in the answer
    // (retEvento), so a reader has to combine both halves to recognise a registered cancellation.
    const QString tp = QLatin1String(tpEvento);
    return "<procEventoNFe versao=\"1.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><evento versao=\"1.00\">"
           "<infEvento Id=\"ID" +
           tp + chave + "01\"><cOrgao>35</cOrgao><tpAmb>1</tpAmb><chNFe>" + chave +
           "</chNFe><dhEvento>2026-11-14T09:00:00-03:00</dhEvento><tpEvento>" + tp +
           "</tpEvento><nSeqEvento>1</nSeqEvento><detEvento versao=\"1.00\"><descEvento>Cancelamento</descEvento>"
           "<nProt>135260000048010</nProt><xJust>Erro na digitacao dos valores</xJust></detEvento></infEvento>"
           "</evento><retEvento versao=\"1.00\"><infEvento><tpAmb>1</tpAmb><cStat>" +
           QString::number(cStat) + "</cStat><xMotivo>Evento registrado</xMotivo><chNFe>" + chave +
           "</chNFe></infEvento></retEvento></procEventoNFe>";
}

// The bare answer, without the request: key, type and status sit together in one infEvento.
QString RetEvento(const QString& chave, const char* tpEvento, int cStat) {
    return "<retEvento versao=\"1.00\"><infEvento><tpAmb>1</tpAmb><cStat>" + QString::number(cStat) +
           "</cStat><xMotivo>Evento registrado</xMotivo><chNFe>" + chave + "</chNFe><tpEvento>" +
           QLatin1String(tpEvento) + "</tpEvento><nSeqEvento>1</nSeqEvento></infEvento></retEvento>";
}

// Carries no protocol and no nfeProc wrapper, so that cases can leave either out.
const QString kNFe = QStringLiteral("<NFe><infNFe versao=\"4.00\" Id=\"NFe%1\"><ide><nNF>4801</nNF></ide>"
                                    "<emit><xNome>EMITENTE</xNome></emit></infNFe></NFe>")
                         .arg(kChave);
const QString kProt =
    QStringLiteral("<protNFe versao=\"4.00\"><infProt><chNFe>%1</chNFe><cStat>100</cStat></infProt></protNFe>")
        .arg(kChave);

// Expected outcome of one text: cStatCancelamento is the status of the accepted cancellation
// event, or 0 when no event counts; status is what StatusNFe then reports, 101 for cancelled, 100
// for authorised, 0 for neither.
struct CasoCancelamento {
    const char* nome;
    QString texto;
    int cStatCancelamento;
    int status; // StatusNFe
};

void PrintTo(const CasoCancelamento& c, std::ostream* os) {
    *os << c.nome;
}

class Cancelamentos : public ::testing::TestWithParam<CasoCancelamento> {};

TEST_P(Cancelamentos, LidoDoArquivo) {
    const CasoCancelamento& c = GetParam();
    TNFeComponente lista;
    // Several cases have two root elements side by side, which is not one XML document, yet the
    // load must succeed.
    ASSERT_TRUE(lista.NotasFiscais.LoadFromString(CUTF8DeclaracaoXML.toUtf8() + c.texto.toUtf8()));
    // An event next to the document must not be counted as a second document.
    ASSERT_EQ(lista.NotasFiscais.Count(), 1);
    const NotaFiscal& nota = *lista.NotasFiscais.GetItem(0);
    EXPECT_EQ(nota.NFe.Ide.nNF, 4801);
    EXPECT_EQ(nota.NFe.cStatCancelamento, c.cStatCancelamento);
    EXPECT_EQ(StatusNFe(nota.NFe), c.status);
    EXPECT_EQ(nota.XMLOriginal.count("<?xml"), 1);
}

// Shares emitter, model and series with kChave but has number 4802, so a comparison of the leading
// part alone would take its event for this document's.
const QString kOutraChave = QStringLiteral("35261161234578000105550010000048021334455672");

// An event counts when its key is the document's, its type is 110111 and its status is 135 or 155,
// whether it stands before, inside or after the document. The three refused cases each break one
// condition: another key, type 110110, status 573. A cancellation gives 101 even without a
// protocol.
INSTANTIATE_TEST_SUITE_P(
    Eventos, Cancelamentos,
    ::testing::Values(
        CasoCancelamento{"proc_seguido_do_evento",
                         "<nfeProc>" + kNFe + kProt + "</nfeProc>" + ProcEvento(kChave, "110111", 135), 135, 101},
        CasoCancelamento{"sem_protocolo_com_retEvento", kNFe + RetEvento(kChave, "110111", 155), 155, 101},
        CasoCancelamento{"evento_dentro_do_proc",
                         "<nfeProc>" + kNFe + kProt + RetEvento(kChave, "110111", 135) + "</nfeProc>", 135, 101},
        CasoCancelamento{"evento_antes_do_documento",
                         ProcEvento(kChave, "110111", 135) + "<nfeProc>" + kNFe + kProt + "</nfeProc>", 135, 101},
        CasoCancelamento{"evento_de_outra_chave",
                         "<nfeProc>" + kNFe + kProt + "</nfeProc>" + ProcEvento(kOutraChave, "110111", 135), 0, 100},
        CasoCancelamento{"carta_de_correcao",
                         "<nfeProc>" + kNFe + kProt + "</nfeProc>" + ProcEvento(kChave, "110110", 135), 0, 100},
        CasoCancelamento{"evento_rejeitado",
                         "<nfeProc>" + kNFe + kProt + "</nfeProc>" + ProcEvento(kChave, "110111", 573), 0, 100},
        CasoCancelamento{"sem_protocolo_nem_evento", kNFe, 0, 0}),
    [](const ::testing::TestParamInfo<CasoCancelamento>& info) { return std::string(info.param.nome); });

TEST(ArquivosReais, CancelamentoNaoEntraNoXMLGuardadoQuandoVemDepoisDoDocumento) {
    const QString proc = "<nfeProc>" + kNFe + kProt + "</nfeProc>";
    TNFeComponente lista;
    // The event follows the closing nfeProc, so it sets the status but stays out of XMLOriginal;
    // the stored text alone therefore can't tell that the document was cancelled.
    ASSERT_TRUE(lista.NotasFiscais.LoadFromString(CUTF8DeclaracaoXML.toUtf8() + proc.toUtf8() +
                                                  ProcEvento(kChave, "110111", 135).toUtf8()));
    const NotaFiscal& nota = *lista.NotasFiscais.GetItem(0);
    EXPECT_EQ(StatusNFe(nota.NFe), 101);
    // the stored text is the document alone, well-formed
    EXPECT_EQ(nota.XMLOriginal, CUTF8DeclaracaoXML.toUtf8() + proc.toUtf8());
    EXPECT_EQ(ErroDoParser(nota.XMLOriginal), QString());
    // a copy of the document keeps the mark
    TNFe copia(nota.NFe);
    EXPECT_EQ(copia.cStatCancelamento, 135);
}

} // namespace
