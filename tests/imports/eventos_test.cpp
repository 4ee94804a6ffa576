// NF-e events in the folder imports: read only from the files' markup, applied
// only when they are the emitter's registered cancellation, every other one
// named with why; and the files over the size cap, named and passed over.

#include "generation_icms_ipi/geracaoteste.h"
#include "nfeteste.h"

#include "imports/importacaonfe.h"
#include "nfe/eventos.h"
#include "support/scriptedui.h"
#include "support/testdb.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace importacao;
using namespace nfeteste;
using testsupport::ScriptedUI;

namespace {

// ---- reading the events of a text ----

// key|type|cStat|author|document: the author in brackets when the text
// names one (empty brackets for an empty element), then the other fiscal
// document it stands in, if any.
QString lido(const nfe::TEventoNFe& e) {
    // QStringList::join keeps empty entries, so the result has four bars whatever is missing. An
    // answer without author or outer document reads "key|110111|135||". An author element that is
    // present but empty gives "[]", while an absent one gives nothing between its bars; the two
    // must stay distinct because the first blocks the cancellation and the second does not.
    return QStringList{e.chNFe, e.tpEvento, QString::number(e.cStat),
                       e.Autor ? QLatin1Char('[') + *e.Autor + QLatin1Char(']') : QString(), e.OutroDocumento}
        .join(QLatin1Char('|'));
}

// A 44-digit access key: 17 (state), 2401 (year and month), 33000167000101 (the emitter's CNPJ),
// 55 (model), 001 (series), 000000051 (number), 1, 00000051 and the check digit 8. The CNPJ inside
// it is the emitter that the author of an event is compared with.
const QString kChaveA = QStringLiteral("17240133000167000101550010000000511000000518");

// An event of kChaveA by its emitter, without the XML declaration.
QString procEvento(const char* tpEvento = "110111", const char* cStat = "135") {
    // Dropping everything before the root element lets the event be pasted after or inside another
    // document, where an XML declaration would not be allowed.
    const QByteArray x = eventoCancelamento(kChaveA, kFornecedorA, tpEvento, cStat);
    return QString::fromUtf8(x.mid(x.indexOf("<procEventoNFe")));
}

// Each text goes through EventosDoTexto and the events found are compared, in their order in the
// text, with the expected lines. An empty expected list means the text holds something that looks
// like an event but is not one in the file's own markup.
TEST(EventosDoTexto, SoAMarcacaoDoArquivo) {
    // The %1 is the product description, the free-text place where the cases put things that must
    // not be taken for markup.
    const QString nfe = QStringLiteral("<nfeProc><NFe><infNFe Id=\"NFe1\"><det><prod><xProd>%1</xProd></prod></det>"
                                       "</infNFe></NFe></nfeProc>");
    // Both angle brackets become entities, so the whole event turns into plain text with no
    // element left in it.
    const QString escapado =
        QString(procEvento()).replace(u'<', QStringLiteral("&lt;")).replace(u'>', QStringLiteral("&gt;"));
    // The key of another emitter's NF-e, number 52, so a lot with two answers shows that each
    // event keeps its own key and cStat.
    const QString chaveB = QStringLiteral("17240160746948000112550010000000521000000526");
    // The line expected whenever procEvento() is read outside any other fiscal document. It ends
    // in a bar because the last field, the outer document, is empty.
    const QString doProprio = kChaveA + QStringLiteral("|110111|135|[") + kFornecedorA + QStringLiteral("]|");
    struct C {
        const char* nome;
        QString texto;
        QStringList eventos;
    };
    // The cases with an empty list have the event in CDATA, escaped, in a comment or inside
    // infNFe, or have only words about one. The text need not be well-formed: an undeclared
    // entity, a control character or a document cut short after the event does not lose it. An
    // outer document is found by namespace, not by element name: prefix x bound to the CT-e
    // namespace and later rebound to urn:loja no longer marks a CT-e, and the web service
    // namespace of the NF-e marks none.
    const C casos[] = {
        {"documento_proprio", procEvento(), {doProprio}},
        {"depois_da_nfe", nfe.arg(QStringLiteral("Arroz")) + procEvento(), {doProprio}},
        {"resposta_dentro_do_proc",
         QStringLiteral("<nfeProc><NFe/>") + retEvento(chaveB, "155") + "</nfeProc>",
         {chaveB + QStringLiteral("|110111|155||")}},
        {"lote_de_respostas",
         QStringLiteral("<retEnvEvento><cStat>128</cStat>") + retEvento(kChaveA, "135") + retEvento(chaveB, "573") +
             "</retEnvEvento>",
         {kChaveA + QStringLiteral("|110111|135||"), chaveB + QStringLiteral("|110111|573||")}},
        {"lista_em_outro_elemento",
         QStringLiteral("<eventos>") + procEvento() + QStringLiteral("<retEnvEvento>") + retEvento(chaveB, "135") +
             QStringLiteral("</retEnvEvento></eventos>"),
         {kChaveA + QStringLiteral("|110111|135|[") + kFornecedorA + QStringLiteral("]|"),
          chaveB + QStringLiteral("|110111|135||")}},
        {"com_prefixo",
         QString(procEvento())
             .replace(u'<', QStringLiteral("<n:"))
             .replace(QStringLiteral("<n:/"), QStringLiteral("</n:")),
         {doProprio}},
        {"autor_cpf",
         QString(procEvento())
             .replace(QStringLiteral("<CNPJ>33000167000101</CNPJ>"), QStringLiteral("<CPF>12345678909</CPF>")),
         {kChaveA + QStringLiteral("|110111|135|[12345678909]|")}},
        {"autor_vazio",
         QString(procEvento()).replace(QStringLiteral("<CNPJ>33000167000101</CNPJ>"), QStringLiteral("<CNPJ></CNPJ>")),
         {kChaveA + QStringLiteral("|110111|135|[]|")}},
        {"autor_so_com_letras",
         QString(procEvento())
             .replace(QStringLiteral("<CNPJ>33000167000101</CNPJ>"), QStringLiteral("<CNPJ> - </CNPJ>")),
         {kChaveA + QStringLiteral("|110111|135|[]|")}},
        {"entidade_e_controle_antes",
         nfe.arg(QStringLiteral("Caf&eacute; \x01 &amp; p&atilde;o")) + "<!-- nota -->" + procEvento(),
         {doProprio}},
        {"em_cdata", nfe.arg(QStringLiteral("<![CDATA[") + procEvento() + QStringLiteral("]]>")), {}},
        {"escapado", nfe.arg(escapado), {}},
        {"em_comentario", QStringLiteral("<!--") + procEvento() + QStringLiteral("-->"), {}},
        {"dentro_da_nfe",
         nfe.arg(QString()).replace(QStringLiteral("</infNFe>"), procEvento() + QStringLiteral("</infNFe>")),
         {}},
        {"nfe_comum", nfe.arg(QStringLiteral("Evento de 110111 com cStat 135")), {}},
        {"cortado_depois_do_evento", procEvento() + QStringLiteral("<nfeProc><NFe><infNFe"), {doProprio}},
        // inside another fiscal document, known by its namespace wherever it
        // is declared; the documents after it are outside it again
        {"dentro_de_um_cte_e_depois_dele",
         QStringLiteral("<cteProc xmlns=\"http://www.portalfiscal.inf.br/cte\"><CTe><compl><xObs>") +
             retEvento(kChaveA, "135") + QStringLiteral("</xObs></compl></CTe></cteProc>") + procEvento(),
         {kChaveA + QStringLiteral("|110111|135||um CT-e (<cteProc>)"), doProprio}},
        {"prefixo_declarado_antes",
         QStringLiteral("<lote xmlns:m=\"http://www.portalfiscal.inf.br/mdfe\"><m:MDFe><m:infAdic>") + procEvento() +
             QStringLiteral("</m:infAdic></m:MDFe></lote>"),
         {kChaveA + QStringLiteral("|110111|135|[") + kFornecedorA + QStringLiteral("]|um MDF-e (<m:MDFe>)")}},
        {"prefixo_de_outro_documento_redeclarado",
         QStringLiteral("<x:lote xmlns:x=\"http://www.portalfiscal.inf.br/cte\"><x:a "
                        "xmlns:x=\"urn:loja\"></x:a></x:lote><x:b xmlns:x=\"urn:loja\">") +
             retEvento(kChaveA, "135") + QStringLiteral("</x:b>"),
         {kChaveA + QStringLiteral("|110111|135||")}},
        {"nfse_abrasf",
         QStringLiteral("<ConsultarNfseResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><ListaNfse><CompNfse>") +
             retEvento(kChaveA, "135") + QStringLiteral("</CompNfse></ListaNfse></ConsultarNfseResposta>"),
         {kChaveA + QStringLiteral("|110111|135||uma NFS-e (<ConsultarNfseResposta>)")}},
        {"nfse_nacional",
         QStringLiteral("<NFSe xmlns=\"http://www.sped.fazenda.gov.br/nfse\">") + retEvento(kChaveA, "135") +
             QStringLiteral("</NFSe>"),
         {kChaveA + QStringLiteral("|110111|135||uma NFS-e (<NFSe>)")}},
        {"servico_web_da_nfe",
         QStringLiteral("<nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeRecepcaoEvento4\">") +
             retEvento(kChaveA, "135") + QStringLiteral("</nfeResultMsg>"),
         {kChaveA + QStringLiteral("|110111|135||")}},
    };
    for (const C& c : casos) {
        QStringList eventos;
        for (const nfe::TEventoNFe& e : nfe::EventosDoTexto(c.texto))
            eventos << lido(e);
        // The comparison covers order and count too, so an event read twice fails the case. The
        // name is printed because the loop goes on after a failure.
        EXPECT_EQ(eventos, c.eventos) << c.nome;
    }
}

// MotivoSemCancelamento decides from the event alone, without the database: an empty answer means
// it may cancel, otherwise the text is the reason shown in the log. Whether the NF-e is stored or
// already cancelled is tested with the imports further down.
TEST(EventosDoTexto, SoOCancelamentoRegistradoDoEmitenteCancela) {
    const QString cpf = QStringLiteral("12345678909");
    // An emitter with a CPF fills the key's 14 CNPJ places with three zeros before its 11 digits,
    // here 00012345678909. The author 12345678909 must still match it, so a plain comparison of
    // the two texts would wrongly refuse the event.
    const QString chaveCpf = QStringLiteral("172401000") + cpf + QStringLiteral("550010000000511000000510");
    struct C {
        nfe::TEventoNFe evento;
        QString motivo; // empty: it cancels
    };
    // The 210200 case has the store as author, not the emitter, and still expects the reason about
    // the type: the type is judged before the author. In the author field std::nullopt means no
    // author element and is accepted, while QString() means an empty element and is refused. A
    // cStat of 0 stands for an event that brings none.
    const C casos[] = {
        {{kChaveA, QStringLiteral("110111"), 135, kFornecedorA}, {}},
        {{kChaveA, QStringLiteral("110112"), 155, kFornecedorA}, {}},
        {{kChaveA, QStringLiteral("110111"), 135, std::nullopt}, {}}, // the authority's answer alone
        {{chaveCpf, QStringLiteral("110111"), 135, cpf}, {}},
        {{kChaveA, QStringLiteral("110110"), 135, kFornecedorA},
         QStringLiteral("o evento 110110 (carta de correção) não é um cancelamento")},
        {{kChaveA, QStringLiteral("210200"), 135, kLoja},
         QStringLiteral("o evento 210200 (confirmação da operação) não é um cancelamento")},
        {{kChaveA, QStringLiteral("110111"), 573, kFornecedorA},
         QStringLiteral("a SEFAZ não registrou o cancelamento (cStat 573)")},
        {{kChaveA, QStringLiteral("110111"), 0, kFornecedorA},
         QStringLiteral("o cancelamento não traz o registro da SEFAZ (sem cStat)")},
        {{kChaveA, QStringLiteral("110111"), 135, kFornecedorB},
         QStringLiteral("o autor do cancelamento (60746948000112) não é o emitente da NF-e (33000167000101)")},
        {{kChaveA, QStringLiteral("110111"), 135, cpf},
         QStringLiteral("o autor do cancelamento (12345678909) não é o emitente da NF-e (33000167000101)")},
        {{kChaveA, QStringLiteral("110111"), 135, QString()},
         QStringLiteral("o autor do cancelamento (CNPJ/CPF) está vazio: não é o emitente da NF-e (33000167000101)")},
        {{kChaveA, QStringLiteral("110111"), 135, kFornecedorA, {}, QStringLiteral("um CT-e (<cteProc>)")},
         QStringLiteral("o evento está dentro de outro documento fiscal, um CT-e (<cteProc>): não vale para nenhuma "
                        "NF-e")},
    };
    for (const C& c : casos)
        EXPECT_EQ(nfe::MotivoSemCancelamento(c.evento), c.motivo) << lido(c.evento).toStdString();
}

// ---- the imports ----

const QString kSep = QStringLiteral(": ");

// Puts the log separator before a text, the form in which the expected lines are compared with the
// log. Message boxes show the same closing text without it.
QString E(const QString& t) {
    return kSep + t;
}

// The three values go in through a single arg call, which does not expand place markers found
// inside the values themselves.
QString naoAplicado(const char* arquivo, const Documento& d, const QString& motivo) {
    return E(QStringLiteral("Evento do arquivo %1 não aplicado - Chave: %2: %3")
                 .arg(QLatin1String(arquivo), chave(d), motivo));
}

// The imports treat received and issued documents separately, so the tests below loop over both
// sides and take the expected texts and documents from the side.
const LadoDaImportacao kLados[] = {kLadoEntrada, kLadoSaida};

const QString kErros = QStringLiteral("-Processo concluido com erros");

// A case: the folder imported before, then the folder under test, with the
// run's result and log, and the stored rows (number|situation) after it.
struct CasoImportacao {
    const char* nome;
    // The files of `antes` are imported first, only to set up the stored rows; their result and
    // log are not checked. It may be empty, as in the case where no NF-e is stored.
    ArquivosDaPasta antes, arquivos;
    TResultadoImportacao resultado;
    QStringList linhas;
    // The rows of both imports together, in the order in which they were stored, so a document of
    // `antes` comes before one of `arquivos` even if its number is higher.
    QStringList gravadas;
};

class EventosNaImportacao : public ::testing::Test {
protected:
    // ScriptedUI::current() is shared beyond one test object, so messages left by an earlier test
    // have to be cleared before this one checks its own.
    void SetUp() override { ScriptedUI::current().reset(); }

    QStringList gravadas() const { return nfeteste::Gravadas(banco.db()); }

    TResultadoImportacao importa(TTipoImportacao tipo, const ArquivosDaPasta& arquivos, LogMemoria& log) {
        return ImportaArquivos(banco.db(), tipo, arquivos, log);
    }

    // Google Test builds a new fixture object for each test, not for each turn of a loop inside
    // it. The loops over sides and cases therefore share this database and delete the imported
    // rows themselves at the start of each turn.
    testsupport::FirebirdTestDb banco;
    const Modelos modelos{QStringLiteral(QUORIX_TEST_DIR "/fixtures")};
};

// The document with `texto` inside its item's description.
QByteArray naDescricao(QByteArray xml, const QByteArray& texto) {
    // The match is on the exact description in the fixture. QByteArray::replace changes nothing
    // when the text is absent, so a new description in the fixture has to be repeated here, or the
    // text under test never gets into the document.
    return xml.replace("<xProd>Açúcar cristal 1kg</xProd>", "<xProd>Açúcar " + texto + "</xProd>");
}

// The 2 skips the "?>" itself. The input must have a declaration: without one indexOf gives -1 and
// the cut would start at byte 1, losing the first character.
QByteArray semDeclaracao(const QByteArray& x) {
    return x.mid(x.indexOf("?>") + 2);
}

// The document with `texto` before the end of its nfeProc, after its NFe and
// protocol.
QByteArray noProc(QByteArray xml, const QString& texto) {
    // The event lands inside the root element, in contrast to the cases that append it after the
    // document's end.
    return xml.replace("</nfeProc>", texto.toUtf8() + "</nfeProc>");
}

// Builds the case table for one side. The expected texts are put together from the side's own
// lines and from the built documents, so the same cases serve Entrada and Saida.
std::vector<CasoImportacao> casos(const LadoDaImportacao& l, const Modelos& m) {
    // Numbers 51 to 53 are documents the side accepts and 54 is one it refuses, which stops the
    // import. The distinct numbers make the rows in `gravadas` easy to tell apart.
    const Documento a = l.documento(51), b = l.documento(52), c = l.documento(53), fora = l.recusado(54);
    // another NF-e of the same side by another emitter, where the side has one
    Documento outro = l.documento(55);
    // Only the received side can hold NF-e of several emitters. There the foreign event is signed
    // by a different company; on the issued side the document keeps the emitter it already has and
    // differs from 51 by its key.
    if (l.tipo == TTipoImportacao::Entrada)
        outro.emitente = kFornecedorB;
    // Without its declaration, the cancellation of 51 can be put after another document, inside an
    // element or inside a description.
    const QByteArray evento = semDeclaracao(eventoCancelamento(a));
    QByteArray escapado = evento;
    escapado.replace("<", "&lt;").replace(">", "&gt;");
    // Joins the side's closing text with the expected figures. The figures are part of each case
    // because the counts of files and of events are kept apart and both are checked.
    const auto fim = [&](const QString& inicio, const char* contagem) {
        return E(inicio + QString::fromUtf8(contagem));
    };
    // The line about the file as a whole, expected after the lines about its events when none
    // applied and the file has no NF-e. A file with an NF-e does not get it, since the document
    // itself still counts.
    const auto semEfeito = [](const char* arquivo, const char* motivo) {
        return E(QStringLiteral("Arquivo %1 não aplicado: %2").arg(QLatin1String(arquivo), QString::fromUtf8(motivo)));
    };
    const QString umEvento = QStringLiteral("o arquivo só traz um evento, que não foi aplicado");
    // In a file with an NF-e, an event for another key is refused even when that other NF-e is
    // stored and the author is its real emitter.
    const QString deOutraNFe =
        QStringLiteral("a chave não é de nenhuma NF-e do arquivo (um evento ao lado de uma NF-e só vale para ela)");
    const QString autorVazio =
        QStringLiteral("o autor do cancelamento (CNPJ/CPF) está vazio: não é o emitente da NF-e (%1)").arg(a.emitente);
    // A cancellation that applies is also logged, naming the document by model, series, number,
    // key and date, because a month already delivered would have to be generated again.
    const QString cancelouA =
        E(QStringLiteral("NF-e cancelada: modelo 55, série 1, número 51, chave %1, emitida em 15/01/2024, passou a "
                         "CANCELADA (se o mês já foi entregue, gere e entregue os arquivos dele de novo)")
              .arg(chave(a)));
    const QString aut = QStringLiteral("|AUTORIZADA"), canc = QStringLiteral("|CANCELADA");
    // Files are taken in name order. A run is ComErros when some file ends up not imported, and
    // Sucesso when only events were refused beside an NF-e or the event's NF-e was already
    // cancelled, a file counted as "já gravado". In the last case 2.xml is refused: 3.xml is not
    // read, yet the cancellation from 1-cancela.xml stays, so a stop does not undo the files
    // before it. That gives "2 de 3 arquivos" and one row, 51 as CANCELADA.
    return {
        {"cancelamento_em_cdata_na_descricao",
         {{"a.xml", m.monta(a)}},
         {{"b.xml", naDescricao(m.monta(b), "<![CDATA[" + evento + "]]>")}},
         TResultadoImportacao::Sucesso,
         {l.inicio, fim(l.fim, "1 arquivo na pasta: 1 documento gravado, 0 já gravados, 0 arquivos não importados")},
         {"51" + aut, "52" + aut}},
        {"cancelamento_escapado_na_descricao",
         {{"a.xml", m.monta(a)}},
         {{"b.xml", naDescricao(m.monta(b), escapado)}},
         TResultadoImportacao::Sucesso,
         {l.inicio, fim(l.fim, "1 arquivo na pasta: 1 documento gravado, 0 já gravados, 0 arquivos não importados")},
         {"51" + aut, "52" + aut}},
        // another key's answer inside the nfeProc, after the NFe, and the
        // file's own cancellation after it: only the own one applies
        {"resposta_de_outra_chave_no_proc_e_cancelamento_proprio",
         {{"a.xml", m.monta(a)}, {"o.xml", m.monta(outro)}},
         {{"a.xml", noProc(m.monta(a), retEvento(chave(outro), "135")) + "\n" + evento}},
         TResultadoImportacao::Sucesso,
         {l.inicio, naoAplicado("a.xml", outro, deOutraNFe), cancelouA,
          fim(l.fim, "1 arquivo na pasta: 0 documentos gravados, 1 já gravado, 0 arquivos não importados; eventos: 1 "
                     "cancelamento aplicado, 1 evento não aplicado")},
         {"51" + canc, "55" + aut}},
        // another key's cancellation by that key's own emitter, beside a new NF-e
        {"cancelamento_de_outra_chave_pelo_emitente_dela",
         {{"o.xml", m.monta(outro)}},
         {{"b.xml", m.monta(b) + "\n" + semDeclaracao(eventoCancelamento(outro))}},
         TResultadoImportacao::Sucesso,
         {l.inicio, naoAplicado("b.xml", outro, deOutraNFe),
          fim(l.fim, "1 arquivo na pasta: 1 documento gravado, 0 já gravados, 0 arquivos não importados; eventos: 1 "
                     "evento não aplicado")},
         {"55" + aut, "52" + aut}},
        {"autor_que_nao_e_o_emitente",
         {{"a.xml", m.monta(a)}},
         {{"c.xml", eventoCancelamento(chave(a), l.outroAutor)}},
         TResultadoImportacao::ComErros,
         {l.inicio,
          naoAplicado("c.xml", a,
                      QStringLiteral("o autor do cancelamento (%1) não é o emitente da NF-e (%2)")
                          .arg(l.outroAutor, a.emitente)),
          semEfeito("c.xml", "o arquivo só traz um evento, que não foi aplicado"), kErros,
          fim(l.fimErros,
              "1 arquivo na pasta: 0 documentos gravados, 0 já gravados, 1 arquivo não importado; eventos: 1 "
              "evento não aplicado")},
         {"51" + aut}},
        // an author element that is present and empty, alone and beside the NF-e
        {"autor_vazio",
         {{"a.xml", m.monta(a)}},
         {{"c.xml", eventoCancelamento(chave(a), QString())},
          {"d.xml", m.monta(a) + "\n" + semDeclaracao(eventoCancelamento(chave(a), QString()))}},
         TResultadoImportacao::ComErros,
         {l.inicio, naoAplicado("c.xml", a, autorVazio), E(QStringLiteral("Arquivo c.xml não aplicado: ") + umEvento),
          naoAplicado("d.xml", a, autorVazio), kErros,
          fim(l.fimErros,
              "2 arquivos na pasta: 0 documentos gravados, 1 já gravado, 1 arquivo não importado; eventos: 2 "
              "eventos não aplicados")},
         {"51" + aut}},
        {"carta_de_correcao_e_cancelamento_recusado_ao_lado_da_nfe",
         {{"a.xml", m.monta(a)}},
         {{"c.xml", eventoCancelamento(a, "110110")},
          {"d.xml", m.monta(b) + "\n" + semDeclaracao(eventoCancelamento(b, "110111", "573"))}},
         TResultadoImportacao::ComErros,
         {l.inicio,
          naoAplicado("c.xml", a, QStringLiteral("o evento 110110 (carta de correção) não é um cancelamento")),
          semEfeito("c.xml", "o arquivo só traz um evento, que não foi aplicado"),
          naoAplicado("d.xml", b, QStringLiteral("a SEFAZ não registrou o cancelamento (cStat 573)")), kErros,
          fim(l.fimErros,
              "2 arquivos na pasta: 1 documento gravado, 0 já gravados, 1 arquivo não importado; eventos: 2 "
              "eventos não aplicados")},
         {"51" + aut, "52" + aut}},
        // two files of events that apply nothing are two files not imported
        {"dois_arquivos_de_eventos_sem_efeito",
         {},
         {{"c.xml", eventoCancelamento(a, "110110")}, {"d.xml", eventoCancelamento(c)}},
         TResultadoImportacao::ComErros,
         {l.inicio,
          naoAplicado("c.xml", a, QStringLiteral("o evento 110110 (carta de correção) não é um cancelamento")),
          semEfeito("c.xml", "o arquivo só traz um evento, que não foi aplicado"),
          naoAplicado("d.xml", c, QStringLiteral("a NF-e não está importada nesta loja")),
          semEfeito("d.xml", "o arquivo só traz um evento, que não foi aplicado"), kErros,
          fim(l.fimErros,
              "2 arquivos na pasta: 0 documentos gravados, 0 já gravados, 2 arquivos não importados; eventos: 2 "
              "eventos não aplicados")},
         {}},
        // in a file without NF-e, an event inside other elements counts
        // wherever it is outside an NFe, with the same author check
        {"evento_dentro_de_outro_elemento_num_arquivo_sem_nfe",
         {{"a.xml", m.monta(a)}},
         {{"c.xml", "<nfeProc><NFe/>" + evento + "</nfeProc>"}},
         TResultadoImportacao::Sucesso,
         {l.inicio, cancelouA,
          fim(l.fim, "1 arquivo na pasta: 0 documentos gravados, 0 já gravados, 1 arquivo de eventos aplicado, 0 "
                     "arquivos não importados; eventos: 1 cancelamento aplicado")},
         {"51" + canc}},
        {"evento_aninhado_de_outro_autor",
         {{"a.xml", m.monta(a)}},
         {{"c.xml",
           "<lote><eventos>" + semDeclaracao(eventoCancelamento(chave(a), l.outroAutor)) + "</eventos></lote>"}},
         TResultadoImportacao::ComErros,
         {l.inicio,
          naoAplicado("c.xml", a,
                      QStringLiteral("o autor do cancelamento (%1) não é o emitente da NF-e (%2)")
                          .arg(l.outroAutor, a.emitente)),
          semEfeito("c.xml", "o arquivo só traz um evento, que não foi aplicado"), kErros,
          fim(l.fimErros,
              "1 arquivo na pasta: 0 documentos gravados, 0 já gravados, 1 arquivo não importado; eventos: 1 "
              "evento não aplicado")},
         {"51" + aut}},
        {"nfe_ja_cancelada",
         {{"a.xml", m.monta(a)}, {"c.xml", eventoCancelamento(a)}},
         {{"c.xml", eventoCancelamento(a)}},
         TResultadoImportacao::Sucesso,
         {l.inicio, naoAplicado("c.xml", a, QStringLiteral("a NF-e já está cancelada")),
          fim(l.fim, "1 arquivo na pasta: 0 documentos gravados, 1 já gravado, 0 arquivos não importados; eventos: 1 "
                     "evento não aplicado")},
         {"51" + canc}},
        {"documento_recusado_depois_do_evento",
         {{"a.xml", m.monta(a)}},
         {{"1-cancela.xml", eventoCancelamento(a)}, {"2.xml", m.monta(fora)}, {"3.xml", m.monta(c)}},
         TResultadoImportacao::Recusada,
         {l.inicio, cancelouA, E(l.recusa + chave(fora)),
          E(QStringLiteral("A importação parou no arquivo 2.xml, que não foi gravado.")), kErros,
          E(Encerrado(l) + QStringLiteral(": 2 de 3 arquivos da pasta lidos: 0 documentos gravados, 0 já gravados, 1 "
                                          "arquivo de eventos aplicado, 1 arquivo não importado; eventos: 1 "
                                          "cancelamento aplicado")),
          E(QStringLiteral("O resto não foi lido: o arquivo seguinte da pasta. Corrija o arquivo 2.xml ou tire-o da "
                           "pasta e importe a pasta de novo (os já gravados não se repetem)."))},
         {"51" + canc}},
    };
}

// For each side and case: empty the table, import `antes`, then import `arquivos` and check the
// result, the log, the rows and the state of the screen.
TEST_F(EventosNaImportacao, GravaERegistraCadaEvento) {
    for (const LadoDaImportacao& l : kLados) {
        for (const CasoImportacao& c : casos(l, modelos)) {
            SCOPED_TRACE(std::string(l.nome) + " " + c.nome);
            // The cases reuse the same numbers and keys. Rows left by the previous case would turn
            // documents to be stored into "já gravados" and change the counts.
            QSqlQuery(banco.db()).exec(QStringLiteral("DELETE FROM sped_nfe_nfce_nfse_importada"));
            LogMemoria log;
            importa(l.tipo, c.antes, log);
            // The first import may have shown a message and brought the message tab forward. Both
            // are set back here so that what is checked below comes from the second import.
            ScriptedUI::current().messages.clear();
            log.abaMensagens = false;
            EXPECT_EQ(importa(l.tipo, c.arquivos, log), c.resultado);
            EXPECT_EQ(log.textos(), c.linhas);
            EXPECT_EQ(gravadas(), c.gravadas);
            // a line beside the start and end lines brings the message tab to the front
            EXPECT_EQ(log.abaMensagens, c.linhas.size() > 2);
            // The progress bar must be hidden at the end of each run, including the one that stops
            // at a refused document.
            EXPECT_FALSE(log.gaugeVisivel);
        }
    }
}

// Lots of answers (retEnvEvento) of a few hundred events each, for keys never
// stored: each file counts once, and the events apart from the files. One
// lot that also cancels a stored NF-e is a file of events applied; the
// other, none of whose events applied, is a file not imported. The file
// figures add up to the folder's files.
TEST_F(EventosNaImportacao, LoteDeEventosContaCadaArquivoUmaVez) {
    // The lots use document numbers 1000 to 1299 and 2000 to 2299, so the two do not overlap and
    // neither touches 71, 72 or 73.
    constexpr int kPorLote = 300;
    for (const LadoDaImportacao& l : kLados) {
        SCOPED_TRACE(l.nome);
        QSqlQuery(banco.db()).exec(QStringLiteral("DELETE FROM sped_nfe_nfce_nfse_importada"));
        // One role each: 71 is new in the folder, 72 is stored before and comes again, 73 is
        // stored before and cancelled by the second lot.
        const Documento novo = l.documento(71), guardado = l.documento(72), cancelado = l.documento(73);
        // Builds a lot of 300 registered answers, with `extra` after them. The cStat 128 belongs
        // to the lot; each answer carries its own 135, so the refusals come from the keys not
        // being stored and not from the status.
        const auto lote = [&](int primeiro, const QString& extra) {
            QString x = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><retEnvEvento versao=\"1.00\" "
                                       "xmlns=\"http://www.portalfiscal.inf.br/nfe\"><idLote>1</idLote><cStat>128"
                                       "</cStat>");
            for (int n = primeiro; n < primeiro + kPorLote; ++n)
                x += retEvento(chave(l.documento(n)), "135");
            return (x + extra + QStringLiteral("</retEnvEvento>")).toUtf8();
        };
        LogMemoria log;
        // Stores 72 and 73 beforehand; without 73 the answer in 4-lote.xml would have nothing to
        // cancel.
        importa(l.tipo, {{"g.xml", modelos.monta(guardado)}, {"h.xml", modelos.monta(cancelado)}}, log);
        // Each file falls under a different figure: 1.xml is stored, 2.xml is already stored,
        // 3-lote.xml is not imported, and 4-lote.xml is a file of events applied thanks to its one
        // extra answer.
        const ArquivosDaPasta pasta{{"1.xml", modelos.monta(novo)},
                                    {"2.xml", modelos.monta(guardado)},
                                    {"3-lote.xml", lote(1000, QString())},
                                    {"4-lote.xml", lote(2000, retEvento(chave(cancelado), "135"))}};
        ScriptedUI::current().messages.clear();
        // The importer is used directly here, not through importa(), because its counters are read
        // after the run.
        TImportacaoNFe importacao(banco.db(), log);
        QTemporaryDir dir;
        for (const auto& [nome, dados] : pasta)
            grava(dir.filePath(QLatin1String(nome)), dados);
        // The lines of the first import go away before the run. ImportaPasta does not write the
        // starting line itself, so the caller registers it first.
        log.LimpaLog();
        Registra(log, kSep, TImportacaoNFe::LinhaInicial(l.tipo));
        EXPECT_EQ(importacao.ImportaPasta(l.tipo, {1, kLoja}, dir.path()), TResultadoImportacao::ComErros);

        // The 600 events not applied are 300 from each lot. The single file not imported is
        // 3-lote.xml; the refusals in 4-lote.xml do not make it one.
        const QString fim =
            l.fimErros + QStringLiteral("4 arquivos na pasta: 1 documento gravado, 1 já gravado, 1 arquivo de eventos "
                                        "aplicado, 1 arquivo não importado; eventos: 1 cancelamento aplicado, %1 "
                                        "eventos não aplicados")
                             .arg(2 * kPorLote);
        const QStringList textos = log.textos();
        EXPECT_EQ(textos.last(), E(fim));
        // The four counters must split the folder without overlap: 1 + 1 + 1 + 1 = 4 files. An
        // event counted as a file would break the sum by hundreds.
        EXPECT_EQ(importacao.Gravados() + importacao.Repetidos() + importacao.ArquivosEventos() +
                      importacao.Ignorados(),
                  static_cast<int>(pasta.size()));
        EXPECT_EQ(importacao.EventosNaoAplicados(), 2 * kPorLote);
        // every event not applied is named with its file and key, the lot
        // that applied nothing once more as a file not imported
        EXPECT_EQ(textos.filter(QStringLiteral("não aplicado - Chave: ")).size(), 2 * kPorLote);
        // Looks for the last key of the first lot, number 1299, which shows that the log names
        // events up to the end and is not cut off after the first ones.
        EXPECT_EQ(textos
                      .filter(QStringLiteral("Evento do arquivo 3-lote.xml não aplicado - Chave: %1: a NF-e não está "
                                             "importada nesta loja")
                                  .arg(chave(l.documento(1000 + kPorLote - 1))))
                      .size(),
                  1);
        // The filter is case sensitive, so "Arquivo " picks the lines about whole files and leaves
        // out "Evento do arquivo". Only 3-lote.xml may appear, with the plural wording for a file
        // of several events.
        EXPECT_EQ(textos.filter(QStringLiteral("Arquivo ")),
                  QStringList{E(QStringLiteral("Arquivo 3-lote.xml não aplicado: o arquivo só traz eventos, e nenhum "
                                               "dos %1 foi aplicado")
                                    .arg(kPorLote))});
        EXPECT_TRUE(textos.filter(QStringLiteral("Erro na leitura do arquivo ")).isEmpty());
        // One message for the whole folder, whatever the number of refused events: the closing
        // text, without the log separator, and a second line that points to the errors.
        EXPECT_EQ(ScriptedUI::current().texts(),
                  QStringList{fim + QStringLiteral("\n1 arquivo não foi importado: veja os erros na aba Mensagens.")});
        // 72 and 73 were stored by the first import and 71 by the second, hence the order.
        EXPECT_EQ(gravadas(), (QStringList{"72|AUTORIZADA", "73|CANCELADA", "71|AUTORIZADA"}));
    }
}

// The tax authority's answer to the store's cancellation, saved as the web
// service hands it (its SOAP envelope around nfeResultMsg, retEnvEvento and
// retEvento, with their namespaces and prefixes): a file of events alone,
// which cancels the stored NF-e of its key.
TEST_F(EventosNaImportacao, RespostaSoapCancelaANFeGuardada) {
    // The store is the emitter, so this is an issued document and goes through the Saida import.
    // Its key must equal the one in the saved answer.
    const Documento d{55, 1, 14, kLoja, kCliente};
    const QByteArray resposta =
        geracaoteste::LeArquivo(QStringLiteral(QUORIX_TEST_DIR "/fixtures/eventos/retorno_cancelamento_soap.xml"));
    // Checks the fixture first: without the envelope the test would not cover SOAP, and with
    // another key the event would be refused for a reason unrelated to it.
    ASSERT_TRUE(resposta.contains("<soap:Envelope") && resposta.contains("<chNFe>" + chave(d).toLatin1()));
    LogMemoria log;
    importa(TTipoImportacao::Saida, {{"nfe.xml", modelos.monta(d)}}, log);
    // The NF-e has to be stored as authorised beforehand, otherwise the CANCELADA at the end would
    // prove nothing.
    ASSERT_EQ(gravadas(), QStringList{QStringLiteral("14|AUTORIZADA")});
    ScriptedUI::current().messages.clear();
    EXPECT_EQ(importa(TTipoImportacao::Saida, {{"retorno.xml", resposta}}, log), TResultadoImportacao::Sucesso);
    const QString fim =
        QStringLiteral("Processo concluido...XMLs de Saída importado com sucesso: 1 arquivo na pasta: 0 "
                       "documentos gravados, 0 já gravados, 1 arquivo de eventos aplicado, 0 arquivos "
                       "não importados; eventos: 1 cancelamento aplicado");
    EXPECT_EQ(log.textos(),
              (QStringList{QStringLiteral(": Processo iniciado... SPED ICMS/IPI importação XMLs de saída"),
                           E(QStringLiteral("NF-e cancelada: modelo 55, série 1, número 14, chave "
                                            "17240111222333000181550010000000141000000140, emitida em 15/01/2024, "
                                            "passou a CANCELADA (se o mês já foi entregue, gere e entregue os "
                                            "arquivos dele de novo)")),
                           E(fim)}));
    // With no file left out, the message is the closing text alone, without the line that points
    // to the errors.
    EXPECT_EQ(ScriptedUI::current().texts(), QStringList{fim});
    EXPECT_EQ(gravadas(), QStringList{QStringLiteral("14|CANCELADA")});
}

// A file over the cap is named by its size before it is read, and the NF-e
// beside it is stored. A sparse file of 100 MB is made at once.
TEST_F(EventosNaImportacao, ArquivoAcimaDoLimiteNaoELido) {
    for (const LadoDaImportacao& l : kLados) {
        SCOPED_TRACE(l.nome);
        QSqlQuery(banco.db()).exec(QStringLiteral("DELETE FROM sped_nfe_nfce_nfse_importada"));
        QTemporaryDir dir;
        QFile grande(dir.filePath(QStringLiteral("a-grande.xml")));
        ASSERT_TRUE(grande.open(QIODevice::WriteOnly));
        // The 9 is the length of "<nfeProc>". resize then extends the file to 104857600 bytes
        // without writing them, and the LL keeps the product in 64 bits.
        ASSERT_TRUE(grande.write("<nfeProc>") == 9 && grande.resize(100LL * 1024 * 1024));
        // Closed before the import, so that nothing is left in the write buffer and the size on
        // disk is final.
        grande.close();
        grava(dir.filePath(QStringLiteral("b.xml")), modelos.monta(l.documento(61)));
        LogMemoria log;
        Registra(log, kSep, TImportacaoNFe::LinhaInicial(l.tipo));
        TImportacaoNFe importacao(banco.db(), log);
        // The large file comes first by name, so storing b.xml also shows that passing over a file
        // does not stop the folder, unlike a refused document.
        EXPECT_EQ(importacao.ImportaPasta(l.tipo, {1, kLoja}, dir.path()), TResultadoImportacao::ComErros);
        // The size is written with a decimal comma: 104857600 / 1048576 gives "100,0 MB". The file
        // counts among the 2 in the folder and as the one not imported.
        EXPECT_EQ(log.textos(),
                  (QStringList{l.inicio,
                               E(QStringLiteral("Erro na leitura do arquivo a-grande.xml: o arquivo tem 100,0 MB, "
                                                "acima do limite de 64 MB de um XML: não foi lido")),
                               kErros,
                               E(l.fimErros + QStringLiteral("2 arquivos na pasta: 1 documento gravado, 0 já "
                                                             "gravados, 1 arquivo não importado"))}));
        EXPECT_EQ(importacao.Ignorados(), 1);
        EXPECT_EQ(gravadas(), QStringList{QStringLiteral("61|AUTORIZADA")});
    }
}

// The stored fixture month, and a file of one of its NF-e carrying, beside
// it, the cancellation of another stored NF-e of the month (its answer inside
// the nfeProc, or its procEventoNFe by that NF-e's emitter after it): the
// other NF-e stays authorised and the EFD ICMS/IPI file does not change, its
// ICMS totals (E110) among them.
class EventoDeOutraNFeNaGeracao : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptedUI::current().reset();
        geracaoteste::PreparaMes(db.db());
    }

    // Generates the month from the current state of the database and returns the bytes of the
    // file. Each call uses a new generator, so two calls differ only by what changed in the
    // database between them.
    QByteArray gera() {
        geracaoteste::LogGeracao log;
        icms_ipi::TGeracaoICMSIPI g(db.db(), &log);
        const auto opcoes = geracaoteste::Opcoes();
        EXPECT_EQ(g.Executa(opcoes, geracaoteste::Loja()), icms_ipi::TResultadoGeracao::Concluido);
        return geracaoteste::LeArquivo(g.PastaSaida() + "/" +
                                       icms_ipi::TGeracaoICMSIPI::NomeArquivo(opcoes.Inicio, "001"));
    }

    // Looks the row up by number alone, so the number has to be unique among the stored documents.
    // If there is no row the expectation fails and the empty text returned does not match any
    // situation.
    QString situacao(const QString& numero) {
        QSqlQuery q(db.db());
        EXPECT_TRUE(q.prepare(QStringLiteral("SELECT Situacao FROM sped_nfe_nfce_nfse_importada WHERE Numero = :N")));
        q.bindValue(QStringLiteral(":N"), numero);
        EXPECT_TRUE(q.exec() && q.next());
        return q.value(0).toString();
    }

    testsupport::FirebirdTestDb db;
    geracaoteste::PastaPrograma pasta;
};

TEST_F(EventoDeOutraNFeNaGeracao, ArquivoNaoMudaComEventoDeOutraChave) {
    struct C {
        const char* nome;
        TTipoImportacao tipo;
        const char* arquivo; // the file of the month that carries the event
        const char* numero;  // the NF-e the event names
        // `emitente` is used only when the full procEventoNFe is built, where it is the author.
        // The answer placed inside the nfeProc is built from the key alone.
        QString chave, emitente;
        bool noProc; // the answer inside the nfeProc; else the procEventoNFe after it
    };
    // Both sides, each with the two forms of the event. The author is the real emitter of the
    // named NF-e, so the event is refused only because its key is not that of the NF-e in the
    // file.
    const C casos[] = {
        {"entrada_resposta_no_proc", TTipoImportacao::Entrada, "entrada/e101.xml", "202",
         QStringLiteral("17240160746948000112550010000002021000002021"), kFornecedorB, true},
        {"entrada_proc_do_emitente", TTipoImportacao::Entrada, "entrada/e101.xml", "202",
         QStringLiteral("17240160746948000112550010000002021000002021"), kFornecedorB, false},
        {"saida_resposta_no_proc", TTipoImportacao::Saida, "saida/s1002.xml", "1001",
         QStringLiteral("17240111222333000181550010000010011000010010"), kLoja, true},
        {"saida_proc_do_emitente", TTipoImportacao::Saida, "saida/s1002.xml", "1001",
         QStringLiteral("17240111222333000181550010000010011000010010"), kLoja, false},
    };
    // The file before any event, which serves as reference for all the cases. They share one
    // database, so an effect left by one case would also show in those after it.
    const QByteArray antes = gera();
    // Exactly one E110 line must exist, or the later comparison of these lines could pass with two
    // empty lists.
    ASSERT_EQ(geracaoteste::Linhas(antes, "|E110|").size(), 1);
    for (const C& c : casos) {
        SCOPED_TRACE(c.nome);
        QByteArray xml = geracaoteste::LeArquivo(geracaoteste::PastaFixtures() + "/" + QLatin1String(c.arquivo));
        // QByteArray::replace would do nothing without this closing tag, and the case would then
        // import the file with no event in it.
        ASSERT_TRUE(xml.contains("</nfeProc>"));
        if (c.noProc)
            xml.replace("</nfeProc>", retEvento(c.chave, "135").toUtf8() + "</nfeProc>");
        else
            xml += "\n" + semDeclaracao(eventoCancelamento(c.chave, c.emitente));
        QTemporaryDir dir;
        grava(dir.filePath(QStringLiteral("a.xml")), xml);
        LogMemoria log;
        TImportacaoNFe importacao(db.db(), log);
        // The result is Sucesso because the file still has its own NF-e, already stored with the
        // month; a refused event beside it is logged but is not an error of the file.
        EXPECT_EQ(importacao.ImportaPasta(c.tipo, {1, kLoja}, dir.path()), TResultadoImportacao::Sucesso);
        EXPECT_EQ(importacao.Cancelados(), 0);
        // The count of 1 shows that the event was read and refused with this reason. Without this
        // check, an event that was never found would pass the other checks as well.
        EXPECT_EQ(log.textos()
                      .filter(QStringLiteral("Evento do arquivo a.xml não aplicado - Chave: ") + c.chave +
                              QStringLiteral(": a chave não é de nenhuma NF-e do arquivo"))
                      .size(),
                  1);
        EXPECT_EQ(situacao(QLatin1String(c.numero)), QStringLiteral("AUTORIZADA"));
        const QByteArray depois = gera();
        // The ICMS totals are compared by themselves first, so a change in them shows up apart
        // from any other difference; the next comparison covers all the lines of the file.
        EXPECT_EQ(geracaoteste::Linhas(depois, "|E110|"), geracaoteste::Linhas(antes, "|E110|"));
        EXPECT_EQ(geracaoteste::Linhas(depois), geracaoteste::Linhas(antes));
    }
}

} // namespace
